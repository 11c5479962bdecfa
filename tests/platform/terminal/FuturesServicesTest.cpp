/*
 * Checks the futures trading services against a fake session, which notes what it is asked and
 * answers from containers the test fills. The services are reached through shared GetInstance
 * objects, so the fixtures hand them the fake session before a test and withdraw it afterwards,
 * and tests that change settings files or columns put them back. Answers come back through
 * callbacks that small receiver objects register for as long as they live. The close-and-reverse
 * tests go in steps: send a request, write order states under their OrderRef, move a test clock,
 * then call FollowRequests so that the service takes one look. One of them runs real window
 * messages instead, to let the service's own timer do the looking.
 */
#include "BackHandInterface.h"
#include "CFuturesContract.h"
#include "CPositionListSetData.h"
#include "CPreferSetting.h"
#include "CTradeCoperation.h"
#include "CTradePageManager.h"
#include "CTradeServerManager.h"
#include "FuturesContractItem.h"
#include "FuturesInterface.h"
#include "FuturesText.h"
#include "QuoteCenter.h"
#include "RiskWarning.h"
#include "TerminalText.h"
#include "TestFiles.h"
#include "TradeCom.h"
#include "TradeDataId.h"
#include "TradeFormat.h"
#include "TradeRiskTipParam.h"
#include "WindowCapture.h"

#include "CPackager.h"
#include "TerminalPath.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

using FUTURES::FuturesInterface;
using FUTURES::MoxCCHZCXRes_FT30014;

// A session of the test's own: it notes the queries and answers from what the test put in.
class TestSession final : public FUTURES::IFuturesSession {
public:
    void QueryOrders() override { queries.push_back("orders"); }
    void QueryTrades() override { queries.push_back("trades"); }
    void QueryTradingAccount() override { queries.push_back("account"); }
    void QueryPositions() override { queries.push_back("positions"); }
    void QueryMarginRate(const std::string& instrumentId) override { queries.push_back("margin " + instrumentId); }
    // Leaves ratio untouched when the contract has no entry, so the caller must go by the return
    // value.
    bool GetMarginRatio(const std::string& instrumentId, double& ratio) override {
        const auto found = ratios.find(instrumentId);
        if (found == ratios.end()) {
            return false;
        }
        ratio = found->second;
        return true;
    }
    std::vector<MoxCCHZCXRes_FT30014> GetPositions() override { return positions; }
    int GetServerIndex() override { return serverIndex; }
    bool GetQuote(const std::string& code, QuoteStockInfo& out) override {
        const auto found = quotes.find(code);
        if (found == quotes.end()) {
            return false;
        }
        out = found->second;
        return true;
    }
    bool IsReady() override { return ready; }
    std::string GetUserId() override { return userId; }
    // A close goes out as one order a leg (one of the whole volume unless legs says how it splits), each with its
    // place among the orders as its OrderRef, or is refused at once.
    std::vector<int> ClosePosition(const std::string& instrumentId, char posiDirection, double price,
                                   int volume) override {
        // An empty list is how the service learns that no close went out. Nothing is added to
        // orders, so the next order's OrderRef does not move on.
        if (refuseCloses) {
            return {};
        }
        std::vector<int> refs;
        // The legs are not checked against volume, so a test that sets them must make them add up.
        // With legs {2, 1} and no earlier orders, a close of 3 lots becomes orders 1 and 2.
        for (const int leg : legs.empty() ? std::vector<int>{volume} : legs) {
            orders.push_back({"close", instrumentId, posiDirection, price, leg});
            // The count after the push is the OrderRef, so refs start at 1 and order n stands at
            // orders[n - 1].
            refs.push_back(static_cast<int>(orders.size()));
        }
        return refs;
    }
    int OpenPosition(const std::string& instrumentId, char posiDirection, double price, int volume) override {
        // Zero stands for an order that could not be sent; it cannot clash with a real OrderRef,
        // since those start at 1.
        if (!opensGoOut) {
            return 0;
        }
        orders.push_back({"open", instrumentId, posiDirection, price, volume});
        return static_cast<int>(orders.size());
    }
    // False means that no return has come for the order yet, which differs from an order that is
    // known and still working.
    bool GetOrderState(int orderRef, const std::string&, FUTURES::SessionOrderState& out) override {
        const auto found = states.find(orderRef);
        if (found == states.end()) {
            return false;
        }
        out = found->second;
        return true;
    }

    // The members are filled by position in the braces above, so their order here must stay in
    // step with those push_back calls.
    struct Order {
        std::string kind;
        std::string instrumentId;
        char posiDirection;
        double price;
        int volume;
    };
    // Closes and opens share this list and therefore one run of OrderRefs: after a close in one
    // leg the open is order 2, after two legs it is order 3. Clearing the list starts the refs at
    // 1 again.
    std::vector<Order> orders;
    // The latest state by OrderRef, written by the tests. An entry may be put in before its order
    // exists; it is then found as soon as an order gets that ref.
    std::map<int, FUTURES::SessionOrderState> states;
    bool refuseCloses = false;
    std::vector<int> legs;
    bool opensGoOut = true;
    bool ready = true;
    // The same user that Reverse() fills in by default, so a reverse and the session agree unless
    // a test changes one of them.
    std::string userId = "8001";
    // In the order of the calls, since the tests compare the whole list.
    std::vector<std::string> queries;
    std::map<std::string, double> ratios;
    std::vector<MoxCCHZCXRes_FT30014> positions;
    int serverIndex = 0;
    std::map<std::string, QuoteStockInfo> quotes;
};

// Collects what the trade library hands to the callbacks of a data id.
class Receiver {
public:
    // The delegate carries this object's address, so a Receiver has to stay where it was built
    // until its destructor withdraws the registration.
    explicit Receiver(int dataId) : m_dataId(dataId) {
        CTradeCoperation::GetInstance()->RegistDataReceiveCallback(m_dataId, Delegate());
    }
    // The final true withdraws instead of adding. The delegate is built anew from the same object
    // and method as in the constructor.
    ~Receiver() { CTradeCoperation::GetInstance()->RegistDataReceiveCallback(m_dataId, Delegate(), true); }
    void OnData(const RspInfo& info) { received.push_back(info); }

    std::vector<RspInfo> received;

private:
    relay::delegate Delegate() { return relay::delegate(this, &Receiver::OnData, false); }
    int m_dataId;
};

// Leaves the request number unset, because filling it in is the service's part and is what the
// tests check.
RspInfo Answer(int dataId, int result = 0) {
    RspInfo info;
    info.nDataId = dataId;
    info.nResult = result;
    return info;
}

// The four closable volumes all differ, so a mix-up of long with short or of today with earlier
// shows up as a wrong number. In PosiDirection '2' is long and '3' is short.
MoxCCHZCXRes_FT30014 Position(const wchar_t* instrument, char direction, int total, int today) {
    MoxCCHZCXRes_FT30014 p;
    p.InstrumentID = instrument;
    p.PosiDirection = direction;
    p.HedgeFlag = '1';
    p.Position = total;
    p.TodayPosition = today;
    p.LongTodayClosable = 11;
    p.LongYdClosable = 12;
    p.ShortTodayClosable = 21;
    p.ShortYdClosable = 22;
    return p;
}

