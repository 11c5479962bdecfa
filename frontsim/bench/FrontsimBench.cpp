// Benchmark, not a test: orders through the client library to frontsim, each case in alternating blocks with its
// yardstick of bare Winsock on loopback with the same frame sizes, and the median of the per-block ratios:
// - the round trip of an order (ReqOrderInsert to the OnRtnOrder that reports it accepted by the exchange), one after
//   the other on each session, against as many bare ping-pongs at once;
// - the sustained order rate with up to 2000 unanswered on each session and every return delivered, against as many
//   bare pipelined streams with the same window;
// frontsim.exe as a process of its own with the library's limits as shipped, and with them lifted, each with 1 and 16
// sessions of 16 accounts; frontsim inside the bench with the limits lifted, with its state journal and without; and
// the round trip of a query while other sessions send a stream of wrong passwords.
//   scripts/wine-run build/bin/frontsim_bench.exe   (frontsim.exe and data\ beside it)

#include "AlternatingBlocks.h"
#include "BenchTraderSpi.h"
#include "Broker.h"
#include "ContractTable.h"
#include "FrameWriter.h"
#include "FrontConfig.h"
#include "FrontServer.h"
#include "LoopbackPingPong.h"
#include "OrderSession.h"
#include "OrderSessions.h"
#include "SimulatedFront.h"
#include "StateStore.h"

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kWarmup = 200;
constexpr int kBlocks = 9;
constexpr int kRounds = 300;
constexpr int kSustained = 5000;
constexpr int kWindow = 2000;
constexpr int kQueryRounds = 300;
constexpr int kPasswordStreams = 4;
// Per session, in the cases of frontsim.exe: more than the library lets through in a second, so that its limit of
// requests a second shows in the rate.
constexpr int kProcessRounds = 200;
constexpr int kProcessSustained = 3000;
constexpr int kManySessions = 16;

struct FrameSizes {
    std::size_t request = 0;
    std::size_t reply = 0;
};

std::string ProgramFolder() {
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder = path;
    folder = folder.substr(0, folder.find_last_of(L"\\/"));
    return std::string(folder.begin(), folder.end());
}

std::string DataDir() {
    char source[MAX_PATH] = {};
    const DWORD length = GetEnvironmentVariableA("CTP_SOURCE_DIR", source, sizeof source);
    if (length > 0 && length < sizeof source) {
        return std::string(source) + "\\data";
    }
    return ProgramFolder() + "\\data";
}

// Shipped: the library's own guards as a trader's program has them (1000 requests a second, 10000 queued sends),
// whatever the environment says. Lifted: the guards out of the way, to see what the library and the front can do.
void UseLibraryLimits(bool shipped) {
    SetEnvironmentVariableA("CTP_STANDIN_MAX_PER_SECOND", shipped ? nullptr : "10000000");
    SetEnvironmentVariableA("CTP_STANDIN_MAX_PENDING", shipped ? nullptr : "1000000");
}

frontsim::FrontConfig BenchConfig() {
    frontsim::FrontConfig config = frontsim::FrontConfig::Defaults();
    config.tradePorts = {0};
    config.mdPorts = {0};
    config.quoteIntervalMs = 60000;
    config.dataDir = DataDir();
    config.accounts[0].funds = 1e13;
    config.accounts[0].positions.clear();
    return config;
}

