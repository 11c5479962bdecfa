#pragma once

#include "CContainerUI.h"

// Stacks its children top to bottom: fixed heights as given, the rest of the height shared by
// the children without one; widths are fixed or fill the layout.
class CVerticalLayoutUI : public CContainerUI {
public:
    LPCTSTR GetClass() const override;
    LPVOID GetInterface(LPCTSTR pstrName) override;
    UINT GetControlFlags() const override;
    void SetPos(RECT rc, bool bNeedInvalidate = true) override;
    void SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) override;

protected:
    // The least width of a child without a fixed width (a list's rows span all its columns).
    virtual int GetMinChildWidth() const { return 0; }

    // Horizontal placement of children narrower than the layout: DT_LEFT, DT_CENTER or DT_RIGHT.
    UINT m_uChildAlign = DT_LEFT;
};
