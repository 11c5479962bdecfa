#pragma once

#include "CStringT.h"

// The trading user the terminal has logged in.
struct TradeUser {
    CString strUserId;  // the login account
    CString strAccount; // the fund account the orders go to
    CString strName;    // the investor's name, empty until known
};

namespace TradeModule {

// The logged-in user; with a name, only when it is that user's id. Null when nobody is logged in.
const TradeUser* User(const wchar_t* name);
// The session tells the terminal who logged in, and that the user left.
void SetUser(const TradeUser& user);
void ClearUser();

} // namespace TradeModule
