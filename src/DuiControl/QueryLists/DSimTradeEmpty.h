#pragma once

#include "CVerticalLayoutUI.h"

// What a list shows in place of its grid while it has no rows: a small palette icon followed by a message, centred
// in the list's area and painted double-buffered.
class DSimTradeEmpty : public CVerticalLayoutUI {
public:
    LPCTSTR GetClass() const override;
    // "textcolor" (hexadecimal, an optional "#"), "text", "bkimage" (the icon's palette key) and "font" (a skin
    // font index); names compare case-insensitively.
    void SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) override;
    void PaintBkColor(HDC hDC) override;

    // The palette key of the icon ("Common.Remind").
    void SetImage(LPCTSTR pstrKey);
    // A skin font index at 100 %.
    void SetFont(int index);
    void SetTextColor(DWORD colour);
    const CDuiString& GetImage() const { return m_sImage; }
    // The index painted with: on a paint manager that scales, the DPI set's (+2000), also for a font set before the
    // control was added to its window.
    int GetFont() const;
    DWORD GetTextColor() const { return m_dwTextColor; }

protected:
    // Paints the icon and the message into the control's memory bitmap, in control coordinates.
    virtual void PaintContent(HDC hDC, SIZE size);
    // Where the icon starts so that icon and text of the given width sit centred, never left of 0.
    int IconX(SIZE size, int textWidth) const;
    // The icon at (x, y), the text from x past the icon to the right edge, between top and bottom.
    void PaintIconAndText(HDC hDC, SIZE size, int x, int y, int top, int bottom);
    // One line of text in the control's font.
    SIZE MeasureText(HDC hDC, LPCTSTR pstrText) const;
    int Scale(int value) const;

    static constexpr int kIconSize = 16;

private:
    int m_nFont = 13;
    DWORD m_dwTextColor = 0;
    CDuiString m_sImage;
};
