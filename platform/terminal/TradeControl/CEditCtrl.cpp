/*
 * Extends an EDIT control through WindowProc, which answers some messages itself and adds work
 * before or after CEdit's handling of others. ApplyFont does nothing without a window, so fonts
 * and password mode set before Create take effect through the call at its end. Vertical centring
 * lives in the non-client area: WM_NCCALCSIZE cuts the margins, WM_NCPAINT fills them and
 * WM_NCHITTEST gives them back to the mouse. The parent supplies the background brush and gets the
 * notifications.
 */
#include "CEditCtrl.h"

#include "InvalidateIfShown.h"
#include "TradeControlMsg.h"

#include <string>

namespace {

bool IsOuterSpace(wchar_t c) {
    return c == L' ' || c == L'\x3000';
}

} // namespace

BOOL CEditCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    // Without ES_AUTOHSCROLL the control would accept only as much text as fits its width.
    if (!CEdit::Create(dwStyle | ES_AUTOHSCROLL, rect, pParentWnd, nID)) {
        return FALSE;
    }
    ApplyFont();
    return TRUE;
}

void CEditCtrl::SetDefaultText(LPCWSTR lpszText) {
    m_strDefaultText = lpszText != nullptr ? lpszText : L"";
    InvalidateIfShown(*this, TRUE);
}

void CEditCtrl::SetDefaultTextColor(COLORREF color) {
    m_defaultTextColor = color;
    InvalidateIfShown(*this, TRUE);
}

void CEditCtrl::SetDefaultTextFont(HFONT hFont) {
    m_hDefaultFont = hFont;
    InvalidateIfShown(*this, TRUE);
}

// Each apply lays the edit out again; a font the edit does not show now waits for the mode that shows it.
void CEditCtrl::SetTextFont(HFONT hFont) {
    m_hTextFont = hFont;
    if (!m_bPassword || m_hPasswordFont == nullptr) {
        ApplyFont();
    }
}

void CEditCtrl::SetPasswordFont(HFONT hFont) {
    m_hPasswordFont = hFont;
    if (m_bPassword) {
        ApplyFont();
    }
}

void CEditCtrl::SetPasswordChar(wchar_t ch) {
    // Switching off with 0 keeps the last character: after '#' and then 0, SetPwdFlag(TRUE) shows
    // '#' again.
    if (ch != 0) {
        m_chPassword = ch;
    }
    SetPwdFlag(ch != 0);
}

void CEditCtrl::SetPwdFlag(BOOL bPassword) {
    m_bPassword = bPassword != FALSE;
    ApplyFont();
}

void CEditCtrl::SetStandardPasteText(BOOL bStandard) {
    m_bStandardPaste = bStandard != FALSE;
}

bool CEditCtrl::IsShowingDefaultText() const {
    // The answer depends on the focus, so WM_SETFOCUS and WM_KILLFOCUS must repaint the edit. A
    // text of spaces counts as text.
    return m_hWnd != nullptr && !m_strDefaultText.IsEmpty() && GetWindowTextLength() == 0 && ::GetFocus() != m_hWnd;
}

