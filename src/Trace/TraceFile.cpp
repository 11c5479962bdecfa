#include "TraceFile.h"

#include "SlimMutex.h"
#include "TraceEcho.h"

#include <cstdarg>
#include <memory>
#include <mutex>
#include <new>

FILE* TraceFile = nullptr;

namespace {

// Taken around the steps of a line, so no other line gets between them, and the echo shows the file's order.
SlimMutex g_lineLock;

void WriteLine(const char* line, std::size_t size) {
    TraceEcho& echo = ProcessTraceEcho();
    const std::lock_guard lock(g_lineLock);
    if (TraceFile) {
        std::fwrite(line, 1, size, TraceFile);
    }
    echo.Post(line, size);
    if (TraceFile) {
        std::fflush(TraceFile);
    }
}

} // namespace

void OpenTraceFile(const char* path) {
    TraceFile = std::fopen(path, "w");
}

bool WaitForTraceEcho(std::chrono::milliseconds patience) {
    return ProcessTraceEcho().Drain(patience);
}

void TraceLine(const char* format, ...) {
    // mingw's own printf, not msvcrt.dll's: it writes doubles with every exact digit and rounds exact ties to even,
    // as the current Windows runtime does, and it counts a %c of zero like any other byte.
    char small[1024];
    va_list args;
    va_start(args, format);
    va_list again;
    va_copy(again, args);
    const int length = __mingw_vsnprintf(small, sizeof small, format, args);
    va_end(args);
    if (length < 0) {
        va_end(again);
        return;
    }
    const auto size = static_cast<std::size_t>(length);
    if (size < sizeof small) {
        va_end(again);
        WriteLine(small, size);
        return;
    }
    const std::unique_ptr<char[]> large(new (std::nothrow) char[size + 1]);
    if (large) {
        __mingw_vsnprintf(large.get(), size + 1, format, again);
        WriteLine(large.get(), size);
    }
    va_end(again);
}
