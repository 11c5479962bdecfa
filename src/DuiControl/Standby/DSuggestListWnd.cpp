#include "DSuggestListWnd.h"

#include "DSmartKeyBoardDlg.h"
#include "DuiSuggestListWnd.h"
#include "HotKeyService.h"
#include "NrPaletteAccess.h"
#include "ScopedSelection.h"
#include "SmartKeyboardMessages.h"
#include "StockChoice.h"
#include "TradeCom.h"

#include <gdiplus.h>

#include <algorithm>

namespace {

bool IsContinuousName(const KeyboardItemInfo& item) {
    const CString name(item.szName);
    return name.Find(L"连续") >= 0 || name.Find(L"主力") >= 0;
}

Gdiplus::Color WithAlpha(COLORREF colour, BYTE alpha) {
    return Gdiplus::Color(alpha, GetRValue(colour), GetGValue(colour), GetBValue(colour));
}

} // namespace

BEGIN_MESSAGE_MAP(DSuggestListWnd, CWnd)
ON_WM_CREATE()
ON_WM_MOUSEACTIVATE()
ON_WM_ERASEBKGND()
ON_WM_PAINT()
ON_WM_SIZE()
ON_WM_KEYDOWN()
ON_WM_MOUSEWHEEL()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_LBUTTONDBLCLK()
ON_WM_MOUSEMOVE()
ON_WM_MOUSELEAVE()
END_MESSAGE_MAP()

DSuggestListWnd::DSuggestListWnd(DSmartKeyBoardDlg* pOwner) : m_pOwner(pOwner) {
    ApplySkin();
}

DSuggestListWnd::~DSuggestListWnd() = default;

void DSuggestListWnd::ApplySkin() {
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
    m_colours.mainBadge = NrPaletteAccess::Colour(L"SmartKeyboard.Main.Bk", m_colours.mainBadge);
    m_colours.subBadge = NrPaletteAccess::Colour(L"SmartKeyboard.SubMain.Bk", m_colours.subBadge);
    m_hFont = NrPaletteAccess::Font(L"DirozOvere.SmartKeyboard.Name");
    Repaint();
}

int DSuggestListWnd::Search(const wchar_t* text, tagTradeStockName& out) {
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
    wizard.SearchFiltered(upper, m_markets, found);
    std::vector<KeyboardItemInfo> mains;
    std::vector<KeyboardItemInfo> subs;
    std::vector<KeyboardItemInfo> others;
    for (const KeyboardItemInfo& item : found) {
        if (ListsMainsOnly() && IsContinuousName(item)) {
            continue;
        }
        if (CString(item.szCode).CompareNoCase(upper) == 0) {
            m_results = {item};
            out = StockChoice::ToStockRecord(item);
            hit = 1;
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
    ShowResults();
    return hit;
}

void DSuggestListWnd::ShowResults() {
    CRect client;
    if (m_hWnd != nullptr) {
        GetClientRect(&client);
    }
    m_paging.Reset(static_cast<int>(m_results.size()), client.Height());
    LayoutBar();
    Repaint();
}

void DSuggestListWnd::LayoutBar() {
    CRect client;
    if (m_hWnd != nullptr) {
        GetClientRect(&client);
    }
    m_paging.Layout(client, kBarWidth);
}

void DSuggestListWnd::Repaint() {
    if (m_hWnd != nullptr) {
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    }
}

void DSuggestListWnd::HideList() {
    if (m_hWnd != nullptr) {
        ShowWindow(SW_HIDE);
    }
}

void DSuggestListWnd::SelectCurrent() {
    if (m_pOwner == nullptr || m_pOwner->m_hWnd == nullptr || !m_paging.HasSelection()) {
        return;
    }
    const int cookie = StockChoice::Store(m_results[static_cast<size_t>(m_paging.SelectedIndex())]);
    m_pOwner->PostMessage(WM_SUGGEST_SELECTED, 0, cookie);
    m_nHover = -1;
    HideList();
}

int DSuggestListWnd::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CWnd::OnCreate(lpCreateStruct) == -1) {
        return -1;
    }
    ModifyStyleEx(0, WS_EX_TOOLWINDOW);
    return 0;
}

int DSuggestListWnd::OnMouseActivate(CWnd*, UINT, UINT) {
    return MA_NOACTIVATE;
}

