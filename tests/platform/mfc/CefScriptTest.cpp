// What the browser stand-in reads from a script and from a page: the page-function calls with their literal
// arguments (and nothing that would need a script engine), and the page's simple CSS.
#include "CCefPageStyle.h"
#include "CCefScriptParser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The calls as "Name(arg|arg)", strings quoted with [], numbers as integers.
std::wstring Describe(const std::vector<CCefScriptCall>& calls) {
    // Calls follow each other without a separator, so two calls read as
    // ChangeStyle(1)SetFont([Courier]). The brackets tell the string [1] from the number 1.
    std::wstring out;
    for (const CCefScriptCall& call : calls) {
        out += call.name + L"(";
        for (size_t i = 0; i < call.arguments.size(); ++i) {
            const auto& argument = call.arguments[i];
            out += (i ? L"|" : L"");
            // The cast cuts towards zero, so -2.5 is shown as -2. Booleans arrive as numbers and
            // appear as 1 and 0.
            out += argument.isString ? L"[" + argument.text + L"]" : std::to_wstring(static_cast<int>(argument.number));
        }
        out += L")";
    }
    return out;
}

// An empty expected text means that no call at all may be read from the script.
struct ScriptCase {
    const char* name;
    std::wstring script;
    std::wstring expected;
};

TEST(CefScript, ReadsLiteralCallsAndStopsAtAnythingElse) {
    // Calls read before the first unreadable statement are kept; that statement and whatever
    // follows are dropped. So "SetText('a'); x = 1; SetText('b')" yields only the first call. Mind
    // the two levels of escaping: \\n in these literals is an escape the parser must decode, \n is
    // a real line break inside the script.
    const ScriptCase cases[] = {
        {"the settlement page's calls", L"ChangeStyle(2)", L"ChangeStyle(2)"},
        {"font", L"SetFont('宋体')", L"SetFont([宋体])"},
        {"several with spaces and comments",
         L" ChangeStyle( 1 ) ;\n// next\nSetFont(\"Courier\"); /* x */ SetText('a');",
         L"ChangeStyle(1)SetFont([Courier])SetText([a])"},
        {"escapes", L"SetText('a\\nb\\r\\nc\\\\d\\'e\\\"f\\tg')", L"SetText([a\nb\r\nc\\d'e\"f\tg])"},
        {"unicode escapes", L"SetText('\\u7ED3\\u7B97\\x41\\u{1F600}')", L"SetText([结算A\U0001F600])"},
        {"line continuation", L"SetText('ab\\\ncd')", L"SetText([abcd])"},
        {"other escaped letters stand for themselves", L"SetText('\\q\\%')", L"SetText([q%])"},
        {"several arguments and booleans", L"Show(1, 'x', true, false, -2.5)", L"Show(1|[x]|1|0|-2)"},
        {"no arguments", L"Reload()", L"Reload()"},
        {"unknown calls are read but are only calls", L"alert(1); SetText('b')", L"alert(1)SetText([b])"},
        {"an assignment stops the reading", L"SetText('a'); x = 1; SetText('b')", L"SetText([a])"},
        {"a variable argument stops it", L"SetText(document.cookie); SetText('b')", L""},
        {"an expression stops it", L"SetText('a' + 'b')", L""},
        {"a nested call stops it", L"SetText(eval('1'))", L""},
        {"a member call stops it", L"window.SetText('a')", L""},
        {"an unterminated string", L"SetText('abc", L""},
        {"a raw line break in a string", L"SetText('a\nb')", L""},
        {"a bad unicode escape", L"SetText('\\u12G4')", L""},
        {"octal escapes", L"SetText('\\01')", L""},
        {"a missing parenthesis", L"SetText('a'", L""},
        {"empty", L"", L""},
    };
    for (const ScriptCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Describe(CCefScriptParser::Parse(c.script)), c.expected) << c.name;
    }
}

