/*
 * Small wrappers over streams and Win32 calls with which the terminal tests prepare files, inspect
 * them and convert text between encodings.
 */
#include "TestFiles.h"

#include <windows.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace TestFiles {

std::string Read(const std::wstring& path) {
    // Binary mode keeps line ends and byte order marks as they are. A file that can't be opened
    // reads as empty, so Count gives 0 for a log not yet written.
    std::ifstream in(std::filesystem::path(path), std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

bool Write(const std::wstring& path, const std::string& bytes) {
    std::ofstream out(std::filesystem::path(path), std::ios::binary | std::ios::trunc);
    out << bytes;
    return out.good();
}

bool Exists(const std::wstring& path) {
    // Directories have attributes too, so this is also true for a folder.
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

void Remove(const std::wstring& path) {
    DeleteFileW(path.c_str());
}

int Count(const std::wstring& path, const std::string& needle) {
    const std::string text = Read(path);
    int count = 0;
    // The search resumes behind the whole match, so "aa" occurs twice in "aaaa"; the needle must
    // not be empty, or it would never advance.
    for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + needle.size())) {
        ++count;
    }
    return count;
}

std::wstring Wide(const std::string& utf8) {
    // The first call only measures. With an explicit length no terminator is counted, so n is
    // exactly the size of the result.
    const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring wide(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), n);
    return wide;
}

std::string Gbk(const std::wstring& text) {
    const int n = WideCharToMultiByte(936, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string gbk(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(936, 0, text.data(), static_cast<int>(text.size()), gbk.data(), n, nullptr, nullptr);
    return gbk;
}

} // namespace TestFiles
