/*
 * Tests how a broker's state survives a restart through a full state text and a journal of later
 * changes. The fixture serializes a fresh broker as the start, makes changes, and takes them as
 * journal text, which a second broker replays on top of that start. Comparing the serialized texts
 * of both brokers then shows whether anything was lost. Changes count once a commit line with a
 * rising number follows them, so the tests build journals by hand from taken changes and commit
 * lines. Others damage the text, double its records, or run the store on real files.
 */
#include "Broker.h"
#include "CoreSupport.h"
#include "CtpCodes.h"
#include "LoginDesk.h"
#include "MatchingEngine.h"
#include "StateStore.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <sstream>
#include <utility>

namespace {

frontsim::FrontConfig TestSettings() {
    frontsim::FrontConfig config = frontsim::FrontConfig::Defaults();
    config.dataDir = CoreDataDir();
    return config;
}

std::unique_ptr<frontsim::Broker> FreshBroker(const frontsim::FrontConfig& config) {
    auto broker = std::make_unique<frontsim::Broker>(config, Contracts());
    std::string error;
    broker->Init(error);
    return broker;
}

// Deletes the state file and its journal left by an earlier run, so a store opened on the path
// starts from nothing. The results of the deletions are ignored, since the files usually do not
// exist.
std::string TemporaryPath(const char* name) {
    char folder[MAX_PATH] = {};
    const DWORD length = GetEnvironmentVariableA("CTP_TEST_ARTIFACTS", folder, sizeof folder);
    // The call returns 0 when the variable is not set and the needed size when the buffer is too
    // small, so both ends are checked before folder is used; otherwise the current directory
    // serves.
    std::string path = length > 0 && length < sizeof folder ? folder : ".";
    path += std::string("\\") + name;
    DeleteFileA(path.c_str());
    DeleteFileA((path + ".journal").c_str());
    return path;
}

long long FileSize(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data = {};
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) {
        // A missing file gives -1, which keeps it apart from an empty one with size 0.
        return -1;
    }
    // The low half is unsigned, so widening it does not spread a sign bit over the high half. High
    // 1 and low 5 give 4294967301.
    return static_cast<long long>(data.nFileSizeLow) | static_cast<long long>(data.nFileSizeHigh) << 32;
}

// The first line where two state texts differ, empty when they agree. The quote walk is not journaled: a restart goes
// on from the last saved prices, so quote lines are left out.
std::string FirstDifference(const std::string& a, const std::string& b) {
    std::istringstream left(a);
    std::istringstream right(b);
    // Moves to the next line that is not a quote. At the end it puts a marker in line, so a text
    // that stops early differs from one that goes on, and the marker shows up in the message.
    const auto next = [](std::istringstream& in, std::string& line) {
        while (std::getline(in, line)) {
            if (line.rfind("quote ", 0) != 0) {
                return true;
            }
        }
        line = "(end)";
        return false;
    };
    std::string l;
    std::string r;
    for (;;) {
        // The single | matters: || would skip the right side whenever the left still had a line,
        // and the two texts would fall out of step.
        const bool more = next(left, l) | next(right, r);
        if (l != r) {
            return l.substr(0, 200) + " <> " + r.substr(0, 200);
        }
        if (!more) {
            return {};
        }
    }
}

// Holds a broker with one working quote and the state text from before any change. Tests alter the
// broker, then compare it with a second one brought up from that text.
class StateJournalTest : public ::testing::Test {
protected:
    StateJournalTest() {
        // What the settings built is the start; the journal holds what comes after.
        frontsim::StateStore::TakeChanges(*broker);
        // Quote prices count in steps of the contract, here 10: the ask of 8600 meets a limit
        // price of 86000. Setting the top by hand makes it certain which orders fill. It comes
        // after start was written, which does no harm because FirstDifference skips quotes.
        frontsim::InstrumentQuote& quote = *broker->Quotes().Find("cu2702");
        broker->Quotes().SetTop(quote, 8599, 5, 8600, 5);
    }

    // A broker as the state file of the start leaves it, password hashes and all.
    std::unique_ptr<frontsim::Broker> AtTheStart() {
        auto restored = FreshBroker(config);
        std::string error;
        EXPECT_TRUE(frontsim::StateStore::Apply(*restored, start, error)) << error;
        return restored;
    }

