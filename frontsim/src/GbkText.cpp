/*
 * Converts text between UTF-8 and GBK by way of UTF-16, and finds where a GBK text can be cut.
 * Each conversion asks Windows for the length first, then fills a string of that size. Empty input
 * and a failed conversion both give an empty result.
 */
#include "GbkText.h"

#include <windows.h>

#include <climits>

namespace frontsim {
namespace {

constexpr UINT kGbk = 936;

std::wstring ToWide(std::string_view text, UINT from) {
    // The Windows calls take int lengths. A quarter of the range leaves room for the way back,
    // where one UTF-16 unit can become three UTF-8 bytes.
    if (text.empty() || text.size() > INT_MAX / 4) {
        return {};
    }
    const int length = static_cast<int>(text.size());
    const int wide = MultiByteToWideChar(from, 0, text.data(), length, nullptr, 0);
    if (wide <= 0) {
        return {};
    }
    std::wstring utf16(static_cast<std::size_t>(wide), L'\0');
    MultiByteToWideChar(from, 0, text.data(), length, utf16.data(), wide);
    return utf16;
}

std::string Convert(std::string_view text, UINT from, UINT to) {
    const std::wstring utf16 = ToWide(text, from);
    const int wide = static_cast<int>(utf16.size());
    if (wide == 0) {
        return {};
    }
    const int bytes = WideCharToMultiByte(to, 0, utf16.data(), wide, nullptr, 0, nullptr, nullptr);
    if (bytes <= 0) {
        return {};
    }
    std::string out(static_cast<std::size_t>(bytes), '\0');
    WideCharToMultiByte(to, 0, utf16.data(), wide, out.data(), bytes, nullptr, nullptr);
    return out;
}

} // namespace

std::string Utf8ToGbk(std::string_view utf8) {
    return Convert(utf8, CP_UTF8, kGbk);
}

std::string GbkToUtf8(std::string_view gbk) {
    return Convert(gbk, kGbk, CP_UTF8);
}

std::wstring Utf8ToWide(std::string_view utf8) {
    return ToWide(utf8, CP_UTF8);
}

// Walks from the start because a second byte can look like a lead byte. One single-byte and two
// double-byte characters with limit 4 give lengths 1 and 3, then stop, as 5 would not fit.
std::size_t GbkPrefixLength(std::string_view text, std::size_t limit) {
    std::size_t length = 0;
    while (length < text.size()) {
        const auto lead = static_cast<unsigned char>(text[length]);
        const std::size_t width = lead >= 0x81 && lead <= 0xFE && length + 1 < text.size() ? 2 : 1;
        if (length + width > limit) {
            break;
        }
        length += width;
    }
    return length;
}

} // namespace frontsim
