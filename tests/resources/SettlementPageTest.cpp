// The settlement page beside the program (js\settlement.html), shown by the browser window as the settlement
// dialog shows it: ChangeStyle for the skin, SetFont('宋体'), then the statement through SetText.
#include "CCefBrowserWnd.h"
#include "CDlgSettlementConfirm.h"
#include "WindowCapture.h"

#include <afxwin.h>

#include <gtest/gtest.h>

#include <string>

namespace {

// Returns the folder of the running executable without a trailing backslash, so callers add their
// own separator: C:\bin\tests.exe gives C:\bin.
std::wstring ProgramDirectory() {
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring directory(path);
    return directory.substr(0, directory.find_last_of(L'\\'));
}

// The address the settlement dialog builds: "file:///" + the program's directory + "/js/settlement.html".
std::wstring PageUrl() {
    return L"file:///" + ProgramDirectory() + L"/js/settlement.html";
}

// The statement as the settlement dialog hands it to the page.
std::wstring SetTextScript(const std::wstring& text) {
    // The text becomes a single-quoted script literal, so it has to be escaped first: a bare quote
    // or line break in the statement would end the literal early.
    return L"SetText('" + CDlgSettlementConfirm::EscapeScriptString(text) + L"')";
}

// The last line carries single quotes and backslashes, and every line ends in CR LF, so the sample
// exercises the characters that matter to a script literal. The columns are laid out with spaces,
// which is why the page needs a monospaced face.
const wchar_t kStatement[] = L"                              中国期货保证金监控中心\r\n"
                             L"                                交易结算单(盯市)\r\n"
                             L"客户号 Client ID：10001                 客户名称 Client Name：**明\r\n"
                             L"日期 Date：20240105\r\n"
                             L"\r\n"
                             L"                     资金状况  币种：人民币  Account Summary  Currency：CNY\r\n"
                             L"----------------------------------------------------------------------------------\r\n"
                             L"期初结存 Balance b/f：        1,000,000.00   基础保证金 Initial Margin：       0.00\r\n"
                             L"出 入 金 Deposit/Withdrawal：         0.00   期末结存 Balance c/f：    1,001,250.00\r\n"
                             L"平仓盈亏 Realized P/L：           1,250.00   质 押 金 Pledge Amount：          0.00\r\n"
                             L"持仓盯市盈亏 MTM P/L：             -320.00   客户权益 Client Equity：  1,000,930.00\r\n"
                             L"手 续 费 Commission：                 6.04   保证金占用 Margin Occupied：35,120.00\r\n"
                             L"----------------------------------------------------------------------------------\r\n"
                             L"\r\n"
                             L"                               成交记录 Transaction Record\r\n"
                             L"----------------------------------------------------------------------------------\r\n"
                             L"|成交日期|交易所  |品种  |合约  |买/卖|投/保|成交价  |手数|成交额    |开平|手续费|\r\n"
                             L"----------------------------------------------------------------------------------\r\n"
                             L"|20240105|上期所  |螺纹钢|rb2410|买   |投   |3512.000|   2|70,240.00 |开  |  3.02|\r\n"
                             L"|20240105|上期所  |螺纹钢|rb2410|卖   |投   |3574.500|   2|71,490.00 |平  |  3.02|\r\n"
                             L"----------------------------------------------------------------------------------\r\n"
                             L"备注：本结算单仅供参考，以期货公司 'CTP' 系统记录为准；路径 D:\\结算\\2024。\r\n";

// Parent window and callback target in one: it only records what the browser reports, and the
// tests read the fields afterwards.
class CPageHost : public CWnd, public CCefBrowserInterface {
public:
    bool loaded = false;
    // Stays 0 unless OnLoadError is called.
    int loadError = 0;
    std::wstring title;

    void OnPageLoaded() override { loaded = true; }
    void OnLoadError(int code) override { loadError = code; }
    void OnTitleChange(LPCWSTR text) override { title = text; }
};

// Each test gets a fresh host and browser with the page already loaded. If an ASSERT in SetUp
// fails, the test body is skipped but TearDown still runs.
class SettlementPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The page area of the settlement dialog at 100 %: 964 × 610 less the title bar, bottom bar and frame.
        ASSERT_TRUE(host.CreateEx(0, nullptr, L"交易结算单确认", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN,
                                  CRect(20, 20, 20 + 960, 20 + 514), nullptr, 0));
        // The host is a popup without border or caption, so its client area is the full 960 × 514
        // and the browser fills it. It has to exist first because its handle is passed here.
        ASSERT_TRUE(browser.Create(&host, host.m_hWnd, PageUrl().c_str(), CRect(0, 0, 960, 514), true));
        // OnPageLoaded sets the flag while messages are pumped. The lambda captures nothing, so
        // the host travels through the void pointer.
        ASSERT_TRUE(PumpMessagesUntil([](void* h) { return static_cast<CPageHost*>(h)->loaded; }, &host, 5000));
    }
    void TearDown() override {
        // The browser goes before the host that is its parent.
        browser.DestroyWindow();
        host.DestroyWindow();
    }

    // Declared before the browser, so it is destructed after it; the browser was given this
    // object's address as its callback target.
    CPageHost host;
    CCefBrowserWnd browser;
};

