/*
 * Holds the items of a drop-down chooser as container children and tracks which one is selected.
 * Activate opens a CComboWnd, which borrows the items for its own layout while m_pWindow is set;
 * they stay in m_items all the while, so the combo remains their owner. Calls that remove items
 * close the popup first, because both sides hold the same pointers. Mouse, wheel and keys end in
 * SelectItem, which moves the selection and sends the notice, and the painting code reads the
 * result back through GetText.
 */
#include "CComboUI.h"

#include "CAttributeParser.h"
#include "CComboWnd.h"
#include "CListElementUI.h"
#include "CPaintManagerUI.h"
#include "CRenderEngine.h"

#include <algorithm>

CComboUI::CComboUI() = default;

CComboUI::~CComboUI() {
    // The popup must give the items back before the base destructor deletes them, or its layout
    // would be left with dangling pointers.
    CloseDropDown();
}

LPCTSTR CComboUI::GetClass() const {
    return L"ComboUI";
}

LPVOID CComboUI::GetInterface(LPCTSTR pstrName) {
    if (pstrName != nullptr && wcscmp(pstrName, L"Combo") == 0) {
        return this;
    }
    if (pstrName != nullptr && wcscmp(pstrName, L"IListOwner") == 0) {
        // The cast matters: IListOwnerUI is a second base at another address within the object,
        // and the caller gets only a void pointer to cast back.
        return static_cast<IListOwnerUI*>(this);
    }
    return CContainerUI::GetInterface(pstrName);
}

UINT CComboUI::GetControlFlags() const {
    return IsEnabled() ? (UIFLAG_TABSTOP | UIFLAG_SETCURSOR) : 0;
}

CDuiString CComboUI::GetText() const {
    // An index of -1 yields no item here, so a combo without a selection has empty text.
    CControlUI* item = CContainerUI::GetItemAt(m_iCurSel);
    return item != nullptr ? item->GetText() : CDuiString();
}

void CComboUI::SetEnabled(bool bEnable) {
    CContainerUI::SetEnabled(bEnable);
    if (!bEnable) {
        m_uButtonState = 0;
        CloseDropDown();
    }
}

void CComboUI::CloseDropDown() {
    if (m_pWindow == nullptr) {
        return;
    }
    CComboWnd* window = m_pWindow;
    // Cleared first, so that a call coming back in while the window is being destroyed finds the
    // list closed and returns at once.
    m_pWindow = nullptr;
    // The items go back before Detach, since ReturnItems does nothing once the window has no
    // owner. After Detach the window can no longer reach the combo, and it deletes itself in
    // OnFinalMessage, so nothing is deleted here.
    window->ReturnItems();
    window->Detach();
    if (window->GetHWND() != nullptr && IsWindow(window->GetHWND())) {
        DestroyWindow(window->GetHWND());
    }
}

// Returns true when the list is open afterwards, also when it was open already; in that case no
// second "dropdown" is sent. If the window cannot be created, the combo goes back to its closed
// state.
bool CComboUI::Activate() {
    if (!CControlUI::Activate() || m_pManager == nullptr) {
        return false;
    }
    if (m_pWindow != nullptr) {
        return true;
    }
    m_pWindow = new CComboWnd(this);
    if (!m_pWindow->Init()) {
        delete m_pWindow;
        m_pWindow = nullptr;
        return false;
    }
    m_pManager->SendNotify(this, DUI_MSGTYPE_DROPDOWN);
    Invalidate();
    return true;
}

// Rebuilds the item numbers and m_iCurSel from the items' own selected flags, so the selection
// follows its item when positions shift: with item 2 selected, an insertion at 0 makes m_iCurSel
// 3. If the selected item is gone, it ends at -1. Children that are not list items take up a
// position but get no number.
void CComboUI::Reindex() {
    m_iCurSel = -1;
    for (int i = 0; i < static_cast<int>(m_items.size()); ++i) {
        if (auto* item = static_cast<CListElementUI*>(m_items[static_cast<size_t>(i)]->GetInterface(L"ListItem"))) {
            item->SetIndex(i);
            if (item->IsSelected()) {
                m_iCurSel = i;
            }
        }
    }
}

