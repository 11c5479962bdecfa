#include "CEditRefusalTip.h"

#include <commctrl.h>

namespace {

constexpr UINT kShownMilliseconds = 3000;

TTTOOLINFOW ToolOf(HWND edit, std::wstring* text) {
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof(tool);
    tool.uFlags = TTF_IDISHWND | TTF_TRACK | TTF_ABSOLUTE;
    tool.hwnd = edit;
    tool.uId = reinterpret_cast<UINT_PTR>(edit);
    tool.lpszText = text != nullptr ? text->data() : nullptr;
    return tool;
}

} // namespace

CEditRefusalTip::~CEditRefusalTip() {
    if (m_hTip != nullptr) {
        DestroyWindow(m_hTip);
    }
}

bool CEditRefusalTip::Create(HWND edit) {
    static const bool registered = [] {
        INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_BAR_CLASSES};
        return InitCommonControlsEx(&icc) != FALSE;
    }();
    if (!registered) {
        return false;
    }
    m_hTip =
        CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_NOPREFIX | TTS_BALLOON, CW_USEDEFAULT,
                        CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, edit, nullptr, nullptr, nullptr);
    if (m_hTip == nullptr) {
        return false;
    }
    m_hEdit = edit;
    TTTOOLINFOW tool = ToolOf(edit, &m_text);
    SendMessageW(m_hTip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    SendMessageW(m_hTip, TTM_SETMAXTIPWIDTH, 0, 320);
    return true;
}

void CEditRefusalTip::Show(HWND edit, const std::wstring& text) {
    MessageBeep(MB_OK);
    if (m_hTip == nullptr && !Create(edit)) {
        return;
    }
    m_text = text;
    TTTOOLINFOW tool = ToolOf(m_hEdit, &m_text);
    SendMessageW(m_hTip, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
    RECT rc{};
    GetWindowRect(m_hEdit, &rc);
    SendMessageW(m_hTip, TTM_TRACKPOSITION, 0, MAKELPARAM((rc.left + rc.right) / 2, rc.bottom));
    SendMessageW(m_hTip, TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&tool));
    SetTimer(m_hEdit, kTimerId, kShownMilliseconds, nullptr);
}

void CEditRefusalTip::Hide() {
    if (m_hTip == nullptr) {
        return;
    }
    KillTimer(m_hEdit, kTimerId);
    TTTOOLINFOW tool = ToolOf(m_hEdit, nullptr);
    SendMessageW(m_hTip, TTM_TRACKACTIVATE, FALSE, reinterpret_cast<LPARAM>(&tool));
}
