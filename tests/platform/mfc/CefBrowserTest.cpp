// The settlement page's browser window: it loads the page from its file:/// address after Create returns, takes
// the page's style, carries out SetText / SetFont / ChangeStyle, forwards the keys it was given and shows the text.
#include "CCefBrowserWnd.h"
#include "MfcTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The body rule gives the base look and ChangeStyle(n) swaps the class name, so style1 and style2
// override both colours, while a number without a rule, such as 7, falls back to #FAFAFA and
// #333333. The tests repeat these colours and the title literally, so change them together.
constexpr const char* kSettlementPage = R"(<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>交易结算单</title>
<style>
body { background-color: #FAFAFA; color: #333333; font-family: '宋体', monospace; font-size: 14px; }
body.style1 { background-color: #1F1F1F; color: #C8C8C8; }
body.style2 { background-color: #FFFFFF; color: #222222; }
</style>
<script>
function ChangeStyle(n) { document.body.className = 'style' + n; }
function SetFont(f) { document.getElementById('content').style.fontFamily = f; }
function SetText(t) { document.getElementById('content').textContent = t; }
</script></head>
<body><pre id="content"></pre></body></html>)";

// Writes the page below a folder with a Chinese name and answers the folder (a drive path).
std::wstring WritePage() {
    std::wstring dir = TestArtifactsDir() + L"\\结算页";
    // CreateDirectoryW makes one level at a time, so the outer folder has to come before js. It
    // fails when the folder exists already, which is harmless here: later tests reuse the folder
    // of the first.
    CreateDirectoryW(dir.c_str(), nullptr);
    CreateDirectoryW((dir + L"\\js").c_str(), nullptr);
    wchar_t full[MAX_PATH];
    // The page address needs an absolute path with its drive; the result keeps its backslashes.
    GetFullPathNameW(dir.c_str(), MAX_PATH, full, nullptr);
    // Share mode 0 keeps other openers out while this handle is open, so it must be closed before
    // a browser loads the page. CREATE_ALWAYS replaces the page an earlier test left behind.
    HANDLE file = CreateFileW((std::wstring(full) + L"\\js\\settlement.html").c_str(), GENERIC_WRITE, 0, nullptr,
                              CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD written = 0;
    // The length is in bytes, and the terminating zero stays out of the file.
    WriteFile(file, kSettlementPage, static_cast<DWORD>(strlen(kSettlementPage)), &written, nullptr);
    CloseHandle(file);
    return full;
}

// The address as the settlement dialog builds it: "file:///" + directory + "/js/settlement.html".
std::wstring PageUrl(const std::wstring& dir) {
    return L"file:///" + dir + L"/js/settlement.html";
}

// The statement as the settlement dialog passes it: a single-quoted string with \, ', CR and LF escaped.
std::wstring SetTextScript(const std::wstring& text) {
    std::wstring script = L"SetText('";
    for (wchar_t ch : text) {
        switch (ch) {
        case L'\\':
            script += L"\\\\";
            break;
        case L'\'':
            script += L"\\'";
            break;
        case L'\r':
            script += L"\\r";
            break;
        case L'\n':
            script += L"\\n";
            break;
        // A double quote needs no escape inside a single-quoted literal, so it passes through here
        // like ordinary text.
        default:
            script.push_back(ch);
        }
    }
    return script + L"')";
}

// Serves as parent window and as receiver of the browser's callbacks. Each notification becomes
// one text in events, so a test can compare what happened and in which order with a single vector.
class CRecordingHost : public CWnd, public CCefBrowserInterface {
public:
    std::vector<std::wstring> events;
    std::vector<UINT> keys;
    // Answered from OnLoadUrl: true means that the owner takes the address itself and the browser
    // must not load the page.
    bool takeUrl = false;
    // Answered from OnBrowserKey: true ends the key's way at the owner, false lets it go on to the
    // text view.
    bool consumeKeys = true;

    void OnCefBrowserCreated(CCefBrowserWnd* browser) override {
        // Records whether the page was loaded before the owner heard of the creation. The tests
        // expect the plain "created", so a changed order shows up in the event list.
        events.push_back(browser->IsPageLoaded() ? L"created(loaded)" : L"created");
    }
    void OnPageLoaded() override { events.push_back(L"loaded"); }
    void OnLoadError(int code) override { events.push_back(L"error " + std::to_wstring(code)); }
    bool OnBrowserKey(UINT key) override {
        keys.push_back(key);
        return consumeKeys;
    }
    void OnTitleChange(LPCWSTR title) override { events.push_back(std::wstring(L"title ") + title); }
    bool OnLoadUrl(LPCWSTR) override { return takeUrl; }

    bool Has(const std::wstring& event) const { return std::find(events.begin(), events.end(), event) != events.end(); }
};

class CefBrowser : public ::testing::Test {
protected:
    void SetUp() override {
        // The popup has no border, so its client area is 760 - 40 = 720 by 460 - 40 = 420, the
        // size CreateBrowser gives the browser. When this assertion fails, the test body does not
        // run.
        ASSERT_TRUE(host.CreateEx(0, nullptr, L"结算单确认", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN,
                                  CRect(40, 40, 760, 460), nullptr, 0));
    }

    bool CreateBrowser(const std::wstring& url, bool visible = true) {
        return browser.Create(&host, host.m_hWnd, url.c_str(), CRect(0, 0, 720, 420), visible) != FALSE;
    }
    // "loaded" is also reported after a load error, so this wait says only that loading is over.
    // The entry stays in events, so a second wait on the same host is satisfied at once.
    bool WaitLoaded() {
        return PumpUntil([&] { return host.Has(L"loaded"); });
    }

    // Members are destroyed in reverse order, so the browser goes first and its owner still exists
    // at that moment. Keep the host declared above it.
    CRecordingHost host;
    CCefBrowserWnd browser;
};

TEST_F(CefBrowser, LoadsThePageAfterCreateAndTakesItsStyle) {
    const std::wstring url = PageUrl(WritePage());
    ASSERT_TRUE(CreateBrowser(url, false));
    // No messages have been pumped yet, so nothing may have been loaded or reported. An owner can
    // rely on this gap to finish its own setup between Create and the first callback.
    EXPECT_FALSE(browser.IsPageLoaded());
    EXPECT_TRUE(host.events.empty());
    EXPECT_FALSE(browser.IsWindowVisible());
    ASSERT_TRUE(WaitLoaded());
    EXPECT_EQ(host.events, (std::vector<std::wstring>{L"created", L"title 交易结算单", L"loaded"}));
    EXPECT_EQ(browser.GetUrl(), url);
    EXPECT_EQ(browser.GetBackgroundColor(), RGB(0xFA, 0xFA, 0xFA));
    EXPECT_EQ(browser.GetTextColor(), RGB(0x33, 0x33, 0x33));

    const struct {
        const wchar_t* script;
        COLORREF background;
        COLORREF text;
    } styles[] = {
        {L"ChangeStyle(1)", RGB(0x1F, 0x1F, 0x1F), RGB(0xC8, 0xC8, 0xC8)},
        {L"ChangeStyle(2)", RGB(0xFF, 0xFF, 0xFF), RGB(0x22, 0x22, 0x22)},
        {L"ChangeStyle(7)", RGB(0xFA, 0xFA, 0xFA), RGB(0x33, 0x33, 0x33)},
    };
    // The colours are read straight after the call without pumping, so a script has to take effect
    // before ExecuteJavaScript returns. Style 7 follows style 2 to show that the base colours come
    // back instead of the last style staying.
    for (const auto& style : styles) {
        SCOPED_TRACE(style.script);
        browser.ExecuteJavaScript(style.script);
        EXPECT_EQ(browser.GetBackgroundColor(), style.background) << style.script;
        EXPECT_EQ(browser.GetTextColor(), style.text) << style.script;
    }
}

TEST_F(CefBrowser, ShowsTheStatementWithItsLineBreaksInAMonospacedFace) {
    ASSERT_TRUE(CreateBrowser(PageUrl(WritePage())));
    ASSERT_TRUE(WaitLoaded());
    browser.ExecuteJavaScript(L"ChangeStyle(1)");
    browser.ExecuteJavaScript(L"SetFont('宋体')");
    // Mixes CR LF, a lone LF and a lone CR, and adds backslashes and both kinds of quotes, so that
    // each branch of SetTextScript is used and the script reader has to undo it.
    const std::wstring statement = L"                         中国期货市场监控中心 结算单\r\n"
                                   L"交易日期 Date: 20240105        客户号 Client ID: 10001\r\n"
                                   L"----------------------------------------------------------------\n"
                                   L"  合约      买/卖   成交价      手数    手续费    平仓盈亏\r\n"
                                   L"  rb2405    买      3850.000      2       3.02      0.00\r\n"
                                   L"  IF2403    卖      3390.200      1      23.50    540.00\r"
                                   L"备注: 路径 C:\\结算\\2024 含单引号 ' 和双引号 \" 也照原样显示\n";
    browser.ExecuteJavaScript(SetTextScript(statement).c_str());
    // The page text keeps the line breaks as they were passed; only the view changes them.
    EXPECT_EQ(browser.GetPageText(), statement);

    // The view breaks lines at CR LF only, so every kind of line break arrives as one.
    CString shown;
    browser.GetTextView().GetWindowText(shown);
    std::wstring expected = statement;
    // A CR LF pair counts as one break of length 2, a lone CR or LF as length 1. Stepping on by 2
    // skips the pair just written, which would otherwise be found again without end: "a\nb"
    // becomes "a\r\nb" at position 1 and the search goes on at 3.
    for (size_t pos = 0; (pos = expected.find_first_of(L"\r\n", pos)) != std::wstring::npos; pos += 2) {
        const size_t length = expected.compare(pos, 2, L"\r\n") == 0 ? 2 : 1;
        expected.replace(pos, length, L"\r\n");
    }
    EXPECT_EQ(std::wstring(shown.GetString()), expected);
    // Seven line breaks make eight lines, the last one empty because the statement ends with a
    // break.
    EXPECT_EQ(browser.GetTextView().GetLineCount(), 8);
    EXPECT_TRUE(browser.GetTextView().GetStyle() & ES_READONLY);

    // Whatever face the page asked for, the columns need one whose letters share a width.
    CClientDC dc(&browser.GetTextView());
    // A fresh device context holds a default font, so the view's own font must be selected before
    // measuring. The old one is put back below, since a font should not stay selected when the
    // context is released.
    CFont* old = dc.SelectObject(browser.GetTextView().GetFont());
    EXPECT_EQ(dc.GetTextExtent(L"iiii", 4).cx, dc.GetTextExtent(L"WWWW", 4).cx) << browser.GetFontFace().c_str();
    dc.SelectObject(old);

    // An escape written as \uXXXX and scripts that are not plain calls.
    browser.ExecuteJavaScript(L"SetText('\\u4E2D\\u6587')");
    EXPECT_EQ(browser.GetPageText(), L"中文");
    // document.title is no literal, so reading stops there and the second call is not carried out
    // either. The next script consists of literal calls, but alert and a SetText with a number
    // must leave the text alone too.
    browser.ExecuteJavaScript(L"SetText(document.title); SetText('不会显示')");
    browser.ExecuteJavaScript(L"alert('x'); SetText(1)");
    EXPECT_EQ(browser.GetPageText(), L"中文");

    browser.ExecuteJavaScript(SetTextScript(statement).c_str());
    // The caret goes to the start so that the picture shows the top of the statement; the
    // UpdateWindow calls paint at once what is still pending.
    browser.GetTextView().SetSel(0, 0);
    browser.UpdateWindow();
    host.UpdateWindow();
    EXPECT_FALSE(SaveWindowPng(host.m_hWnd, L"cef_settlement").empty());
}

TEST_F(CefBrowser, ShowsAHorizontalBarOnlyWhileALineIsWiderThanThePage) {
    ASSERT_TRUE(CreateBrowser(PageUrl(WritePage())));
    ASSERT_TRUE(WaitLoaded());
    CCefTextView& view = browser.GetTextView();
    // The page is 720 pixels wide: 40 dashes fit as long as one takes at most 18 pixels, while 400
    // would fit only at 1.8 pixels each. The margins are wide enough to hold whatever fixed-width
    // face is chosen.
    const struct {
        const char* what;
        std::wstring text;
        bool bar;
    } cases[] = {
        {"a short statement", L"交易结算单\r\n" + std::wstring(40, L'-'), false},
        {"a rule wider than the page", L"交易结算单\r\n" + std::wstring(400, L'-'), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        browser.ExecuteJavaScript(SetTextScript(c.text).c_str());
        EXPECT_EQ((view.GetStyle() & WS_HSCROLL) != 0, c.bar);
        if (c.bar) {
            // The bar that shows lets the user reach the end of the line.
            SCROLLINFO info{};
            // GetScrollInfo needs the structure size and the mask filled in before the call.
            info.cbSize = sizeof(info);
            info.fMask = SIF_ALL;
            ASSERT_TRUE(::GetScrollInfo(view.GetSafeHwnd(), SB_HORZ, &info));
            // The range counts both ends, hence the + 1. It must exceed the visible part nPage, or
            // the bar would have nowhere to scroll.
            EXPECT_GT(info.nMax - info.nMin + 1, static_cast<int>(info.nPage));
        }
    }
    // A narrower text after a wider one is shown as well (the edit may keep its bar for the wider one).
    browser.ExecuteJavaScript(L"SetText('交易结算单')");
    CString shown;
    view.GetWindowText(shown);
    EXPECT_EQ(std::wstring(shown.GetString()), L"交易结算单");
}

TEST_F(CefBrowser, ForwardsOnlyTheRegisteredKeys) {
    ASSERT_TRUE(CreateBrowser(PageUrl(WritePage())));
    // 27 is Escape and 13 is Enter. They are registered after Create but before the page is
    // loaded, so the registration has to survive the load.
    browser.AddBrowserSysMsg(27);
    browser.AddBrowserSysMsg(13);
    ASSERT_TRUE(WaitLoaded());
    CCefTextView& view = browser.GetTextView();
    // SendMessage returns only after the view has handled the key, so the host's list can be
    // checked without pumping. 'A' and Tab are not registered and must not show up in it.
    for (UINT key : {UINT{VK_ESCAPE}, UINT{VK_RETURN}, UINT{'A'}, UINT{VK_TAB}}) {
        view.SendMessage(WM_KEYDOWN, key, 1);
    }
    EXPECT_EQ(host.keys, (std::vector<UINT>{27, 13}));

    // A key the owner does not consume still reaches the view.
    host.consumeKeys = false;
    browser.ExecuteJavaScript(L"SetText('abc')");
    view.SetSel(3, 3);
    view.SendMessage(WM_KEYDOWN, VK_RETURN, 1);
    // The two keys from above plus this Enter: the owner is asked even when it then declines the
    // key.
    EXPECT_EQ(host.keys.size(), 3u);
}

TEST_F(CefBrowser, PagesThatCannotBeLoadedLeaveTheDefaultView) {
    // The first address names a folder that does not exist, which gives a path error and not a
    // missing-file error. The other two are refused as unsupported: one is not a file address, the
    // other has no drive.
    const struct {
        const char* name;
        std::wstring url;
        int error;
    } cases[] = {
        {"missing file", PageUrl(WritePage() + L"\\没有"), ERROR_PATH_NOT_FOUND},
        {"not a local file", L"https://example.com/js/settlement.html", ERROR_NOT_SUPPORTED},
        {"relative path", L"file:///js/settlement.html", ERROR_NOT_SUPPORTED},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own host and browser, so its event list starts empty. The host is
        // declared first and therefore outlives the browser.
        CRecordingHost localHost;
        ASSERT_TRUE(localHost.CreateEx(0, nullptr, L"", WS_POPUP, CRect(0, 0, 200, 100), nullptr, 0));
        CCefBrowserWnd local;
        ASSERT_TRUE(local.Create(&localHost, localHost.m_hWnd, c.url.c_str(), CRect(0, 0, 200, 100), true));
        ASSERT_TRUE(PumpUntil([&] { return localHost.Has(L"loaded"); })) << c.name;
        // A failed load still ends with "loaded", after the error, so an owner waiting for it is
        // not left hanging. No title is reported.
        EXPECT_EQ(localHost.events,
                  (std::vector<std::wstring>{L"created", L"error " + std::to_wstring(c.error), L"loaded"}))
            << c.name;
        EXPECT_EQ(local.GetBackgroundColor(), RGB(255, 255, 255)) << c.name;
        // The page functions work on the default view as well, so the text can be shown even
        // without the page.
        local.ExecuteJavaScript(L"SetText('仍可显示')");
        EXPECT_EQ(local.GetPageText(), L"仍可显示") << c.name;
    }
}

TEST_F(CefBrowser, OwnerMayTakeTheAddressAndResourcesGoWithTheWindow) {
    // Has to be set before messages are pumped, because the browser asks for it when it is about
    // to load.
    host.takeUrl = true;
    browser.SetAutoReleaseRecource(true);
    ASSERT_TRUE(CreateBrowser(PageUrl(WritePage())));
    ASSERT_TRUE(PumpUntil([&] { return host.Has(L"created"); }));
    // Give a page load the chance to happen; it must not.
    PumpUntil([] { return false; }, 100);
    EXPECT_EQ(host.events, (std::vector<std::wstring>{L"created"}));
    EXPECT_FALSE(browser.IsPageLoaded());

    // SetText takes effect although no page was loaded. Destroying the host takes its child window
    // along and clears the handle, but the text belongs to the browser object, which lives on in
    // the fixture.
    browser.ExecuteJavaScript(L"SetText('x')");
    host.DestroyWindow();
    EXPECT_EQ(browser.m_hWnd, nullptr);
    EXPECT_EQ(browser.GetPageText(), L"x");
}

} // namespace
