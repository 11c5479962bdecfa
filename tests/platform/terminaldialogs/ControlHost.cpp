/*
 * Acts as the parent of controls under test: WindowProc appends their reports to m_received in
 * order of arrival, so a test can act first and then read the list or use Count. Notification
 * fields and selected texts are copied during the call, because the pointers in lParam may not
 * outlive it. Nothing here empties the lists, so a test clears them between steps.
 */
#include "ControlHost.h"

#include "TerminalDialogMsg.h"
#include "TradeControlMsg.h"

BOOL ControlHost::CreateHost(int width, int height, COLORREF background) {
    m_background = background;
    LPCWSTR className = AfxRegisterWndClass(0, LoadCursorW(nullptr, IDC_ARROW));
    return CreateEx(0, className, L"ControlHost", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 40, 40, width, height,
                    nullptr, nullptr);
}

// The return value is whatever the test put in m_bAnswerReturn beforehand.
bool ControlHost::OnEditCtrlReturn(CEditCtrl* pEdit) {
    m_pReturnEdit = pEdit;
    return m_bAnswerReturn;
}

size_t ControlHost::Count(UINT message) const {
    size_t count = 0;
    for (const Received& r : m_received) {
        count += r.message == message ? 1 : 0;
    }
    return count;
}

LRESULT ControlHost::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_NOTIFY: {
        const auto* notify = reinterpret_cast<const EDITCTRL_NOTIFY*>(lParam);
        m_received.push_back({message, wParam, lParam, notify->hdr.code, notify->zDelta, notify->nChar});
        return 0;
    }
    case WM_COMMAND:
    case WM_TC_BUTTON_CLICK:
    case WM_FUNDLIST_CLOSED:
    case WM_FUNDLIST_DELETE:
    case WM_POSITION_CLOSE_SELECTED:
        m_received.push_back({message, wParam, lParam, 0, 0, 0});
        return 0;
    case WM_FUNDLIST_SELECT:
        m_received.push_back({message, wParam, lParam, 0, 0, 0});
        m_selected.push_back(*reinterpret_cast<const CString*>(lParam));
        return 0;
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
        // Windows does not free a brush returned for these messages, so one brush is made on first
        // use and kept for later requests.
        if (m_brush.GetSafeHandle() == nullptr) {
            m_brush.CreateSolidBrush(m_background);
        }
        return reinterpret_cast<LRESULT>(static_cast<HBRUSH>(m_brush));
    case WM_ERASEBKGND: {
        RECT client;
        GetClientRect(&client);
        HBRUSH brush = CreateSolidBrush(m_background);
        FillRect(reinterpret_cast<HDC>(wParam), &client, brush);
        DeleteObject(brush);
        return 1;
    }
    default:
        return CWnd::WindowProc(message, wParam, lParam);
    }
}
