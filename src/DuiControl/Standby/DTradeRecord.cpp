/*
 * Lays out, scrolls and paints rows whose text lives in one static list. The static functions
 * change only that text and repaint nothing, so a change needs OnMessageAdded or RecalcLayout
 * afterwards. RecalcLayout measures the text, decides which bars take room and pulls the positions
 * back into range. Keys, wheel and SetScrollPos then move within the ranges of the last layout,
 * and PaintMessages subtracts the positions from m_rcText to place the rows.
 */
#include "DTradeRecord.h"

#include "CPaintManagerUI.h"
#include "CPaletteAccess.h"
#include "CRenderEngine.h"
#include "CScrollBarUI.h"

#include <algorithm>
#include <regex>
#include <string>

namespace {

// Raw pixels that do not pass through Scaled, so one key press moves less than a row of the
// default height of 22.
constexpr int kKeyStep = 15;

// The repeat filter of AddMessage, for the whole process.
int g_lastId = -1;
CString g_lastKey;

// position is the caller's own field and is corrected here: a list that shrinks from range 100 to
// 40 while at 70 ends at 40, and one that fits goes back to 0. Without a bar the position is left
// as it was.
void ShowBar(CScrollBarUI* bar, int range, int& position) {
    if (bar == nullptr) {
        return;
    }
    if (range >= 1) {
        position = std::clamp(position, 0, range);
        bar->SetScrollRange(range);
        bar->SetScrollPos(position);
        bar->SetLineSize(1);
        bar->SetVisible(true);
        return;
    }
    position = 0;
    bar->SetScrollRange(0);
    bar->SetScrollPos(0);
    if (bar->IsVisible()) {
        bar->SetVisible(false);
    }
}

} // namespace

// Created on first use and never deleted, so the list stays usable for code that runs while other
// statics are destroyed at process exit.
std::vector<CString>& DTradeRecord::GetMessages() {
    static std::vector<CString>* messages = new std::vector<CString>;
    return *messages;
}

void DTradeRecord::AddMessage(const CString& text, bool asNewLine, const CString& key, int id) {
    // A dropped call does not update the filter, so later calls are compared with the last
    // accepted one: after id 7 with key A, id 7 with key B is dropped, and id 7 with key A passes
    // again.
    if (id == g_lastId && key != g_lastKey) {
        return;
    }
    g_lastId = id;
    g_lastKey = key;
    std::vector<CString>& messages = GetMessages();
    if (asNewLine || messages.empty()) {
        messages.push_back(text);
    } else {
        messages.back() = text + messages.back();
    }
}

void DTradeRecord::ClearMessages() {
    // Swapping with a temporary also frees the list's memory, which clear() would keep. The repeat
    // filter is not reset, so a call it would have dropped before the clearing is still dropped
    // after it.
    std::vector<CString>().swap(GetMessages());
}

void DTradeRecord::ReplaceInMessages(const CString& oldText, const CString& newText) {
    for (CString& message : GetMessages()) {
        // The replacement works on the raw markup, so oldText can also match inside a tag. Row
        // widths may change, which the bars notice only at the next RecalcLayout.
        message.Replace(oldText, newText);
    }
}

LPCTSTR DTradeRecord::GetClass() const {
    return L"tradeRecord";
}

void DTradeRecord::SetEmptyText(const CString& text) {
    m_strEmptyText = text;
    Invalidate();
}

void DTradeRecord::SetEmptyTextColor(DWORD colour) {
    m_dwEmptyTextColor = colour;
    Invalidate();
}

int DTradeRecord::Scaled(int value) const {
    return m_pManager != nullptr ? m_pManager->ScaleValue(value) : value;
}

// The sizes are scaled in place, so a second run would scale them again and shift the font index
// once more. A line height set before this call is taken as unscaled, one set later as final
// pixels.
void DTradeRecord::DoInit() {
    EnableScrollBar(true, true);
    m_nLineHeight = Scaled(m_nLineHeight);
    m_nLeftInset = Scaled(m_nLeftInset);
    m_nTopInset = Scaled(m_nTopInset);
    m_nRightInset = Scaled(m_nRightInset);
    m_nBarThickness = Scaled(m_nBarThickness);
    if (m_pManager != nullptr && m_pManager->IsUseDPIScale()) {
        m_iFont += 2000;
    }
}

