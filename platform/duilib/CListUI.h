#pragma once

#include "CVerticalLayoutUI.h"
#include "IListOwnerUI.h"

class CListBodyUI;
class CListHeaderUI;

// A list: a header of column titles and a scrolling body of items (CListLabelElementUI,
// CListTextElementUI). The item methods (Add, GetItemAt, GetCount, RemoveAll ...) act on the
// body's items. Selecting sends "itemselect" (wParam the new index, lParam the old one); items
// send "itemclick" and "itemactivate". Up, Down, Home and End move the selection.
class CListUI : public CVerticalLayoutUI, public IListOwnerUI {
public:
    CListUI();

    LPCTSTR GetClass() const override;
    LPVOID GetInterface(LPCTSTR pstrName) override;
    UINT GetControlFlags() const override;

    CListHeaderUI* GetHeader() const { return m_pHeader; }
    CListBodyUI* GetList() const { return m_pList; }

    CControlUI* GetItemAt(int iIndex) const override;
    int GetItemIndex(CControlUI* pControl) const override;
    bool SetItemIndex(CControlUI* pControl, int iIndex) override;
    int GetCount() const override;
    bool Add(CControlUI* pControl) override;
    bool AddAt(CControlUI* pControl, int iIndex) override;
    bool Remove(CControlUI* pControl, bool bDoNotDestroy = false) override;
    bool RemoveAt(int iIndex, bool bDoNotDestroy = false) override;
    void RemoveAll() override;
    int FindSelectable(int iIndex, bool bForward = true) const override;

    TListInfoUI* GetListInfo() override { return &m_ListInfo; }
    int GetCurSel() const override { return m_iCurSel; }
    bool SelectItem(int iIndex, bool bTakeFocus = false, bool bTriggerEvent = true) override;
    bool GetColumnRect(int iIndex, RECT& rc) const override;
    int GetColumnCount() const override;
    void EnsureVisible(int iIndex);

    SIZE GetScrollPos() const override;
    SIZE GetScrollRange() const override;
    void SetScrollPos(SIZE szPos) override;
    void LineUp() override;
    void LineDown() override;
    void PageUp() override;
    void PageDown() override;
    void HomeUp() override;
    void EndDown() override;
    void LineLeft() override;
    void LineRight() override;
    void EnableScrollBar(bool bEnableVertical = true, bool bEnableHorizontal = false) override;
    CScrollBarUI* GetVerticalScrollBar() const override;
    CScrollBarUI* GetHorizontalScrollBar() const override;

    void SetPos(RECT rc, bool bNeedInvalidate = true) override;
    void DoEvent(TEventUI& event) override;
    void SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) override;

    // Moves the header with the body's horizontal scroll position.
    void RepositionHeader();

private:
    void Reindex(int from);

    CListHeaderUI* m_pHeader;
    CListBodyUI* m_pList;
    int m_iCurSel = -1;
    TListInfoUI m_ListInfo;
};
