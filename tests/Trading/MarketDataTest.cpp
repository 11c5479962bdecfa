/*
 * Checks the market data side of the trading manager: how a code list is cut into subscription
 * batches, what a login sends again, and what the callbacks write to the trace. Manager, handler
 * and recording interface are chained, so a call on m_manager ends up in m_api.calls, while a
 * callback on m_handler ends up in the captured text or back in the manager. MdCodeList lives
 * outside the fixture and holds the codes last subscribed; it is therefore cleared around each
 * test. Tests whose login or quote callback must reach the manager install it first with
 * ScopedInstance.
 */
#include "ErrorRecord.h"
#include "QuoteRecord.h"
#include "TraceCapture.h"
#include "TradingTesting.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <regex>

namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Builds distinct codes joined by semicolons without a trailing one: Codes(2) gives
// "c10000;c10001". They must differ, because repeated codes are dropped before the batches are cut
// and the expected counts would no longer hold.
std::string Codes(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        text += (i ? ";c" : "c") + std::to_string(10000 + i);
    }
    return text;
}

class MarketDataTest : public TraceCapture {
protected:
    // The base class starts first. The list is emptied before the handler is attached, so codes
    // left by an earlier test cannot take part in this one.
    void SetUp() override {
        TraceCapture::SetUp();
        MdCodeList.clear();
        m_manager.AttachMdHandler(&m_handler);
    }
    void TearDown() override {
        // Members are destroyed in reverse order, so m_handler goes before m_manager; the manager
        // has to drop the pointer while the handler still exists.
        m_manager.AttachMdHandler(nullptr);
        MdCodeList.clear();
        TraceCapture::TearDown();
    }

    TradingProbe m_manager;
    RecordingMdApi m_api;
    // Takes the address of m_api, so it has to stay declared after it.
    CMdHandler m_handler{&m_api};
};

struct BatchCase {
    const char* name;
    std::string codes;
    int result;
    // Number of codes in each SubscribeMarketData call, in calling order. An empty vector means
    // that no call is made at all, which differs from {0}, a single call with no codes.
    std::vector<int> counts;
    // Expected trace lines without line ends; the test converts them to GBK and adds "\r\n".
    std::vector<std::wstring> lines;
};

class SubscriptionBatchTest : public MarketDataTest, public ::testing::WithParamInterface<BatchCase> {};

TEST_P(SubscriptionBatchTest, CallsAndLines) {
    const BatchCase& c = GetParam();
    m_api.result = c.result;
    // With no call there is no result to pass on, so the manager returns 0. NothingToAsk sets the
    // interface result to -1 to tell the two apart.
    EXPECT_EQ(m_manager.SubscribeCodes(c.codes), c.counts.empty() ? 0 : c.result);
    EXPECT_THAT(m_api.Counts("SubscribeMarketData"), ElementsAreArray(c.counts));
    std::string expected;
    for (const std::wstring& line : c.lines) {
        expected += Gbk(line.c_str()) + "\r\n";
    }
    // Compares the whole trace, so an extra line fails the test as well as a missing one.
    EXPECT_EQ(Written(), expected);
}

// A full batch holds 500 codes and is traced as request 1; the rest is traced as request 2. Thus
// 1234 codes give 500, 500 and 234. The rest goes out even when it is empty: exactly 500 codes
// give calls of 500 and 0. A refusal does not stop the remaining batches, as 501 codes refused
// with -2 still make two calls.
INSTANTIATE_TEST_SUITE_P(
    Batches, SubscriptionBatchTest,
    ::testing::Values(
        BatchCase{"RepeatedCodeOnce", "rb2705;m2705;rb2705", 0, {2}, {L"订阅行情请求2......发送成功"}},
        BatchCase{"FullBatchThenEmptyRest",
                  Codes(500),
                  0,
                  {500, 0},
                  {L"订阅行情请求1......发送成功", L"订阅行情请求2......发送成功"}},
        BatchCase{"TwoFullBatchesAndRest",
                  Codes(1234),
                  0,
                  {500, 500, 234},
                  {L"订阅行情请求1......发送成功", L"订阅行情请求1......发送成功", L"订阅行情请求2......发送成功"}},
        BatchCase{"Refused", "rb2705", -3, {1}, {L"订阅行情请求2......发送失败，错误序号=[-3]"}},
        BatchCase{"RefusedBatches",
                  Codes(501),
                  -2,
                  {500, 1},
                  {L"订阅行情请求1......发送失败，错误序号=[-2]", L"订阅行情请求2......发送失败，错误序号=[-2]"}},
        BatchCase{"NothingToAsk", "", -1, {}, {}}),
    [](const ::testing::TestParamInfo<BatchCase>& info) { return info.param.name; });

