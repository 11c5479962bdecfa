#pragma once

#include "BackHandSave.h"
#include "relay.h"

#include "CStringT.h"

namespace FUTURES {

// The terminal's close-and-reverse service. A request closes the position and opens the opposite one of the same
// volume through the program's session (FuturesInterface's session): the close goes first, then the open, both at
// the request's price put on the contract's tick grid. A request that cannot go out is answered at once to the
// reply callbacks with a result other than 1 and the reason as message. UI thread only.
class BackHandInterface {
public:
    static BackHandInterface* GetInstance();

    // The terminal's TradeSourceDefine of the next request (3 the quick-trade window, 8 the firm-trading page).
    void SetTradeSource(int source) { m_nTradeSource = source; }
    int GetTradeSource() const { return m_nTradeSource; }

    // -3 while the service does not know the user's permissions yet; this terminal's users always may reverse.
    int GetOpenBackHandPermissionsStatus() const { return 1; }
    bool IsOpenBackHandPermissions(const CString& user) const;
    void RequestUserInfo(const char* user);

    // Sends the request; answers its number (above 0).
    int RequestBackHandSave(const BackHandSave& request);

    // Registers (remove false) or removes a reply callback.
    void RegistReplyCallback(const relay::delegate& callback, bool remove = false);

private:
    void Reply(int requestId, const wchar_t* message);

    int m_nTradeSource = 0;
    int m_nLastRequest = 0;
    relay::delegate m_replies;
};

} // namespace FUTURES
