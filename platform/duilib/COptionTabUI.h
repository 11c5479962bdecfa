#pragma once

#include "COptionUI.h"

// An option that switches the page of a tab layout: attribute "bindtablayoutname" names the CTabLayoutUI,
// "bindtabindex" the page it shows. A click selects the option and then shows its page; code that selects the
// option itself calls BindTriggerTabSel to show the page.
class COptionTabUI : public COptionUI {
public:
    LPCTSTR GetClass() const override;
    LPVOID GetInterface(LPCTSTR pstrName) override;
    bool Activate() override;
    void SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) override;

    void BindTabIndex(int index) { m_nBindTabIndex = index; }
    int GetBindTabIndex() const { return m_nBindTabIndex; }
    void BindTabLayoutName(LPCTSTR name) { m_sBindTabLayoutName = name; }
    CDuiString GetBindTabLayoutName() const { return m_sBindTabLayoutName; }

    // Shows page index of the bound tab layout, or the option's own page when index is negative; false when
    // there is no such layout or page.
    bool BindTriggerTabSel(int index = -1);

private:
    int m_nBindTabIndex = -1;
    CDuiString m_sBindTabLayoutName;
};
