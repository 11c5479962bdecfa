/*
 * Turns the edit's notifications into searches, key messages for the popup and a resolved
 * contract. The state in common is m_chosen with m_nHitCount: the record counts as resolved only
 * while the count is 1. Typing goes through OnTextChanged to the popup's Search, a pick comes back
 * as a cookie in OnStockChosen, and the program enters through SetCode or SetStock. Init needs the
 * paint manager and creates the popup, so the other methods test for a missing popup.
 */
#include "DuiSmartKeyBoard.h"

#include "CPaintManagerUI.h"
#include "CtpFieldText.h"
#include "DuiSuggestListWnd.h"
#include "SmartKeyboardMessages.h"
#include "StockChoice.h"
#include "TextHelpers.h"

DuiSmartKeyBoard::DuiSmartKeyBoard() = default;

DuiSmartKeyBoard::~DuiSmartKeyBoard() {
    // Undoes the AddNotifier of Init; the manager would otherwise go on calling Notify on a
    // destroyed box.
    if (m_pManager != nullptr) {
        m_pManager->RemoveNotifier(this);
    }
}

void DuiSmartKeyBoard::Init() {
    CEditCtrlUI::Init();
    m_pManager->AddNotifier(this);
    SetMaxChar(7);
    m_pPopup = std::make_unique<DuiSuggestListWnd>(this);
    if (m_pManager->IsUseDPIScale()) {
        m_pPopup->SetScale(m_pManager->GetDPIScale());
    }
    // As a child of the desktop the popup is not clipped to the trading window and is placed in
    // screen coordinates.
    m_pPopup->CreateEx(0, nullptr, nullptr, WS_CHILD, CRect(), CWnd::GetDesktopWindow(), kPopupId);
    m_pPopup->ShowWindow(SW_HIDE);
}

bool DuiSmartKeyBoard::IsPopupVisible() const {
    return m_pPopup != nullptr && m_pPopup->m_hWnd != nullptr && m_pPopup->IsWindowVisible();
}

int DuiSmartKeyBoard::ShowSuggestList(bool show) {
    if (!show) {
        if (m_pPopup != nullptr && m_pPopup->m_hWnd != nullptr) {
            m_pPopup->ShowWindow(SW_HIDE);
        }
        return 1;
    }
    if (m_pPopup == nullptr || m_pPopup->m_hWnd == nullptr || IsPopupVisible()) {
        return 0;
    }
    RECT rc = GetPos();
    if (IsRectEmpty(&rc)) {
        return 0;
    }
    // Adding the window's top-left corner turns the box's position into the screen coordinates
    // that MoveAndShow takes.
    RECT window{};
    ::GetWindowRect(m_pManager->GetPaintWindow(), &window);
    OffsetRect(&rc, window.left, window.top);
    // At 100 % the popup starts at the box's bottom edge, one pixel left of it: eight rows and a border.
    rc.top = rc.bottom - 1 + m_pManager->ScaleValue(1);
    // At 100 % the height is 8 * 30 + 2 = 242; SuggestListPaging::SetClientHeight takes the same 2
    // pixels off again before it divides by the row height.
    rc.bottom = rc.top + 8 * m_pManager->ScaleValue(30) + 2;
    rc.left -= m_pManager->ScaleValue(1);
    rc.right = rc.left + m_pManager->ScaleValue(m_nSuggestWidth);
    m_pPopup->MoveAndShow(rc);
    return 1;
}

void DuiSmartKeyBoard::SetSuggestSkinStyle(int style) {
    if (m_pPopup != nullptr) {
        m_pPopup->SetSkinStyle(style);
    }
}

void DuiSmartKeyBoard::ApplySuggestSkin() {
    if (m_pPopup != nullptr) {
        m_pPopup->ApplySkin();
    }
}

void DuiSmartKeyBoard::GetCodeText(CString& out) const {
    out = GetText().GetData();
}

void DuiSmartKeyBoard::GetCodeTextGbk(std::string& out) const {
    out = WideToGbk(GetText().GetData());
}

void DuiSmartKeyBoard::Notify(TNotifyUI& msg) {
    // The manager calls its notifiers for other controls too, so only the box's own messages may
    // pass.
    if (msg.pSender != this) {
        return;
    }
    const CDuiString& type = msg.sType;
    if (type == DUI_MSGTYPE_TEXTCHANGED) {
        if (msg.lParam == 0) {
            OnTextChanged();
        }
    } else if (type == DUI_MSGTYPE_EDITKILLFOCUS) {
        ShowSuggestList(false);
    } else if (type == DUI_MSGTYPE_VKUP) {
        SendToPopup(VK_UP, 1);
    } else if (type == DUI_MSGTYPE_VKDOWN) {
        SendToPopup(VK_DOWN, 1);
    } else if (type == DUI_MSGTYPE_RETURN) {
        SendToPopup(VK_RETURN, 1);
    } else if (type == DUI_MSGTYPE_VKESCAPE) {
        // The popup covers the order buttons: Esc in the box takes it away.
        SendToPopup(VK_ESCAPE, 1);
    } else if (type == DUI_MSGTYPE_MOUSEWHEEL) {
        // One row per notch; the popup's own wheel scrolls the page instead.
        SendToPopup(static_cast<short>(HIWORD(msg.wParam)) < 0 ? VK_DOWN : VK_UP, 0);
    } else if (type == DUI_MSGTYPE_VKDELETE || type == DUI_MSGTYPE_VKBACK) {
        // Stays set until the next OnTextChanged reads and clears it, which relies on the key
        // being reported before the text change it causes.
        m_bDeleting = true;
    }
}

