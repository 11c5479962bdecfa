#include "TextHelpers.h"

#include <windows.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <cwchar>
#include <iterator>
#include <string_view>

namespace {

constexpr UINT kGbkCodePage = 936;

// The lengths are passed explicitly rather than as -1, so a lead byte at the very end can never pair with the
// terminating zero and make the platform read past it.
CString MultiToWide(UINT codePage, const char* text) {
    CString result;
    if (!text) {
        return result;
    }
    const size_t length = std::strlen(text);
    if (length == 0 || length > INT_MAX / 2) {
        return result;
    }
    // GBK keeps ASCII as it is: the codes, times and numbers of the records need no conversion call.
    if (std::all_of(text, text + length, [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
        wchar_t* buffer = result.GetBuffer(static_cast<int>(length));
        std::copy(text, text + length, buffer);
        result.ReleaseBuffer(static_cast<int>(length));
        return result;
    }
    const int units = MultiByteToWideChar(codePage, 0, text, static_cast<int>(length), nullptr, 0);
    if (units <= 0) {
        return result;
    }
    wchar_t* buffer = result.GetBuffer(units);
    const int written = MultiByteToWideChar(codePage, 0, text, static_cast<int>(length), buffer, units);
    result.ReleaseBuffer(written > 0 ? written : 0);
    return result;
}

std::string WideToMulti(UINT codePage, const wchar_t* text) {
    std::string result;
    if (!text) {
        return result;
    }
    const size_t length = std::wcslen(text);
    if (length == 0 || length > INT_MAX / 4) {
        return result;
    }
    const int bytes = WideCharToMultiByte(codePage, 0, text, static_cast<int>(length), nullptr, 0, nullptr, nullptr);
    if (bytes <= 0) {
        return result;
    }
    result.resize(static_cast<size_t>(bytes));
    const int written =
        WideCharToMultiByte(codePage, 0, text, static_cast<int>(length), result.data(), bytes, nullptr, nullptr);
    result.resize(written > 0 ? static_cast<size_t>(written) : 0);
    return result;
}

// Width of the code page 936 character at text[i]: a lead byte 0x81-0xFE with a trail byte 0x40-0xFE other than
// 0x7F is one character of two bytes.
size_t GbkCharWidth(std::string_view text, size_t i) {
    const auto lead = static_cast<unsigned char>(text[i]);
    if (lead >= 0x81 && lead <= 0xFE && i + 1 < text.size()) {
        const auto trail = static_cast<unsigned char>(text[i + 1]);
        if (trail >= 0x40 && trail <= 0xFE && trail != 0x7F) {
            return 2;
        }
    }
    return 1;
}

bool ContainsGbkChar(std::string_view set, std::string_view ch) {
    for (size_t i = 0; i < set.size();) {
        const size_t width = GbkCharWidth(set, i);
        if (set.substr(i, width) == ch) {
            return true;
        }
        i += width;
    }
    return false;
}

struct FirstLevelBoundary {
    int code; // area * 100 + position of the first character with this initial
    char letter;
};

// GB2312 orders its first-level characters (16-01 to 55-89) by reading, so an initial is a range of codes.
constexpr FirstLevelBoundary kFirstLevel[] = {
    {1601, 'A'}, {1637, 'B'}, {1833, 'C'}, {2078, 'D'}, {2274, 'E'}, {2302, 'F'}, {2433, 'G'}, {2594, 'H'},
    {2787, 'J'}, {3106, 'K'}, {3212, 'L'}, {3472, 'M'}, {3635, 'N'}, {3722, 'O'}, {3730, 'P'}, {3858, 'Q'},
    {4027, 'R'}, {4086, 'S'}, {4390, 'T'}, {4558, 'W'}, {4684, 'X'}, {4925, 'Y'}, {5249, 'Z'},
};
constexpr int kFirstLevelEnd = 5589;

// The second level (areas 56 to 87) is ordered by radical, so it needs one entry per character.
constexpr char kSecondLevel[] =
#include "PinyinSecondLevelTable.inc"
    ;
constexpr int kSecondLevelCount = 32 * 94;
static_assert(sizeof(kSecondLevel) == kSecondLevelCount + 1);

char FirstLevelInitial(int code) {
    const auto next = std::upper_bound(std::begin(kFirstLevel), std::end(kFirstLevel), code,
                                       [](int value, const FirstLevelBoundary& b) { return value < b.code; });
    return std::prev(next)->letter;
}

// Appends the initial of one GBK character, or the character itself when it has no reading.
void AppendInitial(std::string& out, std::string_view ch) {
    const auto lead = static_cast<unsigned char>(ch[0]);
    const auto trail = ch.size() > 1 ? static_cast<unsigned char>(ch[1]) : 0;
    if (lead >= 0xA1 && trail >= 0xA1) {
        const int code = (lead - 0xA0) * 100 + (trail - 0xA0);
        if (code >= kFirstLevel[0].code && code <= kFirstLevelEnd) {
            out += FirstLevelInitial(code);
            return;
        }
        const int index = (lead - 0xD8) * 94 + (trail - 0xA1);
        if (index >= 0 && index < kSecondLevelCount) {
            out += kSecondLevel[index];
            return;
        }
    }
    out += ch;
}

} // namespace

CString GbkToWide(const char* text) {
    return MultiToWide(kGbkCodePage, text);
}

CString GbkToWide(const std::string& text) {
    return MultiToWide(kGbkCodePage, text.c_str());
}

std::string WideToGbk(const wchar_t* text) {
    return WideToMulti(kGbkCodePage, text);
}

std::string WideToGbk(const std::wstring& text) {
    return WideToMulti(kGbkCodePage, text.c_str());
}

CStringA WideToGbkA(const wchar_t* text) {
    return CStringA(WideToGbk(text));
}

std::string WideToCodePage(const wchar_t* text, unsigned codePage) {
    return WideToMulti(codePage, text);
}

std::string GbkToUtf8(const char* text) {
    return WideToMulti(CP_UTF8, GbkToWide(text));
}

std::size_t GbkLength(std::wstring_view text) {
    if (text.empty() || text.size() > INT_MAX / 4) {
        return 0;
    }
    const int bytes =
        WideCharToMultiByte(kGbkCodePage, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    return bytes > 0 ? static_cast<std::size_t>(bytes) : 0;
}

std::string CutToBytes(const std::string& text, size_t maxBytes, unsigned codePage) {
    const std::string_view source(text.c_str());
    size_t size = 0;
    while (size < source.size()) {
        const bool lead = codePage == kGbkCodePage
                              ? GbkCharWidth(source, size) == 2
                              : IsDBCSLeadByteEx(codePage, static_cast<BYTE>(source[size])) && size + 1 < source.size();
        const size_t width = lead ? 2 : 1;
        if (size + width > maxBytes) {
            break;
        }
        size += width;
    }
    return std::string(source.substr(0, size));
}

CStringA ToCStringA(const char* text) {
    return CStringA(text);
}

CString ToCStringW(const wchar_t* text) {
    return CString(text);
}

std::string ToStdString(const char* text) {
    return text ? std::string(text) : std::string();
}

std::vector<std::string> SplitString(const std::string& text, const std::string& delimiters) {
    // Walks whole GBK characters, so a trail byte that happens to equal a delimiter never cuts a character.
    const std::string_view source(text.c_str());
    const std::string_view set(delimiters.c_str());
    std::vector<std::string> pieces;
    size_t start = 0;
    for (size_t i = 0; i < source.size();) {
        const size_t width = GbkCharWidth(source, i);
        if (ContainsGbkChar(set, source.substr(i, width))) {
            if (i > start) {
                pieces.emplace_back(source.substr(start, i - start));
            }
            start = i + width;
        }
        i += width;
    }
    if (source.size() > start) {
        pieces.emplace_back(source.substr(start));
    }
    return pieces;
}

std::wstring ReplaceAll(const std::wstring& text, const std::wstring& search, const std::wstring& replacement) {
    std::wstring result = text;
    if (search.empty()) {
        return result;
    }
    for (size_t at = result.find(search); at != std::wstring::npos; at = result.find(search, at + replacement.size())) {
        result.replace(at, search.size(), replacement);
    }
    return result;
}

CString GetPinyinInitials(const wchar_t* name) {
    if (!name || !*name) {
        return CString();
    }
    std::wstring text(name);
    std::erase(text, L' ');
    text = ReplaceAll(text, L"银行", L"YH");
    text = ReplaceAll(text, L"行业", L"HY");
    text = ReplaceAll(text, L"重庆", L"CQ");
    text = ReplaceAll(text, L"西藏", L"XZ");
    if (text.empty()) {
        return CString();
    }
    const std::string gbk = WideToGbk(text);
    std::string initials;
    for (size_t i = 0; i < gbk.size();) {
        const size_t width = GbkCharWidth(gbk, i);
        AppendInitial(initials, std::string_view(gbk).substr(i, width));
        i += width;
    }
    return GbkToWide(initials);
}
