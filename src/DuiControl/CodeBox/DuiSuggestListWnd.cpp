#include "DuiSuggestListWnd.h"

#include "CPaletteAccess.h"
#include "CTradeCoperation.h"
#include "DuiSmartKeyBoard.h"
#include "HotKeyService.h"
#include "ScopedSelection.h"
#include "StockChoice.h"
#include "TradeCom.h"

#include <gdiplus.h>

#include <utility>

namespace {

bool IsContinuousName(const KeyboardItemInfo& item) {
    const CString name(item.szName);
    return name.Find(L"连续") >= 0 || name.Find(L"主力") >= 0;
}

bool HasCode(const KeyboardItemInfo& item, const CString& text) {
    return CString(item.szCode).CompareNoCase(text) == 0;
}

} // namespace

BEGIN_MESSAGE_MAP(DuiSuggestListWnd, CWnd)
ON_WM_CREATE()
ON_WM_MOUSEACTIVATE()
ON_WM_ERASEBKGND()
ON_WM_PAINT()
ON_WM_SIZE()
ON_WM_TIMER()
ON_WM_SHOWWINDOW()
ON_WM_KEYDOWN()
ON_WM_MOUSEWHEEL()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_LBUTTONDBLCLK()
ON_WM_MOUSEMOVE()
ON_WM_MOUSELEAVE()
END_MESSAGE_MAP()

DuiSuggestListWnd::DuiSuggestListWnd(DuiSmartKeyBoard* pOwner) : m_pOwner(pOwner) {
    ApplySkin();
}

DuiSuggestListWnd::~DuiSuggestListWnd() = default;

void DuiSuggestListWnd::SetScale(int scale) {
    m_nScale = scale;
    m_nRowHeight = MulDiv(m_nRowHeight, scale, 100);
    m_nCodeInset = MulDiv(m_nCodeInset, scale, 100);
    m_nBarWidth = MulDiv(m_nBarWidth, scale, 100);
}

void DuiSuggestListWnd::ApplySkin() {
    m_colours.background = CPaletteAccess::Colour(L"Keyboard.SuggestList.Background", m_colours.background);
    m_colours.normalText = CPaletteAccess::Colour(L"Keyboard.SuggestList.TextNormal", m_colours.normalText);
    m_colours.promptText = m_colours.normalText;
    m_colours.hoverText = CPaletteAccess::Colour(L"Keyboard.SuggestList.TextHover", m_colours.hoverText);
    m_colours.selectedText = CPaletteAccess::Colour(L"Keyboard.SuggestList.TextPress", m_colours.selectedText);
    m_colours.hoverBk = CPaletteAccess::Colour(L"Keyboard.SuggestList.BkHover", m_colours.hoverBk);
    m_colours.selectedBk = CPaletteAccess::Colour(L"Keyboard.SuggestList.BkPress", m_colours.selectedBk);
    m_colours.thumb = CPaletteAccess::Colour(L"ScrollBar.Thumb.Bk.Normal", m_colours.thumb);
    m_colours.thumbHover = CPaletteAccess::Colour(L"ScrollBar.Thumb.Bk.Hover", m_colours.thumbHover);
    m_colours.border = m_nSkinStyle == 2 ? RGB(58, 165, 253) : RGB(253, 107, 58);
    m_hFont = CPaletteAccess::Font(L"CommonFont.ChineseCharacters");
    m_pMainFlag = CPaletteAccess::Image(L"Contract.Flag.Main");
    m_pSubFlag = CPaletteAccess::Image(L"Contract.Flag.Sub");
    Repaint();
}

