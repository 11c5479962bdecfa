#pragma once

#include "CDuiString.h"

#include <windows.h>

#include <cstddef>

// Passwords typed into the DuiLib edits: each is taken once from its edit, copied straight into its CTP record
// field, and wiped where it lay.

class CEditUI;

// The edit's text (empty without an edit), taken once so that the one copy can be wiped.
CDuiString TakeText(const CEditUI* edit);
// Zeroes the text in place, then empties it.
void WipeText(CDuiString& text);

// The secret's GBK bytes into the field, never past its last byte, with the terminating zero; false (and the field
// empty) when they do not fit.
template <std::size_t N> bool PutSecret(char (&field)[N], const CDuiString& secret) {
    const int length = secret.GetLength();
    const int written = length == 0 ? 0
                                    : ::WideCharToMultiByte(936, 0, secret.GetData(), length, field,
                                                            static_cast<int>(N - 1), nullptr, nullptr);
    field[written] = '\0';
    return length == 0 || written > 0;
}
