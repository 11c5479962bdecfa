// Benchmark, not a test: quotes per second into the quote store on a market-data thread; a quote through the
// market-data callback with its trace against as many bare fwrite and fflush as it writes trace lines; and an order's
// round trip from BuyOpen through the session and frontsim to the trading window's wake-up at its trade notice (the
// message the session posts) against its yardstick (as many bare fwrite and fflush as the order writes trace lines,
// plus one loopback ping-pong). Subject and yardstick alternate in blocks of the same run, and each prints the median
// of the per-block ratios. The session's trace goes to syslog.txt in the current directory and to standard output as
// it does in the program; the results go to standard error. Exits with 1 when any order goes without its trade.
// tests/Trading/trading_bench.sh runs it with standard output a file, a pipe, /dev/null and a terminal.

#include "BenchTiming.h"
#include "FrontHarness.h"
#include "LoopbackPingPong.h"
#include "QuoteRecord.h"
#include "TradingTesting.h"

#include "CTradeServerManager.h"
#include "TextHelpers.h"
#include "TraceFile.h"

#include <algorithm>
#include <cstddef>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <future>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kQuotes = 1000000;
constexpr int kQuoteBlocks = 10;
constexpr int kQuotesPerBlock = 200;
constexpr int kInstruments = 500;
constexpr int kBlocks = 10;
constexpr int kOrdersPerBlock = 30;
constexpr const char* kTracePath = "syslog.txt";
constexpr const char* kQuoteYardstickPath = "trading_bench_quote_yardstick.txt";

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
        quotes.push_back(QuoteRecord("c" + std::to_string(10000 + i), 1000.0 + i));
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