BOOL DSuggestListWnd::OnEraseBkgnd(CDC*) {
    return TRUE;
}

void DSuggestListWnd::OnSize(UINT, int, int cy) {
    m_paging.SetClientHeight(cy, kRowHeight);
    LayoutBar();
}

void DSuggestListWnd::Navigate(UINT key) {
    if (m_paging.OnKey(key, m_paging.VisibleRows())) {
        LayoutBar();
        Repaint();
    }
}

void DSuggestListWnd::OnKeyDown(UINT nChar, UINT, UINT) {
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

BOOL DSuggestListWnd::OnMouseWheel(UINT, short zDelta, CPoint) {
    Navigate(zDelta > 0 ? VK_PRIOR : VK_NEXT);
    return TRUE;
}

bool DSuggestListWnd::ClosesOnPressAt(CPoint point) {
    CPoint screen = point;
    ClientToScreen(&screen);
    CRect list;
    GetWindowRect(&list);
    CRect edit;
    if (m_pEdit != nullptr && m_pEdit->m_hWnd != nullptr) {
        m_pEdit->GetWindowRect(&edit);
        edit.InflateRect(1, 1);
    }
    if (list.PtInRect(screen) || edit.PtInRect(screen)) {
        return false;
    }
    m_nHover = -1;
    HideList();
    return true;
}

void DSuggestListWnd::OnLButtonDown(UINT, CPoint point) {
    if (ClosesOnPressAt(point)) {
        return;
    }
    if (PtInRect(&m_paging.UpperTrack(), point)) {
        Navigate(VK_PRIOR);
    } else if (PtInRect(&m_paging.LowerTrack(), point)) {
        Navigate(VK_NEXT);
    } else if (PtInRect(&m_paging.Thumb(), point)) {
        m_paging.BeginDrag(point.y);
    } else {
        PickRowAt(point);
    }
}

void DSuggestListWnd::OnLButtonDblClk(UINT, CPoint point) {
    if (!ClosesOnPressAt(point) && !m_paging.InBar(point)) {
        PickRowAt(point);
    }
}

void DSuggestListWnd::PickRowAt(CPoint point) {
    CRect client;
    GetClientRect(&client);
    const int row = m_paging.RowAt(point, client, kRowHeight, kBarWidth);
    if (row >= 0 && row < m_paging.VisibleRows()) {
        m_paging.SelectRow(row);
        SelectCurrent();
    }
}

void DSuggestListWnd::OnLButtonUp(UINT, CPoint point) {
    if (!m_paging.IsDragging()) {
        return;
    }
    m_paging.DragTo(point.y);
    m_paging.EndDrag();
    LayoutBar();
    Repaint();
}

void DSuggestListWnd::OnMouseMove(UINT, CPoint point) {
    if (!m_bTracking) {
        TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, m_hWnd, 0};
        m_bTracking = TrackMouseEvent(&track) != FALSE;
    }
    bool repaint = false;
    if (m_paging.IsDragging()) {
        m_paging.DragTo(point.y);
        LayoutBar();
        repaint = true;
    }
    CRect client;
    GetClientRect(&client);
    const int hover = m_paging.HoverRowAt(point, client, kRowHeight, kBarWidth);
    repaint = repaint || hover != m_nHover;
    m_nHover = hover;
    if (repaint) {
        Repaint();
    }
}

void DSuggestListWnd::OnMouseLeave() {
    m_bTracking = false;
    m_paging.EndDrag();
    m_nHover = -1;
}

RECT DSuggestListWnd::RowRect(int row) const {
    CRect client;
    GetClientRect(&client);
    const int right = client.right - 1 - (m_paging.IsBarShown() ? kBarWidth : 0);
    const int top = client.top + 1 + row * kRowHeight;
    return RECT{client.left + 1, top, right, top + kRowHeight};
}

