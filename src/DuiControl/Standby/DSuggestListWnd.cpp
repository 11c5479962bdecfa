/*
 * Supplies the contract-specific parts of a suggestion list: what a search finds and in which
 * order, how a pick reaches the dialog, and how rows look. Collect fills m_results, and the
 * painting methods read the same entries through the paging's first row. Colours and font come
 * from ApplySkin, which the constructor runs once and the dialog repeats when the skin changes.
 */
#include "DSuggestListWnd.h"

#include "DSmartKeyBoardDlg.h"
#include "HotKeyService.h"
#include "NrPaletteAccess.h"
#include "ScopedSelection.h"
#include "SmartKeyboardMessages.h"
#include "StockChoice.h"
#include "TradeCom.h"

#include <gdiplus.h>

#include <algorithm>

namespace {

// A COLORREF carries no opacity and stores its channels in another order than GDI+, so they are
// passed one by one.
Gdiplus::Color WithAlpha(COLORREF colour, BYTE alpha) {
    return Gdiplus::Color(alpha, GetRValue(colour), GetGValue(colour), GetBValue(colour));
}

} // namespace

DSuggestListWnd::DSuggestListWnd(DSmartKeyBoardDlg* pOwner)
    : SuggestListWindow(kRowHeight, kBarWidth, 9), m_pOwner(pOwner) {
    // Set before ApplySkin, which hands the current colour to its lookup.
    m_colours.promptText = RGB(110, 115, 125);
    ApplySkin();
}

DSuggestListWnd::~DSuggestListWnd() = default;

void DSuggestListWnd::ApplySkin() {
    // Each lookup receives the colour now in use along with the skin's key, so the members must
    // hold usable values before the first call.
    m_colours.background = NrPaletteAccess::Colour(L"Frame.LeftBar.background", m_colours.background);
    m_colours.border = NrPaletteAccess::Colour(L"SmartKeyboard.Border", m_colours.border);
    m_colours.selectedBk =
        NrPaletteAccess::Colour(L"DirozOvere.SmartKeyboard.Sugguest.Row.Select.Bk", m_colours.selectedBk);
    m_colours.hoverBk = NrPaletteAccess::Colour(L"DirozOvere.SmartKeyboard.Sugguest.Row.Hover.Bk", m_colours.hoverBk);
    m_colours.selectedText = NrPaletteAccess::Colour(L"Frame.CommonText.Press", m_colours.selectedText);
    m_colours.hoverText = NrPaletteAccess::Colour(
        m_nStyle == 2 ? L"SimTrade.Grid.SelectedLine.BtnColor.Text" : L"Frame.CommonText.Hover", m_colours.hoverText);
    m_colours.normalText = NrPaletteAccess::Colour(L"Frame.CommonText.Normal", m_colours.normalText);
    m_colours.promptText = NrPaletteAccess::Colour(L"DirozOvere.SmartKeyboard.RemindText", m_colours.promptText);
    m_colours.thumb = NrPaletteAccess::Colour(L"DirozOvere.SmartKeyboard.ScrollBar", m_colours.thumb);
    m_badges.main = NrPaletteAccess::Colour(L"SmartKeyboard.Main.Bk", m_badges.main);
    m_badges.sub = NrPaletteAccess::Colour(L"SmartKeyboard.SubMain.Bk", m_badges.sub);
    m_hFont = NrPaletteAccess::Font(L"DirozOvere.SmartKeyboard.Name");
    // Painting needs a font even when the skin has none. The stock object does not have to be
    // deleted.
    if (m_hFont == nullptr) {
        m_hFont = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    }
    Repaint();
}

