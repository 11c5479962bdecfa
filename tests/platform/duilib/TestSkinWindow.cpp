#include "TestSkinWindow.h"

#include "TestCustomControl.h"
#include "TestVirtualList.h"

DUI_BEGIN_MESSAGE_MAP(TestSkinWindow, WindowImplBase)
DUI_ON_MSGTYPE_CTRNAME(DUI_MSGTYPE_SELECTCHANGED, L"opt_sell", OnSellChanged)
DUI_END_MESSAGE_MAP()

void TestSkinWindow::OnSellChanged(TNotifyUI&) {
    ++sellChanges;
}

HWND TestSkinWindow::CreatePopup(HWND owner) {
    return Create(owner, L"DuiLib test", WS_POPUP | WS_VISIBLE, 0, 40, 40, 0, 0);
}

void TestSkinWindow::PreInitWindow() {
    if (m_dpi != 100) {
        m_PaintManager.SetDPIScale(m_dpi);
    }
}

void TestSkinWindow::Notify(TNotifyUI& msg) {
    notifications.push_back({msg.sType.str(), msg.pSender != nullptr ? msg.pSender->GetName().str() : std::wstring(),
                             msg.wParam, msg.lParam});
    WindowImplBase::Notify(msg);
}

void TestSkinWindow::OnClick(TNotifyUI& msg) {
    clicks.push_back(msg.pSender->GetName().str());
}

CControlUI* TestSkinWindow::CreateControl(LPCTSTR pstrClass) {
    if (wcscmp(pstrClass, L"TestCustom") == 0) {
        return new TestCustomControl;
    }
    if (wcscmp(pstrClass, L"TestVirtualList") == 0) {
        return new TestVirtualList;
    }
    return nullptr;
}

LRESULT TestSkinWindow::HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) {
    if (onMessage) {
        onMessage(*this, uMsg, wParam, lParam);
    }
    bHandled = FALSE;
    return 0;
}

std::vector<RecordedNotify> TestSkinWindow::Of(const wchar_t* type) const {
    std::vector<RecordedNotify> result;
    for (const auto& n : notifications) {
        if (n.type == type) {
            result.push_back(n);
        }
    }
    return result;
}

int TestSkinWindow::CountOf(const wchar_t* type, const wchar_t* sender) const {
    int count = 0;
    for (const auto& n : notifications) {
        if (n.type == type && n.sender == sender) {
            ++count;
        }
    }
    return count;
}