class FuturesServiceTest : public ::testing::Test {
protected:
    void SetUp() override { service->SetSession(&session); }
    // The service holds a plain pointer to the session member, so it must be taken back before the
    // fixture is destroyed.
    void TearDown() override { service->SetSession(nullptr); }

    FuturesInterface* service = FuturesInterface::GetInstance();
    TestSession session;
};

// Two queries are open at once and are answered in the reverse order, so the numbers can come out
// right only if an answer is matched by its data id and not by its turn.
TEST_F(FuturesServiceTest, EachQueryAsksTheSessionAndItsAnswerCarriesTheRequestNumber) {
    Receiver orders(FT_RSP_QUERY_ORDERS);
    Receiver positions(FT_RSP_QUERY_POSITIONS);
    const int first = service->Request_FT30001(1);
    const int second = service->Request_FT30014(1, nullptr);
    EXPECT_GT(first, 0);
    EXPECT_NE(second, first);
    // The && runs left to right, which puts trades before account in the list checked below; had
    // the first call returned 0, the account would not be asked for at all.
    EXPECT_EQ(service->Request_FT30002(1) > 0 && service->Request_FT30009(nullptr) > 0, true);
    EXPECT_EQ(session.queries, (std::vector<std::string>{"orders", "positions", "trades", "account"}));

    service->OnSessionAnswer(Answer(FT_RSP_QUERY_POSITIONS));
    // The session's error result has to reach the callback unchanged, together with the number of
    // the request that failed.
    service->OnSessionAnswer(Answer(FT_RSP_QUERY_ORDERS, -212));
    ASSERT_EQ(positions.received.size(), 1u);
    EXPECT_EQ(positions.received[0].nRequestId, second);
    ASSERT_EQ(orders.received.size(), 1u);
    EXPECT_EQ(orders.received[0].nRequestId, first);
    EXPECT_EQ(orders.received[0].nResult, -212);

    // An answer nobody asked for, such as the session's own refresh, still reaches the callbacks, unnumbered.
    service->OnSessionAnswer(Answer(FT_RSP_QUERY_ORDERS));
    ASSERT_EQ(orders.received.size(), 2u);
    EXPECT_EQ(orders.received[1].nRequestId, 0);
}

TEST_F(FuturesServiceTest, TheMarginRateQueryAnswersUnderTheDataIdItWasAskedWith) {
    Receiver asked(FT_RSP_QUERY_MARGIN_RATE);
    const int number = service->Request_FT30020(nullptr, "cu2702", FT_RSP_QUERY_MARGIN_RATE);
    // An empty contract is turned down with 0 before the session hears of it, which the single
    // entry in queries confirms.
    EXPECT_EQ(service->Request_FT30020(nullptr, "", FT_RSP_QUERY_MARGIN_RATE), 0);
    EXPECT_EQ(session.queries, std::vector<std::string>{"margin cu2702"});
    service->OnSessionAnswer(Answer(FT_RSP_QUERY_MARGIN_RATE));
    ASSERT_EQ(asked.received.size(), 1u);
    EXPECT_EQ(asked.received[0].nRequestId, number);

    session.ratios["cu2702"] = 0.12;
    double ratio = 0.0;
    EXPECT_TRUE(service->FindMarginRatio("cu2702", ratio));
    EXPECT_DOUBLE_EQ(ratio, 0.12);
    // A contract without a rate in the session reports false even though another contract's rate
    // has just been found.
    EXPECT_FALSE(service->FindMarginRatio("m2705", ratio));
}

TEST_F(FuturesServiceTest, WithoutASessionNothingIsAskedAndNothingIsHeld) {
    // The session is filled before it is withdrawn, so an empty answer shows that the service
    // holds no copy of the positions.
    session.positions = {Position(L"cu2702", '2', 3, 1)};
    service->SetSession(nullptr);
    EXPECT_EQ(service->Request_FT30001(1), 0);
    EXPECT_EQ(service->Request_FT30014(), 0);
    EXPECT_TRUE(service->GetPositionList().empty());
    double ratio = 0.0;
    EXPECT_FALSE(service->FindMarginRatio("cu2702", ratio));
    QuoteStockInfo quote;
    // The quote centre reads through the same session, so withdrawing it from the service leaves
    // the centre without quotes as well.
    EXPECT_FALSE(QuoteCenter::GetInstance()->GetStock(MarketCode(113, "cu2702"), quote));
    EXPECT_TRUE(session.queries.empty());
}

TEST_F(FuturesServiceTest, PositionsAndTheirClosableVolumesComeFromTheSession) {
    session.positions = {Position(L"cu2702", '2', 5, 2), Position(L"cu2702", '3', 4, 4)};
    ASSERT_EQ(service->GetPositionList().size(), 2u);
    int today = -1;
    int earlier = -1;
    // Direction '3' must pick the short pair, 21 for today and 22 for earlier days; direction '2'
    // below picks the long pair, 11 and 12.
    FUTURES::GetAvaiableNumber(L"cu2702", '3', '1', today, earlier);
    EXPECT_EQ(today, 21);
    EXPECT_EQ(earlier, 22);
    FUTURES::GetAvaiableNumber(L"cu2702", '2', '1', today, earlier);
    EXPECT_EQ(today, 11);
    EXPECT_EQ(earlier, 12);
    // Both variables still hold 11 and 12 from the call before, so the zero sum shows that a
    // lookup without a match overwrites them and does not leave old volumes behind.
    FUTURES::GetAvaiableNumber(L"cu2702", '2', '3', today, earlier);
    EXPECT_EQ(today + earlier, 0) << "another hedge flag is another position";
    // The volume from earlier days is the total less today's: 5 - 2 = 3.
    EXPECT_EQ(FUTURES::GetYestodayNumber(session.positions[0]), 3);
}

TEST_F(FuturesServiceTest, TheQuoteCentreAnswersTheSessionsQuoteOfADictionaryCode) {
    // The stored quote's own code is left unset, so the market and code checked below can come
    // only from the request.
    QuoteStockInfo stored;
    stored.lastPrice = 86010;
    stored.decimals = 0;
    session.quotes["cu2702"] = stored;
    QuoteStockInfo quote;
    ASSERT_TRUE(QuoteCenter::GetInstance()->GetStock(MarketCode(113, "cu2702"), quote));
    EXPECT_DOUBLE_EQ(quote.lastPrice, 86010);
    EXPECT_EQ(quote.code.wMarket, 113);
    EXPECT_STREQ(quote.code.szCode, "cu2702");
    // A contract the session has no quote for and an empty code both answer false.
    EXPECT_FALSE(QuoteCenter::GetInstance()->GetStock(MarketCode(113, "cu2703"), quote));
    EXPECT_FALSE(QuoteCenter::GetInstance()->GetStock(MarketCode(), quote));
}