std::string ReadWholeFile(const char* path) {
    std::string bytes;
    if (FILE* file = std::fopen(path, "rb")) {
        char buffer[65536];
        std::size_t count;
        while ((count = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
            bytes.append(buffer, count);
        }
        std::fclose(file);
    }
    return bytes;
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

// The trace lines of one quote through the callback, and their bytes in the file.
struct TraceShare {
    int lines = 0;
    std::size_t lineBytes = 0;
};

TraceShare TraceOfOneQuote(CMdHandler& handler, CThostFtdcDepthMarketDataField& quote) {
    const long before = std::ftell(TraceFile);
    const std::string text = ReadWholeFile(kTracePath);
    const auto linesBefore = std::count(text.begin(), text.end(), '\n');
    handler.OnRtnDepthMarketData(&quote);
    const std::string after = ReadWholeFile(kTracePath);
    TraceShare share;
    share.lines = static_cast<int>(std::count(after.begin(), after.end(), '\n') - linesBefore);
    share.lineBytes = share.lines > 0 ? static_cast<std::size_t>(std::ftell(TraceFile) - before) / share.lines : 0;
    return share;
}

// A quote through the market-data callback, which stores it and traces it, against as many bare fwrite and fflush of
// lines of the same size as it traces, on a file opened as the trace is; in alternating blocks on a market-data
// thread, with the median of the per-block ratios. false when the yardstick's file could not be opened.
bool MeasureQuotePath(TradingProbe& store, double storedPerSecond) {
    const ScopedInstance instance(store);
    RecordingMdApi api;
    CMdHandler handler(&api);
    std::vector<CThostFtdcDepthMarketDataField> quotes = MakeQuotes();
    const TraceShare share = TraceOfOneQuote(handler, quotes[0]);
    FILE* scratch = std::fopen(kQuoteYardstickPath, "w");
    if (!scratch || share.lines == 0) {
        return false;
    }
    // Less the carriage return that the text mode adds to the line feed.
    const std::string line = std::string(share.lineBytes > 2 ? share.lineBytes - 2 : 0, 'x') + "\n";
    std::size_t next = 0;
    CThostFtdcDepthMarketDataField* quote = &quotes[0];
    BenchFigures figures;
    std::thread md([&] {
        figures = CompareInBlocks(
            kQuoteBlocks, kQuotesPerBlock,
            [&] {
                quote = &quotes[next++ % quotes.size()];
                quote->LastPrice += 1.0;
            },
            [&] { handler.OnRtnDepthMarketData(quote); },
            [&] {
                for (int i = 0; i < share.lines; ++i) {
                    std::fwrite(line.data(), 1, line.size(), scratch);
                    std::fflush(scratch);
                }
            });
    });
    md.join();
    std::fclose(scratch);
    std::remove(kQuoteYardstickPath);
    const double median = BenchMedian(figures.subjectMs) * 1000.0;
    std::fprintf(stderr,
                 "quote through the market-data callback, %d trace lines of %zu bytes: median %.1f us, 99th "
                 "percentile %.1f us, %.0f quotes/s (the store alone %.0f quotes/s)\n",
                 share.lines, share.lineBytes, median, BenchPercentile(figures.subjectMs, 0.99) * 1000.0, 1e6 / median,
                 storedPerSecond);
    std::fprintf(stderr,
                 "yardstick, %d bare fwrite + fflush of lines as long on a text-mode file: median %.1f us, 99th "
                 "percentile %.1f us\n",
                 share.lines, BenchMedian(figures.yardstickMs) * 1000.0,
                 BenchPercentile(figures.yardstickMs, 0.99) * 1000.0);
    std::fprintf(stderr, "median of %zu per-block ratios quote / yardstick: %.2f\n", figures.ratios.size(),
                 BenchMedian(figures.ratios));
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
    // The login chain's queries, positions to investor; the transfer and rate queries are left out.
    if (query.kind <= CTP_QUERY_INVESTOR) {
        manager.SendQuery(query);
    } else {
        manager.MarkQueryDone(query.kind);
    }
}

// The trace of the bench's own session: the lines that hold this text, counted from the start of syslog.txt.
int TraceLinesWith(const std::string& text) {
    const std::string trace = ReadWholeFile(kTracePath);
    int count = 0;
    for (std::size_t at = trace.find(text); at != std::string::npos; at = trace.find(text, at + text.size())) {
        ++count;
    }
    return count;
}

// Waits for the trader connection, then starts the login once, as a user's click does: before OnFrontConnected the
// trader interface refuses every request, and a loop around StartLogin sends one ReqAuthenticate per turn.
bool LogIn(TradingProbe& manager) {
    if (!WaitUntil([] { return TraceLinesWith("<OnFrontConnected>") > 0; })) {
        std::fprintf(stderr, "FAILED: the trader interface did not connect to the front\n");
        return false;
    }
    if (!manager.StartLogin("000001", "123456")) {
        std::fprintf(stderr, "FAILED: the login could not be sent\n");
        return false;
    }
    if (!WaitUntil([&] {
            Pump(manager);
            return manager.IsSessionReady();
        })) {
        std::fprintf(stderr, "FAILED: the session did not get ready\n");
        return false;
    }
    std::fprintf(stderr, "logged in with %d ReqAuthenticate\n", TraceLinesWith("<ReqAuthenticate>"));
    return true;
}

struct OrderPath {
    std::vector<double> micros;
    bool refused = false;
};

// The trading window's side of the order path: the session posts WM_TRADE_PUSH_CTP_MSG for every notice it queues
// (WM_TRADE_RSP_INFO for a refusal) to the window that SetTradeWindow names, and the window sleeps until one comes.
// Polling the stores instead would keep a core busy and take the notice lock from the callback thread in every turn.
class NoticeWindow {
public:
    explicit NoticeWindow(TradingProbe& manager)
        : m_manager(manager),
          m_hWnd(CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr)) {
        m_manager.SetTradeWindow(m_hWnd);
    }
    ~NoticeWindow() {
        m_manager.SetTradeWindow(nullptr);
        DestroyWindow(m_hWnd);
    }
    NoticeWindow(const NoticeWindow&) = delete;
    NoticeWindow& operator=(const NoticeWindow&) = delete;

    // Sleeps until done() holds, checking it at every message the session posts; false when the time is up first.
    bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds patience) {
        const auto end = Clock::now() + patience;
        while (!done()) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
            if (left <= 0) {
                return false;
            }
            MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(left), QS_POSTMESSAGE);
            MSG message;
            while (PeekMessageW(&message, m_hWnd, 0, 0, PM_REMOVE)) {
            }
        }
        return true;
    }

