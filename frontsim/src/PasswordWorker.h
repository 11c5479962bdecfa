#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace frontsim {

// One thread for the requests that check a password: the hash is slow on purpose, so neither a port's loop nor the
// broker's lock waits for it, and a stream of wrong passwords delays only the logins queued behind it.
class PasswordWorker {
public:
    PasswordWorker();
    ~PasswordWorker();
    PasswordWorker(const PasswordWorker&) = delete;
    PasswordWorker& operator=(const PasswordWorker&) = delete;

    // Jobs run in the order given; after Stop they are dropped.
    void Run(std::function<void()> job);
    // Runs what is queued, then ends the thread.
    void Stop();

private:
    void Loop();

    std::mutex m_lock;
    std::condition_variable m_signal;
    std::deque<std::function<void()>> m_jobs;
    bool m_stopping = false;
    std::thread m_thread;
};

} // namespace frontsim
