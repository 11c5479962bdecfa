/*
 * Runs CheckLogonInputs over a table of inputs and compares the fault and the message it returns.
 * The rows cover both sides of the account and password limits, and combine several faults in one
 * input to show which one is reported.
 */
#include "LogonInputCheck.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(LogonChecks, TheFirstFailingCheckDecides) {
    // Fifteen characters are the longest account accepted; the sixteenth is the first one too
    // many.
    const std::wstring account15(15, L'8');
    const std::wstring account16(16, L'8');
    // Named: the cases only view their texts.
    const std::wstring account16Ideographic = account16 + L"\u3000";
    const std::wstring password40(40, L'p');
    const std::wstring password41(41, L'p');
    // The password's field holds 40 GBK bytes: 20 Chinese characters, or 19 and two letters.
    const std::wstring chinese20(20, L'密');
    // The limit counts bytes, not characters: a Chinese character takes two in GBK, so 21 of them
    // make 42 and fail although 21 letters would pass.
    const std::wstring chinese21(21, L'密');
    const std::wstring chinese19AndTwo = std::wstring(19, L'密') + L"ab";
    // 19 × 2 + 3 = 41 bytes, one over; with two letters it is 19 × 2 + 2 = 40 and just fits.
    const std::wstring chinese19AndThree = std::wstring(19, L'密') + L"abc";
    struct Case {
        LogonInput input;
        LogonInputFault fault;
        const wchar_t* message;
    };
    // The input's fields are the account, the password, whether the code row is shown, the code
    // typed and the code expected. With account and password both empty the account is reported.
    // The code is compared without regard to case, so "ab12" matches "AB12", but a shortened "012"
    // does not match "0123".
    const Case cases[] = {
        {{L"", L"", false, L"", L""}, LogonInputFault::NoAccount, L"请输入资金账号"},
        {{L"", L"secret", false, L"", L""}, LogonInputFault::NoAccount, L"请输入资金账号"},
        {{L"000001", L"", false, L"", L""}, LogonInputFault::NoPassword, L"请输入交易密码"},
        {{L"0000 01", L"x", false, L"", L""},
         LogonInputFault::AccountSpace,
         L"您输入的资金账号中含有空格，请检查后重新输入"},
        // The ideographic space is found before the length check.
        {{account16Ideographic, L"x", false, L"", L""},
         LogonInputFault::AccountSpace,
         L"您输入的资金账号中含有空格，请检查后重新输入"},
        {{account15, L"x", false, L"", L""}, LogonInputFault::None, nullptr},
        {{account16, L"x", false, L"", L""},
         LogonInputFault::AccountTooLong,
         L"资金账号长度超过系统限制，请检查后重新输入"},
        {{L"000001", password40, false, L"", L""}, LogonInputFault::None, nullptr},
        {{L"000001", password41, false, L"", L""},
         LogonInputFault::PasswordTooLong,
         L"您输入的交易密码超过允许的最大长度，请检查后重新输入"},
        {{L"000001", chinese20, false, L"", L""}, LogonInputFault::None, nullptr},
        {{L"000001", chinese21, false, L"", L""},
         LogonInputFault::PasswordTooLong,
         L"您输入的交易密码超过允许的最大长度，请检查后重新输入"},
        {{L"000001", chinese19AndTwo, false, L"", L""}, LogonInputFault::None, nullptr},
        {{L"000001", chinese19AndThree, false, L"", L""},
         LogonInputFault::PasswordTooLong,
         L"您输入的交易密码超过允许的最大长度，请检查后重新输入"},
        // Without the code row the code is not looked at.
        {{L"000001", L"123456", false, L"", L"0123"}, LogonInputFault::None, nullptr},
        {{L"000001", L"123456", true, L"", L"0123"}, LogonInputFault::NoCode, L"请输入验证码"},
        {{L"000001", L"123456", true, L"0123", L"0123"}, LogonInputFault::None, nullptr},
        {{L"000001", L"123456", true, L"0124", L"0123"}, LogonInputFault::WrongCode, L"验证码输入错误"},
        {{L"000001", L"123456", true, L"012", L"0123"}, LogonInputFault::WrongCode, L"验证码输入错误"},
        {{L"000001", L"123456", true, L"ab12", L"AB12"}, LogonInputFault::None, nullptr},
    };
    for (const Case& c : cases) {
        // The distance from the table's start is the row's index, counted from 0.
        SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
        const LogonInputResult result = CheckLogonInputs(c.input);
        EXPECT_EQ(result.fault, c.fault);
        if (c.message == nullptr) {
            EXPECT_EQ(result.message, nullptr);
        } else {
            // Fatal, so a missing message ends the test here and the remaining rows are not run.
            ASSERT_NE(result.message, nullptr);
            EXPECT_STREQ(result.message, c.message);
        }
    }
}

} // namespace
