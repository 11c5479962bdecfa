/*
 * Checks how results and error texts reach the windows. PushRspInfo stores a result and posts a
 * message to the trading window; a later DispatchCallbacks hands the stored results to the
 * delegates registered for their ID. Errors take another path: a text is kept as the last error
 * and a message goes to the login or the trading window. The tests compare the log filled by
 * Listener, the posted messages and the stored text.
 */
#include "LoginTesting.h"

#include "CtpErrorText.h"
#include "TextHelpers.h"
#include "TradeMessages.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace {

using CallbackResultsTest = SessionTest;

// A window of the tests' own that notes each result it receives.
class Listener {
public:
    // The log is shared by reference, so several listeners write into one sequence and their order
    // can be compared. It has to outlive them.
    Listener(std::vector<std::string>& log, std::string name) : m_log(log), m_name(std::move(name)) {}
    virtual ~Listener() = default;

    // Writes name, data ID, result and text, as in "bank 10005 2002 second". The message is wide
    // text and is turned back into GBK bytes to match what the test pushed.
    void OnResult(const RspInfo& info) {
        m_log.push_back(m_name + " " + std::to_string(info.nDataId) + " " + std::to_string(info.nResult) + " " +
                        WideToGbk(info.strMessage.GetString()));
    }
    // Its line has another shape, so the log shows which member function of the same object ran.
    void OnOther(const RspInfo& info) { m_log.push_back(m_name + " other " + std::to_string(info.nDataId)); }
    // Takes itself and the other listener off both ids while the results are being handed out.
    void OnResultUnregistering(const RspInfo& info) {
        OnResult(info);
        CCtpTradeDataMgr* manager = CCtpTradeDataMgr::GetInstance();
        for (const int id : {CTP_RSP_BANK_TO_FUTURE, CTP_RSP_FUTURE_TO_BANK}) {
            // A newly built delegate is enough, because unregistering looks for an equal one and
            // not for the same instance. Some of these pairs were never registered, and removing
            // them must change nothing.
            manager->UnregisterCallback(id, relay::delegate(this, &Listener::OnResultUnregistering, false));
            manager->UnregisterCallback(id, relay::delegate(m_other, &Listener::OnResult, false));
        }
    }

    // Not owned. The test sets it before the dispatch that calls OnResultUnregistering.
    Listener* m_other = nullptr;

private:
    std::vector<std::string>& m_log;
    std::string m_name;
};

// Three pushes post three messages, but the first dispatch already delivers all that is pending.
// The dispatches for the other two messages must find nothing, or the results would be shown
// again. The result for the ID without a callback leaves no line in the log.
TEST_F(CallbackResultsTest, ResultsPushedBeforeADispatchAreAllDeliveredByTheFirstOne) {
    std::vector<std::string> log;
    Listener bank(log, "bank");
    m_probe->RegisterCallback(CTP_RSP_FUTURE_TO_BANK, relay::delegate(&bank, &Listener::OnResult, false));
    m_probe->PushRspInfo(CTP_RSP_FUTURE_TO_BANK, 0, Gbk(L"转账成功"));
    m_probe->PushRspInfo(CTP_RSP_BANK_TO_FUTURE, 2001, "ignored");
    m_probe->PushRspInfo(CTP_RSP_FUTURE_TO_BANK, 2002, "second");
    EXPECT_EQ(m_tradeWindow.Take(), (std::vector<UINT>{WM_TRADE_RSP_INFO, WM_TRADE_RSP_INFO, WM_TRADE_RSP_INFO}));
    ASSERT_EQ(m_probe->m_vecRspInfo.size(), 3u);
    const RspInfo& first = m_probe->m_vecRspInfo[0];
    // A push gives only ID, result and message; the remaining fields must come out empty or zero.
    EXPECT_EQ(first.strText, CString());
    EXPECT_EQ(first.nRequestId, 0);
    EXPECT_EQ(first.nValue1, 0);
    EXPECT_EQ(first.nValue2, 0);
    EXPECT_EQ(first.strMessage, CString(L"转账成功"));
    m_probe->DispatchCallbacks();
    EXPECT_EQ(log, (std::vector<std::string>{"bank 10005 0 " + Gbk(L"转账成功"), "bank 10005 2002 second"}));
    m_probe->DispatchCallbacks();
    m_probe->DispatchCallbacks();
    EXPECT_EQ(log.size(), 2u);
}

