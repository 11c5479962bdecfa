#pragma once

#include "DListEx.h"

#include <utility>
#include <vector>

// A virtual list of the tests: rows of 20 pixels with one label that shows the index, and a record of what the
// list asked of it.
class TestVirtualList : public DListEx {
public:
    int GetItemCount() override { return count; }
    CControlUI* CreateItem() override;
    void AfterCreateItem(CControlUI* pItem) override { afterCreate.push_back(pItem); }
    void UpdateItem(CControlUI* pItem, int nIndex) override;
    void OnItemClick(int nIndex) override;
    void OnItemDoubleClick(int nIndex) override { doubleClicks.push_back(nIndex); }
    void OnItemRightClick(int nIndex) override { rightClicks.push_back(nIndex); }

    // The label of the row control that shows the index, or null when none does.
    CControlUI* RowShowing(int index) const;

    int count = 1000;
    int created = 0;
    std::vector<CControlUI*> afterCreate;
    std::vector<std::pair<CControlUI*, int>> updates;
    std::vector<int> clicks;
    std::vector<int> doubleClicks;
    std::vector<int> rightClicks;
};
