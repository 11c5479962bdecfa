#pragma once

#include <afxwin.h>

// "No colour" in the buttons' colour sets.
constexpr COLORREF TC_NO_COLOR = static_cast<COLORREF>(-1);

// One colour per button state; a state without a colour takes the normal one.
struct TcStateColors {
    COLORREF normal = TC_NO_COLOR;
    COLORREF hot = TC_NO_COLOR;
    COLORREF pressed = TC_NO_COLOR;
    COLORREF disabled = TC_NO_COLOR;
};

// The common window behaviour of the library's buttons: they paint themselves completely, track hover and press,
// and report a click with WM_COMMAND/BN_CLICKED to the parent, as a push button does. They work on a window of
// their own (Create) and on a BUTTON control of a dialog template (DDX_Control / SubclassDlgItem).
class CTcButtonBase : public CWnd {
public:
    enum class State { Normal, Hot, Pressed, Disabled };

    using CWnd::Create;
    BOOL Create(LPCWSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    // The caption's font; the button does not own it. Without one it takes its parent's font.
    void SetTextFont(HFONT hFont);
    // The DPI percentage of the owner; sizes the button draws itself (images, boxes) follow it.
    void SetScale(int nPercent);

    State GetState() const;

protected:
    static COLORREF Pick(const TcStateColors& colors, State state);

    virtual void DrawButton(CDC& dc, const CRect& rcClient, State state) = 0;
    // Sends WM_COMMAND/BN_CLICKED to the parent.
    virtual void OnClicked();

    // Fills rect with what the parent shows behind the button: its WM_CTLCOLORBTN brush when it gives a solid
    // one, else whatever it paints for WM_PRINTCLIENT over its window colour.
    void PaintParentBackground(CDC& dc, const CRect& rect);
    // The caption font: SetTextFont's, else the parent's, else the GUI font.
    HFONT GetCaptionFont() const;
    int ScaleValue(int value) const { return MulDiv(value, m_nScale, 100); }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    HFONT m_hFont = nullptr;
    int m_nScale = 100;

private:
    bool m_bHot = false;
    bool m_bPressed = false;
    bool m_bTracking = false;
};
