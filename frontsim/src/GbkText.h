#pragma once

#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

namespace frontsim {

// The config file and the program's own texts are UTF-8; every CTP record carries GBK (code page 936).
std::string Utf8ToGbk(std::string_view utf8);
std::string GbkToUtf8(std::string_view gbk);
// File names are UTF-8 inside the front.
std::wstring Utf8ToWide(std::string_view utf8);

// The length of the longest prefix of text that fits in limit bytes without splitting a double-byte character.
std::size_t GbkPrefixLength(std::string_view text, std::size_t limit);

// Copies a GBK text into a fixed record field, cut on a character boundary so that the field stays zero-terminated.
template <std::size_t N> void CopyText(char (&field)[N], std::string_view text) {
    const std::size_t length = GbkPrefixLength(text, N - 1);
    std::memcpy(field, text.data(), length);
    std::memset(field + length, 0, N - length);
}

// A record field read up to its first zero byte, never past its end.
template <std::size_t N> std::string_view FieldText(const char (&field)[N]) {
    const void* end = std::memchr(field, 0, N);
    return {field, end ? static_cast<std::size_t>(static_cast<const char*>(end) - field) : N};
}

} // namespace frontsim
