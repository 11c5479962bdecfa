#include "FormatFixed.h"

#include "TextHelpers.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

struct NumberPunctuation {
    std::string point = ".";
    std::string separator = ",";
    // Group sizes from the point leftwards; a trailing 0 repeats the group before it, as Windows writes them.
    std::vector<int> grouping{3, 0};
};

std::string LocaleText(LCTYPE type, const char* fallback) {
    wchar_t text[16] = {};
    if (GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, type, text, 16) <= 1) {
        return fallback;
    }
    const std::string gbk = WideToGbk(text);
    return gbk.empty() ? std::string(fallback) : gbk;
}

NumberPunctuation UserPunctuation() {
    NumberPunctuation punctuation;
    punctuation.point = LocaleText(LOCALE_SDECIMAL, ".");
    punctuation.separator = LocaleText(LOCALE_STHOUSAND, ",");
    const std::string grouping = LocaleText(LOCALE_SGROUPING, "3;0");
    punctuation.grouping.clear();
    for (const char c : grouping) {
        if (c >= '0' && c <= '9') {
            punctuation.grouping.push_back(c - '0');
        }
    }
    return punctuation;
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

std::string FormatFixed(double value, int decimals) {
    decimals = std::clamp(decimals, 0, 10);
    char buffer[512] = {};
    const int length = std::snprintf(buffer, sizeof(buffer), "%.*f", decimals, value);
    if (length <= 0 || length >= static_cast<int>(sizeof(buffer))) {
        return std::string();
    }
    std::string text(buffer, static_cast<size_t>(length));
    const size_t start = (!text.empty() && text[0] == '-') ? 1 : 0;
    const size_t point = text.find('.');
    const size_t intEnd = point == std::string::npos ? text.size() : point;
    const std::string digits = text.substr(start, intEnd - start);
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos) {
        return text; // inf and nan stay as the conversion prints them
    }
    const NumberPunctuation punctuation = UserPunctuation();
    std::string result = text.substr(0, start) + GroupDigits(digits, punctuation);
    if (point != std::string::npos) {
        result += punctuation.point + text.substr(point + 1);
    }
    return result;
}