    // Buys to open cu2702 for investor 000001 with a limit order good for the day. The price
    // decides the outcome: 86000 reaches the ask and fills, 85000 stays below it and rests in the
    // book.
    void Order(const char* ref, double price, int volume) {
        CThostFtdcInputOrderField order = {};
        std::strcpy(order.BrokerID, "9999");
        std::strcpy(order.InvestorID, "000001");
        std::strcpy(order.InstrumentID, "cu2702");
        std::strcpy(order.OrderRef, ref);
        order.OrderPriceType = THOST_FTDC_OPT_LimitPrice;
        order.Direction = THOST_FTDC_D_Buy;
        order.CombOffsetFlag[0] = THOST_FTDC_OF_Open;
        order.CombHedgeFlag[0] = THOST_FTDC_HF_Speculation;
        order.LimitPrice = price;
        order.VolumeTotalOriginal = volume;
        order.TimeCondition = THOST_FTDC_TC_GFD;
        order.VolumeCondition = THOST_FTDC_VC_AV;
        order.ContingentCondition = THOST_FTDC_CC_Immediately;
        frontsim::Replies replies;
        frontsim::MatchingEngine(*broker).Insert(session, order, 1, replies);
    }

    // A confirmation, a fill of two lots, a resting order and a changed password.
    void MakeFirstChanges() {
        // The account is changed directly here, so it has to be marked dirty by hand for
        // TakeChanges to write it. Orders go through the matching engine and need no mark from the
        // test.
        broker->Accounts().Find("000001")->confirmedDay = broker->TradingDay();
        broker->MarkDirty("000001");
        Order("1", 86000, 2);
        Order("2", 85000, 1);
        broker->Accounts().Find("000002")->SetPassword("NewSecret1");
        broker->MarkDirty("000002");
    }
    // Also takes the changes, so the broker has nothing pending afterwards. Tests that need them
    // still pending call MakeFirstChanges instead.
    std::string FirstChanges() {
        MakeFirstChanges();
        return frontsim::StateStore::TakeChanges(*broker);
    }

    // Members are initialized in the order they are declared: config feeds broker, and start is
    // read from broker before the constructor body runs. Moving start or broker up would use a
    // member that does not exist yet.
    frontsim::FrontConfig config = TestSettings();
    std::unique_ptr<frontsim::Broker> broker = FreshBroker(config);
    const std::string start = frontsim::StateStore::Serialize(*broker);
    frontsim::SessionIdentity session{"9999", "000001", "000001", "KVW 1.0.0", 1, 100001};
};

TEST_F(StateJournalTest, TheJournalReplaysToTheSameStateWithTheWorkingOrdersBackInTheBook) {
    const std::string first = FirstChanges();
    for (const char* line : {"account 000001 ", "account 000002 ", "order 0 ", "order 1 ", "trade ", "counters "}) {
        SCOPED_TRACE(line);
        EXPECT_NE(first.find(line), std::string::npos) << line;
    }
    // An account nobody touched must stay out of the journal.
    EXPECT_EQ(first.find("account 000003 "), std::string::npos);
    // Fills at once and leaves the resting order 1 alone, so the second entry must not name that
    // order again. Numbers in order lines count from 0, so order 1 is the one with reference 2.
    Order("3", 86000, 1);
    const std::string second = frontsim::StateStore::TakeChanges(*broker);
    EXPECT_EQ(second.find("order 1 "), std::string::npos);
    // Taking the changes clears them; a second call without new ones gives an empty text.
    EXPECT_EQ(frontsim::StateStore::TakeChanges(*broker), "");
    // The kill of the front cut the last line short.
    const std::string journal = first + "commit 1\n" + second + "commit 2\n" + "trade 00ab";

    auto restored = AtTheStart();
    // Replay takes the number of the last commit the state already holds, here 0, and hands back
    // the last one it applied through sequence.
    std::uint64_t sequence = 0;
    std::string error;
    ASSERT_TRUE(frontsim::StateStore::Replay(*restored, journal, 0, sequence, error)) << error;
    // Replay restores the order records; Reinstate must follow before the resting orders and the
    // frozen margin are checked below.
    frontsim::MatchingEngine(*restored).Reinstate();
    EXPECT_EQ(sequence, 2u);
    EXPECT_EQ(FirstDifference(frontsim::StateStore::Serialize(*restored), frontsim::StateStore::Serialize(*broker)),
              "");
    const frontsim::Account& back = *restored->Accounts().Find("000001");
    // The resting buy of one lot keeps margin frozen. Comparing with the live broker alone would
    // also pass if both were zero, hence the second check.
    EXPECT_NEAR(back.frozenMargin, broker->Accounts().Find("000001")->frozenMargin, 1e-6);
    EXPECT_GT(back.frozenMargin, 0);
    EXPECT_EQ(restored->Orders().RestingOrders().count("cu2702"), 1u);
    EXPECT_TRUE(restored->Accounts().Find("000002")->CheckPassword("NewSecret1"));
}

