#pragma once

#include <string>
#include <string_view>

// Code-page conversions of the trade library. Narrow text is code page 936 unless the name says UTF-8; a failed
// conversion gives an empty string.
namespace TerminalText {

std::wstring FromCodePage(std::string_view text, unsigned codePage);
std::string ToCodePage(std::wstring_view text, unsigned codePage);

inline std::wstring GbkToWide(std::string_view text) {
    return FromCodePage(text, 936);
}
inline std::string WideToGbk(std::wstring_view text) {
    return ToCodePage(text, 936);
}
inline std::string Utf8ToGbk(std::string_view text) {
    return WideToGbk(FromCodePage(text, 65001));
}

} // namespace TerminalText
