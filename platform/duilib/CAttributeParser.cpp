/*
 * Turns the text of skin attributes into numbers, rectangles, flags and name/value pairs, without
 * keeping state between calls. Null text gives 0 or false from the value parsers, while
 * ForEachPair takes it as an empty list and reports syntax errors by its result. ScaleNumbers
 * gives back text instead, with the decimal numbers scaled and the rest copied, so that the result
 * can still be parsed as an attribute value.
 */
#include "CAttributeParser.h"

#include <cwchar>
#include <cwctype>

DWORD CAttributeParser::ParseColor(LPCTSTR value) {
    if (value == nullptr) {
        return 0;
    }
    while (*value == L' ') {
        ++value;
    }
    if (*value == L'#') {
        ++value;
    } else if (value[0] == L'0' && (value[1] == L'x' || value[1] == L'X')) {
        value += 2;
    }
    // Digits are counted because the number alone cannot tell 00FF00 from 0000FF00. Six digits get
    // alpha FF, so #FF0000 gives 0xFFFF0000; eight keep their own alpha.
    size_t digits = 0;
    while (iswxdigit(value[digits])) {
        ++digits;
    }
    const DWORD color = static_cast<DWORD>(wcstoul(value, nullptr, 16));
    return digits == 6 ? (0xFF000000 | color) : color;
}

RECT CAttributeParser::ParseRect(LPCTSTR value) {
    LONG parts[4] = {0, 0, 0, 0};
    if (value != nullptr) {
        wchar_t* end = nullptr;
        for (int i = 0; i < 4 && *value != L'\0'; ++i) {
            while (*value == L' ' || *value == L',') {
                ++value;
            }
            parts[i] = wcstol(value, &end, 10);
            // Nothing was read, so this part and those after it stay 0: "10,x,30" gives 10, 0, 0,
            // 0.
            if (end == value) {
                break;
            }
            value = end;
        }
    }
    return RECT{parts[0], parts[1], parts[2], parts[3]};
}

SIZE CAttributeParser::ParseSize(LPCTSTR value) {
    // ParseRect's rules apply, so a missing height is 0.
    const RECT rc = ParseRect(value);
    return SIZE{rc.left, rc.top};
}

bool CAttributeParser::ParseBool(LPCTSTR value) {
    return value != nullptr && (_wcsicmp(value, L"true") == 0 || wcscmp(value, L"1") == 0);
}

int CAttributeParser::ParseInt(LPCTSTR value) {
    return value != nullptr ? static_cast<int>(wcstol(value, nullptr, 10)) : 0;
}

bool CAttributeParser::ForEachPair(LPCTSTR list,
                                   const std::function<void(const std::wstring&, const std::wstring&)>& pair) {
    if (list == nullptr) {
        return true;
    }
    const std::wstring text(list);
    size_t pos = 0;
    for (;;) {
        while (pos < text.size() && iswspace(text[pos])) {
            ++pos;
        }
        if (pos >= text.size()) {
            return true;
        }
        const size_t eq = text.find(L'=', pos);
        if (eq == std::wstring::npos) {
            return false;
        }
        size_t nameEnd = eq;
        while (nameEnd > pos && iswspace(text[nameEnd - 1])) {
            --nameEnd;
        }
        const std::wstring name = text.substr(pos, nameEnd - pos);
        pos = eq + 1;
        while (pos < text.size() && iswspace(text[pos])) {
            ++pos;
        }
        std::wstring close;
        // The value runs to the same mark that opened it, so a single-quoted value may contain
        // double quotes and the other way round.
        if (text.compare(pos, 6, L"&quot;") == 0) {
            close = L"&quot;";
        } else if (pos < text.size() && (text[pos] == L'"' || text[pos] == L'\'')) {
            close = std::wstring(1, text[pos]);
        } else {
            return false;
        }
        pos += close.size();
        const size_t end = text.find(close, pos);
        // Pairs before the faulty one have already been handed to the callback by now.
        if (end == std::wstring::npos || name.empty()) {
            return false;
        }
        pair(name, text.substr(pos, end - pos));
        pos = end + close.size();
    }
}

std::wstring CAttributeParser::ScaleNumbers(LPCTSTR value, int percent) {
    std::wstring out;
    if (value == nullptr) {
        return out;
    }
    const std::wstring text(value);
    for (size_t i = 0; i < text.size();) {
        const wchar_t ch = text[i];
        // Tested before the plain digits, since the leading 0 and decimal digits inside the hex
        // number would otherwise be scaled.
        if (ch == L'0' && i + 1 < text.size() && (text[i + 1] == L'x' || text[i + 1] == L'X')) {
            size_t j = i + 2;
            while (j < text.size() && iswxdigit(text[j])) {
                ++j;
            }
            out += text.substr(i, j - i);
            i = j;
        } else if (ch == L'#') {
            size_t j = i + 1;
            while (j < text.size() && iswxdigit(text[j])) {
                ++j;
            }
            out += text.substr(i, j - i);
            i = j;
        } else if (iswdigit(ch)) {
            size_t j = i;
            long number = 0;
            while (j < text.size() && iswdigit(text[j]) && number < 1000000) {
                number = number * 10 + (text[j] - L'0');
                ++j;
            }
            out += std::to_wstring(MulDiv(static_cast<int>(number), percent, 100));
            i = j;
        } else {
            // Signs and separators land here, so -4 at 150 percent becomes -6: the sign is copied
            // and the digits are scaled by themselves.
            out += ch;
            ++i;
        }
    }
    return out;
}
