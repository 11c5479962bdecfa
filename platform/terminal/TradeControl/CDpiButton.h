#pragma once

#include "CTcButtonBase.h"

namespace Gdiplus {
class Image;
}

// An image button: a palette image holding its state frames side by side (normal, hover, pressed), drawn
// size × size at 100 % and scaled by SetScale. A click sends WM_TC_BUTTON_CLICK (wParam: the id) and then
// WM_COMMAND/BN_CLICKED to the parent. Disabled, it shows the normal frame dimmed.
class CDpiButton : public CTcButtonBase {
public:
    // The image comes from the terminal's palette; the name is looked up again when the skin changes.
    void SetImage(const wchar_t* name, int nSize, int nFrames = 3);
    void SetBkColors(COLORREF normal, COLORREF hot, COLORREF pressed, COLORREF disabled);

protected:
    void DrawButton(CDC& dc, const CRect& rcClient, State state) override;
    void OnClicked() override;

private:
    CString m_strImage;
    int m_nSize = 16;
    int m_nFrames = 3;
    TcStateColors m_bk;
};
