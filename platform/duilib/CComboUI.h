#pragma once

#include "CContainerUI.h"
#include "IListOwnerUI.h"

class CComboWnd;

// A drop-down chooser. Its items (CListLabelElementUI) show in a popup list under it; the combo
// itself paints the selected item's text and an arrow. Selecting sends "itemselect" (wParam the
// new index, lParam the old one); opening sends "dropdown". The drop box's size (0 height: as
// high as its items, at most 10 rows) and attribute list (bordersize, bordercolor, bkcolor ...)
// are settable.
class CComboUI : public CContainerUI, public IListOwnerUI {
    friend class CComboWnd;

public:
    CComboUI();
    ~CComboUI() override;

    LPCTSTR GetClass() const override;
    LPVOID GetInterface(LPCTSTR pstrName) override;
    UINT GetControlFlags() const override;
    CDuiString GetText() const override;
    void SetEnabled(bool bEnable = true) override;
    bool Activate() override;

    bool Add(CControlUI* pControl) override;
    bool AddAt(CControlUI* pControl, int iIndex) override;
    bool Remove(CControlUI* pControl, bool bDoNotDestroy = false) override;
    bool RemoveAt(int iIndex, bool bDoNotDestroy = false) override;
    void RemoveAll() override;
    bool SetItemIndex(CControlUI* pControl, int iIndex) override;

    TListInfoUI* GetListInfo() override { return &m_ListInfo; }
    int GetCurSel() const override { return m_iCurSel; }
    bool SelectItem(int iIndex, bool bTakeFocus = false, bool bTriggerEvent = true) override;
    bool GetColumnRect(int, RECT&) const override { return false; }
    int GetColumnCount() const override { return 0; }

    CDuiString GetDropBoxAttributeList() const { return m_sDropBoxAttributes; }
    void SetDropBoxAttributeList(LPCTSTR pstrList);
    SIZE GetDropBoxSize() const { return m_szDropBox; }
    void SetDropBoxSize(SIZE szDropBox);
    bool IsDropped() const { return m_pWindow != nullptr; }
    void CloseDropDown();

    void SetTextColor(DWORD dwColor);
    void SetFont(int index);
    RECT GetTextPadding() const { return m_rcTextPadding; }
    void SetTextPadding(RECT rc);

    void SetPos(RECT rc, bool bNeedInvalidate = true) override;
    void DoEvent(TEventUI& event) override;
    void SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) override;
    CControlUI* FindControl(FINDCONTROLPROC Proc, LPVOID pData, UINT uFlags) override;
    void DoPaint(HDC hDC, const RECT& rcPaint) override;
    void PaintStatusImage(HDC hDC) override;
    void PaintText(HDC hDC) override;

private:
    void Reindex();
    DWORD GetPaintTextColor() const;

    CComboWnd* m_pWindow = nullptr;
    int m_iCurSel = -1;
    TListInfoUI m_ListInfo;
    CDuiString m_sDropBoxAttributes;
    SIZE m_szDropBox{0, 0};
    UINT m_uButtonState = 0;
    RECT m_rcTextPadding{6, 0, 22, 0};
    DWORD m_dwTextColor = 0;
    DWORD m_dwDisabledTextColor = 0;
    int m_iFont = -1;
    CDuiString m_sNormalImage;
    CDuiString m_sHotImage;
    CDuiString m_sPushedImage;
    CDuiString m_sFocusedImage;
    CDuiString m_sDisabledImage;
};
