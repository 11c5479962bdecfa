#include "COptionTabUI.h"

#include "CAttributeParser.h"
#include "CPaintManagerUI.h"
#include "CTabLayoutUI.h"

LPCTSTR COptionTabUI::GetClass() const {
    return L"OptionTabUI";
}

LPVOID COptionTabUI::GetInterface(LPCTSTR pstrName) {
    if (pstrName != nullptr && wcscmp(pstrName, L"OptionTab") == 0) {
        return this;
    }
    return COptionUI::GetInterface(pstrName);
}

bool COptionTabUI::Activate() {
    if (!COptionUI::Activate()) {
        return false;
    }
    BindTriggerTabSel();
    return true;
}

void COptionTabUI::SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) {
    if (pstrName != nullptr && pstrValue != nullptr && wcscmp(pstrName, L"bindtabindex") == 0) {
        BindTabIndex(CAttributeParser::ParseInt(pstrValue));
    } else if (pstrName != nullptr && pstrValue != nullptr && wcscmp(pstrName, L"bindtablayoutname") == 0) {
        BindTabLayoutName(pstrValue);
    } else {
        COptionUI::SetAttribute(pstrName, pstrValue);
    }
}

bool COptionTabUI::BindTriggerTabSel(int index) {
    if (m_pManager == nullptr || m_sBindTabLayoutName.IsEmpty()) {
        return false;
    }
    CControlUI* found = m_pManager->FindControl(m_sBindTabLayoutName);
    auto* layout = found != nullptr ? static_cast<CTabLayoutUI*>(found->GetInterface(L"TabLayout")) : nullptr;
    if (layout == nullptr) {
        return false;
    }
    return layout->SelectItem(index < 0 ? m_nBindTabIndex : index);
}
