#pragma once

#include <mutex>
#include <string>

namespace LightLogger {

// Levels as the terminal numbers them; callers pass the plain numbers (20000 for an information line).
enum LogLevel {
    LOG_LEVEL_TRACE = 0,
    LOG_LEVEL_DEBUG = 10000,
    LOG_LEVEL_INFO = 20000,
    LOG_LEVEL_WARN = 30000,
    LOG_LEVEL_ERROR = 40000,
    LOG_LEVEL_FATAL = 50000,
};

// A named log writing UTF-8 lines to <program dir>\log\<name>.log. Every line is appended with its own write on a
// file opened for shared appending, so the same log may be written by several modules (the program and its DLLs
// each link this library) and several threads at once without interleaving inside a line.
class CLogger {
public:
    // Takes a reference on the logger of that name, creating it on first use; give it back with Release.
    static CLogger* GetLogger(const wchar_t* name);
    static CLogger* GetLogger(const char* name);

    // Narrow text is code page 936, as the rest of the terminal's narrow text.
    void WriteLogLine(const wchar_t* text, int level);
    void WriteLogLine(const char* text, int level);
    void Release();

    std::wstring GetFilePath() const;

    static const wchar_t* LevelName(int level);

private:
    explicit CLogger(std::wstring name) : m_name(std::move(name)) {}
    ~CLogger() = default;

    std::wstring m_name;
    int m_refCount = 0;
    std::mutex m_writeLock;
};

} // namespace LightLogger
