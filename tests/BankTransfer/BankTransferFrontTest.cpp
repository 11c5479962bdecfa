// The bank-futures transfer window against frontsim.exe: the window and the session of this process over the real
// client library, logged in as 000001, with the trading window's part (results to the callbacks, the query pump)
// played by a window of the test. The front's own state is read through a second session of the same investor.
#include "BankQueryRecord.h"
#include "CDlgBankTransfer.h"

#include "CCtpTradeDataMgr.h"
#include "CComboUI.h"
#include "CEditUI.h"
#include "CListTextElementUI.h"
#include "CListUI.h"
#include "COptionUI.h"
#include "CPaintManagerUI.h"
#include "CTradeHandler.h"
#include "CTradeServerManager.h"
#include "CTraderApi.h"
#include "CtpFieldText.h"
#include "DialogMessages.h"
#include "DialogProbe.h"
#include "DialogTesting.h"
#include "FrontHarness.h"
#include "ModalScript.h"
#include "SimulatedFront.h"
#include "TextHelpers.h"
#include "TraceCapture.h"
#include "TradeMessages.h"
#include "TransferSourceRegistration.h"
#include "WindowCapture.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <functional>
#include <future>
#include <list>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using Step = ModalScript::Step;

// A caption is how the steps find a box and tell the two kinds apart: the confirmation asked
// before a transfer is sent, and the notice that carries its reply.
constexpr wchar_t kNotice[] = L"提示";
constexpr wchar_t kQuestion[] = L"系统提示";
// The first test searches the whole trace for this text, so no other traced value, such as an
// amount or a serial number, may contain the same run of digits.
constexpr char kBankPassword[] = "111111";
constexpr char kFundPassword[] = "123456";

// A manager of the test's own beside the process-wide one, whose constructor only a derived class reaches.
class FrontManager final : public CCtpTradeDataMgr {};

// What the trading window and the frame do for the session on the UI thread: the results go to the callbacks, one
// query goes out per tick of the pump, and the trade errors the session posts are counted.
class SessionLoopWindow {
public:
    SessionLoopWindow() {
        // Registered once for the process, although each test builds its own window: a second
        // registration under the same name would fail and leave no atom to create the window with.
        static const ATOM s_class = [] {
            WNDCLASSEXW windowClass = {};
            windowClass.cbSize = sizeof windowClass;
            windowClass.lpfnWndProc = &SessionLoopWindow::Proc;
            windowClass.hInstance = GetModuleHandleW(nullptr);
            windowClass.lpszClassName = L"BankTransferFrontLoop";
            return RegisterClassExW(&windowClass);
        }();
        m_hWnd = CreateWindowExW(0, MAKEINTATOM(s_class), L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                                 GetModuleHandleW(nullptr), nullptr);
        // Stored only after the window exists, so messages sent during its creation reach Proc
        // with a null self.
        SetWindowLongPtrW(m_hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        // A tick every 100 ms, each sending one query at most, keeps the pump to about ten queries
        // a second.
        SetTimer(m_hWnd, 1, 100, nullptr);
    }
    ~SessionLoopWindow() { DestroyWindow(m_hWnd); }
    SessionLoopWindow(const SessionLoopWindow&) = delete;
    SessionLoopWindow& operator=(const SessionLoopWindow&) = delete;

    HWND Handle() const { return m_hWnd; }
    int TradeErrors() const { return m_tradeErrors; }

private:
    static LRESULT CALLBACK Proc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
        auto* self = reinterpret_cast<SessionLoopWindow*>(GetWindowLongPtrW(hWnd, GWLP_USERDATA));
        // Looked up for each message rather than kept: the window is a member of the fixture and
        // exists before SetUp swaps the test's manager in.
        CCtpTradeDataMgr& manager = *CCtpTradeDataMgr::GetInstance();
        if (message == WM_TRADE_RSP_INFO) {
            manager.DispatchCallbacks();
            return 0;
        }
        // Counted and swallowed instead of shown. The refusal test compares the count before and
        // after a transfer to prove that the same error is not told a second time here.
        if (message == WM_TRADE_SHOW_ERROR && self != nullptr) {
            ++self->m_tradeErrors;
            return 0;
        }
        if (message == WM_TIMER) {
            manager.PurgeDoneQueries();
            CtpQueryRequest query;
            if (manager.PopPendingQuery(query)) {
                manager.SendQuery(query);
            }
            return 0;
        }
        return DefWindowProcW(hWnd, message, wParam, lParam);
    }

