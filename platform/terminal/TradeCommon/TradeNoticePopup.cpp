#include "TradeNoticePopup.h"

#include <string>

namespace {

constexpr wchar_t kClassName[] = L"TradeNoticePopup";
constexpr UINT_PTR kCloseTimer = 1;
constexpr int kWidth = 320;
constexpr int kNoticeHeight = 78;
constexpr int kPadding = 10;
constexpr COLORREF kBackground = RGB(0x26, 0x2a, 0x33);
constexpr COLORREF kTitleColour = RGB(0xfd, 0x6b, 0x3a);
constexpr COLORREF kTextColour = RGB(0xe6, 0xe6, 0xe6);
constexpr COLORREF kRuleColour = RGB(0x3a, 0x3f, 0x4a);

HFONT MakeFont(int pixels, int weight) {
    return CreateFontW(-pixels, 0, 0, 0, weight, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY, DEFAULT_PITCH, L"Microsoft YaHei");
}

void DrawLine(HDC dc, const std::wstring& text, RECT& rc, int height) {
    RECT line{rc.left, rc.top, rc.right, rc.top + height};
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &line,
              DT_LEFT | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX | DT_VCENTER);
    rc.top += height;
}

} // namespace

TradeNoticePopup* TradeNoticePopup::GetInstance() {
    static TradeNoticePopup instance;
    return &instance;
}

bool TradeNoticePopup::MustShow(const tagTradeMsgInfo& notice) {
    return notice.TradeMsgKind == 5 || notice.TradeMsgKind == 8;
}

bool TradeNoticePopup::Create() {
    static const bool registered = [] {
        WNDCLASSW wc{};
        wc.lpfnWndProc = WindowProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.hCursor = LoadCursorW(nullptr, IDC_HAND);
        wc.lpszClassName = kClassName;
        return RegisterClassW(&wc) != 0;
    }();
    if (!registered) {
        return false;
    }
    m_hWnd = CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE, kClassName, L"", WS_POPUP, 0, 0,
                             kWidth, kNoticeHeight, nullptr, nullptr, GetModuleHandleW(nullptr), this);
    m_hTitleFont = MakeFont(15, FW_BOLD);
    m_hTextFont = MakeFont(13, FW_NORMAL);
    return m_hWnd != nullptr;
}

void TradeNoticePopup::Show(const tagTradeMsgInfo& notice) {
    if (m_hWnd == nullptr && !Create()) {
        return;
    }
    m_shown.push_front(notice);
    if (m_shown.size() > kMaxShown) {
        m_shown.pop_back();
    }
    // The title names the newest notice, so that the window says what it is wherever it is listed.
    SetWindowTextW(m_hWnd, notice.MsgTitle.c_str());
    Layout();
    InvalidateRect(m_hWnd, nullptr, TRUE);
    ShowWindow(m_hWnd, SW_SHOWNOACTIVATE);
    SetTimer(m_hWnd, kCloseTimer, kShownMilliseconds, nullptr);
}

void TradeNoticePopup::Layout() {
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    const int height = static_cast<int>(m_shown.size()) * kNoticeHeight;
    SetWindowPos(m_hWnd, HWND_TOPMOST, work.right - kWidth - 8, work.bottom - height - 8, kWidth, height,
                 SWP_NOACTIVATE);
}

void TradeNoticePopup::Paint(HDC dc) {
    RECT client{};
    GetClientRect(m_hWnd, &client);
    HBRUSH background = CreateSolidBrush(kBackground);
    FillRect(dc, &client, background);
    DeleteObject(background);
    SetBkMode(dc, TRANSPARENT);
    int top = 0;
    for (const tagTradeMsgInfo& notice : m_shown) {
        RECT rc{kPadding, top + 6, client.right - kPadding, top + kNoticeHeight};
        HGDIOBJ old = SelectObject(dc, m_hTitleFont);
        SetTextColor(dc, kTitleColour);
        DrawLine(dc, notice.MsgTitle + L"  " + notice.MsgInstrumentName, rc, 22);
        SelectObject(dc, m_hTextFont);
        SetTextColor(dc, kTextColour);
        DrawLine(dc, notice.MsgContent, rc, 24);
        DrawLine(dc, notice.MsgTime, rc, 20);
        SelectObject(dc, old);
        top += kNoticeHeight;
        RECT rule{0, top - 1, client.right, top};
        HBRUSH line = CreateSolidBrush(kRuleColour);
        FillRect(dc, &rule, line);
        DeleteObject(line);
    }
}

void TradeNoticePopup::Close() {
    KillTimer(m_hWnd, kCloseTimer);
    ShowWindow(m_hWnd, SW_HIDE);
    m_shown.clear();
}

LRESULT CALLBACK TradeNoticePopup::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    TradeNoticePopup* self = GetInstance();
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        self->Paint(dc);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_ERASEBKGND:
        return 1;
    case WM_MOUSEACTIVATE:
        return MA_NOACTIVATE;
    case WM_LBUTTONUP:
    case WM_TIMER:
        self->Close();
        return 0;
    default:
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}