// Sorts the search results into main, sub-main and other contracts and appends them to m_results,
// which is not cleared here. An exact code ends the loop at once: entries sorted before it are
// still listed, later ones are not, and the return value is the one from TakeHit.
int DSuggestListWnd::Collect(const HotKeyService& wizard, const CString& upper, tagTradeStockName& out) {
    int hit = 0;
    std::vector<KeyboardItemInfo> found;
    wizard.SearchFiltered(upper, m_markets, found);
    std::vector<KeyboardItemInfo> mains;
    std::vector<KeyboardItemInfo> subs;
    std::vector<KeyboardItemInfo> others;
    for (const KeyboardItemInfo& item : found) {
        // This test comes before the exact match, so in the mains-only mode a continuous name
        // cannot become a hit either.
        if (ListsMainsOnly() && IsContinuousName(item)) {
            continue;
        }
        // The match is tested before the sorting, so even in the mains-only mode a contract that
        // is neither main nor sub-main can be a hit, though it would not be listed.
        if (HasCode(item, upper)) {
            hit = TakeHit(item, out);
            break;
        }
        const MarketCode code = StockChoice::ToMarketCode(item);
        if (TradeCom::IsCodeMainContract(code)) {
            mains.push_back(item);
        } else if (TradeCom::IsCodeSubMainContract(code)) {
            subs.push_back(item);
        } else {
            others.push_back(item);
        }
    }
    // Mains and sub-mains alternate, and the longer group simply runs on: M1, M2, M3 with S1 gives
    // M1, S1, M2, M3.
    for (size_t i = 0; i < std::max(mains.size(), subs.size()); ++i) {
        if (i < mains.size()) {
            m_results.push_back(mains[i]);
        }
        if (i < subs.size()) {
            m_results.push_back(subs[i]);
        }
    }
    if (!ListsMainsOnly()) {
        m_results.insert(m_results.end(), others.begin(), others.end());
    }
    return hit;
}

bool DSuggestListWnd::HasOwner() const {
    return m_pOwner != nullptr && m_pOwner->m_hWnd != nullptr;
}

void DSuggestListWnd::HandOver(int cookie) {
    // Posting lets the list finish its own handling before the dialog reacts and hides it. The
    // owner is used without a test, so HasOwner must hold before this call.
    m_pOwner->PostMessage(WM_SUGGEST_SELECTED, 0, cookie);
}

bool DSuggestListWnd::ClosesOnPressAt(CPoint point) {
    CPoint screen = point;
    // Window rectangles are in screen coordinates, so the point has to be converted before it is
    // compared.
    ClientToScreen(&screen);
    CRect list;
    GetWindowRect(&list);
    // Without an edit this rectangle stays empty and contains no point, so only the list itself
    // counts as inside.
    CRect edit;
    if (m_pEdit != nullptr && m_pEdit->m_hWnd != nullptr) {
        m_pEdit->GetWindowRect(&edit);
        // The extra pixel covers the rim that the control leaves around the dialog, so a press
        // there does not close the list.
        edit.InflateRect(1, 1);
    }
    if (list.PtInRect(screen) || edit.PtInRect(screen)) {
        return false;
    }
    // Otherwise the row last under the mouse would still be marked when the list opens again.
    m_nHover = -1;
    HideList();
    return true;
}

void DSuggestListWnd::PaintRowDetails(CDC& dc, const RECT& row, const KeyboardItemInfo& item) {
    RECT name = row;
    // The name starts 20 pixels right of the middle: for a row from 0 to 210 that is 125.
    // DT_NOCLIP lets a long name run past the row's edge.
    name.left = (row.left + row.right) / 2 + 20;
    CString nameText;
    nameText.Format(L"%s", item.szName);
    dc.DrawText(nameText, &name, DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOCLIP);
}

void DSuggestListWnd::PaintThumb(CDC& dc) {
    CBrush thumb(m_colours.thumb);
    // The brush is declared before the selection, so it is destroyed after it; a GDI object must
    // not be deleted while it is selected. The null pen leaves the thumb without an outline.
    const ScopedSelection brush(dc.GetSafeHdc(), static_cast<HBRUSH>(thumb));
    const ScopedSelection pen(dc.GetSafeHdc(), GetStockObject(NULL_PEN));
    const RECT& rc = m_paging.Thumb();
    dc.RoundRect(rc.left, rc.top, rc.right, rc.bottom, 5, 5);
}

