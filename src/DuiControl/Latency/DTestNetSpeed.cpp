#include "DTestNetSpeed.h"

#include "CControlUI.h"
#include "TerminalDialogs.h"
#include "ColorConfig.h"
#include "DTradeCtpNetList.h"
#include "LogonMessages.h"
#include "ResLoadColor.h"

void DTestNetSpeed::PreInitWindow() {
    if (TerminalScalePercent() > 100) {
        m_PaintManager.SetDPIScale(TerminalScalePercent());
    }
}

void DTestNetSpeed::InitWindow() {
    ResLoadColor::SetControlColor(ColorConfig::GetInstance()->GetClientSkinColor(), &m_PaintManager);
    CenterWindow();
    ::SetTimer(m_hWnd, TIMER_REDRAW, 500, nullptr);
}

CControlUI* DTestNetSpeed::CreateControl(LPCTSTR pstrClass) {
    if (_wcsicmp(pstrClass, L"DTradeCtpNetList") == 0) {
        m_pList = new DTradeCtpNetList;
        return m_pList;
    }
    return nullptr;
}

LRESULT DTestNetSpeed::HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM, BOOL&) {
    if (uMsg == WM_TIMER) {
        OnTimer(wParam);
    }
    return 0;
}

LRESULT DTestNetSpeed::MessageHandler(UINT, WPARAM, LPARAM, bool&) {
    return 0;
}

void DTestNetSpeed::OnTimer(UINT_PTR nIDEvent) {
    if (nIDEvent == TIMER_REDRAW && m_pList != nullptr) {
        m_pList->InvalidateList();
    }
}

void DTestNetSpeed::OnClick(TNotifyUI& msg) {
    if (msg.pSender == nullptr) {
        return;
    }
    const CDuiString name = msg.pSender->GetName();
    if (_wcsicmp(name, L"trade_close") == 0) {
        ::PostMessageW(m_hHost, WM_CLOSE, 0, 0);
    } else if (_wcsicmp(name, L"test_again") == 0) {
        if (m_pList != nullptr) {
            m_pList->RestartNetProbes();
            m_pList->InvalidateList();
        }
    } else if (_wcsicmp(name, L"test_confirm") == 0 && m_pList != nullptr) {
        const int index = m_pList->SelectedServerIndex();
        if (index >= 0) {
            ::PostMessageW(m_hHost, WM_NETTEST_SERVER_CHOSEN, 0, index);
        }
    }
}
