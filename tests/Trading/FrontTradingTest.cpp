#include "BankQueryRecord.h"
#include "FrontHarness.h"
#include "TransferRecord.h"
#include "TradingTesting.h"

#include "CTradeServerManager.h"
#include "TradeMessages.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <windows.h>

#include <chrono>
#include <functional>
#include <future>
#include <thread>

// The session against frontsim running in the test process: the real handlers over the real client libraries.
namespace {

using ::testing::Contains;

// A minute by the clock: the front's answers take that long on no machine, however loaded.
bool WaitUntil(const std::function<bool()>& done, int milliseconds = 60000) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) {
            return false;
        }
        Sleep(10);
    }
    return true;
}

class FrontTradingTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { SetEnvironmentVariableA("CTP_STANDIN_RECONNECT_MS", "100"); }

    void SetUp() override {
        LoadDictionary(m_manager, {MakeStock(113, 1, "cu2702", L"沪铜2702"), MakeStock(114, 1, "m2705", L"豆粕2705")});
        CTradeServerManager::GetInstance()->m_strBrokerId = "9999";
        MdCodeList.clear();
    }

    void TearDown() override {
        // Join returns once the callbacks have stopped; only then may the handlers go.
        if (m_mdApi != nullptr) {
            m_manager.AttachMdHandler(nullptr);
            m_mdApi->Release();
            m_mdJoin.join();
        }
        if (m_traderStarted) {
            m_manager.AttachTradeHandler(nullptr);
            m_traderApi.Release();
            m_traderJoin.join();
        }
        MdCodeList.clear();
    }

    void ConnectMd() {
        m_mdApi = CThostFtdcMdApi::CreateFtdcMdApi(ArtifactPath("trading_md_").c_str(), false, false);
        m_mdHandler = std::make_unique<CMdHandler>(m_mdApi);
        m_manager.AttachMdHandler(m_mdHandler.get());
        m_mdApi->RegisterSpi(m_mdHandler.get());
        std::string address = m_front.MdAddress();
        m_mdApi->RegisterFront(address.data());
        m_mdApi->Init();
        m_mdJoin = StartJoin([api = m_mdApi] { api->Join(); });
    }

    // The thread that waits in an API's Join, started before anything may release the API.
    static std::thread StartJoin(std::function<void()> join) {
        std::promise<void> started;
        std::future<void> waiting = started.get_future();
        std::thread thread([join, started = std::move(started)]() mutable {
            started.set_value();
            join();
        });
        waiting.wait();
        return thread;
    }

    // Connects, logs in as 000001 and pumps the queries as the frame's timer does until the session is ready and
    // every first answer is in.
    bool LogIn() {
        m_traderApi.CreateApi(ArtifactPath("trading_trade_").c_str());
        m_traderStarted = true;
        m_manager.AttachTradeHandler(&m_handler);
        m_traderApi.RegisterSpi(&m_handler);
        m_traderApi.SubscribePrivateTopic(THOST_TERT_QUICK);
        m_traderApi.SubscribePublicTopic(THOST_TERT_QUICK);
        std::string address = m_front.TradeAddress();
        m_traderApi.RegisterFront(address.data());
        m_traderApi.Init();
        m_traderJoin = StartJoin([this] { m_traderApi.Join(); });
        if (!WaitUntil([this] { return m_manager.StartLogin("000001", "123456"); })) {
            return false;
        }
        return Settle([this] { return m_manager.IsSessionReady(); });
    }

    // Pumps queries until done holds and the queue is empty.
    bool Settle(const std::function<bool()>& done) {
        return WaitUntil([&] {
            if (m_manager.IsSettlementTextReady() && !m_manager.IsSettlementConfirmed() && !m_confirmSent) {
                m_manager.ConfirmSettlement();
                m_confirmSent = true;
            }
            m_manager.PurgeDoneQueries();
            CtpQueryRequest query;
            if (m_manager.PopPendingQuery(query)) {
                m_manager.SendQuery(query);
                return false;
            }
            return m_manager.QueueEmpty() && done();
        });
    }

    // After a step of the road the order and trade returns have queued the queries of positions, orders, trades
    // and account; pump them and wait for the notices.
    bool SettleNotices(size_t notices) {
        return Settle([&] { return m_manager.Notices().size() >= notices; });
    }

    std::vector<int> NoticeKinds() {
        std::vector<int> kinds;
        for (const tagTradeMsgInfo& notice : m_manager.Notices()) {
            kinds.push_back(notice.TradeMsgKind);
        }
        return kinds;
    }

    // The session's positions and account against what the front answers another session of the same investor.
    void ExpectFrontAgrees() {
        TraderProbe probe(m_front.TradeAddress());
        ASSERT_TRUE(probe.Ready("000001", "123456"));
        std::map<std::string, int> front;
        for (const CThostFtdcInvestorPositionField& p : probe.Positions()) {
            front[FieldText(p.InstrumentID) + p.PosiDirection + p.PositionDate] += p.Position;
        }
        std::map<std::string, int> session;
        for (const CThostFtdcInvestorPositionField& p : *m_manager.GetInvestorPositions()) {
            session[FieldText(p.InstrumentID) + p.PosiDirection + p.PositionDate] += p.Position;
        }
        EXPECT_EQ(session, front);
        const CThostFtdcTradingAccountField frontAccount = probe.Account();
        CThostFtdcTradingAccountField account = {};
        ASSERT_TRUE(m_manager.GetTradingAccount(account));
        EXPECT_DOUBLE_EQ(account.CurrMargin, frontAccount.CurrMargin);
        EXPECT_DOUBLE_EQ(account.Commission, frontAccount.Commission);
        EXPECT_DOUBLE_EQ(account.CloseProfit, frontAccount.CloseProfit);
        EXPECT_DOUBLE_EQ(account.Available, frontAccount.Available);
    }

    // Today's and yesterday's closable long volume of cu2702, as today * 1000 + yesterday.
    int Closable() {
        int today = 0;
        int yesterday = 0;
        m_manager.GetClosableVolume(today, yesterday, L"cu2702", THOST_FTDC_PD_Long, THOST_FTDC_HF_Speculation);
        return today * 1000 + yesterday;
    }

    InProcessFront m_front;
    TradingProbe m_manager;
    ScopedInstance m_instance{m_manager};
    CThostFtdcMdApi* m_mdApi = nullptr;
    std::unique_ptr<CMdHandler> m_mdHandler;
    CTraderApi m_traderApi;
    CTradeHandler m_handler{"KVW 1.0.0", &m_traderApi};
    bool m_traderStarted = false;
    std::thread m_mdJoin;
    std::thread m_traderJoin;
    bool m_confirmSent = false;
};

