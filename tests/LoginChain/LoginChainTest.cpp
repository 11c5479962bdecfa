/*
 * Sends logins, settlement confirmations, password changes and logouts through a probe manager
 * whose API records the requests instead of talking to a front. Each test acts on the probe, then
 * compares three things: the recorded request, the text added to the trace, and the identity or
 * session flags left behind. The value set in m_api.result plays the API's return code, so refused
 * requests are covered as well. The broker id and the login identity are process-wide, so a test
 * has to set or restore what it changes. The last two tests use no session and check how the
 * authentication settings are loaded.
 */
#include "LoginTesting.h"

#include "CTradeServerManager.h"
#include "CtpAuthSettings.h"
#include "CtpLoginIdentity.h"
#include "TextHelpers.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

class LoginChainTest : public SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        // The broker id lives in a singleton that outlives the test. Without this copy and its
        // return in TearDown, a test that switches brokers would change the requests expected by
        // the tests after it.
        m_savedBroker = CTradeServerManager::GetInstance()->m_strBrokerId;
    }
    void TearDown() override {
        CTradeServerManager::GetInstance()->m_strBrokerId = m_savedBroker;
        SessionTest::TearDown();
    }

    std::string m_savedBroker;
};

// The broker decides the authentication data; the values sent always follow the broker of this login.
TEST_F(LoginChainTest, TheBrokerChoosesTheAuthenticationData) {
    struct Case {
        const char* broker;
        const char* appId;
        const char* authCode;
    };
    // 99999 starts with the digits of 9999 and still gets the other pair, so the whole id has to
    // match. The first row comes back at the end to show that the choice is made anew for each
    // login: a pair kept from the row before would fail there.
    const Case cases[] = {
        {"9999", "simnow_client_test", "0000000000000000"},
        {"99999", "KV_CTP_1.0", "KV8D3Q7W2X9C4N6B"},
        {"", "KV_CTP_1.0", "KV8D3Q7W2X9C4N6B"},
        {"0001", "KV_CTP_1.0", "KV8D3Q7W2X9C4N6B"},
        {"9999", "simnow_client_test", "0000000000000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.broker);
        CTradeServerManager::GetInstance()->m_strBrokerId = c.broker;
        // With the list emptied, Last can only find the request of this pass. The TraceSince call
        // drops what was written so far, so that the later one returns this login's lines alone.
        m_api.calls.clear();
        TraceSince();
        ASSERT_TRUE(m_probe->StartLogin("000001", "pass-word-1"));
        const auto request = m_api.Last<CThostFtdcReqAuthenticateField>("ReqAuthenticate");
        EXPECT_STREQ(request.BrokerID, c.broker);
        EXPECT_STREQ(request.UserID, "000001");
        EXPECT_STREQ(request.UserProductInfo, "KVW 1.0.0");
        EXPECT_STREQ(request.AppID, c.appId);
        EXPECT_STREQ(request.AuthCode, c.authCode);
        const CtpLoginIdentity identity = CtpLoginIdentity::Get();
        EXPECT_STREQ(identity.BrokerID, c.broker);
        EXPECT_STREQ(identity.UserID, "000001");
        EXPECT_STREQ(identity.InvestorID, "000001");
        EXPECT_STREQ(identity.Password, "pass-word-1");
        EXPECT_STREQ(identity.AppID, c.appId);
        // The code is in the request, never in the trace.
        const std::string written = TraceSince();
        EXPECT_EQ(written.find(c.authCode), std::string::npos);
        EXPECT_NE(written.find("\tAuthCode [******]\r\n"), std::string::npos);
        EXPECT_NE(written.find(std::string("\tAppID [") + c.appId + "]\r\n"), std::string::npos);
    }
}

TEST_F(LoginChainTest, LongTextsAreCutToTheirFields) {
    // The same 15 characters go to two fields. UserID has room for 15 and a terminator and keeps
    // them all, InvestorID has room for 12 and loses "345". The 40 letters just fill the password
    // field.
    ASSERT_TRUE(m_probe->StartLogin("123456789012345", std::string(40, 'p')));
    const CtpLoginIdentity identity = CtpLoginIdentity::Get();
    EXPECT_STREQ(identity.UserID, "123456789012345");
    EXPECT_STREQ(identity.InvestorID, "123456789012");
    EXPECT_EQ(std::string(identity.Password), std::string(40, 'p'));
}

TEST_F(LoginChainTest, ANewLoginClearsTheSessionBeforeItSends) {
    // Every flag of the last login is set, so that each one the new login leaves behind shows.
    m_probe->SetConfirmQueried(true);
    m_probe->SetSettlementConfirmed(true);
    m_probe->AppendSettlementText("old statement", true);
    // The false leaves this piece open, with more to come. If the login kept it, the text read at
    // the end would be "half of a statementnew" and not "new".
    m_probe->AppendSettlementText("half of a statement", false);
    ASSERT_TRUE(m_probe->IsSessionReady());
    // A refused send shows the order of steps: StartLogin returns false, yet the flags and the
    // statement are already gone, so they were cleared before the request went out.
    m_api.result = -2;
    EXPECT_FALSE(m_probe->StartLogin("000002", "pw"));
    EXPECT_FALSE(m_probe->IsSessionReady());
    EXPECT_FALSE(m_probe->IsConfirmQueried());
    EXPECT_FALSE(m_probe->IsSettlementConfirmed());
    EXPECT_FALSE(m_probe->IsSettlementTextReady());
    EXPECT_EQ(m_probe->GetSettlementText(), "");
    m_probe->AppendSettlementText("new", true);
    EXPECT_EQ(m_probe->GetSettlementText(), "new");
    // A refused request keeps the identity as it was set.
    EXPECT_STREQ(CtpLoginIdentity::Get().UserID, "000002");
}

TEST_F(LoginChainTest, WithoutATraderConnectionNothingIsSent) {
    m_probe->SetSettlementConfirmed(true);
    m_probe->AttachTradeHandler(nullptr);
    EXPECT_FALSE(m_probe->StartLogin("000001", "pw"));
    // Unlike a refused request, a missing connection is noticed before anything is cleared: the
    // session that was ready stays ready.
    EXPECT_TRUE(m_probe->IsSessionReady());
    m_probe->ConfirmSettlement();
    m_probe->ChangePassword("a", "b");
    m_probe->Logout();
    m_probe->RequestLogout();
    EXPECT_TRUE(m_api.calls.empty());
    EXPECT_EQ(Written(), "");
}

TEST_F(LoginChainTest, EachConfirmationPressSendsOneRequest) {
    // Zero is a request the API accepted, -3 one it refused. Both reach the API once, which makes
    // the count after the loop 2: a refusal is neither repeated nor does it block the next press.
    for (const int result : {0, -3}) {
        SCOPED_TRACE(::testing::Message() << "result " << result);
        m_api.result = result;
        m_probe->ConfirmSettlement();
        const auto request = m_api.Last<CThostFtdcSettlementInfoConfirmField>("ReqSettlementInfoConfirm");
        EXPECT_STREQ(request.BrokerID, "9999");
        EXPECT_STREQ(request.InvestorID, "000001");
        EXPECT_STREQ(request.ConfirmDate, "");
        const std::string written = TraceSince();
        const std::string line = result == 0 ? Gbk(L"请求确认结算单......发送成功") + "\r\n"
                                             : Gbk(L"请求确认结算单......发送失败，序号=[-3]") + "\r\n";
        // Only the end of the new trace text is compared, so the result has to be its last line,
        // whatever was written before it.
        EXPECT_EQ(written.substr(written.size() - line.size()), line);
    }
    EXPECT_EQ(m_api.Count("ReqSettlementInfoConfirm"), 2);
}

TEST_F(LoginChainTest, APasswordChangeSendsBothPasswordsAndKeepsTheLoginPassword) {
    for (const int result : {0, 7}) {
        SCOPED_TRACE(::testing::Message() << "result " << result);
        m_api.result = result;
        m_probe->ChangePassword("s3cret-pw", "n3w-secret");
        const auto request = m_api.Last<CThostFtdcUserPasswordUpdateField>("ReqUserPasswordUpdate");
        EXPECT_STREQ(request.BrokerID, "9999");
        EXPECT_STREQ(request.UserID, "000001");
        EXPECT_STREQ(request.OldPassword, "s3cret-pw");
        EXPECT_STREQ(request.NewPassword, "n3w-secret");
        const std::string written = TraceSince();
        // Fragments are searched instead of the whole passwords: "secret" finds the new one and
        // "s3cret" the old one, even if only a part of them was written.
        EXPECT_EQ(written.find("secret"), std::string::npos);
        EXPECT_EQ(written.find("s3cret"), std::string::npos);
        const std::string line = result == 0 ? Gbk(L"用户口令更新请求......发送成功") + "\r\n"
                                             : Gbk(L"用户口令更新请求......发送失败，序号=[7]") + "\r\n";
        EXPECT_EQ(written.substr(written.size() - line.size()), line);
    }
    // Even the accepted request, the pass with result 0, leaves the identity alone. Sending a
    // change does not make the new password the one of this login.
    EXPECT_STREQ(CtpLoginIdentity::Get().Password, "s3cret-pw");
}

TEST_F(LoginChainTest, LogoutSendsTheBrokerAndTheUserAndLeavesTheSessionAsItIs) {
    m_probe->SetSettlementConfirmed(true);
    m_probe->Logout();
    m_probe->RequestLogout();
    ASSERT_EQ(m_api.Count("ReqUserLogout"), 2);
    const auto request = m_api.Last<CThostFtdcUserLogoutField>("ReqUserLogout");
    EXPECT_STREQ(request.BrokerID, "9999");
    EXPECT_STREQ(request.UserID, "000001");
    EXPECT_TRUE(m_probe->IsSessionReady());
    // Both ways to log out draw their request ids from one sequence, so two calls in a row get
    // neighbouring numbers.
    EXPECT_EQ(m_api.calls[0].requestId + 1, m_api.calls[1].requestId);
}

TEST_F(LoginChainTest, TheConfirmedFlagStaysFalseAfterTheUsersConfirmation) {
    m_probe->SetConfirmQueried(true);
    m_probe->SetSettlementConfirmed(false);
    // Ready and confirmed are separate states. The user's confirmation makes the session ready and
    // queues the first queries, while the confirmed flag keeps the false it was given.
    m_probe->OnSettlementConfirmed();
    EXPECT_TRUE(m_probe->IsSessionReady());
    EXPECT_FALSE(m_probe->IsSettlementConfirmed());
    EXPECT_TRUE(m_probe->IsConfirmQueried());
    // A second confirmation answer queues nothing twice.
    m_probe->OnSettlementConfirmed();
    EXPECT_EQ(m_probe->Unfinished(), (std::vector<int>{CTP_QUERY_POSITION, CTP_QUERY_ORDER, CTP_QUERY_TRADE,
                                                       CTP_QUERY_TRADING_ACCOUNT, CTP_QUERY_INVESTOR}));
}

TEST(CtpAuthSettingsTest, AreReadFromTheirFileAndKeepTheAppIdsWithoutIt) {
    const std::string path = TempPath("auth_");
    if (FILE* file = std::fopen(path.c_str(), "w")) {
        // The second section leaves out its AppID on purpose: the default must stay in place for
        // that one key while the other three come from the file.
        std::fputs("[Production]\nAppID=APP_A\nAuthCode=ABCDEFGHIJKLMNOP\n[Simulation]\nAuthCode=1234567890123456\n",
                   file);
        std::fclose(file);
    }
    const CtpAuthSettings read = CtpAuthSettings::Load(GbkToWide(path));
    EXPECT_EQ(read.productionAppId, "APP_A");
    EXPECT_EQ(read.productionAuthCode, "ABCDEFGHIJKLMNOP");
    EXPECT_EQ(read.simulationAppId, "simnow_client_test");
    EXPECT_EQ(read.simulationAuthCode, "1234567890123456");
    std::remove(path.c_str());
    // With the file gone the app ids still have their defaults, but the codes are empty, since no
    // default stands in for them.
    const CtpAuthSettings missing = CtpAuthSettings::Load(GbkToWide(path));
    EXPECT_EQ(missing.productionAppId, "KV_CTP_1.0");
    EXPECT_EQ(missing.productionAuthCode, "");
    EXPECT_EQ(missing.simulationAuthCode, "");
}

// The shipped settings carry the pairs the simulated front accepts by default.
TEST(CtpAuthSettingsTest, TheShippedCodesHaveTheirForm) {
    const CtpAuthSettings& shipped = CtpAuthSettings::Get();
    EXPECT_EQ(shipped.productionAppId, "KV_CTP_1.0");
    EXPECT_EQ(shipped.simulationAppId, "simnow_client_test");
    // The sizes are asserted before the loops because an empty code would run through them without
    // a single check.
    ASSERT_EQ(shipped.productionAuthCode.size(), 16u);
    ASSERT_EQ(shipped.simulationAuthCode.size(), 16u);
    for (const char c : shipped.productionAuthCode) {
        SCOPED_TRACE(::testing::Message() << "c " << static_cast<int>(c));
        EXPECT_TRUE((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) << c;
    }
    for (const char c : shipped.simulationAuthCode) {
        SCOPED_TRACE(::testing::Message() << "c " << static_cast<int>(c));
        EXPECT_TRUE(c >= '0' && c <= '9') << c;
    }
}

} // namespace
