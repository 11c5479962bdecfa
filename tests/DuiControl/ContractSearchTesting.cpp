/*
 * Gives the contract search tests their set-up and their hands and eyes: it registers the shipped
 * contracts with the keyboard wizard, feeds input to the box and reads back the popup. SetUp
 * builds the window, then the contracts, then attaches the recorder, and TearDown goes in reverse.
 * Type and Press drain the message queue before they return, so a test can read the results
 * straight afterwards.
 */
#include "ContractSearchTesting.h"

#include "AfxGlobals.h"
#include "CGlobalEnv.h"
#include "DuiSmartKeyBoard.h"
#include "DuiSuggestListWnd.h"
#include "GuiTesting.h"
#include "StockCodeLoadThread.h"
#include "StockDictModule.h"
#include "TextHelpers.h"

#include <gtest/gtest.h>

#include <cwchar>

void SettleIgnoringTimers() {
    // A shown popup watches the focus every 20 ms, so its timer never lets the queue run dry.
    for (int idle = 0; idle < 3;) {
        bool handled = false;
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            // Timer messages are dispatched but do not count as activity. Three rounds in a row
            // without any other message end the loop, and one such message starts the count again.
            handled = handled || msg.message != WM_TIMER;
            if (!AfxPreTranslateMessage(&msg)) {
                TranslateMessage(&msg);
                DispatchMessageW(&msg);
            }
        }
        if (handled) {
            idle = 0;
        } else {
            ++idle;
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 1, QS_ALLINPUT);
        }
    }
}

ShippedContracts::ShippedContracts() {
    if (CGlobalEnv* env = CGlobalEnv::GetGlobalEnv()) {
        m_pWizard = env->GetMemberAs<IHotKeyManager>(GENV_HOTKEY_MANAGER);
        // Only the environment is given back here; the wizard is kept for Add and released in the
        // destructor.
        env->Release();
    }
    EXPECT_NE(m_pWizard, nullptr);
    // What the dictionary thread does at start, into a manager of its own so the test's session keeps its
    // dictionary.
    LoginProbe loader;
    std::vector<tagTradeStockName> records;
    StockDictModule::GetInstance()->QuerySupportCode(records);
    EXPECT_GT(records.size(), 300u) << "the shipped data/contracts.csv";
    LoadContracts(loader, records);
}

ShippedContracts::~ShippedContracts() {
    if (m_pWizard != nullptr) {
        m_pWizard->PrepareRegister();
        m_pWizard->Release();
    }
}

void ShippedContracts::Add(const std::vector<KeyboardItemInfo>& items) {
    if (m_pWizard != nullptr && !items.empty()) {
        m_pWizard->RegAllStocks(items.data(), static_cast<int>(items.size()));
    }
}

KeyboardItemInfo MakeItem(uint16_t market, uint8_t kind, const wchar_t* code, const wchar_t* name) {
    KeyboardItemInfo item;
    wcsncpy(item.szCode, code, 16);
    wcsncpy(item.szName, name, 32);
    // Derived from the name, so that added items can be found by initials too.
    wcsncpy(item.szPinyin, GetPinyinInitials(name).GetString(), 32);
    // The market goes in the high byte and the kind in the low one: 114 and 1 give 29185.
    item.wMarketKind = static_cast<uint16_t>(market * 256 + kind);
    item.wMarket = market;
    item.nState = 1;
    return item;
}

void ContractSearchTest::Recorder::Notify(TNotifyUI& msg) {
    if (msg.pSender != nullptr && msg.pSender->GetName() == L"Edt_Title_Search") {
        ++counts[std::wstring(msg.sType.GetData())];
    }
}

void ContractSearchTest::SetUp() {
    TradeWindowTest::SetUp();
    m_contracts = std::make_unique<ShippedContracts>();
    Manager().AddNotifier(&m_recorder);
}

void ContractSearchTest::TearDown() {
    // A test may have lost its window; then there is no box to close and no manager to leave.
    if (m_window != nullptr && m_window->GetHWND() != nullptr) {
        Box()->ShowSuggestList(false);
        Manager().RemoveNotifier(&m_recorder);
    }
    m_contracts.reset();
    TradeWindowTest::TearDown();
}

DuiSmartKeyBoard* ContractSearchTest::Box() const {
    return static_cast<DuiSmartKeyBoard*>(m_window->GetPaintManager()->FindControl(L"Edt_Title_Search"));
}

DuiSuggestListWnd* ContractSearchTest::Popup() const {
    return Box()->GetSuggestList();
}

HWND ContractSearchTest::PopupWindow() const {
    return Popup()->GetSafeHwnd();
}

bool ContractSearchTest::PopupVisible() const {
    return IsWindowVisible(PopupWindow()) != FALSE;
}

// Copies the codes of all results, including those scrolled out of view, so a list taken earlier
// survives the next search.
std::vector<std::wstring> ContractSearchTest::Listed() const {
    std::vector<std::wstring> codes;
    for (const KeyboardItemInfo& item : Popup()->Results()) {
        codes.emplace_back(item.szCode);
    }
    return codes;
}

std::wstring ContractSearchTest::BoxText() const {
    return Box()->GetText().GetData();
}

void ContractSearchTest::FocusBox() {
    SetForegroundWindow(m_host);
    Box()->SetFocus();
    SettleIgnoringTimers();
    ASSERT_TRUE(Box()->IsFocusOnAndEditCanInput());
}

void ContractSearchTest::Type(const wchar_t* text) {
    for (const wchar_t* ch = text; *ch != L'\0'; ++ch) {
        // Posted as characters without key presses, which lets "\b" delete like Backspace.
        PostMessageW(Box()->GetNativeEditHWND(), WM_CHAR, *ch, 1);
    }
    SettleIgnoringTimers();
}

void ContractSearchTest::Press(UINT key) {
    GuiTesting::PostKey(Box()->GetNativeEditHWND(), key);
    SettleIgnoringTimers();
}

int ContractSearchTest::Sent(const wchar_t* type) const {
    const auto found = m_recorder.counts.find(type);
    // A type that was never sent has no entry and counts as 0.
    return found != m_recorder.counts.end() ? found->second : 0;
}
