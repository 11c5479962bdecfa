#pragma once

#include "CStringT.h"

#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

// Text of the user interface is UTF-16; text of the CTP records is code page 936 (GBK), whatever the system's
// own code page is. Conversions substitute what has no counterpart, stop at the first zero character and give an
// empty string when they fail. All functions are safe to call from any thread.

CString GbkToWide(const char* text);
CString GbkToWide(const std::string& text);
std::string WideToGbk(const wchar_t* text);
std::string WideToGbk(const std::wstring& text);
CStringA WideToGbkA(const wchar_t* text);
// To another code page (CP_ACP for the system's ANSI code page).
std::string WideToCodePage(const wchar_t* text, unsigned codePage);
std::string GbkToUtf8(const char* text);

CStringA ToCStringA(const char* text);
CString ToCStringW(const wchar_t* text);
std::string ToStdString(const char* text);

// The non-empty pieces of text between characters of delimiters, in order.
std::vector<std::string> SplitString(const std::string& text, const std::string& delimiters);

// Every occurrence of search replaced, left to right; an inserted replacement is not searched again.
std::wstring ReplaceAll(const std::wstring& text, const std::wstring& search, const std::wstring& replacement);

// Upper-case pinyin initials of a name, for the contract search: "螺纹2105" gives "LW2105".
CString GetPinyinInitials(const wchar_t* name);

// How many bytes the text takes in code page 936, as a CTP text field holds it (a character that has no GBK form
// counts as the one byte it is replaced by). Nothing is converted into memory, so a password can be measured.
std::size_t GbkLength(std::wstring_view text);

// The longest head of text (in codePage) that has at most maxBytes bytes and ends on a whole character, so a
// double-byte character is never split.
std::string CutToBytes(const std::string& text, std::size_t maxBytes, unsigned codePage = 936);

// Fills a fixed text field of a record: cut to fit on a whole character, the rest of the field zero.
template <std::size_t N> void SetTextField(char (&field)[N], const std::string& text, unsigned codePage = 936) {
    const std::string cut = CutToBytes(text, N - 1, codePage);
    std::memset(field, 0, N);
    std::memcpy(field, cut.data(), cut.size());
}