TEST_F(StateJournalTest, AnEntryWithoutItsCommitAndEntriesTheStateHoldsArePassedOver) {
    const std::string first = FirstChanges() + "commit 1\n";
    const std::string afterFirst = frontsim::StateStore::Serialize(*broker);
    Order("3", 86000, 1);
    const std::string uncommitted = frontsim::StateStore::TakeChanges(*broker);

    auto restored = AtTheStart();
    std::uint64_t sequence = 0;
    std::string error;
    std::size_t committed = 0;
    // The piece of a second entry, torn in its last line.
    const std::string torn = first + uncommitted.substr(0, uncommitted.size() - 3);
    // The cut of 3 characters takes the line break and the end of the last line, and no commit
    // follows. Replay still succeeds but stops at commit 1, and committed gives the length in
    // bytes of the part that counts, which is exactly first.
    ASSERT_TRUE(frontsim::StateStore::Replay(*restored, torn, 0, sequence, error, &committed)) << error;
    EXPECT_EQ(FirstDifference(frontsim::StateStore::Serialize(*restored), afterFirst), "");
    EXPECT_EQ(committed, first.size());

    auto folded = AtTheStart();
    // The state is said to hold commit 1 already, as after a save whose journal was not emptied.
    // The entry is passed over, so the broker stays at the start instead of getting the trade
    // twice.
    ASSERT_TRUE(frontsim::StateStore::Replay(*folded, first, 1, sequence, error)) << error;
    EXPECT_EQ(sequence, 1u);
    EXPECT_EQ(FirstDifference(frontsim::StateStore::Serialize(*folded), start), "");
}

struct BadJournal {
    const char* text;
    const char* error;
};

TEST_F(StateJournalTest, AJournalLineThatDoesNotReadRefusesTheWhole) {
    const BadJournal cases[] = {
        {"account 000001 plaintext 0 - - 0 1 2 3 4\ncommit 1\n", "journal line 1 is not understood"},
        {"mystery 1\ncommit 1\n", "journal line 1 is not understood"},
        {"counters 1 2 3 4 5 6 7 8\ncommit x\n", "journal line 2 is not understood"},
        {"counters 1 2 3 4 5 6 7 8\ncommit 2\ncounters 1 2 3 4 5 6 7 8\ncommit 1\n",
         "journal line 4 is not understood"},
        {"day 20261217\ncommit 1\n", "journal line 1 is not understood"},
        {"end\ncommit 1\n", "journal line 1 is not understood"},
        {"order 5 00 A 1 0 0 0 0\ncommit 1\n", "journal line 1 is not understood"},
        {"counters 1 2 3 4 5 6 7 8\ncommit 1\n\x01garbage\ncommit 2\n", "journal line 3 is not understood"},
    };
    for (const BadJournal& c : cases) {
        SCOPED_TRACE(::testing::Message() << "text " << c.text << " error " << c.error);
        // A new broker for each text, so a refused replay cannot influence the next case.
        auto fresh = FreshBroker(config);
        std::uint64_t sequence = 0;
        std::string error;
        EXPECT_FALSE(frontsim::StateStore::Replay(*fresh, c.text, 0, sequence, error)) << c.text;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.text << " gave: " << error;
    }
}

