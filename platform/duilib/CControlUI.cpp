/*
 * Implements the base behaviour of a control: its state, layout requests, event handling, text
 * attributes and painting. Setters store a value, then ask for a repaint through Invalidate or for
 * a new layout through NeedParentUpdate, and both requests end at the paint manager. SetAttribute
 * turns name and value strings into setter calls, holding back those that need a manager or a skin
 * until SetManager and Init run. DoPaint draws the control in layers through small virtual steps,
 * while DoEvent passes what it does not finish up the parent chain.
 */
#include "CControlUI.h"

#include "CAttributeParser.h"
#include "CPaintManagerUI.h"
#include "CRenderEngine.h"
#include "ResLoadColor.h"

#include <algorithm>
#include <cwchar>

CControlUI::CControlUI() = default;

// Gives the manager the chance to drop its references to this control before the memory goes away.
// A control that was never attached has nothing to report.
CControlUI::~CControlUI() {
    if (m_pManager != nullptr) {
        m_pManager->ReapObjects(this);
    }
}

CDuiString CControlUI::GetName() const {
    return m_sName;
}

void CControlUI::SetName(LPCTSTR pstrName) {
    m_sName = pstrName;
}

LPCTSTR CControlUI::GetClass() const {
    return L"ControlUI";
}

// The name match is exact and case-sensitive, and null gives null. The result is a CControlUI
// pointer turned into a void pointer, so the caller must cast it back to that same type.
LPVOID CControlUI::GetInterface(LPCTSTR pstrName) {
    return (pstrName != nullptr && wcscmp(pstrName, L"Control") == 0) ? this : nullptr;
}

UINT CControlUI::GetControlFlags() const {
    return 0;
}

bool CControlUI::Activate() {
    return IsVisible() && IsEnabled();
}

CPaintManagerUI* CControlUI::GetManager() const {
    return m_pManager;
}

// Manager and parent are stored first because the steps below use them. Waiting DPI attributes are
// applied before Init, so Init sees scaled values. Init runs at most once per control, even if it
// later moves to another manager; with bInit false it stays due for a later call.
void CControlUI::SetManager(CPaintManagerUI* pManager, CControlUI* pParent, bool bInit) {
    m_pManager = pManager;
    m_pParent = pParent;
    if (m_pManager != nullptr) {
        ApplyPendingDpiAttributes();
    }
    if (bInit && m_pManager != nullptr && !m_bInited) {
        // Set before the call, so that a nested SetManager during Init cannot start it again.
        m_bInited = true;
        Init();
    }
}

CControlUI* CControlUI::GetParent() const {
    return m_pParent;
}

CDuiString CControlUI::GetText() const {
    return m_sText;
}

void CControlUI::SetText(LPCTSTR pstrText) {
    // Null counts as empty text here, so passing null to a control without text returns early and
    // causes no repaint.
    if (m_sText == (pstrText != nullptr ? pstrText : L"")) {
        return;
    }
    m_sText = pstrText;
    Invalidate();
}

void CControlUI::SetBkColor(DWORD dwBackColor) {
    if (m_dwBackColor == dwBackColor) {
        return;
    }
    m_dwBackColor = dwBackColor;
    Invalidate();
}

void CControlUI::SetBkColor2(DWORD dwBackColor) {
    m_dwBackColor2 = dwBackColor;
    Invalidate();
}

void CControlUI::SetHotBkColor(DWORD dwColor) {
    m_dwHotBkColor = dwColor;
    Invalidate();
}

void CControlUI::SetBkImage(LPCTSTR pStrImage) {
    m_sBkImage = pStrImage;
    Invalidate();
}

void CControlUI::SetBorderColor(DWORD dwBorderColor) {
    m_dwBorderColor = dwBorderColor;
    Invalidate();
}

void CControlUI::SetFocusBorderColor(DWORD dwBorderColor) {
    m_dwFocusBorderColor = dwBorderColor;
    Invalidate();
}

void CControlUI::SetHotBorderColor(DWORD dwBorderColor) {
    m_dwHotBorderColor = dwBorderColor;
    Invalidate();
}

// A uniform border and per-side borders exclude each other: each overload clears the other's
// value, so the last call decides which form PaintBorder uses.
void CControlUI::SetBorderSize(int nSize) {
    m_nBorderSize = nSize;
    m_rcBorderSize = RECT{};
    Invalidate();
}

