#pragma once

#include <windows.h>

// A mutex on Windows' slim lock, for std::lock_guard and std::unique_lock. This toolchain's std::mutex (winpthreads)
// waits on an event object when it is contended, which under Wine is a round trip to the wineserver for the waiter
// and another for the thread that wakes it; the slim lock waits and wakes on a futex. Not recursive.
class SlimMutex {
public:
    SlimMutex() = default;
    SlimMutex(const SlimMutex&) = delete;
    SlimMutex& operator=(const SlimMutex&) = delete;

    void lock() {
        // The stores are held for a copy of a few records: a short spin mostly gets the lock without the sleep and
        // the wake-up a wait costs.
        for (int spin = 0; spin < kSpins; ++spin) {
            if (TryAcquireSRWLockExclusive(&m_lock)) {
                return;
            }
            YieldProcessor();
        }
        AcquireSRWLockExclusive(&m_lock);
    }
    bool try_lock() { return TryAcquireSRWLockExclusive(&m_lock) != 0; }
    void unlock() { ReleaseSRWLockExclusive(&m_lock); }

private:
    static constexpr int kSpins = 1000;
    SRWLOCK m_lock = SRWLOCK_INIT;
};
