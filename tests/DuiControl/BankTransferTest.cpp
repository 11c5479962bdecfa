// The bank-futures transfer window in its host dialog, run modally over a session of the test's own: the amount
// checks, the signed account behind the chosen item, one transfer at a time, the replies, the passwords leaving the
// edits, the bank balance of its own query, today's and past transfers with their dates, and its looks.
#include "AccountRecord.h"
#include "BankBalanceRecord.h"
#include "CDlgBankTransfer.h"
#include "DBankTransferCTP.h"

#include "CComboUI.h"
#include "CDateTimeUI.h"
#include "CEditUI.h"
#include "CListTextElementUI.h"
#include "CListUI.h"
#include "COptionUI.h"
#include "CPaintManagerUI.h"
#include "CTradeCoperation.h"
#include "DialogMessages.h"
#include "DialogProbe.h"
#include "DuiControlTesting.h"
#include "EditInput.h"
#include "FuturesInterface.h"
#include "DialogTesting.h"
#include "GuiTesting.h"
#include "LoginTesting.h"
#include "LoggedInAccount.h"
#include "LogonTesting.h"
#include "ModalScript.h"
#include "TradeDataId.h"
#include "TradeMessages.h"
#include "TextHelpers.h"
#include "TradeWindowTesting.h"
#include "TransferSourceRegistration.h"
#include "WindowCapture.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using Step = ModalScript::Step;

// The two captions tell the window's boxes apart: kNotice heads a box that only tells something,
// kQuestion the one that asks whether the transfer shall go out. Answer and NoBoxFor look for
// boxes by these captions, so a changed caption in the window shows up here as a script that gives
// up.
constexpr wchar_t kNotice[] = L"提示";
constexpr wchar_t kQuestion[] = L"系统提示";

// The name is converted to GBK because the CTP char fields hold GBK bytes. The branch "0000" comes
// back in the tests: it is what a transfer and a balance query must carry as BankBranchID.
CThostFtdcTransferBankField Bank(const char* id, const wchar_t* name) {
    CThostFtdcTransferBankField bank = {};
    SetFieldText(bank.BankID, std::string(id));
    SetFieldText(bank.BankBrchID, std::string("0000"));
    SetFieldText(bank.BankName, Gbk(name));
    return bank;
}

// Signs a bank account for the session's own broker, account and currency. The record carries no
// bank name, so the window has to find the name through the BankID that Bank() was given. The
// constants 9999, 000001 and CNY are the values expected later in the sent request.
CThostFtdcAccountregisterField Registration(const char* bankId, const char* account) {
    CThostFtdcAccountregisterField registration = {};
    SetFieldText(registration.BankID, std::string(bankId));
    SetFieldText(registration.BankAccount, std::string(account));
    SetFieldText(registration.BrokerID, std::string("9999"));
    SetFieldText(registration.AccountID, std::string("000001"));
    SetFieldText(registration.CurrencyID, std::string("CNY"));
    return registration;
}

// Calendar date and trading day start out equal; OnDate moves only the calendar date. The flag,
// the code and the error decide what the list shows: the rows expected in
// TheListShowsTodaysAndPastTransfersFromTheirRecords give the text for each combination.
CThostFtdcTransferSerialField Serial(const char* day, const char* time, const char* code, double amount, char flag,
                                     int error = 0, const wchar_t* message = L"") {
    CThostFtdcTransferSerialField serial = {};
    SetFieldText(serial.TradeDate, std::string(day));
    SetFieldText(serial.TradingDay, std::string(day));
    SetFieldText(serial.TradeTime, std::string(time));
    SetFieldText(serial.TradeCode, std::string(code));
    serial.TradeAmount = amount;
    serial.AvailabilityFlag = flag;
    serial.ErrorID = error;
    SetFieldText(serial.ErrorMsg, Gbk(message));
    return serial;
}

// The record of a transfer with that bank account, numbered by the platform.
CThostFtdcTransferSerialField OfAccount(CThostFtdcTransferSerialField serial, const char* bankId, const char* account,
                                        int plateSerial) {
    SetFieldText(serial.BankID, std::string(bankId));
    SetFieldText(serial.BankAccount, std::string(account));
    serial.PlateSerial = plateSerial;
    return serial;
}

// The record moved to another calendar date, its trading day kept.
CThostFtdcTransferSerialField OnDate(CThostFtdcTransferSerialField serial, const std::string& date) {
    SetFieldText(serial.TradeDate, date);
    return serial;
}

// Hands the records to a store method of the manager one by one, the way query answers arrive,
// with the flag set only on the last. Two records make two calls, flagged false and then true.
template <class Record>
void StoreList(const std::vector<Record>& records, void (CCtpTradeDataMgr::*store)(const Record*, bool),
               CCtpTradeDataMgr& manager) {
    for (size_t i = 0; i < records.size(); ++i) {
        (manager.*store)(&records[i], i + 1 == records.size());
    }
    // With no records the loop makes no call, so the end of the answer is given here with a null
    // record. This keeps "answered, and there are none" apart from "not answered yet", a
    // difference the tests of lost transfers depend on.
    if (records.empty()) {
        (manager.*store)(nullptr, true);
    }
}

// The local time that many days ago (ahead for a negative number).
SYSTEMTIME LocalDaysAgo(int days) {
    // Local time is run through the FILETIME functions without any zone conversion, so the result
    // has the same clock time on another calendar day.
    SYSTEMTIME now{};
    ::GetLocalTime(&now);
    FILETIME file{};
    ::SystemTimeToFileTime(&now, &file);
    // A FILETIME is two 32-bit halves; the arithmetic needs them joined as one 64-bit number, and
    // the union does that without casting the structure.
    ULARGE_INTEGER ticks{};
    ticks.LowPart = file.dwLowDateTime;
    ticks.HighPart = file.dwHighDateTime;
    // FILETIME counts units of 100 nanoseconds, so a day is 86400 * 10000000 = 864000000000 ticks.
    // A negative count works through unsigned wrap-around: for -1 the product is 2^64 minus one
    // day, and subtracting that adds a day.
    ticks.QuadPart -= static_cast<ULONGLONG>(days) * 86400ULL * 10000000ULL;
    file.dwLowDateTime = ticks.LowPart;
    file.dwHighDateTime = ticks.HighPart;
    SYSTEMTIME then{};
    ::FileTimeToSystemTime(&file, &then);
    return then;
}

// Gives the eight-character form of the CTP date fields: 5 January 2024 becomes "20240105". Even
// three five-digit values would make 15 characters, which with the terminator just fills the
// buffer.
std::string DateText(const SYSTEMTIME& time) {
    char text[16];
    std::snprintf(text, sizeof text, "%04u%02u%02u", time.wYear, time.wMonth, time.wDay);
    return text;
}

// The hour is the same for both ends of a range unless a test says otherwise, since the time of
// day takes part in the check of the three months. Minutes and seconds stay zero.
SYSTEMTIME Date(WORD year, WORD month, WORD day, WORD hour = 10) {
    SYSTEMTIME time{};
    time.wYear = year;
    time.wMonth = month;
    time.wDay = day;
    time.wHour = hour;
    return time;
}

// The trading window's part in these tests: it hands the session's results to the callbacks when told, and runs
// actions from the message loop, so that a box they open does not stop the script inside its step.
class MessageLoopWindow {
public:
    // The window class is registered once for the process by the static initializer, while each
    // fixture creates a window of its own. The window is a one-pixel popup without WS_VISIBLE; it
    // exists only to receive messages.
    MessageLoopWindow() {
        static const ATOM s_class = [] {
            WNDCLASSEXW windowClass = {};
            windowClass.cbSize = sizeof windowClass;
            windowClass.lpfnWndProc = &MessageLoopWindow::Proc;
            windowClass.hInstance = GetModuleHandleW(nullptr);
            windowClass.lpszClassName = L"BankTransferTestLoop";
            return RegisterClassExW(&windowClass);
        }();
        m_hWnd = CreateWindowExW(0, MAKEINTATOM(s_class), L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                                 GetModuleHandleW(nullptr), nullptr);
    }
    ~MessageLoopWindow() { DestroyWindow(m_hWnd); }
    MessageLoopWindow(const MessageLoopWindow&) = delete;
    MessageLoopWindow& operator=(const MessageLoopWindow&) = delete;

    HWND Handle() const { return m_hWnd; }
    // The action moves to the heap and travels as the message's LPARAM; Proc takes it over and
    // frees it. As it is posted, the caller returns first and the action runs when a message loop,
    // possibly that of an open box, gets to it.
    void Later(std::function<void()> action) const {
        ::PostMessageW(m_hWnd, kRun, 0, reinterpret_cast<LPARAM>(new std::function<void()>(std::move(action))));
    }

private:
    static constexpr UINT kRun = WM_APP + 1;
    static LRESULT CALLBACK Proc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
        // The callbacks run inside this message. If one of them opens a modal box, the box's own
        // loop keeps pumping from here, so the following script steps still get their turn and can
        // answer it.
        if (message == WM_TRADE_RSP_INFO) {
            CCtpTradeDataMgr::GetInstance()->DispatchCallbacks();
            return 0;
        }
        if (message == kRun) {
            // Ownership is taken before the action runs, so the function is freed however the
            // action ends. The action may stay in here for long: a box it opens runs its loop
            // nested inside this call.
            std::unique_ptr<std::function<void()>> action(reinterpret_cast<std::function<void()>*>(lParam));
            (*action)();
            return 0;
        }
        return DefWindowProcW(hWnd, message, wParam, lParam);
    }

    HWND m_hWnd = nullptr;
};

// Each test fills the session's stores, runs the dialog modally through Run with a list of steps,
// and compares afterwards. The window and its controls are gone once Run has returned, so steps
// copy what they see into locals of the test. What went out is read from m_api, queries still
// waiting from m_probe.
class BankTransferTest : public SessionTest {
protected:
    // Everything the window reads when it opens has to be in the stores first. The recorded calls
    // are cleared last, so that a test counts only the requests of its own run.
    void SetUp() override {
        SessionTest::SetUp();
        // Transfers go out only over a logged-in session.
        m_probe->SetSessionReady(true);
        ASSERT_TRUE(DialogTesting::InstallFactories());
        RegisterTransferSource();
        m_probe->SetTradeWindow(m_loop.Handle());
        // The baseline for the check in TearDown, taken before any dialog exists: a window that
        // fails to release its paint manager leaves the count higher.
        m_managersBefore = CPaintManagerUI::GetPaintManagers().size();
        StoreAccount("000001", 12345.6);
        StoreBanksAndRegistrations();
        // An empty but finished answer: the session knows that there are no transfers so far.
        // Without this the records would count as unknown, which changes what the window may
        // conclude about a lost transfer.
        StoreSerials({});
        m_api.calls.clear();
    }
    void TearDown() override {
        DialogProbe::CloseOpenPopups();
        // The window has taken its object, and with it its paint manager, and it no longer hears the results.
        EXPECT_EQ(CPaintManagerUI::GetPaintManagers().size(), m_managersBefore);
        // These are the ids under which the replies for the two directions reach the window. A
        // callback still registered here would be called by a later reply, after its window is
        // gone.
        for (const int id : {CTP_RSP_BANK_TO_FUTURE, CTP_RSP_FUTURE_TO_BANK}) {
            SCOPED_TRACE(::testing::Message() << "id " << id);
            EXPECT_EQ(m_probe->m_mapCallbacks[id].Count(), 0) << id;
        }
        SessionTest::TearDown();
    }