// The second m2705 is dropped and the first keeps its place. Each subscription replaces the list
// rather than adding to it, so an empty string clears it.
TEST_F(MarketDataTest, SubscriptionKeepsFirstOccurrenceOrder) {
    m_manager.SubscribeCodes("m2705;rb2705;m2705;i2705");
    EXPECT_THAT(MdCodeList, ElementsAre("m2705", "rb2705", "i2705"));
    EXPECT_THAT(m_api.calls.back().codes, ElementsAre("m2705", "rb2705", "i2705"));
    m_manager.SubscribeCodes("");
    EXPECT_THAT(MdCodeList, IsEmpty());
}

// An empty argument means the codes of the latest subscription; a code given explicitly goes out
// alone.
TEST_F(MarketDataTest, UnsubscriptionWithoutCodesRepeatsTheLatestRequest) {
    m_manager.SubscribeCodes("rb2705;m2705");
    EXPECT_EQ(m_manager.UnsubscribeCodes(""), 0);
    EXPECT_THAT(m_api.calls.back().method, "UnSubscribeMarketData");
    EXPECT_THAT(m_api.calls.back().codes, ElementsAre("rb2705", "m2705"));
    m_manager.UnsubscribeCodes("i2705");
    EXPECT_THAT(m_api.calls.back().codes, ElementsAre("i2705"));
    EXPECT_THAT(Written(), HasSubstr(Gbk(L"退订行情请求2......发送成功\r\n")));

    // Once the list is empty, the fallback has nothing to offer: no call is made and the result is
    // 0.
    m_manager.SubscribeCodes("");
    m_api.calls.clear();
    EXPECT_EQ(m_manager.UnsubscribeCodes(""), 0);
    EXPECT_THAT(m_api.calls, IsEmpty());
}

// Without a handler a subscription reports kNoMarketDataSession but still replaces the list, here
// {"rb2705"} by the two new codes. An unsubscription returns 0 and leaves the list as it is.
TEST_F(MarketDataTest, WithoutHandlerNothingIsAskedAndTheSubscriptionFails) {
    m_manager.AttachMdHandler(nullptr);
    MdCodeList = {"rb2705"};
    EXPECT_EQ(m_manager.SubscribeCodes("m2705;i2705"), CCtpTradeDataMgr::kNoMarketDataSession);
    EXPECT_THAT(MdCodeList, ElementsAre("m2705", "i2705"));
    EXPECT_EQ(m_manager.UnsubscribeCodes(""), 0);
    EXPECT_THAT(MdCodeList, ElementsAre("m2705", "i2705"));
    EXPECT_EQ(m_manager.SubscribeCodes(""), 0) << "nothing asked, nothing failed";
    EXPECT_THAT(m_api.calls, IsEmpty());
}

TEST_F(MarketDataTest, CodesAskedForWithoutASessionGoOutAtItsLogin) {
    // The handler was built with the interface alone and its callbacks take no manager, so the one
    // under test has to be the current instance.
    const ScopedInstance instance(m_manager);
    m_manager.AttachMdHandler(nullptr);
    EXPECT_NE(m_manager.SubscribeCodes("rb2705;m2705"), 0);
    m_manager.AttachMdHandler(&m_handler);
    CThostFtdcRspInfoField ok = {};
    // The null login record must not keep the stored codes from going out; the result record with
    // error 0 decides.
    m_handler.OnRspUserLogin(nullptr, &ok, 2, true);
    ASSERT_EQ(m_api.calls.size(), 1u);
    EXPECT_EQ(m_api.calls[0].method, "SubscribeMarketData");
    EXPECT_THAT(m_api.calls[0].codes, ElementsAre("rb2705", "m2705"));
}

