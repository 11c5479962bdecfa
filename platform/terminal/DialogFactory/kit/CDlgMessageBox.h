#pragma once

#include "CPopupDialog.h"

// The dialog behind DlgMessageBox and the factories' notices: an icon, the message (wrapped), an optional smaller
// detail text, and OK or OK/Cancel. DlgMessageBox runs in the caller's module and so uses the kit's template in
// memory (nIDTemplate 0); a factory passes its own template.
class CDlgMessageBox : public CPopupDialog {
public:
    enum class Icon { Information = 0, Question = 1, Warning = 2 };

    CDlgMessageBox(UINT nIDTemplate, const CString& text, const CString& caption, bool okCancel, Icon icon,
                   const CString& detail, int minTextHeight, const CString& okText = CString(L"确定"));

protected:
    BOOL OnInitDialog() override;
    void PaintBody(CDC& dc, const CRect& rcBody) override;

private:
    static constexpr int kWidth = 360;
    static constexpr int kIconSize = 32;

    // The message's height for the body's text width, at the dialog's scale.
    int MeasureText(const CString& text, HFONT font, int width) const;
    void PaintIcon(CDC& dc, int x, int y) const;

    CString m_strText;
    CString m_strCaption;
    bool m_bOkCancel;
    Icon m_icon;
    CString m_strDetail;
    int m_nMinTextHeight;
    CString m_strOkText;
};
