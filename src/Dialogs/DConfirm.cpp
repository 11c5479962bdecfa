/*
 * Turns clicks in the log-out popup into an end message for its parent window, with 1 for log-out
 * and 0 for going back, and passes drags of the title strip to the host.
 */
#include "DConfirm.h"

#include "CaptionDrag.h"
#include "CControlUI.h"
#include "TerminalDialogs.h"
#include "ColorConfig.h"
#include "DialogMessages.h"
#include "ResLoadColor.h"

#include <windowsx.h>

// The base class finishes first, because no member may be touched after the delete. The object
// must therefore come from new.
void DConfirm::OnFinalMessage(HWND hWnd) {
    WindowImplBase::OnFinalMessage(hWnd);
    delete this;
}

void DConfirm::PreInitWindow() {
    if (TerminalScalePercent() > 100) {
        m_PaintManager.SetDPIScale(TerminalScalePercent());
    }
}

void DConfirm::InitWindow() {
    ResLoadColor::SetControlColor(ColorConfig::GetInstance()->GetClientSkinColor() == 2 ? 2 : 1, &m_PaintManager);
}

void DConfirm::OnClick(TNotifyUI& msg) {
    if (msg.pSender == nullptr) {
        return;
    }
    const CDuiString name = msg.pSender->GetName();
    if (name == L"confirm_logonout") {
        EndHost(1);
    } else if (name == L"confirm_close" || name == L"confirm_ok") {
        EndHost(0);
    }
}

// Posted, so the click handler returns before the host acts on it.
void DConfirm::EndHost(LPARAM logOut) {
    ::PostMessageW(::GetParent(m_hWnd), WM_HOST_END_DIALOG, 0, logOut);
}

LRESULT DConfirm::OnLButtonDown(UINT, WPARAM, LPARAM lParam, BOOL& bHandled) {
    // The host has no caption of its own: the popup's title strip moves it.
    bHandled = DragHostFromCaption(*this, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}, kCaptionHeight);
    return 0;
}
