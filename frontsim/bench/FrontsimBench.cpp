// Benchmark, not a test: frontsim behind the client library, with its state journal as frontsim.exe keeps it, and
// again without. Measures the round trip of an order (ReqOrderInsert to the OnRtnOrder that reports it accepted by the
// exchange) and the sustained order rate of one session with every return delivered, each in alternating blocks with
// a bare Winsock ping-pong of the same frame sizes, and prints the median of the per-block ratios; and the round trip
// of a query while other sessions send a stream of wrong passwords.

#include "AlternatingBlocks.h"
#include "Broker.h"
#include "CThostFtdcTraderApi.h"
#include "ContractTable.h"
#include "FrameWriter.h"
#include "FrontConfig.h"
#include "FrontServer.h"
#include "LoopbackPingPong.h"
#include "StateStore.h"

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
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

std::string DataDir() {
    char source[MAX_PATH] = {};
    const DWORD length = GetEnvironmentVariableA("CTP_SOURCE_DIR", source, sizeof source);
    if (length > 0 && length < sizeof source) {
        return std::string(source) + "\\data";
    }
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder = path;
    folder = folder.substr(0, folder.find_last_of(L"\\/"));
    return std::string(folder.begin(), folder.end()) + "\\data";
}

class BenchSpi : public CThostFtdcTraderSpi {
public:
    void OnFrontConnected() override { Step(0); }
    void OnRspAuthenticate(CThostFtdcRspAuthenticateField*, CThostFtdcRspInfoField* info, int, bool) override {
        Step(info ? info->ErrorID : -1);
    }
    void OnRspUserLogin(CThostFtdcRspUserLoginField*, CThostFtdcRspInfoField* info, int, bool) override {
        Step(info ? info->ErrorID : -1);
    }
    void OnRspSettlementInfoConfirm(CThostFtdcSettlementInfoConfirmField*, CThostFtdcRspInfoField* info, int,
                                    bool) override {
        Step(info ? info->ErrorID : -1);
    }
    void OnRspOrderInsert(CThostFtdcInputOrderField*, CThostFtdcRspInfoField*, int, bool) override {
        std::lock_guard lock(m_lock);
        ++m_refused;
        m_changed.notify_all();
    }
    void OnRspQryInvestor(CThostFtdcInvestorField*, CThostFtdcRspInfoField*, int, bool last) override {
        std::lock_guard lock(m_lock);
        m_answers += last ? 1 : 0;
        m_changed.notify_all();
    }
    void OnRtnOrder(CThostFtdcOrderField* order) override {
        std::lock_guard lock(m_lock);
        ++m_returns;
        if (order->OrderStatus == THOST_FTDC_OST_NoTradeQueueing) {
            ++m_accepted;
            m_acceptedAt = Clock::now();
        }
        m_changed.notify_all();
    }

    // The error id of the next session step (connect, authenticate, login, confirm).
    int WaitStep() {
        std::unique_lock lock(m_lock);
        m_changed.wait(lock, [&] { return !m_steps.empty(); });
        const int result = m_steps.front();
        m_steps.erase(m_steps.begin());
        return result;
    }
    // Waits until count orders were accepted or refused; answers the time of the last acceptance.
    Clock::time_point WaitAccepted(long long count) {
        std::unique_lock lock(m_lock);
        m_changed.wait(lock, [&] { return m_accepted + m_refused >= count; });
        return m_acceptedAt;
    }
    void WaitAnswers(long long count) {
        std::unique_lock lock(m_lock);
        m_changed.wait(lock, [&] { return m_answers >= count; });
    }
    long long Accepted() {
        std::lock_guard lock(m_lock);
        return m_accepted + m_refused;
    }
    long long Returns() {
        std::lock_guard lock(m_lock);
        return m_returns;
    }
    long long Refused() {
        std::lock_guard lock(m_lock);
        return m_refused;
    }

private:
    void Step(int result) {
        std::lock_guard lock(m_lock);
        m_steps.push_back(result);
        m_changed.notify_all();
    }

    std::mutex m_lock;
    std::condition_variable m_changed;
    std::vector<int> m_steps;
    long long m_accepted = 0;
    long long m_refused = 0;
    long long m_returns = 0;
    long long m_answers = 0;
    Clock::time_point m_acceptedAt;
};