    HWND m_hWnd = nullptr;
    int m_tradeErrors = 0;
};

// The date that many days back, reached by plain subtraction on a count of 100-nanosecond ticks.
// The local time is taken as it stands, with no zone conversion, so a day is 24 hours of wall
// clock, and the conversion back settles month and year ends.
std::string LocalDate(int daysAgo) {
    SYSTEMTIME now{};
    GetLocalTime(&now);
    FILETIME file{};
    SystemTimeToFileTime(&now, &file);
    ULARGE_INTEGER ticks{};
    ticks.LowPart = file.dwLowDateTime;
    ticks.HighPart = file.dwHighDateTime;
    // For 14 days this is 14 * 86400 * 10000000 = 12,096,000,000,000 ticks, far beyond 32 bits,
    // hence the widening before the multiplication.
    ticks.QuadPart -= static_cast<ULONGLONG>(daysAgo) * 86400ULL * 10000000ULL;
    file.dwLowDateTime = ticks.LowPart;
    file.dwHighDateTime = ticks.HighPart;
    SYSTEMTIME then{};
    FileTimeToSystemTime(&file, &then);
    char text[16];
    // Fixed width with leading zeros and the year first, so that comparing two such texts as
    // strings also orders them by date; the first test relies on it for its fortnight.
    std::snprintf(text, sizeof text, "%04u%02u%02u", then.wYear, then.wMonth, then.wDay);
    return text;
}

// The front's money of the investor: the account's deposits, withdrawals and available funds, and the bank's
// balance of the ICBC account.
struct Money {
    double deposit = 0;
    double withdraw = 0;
    double available = 0;
    double bank = 0;
    // Exact equality of the doubles. That suits the refusals, where no amount may have been
    // touched; sums are compared with EXPECT_DOUBLE_EQ instead.
    bool operator==(const Money&) const = default;
};

// The fixture runs two sessions of one investor: m_traderApi and m_manager serve the window under
// test, while m_probe asks the front directly, so what the window shows is checked against a
// source it has no part in. A test builds a list of steps, Run plays them against the modal
// dialog, and FrontMoney and FrontSerials supply the expected values.
class BankTransferFrontTest : public TraceCapture {
protected:
    static void SetUpTestSuite() { SetEnvironmentVariableA("CTP_STANDIN_RECONNECT_MS", "100"); }

    void SetUp() override {
        TraceCapture::SetUp();
        ASSERT_TRUE(DialogTesting::InstallFactories());
        const std::wstring folder = TestArtifactsDir() + L"\\bank_transfer_front";
        CreateDirectoryW(folder.c_str(), nullptr);
        const std::wstring state = folder + L"\\front.state";
        // The journal goes with its state file: the front would replay a journal of an earlier run onto a new state.
        DeleteFileW(state.c_str());
        DeleteFileW((state + L".journal").c_str());
        m_front = std::make_unique<SimulatedFront>(state, folder + L"\\front.out");
        ASSERT_TRUE(m_front->Ready());
        // A still market: the available funds move only with the transfers.
        ASSERT_EQ(m_front->Command("freeze"), "ok");
        CTradeServerManager::GetInstance()->m_strBrokerId = "9999";
        // The replaced manager is kept for TearDown. From here on GetInstance, and with it the
        // loop window's Proc, reaches the test's own manager.
        m_previous = CCtpTradeDataMgr::ReplaceInstance(&m_manager);
        RegisterTransferSource();
        // Set before LogIn, so that the messages the session posts during the login already have a
        // window to go to.
        m_manager.SetTradeWindow(m_loop.Handle());
        ASSERT_TRUE(LogIn());
        m_probe = std::make_unique<TraderProbe>(Address());
        ASSERT_TRUE(m_probe->Ready("000001", "123456"));
    }