TEST_F(FuturesServiceTest, TheServerTypeIsTheTypeOfTheSessionsTradeFront) {
    const std::wstring file = TerminalPath::InExeDirectory(L"config\\TradeServersTypeTest.ini");
    ASSERT_TRUE(TestFiles::Write(file, "[Trade]\nCount=2\nHost0=127.0.0.1\nPort0=1\nHost1=127.0.0.1\nPort1=2\n"
                                       "Type1=0\n"));
    CTradeServerManager::GetInstance()->Load(file);
    // The session starts at server 0, which has no Type line and so counts as type 1. Server 1
    // states Type1=0, and index 7 lies beyond the two servers listed and falls back to 1.
    EXPECT_EQ(service->GetTradeServerType(), 1);
    session.serverIndex = 1;
    EXPECT_EQ(service->GetTradeServerType(), 0);
    session.serverIndex = 7;
    EXPECT_EQ(service->GetTradeServerType(), 1);
    TestFiles::Remove(file);
    // The manager is shared by the whole test program, so the usual server list is loaded again
    // before other tests need it.
    CTradeServerManager::GetInstance()->Load(TerminalPath::InExeDirectory(L"config\\TradeServers.ini"));
}

TEST(ContractHelpersTest, ContractsOfTheTableGiveTheirMarketCodeAndItem) {
    const MarketCode code = FUTURES::GetMarketCodeFromInstrumentID(std::string("m2705"));
    EXPECT_EQ(code.wMarket, 114);
    EXPECT_STREQ(code.szCode, "m2705");
    // A contract missing from the table gives an empty code, which callers can test for.
    EXPECT_STREQ(FUTURES::GetMarketCodeFromInstrumentID(CString(L"zz9999")).szCode, "");

    const tagFuturesContractItem item = FUTURES::GetFuturesContractItem(CString(L"cu2702"));
    EXPECT_EQ(item.strCode2, L"cu2702");
    EXPECT_EQ(item.strName, TestFiles::Wide("沪铜2702").c_str());
    EXPECT_EQ(item.nDecimals, 0);
    EXPECT_EQ(item.nVolumeMultiple, 5);
    EXPECT_FALSE(item.bOption);
    // An unknown contract still gives back an item: strCode repeats what was asked, while strCode2
    // stays empty and so tells the two cases apart.
    const tagFuturesContractItem unknown = FUTURES::GetFuturesContractItem(CString(L"zz9999"));
    EXPECT_TRUE(unknown.strCode2.IsEmpty());
    EXPECT_EQ(unknown.strCode, L"zz9999");

    EXPECT_TRUE(IsOption(CString(L"cu2702C82000")));
    EXPECT_FALSE(IsOption(std::string("cu2702")));
    // A code missing from the table counts as no option, the same as a known future.
    EXPECT_FALSE(IsOption(std::string("zz9999")));
    // Stops the test on a null result, since the next line reads through the pointer.
    ASSERT_NE(CFuturesContract::SearchContractByCode("cu2702"), nullptr);
    EXPECT_EQ(CFuturesContract::SearchContractByCode("cu2702")->exchange, "SHFE");
}

TEST(ContractHelpersTest, NamesAndPriceTexts) {
    EXPECT_EQ(CFuturesContract::GetMarketName(CString(L"SHFE")), TestFiles::Wide("上期所").c_str());
    EXPECT_EQ(CFuturesContract::GetMarketName("INE"), TestFiles::Wide("上期能源").c_str());
    // An exchange without a name of its own is shown by its code, while an unknown direction below
    // gives an empty text.
    EXPECT_EQ(CFuturesContract::GetMarketName("XYZ"), L"XYZ");
    EXPECT_EQ(FUTURES::GetPosiDirectionType('2'), TestFiles::Wide("多").c_str());
    EXPECT_EQ(FUTURES::GetPosiDirectionType('3'), TestFiles::Wide("空").c_str());
    EXPECT_EQ(FUTURES::GetPosiDirectionType('x'), L"");
    EXPECT_EQ(FUTURES::GetPriceFormatStr(3500.456, 1), L"3500.5");
    EXPECT_EQ(FUTURES::GetPriceFormatStr(3500.0, 0), L"3500");

    // An average can need more places than the contract's price has, so the decimals are a
    // minimum: 3500.33333 with 0 decimals gives 3500.33, 3500.0 gives plain 3500, and 2.5 with 2
    // decimals keeps its zero as 2.50.
    const struct {
        double value;
        int decimals;
        const wchar_t* text;
    } averages[] = {{3500.33333, 0, L"3500.33"}, {3500.5, 0, L"3500.5"}, {3500.0, 0, L"3500"},
                    {2.5, 2, L"2.50"},           {2.5012, 2, L"2.5012"}, {-1.25, 1, L"-1.25"}};
    for (const auto& c : averages) {
        SCOPED_TRACE(c.text);
        CString text;
        AvgPriceFormatValue(c.value, text, 0, c.decimals);
        EXPECT_EQ(text, c.text) << c.value;
    }
}

TEST(TradePageManagerTest, TakingTheSelectionClearsTheOtherControlsOfThePage) {
    class Control final : public ITradePageResponse {
    public:
        void ClearTradePageResponse() override { ++cleared; }
        bool IsTradePageResponseActive() override { return false; }
        int cleared = 0;
    };
    Control a;
    Control b;
    Control elsewhere;
    CTradePageManager* pages = CTradePageManager::GetInstance();
    pages->AddTradePageResponse(0, &a);
    pages->AddTradePageResponse(0, &b);
    // Added a second time on purpose: the single clear expected below shows that a repeated
    // registration counts once.
    pages->AddTradePageResponse(0, &b);
    pages->AddTradePageResponse(1, &elsewhere);
    // The control passed in is the one taking the selection, so it is spared, and a control on
    // page 1 is not concerned.
    pages->CancelTradePageResponseStatus(0, &a);
    EXPECT_EQ(a.cleared, 0);
    EXPECT_EQ(b.cleared, 1);
    EXPECT_EQ(elsewhere.cleared, 0);
    pages->RemoveTradePageResponse(0, &b);
    // With null no control is spared, so a is cleared now; b has left the page and stays at 1.
    pages->CancelTradePageResponseStatus(0, nullptr);
    EXPECT_EQ(a.cleared, 1);
    EXPECT_EQ(b.cleared, 1);
    // The controls live on this function's stack while the manager outlives it, so they must be
    // taken out before the test returns.
    pages->RemoveTradePageResponse(0, &a);
    pages->RemoveTradePageResponse(1, &elsewhere);

    pages->SetSelectCode(0, 2, MarketCode(113, "cu2702"));
    int kind = 0;
    MarketCode code;
    ASSERT_TRUE(pages->GetSelectCode(0, kind, code));
    EXPECT_EQ(kind, 2);
    EXPECT_STREQ(code.szCode, "cu2702");
    // No selection was set on page 5, so it answers false and does not hand out the selection of
    // page 0.
    EXPECT_FALSE(pages->GetSelectCode(5, kind, code));
}

