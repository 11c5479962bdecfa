#pragma once

#include <string>

// How an amount typed into the transfer window reads.
enum class TransferAmountCheck {
    kValid,
    kEmpty,
    kMalformed,     // anything but digits with at most one point and digits after it
    kZero,          // not above zero
    kTooManyPlaces, // more than two decimal places
    kTooLarge,      // more digits than the request's amount, a double, carries exactly
};

// A valid amount: its decimal text with two places, as the question asks it ("1000.50"), and the number the
// request carries, which reads back as that very text.
struct TransferAmount {
    std::wstring text;
    double value = 0.0;
};

// Reads the amount text: digits, optionally a point and one or two digits, with blanks around allowed. Only a
// valid text sets amount.
TransferAmountCheck ReadTransferAmount(const std::wstring& typed, TransferAmount& amount);

// The message for a text that is not valid; empty for a valid one.
const wchar_t* TransferAmountMessage(TransferAmountCheck check);