// A front inside the bench's process.
class LocalFront {
public:
    // statePath empty: no state file and no journal.
    bool Start(const std::string& statePath, const frontsim::FrontConfig& config) {
        std::string error;
        if (!m_contracts.Load(config.dataDir, error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return false;
        }
        m_broker = std::make_unique<frontsim::Broker>(config, m_contracts);
        if (!statePath.empty()) {
            DeleteFileA(statePath.c_str());
            DeleteFileA((statePath + ".journal").c_str());
            m_state = std::make_unique<frontsim::StateStore>(statePath);
        }
        if (!m_broker->Init(error) || (m_state && !m_state->Load(*m_broker, error))) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return false;
        }
        m_server = std::make_unique<frontsim::FrontServer>(*m_broker, m_state.get());
        if (!m_server->Start(error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return false;
        }
        m_server->SetQuotesFrozen(true);
        return true;
    }

    ~LocalFront() {
        if (m_server) {
            m_server->Stop();
        }
    }

    std::string Address() const { return "tcp://127.0.0.1:" + std::to_string(m_server->TradePorts()[0]); }
    // Below the market and within the limits: an order at it rests.
    double LowestPrice() const { return m_broker->Quotes().Find("cu2702")->Lower(); }

private:
    frontsim::ContractTable m_contracts;
    std::unique_ptr<frontsim::Broker> m_broker;
    std::unique_ptr<frontsim::StateStore> m_state;
    std::unique_ptr<frontsim::FrontServer> m_server;
};

// The accounts of the cases of frontsim.exe: the shipped settings with these added, each with funds for every order
// of the run.
std::vector<std::string> BenchAccounts(int count) {
    std::vector<std::string> users;
    for (int i = 1; i <= count; ++i) {
        char id[16];
        std::snprintf(id, sizeof id, "2000%02d", i);
        users.push_back(id);
    }
    return users;
}

bool WriteProcessConfig(const std::string& path) {
    std::ofstream file(path, std::ios::binary);
    file << frontsim::FrontConfig::DefaultText() << "\n";
    for (const std::string& user : BenchAccounts(kManySessions)) {
        file << "[account " << user << "]\npassword = 123456\nname = bench " << user << "\nfunds = 10000000000000\n";
    }
    return static_cast<bool>(file.flush());
}

std::wstring Wide(const std::string& text) {
    return {text.begin(), text.end()};
}

struct CaseFigures {
    std::string name;
    BlockFigures roundTrips;
    // The sustained rate as the time it gives each order: a cost, like the round trip, whose ratio reads the same way.
    BlockFigures costs;
    std::vector<double> allTrips;
    std::vector<double> allPings;
    long long missing = 0;
    long long refused = 0;
    long long heldBack = 0;
};

double MicrosEach(double perSecond) {
    return perSecond > 0 ? 1e6 / perSecond : 0;
}

struct CaseSize {
    int rounds = 0;
    int sustainedEach = 0;
};

std::optional<CaseFigures> MeasureCase(const std::string& name, OrderSessions& sessions, double price,
                                       const FrameSizes& sizes, const CaseSize& size) {
    CaseFigures figures;
    figures.name = name;
    const int count = sessions.Count();
    if (sessions.RoundTrips(kWarmup / count + 1, price).empty()) {
        return std::nullopt;
    }
    bool lost = false;
    figures.roundTrips = MeasureInBlocks(
        kBlocks,
        [&] {
            const std::vector<double> micros = sessions.RoundTrips(size.rounds, price);
            lost = lost || micros.empty();
            figures.allTrips.insert(figures.allTrips.end(), micros.begin(), micros.end());
            return Median(micros);
        },
        [&] {
            const std::vector<double> micros =
                MeasureParallelPingPongs(sizes.request, sizes.reply, kWarmup / 10, size.rounds, count);
            figures.allPings.insert(figures.allPings.end(), micros.begin(), micros.end());
            return Median(micros);
        });
    figures.costs = MeasureInBlocks(
        kBlocks,
        [&] {
            const double rate = sessions.Sustained(size.sustainedEach, kWindow, price);
            lost = lost || rate == 0;
            return MicrosEach(rate);
        },
        [&] {
            return MicrosEach(MeasurePipelinedRate(sizes.request, sizes.reply, size.sustainedEach, kWindow, count));
        });
    figures.missing = sessions.Missing();
    figures.refused = sessions.Refused();
    figures.heldBack = sessions.HeldBack();
    if (lost) {
        return std::nullopt;
    }
    return figures;
}

double Percentile99(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() * 99 / 100];
}

