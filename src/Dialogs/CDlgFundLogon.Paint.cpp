#include "CDlgFundLogon.h"
#include "CDlgFundLogonLook.h"

#include "CLightCanvas.h"
#include "CPaletteAccess.h"
#include "DlgTestNet.h"

#include <algorithm>

using namespace FundLogonLook;

// Painting ------------------------------------------------------------------------------------------------------

BOOL CDlgFundLogon::OnEraseBkgnd(CDC*) {
    return TRUE;
}

HBRUSH CDlgFundLogon::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
    const HWND control = pWnd != nullptr ? pWnd->GetSafeHwnd() : nullptr;
    if (nCtlColor == CTLCOLOR_EDIT || control == m_editPassword.GetSafeHwnd() || control == m_editCode.GetSafeHwnd()) {
        // Disabled edits ask as statics while a login runs.
        const bool enabled = control == nullptr || ::IsWindowEnabled(control);
        const SkinColours colours = Colours();
        pDC->SetBkColor(colours.back);
        pDC->SetTextColor(enabled ? colours.strong : kStaticText);
        return m_backBrush.Get();
    }
    if (control == m_chkHide.GetSafeHwnd() || control == m_chkRemember.GetSafeHwnd()) {
        return m_backBrush.Get();
    }
    // Everything else shows what the dialog paints behind it (WM_PRINTCLIENT).
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(kStaticText);
    return static_cast<HBRUSH>(::GetStockObject(NULL_BRUSH));
}

LRESULT CDlgFundLogon::OnNcHitTest(CPoint point) {
    // The whole dialog drags the window: it has no caption.
    CRect client;
    GetClientRect(&client);
    ScreenToClient(&point);
    return client.PtInRect(point) ? HTCAPTION : HTNOWHERE;
}

void CDlgFundLogon::OnPaint() {
    CPaintDC paint(this);
    CRect client;
    GetClientRect(&client);
    CMemDC memory(paint, client);
    Paint(memory.GetDC(), client);
}

LRESULT CDlgFundLogon::OnPrintClient(WPARAM wParam, LPARAM) {
    CRect client;
    GetClientRect(&client);
    Paint(*CDC::FromHandle(reinterpret_cast<HDC>(wParam)), client);
    return 0;
}

void CDlgFundLogon::Paint(CDC& dc, const CRect& client) {
    CLightCanvas canvas(&dc);
    const SkinColours colours = Colours();
    const int W = client.Width();
    const int x0 = Scale(m_x0);
    const int x1 = Scale(m_x1);

    canvas.FillSolidRect(client, colours.back);
    canvas.FillSolidRect(CRect(0, 0, W, Scale(128)), colours.band);
    canvas.FrameRect(client, kFrame);
    canvas.SetFont(m_fontTitle);
    canvas.SetTextColor(colours.strong);
    canvas.DrawText(L"期货交易登录(CTP)", CRect(0, Scale(98), W, Scale(123)), DT_CENTER | kTextFlags);
    DrawImageFrame(&dc, m_imgBackground, CRect(0, 0, Scale(670), Scale(93)), 0, 1, 0);

    const bool passwordFocus = ::GetFocus() == m_editPassword.GetSafeHwnd();
    const int lockY = Scale(m_passwordLineY - 24);
    DrawImageFrame(&dc, passwordFocus ? m_imgLockHover.Get() : m_imgLock,
                   CRect(x0, lockY, x0 + Scale(14), lockY + Scale(14)), 0, 1, 0);
    PaintServerLine(dc, canvas, colours);
    canvas.DrawLine(x0, Scale(m_passwordLineY), passwordFocus ? kAccent : colours.line, 1, x1, Scale(m_passwordLineY));

    const CRect bar = ProgressBarRect();
    const int progress = m_road.ProgressWidth();
    if (progress > 0) {
        const CRect done(bar.left, bar.top, std::min(bar.left + progress, bar.right), bar.bottom);
        canvas.FillSolidRect(done, kAccentHot);
        canvas.FrameRect(done, kAccentHot);
    }
    PaintStatusLine(dc, canvas, colours);
    const int H = client.Height();
    // The hotline keeps its look whether or not the code row, painted just before it, is shown.
    canvas.SetFont(m_fontText);
    canvas.SetTextColor(colours.muted);
    canvas.DrawText(L"客服热线：000-000-0000", CRect(Scale(5), H - Scale(34), W, H - Scale(16)),
                    DT_CENTER | kTextFlags);
}

