/*
 * Hosts the chooser window inside an MFC dialog. SetParam has to come before the dialog is
 * initialised, because OnInitDialog hands the record's pointer to DMoxInstrument, which later
 * posts WM_HOST_END_DIALOG back to end the dialog. Only the pointer is kept, so the record must
 * live until the dialog is over.
 */
#include "CDlgSimMoxInstrument.h"

#include "CGlobalEnv.h"
#include "CPackager.h"
#include "CPaintManagerUI.h"
#include "TerminalDialogs.h"
#include "DMoxInstrument.h"
#include "DialogMessages.h"
#include "InstrumentQuoteParam.h"
#include "QuickTradeDlgInfo.h"
#include "resource.h"

#include <objbase.h>

namespace {

constexpr wchar_t kQuickTradeContext[] = L"CONTEXT_QUICK_TRADE_INFO";

// The terminal's quick-trade window stays on top; so must a dialog opened over it.
bool IsQuickTradeTopmost() {
    CGlobalEnv* env = CGlobalEnv::GetGlobalEnv();
    if (env == nullptr) {
        return false;
    }
    IUnknown* context = env->AccessContext(kQuickTradeContext, kQuickTradeContext, __FILE__, __LINE__, nullptr);
    env->Release();
    if (context == nullptr) {
        return false;
    }
    const auto* box = CPackager<QuickTradeDlgInfo>::FromUnknown(context);
    // Copied into a local before the context is released, since box belongs to that object.
    const bool topmost = box != nullptr && box->GetData().nTopMost == 1;
    context->Release();
    return topmost;
}

} // namespace

BEGIN_MESSAGE_MAP(CDlgSimMoxInstrument, CNrvDialog)
ON_WM_DESTROY()
ON_MESSAGE(WM_HOST_END_DIALOG, &CDlgSimMoxInstrument::OnHostEndDialog)
END_MESSAGE_MAP()

CDlgSimMoxInstrument::CDlgSimMoxInstrument(CWnd* pParentWnd) : CNrvDialog(IDD_HOST_POPUP, pParentWnd) {}

// On FALSE the earlier m_pParam stays as it was.
BOOL CDlgSimMoxInstrument::SetParam(IUnknown* pParam) {
    auto* box = CPackager<_PARAM_INSTRUMENT_QUOTE_*>::FromUnknown(pParam);
    if (box == nullptr || box->GetData() == nullptr) {
        return FALSE;
    }
    m_pParam = box->GetData();
    return TRUE;
}

// Topmost windows stay above all ordinary ones, so BringWindowToTop alone would leave this dialog
// behind a topmost quick-trade window.
void CDlgSimMoxInstrument::RaiseOverQuickTrade() {
    if (IsQuickTradeTopmost()) {
        ::SetWindowPos(m_hWnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    } else {
        ::BringWindowToTop(m_hWnd);
    }
}

BOOL CDlgSimMoxInstrument::OnInitDialog() {
    CNrvDialog::OnInitDialog();
    CPaintManagerUI::SetInstance(::GetModuleHandleW(nullptr));
    CPaintManagerUI::SetResourcePath(CPaintManagerUI::GetInstancePath() + L"resource\\");
    // S_FALSE, for a thread that already has COM, counts as success and must be balanced too; a
    // failed call must not be, so the outcome is kept for OnDestroy.
    m_bComInitialized = SUCCEEDED(::CoInitialize(nullptr));
    RaiseOverQuickTrade();

    const int width = TerminalScale(kWidth);
    const int height = TerminalScale(kHeight);
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // Centred only after the resize, as the position depends on the final size.
    CenterWindow();
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    // The window owns its object from here on: it deletes itself when the dialog's window takes it down.
    auto* content = new DMoxInstrument(m_pParam);
    if (content->Create(m_hWnd, L"SimMoxInstrument", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 0, 0, 0,
                        client.right - client.left, client.bottom - client.top) == nullptr) {
        EndDialog(IDCANCEL);
    }
    return TRUE;
}

void CDlgSimMoxInstrument::OnDestroy() {
    CNrvDialog::OnDestroy();
    if (m_bComInitialized) {
        ::CoUninitialize();
        m_bComInitialized = false;
    }
}

LRESULT CDlgSimMoxInstrument::OnHostEndDialog(WPARAM, LPARAM lParam) {
    // EndHost in the chooser posts 1 for a confirm; any other value counts as a cancel.
    EndDialog(lParam == 1 ? IDOK : IDCANCEL);
    return 0;
}