void CControlUI::SetBorderSize(RECT rc) {
    m_rcBorderSize = rc;
    m_nBorderSize = 0;
    Invalidate();
}

void CControlUI::SetBorderRound(SIZE cxyRound) {
    m_cxyBorderRound = cxyRound;
    Invalidate();
}

void CControlUI::SetBorderStyle(int nStyle) {
    m_nBorderStyle = nStyle;
    Invalidate();
}

// Relies on m_rcPaint, which DoPaint sets, so this belongs inside a paint pass.
bool CControlUI::DrawImage(HDC hDC, LPCTSTR pStrImage, LPCTSTR pStrModify) {
    return CRenderEngine::DrawImageString(hDC, m_pManager, m_rcItem, m_rcPaint, pStrImage, pStrModify);
}

const RECT& CControlUI::GetPos() const {
    return m_rcItem;
}

// Stores the rectangle the layout has assigned. An inverted one is collapsed rather than rejected:
// left 50 with right 30 becomes a zero-width rectangle at 50.
void CControlUI::SetPos(RECT rc, bool bNeedInvalidate) {
    if (rc.right < rc.left) {
        rc.right = rc.left;
    }
    if (rc.bottom < rc.top) {
        rc.bottom = rc.top;
    }
    const RECT old = m_rcItem;
    m_rcItem = rc;
    // Cleared before the early return, so a control that keeps its old rectangle still counts as
    // laid out.
    m_bUpdateNeeded = false;
    if (m_pManager == nullptr || !bNeedInvalidate || EqualRect(&old, &rc)) {
        return;
    }
    RECT both{};
    if (IsRectEmpty(&old)) {
        both = rc;
    } else {
        // The old area must be repainted too, or the control would leave its image behind. Moving
        // from x 0..10 to 20..30 invalidates 0..30, including the gap.
        UnionRect(&both, &old, &rc);
    }
    m_pManager->Invalidate(both);
}

int CControlUI::GetWidth() const {
    return m_rcItem.right - m_rcItem.left;
}

int CControlUI::GetHeight() const {
    return m_rcItem.bottom - m_rcItem.top;
}

int CControlUI::GetX() const {
    return m_rcItem.left;
}

int CControlUI::GetY() const {
    return m_rcItem.top;
}

RECT CControlUI::GetPadding() const {
    return m_rcPadding;
}

void CControlUI::SetPadding(RECT rcPadding) {
    m_rcPadding = rcPadding;
    NeedParentUpdate();
}

SIZE CControlUI::GetFixedXY() const {
    return m_cXY;
}

// Position and size wishes do not move the control themselves; they ask for a layout pass, which
// assigns the real rectangle through SetPos.
void CControlUI::SetFixedXY(SIZE szXY) {
    m_cXY = szXY;
    NeedParentUpdate();
}

int CControlUI::GetFixedWidth() const {
    return m_cxyFixed.cx;
}

// Negative widths are ignored, and an unchanged width returns early to spare a layout pass.
void CControlUI::SetFixedWidth(int cx) {
    if (cx < 0 || m_cxyFixed.cx == cx) {
        return;
    }
    m_cxyFixed.cx = cx;
    NeedParentUpdate();
}

int CControlUI::GetFixedHeight() const {
    return m_cxyFixed.cy;
}

void CControlUI::SetFixedHeight(int cy) {
    if (cy < 0 || m_cxyFixed.cy == cy) {
        return;
    }
    m_cxyFixed.cy = cy;
    NeedParentUpdate();
}

// Scaling needs a manager. Without one the value is stored as given, unlike a dpi_ attribute,
// which waits until a manager is attached.
void CControlUI::SetFixedWidth_DPI(int cx) {
    SetFixedWidth(m_pManager != nullptr ? m_pManager->ScaleValue(cx) : cx);
}

void CControlUI::SetFixedHeight_DPI(int cy) {
    SetFixedHeight(m_pManager != nullptr ? m_pManager->ScaleValue(cy) : cy);
}

int CControlUI::GetMinWidth() const {
    return m_cxyMin.cx;
}

void CControlUI::SetMinWidth(int cx) {
    if (cx >= 0) {
        m_cxyMin.cx = cx;
        NeedParentUpdate();
    }
}

int CControlUI::GetMaxWidth() const {
    return m_cxyMax.cx;
}

