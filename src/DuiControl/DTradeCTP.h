#pragma once

#include "WindowImplBase.h"

class CWnd;

// The trading window: the skin of DTradeCTP.xml, hosted as a child of the main frame. It answers the session's
// messages also while it is hidden.
class DTradeCTP : public WindowImplBase {
public:
    DTradeCTP(CWnd* pOwner, HWND hOwner);

    void RefreshQuotePanel();
    CControlUI* CreateControl(LPCTSTR pstrClass) override;

    static constexpr int kDefaultWidth = 1200;
    static constexpr int kDefaultHeight = 305;

protected:
    LPCTSTR GetWindowClassName() const override { return L"DTradeCTP"; }
    CDuiString GetSkinFile() override { return CDuiString(L"DTradeCTP.xml"); }
    LRESULT HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) override;
    // The frame owns this object for the whole run.
    void OnFinalMessage(HWND) override {}

private:
    CWnd* m_pOwner;
    HWND m_hOwner;
};
