/*
 * Paints a selectable row from a list of text items and gives its lots and order items child
 * spinners that are shown while the row is selected. A press and release inside the row ends in
 * Select, which shows the spinners, clears the other selected rows of the group and then runs the
 * callback. OnSpinnerCommand receives a control name, keeps the number in that spinner's edit
 * within its limits and, for the edit's own name, copies the text back into the painted item. The
 * paint manager lists group members by plain pointer, so joining and leaving must follow changes
 * of group name, of manager and the row's destruction.
 */
#include "DTradeLayout.h"

#include "CButtonUI.h"
#include "CEditCtrlUI.h"
#include "CPaintManagerUI.h"
#include "CRenderEngine.h"
#include "ColorConfig.h"
#include "DPopupEditBorderLayout.h"

#include <algorithm>
#include <cwchar>
#include <string>

namespace {

constexpr int kDpiFontSet = 2000;
constexpr int kEditFont = 3;
// Cap on the lots while the row also has an order spinner; kLotsMax is the plus button's cap
// without one.
constexpr int kLotsMaxWithOrder = 99;
constexpr int kLotsMax = 999;
// Order numbers are kept negative, so this bounds their size: the minus button stops at -99 and
// the plus button at -1.
constexpr int kOrderMax = 99;

struct SpinnerNames {
    const wchar_t* minus;
    const wchar_t* edit;
    const wchar_t* plus;
};

// These names are also routing keys: OnSpinnerCommand compares against the same literals, so
// renaming a control means changing both places.
constexpr SpinnerNames kLotsNames{L"_tradeset_minus", L"_tradeset_edit", L"_tradeset_plus"};
constexpr SpinnerNames kOrderNames{L"_tradeset_order_minus", L"_tradeset_order_edit", L"_tradeset_order_plus"};

bool IsOneOf(const wchar_t* name, std::initializer_list<const wchar_t*> names) {
    return std::any_of(names.begin(), names.end(), [name](const wchar_t* n) { return wcscmp(name, n) == 0; });
}

// The three images of a small spinner button; padding places the 12-pixel glyph in the button.
void SetSpinnerImages(CButtonUI* button, const wchar_t* file, const wchar_t* padding) {
    const wchar_t* states[] = {L"normalimage", L"hotimage", L"pushedimage"};
    // Each state lies 12 pixels further right in one strip, and the shared index pairs it with its
    // attribute in states.
    const wchar_t* sources[] = {L"0,0,12,12", L"12,0,24,12", L"24,0,36,12"};
    for (int i = 0; i < 3; ++i) {
        const std::wstring image =
            std::wstring(L"file='") + file + L"' source='" + sources[i] + L"' padding='" + padding + L"'";
        button->SetAttribute(states[i], image.c_str());
    }
}

int EditNumber(const CEditCtrlUI* edit) {
    // Text without a leading number, such as an empty edit, reads as 0, which the limits in
    // OnSpinnerCommand bring back into range.
    return static_cast<int>(std::wcstol(edit->GetText().GetData(), nullptr, 10));
}

void WriteNumber(CEditCtrlUI* edit, int value) {
    edit->SetText(std::to_wstring(value).c_str());
}

} // namespace

DTradeLayout::DTradeLayout(bool simulation) : m_bSimulation(simulation) {}

DTradeLayout::~DTradeLayout() {
    // The manager's group holds a plain pointer to this row, which would dangle if it were not
    // withdrawn here.
    if (m_pManager != nullptr && !m_sGroup.IsEmpty()) {
        m_pManager->RemoveOptionGroup(m_sGroup, this);
    }
}

LPCTSTR DTradeLayout::GetClass() const {
    return L"TradeLayout";
}

LPVOID DTradeLayout::GetInterface(LPCTSTR pstrName) {
    if (pstrName != nullptr && wcscmp(pstrName, L"TradeLayout") == 0) {
        return this;
    }
    return CHorizontalLayoutUI::GetInterface(pstrName);
}

void DTradeLayout::SetManager(CPaintManagerUI* pManager, CControlUI* pParent, bool bInit) {
    // Leaving has to come before the base call, because the old manager can no longer be reached
    // once m_pManager is replaced.
    if (m_pManager != nullptr && m_pManager != pManager && !m_sGroup.IsEmpty()) {
        m_pManager->RemoveOptionGroup(m_sGroup, this);
    }
    CHorizontalLayoutUI::SetManager(pManager, pParent, bInit);
    if (m_pManager != nullptr && !m_sGroup.IsEmpty()) {
        m_pManager->AddOptionGroup(m_sGroup, this);
    }
}

