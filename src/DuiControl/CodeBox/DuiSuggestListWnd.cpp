/*
 * Gives the suggestion list its contents, its row and thumb painting and its lifetime on screen.
 * Collect fills the inherited m_results and reports an exact hit, which the box uses to complete
 * its text; a picked row travels back through HandOver as a cookie. SetScale belongs once before
 * the window is created, and ApplySkin has to run again after a change of skin or style.
 * MoveAndShow starts a focus timer that ends when the window is hidden.
 */
#include "DuiSuggestListWnd.h"

#include "CPaletteAccess.h"
#include "CTradeCoperation.h"
#include "DuiSmartKeyBoard.h"
#include "HotKeyService.h"
#include "StockChoice.h"
#include "TradeCom.h"

#include <gdiplus.h>

#include <utility>

BEGIN_MESSAGE_MAP(DuiSuggestListWnd, SuggestListWindow)
ON_WM_TIMER()
ON_WM_SHOWWINDOW()
END_MESSAGE_MAP()

DuiSuggestListWnd::DuiSuggestListWnd(DuiSmartKeyBoard* pOwner) : SuggestListWindow(30, 12, 11), m_pOwner(pOwner) {
    // Runs before there is a window, so the Repaint at the end of ApplySkin is also called without
    // one.
    ApplySkin();
}

DuiSuggestListWnd::~DuiSuggestListWnd() = default;

// Multiplies the sizes in place, so it may run only once: a row height of 30 becomes 45 at 150,
// and a second call would make it 68.
void DuiSuggestListWnd::SetScale(int scale) {
    m_nScale = scale;
    m_nRowHeight = MulDiv(m_nRowHeight, scale, 100);
    m_nCodeInset = MulDiv(m_nCodeInset, scale, 100);
    m_nBarWidth = MulDiv(m_nBarWidth, scale, 100);
}

void DuiSuggestListWnd::ApplySkin() {
    m_colours.background = CPaletteAccess::Colour(L"Keyboard.SuggestList.Background", m_colours.background);
    m_colours.normalText = CPaletteAccess::Colour(L"Keyboard.SuggestList.TextNormal", m_colours.normalText);
    // Copies the normal colour just loaded, so it has to stay below that line.
    m_colours.promptText = m_colours.normalText;
    m_colours.hoverText = CPaletteAccess::Colour(L"Keyboard.SuggestList.TextHover", m_colours.hoverText);
    m_colours.selectedText = CPaletteAccess::Colour(L"Keyboard.SuggestList.TextPress", m_colours.selectedText);
    m_colours.hoverBk = CPaletteAccess::Colour(L"Keyboard.SuggestList.BkHover", m_colours.hoverBk);
    m_colours.selectedBk = CPaletteAccess::Colour(L"Keyboard.SuggestList.BkPress", m_colours.selectedBk);
    m_colours.thumb = CPaletteAccess::Colour(L"ScrollBar.Thumb.Bk.Normal", m_colours.thumb);
    m_thumbHover = CPaletteAccess::Colour(L"ScrollBar.Thumb.Bk.Hover", m_thumbHover);
    // The border follows the style number and not the palette. SetSkinStyle merely stores the
    // number, so a new style shows only after ApplySkin.
    m_colours.border = m_nSkinStyle == 2 ? RGB(58, 165, 253) : RGB(253, 107, 58);
    m_hFont = CPaletteAccess::Font(L"CommonFont.ChineseCharacters");
    // Both images are plain pointers that this class does not delete.
    m_pMainFlag = CPaletteAccess::Image(L"Contract.Flag.Main");
    m_pSubFlag = CPaletteAccess::Image(L"Contract.Flag.Sub");
    Repaint();
}

void DuiSuggestListWnd::PutMainsFirst(std::vector<KeyboardItemInfo>& mains) {
    // One pass over neighbours: second-main A, main A, second-main B, main B becomes main A,
    // second-main A, main B, second-main B. A pair that is not adjacent stays as it is. Writing i
    // + 1 < size keeps an empty list from wrapping the unsigned size.
    for (size_t i = 0; i + 1 < mains.size(); ++i) {
        const KeyboardItemInfo& first = mains[i];
        const KeyboardItemInfo& second = mains[i + 1];
        if (first.wMarket == second.wMarket && first.wMarketKind == second.wMarketKind &&
            TradeCom::IsCodeSubMainContract(StockChoice::ToMarketCode(first)) &&
            TradeCom::IsCodeMainContract(StockChoice::ToMarketCode(second))) {
            std::swap(mains[i], mains[i + 1]);
        }
    }
}

// Lists one group only: main and second-main contracts if there are any, otherwise the other
// contracts, otherwise options. Old rows left in m_results would keep the later groups out, so it
// has to be empty when the call starts.
int DuiSuggestListWnd::Collect(const HotKeyService& wizard, const CString& upper, tagTradeStockName& out) {
    int hit = 0;
    std::vector<KeyboardItemInfo> found;
    wizard.Search(upper, found);
    std::vector<KeyboardItemInfo> mains;
    std::vector<KeyboardItemInfo> others;
    for (const KeyboardItemInfo& item : found) {
        const MarketCode code = StockChoice::ToMarketCode(item);
        // Comes before the exact-code test, so a continuous contract is neither listed nor taken
        // as a hit from this search, even when its full code is typed.
        if (IsContinuousName(item) || TradeCom::IsCodeMainOrSubMainContinuous(code)) {
            continue;
        }
        // An exact code ends the loop, so items behind it are no longer sorted into the groups.
        if (HasCode(item, upper)) {
            hit = TakeHit(item, out);
            break;
        }
        (TradeCom::IsCodeMainOrSubMainContract(code) ? mains : others).push_back(item);
    }
    if (!mains.empty()) {
        PutMainsFirst(mains);
        m_results = std::move(mains);
    }
    if (m_results.empty()) {
        m_results = std::move(others);
    }
    if (m_results.empty()) {
        std::vector<KeyboardItemInfo> options;
        wizard.SearchOption(upper, options);
        // An option is a hit only as the single result with exactly this code; among several
        // options an exact one is just a row.
        if (options.size() == 1 && HasCode(options.front(), upper)) {
            out = StockChoice::ToStockRecord(options.front());
            hit = 1;
        }
        m_results = std::move(options);
    }
    return hit;
}