// Each oddity is there for a check below: the entity in the title, the comment, the colour inside
// the background shorthand, !important, a selector list, a last declaration without a semicolon,
// the @media block, and style12, whose name begins like style1.
constexpr const wchar_t* kPage = LR"(<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>结算单 &amp; 确认</title>
<style>
/* page style */
body { background: #FAFAFA url(none.png) no-repeat; color: #333; font-family: '宋体', monospace; font-size: 13px; }
body.style1, .dark { background-color: rgb(31, 31, 31); color: #C8C8C8 !important; }
.style2 #content { background-color: #ffffff; color: black; font-size: 10pt }
@media print { body { color: red; } }
.style12 { color: #010203; }
h1 { color: #00ff00; }
</style></head>
<body class="style1"><pre id="content"></pre></body></html>)";

TEST(CefPageStyle, ResolvesBaseRulesAndTheChosenStyleClass) {
    const CCefPageStyle page = CCefPageStyle::FromHtml(kPage);
    EXPECT_EQ(page.Title(), L"结算单 & 确认");

    // No rule names style 0, so only the body rule applies. #333 stands for #333333, and the
    // families keep their order but lose their quotes.
    const CCefTextStyle base = page.Resolve(0);
    EXPECT_EQ(base.background, RGB(0xFA, 0xFA, 0xFA));
    EXPECT_EQ(base.color, RGB(0x33, 0x33, 0x33));
    EXPECT_EQ(base.fontFamilies, (std::vector<std::wstring>{L"宋体", L"monospace"}));
    EXPECT_EQ(base.fontSizePx, 13);

    const CCefTextStyle dark = page.Resolve(1);
    EXPECT_EQ(dark.background, RGB(31, 31, 31));
    EXPECT_EQ(dark.color, RGB(0xC8, 0xC8, 0xC8));
    // The style1 rule sets no size, so the 13px of the body rule remain.
    EXPECT_EQ(dark.fontSizePx, 13);

    // This rule matches through a descendant selector on #content instead of the body. Its size is
    // 10 * 96 / 72 = 13.33, rounded to 13.
    const CCefTextStyle white = page.Resolve(2);
    EXPECT_EQ(white.background, RGB(255, 255, 255));
    EXPECT_EQ(white.color, RGB(0, 0, 0));
    EXPECT_EQ(white.fontSizePx, 13); // 10pt at 96 dpi

    // .style12 is not .style1; rules inside @media are not read.
    EXPECT_EQ(page.Resolve(12).color, RGB(1, 2, 3));
    // Without a .style3 rule the body colour stays.
    EXPECT_EQ(page.Resolve(3).color, RGB(0x33, 0x33, 0x33));

    // A page without CSS yields empty values, not made-up defaults, so a caller can tell "not set"
    // from a real colour.
    const CCefTextStyle none = CCefPageStyle::FromHtml(L"<html><body>no style</body></html>").Resolve(1);
    EXPECT_FALSE(none.background);
    EXPECT_FALSE(none.color);
    EXPECT_TRUE(none.fontFamilies.empty());
}

TEST(CefPageStyle, SpreadsThePaddingShorthandOverTheFourSides) {
    // CSS lists top, right, bottom, left, whereas RECT holds left, top, right, bottom: "1px 2px
    // 3px 4px" becomes {4, 1, 2, 3}. With three values the middle one serves both sides. Points
    // are converted at 96 dpi, so 6pt is 6 * 96 / 72 = 8 pixels. A word or a fifth value voids the
    // whole declaration.
    const struct {
        const wchar_t* value;
        std::optional<RECT> expected; // left, top, right, bottom
    } cases[] = {
        {L"12px 16px", RECT{16, 12, 16, 12}},   {L"4px", RECT{4, 4, 4, 4}},   {L"1px 2px 3px", RECT{2, 1, 2, 3}},
        {L"1px 2px 3px 4px", RECT{4, 1, 2, 3}}, {L"0 6pt", RECT{8, 0, 8, 0}}, {L"auto", std::nullopt},
        {L"1px 2px 3px 4px 5px", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        const std::wstring html = L"<style>#content { padding: " + std::wstring(c.value) + L"; }</style>";
        const std::optional<RECT> padding = CCefPageStyle::FromHtml(html).Resolve(0).paddingPx;
        // Has to be an assertion that stops the test: once both sides agree on having a value,
        // checking padding alone is enough to dereference expected below.
        ASSERT_EQ(padding.has_value(), c.expected.has_value()) << testing::PrintToString(std::wstring(c.value));
        if (padding) {
            EXPECT_TRUE(EqualRect(&*padding, &*c.expected)) << testing::PrintToString(std::wstring(c.value));
        }
    }
}

TEST(CefPageStyle, ParsesCssColours) {
    // Three-digit colours double each digit, so #abc is AA BB CC. The alpha of rgba is dropped,
    // since a COLORREF cannot carry it. Five digits, non-hex digits and a component above 255 are
    // refused, not repaired or clamped.
    const struct {
        const wchar_t* text;
        std::optional<COLORREF> expected;
    } cases[] = {
        {L"#1F1F1F", RGB(0x1F, 0x1F, 0x1F)}, {L"#abc", RGB(0xAA, 0xBB, 0xCC)},  {L" rgb(1, 2, 3) ", RGB(1, 2, 3)},
        {L"rgba(4,5,6,0.5)", RGB(4, 5, 6)},  {L"White", RGB(255, 255, 255)},    {L"#12345", std::nullopt},
        {L"#GGGGGG", std::nullopt},          {L"rgb(300, 0, 0)", std::nullopt}, {L"transparent", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The message narrows the text character by character, which works because the table holds
        // ASCII only.
        EXPECT_EQ(CCefPageStyle::ParseColor(c.text), c.expected) << std::string(c.text, c.text + wcslen(c.text));
    }
}

} // namespace
