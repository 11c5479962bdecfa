// The funds panel's painting, its mouse and its help tooltip.
#include "DAsset.h"

#include "CCommonConfig.h"
#include "CDlgBankTransfer.h"
#include "CPaintManagerUI.h"
#include "CPaletteAccess.h"
#include "CRenderEngine.h"
#include "DuiPalette.h"
#include "MonitorLog.h"
#include "OpenUrlInBrowser.h"

#include <gdiplus.h>

#include <algorithm>
#include <iterator>

namespace {

// Layout sizes before DPI scaling. Columns repeat every 275 + 50 = 325 and rows every 16 + 6 = 22,
// so the third column ends at 16 + 2 * 325 + 275 = 941.
constexpr int kLeft = 16;
constexpr int kTop = 28;
constexpr int kCellWidth = 275;
constexpr int kColumnGap = 50;
constexpr int kCellHeight = 16;
constexpr int kRowGap = 6;
constexpr int kIconSize = 16;
constexpr int kIconGap = 2;
// DT_VCENTER works only together with DT_SINGLELINE; DT_NOPREFIX keeps an ampersand in a text from
// becoming an underline.
constexpr UINT kTextFormat = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;
// Pages below the terminal's help address: the withdrawable funds, the usage ratio.
constexpr wchar_t kWithdrawHelpPage[] = L"/3437";
constexpr wchar_t kUsageRatioHelpPage[] = L"/3438";

// Measures with the font selected in the DC at that moment, so PaintText selects its font before
// the first call.
int TextWidth(HDC hDC, const CString& text) {
    SIZE size{};
    ::GetTextExtentPoint32W(hDC, text, text.GetLength(), &size);
    return size.cx;
}

void DrawTextIn(HDC hDC, const CString& text, RECT rc, DWORD argb, UINT align) {
    ::SetTextColor(hDC, CRenderEngine::ToColorRef(argb));
    ::DrawTextW(hDC, text, text.GetLength(), &rc, kTextFormat | align);
}

} // namespace

// The two sizes passed in are ignored: the scroll range comes from m_content, the panel's own
// content size.
void DAsset::ProcessScrollBar(RECT rc, int, int) {
    CContainerUI::ProcessScrollBar(rc, m_content.cx, m_content.cy);
    Invalidate();
}

void DAsset::PaintText(HDC hDC) {
    const int saved = ::SaveDC(hDC);
    // Nothing under the scroll bars.
    const RECT area = GetChildArea();
    ::IntersectClipRect(hDC, area.left, area.top, area.right, area.bottom);
    ::SelectObject(hDC, m_pManager->GetFont(m_pManager->IsUseDPIScale() ? 2011 : 11));
    ::SetBkMode(hDC, TRANSPARENT);
    // The scroll offset is taken off every cell, and so also off the hit areas derived from the
    // cells below.
    const SIZE scroll = GetScrollPos();
    for (size_t i = 0; i < std::size(g_AssetCaptions); ++i) {
        // Captions fill the grid row by row: index 7 gives column 1 and row 2, so unscaled and
        // unscrolled its cell starts at 16 + 325 = 341 and 28 + 2 * 22 = 72.
        const int column = static_cast<int>(i % 3);
        const int row = static_cast<int>(i / 3);
        RECT cell{};
        cell.left = m_rcItem.left - scroll.cx + Scale(kLeft) + column * Scale(kCellWidth + kColumnGap);
        cell.top = m_rcItem.top - scroll.cy + Scale(kTop) + row * Scale(kCellHeight + kRowGap);
        cell.right = cell.left + Scale(kCellWidth);
        cell.bottom = cell.top + Scale(kCellHeight);
        const CString caption = g_AssetCaptions[i];
        DrawTextIn(hDC, caption, cell, m_dwCaptionColour, DT_LEFT);
        const bool withdraw = caption == L"可取资金";
        if (withdraw || caption == L"资金使用率") {
            // The hit areas are set while painting, as they depend on the measured caption and the
            // scroll position. The mouse handlers therefore test against what was painted last.
            // Regions 0 and 1 are the help icons, region 2 is the transfer link.
            Region& region = m_regions[withdraw ? 0 : 1];
            const int left = cell.left + TextWidth(hDC, caption) + Scale(kIconGap);
            region.rc = RECT{left, cell.top, left + Scale(kIconSize), cell.top + Scale(kIconSize)};
            PaintHelpIcon(hDC, region.rc, region);
        }
        const Value value = GetValue(caption);
        DWORD colour = value.colour;
        // The link is known by its text alone. It is drawn right-aligned, so its hit area reaches
        // back from the cell's right edge by the width of the text.
        if (value.text == g_BankTransferLinkText) {
            Region& link = m_regions[2];
            link.rc = RECT{cell.right - TextWidth(hDC, value.text), cell.top, cell.right, cell.bottom};
            colour = CPaletteAccess::Argb((link.state & kPressed) != 0 ? L"BtnStyle4.BkPushed"
                                          : (link.state & kHot) != 0   ? L"BtnStyle4.BkHot"
                                                                       : L"BtnStyle4.BkNormal");
        }
        DrawTextIn(hDC, value.text, cell, colour, DT_RIGHT);
    }
    ::RestoreDC(hDC, saved);
}

