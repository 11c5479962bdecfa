/*
 * Declares a container that tracks a selected child by index, adjusting it as children come and
 * go.
 */
#pragma once

#include "CContainerUI.h"

// Shows one of its children at a time, over the whole layout.
class CTabLayoutUI : public CContainerUI {
public:
    LPCTSTR GetClass() const override;
    LPVOID GetInterface(LPCTSTR pstrName) override;

    bool AddAt(CControlUI* pControl, int iIndex) override;
    bool RemoveAt(int iIndex, bool bDoNotDestroy = false) override;
    void RemoveAll() override;
    int GetCurSel() const { return m_iCurSel; }
    virtual bool SelectItem(int iIndex, bool bTriggerEvent = true);
    bool SelectItem(CControlUI* pControl, bool bTriggerEvent = true);

    void SetPos(RECT rc, bool bNeedInvalidate = true) override;
    void SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) override;

private:
    // Index of the selected child, or -1 for none; it must follow each insertion and removal.
    int m_iCurSel = -1;
};