TEST(PreferSettingTest, AUsersOwnSectionOverridesTheGeneralOne) {
    const std::wstring file = TerminalPath::SettingsFile();
    // The real settings file is changed here, so its whole text is kept to be written back at the
    // end.
    const std::string saved = TestFiles::Read(file);
    // These three read the values that hold before the test writes anything, so the settings file
    // must not already give other values for them.
    EXPECT_EQ(CPreferSetting::GetReverseOrderPrice(L"8001"), 1);
    EXPECT_EQ(CPreferSetting::GetCjBasePrice(L"8001"), 0);
    EXPECT_EQ(CPreferSetting::GetReverseOrderConfirm(L"8001"), 1);
    // User 8001 has no price entry of its own, so the general 3 applies to it. The confirm entry
    // goes into that user's section alone, which is why 8002 still reads 1.
    WritePrivateProfileStringW(L"Prefer", L"ReverseOrderPrice", L"3", file.c_str());
    WritePrivateProfileStringW(L"Prefer.8001", L"ReverseOrderConfirm", L"0", file.c_str());
    EXPECT_EQ(CPreferSetting::GetReverseOrderPrice(L"8001"), 3);
    EXPECT_EQ(CPreferSetting::GetReverseOrderConfirm(L"8001"), 0);
    EXPECT_EQ(CPreferSetting::GetReverseOrderConfirm(L"8002"), 1);
    // The checks above are EXPECTs, which do not leave the test, so the settings are put back even
    // after one of them has failed.
    TestFiles::Write(file, saved);
}

TEST(RiskWarningTest, ContractsListedInTheSettingsHaveTheirNotice) {
    const std::wstring file = TerminalPath::InExeDirectory(L"config\\RiskWarningTest.ini");
    ASSERT_TRUE(TestFiles::Write(file,
                                 "[Tips]\ncu2702=交割月临近\nm2705=波动加大\n[Urls]\ncu2702=https://risk.example.com/"
                                 "cu\n[Page]\nUrl=https://risk.example.com/\n"));
    RiskWarning::RiskWarningData* risks = RiskWarning::RiskWarningData::GetInstance();
    ASSERT_TRUE(risks->Load(file));
    const RiskWarning::RiskTip* copper = risks->GetRiskLevel(MarketCode(113, "cu2702"), 3);
    ASSERT_NE(copper, nullptr);
    EXPECT_EQ(copper->text, TestFiles::Wide("交割月临近").c_str());
    // Another second argument gives the very same tip object: for a listed contract the notice
    // does not differ between 3 and 4.
    EXPECT_EQ(risks->GetRiskLevel(MarketCode(113, "cu2702"), 4), copper);
    EXPECT_EQ(RiskWarning::GetRiskTipUrl(copper), L"https://risk.example.com/cu");
    const RiskWarning::RiskTip* meal = risks->GetRiskLevel(MarketCode(114, "m2705"), 2);
    ASSERT_NE(meal, nullptr);
    // The file has no link for m2705, so the address from the Page section takes its place,
    // whereas cu2702 keeps its own.
    EXPECT_EQ(RiskWarning::GetRiskTipUrl(meal), L"https://risk.example.com/") << "the page of all notices";
    EXPECT_EQ(risks->GetRiskLevel(MarketCode(113, "cu2703"), 3), nullptr);
    EXPECT_EQ(risks->GetRiskLevel(MarketCode(), 3), nullptr);
    TestFiles::Remove(file);
    // A load that fails also drops the notices of the load before, as the next check shows. The
    // tips fetched earlier are not read after this point.
    EXPECT_FALSE(risks->Load(file));
    EXPECT_EQ(risks->GetRiskLevel(MarketCode(113, "cu2702"), 3), nullptr);
}

TEST(TerminalFunctionTest, OnlyKnownFunctionsWithTheirParameterRun) {
    auto* box = new CPackager<int>(5);
    // The test holds a reference of its own across the three calls, so the box is still there for
    // the later ones, and gives it up at the end.
    box->AddRef();
    // The box holds an int where this function expects a TradeRiskTipParam, so the content's type
    // has to be checked before it is used. The next two calls fail on the name: one unknown, one
    // null.
    EXPECT_FALSE(TradeCom::ExecuteFuncByNameAndParam(L"Position.Risk.Tip.Dialog", box)) << "a box of another kind";
    EXPECT_FALSE(TradeCom::ExecuteFuncByNameAndParam(L"No.Such.Function", box));
    EXPECT_FALSE(TradeCom::ExecuteFuncByNameAndParam(nullptr, box));
    box->Release();
    // Without a notice page in the settings nothing opens, but the function ran.
    auto* tip = new CPackager<OrderConfirm::TradeRiskTipParam>();
    tip->AddRef();
    EXPECT_TRUE(TradeCom::ExecuteFuncByNameAndParam(L"Position.Risk.Tip.Dialog", tip));
    tip->Release();
}

} // namespace

class BackHandReplies {
public:
    // Registers for the service's replies, and the destructor withdraws the same delegate. Each
    // test makes its own object, or one for each case, so replies of an earlier case do not get
    // into the next comparison.
    BackHandReplies() { FUTURES::BackHandInterface::GetInstance()->RegistReplyCallback(Delegate()); }
    ~BackHandReplies() { FUTURES::BackHandInterface::GetInstance()->RegistReplyCallback(Delegate(), true); }
    void OnReply(const RspInfo& info) {
        // Noted before the message loop below runs, because a timer tick in that loop can bring
        // further replies into this same method while this one has not returned.
        received.push_back(info);
        if (modalMilliseconds > 0) {
            // The condition is never true, so this loop ends by its time limit and handles timer
            // messages meanwhile, with the service still inside its callback.
            PumpMessagesUntil([](void*) { return false; }, nullptr, modalMilliseconds);
        }
    }
    // Any reply with the number counts, a kWorking notice as well as a final result, so a test
    // that waits for the outcome must see to it that no notice comes first.
    bool Answered(int requestId) const {
        return std::any_of(received.begin(), received.end(),
                           [requestId](const RspInfo& info) { return info.nRequestId == requestId; });
    }

    std::vector<RspInfo> received;
    // How long each reply keeps the thread in a message loop of its own, as the trader's message box does.
    DWORD modalMilliseconds = 0;

private:
    relay::delegate Delegate() { return relay::delegate(this, &BackHandReplies::OnReply, false); }
};

// Runs the thread's message loop, as the program's runs, until the request is answered; false after five seconds.
bool WaitForAnswer(const BackHandReplies& replies, int requestId) {
    // PumpMessagesUntil takes a plain function and a context pointer, so the lambda cannot capture
    // anything; the two values travel in this struct, which lives on the stack for the whole call.
    struct Wait {
        const BackHandReplies* replies;
        int requestId;
    } wait{&replies, requestId};
    return PumpMessagesUntil(
        [](void* context) {
            const Wait* w = static_cast<const Wait*>(context);
            return w->replies->Answered(w->requestId);
        },
        &wait, 5000);
}

FUTURES::BackHandSave Reverse(const char* instrument, int longFlag, float price, int today, int earlier,
                              const char* user = "8001") {
    FUTURES::BackHandSave request;
    // At most one byte less than the field is copied, so a name that fills the field relies on the
    // last byte being zero already.
    strncpy(request.szInstrument, instrument, sizeof request.szInstrument - 1);
    strncpy(request.szUser, user, sizeof request.szUser - 1);
    request.nLong = longFlag;
    request.fPrice = price;
    request.nAvailable1 = today;
    request.nAvailable2 = earlier;
    return request;
}

