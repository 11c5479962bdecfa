/*
 * Hosts the keyboard dialog inside a DuiLib control and keeps the contract that belongs to the
 * text. DoInit creates the dialog; layout, focus, mouse and visibility changes of the control are
 * then carried over to its real windows. Typed text and picks come in through OnKeyboardMessage,
 * update m_chosen and m_nHitCount together and end in a notification, after which a listener can
 * call GetSelectedStock. The contract is valid only while the hit count is 1. Most settings are
 * handed straight to the dialog and are lost if it does not exist yet.
 */
#include "DSmartKeyBorad.h"

#include "CPaintManagerUI.h"
#include "DSmartKeyBoardDlg.h"
#include "DialogMessages.h"
#include "SmartKeyboardMessages.h"
#include "StockChoice.h"
#include "TerminalDialogs.h"
#include "TextHelpers.h"
#include "TradeCom.h"

#include <algorithm>
#include <vector>

namespace {

// The position in this list is the preset number used by SetMarketFilter and kFuturesPreset, so
// the order must stay. The last set is the union of sets 1, 3 and 4.
const std::vector<std::set<uint16_t>>& MarketPresets() {
    static const std::vector<std::set<uint16_t>> presets = {
        {1, 0},
        {1, 0, 116},
        {116},
        {105, 106, 107},
        {220, 113, 114, 225, 115, 142},
        {1, 0, 116, 105, 106, 107, 220, 113, 114, 225, 115, 142},
    };
    return presets;
}

// Counted from zero, this is the fifth set, the one starting with 220; a new dialog begins with
// it.
constexpr int kFuturesPreset = 4;

} // namespace

DSmartKeyBorad::DSmartKeyBorad() = default;

DSmartKeyBorad::~DSmartKeyBorad() {
    // The manager must drop its pointer to this filter before the object is gone. The window is
    // then destroyed while the dialog object and its owner still exist, since its messages may
    // call back into both.
    if (m_pManager != nullptr) {
        m_pManager->RemoveMessageFilter(this);
    }
    if (m_pDialog != nullptr && m_pDialog->m_hWnd != nullptr) {
        m_pDialog->DestroyWindow();
    }
}

UINT DSmartKeyBorad::GetControlFlags() const {
    return IsEnabled() ? 3 : 1;
}

void DSmartKeyBorad::DoInit() {
    // Registering as a filter is what brings WM_SKIN_CHANGED to MessageHandler.
    m_pManager->AddMessageFilter(this);
    CreateKeyboardDialog();
    Reposition();
}

int DSmartKeyBorad::CreateKeyboardDialog() {
    // A repeated call keeps the existing dialog and reports success.
    if (m_pDialog != nullptr) {
        return 1;
    }
    if (m_pManager == nullptr || m_pManager->GetPaintWindow() == nullptr) {
        return 0;
    }
    {
        const ScopedResourceModule resources(L"TradeUIFactory.dll");
        auto dialog = std::make_unique<DSmartKeyBoardDlg>(this);
        if (!dialog->CreateOver(CWnd::FromHandle(m_pManager->GetPaintWindow()))) {
            return 0;
        }
        // The member is set only after the window exists, so a failed creation leaves it null and
        // a later call can try again.
        m_pDialog = std::move(dialog);
    }
    m_pDialog->ShowWindow(SW_SHOWNOACTIVATE);
    m_pDialog->GetEdit().SetLimitText(kDefaultLimit);
    m_pDialog->GetList().SetMarketFilter(MarketPresets()[kFuturesPreset]);
    return 1;
}

void DSmartKeyBorad::Reposition() {
    if (m_pDialog == nullptr || m_pDialog->m_hWnd == nullptr) {
        return;
    }
    // The dialog is a child of the paint window and shares the coordinates of m_rcItem. An item of
    // 10, 10, 110, 40 gives a dialog at 11, 11, 109, 39, which is 98 by 28.
    RECT rc = m_rcItem;
    InflateRect(&rc, -1, -1);
    m_pDialog->MoveWindow(&rc);
    m_pDialog->GetEdit().Invalidate();
}

