/*
 * Lights the border of an input frame and puts it out again by polling. A mouse entry reaches
 * TurnHotOn through RunHotSteps, a focus notification through Notify; from then on the timer tick
 * decides when the light ends, and PaintBorder reads the flag. DoInit registers the layout for
 * notifications and the destructor withdraws it, so the manager is not left with a dangling
 * pointer.
 */
#include "DEditBorderLayout.h"

#include "CEditCtrlUI.h"
#include "CPaintManagerUI.h"
#include "CRenderEngine.h"

#include <cwchar>

namespace {

bool IsMouseEvent(const TEventUI& event) {
    return event.Type > UIEVENT__MOUSEBEGIN && event.Type < UIEVENT__MOUSEEND;
}

} // namespace

DEditBorderLayout::~DEditBorderLayout() {
    if (m_pManager != nullptr) {
        m_pManager->RemoveNotifier(this);
    }
}

bool DEditBorderLayout::IsEditEnabled() const {
    return m_pEdit != nullptr && m_pEdit->IsEnabled();
}

void DEditBorderLayout::DoInit() {
    CHorizontalLayoutUI::DoInit();
    if (m_pManager != nullptr) {
        m_pManager->AddNotifier(this);
    }
}

void DEditBorderLayout::TurnHotOn() {
    if (!IsEditEnabled()) {
        return;
    }
    m_bBorderHot = true;
    if (m_pManager != nullptr) {
        // Entering again while lit restarts the timer instead of adding to the one that runs.
        m_pManager->KillTimer(this, kHotTimer);
        m_pManager->SetTimer(this, kHotTimer, kHotTimerMs);
    }
    Invalidate();
}

void DEditBorderLayout::TurnHotOff() {
    m_bBorderHot = false;
    if (m_pManager != nullptr) {
        m_pManager->KillTimer(this, kHotTimer);
    }
    Invalidate();
}

bool DEditBorderLayout::OnHotTick() {
    if (!IsEditEnabled()) {
        TurnHotOff();
        return false;
    }
    // The cursor is read afresh in window coordinates, because a tick says nothing of where the
    // mouse is.
    POINT cursor{};
    ::GetCursorPos(&cursor);
    if (m_pManager != nullptr) {
        ::ScreenToClient(m_pManager->GetPaintWindow(), &cursor);
    }
    const RECT& pos = GetPos();
    // Either reason alone keeps the light on. The edit cannot be null here, as IsEditEnabled has
    // just passed.
    if (!::PtInRect(&pos, cursor) && !m_pEdit->IsFocusOnAndEditCanInput()) {
        TurnHotOff();
    }
    return true;
}

bool DEditBorderLayout::RunHotSteps(TEventUI& event, bool repaintOnEnter) {
    if (event.Type == UIEVENT_TIMER && event.pSender == this && event.wParam == kHotTimer && !OnHotTick()) {
        return false;
    }
    // With the mouse disabled an entry does not light the border. Without a parent to take the
    // event, it goes on to the base layout.
    if (!IsMouseEnabled() && IsMouseEvent(event)) {
        if (m_pParent != nullptr) {
            m_pParent->DoEvent(event);
            return false;
        }
    } else if (event.Type == UIEVENT_MOUSEENTER) {
        TurnHotOn();
        if (repaintOnEnter) {
            Invalidate();
        }
    }
    return true;
}

void DEditBorderLayout::DoEvent(TEventUI& event) {
    if (RunHotSteps(event, false)) {
        CHorizontalLayoutUI::DoEvent(event);
    }
}

void DEditBorderLayout::SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) {
    if (pstrName != nullptr && pstrValue != nullptr && _wcsicmp(pstrName, L"hotbordercolor") == 0) {
        // The # is optional: "#FF3080F0" and "FF3080F0" both give 0xFF3080F0. Text without hex
        // digits gives 0, which PaintBorder takes as no hot colour.
        const wchar_t* digits = *pstrValue == L'#' ? pstrValue + 1 : pstrValue;
        m_dwHotColour = static_cast<DWORD>(std::wcstoul(digits, nullptr, 16));
        return;
    }
    CHorizontalLayoutUI::SetAttribute(pstrName, pstrValue);
}

void DEditBorderLayout::PaintBorder(HDC hDC) {
    // Without a hot colour of its own the frame keeps its normal border rather than losing it.
    if (m_bBorderHot && m_dwHotColour != 0) {
        CRenderEngine::DrawRect(hDC, m_rcItem, 1, GetAdjustColor(m_dwHotColour), m_nBorderStyle);
        return;
    }
    CHorizontalLayoutUI::PaintBorder(hDC);
}

void DEditBorderLayout::Notify(TNotifyUI& msg) {
    // The null test matters while no edit is set: a message without a sender would otherwise match
    // it.
    if (msg.pSender != nullptr && msg.pSender == m_pEdit && _wcsicmp(msg.sType, L"editsetfocus") == 0) {
        TurnHotOn();
    }
}