void DTradeLayout::SetOptionGroup(LPCTSTR name) {
    // Null counts as the empty name. Without a manager the name is only stored, and SetManager
    // joins the group later.
    const CDuiString group(name != nullptr ? name : L"");
    if (group == m_sGroup) {
        return;
    }
    if (m_pManager != nullptr && !m_sGroup.IsEmpty()) {
        m_pManager->RemoveOptionGroup(m_sGroup, this);
    }
    m_sGroup = group;
    if (m_pManager != nullptr && !m_sGroup.IsEmpty()) {
        m_pManager->AddOptionGroup(m_sGroup, this);
    }
}

void DTradeLayout::SetNormalTextColor(DWORD colour) {
    m_dwNormalTextColor = colour;
    Invalidate();
}

void DTradeLayout::SetHotTextColor(DWORD colour) {
    m_dwHotTextColor = colour;
    Invalidate();
}

void DTradeLayout::SetSelectedTextColor(DWORD colour) {
    m_dwSelectedTextColor = colour;
    Invalidate();
}

void DTradeLayout::SetHotBackColor(DWORD colour) {
    m_dwHotBackColor = colour;
    Invalidate();
}

void DTradeLayout::SetSelectedBackColor(DWORD colour) {
    m_dwSelectedBackColor = colour;
    Invalidate();
}

void DTradeLayout::SetFont(int index) {
    // The DPI choice is made at this moment, so a font set before the row has a scaling manager
    // keeps the plain index.
    m_iFont = DpiFont(index);
    Invalidate();
}

int DTradeLayout::Scale(int value) const {
    // Without a manager the value comes back unscaled, so a spinner built that early gets its
    // sizes at 100 %.
    return m_pManager != nullptr ? m_pManager->ScaleValue(value) : value;
}

int DTradeLayout::DpiFont(int index) const {
    return m_pManager != nullptr && m_pManager->IsUseDPIScale() ? index + kDpiFontSet : index;
}

void DTradeLayout::AddItem(LPCTSTR text, LPCTSTR value, int kind, UINT style, RECT rc, POINT offset,
                           LPCTSTR editAttributes) {
    Item item;
    item.rc = rc;
    item.offset = offset;
    item.text = text != nullptr ? text : L"";
    item.value = value != nullptr ? value : L"";
    item.isEdit = kind > kTextItem;
    item.style = style;
    m_rowItems.push_back(item);
    // The item is already stored for painting, so its number can still be drawn while the spinner
    // is hidden.
    if (kind == kLotsItem || kind == kOrderItem) {
        AddSpinner(kind, item, editAttributes);
    }
    Invalidate();
}

void DTradeLayout::AddSpinner(int kind, const Item& item, LPCTSTR editAttributes) {
    const bool lots = kind == kLotsItem;
    const SpinnerNames& names = lots ? kLotsNames : kOrderNames;
    const bool white = ColorConfig::GetInstance()->GetClientSkinColor() == 2;

    auto* frame = new DPopupEditBorderLayout;
    // A floating frame is placed by its own coordinates instead of the row's horizontal flow. The
    // item's rectangle is used as given, whereas the button sizes below pass through Scale.
    frame->SetFloat(true);
    frame->SetFixedXY(SIZE{item.rc.left, item.rc.top});
    frame->SetFixedWidth(item.rc.right - item.rc.left);
    frame->SetFixedHeight(item.rc.bottom - item.rc.top);
    frame->SetInset(lots ? RECT{item.offset.x, item.offset.y, item.offset.x, item.offset.y} : RECT{Scale(5), 0, 0, 0});
    frame->SetBkColor(white ? 0xFFFFFFFF : 0xFF292929);
    frame->SetBorderColor(white ? 0xFFDCE3EB : 0xFF292929);
    frame->SetBorderSize(1);
    frame->SetHotBorderColor(m_bSimulation ? 0xFF3AA5FD : 0xFFFD6B3A);
    frame->SetVisible(m_bSelected);

    auto* minus = new CButtonUI;
    minus->SetName(names.minus);
    minus->SetFixedWidth(Scale(20));
    minus->SetFixedHeight(Scale(24));
    SetSpinnerImages(minus, m_bSimulation ? L"SimulateTrade.MinusSmall" : L"Trade.MinusSmall", L"7,0,0,0");

    auto* edit = new CEditCtrlUI;
    edit->SetName(names.edit);
    edit->SetFixedWidth(Scale(30));
    edit->SetTextPadding(RECT{0, 1, 0, 1});
    edit->SetFont(DpiFont(kEditFont));
    edit->SetTextStyle(DT_CENTER | DT_VCENTER);
    // The caller's attributes come after the defaults, so they can replace font, padding or style,
    // but before the tag and the text, which therefore hold.
    edit->ApplyAttributeList(editAttributes);
    edit->SetTag(1);
    edit->SetText(item.text);

    auto* plus = new CButtonUI;
    plus->SetName(names.plus);
    plus->SetFixedWidth(Scale(19));
    plus->SetFixedHeight(Scale(24));
    SetSpinnerImages(plus, m_bSimulation ? L"SimulateTrade.PlusSmall" : L"Trade.PlusSmall", L"3,0,0,0");

    frame->Add(minus);
    frame->Add(edit);
    frame->Add(plus);
    frame->SetEdit(edit);
    // The frame becomes a child of the row; m_lots or m_order keeps plain pointers so that the
    // frame and its edit can be reached later.
    Add(frame);
    (lots ? m_lots : m_order) = Spinner{frame, edit};
}

