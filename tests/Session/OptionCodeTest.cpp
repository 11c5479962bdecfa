/*
 * Table-driven checks of three functions that read option codes: one splits a code into type and
 * strike, one turns a dictionary code into the dashed CTP form, and one tells whether a code is a
 * call. Each has its own case struct, parameterised fixture and test body, so a new code is
 * covered by adding a row.
 */
#include "OptionCode.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// type is '1' for a C mark and '2' for a P mark; a lower-case c counts as well.
struct ParseCase {
    const char* code;
    bool parsed;
    char type;
    double strike;
};

class ParseOptionCodeTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseOptionCodeTest, ReadsTypeAndStrike) {
    const ParseCase& c = GetParam();
    // Starting values that no row with a parsed code expects, so an output left alone can be told
    // from one that was set.
    char type = 'x';
    double strike = -1.0;
    EXPECT_EQ(ParseOptionCode(c.code, type, strike), c.parsed) << c.code;
    EXPECT_EQ(type, c.type) << c.code;
    EXPECT_EQ(strike, c.strike) << c.code;
}

// A code that does not match leaves both outputs as they were ('x', -1).
INSTANTIATE_TEST_SUITE_P(
    Codes, ParseOptionCodeTest,
    ::testing::Values(ParseCase{"IO2405-C-3800", true, '1', 3800.0}, ParseCase{"IO2405-P-3800", true, '2', 3800.0},
                      ParseCase{"SR405C6000", true, '1', 6000.0}, ParseCase{"TA405P5000", true, '2', 5000.0},
                      ParseCase{"m2405-C-3000", true, '1', 3000.0}, ParseCase{"IO2405-c-3800", true, '1', 3800.0},
                      ParseCase{"cu2405MS-P-70000", true, '2', 70000.0}, ParseCase{"rb2405", false, 'x', -1.0},
                      ParseCase{"m2405-C-3000x", false, 'x', -1.0}, ParseCase{"", false, 'x', -1.0}));

struct ConversionCase {
    const char* dictCode;
    const char* ctpCode;
};

class DceOptionCodeTest : public ::testing::TestWithParam<ConversionCase> {};

TEST_P(DceOptionCodeTest, GivesTheCtpForm) {
    EXPECT_EQ(ToDceOptionCtpCode(GetParam().dictCode), GetParam().ctpCode);
}

// A single letter between digits is raised and dashed. A run of two, as in m2405cp3000, gets the
// dashes but keeps its case, and a code without such letters comes back as it went in.
INSTANTIATE_TEST_SUITE_P(Codes, DceOptionCodeTest,
                         ::testing::Values(ConversionCase{"m2405c3000", "m2405-C-3000"},
                                           ConversionCase{"m2405p3000", "m2405-P-3000"},
                                           ConversionCase{"i2709c800", "i2709-C-800"},
                                           // Already dashed: only the letter is raised.
                                           ConversionCase{"m2405-c-3000", "m2405-C-3000"},
                                           ConversionCase{"m2405cp3000", "m2405-cp-3000"},
                                           ConversionCase{"m2405", "m2405"}, ConversionCase{"-c-", "-c-"}));

struct CallCase {
    const char* code;
    bool call;
};

class CallOptionCodeTest : public ::testing::TestWithParam<CallCase> {};

TEST_P(CallOptionCodeTest, FindsTheCallMark) {
    EXPECT_EQ(IsCallOptionCode(GetParam().code), GetParam().call) << GetParam().code;
}

// The search is looser than a parse: m2405xcx is a call although it has no strike, because its c
// has a character after it.
INSTANTIATE_TEST_SUITE_P(Codes, CallOptionCodeTest,
                         ::testing::Values(CallCase{"m2405-C-3000", true}, CallCase{"SR405C6000", true},
                                           CallCase{"IO2405-c-3800", true}, CallCase{"IO2405-P-3800", false},
                                           CallCase{"SR405P6000", false}, CallCase{"rb2405", false},
                                           // The last character is never examined.
                                           CallCase{"m2405xc", false}, CallCase{"m2405xcx", true}, CallCase{"c", false},
                                           CallCase{"", false}));

} // namespace
