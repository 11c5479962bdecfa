/*
 * Keeps the state common to controls (text, colours, geometry, visibility, focus) and declares the
 * virtual steps through which a derived class changes how a control is placed, handles events and
 * is painted. A control starts without a paint manager or parent; SetManager supplies both.
 * Attributes reach it as name and value text through SetAttribute, and those that need the
 * manager's DPI wait in m_pendingDpi while there is none. Colours and sizes are plain fields with
 * inline getters, while their setters are out of line.
 */
#pragma once

#include "UIDefine.h"

#include <string>
#include <utility>
#include <vector>

class CPaintManagerUI;

// The base of every control. Lengths given to the plain setters and attributes are device
// pixels; attributes named "dpi_<name>" are scaled by the paint manager's DPI first (a
// "dpi_font" index moves to the DPI font set at +2000), and "skin1_<name>" / "skin2_<name>"
// hold the value that ResLoadColor::SetControlColor applies for the dark and the white skin.
class CControlUI {
public:
    CControlUI();
    // Virtual because controls are deleted through the base pointer, as CDialogBuilder::Parse does
    // with one that its parent refuses.
    virtual ~CControlUI();
    // A control is known by its address: CDateTimeWnd, for one, keeps a raw pointer to its owner.
    // A copy would share the manager and parent pointers without being known to either.
    CControlUI(const CControlUI&) = delete;
    CControlUI& operator=(const CControlUI&) = delete;

    virtual CDuiString GetName() const;
    virtual void SetName(LPCTSTR pstrName);
    virtual LPCTSTR GetClass() const;
    // A cast by name. The caller casts the returned LPVOID straight to the class it asked for, so
    // an override must return a pointer of exactly that type and hand names it doesn't know to its
    // base class, as CDateTimeUI does.
    virtual LPVOID GetInterface(LPCTSTR pstrName);
    virtual UINT GetControlFlags() const;

    virtual bool Activate();
    virtual CPaintManagerUI* GetManager() const;
    // CDialogBuilder passes false for bInit while it is still building the tree, and calls this
    // before it sets attributes, so that dpi_ values find a manager to scale them.
    virtual void SetManager(CPaintManagerUI* pManager, CControlUI* pParent, bool bInit = true);
    virtual CControlUI* GetParent() const;

    virtual CDuiString GetText() const;
    virtual void SetText(LPCTSTR pstrText);

    DWORD GetBkColor() const { return m_dwBackColor; }
    void SetBkColor(DWORD dwBackColor);
    DWORD GetBkColor2() const { return m_dwBackColor2; }
    void SetBkColor2(DWORD dwBackColor);
    DWORD GetHotBkColor() const { return m_dwHotBkColor; }
    void SetHotBkColor(DWORD dwColor);
    // The pointer refers to the text held in m_sBkImage, so it must not be kept across a call to
    // SetBkImage.
    LPCTSTR GetBkImage() const { return m_sBkImage; }
    void SetBkImage(LPCTSTR pStrImage);
    DWORD GetBorderColor() const { return m_dwBorderColor; }
    void SetBorderColor(DWORD dwBorderColor);
    DWORD GetFocusBorderColor() const { return m_dwFocusBorderColor; }
    void SetFocusBorderColor(DWORD dwBorderColor);
    DWORD GetHotBorderColor() const { return m_dwHotBorderColor; }
    void SetHotBorderColor(DWORD dwBorderColor);
    int GetBorderSize() const { return m_nBorderSize; }
    void SetBorderSize(int nSize);
    // Per-side widths live in m_rcBorderSize, apart from the single width in m_nBorderSize; each
    // getter reads only its own field.
    RECT GetBorderRectSize() const { return m_rcBorderSize; }
    void SetBorderSize(RECT rc);
    SIZE GetBorderRound() const { return m_cxyBorderRound; }
    void SetBorderRound(SIZE cxyRound);
    int GetBorderStyle() const { return m_nBorderStyle; }
    void SetBorderStyle(int nStyle);
    bool DrawImage(HDC hDC, LPCTSTR pStrImage, LPCTSTR pStrModify = nullptr);

    virtual const RECT& GetPos() const;
    // An override should call the base first: CDateTimeUI reads the new rectangle from m_rcItem
    // right after that call to move its native window. Overrides repeat the default argument,
    // since C++ takes it from the static type of the call.
    virtual void SetPos(RECT rc, bool bNeedInvalidate = true);
    virtual int GetWidth() const;
    virtual int GetHeight() const;
    virtual int GetX() const;
    virtual int GetY() const;
    virtual RECT GetPadding() const;
    virtual void SetPadding(RECT rcPadding);
    virtual SIZE GetFixedXY() const;
    virtual void SetFixedXY(SIZE szXY);
    virtual int GetFixedWidth() const;
    virtual void SetFixedWidth(int cx);
    virtual int GetFixedHeight() const;
    virtual void SetFixedHeight(int cy);
    // The same, for a length given at 100 %: scaled by the paint manager's DPI.
    void SetFixedWidth_DPI(int cx);
    void SetFixedHeight_DPI(int cy);
    virtual int GetMinWidth() const;
    virtual void SetMinWidth(int cx);
    virtual int GetMaxWidth() const;
    virtual void SetMaxWidth(int cx);
    virtual int GetMinHeight() const;
    virtual void SetMinHeight(int cy);
    virtual int GetMaxHeight() const;
    virtual void SetMaxHeight(int cy);
    virtual SIZE EstimateSize(SIZE szAvailable);
    bool IsFloat() const { return m_bFloat; }
    void SetFloat(bool bFloat = true);

