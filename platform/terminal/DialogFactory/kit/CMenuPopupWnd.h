#pragma once

#include "DialogSkin.h"
#include "tagMenuQuoteListParam.h"

#include <afxwin.h>

#include <functional>
#include <vector>

// One entry as the terminal's menus show it.
struct MenuEntry {
    CString text;   // what the row shows
    CString hint;   // right-aligned, greyed ("双击")
    CString report; // what the menu's owner is told when the entry is chosen
    bool separator = false;
    bool enabled = true;
    bool checked = false;
    bool submenu = false; // a ",>" entry: it opens its children; without children it is chosen itself
    std::vector<MenuEntry> children;
};

// The terminal's popup menu: a skinned list of entries with separators, hints, ticks and submenus that open to
// the right under the mouse. The root popup takes the activation and closes when it loses it, on Esc or when an
// entry is chosen; submenus never take the activation. Keys: up, down, right (open), left (back), Enter, Esc.
// The windows delete themselves; the owner hears of a choice only after the menu is gone.
class CMenuPopupWnd : public CWnd {
public:
    using Chosen = std::function<void(const CString& report)>;
    using Closed = std::function<void()>;

    // Opens a menu at the screen point (moved to stay on the monitor), named for its window text. closed runs
    // once when the menu is gone, after chosen when an entry was chosen.
    static CMenuPopupWnd* Open(const std::vector<MenuEntry>& entries, CPoint screen, HWND owner, const CString& name,
                               Chosen chosen, Closed closed);
    // The entries of a list's menu record: "a,[b]" shows a with the hint b, "a,>" is a submenu, children report
    // "parent,child".
    static std::vector<MenuEntry> FromQuoteList(const std::vector<tagMenuQuoteListItem>& items,
                                                const CString& parentReport = CString());

    // Closes the whole menu without a choice.
    void CloseMenu();

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void PostNcDestroy() override;

private:
    CMenuPopupWnd(const std::vector<MenuEntry>& entries, CMenuPopupWnd* root, const DialogSkin& skin, int scale);

    int GetEntryTop(int index) const;
    int GetEntryHeight(int index) const;
    bool CreatePopup(CPoint screen, HWND owner, const CString& name, int alignRightOf);
    CSize Measure() const;
    void Paint(CDC& dc) const;
    int HitTest(CPoint point) const;
    void SetHot(int index);
    void OpenSubmenu(int index, bool selectFirst);
    void CloseSubmenu();
    void Choose(int index);
    void MoveHot(int delta);
    CMenuPopupWnd* Deepest();
    void OnKey(UINT key);
    int ScaleValue(int value) const { return MulDiv(value, m_nScale, 100); }

    std::vector<MenuEntry> m_entries;
    CMenuPopupWnd* m_pRoot;
    CMenuPopupWnd* m_pSubmenu = nullptr;
    CMenuPopupWnd* m_pParentMenu = nullptr;
    int m_nSubIndex = -1;
    DialogSkin m_skin;
    int m_nScale;
    int m_nHot = -1;
    bool m_bTracking = false;
    // Root only.
    Chosen m_chosen;
    Closed m_closed;
    CString m_strPending;
    bool m_bHasPending = false;
    bool m_bClosing = false;
};
