/*
 * Builds and drives the real trade window inside a bare host window for the tests. SetUp prepares
 * the session, dialog factories, resources and contract dictionary before it creates the window,
 * and TearDown takes things down from the window outwards. The Store helpers turn short argument
 * lists into full trading records and hand them to the session probe, from where the window reads
 * them on its next refresh. RunAnswering lets a test make a call that blocks on a dialog,
 * answering the dialog from a timed script and collecting its texts.
 */
#include "TradeWindowTesting.h"

#include "AccountRecord.h"
#include "CEditCtrlUI.h"
#include "DButtonDeal.h"
#include "DialogProbe.h"
#include "DialogTesting.h"
#include "GuiTesting.h"
#include "ModalScript.h"
#include "PositionRecord.h"
#include "QuoteRecord.h"
#include "SessionTesting.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

// Kept outside the fixture because the window procedure is a plain function without access to it.
// SetUp sets it back to 0 and HostCloses reads it.
int g_hostCloses = 0;

// Counts the closes the window asks of its host, and stays.
LRESULT CALLBACK HostProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // The default handling of WM_CLOSE would destroy the host and the trade window in it, and the
    // test could no longer look at either.
    if (message == WM_CLOSE) {
        ++g_hostCloses;
        return 0;
    }
    return DefWindowProcW(hWnd, message, wParam, lParam);
}

// Runs once per test, while the window class stays registered for the whole process: from the
// second test on the registration fails and the window is created from the class already there.
HWND CreateHost() {
    WNDCLASSW wc{};
    wc.lpfnWndProc = HostProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"TradeWindowTestHost";
    RegisterClassW(&wc);
    return CreateWindowExW(0, wc.lpszClassName, L"CTP交易测试", WS_POPUP | WS_VISIBLE, 0, 0, 1180, 305, nullptr,
                           nullptr, wc.hInstance, nullptr);
}

// The order confirmation, of an order or of a close-and-reverse.
HWND ConfirmationWindow() {
    HWND order = GuiTesting::FindThreadWindow(L"下单确认");
    return order != nullptr ? order : GuiTesting::FindThreadWindow(L"反手确认");
}

struct DayLimits {
    double lower;
    double upper;
};

// Today's limit-down and limit-up prices of the test contracts, around the prices the tests trade them at.
DayLimits DayLimitsOf(const char* instrument) {
    const std::string code(instrument);
    if (code == "m2705") {
        return {2770, 3190};
    }
    if (code == "sc2703") {
        return {450.0, 515.0};
    }
    if (code == "cu2702C82000") {
        return {2, 8000};
    }
    return {80000, 92000};
}

} // namespace

// The order matters: the window is created last because it needs the resource path, the dictionary
// and the host. If a fatal check fails here, the test body is skipped but TearDown still runs,
// which is why TearDown tests its pointers.
void TradeWindowTest::SetUp() {
    SessionTest::SetUp();
    // Orders, cancels and closes go out only over a logged-in session.
    m_probe->SetSessionReady(true);
    m_futuresLink = std::make_unique<CFuturesSessionLink>(*m_probe);
    // The program installs the terminal's dialog factories at start; the window's dialogs come from them.
    ASSERT_TRUE(DialogTesting::InstallFactories());
    const std::wstring resources = std::wstring(CPaintManagerUI::GetInstancePath().GetData()) + L"resource\\";
    CPaintManagerUI::SetResourcePath(resources.c_str());
    LoadDictionary(*m_probe,
                   {MakeStock(113, 1, "cu2702", L"沪铜2702"), MakeStock(114, 1, "m2705", L"豆粕2705"),
                    MakeStock(151, 1, "cu2702C82000", L"沪铜2702购82000"), MakeStock(142, 1, "sc2703", L"原油2703")});
    g_hostCloses = 0;
    m_host = CreateHost();
    ASSERT_NE(m_host, nullptr);
    CreateWindowInHost(1180, 305);
}

