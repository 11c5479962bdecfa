/*
 * Walks a trader session through authentication, login, password change and logout, and checks the
 * error id and often the text of the answers. The order matters: a login is refused until the
 * session has authenticated, and requests are refused until it has logged in. Most tests run their
 * cases one after another on a single probe, so they also show that a refusal leaves the
 * connection usable. What a case changes, such as a password, is still in force for the cases
 * after it.
 */
#include "FrontHarness.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>

namespace {

class FrontLoginTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        SetEnvironmentVariableA("CTP_STANDIN_RECONNECT_MS", "100");
        SetEnvironmentVariableA("CTP_STANDIN_MAX_PER_SECOND", "100000");
    }

    // GoogleTest builds a new fixture object for every test, so password changes and failed logins
    // do not carry over. As a member, the front also outlives the probes, which are local to the
    // test bodies.
    InProcessFront front;
};

struct AuthCase {
    const char* appId;
    const char* authCode;
    const char* brokerId;
    int errorId;
};

TEST_F(FrontLoginTest, AuthenticationTakesOnlyTheConfiguredAppsAndCodes) {
    // The refused rows depart from an accepted one in the code, the app or the broker, so that
    // none of the three goes unchecked.
    const AuthCase cases[] = {
        {"simnow_client_test", "0000000000000000", "9999", 0},  {"KV_CTP_1.0", "KV8D3Q7W2X9C4N6B", "9999", 0},
        {"simnow_client_test", "0000000000000001", "9999", 63}, {"KV_CTP_1.0", "0000000000000000", "9999", 63},
        {"someone_else", "0000000000000000", "9999", 63},       {"simnow_client_test", "0000000000000000", "8888", 63},
    };
    TraderProbe probe(front.TradeAddress());
    ASSERT_TRUE(probe.WaitConnected());
    for (const AuthCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "appId " << c.appId << " authCode " << c.authCode << " brokerId "
                                          << c.brokerId << " errorId " << c.errorId);
        const Callback answer = probe.Authenticate(c.appId, c.authCode, c.brokerId);
        EXPECT_EQ(answer.errorId, c.errorId) << c.appId << " " << c.authCode << " " << c.brokerId;
        // A refusal carries a record as well as the error, and the record names the app that was
        // asked for.
        EXPECT_TRUE(answer.hasRecord && answer.hasInfo);
        EXPECT_STREQ(answer.As<CThostFtdcRspAuthenticateField>().AppID, c.appId);
        if (c.errorId == 63) {
            EXPECT_EQ(Utf8(answer.errorMsg), "CTP:客户端认证失败");
        }
    }
}

struct LoginCase {
    const char* user;
    const char* password;
    const char* brokerId;
    int errorId;
    const char* text;
};

TEST_F(FrontLoginTest, LoginRefusalsCarryTheCtpIdsAndTexts) {
    // A wrong password, an unknown user and a foreign broker get the same id and text, so the
    // answer does not tell which part was wrong. The two rows for 000002 show the order of the
    // checks: a bad password gives 3, and the demand for a new password, 140, comes only after the
    // right one.
    const LoginCase cases[] = {
        {"000001", "wrong", "9999", 3, "CTP:不合法的登录"},
        {"nobody", "123456", "9999", 3, "CTP:不合法的登录"},
        {"000001", "123456", "8888", 3, "CTP:不合法的登录"},
        {"000002", "bad", "9999", 3, "CTP:不合法的登录"},
        {"000002", "123456", "9999", 140, "CTP:首次登录必须修改密码，请修改密码后重新登录"},
    };
    TraderProbe probe(front.TradeAddress());
    ASSERT_TRUE(probe.WaitConnected());
    for (const LoginCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "user " << c.user << " brokerId " << c.brokerId << " errorId " << c.errorId
                                          << " text " << c.text);
        probe.user = c.user;
        // Authenticated afresh for the user of this row. Without it the login could fail with 64,
        // for the missing authentication, and hide the refusal under test.
        ASSERT_EQ(probe.Authenticate().errorId, 0);
        const Callback answer = probe.Login(c.user, c.password, c.brokerId);
        EXPECT_EQ(answer.errorId, c.errorId) << c.user << " " << c.password;
        EXPECT_EQ(Utf8(answer.errorMsg), c.text);
        EXPECT_TRUE(answer.hasRecord);
    }
}

