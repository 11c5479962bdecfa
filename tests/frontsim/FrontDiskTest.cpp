#include "ControlChannel.h"
#include "FileWriter.h"
#include "FrontHarness.h"
#include "StateJournal.h"
#include "TransferRecord.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr char kBuy = THOST_FTDC_D_Buy;
constexpr char kOpen = THOST_FTDC_OF_Open;

// A disk that takes so many more bytes and no more: the write that reaches its end puts in what fits and fails.
class FillingDisk : public frontsim::FileWriter {
public:
    void SetRoom(long long bytes) { m_room = bytes; }

    bool Write(HANDLE file, std::string_view bytes) override {
        const long long room = m_room;
        if (static_cast<long long>(bytes.size()) <= room) {
            m_room -= static_cast<long long>(bytes.size());
            return FileWriter::Write(file, bytes);
        }
        m_room = 0;
        FileWriter::Write(file, bytes.substr(0, static_cast<std::size_t>(room)));
        SetLastError(ERROR_DISK_FULL);
        return false;
    }

private:
    std::atomic<long long> m_room{LLONG_MAX};
};

long long Number(const char* padded) {
    return std::atoll(padded);
}

// What the clients were told: TradeIDs and OrderSysIDs.
struct Told {
    std::set<long long> trades;
    std::set<long long> orders;

    void Add(const std::vector<Callback>& cs) {
        for (const Callback& c : cs) {
            if (c.name == "OnRtnTrade" || (c.name == "OnRspQryTrade" && c.hasRecord)) {
                trades.insert(Number(c.As<CThostFtdcTradeField>().TradeID));
            } else if (c.name == "OnRtnOrder" && c.As<CThostFtdcOrderField>().OrderSysID[0] != 0) {
                orders.insert(Number(c.As<CThostFtdcOrderField>().OrderSysID));
            }
        }
    }
};

const std::map<std::string, std::string> kInvestors = {{"000001", "123456"}, {"000003", "888888"}};

// What a kill -9 leaves behind: the state file and the journal as they are now, copied to a place of their own.
std::string WhatAKillLeaves(const std::string& state) {
    const std::string copy = state + ".killed";
    for (const char* suffix : {"", ".journal"}) {
        std::string text;
        bool found = false;
        std::string error;
        EXPECT_TRUE(frontsim::StateJournal::ReadAll(state + suffix, text, found, error)) << error;
        const HANDLE file = CreateFileA((copy + suffix).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                        FILE_ATTRIBUTE_NORMAL, nullptr);
        DWORD written = 0;
        EXPECT_TRUE(WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr));
        CloseHandle(file);
    }
    return copy;
}

// A front started again over the state holds every fill it told once and names no fill twice; its next order and
// fill take numbers above every one it holds.
void ExpectEveryToldFillOnce(const std::string& state, const Told& told) {
    SCOPED_TRACE(state);
    InProcessFront front(state);
    ASSERT_EQ(front.Error(), "");
    std::multiset<long long> trades;
    std::multiset<long long> orders;
    for (const auto& [investor, password] : kInvestors) {
        TraderProbe probe(front.TradeAddress());
        ASSERT_TRUE(probe.Ready(investor, password));
        for (const Callback& c :
             probe.Ask<CThostFtdcQryTradeField>(&CThostFtdcTraderApi::ReqQryTrade, "OnRspQryTrade")) {
            if (c.hasRecord) {
                trades.insert(Number(c.As<CThostFtdcTradeField>().TradeID));
            }
        }
        for (const Callback& c :
             probe.Ask<CThostFtdcQryOrderField>(&CThostFtdcTraderApi::ReqQryOrder, "OnRspQryOrder")) {
            if (c.hasRecord && c.As<CThostFtdcOrderField>().OrderSysID[0] != 0) {
                orders.insert(Number(c.As<CThostFtdcOrderField>().OrderSysID));
            }
        }
    }
    for (long long trade : told.trades) {
        EXPECT_EQ(trades.count(trade), 1u) << "fill " << trade;
    }
    for (long long trade : trades) {
        EXPECT_EQ(trades.count(trade), 1u) << "fill " << trade;
    }
    for (long long order : told.orders) {
        EXPECT_EQ(orders.count(order), 1u) << "order " << order;
    }
    for (long long order : orders) {
        EXPECT_EQ(orders.count(order), 1u) << "order " << order;
    }
    ASSERT_TRUE(front.SetBook("m2705", 2949, 1000, 2950, 1000));
    TraderProbe probe(front.TradeAddress());
    ASSERT_TRUE(probe.Ready("000003", "888888"));
    Told fresh;
    fresh.Add(probe.Order("m2705", kBuy, kOpen, 2950, 1));
    ASSERT_EQ(fresh.trades.size(), 1u);
    ASSERT_FALSE(trades.empty());
    ASSERT_FALSE(orders.empty());
    EXPECT_GT(*fresh.trades.begin(), std::max(*trades.rbegin(), *told.trades.rbegin()));
    ASSERT_EQ(fresh.orders.size(), 1u);
    EXPECT_GT(*fresh.orders.begin(), std::max(*orders.rbegin(), *told.orders.rbegin()));
}