// Also used by tests to replace the window of SetUp with one of another size. A fatal check in
// here ends this helper, not the test that called it.
void TradeWindowTest::CreateWindowInHost(int width, int height) {
    // The old window goes before its object: the assignment to m_window below deletes the object,
    // and a live window must not be left without it.
    if (m_window != nullptr && m_window->GetHWND() != nullptr) {
        DestroyWindow(m_window->GetHWND());
    }
    SetWindowPos(m_host, nullptr, 0, 0, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
    m_window = std::make_unique<DTradeCTP>(nullptr, m_host);
    m_window->Create(m_host, L"DUIWnd", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 0,
                     RECT{0, 0, width, height});
    ASSERT_NE(m_window->GetHWND(), nullptr);
    GuiTesting::Flush();
}

void TradeWindowTest::TearDown() {
    DialogProbe::CloseOpenPopups();
    // A focused edit keeps its frame's 20 ms timer running, and the queue would never run dry.
    ::SetFocus(nullptr);
    GuiTesting::Flush();
    if (m_window != nullptr && m_window->GetHWND() != nullptr) {
        DestroyWindow(m_window->GetHWND());
    }
    // The object is released while the host still exists, and the host is destroyed after its
    // child.
    m_window.reset();
    if (m_host != nullptr) {
        DestroyWindow(m_host);
    }
    // The link was built on m_probe, so it goes before the base class tears the session down.
    m_futuresLink.reset();
    SessionTest::TearDown();
}

// Returns null both for a missing control and for one of another type.
DButtonDeal* TradeWindowTest::Button(const wchar_t* name) {
    return dynamic_cast<DButtonDeal*>(Control(name));
}

std::wstring TradeWindowTest::Text(const wchar_t* name) {
    CControlUI* control = Control(name);
    // A missing control gives a marker text, so the comparison fails with a readable message
    // instead of a crash.
    return control != nullptr ? std::wstring(control->GetText().GetData()) : std::wstring(L"<missing>");
}

// The cast is unchecked here and in SetEdit: the named control must exist and be an edit.
void TradeWindowTest::TypeCode(const wchar_t* code) {
    static_cast<CEditCtrlUI*>(Control(L"Edt_Title_Search"))->SetText(code, true);
}

void TradeWindowTest::SetEdit(const wchar_t* name, const wchar_t* text) {
    static_cast<CEditCtrlUI*>(Control(name))->SetText(text, true);
}

// The code goes in first, so that whatever the change of contract writes into the price and volume
// edits is replaced by the values given.
void TradeWindowTest::SetInputs(const wchar_t* code, const wchar_t* price, const wchar_t* volume) {
    TypeCode(code);
    SetEdit(L"priceEdit", price);
    SetEdit(L"numberEdit", volume);
}

// Previous settlement, previous close, open interest and volume are the same for all contracts,
// and the expected changes in the tests rest on them. The limits go in upper first, the reverse of
// their order in DayLimits.
void TradeWindowTest::StoreQuote(const char* instrument, double bid, double ask, double last, int bidVolume,
                                 int askVolume) {
    const DayLimits limits = DayLimitsOf(instrument);
    const CThostFtdcDepthMarketDataField quote = QuoteRecord(instrument, last)
                                                     .Bid(bid, bidVolume)
                                                     .Ask(ask, askVolume)
                                                     .Limits(limits.upper, limits.lower)
                                                     .PreSettlement(86000)
                                                     .PreClose(86080)
                                                     .Interest(210010, 210000)
                                                     .Volume(1234);
    m_probe->StoreDepthMarketData(&quote);
}

void TradeWindowTest::StorePositions(const std::vector<PositionRow>& rows) {
    // No rows still send a final answer, with a null record, so that the store can tell an account
    // without positions from one not yet answered.
    if (rows.empty()) {
        m_probe->StorePositions(nullptr, true);
        return;
    }
    for (size_t i = 0; i < rows.size(); ++i) {
        const PositionRow& row = rows[i];
        // Direction 2 is a long. Its frozen lots go into the second argument of Frozen below,
        // those of a short into the first.
        const bool isLong = row.direction == '2';
        const CThostFtdcInvestorPositionField record = PositionRecord()
                                                           .Instrument(row.instrument, row.exchange)
                                                           .Side(row.direction)
                                                           .Date(row.date)
                                                           .Volume(row.position)
                                                           .TodayVolume(row.date == '1' ? row.position : 0)
                                                           .YesterdayVolume(row.date == '2' ? row.position : 0)
                                                           .Costs(row.positionCost, row.positionCost)
                                                           .Settlement(row.settlementPrice)
                                                           .Frozen(isLong ? 0 : row.frozen, isLong ? row.frozen : 0);
        // The last row alone carries the end flag: three rows are stored with false, false, true.
        m_probe->StorePositions(&record, i + 1 == rows.size());
    }
}

// The figures fit together: 987654.32 available and 12345.68 of margin make up the balance of
// 1000000.
void TradeWindowTest::StoreAccount(const char* accountId, double closeProfit) {
    const CThostFtdcTradingAccountField account = AccountRecord::Bare(accountId)
                                                      .Account("9999", accountId)
                                                      .Balance(1000000)
                                                      .Available(987654.32)
                                                      .Margins(12345.68, 0)
                                                      .Profits(closeProfit, 0);
    m_probe->StoreTradingAccount(&account);
}

void TradeWindowTest::RunAnswering(const std::function<void()>& call, Answers& answers) {
    ModalScript script;
    // Every tick answers whatever is open; the steps never finish, the call's return ends the run.
    auto answer = [&answers]() {
        // One window is handled per tick, so a question followed by a notice is answered over
        // several ticks.
        if (HWND exit = GuiTesting::FindThreadWindow(L"退出交易")) {
            const auto texts = GuiTesting::ChildTexts(exit);
            answers.messages.insert(answers.messages.end(), texts.begin(), texts.end());
            GuiTesting::PostClick(GetDlgItem(exit, answers.answerOk ? IDOK : IDCANCEL));
        } else if (HWND confirm = ConfirmationWindow()) {
            if (answers.whileConfirming) {
                // The hook is emptied before it runs, so later ticks do not run it again. It runs
                // before the answer is posted, while the dialog is still open.
                std::exchange(answers.whileConfirming, nullptr)();
            }
            const auto texts = GuiTesting::ChildTexts(confirm);
            answers.confirmation.insert(answers.confirmation.end(), texts.begin(), texts.end());
            // Colours are kept by text, so of two children with the same text the later one's
            // colour remains.
            for (const std::wstring& text : texts) {
                COLORREF background = 0;
                GuiTesting::ChildTextColours(confirm, text, answers.confirmationColours[text], background);
            }
            ::PostMessageW(confirm, WM_COMMAND, answers.confirm ? IDOK : IDCANCEL, 0);
        } else if (HWND box = GuiTesting::FindThreadWindow(L"提示")) {
            if (answers.whileAsking) {
                std::exchange(answers.whileAsking, nullptr)();
            }
            // A box still open at the next tick is read again and its texts are added again, so
            // tests should ask whether a text was shown and not how often.
            const auto texts = GuiTesting::ChildTexts(box);
            answers.messages.insert(answers.messages.end(), texts.begin(), texts.end());
            ::PostMessageW(box, WM_COMMAND, answers.answerOk ? IDOK : IDCANCEL, 0);
        }
        return false;
    };
    script.Run(
        [&call]() {
            call();
            return INT_PTR(0);
        },
        {answer}, [] { DialogProbe::CloseOpenPopups(); });
    EXPECT_FALSE(script.GaveUp());
}

// Sends the click notification straight to the window's manager, so neither the mouse nor the
// control's position plays a part.
void TradeWindowTest::Click(const wchar_t* name) {
    CControlUI* control = Control(name);
    ASSERT_NE(control, nullptr);
    Manager().SendNotify(control, DUI_MSGTYPE_CLICK);
}

// Covers the orders recorded since the calls were last cleared, as copies the test may keep.
std::vector<CThostFtdcInputOrderField> TradeWindowTest::SentOrders() const {
    std::vector<CThostFtdcInputOrderField> orders;
    for (const RecordingTraderApi::Call& call : m_api.Calls("ReqOrderInsert")) {
        orders.push_back(RecordingTraderApi::RecordOf<CThostFtdcInputOrderField>(call));
    }
    return orders;
}

int TradeWindowTest::HostCloses() const {
    return g_hostCloses;
}