    // Runs even when an assertion in SetUp failed half way, so it undoes only what was started.
    // The order matters: the handler is detached before the API is released, and the API is
    // released before the thread is joined, because Join returns only once the API has ended.
    void TearDown() override {
        DialogProbe::CloseOpenPopups();
        m_probe.reset();
        if (m_traderStarted) {
            m_manager.AttachTradeHandler(nullptr);
            m_traderApi.Release();
            m_traderJoin.join();
        }
        // The fixture's manager is a member and dies with the test; putting the previous one back
        // keeps GetInstance from pointing at a destroyed object.
        CCtpTradeDataMgr::ReplaceInstance(m_previous);
        TraceCapture::TearDown();
    }

    std::string Address() const { return "tcp://127.0.0.1:" + std::to_string(m_front->TradePort()); }

    bool LogIn() {
        m_traderApi.CreateApi(ArtifactPath("bank_transfer_flow_").c_str());
        // Set as soon as there is an API to release. Nothing returns between here and the start of
        // the join thread, so TearDown can rely on the flag for both.
        m_traderStarted = true;
        m_manager.AttachTradeHandler(&m_handler);
        // The handler and the topics are registered before Init, which starts the connection;
        // registered later, the first callbacks could be missed.
        m_traderApi.RegisterSpi(&m_handler);
        m_traderApi.SubscribePrivateTopic(THOST_TERT_QUICK);
        m_traderApi.SubscribePublicTopic(THOST_TERT_QUICK);
        // A local copy, since RegisterFront takes a pointer to characters that are not const.
        std::string address = Address();
        m_traderApi.RegisterFront(address.data());
        m_traderApi.Init();
        std::promise<void> started;
        std::future<void> waiting = started.get_future();
        // Join blocks until the API is released, so it gets a thread of its own. The future is
        // taken before the promise moves into the lambda, which must be mutable to fulfil it.
        m_traderJoin = std::thread([this, started = std::move(started)]() mutable {
            started.set_value();
            m_traderApi.Join();
        });
        waiting.wait();
        // StartLogin is tried again until it returns true, with 20 seconds as the limit.
        if (!GuiTesting::Pump([this] { return m_manager.StartLogin("000001", "123456"); }, 20000)) {
            return false;
        }
        // The condition below is evaluated many times while the reply to the confirmation is still
        // on its way; this flag keeps the confirmation from being sent again each time.
        bool confirmed = false;
        return GuiTesting::Pump(
            [&] {
                if (!confirmed && m_manager.IsSettlementTextReady() && !m_manager.IsSettlementConfirmed()) {
                    m_manager.ConfirmSettlement();
                    confirmed = true;
                }
                // The record itself is thrown away; only its arrival counts. A test thus starts
                // with a ready session and a known trading account.
                CThostFtdcTradingAccountField account = {};
                return m_manager.IsSessionReady() && m_manager.GetTradingAccount(account);
            },
            20000);
    }