    void StoreAccount(const char* accountId, double withdrawQuota) {
        const CThostFtdcTradingAccountField account = AccountRecord::Bare(accountId).WithdrawQuota(withdrawQuota);
        m_probe->StoreTradingAccount(&account);
    }
    // The order matters to tests that choose by index: item 0 and 1 are two accounts at bank 1,
    // item 2 is at bank 3, item 3 at bank 2. The name of bank 2 is contained in that of bank 3, so
    // a lookup by text would pick the wrong one. Bank 4 has no signed account and must not appear.
    // The last account has only eight characters and is shown without its number.
    void StoreBanksAndRegistrations() {
        StoreBanks(
            {Bank("1", L"工商银行"), Bank("2", L"农业银行"), Bank("3", L"中国农业银行"), Bank("4", L"建设银行")});
        StoreRegistrations({Registration("1", "6222021001000000001"), Registration("1", "6222021001000000099"),
                            Registration("3", "6228001001000000003"), Registration("2", "62284810")});
    }
    void StoreBanks(const std::vector<CThostFtdcTransferBankField>& banks) {
        StoreList(banks, &CCtpTradeDataMgr::StoreTransferBanks, *m_probe);
    }
    void StoreRegistrations(const std::vector<CThostFtdcAccountregisterField>& registrations) {
        StoreList(registrations, &CCtpTradeDataMgr::StoreAccountRegisters, *m_probe);
    }
    void StoreSerials(const std::vector<CThostFtdcTransferSerialField>& serials) {
        StoreList(serials, &CCtpTradeDataMgr::StoreTransferSerials, *m_probe);
    }

    // The host as the trading window runs it; the steps run inside its modal loop, and a run that gets stuck ends.
    INT_PTR Run(ModalScript& script, std::vector<Step> steps) {
        CDlgBankTransfer dialog(nullptr);
        // Content() reaches the dialog through this pointer while the modal loop runs. The dialog
        // is a local, so the pointer is taken back as soon as the loop has ended.
        m_dialog = &dialog;
        // DoModal blocks, so the steps run from inside its message loop. The second function is
        // for a run that gets stuck; without it the modal loop would keep the whole test program
        // waiting.
        const INT_PTR result =
            script.Run([&dialog] { return dialog.DoModal(); }, std::move(steps),
                       [] {
                           DialogProbe::CloseOpenPopups();
                           // A question left open is answered with Cancel, so that a stuck run
                           // sends no transfer on its way out.
                           if (HWND question = DialogProbe::FindThreadWindow(kQuestion)) {
                               ::PostMessageW(question, WM_COMMAND, IDCANCEL, 0);
                           }
                           // The drawn window is a child of the host, so the message that ends the
                           // dialog goes to the parent. It is posted, which lets boxes closed
                           // above unwind their loops first.
                           if (CPaintManagerUI* window = Window()) {
                               ::PostMessageW(::GetParent(window->GetPaintWindow()), WM_HOST_END_DIALOG, 0, 0);
                           }
                       });
        m_dialog = nullptr;
        return result;
    }

    // The window is searched anew on each call and the result is null while none is open. No
    // helper keeps a pointer to it, so a step cannot work on a window of an earlier run.
    static CPaintManagerUI* Window() { return DialogProbe::FindDuiWindow(L"DBankTransferCTP"); }
    DBankTransferCTP* Content() const { return m_dialog != nullptr ? m_dialog->GetContent() : nullptr; }
    static CControlUI* Control(const wchar_t* name) { return DialogProbe::FindControl(Window(), name); }
    // The casts here and below are unchecked: the caller must name a control of the matching
    // class. The helpers also need the window to be open, so a script starts with a step that
    // waits for it.
    static CEditUI* Edit(const wchar_t* name) { return static_cast<CEditUI*>(Control(name)); }
    static CComboUI* Combo(const wchar_t* name) { return static_cast<CComboUI*>(Control(name)); }
    static CListUI* List() { return static_cast<CListUI*>(Control(L"bank_transfer_list")); }
    // Returns a copy, so the text can be compared after the window has gone. The control must
    // exist; nothing here checks for null.
    static std::wstring Text(const wchar_t* name) { return Control(name)->GetText().str(); }

    // The window is up with its choosers filled.
    static Step Ready() {
        // Waiting for a filled chooser means that this step can finish only when there is a signed
        // account. A test without one has to wait for the window alone.
        return [] { return Window() != nullptr && Combo(L"y2q_bankcombo")->GetCount() > 0; };
    }
    static Step Do(std::function<void()> action) {
        // A step that returns false is tried again later; this one is done after a single run.
        // Actions usually capture by reference, so the locals they use must outlive the call of
        // Run.
        return [action] {
            action();
            return true;
        };
    }
    static Step Click(const wchar_t* name) {
        // The result of the click is the result of the step, so a click that could not be made is
        // tried again. Only the pointer to the name is kept: a name put together by the caller
        // must live until Run returns, which a temporary within the call of Run does.
        return [name] { return DialogProbe::ClickControl(Window(), name); };
    }
    // The inputs of a direction typed in.
    static Step Type(const wchar_t* prefix, const wchar_t* bankPassword, const wchar_t* fundPassword,
                     const wchar_t* amount) {
        // The prefix picks the direction: "y2q_" with "yhmm", "zjmm" and "zzje" gives the bank
        // password, fund password and amount of bank to futures. The prefix is copied, the three
        // texts are kept as pointers. They are set straight on the controls without keystrokes, so
        // this says nothing about what an edit accepts from the keyboard.
        const std::wstring p(prefix);
        return Do([=] {
            Edit((p + L"yhmm").c_str())->SetText(bankPassword);
            Edit((p + L"zjmm").c_str())->SetText(fundPassword);
            Edit((p + L"zzje").c_str())->SetText(amount);
        });
    }
    // The box with that caption, once it shows: its texts go to shown, and it is answered with OK or Cancel.
    static Step Answer(const wchar_t* caption, std::vector<std::wstring>& shown, bool ok = true) {
        // The texts are appended, not replaced, so one vector can collect several boxes in turn.
        // It is held by reference and must outlive the run.
        return [caption, &shown, ok] {
            HWND box = DialogProbe::FindThreadWindow(caption);
            if (box == nullptr) {
                return false;
            }
            // The texts are read before the answer is posted, since the box is gone once it has
            // handled it. Until the box appears the step returns false and so waits.
            const std::vector<std::wstring> texts = GuiTesting::ChildTexts(box);
            shown.insert(shown.end(), texts.begin(), texts.end());
            ::PostMessageW(box, WM_COMMAND, ok ? IDOK : IDCANCEL, 0);
            return true;
        };
    }
    // A few ticks in which nothing may open.
    static Step NoBoxFor(int ticks, bool& boxSeen) {
        // The counter lives in the stored step and keeps its value from one tick to the next. With
        // 4 ticks the step looks four times and then ends, box or no box. A box seen once stays
        // noted, but it is not answered here.
        return [ticks, &boxSeen, count = 0]() mutable {
            boxSeen = boxSeen || DialogProbe::FindThreadWindow(kNotice) != nullptr ||
                      DialogProbe::FindThreadWindow(kQuestion) != nullptr;
            return ++count >= ticks;
        };
    }
    // The reply of the session, handed over as the trading window hands it over.
    Step Reply(int dataId, int code, const wchar_t* message) {
        // The text is converted to GBK, as the front would send it. Code 0 means success. The
        // window handles such a reply even when the test has sent no transfer before.
        return Do([this, dataId, code, message] { m_probe->PushRspInfo(dataId, code, Gbk(message)); });
    }
    Step Later(std::function<void()> action) {
        // The step is finished as soon as the action is posted. An action that opens a box would
        // otherwise hold up its own step, and the next one could not answer the box.
        return Do([this, action] { m_loop.Later(action); });
    }
    static std::vector<std::wstring> Row(int index) {
        // The six columns are date, time, amount, direction, status and message. The index must be
        // that of an existing row.
        auto* row = static_cast<CListTextElementUI*>(List()->GetItemAt(index));
        std::vector<std::wstring> texts;
        for (int column = 0; column < 6; ++column) {
            texts.push_back(row->GetText(column));
        }
        return texts;
    }
    static std::vector<std::vector<std::wstring>> Rows() {
        std::vector<std::vector<std::wstring>> rows;
        // A hidden list counts as empty whatever items it still holds, because the tests ask what
        // the user sees. Steps use an empty result as the sign to wait on.
        for (int i = 0; List()->IsVisible() && i < List()->GetCount(); ++i) {
            rows.push_back(Row(i));
        }
        return rows;
    }
    static Step Close() { return Click(L"bank_transfer_close"); }

    // Turns the recorded calls of one request method back into transfer records, in the order they
    // were sent. Count on m_api is enough where only the number matters.
    std::vector<CThostFtdcReqTransferField> Sent(const char* method) const {
        std::vector<CThostFtdcReqTransferField> sent;
        for (const RecordingTraderApi::Call& call : m_api.Calls(method)) {
            sent.push_back(RecordingTraderApi::RecordOf<CThostFtdcReqTransferField>(call));
        }
        return sent;
    }

    // A member of the fixture, so its handle is valid before SetUp gives it to the session and
    // until TearDown has finished.
    MessageLoopWindow m_loop;
    CDlgBankTransfer* m_dialog = nullptr;
    size_t m_managersBefore = 0;
};

TEST_F(BankTransferTest, OpensWithTheMaskedAccountTheSignedAccountsAndNoBalance) {
    // The leftover notice is for bank 1, the bank of the first item in the chooser. That is the
    // case in which an old balance would be taken for a current one most easily.
    const CThostFtdcNotifyQueryAccountField earlier = BankBalanceRecord("1", 99.0);
    m_probe->StoreBankBalanceNotice(&earlier);
    std::wstring title, quota, balance;
    std::vector<std::wstring> items;
    SIZE drop{};
    bool historyButtons = true;
    bool dateRow = true;
    ModalScript script;
    const INT_PTR result = Run(script, {Ready(), Do([&] {
                                            title = Text(L"bank_transfer_account");
                                            quota = Text(L"q2y_kzje");
                                            balance = Text(L"y2q_yhye");
                                            CComboUI* combo = Combo(L"q2y_bankcombo");
                                            for (int i = 0; i < combo->GetCount(); ++i) {
                                                items.push_back(combo->GetItemAt(i)->GetText().str());
                                            }
                                            drop = combo->GetDropBoxSize();
                                            historyButtons = Control(L"HistoryTransferBtnLayout")->IsVisible();
                                            dateRow = Control(L"trade_history_order_date_from")->IsVisible();
                                        }),
                                        Close()});
    EXPECT_FALSE(script.GaveUp()) << "steps done: " << script.Done();
    EXPECT_EQ(result, IDOK);
    // The title keeps the first two and the last two characters of the account: 000001 becomes
    // 00**01.
    EXPECT_EQ(title, L"银期转账(交易账号：00**01)");
    EXPECT_EQ(quota, L"12345.60");
    // A balance from before the window belongs to no query of it.
    EXPECT_EQ(balance, L"");
    CThostFtdcNotifyQueryAccountField notice = {};
    m_probe->GetBankBalanceNotice(notice);
    EXPECT_EQ(notice.BankID[0], '\0');
    // Bank accounts keep four characters at each end, so 6222021001000000001 becomes 6222****0001.
    // The two accounts at bank 1 differ only in their last digits and stay distinguishable. The
    // eight-character account would be shown completely that way, so its item is the bank name
    // alone.
    EXPECT_EQ(items, (std::vector<std::wstring>{L"工商银行 6222****0001", L"工商银行 6222****0099",
                                                L"中国农业银行 6228****0003", L"农业银行"}));
    // Four items of 30 pixels and 2 more make 122: the list is as high as its items need.
    EXPECT_EQ(drop.cy, 30 * 4 + 2);
    EXPECT_FALSE(historyButtons);
    EXPECT_FALSE(dateRow);
    // Opening asks for these three again although the stores already hold answers. The bank
    // balance is not among them, as that query needs the passwords.
    EXPECT_EQ(m_probe->Unfinished(),
              (std::vector<int>{CTP_QUERY_TRANSFER_BANK, CTP_QUERY_ACCOUNT_REGISTER, CTP_QUERY_TRANSFER_SERIAL}));
}

TEST_F(BankTransferTest, AnAccountOfFourCharactersShowsNothingBetweenTheBrackets) {
    // Two characters at each end would show all of a four-character account, so none of it is
    // shown. This is the longest account for which that holds.
    StoreAccount("1234", 0.0);
    std::wstring title;
    ModalScript script;
    Run(script, {Ready(), Do([&] { title = Text(L"bank_transfer_account"); }), Close()});
    EXPECT_FALSE(script.GaveUp()) << "steps done: " << script.Done();
    EXPECT_EQ(title, L"银期转账(交易账号：)");
}

