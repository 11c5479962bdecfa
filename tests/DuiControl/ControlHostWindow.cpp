/*
 * Hosts a skin in a real popup window for tests: tags of the trading window's layouts become their
 * own classes, and notifications are kept so that a test can count them afterwards by type and
 * sender.
 */
#include "ControlHostWindow.h"

#include "DButtonCancel.h"
#include "DEditBorderLayout.h"
#include "DTradeRecord.h"
#include "DTradeSetLayout.h"

HWND ControlHostWindow::CreatePopup() {
    return Create(nullptr, L"DuiControl test", WS_POPUP | WS_VISIBLE, 0, 60, 60, 0, 0);
}

void ControlHostWindow::PreInitWindow() {
    if (m_dpi != 100) {
        m_PaintManager.SetDPIScale(m_dpi);
    }
}

CControlUI* ControlHostWindow::CreateControl(LPCTSTR pstrClass) {
    if (_wcsicmp(pstrClass, L"DEditBorderLayout") == 0) {
        return new DEditBorderLayout;
    }
    if (_wcsicmp(pstrClass, L"DTradeSetLayout") == 0) {
        return new DTradeSetLayout;
    }
    if (_wcsicmp(pstrClass, L"tradeRecord") == 0) {
        return new DTradeRecord;
    }
    if (_wcsicmp(pstrClass, L"DButtonCancel") == 0) {
        return new DButtonCancel;
    }
    return nullptr;
}

void ControlHostWindow::Notify(TNotifyUI& msg) {
    // Recorded before the base class handles it, so a notification counts whatever the base class
    // then does with it.
    notifications.push_back({msg.sType.str(), msg.pSender});
    WindowImplBase::Notify(msg);
}

// Matches the sender by address, so two controls of the same name stay apart.
int ControlHostWindow::CountOf(const wchar_t* type, const CControlUI* sender) const {
    int count = 0;
    for (const Recorded& n : notifications) {
        count += n.type == type && n.sender == sender ? 1 : 0;
    }
    return count;
}
