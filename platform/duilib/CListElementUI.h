#pragma once

#include "CControlUI.h"
#include "IListOwnerUI.h"

// The base of list and combo items: an index in its owner, a selected state and the owner's
// look. Double click or Return sends "itemactivate".
class CListElementUI : public CControlUI {
public:
    LPCTSTR GetClass() const override;
    LPVOID GetInterface(LPCTSTR pstrName) override;
    UINT GetControlFlags() const override;
    bool Activate() override;

    int GetIndex() const { return m_iIndex; }
    void SetIndex(int iIndex) { m_iIndex = iIndex; }
    IListOwnerUI* GetOwner() const { return m_pOwner; }
    void SetOwner(IListOwnerUI* pOwner) { m_pOwner = pOwner; }
    bool IsSelected() const { return m_bSelected; }
    virtual bool Select(bool bSelect = true);

    void SetVisible(bool bVisible = true) override;
    void DoEvent(TEventUI& event) override;
    void SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) override;

protected:
    void DrawItemBk(HDC hDC, const RECT& rcItem);
    DWORD GetItemTextColor() const;

    int m_iIndex = -1;
    bool m_bSelected = false;
    UINT m_uButtonState = 0;
    IListOwnerUI* m_pOwner = nullptr;
};
