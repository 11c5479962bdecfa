/*
 * Collects callbacks under one lock and lets other threads wait for them. A caller notes Size() as
 * a mark before acting, then searches from that mark; entries are only appended, so a mark stays
 * valid.
 */
#include "CallbackLog.h"

void CallbackLog::Add(Callback callback) {
    {
        std::lock_guard lock(m_lock);
        m_callbacks.push_back(std::move(callback));
    }
    // Sent after the lock is released, so a woken waiter can take it at once. Waiters look for
    // different things, hence all are woken.
    m_changed.notify_all();
}

std::size_t CallbackLog::Size() {
    std::lock_guard lock(m_lock);
    return m_callbacks.size();
}

std::vector<Callback> CallbackLog::Since(std::size_t mark) {
    std::lock_guard lock(m_lock);
    // A mark past the end gives an empty list instead of an invalid range.
    return {m_callbacks.begin() + static_cast<std::ptrdiff_t>(std::min(mark, m_callbacks.size())), m_callbacks.end()};
}

std::optional<Callback> CallbackLog::WaitFor(std::size_t mark, const std::function<bool(const Callback&)>& test) {
    std::unique_lock lock(m_lock);
    std::optional<Callback> found;
    // The test runs with m_lock held, so it must not call back into this log.
    m_changed.wait_for(lock, kPatience, [&] {
        for (std::size_t i = mark; i < m_callbacks.size(); ++i) {
            if (test(m_callbacks[i])) {
                found = m_callbacks[i];
                return true;
            }
        }
        return false;
    });
    return found;
}

std::optional<Callback> CallbackLog::WaitFor(std::size_t mark, const std::string& name) {
    return WaitFor(mark, [&](const Callback& c) { return c.name == name; });
}

std::vector<Callback> CallbackLog::WaitAnswer(std::size_t mark, const std::string& name, int requestId) {
    const auto last = WaitFor(mark, [&](const Callback& c) {
        return c.name == name && c.isLast && (requestId < 0 || c.requestId == requestId);
    });
    std::vector<Callback> answer;
    if (!last) {
        return answer;
    }
    // More callbacks may have arrived since the wait ended, so the copy is cut at the last part.
    for (const Callback& c : Since(mark)) {
        if (c.name == name && (requestId < 0 || c.requestId == requestId)) {
            answer.push_back(c);
            if (c.isLast) {
                break;
            }
        }
    }
    return answer;
}

std::vector<Callback> CallbackLog::Named(std::size_t mark, const std::string& name) {
    std::vector<Callback> named;
    for (const Callback& c : Since(mark)) {
        if (c.name == name) {
            named.push_back(c);
        }
    }
    return named;
}

bool CallbackLog::WaitCount(std::size_t mark, const std::string& name, std::size_t count) {
    std::unique_lock lock(m_lock);
    return m_changed.wait_for(lock, kPatience, [&] {
        std::size_t seen = 0;
        for (std::size_t i = mark; i < m_callbacks.size(); ++i) {
            seen += m_callbacks[i].name == name ? 1 : 0;
        }
        return seen >= count;
    });
}