// Only a plain positive amount of at most two decimals goes out, and the question shows it as it goes out.
TEST_F(BankTransferTest, TheAmountIsCheckedBeforeAnythingIsSent) {
    // Exactly one of message and sent is set per case: it decides which caption the script waits
    // for and which text is compared in the end.
    struct Case {
        const wchar_t* amount;
        const wchar_t* message; // in the "提示" box; null: the question comes with sent
        const wchar_t* sent;
    };
    // The cases follow the order of the checks: empty, malformed, zero, too many decimals, out of
    // range. 2^53 = 9007199254740992 is held by a double, the next whole number is not. Near 10^14
    // neighbouring doubles lie 1/64 apart, so 99999999999999.9 would become 99999999999999.90625
    // and read .91, while .5 is held exactly.
    const Case cases[] = {
        {L"", L"请输入转账金额", nullptr},
        {L"   ", L"请输入转账金额", nullptr},
        {L"abc", L"请输入正确的转账金额", nullptr},
        {L"1,000", L"请输入正确的转账金额", nullptr},
        {L"0x10", L"请输入正确的转账金额", nullptr},
        {L"-5", L"请输入正确的转账金额", nullptr},
        {L"+5", L"请输入正确的转账金额", nullptr},
        {L"inf", L"请输入正确的转账金额", nullptr},
        {L"1e3", L"请输入正确的转账金额", nullptr},
        {L".5", L"请输入正确的转账金额", nullptr},
        {L"5.", L"请输入正确的转账金额", nullptr},
        {L"1.2.3", L"请输入正确的转账金额", nullptr},
        {L"１０００", L"请输入正确的转账金额", nullptr},
        {L"0", L"转账金额必须大于0", nullptr},
        {L"0.00", L"转账金额必须大于0", nullptr},
        {L"1.234", L"转账金额最多保留两位小数", nullptr},
        // The request's amount is a double: an amount it does not hold to the cent is refused, never rounded.
        {L"9999999999999999", L"转账金额超出允许的范围，请重新输入", nullptr},
        {L"9007199254740993", L"转账金额超出允许的范围，请重新输入", nullptr},
        {L"99999999999999.9", L"转账金额超出允许的范围，请重新输入", nullptr},
        {L"9007199254740992", nullptr, L"转账方向：银行转期货\n转账金额：9007199254740992.00元"},
        {L"99999999999999.5", nullptr, L"转账方向：银行转期货\n转账金额：99999999999999.50元"},
        {L"1000", nullptr, L"转账方向：银行转期货\n转账金额：1000.00元"},
        {L" 12.5 ", nullptr, L"转账方向：银行转期货\n转账金额：12.50元"},
        {L"0.01", nullptr, L"转账方向：银行转期货\n转账金额：0.01元"},
        {L"007", nullptr, L"转账方向：银行转期货\n转账金额：7.00元"},
    };
    // Sized once before the steps are built: each Answer keeps a reference to its element, and a
    // vector that grew later would leave those references dangling.
    std::vector<std::vector<std::wstring>> shown(std::size(cases));
    std::vector<Step> steps{Ready()};
    for (size_t i = 0; i < std::size(cases); ++i) {
        // Both passwords are typed anew for each case, so the amount is the only thing that can be
        // at fault.
        steps.push_back(Type(L"y2q_", L"111111", L"123456", cases[i].amount));
        steps.push_back(Click(L"y2q_transButton"));
        // The question is cancelled: nothing goes out either way.
        steps.push_back(Answer(cases[i].message != nullptr ? kNotice : kQuestion, shown[i], false));
    }
    steps.push_back(Close());
    ModalScript script;
    Run(script, std::move(steps));
    EXPECT_FALSE(script.GaveUp()) << "steps done: " << script.Done();
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(testing::Message() << "amount #" << i);
        EXPECT_TRUE(DialogProbe::Shows(shown[i], cases[i].message != nullptr ? cases[i].message : cases[i].sent));
    }
    EXPECT_TRUE(Sent("ReqFromBankToFutureByFuture").empty());
}

TEST_F(BankTransferTest, TheAmountEditsRefuseALongNumberVisiblyAndNothingCutIsAsked) {
    // 21 digits against a limit of 16. The first sixteen are a valid amount, 1000000000000000, so
    // a paste cut silently to the limit would have led to a question about money the user never
    // entered.
    const std::wstring tooLong = L"100000000000000000000";
    // Each direction is paired with one skin, so two runs cover both directions and both looks of
    // the balloon.
    struct Direction {
        int skin;
        const wchar_t* prefix;
        const wchar_t* option;
        const wchar_t* question;
        const wchar_t* picture;
    };
    const Direction directions[] = {
        {1, L"y2q_", L"y2q_option", L"转账方向：银行转期货\n转账金额：1000000000000000.00元",
         L"bank_transfer_refused_dark"},
        {2, L"q2y_", L"q2y_option", L"转账方向：期货转银行\n转账金额：1000000000000000.00元",
         L"bank_transfer_refused_white"},
    };
    for (const Direction& d : directions) {
        SCOPED_TRACE(testing::Message() << d.option);
        const ScopedSkinColour colour(d.skin);
        const std::wstring p(d.prefix);
        const std::wstring amount = p + L"zzje";
        std::wstring pasteBalloon, pasted, typeBalloon, typed;
        std::vector<std::wstring> notice, question;
        HWND native = nullptr;
        ModalScript script;
        Run(script,
            {Ready(), Do([&] { static_cast<COptionUI*>(Control(d.option))->Selected(true); }),
             Type(d.prefix, L"111111", L"123456", L""), Click(amount.c_str()),
             [&] {
                 // The native edit appears only after the click, so the step waits until it exists
                 // and has the focus. Paste and keys are sent to this window directly.
                 native = Edit(amount.c_str())->GetNativeEditHWND();
                 return native != nullptr && ::GetFocus() == native;
             },
             Do([&] {
                 EXPECT_TRUE(PutOnClipboard(native, tooLong)) << "no clipboard";
                 ::SendMessageW(native, WM_PASTE, 0, 0);
             }),
             Do([&] {
                 // The balloon and the text are read in a step after the paste. The edit must
                 // still be empty: the paste is refused as a whole rather than shortened.
                 pasteBalloon = BalloonText(ShownBalloon());
                 pasted = Text(amount.c_str());
             }),
             // Refused whole, the paste leaves nothing to ask about.
             Click((p + L"transButton").c_str()), Answer(kNotice, notice), Click(amount.c_str()),
             [&] {
                 // The notice box has taken the focus in between, so the native edit is fetched
                 // again instead of using the earlier handle.
                 native = Edit(amount.c_str())->GetNativeEditHWND();
                 return native != nullptr && ::GetFocus() == native;
             },
             Do([&] {
                 // One message per key, as if typed. The first sixteen are taken and the remaining
                 // five refused one by one, which is why typing leaves a number in the edit where
                 // the paste left nothing.
                 for (const wchar_t ch : tooLong) {
                     ::SendMessageW(native, WM_CHAR, ch, 1);
                 }
             }),
             Do([&] {
                 HWND balloon = ShownBalloon();
                 typeBalloon = BalloonText(balloon);
                 typed = Text(amount.c_str());
                 if (balloon != nullptr) {
                     EXPECT_TRUE(
                         LogonTesting::SaveComposedPng(::GetParent(Window()->GetPaintWindow()), balloon, d.picture));
                 }
             }),
             // Typed, the keys past the limit were each refused in sight; the question asks what the edit shows.
             Click((p + L"transButton").c_str()), Answer(kQuestion, question, false), Close()});
        EXPECT_FALSE(script.GaveUp()) << "steps done: " << script.Done();
        EXPECT_EQ(pasteBalloon, L"粘贴的内容超过16个字符，未粘贴");
        EXPECT_EQ(pasted, L"");
        EXPECT_TRUE(DialogProbe::Shows(notice, L"请输入转账金额"));
        EXPECT_EQ(typeBalloon, L"此处最多可输入16个字符");
        EXPECT_EQ(typed, tooLong.substr(0, 16));
        EXPECT_TRUE(DialogProbe::Shows(question, d.question));
    }
    EXPECT_TRUE(Sent("ReqFromBankToFutureByFuture").empty());
    EXPECT_TRUE(Sent("ReqFromFutureToBankByFuture").empty());
}

// Sixteen digits, as many as the edit takes: one that a double does not hold is refused, and the request carries
// the very amount the question asked.
TEST_F(BankTransferTest, ALongAmountGoesOutAsItWasAsked) {
    std::vector<std::wstring> refused, question;
    ModalScript script;
    Run(script,
        {Ready(), Type(L"y2q_", L"111111", L"123456", L"9999999999999999"), Click(L"y2q_transButton"),
         [] {
             // The step takes the picture while the box is still open, and is done only when the
             // file was written. The answer that closes the box comes after it.
             HWND box = DialogProbe::FindThreadWindow(kNotice);
             return box != nullptr && !SaveWindowPng(box, L"bank_transfer_amount_too_large").empty();
         },
         Answer(kNotice, refused), Type(L"y2q_", L"111111", L"123456", L"1234567890123456"), Click(L"y2q_transButton"),
         Answer(kQuestion, question), [this] { return m_api.Count("ReqFromBankToFutureByFuture") == 1; }, Close()});
    EXPECT_FALSE(script.GaveUp()) << "steps done: " << script.Done();
    EXPECT_TRUE(DialogProbe::Shows(refused, L"转账金额超出允许的范围，请重新输入"));
    EXPECT_TRUE(DialogProbe::Shows(question, L"转账方向：银行转期货\n转账金额：1234567890123456.00元"));
    const std::vector<CThostFtdcReqTransferField> sent = Sent("ReqFromBankToFutureByFuture");
    ASSERT_EQ(sent.size(), 1u);
    // Compared exactly, without tolerance: 1234567890123456 lies below 2^53, so the double in the
    // request must hold it to the unit. 9999999999999999 lies above and would have become
    // 10000000000000000.
    EXPECT_EQ(sent[0].TradeAmount, 1234567890123456.0);
}

