#pragma once

#include <afxwin.h>

#include <memory>

class DTestNetSpeed;

// The host of the server latency test (template 10). It shows the DuiLib window DTestNetSpeed as its owned popup
// and shrinks itself to one pixel that draws nothing: the popup is what the user sees. A confirmed server ends the
// dialog with IDOK and goes on to the parent as WM_SWITCH_FRONT (lParam the server index) when the parent is still
// there; without a parent it goes nowhere. The close button, WM_CLOSE and Escape end the dialog with IDCANCEL.
class DlgTestNet : public CDialog {
public:
    explicit DlgTestNet(CWnd* pParent);
    ~DlgTestNet() override;

    static constexpr int kWidth = 478;
    static constexpr int kHeight = 515;

    DTestNetSpeed* GetContent() const { return m_pContent.get(); }
    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    BOOL OnInitDialog() override;
    afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
    afx_msg void OnClose();
    afx_msg void OnDestroy();
    afx_msg LRESULT OnServerChosen(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    // The parent's window, taken when the dialog is made: a parent known only by its handle has no lasting object.
    HWND m_hChoiceTarget;
    std::unique_ptr<DTestNetSpeed> m_pContent;
    bool m_bComStarted = false;
};