void CEditCtrl::ApplyFont() {
    if (m_hWnd == nullptr) {
        return;
    }
    ::SendMessageW(m_hWnd, EM_SETPASSWORDCHAR, m_bPassword ? m_chPassword : 0, 0);
    HFONT font = m_bPassword && m_hPasswordFont != nullptr ? m_hPasswordFont : m_hTextFont;
    if (font == nullptr) {
        font = static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
    }
    ::SendMessageW(m_hWnd, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    // The centring margin depends on the font's height.
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0,
                   SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    // WM_SETFONT was sent without a redraw; the repaint comes here, once the new margins stand.
    InvalidateIfShown(*this, TRUE);
}

void CEditCtrl::Notify(UINT code, UINT nChar, UINT nRepCnt, UINT nFlags, int zDelta, POINT point) {
    HWND hParent = ::GetParent(m_hWnd);
    if (hParent == nullptr) {
        return;
    }
    // May live on the stack because SendMessage returns only after the parent has handled it. A
    // parent that needs the data later has to copy it.
    EDITCTRL_NOTIFY notify{};
    notify.hdr.hwndFrom = m_hWnd;
    notify.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
    notify.hdr.code = code;
    notify.nChar = nChar;
    notify.nRepCnt = nRepCnt;
    notify.nFlags = nFlags;
    notify.zDelta = zDelta;
    notify.point = point;
    ::SendMessageW(hParent, WM_NOTIFY, notify.hdr.idFrom, reinterpret_cast<LPARAM>(&notify));
}

// Asks the parent as the control itself would, with the static message when disabled. Callers must
// not delete the brush. The parent may change the DC's colours while answering, so
// PaintDefaultText sets its text colour after this call.
HBRUSH CEditCtrl::GetBackgroundBrush(HDC hdc) const {
    HWND hParent = ::GetParent(m_hWnd);
    HBRUSH brush = nullptr;
    if (hParent != nullptr) {
        brush =
            reinterpret_cast<HBRUSH>(::SendMessageW(hParent, IsWindowEnabled() ? WM_CTLCOLOREDIT : WM_CTLCOLORSTATIC,
                                                    reinterpret_cast<WPARAM>(hdc), reinterpret_cast<LPARAM>(m_hWnd)));
    }
    return brush != nullptr ? brush : ::GetSysColorBrush(COLOR_WINDOW);
}

int CEditCtrl::GetLineHeight() const {
    HDC hdc = ::GetDC(m_hWnd);
    // A DC from GetDC starts with the system font, so the edit's own font is selected before
    // measuring.
    HGDIOBJ old = ::SelectObject(hdc, reinterpret_cast<HFONT>(::SendMessageW(m_hWnd, WM_GETFONT, 0, 0)));
    TEXTMETRICW metrics{};
    ::GetTextMetricsW(hdc, &metrics);
    ::SelectObject(hdc, old);
    ::ReleaseDC(m_hWnd, hdc);
    return metrics.tmHeight + 2;
}

void CEditCtrl::PaintDefaultText() {
    PAINTSTRUCT ps;
    // BeginPaint also validates the window. CEdit does not see this WM_PAINT, so without it the
    // message would keep coming back.
    HDC hdc = ::BeginPaint(m_hWnd, &ps);
    CRect client;
    GetClientRect(&client);
    ::FillRect(hdc, &client, GetBackgroundBrush(hdc));
    const DWORD margins = static_cast<DWORD>(::SendMessageW(m_hWnd, EM_GETMARGINS, 0, 0));
    CRect rcText = client;
    rcText.left += LOWORD(margins) + 1;
    rcText.right -= HIWORD(margins);
    ::SetBkMode(hdc, TRANSPARENT);
    ::SetTextColor(hdc, m_defaultTextColor);
    HFONT font =
        m_hDefaultFont != nullptr ? m_hDefaultFont : reinterpret_cast<HFONT>(::SendMessageW(m_hWnd, WM_GETFONT, 0, 0));
    HGDIOBJ old = ::SelectObject(hdc, font);
    ::DrawTextW(hdc, m_strDefaultText, m_strDefaultText.GetLength(), &rcText,
                DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    ::SelectObject(hdc, old);
    ::EndPaint(m_hWnd, &ps);
}

// Sent before each typed character and each paste, because m_nMaxChars is a public field that can
// change without a call. A limit of 0 restores the control's own maximum.
void CEditCtrl::ApplyMaxChars() {
    ::SendMessageW(m_hWnd, EM_LIMITTEXT, m_nMaxChars > 0 ? static_cast<WPARAM>(m_nMaxChars) : 0, 0);
}

void CEditCtrl::PasteStandardText() {
    // Fails while another window holds the clipboard open; the paste then does nothing.
    if (!::OpenClipboard(m_hWnd)) {
        return;
    }
    std::wstring text;
    if (HANDLE data = ::GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* chars = static_cast<const wchar_t*>(::GlobalLock(data))) {
            text = chars;
            ::GlobalUnlock(data);
        }
    }
    ::CloseClipboard();
    // Breaks and tabs go first, so that spaces in front of them become outer ones: "ab", a space
    // and a line break first lose the break, then the space. Spaces inside the text stay.
    std::wstring cleaned;
    for (wchar_t c : text) {
        if (c != L'\r' && c != L'\n' && c != L'\t') {
            cleaned += c;
        }
    }
    size_t first = 0;
    while (first < cleaned.size() && IsOuterSpace(cleaned[first])) {
        ++first;
    }
    size_t last = cleaned.size();
    while (last > first && IsOuterSpace(cleaned[last - 1])) {
        --last;
    }
    ApplyMaxChars();
    ReplaceSel(cleaned.substr(first, last - first).c_str(), TRUE);
}

BOOL CEditCtrl::PreTranslateMessage(MSG* pMsg) {
    // Caught before the dialog manager can take Return for its default button. Without a set
    // interface the parent is asked, if it implements one; an answer of false lets the key go its
    // normal way.
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN && pMsg->hwnd == m_hWnd) {
        EditCtrlMsgInterface* target = m_pInterface;
        if (target == nullptr) {
            target = dynamic_cast<EditCtrlMsgInterface*>(CWnd::FromHandlePermanent(::GetParent(m_hWnd)));
        }
        if (target != nullptr && target->OnEditCtrlReturn(this)) {
            return TRUE;
        }
    }
    return CEdit::PreTranslateMessage(pMsg);
}