    Money FrontMoney() {
        Money money;
        const CThostFtdcTradingAccountField account = m_probe->Account();
        money.deposit = account.Deposit;
        money.withdraw = account.Withdraw;
        money.available = account.Available;
        CThostFtdcReqQueryAccountField query = BankQueryRecord().Passwords(kBankPassword, kFundPassword);
        // The mark is taken before the request: an older notice of the same name then cannot be
        // mistaken for the answer, and a quick answer cannot slip by unseen.
        const std::size_t mark = m_probe->spi.log.Size();
        m_probe->api->ReqQueryBankAccountMoneyByFuture(&query, m_probe->NextId());
        const auto notice = m_probe->spi.log.WaitFor(mark, "OnRtnQueryBankBalanceByFuture");
        EXPECT_TRUE(notice.has_value());
        // Without a notice the test has already failed above; -1 stands in so that the missing
        // record is not read.
        money.bank = notice.has_value() ? notice->As<CThostFtdcNotifyQueryAccountField>().BankFetchAmount : -1;
        return money;
    }

    std::vector<CThostFtdcTransferSerialField> FrontSerials() {
        std::vector<CThostFtdcTransferSerialField> serials;
        for (const Callback& c : m_probe->Ask<CThostFtdcQryTransferSerialField>(
                 &CThostFtdcTraderApi::ReqQryTransferSerial, "OnRspQryTransferSerial")) {
            // A callback may come without a record, as for an empty result, and adds nothing. The
            // others keep the order of their arrival, which the first test compares with the order
            // of the rows.
            if (c.hasRecord) {
                serials.push_back(c.As<CThostFtdcTransferSerialField>());
            }
        }
        return serials;
    }

    // DoModal does not return until the dialog closes, so the steps have to run inside it. The
    // last lambda is the way out for a script that is stuck: it closes from the inside outwards,
    // popups first, then an open question, then the dialog, so that DoModal can return.
    INT_PTR Run(ModalScript& script, std::vector<Step> steps) {
        CDlgBankTransfer dialog(nullptr);
        return script.Run([&dialog] { return dialog.DoModal(); }, std::move(steps),
                          [] {
                              DialogProbe::CloseOpenPopups();
                              if (HWND question = DialogProbe::FindThreadWindow(kQuestion)) {
                                  ::PostMessageW(question, WM_COMMAND, IDCANCEL, 0);
                              }
                              if (CPaintManagerUI* window = Window()) {
                                  ::PostMessageW(::GetParent(window->GetPaintWindow()), WM_HOST_END_DIALOG, 0, 0);
                              }
                          });
    }

    // Searched for at every call, because the window comes and goes with the dialog. The helpers
    // below use the found control without a null check, so they belong in steps that run after
    // Ready.
    static CPaintManagerUI* Window() { return DialogProbe::FindDuiWindow(L"DBankTransferCTP"); }
    static CControlUI* Control(const wchar_t* name) { return DialogProbe::FindControl(Window(), name); }
    static std::wstring Text(const wchar_t* name) { return Control(name)->GetText().str(); }
    static CListUI* List() { return static_cast<CListUI*>(Control(L"bank_transfer_list")); }
    static std::vector<std::vector<std::wstring>> Rows() {
        std::vector<std::vector<std::wstring>> rows;
        // A hidden list counts as having no rows, so a step that waits for rows also waits for the
        // list to appear.
        for (int i = 0; List()->IsVisible() && i < List()->GetCount(); ++i) {
            auto* row = static_cast<CListTextElementUI*>(List()->GetItemAt(i));
            std::vector<std::wstring> texts;
            for (int column = 0; column < 6; ++column) {
                texts.push_back(row->GetText(column));
            }
            rows.push_back(texts);
        }
        return rows;
    }

