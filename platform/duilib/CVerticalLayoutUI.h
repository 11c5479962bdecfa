#pragma once

#include "CLinearLayoutUI.h"

// Stacks its children top to bottom; childalign places the narrower ones: left, center or right.
//
// With a separator height ("sepheight"), a strip of that height along the bottom edge is the layout's own: the
// children keep above it, and dragging it changes the layout's fixed height (between its minimum and maximum) and
// lays the parent out at once. Letting go sends "dragfinish", when the layout has its new height already.
class CVerticalLayoutUI : public CLinearLayoutUI {
public:
    CVerticalLayoutUI();

    LPCTSTR GetClass() const override;
    LPVOID GetInterface(LPCTSTR pstrName) override;
    UINT GetControlFlags() const override;
    void SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) override;
    void DoEvent(TEventUI& event) override;

    // 0 for none; a negative height is taken as 0.
    void SetSepHeight(int iHeight);
    int GetSepHeight() const { return m_iSepHeight; }

protected:
    RECT GetChildArea() const override;

private:
    RECT GetSepRect() const;
    void DragTo(int height);

    int m_iSepHeight = 0;
    bool m_bDragging = false;
    int m_nDragStartY = 0;
    int m_nDragStartHeight = 0;
};