void PrintCase(const CaseFigures& figures) {
    std::printf("\n%s\n", figures.name.c_str());
    PrintBlocks("order round trip (median of each block's orders) against as many bare ping-pongs at once:", "us",
                figures.roundTrips, "goal: within 2");
    std::printf("  99th percentile of all blocks: %.1f us against %.1f us\n", Percentile99(figures.allTrips),
                Percentile99(figures.allPings));
    PrintBlocks("sustained rate of all sessions, microseconds an order, against as many bare pipelined streams:", "us",
                figures.costs, "goal: within 2, and 8000 orders/s in every block");
    std::printf("  orders per second: %.0f (lowest %.0f) against %.0f bare requests per second\n",
                MicrosEach(Median(figures.costs.subject)),
                MicrosEach(*std::max_element(figures.costs.subject.begin(), figures.costs.subject.end())),
                MicrosEach(Median(figures.costs.yardstick)));
    std::printf("  returns not delivered: %lld; orders refused: %lld; attempts turned away by the library's limits: "
                "%lld\n",
                figures.missing, figures.refused, figures.heldBack);
}

std::optional<CaseFigures> MeasureLocal(const char* name, const std::string& statePath, const FrameSizes& sizes) {
    LocalFront front;
    UseLibraryLimits(false);
    OrderSessions sessions;
    if (!front.Start(statePath, BenchConfig()) ||
        !sessions.Start(front.Address(), {"000001"}, "123456", "frontsim_bench_flow")) {
        return std::nullopt;
    }
    return MeasureCase(name, sessions, front.LowestPrice(), sizes, {kRounds, kSustained});
}

// frontsim.exe started by the bench as the roads start it: free ports, a fresh state file with its journal, quotes
// moving at the shipped pace.
std::optional<CaseFigures> MeasureProcess(bool shippedLimits, int sessionCount, double price, const FrameSizes& sizes) {
    char folder[MAX_PATH] = {};
    GetFullPathNameA("frontsim_bench_front", MAX_PATH, folder, nullptr);
    CreateDirectoryA(folder, nullptr);
    const std::string dir = folder;
    DeleteFileA((dir + "\\frontsim.state").c_str());
    DeleteFileA((dir + "\\frontsim.state.journal").c_str());
    if (!WriteProcessConfig(dir + "\\frontsim.ini")) {
        std::fprintf(stderr, "cannot write %s\\frontsim.ini\n", folder);
        return std::nullopt;
    }
    const SimulatedFront front(Wide(dir + "\\frontsim.state"), Wide(dir + "\\frontsim.out"), 0, 0,
                               Wide(dir + "\\frontsim.ini"));
    if (!front.Ready()) {
        std::fprintf(stderr, "frontsim.exe: %s\n", front.Problem().c_str());
        return std::nullopt;
    }
    UseLibraryLimits(shippedLimits);
    OrderSessions sessions;
    const std::vector<std::string> users = BenchAccounts(sessionCount);
    if (!sessions.Start("tcp://127.0.0.1:" + std::to_string(front.TradePort()), users, "123456",
                        "frontsim_bench_process")) {
        return std::nullopt;
    }
    const std::string name = std::string("frontsim.exe, library limits ") + (shippedLimits ? "as shipped" : "lifted") +
                             ", " + std::to_string(sessionCount) + (sessionCount == 1 ? " session:" : " sessions:");
    return MeasureCase(name, sessions, price, sizes, {kProcessRounds, kProcessSustained});
}