void DSuggestListWnd::PaintOverRows(CDC& dc) {
    CRect client;
    GetClientRect(&client);
    // The badges are collected on a transparent layer and copied to the window in one step, so the
    // rows below show through wherever nothing was drawn.
    Gdiplus::Bitmap layer(client.Width(), client.Height(), PixelFormat32bppARGB);
    Gdiplus::Graphics graphics(&layer);
    graphics.SetTextRenderingHint(Gdiplus::TextRenderingHintAntiAliasGridFit);
    const Gdiplus::Font font(dc.GetSafeHdc(), m_hFont);
    // A character is about as wide as the badge: no padding, no wrapping, no clipping, or GDI+ draws nothing.
    Gdiplus::StringFormat centred(Gdiplus::StringFormat::GenericTypographic());
    centred.SetFormatFlags(centred.GetFormatFlags() | Gdiplus::StringFormatFlagsNoWrap |
                           Gdiplus::StringFormatFlagsNoClip);
    centred.SetAlignment(Gdiplus::StringAlignmentCenter);
    centred.SetLineAlignment(Gdiplus::StringAlignmentCenter);
    // Measured with the font selected in the DC, so the badge stands behind a six-digit code: 42
    // pixels of text put it 65 from the row's left edge.
    const int badgeLeft = dc.GetTextExtent(L"999999").cx + 23;
    const int first = m_paging.First();
    bool drawn = false;
    // The last page may be only partly filled: with 10 results and the first row at 8, the loop
    // stops after rows 0 and 1.
    for (int row = 0; row < m_paging.VisibleRows() && first + row < static_cast<int>(m_results.size()); ++row) {
        const MarketCode code = StockChoice::ToMarketCode(m_results[static_cast<size_t>(first + row)]);
        const bool main = TradeCom::IsCodeMainContract(code);
        if (!main && !TradeCom::IsCodeSubMainContract(code)) {
            continue;
        }
        const COLORREF colour = main ? m_badges.main : m_badges.sub;
        const RECT rc = RowRect(row);
        // The pixel taken off the top is given back when the layer is drawn one pixel lower, which
        // leaves the badge centred in the row.
        const Gdiplus::Rect badge(rc.left + badgeLeft, rc.top - 1 + (kRowHeight - 16) / 2, 14, 16);
        const Gdiplus::SolidBrush fill(WithAlpha(colour, 0x26));
        // The faint fill stays one pixel inside, so it does not mix with the half-transparent
        // outline. For the 14 by 16 badge it covers 12 by 14.
        graphics.FillRectangle(&fill, badge.X + 1, badge.Y + 1, badge.Width - 2, badge.Height - 2);
        const Gdiplus::Pen outline(WithAlpha(colour, 0x7F), 1.0f);
        // DrawRectangle also covers the pixel at left plus width, so 13 by 15 gives an outline 14
        // by 16 in size.
        graphics.DrawRectangle(&outline, badge.X, badge.Y, badge.Width - 1, badge.Height - 1);
        const Gdiplus::SolidBrush ink(WithAlpha(colour, 0xFF));
        const Gdiplus::RectF box(static_cast<Gdiplus::REAL>(badge.X), static_cast<Gdiplus::REAL>(badge.Y),
                                 static_cast<Gdiplus::REAL>(badge.Width), static_cast<Gdiplus::REAL>(badge.Height));
        graphics.DrawString(main ? L"主" : L"次", 1, &font, box, &centred, &ink);
        drawn = true;
    }
    // Pages without main or sub-main contracts skip the copy of an empty layer.
    if (drawn) {
        Gdiplus::Graphics(dc.GetSafeHdc()).DrawImage(&layer, 0, 1);
    }
}