void DSmartKeyBorad::DoEvent(TEventUI& event) {
    // Both comparisons are strict because the two values only mark the ends of the mouse range.
    // Without a dialog, or with the mouse disabled for a mouse event, the base class takes over.
    const bool mouse = event.Type > UIEVENT__MOUSEBEGIN && event.Type < UIEVENT__MOUSEEND;
    if (m_pDialog == nullptr || (mouse && !IsMouseEnabled())) {
        CControlUI::DoEvent(event);
        return;
    }
    DInputEdit& edit = m_pDialog->GetEdit();
    switch (event.Type) {
    case UIEVENT_SETFOCUS: {
        edit.SetFocus();
        CRect size;
        m_pDialog->GetClientRect(&size);
        // A dialog that still has no area is given the control's rectangle now, so that the
        // focused edit can be seen.
        if (size.IsRectEmpty()) {
            Reposition();
        }
        Invalidate();
        return;
    }
    case UIEVENT_KILLFOCUS:
        Invalidate();
        return;
    case UIEVENT_KEYDOWN:
        if (IsKeyboardEnabled() && (event.chKey == VK_SPACE || event.chKey == VK_RETURN)) {
            Activate();
            return;
        }
        break;
    case UIEVENT_BUTTONDOWN:
    case UIEVENT_BUTTONUP: {
        const bool down = event.Type == UIEVENT_BUTTONDOWN;
        // A press counts only inside an enabled control, but a release is passed on in any case,
        // so the edit does not miss the end of a press when the mouse has moved away. The position
        // is made relative to the control: 130, 60 over an item at 100, 50 becomes 30, 10.
        if (!down || (IsEnabled() && PtInRect(&m_rcItem, event.ptMouse))) {
            const LPARAM at = MAKELPARAM(event.ptMouse.x - m_rcItem.left, event.ptMouse.y - m_rcItem.top);
            edit.PostMessage(down ? WM_LBUTTONDOWN : WM_LBUTTONUP, down ? MK_LBUTTON : 0, at);
        }
        return;
    }
    case UIEVENT_CONTEXTMENU:
        if (IsContextMenuUsed()) {
            m_pManager->SendNotify(this, DUI_MSGTYPE_MENU, event.wParam, event.lParam);
            return;
        }
        break;
    case UIEVENT_WINDOWSIZE:
        Reposition();
        return;
    default:
        break;
    }
    CControlUI::DoEvent(event);
}

// Nothing is drawn here because the dialog is a window of its own and paints the field itself.
void DSmartKeyBorad::DoPaint(HDC, const RECT&) {}

void DSmartKeyBorad::Notify(TNotifyUI&) {}

void DSmartKeyBorad::SetInternVisible(bool bVisible) {
    CControlUI::SetInternVisible(bVisible);
    if (m_pDialog == nullptr || m_pDialog->m_hWnd == nullptr) {
        return;
    }
    // DuiLib visibility does not reach real windows, so both are switched by hand. Hiding the
    // dialog also closes the list through its OnShowWindow.
    const int show = bVisible ? SW_SHOWNOACTIVATE : SW_HIDE;
    m_pDialog->ShowWindow(show);
    m_pDialog->GetEdit().ShowWindow(show);
}

LRESULT DSmartKeyBorad::MessageHandler(UINT uMsg, WPARAM, LPARAM, bool&) {
    if (uMsg == WM_SKIN_CHANGED && m_pDialog != nullptr && m_pDialog->m_hWnd != nullptr) {
        m_pDialog->ApplySkin();
    }
    // bHandled is left as it came, so the skin message is not marked as consumed here.
    return 0;
}

int DSmartKeyBorad::OnKeyboardMessage(int code, WPARAM, LPARAM lParam) {
    switch (code) {
    case kKeyboardStockChosen:
        OnStockChosen(static_cast<int>(lParam));
        return 1;
    case kKeyboardTextChanged:
        OnTextChanged();
        return 1;
    default:
        return 0;
    }
}

void DSmartKeyBorad::SendControlNotify(const wchar_t* type) {
    if (m_pManager != nullptr) {
        m_pManager->SendNotify(this, type, 0, 0, false);
    }
}

