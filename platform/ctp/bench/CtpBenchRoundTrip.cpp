// Loopback round trip of ReqQryTradingAccount and its OnRspQryTradingAccount through thosttraderapi_se.dll, against
// a bare Winsock ping-pong of the same frame sizes, in alternating blocks of the same run. Prints each block's
// medians and the median of the per-block ratios.

#include "AlternatingBlocks.h"
#include "CThostFtdcTraderApi.h"
#include "FrameReader.h"
#include "FrameWriter.h"
#include "LoopbackPingPong.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kWarmup = 200;
constexpr int kBlocks = 9;
constexpr int kRounds = 500;

// A front that answers the handshake, heartbeats and every trading-account query.
void ServeFront(SOCKET listener) {
    // Serves a single connection; the thread ends when that one closes or fails.
    SOCKET s = accept(listener, nullptr, nullptr);
    SetNoDelay(s);
    ctp::wire::FrameReader reader(ctp::wire::Side::Trader, ctp::wire::Sender::Client);
    std::vector<std::uint8_t> buffer(64 * 1024);
    CThostFtdcTradingAccountField account = {};
    std::strcpy(account.BrokerID, "9999");
    std::strcpy(account.AccountID, "000001");
    account.Balance = 1000000.0;
    for (;;) {
        const int got = recv(s, reinterpret_cast<char*>(buffer.data()), static_cast<int>(buffer.size()), 0);
        if (got <= 0) {
            break;
        }
        reader.Feed({buffer.data(), static_cast<std::size_t>(got)});
        // The answers to all frames found in one read are gathered in this writer and leave in one
        // send.
        ctp::wire::FrameWriter writer;
        ctp::wire::Frame frame;
        while (reader.Next(frame) == ctp::wire::FrameReader::Result::Frame) {
            if (frame.kind == ctp::wire::MessageKind::Hello) {
                writer.AppendHelloAck(ctp::wire::Side::Trader);
            } else if (frame.kind == ctp::wire::MessageKind::Heartbeat) {
                writer.AppendHeartbeat();
            } else if (frame.kind == ctp::wire::MessageKind::TdReqQryTradingAccount) {
                // The reply carries the request id of its query.
                writer.Append(ctp::wire::MessageKind::TdOnRspQryTradingAccount, &account, frame.requestId, true);
            }
        }
        if (reader.IsBad() || !SendAll(s, writer.Bytes().data(), writer.Size())) {
            break;
        }
    }
    closesocket(s);
}

class BenchSpi : public CThostFtdcTraderSpi {
public:
    void OnFrontConnected() override { Signal(); }
    void OnRspQryTradingAccount(CThostFtdcTradingAccountField*, CThostFtdcRspInfoField*, int, bool) override {
        // The time is taken in the callback, before the waiting thread is woken, so the wake-up
        // doesn't count towards the round trip. Writing it before Signal takes the lock also makes
        // it visible to the thread that returns from Wait.
        m_answeredAt = Clock::now();
        Signal();
    }

    void Wait() {
        std::unique_lock lock(m_lock);
        // Signals are counted rather than flagged, so an answer that arrives before Wait is called
        // isn't lost: the predicate is already true and Wait returns at once.
        m_ready.wait(lock, [&] { return m_signals > 0; });
        --m_signals;
    }
    Clock::time_point AnsweredAt() const { return m_answeredAt; }

private:
    void Signal() {
        {
            std::lock_guard lock(m_lock);
            ++m_signals;
        }
        // Notifies after the lock is released, so the woken thread needn't block on it again.
        m_ready.notify_one();
    }

    std::mutex m_lock;
    std::condition_variable m_ready;
    int m_signals = 0;
    Clock::time_point m_answeredAt;
};

