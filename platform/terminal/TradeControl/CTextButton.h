#pragma once

#include "ITextBtnInterface.h"

#include <afxwin.h>

// A windowless key of a button board (the soft keyboards): its owner window draws it and offers it the mouse.
// The hover and pressed looks are the background mixed with the border colour.
class CTextButton {
public:
    // pFont is not owned; nFormat takes DrawText flags (37: centred on one line), so a label "&&" shows one
    // ampersand. The owner is told the label as given.
    BOOL Create(LPCWSTR lpszText, ITextBtnInterface* pOwner, COLORREF textNormal, COLORREF textHover,
                COLORREF textPressed, COLORREF border, COLORREF bk, CFont* pFont, UINT nFormat, const CRect& rect);

    void Draw(CDC* pDC) const;
    // A press inside the key: it looks pressed and tells the owner TEXTBTN_CLICK. TRUE when the key took it.
    BOOL OnLButtonDown(CPoint point);
    // TRUE when the key's look changed, so the owner repaints it.
    BOOL OnLButtonUp(CPoint point);
    BOOL OnMouseMove(CPoint point);
    // Back to the normal look; TRUE when it changed.
    BOOL Reset();

private:
    CString m_strText;
    ITextBtnInterface* m_pOwner = nullptr;
    COLORREF m_text[3] = {};
    COLORREF m_border = 0;
    COLORREF m_bk = 0;
    CFont* m_pFont = nullptr;
    UINT m_nFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
    CRect m_rect;
    bool m_bHot = false;
    bool m_bPressed = false;
};
