#pragma once

#include <windows.h>

// The page of a suggestion list: which results it shows (from first, visible rows of them), the selected row of
// the page, the keys that move them, the rows under the pointer and the scroll thumb that follows the page.
// Shared by the code box's popup and the standby keyboard's list, which differ only in how far a page key moves.
class SuggestListPaging {
public:
    // Rows that fit a client area of this height, with a one-pixel border above and below.
    void SetClientHeight(int height, int rowHeight);
    // A new result list: the top of it selected, the scroll bar shown when it is longer than the page, its thumb
    // in proportion to the client height, at least kMinThumb high.
    void Reset(int count, int clientHeight);

    int Count() const { return m_count; }
    int VisibleRows() const { return m_visibleRows; }
    int First() const { return m_first; }
    int Selected() const { return m_selected; }
    // The result of the selected row, whether or not it exists.
    int SelectedIndex() const { return m_first + m_selected; }
    bool HasSelection() const { return SelectedIndex() >= 0 && SelectedIndex() < m_count; }
    void SelectRow(int row) { m_selected = row; }

    // Navigation keys (Page Up and Down move by pageStep results). True when the page or its selection moved.
    // On a list without results or without rows keys do nothing.
    bool OnKey(UINT key, int pageStep);

    // The scroll bar in the right strip of track, barWidth wide: the thumb at the page's share of the track.
    bool IsBarShown() const { return m_bBarShown; }
    void Layout(const RECT& track, int barWidth);
    const RECT& UpperTrack() const { return m_rcUpper; }
    const RECT& Thumb() const { return m_rcThumb; }
    const RECT& LowerTrack() const { return m_rcLower; }
    bool InBar(POINT pt) const;

    // Dragging the thumb moves the page in proportion to the pointer's way along the track.
    void BeginDrag(int y);
    bool IsDragging() const { return m_nDragFirst >= 0; }
    void EndDrag() { m_nDragFirst = -1; }
    // Shows the page that the pointer at y drags to, its first row selected.
    void DragTo(int y);

    // The row of the page under the point: rows from the client's top, from one pixel in at the left to the bar's
    // width in from the right; -1 for none.
    int RowAt(POINT pt, const RECT& client, int rowHeight, int barWidth) const;
    // The row that shows the hover colour: none near the side edges, and none for the page's first row.
    int HoverRowAt(POINT pt, const RECT& client, int rowHeight, int barWidth) const;

    static constexpr int kMinThumb = 20;

private:
    void SelectLast();

    int m_count = 0;
    int m_visibleRows = 0;
    int m_first = 0;
    int m_selected = 0;
    bool m_bBarShown = false;
    int m_nThumbHeight = 0;
    RECT m_rcUpper{};
    RECT m_rcThumb{};
    RECT m_rcLower{};
    int m_nDragFirst = -1;
    int m_nDragY = 0;
};