TEST_F(MarketDataTest, FrontConnectedLogsInWithTheIdentity) {
    const ScopedIdentity identity("9999", "000001", "000001");
    m_api.result = 0;
    m_handler.OnFrontConnected();
    EXPECT_EQ(FieldText(m_api.login.BrokerID), "9999");
    EXPECT_EQ(FieldText(m_api.login.UserID), "000001");
    EXPECT_EQ(FieldText(m_api.login.Password), "secret");
    EXPECT_EQ(m_api.loginRequestId, 2);
    EXPECT_EQ(Written(), Crlf({"<OnFrontConnected>", "</OnFrontConnected>", "\tlogin num = 0"}));
}

TEST_F(MarketDataTest, EveryLoginSubscribesTheLatestCodesAgain) {
    const ScopedInstance instance(m_manager);
    m_manager.SubscribeCodes("rb2705;m2705");
    m_api.calls.clear();
    CThostFtdcRspInfoField ok = {};
    m_handler.OnRspUserLogin(nullptr, &ok, 2, true);
    ASSERT_EQ(m_api.calls.size(), 1u);
    EXPECT_THAT(m_api.calls[0].codes, ElementsAre("rb2705", "m2705"));

    // A login without a result record is a success too.
    m_handler.OnRspUserLogin(nullptr, nullptr, 2, true);
    // The calls were not cleared in between, so this counts one subscription for each of the two
    // logins.
    EXPECT_EQ(m_api.calls.size(), 2u);

    // Codes last unsubscribed are not asked for again.
    m_manager.UnsubscribeCodes("rb2705");
    // Only rb2705 was unsubscribed, yet the next login asks for nothing, so m2705 is not
    // subscribed again either.
    m_api.calls.clear();
    m_handler.OnRspUserLogin(nullptr, &ok, 2, true);
    EXPECT_THAT(m_api.calls, IsEmpty());
}

// A non-zero ErrorID makes the login a failure: the stored rb2705 is not sent, and the error text
// is kept for GetLastErrorText.
TEST_F(MarketDataTest, RefusedLoginIsReportedAndTheProgramGoesOn) {
    const ScopedInstance instance(m_manager);
    m_manager.SubscribeCodes("rb2705");
    m_api.calls.clear();
    CThostFtdcRspUserLoginField login = {};
    SetFieldText(login.TradingDay, "20260105");
    login.FrontID = 1;
    login.SessionID = 9;
    CThostFtdcRspInfoField refused = ErrorRecord(3, Gbk(L"不合法的登录"));
    // Written() returns everything captured so far, so its length is remembered to cut off the
    // subscription's own line.
    const std::string before = Written();
    m_handler.OnRspUserLogin(&login, &refused, 2, true);

    const std::string lines = Written().substr(before.size());
    EXPECT_THAT(lines, HasSubstr("<OnRspUserLogin>\r\n\tTradingDay [20260105]\r\n\tLoginTime []\r\n"));
    EXPECT_THAT(lines, HasSubstr("\tFrontID [1]\r\n\tSessionID [9]\r\n\tErrorMsg [" + Gbk(L"不合法的登录") +
                                 "]\r\n\tErrorID [3]\r\n\tnRequestID [2]\r\n\tbIsLast [1]\r\n</OnRspUserLogin>\r\n"));
    // The failure line follows the closing tag and ends without a line break, which is why the
    // comparison stops right after the chain value.
    EXPECT_TRUE(
        lines.ends_with("\tFailed to login, errorcode=3 errormsg=" + Gbk(L"不合法的登录") + " requestid=2 chain = 1"));
    std::string error;
    m_manager.GetLastErrorText(error);
    EXPECT_FALSE(error.empty());
    EXPECT_THAT(m_api.calls, IsEmpty());
}