TEST_F(FrontLoginTest, LoginAnswersTheSessionFigures) {
    TraderProbe probe(front.TradeAddress(1));
    ASSERT_TRUE(probe.WaitConnected());
    ASSERT_EQ(probe.Authenticate().errorId, 0);
    const Callback answer = probe.Login("000001", "123456");
    ASSERT_EQ(answer.errorId, 0);
    EXPECT_EQ(Utf8(answer.errorMsg), "CTP:正确");
    const auto login = answer.As<CThostFtdcRspUserLoginField>();
    EXPECT_STREQ(login.TradingDay, "20261216");
    EXPECT_STREQ(login.BrokerID, "9999");
    EXPECT_STREQ(login.UserID, "000001");
    // Front ids count from one while the probe's address index counts from zero, so address 1
    // answers as front 2.
    EXPECT_EQ(login.FrontID, 2);
    EXPECT_GT(login.SessionID, 0);
    EXPECT_GT(std::strlen(login.MaxOrderRef), 0u);
    // Eight characters is the length of a time written as HH:MM:SS.
    EXPECT_EQ(std::strlen(login.SHFETime), 8u);
    EXPECT_STREQ(probe.api->GetTradingDay(), "20261216");
    // A second login on the same session is refused.
    EXPECT_EQ(probe.Login("000001", "123456").errorId, 5);
}

TEST_F(FrontLoginTest, LoginNeedsAuthenticationFirst) {
    TraderProbe probe(front.TradeAddress());
    ASSERT_TRUE(probe.WaitConnected());
    // User and password are right, so the missing authentication is all that can refuse this
    // login.
    const Callback answer = probe.Login("000001", "123456");
    EXPECT_EQ(answer.errorId, 64);
    EXPECT_EQ(Utf8(answer.errorMsg), "CTP:客户端未认证");
}

struct PasswordCase {
    const char* user;
    const char* oldPassword;
    const char* newPassword;
    int errorId;
};

TEST_F(FrontLoginTest, FirstLoginChangesItsPasswordAndThenLogsIn) {
    // The rows run in this order in one session: wrong old password, new one equal to the old, new
    // one too short, a user other than the one who authenticated, and at last a valid change. The
    // accepted row has to stay last, because after it 123456 is no longer the old password that
    // the other rows count on.
    const PasswordCase cases[] = {
        {"000002", "wrong", "abc12345", 14},  {"000002", "123456", "123456", 142}, {"000002", "123456", "abc", 131},
        {"000001", "123456", "abc12345", 10}, {"000002", "123456", "abc12345", 0},
    };
    TraderProbe probe(front.TradeAddress());
    probe.user = "000002";
    ASSERT_TRUE(probe.WaitConnected());
    ASSERT_EQ(probe.Authenticate().errorId, 0);
    // The login is refused with 140, yet the password change below is served. That is the one way
    // out for a user who must change the password before the first login.
    ASSERT_EQ(probe.Login("000002", "123456").errorId, 140);
    for (const PasswordCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "user " << c.user << " errorId " << c.errorId);
        const auto answer = probe.Ask<CThostFtdcUserPasswordUpdateField>(&CThostFtdcTraderApi::ReqUserPasswordUpdate,
                                                                         "OnRspUserPasswordUpdate",
                                                                         [&](CThostFtdcUserPasswordUpdateField& r) {
                                                                             std::strcpy(r.UserID, c.user);
                                                                             std::strcpy(r.OldPassword, c.oldPassword);
                                                                             std::strcpy(r.NewPassword, c.newPassword);
                                                                         });
        ASSERT_EQ(answer.size(), 1u);
        EXPECT_EQ(answer[0].errorId, c.errorId) << c.user << " " << c.oldPassword << " -> " << c.newPassword;
        if (c.errorId == 131) {
            // The weak one is the password just typed, not the one the user logs in with.
            EXPECT_EQ(Utf8(answer[0].errorMsg), "CTP:新密码为弱密码，请设置不少于6位的新密码");
        }
        EXPECT_STREQ(answer[0].As<CThostFtdcUserPasswordUpdateField>().NewPassword, "");
    }
    // Checks both sides of the change on the same connection: the old password now fails like any
    // wrong one, and the new one logs in without another authentication.
    EXPECT_EQ(probe.Login("000002", "123456").errorId, 3);
    const Callback login = probe.Login("000002", "abc12345");
    EXPECT_EQ(login.errorId, 0);
}