void CControlUI::SetMaxWidth(int cx) {
    if (cx >= 0) {
        m_cxyMax.cx = cx;
        NeedParentUpdate();
    }
}

int CControlUI::GetMinHeight() const {
    return m_cxyMin.cy;
}

void CControlUI::SetMinHeight(int cy) {
    if (cy >= 0) {
        m_cxyMin.cy = cy;
        NeedParentUpdate();
    }
}

int CControlUI::GetMaxHeight() const {
    return m_cxyMax.cy;
}

void CControlUI::SetMaxHeight(int cy) {
    if (cy >= 0) {
        m_cxyMax.cy = cy;
        NeedParentUpdate();
    }
}

// Ignores the size passed in and reports the fixed size. A control that sizes itself by its
// content has to override this.
SIZE CControlUI::EstimateSize(SIZE) {
    return m_cxyFixed;
}

void CControlUI::SetFloat(bool bFloat) {
    if (m_bFloat != bFloat) {
        m_bFloat = bFloat;
        NeedParentUpdate();
    }
}

CDuiString CControlUI::GetToolTip() const {
    return m_sToolTip;
}

void CControlUI::SetToolTip(LPCTSTR pstrText) {
    m_sToolTip = pstrText;
}

void CControlUI::SetUserData(LPCTSTR pstrText) {
    m_sUserData = pstrText;
}

UINT_PTR CControlUI::GetTag() const {
    return m_pTag;
}

void CControlUI::SetTag(UINT_PTR pTag) {
    m_pTag = pTag;
}

// Two independent flags must both be set, so showing a control through one does not undo hiding it
// through the other.
bool CControlUI::IsVisible() const {
    return m_bVisible && m_bInternVisible;
}

// Compares the combined visibility before and after the change. If the internal flag already hides
// the control, changing m_bVisible has no visible effect and no layout is requested.
void CControlUI::SetVisible(bool bVisible) {
    if (m_bVisible == bVisible) {
        return;
    }
    const bool wasVisible = IsVisible();
    m_bVisible = bVisible;
    // A hidden control must not keep the keyboard focus.
    if (!bVisible && m_pManager != nullptr && m_pManager->GetFocus() == this) {
        m_pManager->SetFocus(nullptr);
    }
    if (IsVisible() != wasVisible) {
        if (!IsVisible() && m_pManager != nullptr) {
            // The manager is called directly because the control's own Invalidate returns at once
            // when it is hidden, and the area it covered would not be redrawn.
            RECT rc = m_rcItem;
            m_pManager->Invalidate(rc);
        }
        NeedParentUpdate();
    }
}

// Unlike SetVisible, this requests neither a repaint nor a layout, so the caller has to arrange
// both.
void CControlUI::SetInternVisible(bool bVisible) {
    m_bInternVisible = bVisible;
    if (!bVisible && m_pManager != nullptr && m_pManager->GetFocus() == this) {
        m_pManager->SetFocus(nullptr);
    }
}

bool CControlUI::IsEnabled() const {
    return m_bEnabled;
}

void CControlUI::SetEnabled(bool bEnable) {
    if (m_bEnabled == bEnable) {
        return;
    }
    m_bEnabled = bEnable;
    if (!bEnable && m_pManager != nullptr && m_pManager->GetFocus() == this) {
        m_pManager->SetFocus(nullptr);
    }
    Invalidate();
}

// Keeps the caller's state bits and m_bHot in step. Leaving is handled even when disabled, so a
// control disabled under the mouse does not stay hot; entering counts only when enabled.
void CControlUI::UpdateHotState(bool bEntered, UINT& uState) {
    if (!bEntered) {
        uState &= ~UISTATE_HOT;
        m_bHot = false;
        Invalidate();
    } else if (IsEnabled()) {
        uState |= UISTATE_HOT;
        m_bHot = true;
        Invalidate();
    }
}

bool CControlUI::IsMouseEnabled() const {
    return m_bMouseEnabled;
}

void CControlUI::SetMouseEnabled(bool bEnable) {
    m_bMouseEnabled = bEnable;
}

bool CControlUI::IsKeyboardEnabled() const {
    return m_bKeyboardEnabled;
}

void CControlUI::SetKeyboardEnabled(bool bEnable) {
    m_bKeyboardEnabled = bEnable;
}

bool CControlUI::IsFocused() const {
    return m_bFocused;
}