// A password goes out whole or not at all: its CTP field holds 40 GBK bytes, 20 Chinese characters. Longer ones
// are refused in the window's words, for the transfer each way and for the bank-balance query.
TEST_F(BankTransferTest, APasswordLongerThanItsFieldIsRefusedNeverCut) {
    // Bytes decide, not characters. Each of these Chinese characters takes two GBK bytes, so
    // twenty make 40 and fit, twenty-one make 42. Twenty of them plus one digit make 41 and are
    // too long, although twenty-one plain letters would fit easily.
    const std::wstring chinese20(20, L'密');
    const std::wstring chinese21(21, L'密');
    const std::wstring letters41(41, L'p');
    struct Case {
        const wchar_t* prefix;
        const wchar_t* button;
        std::wstring bankPassword;
        std::wstring fundPassword;
        const wchar_t* message; // null: the request goes out
    };
    // The bank password is dealt with completely before the fund password. In the last two rows
    // both are wrong, and the bank password is the one named: once as too long, once as missing.
    const Case cases[] = {
        {L"y2q_", L"y2q_transButton", chinese21, L"123456", L"银行密码过长，请重新输入"},
        {L"y2q_", L"y2q_transButton", L"111111", letters41, L"资金密码过长，请重新输入"},
        {L"q2y_", L"q2y_transButton", chinese20 + L"1", L"123456", L"银行密码过长，请重新输入"},
        {L"q2y_", L"q2y_transButton", L"111111", chinese21, L"资金密码过长，请重新输入"},
        {L"y2q_", L"y2q_cxyhye", chinese21, L"123456", L"银行密码过长，请重新输入"},
        {L"y2q_", L"y2q_cxyhye", L"111111", chinese21, L"资金密码过长，请重新输入"},
        // Still asked for first: a missing password, then a long one.
        {L"y2q_", L"y2q_transButton", chinese21, L"", L"银行密码过长，请重新输入"},
        {L"y2q_", L"y2q_transButton", L"", letters41, L"请输入银行密码"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
        std::vector<std::wstring> shown;
        ModalScript script;
        // The inputs of futures to bank belong to the other direction, so its option is chosen
        // before anything is typed. Choosing it later would clear the inputs again.
        const bool q2y = std::wstring(c.prefix) == L"q2y_";
        Run(script, {Ready(), Do([q2y] {
                         static_cast<COptionUI*>(Control(q2y ? L"q2y_option" : L"y2q_option"))->Selected(true);
                     }),
                     Type(c.prefix, c.bankPassword.c_str(), c.fundPassword.c_str(), L"10"), Click(c.button),
                     Answer(kNotice, shown), Close()});
        EXPECT_FALSE(script.GaveUp()) << "steps done: " << script.Done();
        EXPECT_TRUE(DialogProbe::Shows(shown, c.message));
    }
    // A transfer goes straight to the trader interface, while a balance query first waits in the
    // session's queue. Both places have to be looked at to show that nothing was asked for.
    EXPECT_TRUE(m_api.calls.empty());
    EXPECT_EQ(std::ranges::count(m_probe->Unfinished(), CTP_QUERY_BANK_BALANCE), 0);

    // The longest that fit go out whole, each way.
    for (const wchar_t* prefix : {L"y2q_", L"q2y_"}) {
        // The counterpart to the refusals: 20 Chinese characters and 40 letters are both exactly
        // 40 bytes. The recorded calls are not cleared between the two runs; the count of 1 still
        // holds because each direction uses its own method.
        SCOPED_TRACE(testing::Message() << prefix);
        const bool q2y = std::wstring(prefix) == L"q2y_";
        const std::wstring button = std::wstring(prefix) + L"transButton";
        const char* method = q2y ? "ReqFromFutureToBankByFuture" : "ReqFromBankToFutureByFuture";
        std::vector<std::wstring> question;
        ModalScript script;
        Run(script, {Ready(), Do([q2y] {
                         static_cast<COptionUI*>(Control(q2y ? L"q2y_option" : L"y2q_option"))->Selected(true);
                     }),
                     Type(prefix, chinese20.c_str(), std::wstring(40, L'p').c_str(), L"10"), Click(button.c_str()),
                     Answer(kQuestion, question), [this, method] { return m_api.Count(method) == 1; }, Close()});
        EXPECT_FALSE(script.GaveUp()) << "steps done: " << script.Done();
        const std::vector<CThostFtdcReqTransferField> sent = Sent(method);
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(FieldText(sent[0].BankPassWord), Gbk(chinese20.c_str()));
        EXPECT_EQ(FieldText(sent[0].Password), std::string(40, 'p'));
    }
}

TEST_F(BankTransferTest, TheMissingInputsAreNamedInTheirOrder) {
    // Each round leaves out one input and fills in the other two again, so the box can only be
    // about the one that is missing.
    std::vector<std::wstring> noBankPassword, noFundPassword, noAmount;
    ModalScript script;
    Run(script,
        {Ready(), Type(L"y2q_", L"", L"123456", L"10"), Click(L"y2q_transButton"), Answer(kNotice, noBankPassword),
         Type(L"y2q_", L"111111", L"", L"10"), Click(L"y2q_transButton"), Answer(kNotice, noFundPassword),
         Type(L"y2q_", L"111111", L"123456", L""), Click(L"y2q_transButton"), Answer(kNotice, noAmount), Close()});
    EXPECT_FALSE(script.GaveUp()) << "steps done: " << script.Done();
    EXPECT_TRUE(DialogProbe::Shows(noBankPassword, L"请输入银行密码"));
    EXPECT_TRUE(DialogProbe::Shows(noFundPassword, L"请输入资金密码"));
    EXPECT_TRUE(DialogProbe::Shows(noAmount, L"请输入转账金额"));
}

TEST_F(BankTransferTest, WithoutSignedAccountsNoBankIsChosen) {
    // Replaces the accounts from SetUp with an empty answer. The chooser then stays empty, so the
    // script waits only for the window; Ready() would never be done.
    StoreRegistrations({});
    std::vector<std::wstring> shown;
    ModalScript script;
    Run(script, {[] { return Window() != nullptr; }, Type(L"y2q_", L"111111", L"123456", L"10"),
                 Click(L"y2q_transButton"), Answer(kNotice, shown), Close()});
    EXPECT_FALSE(script.GaveUp()) << "steps done: " << script.Done();
    EXPECT_TRUE(DialogProbe::Shows(shown, L"请选择银行"));
    EXPECT_TRUE(Sent("ReqFromBankToFutureByFuture").empty());
}

// The account sent is the one behind the chosen item: the second account at one bank, and 中国农业银行 although
// 农业银行 comes first in the bank list and its name is part of the item's text.
TEST_F(BankTransferTest, TheChosenItemsAccountGoesOutWithItsFields) {
    std::vector<std::wstring> first, second, firstDone, secondDone;
    std::wstring bankPasswordAfter, fundPasswordAfter, amountAfter;
    bool enabledWhilePending = true;
    ModalScript script;
    // Two transfers in one window, one each way. The first uses item 1, the second account at bank
    // 1; the second uses item 2, the account at bank 3. The reply and its box come between them,
    // because the window takes no second transfer before the first is answered.
    Run(script, {Ready(), Do([] { Combo(L"y2q_bankcombo")->SelectItem(1); }),
                 Type(L"y2q_", L"111111", L"123456", L"1000.5"), Click(L"y2q_transButton"), Answer(kQuestion, first),
                 [&] {
                     // Waits for the request and then reads the edits in the same tick, before the
                     // reply is handed over. This is the moment when the passwords must be gone
                     // and the amount still there.
                     if (m_api.Count("ReqFromBankToFutureByFuture") != 1) {
                         return false;
                     }
                     bankPasswordAfter = Text(L"y2q_yhmm");
                     fundPasswordAfter = Text(L"y2q_zjmm");
                     amountAfter = Text(L"y2q_zzje");
                     // One enabled button in either direction is enough to fail: the pending
                     // transfer blocks both, not just its own.
                     enabledWhilePending =
                         Control(L"y2q_transButton")->IsEnabled() || Control(L"q2y_transButton")->IsEnabled();
                     return true;
                 },
                 Reply(CTP_RSP_BANK_TO_FUTURE, 0, L""), Answer(kNotice, firstDone),
                 Do([] { static_cast<COptionUI*>(Control(L"q2y_option"))->Selected(true); }),
                 Do([] { Combo(L"q2y_bankcombo")->SelectItem(2); }), Type(L"q2y_", L"333333", L"654321", L"20"),
                 Click(L"q2y_transButton"), Answer(kQuestion, second), Reply(CTP_RSP_FUTURE_TO_BANK, 0, L""),
                 Answer(kNotice, secondDone), Close()});
    EXPECT_FALSE(script.GaveUp()) << "steps done: " << script.Done();
    EXPECT_TRUE(DialogProbe::Shows(first, L"转账方向：银行转期货\n转账金额：1000.50元"));
    EXPECT_TRUE(DialogProbe::Shows(second, L"转账方向：期货转银行\n转账金额：20.00元"));
    EXPECT_TRUE(DialogProbe::Shows(firstDone, L"转账成功"));
    EXPECT_TRUE(DialogProbe::Shows(secondDone, L"转账成功"));
    // The passwords left the edits with the request; the amount stays until the reply.
    EXPECT_EQ(bankPasswordAfter, L"");
    EXPECT_EQ(fundPasswordAfter, L"");
    EXPECT_EQ(amountAfter, L"1000.5");
    EXPECT_FALSE(enabledWhilePending);

    const std::vector<CThostFtdcReqTransferField> in = Sent("ReqFromBankToFutureByFuture");
    ASSERT_EQ(in.size(), 1u);
    // The trade codes tell the directions apart: 202001 for bank to futures, 202002 for futures to
    // bank. The query of the bank balance uses 204002.
    EXPECT_STREQ(in[0].TradeCode, "202001");
    EXPECT_STREQ(in[0].BankID, "1");
    EXPECT_STREQ(in[0].BankAccount, "6222021001000000099");
    EXPECT_STREQ(in[0].BankBranchID, "0000");
    EXPECT_STREQ(in[0].BrokerID, "9999");
    EXPECT_STREQ(in[0].AccountID, "000001");
    EXPECT_STREQ(in[0].UserID, "000001");
    EXPECT_STREQ(in[0].CurrencyID, "CNY");
    EXPECT_STREQ(in[0].BankPassWord, "111111");
    EXPECT_STREQ(in[0].Password, "123456");
    EXPECT_DOUBLE_EQ(in[0].TradeAmount, 1000.5);
    const std::vector<CThostFtdcReqTransferField> out = Sent("ReqFromFutureToBankByFuture");
    ASSERT_EQ(out.size(), 1u);
    EXPECT_STREQ(out[0].TradeCode, "202002");
    EXPECT_STREQ(out[0].BankID, "3");
    EXPECT_STREQ(out[0].BankAccount, "6228001001000000003");
    EXPECT_STREQ(out[0].BankPassWord, "333333");
    EXPECT_STREQ(out[0].Password, "654321");
    EXPECT_DOUBLE_EQ(out[0].TradeAmount, 20.0);
    // The trace shows neither password.
    const std::string trace = Written();
    // The bank password of the first transfer and the fund password of the second are searched
    // for. The masked field in the last check shows that the request was in fact traced, so the
    // absence of the passwords does not come from an empty trace.
    EXPECT_EQ(trace.find("111111"), std::string::npos);
    EXPECT_EQ(trace.find("654321"), std::string::npos);
    EXPECT_NE(trace.find("\tBankPassWord [******]"), std::string::npos);
}

// Another account logged in with the window open: its title and banks are the first account's, so neither a
// transfer confirmed meanwhile, nor a transfer or balance query asked for afterwards, goes out; the user is told and
// the window closes. A new login of the same account still sends.
TEST_F(BankTransferTest, AWindowOutlivingItsAccountSendsNothingAndCloses) {
    // The moments at which the other login happens: while the question is open, just before a
    // button is clicked, or with the user doing nothing. They need separate checks in the window:
    // after the question, at the click, and while it merely stays open.
    enum When { kWhileConfirming, kBeforeTheClick, kWhileOpen };
    struct Case {
        const char* name;
        When when;
        const wchar_t* button; // null: nothing is clicked
        const char* loggedInMeanwhile;
        const wchar_t* told; // null: the transfer goes out
    };
    const Case cases[] = {
        {"bank to futures confirmed meanwhile", kWhileConfirming, L"y2q_transButton", "000003",
         L"交易账号已变更，该转账未发送，请重新打开银期转账"},
        {"futures to bank confirmed meanwhile", kWhileConfirming, L"q2y_transButton", "000003",
         L"交易账号已变更，该转账未发送，请重新打开银期转账"},
        {"transfer asked for afterwards", kBeforeTheClick, L"y2q_transButton", "000003",
         L"交易账号已变更，该转账未发送，请重新打开银期转账"},
        {"balance asked for afterwards", kBeforeTheClick, L"y2q_cxyhye", "000003",
         L"交易账号已变更，该查询未发送，请重新打开银期转账"},
        {"nothing asked for", kWhileOpen, nullptr, "000003", L"交易账号已变更，请重新打开银期转账"},
        {"the same account again", kWhileConfirming, L"y2q_transButton", "000001", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case before may have left another account logged in, along with its calls and
        // queries. All three are reset, so that the counts at the end belong to this case alone.
        SetIdentity("000001");
        m_api.calls.clear();
        m_probe->ClearQueries();
        // Without a button the string is empty and so is the prefix; the inputs of bank to futures
        // are then filled in. "q2y_transButton" gives the prefix "q2y_".
        const std::wstring button = c.button != nullptr ? c.button : L"";
        const std::wstring prefix = button.substr(0, 4);
        std::vector<std::wstring> told;
        std::vector<Step> steps{Ready()};
        if (prefix == L"q2y_") {
            steps.push_back(Do([] { static_cast<COptionUI*>(Control(L"q2y_option"))->Selected(true); }));
        }
        steps.push_back(Type(prefix == L"q2y_" ? L"q2y_" : L"y2q_", L"111111", L"123456", L"1"));
        if (c.when == kWhileConfirming) {
            steps.push_back(Click(c.button));
            // The other login takes place while the question is open, and only then is it
            // confirmed. A check made at the click alone would let this transfer go out under the
            // wrong account.
            steps.push_back([&] {
                HWND question = DialogProbe::FindThreadWindow(kQuestion);
                if (question != nullptr) {
                    SetIdentity(c.loggedInMeanwhile);
                    ::PostMessageW(question, WM_COMMAND, IDOK, 0);
                }
                return question != nullptr;
            });
        } else if (c.when == kBeforeTheClick) {
            // Clicked before the window's next look at the session.
            steps.push_back(Later([&] {
                SetIdentity(c.loggedInMeanwhile);
                DialogProbe::ClickControl(Window(), c.button);
            }));
        } else {
            steps.push_back(Do([&] { SetIdentity(c.loggedInMeanwhile); }));
        }
        if (c.told != nullptr) {
            // No closing step follows: after the box is answered the window has to close by
            // itself, or the run gets stuck and the script gives up.
            steps.push_back(Answer(kNotice, told));
        } else {
            // Logging in again with the same account changes nothing for the window. The transfer
            // goes out, gets its reply, and the window is closed by the user as usual.
            steps.push_back(Reply(CTP_RSP_BANK_TO_FUTURE, 0, L""));
            steps.push_back(Answer(kNotice, told));
            steps.push_back(Close());
        }
        ModalScript script;
        const INT_PTR result = Run(script, std::move(steps));
        EXPECT_FALSE(script.GaveUp()) << "steps done: " << script.Done();
        EXPECT_EQ(result, IDOK);
        EXPECT_EQ(Window(), nullptr);
        const size_t transfers =
            Sent("ReqFromBankToFutureByFuture").size() + Sent("ReqFromFutureToBankByFuture").size();
        if (c.told != nullptr) {
            EXPECT_TRUE(DialogProbe::Shows(told, c.told));
            EXPECT_EQ(transfers, 0u);
            // A balance query would be found in the queue rather than among the transfers, so it
            // is looked for separately.
            const std::vector<int> queries = m_probe->Unfinished();
            EXPECT_EQ(std::count(queries.begin(), queries.end(), CTP_QUERY_BANK_BALANCE), 0);
        } else {
            EXPECT_TRUE(DialogProbe::Shows(told, L"转账成功"));
            ASSERT_EQ(transfers, 1u);
            EXPECT_STREQ(Sent("ReqFromBankToFutureByFuture")[0].AccountID, "000001");
        }
    }
}

// The front lost with the window open: the account is the same, so the window stays with what it shows; nothing
// goes out until the next login, a transfer confirmed meanwhile neither, and the user is told why. Logged in again,
// it sends.
TEST_F(BankTransferTest, ALostFrontKeepsTheWindowAndSendsNothingUntilTheNextLogin) {
    std::vector<std::wstring> transfer, balance, confirmed, question, done;
    std::wstring title;
    bool boxSeen = false;
    ModalScript script;
    // The front is lost twice. The first time both buttons are tried and refused; the second time
    // the loss comes between question and answer. After each the session is made ready again, and
    // the last transfer goes through, so one request in total is expected.
    Run(script, {Ready(),
                 Do([&] { m_probe->SetSessionReady(false); }),
                 NoBoxFor(6, boxSeen),
                 Type(L"y2q_", L"111111", L"123456", L"10"),
                 Click(L"y2q_transButton"),
                 Answer(kNotice, transfer),
                 Click(L"y2q_cxyhye"),
                 Answer(kNotice, balance),
                 Do([&] { m_probe->SetSessionReady(true); }),
                 Type(L"y2q_", L"111111", L"123456", L"10"),
                 Click(L"y2q_transButton"),
                 [&] {
                     HWND box = DialogProbe::FindThreadWindow(kQuestion);
                     if (box != nullptr) {
                         // The session is lost after the question was asked and before OK arrives.
                         // The window must therefore look at the session again after the
                         // confirmation.
                         m_probe->SetSessionReady(false);
                         ::PostMessageW(box, WM_COMMAND, IDOK, 0);
                     }
                     return box != nullptr;
                 },
                 Answer(kNotice, confirmed),
                 Do([&] {
                     m_probe->SetSessionReady(true);
                     // Read after the front has come back: the window has kept its account all
                     // along and was not opened anew.
                     title = Text(L"bank_transfer_account");
                 }),
                 Type(L"y2q_", L"111111", L"123456", L"10"),
                 Click(L"y2q_transButton"),
                 Answer(kQuestion, question),
                 Reply(CTP_RSP_BANK_TO_FUTURE, 0, L""),
                 Answer(kNotice, done),
                 Close()});
    EXPECT_FALSE(script.GaveUp()) << "steps done: " << script.Done();
    EXPECT_FALSE(boxSeen) << "the loss alone tells nothing";
    EXPECT_TRUE(DialogProbe::Shows(transfer, LoggedInAccount::kConnectionLost));
    EXPECT_TRUE(DialogProbe::Shows(balance, LoggedInAccount::kConnectionLost));
    EXPECT_TRUE(DialogProbe::Shows(confirmed, LoggedInAccount::kConnectionLost));
    EXPECT_EQ(title, L"银期转账(交易账号：00**01)");
    EXPECT_TRUE(DialogProbe::Shows(done, L"转账成功"));
    EXPECT_EQ(Sent("ReqFromBankToFutureByFuture").size(), 1u);
    const std::vector<int> queries = m_probe->Unfinished();
    EXPECT_EQ(std::count(queries.begin(), queries.end(), CTP_QUERY_BANK_BALANCE), 0);
}

// While a transfer waits for its reply neither button sends another; the reply frees them. Past its time the result
// is unknown: the buttons stay disabled and the day's records are asked for.
TEST_F(BankTransferTest, OneTransferAtATime) {
    std::vector<std::wstring> done, timedOut;
    bool secondClickSent = true;
    bool enabledAfterReply = false;
    bool enabledAfterTimeout = true;
    bool boxSeen = false;
    std::vector<int> queriesAfterTimeout;
    ModalScript script;
    // The timeout is brought on by posting the window's own timer message instead of waiting for
    // it. The script goes through one transfer that is answered and one that is not.
    Run(script,
        {Ready(), Type(L"y2q_", L"111111", L"123456", L"10"), Click(L"y2q_transButton"), Answer(kQuestion, done),
         [&] { return m_api.Count("ReqFromBankToFutureByFuture") == 1; }, Type(L"y2q_", L"111111", L"123456", L"10"),
         Later([&] {
             // Straight at the handler: a disabled button would not even notify.
             TNotifyUI click;
             // The inputs are filled in again before this, so a missing password cannot be what
             // stops the second transfer. Only the pending one can.
             click.sType = DUI_MSGTYPE_CLICK;
             click.pSender = Control(L"y2q_transButton");
             Content()->Notify(click);
         }),
         NoBoxFor(4, boxSeen), Do([&] { secondClickSent = m_api.Count("ReqFromBankToFutureByFuture") != 1; }),
         Reply(CTP_RSP_BANK_TO_FUTURE, 0, L""), Answer(kNotice, done),
         Do([&] { enabledAfterReply = Control(L"y2q_transButton")->IsEnabled(); }),
         Type(L"y2q_", L"111111", L"123456", L"10"), Click(L"y2q_transButton"), Answer(kQuestion, done), Do([&] {
             // Drops the queries that are still waiting from the opening and the first reply, so
             // that whatever is queued afterwards was asked for by the timeout.
             m_probe->ClearQueries();
             ::PostMessageW(Window()->GetPaintWindow(), WM_TIMER, DBankTransferCTP::kTimerTransferTimeout, 0);
         }),
         Answer(kNotice, timedOut), Do([&] {
             enabledAfterTimeout = Control(L"y2q_transButton")->IsEnabled() || Control(L"q2y_transButton")->IsEnabled();
             queriesAfterTimeout = m_probe->Unfinished();
         }),
         Close()});
    EXPECT_FALSE(script.GaveUp()) << "steps done: " << script.Done();
    EXPECT_FALSE(boxSeen);
    EXPECT_FALSE(secondClickSent);
    EXPECT_TRUE(enabledAfterReply);
    EXPECT_TRUE(DialogProbe::Shows(timedOut, L"转账结果未知，请在转账记录中查看后再操作"));
    EXPECT_FALSE(enabledAfterTimeout);
    EXPECT_EQ(queriesAfterTimeout, std::vector<int>{CTP_QUERY_TRANSFER_SERIAL});
    // One transfer before the reply and one after it. The attempt in between adds none.
    EXPECT_EQ(m_api.Count("ReqFromBankToFutureByFuture"), 2);
}

// A transfer asked for and not answered when the front is lost: its result is unknown, and the window sends nothing
// more until the records of the next login tell what became of it: its own record (one that was not there when it
// was asked) is told as its reply would have told it; no record of it frees the buttons with the money unmoved; a
// record like it when none were known at the ask leaves the user to look.
TEST_F(BankTransferTest, ATransferLostWithTheFrontIsToldUnknownUntilTheNextLoginsRecordsTell) {
    const std::string today = DateText(LocalDaysAgo(0));
    // Equal to the transfer of the test in date, direction, amount and account, but numbered 1 and
    // already there when it is asked. It must not be taken for the transfer's own record, which
    // has the number 2.
    const CThostFtdcTransferSerialField earlier =
        OfAccount(Serial(today.c_str(), "09:00:00", "202001", 10, '0'), "1", "6222021001000000001", 1);
    const CThostFtdcTransferSerialField itsOwn =
        OfAccount(Serial(today.c_str(), "10:00:00", "202001", 10, '0'), "1", "6222021001000000001", 2);
    const CThostFtdcTransferSerialField refused = OfAccount(
        Serial(today.c_str(), "10:00:00", "202001", 10, '0', 2002, L"CTP:银行密码错误"), "1", "6222021001000000001", 2);
    // This record and the next two differ from the transfer's own in one point each: the account,
    // the amount 11 instead of 10, or the direction. The comparison has to look at all three.
    const CThostFtdcTransferSerialField otherAccount =
        OfAccount(Serial(today.c_str(), "10:00:00", "202001", 10, '0'), "1", "6222021001000000099", 2);
    const CThostFtdcTransferSerialField otherAmount =
        OfAccount(Serial(today.c_str(), "10:00:00", "202001", 11, '0'), "1", "6222021001000000001", 2);
    const CThostFtdcTransferSerialField otherWay =
        OfAccount(Serial(today.c_str(), "10:00:00", "202002", 10, '0'), "1", "6222021001000000001", 2);
    struct Case {
        const char* name;
        bool recordsKnownAtTheAsk;
        std::vector<CThostFtdcTransferSerialField> before;
        std::vector<CThostFtdcTransferSerialField> after; // the next login's records
        const wchar_t* told;
        bool freed;
    };
    // If the earlier records were known at the ask, a matching record that is new must be the
    // transfer's own, and none means that it was not carried out. If they were not known, a
    // matching record may be older than the transfer, so the window draws no conclusion and sends
    // the user to the list.
    const Case cases[] = {
        {"done", true, {earlier}, {earlier, itsOwn}, L"转账成功", true},
        {"refused", true, {earlier}, {earlier, refused}, L"CTP:银行密码错误", true},
        {"not there", true, {earlier}, {earlier}, L"结果未知的转账不在转账记录中，资金未划转，可重新转账", true},
        {"only others",
         true,
         {},
         {otherAccount, otherAmount, otherWay},
         L"结果未知的转账不在转账记录中，资金未划转，可重新转账",
         true},
        {"records unknown at the ask",
         false,
         {},
         {earlier},
         L"转账记录已更新，请在转账记录中查看结果未知的转账后再操作",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_api.calls.clear();
        m_probe->SetSessionReady(true);
        // Each login empties the stores the window opens with.
        m_probe->EmptyTransferStores();
        StoreBanksAndRegistrations();
        // When this is skipped the store remains emptied and unanswered, which is not the same as
        // storing an empty list: the window then cannot know which records existed before its
        // transfer.
        if (c.recordsKnownAtTheAsk) {
            StoreSerials(c.before);
        }
        std::vector<std::wstring> question, unknown, told;
        bool boxWhileLost = false;
        bool boxBeforeRecords = false;
        bool enabledWhileUnknown = true;
        bool enabledAfter = false;
        std::vector<int> queriesOfTheLogin;
        ModalScript script;
        Run(script, {Ready(), Type(L"y2q_", L"111111", L"123456", L"10"), Click(L"y2q_transButton"),
                     Answer(kQuestion, question), [&] { return m_api.Count("ReqFromBankToFutureByFuture") == 1; },
                     Do([&] { m_probe->SetSessionReady(false); }), Answer(kNotice, unknown), Do([&] {
                         // While the result is unknown no button may be enabled, hence the "or"
                         // here. After the records have come both must be, hence the "and" further
                         // down.
                         enabledWhileUnknown =
                             Control(L"y2q_transButton")->IsEnabled() || Control(L"q2y_transButton")->IsEnabled();
                     }),
                     // The same transfer asked again straight at the handler while its result is unknown.
                     Type(L"y2q_", L"111111", L"123456", L"10"), Later([&] {
                         TNotifyUI click;
                         click.sType = DUI_MSGTYPE_CLICK;
                         click.pSender = Control(L"y2q_transButton");
                         Content()->Notify(click);
                     }),
                     NoBoxFor(4, boxWhileLost), Do([&] {
                         // The stores are emptied before the session is ready again. In the other
                         // order the window could find the old login's records and settle the
                         // transfer by them.
                         m_probe->EmptyTransferStores();
                         m_probe->ClearQueries();
                         m_probe->SetSessionReady(true);
                     }),
                     // The login's first refresh asks for the day's records; until they are in, nothing is told.
                     [&] {
                         // The list is read anew on each tick until something is in it. The
                         // queries were cleared just before the login, so what shows up here is
                         // the window's own refresh.
                         queriesOfTheLogin = m_probe->Unfinished();
                         return !queriesOfTheLogin.empty();
                     },
                     NoBoxFor(6, boxBeforeRecords), Do([&] { StoreSerials(c.after); }), Answer(kNotice, told), Do([&] {
                         enabledAfter =
                             Control(L"y2q_transButton")->IsEnabled() && Control(L"q2y_transButton")->IsEnabled();
                     }),
                     Close()});
        EXPECT_FALSE(script.GaveUp()) << "steps done: " << script.Done();
        EXPECT_TRUE(DialogProbe::Shows(unknown, L"转账结果未知，请在转账记录中查看后再操作"));
        EXPECT_FALSE(enabledWhileUnknown);
        EXPECT_FALSE(boxWhileLost);
        EXPECT_FALSE(boxBeforeRecords);
        EXPECT_EQ(std::count(queriesOfTheLogin.begin(), queriesOfTheLogin.end(), CTP_QUERY_TRANSFER_SERIAL), 1);
        EXPECT_TRUE(DialogProbe::Shows(told, c.told));
        EXPECT_EQ(enabledAfter, c.freed);
        // Still the one request: the second attempt while the result was unknown sent nothing, and
        // neither did the settling.
        EXPECT_EQ(m_api.Count("ReqFromBankToFutureByFuture"), 1);
    }
}

// A transfer past its time on the same login: the records tell once its own record is among them, and a late reply
// tells it too; records without it leave the result unknown, for the reply may still come.
TEST_F(BankTransferTest, ATransferPastItsTimeIsSettledByItsRecordOrItsReply) {
    const std::string today = DateText(LocalDaysAgo(0));
    // The transfer's own record for this test: futures to bank, 10, the first account of bank 1.
    // The number 5 was not among the records when the transfer was asked for.
    const CThostFtdcTransferSerialField itsOwn =
        OfAccount(Serial(today.c_str(), "10:00:00", "202002", 10, '0'), "1", "6222021001000000001", 5);
    struct Case {
        const char* name;
        bool recorded;
    };
    for (const Case& c : {Case{"its record", true}, Case{"its late reply", false}}) {
        SCOPED_TRACE(c.name);
        m_api.calls.clear();
        // The case before may have left the transfer's record in the store. It has to go before
        // the next transfer is asked for, or it would count as an earlier one and could not settle
        // this transfer.
        StoreSerials({});
        std::vector<std::wstring> question, unknown, told;
        bool boxSeen = false;
        bool enabledAfter = false;
        ModalScript script;
        // After the timeout an empty answer arrives first and must settle nothing. On the same
        // login the front may still be working on the transfer; only after a new login does a
        // missing record mean that it was not carried out.
        Run(script,
            {Ready(), Do([] { static_cast<COptionUI*>(Control(L"q2y_option"))->Selected(true); }),
             Type(L"q2y_", L"111111", L"123456", L"10"), Click(L"q2y_transButton"), Answer(kQuestion, question),
             [&] { return m_api.Count("ReqFromFutureToBankByFuture") == 1; }, Do([] {
                 ::PostMessageW(Window()->GetPaintWindow(), WM_TIMER, DBankTransferCTP::kTimerTransferTimeout, 0);
             }),
             Answer(kNotice, unknown), Do([this] { StoreSerials({}); }), NoBoxFor(6, boxSeen), Do([&] {
                 // Both cases share everything up to here. What settles the transfer is then
                 // either its record in the next answer or the reply itself.
                 if (c.recorded) {
                     StoreSerials({itsOwn});
                 } else {
                     m_probe->PushRspInfo(CTP_RSP_FUTURE_TO_BANK, 0, "");
                 }
             }),
             Answer(kNotice, told), Do([&] {
                 enabledAfter = Control(L"y2q_transButton")->IsEnabled() && Control(L"q2y_transButton")->IsEnabled();
             }),
             Close()});
        EXPECT_FALSE(script.GaveUp()) << "steps done: " << script.Done();
        EXPECT_TRUE(DialogProbe::Shows(unknown, L"转账结果未知，请在转账记录中查看后再操作"));
        EXPECT_FALSE(boxSeen) << "records without it tell nothing";
        EXPECT_TRUE(DialogProbe::Shows(told, L"转账成功"));
        EXPECT_TRUE(enabledAfter);
    }
}

// A refusal is told once, in the front's words; an expired login opens the terminal's dialog instead; the inputs go
// in every case, and a success asks for the account again.
TEST_F(BankTransferTest, RepliesTellTheirResultAndClearTheInputs) {
    std::vector<std::wstring> refused, expired, other;
    std::wstring amountAfter, quotaAfterSuccess;
    bool boxSeen = false;
    ModalScript script;
    // The replies are handed over without a transfer having gone out: the window reacts to the
    // reply as such. Code -219 stands for the expired login and brings up the other text, while 31
    // and 2002 show the message that came with them.
    Run(script, {Ready(), Do([] { static_cast<COptionUI*>(Control(L"q2y_option"))->Selected(true); }),
                 Type(L"q2y_", L"111111", L"123456", L"5000000"), Reply(CTP_RSP_FUTURE_TO_BANK, 31, L"CTP:资金不足"),
                 Answer(kNotice, refused), NoBoxFor(4, boxSeen), Do([&] { amountAfter = Text(L"q2y_zzje"); }),
                 Reply(CTP_RSP_FUTURE_TO_BANK, -219, L""), Answer(kNotice, expired),
                 Reply(CTP_RSP_BANK_TO_FUTURE, 2002, L"CTP:银行密码错误"), Answer(kNotice, other), Close()});
    EXPECT_FALSE(script.GaveUp()) << "steps done: " << script.Done();
    EXPECT_TRUE(DialogProbe::Shows(refused, L"CTP:资金不足"));
    EXPECT_FALSE(boxSeen) << "a refusal is told once";
    EXPECT_EQ(amountAfter, L"");
    EXPECT_TRUE(DialogProbe::Shows(expired, L"您的交易登录已失效，本次操作没有完成。"));
    EXPECT_TRUE(DialogProbe::Shows(other, L"CTP:银行密码错误"));
}

TEST_F(BankTransferTest, ASuccessClearsTheQuotaUntilTheAccountAnswersAgain) {
    std::vector<std::wstring> done;
    std::wstring quotaAfter;
    ModalScript script;
    // The queries from the opening are dropped first, so the account query that remains must come
    // from the successful reply. No account answer is stored afterwards, so the quota has to stay
    // blank to the end.
    Run(script, {Ready(), Do([&] { m_probe->ClearQueries(); }), Reply(CTP_RSP_FUTURE_TO_BANK, 0, L""),
                 Answer(kNotice, done), Do([&] { quotaAfter = Text(L"q2y_kzje"); }), Close()});
    EXPECT_FALSE(script.GaveUp()) << "steps done: " << script.Done();
    EXPECT_EQ(quotaAfter, L"");
    EXPECT_EQ(m_probe->Unfinished(), std::vector<int>{CTP_QUERY_TRADING_ACCOUNT});
}

// Today's tab shows the session's records of the trading day, whatever the status; the past tab shows the terminal
// service's answer for the chosen dates, where only an error makes a failure; an empty list shows its tip instead.
TEST_F(BankTransferTest, TheListShowsTodaysAndPastTransfersFromTheirRecords) {
    const std::string today = DateText(LocalDaysAgo(0));
    const std::string tenDaysAgo = DateText(LocalDaysAgo(10));
    // The first record has another trading day and belongs only to the past tab. The other five
    // have the trading day 20261216 but today's calendar date: the today tab goes by the trading
    // day, the past tab by the date, so they appear in both.
    StoreSerials({Serial(tenDaysAgo.c_str(), "09:00:00", "202001", 500, '1'),
                  OnDate(Serial("20261216", "09:30:01", "202001", 1000, '1'), today),
                  OnDate(Serial("20261216", "10:00:02", "202002", 2000.5, '0', 2002, L"CTP:银行密码错误"), today),
                  OnDate(Serial("20261216", "10:30:03", "202001", 30, '0'), today),
                  OnDate(Serial("20261216", "11:00:04", "102002", 40, '2'), today),
                  OnDate(Serial("20261216", "11:30:05", "203001", 50, '9'), today)});
    std::vector<std::vector<std::wstring>> todays, past, backToToday;
    bool tipWithPast = false;
    bool tipWithNone = true;
    ModalScript script;
    Run(script,
        {Ready(),
         [&] {
             // The tip is read in the same tick as the rows, so the two belong to the same state
             // of the list. The step repeats until there are rows.
             todays = Rows();
             tipWithNone = Control(L"none_list_tip")->IsVisible();
             return !todays.empty();
         },
         Do([] { static_cast<COptionUI*>(Control(L"bank_transfer_history_list"))->Selected(true); }),
         Do([&] { tipWithPast = Control(L"none_list_tip")->IsVisible(); }), Click(L"trade_history_order_date_query"),
         [&] {
             past = Rows();
             return !past.empty();
         },
         Do([] { static_cast<COptionUI*>(Control(L"bank_transfer_cur_list"))->Selected(true); }),
         Do([&] { backToToday = Rows(); }), Close()});
    EXPECT_FALSE(script.GaveUp()) << "steps done: " << script.Done();
    // The list writes dates with dashes: "20240105" is shown as 2024-01-05.
    const auto shown = [](const std::string& date) {
        return std::wstring(GbkToWide(date.substr(0, 4) + "-" + date.substr(4, 2) + "-" + date.substr(6, 2)));
    };
    const std::wstring day = shown(today);
    // An error number makes a failure whatever the flag says and brings its own message. Without
    // one, '1' is success, '0' still under way, '2' failure. Code 102002 counts as futures to bank
    // just like 202002. A code or flag the window does not know leaves its columns blank.
    const std::vector<std::vector<std::wstring>> todayRows{
        {day, L"09:30:01", L"1000.00", L"银行转期货（入金）", L"转账成功", L"转账成功"},
        {day, L"10:00:02", L"2000.50", L"期货转银行（出金）", L"转账失败", L"CTP:银行密码错误"},
        {day, L"10:30:03", L"30.00", L"银行转期货（入金）", L"转账中", L"转账中"},
        {day, L"11:00:04", L"40.00", L"期货转银行（出金）", L"转账失败", L"转账失败"},
        {day, L"11:30:05", L"50.00", L"", L"", L""}};
    EXPECT_EQ(todays, todayRows);
    EXPECT_FALSE(tipWithNone);
    EXPECT_TRUE(tipWithPast) << "nothing asked yet";
    // The dates reach back fourteen days to today.
    EXPECT_EQ(past, (std::vector<std::vector<std::wstring>>{
                        {shown(tenDaysAgo), L"09:00:00", L"500.00", L"银行转期货（入金）", L"转账成功", L"转账成功"},
                        {day, L"09:30:01", L"1000.00", L"银行转期货（入金）", L"转账成功", L"转账成功"},
                        {day, L"10:00:02", L"2000.50", L"期货转银行（出金）", L"转账失败", L"CTP:银行密码错误"},
                        {day, L"10:30:03", L"30.00", L"银行转期货（入金）", L"转账成功", L"转账成功"},
                        {day, L"11:00:04", L"40.00", L"期货转银行（出金）", L"转账成功", L"转账成功"},
                        {day, L"11:30:05", L"50.00", L"", L"转账成功", L"转账成功"}}));
    EXPECT_EQ(backToToday, todayRows) << "today's transfers never leave their tab";
}

TEST_F(BankTransferTest, TheDatesOfThePastTransfersAreChecked) {
    // The date lies inside each of the accepted ranges below, so an accepted query finds exactly
    // one record and a refused one none.
    StoreSerials({Serial("20240201", "09:00:00", "202001", 1, '1')});
    struct Case {
        SYSTEMTIME from;
        SYSTEMTIME to;
        const wchar_t* message; // null: asked for
    };
    // The upper limit is three months to the hour: 1 January to 1 April is refused at the same
    // hour, but accepted when the end is 9 o'clock and the start 10. In the last case the dates
    // are both reversed and far apart; the order is checked first, so its message is the one
    // shown.
    const Case cases[] = {
        {Date(2024, 1, 1), Date(2024, 3, 31), nullptr},
        {Date(2024, 1, 1), Date(2024, 4, 1), L"查询时间段不能大于3个月"},
        {Date(2024, 1, 1, 10), Date(2024, 4, 1, 9), nullptr},
        {Date(2024, 3, 2), Date(2024, 3, 1), L"开始日期不能大于结束日期"},
        {Date(2024, 5, 2), Date(2023, 1, 1), L"开始日期不能大于结束日期"},
    };
    FUTURES::FuturesInterface* futures = FUTURES::FuturesInterface::GetInstance();
    std::vector<std::vector<std::wstring>> shown(std::size(cases));
    std::vector<size_t> found(std::size(cases));
    std::vector<Step> steps{
        Ready(), Do([] { static_cast<COptionUI*>(Control(L"bank_transfer_history_list"))->Selected(true); })};
    for (size_t i = 0; i < std::size(cases); ++i) {
        // The index is copied because the step runs after the loop has ended; the rest is captured
        // by reference and lives until then.
        steps.push_back(Do([&, i] {
            // The service's list emptied, so that only this query can fill it.
            futures->Request_FutureBankTransferList(m_loop.Handle(), "0", "0");
            SYSTEMTIME from = cases[i].from;
            SYSTEMTIME to = cases[i].to;
            static_cast<CDateTimeUI*>(Control(L"trade_history_order_date_from"))->SetTime(&from);
            static_cast<CDateTimeUI*>(Control(L"trade_history_order_date_to"))->SetTime(&to);
        }));
        steps.push_back(Click(L"trade_history_order_date_query"));
        if (cases[i].message != nullptr) {
            steps.push_back(Answer(kNotice, shown[i]));
        } else {
            // An accepted query opens no box, so the step waits for the row itself.
            steps.push_back([] { return List()->IsVisible() && List()->GetCount() == 1; });
        }
        steps.push_back(Do([&, i] { found[i] = futures->GetFutureBankTransferList().size(); }));
    }
    steps.push_back(Close());
    ModalScript script;
    Run(script, std::move(steps));
    EXPECT_FALSE(script.GaveUp()) << "steps done: " << script.Done();
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(testing::Message() << "dates #" << i);
        EXPECT_EQ(found[i], cases[i].message == nullptr ? 1u : 0u);
        if (cases[i].message != nullptr) {
            EXPECT_TRUE(DialogProbe::Shows(shown[i], cases[i].message));
        }
    }
}

TEST_F(BankTransferTest, APickedDateAfterTodayBecomesToday) {
    SYSTEMTIME today{};
    ::GetLocalTime(&today);
    // A negative number of days leads forward: -1 is tomorrow at this time.
    const SYSTEMTIME tomorrow = LocalDaysAgo(-1);
    std::vector<int> picked;
    ModalScript script;
    Run(script, {Ready(), Do([&] {
                     for (const wchar_t* name : {L"trade_history_order_date_from", L"trade_history_order_date_to"}) {
                         auto* picker = static_cast<CDateTimeUI*>(Control(name));
                         SYSTEMTIME later = tomorrow;
                         // SetTime puts the date in, and the change notice is then sent by hand,
                         // as picking a date would send it. The window corrects the date in its
                         // handler, so the picker can be read right afterwards.
                         picker->SetTime(&later);
                         Window()->SendNotify(picker, DUI_MSGTYPE_DATETIMECHANGE, 0, 0, false);
                         const SYSTEMTIME& now = picker->GetTime();
                         // The date as one number, so that it can be compared without the time: 5
                         // January 2024 is 20240105.
                         picked.push_back(now.wYear * 10000 + now.wMonth * 100 + now.wDay);
                     }
                 }),
                 Close()});
    EXPECT_FALSE(script.GaveUp()) << "steps done: " << script.Done();
    const int key = today.wYear * 10000 + today.wMonth * 100 + today.wDay;
    EXPECT_EQ(picked, (std::vector<int>{key, key}));
}

// The balance shown is the answer to the window's own query for the chosen account: another bank's notice is not
// shown, a refusal is told and clears it, another bank chosen clears it, and so does the bank-to-futures reply.
TEST_F(BankTransferTest, TheBankBalanceBelongsToItsQuery) {
    // A step that stores the answer to a balance query. With an error the amount plays no part and
    // the message is that of the refusal. Bank and account together say which query it answers.
    const auto notice = [this](const char* bankId, const char* account, double amount, int error = 0) {
        return Do([=, this] {
            const CThostFtdcNotifyQueryAccountField n = BankBalanceRecord(bankId, amount)
                                                            .Account(account)
                                                            .Error(error, Gbk(error != 0 ? L"CTP:银行密码错误" : L""));
            m_probe->StoreBankBalanceNotice(&n);
        });
    };
    // Waits until the balance reads as given instead of comparing once, since the window takes up
    // a notice on its own time. A wrong balance therefore shows as a script that gives up.
    const auto balanceIs = [](const wchar_t* text) { return [=] { return Text(L"y2q_yhye") == text; }; };
    std::vector<std::wstring> refused, done;
    std::wstring otherBank, passwordAfter;
    CThostFtdcReqQueryAccountField asked = {};
    ModalScript script;
    // Three queries in one window. The first is for item 1 and gets two foreign answers before its
    // own, the second is refused, the third succeeds and is then cleared by the reply of a
    // transfer. The passwords are typed before each query, because asking takes them out of the
    // edits.
    Run(script, {Ready(),
                 Do([] { Combo(L"y2q_bankcombo")->SelectItem(1); }),
                 Type(L"y2q_", L"111111", L"123456", L""),
                 Click(L"y2q_cxyhye"),
                 [&] {
                     // The click only queues the query. It has to be the last one in the queue,
                     // behind those from the opening.
                     if (m_probe->Unfinished().back() != CTP_QUERY_BANK_BALANCE) {
                         return false;
                     }
                     // The query pump's turn, as the frame's timer takes it.
                     m_probe->SendQueryBankBalance();
                     // The request is read right after it was sent. The passwords must be gone
                     // from the edits by then, though the request still carries them; joined
                     // together, the two texts are empty only if both are.
                     asked = m_api.Last<CThostFtdcReqQueryAccountField>("ReqQueryBankAccountMoneyByFuture");
                     passwordAfter = Text(L"y2q_yhmm") + Text(L"y2q_zjmm");
                     return true;
                 },
                 notice("4", "6217001001000000001", 1.0),
                 notice("1", "6222021001000000001", 2.0),
                 [&, ticks = 0]() mutable {
                     // Looks for four ticks and keeps the last reading, so the window has had time
                     // to take up a wrong notice. One of the two is from another bank, the other
                     // from the same bank but its other account.
                     otherBank = Text(L"y2q_yhye");
                     return ++ticks > 3;
                 },
                 notice("1", "6222021001000000099", 123456.785),
                 balanceIs(L"123456.79"),
                 Do([] { Combo(L"y2q_bankcombo")->SelectItem(0); }),
                 balanceIs(L""),
                 Type(L"y2q_", L"111111", L"123456", L""),
                 Click(L"y2q_cxyhye"),
                 notice("1", "6222021001000000001", 0.0, 2002),
                 Answer(kNotice, refused),
                 balanceIs(L""),
                 Type(L"y2q_", L"111111", L"123456", L""),
                 Click(L"y2q_cxyhye"),
                 notice("1", "6222021001000000001", 77.0),
                 balanceIs(L"77.00"),
                 Reply(CTP_RSP_BANK_TO_FUTURE, 0, L""),
                 Answer(kNotice, done),
                 balanceIs(L""),
                 Close()});
    EXPECT_FALSE(script.GaveUp()) << "steps done: " << script.Done();
    EXPECT_STREQ(asked.TradeCode, "204002");
    EXPECT_STREQ(asked.BankID, "1");
    EXPECT_STREQ(asked.BankAccount, "6222021001000000099");
    EXPECT_STREQ(asked.BankBranchID, "0000");
    EXPECT_STREQ(asked.CurrencyID, "CNY");
    EXPECT_STREQ(asked.BankPassWord, "111111");
    EXPECT_STREQ(asked.Password, "123456");
    EXPECT_EQ(passwordAfter, L"");
    EXPECT_EQ(otherBank, L"");
    EXPECT_TRUE(DialogProbe::Shows(refused, L"CTP:银行密码错误"));
}

TEST_F(BankTransferTest, ChoosingFuturesToBankClearsTheInputsAndTheBalance) {
    std::wstring inputs, balance, chosen;
    ModalScript script;
    // The balance is set directly, since a real one would need a query and its answer. Choosing
    // the other direction must then clear it together with the three inputs.
    Run(script, {Ready(), Type(L"y2q_", L"111111", L"123456", L"10"), Do([] {
                     Edit(L"y2q_yhye")->SetText(L"5.00");
                     static_cast<COptionUI*>(Control(L"q2y_option"))->Selected(true);
                 }),
                 Do([&] {
                     inputs = Text(L"y2q_yhmm") + Text(L"y2q_zjmm") + Text(L"y2q_zzje");
                     balance = Text(L"y2q_yhye");
                     chosen = Combo(L"q2y_bankcombo")->GetText().str();
                 }),
                 Close()});
    EXPECT_FALSE(script.GaveUp()) << "steps done: " << script.Done();
    EXPECT_EQ(inputs, L"");
    EXPECT_EQ(balance, L"");
    // Filled while hidden, the chooser takes its first account when it shows.
    EXPECT_EQ(chosen, L"工商银行 6222****0001");
}

TEST_F(BankTransferTest, TheForgottenPasswordHintAndTheGuide) {
    std::vector<std::wstring> hint;
    ModalScript script;
    // This box has a caption of its own, so neither kNotice nor NoBoxFor would find it.
    Run(script, {Ready(), Click(L"bank_transfer_forger"), Answer(L"提示信息", hint), Close()});
    EXPECT_FALSE(script.GaveUp()) << "steps done: " << script.Done();
    EXPECT_TRUE(DialogProbe::Shows(
        hint, L"请拨打客服热线000-000-0000联系客服，或使用Korvant期货APP（交易-全部-重置密码）重置资金密码"));
}

// The standby replies of the terminal's service take only the answer to their own request.
TEST_F(BankTransferTest, TheStandbyRepliesTakeOnlyTheirOwnRequest) {
    std::vector<std::wstring> noSigned, foreign;
    bool boxSeen = false;
    ModalScript script;
    // The first reply bears the number 0 and is taken as the window's own; its code -212 means
    // that no bank is signed. The second bears 77, a number the window never asked under, and goes
    // to all three handlers in turn. None of them may open a box.
    Run(script, {Ready(), Later([&] {
                     RspInfo info;
                     info.nRequestId = 0;
                     info.nResult = -212;
                     Content()->OnSignedBanksReply(info);
                 }),
                 Answer(kNotice, noSigned), Later([&] {
                     RspInfo info;
                     info.nRequestId = 77;
                     info.nResult = 5;
                     info.strMessage = L"foreign";
                     Content()->OnSignedBanksReply(info);
                     Content()->OnBankListReply(info);
                     Content()->OnFundsReply(info);
                 }),
                 NoBoxFor(4, boxSeen), Close()});
    EXPECT_FALSE(script.GaveUp()) << "steps done: " << script.Done();
    EXPECT_TRUE(DialogProbe::Shows(noSigned, L"您的期货账户暂未签约银行，请签约后再进行转账操作。"));
    EXPECT_FALSE(boxSeen);
}

// The terminal's service answers the transfer queries from the session: the signed banks, the funds and the past
// transfers of a date range, each under its request number after the request has returned.
TEST_F(BankTransferTest, TheFuturesServiceAnswersFromTheSession) {
    // Three transfers on different days, each with its own amount, so that the amounts alone tell
    // which were found. The range asked for later starts and ends on a day with a transfer.
    StoreSerials({Serial("20240101", "09:00:00", "202001", 1, '1'), Serial("20240105", "09:00:00", "202001", 2, '1'),
                  Serial("20240110", "09:00:00", "202001", 3, '1')});
    // Notes the id and result of each answer in the order of arrival; the comparison at the end
    // also checks that order.
    struct Listener {
        std::vector<std::pair<int, int>> answers;
        void OnAnswer(const RspInfo& info) { answers.emplace_back(info.nDataId, info.nResult); }
    } listener;
    const relay::delegate callback(&listener, &Listener::OnAnswer, false);
    CTradeCoperation* trade = CTradeCoperation::GetInstance();
    for (const int id : {FT_RSP_QUERY_BANKS, FT_RSP_QUERY_SIGNED_BANKS, FT_RSP_QUERY_FUNDS}) {
        trade->RegistDataReceiveCallback(id, callback);
    }
    FUTURES::FuturesInterface* futures = FUTURES::FuturesInterface::GetInstance();
    FUTURES::MoxQYYHReq_FT30016 onlyBankOne;
    // Limits the query to one bank. Of the four signed accounts, two are at bank 1, hence the two
    // expected below.
    SetFieldText(onlyBankOne.BankID, std::string("1"));
    futures->Request_FT30011(nullptr);
    futures->Request_FT30016(nullptr, onlyBankOne);
    futures->Request_FT30009(nullptr);
    EXPECT_TRUE(listener.answers.empty()) << "answers come after the request";
    // The transfer list is reported by a window message instead of a callback, so the request
    // needs a window to post to.
    HiddenWindow requester;
    const int request = futures->Request_FutureBankTransferList(requester.Handle(), "20240105", "20240110");
    MSG told{};
    // Only this one message is taken out of the queue. It is there as soon as the request has
    // returned, with the request number in LPARAM so that the requester can tell its own answer.
    EXPECT_TRUE(::PeekMessageW(&told, requester.Handle(), FUTURES::WM_TERMINAL_TRANSFER_LIST,
                               FUTURES::WM_TERMINAL_TRANSFER_LIST, PM_REMOVE));
    EXPECT_EQ(told.wParam, FUTURES::kTransferListReady);
    EXPECT_EQ(static_cast<int>(told.lParam), request);
    // The callbacks need a running message loop. It ends when the third answer is in, or after two
    // seconds, in which case the comparison below fails.
    GuiTesting::Pump([&] { return listener.answers.size() >= 3; }, 2000);
    for (const int id : {FT_RSP_QUERY_BANKS, FT_RSP_QUERY_SIGNED_BANKS, FT_RSP_QUERY_FUNDS}) {
        // The listener is a local of this test, so its callbacks have to come off before it goes.
        trade->RegistDataReceiveCallback(id, callback, true);
    }
    EXPECT_EQ(listener.answers, (std::vector<std::pair<int, int>>{
                                    {FT_RSP_QUERY_BANKS, 0}, {FT_RSP_QUERY_SIGNED_BANKS, 0}, {FT_RSP_QUERY_FUNDS, 0}}));
    ASSERT_EQ(futures->GetSignedBanks().size(), 2u);
    EXPECT_STREQ(futures->GetSignedBanks()[1].BankAccount, "6222021001000000099");
    ASSERT_NE(futures->GetFT30009DataByCurrUser(), nullptr);
    EXPECT_DOUBLE_EQ(futures->GetFT30009DataByCurrUser()->WithdrawQuota, 12345.6);
    std::vector<double> amounts;
    for (const CThostFtdcTransferSerialField& serial : futures->GetFutureBankTransferList()) {
        amounts.push_back(serial.TradeAmount);
    }
    // Both ends of the range belong to it: asked from the 5th to the 10th, the transfers of those
    // two days are found and that of the 1st is not.
    EXPECT_EQ(amounts, (std::vector<double>{2, 3}));
}

// The two parameters are the skin, 2 being the white one, and the scale in percent. The fixture
// itself is that of the other tests.
class BankTransferLookTest : public BankTransferTest, public ::testing::WithParamInterface<std::tuple<int, int>> {};

TEST_P(BankTransferLookTest, BothTabsFitInBothSkins) {
    const auto [skin, dpi] = GetParam();
    const ScopedSkinColour colour(skin);
    const ScopedDpi scaled(dpi, 100, dpi == 100 ? DPI_MODE_NONE : DPI_MODE_SYSTEM);
    // Of the session's trading day and dated today, so that the past tab's default dates find them too.
    const std::string today = DateText(LocalDaysAgo(0));
    StoreSerials({OnDate(Serial("20261216", "09:30:01", "202001", 1000, '1'), today),
                  OnDate(Serial("20261216", "10:00:02", "202002", 2000.5, '0', 2002, L"CTP:银行密码错误"), today),
                  OnDate(Serial("20261216", "10:30:03", "202001", 30, '0'), today)});
    // Skin and scale are part of the file name, so that the four runs do not overwrite each other:
    // "bank_transfer_white_150_today" for example.
    const std::wstring name =
        std::wstring(L"bank_transfer_") + (skin == 2 ? L"white_" : L"dark_") + std::to_wstring(dpi);
    RECT client{};
    // Redraws the window at once before the picture is taken, so it does not show a state from
    // before the last step. The client size of the host is noted on the way and compared after the
    // run.
    const auto shoot = [&](const wchar_t* tab) {
        return Do([&, tab] {
            HWND window = Window()->GetPaintWindow();
            ::GetClientRect(::GetParent(window), &client);
            ::RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
            EXPECT_FALSE(SaveWindowPng(::GetParent(window), (name + tab).c_str()).empty());
        });
    };
    ModalScript script;
    // The today tab is taken with bank to futures filled in, the past tab with futures to bank, so
    // the two pictures also cover both directions. Before each picture the script waits for the
    // three rows.
    Run(script, {Ready(), [] { return List()->GetCount() == 3; }, Type(L"y2q_", L"111111", L"", L"1000"),
                 Do([] { Edit(L"y2q_yhye")->SetText(L"499000.00"); }), shoot(L"_today"),
                 Do([] { static_cast<COptionUI*>(Control(L"bank_transfer_history_list"))->Selected(true); }),
                 Do([] { static_cast<COptionUI*>(Control(L"q2y_option"))->Selected(true); }),
                 Click(L"trade_history_order_date_query"),
                 [] { return List()->IsVisible() && List()->GetCount() == 3; }, shoot(L"_past"), Close()});
    EXPECT_FALSE(script.GaveUp()) << "steps done: " << script.Done();
    // The host must have exactly the size its content is drawn for: at 150 percent one and a half
    // times the base width and height.
    EXPECT_EQ(client.right, MulDiv(CDlgBankTransfer::kWidth, dpi, 100));
    EXPECT_EQ(client.bottom, MulDiv(CDlgBankTransfer::kHeight, dpi, 100));
}

INSTANTIATE_TEST_SUITE_P(SkinsAndDpi, BankTransferLookTest,
                         ::testing::Combine(::testing::Values(1, 2), ::testing::Values(100, 150)),
                         [](const ::testing::TestParamInfo<std::tuple<int, int>>& info) {
                             // A test name may hold only letters, digits and underscores, so the
                             // parameters are spelled out, as in "dark_100".
                             return std::string(std::get<0>(info.param) == 2 ? "white" : "dark") + "_" +
                                    std::to_string(std::get<1>(info.param));
                         });

// The host is sized at the percentage its content is drawn at: the user's own percentage waits for a scaled system.
TEST_F(BankTransferTest, TheHostIsSizedAtTheScaleOfItsContent) {
    // At a system scale of 100 the user's 150 is ignored; at 150 the user's 125 applies; in the
    // system mode the 150 of the system applies and the user's value is not looked at.
    const struct {
        int system, user, mode, percent;
    } cases[] = {{100, 150, DPI_MODE_USER, 100}, {150, 125, DPI_MODE_USER, 125}, {150, 100, DPI_MODE_SYSTEM, 150}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.system << "% user " << c.user << "% mode " << c.mode);
        const ScopedDpi scaled(c.system, c.user, c.mode);
        RECT client{};
        ModalScript script;
        Run(script, {Ready(), Do([&] { ::GetClientRect(::GetParent(Window()->GetPaintWindow()), &client); }), Close()});
        EXPECT_FALSE(script.GaveUp()) << "steps done: " << script.Done();
        EXPECT_EQ(client.right, MulDiv(CDlgBankTransfer::kWidth, c.percent, 100));
        EXPECT_EQ(client.bottom, MulDiv(CDlgBankTransfer::kHeight, c.percent, 100));
    }
}

// The trading window's "银期转账" opens the transfer window over the same session.
class TradeWindowBankTransferTest : public TradeWindowTest {};

// The click opens a modal window and returns only when that has closed, so it is handed to the
// script as the blocking call, in the place where the other tests run the dialog itself. The
// stores belong to another fixture, so the account is stored here.
TEST_F(TradeWindowBankTransferTest, TheTransferButtonOpensTheTransferWindow) {
    StoreAccount("000001");
    bool opened = false;
    ModalScript script;
    script.Run(
        [this] {
            // There is no dialog result to pass on, as the trading window keeps it to itself; the
            // zero only satisfies the script.
            Click(L"account_yqzz");
            return INT_PTR{0};
        },
        {[&] {
            // The step repeats until the window is there and the click on its close button
            // succeeds. Only then can the click on the trading window's button return.
            CPaintManagerUI* window = DialogProbe::FindDuiWindow(L"DBankTransferCTP");
            opened = window != nullptr;
            return opened && DialogProbe::ClickControl(window, L"bank_transfer_close");
        }},
        [] {
            if (CPaintManagerUI* window = DialogProbe::FindDuiWindow(L"DBankTransferCTP")) {
                ::PostMessageW(::GetParent(window->GetPaintWindow()), WM_HOST_END_DIALOG, 0, 0);
            }
        });
    EXPECT_FALSE(script.GaveUp()) << "steps done: " << script.Done();
    EXPECT_TRUE(opened);
    // The window must be gone by now, which also holds if the script had to end it; whether it
    // closed by its own button is told by the check on GaveUp.
    EXPECT_EQ(DialogProbe::FindDuiWindow(L"DBankTransferCTP"), nullptr);
}

} // namespace