TEST_F(FrontLoginTest, RequestsBeforeLoginAreRefusedAndTheFrontCarriesOn) {
    TraderProbe probe(front.TradeAddress());
    ASSERT_TRUE(probe.WaitConnected());
    const auto steps = OrderSteps(probe.Order("cu2702", THOST_FTDC_D_Buy, THOST_FTDC_OF_Open, 86000, 1));
    // A single callback is expected. The order checks of a logged-in session bring
    // OnErrRtnOrderInsert as well, but here there is just the response.
    EXPECT_EQ(steps, (std::vector<std::string>{"OnRspOrderInsert 6"}));
    const auto positions = probe.Ask<CThostFtdcQryInvestorPositionField>(&CThostFtdcTraderApi::ReqQryInvestorPosition,
                                                                         "OnRspQryInvestorPosition");
    ASSERT_EQ(positions.size(), 1u);
    EXPECT_EQ(positions[0].errorId, 6);
    // A refused query still gets exactly one answer, with the error and no record, so a client
    // waiting for the end of the result is not left hanging.
    EXPECT_FALSE(positions[0].hasRecord);
    const auto logout =
        probe.Ask<CThostFtdcUserLogoutField>(&CThostFtdcTraderApi::ReqUserLogout, "OnRspUserLogout",
                                             [](CThostFtdcUserLogoutField& r) { std::strcpy(r.UserID, "000001"); });
    ASSERT_EQ(logout.size(), 1u);
    EXPECT_EQ(logout[0].errorId, 6);
    // The same probe logs in after three refusals, which shows that they did not spoil the
    // session.
    ASSERT_TRUE(probe.Ready("000001", "123456"));
    // A request the front does not serve is answered through its own response, or OnRspError when it has none.
    const auto offer =
        probe.Ask<CThostFtdcQryTraderOfferField>(&CThostFtdcTraderApi::ReqQryTraderOffer, "OnRspQryTraderOffer");
    ASSERT_EQ(offer.size(), 1u);
    EXPECT_EQ(offer[0].errorId, 27);
    EXPECT_FALSE(offer[0].hasRecord);
    const auto text =
        probe.Ask<CThostFtdcReqUserLoginWithTextField>(&CThostFtdcTraderApi::ReqUserLoginWithText, "OnRspError");
    ASSERT_EQ(text.size(), 1u);
    EXPECT_EQ(text[0].errorId, 27);
}

TEST_F(FrontLoginTest, LogoutEndsTheLoginButNotTheConnection) {
    TraderProbe probe(front.TradeAddress());
    ASSERT_TRUE(probe.Ready("000001", "123456"));
    const auto logout =
        probe.Ask<CThostFtdcUserLogoutField>(&CThostFtdcTraderApi::ReqUserLogout, "OnRspUserLogout",
                                             [](CThostFtdcUserLogoutField& r) { std::strcpy(r.UserID, "000001"); });
    ASSERT_EQ(logout.size(), 1u);
    EXPECT_EQ(logout[0].errorId, 0);
    const auto investor =
        probe.Ask<CThostFtdcQryInvestorField>(&CThostFtdcTraderApi::ReqQryInvestor, "OnRspQryInvestor");
    ASSERT_EQ(investor.size(), 1u);
    // Error 6 is the answer given before a first login too, so a logout puts the session back to
    // that state.
    EXPECT_EQ(investor[0].errorId, 6);
    EXPECT_TRUE(probe.Ready("000001", "123456"));
}

} // namespace