void DuiSuggestListWnd::PutMainsFirst(std::vector<KeyboardItemInfo>& mains) {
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

int DuiSuggestListWnd::Search(const wchar_t* text, tagTradeStockName& out) {
    const HotKeyService wizard;
    if (!wizard) {
        return 0;
    }
    out = tagTradeStockName{};
    m_results.clear();
    CString upper(text != nullptr ? text : L"");
    upper.MakeUpper();

    int hit = 0;
    std::vector<KeyboardItemInfo> found;
    wizard.Search(upper, found);
    std::vector<KeyboardItemInfo> mains;
    std::vector<KeyboardItemInfo> others;
    for (const KeyboardItemInfo& item : found) {
        const MarketCode code = StockChoice::ToMarketCode(item);
        if (IsContinuousName(item) || TradeCom::IsCodeMainOrSubMainContinuous(code)) {
            continue;
        }
        if (HasCode(item, upper)) {
            m_results = {item};
            out = StockChoice::ToStockRecord(item);
            hit = 1;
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
        if (options.size() == 1 && HasCode(options.front(), upper)) {
            out = StockChoice::ToStockRecord(options.front());
            hit = 1;
        }
        m_results = std::move(options);
    }
    ShowResults();
    return hit;
}

void DuiSuggestListWnd::ShowResults() {
    CRect client;
    if (m_hWnd != nullptr) {
        GetClientRect(&client);
    }
    m_paging.Reset(static_cast<int>(m_results.size()), client.Height());
    LayoutBar();
    Repaint();
}

void DuiSuggestListWnd::LayoutBar() {
    CRect client;
    if (m_hWnd != nullptr) {
        GetClientRect(&client);
    }
    m_paging.Layout(RECT{client.left + 1, client.top + 1, client.right, client.bottom - 1}, m_nBarWidth);
}

void DuiSuggestListWnd::Repaint() {
    if (m_hWnd != nullptr) {
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    }
}

void DuiSuggestListWnd::MoveAndShow(const RECT& rect) {
    SetWindowPos(&wndTopMost, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                 SWP_NOACTIVATE | SWP_SHOWWINDOW);
    KillTimer(kFocusTimer);
    SetTimer(kFocusTimer, 20);
}

void DuiSuggestListWnd::SelectCurrent() {
    if (m_pOwner == nullptr || !m_paging.HasSelection()) {
        return;
    }
    m_pOwner->OnStockChosen(StockChoice::Store(m_results[static_cast<size_t>(m_paging.SelectedIndex())]));
    m_nHover = -1;
    HideList();
}

void DuiSuggestListWnd::HideList() {
    if (m_hWnd != nullptr) {
        ShowWindow(SW_HIDE);
    }
}

int DuiSuggestListWnd::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CWnd::OnCreate(lpCreateStruct) == -1) {
        return -1;
    }
    ModifyStyleEx(0, WS_EX_TOOLWINDOW);
    return 0;
}

int DuiSuggestListWnd::OnMouseActivate(CWnd*, UINT, UINT) {
    return MA_NOACTIVATE;
}

BOOL DuiSuggestListWnd::OnEraseBkgnd(CDC*) {
    return TRUE;
}

void DuiSuggestListWnd::OnSize(UINT, int, int cy) {
    m_paging.SetClientHeight(cy, m_nRowHeight);
    LayoutBar();
}

void DuiSuggestListWnd::OnTimer(UINT_PTR nIDEvent) {
    if (nIDEvent != kFocusTimer) {
        return;
    }
    if (m_pOwner == nullptr || !m_pOwner->IsFocusOnAndEditCanInput()) {
        KillTimer(kFocusTimer);
        m_nHover = -1;
        HideList();
    }
}

void DuiSuggestListWnd::OnShowWindow(BOOL bShow, UINT nStatus) {
    if (!bShow) {
        KillTimer(kFocusTimer);
    }
    CWnd::OnShowWindow(bShow, nStatus);
}

void DuiSuggestListWnd::Navigate(UINT key) {
    if (m_paging.OnKey(key, 1)) {
        LayoutBar();
        Repaint();
    }
}

void DuiSuggestListWnd::OnKeyDown(UINT nChar, UINT, UINT) {
    switch (nChar) {
    case VK_RETURN:
        SelectCurrent();
        break;
    case VK_ESCAPE:
        m_nHover = -1;
        HideList();
        break;
    default:
        Navigate(nChar);
        break;
    }
}

BOOL DuiSuggestListWnd::OnMouseWheel(UINT, short zDelta, CPoint) {
    Navigate(zDelta > 0 ? VK_PRIOR : VK_NEXT);
    return TRUE;
}

void DuiSuggestListWnd::OnLButtonDown(UINT, CPoint point) {
    if (PtInRect(&m_paging.UpperTrack(), point)) {
        Navigate(VK_PRIOR);
    } else if (PtInRect(&m_paging.LowerTrack(), point)) {
        Navigate(VK_NEXT);
    } else if (PtInRect(&m_paging.Thumb(), point)) {
        m_paging.BeginDrag(point.y);
        Repaint();
    } else {
        PickRowAt(point);
    }
}

void DuiSuggestListWnd::OnLButtonDblClk(UINT, CPoint point) {
    if (!m_paging.InBar(point)) {
        PickRowAt(point);
    }
}

void DuiSuggestListWnd::PickRowAt(CPoint point) {
    CRect client;
    GetClientRect(&client);
    const int row = m_paging.RowAt(point, client, m_nRowHeight, m_nBarWidth);
    if (row >= 0 && row < m_paging.VisibleRows()) {
        m_paging.SelectRow(row);
        SelectCurrent();
    }
}

void DuiSuggestListWnd::OnLButtonUp(UINT, CPoint point) {
    if (!m_paging.IsDragging()) {
        return;
    }
    m_paging.DragTo(point.y);
    m_paging.EndDrag();
    LayoutBar();
    Repaint();
}