void DSuggestListWnd::OnPaint() {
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
    const ScopedSelection font(dc.GetSafeHdc(), m_hFont != nullptr ? m_hFont : GetStockObject(DEFAULT_GUI_FONT));
    const int first = m_paging.First();
    for (int row = 0; row < m_paging.VisibleRows() && first + row < static_cast<int>(m_results.size()); ++row) {
        PaintRow(dc, row, m_results[static_cast<size_t>(first + row)]);
    }
    PaintBadges(dc);
    if (m_results.empty()) {
        DuiSuggestListWnd::PaintPrompt(dc, RECT{client.left + 1, client.top + 1, client.right - 1, client.bottom},
                                       m_colours.promptText);
    }
    if (m_paging.IsBarShown()) {
        CBrush thumb(m_colours.thumb);
        const ScopedSelection brush(dc.GetSafeHdc(), static_cast<HBRUSH>(thumb));
        const ScopedSelection pen(dc.GetSafeHdc(), GetStockObject(NULL_PEN));
        const RECT& rc = m_paging.Thumb();
        dc.RoundRect(rc.left, rc.top, rc.right, rc.bottom, 5, 5);
    }
}

void DSuggestListWnd::PaintRow(CDC& dc, int row, const KeyboardItemInfo& item) {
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
    code.left += 9;
    CString codeText;
    codeText.Format(L"%s", item.MarketByte() == 8 ? item.szName : item.szCode);
    dc.DrawText(codeText, &code, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
    RECT name = rc;
    name.left = (rc.left + rc.right) / 2 + 20;
    CString nameText;
    nameText.Format(L"%s", item.szName);
    dc.DrawText(nameText, &name, DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOCLIP);
}

void DSuggestListWnd::PaintBadges(CDC& dc) {
    CRect client;
    GetClientRect(&client);
    Gdiplus::Bitmap layer(client.Width(), client.Height(), PixelFormat32bppARGB);
    Gdiplus::Graphics graphics(&layer);
    graphics.SetTextRenderingHint(Gdiplus::TextRenderingHintAntiAliasGridFit);
    const Gdiplus::Font font(dc.GetSafeHdc(), m_hFont != nullptr ? m_hFont : HFONT(GetStockObject(DEFAULT_GUI_FONT)));
    // A character is about as wide as the badge: no padding, no wrapping, no clipping, or GDI+ draws nothing.
    Gdiplus::StringFormat centred(Gdiplus::StringFormat::GenericTypographic());
    centred.SetFormatFlags(centred.GetFormatFlags() | Gdiplus::StringFormatFlagsNoWrap |
                           Gdiplus::StringFormatFlagsNoClip);
    centred.SetAlignment(Gdiplus::StringAlignmentCenter);
    centred.SetLineAlignment(Gdiplus::StringAlignmentCenter);
    const int badgeLeft = dc.GetTextExtent(L"999999").cx + 23;
    const int first = m_paging.First();
    bool drawn = false;
    for (int row = 0; row < m_paging.VisibleRows() && first + row < static_cast<int>(m_results.size()); ++row) {
        const MarketCode code = StockChoice::ToMarketCode(m_results[static_cast<size_t>(first + row)]);
        const bool main = TradeCom::IsCodeMainContract(code);
        if (!main && !TradeCom::IsCodeSubMainContract(code)) {
            continue;
        }
        const COLORREF colour = main ? m_colours.mainBadge : m_colours.subBadge;
        const RECT rc = RowRect(row);
        const Gdiplus::Rect badge(rc.left + badgeLeft, rc.top - 1 + (kRowHeight - 16) / 2, 14, 16);
        const Gdiplus::SolidBrush fill(WithAlpha(colour, 0x26));
        graphics.FillRectangle(&fill, badge.X + 1, badge.Y + 1, badge.Width - 2, badge.Height - 2);
        const Gdiplus::Pen outline(WithAlpha(colour, 0x7F), 1.0f);
        graphics.DrawRectangle(&outline, badge.X, badge.Y, badge.Width - 1, badge.Height - 1);
        const Gdiplus::SolidBrush ink(WithAlpha(colour, 0xFF));
        const Gdiplus::RectF box(static_cast<Gdiplus::REAL>(badge.X), static_cast<Gdiplus::REAL>(badge.Y),
                                 static_cast<Gdiplus::REAL>(badge.Width), static_cast<Gdiplus::REAL>(badge.Height));
        graphics.DrawString(main ? L"主" : L"次", 1, &font, box, &centred, &ink);
        drawn = true;
    }
    if (drawn) {
        Gdiplus::Graphics(dc.GetSafeHdc()).DrawImage(&layer, 0, 1);
    }
}