void CDlgFundLogon::UpdateServerAreas() {
    m_rcServerIcon = ScaledBounds(m_x0, 143, 203, 175);
    m_rcServerName = ScaledBounds(202, 144, 465, 175);
    m_rcServerArrow = ScaledBounds(464, 149, 480, 165);
}

void CDlgFundLogon::PaintServerLine(CDC& dc, CLightCanvas& canvas, const SkinColours& colours) {
    UpdateServerAreas();
    const bool hot = !AnyServerState(0);
    const int x0 = Scale(m_x0);
    canvas.SetFont(m_fontCaption);
    canvas.SetTextColor(hot ? kAccent : colours.strong);
    const CString name = m_serverName.IsEmpty() ? CString(L"请选择交易服务器") : m_serverName;
    canvas.DrawText(name, m_rcServerName, DT_LEFT | DT_END_ELLIPSIS | kTextFlags);
    const int iconY = Scale(153);
    DrawImageFrame(&dc, hot ? m_imgServerHover.Get() : m_imgServer, CRect(x0, iconY, x0 + Scale(14), iconY + Scale(14)),
                   0, 1, 0);
    DrawImageFrame(&dc, m_imgArrowRight, m_rcServerArrow, hot ? 1 : 0, 3, 0);
    canvas.DrawLine(x0, Scale(175), hot ? kAccent : colours.line, 1, Scale(m_x1), Scale(175));
}

void CDlgFundLogon::PaintStatusLine(CDC& dc, CLightCanvas& canvas, const SkinColours& colours) {
    const int x0 = Scale(m_x0);
    const CRect status = ScaledBounds(m_x0, kStatusTop, m_x1, kStatusBottom);
    const int separatorX = Scale(m_separatorX);
    const int separatorY = Scale(m_separatorY);
    canvas.DrawLine(separatorX, separatorY, colours.line, 1, separatorX, separatorY + Scale(11));
    canvas.SetFont(m_fontText);
    const CString error = m_road.ErrorText().c_str();
    if (!error.IsEmpty()) {
        // Icon, gap and text are centred as one piece.
        const int icon = Scale(16);
        const int gap = Scale(4);
        const int textWidth = dc.GetTextExtent(error, error.GetLength()).cx;
        const int left = status.left + std::max(0, (status.Width() - (icon + gap + textWidth)) / 2);
        DrawImageFrame(&dc, m_imgWarning.Get(), CRect(left, status.top, left + icon, status.bottom), 0, 1, 0);
        canvas.SetTextColor(kErrorColour);
        canvas.DrawText(error, CRect(left + icon + gap, status.top, status.right, status.bottom),
                        DT_LEFT | DT_END_ELLIPSIS | kTextFlags);
    } else {
        canvas.SetTextColor(colours.muted);
        canvas.DrawText(CString(m_road.StatusText().c_str()), status, DT_CENTER | kTextFlags);
    }
    if (!m_road.IsCodeRowShown()) {
        return;
    }
    const bool codeFocus = ::GetFocus() == m_editCode.GetSafeHwnd();
    const int lineY = Scale(m_codeLineY);
    canvas.DrawLine(x0, lineY, codeFocus ? kAccent : colours.line, 1, Scale(375), lineY);
    const int shieldY = Scale(m_codeLineY - 24);
    DrawImageFrame(&dc, codeFocus ? m_imgShieldHover.Get() : m_imgShield.Get(),
                   CRect(x0, shieldY, x0 + Scale(14), shieldY + Scale(14)), 0, 1, 0);
    // The digits are painted, not typed anywhere: the user reads and types them.
    canvas.SetFont(m_fontCaption);
    canvas.SetTextColor(colours.strong);
    if (m_verifyCode.GetLength() == 4) {
        const int cell = (446 - 376) / 4;
        for (int i = 0; i < 4; ++i) {
            const CRect rect = ScaledBounds(376 + cell * i, m_codeLineY - 27, 376 + cell * (i + 1), m_codeLineY - 4);
            canvas.DrawText(m_verifyCode.Mid(i, 1), rect, DT_CENTER | kTextFlags);
        }
    }
}

void CDlgFundLogon::InvalidateStatus() {
    const CRect rect = ScaledBounds(m_x0, kBarTop, m_x1 + 1, kStatusBottom);
    InvalidateRect(&rect, FALSE);
}