void CControlUI::SetFocus() {
    if (m_pManager != nullptr) {
        m_pManager->SetFocus(this);
    }
}

// Each flag adds a condition that this control must meet before Proc is asked; Proc then decides
// what is returned. With UIFIND_HITTEST, pData must point to a POINT, since it is read as one here
// and then handed on to Proc.
CControlUI* CControlUI::FindControl(FINDCONTROLPROC Proc, LPVOID pData, UINT uFlags) {
    if ((uFlags & UIFIND_VISIBLE) != 0 && !IsVisible()) {
        return nullptr;
    }
    if ((uFlags & UIFIND_ENABLED) != 0 && !IsEnabled()) {
        return nullptr;
    }
    if ((uFlags & UIFIND_HITTEST) != 0 &&
        (!m_bMouseEnabled || !PtInRect(&m_rcItem, *static_cast<const POINT*>(pData)))) {
        return nullptr;
    }
    return Proc(this, pData);
}

void CControlUI::Invalidate() {
    if (!IsVisible() || m_pManager == nullptr) {
        return;
    }
    RECT rc = m_rcItem;
    // Clips the area to each ancestor in turn, so parts scrolled or cut out of view are not
    // repainted. An item spanning x 0..100 in a parent spanning 0..60 invalidates 0..60; if
    // nothing is left at some level, no repaint is requested.
    for (CControlUI* parent = m_pParent; parent != nullptr; parent = parent->GetParent()) {
        const RECT clip = rc;
        const RECT& parentRect = parent->GetPos();
        if (!IntersectRect(&rc, &clip, &parentRect)) {
            return;
        }
    }
    m_pManager->Invalidate(rc);
}

void CControlUI::NeedUpdate() {
    m_bUpdateNeeded = true;
    if (m_pManager != nullptr) {
        m_pManager->NeedUpdate();
    }
}

// The parent places its children, so a change to this control's size or visibility makes the
// parent's layout stale. A root control has no parent and marks itself instead.
void CControlUI::NeedParentUpdate() {
    if (m_pParent != nullptr) {
        m_pParent->NeedUpdate();
    } else {
        NeedUpdate();
    }
}

DWORD CControlUI::GetAdjustColor(DWORD dwColor) const {
    // No hue/saturation adjustment is configured for any window, so colours pass through.
    return dwColor;
}

// Skin values are applied after DoInit, so they override anything DoInit set for the same
// attribute. Skin 0 applies no skin values.
void CControlUI::Init() {
    DoInit();
    const int skin = ResLoadColor::GetControlSkin();
    if (skin != 0) {
        ApplySkinAttributes(skin);
    }
}

// Empty hook for derived controls; it runs once, with manager and parent already set.
void CControlUI::DoInit() {}

// A case that returns has consumed the event; one that breaks lets it travel on to the parent at
// the end.
void CControlUI::DoEvent(TEventUI& event) {
    switch (event.Type) {
    case UIEVENT_SETCURSOR:
        ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
        return;
    case UIEVENT_SETFOCUS:
        m_bFocused = true;
        Invalidate();
        return;
    case UIEVENT_KILLFOCUS:
        m_bFocused = false;
        Invalidate();
        return;
    case UIEVENT_TIMER:
        if (m_pManager != nullptr) {
            m_pManager->SendNotify(this, DUI_MSGTYPE_TIMER, event.wParam, event.lParam);
        }
        return;
    case UIEVENT_CONTEXTMENU:
        // Without its own context menu, the control lets the event rise, so an ancestor that uses
        // one can answer.
        if (IsContextMenuUsed() && m_pManager != nullptr) {
            m_pManager->SendNotify(this, DUI_MSGTYPE_MENU, event.wParam, event.lParam);
            return;
        }
        break;
    case UIEVENT_MOUSEENTER:
    case UIEVENT_MOUSELEAVE:
        // Acts only on a real change of the hot state, and repaints only if a hot colour is set,
        // as otherwise nothing drawn here would differ. The event still goes on to the parent.
        if (m_bHot != (event.Type == UIEVENT_MOUSEENTER)) {
            m_bHot = event.Type == UIEVENT_MOUSEENTER;
            if (m_dwHotBkColor != 0 || m_dwHotBorderColor != 0) {
                Invalidate();
            }
        }
        break;
    default:
        break;
    }
    // Each parent may consume the event or pass it on in turn; it ends at the root.
    if (m_pParent != nullptr) {
        m_pParent->DoEvent(event);
    }
}

