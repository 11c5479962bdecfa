#pragma once

#include <windows.h>

#include "CDuiString.h"

class CControlUI;

// Event kinds keep their numeric values: the windows test ranges of them (9..21 are mouse events).
enum EVENTTYPE_UI {
    UIEVENT__FIRST = 1,
    UIEVENT__KEYBEGIN,
    UIEVENT_KEYDOWN,
    UIEVENT_KEYUP,
    UIEVENT_CHAR,
    UIEVENT_SYSKEY,
    UIEVENT__KEYEND,
    UIEVENT__MOUSEBEGIN,
    UIEVENT_MOUSEMOVE,
    UIEVENT_MOUSELEAVE,
    UIEVENT_MOUSEENTER,
    UIEVENT_MOUSEHOVER,
    UIEVENT_BUTTONDOWN,
    UIEVENT_BUTTONUP,
    UIEVENT_RBUTTONDOWN,
    UIEVENT_RBUTTONUP,
    UIEVENT_MBUTTONDOWN,
    UIEVENT_MBUTTONUP,
    UIEVENT_DBLCLICK,
    UIEVENT_CONTEXTMENU,
    UIEVENT_SCROLLWHEEL,
    UIEVENT__MOUSEEND,
    UIEVENT_KILLFOCUS,
    UIEVENT_SETFOCUS,
    UIEVENT_WINDOWSIZE,
    UIEVENT_SETCURSOR,
    UIEVENT_TIMER,
    UIEVENT__LAST,
};
static_assert(UIEVENT_MOUSEMOVE == 9 && UIEVENT_MOUSEENTER == 11 && UIEVENT_SCROLLWHEEL == 21 && UIEVENT_TIMER == 27);

// Control states.
constexpr UINT UISTATE_FOCUSED = 0x01;
constexpr UINT UISTATE_SELECTED = 0x02;
constexpr UINT UISTATE_DISABLED = 0x04;
constexpr UINT UISTATE_HOT = 0x08;
constexpr UINT UISTATE_PUSHED = 0x10;
constexpr UINT UISTATE_READONLY = 0x20;
constexpr UINT UISTATE_CAPTURED = 0x40;

// Control flags (GetControlFlags).
constexpr UINT UIFLAG_TABSTOP = 0x01;
constexpr UINT UIFLAG_SETCURSOR = 0x02;
constexpr UINT UIFLAG_WANTRETURN = 0x04;

// FindControl flags.
constexpr UINT UIFIND_ALL = 0x00;
constexpr UINT UIFIND_VISIBLE = 0x01;
constexpr UINT UIFIND_ENABLED = 0x02;
constexpr UINT UIFIND_HITTEST = 0x04;
constexpr UINT UIFIND_TOP_FIRST = 0x08;
constexpr UINT UIFIND_ME_FIRST = 0x80000000;

// Notification types.
inline constexpr const wchar_t* DUI_MSGTYPE_CLICK = L"click";
inline constexpr const wchar_t* DUI_MSGTYPE_SELECTCHANGED = L"selectchanged";
inline constexpr const wchar_t* DUI_MSGTYPE_TEXTCHANGED = L"textchanged";
inline constexpr const wchar_t* DUI_MSGTYPE_ITEMSELECT = L"itemselect";
inline constexpr const wchar_t* DUI_MSGTYPE_ITEMCLICK = L"itemclick";
inline constexpr const wchar_t* DUI_MSGTYPE_ITEMACTIVATE = L"itemactivate";
inline constexpr const wchar_t* DUI_MSGTYPE_EDITSETFOCUS = L"editsetfocus";
inline constexpr const wchar_t* DUI_MSGTYPE_EDITKILLFOCUS = L"editkillfocus";
inline constexpr const wchar_t* DUI_MSGTYPE_SETFOCUS = L"setfocus";
inline constexpr const wchar_t* DUI_MSGTYPE_KILLFOCUS = L"killfocus";
inline constexpr const wchar_t* DUI_MSGTYPE_RETURN = L"return";
inline constexpr const wchar_t* DUI_MSGTYPE_TAB = L"tab";
inline constexpr const wchar_t* DUI_MSGTYPE_VKUP = L"vkup";
inline constexpr const wchar_t* DUI_MSGTYPE_VKDOWN = L"vkdwon";
inline constexpr const wchar_t* DUI_MSGTYPE_VKDELETE = L"vkdelete";
inline constexpr const wchar_t* DUI_MSGTYPE_VKBACK = L"vkback";
inline constexpr const wchar_t* DUI_MSGTYPE_VKESCAPE = L"vkescape";
inline constexpr const wchar_t* DUI_MSGTYPE_MOUSEWHEEL = L"mousewheel";
inline constexpr const wchar_t* DUI_MSGTYPE_MENU = L"menu";
inline constexpr const wchar_t* DUI_MSGTYPE_TIMER = L"timer";
inline constexpr const wchar_t* DUI_MSGTYPE_WINDOWINIT = L"windowinit";
inline constexpr const wchar_t* DUI_MSGTYPE_DROPDOWN = L"dropdown";
inline constexpr const wchar_t* DUI_MSGTYPE_TABSELECT = L"tabselect";
inline constexpr const wchar_t* DUI_MSGTYPE_DATETIMECHANGE = L"datetimechange";
inline constexpr const wchar_t* DUI_MSGTYPE_SCROLL = L"scroll";
// A vertical layout's separator was dragged to a new height and let go.
inline constexpr const wchar_t* DUI_MSGTYPE_DRAGFINISH = L"dragfinish";

// Messages the paint manager reflects to native child windows (WM_COMMAND, WM_NOTIFY, WM_CTLCOLOR*).
constexpr UINT OCM__BASE = WM_USER + 0x1c00;

// Posted to the paint window to deliver asynchronous notifications.
constexpr UINT WM_DUI_ASYNC_NOTIFY = WM_APP + 0x2f1;

struct TEventUI {
    int Type = 0;
    CControlUI* pSender = nullptr;
    DWORD dwTimestamp = 0;
    POINT ptMouse{};
    wchar_t chKey = 0;
    WORD wKeyState = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
};

struct TNotifyUI {
    CDuiString sType;
    CDuiString sVirtualWnd;
    CControlUI* pSender = nullptr;
    DWORD dwTimestamp = 0;
    POINT ptMouse{};
    WPARAM wParam = 0;
    LPARAM lParam = 0;
};

// Fills a control tree search: returns the control that answers the search, or null to go on.
typedef CControlUI*(CALLBACK* FINDCONTROLPROC)(CControlUI*, LPVOID);