bool CComboUI::Add(CControlUI* pControl) {
    return AddAt(pControl, static_cast<int>(m_items.size()));
}

bool CComboUI::AddAt(CControlUI* pControl, int iIndex) {
    if (pControl == nullptr) {
        return false;
    }
    if (auto* item = static_cast<CListElementUI*>(pControl->GetInterface(L"ListItem"))) {
        item->SetOwner(this);
        item->SetIndex(iIndex);
    }
    if (!CContainerUI::AddAt(pControl, iIndex)) {
        return false;
    }
    // Items behind the new one have moved up by one, so their stored numbers need renewing.
    Reindex();
    return true;
}

bool CComboUI::Remove(CControlUI* pControl, bool bDoNotDestroy) {
    const int index = CContainerUI::GetItemIndex(pControl);
    // Goes through this class's RemoveAt, because the container's own Remove would call the
    // container's RemoveAt and skip closing the list and renumbering.
    return index >= 0 && RemoveAt(index, bDoNotDestroy);
}

bool CComboUI::RemoveAt(int iIndex, bool bDoNotDestroy) {
    // The open popup holds the same item pointers, so it must let go before the item may be
    // deleted.
    CloseDropDown();
    if (!CContainerUI::RemoveAt(iIndex, bDoNotDestroy)) {
        return false;
    }
    Reindex();
    Invalidate();
    return true;
}

void CComboUI::RemoveAll() {
    CloseDropDown();
    m_iCurSel = -1;
    CContainerUI::RemoveAll();
    Invalidate();
}

bool CComboUI::SetItemIndex(CControlUI* pControl, int iIndex) {
    if (!CContainerUI::SetItemIndex(pControl, iIndex)) {
        return false;
    }
    Reindex();
    return true;
}

// Clears the old selection before it looks at the new index, so an index that is missing, hidden
// or disabled leaves nothing selected: with 2 selected, SelectItem(-1) returns false, sets
// m_iCurSel to -1 and sends no notice. Selecting the current index returns true, also without a
// notice.
bool CComboUI::SelectItem(int iIndex, bool bTakeFocus, bool bTriggerEvent) {
    if (bTakeFocus) {
        SetFocus();
    }
    if (iIndex == m_iCurSel) {
        return true;
    }
    const int old = m_iCurSel;
    if (CControlUI* control = CContainerUI::GetItemAt(m_iCurSel)) {
        if (auto* item = static_cast<CListElementUI*>(control->GetInterface(L"ListItem"))) {
            item->Select(false);
        }
    }
    m_iCurSel = -1;
    CControlUI* control = CContainerUI::GetItemAt(iIndex);
    // The lookup checks for a list item as well, so a child of another kind at this index counts
    // as no item.
    auto* item = control != nullptr ? static_cast<CListElementUI*>(control->GetInterface(L"ListItem")) : nullptr;
    if (item == nullptr || !control->IsVisible() || !control->IsEnabled()) {
        Invalidate();
        return false;
    }
    m_iCurSel = iIndex;
    item->Select(true);
    if (m_pWindow != nullptr) {
        // An open list scrolls along, so moving by keyboard or wheel keeps the selected row in
        // view.
        m_pWindow->EnsureVisible(iIndex);
    }
    Invalidate();
    if (bTriggerEvent && m_pManager != nullptr) {
        m_pManager->SendNotify(this, DUI_MSGTYPE_ITEMSELECT, static_cast<WPARAM>(m_iCurSel), old);
    }
    return true;
}

void CComboUI::SetDropBoxAttributeList(LPCTSTR pstrList) {
    m_sDropBoxAttributes = pstrList;
}

void CComboUI::SetDropBoxSize(SIZE szDropBox) {
    m_szDropBox = szDropBox;
}

void CComboUI::SetTextColor(DWORD dwColor) {
    m_dwTextColor = dwColor;
    Invalidate();
}