CDuiString DTradeLayout::GetItemText(int index) const {
    return index >= 0 && index < GetItemCount() ? m_rowItems[static_cast<size_t>(index)].text : CDuiString();
}

CDuiString DTradeLayout::GetItemValue(int index) const {
    return index >= 0 && index < GetItemCount() ? m_rowItems[static_cast<size_t>(index)].value : CDuiString();
}

void DTradeLayout::ShowSpinners(bool visible) {
    for (const Spinner& spinner : {m_lots, m_order}) {
        if (spinner.frame != nullptr) {
            spinner.frame->SetVisible(visible);
        }
    }
}

void DTradeLayout::ClearOthersOfGroup(CDuiString& previous) {
    if (m_pManager == nullptr || m_sGroup.IsEmpty()) {
        return;
    }
    const auto* group = m_pManager->GetOptionGroup(m_sGroup);
    if (group == nullptr) {
        return;
    }
    // A copy: clearing a row may change the group.
    const std::vector<CControlUI*> members = *group;
    for (CControlUI* member : members) {
        // Members that are not a DTradeLayout are skipped. Select(false) returns before the group
        // and callback steps, so clearing a row neither reports a choice nor leads back here.
        auto* row = dynamic_cast<DTradeLayout*>(member);
        if (row != nullptr && row != this && row->IsSelected()) {
            previous = row->GetItemText(0);
            row->Select(false);
        }
    }
}

void DTradeLayout::Select(bool selected) {
    m_bSelected = selected;
    ShowSpinners(selected);
    Invalidate();
    if (!selected) {
        return;
    }
    // Stays empty when no other row of the group was selected, for example when this row is
    // selected twice running.
    CDuiString previous;
    ClearOthersOfGroup(previous);
    if (m_callback && !m_rowItems.empty()) {
        // Copies: the callback may rebuild the lists around this row.
        const SelectCallback callback = m_callback;
        const CDuiString group = m_sGroup;
        const CDuiString text = m_rowItems.front().text;
        callback(group, text, previous);
    }
}

bool DTradeLayout::Activate() {
    Select(true);
    return true;
}

void DTradeLayout::OnSpinnerCommand(LPCTSTR name) {
    if (name == nullptr) {
        return;
    }
    CEditCtrlUI* lots = m_lots.edit;
    CEditCtrlUI* order = m_order.edit;
    if (lots != nullptr && IsOneOf(name, {L"_tradeset_minus", L"_tradeset_lot_minus", L"_tradeset_minus_wheel"})) {
        // The count does not drop below 1: stepping down from 1 gives 0, which is lifted back to
        // 1.
        WriteNumber(lots, std::max(1, EditNumber(lots) - 1));
    } else if (lots != nullptr && wcscmp(name, L"_tradeset_plus") == 0) {
        // With an order spinner 99 stays 99; without one the count can go on to 999.
        WriteNumber(lots, std::min(order != nullptr ? kLotsMaxWithOrder : kLotsMax, EditNumber(lots) + 1));
    } else if (lots != nullptr && wcscmp(name, L"_tradeset_edit") == 0 && GetItemCount() > 1) {
        // A corrected entry gets the caret behind its last digit: 0 becomes 1 with the caret at 1,
        // and 100 beside an order spinner becomes 99 with the caret at 2.
        const int value = EditNumber(lots);
        if (value <= 0) {
            WriteNumber(lots, 1);
            lots->SetSel(1, 1);
        } else if (value >= kLotsMaxWithOrder + 1 && order != nullptr) {
            WriteNumber(lots, kLotsMaxWithOrder);
            lots->SetSel(2, 2);
        }
        // The lots item must be the row's second item and the order item its third, so AddItem has
        // to be called in that order. Copying the text keeps the painted number in step with the
        // edit.
        m_rowItems[1].text = lots->GetText();
        Invalidate();
    } else if (order != nullptr && wcscmp(name, L"_tradeset_order_minus") == 0) {
        WriteNumber(order, std::max(-kOrderMax, EditNumber(order) - 1));
    } else if (order != nullptr && IsOneOf(name, {L"_tradeset_order_plus", L"_tradeset_order_plus_wheel"})) {
        // Plus moves towards zero and stops before it: -5 becomes -4, and -1 stays -1.
        WriteNumber(order, std::min(-1, EditNumber(order) + 1));
    } else if (order != nullptr && wcscmp(name, L"_tradeset_order_edit") == 0 && GetItemCount() > 2) {
        const int value = EditNumber(order);
        if (value > 0) {
            // A number typed without a sign is taken as its negative and capped in size: 7 becomes
            // -7 and 150 becomes -99.
            WriteNumber(order, -std::min(value, kOrderMax));
        } else if (value == 0) {
            WriteNumber(order, -1);
        }
        m_rowItems[2].text = order->GetText();
        Invalidate();
    }
}

