#pragma once

#include "CFuturesSessionLink.h"
#include "DTradeCTP.h"
#include "LoginTesting.h"

#include "CLabelUI.h"
#include "CPaintManagerUI.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class DButtonDeal;

// A raw CTP position of the tests.
struct PositionRow {
    const char* instrument;
    const char* exchange;
    char direction; // '2' long, '3' short
    char date;      // '1' today, '2' earlier days
    int position;
    double positionCost;
    double settlementPrice = 0.0;
    int frozen = 0; // lots held by working closes: ShortFrozen of a long, LongFrozen of a short
};

// The trading window over a session of the test's own: a small dictionary (cu2702 and an option of SHFE, m2705 of
// DCE, sc2703 of INE), the window created from its skin inside a visible host, and the terminal's dialogs to answer.
class TradeWindowTest : public SessionTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The window made again, e.g. after the DPI object changed; the host takes the size of the skin.
    void CreateWindowInHost(int width, int height);
    CPaintManagerUI& Manager() { return *m_window->GetPaintManager(); }
    CControlUI* Control(const wchar_t* name) { return Manager().FindControl(name); }
    CLabelUI* Label(const wchar_t* name) { return static_cast<CLabelUI*>(Control(name)); }
    DButtonDeal* Button(const wchar_t* name);
    std::wstring Text(const wchar_t* name);

    // The code box as the user types it, then the price and volume edits.
    void TypeCode(const wchar_t* code);
    void SetEdit(const wchar_t* name, const wchar_t* text);
    void SetInputs(const wchar_t* code, const wchar_t* price, const wchar_t* volume);
    void StoreQuote(const char* instrument, double bid, double ask, double last, int bidVolume = 10,
                    int askVolume = 10);
    void StorePositions(const std::vector<PositionRow>& rows);
    void StoreAccount(const char* accountId, double closeProfit = 0.0);

    // Runs the call, answering every message box and confirmation that it opens: the texts they showed are
    // collected; confirm decides the answer of the order confirmation, answerOk that of the questions.
    struct Answers {
        bool confirm = true;
        bool answerOk = true;
        std::vector<std::wstring> messages;
        std::vector<std::wstring> confirmation;
        // The colour of each text of the order confirmation.
        std::map<std::wstring, COLORREF> confirmationColours;
        // Runs once before the first message box is answered, while it is open.
        std::function<void()> whileAsking;
        // Runs once before the order confirmation is answered, while it is open.
        std::function<void()> whileConfirming;
    };
    void RunAnswering(const std::function<void()>& call, Answers& answers);
    // Clicks a control of the window through the notifications a click sends.
    void Click(const wchar_t* name);
    // The orders that reached the trader interface since the test began.
    std::vector<CThostFtdcInputOrderField> SentOrders() const;
    // How often the window asked its host to close.
    int HostCloses() const;

    HWND m_host = nullptr;
    // The terminal's trade library asks the test's session, as it asks the program's.
    std::unique_ptr<CFuturesSessionLink> m_futuresLink;
    std::unique_ptr<DTradeCTP> m_window;
};
