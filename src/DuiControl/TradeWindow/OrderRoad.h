#pragma once

#include "LoggedInAccount.h"
#include "OrderTicket.h"

#include "CStringT.h"

#include <windows.h>

#include <string>

namespace OrderConfirm {
struct OrderConfirmParam;
}

// The one road of every order the windows send (the order entry, the compact and the full positions lists, close
// and reverse): the lots read from what was typed, the contract known, a close capped at what is closable with the
// user's consent, the confirmation, and the sender of the session. The price goes out as it was confirmed: the
// exchange, not this road, refuses one off the tick or beyond the day's limits. Every refusal is told to the user
// before anything is sent; nothing goes out once the session logs in for another account than the one it did when
// the road was taken, nor while the front is lost. UI thread only.
class OrderRoad {
public:
    explicit OrderRoad(HWND owner) : m_hOwner(owner) {}

    // The lots of a volume text: a whole number above 0, blanks around it allowed. False with the refusal.
    static bool ReadLots(const std::wstring& text, int& lots, CString& refusal);
    // What no order may go out with: a contract the session does not know, no real price, no lots.
    static bool Check(const OrderTicket& ticket, CString& refusal);

    // Tells the user what was refused.
    void Tell(const CString& text) const;
    bool Ask(const CString& question) const;
    // Lots above closable: asks whether to close what is closable instead and takes it when the user agrees.
    bool CapAtClosable(OrderTicket& ticket, int closable) const;
    // Checks the ticket, shows it in the confirmation (its side, operation, price text and lots filled in from the
    // ticket, no second account) and sends it once confirmed. True when it went out.
    bool ConfirmAndSend(const OrderTicket& ticket, OrderConfirm::OrderConfirmParam& confirmation) const;
    // The session's sender of the kind.
    static void Send(const OrderTicket& ticket);

    // Told when the session logged in for another account since the road was taken; nothing was sent. (While the
    // front is lost the user is told LoggedInAccount::kConnectionLost.)
    static const wchar_t kAccountChanged[];

private:
    HWND m_hOwner;
    LoggedInAccount m_account;
};
