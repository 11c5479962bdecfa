#pragma once

// Before windows.h, which winsock2.h brings: the library's sockets need the two in that order.
#include <winsock2.h>
#include <windows.h>

#include <mutex>

namespace ctp::client {

// A lock and a condition variable for the library's threads. std::mutex and std::condition_variable of this toolchain
// sleep on kernel semaphores and events, and under Wine each of their waits and wakes is a round trip through
// wineserver; a slim reader/writer lock and a Win32 condition variable wait on an address within the process.
// SlimLock meets the standard's Lockable, for std::lock_guard and std::unique_lock.
class SlimLock {
public:
    SlimLock() = default;
    SlimLock(const SlimLock&) = delete;
    SlimLock& operator=(const SlimLock&) = delete;

    void lock() { AcquireSRWLockExclusive(&m_lock); }
    void unlock() { ReleaseSRWLockExclusive(&m_lock); }
    bool try_lock() { return TryAcquireSRWLockExclusive(&m_lock) != 0; }

private:
    friend class SlimCondition;
    SRWLOCK m_lock = SRWLOCK_INIT;
};

class SlimCondition {
public:
    SlimCondition() = default;
    SlimCondition(const SlimCondition&) = delete;
    SlimCondition& operator=(const SlimCondition&) = delete;

    // The lock is let go while waiting and held again on return; a wake may come without a notify.
    void Wait(std::unique_lock<SlimLock>& lock) {
        SleepConditionVariableSRW(&m_condition, &lock.mutex()->m_lock, INFINITE, 0);
    }
    void NotifyOne() { WakeConditionVariable(&m_condition); }
    void NotifyAll() { WakeAllConditionVariable(&m_condition); }

private:
    CONDITION_VARIABLE m_condition = CONDITION_VARIABLE_INIT;
};

} // namespace ctp::client