std::vector<std::string> ErrorsOf(const std::vector<Callback>& cs) {
    std::vector<std::string> errors;
    for (const Callback& c : cs) {
        if (c.hasInfo && c.name != "OnRspQryInvestor") {
            errors.push_back(c.name + " " + std::to_string(c.errorId) + " " + Utf8(c.errorMsg));
        }
    }
    return errors;
}

// Two investors trade on a front whose disk fills up. 000001's order is the one whose changes the disk cannot take;
// 000003 keeps trading, and has an order resting below the book.
class FrontDiskTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        SetEnvironmentVariableA("CTP_STANDIN_RECONNECT_MS", "100");
        SetEnvironmentVariableA("CTP_STANDIN_MAX_PER_SECOND", "100000");
    }

    // The clock saves when one is due at each of its steps; a state that is not kept is one.
    explicit FrontDiskTest(int clockMs = 60000, const std::string& name = "frontsim_disk.state")
        : state(FreshState(name)),
          front(std::make_unique<InProcessFront>(
              state, [clockMs](frontsim::FrontConfig& config) { config.quoteIntervalMs = clockMs; }, disk)) {}

    std::string Command(const std::string& line) { return control->Execute(line); }

    // Ends the front the way quit does; saved says whether its last save finds room.
    void Quit(bool saved) {
        EXPECT_EQ(front->Server().Stop(), saved);
        control.reset();
        front.reset();
    }

    void TradeBeforeTheDiskFills() {
        ASSERT_EQ(front->Error(), "");
        ASSERT_TRUE(a.Ready("000001", "123456"));
        ASSERT_TRUE(b.Ready("000003", "888888"));
        ASSERT_TRUE(front->SetBook("m2705", 2949, 1000, 2950, 1000));
        for (TraderProbe* probe : {&a, &b}) {
            const auto fill = probe->Order("m2705", kBuy, kOpen, 2950, 1);
            told.Add(fill);
            ASSERT_EQ(OrderSteps(fill).back(), "trade 1");
        }
        const auto resting = b.Order("m2705", kBuy, kOpen, 2940, 1);
        told.Add(resting);
        ASSERT_EQ(OrderSteps(resting).back(), "3/3/0");
        for (const Callback& c : resting) {
            if (c.name == "OnRtnOrder") {
                restingOrder = c.As<CThostFtdcOrderField>();
            }
        }
        // Nothing is owed to the disk: the next write is the one of 000001's order.
        ASSERT_EQ(Command("save"), "ok");
        disk.SetRoom(40);
    }

    // 000001's order trades in memory, but neither its journal entry nor a whole save finds room: nothing of it is
    // told, and the sessions it would have been told to are dropped.
    void AnOrderTheDiskCannotTake() {
        aMark = a.spi.log.Size();
        CThostFtdcInputOrderField order = a.OrderRecord("m2705", kBuy, kOpen, 2950, 1);
        ASSERT_EQ(a.api->ReqOrderInsert(&order, a.NextId()), 0);
        ASSERT_TRUE(a.spi.log.WaitFor(
            aMark, [](const Callback& c) { return c.name == "OnFrontDisconnected" || c.name == "OnRtnTrade"; }));
        // Whatever did come out must be kept.
        told.Add(a.spi.log.Since(aMark));
        EXPECT_TRUE(a.spi.log.WaitFor(aMark, "OnFrontDisconnected"));
        for (const Callback& c : a.spi.log.Since(aMark)) {
            EXPECT_TRUE(c.name == "OnFrontDisconnected" || c.name == "OnFrontConnected") << c.name;
        }
        EXPECT_NE(Command("status").find(" state=failed"), std::string::npos);
    }

    // While the state cannot be kept, every change is refused with the error that says so, and the resting order
    // does not trade; queries are answered.
    void ChangesAreRefused() {
        const std::string refused = " 1 CTP:不在已同步状态";
        EXPECT_EQ(ErrorsOf(b.Order("m2705", kBuy, kOpen, 2950, 1)),
                  (std::vector<std::string>{"OnRspOrderInsert" + refused, "OnErrRtnOrderInsert" + refused}));
        EXPECT_EQ(ErrorsOf(b.Cancel(restingOrder)),
                  (std::vector<std::string>{"OnRspOrderAction" + refused, "OnErrRtnOrderAction" + refused}));
        CThostFtdcReqTransferField transfer =
            TransferRecord().Investor("9999", "000003").Bank("2", "6228481001000000003").Passwords("222222", "888888");
        const std::size_t mark = b.spi.log.Size();
        ASSERT_EQ(b.api->ReqFromBankToFutureByFuture(&transfer, b.NextId()), 0);
        b.Barrier();
        EXPECT_EQ(ErrorsOf(b.spi.log.Since(mark)),
                  (std::vector<std::string>{"OnRspFromBankToFutureByFuture" + refused,
                                            "OnErrRtnBankToFutureByFuture" + refused}));
        const auto password = b.Ask<CThostFtdcUserPasswordUpdateField>(&CThostFtdcTraderApi::ReqUserPasswordUpdate,
                                                                       "OnRspUserPasswordUpdate",
                                                                       [](CThostFtdcUserPasswordUpdateField& r) {
                                                                           std::strcpy(r.UserID, "000003");
                                                                           std::strcpy(r.OldPassword, "888888");
                                                                           std::strcpy(r.NewPassword, "999999");
                                                                       });
        EXPECT_EQ(ErrorsOf(password), (std::vector<std::string>{"OnRspUserPasswordUpdate" + refused}));
        const std::size_t beforeCross = b.spi.log.Size();
        ASSERT_TRUE(front->SetBook("m2705", 2930, 10, 2935, 10));
        b.Barrier();
        EXPECT_TRUE(b.spi.log.Named(beforeCross, "OnRtnTrade").empty());
        ASSERT_TRUE(a.WaitConnected(aMark));
        EXPECT_EQ(a.Authenticate().errorId, 0);
        const Callback login = a.Login("000001", "123456");
        EXPECT_EQ(login.errorId, 1);
        EXPECT_EQ(Utf8(login.errorMsg), "CTP:不在已同步状态");
        EXPECT_NE(Command("status").find(" state=failed"), std::string::npos);
    }

    FillingDisk disk;
    const std::string state;
    std::unique_ptr<InProcessFront> front;
    std::unique_ptr<frontsim::ControlChannel> control =
        std::make_unique<frontsim::ControlChannel>(front->Server(), [](int) {});
    TraderProbe a{front->TradeAddress()};
    TraderProbe b{front->TradeAddress()};
    Told told;
    CThostFtdcOrderField restingOrder = {};
    std::size_t aMark = 0;
};