void DSmartKeyBorad::ShowChosen(const tagTradeStockName& record) {
    const CString text = StockChoice::CompletionText(record);
    // Text that is already right is not set again, because SetEditText would move the caret to the
    // end.
    if (text != GetEditText()) {
        SetEditText(text);
    }
}

void DSmartKeyBorad::OnTextChanged() {
    if (m_pDialog == nullptr || m_pDialog->GetEdit().m_hWnd == nullptr || m_pDialog->GetList().m_hWnd == nullptr) {
        return;
    }
    // A count of 1 means the text names one exact contract, which Search has placed in m_chosen.
    m_nHitCount = m_pDialog->GetList().Search(GetEditText(), m_chosen);
    // Right after a deletion an exact code stays as typed, so the user can go on deleting.
    if (m_nHitCount == 1 && !m_pDialog->GetEdit().IsDeleting()) {
        ShowChosen(m_chosen);
        // The dialog opened the list just before it reported the change, so a completed code has
        // to close it again.
        m_pDialog->HideList();
    }
    // The notification goes out for a text without a hit too, so a listener must look at the
    // result of GetSelectedStock.
    SendControlNotify(kKeyboardSelectNotify);
}

void DSmartKeyBorad::OnStockChosen(int cookie) {
    tagTradeStockName record{};
    // A cookie that cannot be exchanged for a record leaves the current contract and text as they
    // are.
    if (m_pDialog == nullptr || !StockChoice::Take(cookie, record)) {
        return;
    }
    m_chosen = record;
    ShowChosen(record);
    // The contract and the count have to be set before the notification, since a listener may ask
    // for the selection while handling it.
    m_nHitCount = 1;
    m_pDialog->HideList();
    SendControlNotify(kKeyboardSelectNotify);
}

void DSmartKeyBorad::SetCode(const wchar_t* text, bool notify) {
    // The old contract is dropped before anything else, so it cannot outlive an empty text or a
    // missing dialog.
    m_nHitCount = 0;
    m_chosen = tagTradeStockName{};
    if (m_pDialog == nullptr) {
        return;
    }
    if (text == nullptr || *text == L'\0') {
        SetEditText(L"");
    } else {
        m_nHitCount = m_pDialog->GetList().Search(text, m_chosen);
        SetEditText(m_nHitCount == 1 ? StockChoice::CompletionText(m_chosen) : CString(text));
    }
    // OnTextChanged searches again with the text now shown and then notifies the listener.
    if (notify) {
        OnTextChanged();
    }
}

// Takes the contract from the trade library instead of the list's search, so the market filter
// plays no part. Neither outcome sends a notification from here.
void DSmartKeyBorad::SetCodeChecked(int market, const wchar_t* text) {
    m_chosen = tagTradeStockName{};
    const std::string code = WideToGbk(text != nullptr ? text : L"");
    if (TradeCom::CheckCodeValid(market, code.c_str(), m_chosen)) {
        m_nHitCount = 1;
        SetEditText(m_chosen.wMarket == 8 ? StockChoice::CompletionText(m_chosen) : CString(text));
        return;
    }
    m_nHitCount = 0;
    // Cleared once more because the failed check was given m_chosen to write to.
    m_chosen = tagTradeStockName{};
    SetEditText(text != nullptr ? text : L"");
    // The rejected code is still kept in the otherwise empty contract if it is short enough: 31
    // characters are stored, 32 are not.
    if (CString(text).GetLength() < 32) {
        SetTextField(m_chosen.szCode, code);
    }
}

void DSmartKeyBorad::SetMarketFilter(int preset) {
    const auto& presets = MarketPresets();
    // Preset 2 selects the set with 116 alone, while -1 or 6 gives an empty set. The lower bound
    // is tested before the cast to size_t.
    SetMarketSet(preset >= 0 && preset < static_cast<int>(presets.size()) ? presets[static_cast<size_t>(preset)]
                                                                          : std::set<uint16_t>());
}