// The figures to quote, one line a case.
void PrintSummary(const std::vector<CaseFigures>& cases) {
    std::printf("\nsummary (medians over the blocks; ratio: median of the per-block ratios of the time an order takes "
                "to the yardstick's)\n");
    std::printf("  %-72s %8s %8s %6s | %10s %10s %10s %6s\n", "case", "orders/s", "bare /s", "ratio", "rt median",
                "rt p99", "bare rt", "ratio");
    for (const CaseFigures& figures : cases) {
        std::printf("  %-72s %8.0f %8.0f %6.2f | %7.1f us %7.1f us %7.1f us %6.2f\n", figures.name.c_str(),
                    MicrosEach(Median(figures.costs.subject)), MicrosEach(Median(figures.costs.yardstick)),
                    Median(figures.costs.ratios), Median(figures.allTrips), Percentile99(figures.allTrips),
                    Median(figures.allPings), Median(figures.roundTrips.ratios));
    }
    std::printf("  yardsticks: the rate, bare Winsock streams on loopback, one per session, each keeping %d requests "
                "of the order's frame size unanswered and answered by the size of its two returns; the round trip, "
                "bare ping-pongs of the same sizes, one per session at once\n",
                kWindow);
}

// The front's journal writes every order to disk before it answers: the round trip of the client is the one without
// it, and the difference is the journal's.
void PrintRoundTripApartFromJournal(const CaseFigures& journalled, const CaseFigures& unjournalled) {
    const double with = Median(journalled.allTrips);
    const double without = Median(unjournalled.allTrips);
    std::printf("the client's round trip apart from the front's journal (frontsim in the bench, limits lifted, 1 "
                "session): %.1f us, %.2fx its bare ping-pong; with the journal %.1f us, %.2fx: the journal's write "
                "%.1f us of each order\n",
                without, Median(unjournalled.roundTrips.ratios), with, Median(journalled.roundTrips.ratios),
                with - without);
}

// A session that logs in with a wrong password again as soon as it is refused.
class WrongPasswordSpi : public CThostFtdcTraderSpi {
public:
    explicit WrongPasswordSpi(std::atomic<bool>& running) : m_running(running) {}

    CThostFtdcTraderApi* api = nullptr;
    std::atomic<long long> tries{0};

    void OnFrontConnected() override { BenchAuthenticate(api, "000003"); }
    void OnRspAuthenticate(CThostFtdcRspAuthenticateField*, CThostFtdcRspInfoField*, int, bool) override { Try(); }
    void OnRspUserLogin(CThostFtdcRspUserLoginField*, CThostFtdcRspInfoField*, int, bool) override {
        ++tries;
        Try();
    }

private:
    void Try() {
        if (!m_running) {
            return;
        }
        BenchLogin(api, "000003", "not-the-password");
    }

    std::atomic<bool>& m_running;
};

struct Stats {
    double median = 0;
    double p99 = 0;
};

struct QueryResult {
    Stats quiet;
    Stats underStream;
    long long wrongPasswords = 0;
};

Stats MeasureQueries(CThostFtdcTraderApi* api, BenchTraderSpi& spi, long long& answered) {
    std::vector<double> micros;
    for (int i = 0; i < kQueryRounds; ++i) {
        CThostFtdcQryInvestorField query = {};
        std::strcpy(query.BrokerID, "9999");
        std::strcpy(query.InvestorID, "000001");
        const auto sentAt = Clock::now();
        api->ReqQryInvestor(&query, 10);
        spi.WaitAnswers(++answered);
        micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - sentAt).count());
    }
    return {Median(micros), Percentile99(micros)};
}

// A query's round trip alone, then while other sessions try wrong passwords as fast as the front answers them.
bool MeasurePasswordStream(QueryResult& result) {
    frontsim::FrontConfig config = BenchConfig();
    // No lockout: every try is checked.
    config.loginFailureLimit = 0;
    LocalFront front;
    UseLibraryLimits(false);
    OrderSession session("000001", "123456");
    if (!front.Start({}, config) || !session.Start(front.Address(), "frontsim_bench_query\\")) {
        return false;
    }
    long long answered = 0;
    MeasureQueries(session.Api(), session.Spi(), answered);
    result.quiet = MeasureQueries(session.Api(), session.Spi(), answered);

    std::atomic<bool> running{true};
    std::vector<std::unique_ptr<WrongPasswordSpi>> streams;
    for (int i = 0; i < kPasswordStreams; ++i) {
        streams.push_back(std::make_unique<WrongPasswordSpi>(running));
        const std::string flow = "frontsim_bench_stream" + std::to_string(i) + "\\";
        streams.back()->api = CThostFtdcTraderApi::CreateFtdcTraderApi(flow.c_str());
        streams.back()->api->RegisterSpi(streams.back().get());
        std::string address = front.Address();
        streams.back()->api->RegisterFront(address.data());
        streams.back()->api->Init();
    }
    while (streams.back()->tries < 10) {
        std::this_thread::yield();
    }
    const long long before = streams.back()->tries;
    result.underStream = MeasureQueries(session.Api(), session.Spi(), answered);
    result.wrongPasswords = streams.back()->tries - before;
    running = false;
    for (auto& stream : streams) {
        stream->api->Release();
    }
    return true;
}