void DTradeRecord::OnMessageAdded(bool keepView) {
    if (keepView && m_nVPos > 0) {
        // A new row enters at the top and pushes the others down by one line, so the position
        // follows: 44 becomes 66 at a line height of 22. This counts on exactly one added row per
        // call. At position 0 nothing is shifted and the new row comes into view.
        m_nVPos += m_nLineHeight;
    }
    RecalcLayout();
}

int DTradeRecord::MeasureMessage(const CString& text) {
    if (m_pManager == nullptr) {
        return 0;
    }
    // The shortest match from "<" to ">" is removed, so "<b>Buy</b> 2" is measured as "Buy 2"; a
    // greedy pattern would swallow the text between the tags. The expression is static because
    // compiling it for each message would be costly.
    static const std::wregex tags(L"<.+?>", std::regex::ECMAScript);
    const std::wstring plain = std::regex_replace(std::wstring(text.GetString()), tags, L"");
    return CRenderEngine::GetTextSize(m_pManager->GetPaintDC(), m_pManager, plain.c_str(), m_iFont, DT_SINGLELINE).cx;
}

// Measures the whole list on each call, and RecalcLayout calls it each time, so the cost of a
// layout grows with the number of messages.
int DTradeRecord::GetWidestMessage() {
    int widest = 0;
    for (const CString& message : GetMessages()) {
        widest = std::max(widest, MeasureMessage(message));
    }
    return widest;
}

void DTradeRecord::SetPos(RECT rc, bool bNeedInvalidate) {
    CContainerUI::SetPos(rc, bNeedInvalidate);
    // Must follow the base call, which sets the m_rcItem that the layout starts from.
    RecalcLayout();
}

void DTradeRecord::RecalcLayout() {
    RECT area = m_rcItem;
    area.left = std::min<LONG>(area.left + m_nLeftInset, area.right);
    area.top = std::min<LONG>(area.top + m_nTopInset, area.bottom);
    const int contentWidth = GetWidestMessage() + m_nRightInset;
    const int contentHeight = static_cast<int>(GetMessages().size()) * m_nLineHeight;
    // Both helpers read area by reference, so after an edge has moved they give the reduced size;
    // the second test in each branch below depends on that.
    const auto width = [&area] { return static_cast<int>(area.right - area.left); };
    const auto height = [&area] { return static_cast<int>(area.bottom - area.top); };
    // One bar takes room and can thereby make the other necessary. With a text area of 284 by 190,
    // bars of 12, content 280 wide and 9 rows of 22 (198), the width fits at first but the height
    // does not. The vertical bar leaves 272, which is now too narrow, so the horizontal bar comes
    // too and the height drops to 178. The ranges become 20 and 8.
    if (contentWidth > width()) {
        area.bottom -= m_nBarThickness;
        if (contentHeight > height()) {
            area.right -= m_nBarThickness;
        }
    } else if (contentHeight > height()) {
        area.right -= m_nBarThickness;
        if (contentWidth > width()) {
            area.bottom -= m_nBarThickness;
        }
    }
    // In a very small control the insets and bars can push the edges past each other; the area
    // then collapses to zero size instead of a negative one.
    area.right = std::max(area.right, area.left);
    area.bottom = std::max(area.bottom, area.top);
    m_rcText = area;
    if (m_pVerticalScrollBar != nullptr) {
        // The bar ends where the text area ends, and the horizontal one stops at area.right, so
        // with both shown a square stays free in the corner, which PaintMessages fills.
        m_pVerticalScrollBar->SetPos(RECT{m_rcItem.right - m_nBarThickness, m_rcItem.top, m_rcItem.right, area.bottom},
                                     false);
    }
    if (m_pHorizontalScrollBar != nullptr) {
        m_pHorizontalScrollBar->SetPos(
            RECT{m_rcItem.left, m_rcItem.bottom - m_nBarThickness, area.right, m_rcItem.bottom}, false);
    }
    m_nVRange = contentHeight - height();
    ShowBar(m_pVerticalScrollBar, m_nVRange, m_nVPos);
    // Content that fits gives a negative range. It has to be raised to 0 because std::clamp in
    // SetScrollPos requires an upper bound that is not below the lower one.
    m_nVRange = std::max(0, m_nVRange);
    m_nHRange = contentWidth - width();
    ShowBar(m_pHorizontalScrollBar, m_nHRange, m_nHPos);
    m_nHRange = std::max(0, m_nHRange);
    Invalidate();
}