void DAsset::PaintHelpIcon(HDC hDC, const RECT& rc, const Region& region) {
    const bool dpi = m_pManager->IsUseDPIScale();
    Gdiplus::Image* image = DuiPalette::Image(L"Common.Helper", dpi);
    if (image == nullptr) {
        return;
    }
    // Three states side by side: normal, hot, pressed; the double-size file above 100 %.
    const int frame = dpi ? 2 * kIconSize : kIconSize;
    // Pressed is tested first because a pressed region is normally hot as well. With DPI scaling a
    // frame is 32 pixels wide, so the pressed picture starts at 2 * 32 = 64.
    const int state = (region.state & kPressed) != 0 ? 2 : (region.state & kHot) != 0 ? 1 : 0;
    Gdiplus::Graphics graphics(hDC);
    graphics.DrawImage(image, Gdiplus::Rect(rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top), state * frame, 0,
                       frame, frame, Gdiplus::UnitPixel);
}

void DAsset::DoEvent(TEventUI& event) {
    // While the mouse is disabled, mouse events go straight to the base class and change no
    // region's state.
    if (!IsMouseEnabled() && event.Type > UIEVENT__MOUSEBEGIN && event.Type < UIEVENT__MOUSEEND) {
        CContainerUI::DoEvent(event);
        return;
    }
    switch (event.Type) {
    // Returns without calling the base class, so nothing there can replace the cursor set here.
    case UIEVENT_SETCURSOR: {
        const bool hot = std::any_of(std::begin(m_regions), std::end(m_regions),
                                     [](const Region& r) { return (r.state & kHot) != 0; });
        ::SetCursor(::LoadCursorW(nullptr, hot ? IDC_HAND : IDC_ARROW));
        return;
    }
    // A press only marks the region; the action waits for the release in OnButtonUp.
    case UIEVENT_BUTTONDOWN:
        for (Region& region : m_regions) {
            if (::PtInRect(&region.rc, event.ptMouse)) {
                region.state |= kPressed;
                Invalidate();
                break;
            }
        }
        break;
    case UIEVENT_BUTTONUP:
        OnButtonUp(event.ptMouse);
        break;
    case UIEVENT_MOUSEMOVE:
        OnMouseMove(event.ptMouse);
        break;
    case UIEVENT_MOUSELEAVE:
        // A point outside the client area stands for the pointer having left, so the same code
        // that handles a move drops the hot states and hides the tooltip.
        OnMouseMove(POINT{-1, -1});
        break;
    default:
        break;
    }
    CContainerUI::DoEvent(event);
}