RECT DuiSuggestListWnd::ScrollTrack(const CRect& client) const {
    // The right edge is not inset like the other three; PaintThumb shifts the painted thumb one
    // pixel left instead.
    return RECT{client.left + 1, client.top + 1, client.right, client.bottom - 1};
}

void DuiSuggestListWnd::MoveAndShow(const RECT& rect) {
    // Without activation the focus stays in the edit, where the user goes on typing and which
    // OnTimer checks.
    SetWindowPos(&wndTopMost, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                 SWP_NOACTIVATE | SWP_SHOWWINDOW);
    KillTimer(kFocusTimer);
    // Polls the box's focus every 20 ms for as long as the list is shown.
    SetTimer(kFocusTimer, 20);
}

void DuiSuggestListWnd::HandOver(int cookie) {
    // Needs an owner, which HasOwner tells. The box is called directly, so it has redeemed the
    // cookie by the time this returns.
    m_pOwner->OnStockChosen(cookie);
}

void DuiSuggestListWnd::OnTimer(UINT_PTR nIDEvent) {
    if (nIDEvent != kFocusTimer) {
        return;
    }
    if (m_pOwner == nullptr || !m_pOwner->IsFocusOnAndEditCanInput()) {
        KillTimer(kFocusTimer);
        // Cleared so that the list does not come back with an old row highlighted.
        m_nHover = -1;
        HideList();
    }
}

void DuiSuggestListWnd::OnShowWindow(BOOL bShow, UINT nStatus) {
    // Stops the polling for every way of hiding, including the box's own ShowSuggestList(false),
    // which does not pass through OnTimer.
    if (!bShow) {
        KillTimer(kFocusTimer);
    }
    SuggestListWindow::OnShowWindow(bShow, nStatus);
}

// True only when the pointer enters or leaves the thumb; moving about inside it changes nothing
// that is painted.
bool DuiSuggestListWnd::FollowThumb(CPoint point) {
    const bool onThumb = PtInRect(&m_paging.Thumb(), point) != FALSE;
    const bool changed = onThumb != m_bThumbHover;
    m_bThumbHover = onThumb;
    return changed;
}

void DuiSuggestListWnd::OnPointerLeft() {
    m_bThumbHover = false;
    Repaint();
}

void DuiSuggestListWnd::PaintThumb(CDC& dc) {
    CRect thumb(m_paging.Thumb());
    thumb.OffsetRect(-1, 0);
    const int inset = 2 * m_nScale / 100;
    thumb.DeflateRect(inset, inset);
    // A drag keeps the hover colour even when the pointer slips off the thumb.
    dc.FillSolidRect(&thumb, m_bThumbHover || m_paging.IsDragging() ? m_thumbHover : m_colours.thumb);
}

void DuiSuggestListWnd::PaintRowDetails(CDC& dc, const RECT& row, const KeyboardItemInfo& item) {
    PaintFlag(dc, row, item);
    RECT name = row;
    // At 100 % the flag's square ends at 58 + 15 = 73, so a name starting at 114 stays clear of
    // it.
    name.left += MulDiv(114, m_nScale, 100);
    CString nameText;
    nameText.Format(L"%s", item.szName);
    dc.DrawText(nameText, &name, DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_WORD_ELLIPSIS);
}

void DuiSuggestListWnd::PaintFlag(CDC& dc, const RECT& row, const KeyboardItemInfo& item) {
    if (!TradeCom::IsFutureVariety(item.wMarket)) {
        return;
    }
    const MarketCode code = StockChoice::ToMarketCode(item);
    const CTradeCoperation* trade = CTradeCoperation::GetInstance();
    Gdiplus::Image* flag = trade->IsMainContract(code)      ? m_pMainFlag
                           : trade->IsSubMainContract(code) ? m_pSubFlag
                                                            : nullptr;
    if (flag == nullptr) {
        return;
    }
    int width = static_cast<int>(flag->GetWidth());
    int height = static_cast<int>(flag->GetHeight());
    // Above 100 % the image is drawn at scale / 200 of its pixels and reaches its own size at 200:
    // an image 30 wide is drawn 23 wide at 150, as MulDiv rounds 22.5 up. Up to 100 % it keeps its
    // own size.
    if (m_nScale > 100) {
        width = MulDiv(width, m_nScale, 200);
        height = MulDiv(height, m_nScale, 200);
    }
    // The flag is centred in a square of 15 scaled pixels. For a row at top 30 with height 30 the
    // square starts at 30 - 1 + 7 = 36.
    const int square = MulDiv(15, m_nScale, 100);
    const int left = MulDiv(58, m_nScale, 100);
    const int top = row.top - 1 + (m_nRowHeight - square) / 2;
    Gdiplus::Graphics(dc.GetSafeHdc())
        .DrawImage(flag, left + (square - width) / 2, top + (square - height) / 2, width, height);
}