    // The first step of each script: false until the window exists and its bank combo has an
    // entry. The null test comes first because the control is looked up inside that window.
    static Step Ready() {
        return [] { return Window() != nullptr && static_cast<CComboUI*>(Control(L"y2q_bankcombo"))->GetCount() > 0; };
    }
    // Wraps an action that needs no waiting: it runs once and the step is done, whatever came of
    // it.
    static Step Do(std::function<void()> action) {
        return [action] {
            action();
            return true;
        };
    }
    // Keeps only the pointer, so the name must outlive the script: a literal, or a string held in
    // m_buttons.
    static Step Click(const wchar_t* name) {
        return [name] { return DialogProbe::ClickControl(Window(), name); };
    }
    static Step Direction(const wchar_t* option) {
        return Do([option] { static_cast<COptionUI*>(Control(option))->Selected(true); });
    }
    // The prefix selects one direction's set of controls: y2q_ moves money from the bank into the
    // account, q2y_ back out, so y2q_ with yhmm names the edit y2q_yhmm. The passwords are copied
    // into the step, while amount stays a pointer and must outlive it. A null amount leaves that
    // edit alone, as the balance query needs none.
    static Step Type(const wchar_t* prefix, const char* bankPassword, const char* fundPassword, const wchar_t* amount) {
        const std::wstring p(prefix);
        const std::wstring bank = GbkToWide(bankPassword).GetString();
        const std::wstring fund = GbkToWide(fundPassword).GetString();
        return Do([=] {
            static_cast<CEditUI*>(Control((p + L"yhmm").c_str()))->SetText(bank.c_str());
            static_cast<CEditUI*>(Control((p + L"zjmm").c_str()))->SetText(fund.c_str());
            if (amount != nullptr) {
                static_cast<CEditUI*>(Control((p + L"zzje").c_str()))->SetText(amount);
            }
        });
    }
    // Not done until a box with the caption is open. The texts are read before OK is posted, as
    // the box is gone afterwards, and they are appended to shown, which must outlive the script.
    static Step Answer(const wchar_t* caption, std::vector<std::wstring>& shown) {
        return [caption, &shown] {
            HWND box = DialogProbe::FindThreadWindow(caption);
            if (box == nullptr) {
                return false;
            }
            const std::vector<std::wstring> texts = GuiTesting::ChildTexts(box);
            shown.insert(shown.end(), texts.begin(), texts.end());
            ::PostMessageW(box, WM_COMMAND, IDOK, 0);
            return true;
        };
    }
    // A transfer of the direction sent and answered; its reply's box read.
    std::vector<Step> Transfer(const wchar_t* prefix, const char* bankPassword, const wchar_t* amount,
                               std::vector<std::wstring>& reply) {
        const std::wstring button = std::wstring(prefix) + L"transButton";
        // Click keeps a pointer into this string. A list never moves its elements when it grows,
        // so buttons named by earlier transfers stay valid while later ones are added.
        m_buttons.push_back(button);
        return {Type(prefix, bankPassword, kFundPassword, amount), Click(m_buttons.back().c_str()),
                Answer(kQuestion, m_question), Answer(kNotice, reply)};
    }
    // A few ticks in which no further box opens.
    static Step Quiet(bool& boxSeen) {
        // The count lives in the step itself and goes up once per call, so the step ends on its
        // tenth call. A box seen in any of them stays recorded even if it has closed again by the
        // last.
        return [&boxSeen, count = 0]() mutable {
            boxSeen = boxSeen || DialogProbe::FindThreadWindow(kNotice) != nullptr;
            return ++count >= 10;
        };
    }

    std::unique_ptr<SimulatedFront> m_front;
    FrontManager m_manager;
    CCtpTradeDataMgr* m_previous = nullptr;
    SessionLoopWindow m_loop;
    CTraderApi m_traderApi;
    // Takes the address of m_traderApi, which is therefore declared before it and destroyed after
    // it.
    CTradeHandler m_handler{"KVW 1.0.0", &m_traderApi};
    bool m_traderStarted = false;
    std::thread m_traderJoin;
    std::unique_ptr<TraderProbe> m_probe;
    std::vector<std::wstring> m_question;
    std::list<std::wstring> m_buttons;
};