void DTradeRecord::SyncScrollBar() {
    if (m_pVerticalScrollBar == nullptr) {
        return;
    }
    m_pVerticalScrollBar->SetScrollRange(m_nVRange);
    m_pVerticalScrollBar->SetScrollPos(m_nVPos);
    m_pVerticalScrollBar->SetLineSize(1);
    m_pVerticalScrollBar->SetVisible(true);
}

void DTradeRecord::ScrollByKey(UINT key, int lines) {
    if (key == VK_UP) {
        m_nVPos = std::max(0, m_nVPos - kKeyStep * lines);
    } else if (key == VK_DOWN) {
        // Stops at the end of the range: from 20 with a range of 40, two lines would reach 50 and
        // give 40. With nothing to scroll the range is 0 and the view stays put.
        m_nVPos = std::min(m_nVRange, m_nVPos + kKeyStep * lines);
    } else {
        return;
    }
    if (m_pVerticalScrollBar != nullptr) {
        m_pVerticalScrollBar->SetScrollPos(m_nVPos);
    }
    Invalidate();
}

void DTradeRecord::ScrollByWheel(int count) {
    if (count <= 0) {
        ScrollByKey(VK_DOWN, -count);
    } else {
        ScrollByKey(VK_UP, count);
    }
}

void DTradeRecord::SetScrollPos(SIZE szPos) {
    // An axis whose bar is hidden ignores the request, since the layout has set its position to 0
    // and its content fits.
    if (m_pVerticalScrollBar != nullptr && m_pVerticalScrollBar->IsVisible()) {
        m_nVPos = std::clamp<int>(szPos.cy, 0, m_nVRange);
        m_pVerticalScrollBar->SetScrollPos(m_nVPos);
    }
    if (m_pHorizontalScrollBar != nullptr && m_pHorizontalScrollBar->IsVisible()) {
        m_nHPos = std::clamp<int>(szPos.cx, 0, m_nHRange);
        m_pHorizontalScrollBar->SetScrollPos(m_nHPos);
    }
    Invalidate();
}

void DTradeRecord::DoEvent(TEventUI& event) {
    const bool mouse = event.Type > UIEVENT__MOUSEBEGIN && event.Type < UIEVENT__MOUSEEND;
    if (mouse && !IsMouseEnabled()) {
        // With the mouse disabled the event goes to the parent, so the list does not block mouse
        // input meant for what lies around it.
        if (m_pParent != nullptr) {
            m_pParent->DoEvent(event);
        } else {
            CContainerUI::DoEvent(event);
        }
        return;
    }
    if (event.Type == UIEVENT_KEYDOWN && IsKeyboardEnabled()) {
        ScrollByKey(event.chKey, 1);
        return;
    }
    if (event.Type == UIEVENT_SCROLLWHEEL && IsEnabled()) {
        // Each wheel event counts as one line, thus 15 pixels, and ends here without reaching the
        // base class.
        ScrollByWheel(LOWORD(event.wParam) == SB_LINEDOWN ? -1 : 1);
        return;
    }
    CContainerUI::DoEvent(event);
}

void DTradeRecord::PaintText(HDC hDC) {
    if (m_pManager == nullptr) {
        return;
    }
    if (!GetMessages().empty()) {
        PaintMessages(hDC);
    } else if (!m_strEmptyText.IsEmpty()) {
        PaintEmptyState(hDC);
    }
}

