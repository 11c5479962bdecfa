/*
 * Checks the conversions between raw trading values and what the terminal displays: CTP codes to
 * Chinese names, numbers and dates to text, and display text back to numbers, plus the filter for
 * web addresses. Nearly all of it is table driven: a test lists inputs with expected results and
 * runs the functions over each row. The tests share no state, so a new case is normally just a new
 * row.
 */
#include "FuturesText.h"
#include "OpenUrlInBrowser.h"
#include "TradeFormat.h"

#include "CtpRecords.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>

namespace {

TEST(FuturesTextTest, CodesBecomeTheTerminalsTexts) {
    struct Case {
        CString (*name)(char);
        char code;
        const wchar_t* text;
    };
    // Each row carries the function to call, so one loop covers all five mappings. A code outside
    // a mapping gives empty text, as '2' does for the direction or 'G' for the condition, not a
    // fallback name.
    const Case cases[] = {
        {FUTURES::GetBuySellDirection, '0', L"买入"},
        {FUTURES::GetBuySellDirection, '1', L"卖出"},
        {FUTURES::GetBuySellDirection, '2', L""},
        {FUTURES::GetCombOffsetName, '0', L"开仓"},
        {FUTURES::GetCombOffsetName, '1', L"平仓"},
        {FUTURES::GetCombOffsetName, '2', L"强平"},
        {FUTURES::GetCombOffsetName, '3', L"平今"},
        {FUTURES::GetCombOffsetName, '4', L"平昨"},
        {FUTURES::GetCombOffsetName, '5', L"强减"},
        {FUTURES::GetCombOffsetName, '6', L"本地强平"},
        {FUTURES::GetCombOffsetName, '\0', L""},
        {FUTURES::GetCombHedegName, '1', L"投机"},
        {FUTURES::GetCombHedegName, '2', L"套利"},
        {FUTURES::GetCombHedegName, '3', L"套保"},
        {FUTURES::GetCombHedegName, '5', L"做市商"},
        {FUTURES::GetCombHedegName, '4', L""},
        {FUTURES::GetContingentConditionByType, '1', L"立即"},
        {FUTURES::GetContingentConditionByType, '2', L"止损"},
        {FUTURES::GetContingentConditionByType, '3', L"止盈"},
        {FUTURES::GetContingentConditionByType, '4', L"预埋单"},
        {FUTURES::GetContingentConditionByType, '5', L"最新价>"},
        {FUTURES::GetContingentConditionByType, '8', L"最新价<="},
        {FUTURES::GetContingentConditionByType, 'A', L"卖一价>="},
        {FUTURES::GetContingentConditionByType, 'H', L"买一价<="},
        {FUTURES::GetContingentConditionByType, 'G', L""},
        {FUTURES::GetOrderPriceTypeName, '1', L"市价"},
        {FUTURES::GetOrderPriceTypeName, '2', L"限价"},
        {FUTURES::GetOrderPriceTypeName, '3', L"最优价"},
        {FUTURES::GetOrderPriceTypeName, '4', L"最新价"},
        {FUTURES::GetOrderPriceTypeName, '8', L"卖一价"},
        {FUTURES::GetOrderPriceTypeName, 'C', L"买一价"},
        {FUTURES::GetOrderPriceTypeName, 'G', L"五档价"},
        {FUTURES::GetOrderPriceTypeName, 'Z', L""},
    };
    for (const Case& c : cases) {
        // The code is printed as a number because '\0' would not be visible in the trace.
        SCOPED_TRACE(::testing::Message() << "code " << static_cast<int>(c.code) << " text " << c.text);
        EXPECT_EQ(c.name(c.code), c.text) << "code " << c.code;
    }
    // Position directions use other codes than orders: in CTP '2' is long, '3' short and '1' net,
    // while '0' and '1' above are buy and sell. The result is an int, so only zero or non-zero is
    // compared.
    EXPECT_NE(FUTURES::IsLong('2'), 0);
    EXPECT_EQ(FUTURES::IsLong('3'), 0);
    EXPECT_EQ(FUTURES::IsLong('1'), 0);
}

TEST(FuturesTextTest, OrderStatusNamesAndWhichMayBeCancelled) {
    struct Case {
        char status, submit;
        const wchar_t* name;
        bool cancellable;
    };
    // The submit status decides only some rows: status '5' is a rejected order with submit '4' but
    // a cancelled one with '3'. A zero status is likewise rejected with a zero submit status and
    // has no name with '0'.
    const Case cases[] = {
        {'0', '3', L"全成", false},   {'1', '3', L"部分成交", true}, {'2', '3', L"部分成交", true},
        {'3', '3', L"未成交", true},  {'4', '0', L"未成交", true},   {'5', '4', L"废单", false},
        {'5', '3', L"撤单", false},   {'a', '0', L"未知", false},    {'b', '0', L"未触发", true},
        {'c', '0', L"已触发", false}, {'\0', '\0', L"废单", false},  {'\0', '0', L"", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CString name = FUTURES::GetOrderStatusName(c.status, c.submit);
        EXPECT_EQ(name, c.name) << c.status << c.submit;
        // Whether an order can be cancelled is decided from the display name, so changing a name
        // in GetOrderStatusName can change this answer too. An empty name counts as cancellable.
        EXPECT_EQ(FUTURES::IsOrderStatusCanCanceledByName(name), c.cancellable) << c.status << c.submit;
    }
}

TEST(FuturesTextTest, ForceCloseOrders) {
    struct Case {
        char reason;
        const char* offset;
        bool forced;
    };
    // Either field is enough. Reason '1' forces an ordinary close with offset "1", and offset "2",
    // "5" or "6" forces one with reason '0'. Reasons '0' and '\0' both stand for none, and offset
    // "3" is a normal close.
    const Case cases[] = {
        {'0', "0", false}, {'\0', "1", false}, {'1', "1", true}, {'6', "1", true},
        {'0', "2", true},  {'0', "5", true},   {'0', "6", true}, {'0', "3", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "reason " << static_cast<int>(c.reason) << " offset " << c.offset << " forced " << c.forced);
        CThostFtdcOrderField order = {};
        order.ForceCloseReason = c.reason;
        strcpy(order.CombOffsetFlag, c.offset);
        EXPECT_EQ(FUTURES::IsForceCloseOrder(order), c.forced) << c.reason << c.offset;
    }
}

TEST(TradeFormatTest, Values) {
    struct Case {
        double value;
        int flag, decimals;
        const wchar_t* plain;
        const wchar_t* commas;
    };
    // The flag picks the text for values that can't be shown: DBL_MAX, which CTP sends for a
    // missing price, becomes "--" with flag 0 and a formatted zero with flag 1. NAN and infinity
    // are treated alike. Also covered are a sign lost in rounding (-0.001 gives 0.00), negative
    // decimals taken as none, and no comma between the sign and three digits (-123).
    const Case cases[] = {
        {3500.0, 0, 2, L"3500.00", L"3,500.00"},
        {86000.0, 1, 0, L"86000", L"86,000"},
        {1234567.891, 0, 2, L"1234567.89", L"1,234,567.89"},
        {-1234.5, 0, 2, L"-1234.50", L"-1,234.50"},
        {-123.0, 0, 0, L"-123", L"-123"},
        {-0.001, 0, 2, L"0.00", L"0.00"},
        {0.126, 0, 1, L"0.1", L"0.1"},
        {12.3456789, 1, 3, L"12.346", L"12.346"},
        {5.0, 1, -3, L"5", L"5"},
        {DBL_MAX, 0, 2, L"--", L"--"},
        {DBL_MAX, 1, 2, L"0.00", L"0.00"},
        {NAN, 0, 0, L"--", L"--"},
        {-INFINITY, 1, 1, L"0.0", L"0.0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "value " << c.value << " plain " << c.plain << " commas " << c.commas);
        CString text;
        // The return value is the length of the text in characters, without a terminator.
        EXPECT_EQ(TradeFormatValue(c.value, text, c.flag, c.decimals), static_cast<int>(wcslen(c.plain)));
        EXPECT_EQ(text, c.plain) << c.value;
        EXPECT_EQ(TradeFormatValue(c.value, c.flag, c.decimals), c.plain) << c.value;
        EXPECT_EQ(TradeFormatValueWithCommas(c.value, c.flag, c.decimals), c.commas) << c.value;
    }
    // Without a decimals argument the number is shown with no fraction.
    EXPECT_EQ(TradeFormatValue(7.0, 1), L"7");
}

TEST(TradeFormatTest, TrimRightZero) {
    struct Case {
        const char* in;
        const char* out;
    };
    // Zeros go only behind a decimal point, so "120" and "1000" stay whole. A point left bare goes
    // as well, and "-0.000" also loses its sign.
    const Case cases[] = {
        {"3500.000", "3500"}, {"3500.500", "3500.5"}, {"0.125", "0.125"}, {"120", "120"},   {"100.0", "100"},
        {"-0.000", "0"},      {"-2.500", "-2.5"},     {"0.000", "0"},     {"1000", "1000"}, {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "in " << c.in << " out " << c.out);
        const std::string in = c.in, out = c.out;
        std::string narrow = in;
        TrimRightZero(narrow);
        EXPECT_EQ(narrow, out) << in;
        // Copying char by char widens correctly because the cases hold only ASCII.
        std::wstring wide(in.begin(), in.end());
        TrimRightZero(wide);
        EXPECT_EQ(wide, std::wstring(out.begin(), out.end())) << in;
        CString text(std::wstring(in.begin(), in.end()).c_str());
        TrimRightZero(text);
        EXPECT_EQ(text, std::wstring(out.begin(), out.end()).c_str()) << in;
    }
}

TEST(TradeFormatTest, Dates) {
    struct Case {
        const wchar_t* date;
        int style;
        const wchar_t* text;
        int formatted;
    };
    // Formatting needs eight characters without separators and style 1 or 2. In every other row
    // the input comes back unchanged with return value 0.
    const Case cases[] = {
        {L"20261216", 1, L"2026-12-16", 1}, {L"20261216", 2, L"2026/12/16", 1},   {L"20261216", 0, L"20261216", 0},
        {L"2026121", 1, L"2026121", 0},     {L"2026-12-16", 1, L"2026-12-16", 0}, {L"", 1, L"", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "date " << c.date << " style " << c.style << " text " << c.text
                                          << " formatted " << c.formatted);
        // The old content shows that the result is overwritten even when nothing was formatted,
        // down to an empty date giving an empty text.
        CString result = L"stale";
        EXPECT_EQ(TradeFormat2Date(c.date, result, c.style), c.formatted) << c.style;
        EXPECT_EQ(result, c.text);
    }
}

TEST(TradeFormatTest, DisplayValuesReadBackAsNumbers) {
    struct Case {
        const wchar_t* text;
        double value;
    };
    // Units scale the number: 万 by 10^4, 亿 by 10^8 and both together by 10^12, so -2.25亿 is
    // -225000000. A percent sign is dropped without dividing by 100, and an unknown unit such as 手
    // is ignored. Reading stops at a second point, and text without a number gives 0.
    const Case cases[] = {
        {L"1,234,567.89", 1234567.89},
        {L"-1,234.50", -1234.5},
        {L"+12", 12.0},
        {L"  -3.5 ", -3.5},
        {L"12.5%", 12.5},
        {L"-0.75%", -0.75},
        {L"1.5万", 15000.0},
        {L"-2.25亿", -225000000.0},
        {L"3万亿", 3e12},
        {L"0.00", 0.0},
        {L"--", 0.0},
        {L"", 0.0},
        {L".5", 0.5},
        {L"7手", 7.0},
        {L"1.2.3", 1.2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "text " << c.text << " value " << c.value);
        EXPECT_DOUBLE_EQ(GetKXZSValueFromString(c.text), c.value) << c.text;
    }
    EXPECT_EQ(GetKXZSValueFromString(nullptr), 0.0);
}

TEST(OpenUrlInBrowserTest, OnlyWebAddressesGoToTheShell) {
    struct Case {
        const wchar_t* url;
        bool web;
    };
    // The scheme is matched without regard to case, but it is not enough by itself: an address
    // with nothing behind it is refused, and so is one that contains a quote and blanks.
    const Case cases[] = {
        {L"https://help.example.com/3497", true},
        {L"HTTP://help.example.com/3437", true},
        {L"file:///C:/Windows/notepad.exe", false},
        {L"C:\\Windows\\system32\\calc.exe", false},
        {L"https://x\" & calc", false},
        {L"https://", false},
        {L"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "url " << c.url << " web " << c.web);
        EXPECT_EQ(OpenUrlInBrowser::IsWebAddress(c.url), c.web);
    }
    // The opening call is tried only with text that is refused; none of the accepted addresses is
    // passed to it.
    EXPECT_FALSE(OpenUrlInBrowser::OpenQSInBrowser(L"calc.exe"));
}

} // namespace
