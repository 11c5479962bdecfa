/*
 * Checks the text side of the skin library: the XML reader, the attribute parser and the string
 * class. The markup tests load whole documents, walk the nodes from the root and expect malformed
 * input to be refused as a whole. The attribute tests turn single values into colours, rectangles,
 * name and value pairs or scaled text. Most tests run a table of inputs and name the current entry
 * in a trace, so a failure shows which one broke. No window is needed and the tests share no
 * state.
 */
#include "CAttributeParser.h"
#include "CDuiString.h"
#include "CMarkup.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

TEST(MarkupTest, ParsesElementsAttributesAndText) {
    CMarkup xml;
    ASSERT_TRUE(xml.Load(L"<?xml version=\"1.0\"?>\n<!-- skin -->\n<Window size=\"10,20\" caption='0,0,0,30'>"
                         L"<Font id=\"1\" name=\"宋体\"/><Label text=\"a &amp; b\">inner<![CDATA[<raw>]]></Label>"
                         L"</Window>"))
        << xml.GetLastErrorMessage();
    CMarkupNode root = xml.GetRoot();
    EXPECT_STREQ(root.GetName(), L"Window");
    EXPECT_STREQ(root.GetAttributeValue(L"size"), L"10,20");
    EXPECT_STREQ(root.GetAttributeValue(L"caption"), L"0,0,0,30");
    EXPECT_EQ(root.GetAttributeValue(L"missing"), nullptr);
    CMarkupNode font = root.GetChild();
    EXPECT_STREQ(font.GetName(), L"Font");
    EXPECT_STREQ(font.GetAttributeValue(L"name"), L"宋体");
    CMarkupNode label = font.GetSibling();
    EXPECT_STREQ(label.GetAttributeValue(L"text"), L"a & b");
    // The value joins the plain text and the CDATA section in document order; <raw> stays text and
    // does not become a child element.
    EXPECT_STREQ(label.GetValue(), L"inner<raw>");
    // Past the last sibling there is still a node object, only an invalid one, so a walk can end
    // on IsValid.
    EXPECT_FALSE(label.GetSibling().IsValid());
    EXPECT_EQ(label.GetParent().GetName(), root.GetName());
}

TEST(MarkupTest, DecodesEveryEntityForm) {
    struct Case {
        const wchar_t* text;
        const wchar_t* decoded;
    };
    // Decimal and hexadecimal references are mixed, with x in either case: 65, 0x42 and 0x43 give
    // ABC. A code point above 0xFFFF takes two UTF-16 units: 0x1F600 - 0x10000 = 0xF600, whose
    // upper bits give 0xD83D and lower ten bits 0xDE00.
    const Case cases[] = {
        {L"&amp;&lt;&gt;&quot;&apos;", L"&<>\"'"}, {L"&#65;&#x42;&#X43;", L"ABC"},   {L"&#20013;&#x6587;", L"中文"},
        {L"&#x1F600;", L"\xD83D\xDE00"},           {L"no entities", L"no entities"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "text " << c.text << " decoded " << c.decoded);
        std::wstring out;
        EXPECT_TRUE(CMarkup::DecodeEntities(c.text, out)) << c.text;
        EXPECT_EQ(out, c.decoded) << c.text;
    }
    // Besides unknown, empty and unterminated forms, two values are refused for their range: 0,
    // which would end the text early, and 0x110000, one above the last code point 0x10FFFF.
    for (const wchar_t* bad : {L"&unknown;", L"&#;", L"&#xZZ;", L"&amp", L"&#0;", L"&#x110000;"}) {
        SCOPED_TRACE(bad);
        std::wstring out;
        EXPECT_FALSE(CMarkup::DecodeEntities(bad, out)) << bad;
    }
}

