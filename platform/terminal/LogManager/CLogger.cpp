/*
 * Writes log lines to one file per logger name. Each line gets its time, level and thread id, is
 * turned into UTF-8 and goes out in a single write to a file opened and closed for it. Loggers are
 * shared through a counted registry: g_registryLock guards the map and the counts, while a
 * logger's own lock covers its file work.
 */
#include "CLogger.h"

#include "TerminalPath.h"

#include <windows.h>

#include <map>

namespace LightLogger {
namespace {

std::mutex g_registryLock;
// The map is allocated once and never destroyed, so loggers can still be released while static
// objects are being torn down.
std::map<std::wstring, CLogger*>& Registry() {
    static auto* registry = new std::map<std::wstring, CLogger*>();
    return *registry;
}

std::wstring FromCodePage(const char* text, UINT codePage) {
    if (text == nullptr || *text == '\0') {
        return {};
    }
    // Length -1 makes the count include the terminator: "abc" gives n = 4 and a string of 3, and n
    // = 1 means no text.
    const int n = MultiByteToWideChar(codePage, 0, text, -1, nullptr, 0);
    if (n <= 1) {
        return {};
    }
    std::wstring wide(static_cast<size_t>(n - 1), L'\0');
    MultiByteToWideChar(codePage, 0, text, -1, wide.data(), n);
    return wide;
}

std::string ToUtf8(const std::wstring& text) {
    if (text.empty()) {
        return {};
    }
    // With an explicit length no terminator is counted, so n is exactly the number of bytes to
    // write.
    const int n =
        WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), utf8.data(), n, nullptr, nullptr);
    return utf8;
}

} // namespace

CLogger* CLogger::GetLogger(const wchar_t* name) {
    const std::wstring key = (name != nullptr && *name != L'\0') ? name : L"Terminal";
    std::lock_guard<std::mutex> lock(g_registryLock);
    // A new name inserts a null entry, which the reference then fills in place.
    CLogger*& logger = Registry()[key];
    if (logger == nullptr) {
        logger = new CLogger(key);
    }
    ++logger->m_refCount;
    return logger;
}

CLogger* CLogger::GetLogger(const char* name) {
    return GetLogger(FromCodePage(name, 936).c_str());
}

void CLogger::Release() {
    std::lock_guard<std::mutex> lock(g_registryLock);
    if (--m_refCount > 0) {
        return;
    }
    // The entry goes under the same lock that GetLogger takes, so no caller can pick up a logger
    // about to be deleted.
    Registry().erase(m_name);
    delete this;
}

std::wstring CLogger::GetFilePath() const {
    return TerminalPath::InExeDirectory(L"log\\" + m_name + L".log");
}

// Levels between the named ones fall to the next lower name: 25000 is INFO, and anything below
// 10000 is TRACE.
const wchar_t* CLogger::LevelName(int level) {
    if (level >= LOG_LEVEL_FATAL) {
        return L"FATAL";
    }
    if (level >= LOG_LEVEL_ERROR) {
        return L"ERROR";
    }
    if (level >= LOG_LEVEL_WARN) {
        return L"WARN";
    }
    if (level >= LOG_LEVEL_INFO) {
        return L"INFO";
    }
    if (level >= LOG_LEVEL_DEBUG) {
        return L"DEBUG";
    }
    return L"TRACE";
}

void CLogger::WriteLogLine(const char* text, int level) {
    WriteLogLine(FromCodePage(text, 936).c_str(), level);
}

void CLogger::WriteLogLine(const wchar_t* text, int level) {
    SYSTEMTIME now;
    GetLocalTime(&now);
    wchar_t stamp[64];
    swprintf(stamp, 64, L"%04u-%02u-%02u %02u:%02u:%02u.%03u %-5ls [%lu] ", now.wYear, now.wMonth, now.wDay, now.wHour,
             now.wMinute, now.wSecond, now.wMilliseconds, LevelName(level), GetCurrentThreadId());
    std::wstring line = stamp;
    line += text != nullptr ? text : L"";
    line += L"\r\n";
    const std::string bytes = ToUtf8(line);

    std::lock_guard<std::mutex> lock(m_writeLock);
    TerminalPath::EnsureDirectory(TerminalPath::InExeDirectory(L"log"));
    HANDLE file = CreateFileW(GetFilePath().c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    // A line whose file cannot be opened is dropped without telling the caller.
    if (file == INVALID_HANDLE_VALUE) {
        return;
    }
    DWORD written = 0;
    WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
}

} // namespace LightLogger
