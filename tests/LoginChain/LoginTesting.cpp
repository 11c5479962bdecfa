/*
 * Builds and takes down the session that the login tests share. SetUp puts a probe in place of the
 * process-wide manager, connects it to a handler over the recording API and to two hidden windows,
 * then stores a known identity; TearDown puts the earlier manager back. Tests read the effects by
 * draining them: a window's messages and the new trace text are handed out once, so each read also
 * sets the starting point of the next.
 */
#include "LoginTesting.h"

#include "CtpLoginIdentity.h"
#include "TextHelpers.h"

#include <algorithm>

HiddenWindow::HiddenWindow() {
    // Registered once per process; registering the same class name again for the next window would
    // fail.
    static const ATOM s_class = [] {
        WNDCLASSEXW windowClass = {};
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = DefWindowProcW;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = L"LoginTestWindow";
        return RegisterClassExW(&windowClass);
    }();
    m_hWnd = CreateWindowExW(0, MAKEINTATOM(s_class), L"", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr,
                             GetModuleHandleW(nullptr), nullptr);
}

HiddenWindow::~HiddenWindow() {
    DestroyWindow(m_hWnd);
}

std::vector<UINT> HiddenWindow::Take() {
    std::vector<UINT> messages;
    MSG msg;
    // The filter runs from WM_USER to the end of the WM_APP range, which keeps ordinary system
    // messages out of the expected lists.
    while (PeekMessageW(&msg, m_hWnd, WM_USER, 0xBFFF, PM_REMOVE)) {
        messages.push_back(msg.message);
    }
    return messages;
}

void SessionTest::SetUp() {
    TraceCapture::SetUp();
    m_probe = std::make_unique<LoginProbe>();
    m_pPrevious = CCtpTradeDataMgr::ReplaceInstance(m_probe.get());
    m_tracedApi = std::make_unique<CTraderApi>(&m_api);
    m_handler = std::make_unique<CTradeHandler>("KVW 1.0.0", m_tracedApi.get());
    m_probe->AttachTradeHandler(m_handler.get());
    m_probe->SetLogonWindow(m_logonWindow.Handle());
    m_probe->SetTradeWindow(m_tradeWindow.Handle());
    m_logonWindow.Take();
    m_tradeWindow.Take();
    SetIdentity("000001");
}

void SessionTest::TearDown() {
    CCtpTradeDataMgr::ReplaceInstance(m_pPrevious);
    m_probe->AttachTradeHandler(nullptr);
    TraceCapture::TearDown();
}

std::string SessionTest::TraceSince() {
    const std::string written = Written();
    // substr throws when the start lies past the end, so the mark is held to the current length.
    std::string part = written.substr(std::min(m_traceMark, written.size()));
    m_traceMark = written.size();
    return part;
}

void SessionTest::SetIdentity(const char* investorId) {
    CtpLoginIdentity::Update([investorId](CtpLoginIdentity& identity) {
        SetFieldText(identity.BrokerID, std::string("9999"));
        SetFieldText(identity.UserID, std::string(investorId));
        SetFieldText(identity.InvestorID, std::string(investorId));
        SetFieldText(identity.Password, std::string("s3cret-pw"));
    });
}