// Results are worked off in push order, and for each one its delegates in registration order. The
// first result runs a, b and then a's OnOther, the second reaches only b under 10004, and the one
// for 30001 finds nobody.
TEST_F(CallbackResultsTest, CallbacksRunInRegistrationOrderForTheirOwnIdOnly) {
    std::vector<std::string> log;
    Listener a(log, "a");
    Listener b(log, "b");
    m_probe->RegisterCallback(CTP_RSP_FUTURE_TO_BANK, relay::delegate(&a, &Listener::OnResult, false));
    m_probe->RegisterCallback(CTP_RSP_BANK_TO_FUTURE, relay::delegate(&b, &Listener::OnOther, false));
    m_probe->RegisterCallback(CTP_RSP_FUTURE_TO_BANK, relay::delegate(&b, &Listener::OnResult, false));
    m_probe->RegisterCallback(CTP_RSP_FUTURE_TO_BANK, relay::delegate(&a, &Listener::OnOther, false));
    m_probe->PushRspInfo(CTP_RSP_FUTURE_TO_BANK, 1, "x");
    m_probe->PushRspInfo(CTP_RSP_BANK_TO_FUTURE, 2, "y");
    m_probe->PushRspInfo(30001, 3, "nobody");
    m_probe->DispatchCallbacks();
    EXPECT_EQ(log, (std::vector<std::string>{"a 10005 1 x", "b 10005 1 x", "a other 10005", "b other 10004"}));
}

// Delegates are equal when object, member function and ID all match. The first two unregister
// calls each differ in one of these, so all three registrations still run.
TEST_F(CallbackResultsTest, OnlyAnEqualDelegateIsUnregisteredAndTwiceRegisteredRunsTwice) {
    std::vector<std::string> log;
    Listener a(log, "a");
    Listener b(log, "b");
    const relay::delegate ofA(&a, &Listener::OnResult, false);
    m_probe->RegisterCallback(CTP_RSP_BANK_TO_FUTURE, ofA);
    m_probe->RegisterCallback(CTP_RSP_BANK_TO_FUTURE, ofA);
    m_probe->RegisterCallback(CTP_RSP_BANK_TO_FUTURE, relay::delegate(&b, &Listener::OnResult, false));
    // Another object with the same member function, the same object with another one, another id: none is equal.
    m_probe->UnregisterCallback(CTP_RSP_BANK_TO_FUTURE, relay::delegate(&b, &Listener::OnOther, false));
    m_probe->UnregisterCallback(CTP_RSP_FUTURE_TO_BANK, ofA);
    m_probe->PushRspInfo(CTP_RSP_BANK_TO_FUTURE, 0, "r");
    m_probe->DispatchCallbacks();
    EXPECT_EQ(log, (std::vector<std::string>{"a 10004 0 r", "a 10004 0 r", "b 10004 0 r"}));
    log.clear();
    // Removes just one of the two equal registrations, so a still runs once. The map therefore
    // keeps its entry for the ID.
    m_probe->UnregisterCallback(CTP_RSP_BANK_TO_FUTURE, relay::delegate(&a, &Listener::OnResult, false));
    m_probe->UnregisterCallback(CTP_RSP_BANK_TO_FUTURE, relay::delegate(&b, &Listener::OnResult, false));
    m_probe->PushRspInfo(CTP_RSP_BANK_TO_FUTURE, 0, "r");
    m_probe->DispatchCallbacks();
    EXPECT_EQ(log, (std::vector<std::string>{"a 10004 0 r"}));
    EXPECT_EQ(m_probe->m_mapCallbacks.count(CTP_RSP_BANK_TO_FUTURE), 1u);
}

// The dispatch has to respect changes made while it runs. While handling "first", a removes both
// listeners, so b is skipped for that same result, and "second" and "third" reach nobody.
TEST_F(CallbackResultsTest, ACallbackMayUnregisterItselfAndOthersWhileResultsAreHandedOut) {
    std::vector<std::string> log;
    Listener a(log, "a");
    Listener b(log, "b");
    a.m_other = &b;
    m_probe->RegisterCallback(CTP_RSP_FUTURE_TO_BANK, relay::delegate(&a, &Listener::OnResultUnregistering, false));
    m_probe->RegisterCallback(CTP_RSP_FUTURE_TO_BANK, relay::delegate(&b, &Listener::OnResult, false));
    m_probe->RegisterCallback(CTP_RSP_BANK_TO_FUTURE, relay::delegate(&b, &Listener::OnResult, false));
    m_probe->PushRspInfo(CTP_RSP_FUTURE_TO_BANK, 0, "first");
    m_probe->PushRspInfo(CTP_RSP_BANK_TO_FUTURE, 0, "second");
    m_probe->PushRspInfo(CTP_RSP_FUTURE_TO_BANK, 0, "third");
    m_probe->DispatchCallbacks();
    EXPECT_EQ(log, (std::vector<std::string>{"a 10005 0 first"}));
}

TEST_F(CallbackResultsTest, ATradeErrorStoresTheProgramsTextOrTheFrontsAndTellsTheTradingWindow) {
    m_probe->PostTradeError(26, "front text");
    std::string text;
    m_probe->GetLastErrorText(text);
    EXPECT_EQ(text, Gbk(L"报单已全成交或已撤销，不能再撤"));
    m_probe->PostTradeError(31, Gbk(L"资金不足"));
    m_probe->GetLastErrorText(text);
    EXPECT_EQ(text, Gbk(L"资金不足"));
    EXPECT_EQ(m_tradeWindow.Take(), (std::vector<UINT>{WM_TRADE_SHOW_ERROR, WM_TRADE_SHOW_ERROR}));
    EXPECT_TRUE(m_logonWindow.Take().empty());
}

