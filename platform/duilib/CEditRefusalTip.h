#pragma once

#include <windows.h>

#include <string>

// The balloon an edit shows under itself when it refuses a keystroke or a paste, so that refused input is never
// dropped without a word. It hides itself after a few seconds; the edit that owns it destroys it with itself.
class CEditRefusalTip {
public:
    CEditRefusalTip() = default;
    ~CEditRefusalTip();
    CEditRefusalTip(const CEditRefusalTip&) = delete;
    CEditRefusalTip& operator=(const CEditRefusalTip&) = delete;

    // Shows text under the edit; the edit's WM_TIMER with kTimerId calls Hide.
    void Show(HWND edit, const std::wstring& text);
    void Hide();

    static constexpr UINT_PTR kTimerId = 0x7e57;

private:
    bool Create(HWND edit);

    HWND m_hTip = nullptr;
    HWND m_hEdit = nullptr;
    std::wstring m_text;
};
