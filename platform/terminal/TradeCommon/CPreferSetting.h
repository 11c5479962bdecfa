#pragma once

#include "CStringT.h"

// The user's trading preferences, from <program dir>\config\Terminal.ini: section [Prefer.<user>] when it has the
// key, else [Prefer].
class CPreferSetting {
public:
    // The price kind of a close-and-reverse: 0 queue, 1 counterparty (default), 2 market, 3 and 4 last, 5 over.
    static int GetReverseOrderPrice(const CString& user);
    // The price a close-and-reverse starts from: 0 (default), 1 or 2, as the reverse service reads them.
    static int GetCjBasePrice(const CString& user);
    // 1 (default): a close-and-reverse is confirmed in the order-confirmation dialog; 0: it goes at once.
    static int GetReverseOrderConfirm(const CString& user);

private:
    static int Read(const CString& user, const wchar_t* key, int fallback);
};