void CComboUI::SetFont(int index) {
    m_iFont = index;
    Invalidate();
}

void CComboUI::SetTextPadding(RECT rc) {
    m_rcTextPadding = rc;
    Invalidate();
}

void CComboUI::SetPos(RECT rc, bool bNeedInvalidate) {
    // The items are laid out by the drop-down list, not inside the combo.
    CControlUI::SetPos(rc, bNeedInvalidate);
}

void CComboUI::DoEvent(TEventUI& event) {
    // With the mouse switched off for the combo, mouse events go up to the parent as if the combo
    // were not there.
    if (!IsMouseEnabled() && event.Type > UIEVENT__MOUSEBEGIN && event.Type < UIEVENT__MOUSEEND) {
        if (m_pParent != nullptr) {
            m_pParent->DoEvent(event);
        } else {
            CContainerUI::DoEvent(event);
        }
        return;
    }
    switch (event.Type) {
    case UIEVENT_SETFOCUS:
    case UIEVENT_KILLFOCUS:
        m_bFocused = event.Type == UIEVENT_SETFOCUS;
        Invalidate();
        return;
    case UIEVENT_BUTTONDOWN:
    case UIEVENT_DBLCLICK:
        if (IsEnabled()) {
            // The pushed state lasts as long as the list is open: releasing the button does not
            // clear it, CComboWnd::OnFinalMessage or SetEnabled(false) does.
            m_uButtonState |= UISTATE_PUSHED;
            // Gives up the mouse capture before the popup opens, since a capturing window would go
            // on receiving the mouse input meant for the list.
            m_pManager->ReleaseCapture();
            Activate();
        }
        return;
    case UIEVENT_BUTTONUP:
    case UIEVENT_MOUSEMOVE:
        return;
    case UIEVENT_KEYDOWN:
        switch (event.chKey) {
        case VK_F4:
            Activate();
            return;
        case VK_UP:
            // FindSelectable clamps the start index, so the ends need no test here: Up on item 0
            // asks for -1, gets 0 again, and SelectItem sees no change. With nothing selected
            // (-1), Down starts at 0.
            SelectItem(FindSelectable(m_iCurSel - 1, false));
            return;
        case VK_DOWN:
            SelectItem(FindSelectable(m_iCurSel + 1, true));
            return;
        case VK_HOME:
            SelectItem(FindSelectable(0, true));
            return;
        case VK_END:
            SelectItem(FindSelectable(GetCount() - 1, false));
            return;
        default:
            break;
        }
        break;
    case UIEVENT_SCROLLWHEEL: {
        const bool down = LOWORD(event.wParam) == SB_LINEDOWN;
        // The wheel steps by one item and skips hidden or disabled ones in the direction of the
        // turn.
        SelectItem(FindSelectable(m_iCurSel + (down ? 1 : -1), down));
        return;
    }
    case UIEVENT_MOUSEENTER:
    case UIEVENT_MOUSELEAVE:
        UpdateHotState(event.Type == UIEVENT_MOUSEENTER, m_uButtonState);
        return;
    case UIEVENT_SETCURSOR:
        ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
        return;
    default:
        break;
    }
    // Passes over CContainerUI::DoEvent, whose keys and wheel would scroll a child area that the
    // combo does not have.
    CControlUI::DoEvent(event);
}