// The bench's accounts authenticate as the front's test client.
void Authenticate(CThostFtdcTraderApi* api, const char* user) {
    CThostFtdcReqAuthenticateField auth = {};
    std::strcpy(auth.BrokerID, "9999");
    std::strcpy(auth.UserID, user);
    std::strcpy(auth.AppID, "simnow_client_test");
    std::strcpy(auth.AuthCode, "0000000000000000");
    api->ReqAuthenticate(&auth, 1);
}

void Login(CThostFtdcTraderApi* api, const char* user, const char* password) {
    CThostFtdcReqUserLoginField login = {};
    std::strcpy(login.BrokerID, "9999");
    std::strcpy(login.UserID, user);
    std::strcpy(login.Password, password);
    api->ReqUserLogin(&login, 2);
}

// A session that logs in with a wrong password again as soon as it is refused.
class WrongPasswordSpi : public CThostFtdcTraderSpi {
public:
    explicit WrongPasswordSpi(std::atomic<bool>& running) : m_running(running) {}

    CThostFtdcTraderApi* api = nullptr;
    std::atomic<long long> tries{0};

    void OnFrontConnected() override { Authenticate(api, "000003"); }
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
        Login(api, "000003", "not-the-password");
    }

    std::atomic<bool>& m_running;
};

struct Stats {
    double median = 0;
    double p99 = 0;
};

Stats Summarize(std::vector<double> micros) {
    std::sort(micros.begin(), micros.end());
    return {micros[micros.size() / 2], micros[micros.size() * 99 / 100]};
}

CThostFtdcInputOrderField Order(int ref, double price) {
    CThostFtdcInputOrderField order = {};
    std::strcpy(order.BrokerID, "9999");
    std::strcpy(order.InvestorID, "000001");
    std::strcpy(order.UserID, "000001");
    std::strcpy(order.InstrumentID, "cu2702");
    std::snprintf(order.OrderRef, sizeof order.OrderRef, "%d", ref);
    order.OrderPriceType = THOST_FTDC_OPT_LimitPrice;
    order.Direction = THOST_FTDC_D_Buy;
    order.CombOffsetFlag[0] = THOST_FTDC_OF_Open;
    order.CombHedgeFlag[0] = THOST_FTDC_HF_Speculation;
    order.LimitPrice = price;
    order.VolumeTotalOriginal = 1;
    order.TimeCondition = THOST_FTDC_TC_GFD;
    order.VolumeCondition = THOST_FTDC_VC_AV;
    order.MinVolume = 1;
    order.ContingentCondition = THOST_FTDC_CC_Immediately;
    order.RequestID = 1234;
    return order;
}

