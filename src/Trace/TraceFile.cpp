#include "TraceFile.h"

#include "SlimMutex.h"
#include "TextModeBytes.h"
#include "TraceEcho.h"

#include <windows.h>

#include <io.h>

#include <cstdarg>
#include <memory>
#include <mutex>
#include <new>
#include <string>

FILE* TraceFile = nullptr;

namespace {

// Taken around the steps of a line, so no other line gets between them, and the echo shows the file's order.
SlimMutex g_lineLock;
// The line as the file stores it; under g_lineLock.
std::string g_fileBytes;

// The line goes to the operating system in one write, which is all the runtime's fflush does, in the bytes of the
// file's text mode; the runtime's own way there costs a lock, a copy and an allocation more.
void WriteToTraceFile(const char* line, std::size_t size) {
    g_fileBytes.clear();
    AppendTextModeBytes(g_fileBytes, {line, size});
    DWORD written = 0;
    WriteFile(reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(TraceFile))), g_fileBytes.data(),
              static_cast<DWORD>(g_fileBytes.size()), &written, nullptr);
}

void WriteLine(const char* line, std::size_t size) {
    TraceEcho& echo = ProcessTraceEcho();
    const std::lock_guard lock(g_lineLock);
    if (TraceFile) {
        WriteToTraceFile(line, size);
    }
    echo.Post(line, size);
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
