#pragma once

#include "CDuiString.h"

#include <windows.h>

#include <commctrl.h>

namespace Gdiplus {
class Image;
}

// Extras of a cell that the cell-data callback switches on in `mask`.
constexpr UINT GRIDCELL_MASK_IMAGE = 0x01;     // draw `image` (16 px at 100 %) at `imageX`
constexpr UINT GRIDCELL_MASK_OPTION = 0x02;    // the option mark in the cell's top-left corner
constexpr UINT GRIDCELL_MASK_HOVERTEXT = 0x04; // the text is a link: underlined under the mouse, clicked apart

// `imageX` for an image placed beside the text (after left-aligned or centred text, before right-aligned text).
constexpr int GRIDCELL_IMAGE_BESIDE_TEXT = -1;

// One cell as the grid asks for it. The grid fills row, column and state (UISTATE_SELECTED for the focus row,
// UISTATE_FOCUSED for the focus cell, UISTATE_HOT under the mouse, UISTATE_PUSHED for a pressed header cell) and the
// text stored with SetItemText, and starts the format as DT_LEFT | DT_VCENTER | DT_SINGLELINE; the callback fills the
// rest. Colours are GDI colours; CLR_DEFAULT and a null font leave the grid's own. The focus row and the row under
// the mouse take the grid's selected and hover backgrounds over the cell's own.
struct tagGridCell {
    int row = 0; // 0 .. fixed rows - 1 are the header rows
    int col = 0;
    UINT mask = 0;
    UINT state = 0;
    UINT format = 0; // DrawText flags
    COLORREF bkColor = CLR_DEFAULT;
    COLORREF textColor = CLR_DEFAULT;
    int margin = 0; // left and right text margin in pixels
    HFONT font = nullptr;
    CDuiString text;
    Gdiplus::Image* image = nullptr;
    int imageX = 0; // from the cell's left edge, in pixels, or GRIDCELL_IMAGE_BESIDE_TEXT
};
