#pragma once

#include "CtpRecords.h"

#include <windows.h>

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

} // namespace WorkingOrderCancel