void DuiSuggestListWnd::OnMouseMove(UINT, CPoint point) {
    if (!m_bTracking) {
        TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, m_hWnd, 0};
        m_bTracking = TrackMouseEvent(&track) != FALSE;
    }
    const bool onThumb = PtInRect(&m_paging.Thumb(), point) != FALSE;
    bool repaint = onThumb != m_bThumbHover;
    m_bThumbHover = onThumb;
    if (m_paging.IsDragging()) {
        m_paging.DragTo(point.y);
        LayoutBar();
        repaint = true;
    }
    CRect client;
    GetClientRect(&client);
    const int hover = m_paging.HoverRowAt(point, client, m_nRowHeight, m_nBarWidth);
    repaint = repaint || hover != m_nHover;
    m_nHover = hover;
    if (repaint) {
        Repaint();
    }
}

void DuiSuggestListWnd::OnMouseLeave() {
    m_bThumbHover = false;
    m_bTracking = false;
    m_paging.EndDrag();
    m_nHover = -1;
    Repaint();
}

RECT DuiSuggestListWnd::RowRect(int row) const {
    CRect client;
    GetClientRect(&client);
    const int right = client.right - 1 - (m_paging.IsBarShown() ? m_nBarWidth : 0);
    const int top = client.top + 1 + row * m_nRowHeight;
    return RECT{client.left + 1, top, right, top + m_nRowHeight};
}

void DuiSuggestListWnd::OnPaint() {
    CPaintDC paint(this);
    CRect clip;
    if (paint.GetClipBox(&clip) == NULLREGION || clip.IsRectEmpty()) {
        return;
    }
    CMemDC memory(paint, this);
    CDC& dc = memory.GetDC();
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, m_colours.background);
    CBrush border(m_colours.border);
    dc.FrameRect(&client, &border);
    dc.SetBkMode(TRANSPARENT);
    const ScopedSelection font(dc.GetSafeHdc(), m_hFont);
    const int first = m_paging.First();
    Gdiplus::Graphics graphics(dc.GetSafeHdc());
    for (int row = 0; row < m_paging.VisibleRows() && first + row < static_cast<int>(m_results.size()); ++row) {
        PaintRow(dc, graphics, row, m_results[static_cast<size_t>(first + row)]);
    }
    if (m_results.empty()) {
        PaintPrompt(dc, RECT{client.left + 1, client.top + 1, client.right - 1, client.bottom}, m_colours.promptText);
    }
    if (m_paging.IsBarShown()) {
        CRect thumb(m_paging.Thumb());
        thumb.OffsetRect(-1, 0);
        const int inset = 2 * m_nScale / 100;
        thumb.DeflateRect(inset, inset);
        dc.FillSolidRect(&thumb, m_bThumbHover || m_paging.IsDragging() ? m_colours.thumbHover : m_colours.thumb);
    }
}

void DuiSuggestListWnd::PaintRow(CDC& dc, Gdiplus::Graphics& graphics, int row, const KeyboardItemInfo& item) {
    const RECT rc = RowRect(row);
    COLORREF text = m_colours.normalText;
    if (row == m_paging.Selected()) {
        dc.FillSolidRect(&rc, m_colours.selectedBk);
        text = m_colours.selectedText;
    } else if (row == m_nHover) {
        dc.FillSolidRect(&rc, m_colours.hoverBk);
        text = m_colours.hoverText;
    }
    dc.SetTextColor(text);
    RECT code = rc;
    code.left += m_nCodeInset;
    CString codeText;
    codeText.Format(L"%s", item.MarketByte() == 8 ? item.szName : item.szCode);
    dc.DrawText(codeText, &code, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
    PaintFlag(graphics, rc, item);
    RECT name = rc;
    name.left += MulDiv(114, m_nScale, 100);
    CString nameText;
    nameText.Format(L"%s", item.szName);
    dc.DrawText(nameText, &name, DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_WORD_ELLIPSIS);
}

void DuiSuggestListWnd::PaintFlag(Gdiplus::Graphics& graphics, const RECT& row, const KeyboardItemInfo& item) {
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
    if (m_nScale > 100) {
        width = MulDiv(width, m_nScale, 200);
        height = MulDiv(height, m_nScale, 200);
    }
    const int square = MulDiv(15, m_nScale, 100);
    const int left = MulDiv(58, m_nScale, 100);
    const int top = row.top - 1 + (m_nRowHeight - square) / 2;
    graphics.DrawImage(flag, left + (square - width) / 2, top + (square - height) / 2, width, height);
}

void DuiSuggestListWnd::PaintPrompt(CDC& dc, const RECT& inner, COLORREF colour) {
    dc.SetTextColor(colour);
    CRect measured(inner);
    dc.DrawText(kPrompt, -1, &measured, DT_WORDBREAK | DT_CALCRECT);
    const int top = inner.top + (inner.bottom - inner.top - measured.Height()) / 2;
    RECT text{inner.left + 5, top, inner.right - 5, inner.bottom};
    dc.DrawText(kPrompt, -1, &text, DT_CENTER | DT_WORDBREAK);
}
