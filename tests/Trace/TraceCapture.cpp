#include "TraceCapture.h"

#include "TraceFile.h"

#include <windows.h>

#include <atomic>
#include <cstdio>

std::string TempPath(const char* stem) {
    static std::atomic<int> counter{0};
    char folder[MAX_PATH];
    const DWORD length = GetTempPathA(MAX_PATH, folder);
    std::string path(folder, length);
    path += stem;
    path += std::to_string(GetCurrentProcessId()) + "_" + std::to_string(counter++) + ".txt";
    return path;
}

std::string ReadFileBytes(const std::string& path) {
    std::string bytes;
    if (FILE* file = std::fopen(path.c_str(), "rb")) {
        char buffer[4096];
        std::size_t count;
        while ((count = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
            bytes.append(buffer, count);
        }
        std::fclose(file);
    }
    return bytes;
}

std::string Crlf(std::initializer_list<std::string_view> lines) {
    std::string text;
    for (std::string_view line : lines) {
        text += line;
        text += "\r\n";
    }
    return text;
}

void TraceCapture::SetUp() {
    m_path = TempPath("trace_");
    OpenTraceFile(m_path.c_str());
    ASSERT_NE(TraceFile, nullptr);
}

void TraceCapture::TearDown() {
    if (TraceFile) {
        std::fclose(TraceFile);
        TraceFile = nullptr;
    }
    std::remove(m_path.c_str());
}

std::string TraceCapture::Written() const {
    return ReadFileBytes(m_path);
}

std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
        lines.push_back(text.substr(start, end - start));
    }
    return lines;
}
