/*
 * Checks what the simulated front takes in before and while it serves: its settings text, its
 * command line, its trading calendar and its error texts. FrontConfig gives built-in settings or
 * parses a text, and FrontOptions parses the arguments first and then lays them over such a
 * config. Most tests walk a table of cases, with a trace message naming the case that failed.
 * Failures are reported through an error string, of which the tables hold only the telling part.
 */
#include "CtpErrors.h"
#include "FrontConfig.h"
#include "GbkText.h"
#include "FrontOptions.h"
#include "TradingCalendar.h"

#include <gtest/gtest.h>

using frontsim::FrontConfig;

namespace {

TEST(FrontConfigTest, TheBuiltInSettingsMatchTheClientsServerListAndDemoAccounts) {
    const FrontConfig config = FrontConfig::Defaults();
    EXPECT_EQ(config.listen, "127.0.0.1");
    EXPECT_EQ(config.tradePorts, (std::vector<int>{41205, 41207, 41209, 41225, 41227}));
    EXPECT_EQ(config.mdPorts, (std::vector<int>{41213, 41215, 41217, 41233, 41235}));
    EXPECT_EQ(config.brokerId, "9999");
    EXPECT_EQ(config.tradingDay, "20261216");
    ASSERT_EQ(config.apps.size(), 2u);
    EXPECT_EQ(config.apps[0].appId, "simnow_client_test");
    EXPECT_EQ(config.apps[0].authCode.size(), 16u);
    // Just the length and the kind of characters are checked, so the codes themselves need not be
    // repeated here.
    EXPECT_EQ(config.apps[0].authCode.find_first_not_of("0123456789"), std::string::npos);
    EXPECT_EQ(config.apps[1].appId, "KV_CTP_1.0");
    EXPECT_EQ(config.apps[1].authCode.size(), 16u);
    EXPECT_EQ(config.apps[1].authCode.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"), std::string::npos);
    ASSERT_EQ(config.accounts.size(), 3u);
    EXPECT_FALSE(config.accounts[0].firstLogin);
    // The second account is the one that has to change its password at first login; the other two
    // can log in directly.
    EXPECT_TRUE(config.accounts[1].firstLogin);
    EXPECT_FALSE(config.accounts[2].firstLogin);
    EXPECT_EQ(config.accounts[0].name, "张三");
    EXPECT_EQ(config.accounts[0].bankAccounts.size(), 2u);
    EXPECT_EQ(config.banks.size(), 5u);
    EXPECT_EQ(config.quoteIntervalMs, 500);
}

struct BadConfig {
    const char* text;
    const char* error;
};

TEST(FrontConfigTest, MistakesAreNamedWithTheirLine) {
    // Several cases sit one step past a limit: an InvestorID of 13 bytes against 12, an auth code
    // of 17 against 16. Cases without a [front] section still expect their own mistake, so it has
    // to be reported ahead of the missing ports. The bank 7 case brings complete front settings,
    // so that the unknown bank is the one thing wrong.
    const BadConfig cases[] = {
        {"trade_ports = 1\n", "line 1: a setting before the first section"},
        {"[front\n", "line 1: a section header must end with ']'"},
        {"[front]\njust words\n", "line 2: expected key = value"},
        {"[front]\ntrade_port = 1\n", "line 2: trade_port: unknown setting in [front]"},
        {"[front]\ntrade_ports = 1, 70000\n", "line 2: trade_ports: expected a whole number from 0 to 65535"},
        {"[front]\ntrading_day = 20261399\n", "line 2: trading_day: expected a date YYYYMMDD"},
        {"[fronts]\n", "unknown section [fronts]"},
        {"[front]\nmd_ports = 1\nbroker_id = 9\ntrading_day = 20261216\n", "at least one trade port"},
        {"[account 0000000000001]\npassword = x\n", "an InvestorID of 1 to 12 bytes"},
        {"[account 1]\nname = x\n", "needs an InvestorID of 1 to 12 bytes and a password"},
        {"[account 1]\npassword = a\n[account 1]\npassword = b\n", "account 1 is listed twice"},
        {"[front]\ntrade_ports = 1\nmd_ports = 2\nbroker_id = 9999\ntrading_day = 20261216\n"
         "[account 1]\npassword = a\nbank_account = 7, 622, 1, 2, 3\n",
         "names bank 7, which has no [bank] section"},
        {"[account 1]\npassword = a\nbank_account = 7, 622\n", "expected BankID, bank account"},
        {"[account 1]\npassword = a\nposition = cu2702, up, 1, 2\n", "expected instrument, long|short, volume"},
        {"[account 1]\npassword = a\nfunds = lots\n", "expected an amount of money"},
        {"[account 1]\npassword = a\nfirst_login = yes\n", "expected 0 or 1"},
        {"[app x]\n", "needs an AppID of at most 32 bytes and an auth_code"},
        {"[app x]\nauth_code = 12345678901234567\n", "longer than 16 bytes"},
    };
    for (const BadConfig& c : cases) {
        SCOPED_TRACE(::testing::Message() << "text " << c.text << " error " << c.error);
        std::string error;
        EXPECT_FALSE(FrontConfig::Parse(c.text, error).has_value()) << c.text;
        // A partial match, so a case may leave out the line number or the words around the telling
        // part.
        EXPECT_NE(error.find(c.error), std::string::npos) << c.text << " gave: " << error;
    }
}

TEST(FrontConfigTest, CommentsBomAndRepeatedKeysAreRead) {
    // Covers the text's odd but valid forms: a byte order mark before the first comment, both
    // comment signs, port 0, the same port twice, and a key given more than once in a section.
    const std::string text = "\xEF\xBB\xBF; comment\n# another\n[front]\ntrade_ports = 0\nmd_ports = 0, 0\n"
                             "broker_id = 9999\ntrading_day = 20261216\n[bank 1]\nname = 工商银行\n"
                             "[account 9]\npassword = p;w=d\nbank_account = 1, 6222, a, b, 10.5\n"
                             "bank_account = 1, 6333, c, d, 0\nposition = cu2702, short, 3, 86000\n";
    std::string error;
    const auto config = FrontConfig::Parse(text, error);
    ASSERT_TRUE(config.has_value()) << error;
    EXPECT_EQ(config->mdPorts.size(), 2u);
    ASSERT_EQ(config->accounts.size(), 1u);
    // A ';' starts a comment at the head of a line, not inside a value, and the value runs on
    // after the first '=' even when it holds another.
    EXPECT_EQ(config->accounts[0].password, "p;w=d");
    // Repeating bank_account adds an account instead of replacing the one before.
    ASSERT_EQ(config->accounts[0].bankAccounts.size(), 2u);
    EXPECT_DOUBLE_EQ(config->accounts[0].bankAccounts[0].balance, 10.5);
    ASSERT_EQ(config->accounts[0].positions.size(), 1u);
    EXPECT_FALSE(config->accounts[0].positions[0].isLong);
}

struct OptionCase {
    std::vector<std::string> arguments;
    bool ok;
    const char* error;
};

TEST(FrontOptionsTest, CommandLineOverridesTheSettings) {
    // The accepted case and the refused ones mark out the limits: a control port of -1 passes and
    // -2 does not, a quote interval of 20 passes and 5 does not. A port list fails as a whole when
    // one item is empty or above 65535.
    const OptionCase cases[] = {
        {{"--trade-ports", "0,0", "--md-ports", "0", "--control-port", "-1", "--seed", "7", "--quote-ms", "20"},
         true,
         ""},
        {{"--trade-ports"}, false, "--trade-ports needs a value"},
        {{"--trade-ports", "1,,2"}, false, "takes ports"},
        {{"--md-ports", "65536"}, false, "takes ports"},
        {{"--control-port", "-2"}, false, "--control-port takes"},
        {{"--quote-ms", "5"}, false, "--quote-ms takes"},
        {{"--frobnicate"}, false, "unknown option --frobnicate"},
    };
    for (const OptionCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "ok " << c.ok << " error " << c.error);
        frontsim::FrontOptions options;
        std::string error;
        EXPECT_EQ(options.Parse(c.arguments, error), c.ok) << c.arguments.front();
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
    // A fresh object, so nothing parsed in the table can leak into the overriding below.
    frontsim::FrontOptions options;
    std::string error;
    ASSERT_TRUE(options.Parse({"--trade-ports", "5000,5001", "--state", "x.state", "--no-stdin"}, error));
    FrontConfig config = FrontConfig::Defaults();
    // Parsing only fills the options; the config changes here.
    options.ApplyTo(config);
    EXPECT_EQ(config.tradePorts, (std::vector<int>{5000, 5001}));
    // No market data ports were given, so the five built-in ones remain.
    EXPECT_EQ(config.mdPorts.size(), 5u);
    EXPECT_EQ(config.stateFile, "x.state");
    EXPECT_TRUE(options.noStdin);
}

struct DayCase {
    const char* day;
    const char* next;
    const char* previous;
};

TEST(TradingCalendarTest, TradingDaysAreWeekdays) {
    // Friday the 18th leads to Monday the 21st and back again, and the last pair crosses the year.
    // Only weekends are skipped: 20270101, a Friday, counts as a trading day although it is New
    // Year's Day.
    const DayCase cases[] = {
        {"20261216", "20261217", "20261215"}, {"20261218", "20261221", "20261217"},
        {"20261221", "20261222", "20261218"}, {"20261231", "20270101", "20261230"},
        {"20270101", "20270104", "20261231"},
    };
    for (const DayCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "day " << c.day << " next " << c.next << " previous " << c.previous);
        EXPECT_EQ(frontsim::TradingCalendar::NextTradingDay(c.day), c.next) << c.day;
        EXPECT_EQ(frontsim::TradingCalendar::PreviousTradingDay(c.day), c.previous) << c.day;
    }
    // The right length is not enough: 20261332 has no such month and 20260230 no such day. The
    // others fail on their length or their letters.
    for (const char* bad : {"20261332", "2026121", "abcdefgh", "20260230", ""}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(frontsim::TradingCalendar::IsDate(bad)) << bad;
    }
}

struct ErrorCase {
    int id;
    const char* text;
};

TEST(CtpErrorsTest, TheFrontAnswersWithTheTextsOfARealFront) {
    const ErrorCase cases[] = {
        {0, "CTP:正确"},
        {3, "CTP:不合法的登录"},
        {16, "CTP:找不到合约"},
        {22, "CTP:报单错误：不允许重复报单"},
        {25, "CTP:撤单找不到相应报单"},
        {26, "CTP:报单已全成交或已撤销，不能再撤"},
        {31, "CTP:资金不足"},
        {42, "CTP:结算结果未确认"},
        {50, "CTP:平今仓位不足"},
        {51, "CTP:平昨仓位不足"},
        {140, "CTP:首次登录必须修改密码，请修改密码后重新登录"},
    };
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "id " << c.id << " text " << c.text);
        const CThostFtdcRspInfoField info = frontsim::CtpErrors::RspInfo(c.id);
        EXPECT_EQ(info.ErrorID, c.id);
        // The record carries GBK while the table is UTF-8, so the text is converted back before
        // comparing. This also shows that it fits the record's fixed-size field without being cut.
        EXPECT_EQ(frontsim::GbkToUtf8(info.ErrorMsg), c.text) << c.id;
        EXPECT_STREQ(frontsim::CtpErrors::Text(c.id), c.text);
    }
    // An unknown id has no text, so callers of Text must expect null; RspInfo still passes the
    // number on, so the client sees an error either way.
    EXPECT_EQ(frontsim::CtpErrors::Text(12345), nullptr);
    EXPECT_EQ(frontsim::CtpErrors::RspInfo(12345).ErrorID, 12345);
}

} // namespace
