#include "AccountRecord.h"
#include "BankBalanceRecord.h"
#include "BankQueryRecord.h"
#include "InvestorRecord.h"
#include "LoginTesting.h"
#include "MarginRateRecord.h"
#include "OptionCostRecord.h"
#include "OrderRecord.h"
#include "PositionRecord.h"
#include "QuoteRecord.h"
#include "TradeDataId.h"
#include "TradeRecord.h"

#include "CtpLoginIdentity.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// What one store holds of the investor logged in before, as the windows read it.
struct StoreReading {
    const char* store;
    std::function<bool(LoginProbe&)> holdsRecords;
};

std::vector<StoreReading> AccountBoundStores() {
    return {
        {"positions list",
         [](LoginProbe& m) {
             std::vector<FUTURES::MoxCCHZCXRes_FT30014> list;
             return !m.GetPositionList(list).empty();
         }},
        {"raw positions", [](LoginProbe& m) { return !m.GetInvestorPositions()->empty(); }},
        {"orders", [](LoginProbe& m) { return !m.GetOrderList()->empty(); }},
        {"today's orders", [](LoginProbe& m) { return !m.AllOrders()->empty(); }},
        {"working orders", [](LoginProbe& m) { return !m.WorkingOrders()->empty(); }},
        {"trades",
         [](LoginProbe& m) {
             std::vector<CThostFtdcTradeField> trades;
             m.GetTrades(trades);
             return !trades.empty();
         }},
        {"today's trades", [](LoginProbe& m) { return !m.TodayTrades()->empty(); }},
        {"account",
         [](LoginProbe& m) {
             CThostFtdcTradingAccountField account = {};
             return m.GetTradingAccount(account);
         }},
        {"extended account",
         [](LoginProbe& m) {
             TradingAccountEx account = {};
             return m.GetTradingAccountEx(account);
         }},
        {"investor name", [](LoginProbe& m) { return !m.GetInvestorName().IsEmpty(); }},
        {"max volume", [](LoginProbe& m) { return m.GetMaxOrderVolume("cu2702") != 0; }},
        {"margin rate", [](LoginProbe& m) { return m.HasMarginRate("cu2702"); }},
        {"option cost", [](LoginProbe& m) { return m.HasOptionTradeCost("cu2702C86000"); }},
        {"registrations",
         [](LoginProbe& m) {
             std::vector<CThostFtdcAccountregisterField> list;
             return m.GetAccountRegisters(list) || !list.empty();
         }},
        {"transfer banks",
         [](LoginProbe& m) {
             std::vector<CThostFtdcTransferBankField> list;
             return m.GetTransferBanks(list) || !list.empty();
         }},
        {"transfer serials",
         [](LoginProbe& m) {
             std::vector<CThostFtdcTransferSerialField> list;
             return m.GetTransferSerials(list) || !list.empty();
         }},
        {"bank balance",
         [](LoginProbe& m) {
             CThostFtdcNotifyQueryAccountField notice = {};
             m.GetBankBalanceNotice(notice);
             return notice.BankID[0] != '\0';
         }},
    };
}

class LoginStoresTest : public SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        LoadDictionary(*m_probe, {MakeStock(113, 7, "cu2702", L"沪铜2702")});
        const CThostFtdcDepthMarketDataField quote = QuoteRecord("cu2702", 86120).PreSettlement(85990);
        m_probe->StoreDepthMarketData(&quote);
    }

    // The login answer of the investor named, with every store already holding the records of the one before.
    void LogIn(const char* broker, const char* investorId) {
        CtpLoginIdentity::Update([&](CtpLoginIdentity& identity) {
            SetFieldText(identity.BrokerID, std::string(broker));
            SetFieldText(identity.UserID, std::string(investorId));
            SetFieldText(identity.InvestorID, std::string(investorId));
        });
        CThostFtdcRspUserLoginField answer = {};
        SetFieldText(answer.BrokerID, std::string(broker));
        SetFieldText(answer.UserID, std::string(investorId));
        m_handler->OnRspUserLogin(&answer, nullptr, 2, true);
    }

    void FillStores() {
        const CThostFtdcInvestorPositionField position =
            PositionRecord().Volume(5).TodayVolume(2).YesterdayVolume(3).Costs(2150000, 2149500);
        m_probe->StorePositions(&position, true);
        const CThostFtdcOrderField order = OrderRecord();
        m_probe->StoreOrders(&order, true);
        m_probe->UpdateOrderFromReturn(order);
        const CThostFtdcTradeField trade = TradeRecord().Id("T1").Volume(2);
        m_probe->StoreTrades(&trade, true);
        const CThostFtdcTradingAccountField account = AccountRecord();
        m_probe->StoreTradingAccount(&account);
        const CThostFtdcInvestorField investor = InvestorRecord("Old Investor").Id("000001");
        m_probe->StoreInvestor(&investor, true);
        m_probe->StoreMaxOrderVolume("cu2702", 3);
        const CThostFtdcInstrumentMarginRateField rate = MarginRateRecord("cu2702").ByMoney(0.12, 0.11);
        m_probe->StoreMarginRate("cu2702", &rate);
        const CThostFtdcOptionInstrTradeCostField cost = OptionCostRecord("cu2702C86000").Costs(9000, 1200, 800);
        m_probe->StoreOptionTradeCost(&cost);
        FillTransferStores();
        m_probe->m_vecRspInfo.clear();
    }

    void FillTransferStores() {
        CThostFtdcAccountregisterField registration = {};
        SetFieldText(registration.BankID, std::string("1"));
        SetFieldText(registration.AccountID, std::string("000001"));
        m_probe->StoreAccountRegisters(&registration, true);
        CThostFtdcTransferBankField bank = {};
        SetFieldText(bank.BankID, std::string("1"));
        m_probe->StoreTransferBanks(&bank, true);
        CThostFtdcTransferSerialField serial = {};
        SetFieldText(serial.AccountID, std::string("000001"));
        serial.TradeAmount = 5000;
        m_probe->StoreTransferSerials(&serial, true);
        const CThostFtdcNotifyQueryAccountField notice = BankBalanceRecord("1", 48000.5);
        m_probe->StoreBankBalanceNotice(&notice);
    }

    std::vector<int> RepaintIds() {
        std::vector<int> ids;
        for (const RspInfo& info : m_probe->m_vecRspInfo) {
            ids.push_back(info.nDataId);
        }
        return ids;
    }
};