TEST_F(MarketDataTest, QuoteIsStoredAndTraced) {
    const ScopedInstance instance(m_manager);
    QuoteRecord quote = QuoteRecord("rb2705", 3500).Exchange("SHFE").Updated("20260105", "09:30:00", 500).Volume(12);
    CThostFtdcDepthMarketDataField record = quote;
    m_handler.OnRtnDepthMarketData(&record);
    // The second record differs from the first in its last price alone, so reading 3501 shows that
    // the later quote replaces the stored one.
    record = quote.Last(3501);
    m_handler.OnRtnDepthMarketData(&record);
    EXPECT_EQ(m_manager.GetLastPrice("rb2705"), 3501);

    const std::string written = Written();
    // The line opens with a clock time that changes from run to run, so it is matched by pattern.
    // The text after it is fixed.
    EXPECT_TRUE(std::regex_search(
        written, std::regex("^\\d\\d:\\d\\d:\\d\\d\\.\\d{3}\t<OnRtnDepthMarketData>\tTradingDay \\[20260105\\]\r\n"
                            "\tInstrumentID \\[rb2705\\]\tExchangeID \\[SHFE\\]\tExchangeInstID \\[\\]\r\n"
                            "\tUpdateTime \\[09:30:00\\]\tActionDay \\[\\]\r\n"
                            "\tVolume \\[12\\]\r\n\tUpdateMillisec \\[500\\]\tBidVolume1 \\[0\\]\r\n")));
    // Prices are written with eight decimals and volumes as whole numbers; 3500 comes from the
    // first of the two quotes.
    EXPECT_THAT(written, HasSubstr("\tAskVolume5 [0]\r\n\tLastPrice [3500.00000000]\r\n"));
    EXPECT_THAT(written, HasSubstr("\tAskPrice5 [0.00000000]\r\n\tAveragePrice [0.00000000]\r\n"
                                   "</OnRtnDepthMarketData>\r\n"));
}

TEST_F(MarketDataTest, CallbacksWriteTheirOwnLines) {
    CThostFtdcSpecificInstrumentField instrument = {};
    SetFieldText(instrument.InstrumentID, "rb2705");
    CThostFtdcRspInfoField ok = {};
    m_handler.OnFrontDisconnected(4097);
    m_handler.OnHeartBeatWarning(30);
    m_handler.OnRspSubMarketData(&instrument, &ok, 0, true);
    // Null records leave out their fields, while the request number and the last flag are still
    // written.
    m_handler.OnRspUnSubMarketData(nullptr, nullptr, 0, false);
    m_handler.OnRtnDepthMarketData(nullptr);
    CThostFtdcForQuoteRspField forQuote = {};
    SetFieldText(forQuote.InstrumentID, "rb2705");
    m_handler.OnRtnForQuoteRsp(&forQuote);

    const std::string written = Written();
    EXPECT_TRUE(written.starts_with(
        Crlf({"<OnFrontDisconnected>", "\tnReason= = [4097]</OnFrontDisconnected>", "<OnHeartBeatWarning>",
              "\tnTimeLapse [30]", "</OnHeartBeatWarning>", "<OnRspSubMarketData>", "\tInstrumentID [rb2705]",
              "\tErrorMsg []", "\tErrorID [0]", "\tnRequestID [0]", "\tbIsLast [1]", "</OnRspSubMarketData>",
              "<OnRspUnSubMarketData>", "\tnRequestID [0]", "\tbIsLast [0]", "</OnRspUnSubMarketData>"})));
    // The check above stops before the quote's line and this one resumes at its tab, so whatever
    // precedes that tab is not compared. A null quote gives an empty element on one line.
    EXPECT_TRUE(written.ends_with(
        "\t<OnRtnDepthMarketData></OnRtnDepthMarketData>\r\n" +
        Crlf({"<OnRtnForQuoteRsp>", "\tTradingDay []", "\tInstrumentID [rb2705]", "\tForQuoteSysID []",
              "\tForQuoteTime []", "\tActionDay []", "\tExchangeID []", "</OnRtnForQuoteRsp>"})));
}

} // namespace
