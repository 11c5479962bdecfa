#pragma once

#include "SuggestListWindow.h"

#include <cstdint>
#include <set>

class DSmartKeyBoardDlg;

// The suggestion list of the standby keyboard: the older form of the code box's popup. Its search keeps to a set
// of markets and lists main and second-main contracts in turn, it marks them with badges of its own, pages by
// whole pages, draws at fixed pixel sizes in the terminal's older palette, and posts the chosen row to its dialog.
class DSuggestListWnd : public SuggestListWindow {
public:
    explicit DSuggestListWnd(DSmartKeyBoardDlg* pOwner);
    ~DSuggestListWnd() override;

    // The dialog's edit, whose window counts as inside the list for clicks.
    void SetEdit(CWnd* pEdit) { m_pEdit = pEdit; }
    // 0 and 2 list main and second-main contracts only and leave out continuous ones; any other style lists the
    // other contracts after them. 2 also takes the trade grid's colour for the hovered text.
    void SetStyle(int style) { m_nStyle = style; }
    void SetMarketFilter(const std::set<uint16_t>& markets) { m_markets = markets; }
    const std::set<uint16_t>& GetMarketFilter() const { return m_markets; }
    void ApplySkin();
    bool HasSelection() const { return m_paging.HasSelection(); }

    static constexpr int kRowHeight = 23;
    static constexpr int kBarWidth = 10;

protected:
    int Collect(const HotKeyService& wizard, const CString& upper, tagTradeStockName& out) override;
    bool HasOwner() const override;
    void HandOver(int cookie) override;
    int PageStep() const override { return m_paging.VisibleRows(); }
    RECT ScrollTrack(const CRect& client) const override { return client; }
    bool ClosesOnPressAt(CPoint point) override;
    void PaintRowDetails(CDC& dc, const RECT& row, const KeyboardItemInfo& item) override;
    void PaintOverRows(CDC& dc) override;
    void PaintThumb(CDC& dc) override;

private:
    struct BadgeColours {
        COLORREF main = RGB(255, 50, 50);
        COLORREF sub = RGB(253, 160, 58);
    };

    bool ListsMainsOnly() const { return m_nStyle == 0 || m_nStyle == 2; }

    DSmartKeyBoardDlg* m_pOwner;
    CWnd* m_pEdit = nullptr;
    int m_nStyle = 0;
    std::set<uint16_t> m_markets;
    BadgeColours m_badges;
};
