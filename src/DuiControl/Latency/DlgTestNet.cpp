/*
 * Runs a dialog that serves as the owner of a DuiLib popup. OnInitDialog creates the popup and
 * OnShowWindow makes the host itself vanish. After that the popup's choice arrives as a message,
 * which OnServerChosen turns into the end of the dialog and a message to the parent. COM is
 * started with the dialog and released in OnDestroy, with m_bComStarted pairing the two calls.
 */
#include "DlgTestNet.h"

#include "CPaintManagerUI.h"
#include "TerminalDialogs.h"
#include "DTestNetSpeed.h"
#include "LogonMessages.h"
#include "resource.h"

#include <objbase.h>

BEGIN_MESSAGE_MAP(DlgTestNet, CDialog)
ON_WM_SHOWWINDOW()
ON_WM_CLOSE()
ON_WM_DESTROY()
ON_MESSAGE(WM_NETTEST_SERVER_CHOSEN, &DlgTestNet::OnServerChosen)
END_MESSAGE_MAP()

DlgTestNet::DlgTestNet(CWnd* pParent)
    : CDialog(IDD_HOST_POPUP, pParent), m_hChoiceTarget(pParent != nullptr ? pParent->GetSafeHwnd() : nullptr) {}

DlgTestNet::~DlgTestNet() {
    // The popup window goes while its C++ object is still alive: m_pContent is freed only after
    // this body has run.
    if (m_pContent != nullptr && ::IsWindow(m_pContent->GetHWND())) {
        ::DestroyWindow(m_pContent->GetHWND());
    }
}

BOOL DlgTestNet::OnInitDialog() {
    CDialog::OnInitDialog();
    HICON icon = ::LoadIconW(AfxGetResourceHandle(), MAKEINTRESOURCEW(IDR_MAINFRAME));
    SetIcon(icon, TRUE);
    SetIcon(icon, FALSE);
    SetWindowText(L"交易下单");
    CPaintManagerUI::SetResourcePath(CPaintManagerUI::GetInstancePath() + L"resource\\");
    CPaintManagerUI::SetResourceInstance(AfxGetInstanceHandle());
    // A thread that already has COM gives S_FALSE, which SUCCEEDED accepts; that call needs its
    // CoUninitialize too.
    m_bComStarted = SUCCEEDED(::CoInitialize(nullptr));
    m_pContent = std::make_unique<DTestNetSpeed>(m_hWnd);
    const DWORD style = WS_POPUP | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_CAPTION | WS_SYSMENU;
    if (m_pContent->Create(m_hWnd, L"DUIWnd", style, 0, 0, 0, TerminalScale(kWidth), TerminalScale(kHeight)) ==
        nullptr) {
        // A one-pixel dialog without its window would only block the login dialog.
        EndDialog(IDCANCEL);
        return TRUE;
    }
    m_pContent->ShowWindow(true);
    return TRUE;
}

void DlgTestNet::OnShowWindow(BOOL bShow, UINT nStatus) {
    CDialog::OnShowWindow(bShow, nStatus);
    if (bShow) {
        ::SetWindowPos(m_hWnd, nullptr, 0, 0, 1, 1, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        // Centring works from the current size, so it follows the shrink.
        CenterWindow();
        // Centred, the host's one pixel would sit on the middle of its window as a dot: an empty region draws
        // nothing of it, and the system owns the region from here on.
        ::SetWindowRgn(m_hWnd, ::CreateRectRgn(0, 0, 0, 0), TRUE);
    }
}

void DlgTestNet::OnClose() {
    OnCancel();
}

void DlgTestNet::OnDestroy() {
    CDialog::OnDestroy();
    if (m_bComStarted) {
        ::CoUninitialize();
        m_bComStarted = false;
    }
}

BOOL DlgTestNet::PreTranslateMessage(MSG* pMsg) {
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_ESCAPE) {
        OnCancel();
    }
    return FALSE;
}

LRESULT DlgTestNet::OnServerChosen(WPARAM wParam, LPARAM lParam) {
    // OnOK only asks the modal loop to end, so the handler runs on and can still post the choice.
    OnOK();
    if (m_hChoiceTarget != nullptr && ::IsWindow(m_hChoiceTarget)) {
        ::PostMessageW(m_hChoiceTarget, WM_SWITCH_FRONT, wParam, lParam);
    }
    return 0;
}