void CControlUI::ApplyPendingDpiAttributes() {
    if (m_pendingDpi.empty() || m_pManager == nullptr) {
        return;
    }
    // The list is moved out first, so that SetAttribute may touch m_pendingDpi without disturbing
    // the loop. The explicit clear is needed because a moved-from vector has no guaranteed
    // content.
    auto pending = std::move(m_pendingDpi);
    m_pendingDpi.clear();
    for (const auto& attribute : pending) {
        SetAttribute(attribute.first.c_str(), attribute.second.c_str());
    }
}

// Prefixes are handled before plain names. Both forms come back through this virtual method with
// the prefix removed, so attributes added by derived classes can be scaled and skinned as well. A
// name that matches nothing is ignored without any error.
void CControlUI::SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) {
    if (pstrName == nullptr || pstrValue == nullptr) {
        return;
    }
    const std::wstring name(pstrName);
    // With a manager, dpi_width becomes width with a scaled value. Without one, the pair is kept
    // unscaled until SetManager applies it, because the scale is not yet known.
    if (name.rfind(L"dpi_", 0) == 0) {
        if (m_pManager == nullptr) {
            m_pendingDpi.emplace_back(name, pstrValue);
            return;
        }
        const std::wstring real = name.substr(4);
        SetAttribute(real.c_str(), m_pManager->ScaleAttributeValue(real.c_str(), pstrValue).c_str());
        return;
    }
    // The length test guarantees that positions 4 and 5 exist and that a name follows the prefix.
    // For example, skin1_bkcolor is stored as bkcolor for skin 1.
    if (name.size() > 6 && name.rfind(L"skin", 0) == 0 && (name[4] == L'1' || name[4] == L'2') && name[5] == L'_') {
        const int skin = name[4] - L'0';
        const std::wstring real = name.substr(6);
        // Each skin and name pair is held once, and a later value replaces the earlier one.
        // Storing changes nothing on screen; the value takes effect when ApplySkinAttributes runs,
        // so one added after Init waits for another such call.
        auto it = std::find_if(m_skinValues.begin(), m_skinValues.end(),
                               [&](const SkinValue& v) { return v.skin == skin && v.name == real; });
        if (it != m_skinValues.end()) {
            it->value = pstrValue;
        } else {
            m_skinValues.push_back({skin, real, pstrValue});
        }
        return;
    }

    if (name == L"pos") {
        // The rectangle is split into position and size: left 10, top 20, right 110, bottom 50
        // gives position 10,20, width 100 and height 30. If right is less than left, the width is
        // negative and SetFixedWidth keeps the old one.
        const RECT rc = CAttributeParser::ParseRect(pstrValue);
        SetFixedXY(SIZE{rc.left, rc.top});
        SetFixedWidth(rc.right - rc.left);
        SetFixedHeight(rc.bottom - rc.top);
    } else if (name == L"padding") {
        SetPadding(CAttributeParser::ParseRect(pstrValue));
    } else if (name == L"bkcolor" || name == L"bkcolor1") {
        SetBkColor(CAttributeParser::ParseColor(pstrValue));
    } else if (name == L"bkcolor2") {
        SetBkColor2(CAttributeParser::ParseColor(pstrValue));
    } else if (name == L"hotbkcolor") {
        SetHotBkColor(CAttributeParser::ParseColor(pstrValue));
    } else if (name == L"bordercolor") {
        SetBorderColor(CAttributeParser::ParseColor(pstrValue));
    } else if (name == L"focusbordercolor") {
        SetFocusBorderColor(CAttributeParser::ParseColor(pstrValue));
    } else if (name == L"hotbordercolor") {
        SetHotBorderColor(CAttributeParser::ParseColor(pstrValue));
    } else if (name == L"bordersize") {
        // A comma marks four per-side sizes; a single number means one uniform size.
        if (wcschr(pstrValue, L',') != nullptr) {
            SetBorderSize(CAttributeParser::ParseRect(pstrValue));
        } else {
            SetBorderSize(CAttributeParser::ParseInt(pstrValue));
        }
    } else if (name == L"leftbordersize" || name == L"topbordersize" || name == L"rightbordersize" ||
               name == L"bottombordersize") {
        // Starts from the current per-side sizes so the other three sides are kept. After a
        // uniform size these are all zero, so setting one side then leaves a border on that side
        // alone.
        RECT rc = m_rcBorderSize;
        const int v = CAttributeParser::ParseInt(pstrValue);
        (name[0] == L'l' ? rc.left : name[0] == L't' ? rc.top : name[0] == L'r' ? rc.right : rc.bottom) = v;
        SetBorderSize(rc);
    } else if (name == L"borderstyle") {
        SetBorderStyle(CAttributeParser::ParseInt(pstrValue));
    } else if (name == L"borderround") {
        SetBorderRound(CAttributeParser::ParseSize(pstrValue));
    } else if (name == L"bkimage") {
        SetBkImage(pstrValue);
    } else if (name == L"width") {
        SetFixedWidth(CAttributeParser::ParseInt(pstrValue));
    } else if (name == L"height") {
        SetFixedHeight(CAttributeParser::ParseInt(pstrValue));
    } else if (name == L"minwidth") {
        SetMinWidth(CAttributeParser::ParseInt(pstrValue));
    } else if (name == L"minheight") {
        SetMinHeight(CAttributeParser::ParseInt(pstrValue));
    } else if (name == L"maxwidth") {
        SetMaxWidth(CAttributeParser::ParseInt(pstrValue));
    } else if (name == L"maxheight") {
        SetMaxHeight(CAttributeParser::ParseInt(pstrValue));
    } else if (name == L"name") {
        SetName(pstrValue);
    } else if (name == L"text") {
        SetText(pstrValue);
    } else if (name == L"tooltip") {
        SetToolTip(pstrValue);
    } else if (name == L"userdata") {
        SetUserData(pstrValue);
    } else if (name == L"tag") {
        // Read as decimal; text that does not start with a number gives 0.
        SetTag(static_cast<UINT_PTR>(wcstoull(pstrValue, nullptr, 10)));
    } else if (name == L"enabled") {
        SetEnabled(CAttributeParser::ParseBool(pstrValue));
    } else if (name == L"mouse") {
        SetMouseEnabled(CAttributeParser::ParseBool(pstrValue));
    } else if (name == L"keyboard") {
        SetKeyboardEnabled(CAttributeParser::ParseBool(pstrValue));
    } else if (name == L"visible") {
        SetVisible(CAttributeParser::ParseBool(pstrValue));
    } else if (name == L"float") {
        SetFloat(CAttributeParser::ParseBool(pstrValue));
    } else if (name == L"menu") {
        SetContextMenuUsed(CAttributeParser::ParseBool(pstrValue));
    }
}