FrameSizes OrderFrameSizes() {
    ctp::wire::FrameWriter writer;
    const CThostFtdcInputOrderField order = {};
    writer.Append(ctp::wire::MessageKind::TdReqOrderInsert, &order, 1);
    FrameSizes sizes;
    sizes.request = writer.Size();
    writer.Clear();
    const CThostFtdcOrderField rtn = {};
    writer.Append(ctp::wire::MessageKind::TdOnRtnOrder, &rtn);
    writer.Append(ctp::wire::MessageKind::TdOnRtnOrder, &rtn);
    sizes.reply = writer.Size();
    return sizes;
}

// The price of the cases of frontsim.exe: the lower limit of the same contract table.
double LowestPriceOfTable() {
    LocalFront front;
    return front.Start({}, BenchConfig()) ? front.LowestPrice() : 0;
}

bool MeasureAll(const FrameSizes& sizes, std::vector<CaseFigures>& cases) {
    const double price = LowestPriceOfTable();
    if (price <= 0) {
        return false;
    }
    for (const bool shipped : {true, false}) {
        for (const int sessionCount : {1, kManySessions}) {
            std::optional<CaseFigures> figures = MeasureProcess(shipped, sessionCount, price, sizes);
            if (!figures) {
                return false;
            }
            PrintCase(*figures);
            cases.push_back(*figures);
        }
    }
    const std::pair<const char*, std::string> locals[] = {
        {"frontsim in the bench with its journal, limits lifted, 1 session:", "frontsim_bench.state"},
        {"frontsim in the bench without a state file, limits lifted, 1 session:", {}},
    };
    for (const auto& [name, statePath] : locals) {
        std::optional<CaseFigures> figures = MeasureLocal(name, statePath, sizes);
        if (!figures) {
            return false;
        }
        PrintCase(*figures);
        cases.push_back(*figures);
    }
    return true;
}

} // namespace

int main() {
    WSADATA data;
    WSAStartup(MAKEWORD(2, 2), &data);
    const FrameSizes sizes = OrderFrameSizes();
    std::printf("frames: order %zu bytes, its two returns %zu bytes; %d blocks; a session keeps at most %d orders "
                "unanswered\n",
                sizes.request, sizes.reply, kBlocks, kWindow);
    std::printf("frontsim.exe cases: %d round trips and %d sustained orders a session and block; in the bench: %d "
                "and %d\n",
                kProcessRounds, kProcessSustained, kRounds, kSustained);
    std::fflush(stdout);
    std::vector<CaseFigures> cases;
    QueryResult queries;
    if (!MeasureAll(sizes, cases) || !MeasurePasswordStream(queries)) {
        std::printf("benchmark failed\n");
        return 1;
    }
    WSACleanup();
    PrintSummary(cases);
    // The last two cases are the front in the bench with its journal and without.
    PrintRoundTripApartFromJournal(cases[cases.size() - 2], cases.back());
    std::printf("query round trip: alone median %7.1f us, p99 %7.1f us; beside %d wrong-password streams median "
                "%7.1f us, p99 %7.1f us (one stream tried %lld passwords meanwhile)\n",
                queries.quiet.median, queries.quiet.p99, kPasswordStreams, queries.underStream.median,
                queries.underStream.p99, queries.wrongPasswords);
    return 0;
}
