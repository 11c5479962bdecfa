#pragma once

#include "WindowImplBase.h"

class DTradeCtpNetList;

// The window of the server latency test (DTestNetSpeed.xml), an owned popup of its host dialog DlgTestNet: the
// list of the trade fronts with their times, redrawn every 500 ms, "test_again" to measure again, "test_confirm" to
// hand the chosen front to the host, "trade_close" to close. The host owns the object.
class DTestNetSpeed : public WindowImplBase {
public:
    explicit DTestNetSpeed(HWND hHost) : m_hHost(hHost) {}

    static constexpr UINT_PTR TIMER_REDRAW = 1020;

    DTradeCtpNetList* GetList() const { return m_pList; }
    virtual void OnTimer(UINT_PTR nIDEvent);

protected:
    LPCTSTR GetWindowClassName() const override { return L"DTestNetSpeed"; }
    CDuiString GetSkinFile() override { return CDuiString(L"DTestNetSpeed.xml"); }
    void PreInitWindow() override;
    void InitWindow() override;
    void OnClick(TNotifyUI& msg) override;
    CControlUI* CreateControl(LPCTSTR pstrClass) override;
    LRESULT HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) override;
    // Return and Escape belong to the host's dialog loop.
    LRESULT MessageHandler(UINT uMsg, WPARAM wParam, LPARAM lParam, bool& bHandled) override;

private:
    HWND m_hHost;
    DTradeCtpNetList* m_pList = nullptr;
};
