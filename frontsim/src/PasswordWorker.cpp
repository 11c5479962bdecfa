#include "PasswordWorker.h"

namespace frontsim {

PasswordWorker::PasswordWorker() : m_thread([this] { Loop(); }) {}

PasswordWorker::~PasswordWorker() {
    Stop();
}

void PasswordWorker::Run(std::function<void()> job) {
    {
        std::lock_guard lock(m_lock);
        if (m_stopping) {
            return;
        }
        m_jobs.push_back(std::move(job));
    }
    m_signal.notify_one();
}

void PasswordWorker::Stop() {
    {
        std::lock_guard lock(m_lock);
        m_stopping = true;
    }
    m_signal.notify_one();
    if (m_thread.joinable()) {
        m_thread.join();
    }
}

void PasswordWorker::Loop() {
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(m_lock);
            m_signal.wait(lock, [this] { return m_stopping || !m_jobs.empty(); });
            if (m_jobs.empty()) {
                return;
            }
            job = std::move(m_jobs.front());
            m_jobs.pop_front();
        }
        job();
    }
}

} // namespace frontsim