// The median of rounds queries, or 0 when one was refused.
double MeasureQueries(CThostFtdcTraderApi* api, BenchSpi& spi, int rounds) {
    CThostFtdcQryTradingAccountField query = {};
    std::strcpy(query.BrokerID, "9999");
    std::strcpy(query.InvestorID, "000001");
    std::vector<double> micros;
    for (int i = 0; i < rounds; ++i) {
        const auto sentAt = Clock::now();
        // The next query goes out only after the previous answer, so one request is under way at a
        // time and m_answeredAt always belongs to this round.
        if (api->ReqQryTradingAccount(&query, i) != 0) {
            std::fprintf(stderr, "request %d refused\n", i);
            // Zero marks the block as failed; main searches the figures for it.
            return 0;
        }
        spi.Wait();
        micros.push_back(std::chrono::duration<double, std::micro>(spi.AnsweredAt() - sentAt).count());
    }
    return Median(micros);
}

void Measure(std::size_t& requestSize, std::size_t& replySize, BlockFigures& figures) {
    unsigned short port = 0;
    // The socket listens before the library is told the port, so a connection attempt finds it
    // ready even if the front thread hasn't reached accept yet.
    SOCKET listener = ListenOnLoopback(port);
    std::thread front(ServeFront, listener);

    // The library's own guard of 1000 requests per second would cap the loop, not measure it.
    SetEnvironmentVariableA("CTP_STANDIN_MAX_PER_SECOND", "10000000");
    BenchSpi spi;
    CThostFtdcTraderApi* api = CThostFtdcTraderApi::CreateFtdcTraderApi("bench_flow\\");
    api->RegisterSpi(&spi);
    char address[64];
    std::snprintf(address, sizeof address, "tcp://127.0.0.1:%u", port);
    api->RegisterFront(address);
    api->Init();
    // Consumes the signal of OnFrontConnected. Without this wait, queries could be sent before the
    // connection stands, and the leftover signal would end the first query's Wait too early.
    spi.Wait();

    CThostFtdcQryTradingAccountField query = {};
    // These frames are never sent; they are built only to learn their sizes, which the ping-pong
    // then uses for its own messages.
    ctp::wire::FrameWriter sizes;
    sizes.Append(ctp::wire::MessageKind::TdReqQryTradingAccount, &query, 1, true);
    requestSize = sizes.Size();
    sizes.Clear();
    CThostFtdcTradingAccountField account = {};
    sizes.Append(ctp::wire::MessageKind::TdOnRspQryTradingAccount, &account, 1, true);
    replySize = sizes.Size();

    // The result is dropped: these rounds only bring the connection and the caches up to speed
    // before the first block.
    MeasureQueries(api, spi, kWarmup);
    figures = MeasureInBlocks(
        kBlocks, [&] { return MeasureQueries(api, spi, kRounds); },
        [&] { return Median(MeasureLoopbackPingPong(requestSize, replySize, kWarmup / 10, kRounds)); });
    // The client goes first: once its connection is closed, recv in ServeFront returns and the
    // thread can be joined.
    api->Release();
    closesocket(listener);
    front.join();
}

} // namespace

int main() {
    WSADATA data;
    WSAStartup(MAKEWORD(2, 2), &data);
    std::size_t requestSize = 0;
    std::size_t replySize = 0;
    BlockFigures figures;
    Measure(requestSize, replySize, figures);
    WSACleanup();
    // Zero stands for a refused query, or for a ping-pong without a single timed round, since
    // Median answers 0 for an empty list. Either one spoils the ratios, so nothing is printed from
    // them.
    if (std::find(figures.subject.begin(), figures.subject.end(), 0.0) != figures.subject.end() ||
        std::find(figures.yardstick.begin(), figures.yardstick.end(), 0.0) != figures.yardstick.end()) {
        std::printf("benchmark failed\n");
        return 1;
    }
    std::printf("frames: request %zu bytes, reply %zu bytes; %d blocks of %d rounds after %d warm-up rounds\n",
                requestSize, replySize, kBlocks, kRounds, kWarmup);
    PrintBlocks("client library round trip (median of each block) against a bare Winsock ping-pong:", "us", figures,
                "goal: within 2");
    return 0;
}
