#pragma once

#include "CDuiString.h"
#include "TextHelpers.h"

#include <windows.h>

#include <cstddef>
#include <string_view>

// Passwords typed into the DuiLib edits: each is taken once from its edit, copied straight into its CTP record
// field, and wiped where it lay.

class CEditUI;

// The edit's text (empty without an edit), taken once so that the one copy can be wiped.
CDuiString TakeText(const CEditUI* edit);
// Zeroes the text in place, then empties it.
void WipeText(CDuiString& text);

// The secret's GBK bytes into the field, with the terminating zero; false (and the field empty) when they do not all
// fit: a password is sent whole or not at all.
template <std::size_t N> bool PutSecret(char (&field)[N], const CDuiString& secret) {
    const std::wstring_view text(secret.GetData(), static_cast<std::size_t>(secret.GetLength()));
    field[0] = '\0';
    if (GbkLength(text) > N - 1) {
        return false;
    }
    const int written = text.empty() ? 0
                                     : ::WideCharToMultiByte(936, 0, text.data(), static_cast<int>(text.size()), field,
                                                             static_cast<int>(N - 1), nullptr, nullptr);
    field[written] = '\0';
    return text.empty() || written > 0;
}

// The bank and the fund password into their fields of a transfer or bank-balance record, in the order the window
// asks for them: the prompt for the first that is missing or longer than its field, null when both are in.
template <class Record>
const wchar_t* PutPasswords(Record& record, const CDuiString& bankPassword, const CDuiString& fundPassword) {
    if (bankPassword.IsEmpty()) {
        return L"请输入银行密码";
    }
    if (!PutSecret(record.BankPassWord, bankPassword)) {
        return L"银行密码过长，请重新输入";
    }
    if (fundPassword.IsEmpty()) {
        return L"请输入资金密码";
    }
    if (!PutSecret(record.Password, fundPassword)) {
        return L"资金密码过长，请重新输入";
    }
    return nullptr;
}
