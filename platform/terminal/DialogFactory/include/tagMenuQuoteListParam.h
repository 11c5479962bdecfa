#pragma once

#include "CStringT.h"

#include <functional>
#include <utility>
#include <vector>

// One entry of a terminal menu. A text ending in ",>" opens a submenu (its children, in order); a text
// "name,[hint]" shows the hint at the right. A chosen child is reported as the parent's text, "," and its text.
struct tagMenuQuoteListItem {
    CString strText;
    CString strText2;        // set by no builder
    int nValue = 0;          // set by no builder
    void* pData = nullptr;   // set by no builder
    int nValue2 = 0;         // set by no builder
    bool bEnable = true;     // false: shown greyed, cannot be chosen
    bool bCheck = false;     // shown with a tick
    bool bSeparator = false; // a separator line (empty text)
    bool bFlag4 = false;     // set by no builder
    bool bFlag5 = false;     // set by no builder
    bool bFlag6 = false;     // set by no builder
    bool bFlag7 = false;     // set by no builder
    CString strParentText;   // a submenu entry: the text of the entry it belongs to
    std::vector<tagMenuQuoteListItem> children;
};

// What a list hands to the terminal's menus (the popup menus of the DuiLib factory, the positions menu dialogs),
// boxed in a CPackager. Copies are deep; the callbacks are cloned.
struct tagMenuQuoteListParam {
    int nReserved = 0;
    int x = 0; // screen position of the menu's top-left corner
    int y = 0;
    CString strMenuName; // the menu's window text, e.g. "CONTEXT_MENU_HANG_ORDER"
    CString strText2;    // set by no builder
    bool bFlag = true;   // set by no builder
    int nValue1 = -1;    // the following five are set by no builder
    int nValue2 = -1;
    int nValue3 = 0;
    int nValue4 = 9;
    int nValue5 = 0;
    // Called with the chosen entry's report text and 0.
    std::function<void(CString, int)> itemCallback;
    std::function<void()> secondCallback; // set by no builder
    std::vector<tagMenuQuoteListItem> items;
    std::vector<std::pair<int, int>> pairs; // filled by no builder
};