// A transfer each way through the window moves the front's money; the window then shows the front's bank balance,
// its transfers of the day in today's tab and those of the last two weeks in the past tab.
TEST_F(BankTransferFrontTest, TransfersEachWayAndShowsTheFrontsHistoryAndBalance) {
    const Money before = FrontMoney();
    std::vector<std::wstring> in, out;
    std::wstring balance;
    std::vector<std::vector<std::wstring>> today, past;
    std::vector<Step> steps{Ready()};
    for (Step& step : Transfer(L"y2q_", kBankPassword, L"1000", in)) {
        steps.push_back(std::move(step));
    }
    steps.push_back(Direction(L"q2y_option"));
    for (Step& step : Transfer(L"q2y_", kBankPassword, L"400", out)) {
        steps.push_back(std::move(step));
    }
    // The balance button and its field used next belong to this direction, so the window is
    // switched back first.
    steps.push_back(Direction(L"y2q_option"));
    steps.push_back(Type(L"y2q_", kBankPassword, kFundPassword, nullptr));
    steps.push_back(Click(L"y2q_cxyhye"));
    // The field stays empty until the reply to the balance query has arrived, so this step waits
    // for it.
    steps.push_back([&] {
        balance = Text(L"y2q_yhye");
        return !balance.empty();
    });
    // Waits for exactly two rows, the transfers of 1000 and 400 just made.
    steps.push_back([&] {
        today = Rows();
        return today.size() == 2;
    });
    steps.push_back(Do([] { static_cast<COptionUI*>(Control(L"bank_transfer_history_list"))->Selected(true); }));
    steps.push_back(Click(L"trade_history_order_date_query"));
    steps.push_back([&] {
        past = Rows();
        return !past.empty();
    });
    steps.push_back(Do([] { SaveWindowPng(::GetParent(Window()->GetPaintWindow()), L"bank_transfer_front_past"); }));
    steps.push_back(Click(L"bank_transfer_close"));
    ModalScript script;
    Run(script, std::move(steps));
    EXPECT_FALSE(script.GaveUp()) << "steps done: " << script.Done();
    EXPECT_TRUE(DialogProbe::Shows(in, L"转账成功"));
    EXPECT_TRUE(DialogProbe::Shows(out, L"转账成功"));

    const Money after = FrontMoney();
    // With 1000 in and 400 out, deposits grow by 1000 and withdrawals by 400, the available funds
    // end 600 higher and the bank's balance 600 lower.
    EXPECT_DOUBLE_EQ(after.deposit, before.deposit + 1000);
    EXPECT_DOUBLE_EQ(after.withdraw, before.withdraw + 400);
    EXPECT_DOUBLE_EQ(after.bank, before.bank - 1000 + 400);
    EXPECT_DOUBLE_EQ(after.available, before.available + 1000 - 400);
    wchar_t expected[32];
    std::swprintf(expected, 32, L"%.2f", after.bank);
    EXPECT_EQ(balance, expected) << "the balance shown is the front's";

    // The rows are the front's records: today's of its trading day, the past ones of the default fortnight.
    const std::string from = LocalDate(14);
    const std::string to = LocalDate(0);
    std::vector<std::wstring> frontToday, frontPast, shownToday, shownPast;
    for (const CThostFtdcTransferSerialField& serial : FrontSerials()) {
        wchar_t amount[32];
        std::swprintf(amount, 32, L"%.2f", serial.TradeAmount);
        // Time and amount, as in the second and third columns of a row, with the amount to two
        // decimals: 400 becomes 400.00.
        const std::wstring key = GbkToWide(serial.TradeTime).GetString() + std::wstring(L" ") + amount;
        // Today's tab goes by the trading day and the past tab by the calendar date of the
        // transfer. The two tests are independent, so one record can count in both lists.
        if (FieldText(serial.TradingDay) == m_manager.GetTradingDay()) {
            frontToday.push_back(key);
        }
        if (FieldText(serial.TradeDate) >= from && FieldText(serial.TradeDate) <= to) {
            frontPast.push_back(key);
        }
    }
    for (const auto& row : today) {
        shownToday.push_back(row[1] + L" " + row[2]);
        EXPECT_EQ(row[4], L"转账成功");
    }
    for (const auto& row : past) {
        shownPast.push_back(row[1] + L" " + row[2]);
    }
    // Whole lists are compared, so a missing, extra or reordered row fails as well as a wrong one.
    EXPECT_EQ(shownToday, frontToday);
    EXPECT_EQ(shownPast, frontPast);
    EXPECT_EQ(frontPast.size(), 3u * 2u + 2u) << "three earlier days of two signed accounts, and today's two";

    // The trace holds the requests with their passwords masked, and neither password in the clear.
    const std::string trace = Written();
    // These two finds show that the requests really were traced with a masked field; without them,
    // the absence of the password below would prove nothing.
    EXPECT_NE(trace.find("<ReqFromBankToFutureByFuture>"), std::string::npos);
    EXPECT_NE(trace.find("\tBankPassWord [******]"), std::string::npos);
    EXPECT_EQ(trace.find(kBankPassword), std::string::npos);
}

