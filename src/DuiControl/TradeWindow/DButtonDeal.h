#pragma once

#include "CButtonUI.h"

// The two-line order button of the trading window: the price an order would go out at, and the action. A number
// on the first line is drawn in the paint manager's number font; a dimmed button still clicks but paints in its
// disabled colours.
class DButtonDeal : public CButtonUI {
public:
    enum Kind { KindBuy = 0, KindSell = 1, KindClose = 2 };

    explicit DButtonDeal(bool simulation);

    void DoEvent(TEventUI& event) override;
    void SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) override;
    void PaintBkColor(HDC hDC) override;
    void PaintText(HDC hDC) override;
    void PaintBorder(HDC hDC) override;

    const CDuiString& GetText1() const { return m_text1; }
    const CDuiString& GetText2() const { return m_text2; }
    // Both invalidate only when the text changes.
    void SetText1(LPCTSTR text);
    void SetText2(LPCTSTR text);
    // Sets the first line unless the text is one of the placeholders "锁仓状态" and "无持仓".
    void SetPriceText(LPCTSTR text);
    void SetDimmed(bool dimmed);
    // The lines as they are painted: the first as rich text with the number font around a number, the second with
    // the captions of simulated trading.
    CDuiString FirstLineText() const;
    CDuiString SecondLineText() const;

    int GetFont1() const { return m_font1; }
    int GetFont2() const { return m_font2; }
    // A skin font index; under DPI scaling the index of its scaled twin (+2000).
    void SetFont1(int index);
    void SetFont2(int index);
    int GetKind() const { return m_kind; }
    // A buy button's arrow points up, a sell button's down; a close button keeps its arrow.
    void SetKind(int kind);
    void SetShowArrow(bool show);
    void SetImageUp(LPCTSTR image);
    void SetImageDown(LPCTSTR image);
    RECT GetImageDest() const { return m_rcImageDest; }
    void SetImageDest(RECT rc);
    // The captions of an idle button of its kind.
    void Reset();

private:
    int DpiFont(int index) const;
    int DpiLength(int length) const;
    void StoreText(CDuiString& field, LPCTSTR text);

    bool m_bShowArrow = false;
    bool m_bSimulation;
    bool m_bArrowUp = true;
    bool m_bDimmed = false;
    CDuiString m_text1;
    CDuiString m_text2;
    CDuiString m_imageUp;
    CDuiString m_imageDown;
    RECT m_rcImageDest{};
    int m_font1 = -1;
    int m_font2 = -1;
    int m_kind = KindClose;
};
