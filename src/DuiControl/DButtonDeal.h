#pragma once

#include "CButtonUI.h"

// The two-line order button of the trading window: the price an order would go out at, and the action.
class DButtonDeal : public CButtonUI {
public:
    explicit DButtonDeal(bool simulation);

    const CDuiString& GetText1() const { return m_text1; }
    const CDuiString& GetText2() const { return m_text2; }
    void SetText1(LPCTSTR text);
    void SetText2(LPCTSTR text);
    void SetDimmed(bool dimmed);

private:
    bool m_bSimulation;
    bool m_bDimmed = false;
    CDuiString m_text1;
    CDuiString m_text2;
};
