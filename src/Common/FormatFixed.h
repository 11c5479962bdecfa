#pragma once

#include <string>
#include <vector>

// The number punctuation of a Windows locale: decimal point, thousands separator and the group sizes from the point
// leftwards, where a trailing 0 repeats the group before it ("3;0" groups by three throughout, "3;2;0" by three and
// then by two, "3" only once), as Windows writes them.
struct NumberPunctuation {
    std::string point = ".";
    std::string separator = ",";
    std::vector<int> grouping{3, 0};
};

// The punctuation of the named locale (null: the user's default locale) as Windows reports it; any setting it does
// not report keeps the Chinese (PRC) default above.
NumberPunctuation LocaleNumberPunctuation(const wchar_t* localeName);

// An amount with a fixed number of decimals (0 .. 10; no point for 0) in the user's locale punctuation, e.g.
// "1,234,567.89" on a Chinese system. A negative amount that rounds to zero keeps its minus sign, as the fixed
// conversion prints it ("-0.00"). No number gives "nan", infinity "inf" or "-inf". Never throws.
std::string FormatFixed(double value, int decimals);
std::string FormatFixed(double value, int decimals, const NumberPunctuation& punctuation);
