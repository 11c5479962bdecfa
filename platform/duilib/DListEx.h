#pragma once

#include "CContainerUI.h"

#include <vector>

// A virtual list of rows. It holds row controls only for the rows that fit on screen (plus the ones partly shown):
// the subclass makes them (CreateItem), and the list hands each one whatever index scrolls into its place to be
// filled (UpdateItem), so a list of any length costs as many controls as its height holds. Every row is as high as
// the first row control's fixed height. A click, a double-click and a right-click on a row reach the hooks with the
// row's index. The list scrolls by rows: wheel, arrow and page keys, its vertical scroll bar.
class DListEx : public CContainerUI {
public:
    LPCTSTR GetClass() const override;
    LPVOID GetInterface(LPCTSTR pstrName) override;

    virtual int GetItemCount() = 0;
    // A new row control; the list adds it to itself (a row the subclass has added already stays where it is).
    virtual CControlUI* CreateItem() = 0;
    // Right after a new row control has joined the list.
    virtual void AfterCreateItem(CControlUI* pItem);
    // Fills a row control for the index it shows from now on.
    virtual void UpdateItem(CControlUI* pItem, int nIndex) = 0;
    // The base sends the notification "itemclick" with wParam = the index.
    virtual void OnItemClick(int nIndex);
    virtual void OnItemDoubleClick(int nIndex);
    virtual void OnItemRightClick(int nIndex);

    // The count or the data changed: the rows on screen are filled again, at once when the list has its place.
    void InvalidateList();
    // The index that a row control (or a control inside one) shows now; -1 for none.
    int GetIndexOfItem(CControlUI* pControl) const;
    int GetRowHeight() const { return m_rowHeight; }

    // The base step of a subclass's DoInit: the first filling of the list.
    void DoInit() override;
    void SetManager(CPaintManagerUI* pManager, CControlUI* pParent, bool bInit = true) override;
    void SetPos(RECT rc, bool bNeedInvalidate = true) override;
    void DoEvent(TEventUI& event) override;
    void SetScrollPos(SIZE szPos) override;
    void LineUp() override;
    void LineDown() override;

private:
    void AddRow();
    void PlaceRows();
    int ScrollTop() const;

    // The index each row control shows, in the order of the controls; -1 for none.
    std::vector<int> m_shown;
    int m_rowHeight = 0;
    bool m_refillAll = false;
};
