/*
 * Does the arithmetic of a list shown page by page, without touching a window. m_first is the top
 * item and m_selected a row within the page, so the two together name the selected item.
 * SetClientHeight has to run before Reset, which compares the count with the visible rows; Layout
 * then places the bar's rectangles that InBar and DragTo read.
 */
#include "SuggestListPaging.h"

#include <algorithm>

void SuggestListPaging::SetClientHeight(int height, int rowHeight) {
    // A height of 242 with rows of 30 gives 240 / 30 = 8 rows. A row height of 0 gives no rows,
    // and OnKey then does nothing.
    m_visibleRows = rowHeight > 0 ? std::max(0, (height - 2) / rowHeight) : 0;
}

void SuggestListPaging::Reset(int count, int clientHeight) {
    m_count = count;
    m_first = 0;
    m_selected = 0;
    m_nDragFirst = -1;
    m_bBarShown = count > m_visibleRows;
    // With 8 of 40 items visible and a height of 242 the thumb is 8 * 242 / 40 = 48 high. The
    // count cannot be 0 in the division, since a shown bar means it exceeds the visible rows.
    m_nThumbHeight = m_bBarShown ? std::max(kMinThumb, m_visibleRows * clientHeight / count) : 0;
}

void SuggestListPaging::SelectLast() {
    const int row = m_count - m_first - 1;
    // When the last item lies outside the page the selection stays where it is.
    if (row >= 0 && row < m_visibleRows) {
        m_selected = row;
    }
}

bool SuggestListPaging::OnKey(UINT key, int pageStep) {
    if (m_count == 0 || m_visibleRows <= 0) {
        return false;
    }
    const int first = m_first;
    const int selected = m_selected;
    switch (key) {
    case VK_PRIOR:
        if (m_first > 0) {
            m_first = std::max(0, m_first - pageStep);
        } else {
            m_selected = 0;
        }
        break;
    case VK_NEXT:
        if (m_first + m_visibleRows >= m_count) {
            SelectLast();
        } else {
            m_first += pageStep;
            // A step of 8 in 20 items can move from first 8, row 6 to first 16, where row 6 would
            // be item 22; the selection drops to row 3, item 19.
            if (SelectedIndex() >= m_count) {
                SelectLast();
            }
        }
        break;
    case VK_END:
        if (m_first + m_visibleRows < m_count) {
            // Goes to the start of the last partial page: 20 items in pages of 8 give 20 - 4 = 16.
            // The upper bound keeps the top item inside the list when the count divides evenly.
            m_first = std::min(m_count - 1, m_count - m_count % m_visibleRows);
        }
        SelectLast();
        break;
    case VK_HOME:
        m_first = 0;
        m_selected = 0;
        break;
    case VK_UP:
        if (m_selected > 0) {
            --m_selected;
        } else if (m_first > 0) {
            --m_first;
        }
        break;
    case VK_DOWN:
        if (SelectedIndex() == m_count - 1) {
            break;
        }
        if (m_selected < m_visibleRows - 1) {
            ++m_selected;
        } else {
            ++m_first;
        }
        break;
    default:
        break;
    }
    return first != m_first || selected != m_selected;
}

void SuggestListPaging::Layout(const RECT& track, int barWidth) {
    m_rcUpper = m_rcThumb = m_rcLower = RECT{};
    if (!m_bBarShown) {
        return;
    }
    const int height = track.bottom - track.top;
    int offset = static_cast<int>(static_cast<double>(m_first) * height / m_count);
    // The minimum thumb height can push the thumb past the end of the track, so the offset is
    // pulled back to fit.
    if (offset + m_nThumbHeight > height) {
        offset = height - m_nThumbHeight;
    }
    offset = std::max(0, offset);
    const int left = track.right - barWidth;
    m_rcUpper = RECT{left, track.top, track.right, track.top + offset};
    m_rcThumb = RECT{left, m_rcUpper.bottom, track.right, m_rcUpper.bottom + m_nThumbHeight};
    m_rcLower = RECT{left, m_rcThumb.bottom, track.right, track.bottom};
}

bool SuggestListPaging::InBar(POINT pt) const {
    return PtInRect(&m_rcUpper, pt) || PtInRect(&m_rcThumb, pt) || PtInRect(&m_rcLower, pt);
}

void SuggestListPaging::BeginDrag(int y) {
    // DragTo measures from this starting point rather than from the last move, so rounding does
    // not add up during a drag.
    m_nDragFirst = m_first;
    m_nDragY = y;
}

void SuggestListPaging::DragTo(int y) {
    const int span = m_rcLower.bottom - m_rcUpper.top;
    if (m_count <= m_visibleRows) {
        m_first = 0;
    } else {
        // A track squeezed to nothing moves nothing.
        const long long moved = span > 0 ? static_cast<long long>(y - m_nDragY) * m_count / span : 0;
        // With 40 items on a track of 240, dragging 24 pixels moves 24 * 40 / 240 = 4 rows. The
        // clamp keeps the last page full.
        m_first = static_cast<int>(std::clamp<long long>(m_nDragFirst + moved, 0, m_count - m_visibleRows));
    }
    m_selected = 0;
}

// Returns a row of the page, not an item index, and does not check that an item stands there.
int SuggestListPaging::RowAt(POINT pt, const RECT& client, int rowHeight, int barWidth) const {
    for (int row = 0; row < m_visibleRows; ++row) {
        const RECT rc{client.left + 1, client.top + row * rowHeight, client.right - barWidth,
                      client.top + (row + 1) * rowHeight};
        if (PtInRect(&rc, pt)) {
            return row;
        }
    }
    return -1;
}

int SuggestListPaging::HoverRowAt(POINT pt, const RECT& client, int rowHeight, int barWidth) const {
    // Hover is narrower than RowAt: the outer 7 pixels on either side give none.
    if (pt.x < client.left + 7 || pt.x >= client.right - 7) {
        return -1;
    }
    const int row = RowAt(pt, client, rowHeight, barWidth);
    return row <= 0 || row >= m_visibleRows ? -1 : row;
}
