#pragma once

#include "UIDefine.h"

// How the items of a list or combo look; set through the owner's "item..." attributes.
struct TListInfoUI {
    int nFont = -1;
    UINT uTextStyle = DT_VCENTER | DT_SINGLELINE;
    RECT rcTextPadding{4, 0, 4, 0};
    DWORD dwTextColor = 0xFF000000;
    DWORD dwBkColor = 0;
    DWORD dwSelectedTextColor = 0xFF000000;
    DWORD dwSelectedBkColor = 0xFFC1E3FF;
    DWORD dwHotTextColor = 0xFF000000;
    DWORD dwHotBkColor = 0xFFE9F5FF;
    DWORD dwDisabledTextColor = 0xFFCCCCCC;
    DWORD dwDisabledBkColor = 0;
    DWORD dwLineColor = 0;
    bool bShowHtml = false;

    // Applies one "item..." attribute (itemfont, itemtextcolor, itemselectedbkcolor, ...);
    // false when the name is not one of them.
    bool SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue);
};

// The control that owns list items (a list or a combo): items ask it to select them and hand
// it the keys they do not use.
class IListOwnerUI {
public:
    virtual TListInfoUI* GetListInfo() = 0;
    virtual int GetCurSel() const = 0;
    virtual bool SelectItem(int iIndex, bool bTakeFocus = false, bool bTriggerEvent = true) = 0;
    virtual void DoEvent(TEventUI& event) = 0;
    // The horizontal extent of column iIndex, for items with several texts; false without columns.
    virtual bool GetColumnRect(int iIndex, RECT& rc) const = 0;
    virtual int GetColumnCount() const = 0;

protected:
    ~IListOwnerUI() = default;
};