TEST_F(StateJournalTest, AnAccountTheSettingsNoLongerHaveKeepsItsMoneyAndHoldingsButNotItsLogin) {
    FirstChanges();
    frontsim::FrontConfig without = config;
    // Only the settings lose the account; the state text still names it, so Apply has to bring it
    // back from there.
    std::erase_if(without.accounts, [](const frontsim::AccountConfig& a) { return a.investorId == "000001"; });
    const std::string text = frontsim::StateStore::Serialize(*broker);
    auto restored = FreshBroker(without);
    std::string error;
    ASSERT_TRUE(frontsim::StateStore::Apply(*restored, text, error)) << error;
    frontsim::MatchingEngine(*restored).Reinstate();
    // Writing the state again must give the same text, so a save under the new settings does not
    // drop the account.
    EXPECT_EQ(FirstDifference(frontsim::StateStore::Serialize(*restored), text), "");
    const frontsim::Account* kept = restored->Accounts().Find("000001");
    ASSERT_NE(kept, nullptr);
    EXPECT_FALSE(kept->InSettings());
    EXPECT_DOUBLE_EQ(kept->preBalance, broker->Accounts().Find("000001")->preBalance);
    EXPECT_EQ(kept->positions.Find("cu2702", true, '1')->TodayVolume(), 2);
    EXPECT_EQ(kept->banks.size(), 2u);

    CThostFtdcReqUserLoginField login = {};
    std::strcpy(login.BrokerID, "9999");
    std::strcpy(login.UserID, "000001");
    std::strcpy(login.Password, "123456");
    // Login takes the caller's lock by name, so the mutex is locked here first.
    std::unique_lock lock(restored->Mutex());
    EXPECT_EQ(frontsim::LoginDesk(*restored).Login(login, "", lock), 3);
}

TEST_F(StateJournalTest, ChangesGoToTheJournalAndASaveFoldsThemIntoTheFile) {
    const std::string path = TemporaryPath("state_journal_test.state");
    {
        frontsim::StateStore store(path);
        std::string error;
        // No file exists yet, and Load must treat that as a normal first start. Save then writes
        // the base that the journal builds on.
        ASSERT_TRUE(store.Load(*broker, error)) << error;
        ASSERT_TRUE(store.Save(*broker, error)) << error;
        const long long saved = FileSize(path);
        // The changes must still be pending when Record runs, so they are not taken here. Record
        // has to put them in the journal and leave the state file at its size.
        MakeFirstChanges();
        ASSERT_TRUE(store.Record(*broker, error)) << error;
        EXPECT_GT(FileSize(path + ".journal"), 0);
        EXPECT_EQ(FileSize(path), saved);
    }
    const std::string expected = frontsim::StateStore::Serialize(*broker);
    // A broker from the settings alone: everything else it ends up with must come from the state
    // file and the journal together.
    auto replayed = FreshBroker(config);
    {
        frontsim::StateStore store(path);
        std::string error;
        ASSERT_TRUE(store.Load(*replayed, error)) << error;
        EXPECT_EQ(FirstDifference(frontsim::StateStore::Serialize(*replayed), expected), "");
        // Folding empties the journal but keeps the file, hence 0 and not the -1 of a missing one.
        // The load further down then has just the state file to draw on.
        ASSERT_TRUE(store.Save(*replayed, error)) << error;
        EXPECT_EQ(FileSize(path + ".journal"), 0);
        EXPECT_GT(FileSize(path), 0);
    }
    auto loaded = FreshBroker(config);
    frontsim::StateStore store(path);
    std::string error;
    ASSERT_TRUE(store.Load(*loaded, error)) << error;
    EXPECT_EQ(FirstDifference(frontsim::StateStore::Serialize(*loaded), expected), "");
}

struct DoubledRecord {
    const char* line;  // the first line that begins so is written twice
    const char* fault; // what the refusal says of the second
};

// The text with the first line that begins with start written a second time, right after it; the number of that
// second line.
std::pair<std::string, int> Doubled(const std::string& text, const std::string& start) {
    // Searching with the line break in front matches at the start of a line only. For the text h,
    // trade a, end and the start "trade ", one line break precedes the match, and 1 + 2 = 3 is the
    // line of the copy.
    const std::size_t at = text.find("\n" + start) + 1;
    const std::size_t end = text.find('\n', at) + 1;
    const int lineNumber = static_cast<int>(std::count(text.begin(), text.begin() + at, '\n')) + 2;
    return {text.substr(0, end) + text.substr(at, end - at) + text.substr(end), lineNumber};
}