// Errors 3 and 140 have messages of their own and leave the last error untouched, so "before"
// survives both, although 140 also has a text. 75 and 63 store a text and post the general error
// message.
TEST_F(CallbackResultsTest, LoginErrorsGoToTheLoginDialog) {
    m_probe->SetLastError(0, "before");
    m_probe->PostLoginError(3, "needs verify");
    m_probe->PostLoginError(140, "first login");
    std::string text;
    m_probe->GetLastErrorText(text);
    EXPECT_EQ(text, "before");
    m_probe->PostLoginError(75, "locked");
    m_probe->GetLastErrorText(text);
    EXPECT_EQ(text, Gbk(L"账号连续登录失败次数超过限制，登录被禁止，如需帮助，请联系客服：000-000-0000"));
    m_probe->PostLoginError(63, Gbk(L"客户端认证失败"));
    m_probe->GetLastErrorText(text);
    EXPECT_EQ(text, Gbk(L"客户端认证失败"));
    EXPECT_EQ(m_logonWindow.Take(), (std::vector<UINT>{WM_LOGON_NEED_VERIFY, WM_LOGON_FIRST_PASSWORD,
                                                       WM_TRADE_SHOW_ERROR, WM_TRADE_SHOW_ERROR}));
    EXPECT_TRUE(m_tradeWindow.Take().empty());
}

// The first and the last id of the program's texts, an order and a login one replace whatever the front said; ids
// beside them and far from them keep the front's message.
TEST_F(CallbackResultsTest, AnIdWithATextOfItsOwnReplacesTheFrontsMessageAnyOtherKeepsIt) {
    const std::string front = Gbk(L"前置返回的原文");
    struct Case {
        int errorId;
        // Null means the program has no text for this ID and the front's message is expected.
        const wchar_t* ownText;
    };
    const Case cases[] = {
        {15, L"下单手数不能为0"},
        {26, L"报单已全成交或已撤销，不能再撤"},
        {140, L"首次登录必须修改密码，请修改密码后重新登录"},
        {2001, L"资金密码错误，忘记密码请联系客服：000-000-0000"},
        {0, nullptr},
        {-1, nullptr},
        {14, nullptr},
        {16, nullptr},
        {31, nullptr},
        {2002, nullptr},
        {INT_MIN, nullptr},
        {INT_MAX, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "errorId " << c.errorId);
        m_probe->SetLastError(c.errorId, front);
        std::string text;
        m_probe->GetLastErrorText(text);
        EXPECT_EQ(text, c.ownText ? Gbk(c.ownText) : front);
    }
}

// A character GBK lacks would reach the message box as '?', which is no GBK byte of a Chinese character.
TEST(CtpErrorTextTest, FifteenIdsHaveAWholeGbkTextOfTheirOwn) {
    // The total is fixed at 15, so adding or removing a text means changing it here. The loop sees
    // only IDs from -5 to 2100; a text outside that range would not be counted.
    int known = 0;
    for (int errorId = -5; errorId <= 2100; ++errorId) {
        std::string text;
        if (GetCtpErrorText(errorId, text)) {
            ++known;
            EXPECT_FALSE(text.empty()) << errorId;
            // This also rules out a genuine question mark in a text.
            EXPECT_EQ(text.find('?'), std::string::npos) << errorId;
        }
    }
    EXPECT_EQ(known, 15);
}

// The bytes themselves rather than the program's converter again: the windows read the text as GBK.
TEST(CtpErrorTextTest, TheTextIsInGbkBytes) {
    std::string text;
    // ASSERT, because the comparison means nothing if no text was found.
    ASSERT_TRUE(GetCtpErrorText(30, text));
    EXPECT_EQ(text, "\xC6\xBD\xB2\xD6\xC1\xBF\xB3\xAC\xB9\xFD\xB3\xD6\xB2\xD6\xC1\xBF"); // 平仓量超过持仓量
}

// -1.0 stands for a server without a measurement. A second value replaces the first, so server 0
// reads 11.0 and not the average 11.75, and server 1 stays at -1.0 although 0 and 3 are set.
TEST_F(CallbackResultsTest, LatenciesAreKeptPerServerUntilCleared) {
    EXPECT_EQ(m_probe->GetServerLatency(0), -1.0);
    m_probe->SetServerLatency(0, 12.5);
    m_probe->SetServerLatency(3, 40.0);
    m_probe->SetServerLatency(0, 11.0);
    EXPECT_EQ(m_probe->GetServerLatency(0), 11.0);
    EXPECT_EQ(m_probe->GetServerLatency(3), 40.0);
    EXPECT_EQ(m_probe->GetServerLatency(1), -1.0);
    m_probe->ClearServerLatency();
    EXPECT_EQ(m_probe->GetServerLatency(0), -1.0);
    EXPECT_EQ(m_probe->GetServerLatency(3), -1.0);
}

} // namespace
