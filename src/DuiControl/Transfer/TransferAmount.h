#pragma once

#include <string>

// How an amount typed into the transfer window reads.
enum class TransferAmountCheck {
    kValid,
    kEmpty,
    kMalformed,     // anything but digits with at most one point and digits after it
    kZero,          // not above zero
    kTooManyPlaces, // more than two decimal places
};

// Reads the amount text: digits, optionally a point and one or two digits, with blanks around allowed. Only a
// valid text sets amount.
TransferAmountCheck CheckTransferAmount(const std::wstring& text, double& amount);

// The message for a text that is not valid; empty for a valid one.
const wchar_t* TransferAmountMessage(TransferAmountCheck check);