private:
    TradingProbe& m_manager;
    const HWND m_hWnd;
};

// Microseconds from BuyOpen to the trade notice, one order at a time. Any order without its trade (a refusal, a
// lost reply) ends the run: a median of fewer orders than asked measures something else.
void SendOrders(TradingProbe& manager, NoticeWindow& window, int orders, OrderPath& path) {
    const auto trades = [&] {
        std::size_t count = 0;
        for (const tagTradeMsgInfo& notice : manager.Notices()) {
            count += notice.TradeMsgKind == 11 ? 1 : 0;
        }
        return count;
    };
    for (int i = 0; i < orders && !path.refused; ++i) {
        const std::size_t before = trades();
        const std::size_t results = manager.Results().size();
        const auto sentAt = Clock::now();
        manager.BuyOpen("cu2702", 86010, 1);
        if (!window.WaitUntil([&] { return trades() > before || manager.Results().size() > results; },
                              std::chrono::seconds(10)) ||
            trades() == before) {
            const std::vector<RspInfo> answers = manager.Results();
            std::fprintf(stderr, "FAILED: order %zu got no trade notice", path.micros.size() + 1);
            if (answers.size() > results) {
                std::fprintf(stderr, ", error %d: %s", answers.back().nResult,
                             WideToGbk(answers.back().strMessage.GetString()).c_str());
            }
            std::fprintf(stderr, "\n");
            path.refused = true;
            return;
        }
        path.micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - sentAt).count());
        // The notices pile up in the program only until the trading window drains them.
        manager.DrainNotices();
    }
}