CRect CDlgFundLogon::ProgressBarRect() const {
    return ScaledBounds(m_x0, kBarTop, m_x1, kBarTop + 2);
}

void CDlgFundLogon::InvalidateProgress() {
    const CRect bar = ProgressBarRect();
    InvalidateRect(&bar, FALSE);
}

void CDlgFundLogon::InvalidateServerStrip() {
    const CRect strip = ScaledBounds(m_x0, 144, m_x1 + 1, 180);
    InvalidateRect(&strip, FALSE);
}

void CDlgFundLogon::InvalidateEditStrip(int lineY) {
    const CRect strip = ScaledBounds(m_x0, lineY - kEditHeight, m_x1 + 1, lineY + 1);
    InvalidateRect(&strip, FALSE);
}

// The server line ------------------------------------------------------------------------------------------------

bool CDlgFundLogon::InServerLine(CPoint point) const {
    return m_rcServerIcon.PtInRect(point) || m_rcServerName.PtInRect(point) || m_rcServerArrow.PtInRect(point);
}

void CDlgFundLogon::SetServerStates(int state) {
    std::fill(std::begin(m_serverStates), std::end(m_serverStates), state);
}

bool CDlgFundLogon::AnyServerState(int state) const {
    return std::find(std::begin(m_serverStates), std::end(m_serverStates), state) != std::end(m_serverStates);
}

void CDlgFundLogon::ServerLineMove(CPoint point) {
    if (!m_road.InputsEnabled()) {
        return;
    }
    if (InServerLine(point)) {
        if (AnyServerState(0)) {
            SetServerStates(1);
        }
    } else if (AnyServerState(1)) {
        SetServerStates(0);
    }
    InvalidateServerStrip();
}

void CDlgFundLogon::ServerLineDown(CPoint point) {
    if (!m_road.InputsEnabled() || !InServerLine(point)) {
        return;
    }
    SetServerStates(2);
    ServerLineUp(point);
    OpenLatencyTest();
    InvalidateServerStrip();
}

void CDlgFundLogon::ServerLineUp(CPoint point) {
    if (!m_road.InputsEnabled()) {
        return;
    }
    if (InServerLine(point) && AnyServerState(2)) {
        SetServerStates(1);
    }
    if (!std::all_of(std::begin(m_serverStates), std::end(m_serverStates), [](int state) { return state == 0; })) {
        SetServerStates(0);
    }
    InvalidateServerStrip();
}

void CDlgFundLogon::ServerLineLeave() {
    SetServerStates(0);
    InvalidateServerStrip();
}

void CDlgFundLogon::OpenLatencyTest() {
    DlgTestNet dialog(this);
    dialog.DoModal();
}

void CDlgFundLogon::OnNcMouseMove(UINT nHitTest, CPoint point) {
    if (!m_bTrackingLeave) {
        TRACKMOUSEEVENT track{sizeof(track), TME_LEAVE | TME_NONCLIENT, m_hWnd, 0};
        m_bTrackingLeave = ::TrackMouseEvent(&track) != FALSE;
    }
    CPoint client = point;
    ScreenToClient(&client);
    ServerLineMove(client);
    CDialogBase::OnNcMouseMove(nHitTest, point);
}

void CDlgFundLogon::OnNcLButtonDown(UINT nHitTest, CPoint point) {
    m_accountBox.CloseDialog();
    CPoint client = point;
    ScreenToClient(&client);
    // A press that opens the latency test is over once the test closes: the window must not start a drag then.
    const bool opensTest = m_road.InputsEnabled() && InServerLine(client);
    ServerLineDown(client);
    ServerLineUp(client);
    if (!opensTest) {
        CDialogBase::OnNcLButtonDown(nHitTest, point);
    }
}

LRESULT CDlgFundLogon::OnNcMouseLeave(WPARAM, LPARAM) {
    m_bTrackingLeave = false;
    ServerLineLeave();
    return 0;
}

void CDlgFundLogon::OnMouseMove(UINT, CPoint point) {
    ServerLineMove(point);
}

void CDlgFundLogon::OnLButtonDown(UINT, CPoint point) {
    ServerLineDown(point);
}

void CDlgFundLogon::OnLButtonUp(UINT, CPoint point) {
    ServerLineUp(point);
}

void CDlgFundLogon::OnMouseLeave() {
    ServerLineLeave();
}
