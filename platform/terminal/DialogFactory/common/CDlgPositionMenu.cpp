/*
 * Builds a popup menu from a caller's record and reports the choice through that record's
 * callback. SetParam closes the menu still open, has BuildEntries turn the record into entries,
 * and opens a new one. The record's box is shared by two callbacks: one forwards the choice, the
 * other runs on closing, drops the reference and forgets the menu. A serial number tells the
 * closing callback whether its menu is still the current one.
 */
#include "CDlgPositionMenu.h"

#include "CPackager.h"
#include "TradeDialogCommonIds.h"

#include <cstddef>

CDlgPositionMenu::CDlgPositionMenu(bool bRowMenu, CWnd* pParentWnd)
    : CNrvDialog(bRowMenu ? IDD_POSITION_MENU : IDD_POSITION_LIST_MENU, pParentWnd), m_bRowMenu(bRowMenu) {}

CDlgPositionMenu::~CDlgPositionMenu() {
    CloseMenu();
}

void CDlgPositionMenu::OnOK() {}

void CDlgPositionMenu::OnCancel() {
    CloseMenu();
}

void CDlgPositionMenu::CloseMenu() {
    if (m_pMenu != nullptr) {
        // The pointer is cleared before the call, because closing may run the callback from
        // SetParam while the call is still under way.
        CMenuPopupWnd* menu = m_pMenu;
        m_pMenu = nullptr;
        menu->CloseMenu();
    }
}

std::vector<MenuEntry> CDlgPositionMenu::BuildEntries(const tagMenuQuoteListParam& param) const {
    if (!m_bRowMenu) {
        return CMenuPopupWnd::FromQuoteList(param.items);
    }
    tagMenuQuoteListItem separator;
    separator.bSeparator = true;
    // The list's entries, then the terminal's actions, then the list settings (with the separator before them).
    const std::vector<tagMenuQuoteListItem>& listed = param.items;
    size_t tailStart = listed.size();
    for (size_t i = 0; i < listed.size(); ++i) {
        if (listed[i].strText == L"列表设置,>") {
            // With the entries A, separator, 列表设置 the match is at 2 and tailStart becomes 1, so
            // the separator moves along with the settings. Without that entry tailStart stays at
            // the size and the tail is empty.
            tailStart = i > 0 && listed[i - 1].bSeparator ? i - 1 : i;
            break;
        }
    }
    std::vector<tagMenuQuoteListItem> items(listed.begin(), listed.begin() + static_cast<std::ptrdiff_t>(tailStart));
    tagMenuQuoteListItem backhand;
    backhand.strText = L"反手,>";
    for (const wchar_t* kind : {L"对手价", L"超价", L"市价"}) {
        tagMenuQuoteListItem child;
        child.strText = kind;
        child.strParentText = backhand.strText;
        backhand.children.push_back(child);
    }
    items.push_back(backhand);
    items.push_back(separator);
    for (const wchar_t* text : {L"新建条件单", L"新建止盈止损", L"查看行情", L"挂单全撤"}) {
        tagMenuQuoteListItem item;
        item.strText = text;
        items.push_back(item);
    }
    if (tailStart < listed.size()) {
        if (!listed[tailStart].bSeparator) {
            items.push_back(separator);
        }
        items.insert(items.end(), listed.begin() + static_cast<std::ptrdiff_t>(tailStart), listed.end());
    }
    return CMenuPopupWnd::FromQuoteList(items);
}

BOOL CDlgPositionMenu::SetParam(IUnknown* pParam) {
    auto* box = CPackager<tagMenuQuoteListParam>::FromUnknown(pParam);
    if (box == nullptr) {
        return FALSE;
    }
    // The reference is taken before the old menu closes, since that menu's callback may release
    // the same box.
    box->AddRef();
    CloseMenu();
    const tagMenuQuoteListParam& param = box->GetData();
    const int serial = ++m_nMenuSerial;
    // The menu keeps the box, and with it the item callback, until it has closed.
    m_pMenu = CMenuPopupWnd::Open(
        BuildEntries(param), CPoint(param.x, param.y), m_hWnd, param.strMenuName,
        [box](const CString& report) {
            if (box->GetData().itemCallback) {
                box->GetData().itemCallback(report, 0);
            }
        },
        [this, box, serial]() {
            box->Release();
            // A choice may already have opened the next menu.
            if (serial == m_nMenuSerial) {
                m_pMenu = nullptr;
            }
        });
    return TRUE;
}
