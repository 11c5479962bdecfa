/*
 * Gives derived buttons their input handling and flicker-free painting, leaving only the look to
 * DrawButton. WindowProc keeps three flags, for hover, press and leave tracking, and repaints when
 * the look may have changed; GetState folds the first two and the enabled state into one value for
 * drawing. A mouse click needs the capture taken on button down and a release inside the client
 * area. Mouse, space and BM_CLICK all end in the virtual OnClicked, which notifies the parent
 * synchronously.
 */
#include "CTcButtonBase.h"

#include "InvalidateIfShown.h"

BOOL CTcButtonBase::Create(LPCWSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    // CS_DBLCLKS makes the second press of a fast pair arrive as WM_LBUTTONDBLCLK, which
    // WindowProc treats as another press, so quick clicking loses none.
    LPCWSTR className = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursorW(nullptr, IDC_HAND));
    return CWnd::Create(className, lpszCaption, dwStyle | WS_CHILD, rect, pParentWnd, nID);
}

void CTcButtonBase::SetTextFont(HFONT hFont) {
    m_hFont = hFont;
    InvalidateIfShown(*this, FALSE);
}

void CTcButtonBase::SetScale(int nPercent) {
    m_nScale = nPercent > 0 ? nPercent : 100;
    InvalidateIfShown(*this, FALSE);
}

CTcButtonBase::State CTcButtonBase::GetState() const {
    // The order ranks the states: disabled hides a press, and a press hides hover.
    if (!IsWindowEnabled()) {
        return State::Disabled;
    }
    if (m_bPressed) {
        return State::Pressed;
    }
    return m_bHot ? State::Hot : State::Normal;
}

COLORREF CTcButtonBase::Pick(const TcStateColors& colors, State state) {
    COLORREF value = colors.normal;
    switch (state) {
    case State::Hot:
        value = colors.hot;
        break;
    case State::Pressed:
        value = colors.pressed;
        break;
    case State::Disabled:
        value = colors.disabled;
        break;
    case State::Normal:
        break;
    }
    // When the normal colour is unset too, the caller gets TC_NO_COLOR and has to deal with it.
    return value != TC_NO_COLOR ? value : colors.normal;
}

void CTcButtonBase::OnClicked() {
    CWnd* pParent = GetParent();
    if (pParent != nullptr) {
        pParent->SendMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), BN_CLICKED), reinterpret_cast<LPARAM>(m_hWnd));
    }
}

void CTcButtonBase::PaintParentBackground(CDC& dc, const CRect& rect) {
    HWND hParent = ::GetParent(m_hWnd);
    if (hParent == nullptr) {
        dc.FillSolidRect(&rect, ::GetSysColor(COLOR_WINDOW));
        return;
    }
    auto brush = reinterpret_cast<HBRUSH>(::SendMessageW(
        hParent, WM_CTLCOLORBTN, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), reinterpret_cast<LPARAM>(m_hWnd)));
    LOGBRUSH info{};
    // A hollow brush would leave old pixels in place, so only a solid one is accepted here.
    if (brush != nullptr && ::GetObjectW(brush, sizeof(info), &info) == sizeof(info) && info.lbStyle == BS_SOLID) {
        ::FillRect(dc, &rect, brush);
        return;
    }
    dc.FillSolidRect(&rect, ::GetSysColor(COLOR_WINDOW));
    POINT origin{0, 0};
    ::MapWindowPoints(m_hWnd, hParent, &origin, 1);
    const int saved = dc.SaveDC();
    // The clip is set before the origin moves, while rect is still in button coordinates. For a
    // button at (40,10) in its parent the origin then shifts by (-40,-10), so the parent's pixel
    // (40,10) lands on the button's (0,0).
    dc.IntersectClipRect(&rect);
    ::OffsetViewportOrgEx(dc, -origin.x, -origin.y, nullptr);
    ::SendMessageW(hParent, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), PRF_CLIENT);
    // Undoes the clip, the origin and whatever the parent left selected in the DC.
    dc.RestoreDC(saved);
}

HFONT CTcButtonBase::GetCaptionFont() const {
    if (m_hFont != nullptr) {
        return m_hFont;
    }
    auto parentFont = reinterpret_cast<HFONT>(::SendMessageW(::GetParent(m_hWnd), WM_GETFONT, 0, 0));
    return parentFont != nullptr ? parentFont : static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
}