void DSmartKeyBorad::SetMarketSet(const std::set<uint16_t>& markets) {
    if (m_pDialog != nullptr) {
        m_pDialog->GetList().SetMarketFilter(markets);
    }
}

int DSmartKeyBorad::GetSelectedStock(tagTradeStockName& out) const {
    // Only a count of 1 returns the stored contract. In other cases the caller gets an empty
    // record with at most the typed text as its code, so the return value must be checked before
    // the other fields are used.
    if (m_nHitCount == 1) {
        out = m_chosen;
        return m_nHitCount;
    }
    out = tagTradeStockName{};
    const CString text = GetEditText();
    if (text.GetLength() < 32) {
        SetTextField(out.szCode, WideToCodePage(text, CP_THREAD_ACP), CP_THREAD_ACP);
    }
    return m_nHitCount;
}

CString DSmartKeyBorad::GetEditText() const {
    CString text;
    if (m_pDialog != nullptr && m_pDialog->GetEdit().m_hWnd != nullptr) {
        m_pDialog->GetEdit().GetWindowText(text);
    }
    return text;
}

std::string DSmartKeyBorad::GetEditTextGbk() const {
    return WideToGbk(GetEditText().GetString());
}

DInputEdit* DSmartKeyBorad::GetEdit() const {
    return m_pDialog != nullptr ? &m_pDialog->GetEdit() : nullptr;
}

DSuggestListWnd* DSmartKeyBorad::GetList() const {
    return m_pDialog != nullptr ? &m_pDialog->GetList() : nullptr;
}

bool DSmartKeyBorad::IsEditMouseDown() const {
    return m_pDialog != nullptr && m_pDialog->GetEdit().IsMouseDown();
}

void DSmartKeyBorad::SetEditText(const wchar_t* text) {
    if (m_pDialog == nullptr || m_pDialog->GetEdit().m_hWnd == nullptr) {
        return;
    }
    DInputEdit& edit = m_pDialog->GetEdit();
    edit.SetWindowText(text);
    // A position beyond the end of the text is cut back to its end, so nothing is selected and the
    // caret stands after the last character.
    edit.SetSel(0xFFFF, 0xFFFF);
    edit.SendMessage(EM_SCROLLCARET);
}

void DSmartKeyBorad::SetEditTextGbk(const std::string& text) {
    SetEditText(GbkToWide(text));
}

void DSmartKeyBorad::SetLimitText(int limit) {
    if (m_pDialog != nullptr && m_pDialog->GetEdit().m_hWnd != nullptr) {
        // 50 becomes 30 and -3 becomes 0. The limit applies to what the user enters, not to text
        // set by SetEditText.
        m_pDialog->GetEdit().SetLimitText(static_cast<UINT>(std::clamp(limit, 0, kMaxLimit)));
    }
}

void DSmartKeyBorad::SetEditFont(HFONT font) {
    if (m_pDialog != nullptr) {
        m_pDialog->SetEditFont(font);
    }
}

void DSmartKeyBorad::SetColors(COLORREF background, COLORREF text) {
    if (m_pDialog != nullptr) {
        m_pDialog->SetColors(background, text);
    }
}

void DSmartKeyBorad::SetSuggestWidth(int width) {
    if (m_pDialog != nullptr) {
        // The width is only stored; an open list keeps its size until it is next shown.
        m_pDialog->SetListWidth(width);
    }
}

void DSmartKeyBorad::SetSuggestStyle(int style) {
    if (m_pDialog != nullptr) {
        m_pDialog->GetList().SetStyle(style);
    }
}

void DSmartKeyBorad::EnableEdit(bool enable) {
    if (m_pDialog != nullptr && m_pDialog->GetEdit().m_hWnd != nullptr) {
        m_pDialog->GetEdit().EnableWindow(enable ? TRUE : FALSE);
    }
}

// The keyboard focus goes directly to the edit's window, as the control itself has no window to
// receive it.
void DSmartKeyBorad::SetFocus() {
    if (m_pDialog != nullptr && m_pDialog->GetEdit().m_hWnd != nullptr) {
        m_pDialog->GetEdit().SetFocus();
    }
    Invalidate();
}
