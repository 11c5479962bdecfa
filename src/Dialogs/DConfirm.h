#pragma once

#include "WindowImplBase.h"

// The content of the log-out question (DConfirm.xml), a child of its host dialog: "confirm_logonout" asks the host
// to end with a log-out, "confirm_ok" and "confirm_close" to go back. Lives as long as its window.
class DConfirm : public WindowImplBase {
public:
    DConfirm() = default;

    // Height of the strip at the top that drags the host, at 100 %.
    static constexpr int kCaptionHeight = 35;

protected:
    LPCTSTR GetWindowClassName() const override { return L"DConfirm"; }
    CDuiString GetSkinFile() override { return CDuiString(L"DConfirm.xml"); }
    void OnFinalMessage(HWND hWnd) override;
    void PreInitWindow() override;
    void InitWindow() override;
    void OnClick(TNotifyUI& msg) override;
    LRESULT OnLButtonDown(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) override;

private:
    void EndHost(LPARAM logOut);
};