void DTradeLayout::SendActivate() {
    if (m_pManager != nullptr) {
        m_pManager->SendNotify(this, DUI_MSGTYPE_ITEMACTIVATE);
    }
}

void DTradeLayout::DoEvent(TEventUI& event) {
    switch (event.Type) {
    case UIEVENT_BUTTONDOWN:
        if (IsEnabled() && ::PtInRect(&m_rcItem, event.ptMouse)) {
            // The press only marks the row. The choice is made on release, so moving out of the
            // row before letting go cancels it.
            m_uState |= UISTATE_PUSHED | UISTATE_CAPTURED;
            Invalidate();
            return;
        }
        break;
    case UIEVENT_BUTTONUP:
        if ((m_uState & UISTATE_CAPTURED) != 0) {
            const bool inside = ::PtInRect(&m_rcItem, event.ptMouse) != 0;
            m_uState &= ~(UISTATE_PUSHED | UISTATE_CAPTURED);
            Invalidate();
            if (inside) {
                Activate();
            }
            return;
        }
        break;
    case UIEVENT_DBLCLICK:
        if (IsEnabled()) {
            SendActivate();
            return;
        }
        break;
    case UIEVENT_KEYDOWN:
        if (IsEnabled() && event.chKey == VK_RETURN) {
            SendActivate();
            return;
        }
        break;
    case UIEVENT_MOUSEENTER:
    case UIEVENT_MOUSELEAVE:
        if (IsEnabled()) {
            m_uState = event.Type == UIEVENT_MOUSEENTER ? (m_uState | UISTATE_HOT) : (m_uState & ~UISTATE_HOT);
            Invalidate();
            return;
        }
        break;
    case UIEVENT_SCROLLWHEEL:
        // Takes the focus but, unlike the handled cases above, still passes the event on to the
        // base.
        SetFocus();
        break;
    default:
        break;
    }
    CHorizontalLayoutUI::DoEvent(event);
}

void DTradeLayout::PaintBkColor(HDC hDC) {
    const bool selected = m_bSelected || (m_uState & UISTATE_PUSHED) != 0;
    // Selected or pressed wins over hot. A colour of 0 means no fill, so nothing is drawn here for
    // it.
    const DWORD colour = selected ? m_dwSelectedBackColor : IsRowHot() ? m_dwHotBackColor : 0;
    if (colour != 0) {
        CRenderEngine::DrawColor(hDC, m_rcPaint, GetAdjustColor(colour));
    }
}

void DTradeLayout::PaintText(HDC hDC) {
    const bool selected = m_bSelected || (m_uState & UISTATE_PUSHED) != 0;
    const DWORD colour = selected ? m_dwSelectedTextColor : IsRowHot() ? m_dwHotTextColor : m_dwNormalTextColor;
    for (const Item& item : m_rowItems) {
        // Item rectangles are relative to the row: with the row's left edge at 10, an item at left
        // 5 with offset 2 is drawn from 17.
        RECT rc{m_rcItem.left + item.rc.left + item.offset.x, m_rcItem.top + item.rc.top + item.offset.y,
                m_rcItem.left + item.rc.right + item.offset.x, m_rcItem.top + item.rc.bottom + item.offset.y};
        const CDuiString& shown = item.text.IsEmpty() ? item.value : item.text;
        CRenderEngine::DrawText(hDC, m_pManager, rc, shown, GetAdjustColor(colour),
                                item.isEdit ? DpiFont(kEditFont) : m_iFont, item.style | DT_VCENTER | DT_SINGLELINE);
    }
}