// What the bank or the front refuses is told once, in the front's words, and moves no money: a wrong bank password,
// more than may be withdrawn, and the transfer service switched off.
TEST_F(BankTransferFrontTest, RefusalsAreToldOnceAndMoveNothing) {
    struct Case {
        const char* what;
        const wchar_t* prefix;
        const char* bankPassword;
        const wchar_t* amount;
        const char* command; // to the front before the transfer
        const wchar_t* message;
    };
    const Case cases[] = {
        {"wrong bank password", L"y2q_", "999999", L"1000", nullptr, L"CTP:银行密码错误"},
        {"above the withdrawal quota", L"q2y_", kBankPassword, L"5000000", nullptr, L"CTP:资金不足"},
        {"bank off", L"y2q_", kBankPassword, L"1000", "bank off", L"CTP:银期转账功能暂不可用"},
    };
    // The cases share one front and one session, but Run opens a new dialog for each, and the
    // money is read afresh at the start of each.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Money before = FrontMoney();
        if (c.command != nullptr) {
            // Sent only after the money has been read, since that reading includes a bank balance
            // query, which needs the transfer service.
            ASSERT_EQ(m_front->Command(c.command), "ok");
        }
        std::vector<std::wstring> reply;
        bool another = false;
        bool enabledAfter = false;
        std::vector<Step> steps{Ready()};
        if (std::wstring(c.prefix) == L"q2y_") {
            steps.push_back(Direction(L"q2y_option"));
        }
        for (Step& step : Transfer(c.prefix, c.bankPassword, c.amount, reply)) {
            steps.push_back(std::move(step));
        }
        // Comes after the reply has been answered, so a notice that opens now would be a second
        // message for the same refusal.
        steps.push_back(Quiet(another));
        // Read while the dialog is still open, because the control no longer exists once Run
        // returns. It shows that a refusal leaves the window ready for another transfer.
        steps.push_back(Do([&] { enabledAfter = Control(L"y2q_transButton")->IsEnabled(); }));
        steps.push_back(Click(L"bank_transfer_close"));
        // The loop window counts over the whole test, so each case compares with the count at its
        // own start.
        const int errorsBefore = m_loop.TradeErrors();
        ModalScript script;
        Run(script, std::move(steps));
        EXPECT_FALSE(script.GaveUp()) << "steps done: " << script.Done();
        EXPECT_TRUE(DialogProbe::Shows(reply, c.message));
        EXPECT_FALSE(another) << "one message";
        EXPECT_EQ(m_loop.TradeErrors(), errorsBefore) << "no second message in the trading window";
        EXPECT_TRUE(enabledAfter);
        // The front's own balance query needs the service again.
        if (c.command != nullptr) {
            ASSERT_EQ(m_front->Command("bank on"), "ok");
        }
        EXPECT_EQ(FrontMoney(), before);
    }
}

} // namespace
