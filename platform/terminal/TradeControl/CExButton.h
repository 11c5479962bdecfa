#pragma once

#include "CTcButtonBase.h"

// A flat text button with a background, a caption colour and a 1-pixel frame per state (normal, hover, pressed,
// disabled; TC_NO_COLOR: that state keeps the normal colour, a normal background of TC_NO_COLOR shows the
// parent, a normal frame of TC_NO_COLOR draws none). Clicks come as WM_COMMAND/BN_CLICKED.
class CExButton : public CTcButtonBase {
public:
    void SetBkColors(COLORREF normal, COLORREF hot, COLORREF pressed, COLORREF disabled);
    void SetTextColors(COLORREF normal, COLORREF hot, COLORREF pressed, COLORREF disabled);
    void SetFrameColors(COLORREF normal, COLORREF hot, COLORREF pressed, COLORREF disabled);

protected:
    void DrawButton(CDC& dc, const CRect& rcClient, State state) override;

private:
    TcStateColors m_bk;
    TcStateColors m_text{RGB(51, 51, 51), TC_NO_COLOR, TC_NO_COLOR, RGB(160, 160, 160)};
    TcStateColors m_frame;
};
