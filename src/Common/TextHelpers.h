#pragma once

#include "CStringT.h"

#include <string>
#include <vector>

// Text of the user interface is UTF-16; text of the CTP records is code page 936 (GBK), whatever the system's
// own code page is. Conversions substitute what has no counterpart, stop at the first zero character and give an
// empty string when they fail. All functions are safe to call from any thread.

CString GbkToWide(const char* text);
CString GbkToWide(const std::string& text);
std::string WideToGbk(const wchar_t* text);
std::string WideToGbk(const std::wstring& text);
CStringA WideToGbkA(const wchar_t* text);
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
