#pragma once

#include "CStringT.h"
#include "CtpRecords.h"

#include <windows.h>

#include <functional>
#include <vector>

// Cancelling working orders from a list, for every list that offers it. The user answers one question; then the
// session cancels exactly the orders asked about, each by its FrontID, SessionID and OrderRef and only while the
// day's record of it still works. Nothing here shows the result: a refused cancel comes back from the front and
// the session shows it, once. UI thread; callers pass copies and hold no lock of the session across the call.
namespace WorkingOrderCancel {

// Asks "是否确认撤销合约为[<instrument>]的报单?" over owner; true when the user confirmed and the cancel went to
// the session.
bool ConfirmAndCancel(HWND owner, const CThostFtdcOrderField& order);

// Asks once, naming the number of orders; true when the user confirmed and every order went to the session, in
// the order given. An empty list asks nothing and answers false.
bool ConfirmAndCancelAll(HWND owner, const std::vector<CThostFtdcOrderField>& orders);

// Told when the session logged in for another account while the question was open; nothing was cancelled.
extern const wchar_t kAccountChanged[];

// The entries of the cancel menu that every order list shows.
extern const wchar_t kCancelEntry[];
extern const wchar_t kCancelAllEntry[];

// Shows the cancel menu at a screen point, writes logLine to the trade log first, and hands the text of the entry
// picked to onItem. False when the terminal has no menu to show.
bool ShowCancelMenu(int x, int y, const wchar_t* logLine, std::function<void(const CString&)> onItem);

} // namespace WorkingOrderCancel