TEST_F(SettlementPageTest, LoadsBesideTheProgramWithItsTitle) {
    EXPECT_EQ(host.loadError, 0);
    EXPECT_EQ(host.title, L"交易结算单");
}

TEST_F(SettlementPageTest, StylesMatchTheDialogFrameOfEachSkin) {
    // The dialog frames the page in #1F1F1F (dark) or #FAFAFA (white); the page fills the frame in the same colour.
    struct Case {
        const wchar_t* script;
        COLORREF background;
        COLORREF text;
    };
    // The white skin comes first because the page starts dark: a ChangeStyle that did nothing
    // would fail on the first case.
    const Case cases[] = {
        {L"ChangeStyle(2)", RGB(0xFA, 0xFA, 0xFA), RGB(0x33, 0x33, 0x33)},
        {L"ChangeStyle(1)", RGB(0x1F, 0x1F, 0x1F), RGB(0xC8, 0xC8, 0xC8)},
        // Any other skin reads as the dark one, in the page's own script as well.
        {L"ChangeStyle(3)", RGB(0x1F, 0x1F, 0x1F), RGB(0xC8, 0xC8, 0xC8)},
    };
    // Has to be read before the loop, which changes the style.
    EXPECT_EQ(browser.GetBackgroundColor(), RGB(0x1F, 0x1F, 0x1F)) << "dark before the dialog picks a style";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        browser.ExecuteJavaScript(c.script);
        EXPECT_EQ(browser.GetBackgroundColor(), c.background);
        EXPECT_EQ(browser.GetTextColor(), c.text);
    }
}

TEST_F(SettlementPageTest, ShowsTheStatementInAMonospacedFaceInBothSkins) {
    for (int style : {1, 2}) {
        SCOPED_TRACE(::testing::Message() << "style " << style);
        browser.ExecuteJavaScript((L"ChangeStyle(" + std::to_wstring(style) + L")").c_str());
        browser.ExecuteJavaScript(L"SetFont('宋体')");
        // The same order as in the dialog: style, font, then text.
        browser.ExecuteJavaScript(SetTextScript(kStatement).c_str());
        // An exact comparison, so a lost quote, backslash or line break in the round trip through
        // the script fails here.
        EXPECT_EQ(browser.GetPageText(), kStatement);

        CClientDC dc(&browser.GetTextView());
        // A new device context holds the system font, so the view's own font must be selected
        // before measuring.
        CFont* old = dc.SelectObject(browser.GetTextView().GetFont());
        // In a proportional face "iiii" is narrower than "WWWW"; equal widths mean that both
        // letters advance by the same amount.
        EXPECT_EQ(dc.GetTextExtent(L"iiii", 4).cx, dc.GetTextExtent(L"WWWW", 4).cx) << browser.GetFontFace().c_str();
        // The old font goes back before the device context is released at the end of the scope.
        dc.SelectObject(old);

        // Puts the selection at the start with nothing marked, so no highlighted text appears in
        // the picture.
        browser.GetTextView().SetSel(0, 0);
        // Paints what is pending now, before the window is captured.
        browser.UpdateWindow();
        EXPECT_FALSE(SaveWindowPng(host.m_hWnd, (L"settlement_page_style" + std::to_wstring(style)).c_str()).empty());
    }
}

// Reads the file from disk as bytes, without a browser, so a missing function is reported by its
// name.
TEST(SettlementPageFile, OffersTheThreeFunctionsTheDialogCalls) {
    HANDLE file = CreateFileW((ProgramDirectory() + L"\\js\\settlement.html").c_str(), GENERIC_READ, FILE_SHARE_READ,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    std::string page(static_cast<size_t>(GetFileSize(file, nullptr)), '\0');
    DWORD read = 0;
    ReadFile(file, page.data(), static_cast<DWORD>(page.size()), &read, nullptr);
    CloseHandle(file);
    // Cuts the buffer to the bytes that were really read, so a short read leaves no zero padding
    // to search through.
    page.resize(read);
    // The opening bracket is part of each search text, so a longer name such as SetTextColor would
    // not pass for SetText.
    for (const char* function : {"function SetText(", "function SetFont(", "function ChangeStyle("}) {
        EXPECT_NE(page.find(function), std::string::npos) << function;
    }
    EXPECT_NE(page.find("id=\"content\""), std::string::npos);
    EXPECT_NE(page.find("<meta charset=\"utf-8\">"), std::string::npos);
}

} // namespace
