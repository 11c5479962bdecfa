/*
 * Declares a control with a list of child controls, an inset, a gap setting and two optional
 * scroll bars. It overrides positioning, painting, events, attributes, manager hookup and lookup
 * from the base control, so that each can take the children into account. The child-list,
 * layout-setting and scrolling calls are virtual, and the state is protected, so a derived layout
 * can replace a step or work on the list directly.
 */
#pragma once

#include "CControlUI.h"

#include <vector>

// Only pointers to the scroll bar appear here, so a forward declaration is enough; code that calls
// into one needs its full header.
class CScrollBarUI;

// A control that holds others. It owns its children (unless auto-destroy is off) and offers
// vertical and horizontal scroll bars, which the layouts feed with the size they need.
class CContainerUI : public CControlUI {
public:
    CContainerUI();
    ~CContainerUI() override;

    LPCTSTR GetClass() const override;
    LPVOID GetInterface(LPCTSTR pstrName) override;

    virtual CControlUI* GetItemAt(int iIndex) const;
    virtual int GetItemIndex(CControlUI* pControl) const;
    virtual bool SetItemIndex(CControlUI* pControl, int iIndex);
    virtual int GetCount() const;
    virtual bool Add(CControlUI* pControl);
    virtual bool AddAt(CControlUI* pControl, int iIndex);
    virtual bool Remove(CControlUI* pControl, bool bDoNotDestroy = false);
    virtual bool RemoveAt(int iIndex, bool bDoNotDestroy = false);
    virtual void RemoveAll();

    void DoEvent(TEventUI& event) override;
    // Default arguments are chosen by the static type of the pointer, not by the override that
    // runs, so keep them equal to those in the base class.
    void SetVisible(bool bVisible = true) override;
    void SetInternVisible(bool bVisible = true) override;

    virtual RECT GetInset() const;
    virtual void SetInset(RECT rcInset);
    virtual int GetChildPadding() const;
    virtual void SetChildPadding(int iPadding);
    virtual bool IsAutoDestroy() const;
    virtual void SetAutoDestroy(bool bAuto);
    virtual bool IsMouseChildEnabled() const;
    virtual void SetMouseChildEnabled(bool bEnable = true);
    virtual int FindSelectable(int iIndex, bool bForward = true) const;

    void SetPos(RECT rc, bool bNeedInvalidate = true) override;
    void DoPaint(HDC hDC, const RECT& rcPaint) override;
    void SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) override;
    void SetManager(CPaintManagerUI* pManager, CControlUI* pParent, bool bInit = true) override;
    CControlUI* FindControl(FINDCONTROLPROC Proc, LPVOID pData, UINT uFlags) override;

    virtual SIZE GetScrollPos() const;
    virtual SIZE GetScrollRange() const;
    virtual void SetScrollPos(SIZE szPos);
    virtual void LineUp();
    virtual void LineDown();
    virtual void PageUp();
    virtual void PageDown();
    virtual void HomeUp();
    virtual void EndDown();
    virtual void LineLeft();
    virtual void LineRight();
    virtual void PageLeft();
    virtual void PageRight();
    virtual void HomeLeft();
    virtual void EndRight();
    // Called without arguments, this asks for a vertical bar and no horizontal one.
    virtual void EnableScrollBar(bool bEnableVertical = true, bool bEnableHorizontal = false);
    virtual CScrollBarUI* GetVerticalScrollBar() const;
    virtual CScrollBarUI* GetHorizontalScrollBar() const;

protected:
    // The client area for children: the item rectangle less inset and visible scroll bars.
    virtual RECT GetChildArea() const;
    virtual void SetFloatPos(int iIndex);
    // Shows, hides and sizes the scroll bars for content of the given size in rc.
    virtual void ProcessScrollBar(RECT rc, int cxRequired, int cyRequired);
    int GetScrollLineSize() const;

    // These are raw pointers, so dropping an entry from the vector does not destroy the control.
    std::vector<CControlUI*> m_items;
    RECT m_rcInset{};
    int m_iChildPadding = 0;
    bool m_bAutoDestroy = true;
    bool m_bMouseChildEnabled = true;
    bool m_bScrollProcess = false;
    // Both bars start as null, so code must test each pointer before using it.
    CScrollBarUI* m_pVerticalScrollBar = nullptr;
    CScrollBarUI* m_pHorizontalScrollBar = nullptr;
    CDuiString m_sVerticalScrollBarStyle;
    CDuiString m_sHorizontalScrollBarStyle;
};