// A login of another investor (or of the same one at another broker) must not show or act on the records of the
// one before: each account-bound store is empty before the first answer of the new login. The same investor keeps
// them until its answers replace them, and the dictionary and quotes belong to no account.
TEST_F(LoginStoresTest, AnotherInvestorStartsFromEmptyStores) {
    struct Case {
        const char* broker;
        const char* investor;
        bool emptied;
    };
    const Case cases[] = {
        {"9999", "000001", false},
        {"9999", "000002", true},
        {"8888", "000001", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.broker) + "/" + c.investor);
        LogIn("9999", "000001");
        FillStores();
        const int ordersVersion = m_probe->GetOrdersVersion();
        const int tradesVersion = m_probe->GetTradesVersion();
        const int accountVersion = m_probe->GetAccountVersion();

        LogIn(c.broker, c.investor);

        for (const StoreReading& reading : AccountBoundStores()) {
            EXPECT_EQ(reading.holdsRecords(*m_probe), !c.emptied) << reading.store;
        }
        // The readers that redraw on a new version see one when their store was emptied.
        EXPECT_EQ(m_probe->GetOrdersVersion() != ordersVersion, c.emptied);
        EXPECT_EQ(m_probe->GetTradesVersion() != tradesVersion, c.emptied);
        EXPECT_EQ(m_probe->GetAccountVersion() != accountVersion, c.emptied);
        const std::vector<int> repaints = c.emptied ? std::vector<int>{FT_RSP_QUERY_FUNDS, FT_RSP_QUERY_POSITIONS,
                                                                       FT_RSP_QUERY_ORDERS, FT_RSP_QUERY_TRADES}
                                                    : std::vector<int>{};
        EXPECT_EQ(RepaintIds(), repaints);
        EXPECT_TRUE(m_probe->IsContractsLoaded());
        CThostFtdcDepthMarketDataField quote = {};
        ASSERT_TRUE(m_probe->GetDepthMarketData("cu2702", quote));
        EXPECT_DOUBLE_EQ(quote.LastPrice, 86120);
    }
}

// The funds panel shows "--" until both first answers are in. After another investor's login its funds may come
// before its positions: the figures of that moment must not show. The same investor keeps what it had.
TEST_F(LoginStoresTest, AnotherInvestorsFundsWaitForItsPositions) {
    struct Case {
        const char* investor;
        bool readyAfterLogin;
    };
    const Case cases[] = {{"000001", true}, {"000002", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.investor);
        LogIn("9999", "000001");
        FillStores();
        ASSERT_TRUE(m_probe->IsFundsReady());

        LogIn("9999", c.investor);
        EXPECT_EQ(m_probe->IsFundsReady(), c.readyAfterLogin);
        const CThostFtdcTradingAccountField account = AccountRecord().Account("9999", c.investor);
        m_probe->StoreTradingAccount(&account);
        EXPECT_EQ(m_probe->IsFundsReady(), c.readyAfterLogin) << "funds in, positions not yet";
        const CThostFtdcInvestorPositionField position =
            PositionRecord().Account("9999", c.investor).Volume(1).Costs(430000, 430000);
        m_probe->StorePositions(&position, true);
        EXPECT_TRUE(m_probe->IsFundsReady());
    }
}

// A bank-balance query dropped from the queue by a login or a lost front never goes out: its passwords go at the
// query pump's next pass instead of staying until another query replaces them. One still waiting keeps them.
TEST_F(LoginStoresTest, ADroppedBankBalanceQueryTakesItsPasswordsWithIt) {
    struct Case {
        const char* what;
        std::function<void()> meanwhile;
        bool wiped;
    };
    const Case cases[] = {
        {"another investor's login", [this] { LogIn("9999", "000002"); }, true},
        {"the same investor's login", [this] { LogIn("9999", "000001"); }, true},
        {"a lost front", [this] { m_handler->OnFrontDisconnected(0x1001); }, true},
        {"nothing", [] {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LogIn("9999", "000001");
        m_probe->SetBankQueryRecord(BankQueryRecord().Passwords("bank-secret", "fund-secret"));
        m_probe->EnqueueQuery(CTP_QUERY_BANK_BALANCE, {});

        c.meanwhile();
        m_probe->WipeDroppedBankQuery();

        EXPECT_EQ(FieldText(m_probe->m_bankQueryRecord.BankPassWord).empty(), c.wiped);
        EXPECT_EQ(FieldText(m_probe->m_bankQueryRecord.Password).empty(), c.wiped);
        m_probe->ClearQueries();
    }
}

// The first login of the process finds nothing to empty and tells the windows nothing.
TEST_F(LoginStoresTest, TheFirstLoginTellsTheWindowsNothing) {
    LogIn("9999", "000001");
    EXPECT_TRUE(RepaintIds().empty());
}

} // namespace