// Returns the control itself so that calls can be chained.
CControlUI* CControlUI::ApplyAttributeList(LPCTSTR pstrList) {
    CAttributeParser::ForEachPair(pstrList, [this](const std::wstring& name, const std::wstring& value) {
        SetAttribute(name.c_str(), value.c_str());
    });
    return this;
}

void CControlUI::ApplySkinAttributes(int skin) {
    // Works on a copy because SetAttribute can add to m_skinValues, which could invalidate the
    // iterators of a loop over the member itself.
    const auto values = m_skinValues;
    for (const auto& v : values) {
        if (v.skin == skin) {
            SetAttribute(v.name.c_str(), v.value.c_str());
        }
    }
}

// Draws from back to front: colour, image, status image, text, border. The intersection also sets
// m_rcPaint, which the steps use as the area to redraw; if it is empty, nothing is drawn.
void CControlUI::DoPaint(HDC hDC, const RECT& rcPaint) {
    if (!IntersectRect(&m_rcPaint, &rcPaint, &m_rcItem)) {
        return;
    }
    const bool rounded = m_cxyBorderRound.cx > 0 || m_cxyBorderRound.cy > 0;
    int saved = 0;
    if (rounded) {
        // Saves the clip region so RestoreDC can bring it back; otherwise the rounded clip would
        // also cut off whatever is painted next on this device context.
        saved = SaveDC(hDC);
        // A GDI region leaves out its right and bottom edges, so one pixel is added to each.
        HRGN region = CreateRoundRectRgn(m_rcItem.left, m_rcItem.top, m_rcItem.right + 1, m_rcItem.bottom + 1,
                                         m_cxyBorderRound.cx, m_cxyBorderRound.cy);
        ExtSelectClipRgn(hDC, region, RGN_AND);
        // The device context works with a copy of the region, so the handle can be deleted right
        // after selection.
        DeleteObject(region);
    }
    PaintBkColor(hDC);
    PaintBkImage(hDC);
    PaintStatusImage(hDC);
    PaintText(hDC);
    if (rounded) {
        RestoreDC(hDC, saved);
    }
    // Drawn after the clip is restored, so the rounded clip does not trim the outline.
    PaintBorder(hDC);
}

