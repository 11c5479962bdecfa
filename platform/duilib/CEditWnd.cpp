#include "CEditWnd.h"

#include "CEditUI.h"
#include "CPaintManagerUI.h"
#include "CRenderEngine.h"

#include <algorithm>
#include <cwctype>
#include <string>

namespace {

// What a paste would put into a single-line edit: the clipboard's text up to its first line break.
std::wstring ClipboardLine(HWND owner) {
    std::wstring text;
    if (!IsClipboardFormatAvailable(CF_UNICODETEXT) || !OpenClipboard(owner)) {
        return text;
    }
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* chars = static_cast<const wchar_t*>(GlobalLock(data))) {
            text = chars;
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return text.substr(0, text.find_first_of(L"\r\n"));
}

} // namespace

bool CEditWnd::Init() {
    CPaintManagerUI* manager = m_pOwner->GetManager();
    const RECT rc = m_pOwner->GetNativeRect();
    DWORD style = WS_CHILD | ES_AUTOHSCROLL;
    if (m_pOwner->IsPasswordMode()) {
        style |= ES_PASSWORD;
    }
    if (m_pOwner->IsReadOnly()) {
        style |= ES_READONLY;
    }
    if (m_pOwner->IsNumberOnly()) {
        style |= ES_NUMBER;
    }
    const UINT align = m_pOwner->GetTextStyle();
    style |= (align & DT_CENTER) != 0 ? ES_CENTER : (align & DT_RIGHT) != 0 ? ES_RIGHT : ES_LEFT;
    HWND hwnd = CreateWindowExW(0, L"EDIT", nullptr, style, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top,
                                manager->GetPaintWindow(), nullptr, CPaintManagerUI::GetInstance(), nullptr);
    if (hwnd == nullptr || Subclass(hwnd) == nullptr) {
        if (hwnd != nullptr) {
            DestroyWindow(hwnd);
        }
        return false;
    }
    ::SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(manager->GetFont(m_pOwner->GetFont())), TRUE);
    ::SendMessageW(hwnd, EM_LIMITTEXT, m_pOwner->GetMaxChar(), 0);
    if (m_pOwner->IsPasswordMode()) {
        ::SendMessageW(hwnd, EM_SETPASSWORDCHAR, m_pOwner->GetPasswordChar(), 0);
    }
    SetTextQuietly(m_pOwner->GetText());
    ::SendMessageW(hwnd, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, 0);
    ::ShowWindow(hwnd, SW_SHOWNOACTIVATE);
    ::SetFocus(hwnd);
    ::SendMessageW(hwnd, EM_SETSEL, 0, -1);
    return true;
}

void CEditWnd::SetTextQuietly(LPCTSTR pstrText) {
    m_bQuiet = true;
    SetWindowTextW(m_hWnd, pstrText);
    m_bQuiet = false;
}

LPCTSTR CEditWnd::GetWindowClassName() const {
    return L"EditWnd";
}

void CEditWnd::Notify(LPCTSTR type, WPARAM wParam, LPARAM lParam) {
    if (m_pOwner != nullptr && m_pOwner->GetManager() != nullptr) {
        m_pOwner->GetManager()->SendNotify(m_pOwner, type, wParam, lParam);
    }
}

