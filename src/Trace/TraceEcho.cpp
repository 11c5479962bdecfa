#include "TraceEcho.h"

#include "TextModeBytes.h"
#include "ThreadStack.h"

#include <io.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace {

constexpr std::size_t kKeptBytes = 64 * 1024;
// A console redraws its window on every write, however few lines it brings (under Wine, milliseconds of the console's
// and the wineserver's time, which the tracing threads then wait for): there the writer gathers a tenth of a second of
// lines into each write. Elsewhere a millisecond is enough for a burst to come along in one write.
constexpr DWORD kConsoleGatherMs = 100;
constexpr DWORD kGatherMs = 1;

// The handle behind the runtime's standard output, so a redirection of it is followed.
HANDLE StandardOutput() {
    return reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stdout)));
}

bool IsConsole(HANDLE handle) {
    DWORD mode = 0;
    return GetConsoleMode(handle, &mode) != 0;
}

} // namespace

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
    ReleaseUnusedThreadStack();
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
            Sleep(OutputIsConsole() ? kConsoleGatherMs : kGatherMs);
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

// Asked again only when standard output is another handle: under Wine the question is a round trip to the
// wineserver, and an idle program still echoes its quotes a few times a second.
bool TraceEcho::OutputIsConsole() {
    const HANDLE handle = StandardOutput();
    if (handle != m_checkedOutput) {
        m_checkedOutput = handle;
        m_outputIsConsole = IsConsole(handle);
    }
    return m_outputIsConsole;
}

void TraceEcho::WriteBatch(const std::string& batch, std::size_t leftOut) {
    // One write of the whole batch, in the bytes the file has. Through stdio, a console or /dev/null (a character
    // device, which the runtime leaves unbuffered) would get a system call per byte: milliseconds a line.
    m_bytes.clear();
    AppendTextModeBytes(m_bytes, batch);
    if (leftOut > 0) {
        AppendTextModeBytes(m_bytes, GapLine(leftOut));
    }
    const HANDLE handle = StandardOutput();
    std::size_t written = 0;
    while (written < m_bytes.size()) {
        DWORD count = 0;
        const auto chunk = static_cast<DWORD>(std::min<std::size_t>(m_bytes.size() - written, 1u << 20));
        if (!WriteFile(handle, m_bytes.data() + written, chunk, &count, nullptr) || count == 0) {
            break;
        }
        written += count;
    }
    // A login's contract list makes one large batch; its copy is not kept for the small ones that follow.
    if (m_bytes.capacity() > kKeptBytes) {
        std::string().swap(m_bytes);
    }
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