TEST_F(FrontTradingTest, QuotesArriveAndComeBackAfterADroppedFront) {
    ConnectMd();
    // Asked for at once and, should the login not be through yet, again by the login.
    m_manager.SubscribeCodes("cu2702;m2705;cu2702");
    CThostFtdcDepthMarketDataField quote = {};
    ASSERT_TRUE(WaitUntil([&] {
        m_front.Server().StepQuotes(1);
        return m_manager.GetDepthMarketData("cu2702", quote) && m_manager.GetDepthMarketData("m2705", quote);
    }));
    EXPECT_STREQ(quote.InstrumentID, "m2705");

    ASSERT_GE(m_front.Server().Drop(frontsim::FrontServer::DropTarget::Md, ""), 1);
    m_front.SetBook("cu2702", 85000, 7, 85020, 9);
    // Only a session subscribed again after its new login sees the changed book.
    ASSERT_TRUE(WaitUntil([&] {
        m_front.Server().MarketChanged();
        return m_manager.GetDepthMarketData("cu2702", quote) && quote.BidPrice1 == 85000 && quote.AskVolume1 == 9;
    }));
}

TEST_F(FrontTradingTest, OpenFillPartialCancelAndCloseToday) {
    ASSERT_TRUE(LogIn());
    // The account starts with positions of its own.
    const int start = Closable();
    m_front.SetBook("cu2702", 85990, 20, 86010, 10);

    // Open and fill.
    m_manager.BuyOpen("cu2702", 86010, 2);
    ASSERT_TRUE(SettleNotices(2));
    ASSERT_TRUE(Settle([&] { return Closable() == start + 2000; }));
    EXPECT_THAT(NoticeKinds(), Contains(11));
    EXPECT_NE(NoticeKinds().front(), 11) << "the order is reported before its trade";
    ExpectFrontAgrees();

    // A partial fill leaves the rest working; the cancel takes it off.
    const size_t before = m_manager.Notices().size();
    m_manager.BuyOpen("cu2702", 86010, 12);
    ASSERT_TRUE(Settle([&] { return Closable() == start + 10000; }));
    CThostFtdcOrderField working = {};
    ASSERT_TRUE(WaitUntil([&] {
        for (const CThostFtdcOrderField& order : *m_manager.AllOrders()) {
            if (order.OrderStatus == '1' && order.VolumeTraded == 8) {
                working = order;
                return true;
            }
        }
        return false;
    }));
    m_manager.CancelOrderRecord(working);
    ASSERT_TRUE(WaitUntil([&] {
        for (const CThostFtdcOrderField& order : *m_manager.AllOrders()) {
            if (FieldText(order.OrderSysID) == FieldText(working.OrderSysID) && order.OrderStatus == '5') {
                return true;
            }
        }
        return false;
    }));
    ASSERT_TRUE(Settle([] { return true; }));
    const std::vector<int> kinds = NoticeKinds();
    const std::vector<int> partial(kinds.begin() + static_cast<long>(before), kinds.end());
    EXPECT_THAT(partial, Contains(7)) << "the cancel is reported";
    EXPECT_NE(m_manager.Notices().back().MsgContent.find(L"撤单:4手"), std::wstring::npos);
    ExpectFrontAgrees();

    // SHFE: today's position closes with close-today.
    m_manager.CloseLong("cu2702", 85990, 4);
    ASSERT_TRUE(Settle([&] { return Closable() == start + 6000; }));
    ExpectFrontAgrees();
}