LRESULT CTcButtonBase::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // A BUTTON control under this object would draw its own look on most of these, so they never reach it.
    switch (message) {
    case WM_ERASEBKGND:
        // Nothing is erased, so DrawButton has to cover the whole client area.
        return 1;
    case WM_PAINT: {
        CPaintDC paint(this);
        CRect client;
        GetClientRect(&client);
        // Declared after the CPaintDC so that it is destroyed first, copying the finished picture
        // to the screen while the paint DC still exists.
        CMemDC memory(paint, client);
        DrawButton(memory.GetDC(), client, GetState());
        return 0;
    }
    case WM_PRINTCLIENT: {
        CRect client;
        GetClientRect(&client);
        DrawButton(*CDC::FromHandle(reinterpret_cast<HDC>(wParam)), client, GetState());
        return 0;
    }
    case WM_MOUSEMOVE: {
        if (!m_bTracking) {
            // Windows ends the tracking once it has sent WM_MOUSELEAVE, so the flag is cleared
            // there and the next move asks again.
            TRACKMOUSEEVENT track{sizeof(track), TME_LEAVE, m_hWnd, 0};
            m_bTracking = ::TrackMouseEvent(&track) != FALSE;
        }
        CRect client;
        GetClientRect(&client);
        const bool inside = client.PtInRect(CPoint(lParam));
        // With the capture held, moves outside the button arrive too: dragging out drops the
        // pressed look, dragging back restores it.
        const bool pressed = ::GetCapture() == m_hWnd && inside;
        if (inside != m_bHot || pressed != m_bPressed) {
            m_bHot = inside;
            m_bPressed = pressed;
            Invalidate(FALSE);
        }
        return 0;
    }
    case WM_MOUSELEAVE:
        m_bTracking = false;
        if (m_bHot) {
            m_bHot = false;
            Invalidate(FALSE);
        }
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        if (IsWindowEnabled()) {
            if (::GetFocus() != m_hWnd) {
                ::SetFocus(m_hWnd);
            }
            ::SetCapture(m_hWnd);
            m_bPressed = true;
            Invalidate(FALSE);
        }
        return 0;
    case WM_LBUTTONUP: {
        if (::GetCapture() != m_hWnd) {
            return 0;
        }
        CRect client;
        GetClientRect(&client);
        // Decided before ReleaseCapture, which sends WM_CAPTURECHANGED at once and so clears
        // m_bPressed.
        const bool click = m_bPressed && client.PtInRect(CPoint(lParam));
        ::ReleaseCapture();
        if (click) {
            // Comes last because the parent's handler may destroy the window.
            OnClicked();
        }
        return 0;
    }
    case WM_CAPTURECHANGED:
        // Also reached when another window takes the capture, which cancels the press without a
        // click.
        if (m_bPressed) {
            m_bPressed = false;
            Invalidate(FALSE);
        }
        return 0;
    case WM_KEYUP:
        // Acting on release keeps a held space bar from clicking repeatedly.
        if (wParam == VK_SPACE && IsWindowEnabled()) {
            OnClicked();
        }
        return 0;
    case WM_KEYDOWN:
    case WM_CHAR:
        return wParam == VK_SPACE ? 0 : CWnd::WindowProc(message, wParam, lParam);
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_ENABLE:
        Invalidate(FALSE);
        return 0;
    case WM_SETTEXT: {
        // DefWindowProc stores the caption for GetWindowText without running a BUTTON control's
        // own procedure, which would paint.
        const LRESULT result = ::DefWindowProcW(m_hWnd, message, wParam, lParam);
        Invalidate(FALSE);
        return result;
    }
    case WM_SETFONT:
        m_hFont = reinterpret_cast<HFONT>(wParam);
        if (lParam != 0) {
            Invalidate(FALSE);
        }
        return 0;
    case WM_GETFONT:
        // Null while no font is set; the parent's font used for drawing is not reported.
        return reinterpret_cast<LRESULT>(m_hFont);
    case WM_GETDLGCODE:
        return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
    case BM_CLICK:
        if (IsWindowEnabled()) {
            OnClicked();
        }
        return 0;
    case BM_SETSTATE:
    case BM_SETSTYLE:
        return 0;
    default:
        return CWnd::WindowProc(message, wParam, lParam);
    }
}
