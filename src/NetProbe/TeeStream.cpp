#include "TeeStream.h"

#include <windows.h>

#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace {

std::mutex g_outputLock;

std::string FormatText(const char* format, va_list arguments) {
    char text[256];
    const int written = vsnprintf(text, sizeof text, format, arguments);
    return written < 0 ? std::string() : std::string(text);
}

void WriteConsole(const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
}

void SetConsoleRed(int colourMode, bool red) {
    if (colourMode == PROBE_COLOURS_ANSI) {
        WriteConsole(red ? "\x1b[31m" : "\x1b[0m");
    } else if (colourMode == PROBE_COLOURS_CONSOLE) {
        std::fflush(stdout);
        SetConsoleTextAttribute(GetStdHandle(STD_OUTPUT_HANDLE), red ? 12 : 7);
    }
}

} // namespace

ProbeLine& ProbeLine::Add(const std::string& text) {
    parts.push_back({text, false});
    return *this;
}

ProbeLine& ProbeLine::AddConsoleOnly(const std::string& text) {
    parts.push_back({text, true});
    return *this;
}

ProbeLine& ProbeLine::Addf(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    parts.push_back({FormatText(format, arguments), false});
    va_end(arguments);
    return *this;
}

void TeeStream::OpenFile(const std::string& fileName, std::ios::openmode mode) {
    const std::lock_guard lock(g_outputLock);
    if (m_file.is_open()) {
        m_file.close();
    }
    m_file.clear();
    m_file.open(fileName, mode);
    m_logging = true;
}

void TeeStream::Open(const std::string& fileName) {
    OpenFile(fileName, std::ios::out | std::ios::trunc | std::ios::binary);
}

void TeeStream::OpenAppend(const std::string& fileName) {
    OpenFile(fileName, std::ios::out | std::ios::app | std::ios::binary);
}

void TeeStream::Close() {
    const std::lock_guard lock(g_outputLock);
    if (m_file.is_open()) {
        m_file.close();
    }
    m_logging = false;
}

void TeeStream::WriteFile(const std::string& text) {
    if (m_logging && m_file.is_open()) {
        m_file.write(text.data(), static_cast<std::streamsize>(text.size()));
        m_file.flush();
    }
}

void TeeStream::Print(const std::string& text) {
    if (!m_enabled) {
        return;
    }
    const std::lock_guard lock(g_outputLock);
    WriteConsole(text);
    WriteFile(text);
    std::fflush(stdout);
}

void TeeStream::Printf(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    const std::string text = FormatText(format, arguments);
    va_end(arguments);
    Print(text);
}

void TeeStream::PrintLine(const ProbeLine& line, int colourMode) {
    std::string console;
    std::string logged;
    for (const ProbeLine::Part& part : line.parts) {
        if (part.consoleOnly || m_enabled) {
            console += part.text;
        }
        if (!part.consoleOnly) {
            logged += part.text;
        }
    }
    const std::lock_guard lock(g_outputLock);
    const bool red = line.red && m_enabled;
    if (red) {
        SetConsoleRed(colourMode, true);
    }
    WriteConsole(console);
    if (red) {
        SetConsoleRed(colourMode, false);
    }
    if (m_enabled) {
        WriteFile(logged);
    }
    std::fflush(stdout);
}

void TeeStream::PrintConsole(const std::string& text) {
    const std::lock_guard lock(g_outputLock);
    WriteConsole(text);
    std::fflush(stdout);
}

void TeeStream::PrintError(const std::string& text) {
    const std::lock_guard lock(g_outputLock);
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
}