TEST_F(FrontDiskTest, WhatTheFullDiskCannotKeepIsNeverToldAndAKillOrAQuitLosesNothingThatWas) {
    TradeBeforeTheDiskFills();
    AnOrderTheDiskCannotTake();
    ChangesAreRefused();
    const std::string killed = WhatAKillLeaves(state);
    // A quit that cannot save says so.
    Quit(false);
    ExpectEveryToldFillOnce(killed, told);
    ExpectEveryToldFillOnce(state, told);
}

TEST_F(FrontDiskTest, AFrontStartedOverWhatAKillLeftKeepsItsNextFillsThroughTheNextKill) {
    TradeBeforeTheDiskFills();
    AnOrderTheDiskCannotTake();
    const std::string killed = WhatAKillLeaves(state);
    Quit(false);
    std::string killedAgain;
    {
        // The journal the kill left ends in a piece of the entry that did not fit.
        InProcessFront restarted(killed);
        ASSERT_EQ(restarted.Error(), "");
        ASSERT_TRUE(restarted.SetBook("m2705", 2949, 1000, 2950, 1000));
        TraderProbe probe(restarted.TradeAddress());
        ASSERT_TRUE(probe.Ready("000003", "888888"));
        const auto fill = probe.Order("m2705", kBuy, kOpen, 2950, 1);
        ASSERT_EQ(OrderSteps(fill).back(), "trade 1");
        told.Add(fill);
        killedAgain = WhatAKillLeaves(killed);
        restarted.Server().Stop();
    }
    ExpectEveryToldFillOnce(killedAgain, told);
}

class FrontDiskRoomAgainTest : public FrontDiskTest {
protected:
    FrontDiskRoomAgainTest() : FrontDiskTest(50, "frontsim_disk_room.state") {}
};

TEST_F(FrontDiskRoomAgainTest, OnceTheDiskHasRoomTheFrontSavesByItselfAndTakesChangesAgain) {
    TradeBeforeTheDiskFills();
    AnOrderTheDiskCannotTake();
    ChangesAreRefused();
    disk.SetRoom(LLONG_MAX);
    for (int i = 0; i < 1500 && Command("status").find(" state=ok") == std::string::npos; ++i) {
        Sleep(10);
    }
    EXPECT_NE(Command("status").find(" state=ok"), std::string::npos);

    // The resting order meets the book at the next change of it, and new orders trade.
    const std::size_t mark = b.spi.log.Size();
    ASSERT_TRUE(front->SetBook("m2705", 2930, 10, 2935, 10));
    b.Barrier();
    told.Add(b.spi.log.Since(mark));
    EXPECT_EQ(b.spi.log.Named(mark, "OnRtnTrade").size(), 1u);
    const auto after = b.Order("m2705", kBuy, kOpen, 2950, 1);
    told.Add(after);
    EXPECT_EQ(OrderSteps(after).back(), "trade 1");

    // 000001 learns of the order the disk could not take at first from its queries, once: it is kept now.
    EXPECT_EQ(a.Login("000001", "123456").errorId, 0);
    const auto trades = a.Ask<CThostFtdcQryTradeField>(&CThostFtdcTraderApi::ReqQryTrade, "OnRspQryTrade");
    EXPECT_EQ(trades.size(), 2u);
    told.Add(trades);
    Quit(true);
    ExpectEveryToldFillOnce(state, told);
}

} // namespace