// The yardstick of one order: as many bare fwrite and fflush of trace-sized lines as an order writes, plus one loopback
// round trip of an order-sized request and a trade-sized reply. Microseconds, one value per order.
std::vector<double> Yardsticks(FILE* scratch, int lines, std::size_t lineBytes, int count) {
    const std::vector<double> pings =
        MeasureLoopbackPingPong(sizeof(CThostFtdcInputOrderField), sizeof(CThostFtdcTradeField), 2, count);
    const std::string line(lineBytes > 0 ? lineBytes - 1 : 0, 'x');
    std::vector<double> micros;
    for (const double ping : pings) {
        const auto start = Clock::now();
        for (int i = 0; i < lines; ++i) {
            std::fwrite(line.data(), 1, line.size(), scratch);
            std::fwrite("\n", 1, 1, scratch);
            std::fflush(scratch);
        }
        micros.push_back(ping + std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    }
    return micros;
}

// The front reads its contract table from data\ of the folder the bench is started in: without it there is no
// book to trade against.
bool FrontReady(const InProcessFront& front) {
    if (front.Error().empty()) {
        return true;
    }
    std::fprintf(stderr, "FAILED: the simulated front did not start whole: %s (start the bench in build/bin)\n",
                 front.Error().c_str());
    return false;
}

bool OpenBook(InProcessFront& front) {
    if (front.SetBook("cu2702", 85990, 100000, 86010, 100000)) {
        return true;
    }
    std::fprintf(stderr, "FAILED: the simulated front has no book for cu2702\n");
    return false;
}

// The order path against its yardstick in alternating blocks; false when an order went wrong.
bool MeasureOrderPath() {
    InProcessFront front({}, [](frontsim::FrontConfig& config) {
        // Enough funds for every order of the run: each one opens another lot.
        for (frontsim::AccountConfig& account : config.accounts) {
            if (account.investorId == "000001") {
                account.funds = 1e12;
            }
        }
    });
    if (!FrontReady(front)) {
        return false;
    }
    TradingProbe manager;
    const ScopedInstance instance(manager);
    LoadDictionary(manager, {MakeStock(113, 1, "cu2702", L"沪铜2702")});
    CTradeServerManager::GetInstance()->m_strBrokerId = "9999";
    CTraderApi api;
    api.CreateApi(ArtifactPath("trading_bench_").c_str());
    CTradeHandler handler("KVW 1.0.0", &api);
    manager.AttachTradeHandler(&handler);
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

    OrderPath path;
    bool measured = false;
    NoticeWindow window(manager);
    if (LogIn(manager) && OpenBook(front)) {
        // One order first, to count the trace lines of an order for the yardstick.
        const long before = std::ftell(TraceFile);
        const int linesBefore = TraceLinesWith("\n");
        SendOrders(manager, window, 1, path);
        const int lines = TraceLinesWith("\n") - linesBefore;
        const std::size_t lineBytes = lines > 0 ? static_cast<std::size_t>(std::ftell(TraceFile) - before) / lines : 0;
        path.micros.clear();
        FILE* scratch = std::fopen("trading_bench_yardstick.txt", "w");
        std::vector<double> ratios, allOrders, allYards;
        for (int block = 0; block < kBlocks && !path.refused && scratch; ++block) {
            const std::size_t first = path.micros.size();
            SendOrders(manager, window, kOrdersPerBlock, path);
            const std::vector<double> orders(path.micros.begin() + static_cast<std::ptrdiff_t>(first),
                                             path.micros.end());
            const std::vector<double> yards = Yardsticks(scratch, lines, lineBytes, kOrdersPerBlock);
            if (orders.empty() || yards.empty()) {
                break;
            }
            ratios.push_back(Median(orders) / Median(yards));
            allOrders.insert(allOrders.end(), orders.begin(), orders.end());
            allYards.insert(allYards.end(), yards.begin(), yards.end());
            std::fprintf(stderr, "block %d: order %.1f us, yardstick %.1f us, ratio %.2f\n", block + 1, Median(orders),
                         Median(yards), ratios.back());
        }
        if (scratch) {
            std::fclose(scratch);
            std::remove("trading_bench_yardstick.txt");
        }
        measured = !path.refused && static_cast<int>(allOrders.size()) == kBlocks * kOrdersPerBlock;
        if (measured) {
            std::fprintf(stderr,
                         "BuyOpen to trade notice through frontsim, %zu orders of %d trace lines (%zu bytes a "
                         "line): median %.1f us\n",
                         allOrders.size(), lines, lineBytes, Median(allOrders));
            std::fprintf(stderr, "yardstick, %d bare fwrite + fflush and one loopback ping-pong: median %.1f us\n",
                         lines, Median(allYards));
            std::fprintf(stderr, "median of %zu per-block ratios order / yardstick: %.2f (goal: at most 2)\n",
                         ratios.size(), Median(ratios));
        }
    }
    manager.AttachTradeHandler(nullptr);
    api.Release();
    join.join();
    return measured;
}

} // namespace

int main() {
    OpenTraceFile(kTracePath);
    if (!TraceFile) {
        std::fprintf(stderr, "FAILED: cannot open %s\n", kTracePath);
        return 1;
    }

    TradingProbe store;
    const double stored =
        QuotesPerSecond(kQuotes, [&](CThostFtdcDepthMarketDataField& q) { store.StoreDepthMarketData(&q); });
    std::fprintf(stderr, "quote store on the market-data thread: %.0f quotes/s (goal 200000: %s)\n", stored,
                 stored >= 200000 ? "met" : "missed");
    if (!MeasureQuotePath(store, stored)) {
        std::fprintf(stderr, "FAILED: the quote path was not measured\n");
        return 1;
    }

    WSADATA wsa;
    WSAStartup(MAKEWORD(2, 2), &wsa);
    const bool measured = MeasureOrderPath();
    WSACleanup();
    if (!measured) {
        std::fprintf(stderr, "FAILED: the order path was not measured in full\n");
        return 1;
    }
    return 0;
}