bool StartSession(CThostFtdcTraderApi* api, BenchSpi& spi) {
    if (spi.WaitStep() != 0) {
        return false;
    }
    Authenticate(api, "000001");
    if (spi.WaitStep() != 0) {
        return false;
    }
    Login(api, "000001", "123456");
    if (spi.WaitStep() != 0) {
        return false;
    }
    CThostFtdcSettlementInfoConfirmField confirm = {};
    std::strcpy(confirm.BrokerID, "9999");
    std::strcpy(confirm.InvestorID, "000001");
    api->ReqSettlementInfoConfirm(&confirm, 3);
    return spi.WaitStep() == 0;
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

CThostFtdcTraderApi* Connect(const frontsim::FrontServer& server, CThostFtdcTraderSpi& spi, const char* flow) {
    CThostFtdcTraderApi* api = CThostFtdcTraderApi::CreateFtdcTraderApi(flow);
    api->RegisterSpi(&spi);
    std::string address = "tcp://127.0.0.1:" + std::to_string(server.TradePorts()[0]);
    api->RegisterFront(address.data());
    return api;
}

// One front and one logged-in session on it, kept for all the blocks.
class OrderBench {
public:
    // statePath empty: no state file and no journal.
    bool Start(const std::string& statePath) {
        std::string error;
        if (!m_contracts.Load(m_config.dataDir, error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return false;
        }
        m_broker = std::make_unique<frontsim::Broker>(m_config, m_contracts);
        DeleteFileA(statePath.c_str());
        DeleteFileA((statePath + ".journal").c_str());
        m_state = std::make_unique<frontsim::StateStore>(statePath);
        if (!m_broker->Init(error) || (!statePath.empty() && !m_state->Load(*m_broker, error))) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return false;
        }
        m_server = std::make_unique<frontsim::FrontServer>(*m_broker, statePath.empty() ? nullptr : m_state.get());
        if (!m_server->Start(error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return false;
        }
        m_server->SetQuotesFrozen(true);
        // Below the market and within the limits: every order rests, so each is answered by two returns.
        m_price = m_broker->Quotes().Find("cu2702")->Lower();
        // The library's own guards (1000 requests a second, 10000 queued sends) would cap the run, not measure it.
        SetEnvironmentVariableA("CTP_STANDIN_MAX_PER_SECOND", "10000000");
        SetEnvironmentVariableA("CTP_STANDIN_MAX_PENDING", "1000000");
        m_api = Connect(*m_server, m_spi, "frontsim_bench_flow\\");
        m_api->Init();
        if (!StartSession(m_api, m_spi)) {
            std::fprintf(stderr, "login failed\n");
            return false;
        }
        return RoundTrips(kWarmup) > 0;
    }

    ~OrderBench() {
        if (m_api) {
            m_api->Release();
        }
        if (m_server) {
            m_server->Stop();
        }
    }

    // The median round trip of rounds orders one after the other, in microseconds; 0 when one could not be sent.
    double RoundTrips(int rounds) {
        std::vector<double> micros;
        for (int i = 0; i < rounds; ++i) {
            CThostFtdcInputOrderField order = Order(++m_ref, m_price);
            const auto sentAt = Clock::now();
            if (m_api->ReqOrderInsert(&order, 1) != 0) {
                std::fprintf(stderr, "order %d not sent\n", m_ref);
                return 0;
            }
            const auto acceptedAt = m_spi.WaitAccepted(m_ref);
            micros.push_back(std::chrono::duration<double, std::micro>(acceptedAt - sentAt).count());
        }
        return Median(micros);
    }

    // Orders per second of count orders with up to kWindow unanswered; 0 when the connection was lost. Counts the
    // returns that did not arrive.
    double Sustained(int count) {
        const long long returnsBefore = m_spi.Returns();
        const long long refusedBefore = m_spi.Refused();
        const int first = m_ref;
        const auto start = Clock::now();
        for (int i = 0; i < count; ++i) {
            while (m_ref - m_spi.Accepted() >= kWindow) {
                m_spi.WaitAccepted(m_ref - kWindow + 1);
            }
            CThostFtdcInputOrderField order = Order(++m_ref, m_price);
            for (int sent = m_api->ReqOrderInsert(&order, 1); sent != 0; sent = m_api->ReqOrderInsert(&order, 1)) {
                if (sent == -1) {
                    std::fprintf(stderr, "connection lost\n");
                    return 0;
                }
                std::this_thread::yield();
            }
        }
        m_spi.WaitAccepted(first + count);
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        m_missing += 2LL * count - (m_spi.Returns() - returnsBefore);
        m_refused += m_spi.Refused() - refusedBefore;
        return count / seconds;
    }

    long long Missing() const { return m_missing; }
    long long Refused() const { return m_refused; }

private:
    frontsim::FrontConfig m_config = BenchConfig();
    frontsim::ContractTable m_contracts;
    std::unique_ptr<frontsim::Broker> m_broker;
    std::unique_ptr<frontsim::StateStore> m_state;
    std::unique_ptr<frontsim::FrontServer> m_server;
    BenchSpi m_spi;
    CThostFtdcTraderApi* m_api = nullptr;
    double m_price = 0;
    int m_ref = 0;
    long long m_missing = 0;
    long long m_refused = 0;
};

// The rate of the bare ping-pong in round trips per second, the yardstick of the order rate.
double PingPongRate(std::size_t requestSize, std::size_t replySize) {
    const double micros = Median(MeasureLoopbackPingPong(requestSize, replySize, kWarmup / 10, kRounds));
    return micros > 0 ? 1e6 / micros : 0;
}

bool MeasureOrders(const char* name, const std::string& statePath, std::size_t requestSize, std::size_t replySize) {
    OrderBench bench;
    if (!bench.Start(statePath)) {
        return false;
    }
    const BlockFigures roundTrips = MeasureInBlocks(
        kBlocks, [&] { return bench.RoundTrips(kRounds); },
        [&] { return Median(MeasureLoopbackPingPong(requestSize, replySize, kWarmup / 10, kRounds)); });
    const BlockFigures rates = MeasureInBlocks(
        kBlocks, [&] { return bench.Sustained(kSustained); }, [&] { return PingPongRate(requestSize, replySize); });
    std::printf("\n%s\n", name);
    PrintBlocks("order round trip (median of each block's orders) against the bare ping-pong:", "us", roundTrips,
                "goal: within 2");
    PrintBlocks("sustained orders per second (each block's orders) against bare ping-pongs per second:", "/s", rates,
                "goal: 8000 orders/s in every block");
    std::printf("  returns not delivered: %lld; orders refused: %lld\n", bench.Missing(), bench.Refused());
    return true;
}

struct QueryResult {
    Stats quiet;
    Stats underStream;
    long long wrongPasswords = 0;
};

Stats MeasureQueries(CThostFtdcTraderApi* api, BenchSpi& spi, long long& answered) {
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
    return Summarize(micros);
}

// A query's round trip alone, then while other sessions try wrong passwords as fast as the front answers them.
bool MeasurePasswordStream(QueryResult& result) {
    frontsim::FrontConfig config = BenchConfig();
    // No lockout: every try is checked.
    config.loginFailureLimit = 0;
    frontsim::ContractTable contracts;
    std::string error;
    if (!contracts.Load(config.dataDir, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return false;
    }
    frontsim::Broker broker(config, contracts);
    frontsim::FrontServer server(broker, nullptr);
    if (!broker.Init(error) || !server.Start(error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return false;
    }
    server.SetQuotesFrozen(true);
    BenchSpi spi;
    CThostFtdcTraderApi* api = Connect(server, spi, "frontsim_bench_query\\");
    api->Init();
    if (!StartSession(api, spi)) {
        std::fprintf(stderr, "login failed\n");
        api->Release();
        return false;
    }
    long long answered = 0;
    MeasureQueries(api, spi, answered);
    result.quiet = MeasureQueries(api, spi, answered);

    std::atomic<bool> running{true};
    std::vector<std::unique_ptr<WrongPasswordSpi>> streams;
    for (int i = 0; i < kPasswordStreams; ++i) {
        streams.push_back(std::make_unique<WrongPasswordSpi>(running));
        const std::string flow = "frontsim_bench_stream" + std::to_string(i) + "\\";
        streams.back()->api = Connect(server, *streams.back(), flow.c_str());
        streams.back()->api->Init();
    }
    while (streams.back()->tries < 10) {
        std::this_thread::yield();
    }
    const long long before = streams.back()->tries;
    result.underStream = MeasureQueries(api, spi, answered);
    result.wrongPasswords = streams.back()->tries - before;
    running = false;
    for (auto& stream : streams) {
        stream->api->Release();
    }
    api->Release();
    server.Stop();
    return true;
}

} // namespace

int main() {
    WSADATA data;
    WSAStartup(MAKEWORD(2, 2), &data);
    ctp::wire::FrameWriter sizes;
    const CThostFtdcInputOrderField order = Order(1, 80000);
    sizes.Append(ctp::wire::MessageKind::TdReqOrderInsert, &order, 1);
    const std::size_t requestSize = sizes.Size();
    sizes.Clear();
    const CThostFtdcOrderField rtn = {};
    sizes.Append(ctp::wire::MessageKind::TdOnRtnOrder, &rtn);
    sizes.Append(ctp::wire::MessageKind::TdOnRtnOrder, &rtn);
    const std::size_t replySize = sizes.Size();

    std::printf("frames: order %zu bytes, its two returns %zu bytes; %d blocks of %d round trips and of %d sustained "
                "orders (at most %d unanswered)\n",
                requestSize, replySize, kBlocks, kRounds, kSustained, kWindow);
    QueryResult queries;
    if (!MeasureOrders("front with its journal (as frontsim.exe runs):", "frontsim_bench.state", requestSize,
                       replySize) ||
        !MeasureOrders("front without a state file:", {}, requestSize, replySize) || !MeasurePasswordStream(queries)) {
        std::printf("benchmark failed\n");
        return 1;
    }
    WSACleanup();
    std::printf("\n");
    std::printf("query round trip: alone median %7.1f us, p99 %7.1f us; beside %d wrong-password streams median "
                "%7.1f us, p99 %7.1f us (one stream tried %lld passwords meanwhile)\n",
                queries.quiet.median, queries.quiet.p99, kPasswordStreams, queries.underStream.median,
                queries.underStream.p99, queries.wrongPasswords);
    return 0;
}