TEST(MarkupTest, RejectsMalformedDocuments) {
    // Among these are an unquoted and an unclosed attribute value, a comment that never ends, a
    // second root element and an unknown entity inside an attribute. One such fault refuses the
    // whole document, and IsValid has to agree.
    const wchar_t* bad[] = {
        L"",         L"text only",          L"<a>", L"<a></b>", L"<a x=1/>", L"<a x=\"1/>", L"<a><!-- open</a>",
        L"<a/><b/>", L"<a x=\"&bogus;\"/>",
    };
    for (const wchar_t* text : bad) {
        SCOPED_TRACE(text);
        CMarkup xml;
        EXPECT_FALSE(xml.Load(text)) << text;
        EXPECT_FALSE(xml.IsValid());
    }
}

TEST(MarkupTest, ReadsUtf8WithBom) {
    // Starts with the three bytes of the UTF-8 mark, which must be skipped and not end up in front
    // of the root element. The size passed on does not count a terminator.
    const std::string bytes = "\xEF\xBB\xBF<Window><Label text=\"\xE8\xB5\x84\xE9\x87\x91\"/></Window>";
    CMarkup xml;
    ASSERT_TRUE(xml.LoadFromMem(reinterpret_cast<const BYTE*>(bytes.data()), static_cast<DWORD>(bytes.size())));
    EXPECT_STREQ(xml.GetRoot().GetChild().GetAttributeValue(L"text"), L"资金");
    // The bytes 0xFF and 0xFE occur nowhere in UTF-8, so the load has to fail and not put
    // replacement characters into the text.
    const std::string invalid = "<a>\xFF\xFE</a>";
    EXPECT_FALSE(xml.LoadFromMem(reinterpret_cast<const BYTE*>(invalid.data()), static_cast<DWORD>(invalid.size())));
}

TEST(MarkupTest, BoundsNestingDepth) {
    // Opens and closes 300 elements correctly, so the depth is the only reason to refuse the
    // document.
    std::wstring deep;
    for (int i = 0; i < 300; ++i) {
        deep += L"<a>";
    }
    for (int i = 0; i < 300; ++i) {
        deep += L"</a>";
    }
    CMarkup xml;
    EXPECT_FALSE(xml.Load(deep.c_str()));
}

TEST(AttributeParserTest, ParsesColours) {
    struct Case {
        const wchar_t* text;
        DWORD color;
    };
    // Eight digits include the alpha, as in 0x806A707A. Six digits carry none and become opaque:
    // #6A707A gives 0xFF6A707A. The prefix may be #, 0x or absent.
    const Case cases[] = {
        {L"#FF6A707A", 0xFF6A707A}, {L"0xFF6A707A", 0xFF6A707A}, {L"0x806A707A", 0x806A707A},
        {L"#6A707A", 0xFF6A707A},   {L"FFFFFFFF", 0xFFFFFFFF},   {L"0xff242424", 0xFF242424},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(CAttributeParser::ParseColor(c.text), c.color) << c.text;
    }
}