void CComboUI::SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) {
    if (pstrName == nullptr || pstrValue == nullptr) {
        return;
    }
    // The list's settings get the first look, so a name they accept does not reach the combo's own
    // names below.
    if (m_ListInfo.SetAttribute(pstrName, pstrValue)) {
        Invalidate();
        return;
    }
    const std::wstring name(pstrName);
    if (name == L"dropbox") {
        SetDropBoxAttributeList(pstrValue);
    } else if (name == L"dropboxsize") {
        SetDropBoxSize(CAttributeParser::ParseSize(pstrValue));
    } else if (name == L"textpadding") {
        SetTextPadding(CAttributeParser::ParseRect(pstrValue));
    } else if (name == L"textcolor") {
        SetTextColor(CAttributeParser::ParseColor(pstrValue));
    } else if (name == L"disabledtextcolor") {
        m_dwDisabledTextColor = CAttributeParser::ParseColor(pstrValue);
    } else if (name == L"font") {
        SetFont(CAttributeParser::ParseInt(pstrValue));
    } else if (name == L"selectedid") {
        // Selects without taking the focus or sending a notice. The item has to be in the combo
        // already, as an index without an item selects nothing.
        SelectItem(CAttributeParser::ParseInt(pstrValue), false, false);
    } else if (name == L"normalimage") {
        m_sNormalImage = pstrValue;
    } else if (name == L"hotimage") {
        m_sHotImage = pstrValue;
    } else if (name == L"pushedimage") {
        m_sPushedImage = pstrValue;
    } else if (name == L"focusedimage") {
        m_sFocusedImage = pstrValue;
    } else if (name == L"disabledimage") {
        m_sDisabledImage = pstrValue;
    } else {
        CContainerUI::SetAttribute(pstrName, pstrValue);
    }
}

CControlUI* CComboUI::FindControl(FINDCONTROLPROC Proc, LPVOID pData, UINT uFlags) {
    // Under the mouse the combo is one control; its items are hit in the drop-down list.
    if ((uFlags & UIFIND_HITTEST) != 0) {
        return CControlUI::FindControl(Proc, pData, uFlags);
    }
    return CContainerUI::FindControl(Proc, pData, uFlags);
}

void CComboUI::DoPaint(HDC hDC, const RECT& rcPaint) {
    // Leaves out the container's painting, because the children are shown by the popup and must
    // not be drawn inside the combo.
    CControlUI::DoPaint(hDC, rcPaint);
}

// The first state that applies and has an image wins, in the order disabled, pushed, hot, focused,
// normal. A state without an image falls through: a combo both pushed and hot with only a hot
// image shows that one. The arrow is drawn only when no image was.
void CComboUI::PaintStatusImage(HDC hDC) {
    const CDuiString* image = &m_sNormalImage;
    if (!IsEnabled() && !m_sDisabledImage.IsEmpty()) {
        image = &m_sDisabledImage;
    } else if ((m_uButtonState & UISTATE_PUSHED) != 0 && !m_sPushedImage.IsEmpty()) {
        image = &m_sPushedImage;
    } else if ((m_uButtonState & UISTATE_HOT) != 0 && !m_sHotImage.IsEmpty()) {
        image = &m_sHotImage;
    } else if (m_bFocused && !m_sFocusedImage.IsEmpty()) {
        image = &m_sFocusedImage;
    }
    if (!image->IsEmpty() && DrawImage(hDC, *image)) {
        return;
    }
    CRenderEngine::DrawDropArrow(hDC, m_pManager, m_rcItem, GetPaintTextColor());
}

// A colour of 0 means not set and falls back to the list's colour, so black has to be given with
// its alpha, as 0xFF000000.
DWORD CComboUI::GetPaintTextColor() const {
    if (!IsEnabled()) {
        return m_dwDisabledTextColor != 0 ? m_dwDisabledTextColor : m_ListInfo.dwDisabledTextColor;
    }
    return m_dwTextColor != 0 ? m_dwTextColor : m_ListInfo.dwTextColor;
}

void CComboUI::PaintText(HDC hDC) {
    const CDuiString text = GetText();
    if (text.IsEmpty() || m_pManager == nullptr) {
        return;
    }
    // With the default padding of 6, 0, 22, 0 a combo from x = 0 to 100 has its text between 6 and
    // 78; longer text ends in an ellipsis.
    RECT rc{m_rcItem.left + m_rcTextPadding.left, m_rcItem.top + m_rcTextPadding.top,
            m_rcItem.right - m_rcTextPadding.right, m_rcItem.bottom - m_rcTextPadding.bottom};
    const int font = m_iFont >= 0 ? m_iFont : m_ListInfo.nFont;
    CRenderEngine::DrawText(hDC, m_pManager, rc, text, GetPaintTextColor(), font,
                            DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_END_ELLIPSIS);
}