void DTradeRecord::PaintMessages(HDC hDC) {
    const std::vector<CString>& messages = GetMessages();
    const int saved = SaveDC(hDC);
    IntersectClipRect(hDC, m_rcText.left, m_rcText.top, m_rcText.right, m_rcText.bottom);
    // The left and top edges move with the scroll positions, while the right edge stays at the
    // view's edge less the inset.
    RECT line{m_rcText.left - m_nHPos, m_rcText.top - m_nVPos, m_rcText.right - m_nRightInset, 0};
    // The list is stored oldest first, so walking it backwards puts the newest message in the top
    // row.
    for (auto message = messages.rbegin(); message != messages.rend(); ++message) {
        line.bottom = line.top + m_nLineHeight;
        // Rows wholly outside the area are skipped, which also saves measuring them. A row that is
        // partly visible is drawn in full and cut by the clip region.
        if (line.bottom > m_rcText.top && line.top < m_rcText.bottom) {
            RECT rc = line;
            // Scrolled left, the line is as wide as its text, so that the text moves with the view.
            rc.right = std::max<LONG>(rc.right, rc.left + MeasureMessage(*message));
            int links = 0;
            CRenderEngine::DrawHtmlText(hDC, m_pManager, rc, message->GetString(), 0xFF000000, nullptr, nullptr, links,
                                        m_iFont, DT_SINGLELINE | DT_VCENTER);
        }
        line.top = line.bottom;
    }
    // The clip has to be lifted before the corner is filled, because the corner lies outside
    // m_rcText and would be cut away.
    RestoreDC(hDC, saved);
    const bool vertical = m_pVerticalScrollBar != nullptr && m_pVerticalScrollBar->IsVisible();
    const bool horizontal = m_pHorizontalScrollBar != nullptr && m_pHorizontalScrollBar->IsVisible();
    if (vertical && horizontal) {
        const RECT corner{m_rcItem.right - m_nBarThickness, m_rcItem.bottom - m_nBarThickness, m_rcItem.right,
                          m_rcItem.bottom};
        CRenderEngine::DrawColor(hDC, corner, GetAdjustColor(m_pVerticalScrollBar->GetBkColor()));
    }
}

void DTradeRecord::PaintEmptyState(HDC hDC) {
    const int imageSize = Scaled(16);
    const SIZE text = CRenderEngine::GetTextSize(hDC, m_pManager, m_strEmptyText, m_iFont, DT_SINGLELINE | DT_VCENTER);
    const int groupWidth = imageSize + Scaled(4) + text.cx;
    // Icon, gap and text are centred as one group: in a width of 300 with a text of 100, the group
    // of 16 + 4 + 100 starts at 90. A group wider than the control starts at its left edge, so the
    // beginning stays readable.
    const int left = m_rcItem.left + std::max(0, static_cast<int>(m_rcItem.right - m_rcItem.left - groupWidth) / 2);
    const int imageTop = m_rcItem.top + std::max(0, static_cast<int>(m_rcItem.bottom - m_rcItem.top - imageSize) / 2);
    if (Gdiplus::Image* image = CPaletteAccess::Image(L"Common.Remind")) {
        Gdiplus::Graphics graphics(hDC);
        // Side of the square taken from the image's top left corner. It is capped by the image's
        // own size below, so a smaller picture is not read beyond its edges, and is then stretched
        // to imageSize.
        const int source = m_pManager->IsUseDPIScale() ? 32 : 16;
        graphics.DrawImage(image, Gdiplus::Rect(left, imageTop, imageSize, imageSize), 0, 0,
                           std::min<int>(source, image->GetWidth()), std::min<int>(source, image->GetHeight()),
                           Gdiplus::UnitPixel);
    }
    RECT rc{left + Scaled(21), m_rcItem.top, m_rcItem.right, m_rcItem.bottom};
    CRenderEngine::DrawText(hDC, m_pManager, rc, m_strEmptyText, m_dwEmptyTextColor, m_iFont,
                            DT_SINGLELINE | DT_VCENTER);
}
