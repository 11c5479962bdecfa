#include "DialogProbe.h"

#include "CControlUI.h"
#include "CPaintManagerUI.h"
#include "DialogMessages.h"

#include <gdiplus.h>
#include <gtest/gtest.h>

#include <algorithm>

namespace DialogProbe {

namespace {

bool HasClass(HWND window, const wchar_t* windowClass) {
    wchar_t name[64] = {};
    ::GetClassNameW(window, name, 64);
    return wcscmp(name, windowClass) == 0;
}

} // namespace

CPaintManagerUI* FindDuiWindow(const wchar_t* windowClass) {
    for (CPaintManagerUI* manager : CPaintManagerUI::GetPaintManagers()) {
        HWND window = manager->GetPaintWindow();
        if (window != nullptr && ::IsWindowVisible(window) && HasClass(window, windowClass) &&
            ::GetWindowThreadProcessId(window, nullptr) == ::GetCurrentThreadId()) {
            return manager;
        }
    }
    return nullptr;
}

CControlUI* FindControl(CPaintManagerUI* manager, const wchar_t* name) {
    return manager != nullptr ? manager->FindControl(name) : nullptr;
}

bool ClickControl(CPaintManagerUI* manager, const wchar_t* name) {
    CControlUI* control = FindControl(manager, name);
    if (control == nullptr || !control->IsVisible()) {
        return false;
    }
    const RECT& rc = control->GetPos();
    const LPARAM at = MAKELPARAM((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
    HWND window = manager->GetPaintWindow();
    ::PostMessageW(window, WM_MOUSEMOVE, 0, at);
    ::PostMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, at);
    ::PostMessageW(window, WM_LBUTTONUP, 0, at);
    return true;
}

bool AnswerMessageBox(std::vector<std::wstring>& shown) {
    HWND box = FindThreadWindow(L"提示");
    if (box == nullptr) {
        return false;
    }
    const std::vector<std::wstring> texts = ChildTexts(box);
    shown.insert(shown.end(), texts.begin(), texts.end());
    ::PostMessageW(box, WM_COMMAND, IDOK, 0);
    return true;
}

bool Shows(const std::vector<std::wstring>& shown, const std::wstring& message) {
    return std::find(shown.begin(), shown.end(), message) != shown.end();
}

void CloseOpenPopups() {
    if (HWND box = FindThreadWindow(L"提示")) {
        ::PostMessageW(box, WM_COMMAND, IDCANCEL, 0);
    }
    if (CPaintManagerUI* question = FindDuiWindow(L"DConfirm")) {
        ::PostMessageW(::GetParent(question->GetPaintWindow()), WM_HOST_END_DIALOG, 0, 0);
    }
    if (CPaintManagerUI* password = FindDuiWindow(L"DPasswordModifyFirst")) {
        ::PostMessageW(password->GetPaintWindow(), WM_CLOSE, 0, 0);
    }
}

} // namespace DialogProbe
