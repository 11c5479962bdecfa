#include "TraceBlock.h"
#include "ErrorRecord.h"
#include "TraceCapture.h"

#include <cfloat>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <set>
#include <string>

namespace {

using namespace std::string_literals;
using namespace std::string_view_literals;

// "成功" and "交易所公告" in code page 936.
constexpr char kGbkSuccess[] = "\xB3\xC9\xB9\xA6";
constexpr char kGbkNotice[] = "\xBD\xBB\xD2\xD7\xCB\xF9\xB9\xAB\xB8\xE6";

template <std::size_t N> void Set(char (&field)[N], const char* text) {
    std::strncpy(field, text, N);
}

using TraceBlockTest = TraceCapture;

TEST_F(TraceBlockTest, RequestWritesTextsBeforeCharactersAndAZeroCharacterAsAZeroByte) {
    CThostFtdcQryTradingAccountField query = {};
    Set(query.BrokerID, "9999");
    Set(query.InvestorID, "000001");
    Set(query.CurrencyID, "CNY");
    Set(query.AccountID, "000001");
    TraceRequestBlock("ReqQryTradingAccount", &query, 3);
    EXPECT_EQ(Written(),
              Crlf({"<ReqQryTradingAccount>", "\tBrokerID [9999]", "\tInvestorID [000001]", "\tCurrencyID [CNY]",
                    "\tAccountID [000001]", "\tBizType [\0]"sv, "\tnRequestID [3]", "</ReqQryTradingAccount>"}));
}

TEST_F(TraceBlockTest, InterleavedKindsGoTextsThenIntegersThenCharacters) {
    CThostFtdcQryMaxOrderVolumeField query = {};
    Set(query.BrokerID, "9999");
    Set(query.InvestorID, "000001");
    query.Direction = '0';
    query.OffsetFlag = '1';
    query.HedgeFlag = '1';
    query.MaxVolume = -7;
    Set(query.ExchangeID, "SHFE");
    Set(query.InstrumentID, "rb2410");
    TraceRequestBlock("ReqQryMaxOrderVolume", &query, 12);
    EXPECT_EQ(Written(), Crlf({"<ReqQryMaxOrderVolume>", "\tBrokerID [9999]", "\tInvestorID [000001]", "\treserve1 []",
                               "\tExchangeID [SHFE]", "\tInvestUnitID []", "\tInstrumentID [rb2410]",
                               "\tMaxVolume [-7]", "\tDirection [0]", "\tOffsetFlag [1]", "\tHedgeFlag [1]",
                               "\tnRequestID [12]", "</ReqQryMaxOrderVolume>"}));
}

TEST_F(TraceBlockTest, MaskedFieldsShowSixAsterisksEvenWhenEmpty) {
    CThostFtdcReqUserLoginField login = {};
    Set(login.TradingDay, "20240102");
    Set(login.BrokerID, "9999");
    Set(login.UserID, "000001");
    Set(login.UserProductInfo, "KVW 1.0.0");
    Set(login.MacAddress, "00-16-3E-12-34-56");
    Set(login.OneTimePassword, "123456");
    Set(login.ClientIPAddress, "192.168.1.20");
    login.ClientIPPort = 50123;
    TraceRequestBlock("ReqUserLogin", &login, 1);
    EXPECT_EQ(Written(), Crlf({"<ReqUserLogin>", "\tTradingDay [20240102]", "\tBrokerID [9999]", "\tUserID [000001]",
                               "\tPassword [******]", "\tUserProductInfo [KVW 1.0.0]", "\tInterfaceProductInfo []",
                               "\tProtocolInfo []", "\tMacAddress [******]", "\tOneTimePassword [******]",
                               "\treserve1 []", "\tLoginRemark []", "\tClientIPAddress [******]",
                               "\tClientIPPort [50123]", "\tnRequestID [1]", "</ReqUserLogin>"}));
}

TEST_F(TraceBlockTest, NullRequestRecordLeavesOnlyTheRequestId) {
    TraceRequestBlock("ReqUserLogin", static_cast<CThostFtdcReqUserLoginField*>(nullptr), 7);
    EXPECT_EQ(Written(), Crlf({"<ReqUserLogin>", "\tnRequestID [7]", "</ReqUserLogin>"}));
}

TEST_F(TraceBlockTest, ResponseWithoutResultRecordGoesFromFieldsToRequestIdAndIsLast) {
    CThostFtdcExchangeRateField rate = {};
    Set(rate.BrokerID, "9999");
    Set(rate.FromCurrencyID, "USD");
    rate.FromCurrencyUnit = 1.5;
    Set(rate.ToCurrencyID, "CNY");
    rate.ExchangeRate = 7.1234;
    TraceResponseBlock("OnRspQryExchangeRate", &rate, nullptr, 21, true);
    EXPECT_EQ(Written(), Crlf({"<OnRspQryExchangeRate>", "\tBrokerID [9999]", "\tFromCurrencyID [USD]",
                               "\tToCurrencyID [CNY]", "\tFromCurrencyUnit [1.50000000]", "\tExchangeRate [7.12340000]",
                               "\tnRequestID [21]", "\tbIsLast [1]", "</OnRspQryExchangeRate>"}));
}

TEST_F(TraceBlockTest, TradingNoticesPutSequenceSeriesLast) {
    CThostFtdcRspInfoField info = ErrorRecord(0, kGbkSuccess);
    CThostFtdcTradingNoticeField notice = {};
    Set(notice.BrokerID, "9999");
    notice.InvestorRange = '1';
    notice.SequenceSeries = -2;
    Set(notice.SendTime, "09:00:00");
    notice.SequenceNo = 4;
    Set(notice.FieldContent, kGbkNotice);
    TraceResponseBlock("OnRspQryTradingNotice", &notice, &info, 8, false);

    CThostFtdcTradingNoticeInfoField pushed = {};
    Set(pushed.BrokerID, "9999");
    Set(pushed.InvestorID, "000001");
    Set(pushed.FieldContent, kGbkNotice);
    pushed.SequenceSeries = 32767;
    pushed.SequenceNo = 5;
    TraceRecordBlock("OnRtnTradingNotice", &pushed);

    const std::string content = "\tFieldContent ["s + kGbkNotice + "]";
    EXPECT_EQ(Written(), Crlf({"<OnRspQryTradingNotice>",
                               "\tBrokerID [9999]",
                               "\tInvestorID []",
                               "\tUserID []",
                               "\tSendTime [09:00:00]",
                               content,
                               "\tInvestUnitID []",
                               "\tSequenceNo [4]",
                               "\tInvestorRange [1]",
                               "\tSequenceSeries [-2]",
                               "\tErrorMsg ["s + kGbkSuccess + "]",
                               "\tErrorID [0]",
                               "\tnRequestID [8]",
                               "\tbIsLast [0]",
                               "</OnRspQryTradingNotice>",
                               "<OnRtnTradingNotice>",
                               "\tBrokerID [9999]",
                               "\tInvestorID [000001]",
                               "\tSendTime []",
                               content,
                               "\tInvestUnitID []",
                               "\tSequenceNo [5]",
                               "\tSequenceSeries [32767]",
                               "</OnRtnTradingNotice>"}));
}

TEST_F(TraceBlockTest, TextIsTheFieldsBytesUnescapedAndNeverBeyondItsEnd) {
    CThostFtdcExchangeRateField rate = {};
    Set(rate.BrokerID, "a]\nb");
    std::memcpy(rate.FromCurrencyID, "USDX", sizeof rate.FromCurrencyID);
    TraceRecordBlock("OnRtnRate", &rate);
    EXPECT_EQ(Written(), Crlf({"<OnRtnRate>", "\tBrokerID [a]", "b]", "\tFromCurrencyID [USDX]", "\tToCurrencyID []",
                               "\tFromCurrencyUnit [0.00000000]", "\tExchangeRate [0.00000000]", "</OnRtnRate>"}));
}

TEST_F(TraceBlockTest, SettlementStatementContentIsMaskedOtherContentIsNot) {
    CThostFtdcSettlementInfoField statement = {};
    Set(statement.TradingDay, "20240102");
    statement.SettlementID = 1;
    Set(statement.BrokerID, "9999");
    Set(statement.InvestorID, "000001");
    Set(statement.Content, "Client Name: ZHANG SAN  Account: 000001  Balance: 1000000.00");
    Set(statement.CurrencyID, "CNY");
    TraceResponseBlock("OnRspQrySettlementInfo", &statement, nullptr, 2, false);
    statement.Content[0] = 0;
    TraceRecordBlock("Empty", &statement);
    CThostFtdcNoticeField notice = {};
    Set(notice.Content, kGbkNotice);
    TraceRecordBlock("OnRspQryNotice", &notice);

    EXPECT_EQ(Written(), Crlf({"<OnRspQrySettlementInfo>",
                               "\tTradingDay [20240102]",
                               "\tBrokerID [9999]",
                               "\tInvestorID [000001]",
                               "\tContent [******]",
                               "\tAccountID []",
                               "\tCurrencyID [CNY]",
                               "\tSettlementID [1]",
                               "\tSequenceNo [0]",
                               "\tnRequestID [2]",
                               "\tbIsLast [0]",
                               "</OnRspQrySettlementInfo>",
                               "<Empty>",
                               "\tTradingDay [20240102]",
                               "\tBrokerID [9999]",
                               "\tInvestorID [000001]",
                               "\tContent [******]",
                               "\tAccountID []",
                               "\tCurrencyID [CNY]",
                               "\tSettlementID [1]",
                               "\tSequenceNo [0]",
                               "</Empty>",
                               "<OnRspQryNotice>",
                               "\tBrokerID []",
                               "\tContent ["s + kGbkNotice + "]",
                               "\tSequenceLabel []",
                               "</OnRspQryNotice>"}));
}

TEST_F(TraceBlockTest, BlockShapesWithoutRecords) {
    CThostFtdcRspInfoField info = ErrorRecord(31, "CTP:no money");
    const struct {
        const char* name;
        std::function<void()> write;
        std::string expected;
    } cases[] = {
        {"connected", [] { TraceBlock("OnFrontConnected"); }, Crlf({"<OnFrontConnected>", "</OnFrontConnected>"})},
        {"disconnected", [] { TraceBlock("OnFrontDisconnected", "nReason", 0x1001); },
         Crlf({"<OnFrontDisconnected>", "\tnReason [4097]", "</OnFrontDisconnected>"})},
        {"heartbeat", [] { TraceBlock("OnHeartBeatWarning", "nTimeLapse", 30); },
         Crlf({"<OnHeartBeatWarning>", "\tnTimeLapse [30]", "</OnHeartBeatWarning>"})},
        {"front", [] { TraceBlock("RegisterFront", "pszFrontAddress", "tcp://127.0.0.1:41205"); },
         Crlf({"<RegisterFront>", "\tpszFrontAddress [tcp://127.0.0.1:41205]", "</RegisterFront>"})},
        {"error without result", [] { TraceResponseBlock("OnRspError", nullptr, 5, true); },
         Crlf({"<OnRspError>", "\tnRequestID [5]", "\tbIsLast [1]", "</OnRspError>"})},
        {"error with result", [&info] { TraceResponseBlock("OnRspError", &info, 5, false); },
         Crlf({"<OnRspError>", "\tErrorMsg [CTP:no money]", "\tErrorID [31]", "\tnRequestID [5]", "\tbIsLast [0]",
               "</OnRspError>"})},
        {"response with nothing",
         [] {
             TraceResponseBlock("OnRspUserLogin", static_cast<CThostFtdcRspUserLoginField*>(nullptr), nullptr, 9, true);
         },
         Crlf({"<OnRspUserLogin>", "\tnRequestID [9]", "\tbIsLast [1]", "</OnRspUserLogin>"})},
        {"error return without record",
         [&info] {
             TraceErrorReturnBlock("OnErrRtnOrderInsert", static_cast<CThostFtdcInputOrderField*>(nullptr), &info);
         },
         Crlf({"<OnErrRtnOrderInsert>", "\tErrorMsg [CTP:no money]", "\tErrorID [31]", "</OnErrRtnOrderInsert>"})},
        {"return without record", [] { TraceRecordBlock("OnRtnOrder", static_cast<CThostFtdcOrderField*>(nullptr)); },
         Crlf({"<OnRtnOrder>", "</OnRtnOrder>"})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t before = Written().size();
        c.write();
        EXPECT_EQ(Written().substr(before), c.expected);
    }
}

TEST_F(TraceBlockTest, DoublesHaveEightDecimalsAndEveryExactDigit) {
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {1.5, "1.50000000"},
        {0.0, "0.00000000"},
        {-0.0, "-0.00000000"},
        {-2.25, "-2.25000000"},
        {0.1, "0.10000000"},
        {1e-9, "0.00000000"},
        {3512.2, "3512.20000000"},
        {1e23, "99999999999999991611392.00000000"},
        // CTP's "no value" in prices.
        {DBL_MAX,
         "17976931348623157081452742373170435679807056752584499659891747680315726078002853876058955863276687817"
         "15404589535143824642343213268894641827684675467035375169860499105765512820762454900903893289440758685"
         "08455133942304583236903222948165808559332123348274797826204144723168738177180919299881250404026184124"
         "858368.00000000"},
        // An exact tie rounds to even, as the Windows runtime does since Windows 10 2004.
        {0.001953125, "0.00195312"},
        {std::numeric_limits<double>::infinity(), "inf"},
        {-std::numeric_limits<double>::infinity(), "-inf"},
        {std::numeric_limits<double>::quiet_NaN(), "nan"},
        {-std::numeric_limits<double>::quiet_NaN(), "-nan(ind)"},
        {std::numeric_limits<double>::signaling_NaN(), "nan(snan)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        CThostFtdcExchangeRateField rate = {};
        rate.ExchangeRate = c.value;
        const std::size_t before = Written().size();
        TraceFields(&rate);
        const std::string lines = Written().substr(before);
        const std::string expected = "\tExchangeRate ["s + c.text + "]\r\n";
        ASSERT_GE(lines.size(), expected.size());
        EXPECT_EQ(lines.substr(lines.size() - expected.size()), expected);
    }
}

TEST(TraceMaskTest, MaskedFieldsAreExactlyTheSecretsAndPersonalDataOfTheRecordTable) {
    const std::set<std::string> secrets = {"Password",        "OldPassword",      "NewPassword",  "BankPassWord",
                                           "NewBankPassWord", "OneTimePassword",  "OTPPassword",  "AuthCode",
                                           "Captcha",         "CaptchaInfo",      "Text",         "CurrentKey",
                                           "Token",           "ClientSystemInfo", "CustomerName", "LongCustomerName",
                                           "InvestorName",    "IdentifiedCardNo", "BankAccount",  "NewBankAccount",
                                           "BankNewAccount",  "BankSecuAcc",      "Address",      "Telephone",
                                           "Mobile",          "MobilePhone",      "Fax",          "EMail",
                                           "ZipCode",         "MacAddress",       "IPAddress",    "ClientIPAddress",
                                           "ClientPublicIP",  "DeviceID",         "Digest"};
    std::set<std::string> masked;
    std::set<std::string> maskedInOneRecord;
    for (auto kind = static_cast<int>(ctp::RecordKind::None) + 1; kind < static_cast<int>(ctp::RecordKind::Count);
         ++kind) {
        SCOPED_TRACE(::testing::Message() << "kind " << kind);
        const ctp::RecordInfo* record = ctp::FindRecord(static_cast<ctp::RecordKind>(kind));
        ASSERT_NE(record, nullptr);
        for (const ctp::FieldInfo& field : record->fields) {
            const bool everywhere = IsMaskedField(ctp::RecordKind::None, field.name);
            if (everywhere) {
                masked.insert(field.name);
            } else if (IsMaskedField(record->kind, field.name)) {
                maskedInOneRecord.insert(std::string(record->name) + "." + field.name);
            }
        }
    }
    EXPECT_EQ(masked, secrets);
    EXPECT_EQ(maskedInOneRecord, std::set<std::string>{"CThostFtdcSettlementInfoField.Content"});
    for (const char* clear : {"BrokerID", "UserID", "InvestorID", "AccountID", "AppID", "ErrorMsg"}) {
        SCOPED_TRACE(clear);
        EXPECT_FALSE(IsMaskedField(ctp::RecordKind::None, clear)) << clear;
    }
}

} // namespace
