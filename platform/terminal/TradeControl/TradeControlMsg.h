#pragma once

#include <windows.h>

// Messages of the control library to the windows that hold its controls.

// Sent by CDpiButton and CSelectButton to their parent after a click (besides WM_COMMAND/BN_CLICKED);
// wParam: the control id.
constexpr UINT WM_TC_BUTTON_CLICK = 1523;

// Posted by CFundListWnd to its owner. SELECT: lParam is a const CString* with the chosen entry as shown (masked
// while the list hides its entries), valid until the next choice. CLOSED: the drop-down went away. DELETE: an
// entry was removed by the user; wParam 0, lParam its former index.
constexpr UINT WM_FUNDLIST_SELECT = 2026;
constexpr UINT WM_FUNDLIST_CLOSED = 2028;
constexpr UINT WM_FUNDLIST_DELETE = 2029;

// CEditCtrl reports these messages of its own window to its parent as WM_NOTIFY (wParam: the control id,
// lParam: EDITCTRL_NOTIFY*); the notification code is the message number.
enum : UINT {
    EDITCTRL_NOTIFY_SETFOCUS = WM_SETFOCUS,       // 7
    EDITCTRL_NOTIFY_KILLFOCUS = WM_KILLFOCUS,     // 8
    EDITCTRL_NOTIFY_KEYDOWN = WM_KEYDOWN,         // 256: nChar, nRepCnt, nFlags
    EDITCTRL_NOTIFY_LBUTTONDOWN = WM_LBUTTONDOWN, // 513: point
    EDITCTRL_NOTIFY_MOUSEWHEEL = WM_MOUSEWHEEL,   // 522: zDelta
};

struct EDITCTRL_NOTIFY {
    NMHDR hdr;
    UINT nChar;   // key down: the virtual key
    UINT nRepCnt; // key down: the repeat count
    UINT nFlags;  // key down: the key flags (high word of the message's lParam); button down: the MK_ flags
    int zDelta;   // wheel: the signed delta
    POINT point;  // button down: client coordinates of the edit
};