// An order's latest return: traded of volume lots, with the exchange's status text.
FUTURES::SessionOrderState State(bool finished, int traded, int volume, const wchar_t* statusMsg) {
    FUTURES::SessionOrderState state;
    state.finished = finished;
    state.traded = traded;
    state.volume = volume;
    // The state carries the text in GBK, while the tests compare wide messages, so the service's
    // conversion is tested along with it.
    state.statusMsg = TerminalText::WideToGbk(statusMsg);
    return state;
}
// Finished means that nothing more will come, not that the order was filled: Done(0, 3) is a
// refused order and Done(1, 3) one whose rest was cancelled.
FUTURES::SessionOrderState Done(int traded, int volume, const wchar_t* statusMsg = L"") {
    return State(true, traded, volume, statusMsg);
}
FUTURES::SessionOrderState Working(int traded, int volume) {
    return State(false, traded, volume, L"");
}

// The service is given a plain function as its clock, so the time has to be a global. It stands
// still until a test moves it, which makes waiting times exact and costs no real time.
DWORD g_now = 0;
DWORD WINAPI TestClock() {
    return g_now;
}

// The service on the test's session and clock. sc2703 (tick 0.1) is quoted 482.1 / 482.3.
class BackHandTest : public FuturesServiceTest {
protected:
    void SetUp() override {
        FuturesServiceTest::SetUp();
        // The clock goes back to 0 for each test, before the service is given it.
        g_now = 0;
        Backhand()->SetClock(TestClock);
        Quote("sc2703", 482.1, 482.3);
    }
    void TearDown() override {
        // The service outlives the test, so it must not keep the test's clock any more than its
        // session.
        Backhand()->SetClock(nullptr);
        FuturesServiceTest::TearDown();
    }
    static FUTURES::BackHandInterface* Backhand() { return FUTURES::BackHandInterface::GetInstance(); }
    // Replaces the contract's whole quote, with the bid standing in as the last price. Calling it
    // again in mid-test is how the market moves.
    void Quote(const char* code, double bid, double ask) {
        QuoteStockInfo quote;
        quote.bidPrice1 = bid;
        quote.askPrice1 = ask;
        quote.lastPrice = bid;
        session.quotes[code] = quote;
    }
    // Pairs each reply's result with its text in order of arrival, so one comparison also catches
    // a missing, surplus or misplaced reply.
    static std::vector<std::pair<int, std::wstring>> Told(const BackHandReplies& replies) {
        std::vector<std::pair<int, std::wstring>> told;
        for (const RspInfo& reply : replies.received) {
            told.emplace_back(reply.nResult, reply.strMessage.GetString());
        }
        return told;
    }
};

constexpr int kWorking = FUTURES::BackHandInterface::kWorking;
constexpr int kDone = FUTURES::BackHandInterface::kDone;
constexpr int kFailed = FUTURES::BackHandInterface::kFailed;

