#pragma once

#include "WindowImplBase.h"

#include <functional>
#include <string>
#include <vector>

struct RecordedNotify {
    std::wstring type;
    std::wstring sender;
    WPARAM wParam;
    LPARAM lParam;
};

// A skin window for the tests: builds the given skin at the given DPI and records every
// notification it receives.
class TestSkinWindow : public WindowImplBase {
public:
    TestSkinWindow(const wchar_t* skin, int dpi) : m_skin(skin), m_dpi(dpi) {}

    HWND CreatePopup(HWND owner = nullptr);
    void Notify(TNotifyUI& msg) override;
    void OnClick(TNotifyUI& msg) override;
    CControlUI* CreateControl(LPCTSTR pstrClass) override;
    LRESULT HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) override;

    template <typename T> T* Find(const wchar_t* name) { return static_cast<T*>(m_PaintManager.FindControl(name)); }
    // Notifications of one type, in order.
    std::vector<RecordedNotify> Of(const wchar_t* type) const;
    int CountOf(const wchar_t* type, const wchar_t* sender) const;

    void OnSellChanged(TNotifyUI& msg);

    std::vector<RecordedNotify> notifications;
    int sellChanges = 0;
    std::vector<std::wstring> clicks;
    int initWindowCalls = 0;
    // Runs for a window message before the default handling (for the modal tests).
    std::function<void(TestSkinWindow&, UINT, WPARAM, LPARAM)> onMessage;

    DUI_DECLARE_MESSAGE_MAP()

protected:
    LPCTSTR GetWindowClassName() const override { return L"DuiTestSkinWindow"; }
    CDuiString GetSkinFile() override { return CDuiString(m_skin.c_str()); }
    void PreInitWindow() override;
    void InitWindow() override { ++initWindowCalls; }

private:
    std::wstring m_skin;
    int m_dpi;
};
