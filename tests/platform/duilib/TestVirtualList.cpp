#include "TestVirtualList.h"

#include "CHorizontalLayoutUI.h"
#include "CLabelUI.h"

#include <string>

CControlUI* TestVirtualList::CreateItem() {
    ++created;
    auto* row = new CHorizontalLayoutUI;
    row->SetFixedHeight(20);
    row->SetAttribute(L"bordersize", L"0,0,0,1");
    row->SetAttribute(L"bordercolor", L"0xFFDCE3EB");
    auto* label = new CLabelUI;
    label->SetName(L"text");
    row->Add(label);
    return row;
}

void TestVirtualList::UpdateItem(CControlUI* pItem, int nIndex) {
    updates.emplace_back(pItem, nIndex);
    static_cast<CContainerUI*>(pItem)->GetItemAt(0)->SetText(std::to_wstring(nIndex).c_str());
}

void TestVirtualList::OnItemClick(int nIndex) {
    clicks.push_back(nIndex);
    DListEx::OnItemClick(nIndex);
}

CControlUI* TestVirtualList::RowShowing(int index) const {
    for (int i = 0; i < GetCount(); ++i) {
        CControlUI* row = GetItemAt(i);
        if (row->IsVisible() && GetIndexOfItem(row) == index) {
            return static_cast<CContainerUI*>(row)->GetItemAt(0);
        }
    }
    return nullptr;
}
