#pragma once

#include <string_view>

// What the login click checks before it starts a session.
struct LogonInput {
    std::wstring_view account;
    std::wstring_view password;
    bool codeRowShown = false;
    std::wstring_view typedCode;
    std::wstring_view verifyCode;
};

enum class LogonInputFault {
    None,
    NoAccount,
    NoPassword,
    AccountSpace,
    AccountTooLong,
    PasswordTooLong,
    NoCode,
    WrongCode
};

struct LogonInputResult {
    LogonInputFault fault = LogonInputFault::None;
    // The prompt shown to the user; null when every check passed.
    const wchar_t* message = nullptr;
};

// The checks in their fixed order; the first that fails decides. The account's length counts UTF-16 characters,
// the password's the bytes of its GBK form, which must fit the CTP field whole (40 bytes: 20 Chinese characters).
LogonInputResult CheckLogonInputs(const LogonInput& input);