LRESULT CEditCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    const bool multiline = (GetStyle() & ES_MULTILINE) != 0;
    switch (message) {
    case WM_NCCALCSIZE: {
        const LRESULT result = CEdit::WindowProc(message, wParam, lParam);
        // With wParam 0, lParam points to a plain RECT and not to NCCALCSIZE_PARAMS. ApplyFont's
        // SWP_FRAMECHANGED brings the form handled here.
        if (wParam != 0 && !multiline) {
            RECT& rc = reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam)->rgrc[0];
            const int spare = (rc.bottom - rc.top) - GetLineHeight();
            if (spare > 1) {
                // For a height of 30 and a line of 17, spare is 13: 6 go above and 7 below, which
                // leaves exactly 17. A line as tall as the control or taller gets no margins.
                rc.top += spare / 2;
                rc.bottom -= spare - spare / 2;
            }
        }
        return result;
    }
    case WM_NCPAINT: {
        const LRESULT result = CEdit::WindowProc(message, wParam, lParam);
        if (!multiline) {
            // The centring margins belong to the non-client area: they show the edit's background.
            HDC hdc = ::GetWindowDC(m_hWnd);
            CRect window;
            GetWindowRect(&window);
            CRect client;
            GetClientRect(&client);
            ClientToScreen(&client);
            // A window DC has its origin at the window's corner. The client is shifted first,
            // because shifting the window sets the left and top used here to 0.
            client.OffsetRect(-window.left, -window.top);
            window.OffsetRect(-window.left, -window.top);
            // Only vertical margins are added, so the client's left offset is the border's width.
            window.DeflateRect(client.left, client.left);
            ::ExcludeClipRect(hdc, client.left, client.top, client.right, client.bottom);
            ::FillRect(hdc, &window, GetBackgroundBrush(hdc));
            ::ReleaseDC(m_hWnd, hdc);
        }
        return result;
    }
    case WM_NCHITTEST: {
        CRect window;
        GetWindowRect(&window);
        // The margins would otherwise count as non-client and clicks there would not reach the
        // edit. A click in the upper margin therefore arrives with a negative y.
        return window.PtInRect(CPoint(lParam)) ? HTCLIENT : CEdit::WindowProc(message, wParam, lParam);
    }
    case WM_PAINT:
        if (IsShowingDefaultText()) {
            PaintDefaultText();
            return 0;
        }
        break;
    case WM_SETFOCUS: {
        // CEdit goes first, so the selection is made in an edit that already has the focus.
        const LRESULT result = CEdit::WindowProc(message, wParam, lParam);
        if (m_bSelectAllOnFocus) {
            SetSel(0, -1);
        }
        Invalidate();
        Notify(EDITCTRL_NOTIFY_SETFOCUS);
        return result;
    }
    case WM_KILLFOCUS: {
        const LRESULT result = CEdit::WindowProc(message, wParam, lParam);
        Invalidate();
        Notify(EDITCTRL_NOTIFY_KILLFOCUS);
        return result;
    }
    case WM_KEYDOWN:
        // Sent before CEdit acts on the key, so the parent still sees the old text and caret.
        Notify(EDITCTRL_NOTIFY_KEYDOWN, static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam));
        break;
    case WM_LBUTTONDOWN:
        Notify(EDITCTRL_NOTIFY_LBUTTONDOWN, 0, 0, static_cast<UINT>(wParam), 0, CPoint(lParam));
        break;
    case WM_MOUSEWHEEL:
        Notify(EDITCTRL_NOTIFY_MOUSEWHEEL, 0, 0, GET_KEYSTATE_WPARAM(wParam), GET_WHEEL_DELTA_WPARAM(wParam));
        if (!multiline) {
            // The default handling would pass the wheel on to the parent, which has just had it as
            // a notification.
            return 0;
        }
        break;
    case WM_CHAR:
        ApplyMaxChars();
        break;
    case WM_PASTE:
        if (m_bStandardPaste) {
            PasteStandardText();
            return 0;
        }
        ApplyMaxChars();
        break;
    default:
        break;
    }
    return CEdit::WindowProc(message, wParam, lParam);
}
