#pragma once

#include "EditCtrlMsgInterface.h"

#include <afxwin.h>

#include <vector>

// A plain popup window that holds controls under test and records what they tell it.
class ControlHost : public CWnd, public EditCtrlMsgInterface {
public:
    struct Received {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        UINT notifyCode; // WM_NOTIFY: the code
        int zDelta;      // WM_NOTIFY from a CEditCtrl: the wheel delta
        UINT nChar;      // WM_NOTIFY from a CEditCtrl: the key
    };

    BOOL CreateHost(int width, int height, COLORREF background = RGB(255, 255, 255));

    std::vector<Received> m_received;
    std::vector<CString> m_selected; // the texts behind WM_FUNDLIST_SELECT
    CEditCtrl* m_pReturnEdit = nullptr;
    bool m_bAnswerReturn = false;

    bool OnEditCtrlReturn(CEditCtrl* pEdit) override;
    size_t Count(UINT message) const;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    COLORREF m_background = RGB(255, 255, 255);
    CBrush m_brush;
};
