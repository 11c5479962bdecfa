#include "OrderSessions.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

namespace {

// Runs work for every session in a thread of its own; false when one of them answered false.
bool ForEachAtOnce(const std::vector<std::unique_ptr<OrderSession>>& sessions,
                   const std::function<bool(std::size_t)>& work) {
    std::atomic<bool> ok{true};
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < sessions.size(); ++i) {
        threads.emplace_back([&, i] {
            if (!work(i)) {
                ok = false;
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    return ok;
}

} // namespace

bool OrderSessions::Start(const std::string& address, const std::vector<std::string>& users,
                          const std::string& password, const std::string& flowPrefix) {
    for (const std::string& user : users) {
        m_sessions.push_back(std::make_unique<OrderSession>(user, password));
    }
    // The logins at once: the front hashes each password, and one after another they would take seconds.
    return ForEachAtOnce(m_sessions, [&](std::size_t i) {
        return m_sessions[i]->Start(address, flowPrefix + std::to_string(i) + "\\");
    });
}

std::vector<double> OrderSessions::RoundTrips(int rounds, double price) {
    std::vector<std::vector<double>> each(m_sessions.size());
    if (!ForEachAtOnce(m_sessions, [&](std::size_t i) { return m_sessions[i]->RoundTrips(rounds, price, each[i]); })) {
        return {};
    }
    std::vector<double> micros;
    for (const std::vector<double>& values : each) {
        micros.insert(micros.end(), values.begin(), values.end());
    }
    return micros;
}

double OrderSessions::Sustained(int countEach, int window, double price) {
    const auto start = std::chrono::steady_clock::now();
    if (!ForEachAtOnce(m_sessions, [&](std::size_t i) { return m_sessions[i]->Sustained(countEach, window, price); })) {
        return 0;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return static_cast<double>(countEach) * Count() / seconds;
}

long long OrderSessions::Missing() const {
    long long total = 0;
    for (const auto& session : m_sessions) {
        total += session->Missing();
    }
    return total;
}

long long OrderSessions::Refused() const {
    long long total = 0;
    for (const auto& session : m_sessions) {
        total += session->Refused();
    }
    return total;
}

long long OrderSessions::HeldBack() const {
    long long total = 0;
    for (const auto& session : m_sessions) {
        total += session->HeldBack();
    }
    return total;
}
