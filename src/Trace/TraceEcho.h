#pragma once

#include <windows.h>

#include <chrono>
#include <cstddef>
#include <string>

// The echo of the trace on standard output, written by a thread of its own: a console takes tens of milliseconds a
// line and a pipe nobody reads takes forever, and neither may hold up the thread that traces (the order path among
// them). Lines leave in the order they were posted, byte for byte. The queue is bounded: while it is full, lines are
// left out whole, and the echo says how many in their place, so what it shows is never reordered or mixed.
class TraceEcho {
public:
    explicit TraceEcho(std::size_t capacity);
    TraceEcho(const TraceEcho&) = delete;
    TraceEcho& operator=(const TraceEcho&) = delete;

    // Queues the line for standard output; never waits for the writer.
    void Post(const char* line, std::size_t size);

    // Returns once every line posted so far has been written and standard output flushed, or when the time is up.
    bool Drain(std::chrono::milliseconds patience);

    // The line that stands for lines left out.
    static std::string GapLine(std::size_t lines);

private:
    void Run();
    void WriteBatch(const std::string& batch, std::size_t leftOut);
    bool OutputIsConsole();

    bool Idle() const { return m_queue.empty() && m_leftOut == 0 && !m_writing; }

    // Windows' own lock and condition: under Wine they wait and wake on futexes, without a round trip to the
    // wineserver, which winpthreads' condition variable makes on every signal.
    const std::size_t m_capacity;
    SRWLOCK m_lock = SRWLOCK_INIT;
    CONDITION_VARIABLE m_posted = CONDITION_VARIABLE_INIT;
    CONDITION_VARIABLE m_written = CONDITION_VARIABLE_INIT;
    std::string m_queue;
    std::string m_bytes;                           // the batch as written, the writer's own
    HANDLE m_checkedOutput = INVALID_HANDLE_VALUE; // the writer's own, as is what it found
    bool m_outputIsConsole = false;
    std::size_t m_leftOut = 0;
    bool m_writing = false;
    bool m_sleeping = false;
};

// The process's echo, started with the first trace line and never stopped.
TraceEcho& ProcessTraceEcho();