// The service follows the close as long as it works and opens the opposite position only once all of it has closed:
// for the whole position, at the price of that moment. A close that ends short opens nothing, so the trader never
// holds both sides; each request is answered once its outcome is known, the reason being that of the order that
// failed, and a stage that works for a while is told as such first.
TEST_F(BackHandTest, AReverseOpensThePositionsSizeOnlyOnceAllOfItHasClosed) {
    // Where the orders stand at one look of the service (by OrderRef: the close's legs from 1, then the open),
    // and the milliseconds since the look before.
    struct Look {
        // Holds just the changes of this look; they are merged into the session, so an order not
        // named here keeps its last state.
        std::map<int, FUTURES::SessionOrderState> states;
        DWORD elapsed = 0;
    };
    struct Case {
        const char* name;
        std::vector<int> legs; // the close's orders, one of all 3 lots unless told
        std::vector<Look> looks;
        // Whether the opposite position is expected to be sent at all, not whether it fills: it is
        // true for the refused open too.
        bool opens;
        std::vector<std::pair<int, std::wstring>> told;
    };
    // The closing text of a reverse that was told as working before. One that settles without such
    // a notice is answered kDone with an empty text, as the first two cases show.
    const std::wstring done = L"反手完成：平仓3手，反向开仓3手已成交";
    // With legs {2, 1} the lots closed are summed over both orders, and the reason comes from the
    // leg that failed, whichever of the two it is. In the case of late returns the looks come at
    // 3000 and 11000 ms without any state, yet a single kWorking notice is expected: a stage is
    // not told again at a later look.
    const Case cases[] = {
        {"close and open filled", {}, {{{{1, Done(3, 3)}}}, {{{2, Done(3, 3)}}}}, true, {{kDone, L""}}},
        {"close resting part-filled, then filled",
         {},
         {{{{1, Working(1, 3)}}}, {{{1, Done(3, 3)}}}, {{{2, Done(3, 3)}}}},
         true,
         {{kDone, L""}}},
        {"close refused by the exchange",
         {},
         {{{{1, Done(0, 3, L"价格超过涨停板")}}}},
         false,
         {{kFailed, L"反手失败：平仓委托未成交，未开新仓。原因:价格超过涨停板"}}},
        {"close part-filled, the rest cancelled",
         {},
         {{{{1, Working(1, 3)}}}, {{{1, Done(1, 3, L"已撤单")}}}},
         false,
         {{kFailed, L"反手未完成：平仓成交1手（共3手），未开新仓。原因:已撤单"}}},
        {"today's leg filled, the earlier days' refused",
         {2, 1},
         {{{{1, Done(2, 2, L"全部成交")}, {2, Done(0, 1, L"平昨仓位不足")}}}},
         false,
         {{kFailed, L"反手未完成：平仓成交2手（共3手），未开新仓。原因:平昨仓位不足"}}},
        {"today's leg refused, the earlier days' filled",
         {2, 1},
         {{{{1, Done(0, 2, L"平今仓位不足")}, {2, Done(1, 1, L"全部成交")}}}},
         false,
         {{kFailed, L"反手未完成：平仓成交1手（共3手），未开新仓。原因:平今仓位不足"}}},
        {"the close's returns come after 10 s",
         {},
         {{{}, 3000}, {{}, 8000}, {{{1, Done(3, 3)}}, 1000}, {{{2, Done(3, 3)}}}},
         true,
         {{kWorking, L"反手进行中：平仓委托尚未全部成交，全部平仓后将反向开仓3手"}, {kDone, done}}},
        {"the open refused",
         {},
         {{{{1, Done(3, 3)}}}, {{{2, Done(0, 3, L"已撤单报单被拒绝INE:交易所拒绝报单")}}}},
         true,
         {{kFailed, L"反手失败：平仓已成交3手，反向开仓委托未成交。原因:已撤单报单被拒绝INE:交易所拒绝报单"}}},
        {"the open resting, then filled",
         {},
         {{{{1, Done(3, 3)}}}, {{{2, Working(0, 3)}}, 3000}, {{{2, Done(3, 3)}}}},
         true,
         {{kWorking, L"反手进行中：平仓已成交3手，反向开仓3手的委托尚未成交"}, {kDone, done}}},
        {"the open part-filled, its rest cancelled",
         {},
         {{{{1, Done(3, 3)}}}, {{{2, Done(2, 3, L"已撤单")}}}},
         true,
         {{kFailed, L"反手未完成：平仓已成交3手，反向开仓成交2手（共3手）。原因:已撤单"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BackHandReplies replies;
        session.orders.clear();
        // The OrderRefs begin at 1 again in the next case, so an old entry left here would be
        // taken for the return of the new close.
        session.states.clear();
        session.legs = c.legs;
        Quote("sc2703", 482.1, 482.3);
        // A short of 2 lots today and 1 earlier, reversed at the counterparty price of the request: a buy at 482.3,
        // whose float is 482.29998779, which the exchange would refuse.
        const int id = Backhand()->RequestBackHandSave(Reverse("sc2703", 0, 482.3f, 2, 1));
        const size_t closes = c.legs.empty() ? 1 : c.legs.size();
        // The close goes out within the request itself; the service has not yet taken a look.
        ASSERT_EQ(session.orders.size(), closes);
        int closing = 0;
        for (const TestSession::Order& close : session.orders) {
            EXPECT_EQ(close.kind, "close");
            EXPECT_EQ(close.posiDirection, '3');
            // The unrounded float is off by about 0.00001, far more than the 1e-9 allowed, so this
            // passes only if the price was brought to the 0.1 tick.
            EXPECT_NEAR(close.price, 482.3, 1e-9);
            closing += close.volume;
        }
        EXPECT_EQ(closing, 3);
        // The market moves while the close works.
        Quote("sc2703", 482.6, 482.7);
        for (const Look& look : c.looks) {
            g_now += look.elapsed;
            for (const auto& [ref, state] : look.states) {
                session.states[ref] = state;
            }
            Backhand()->FollowRequests();
            // Works out from the scripted states whether every leg has ended. The open is expected
            // in the very look that sees the last leg end, and the count must then stay the same
            // in later looks, so a second open would fail here.
            bool closeEnded = true;
            for (int ref = 1; ref <= static_cast<int>(closes); ++ref) {
                const auto at = session.states.find(ref);
                closeEnded = closeEnded && at != session.states.end() && at->second.finished;
            }
            EXPECT_EQ(session.orders.size(), closes + (closeEnded && c.opens ? 1 : 0))
                << "the open waits for the close";
        }
        if (c.opens) {
            ASSERT_EQ(session.orders.size(), closes + 1);
            EXPECT_EQ(session.orders.back().kind, "open");
            EXPECT_EQ(session.orders.back().posiDirection, '2');
            EXPECT_EQ(session.orders.back().volume, 3) << "the position's size";
            // The ask was 482.3 at the request and 482.7 when the close ended, so a price kept
            // from the request would be caught.
            EXPECT_NEAR(session.orders.back().price, 482.7, 1e-9) << "the ask when the open went out";
        }
        EXPECT_EQ(Told(replies), c.told);
        for (const RspInfo& reply : replies.received) {
            EXPECT_EQ(reply.nRequestId, id);
        }
        // Settled once: later looks send and say nothing more.
        g_now += 60000;
        Backhand()->FollowRequests();
        EXPECT_EQ(replies.received.size(), c.told.size());
        EXPECT_EQ(session.orders.size(), closes + (c.opens ? 1 : 0));
    }
}

// A session lost once the close has ended holds the open back until the same user trades again; an open that the
// library could not send goes at the next look, at the quote of that moment.
TEST_F(BackHandTest, TheOpenWaitsForTheUsersSessionAndGoesAtTheQuoteOfItsMoment) {
    BackHandReplies replies;
    Backhand()->RequestBackHandSave(Reverse("sc2703", 0, 482.3f, 2, 1));
    // The login is lost before the service sees the close end, so the first look finds the close
    // done but cannot go on. The look 3000 ms later brings the notice that the open waits for the
    // connection.
    session.ready = false;
    session.states[1] = Done(3, 3);
    Backhand()->FollowRequests();
    g_now += 3000;
    Backhand()->FollowRequests();
    EXPECT_EQ(session.orders.size(), 1u) << "no open while logged out";
    session.ready = true;
    // Logged in again, but OpenPosition now answers 0. That must neither fail the reverse nor
    // count as sent: the next look tries again, and at the new ask of 483.2.
    session.opensGoOut = false;
    Backhand()->FollowRequests();
    Quote("sc2703", 483.0, 483.2);
    session.opensGoOut = true;
    Backhand()->FollowRequests();
    ASSERT_EQ(session.orders.size(), 2u);
    EXPECT_EQ(session.orders[1].kind, "open");
    EXPECT_NEAR(session.orders[1].price, 483.2, 1e-9);
    session.states[2] = Done(3, 3);
    Backhand()->FollowRequests();
    EXPECT_EQ(Told(replies), (std::vector<std::pair<int, std::wstring>>{
                                 {kWorking, L"反手进行中：平仓已成交3手，交易连接恢复后将反向开仓"},
                                 {kDone, L"反手完成：平仓3手，反向开仓3手已成交"}}));
}

// What ends a reverse whose close has ended whole with nothing more opened: another account logged in (whose
// session cannot follow the first one's orders), or no price to open at.
TEST_F(BackHandTest, AReverseThatCannotGoOnEndsWithNothingMoreOpened) {
    struct Case {
        const char* name;
        // Decides which stage the change hits. With 0 the service has not yet seen that the close
        // ended, so just the close is in orders; with 1 the open has gone out as order 2 before
        // the account changes.
        int looksBefore; // looks of the service before the change
        std::function<void(TestSession&)> change;
        size_t orders;
        const wchar_t* message;
    };
    const Case cases[] = {
        {"another account", 0, [](TestSession& s) { s.userId = "8002"; }, 1, L"反手中止：交易账号已变更，未开新仓"},
        {"no quote", 0, [](TestSession& s) { s.quotes.clear(); }, 1,
         L"反手失败：平仓已成交3手，没有有效的行情价格，未开新仓"},
        {"another account once the open went out", 1, [](TestSession& s) { s.userId = "8002"; }, 2,
         L"反手中止：交易账号已变更，反向开仓委托的结果请在原账号查看"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BackHandReplies replies;
        session.orders.clear();
        session.states.clear();
        // The case before may have switched the user or emptied the quotes, so both are set up
        // again before the next request.
        session.userId = "8001";
        Quote("sc2703", 482.1, 482.3);
        const int id = Backhand()->RequestBackHandSave(Reverse("sc2703", 0, 482.3f, 2, 1));
        session.states[1] = Done(3, 3);
        for (int i = 0; i < c.looksBefore; ++i) {
            Backhand()->FollowRequests();
        }
        c.change(session);
        Backhand()->FollowRequests();
        EXPECT_EQ(session.orders.size(), c.orders);
        // One final answer and no notice before it, as the clock does not move in this test.
        ASSERT_EQ(replies.received.size(), 1u);
        EXPECT_EQ(replies.received[0].nRequestId, id);
        EXPECT_EQ(replies.received[0].nResult, kFailed);
        EXPECT_EQ(std::wstring(replies.received[0].strMessage.GetString()), c.message);
    }
}

// The trader's message box of one reverse runs a message loop in which the service's timer ticks again: the
// reverses still under way are looked at on after the box has gone.
TEST_F(BackHandTest, AReverseToldInABoxLeavesTheOthersUnderWay) {
    BackHandReplies replies;
    // Three timer intervals long, so that the timer comes due while the first reply still holds
    // the thread.
    replies.modalMilliseconds = 3 * FUTURES::BackHandInterface::kCheckMilliseconds;
    Quote("cu2702", 86000, 86010);
    Quote("m2705", 2940, 2941);
    // Two reverses at once: the long of 2 lots in cu2702 closes as order 1, the short of 5 lots in
    // m2705 as order 2.
    const int partly = Backhand()->RequestBackHandSave(Reverse("cu2702", 1, 86000.0f, 0, 2));
    const int later = Backhand()->RequestBackHandSave(Reverse("m2705", 0, 2941.0f, 5, 0));
    ASSERT_EQ(session.orders.size(), 2u);
    // Order 1 ends with 1 of 2 lots, which settles the first reverse as failed and opens its box;
    // order 2 is still working at that time, so the second must outlast the box.
    session.states[1] = Done(1, 2, L"已撤单");
    session.states[2] = Working(2, 5);
    // Returns only after the box's loop has ended, since the reply is handled inside the messages
    // pumped here. The test clock stays at 0, so no kWorking notice can be mistaken for the
    // outcome.
    ASSERT_TRUE(WaitForAnswer(replies, partly));
    session.states[2] = Done(5, 5);
    // The open is the third order.
    session.states[3] = Done(5, 5);
    ASSERT_TRUE(WaitForAnswer(replies, later)) << "the reverse of m2705 was never settled";
    ASSERT_EQ(session.orders.size(), 3u) << "nothing opened for cu2702";
    EXPECT_EQ(session.orders[2].instrumentId, "m2705");
    EXPECT_EQ(session.orders[2].kind, "open");
    EXPECT_EQ(session.orders[2].posiDirection, '2');
    EXPECT_EQ(session.orders[2].volume, 5);
    EXPECT_EQ(replies.received.back().nResult, kDone);
}

TEST_F(BackHandTest, AReverseThatCannotGoOutIsAnsweredWithItsReason) {
    BackHandReplies replies;
    // No lots at all, then a price of zero, then a close the session refuses, then no session:
    // four different reasons, each ending before an order is noted.
    const int noVolume = Backhand()->RequestBackHandSave(Reverse("cu2702", 1, 86010.0f, 0, 0));
    const int noPrice = Backhand()->RequestBackHandSave(Reverse("cu2702", 1, 0.0f, 1, 0));
    session.refuseCloses = true;
    const int closeRefused = Backhand()->RequestBackHandSave(Reverse("cu2702", 1, 86010.0f, 1, 0));
    service->SetSession(nullptr);
    const int noSession = Backhand()->RequestBackHandSave(Reverse("cu2702", 1, 86010.0f, 1, 0));
    EXPECT_TRUE(session.orders.empty());
    // No look of the service was needed: the answers come while RequestBackHandSave is still
    // running, before the caller knows the number, so the numbers are compared afterwards.
    ASSERT_EQ(replies.received.size(), 4u);
    const int ids[] = {noVolume, noPrice, closeRefused, noSession};
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(::testing::Message() << "i " << i);
        EXPECT_EQ(replies.received[i].nRequestId, ids[i]);
        EXPECT_EQ(replies.received[i].nResult, kFailed);
        EXPECT_FALSE(replies.received[i].strMessage.IsEmpty());
    }
}

// Collects the answers of the close-and-reverse records query.
class BackHandSelectReplies {
public:
    // This is a registration by data id, apart from the reply callback of BackHandReplies, so the
    // query's answers do not mix with the news of running reverses.
    BackHandSelectReplies() { Service()->RegistDataReceiveCallback(BACKHAND_RSP_SELECT, Delegate()); }
    ~BackHandSelectReplies() { Service()->RegistDataReceiveCallback(BACKHAND_RSP_SELECT, Delegate(), true); }
    void OnReply(const RspInfo& info) { received.push_back(info); }

    std::vector<RspInfo> received;

private:
    static FUTURES::BackHandInterface* Service() { return FUTURES::BackHandInterface::GetInstance(); }
    relay::delegate Delegate() { return relay::delegate(this, &BackHandSelectReplies::OnReply, false); }
};

// The records query answers a user's own requests, newest first, each as it really stands: its close's orders,
// the lots closed, the open and the lots it traded, the result and what the trader was told; another user's
// requests stay out.
TEST_F(BackHandTest, TheRecordsQueryAnswersTheUsersRequestsAsTheyStand) {
    BackHandSelectReplies answers;
    // The service keeps its requests beyond one test, so users that appear in no other test are
    // needed for the counts below to hold.
    session.userId = "select-a";
    Quote("cu2702", 86000, 86010);
    Quote("cu2703", 86090, 86100);
    const int partly = Backhand()->RequestBackHandSave(Reverse("cu2702", 1, 86000.0f, 2, 1, "select-a"));
    // This close takes OrderRef 2 although the session belongs to select-a; the next look then
    // ends the request as failed. The request without lots sends nothing, which makes the close of
    // cu2703 order 3.
    const int other = Backhand()->RequestBackHandSave(Reverse("m2705", 0, 2941.0f, 1, 0, "select-b"));
    const int empty = Backhand()->RequestBackHandSave(Reverse("cu2702", 1, 86000.0f, 0, 0, "select-a"));
    const int waiting = Backhand()->RequestBackHandSave(Reverse("cu2703", 0, 86100.0f, 4, 0, "select-a"));
    // Two of the 3 lots closed and the rest cancelled, so this reverse ends with the look below.
    // Order 3 has no return yet and goes on.
    session.states[1] = Done(2, 3, L"已撤单");
    Backhand()->FollowRequests();

    struct Case {
        const char* user;
        // How many of the newest records to skip, followed by the most to give back: 1 and 1 leave
        // out waiting and return empty. A user without requests gets a count of 0 and still a
        // result of 1.
        int first;
        int count;
        std::vector<int> ids;
    };
    const Case cases[] = {
        {"select-a", 0, 10000, {waiting, empty, partly}},
        {"select-a", 1, 1, {empty}},
        {"select-b", 0, 10000, {other}},
        {"select-c", 0, 10000, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.user << " " << c.first << " " << c.count);
        answers.received.clear();
        // The answer arrives within the call and carries the number of records in nValue1. The
        // records themselves are fetched from GetSelectedRecords, which holds those of the latest
        // query.
        const int query = Backhand()->RequestBackHandSelect(c.user, c.first, c.count);
        ASSERT_EQ(answers.received.size(), 1u);
        EXPECT_EQ(answers.received[0].nRequestId, query);
        EXPECT_EQ(answers.received[0].nResult, 1);
        EXPECT_EQ(answers.received[0].nValue1, static_cast<int>(c.ids.size()));
        std::vector<int> ids;
        for (const FUTURES::BackHandRecord& record : Backhand()->GetSelectedRecords()) {
            ids.push_back(record.requestId);
        }
        EXPECT_EQ(ids, c.ids);
    }
    Backhand()->RequestBackHandSelect("select-b", 0, 1);
    ASSERT_EQ(Backhand()->GetSelectedRecords().size(), 1u);
    EXPECT_EQ(Backhand()->GetSelectedRecords()[0].result, kFailed) << "the session is another user's";
    Backhand()->RequestBackHandSelect("select-a", 0, 10000);
    // Read out before the next query further down, which selects anew.
    const std::vector<FUTURES::BackHandRecord>& records = Backhand()->GetSelectedRecords();
    ASSERT_EQ(records.size(), 3u);
    // Two of the three lots closed: nothing opened.
    EXPECT_EQ(records[2].instrumentId, "cu2702");
    EXPECT_EQ(records[2].closeRefs, std::vector<int>{1});
    // The direction to be opened, opposite to the one closed: '3' for the long in cu2702, and '2'
    // for the short in cu2703.
    EXPECT_EQ(records[2].reverse, '3');
    EXPECT_EQ(records[2].volume, 3);
    EXPECT_EQ(records[2].closed, 2);
    // Zero says that no open was sent, which is the expected state after a close that ended short.
    EXPECT_EQ(records[2].openRef, 0);
    EXPECT_EQ(records[2].result, kFailed);
    EXPECT_EQ(records[2].message, L"反手未完成：平仓成交2手（共3手），未开新仓。原因:已撤单");
    EXPECT_TRUE(records[1].closeRefs.empty());
    EXPECT_EQ(records[1].result, kFailed);
    EXPECT_EQ(records[0].closeRefs, std::vector<int>{3});
    EXPECT_EQ(records[0].reverse, '2');
    EXPECT_EQ(records[0].result, kWorking) << "its close is still working";
    EXPECT_TRUE(records[0].message.IsEmpty());
    // The close of 4 lots is filled, so the look sends the open as order 4. It has no state yet,
    // hence opened is 0 while openRef is already set.
    session.states[3] = Done(4, 4);
    Backhand()->FollowRequests();
    Backhand()->RequestBackHandSelect("select-a", 0, 1);
    ASSERT_EQ(Backhand()->GetSelectedRecords().size(), 1u);
    EXPECT_EQ(Backhand()->GetSelectedRecords()[0].closed, 4);
    EXPECT_EQ(Backhand()->GetSelectedRecords()[0].openRef, 4);
    EXPECT_EQ(Backhand()->GetSelectedRecords()[0].opened, 0);
    EXPECT_EQ(Backhand()->GetSelectedRecords()[0].result, kWorking) << "its open is still working";
    session.states[4] = Working(1, 4);
    // Moves the clock by exactly the delay after which a stage still working is told, so the
    // record now has a message as well as the 1 lot traded.
    g_now += FUTURES::BackHandInterface::kWorkingNoticeMilliseconds;
    Backhand()->FollowRequests();
    Backhand()->RequestBackHandSelect("select-a", 0, 1);
    EXPECT_EQ(Backhand()->GetSelectedRecords()[0].opened, 1);
    EXPECT_EQ(Backhand()->GetSelectedRecords()[0].message, L"反手进行中：平仓已成交4手，反向开仓4手的委托尚未成交");
    session.states[4] = Done(4, 4);
    Backhand()->FollowRequests();
    Backhand()->RequestBackHandSelect("select-a", 0, 1);
    EXPECT_EQ(Backhand()->GetSelectedRecords()[0].opened, 4);
    EXPECT_EQ(Backhand()->GetSelectedRecords()[0].result, kDone);
}

// Direction '2' is priced as a buyer and '3' as a seller. By kind the price is the other side's
// best (0), the own side's best (1), the limit in that direction (2), one tick beyond the other
// side (3) or the last price (4); an unknown kind such as 9 gives 0.
TEST(ReversePriceTest, PricesByKindAndDirection) {
    QuoteStockInfo quote;
    quote.code = MarketCode(113, "cu2702");
    quote.bidPrice1 = 86000;
    quote.askPrice1 = 86010;
    quote.lastPrice = 86005;
    quote.upperLimitPrice = 92000;
    quote.lowerLimitPrice = 80000;
    struct Case {
        char direction;
        int kind;
        double price;
    };
    // cu moves by 10: the over price is one tick beyond the counterparty.
    const Case table[] = {{'2', 0, 86010}, {'3', 0, 86000}, {'2', 1, 86000}, {'3', 1, 86010}, {'2', 2, 92000},
                          {'3', 2, 80000}, {'2', 3, 86020}, {'3', 3, 85990}, {'2', 4, 86005}, {'3', 9, 0}};
    for (const Case& c : table) {
        SCOPED_TRACE(::testing::Message()
                     << "direction " << static_cast<int>(c.direction) << " kind " << c.kind << " price " << c.price);
        EXPECT_DOUBLE_EQ(FUTURES::GetReverseOrderPrice(quote, c.direction, c.kind), c.price)
            << c.direction << " " << c.kind;
    }
    // Without an ask there is nothing to add the tick to, so kind 3 must give 0 and not a bare 10.
    // The contract still counts as dealing because its last price is set; once that is 0 too, it
    // does not.
    quote.askPrice1 = 0;
    EXPECT_EQ(FUTURES::GetReverseOrderPrice(quote, '2', 3), 0.0);
    EXPECT_TRUE(FUTURES::IsCodeDeal(quote));
    quote.lastPrice = 0;
    EXPECT_FALSE(FUTURES::IsCodeDeal(quote));
    // The float lies slightly below 3456.2, and rounding to the nearest multiple of 0.2 removes
    // the difference.
    EXPECT_DOUBLE_EQ(FUTURES::RoundToTick(3456.1999f, 0.2), 3456.2);
}

TEST(PositionListSettingsTest, ColumnsMoveAndStayForTheRun) {
    CPositionListSetData* settings = CPositionListSetData::GetInstance();
    std::vector<TRADE_POSTION_LIST_COL_ITEM> columns;
    // Stops here on another count, because the loop below indexes 18 columns.
    ASSERT_EQ(CPositionListSetData::GetPositionList(0, columns), 18);
    for (int id = 0; id < 18; ++id) {
        SCOPED_TRACE(::testing::Message() << "id " << id);
        EXPECT_EQ(columns[static_cast<size_t>(id)].nId, id);
    }
    // Despite its name this moves a column and does not exchange two: 5 takes the place of 2, and
    // 2 shifts on to index 3, where an exchange would have sent it to index 5.
    EXPECT_TRUE(CPositionListSetData::SwapPositionListCol(columns[5], columns[2], 0));
    std::vector<TRADE_POSTION_LIST_COL_ITEM> moved;
    CPositionListSetData::GetPositionList(0, moved);
    EXPECT_EQ(moved[2].nId, 5);
    EXPECT_EQ(moved[3].nId, 2);
    // List 1 has no columns and answers 0, unlike list 0.
    EXPECT_EQ(CPositionListSetData::GetPositionList(1, moved), 0);
    // The settings are shared by the whole run, so the default order is put back for the tests
    // that follow.
    settings->SetColumns(0, CPositionListSetData::DefaultColumns());
}
