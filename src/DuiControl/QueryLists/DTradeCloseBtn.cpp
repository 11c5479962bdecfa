/*
 * Lets the base button update its state first, then sends a notification only when the hot flag
 * agrees with the mouse having entered or left.
 */
#include "DTradeCloseBtn.h"

#include "CPaintManagerUI.h"

void DTradeCloseBtn::DoEvent(TEventUI& event) {
    CButtonUI::DoEvent(event);
    if (m_pManager == nullptr) {
        return;
    }
    const bool hot = (GetButtonState() & UISTATE_HOT) != 0;
    if (event.Type == UIEVENT_MOUSEENTER && hot) {
        m_pManager->SendNotify(this, L"mouseenter", event.wParam, event.lParam);
    } else if (event.Type == UIEVENT_MOUSELEAVE && !hot) {
        m_pManager->SendNotify(this, L"mouseleave", event.wParam, event.lParam);
    }
}
