#pragma once

#include "CMenuPopupWnd.h"
#include "CNrvDialog.h"
#include "tagMenuQuoteListParam.h"

// The positions list's menus: the row menu (DLG_POSITION_MENU, 109) and the header menu
// (DLG_POSITION_LIST_MENU, 112). SetParam opens the menu at the record's point with the record's entries; the row
// menu adds the terminal's own: 反手 (对手价, 超价, 市价), 新建条件单, 新建止盈止损, 查看行情 and 挂单全撤. The
// chosen entry goes to the record's item callback. The dialog's own window stays hidden; it owns the menu.
class CDlgPositionMenu : public CNrvDialog {
public:
    CDlgPositionMenu(bool bRowMenu, CWnd* pParentWnd);
    ~CDlgPositionMenu() override;

    // Takes a CPackager<tagMenuQuoteListParam> and shows the menu; any other box is refused.
    BOOL SetParam(IUnknown* pParam) override;

    // The entries of the menu for a record.
    std::vector<MenuEntry> BuildEntries(const tagMenuQuoteListParam& param) const;

protected:
    void OnOK() override;
    void OnCancel() override;

private:
    void CloseMenu();

    bool m_bRowMenu;
    CMenuPopupWnd* m_pMenu = nullptr;
    int m_nMenuSerial = 0;
};
