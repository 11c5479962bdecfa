#pragma once

#include "CContainerUI.h"

// Lines its children up left to right: fixed widths as given, the rest of the width shared by
// the children without one; heights are fixed or fill the layout.
class CHorizontalLayoutUI : public CContainerUI {
public:
    LPCTSTR GetClass() const override;
    LPVOID GetInterface(LPCTSTR pstrName) override;
    UINT GetControlFlags() const override;
    void SetPos(RECT rc, bool bNeedInvalidate = true) override;
    void SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) override;

protected:
    // Vertical placement of children lower than the layout: DT_TOP, DT_VCENTER or DT_BOTTOM.
    UINT m_uChildVAlign = DT_TOP;
};