TEST_F(FrontTradingTest, CloseAfterTheDayRollsSplitsTodayAndYesterday) {
    ASSERT_TRUE(LogIn());
    const int start = Closable();
    m_front.SetBook("cu2702", 85990, 50, 86010, 50);
    m_manager.BuyOpen("cu2702", 86010, 3);
    ASSERT_TRUE(Settle([&] { return Closable() == start + 3000; }));
    // After the roll all of it is yesterday's.
    const int yesterday = start / 1000 + start % 1000 + 3;

    std::string error;
    ASSERT_TRUE(m_front.Server().RollDay("", error)) << error;
    m_confirmSent = false;
    // The dropped session comes back; its new login runs the chain again.
    ASSERT_TRUE(WaitUntil([this] { return !m_manager.IsSessionReady(); }));
    ASSERT_TRUE(WaitUntil([this] { return m_manager.StartLogin("000001", "123456"); }));
    ASSERT_TRUE(Settle([this] { return m_manager.IsSessionReady(); }));
    m_front.SetBook("cu2702", 85990, 50, 86010, 50);
    m_manager.BuyOpen("cu2702", 86010, 1);
    ASSERT_TRUE(Settle([&] { return Closable() == 1000 + yesterday; }));

    // One closes today's lot with '3', two yesterday's with '4'.
    m_manager.CloseLong("cu2702", 85990, 3);
    ASSERT_TRUE(Settle([&] { return Closable() == yesterday - 2; }));
    ExpectFrontAgrees();
}