TEST_F(StateJournalTest, AStateFileThatNamesARecordTwiceIsRefusedWithTheLine) {
    MakeFirstChanges();
    CThostFtdcTransferSerialField serial = {};
    // The orders made above produce no transfer, so one is added by hand to get a serial line to
    // double.
    serial.PlateSerial = 7;
    std::strcpy(serial.AccountID, "000001");
    broker->Serials().push_back(serial);
    const std::string text = frontsim::StateStore::Serialize(*broker);
    // Indexes 0 and 1 must both be taken, because the last part of this test uses 2 as the next
    // free one.
    ASSERT_NE(text.find("\norder 1 "), std::string::npos);
    const DoubledRecord cases[] = {
        {"trade ", "names TradeID 1 a second time"},
        {"order 0 ", "names order 0 a second time"},
        {"serial ", "names transfer serial 7 a second time"},
        {"account 000001 ", "names account 000001 a second time"},
        {"statement 000001 ", "names statement 000001 "},
        {"counters ", "names the counters a second time"},
        {"leg ", "names leg "},
        {"day ", "names the trading day a second time"},
    };
    for (const DoubledRecord& c : cases) {
        SCOPED_TRACE(c.line);
        const auto [doubled, lineNumber] = Doubled(text, c.line);
        auto restored = FreshBroker(config);
        std::string error;
        EXPECT_FALSE(frontsim::StateStore::Apply(*restored, doubled, error));
        // Position 0 means the message begins with the line number and the fault. Where the fault
        // text stops early, as for leg, the rest of the message is left open.
        EXPECT_EQ(error.find("line " + std::to_string(lineNumber) + " " + c.fault), 0u) << error;
    }

    // The filled order's OrderSysID under another index.
    const std::size_t order = text.find("\norder 0 ") + 1;
    std::string other = text.substr(order, text.find('\n', order) + 1 - order);
    // Both names have seven characters, so just the index changes and the record with its
    // OrderSysID stays as it was.
    other.replace(0, 7, "order 2");
    // The new line has to go before the closing end line, since nothing may follow that.
    const std::size_t end = text.rfind("\nend\n") + 1;
    auto restored = FreshBroker(config);
    std::string error;
    EXPECT_FALSE(frontsim::StateStore::Apply(*restored, text.substr(0, end) + other + "end\n", error));
    EXPECT_NE(error.find(" names OrderSysID 1 a second time"), std::string::npos) << error;
}

TEST_F(StateJournalTest, AJournalNamesAnOrderAgainAtEachChangeButATradeOnlyOnce) {
    const std::string changes = FirstChanges();
    const std::string first = changes + "commit 1\n";
    std::string orders;
    int tradeLine = 0;
    std::istringstream lines(first);
    int lineNumber = 0;
    for (std::string line; std::getline(lines, line);) {
        ++lineNumber;
        if (line.rfind("order ", 0) == 0) {
            // Collects the order lines without their trades, to replay them as a second entry in
            // which orders are merely updated.
            orders += line + "\n";
        } else if (line.rfind("trade ", 0) == 0 && tradeLine == 0) {
            tradeLine = lineNumber;
        }
    }
    ASSERT_NE(orders, "");
    ASSERT_NE(tradeLine, 0);
    auto updated = AtTheStart();
    std::uint64_t sequence = 0;
    std::string error;
    ASSERT_TRUE(frontsim::StateStore::Replay(*updated, first + orders + "commit 2\n", 0, sequence, error)) << error;
    EXPECT_EQ(sequence, 2u);

    // Replays the whole first entry again under a new commit number, so the trade comes a second
    // time and must be refused.
    auto twice = AtTheStart();
    EXPECT_FALSE(frontsim::StateStore::Replay(*twice, first + changes + "commit 2\n", 0, sequence, error));
    EXPECT_EQ(error, "journal line " + std::to_string(lineNumber + tradeLine) + " names TradeID 1 a second time");
}

} // namespace