// The popup is shown without activation and the focus stays in the edit, so keys have to be
// forwarded. SendMessageW returns only after the popup has handled the key.
void DuiSmartKeyBoard::SendToPopup(UINT key, LPARAM lParam) {
    if (m_pPopup != nullptr && m_pPopup->m_hWnd != nullptr) {
        ::SendMessageW(m_pPopup->m_hWnd, WM_KEYDOWN, key, lParam);
    }
}

void DuiSmartKeyBoard::OnTextChanged() {
    ShowSuggestList(true);
    m_chosen = tagTradeStockName{};
    m_nHitCount = m_pPopup != nullptr ? m_pPopup->Search(GetText().GetData(), m_chosen) : 0;
    // Right after a deletion an exact code stays as typed, so the user can go on deleting.
    if (m_nHitCount == 1 && !m_bDeleting) {
        // Passes a copy because Resolve takes a reference and its SetText can re-enter
        // OnTextChanged, which clears m_chosen.
        Resolve(tagTradeStockName(m_chosen));
        // Has to follow Resolve, whose nested text change asks for the list to be shown again.
        ShowSuggestList(false);
    }
    m_bDeleting = false;
    // Sent whatever the hit count is, so receivers have to ask for it. A completion can notify
    // twice, once from the nested change and once from here.
    SendKeyboardSelect();
}

void DuiSmartKeyBoard::Resolve(const tagTradeStockName& record) {
    const CString text = StockChoice::CompletionText(record);
    // The comparison also ends the recursion: with if2506 in the box and IF2506 as the record's
    // code the text is replaced once, and a nested call resolving the same record finds the texts
    // equal.
    if (text != GetText().GetData()) {
        SetText(text, true);
    }
    // The edit's own "textchanged" for the completed text has searched again; the contract stands whatever that
    // found, since a contract of market 8 completes to its name, which is no code.
    m_chosen = record;
    m_nHitCount = 1;
}

void DuiSmartKeyBoard::SendKeyboardSelect() {
    if (m_pManager != nullptr) {
        m_pManager->SendNotify(this, kKeyboardSelectNotify, 0, 0, false);
    }
}

void DuiSmartKeyBoard::OnStockChosen(int cookie) {
    tagTradeStockName record{};
    // A cookie that yields no record leaves text, contract and popup alone and sends no
    // notification.
    if (!StockChoice::Take(cookie, record)) {
        return;
    }
    Resolve(record);
    if (IsPopupVisible()) {
        ShowSuggestList(false);
    }
    // Selects the whole text, so the next typed character replaces the picked code.
    SetSel(0, -1);
    SendKeyboardSelect();
}

int DuiSmartKeyBoard::SetCode(const wchar_t* text, bool notify) {
    m_nHitCount = 0;
    m_chosen = tagTradeStockName{};
    // Null or empty text clears the box and returns here, so notify has no effect for it.
    if (text == nullptr || *text == L'\0') {
        SetText(L"");
        return 0;
    }
    m_nHitCount = m_pPopup != nullptr ? m_pPopup->Search(text, m_chosen) : 0;
    // With no hit, or more than one, the text is shown as it was given and the contract stays
    // unresolved.
    const CString shown = m_nHitCount == 1 ? StockChoice::CompletionText(m_chosen) : CString(text);
    if (shown != GetText().GetData()) {
        SetText(shown);
    }
    if (notify) {
        SendKeyboardSelect();
    }
    return m_nHitCount;
}

int DuiSmartKeyBoard::SetStock(const MarketCode& code, bool notify) {
    // A count of 1 without a search makes GetSelectedStock hand this record out as resolved. Its
    // name stays empty, and the box shows the code for market 8 as well, unlike CompletionText.
    m_nHitCount = 1;
    m_chosen = tagTradeStockName{};
    m_chosen.wMarket = code.wMarket;
    SetTextField(m_chosen.szCode, FieldText(code.szCode));
    SetText(GbkToWide(FieldText(code.szCode)));
    if (notify) {
        SendKeyboardSelect();
    }
    return 1;
}

int DuiSmartKeyBoard::GetSelectedStock(tagTradeStockName& out) const {
    if (m_nHitCount == 1) {
        out = m_chosen;
        return m_nHitCount;
    }
    out = tagTradeStockName{};
    const CDuiString text = GetText();
    // Text of 32 characters or more leaves the code empty. The caller tells this fallback record
    // from a resolved one by a returned count other than 1.
    if (text.GetLength() < 32) {
        SetTextField(out.szCode, WideToCodePage(text.GetData(), CP_ACP), CP_ACP);
    }
    return m_nHitCount;
}

// Leaves the box's own contract and hit count untouched, though the search runs in the same popup
// that serves typing.
int DuiSmartKeyBoard::SearchCode(const wchar_t* text, tagTradeStockName& out) {
    out = tagTradeStockName{};
    return text != nullptr && m_pPopup != nullptr ? m_pPopup->Search(text, out) : 0;
}