TEST_F(FrontTradingTest, TransfersBothWaysWithHistoryAndBankBalance) {
    ASSERT_TRUE(LogIn());
    m_manager.EnqueueQuery(CTP_QUERY_ACCOUNT_REGISTER, {});
    std::vector<CThostFtdcAccountregisterField> registers;
    ASSERT_TRUE(Settle([&] { return m_manager.GetAccountRegisters(registers); }));
    ASSERT_FALSE(registers.empty());
    const CThostFtdcAccountregisterField& bank = registers[0];
    const auto transfer = [&](const char* code, double amount) {
        const CThostFtdcReqTransferField request =
            TransferRecord()
                .TradeCode(code)
                .Bank(FieldText(bank.BankID), FieldText(bank.BankAccount))
                .Investor(FieldText(bank.BrokerID), FieldText(bank.AccountID))
                .Passwords(FieldText(bank.BankID) == "1" ? "111111" : "444444", "123456")
                .Amount(amount);
        return request;
    };

    CThostFtdcTradingAccountField account = {};
    m_manager.GetTradingAccount(account);
    const double available = account.Available;
    // The queries' answers for the trade library are queued beside them.
    const auto transferResults = [&] {
        std::vector<RspInfo> results = m_manager.Results();
        std::erase_if(results, [](const RspInfo& info) {
            return info.nDataId != CTP_RSP_BANK_TO_FUTURE && info.nDataId != CTP_RSP_FUTURE_TO_BANK;
        });
        return results;
    };
    CThostFtdcReqTransferField in = transfer("202001", 1000);
    m_manager.RequestBankToFuture(in);
    ASSERT_TRUE(Settle([&] { return transferResults().size() >= 1 && m_manager.GetTransferSerialVersion() >= 1; }));
    CThostFtdcReqTransferField out = transfer("202002", 400);
    m_manager.RequestFutureToBank(out);
    ASSERT_TRUE(Settle([&] { return transferResults().size() >= 2 && m_manager.GetTransferSerialVersion() >= 2; }));

    const std::vector<RspInfo> results = transferResults();
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[0].nDataId, CTP_RSP_BANK_TO_FUTURE);
    EXPECT_EQ(results[0].nResult, 0);
    EXPECT_EQ(results[1].nDataId, CTP_RSP_FUTURE_TO_BANK);
    EXPECT_EQ(results[1].nResult, 0);
    std::vector<CThostFtdcTransferSerialField> serials;
    ASSERT_TRUE(m_manager.GetTransferSerials(serials));
    // The front answers its history of earlier days first.
    ASSERT_GE(serials.size(), 2u);
    EXPECT_EQ(FieldText(serials.back().TradingDay), m_manager.GetTradingDay());
    EXPECT_DOUBLE_EQ(serials[serials.size() - 2].TradeAmount + serials.back().TradeAmount, 1400);
    ASSERT_TRUE(Settle([&] {
        m_manager.GetTradingAccount(account);
        return account.Available == available + 600;
    }));

    // The session fills in the broker and the investor.
    const CThostFtdcReqQueryAccountField query =
        BankQueryRecord::Bare()
            .TradeCode("204002")
            .Bank(FieldText(bank.BankID), FieldText(bank.BankAccount))
            .Currency("CNY")
            .Passwords(FieldText(bank.BankID) == "1" ? "111111" : "444444", "123456");
    m_manager.SetBankQueryRecord(query);
    m_manager.EnqueueQuery(CTP_QUERY_BANK_BALANCE, {});
    CThostFtdcNotifyQueryAccountField balance = {};
    ASSERT_TRUE(Settle([&] {
        m_manager.GetBankBalanceNotice(balance);
        return balance.BankID[0] != '\0';
    }));
    EXPECT_DOUBLE_EQ(balance.BankFetchAmount, FieldText(bank.BankID) == "1" ? 500000 - 600 : 200000 - 600);
}

} // namespace
