/*
 * Tests the settlement statement, the state file and the password hash apart from any running
 * front. The statement is rendered as UTF-8, converted to GBK and split into pieces that must join
 * back without loss. The state tests serialize a changed broker, apply the text to a second one
 * and expect the same text again, then feed in damaged texts that must be refused. The hash tests
 * cover right, wrong and malformed input.
 */
#include "Broker.h"
#include "CoreSupport.h"
#include "GbkText.h"
#include "MatchingEngine.h"
#include "PasswordHash.h"
#include "SettlementStatement.h"
#include "StateStore.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(SettlementStatementTest, PiecesFitTheContentFieldAndJoinBackWhole) {
    frontsim::StatementInput input;
    input.brokerName = "模拟期货有限公司";
    input.investorId = "000001";
    input.investorName = "张三";
    input.tradingDay = "20261215";
    input.creationDate = "20261215";
    input.balanceBf = 1000000;
    input.balanceCf = 1000123.45;
    input.equity = input.balanceCf;
    // Enough trades to spread the text over several pieces; the caption with the count of 12
    // further down depends on this number.
    for (int i = 0; i < 12; ++i) {
        input.trades.push_back({"20261215", "SHFE", "沪铜", "cu2702", i % 2 == 0, '1', 86000, 1, 430000, '0', 21.5, 0,
                                0, std::to_string(i + 1)});
    }
    input.positions.push_back({"沪铜", "cu2702", 6, 86000, 0, 0, 86000, 86010, 300, 232200, '1', 0, 0});
    const std::string text = frontsim::Utf8ToGbk(frontsim::SettlementStatement::Render(input));
    // Splitting works on the GBK bytes, so the limit of 500 counts bytes and not characters.
    const auto pieces = frontsim::SettlementStatement::Split(text, 500);
    ASSERT_GE(pieces.size(), 4u);
    std::string joined;
    for (const std::string& piece : pieces) {
        SCOPED_TRACE(piece);
        EXPECT_LE(piece.size(), 500u);
        EXPECT_FALSE(piece.empty());
        // Whole lines where a line fits, so no piece ends inside a character.
        EXPECT_EQ(piece.back(), '\n');
        // Half a character would not survive the way to UTF-8 and back, so an unchanged piece
        // holds whole characters.
        EXPECT_EQ(frontsim::Utf8ToGbk(frontsim::GbkToUtf8(piece)), piece);
        joined += piece;
    }
    EXPECT_EQ(joined, text);
    // The captions in this source are UTF-8, so the text is converted back before the search.
    const std::string utf8 = frontsim::GbkToUtf8(text);
    for (const char* caption :
         {"交易结算单(盯市) Settlement Statement(MTM)", "客户名称 Client Name：张三", "成交记录 Transaction Record",
          "共12条", "持仓汇总 Positions", "期末结存 Balance c/f："}) {
        SCOPED_TRACE(caption);
        EXPECT_NE(utf8.find(caption), std::string::npos) << caption;
    }
}

// Covers the case with no line break to cut at, where Split must look at character borders itself.
TEST(SettlementStatementTest, ALineLongerThanAPieceIsCutBetweenCharacters) {
    const std::string line = frontsim::Utf8ToGbk(
        std::string(300, 'a') + "中文中文中文中文中文中文中文中文中文中文"
                                "中文中文中文中文中文中文中文中文中文中文中文中文中文中文中文中文中文中文"
                                "中文中文中文中文中文中文中文中文中文中文中文中文中文中文中文中文中文中文"
                                "中文中文中文中文中文");
    const auto pieces = frontsim::SettlementStatement::Split(line, 301);
    ASSERT_GE(pieces.size(), 2u);
    // The 300 letters take one byte each and the characters after them two. A piece of 301 bytes
    // would end in the middle of the first one, so the cut moves back to 300.
    EXPECT_EQ(pieces[0].size(), 301u - 1);
    for (const std::string& piece : pieces) {
        SCOPED_TRACE(piece);
        EXPECT_EQ(frontsim::Utf8ToGbk(frontsim::GbkToUtf8(piece)), piece);
    }
}

// Gives the state tests a broker that is built from the default settings and initialized before
// the test body runs.
class StateStoreTest : public ::testing::Test {
protected:
    StateStoreTest() {
        std::string error;
        broker.Init(error);
    }

    // Must stay above broker, whose initializer uses it; members are set up in the order they are
    // declared.
    frontsim::FrontConfig config = [] {
        frontsim::FrontConfig c = frontsim::FrontConfig::Defaults();
        c.dataDir = CoreDataDir();
        return c;
    }();
    frontsim::Broker broker{config, Contracts()};
};

