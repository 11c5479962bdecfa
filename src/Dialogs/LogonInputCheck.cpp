/*
 * Validates the login form by walking a constant table in which each entry pairs a fault and its
 * prompt with a function that answers true on failure. CheckLogonInputs stops at the first hit, so
 * the table's order decides which prompt appears. The input holds only views, so the strings
 * behind them must outlive the call.
 */
#include "LogonInputCheck.h"

#include "CtpRecords.h"
#include "TextHelpers.h"

#include <cwctype>

namespace {

constexpr size_t kMaxAccount = 15;
// The password goes out in GBK; its field keeps the last byte for the terminating zero.
constexpr size_t kMaxPasswordBytes = sizeof(CThostFtdcReqUserLoginField::Password) - 1;

// The size test keeps b[i] in range below; "aB3" matches "Ab3".
bool SameIgnoringCase(std::wstring_view a, std::wstring_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::towlower(a[i]) != std::towlower(b[i])) {
            return false;
        }
    }
    return true;
}

struct Check {
    LogonInputFault fault;
    const wchar_t* message;
    // A plain function pointer, so the lambdas in the table may not capture anything.
    bool (*fails)(const LogonInput&);
};

// With account and password both empty, only NoAccount is reported. The space check also catches
// the full-width space U+3000.
constexpr Check kChecks[] = {
    {LogonInputFault::NoAccount, L"请输入资金账号", [](const LogonInput& in) { return in.account.empty(); }},
    {LogonInputFault::NoPassword, L"请输入交易密码", [](const LogonInput& in) { return in.password.empty(); }},
    {LogonInputFault::AccountSpace, L"您输入的资金账号中含有空格，请检查后重新输入",
     [](const LogonInput& in) { return in.account.find_first_of(L" \u3000") != std::wstring_view::npos; }},
    {LogonInputFault::AccountTooLong, L"资金账号长度超过系统限制，请检查后重新输入",
     [](const LogonInput& in) { return in.account.size() > kMaxAccount; }},
    {LogonInputFault::PasswordTooLong, L"您输入的交易密码超过允许的最大长度，请检查后重新输入",
     [](const LogonInput& in) { return GbkLength(in.password) > kMaxPasswordBytes; }},
    {LogonInputFault::NoCode, L"请输入验证码",
     [](const LogonInput& in) { return in.codeRowShown && in.typedCode.empty(); }},
    {LogonInputFault::WrongCode, L"验证码输入错误",
     [](const LogonInput& in) { return in.codeRowShown && !SameIgnoringCase(in.typedCode, in.verifyCode); }},
};

} // namespace

LogonInputResult CheckLogonInputs(const LogonInput& input) {
    for (const Check& check : kChecks) {
        if (check.fails(input)) {
            return {check.fault, check.message};
        }
    }
    return {};
}
