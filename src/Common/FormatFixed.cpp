#include "FormatFixed.h"

#include "TextHelpers.h"

#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// The C++ runtime's user locale (std::locale("")) throws under this toolchain, so the punctuation comes from
// Windows itself.
std::string LocaleText(const wchar_t* localeName, LCTYPE type, const std::string& fallback) {
    wchar_t text[16] = {};
    if (GetLocaleInfoEx(localeName, type, text, 16) <= 1) {
        return fallback;
    }
    const std::string gbk = WideToGbk(text);
    return gbk.empty() ? fallback : gbk;
}

std::string GroupDigits(const std::string& digits, const NumberPunctuation& punctuation) {
    std::vector<std::string> parts;
    size_t end = digits.size();
    size_t group = 0;
    int size = 0;
    while (end > 0) {
        if (group < punctuation.grouping.size() && punctuation.grouping[group] != 0) {
            size = punctuation.grouping[group];
            ++group;
        } else if (group >= punctuation.grouping.size() || size == 0) {
            // No further grouping: the rest of the digits stay together.
            size = static_cast<int>(end);
        }
        const size_t take = std::min(end, static_cast<size_t>(size));
        parts.push_back(digits.substr(end - take, take));
        end -= take;
    }
    std::string text;
    for (auto it = parts.rbegin(); it != parts.rend(); ++it) {
        if (!text.empty()) {
            text += punctuation.separator;
        }
        text += *it;
    }
    return text;
}

} // namespace

NumberPunctuation LocaleNumberPunctuation(const wchar_t* localeName) {
    const wchar_t* name = localeName != nullptr ? localeName : LOCALE_NAME_USER_DEFAULT;
    NumberPunctuation punctuation;
    punctuation.point = LocaleText(name, LOCALE_SDECIMAL, punctuation.point);
    punctuation.separator = LocaleText(name, LOCALE_STHOUSAND, punctuation.separator);
    std::vector<int> grouping;
    for (const char c : LocaleText(name, LOCALE_SGROUPING, "3;0")) {
        if (c >= '0' && c <= '9') {
            grouping.push_back(c - '0');
        }
    }
    if (!grouping.empty()) {
        punctuation.grouping = grouping;
    }
    return punctuation;
}

std::string FormatFixed(double value, int decimals) {
    return FormatFixed(value, decimals, LocaleNumberPunctuation(nullptr));
}

std::string FormatFixed(double value, int decimals, const NumberPunctuation& punctuation) {
    if (std::isnan(value)) {
        return "nan";
    }
    if (std::isinf(value)) {
        return value < 0 ? "-inf" : "inf";
    }
    char buffer[512] = {};
    const int length = std::snprintf(buffer, sizeof(buffer), "%.*f", std::clamp(decimals, 0, 10), value);
    if (length <= 0 || length >= static_cast<int>(sizeof(buffer))) {
        return std::string();
    }
    const std::string text(buffer, static_cast<size_t>(length));
    const size_t start = text[0] == '-' ? 1 : 0;
    const size_t point = text.find('.');
    const size_t intEnd = point == std::string::npos ? text.size() : point;
    std::string result = text.substr(0, start) + GroupDigits(text.substr(start, intEnd - start), punctuation);
    if (point != std::string::npos) {
        result += punctuation.point + text.substr(point + 1);
    }
    return result;
}