LRESULT CEditWnd::HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) {
    switch (uMsg) {
    case WM_SETFOCUS: {
        const LRESULT result = CWindowWnd::HandleMessage(uMsg, wParam, lParam);
        Notify(DUI_MSGTYPE_EDITSETFOCUS);
        return result;
    }
    case WM_KILLFOCUS: {
        const LRESULT result = CWindowWnd::HandleMessage(uMsg, wParam, lParam);
        PostMessage(WM_CLOSE);
        Notify(DUI_MSGTYPE_EDITKILLFOCUS);
        return result;
    }
    case WM_KEYDOWN:
        switch (wParam) {
        case VK_RETURN:
            Notify(DUI_MSGTYPE_RETURN);
            return 0;
        case VK_UP:
            Notify(DUI_MSGTYPE_VKUP);
            return 0;
        case VK_DOWN:
            Notify(DUI_MSGTYPE_VKDOWN);
            return 0;
        case VK_DELETE:
            Notify(DUI_MSGTYPE_VKDELETE);
            break;
        case VK_BACK:
            Notify(DUI_MSGTYPE_VKBACK);
            break;
        case VK_ESCAPE:
            Notify(DUI_MSGTYPE_VKESCAPE);
            break;
        default:
            break;
        }
        break;
    case WM_CHAR:
        // Return and Tab are notifications or navigation here, never text (and no beep).
        if (wParam == VK_RETURN || wParam == VK_TAB || RefusesCharacter(static_cast<wchar_t>(wParam))) {
            return 0;
        }
        break;
    case WM_PASTE:
        if (RefusesPaste()) {
            return 0;
        }
        break;
    case WM_TIMER:
        if (wParam == CEditRefusalTip::kTimerId) {
            m_refusalTip.Hide();
            return 0;
        }
        break;
    case WM_MOUSEWHEEL:
        Notify(DUI_MSGTYPE_MOUSEWHEEL, wParam, lParam);
        return 0;
    case OCM__BASE + WM_COMMAND:
        if (HIWORD(wParam) == EN_MAXTEXT) {
            const UINT limit = static_cast<UINT>(::SendMessageW(m_hWnd, EM_GETLIMITTEXT, 0, 0));
            m_refusalTip.Show(m_hWnd, L"此处最多可输入" + std::to_wstring(limit) + L"个字符");
        }
        if (HIWORD(wParam) == EN_CHANGE && m_pOwner != nullptr) {
            const int length = GetWindowTextLengthW(m_hWnd);
            std::wstring text(static_cast<size_t>(length) + 1, L'\0');
            GetWindowTextW(m_hWnd, text.data(), length + 1);
            text.resize(static_cast<size_t>(length));
            m_pOwner->m_sText = text.c_str();
            if (!m_bQuiet) {
                Notify(DUI_MSGTYPE_TEXTCHANGED);
            }
        }
        return 0;
    case OCM__BASE + WM_CTLCOLOREDIT:
    case OCM__BASE + WM_CTLCOLORSTATIC: {
        if (m_pOwner == nullptr) {
            return 0;
        }
        HDC dc = reinterpret_cast<HDC>(wParam);
        const DWORD bk = m_pOwner->GetNativeEditBkColor();
        SetTextColor(dc, CRenderEngine::ToColorRef(m_pOwner->GetPaintTextColor()));
        SetBkColor(dc, CRenderEngine::ToColorRef(bk));
        if (m_hBkBrush == nullptr) {
            m_hBkBrush = CreateSolidBrush(CRenderEngine::ToColorRef(bk));
        }
        return reinterpret_cast<LRESULT>(m_hBkBrush);
    }
    default:
        break;
    }
    return CWindowWnd::HandleMessage(uMsg, wParam, lParam);
}

bool CEditWnd::RefusesCharacter(wchar_t character) {
    if (m_pOwner == nullptr || !m_pOwner->IsNumberOnly() || character < L' ' || std::iswdigit(character)) {
        return false;
    }
    m_refusalTip.Show(m_hWnd, L"此处只能输入数字");
    return true;
}

bool CEditWnd::RefusesPaste() {
    if (m_pOwner == nullptr || m_pOwner->IsReadOnly()) {
        return false;
    }
    const std::wstring pasted = ClipboardLine(m_hWnd);
    if (m_pOwner->IsNumberOnly() && !std::all_of(pasted.begin(), pasted.end(), iswdigit)) {
        m_refusalTip.Show(m_hWnd, L"此处只能输入数字，未粘贴");
        return true;
    }
    DWORD start = 0;
    DWORD end = 0;
    ::SendMessageW(m_hWnd, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    const size_t kept = static_cast<size_t>(GetWindowTextLengthW(m_hWnd)) - (end - start);
    const UINT limit = static_cast<UINT>(::SendMessageW(m_hWnd, EM_GETLIMITTEXT, 0, 0));
    if (kept + pasted.size() <= limit) {
        return false;
    }
    m_refusalTip.Show(m_hWnd, L"粘贴的内容超过" + std::to_wstring(limit) + L"个字符，未粘贴");
    return true;
}

void CEditWnd::OnFinalMessage(HWND) {
    if (m_hBkBrush != nullptr) {
        DeleteObject(m_hBkBrush);
    }
    if (m_pOwner != nullptr) {
        m_pOwner->m_pWindow = nullptr;
        m_pOwner->Invalidate();
    }
    delete this;
}
