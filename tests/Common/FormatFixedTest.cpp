#include "FormatFixed.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <string>

namespace {

struct Case {
    double value;
    int decimals;
    const char* text;
};

// Chinese (PRC) as Windows reports it: the test's own settings, whatever the machine's user locale is.
NumberPunctuation Chinese() {
    return LocaleNumberPunctuation(L"zh-CN");
}

TEST(FormatFixed, ChineseSettingsAreCommaPointAndGroupsOfThree) {
    const NumberPunctuation chinese = Chinese();
    EXPECT_EQ(chinese.point, ".");
    EXPECT_EQ(chinese.separator, ",");
    EXPECT_EQ(chinese.grouping, (std::vector<int>{3, 0}));
}

TEST(FormatFixed, AmountsUnderChineseSettings) {
    constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
    constexpr double kInf = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        {1234567.891, 2, "1,234,567.89"},
        {-1234567.891, 2, "-1,234,567.89"},
        {999.999, 2, "1,000.00"},
        {123, 2, "123.00"},
        {1000, 2, "1,000.00"},
        {-100, 0, "-100"},
        {-1000, 0, "-1,000"},
        {0, 2, "0.00"},
        {0, 0, "0"},
        {-0.001, 2, "-0.00"},
        {-0.0, 2, "-0.00"},
        {0.004, 2, "0.00"},
        {12.345, 1, "12.3"},
        {12.4, -3, "12"},
        {1.0 / 3, 14, "0.3333333333"},
        {1e15, 2, "1,000,000,000,000,000.00"},
        {-1e20, 0, "-100,000,000,000,000,000,000"},
        {kNan, 2, "nan"},
        {-kNan, 2, "nan"},
        {kInf, 2, "inf"},
        {-kInf, 0, "-inf"},
    };
    const NumberPunctuation chinese = Chinese();
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "value " << c.value << " decimals " << c.decimals << " text " << c.text);
        EXPECT_EQ(FormatFixed(c.value, c.decimals, chinese), c.text) << c.value << " with " << c.decimals;
    }
}

TEST(FormatFixed, TheLargestAmountIsGroupedThroughout) {
    const std::string text = FormatFixed(DBL_MAX, 2, Chinese());
    ASSERT_EQ(text.size(), 309u + 102u + 3u) << "309 digits, a comma per three but the first, the point, 2 decimals";
    EXPECT_EQ(text.substr(0, 12), "179,769,313,");
    EXPECT_EQ(text.substr(text.size() - 7), ",368.00");
    for (size_t i = 3; i + 3 < text.size(); i += 4) {
        SCOPED_TRACE(::testing::Message() << "i " << i);
        EXPECT_EQ(text[i], ',') << i;
    }
}

TEST(FormatFixed, OtherGroupingsAndPunctuation) {
    const struct {
        NumberPunctuation punctuation;
        double value;
        const char* text;
    } cases[] = {
        {{".", ",", {3, 2, 0}}, 123456789.5, "12,34,56,789.50"},
        {{".", ",", {3}}, 123456789.5, "123456,789.50"},
        {{".", ",", {0}}, 123456789.5, "123456789.50"},
        {{",", ".", {3, 0}}, -1234567.891, "-1.234.567,89"},
        {{",", "\xA1\xA1", {3, 0}},
         1234.5,
         "1\xA1\xA1"
         "234,50"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(FormatFixed(c.value, 2, c.punctuation), c.text);
    }
}

// The program runs with the Chinese user locale (LANG=zh_CN.UTF-8 under Wine): the user's settings are the ones
// above, and the user-locale form never throws.
TEST(FormatFixed, TheUserLocaleGroupsAsChina) {
    EXPECT_EQ(FormatFixed(1234567.891, 2), "1,234,567.89");
    EXPECT_EQ(FormatFixed(-0.001, 2), "-0.00");
    EXPECT_EQ(FormatFixed(0, 0), "0");
}

} // namespace
