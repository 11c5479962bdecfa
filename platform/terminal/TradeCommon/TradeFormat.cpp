#include "TradeFormat.h"

#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

bool IsNoNumber(double value) {
    return !std::isfinite(value) || std::fabs(value) >= DBL_MAX / 2;
}

std::wstring Fixed(double value, int flag, int decimals) {
    if (IsNoNumber(value)) {
        if (flag == 0) {
            return L"--";
        }
        value = 0.0;
    }
    decimals = decimals < 0 ? 0 : (decimals > 10 ? 10 : decimals);
    char buffer[400];
    snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    std::wstring text(buffer, buffer + strlen(buffer));
    if (text.starts_with(L'-') && text.find_first_not_of(L"-0.") == std::wstring::npos) {
        text.erase(0, 1);
    }
    return text;
}

std::wstring Grouped(const std::wstring& number) {
    if (number == L"--") {
        return number;
    }
    const size_t digitsStart = number.starts_with(L'-') ? 1 : 0;
    size_t digitsEnd = number.find(L'.');
    if (digitsEnd == std::wstring::npos) {
        digitsEnd = number.size();
    }
    std::wstring text = number;
    for (size_t pos = digitsEnd; pos > digitsStart + 3;) {
        pos -= 3;
        text.insert(pos, 1, L',');
    }
    return text;
}

template <typename String> void TrimZeros(String& text) {
    const auto point = text.find('.');
    if (point == String::npos) {
        return;
    }
    size_t end = text.size();
    while (end > point + 1 && text[end - 1] == '0') {
        --end;
    }
    if (end == point + 1) {
        end = point;
    }
    text.erase(end);
    const bool allZero = text.find_first_not_of(String(1, '-') + String(1, '0')) == String::npos;
    if (text.size() > 1 && text[0] == '-' && allZero) {
        text.erase(0, 1);
    }
}

} // namespace

int TradeFormatValue(double value, CString& text, int flag, int decimals) {
    text = Fixed(value, flag, decimals).c_str();
    return text.GetLength();
}

CString TradeFormatValue(double value, int flag, int decimals) {
    CString text;
    TradeFormatValue(value, text, flag, decimals);
    return text;
}

int AvgPriceFormatValue(double value, CString& text, int flag, int decimals) {
    std::wstring fixed = Fixed(value, flag, decimals + 2);
    // The extra digits stay only where the average has them.
    const size_t point = fixed.find(L'.');
    if (point != std::wstring::npos) {
        const size_t keep = point + (decimals > 0 ? static_cast<size_t>(decimals) + 1 : 0);
        size_t end = fixed.size();
        while (end > keep && (fixed[end - 1] == L'0' || (fixed[end - 1] == L'.' && end - 1 == point))) {
            --end;
        }
        fixed.erase(end);
    }
    text = fixed.c_str();
    return text.GetLength();
}

int TradeFormatValueWithCommas(double value, CString& text, int flag, int decimals) {
    text = Grouped(Fixed(value, flag, decimals)).c_str();
    return text.GetLength();
}

CString TradeFormatValueWithCommas(double value, int flag, int decimals) {
    CString text;
    TradeFormatValueWithCommas(value, text, flag, decimals);
    return text;
}

int TradeFormat2Date(const CString& date, CString& result, int style) {
    const std::wstring text(date.View());
    const bool digits = text.size() == 8 && text.find_first_not_of(L"0123456789") == std::wstring::npos;
    if (!digits || (style != 1 && style != 2)) {
        result = date;
        return 0;
    }
    const wchar_t* separator = style == 1 ? L"-" : L"/";
    result = (text.substr(0, 4) + separator + text.substr(4, 2) + separator + text.substr(6, 2)).c_str();
    return 1;
}

void TrimRightZero(std::wstring& text) {
    TrimZeros(text);
}
void TrimRightZero(std::string& text) {
    TrimZeros(text);
}

void TrimRightZero(CString& text) {
    std::wstring trimmed(text.View());
    TrimZeros(trimmed);
    text = trimmed.c_str();
}

double GetKXZSValueFromString(const wchar_t* text) {
    if (text == nullptr) {
        return 0.0;
    }
    const wchar_t* p = text;
    while (*p == L' ' || *p == L'\t') {
        ++p;
    }
    const bool negative = *p == L'-';
    if (*p == L'-' || *p == L'+') {
        ++p;
    }
    std::string number;
    bool point = false;
    for (; *p != 0; ++p) {
        if (*p >= L'0' && *p <= L'9') {
            number += static_cast<char>(*p);
        } else if (*p == L'.' && !point) {
            point = true;
            number += '.';
        } else if (*p != L',') {
            break;
        }
    }
    double value = 0.0;
    if (std::from_chars(number.data(), number.data() + number.size(), value).ec != std::errc()) {
        return 0.0;
    }
    while (*p == L' ') {
        ++p;
    }
    if (p[0] == L'万' && p[1] == L'亿') {
        value *= 1e12;
    } else if (*p == L'亿') {
        value *= 1e8;
    } else if (*p == L'万') {
        value *= 1e4;
    }
    return negative ? -value : value;
}
