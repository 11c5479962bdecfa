#include "TraceEcho.h"

#include <cstdio>
#include <cstdlib>
#include <thread>

TraceEcho::TraceEcho(std::size_t capacity) : m_capacity(capacity) {
    std::thread([this] { Run(); }).detach();
}

void TraceEcho::Post(const char* line, std::size_t size) {
    AcquireSRWLockExclusive(&m_lock);
    // Once a line is left out, so is every later one until the writer has taken the queue: the gap line then stands
    // exactly where the missing lines were.
    if (m_leftOut > 0 || m_queue.size() + size > m_capacity) {
        ++m_leftOut;
    } else {
        m_queue.append(line, size);
    }
    // Only a writer that has run out of work needs waking: in a burst of lines it takes them all in one batch.
    const bool wake = m_sleeping;
    m_sleeping = false;
    ReleaseSRWLockExclusive(&m_lock);
    if (wake) {
        WakeConditionVariable(&m_posted);
    }
}

bool TraceEcho::Drain(std::chrono::milliseconds patience) {
    const ULONGLONG end = GetTickCount64() + static_cast<ULONGLONG>(patience.count());
    AcquireSRWLockExclusive(&m_lock);
    while (!Idle()) {
        const ULONGLONG now = GetTickCount64();
        if (now >= end) {
            break;
        }
        SleepConditionVariableSRW(&m_written, &m_lock, static_cast<DWORD>(end - now), 0);
    }
    const bool idle = Idle();
    ReleaseSRWLockExclusive(&m_lock);
    return idle;
}

std::string TraceEcho::GapLine(std::size_t lines) {
    return "... " + std::to_string(lines) + " trace lines not echoed: standard output did not keep up ...\n";
}

void TraceEcho::Run() {
    std::string batch;
    AcquireSRWLockExclusive(&m_lock);
    for (;;) {
        if (m_queue.empty() && m_leftOut == 0) {
            while (m_queue.empty() && m_leftOut == 0) {
                m_sleeping = true;
                SleepConditionVariableSRW(&m_posted, &m_lock, INFINITE, 0);
            }
            // Woken by the first line of a burst: the rest of it comes along in the same batch rather than with a
            // wake-up a line, which would cost the tracing thread a system call each.
            ReleaseSRWLockExclusive(&m_lock);
            Sleep(1);
            AcquireSRWLockExclusive(&m_lock);
        }
        m_sleeping = false;
        batch.swap(m_queue);
        const std::size_t leftOut = m_leftOut;
        m_leftOut = 0;
        m_writing = true;
        ReleaseSRWLockExclusive(&m_lock);
        WriteBatch(batch, leftOut);
        batch.clear();
        AcquireSRWLockExclusive(&m_lock);
        m_writing = false;
        if (Idle()) {
            WakeAllConditionVariable(&m_written);
        }
    }
}

void TraceEcho::WriteBatch(const std::string& batch, std::size_t leftOut) {
    std::fwrite(batch.data(), 1, batch.size(), stdout);
    if (leftOut > 0) {
        const std::string gap = GapLine(leftOut);
        std::fwrite(gap.data(), 1, gap.size(), stdout);
    }
    // Whole batches reach the console or pipe at once, and nothing waits in the runtime's buffer for the next one.
    std::fflush(stdout);
}

TraceEcho& ProcessTraceEcho() {
    // Four megabytes: a login's contract list several times over. Never destroyed: the writer may still be blocked
    // on standard output when the process ends.
    static TraceEcho* const echo = [] {
        auto* created = new TraceEcho(std::size_t{4} << 20);
        std::atexit([] { ProcessTraceEcho().Drain(std::chrono::seconds(2)); });
        return created;
    }();
    return *echo;
}