void DAsset::OnButtonUp(POINT pt) {
    // A click counts only when press and release fall on the same region; pressing one icon and
    // releasing on another does nothing.
    const auto releasedOn = [pt](const Region& region) {
        return (region.state & kPressed) != 0 && ::PtInRect(&region.rc, pt);
    };
    // All three answers are taken before the loop below clears the pressed bits; after it, no
    // release would count as a click.
    const bool withdrawHelp = releasedOn(m_regions[0]);
    const bool usageHelp = releasedOn(m_regions[1]);
    const bool transfer = releasedOn(m_regions[2]);
    for (Region& region : m_regions) {
        region.state &= ~kPressed;
    }
    Invalidate();
    if (withdrawHelp) {
        OpenHelpPage(kWithdrawHelpPage);
    } else if (usageHelp) {
        OpenHelpPage(kUsageRatioHelpPage);
    } else if (transfer) {
        // Takes the highlight off before the dialog opens, rather than leaving it until the next
        // mouse move over the panel.
        m_regions[2].state &= ~kHot;
        MonitorLog::GetInstance()->RecordEventInfo(233, L"CTP.fund.fundTransfer");
        CDlgBankTransfer::Open();
    }
}

void DAsset::OpenHelpPage(const wchar_t* page) const {
    const std::wstring host = CCommonConfig::GetHelpLinkHost();
    // Without a configured host there is no address to build, and the click opens nothing.
    if (!host.empty()) {
        OpenUrlInBrowser::OpenQSInBrowser(CString((host + page).c_str()));
    }
}

void DAsset::OnMouseMove(POINT pt) {
    bool changed = false;
    for (Region& region : m_regions) {
        // Only the hot bit changes here. A pressed region keeps its pressed bit when the pointer
        // slides off, so coming back and releasing still counts as a click.
        const UINT state = ::PtInRect(&region.rc, pt) ? region.state | kHot : region.state & ~kHot;
        changed = changed || state != region.state;
        region.state = state;
    }
    const bool onHelp = (m_regions[0].state & kHot) != 0 || (m_regions[1].state & kHot) != 0;
    // Called on every move, not just on a change, so that the tooltip follows the pointer across
    // an icon.
    ShowHelpTooltip(onHelp);
    if (changed) {
        Invalidate();
    }
}

void DAsset::ShowHelpTooltip(bool show) {
    if (m_hTooltip == nullptr) {
        // The tooltip window is made on first showing; a request to hide one that does not exist
        // yet creates nothing.
        if (!show) {
            return;
        }
        m_hTooltip = ::CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                                       CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, Window(), nullptr,
                                       nullptr, nullptr);
        // The handle stays null after a failed creation, so the next showing tries again.
        if (m_hTooltip == nullptr) {
            return;
        }
        m_toolInfo.cbSize = sizeof(m_toolInfo);
        // A tracking tooltip appears and goes only by TTM_TRACKACTIVATE, and TTF_ABSOLUTE puts it
        // exactly where TTM_TRACKPOSITION says. TTF_IDISHWND makes uId a window handle, which is
        // why it is filled with the window below.
        m_toolInfo.uFlags = TTF_IDISHWND | TTF_TRACK | TTF_ABSOLUTE;
        m_toolInfo.hwnd = Window();
        m_toolInfo.uId = reinterpret_cast<UINT_PTR>(Window());
        m_toolInfo.lpszText = const_cast<wchar_t*>(L"提示");
        m_toolInfo.rect = m_rcItem;
        ::SendMessageW(m_hTooltip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&m_toolInfo));
        ::SendMessageW(m_hTooltip, TTM_SETMAXTIPWIDTH, 0, 100);
    }
    if (show) {
        // Screen coordinates, as the tracking position needs them. The tip goes right of and below
        // the pointer: a cursor at (300, 200) puts it at (312, 216).
        POINT cursor{};
        ::GetCursorPos(&cursor);
        m_toolInfo.rect = m_rcItem;
        ::SendMessageW(m_hTooltip, TTM_SETTOOLINFOW, 0, reinterpret_cast<LPARAM>(&m_toolInfo));
        ::SendMessageW(m_hTooltip, TTM_TRACKPOSITION, 0, MAKELPARAM(cursor.x + 12, cursor.y + 16));
    }
    ::SendMessageW(m_hTooltip, TTM_TRACKACTIVATE, show ? TRUE : FALSE, reinterpret_cast<LPARAM>(&m_toolInfo));
}