void CControlUI::PaintBkColor(HDC hDC) {
    // The hot colour replaces the normal one only if it is set; 0 stands for no colour, and if the
    // chosen colour is 0 the background is left untouched.
    const DWORD color = (m_bHot && m_dwHotBkColor != 0) ? m_dwHotBkColor : m_dwBackColor;
    if (color == 0) {
        return;
    }
    // The gradient belongs to the normal colour, so a differing hot colour is drawn flat. It is
    // laid over the whole item rather than the dirty part, so that a partial repaint matches the
    // pixels around it.
    if (m_dwBackColor2 != 0 && color == m_dwBackColor) {
        CRenderEngine::DrawGradient(hDC, m_rcItem, GetAdjustColor(m_dwBackColor), GetAdjustColor(m_dwBackColor2), true,
                                    16);
    } else {
        CRenderEngine::DrawColor(hDC, m_rcPaint, GetAdjustColor(color));
    }
}

void CControlUI::PaintBkImage(HDC hDC) {
    // An image that fails to draw is forgotten, so later paints do not try it again until
    // SetBkImage sets one.
    if (!m_sBkImage.IsEmpty() && !DrawImage(hDC, m_sBkImage)) {
        m_sBkImage.Empty();
    }
}

// This and PaintText are empty steps for derived controls to fill; they draw above the background
// and inside the rounded clip.
void CControlUI::PaintStatusImage(HDC) {}

void CControlUI::PaintText(HDC) {}

// Focus wins over hot, and hot over normal. A state whose colour is 0 is skipped, so a focused
// control without a focus colour can still show its hot border.
DWORD CControlUI::GetCurrentBorderColor() const {
    if (m_bFocused && m_dwFocusBorderColor != 0) {
        return m_dwFocusBorderColor;
    }
    if (m_bHot && m_dwHotBorderColor != 0) {
        return m_dwHotBorderColor;
    }
    return m_dwBorderColor;
}

void CControlUI::PaintBorder(HDC hDC) {
    const DWORD color = GetAdjustColor(GetCurrentBorderColor());
    if (color == 0) {
        return;
    }
    const RECT& r = m_rcItem;
    // Any positive per-side size selects this form, which draws straight strips inside the item
    // and ignores rounding and style. With the right edge at 200 and a right size of 2, the strip
    // covers x 198..200.
    if (m_rcBorderSize.left > 0 || m_rcBorderSize.top > 0 || m_rcBorderSize.right > 0 || m_rcBorderSize.bottom > 0) {
        if (m_rcBorderSize.left > 0) {
            CRenderEngine::DrawColor(hDC, RECT{r.left, r.top, r.left + m_rcBorderSize.left, r.bottom}, color);
        }
        if (m_rcBorderSize.top > 0) {
            CRenderEngine::DrawColor(hDC, RECT{r.left, r.top, r.right, r.top + m_rcBorderSize.top}, color);
        }
        if (m_rcBorderSize.right > 0) {
            CRenderEngine::DrawColor(hDC, RECT{r.right - m_rcBorderSize.right, r.top, r.right, r.bottom}, color);
        }
        if (m_rcBorderSize.bottom > 0) {
            CRenderEngine::DrawColor(hDC, RECT{r.left, r.bottom - m_rcBorderSize.bottom, r.right, r.bottom}, color);
        }
    } else if (m_nBorderSize > 0) {
        // Only the uniform border follows the rounded corners and the border style.
        if (m_cxyBorderRound.cx > 0 || m_cxyBorderRound.cy > 0) {
            CRenderEngine::DrawRoundRect(hDC, r, m_cxyBorderRound.cx, m_cxyBorderRound.cy, m_nBorderSize, color,
                                         m_nBorderStyle);
        } else {
            CRenderEngine::DrawRect(hDC, r, m_nBorderSize, color, m_nBorderStyle);
        }
    }
}