TEST(AttributeParserTest, ParsesRectanglesWithCommasOrBlanks) {
    struct Case {
        const wchar_t* text;
        RECT rc;
    };
    // Missing numbers count as zero: "-5,6" sets left and top only, and empty text gives an empty
    // rectangle.
    const Case cases[] = {
        {L"1,2,3,4", {1, 2, 3, 4}}, {L"15, 0, 0, 0", {15, 0, 0, 0}},
        {L"-5,6", {-5, 6, 0, 0}},   {L"7 8 9 10", {7, 8, 9, 10}},
        {L"", {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const RECT rc = CAttributeParser::ParseRect(c.text);
        EXPECT_TRUE(EqualRect(&rc, &c.rc)) << c.text;
    }
}

TEST(AttributeParserTest, SplitsListsWithEveryQuoteForm) {
    std::vector<std::pair<std::wstring, std::wstring>> pairs;
    const bool ok =
        CAttributeParser::ForEachPair(L"showbutton1=&quot;false&quot; width=&quot;12&quot; file='a.png' text=\"买 入\" "
                                      L" trumbPadding=&quot;2,2,2,2&quot;",
                                      [&](const std::wstring& n, const std::wstring& v) { pairs.emplace_back(n, v); });
    EXPECT_TRUE(ok);
    // Pairs arrive in the order written, and the blank inside the quoted text does not split the
    // value.
    const std::vector<std::pair<std::wstring, std::wstring>> expected = {{L"showbutton1", L"false"},
                                                                         {L"width", L"12"},
                                                                         {L"file", L"a.png"},
                                                                         {L"text", L"买 入"},
                                                                         {L"trumbPadding", L"2,2,2,2"}};
    EXPECT_EQ(pairs, expected);
    // A value without quotes and one whose quote stays open are both reported through the return
    // value.
    EXPECT_FALSE(CAttributeParser::ForEachPair(L"name=unquoted", [](const std::wstring&, const std::wstring&) {}));
    EXPECT_FALSE(CAttributeParser::ForEachPair(L"name=\"open", [](const std::wstring&, const std::wstring&) {}));
}

TEST(AttributeParserTest, ScalesDecimalNumbersOnly) {
    struct Case {
        const wchar_t* text;
        int percent;
        const wchar_t* scaled;
    };
    // Results are rounded, 15 at 150 percent being 22.5 and so 23, while signs, commas and blanks
    // stay as they were. Digits of a colour behind 0x or # are left alone, since scaling them
    // would give another colour. In a list, the numbers inside quotes are scaled too.
    const Case cases[] = {
        {L"15, 0, 0, 0", 150, L"23, 0, 0, 0"},
        {L"12", 125, L"15"},
        {L"2,2,2,2", 150, L"3,3,3,3"},
        {L"-10,5", 200, L"-20,10"},
        {L"0xFF6A707A", 150, L"0xFF6A707A"},
        {L"#FF102030", 150, L"#FF102030"},
        {L"file='a.png' dest='0,0,16,16'", 200, L"file='a.png' dest='0,0,32,32'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "text " << c.text << " percent " << c.percent << " scaled " << c.scaled);
        EXPECT_EQ(CAttributeParser::ScaleNumbers(c.text, c.percent), c.scaled) << c.text;
    }
}

TEST(DuiStringTest, FormatsWideTextAndNumbers) {
    CDuiString s;
    // 12345678901 does not fit into 32 bits, so a number cut to int on its way would show.
    s.Format(L"%s≤%lld手", L"可开", 12345678901LL);
    EXPECT_STREQ(s, L"可开≤12345678901手");
    s.Format(L"%04d-%02d-%02d", 2024, 5, 6);
    EXPECT_STREQ(s, L"2024-05-06");
    // 5000 characters and two brackets make 5002, so the result must not be cut to a short fixed
    // buffer.
    std::wstring longText(5000, L'x');
    s.Format(L"[%s]", longText.c_str());
    EXPECT_EQ(s.GetLength(), 5002);
}

TEST(DuiStringTest, EditsAndCompares) {
    CDuiString s(L"Trade_Close");
    EXPECT_EQ(s.CompareNoCase(L"TRADE_CLOSE"), 0);
    EXPECT_NE(s.Compare(L"TRADE_CLOSE"), 0);
    EXPECT_STREQ(s.Left(5), L"Trade");
    EXPECT_STREQ(s.Mid(6), L"Close");
    EXPECT_STREQ(s.Mid(6, 2), L"Cl");
    EXPECT_STREQ(s.Right(3), L"ose");
    // The text has 11 characters, so a start at 40 lies behind the end and gives an empty string.
    EXPECT_STREQ(s.Mid(40), L"");
    EXPECT_EQ(s.Find(L'_'), 5);
    EXPECT_EQ(s.Find(L"Close"), 6);
    EXPECT_EQ(s.Find(L"zz"), -1);
    CDuiString r(L"a-b-c");
    // Counts the replacements. The search has to go on behind the inserted text; looking at it
    // again would find new dashes each time.
    EXPECT_EQ(r.Replace(L"-", L"--"), 2);
    EXPECT_STREQ(r, L"a--b--c");
    r.MakeUpper();
    EXPECT_STREQ(r, L"A--B--C");
    // The text is 7 characters long by now; an index behind its end answers the null character.
    EXPECT_EQ(r.GetAt(99), L'\0');
}

} // namespace
