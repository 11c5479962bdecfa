/*
 * Makes the folders of a path prefix and reads and writes small files named by that prefix plus a
 * name.
 */
#include "FlowPath.h"

#include <windows.h>

#include <cstdio>

namespace ctp::client {

void FlowPath::CreateFolders() const {
    // The prefix is a narrow path in the ANSI code page, as the callers build it.
    for (std::size_t i = 1; i < m_prefix.size(); ++i) {
        // Each separator ends a folder name, except right after a drive colon: C:\flow\td_ creates
        // only C:\flow.
        if ((m_prefix[i] == '\\' || m_prefix[i] == '/') && m_prefix[i - 1] != ':') {
            CreateDirectoryA(m_prefix.substr(0, i).c_str(), nullptr);
        }
    }
}

std::optional<std::string> FlowPath::Read(const char* name) const {
    FILE* file = std::fopen(FileName(name).c_str(), "rb");
    if (!file) {
        return std::nullopt;
    }
    char buffer[256];
    const std::size_t length = std::fread(buffer, 1, sizeof buffer, file);
    std::fclose(file);
    return std::string(buffer, length);
}

bool FlowPath::Write(const char* name, const std::string& content) const {
    FILE* file = std::fopen(FileName(name).c_str(), "wb");
    if (!file) {
        return false;
    }
    const bool written = std::fwrite(content.data(), 1, content.size(), file) == content.size();
    // fclose stands first so that the file is closed even after a short write; it also reports a
    // failed final flush.
    return std::fclose(file) == 0 && written;
}

} // namespace ctp::client