TEST_F(StateStoreTest, WhatItWritesItReadsBackTheSame) {
    frontsim::Account& account = *broker.Accounts().Find("000001");
    account.confirmedDay = broker.TradingDay();
    account.confirmTime = "09:01:02";
    broker.Accounts().Find("000002")->SetPassword("NewSecret1");
    broker.Accounts().Find("000002")->firstLogin = false;
    account.banks[0].balance = 1234.5;
    account.deposit = 100;
    frontsim::InstrumentQuote& quote = *broker.Quotes().Find("cu2702");
    // The ask of 8600 steps of 10 is the limit price 86000 below, with 5 lots on offer, so the
    // order for 2 fills completely in one trade.
    broker.Quotes().SetTop(quote, 8599, 5, 8600, 5);
    frontsim::SessionIdentity session{"9999", "000001", "000001", "KVW 1.0.0", 1, 100001};
    CThostFtdcInputOrderField order = {};
    std::strcpy(order.BrokerID, "9999");
    std::strcpy(order.InvestorID, "000001");
    std::strcpy(order.InstrumentID, "cu2702");
    std::strcpy(order.OrderRef, "1");
    order.OrderPriceType = '2';
    order.Direction = '0';
    order.CombOffsetFlag[0] = '0';
    order.CombHedgeFlag[0] = '1';
    order.LimitPrice = 86000;
    order.VolumeTotalOriginal = 2;
    order.TimeCondition = '3';
    order.VolumeCondition = '1';
    order.ContingentCondition = '1';
    frontsim::Replies replies;
    frontsim::MatchingEngine(broker).Insert(session, order, 1, replies);
    ASSERT_EQ(broker.Trades().size(), 1u);

    const std::string text = frontsim::StateStore::Serialize(broker);
    // The plain password must not appear in the text; that the restored account still accepts it
    // further down shows the hash was carried over.
    EXPECT_EQ(text.find("NewSecret1"), std::string::npos);
    frontsim::Broker restored(config, Contracts());
    std::string error;
    ASSERT_TRUE(restored.Init(error)) << error;
    ASSERT_TRUE(frontsim::StateStore::Apply(restored, text, error)) << error;
    // Compares the full text, quote lines included, which works because both sides come from one
    // saved state and no journal is involved.
    EXPECT_EQ(frontsim::StateStore::Serialize(restored), text);
    EXPECT_TRUE(restored.Accounts().Find("000002")->CheckPassword("NewSecret1"));
    EXPECT_FALSE(restored.Accounts().Find("000002")->firstLogin);
    const frontsim::Account& back = *restored.Accounts().Find("000001");
    EXPECT_DOUBLE_EQ(back.banks[0].balance, 1234.5);
    EXPECT_EQ(back.positions.Find("cu2702", true, '1')->TodayVolume(), 2);
    // The commission is compared with a tolerance, unlike the bank balance, which must come back
    // exactly.
    EXPECT_NEAR(back.positions.Commission(), account.positions.Commission(), 1e-9);
}

struct BadState {
    const char* text;
    const char* error;
};

TEST_F(StateStoreTest, AFileItCannotReadIsRefusedWhole) {
    // A text must open with its heading and close with end; a missing end is reported as a cut
    // file, and a line after it is refused too. Numbers that parse but are not finite, such as nan
    // and inf, count as not understood, so they cannot get into prices or balances.
    const BadState cases[] = {
        {"", "the file ends before its last line"},
        {"something else\nend\n", "not a frontsim state file"},
        {"frontsim-state 1\nday 20261217\n", "the file ends before its last line"},
        {"frontsim-state 1\nmystery 1\nend\n", "line 2 is not understood"},
        {"frontsim-state 1\ncounters 1 2 3\nend\n", "line 2 is not understood"},
        {"frontsim-state 1\naccount 000001 plaintext 0 - - 0 1 2 3 4\nend\n", "line 2 is not understood"},
        {"frontsim-state 1\nquote cu2702 x 1 1 1\nend\n", "line 2 is not understood"},
        {"frontsim-state 1\ntrade 00ff 0 0 0\nend\n", "line 2 is not understood"},
        {"frontsim-state 1\nend\nday 20261217\n", "line 3 is not understood"},
        {"frontsim-state 1\nquote cu2702 nan 1 1 1\nend\n", "line 2 is not understood"},
        {"frontsim-state 1\nquote cu2702 85000 inf 1 1\nend\n", "line 2 is not understood"},
        {"frontsim-state 1\nbankbalance 31 36 -inf\nend\n", "line 2 is not understood"},
    };
    for (const BadState& c : cases) {
        SCOPED_TRACE(::testing::Message() << "text " << c.text << " error " << c.error);
        // Each case gets its own broker, so nothing a refused text may have left behind reaches
        // the next one.
        frontsim::Broker fresh(config, Contracts());
        std::string error;
        ASSERT_TRUE(fresh.Init(error));
        EXPECT_FALSE(frontsim::StateStore::Apply(fresh, c.text, error)) << c.text;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.text << " gave: " << error;
    }
}

TEST(PasswordHashTest, VerifiesOnlyThePasswordItWasMadeFrom) {
    const std::string a = frontsim::PasswordHash::Make("123456");
    const std::string b = frontsim::PasswordHash::Make("123456");
    // Two hashes of one password differ, so equal passwords cannot be spotted in a state file, and
    // a check has to go through Verify instead of comparing texts.
    EXPECT_NE(a, b);
    EXPECT_TRUE(frontsim::PasswordHash::IsWellFormed(a));
    EXPECT_TRUE(frontsim::PasswordHash::Verify(a, "123456"));
    EXPECT_TRUE(frontsim::PasswordHash::Verify(b, "123456"));
    // A longer password that begins with the right one must fail, as must an empty one.
    EXPECT_FALSE(frontsim::PasswordHash::Verify(a, "1234567"));
    EXPECT_FALSE(frontsim::PasswordHash::Verify(a, ""));
    // The list includes a plain password and texts with the right prefix but an incomplete or
    // unreadable rest. Verify must answer false for them rather than fail in some other way.
    for (const char* bad : {"123456", "pbkdf2-sha256$00$11", "", "pbkdf2-sha256$zz"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(frontsim::PasswordHash::IsWellFormed(bad)) << bad;
        EXPECT_FALSE(frontsim::PasswordHash::Verify(bad, "123456")) << bad;
    }
}

} // namespace
