// Benchmark, not a test: quotes per second into the quote store on a market-data thread, and an order's round trip
// from BuyOpen to its trade notice through the session and frontsim, against a bare loopback ping-pong in the same
// run. The session's trace goes to syslog.txt and to standard output as it does in the program; the results go to
// standard error.

#include "FrontHarness.h"
#include "LoopbackPingPong.h"
#include "TradingTesting.h"

#include "CTradeServerManager.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <future>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kQuotes = 1000000;
constexpr int kTracedQuotes = 2000;
constexpr int kInstruments = 500;
constexpr int kOrders = 300;
constexpr int kPings = 2000;

double Median(std::vector<double> values) {
    if (values.empty()) {
        return 0.0;
    }
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

std::vector<CThostFtdcDepthMarketDataField> MakeQuotes() {
    std::vector<CThostFtdcDepthMarketDataField> quotes;
    for (int i = 0; i < kInstruments; ++i) {
        quotes.push_back(MakeQuote(("c" + std::to_string(10000 + i)).c_str(), 1000.0 + i));
    }
    return quotes;
}

// Quotes per second that one market-data thread puts through work.
double QuotesPerSecond(int count, const std::function<void(CThostFtdcDepthMarketDataField&)>& work) {
    std::vector<CThostFtdcDepthMarketDataField> quotes = MakeQuotes();
    double seconds = 0.0;
    std::thread md([&] {
        const auto start = Clock::now();
        for (int i = 0; i < count; ++i) {
            CThostFtdcDepthMarketDataField& quote = quotes[static_cast<size_t>(i % kInstruments)];
            quote.LastPrice += 1.0;
            work(quote);
        }
        seconds = std::chrono::duration<double>(Clock::now() - start).count();
    });
    md.join();
    return count / seconds;
}

bool WaitUntil(const std::function<bool()>& done, int milliseconds = 10000) {
    const auto end = Clock::now() + std::chrono::milliseconds(milliseconds);
    while (!done()) {
        if (Clock::now() > end) {
            return false;
        }
        std::this_thread::yield();
    }
    return true;
}

// Query pump of the frame, reduced to what a login needs.
void Pump(TradingProbe& manager) {
    if (manager.IsSettlementTextReady() && !manager.IsSettlementConfirmed()) {
        manager.ConfirmSettlement();
    }
    manager.PurgeDoneQueries();
    CtpQueryRequest query;
    if (!manager.PopPendingQuery(query)) {
        return;
    }
    switch (query.kind) {
    case CTP_QUERY_POSITION:
        return manager.SendQueryPositions();
    case CTP_QUERY_ORDER:
        return manager.SendQueryOrders();
    case CTP_QUERY_CONTRACTS:
        return manager.SendQueryContracts(query.param);
    case CTP_QUERY_TRADING_ACCOUNT:
        return manager.SendQueryTradingAccount();
    case CTP_QUERY_TRADE:
        return manager.SendQueryTrades();
    case CTP_QUERY_SETTLEMENT_CONFIRM:
        return manager.SendQuerySettlementConfirm();
    case CTP_QUERY_SETTLEMENT_INFO:
        return manager.SendQuerySettlementInfo();
    case CTP_QUERY_INVESTOR:
        return manager.SendQueryInvestor();
    default:
        return manager.MarkQueryDone(query.kind);
    }
}

// Microseconds from BuyOpen to the trade notice, one order at a time.
std::vector<double> OrderRoundTrips() {
    InProcessFront front;
    TradingProbe manager;
    const ScopedInstance instance(manager);
    LoadDictionary(manager, {MakeStock(113, 1, "cu2702", L"沪铜2702")});
    CTradeServerManager::GetInstance()->m_strBrokerId = "9999";
    CTraderApi api;
    api.CreateApi(ArtifactPath("trading_bench_").c_str());
    CTradeHandler handler("KVW 1.0.0", &api);
    manager.m_pTradeHandler = &handler;
    api.RegisterSpi(&handler);
    api.SubscribePrivateTopic(THOST_TERT_QUICK);
    api.SubscribePublicTopic(THOST_TERT_QUICK);
    std::string address = front.TradeAddress();
    api.RegisterFront(address.data());
    api.Init();
    std::promise<void> started;
    std::future<void> waiting = started.get_future();
    std::thread join([&] {
        started.set_value();
        api.Join();
    });
    waiting.wait();

    std::vector<double> micros;
    const bool ready = WaitUntil([&] { return manager.StartLogin("000001", "123456"); }) && WaitUntil([&] {
                           Pump(manager);
                           return manager.IsSessionReady();
                       });
    if (ready) {
        front.SetBook("cu2702", 85990, 100000, 86010, 100000);
        const auto trades = [&] {
            size_t count = 0;
            for (const tagTradeMsgInfo& notice : manager.Notices()) {
                count += notice.TradeMsgKind == 11 ? 1 : 0;
            }
            return count;
        };
        for (int i = 0; i < kOrders; ++i) {
            const size_t before = trades();
            const auto sentAt = Clock::now();
            manager.BuyOpen("cu2702", 86010, 1);
            if (!WaitUntil([&] { return trades() > before; })) {
                break;
            }
            micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - sentAt).count());
            // The notices pile up in the program only until the trading window drains them.
            manager.DrainNotices();
        }
    } else {
        std::fprintf(stderr, "login failed\n");
    }
    manager.m_pTradeHandler = nullptr;
    api.Release();
    join.join();
    return micros;
}

} // namespace

int main() {

    TradingProbe store;
    const double stored =
        QuotesPerSecond(kQuotes, [&](CThostFtdcDepthMarketDataField& q) { store.StoreDepthMarketData(&q); });
    std::fprintf(stderr, "quote store on the market-data thread: %.0f quotes/s (goal 200000: %s)\n", stored,
                 stored >= 200000 ? "met" : "missed");
    {
        const ScopedInstance instance(store);
        RecordingMdApi api;
        CMdHandler handler(&api);
        const double traced = QuotesPerSecond(
            kTracedQuotes, [&](CThostFtdcDepthMarketDataField& q) { handler.OnRtnDepthMarketData(&q); });
        std::fprintf(stderr, "whole quote callback with its trace lines: %.0f quotes/s (%.1f%% of the store alone)\n",
                     traced, 100.0 * traced / stored);
    }

    const double order = Median(OrderRoundTrips());
    WSADATA wsa;
    WSAStartup(MAKEWORD(2, 2), &wsa);
    // A bare loopback round trip of an order-sized request and a trade-sized reply.
    const double ping =
        Median(MeasureLoopbackPingPong(sizeof(CThostFtdcInputOrderField), sizeof(CThostFtdcTradeField), 0, kPings));
    WSACleanup();
    std::fprintf(stderr, "BuyOpen to trade notice through frontsim: median %.1f us\n", order);
    std::fprintf(stderr, "bare loopback ping-pong: median %.1f us\n", ping);
    if (ping > 0) {
        std::fprintf(stderr, "ratio order / ping-pong: %.1f\n", order / ping);
    }
    return 0;
}
