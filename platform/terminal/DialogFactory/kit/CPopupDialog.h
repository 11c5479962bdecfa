#pragma once

#include "CDpiButton.h"
#include "CExButton.h"
#include "CNrvDialog.h"
#include "DialogSkin.h"

#include <map>
#include <memory>
#include <vector>

// The frame of the terminal's modal dialogs: a borderless popup with a title bar (drag it to move the dialog, a
// close button at its right), a body the dialog paints or fills with controls, and a bar with an OK and an
// optional Cancel button; Enter is OK, Esc and the close button are Cancel. Colours and fonts follow the skin at
// the time the dialog opens; sizes follow the terminal's DPI setting.
class CPopupDialog : public CNrvDialog {
public:
    // nIDTemplate 0: a template in memory, for dialogs of modules without resources.
    CPopupDialog(UINT nIDTemplate, CWnd* pParentWnd);

    // The dialog cannot run twice at once: -1 while its window is open.
    INT_PTR DoModal() override;
    // Keeps the dialog above other programs' windows.
    void SetTopMost(bool topMost) { m_bTopMost = topMost; }

protected:
    static constexpr int kTitleHeight = 34;
    static constexpr int kButtonBarHeight = 52;
    static constexpr int kPadding = 20;

    BOOL OnInitDialog() override;

    // Sizes the window for a body of width × height (at 100 %), lays out the title, the buttons (cancelText null:
    // OK only) and centres the dialog over its owner.
    void SetupFrame(LPCWSTR title, int bodyWidth, int bodyHeight, LPCWSTR okText, LPCWSTR cancelText);
    // Enter goes to Cancel instead of OK.
    void SetDefaultCancel();
    CRect GetBodyRect() const;
    int Scale(int value) const;
    const DialogSkin& Skin() const { return m_skin; }
    CExButton& OkButton() { return m_ok; }
    // A text of the body as a static control, so that it can be read back like any window text; the dialog
    // colours it (bk TC_NO_COLOR: the body's background).
    CStatic& AddText(const CString& text, const CRect& rect, HFONT font, COLORREF colour, COLORREF bk = TC_NO_COLOR,
                     DWORD style = SS_LEFT);
    void SetTextColour(const CStatic& control, COLORREF colour);

    // Paints the body; the frame is painted around it.
    virtual void PaintBody(CDC& dc, const CRect& rcBody);

    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg LRESULT OnNcHitTest(CPoint point);
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    LRESULT OnPrintClient(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    struct TextControl {
        std::unique_ptr<CStatic> control;
        COLORREF colour;
        COLORREF bk;
    };

    void PaintAll(CDC& dc);
    HBRUSH BrushOf(COLORREF colour);

    DialogSkin m_skin;
    CString m_strTitle;
    CDpiButton m_close;
    CExButton m_ok;
    CExButton m_cancel;
    CBrush m_backgroundBrush;
    CBrush m_titleBrush;
    CBrush m_editBrush;
    std::vector<TextControl> m_texts;
    std::map<COLORREF, std::unique_ptr<CBrush>> m_brushes;
    int m_nScale = 100;
    bool m_bHasCancel = false;
    bool m_bTopMost = false;
};