    virtual CDuiString GetToolTip() const;
    virtual void SetToolTip(LPCTSTR pstrText);
    const CDuiString& GetUserData() const { return m_sUserData; }
    void SetUserData(LPCTSTR pstrText);
    virtual UINT_PTR GetTag() const;
    virtual void SetTag(UINT_PTR pTag);

    virtual bool IsVisible() const;
    // Visibility has two switches, this one and SetInternVisible. Code that must react to a
    // control being hidden has to override both and then ask IsVisible(), because the argument of
    // one call doesn't tell the state of the other.
    virtual void SetVisible(bool bVisible = true);
    virtual void SetInternVisible(bool bVisible = true);
    virtual bool IsEnabled() const;
    virtual void SetEnabled(bool bEnable = true);
    virtual bool IsMouseEnabled() const;
    virtual void SetMouseEnabled(bool bEnable = true);
    virtual bool IsKeyboardEnabled() const;
    virtual void SetKeyboardEnabled(bool bEnable = true);
    virtual bool IsFocused() const;
    virtual void SetFocus();
    bool IsContextMenuUsed() const { return m_bMenuUsed; }
    void SetContextMenuUsed(bool bMenuUsed) { m_bMenuUsed = bMenuUsed; }
    bool IsHot() const { return m_bHot; }

    virtual CControlUI* FindControl(FINDCONTROLPROC Proc, LPVOID pData, UINT uFlags);

    void Invalidate();
    bool IsUpdateNeeded() const { return m_bUpdateNeeded; }
    void NeedUpdate();
    void NeedParentUpdate();
    DWORD GetAdjustColor(DWORD dwColor) const;

    virtual void Init();
    virtual void DoInit();
    // Overrides handle the event types they care about and pass the rest to the base. Returning
    // early keeps the base from seeing the event, so the override must then do the state changes
    // itself, such as setting m_bFocused.
    virtual void DoEvent(TEventUI& event);

    virtual void SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue);
    // Takes several attributes in one string. CDialogBuilder uses it for a class's default list
    // before it sets the element's own attributes, so the latter win.
    CControlUI* ApplyAttributeList(LPCTSTR pstrList);
    // Applies the values this control holds for skin 1 (dark) or 2 (white); see ResLoadColor.
    void ApplySkinAttributes(int skin);

    virtual void DoPaint(HDC hDC, const RECT& rcPaint);
    // Each layer is a virtual of its own, so a derived class can replace or extend one and leave
    // the others alone. CDateTimeUI adds its arrow in PaintStatusImage after calling the base.
    virtual void PaintBkColor(HDC hDC);
    virtual void PaintBkImage(HDC hDC);
    virtual void PaintStatusImage(HDC hDC);
    virtual void PaintText(HDC hDC);
    virtual void PaintBorder(HDC hDC);

protected:
    // The border colour for the current state: focused, then hot, then normal.
    virtual DWORD GetCurrentBorderColor() const;
    // The mouse entering (bEntered) or leaving a control that lights up under it; a disabled one stays dim.
    void UpdateHotState(bool bEntered, UINT& uState);

    // Null until SetManager is called; code that may run earlier has to test it, as
    // CDateTimeUI::OpenPicker does.
    CPaintManagerUI* m_pManager = nullptr;
    CControlUI* m_pParent = nullptr;
    CDuiString m_sName;
    CDuiString m_sText;
    CDuiString m_sToolTip;
    CDuiString m_sUserData;
    UINT_PTR m_pTag = 0;
    bool m_bUpdateNeeded = true;
    bool m_bMenuUsed = false;
    bool m_bVisible = true;
    bool m_bInternVisible = true;
    bool m_bEnabled = true;
    bool m_bMouseEnabled = true;
    bool m_bKeyboardEnabled = true;
    bool m_bFocused = false;
    bool m_bFloat = false;
    bool m_bHot = false;
    bool m_bInited = false;
    RECT m_rcItem{};
    RECT m_rcPadding{};
    RECT m_rcPaint{};
    SIZE m_cXY{};
    SIZE m_cxyFixed{};
    SIZE m_cxyMin{};
    // With a minimum of 0, this default leaves the size practically unlimited until a maximum is
    // set.
    SIZE m_cxyMax{9999, 9999};
    DWORD m_dwBackColor = 0;
    DWORD m_dwBackColor2 = 0;
    DWORD m_dwHotBkColor = 0;
    DWORD m_dwBorderColor = 0;
    DWORD m_dwFocusBorderColor = 0;
    DWORD m_dwHotBorderColor = 0;
    int m_nBorderSize = 0;
    int m_nBorderStyle = PS_SOLID;
    RECT m_rcBorderSize{};
    SIZE m_cxyBorderRound{};
    CDuiString m_sBkImage;

private:
    // Works through m_pendingDpi, which makes sense only once m_pManager is set, because the scale
    // factor comes from the manager.
    void ApplyPendingDpiAttributes();

    // dpi_ attributes that arrived before the control had a paint manager to scale them.
    std::vector<std::pair<std::wstring, std::wstring>> m_pendingDpi;
    // One skin-specific attribute, kept as text with the number of its skin (1 dark, 2 white) so
    // that ApplySkinAttributes can pick out those of the skin asked for.
    struct SkinValue {
        int skin;
        std::wstring name;
        std::wstring value;
    };
    std::vector<SkinValue> m_skinValues;
};
