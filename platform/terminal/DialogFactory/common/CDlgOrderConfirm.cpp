/*
 * Shows an order's details as label and value rows, with an optional risk tip, link and note, and
 * asks for confirmation. SetParam must run before the dialog is initialised, since OnInitDialog
 * builds the rows from the stored copy, measures the wrapped texts, sizes the frame and then
 * places the controls. PaintBody draws the separators and the risk box behind those controls from
 * the same row count and risk height. The two walk down the body with the same steps, so a change
 * of spacing in one has to be made in the other.
 */
#include "CDlgOrderConfirm.h"

#include "CPackager.h"
#include "OpenUrlInBrowser.h"
#include "TradeDialogCommonIds.h"

#include <algorithm>

namespace {

constexpr UINT kRiskLinkId = 1001;

// Accepts digits only: "12" passes, while "1.5", "-3" and an empty text do not.
bool IsWholeNumber(const CString& text) {
    if (text.IsEmpty()) {
        return false;
    }
    for (int i = 0; i < text.GetLength(); ++i) {
        if (text[i] < L'0' || text[i] > L'9') {
            return false;
        }
    }
    return true;
}

} // namespace

BEGIN_MESSAGE_MAP(CDlgOrderConfirm, CPopupDialog)
ON_BN_CLICKED(kRiskLinkId, &CDlgOrderConfirm::OnRiskDetails)
END_MESSAGE_MAP()

CDlgOrderConfirm::CDlgOrderConfirm(CWnd* pParentWnd) : CPopupDialog(IDD_ORDER_CONFIRM, pParentWnd) {}

BOOL CDlgOrderConfirm::SetParam(IUnknown* pParam) {
    auto* box = CPackager<OrderConfirm::OrderConfirmParam>::FromUnknown(pParam);
    if (box == nullptr) {
        return FALSE;
    }
    box->AddRef();
    m_param = box->GetData();
    box->Release();
    return TRUE;
}

void CDlgOrderConfirm::BuildRows() {
    m_rows.clear();
    const DialogSkin& skin = Skin();
    // Empty values add no row, so the row count, and with it the dialog height, varies.
    // CLR_INVALID stands for the skin's ordinary text colour.
    auto add = [this, &skin](LPCWSTR label, const CString& value, COLORREF colour = CLR_INVALID) {
        if (!value.IsEmpty()) {
            m_rows.push_back({label, value, colour == CLR_INVALID ? skin.text : colour});
        }
    };
    add(L"资金账号", m_param.strFundAccount);
    // The second account is left out when it equals the first, to avoid showing the same number
    // twice.
    if (m_param.bShowSecondAccount && m_param.strSecondAccount != m_param.strFundAccount) {
        add(L"交易账号", m_param.strSecondAccount);
    }
    add(L"合约名称", m_param.strInstrumentName);
    add(L"合约代码", m_param.strContractCode);
    // Any side other than 0 or 1 keeps the closing colour.
    COLORREF sideColour = skin.closing;
    if (m_param.nSide == 0) {
        sideColour = skin.rise;
    } else if (m_param.nSide == 1) {
        sideColour = skin.fall;
    }
    add(L"买卖方向", m_param.strOperation, sideColour);
    add(L"委托价格", m_param.strPrice);
    // The unit is added to plain numbers only: "3" becomes "3 手", and a volume that already holds
    // other text stays as it is.
    add(L"委托数量", IsWholeNumber(m_param.strVolume) ? m_param.strVolume + L" 手" : m_param.strVolume);
    add(L"预估资金", m_param.strCostEstimate);
    m_strNote = m_param.nMode == 2 ? CString(L"反手：先平掉当前持仓，再以相同手数反向开仓。") : CString();
}

// Returns the pixel height of the text wrapped to a width that is already scaled. DT_CALCRECT
// draws nothing and only extends the rectangle; DT_EDITCONTROL matches the SS_EDITCONTROL style of
// the controls that later show the text, so both break lines alike.
int CDlgOrderConfirm::MeasureWrapped(const CString& text, HFONT font, int width) const {
    if (text.IsEmpty()) {
        return 0;
    }
    CClientDC dc(const_cast<CDlgOrderConfirm*>(this));
    HGDIOBJ old = dc.SelectObject(font != nullptr ? font : ::GetStockObject(DEFAULT_GUI_FONT));
    CRect rc(0, 0, width, 0);
    dc.DrawText(text, &rc, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX | DT_EDITCONTROL);
    dc.SelectObject(old);
    return rc.Height();
}

int CDlgOrderConfirm::RiskTextWidth() const {
    // The 24 is an inset of 12 on each side of the risk box. Measuring and placing both use this
    // width; if they differed, the text could wrap to more lines than were reserved.
    return Scale(kWidth - 2 * kPadding - 24);
}

BOOL CDlgOrderConfirm::OnInitDialog() {
    CPopupDialog::OnInitDialog();
    BuildRows();
    const bool showRisk = m_param.bHasRiskTip && !m_param.strRiskTip.IsEmpty();
    // Scale(20) is the space of 10 above and 10 below the tip. Zero means no risk box, which
    // PaintBody relies on too.
    m_nRiskHeight = showRisk ? MeasureWrapped(m_param.strRiskTip, Skin().textFont, RiskTextWidth()) + Scale(20) : 0;
    const bool showLink = showRisk && OpenUrlInBrowser::IsWebAddress(m_param.strRiskTipUrl);
    if (showLink) {
        m_nRiskHeight += Scale(22);
    }
    m_nNoteHeight = MeasureWrapped(m_strNote, Skin().textFont, Scale(kWidth - 2 * kPadding));
    // Body height at 100 %: the rows, then the risk tip and the note with a gap each.
    const int toUnscaled = std::max(1, Scale(100));
    int height = kPadding + static_cast<int>(m_rows.size()) * kRowHeight + kPadding / 2;
    if (m_nRiskHeight > 0) {
        // Measured heights are in screen pixels while this sum is at 100 %, so they are converted
        // back: at 150 %, 90 pixels count as 60.
        height += MulDiv(m_nRiskHeight, 100, toUnscaled) + kPadding / 2;
    }
    if (m_nNoteHeight > 0) {
        height += MulDiv(m_nNoteHeight, 100, toUnscaled) + kPadding / 2;
    }
    SetupFrame(m_param.strTitle.IsEmpty() ? CString(L"下单确认") : m_param.strTitle, kWidth, height, L"确认", L"取消");
    const CRect body = GetBodyRect();
    const int padding = Scale(kPadding);
    const int rowHeight = Scale(kRowHeight);
    int y = body.top + padding;
    for (const Row& row : m_rows) {
        const int labelRight = body.left + padding + Scale(kLabelWidth);
        // The control stops one pixel short of the row so that it does not cover the separator
        // PaintBody draws there.
        AddText(row.label, CRect(body.left + padding, y, labelRight, y + rowHeight - 1), Skin().valueFont,
                Skin().mutedText, TC_NO_COLOR, SS_LEFT | SS_CENTERIMAGE);
        AddText(row.value, CRect(labelRight, y, body.right - padding, y + rowHeight - 1), Skin().valueFont, row.colour,
                TC_NO_COLOR, SS_LEFT | SS_CENTERIMAGE | SS_ENDELLIPSIS);
        y += rowHeight;
    }
    y += padding / 2;
    if (showRisk) {
        const int left = body.left + padding + Scale(12);
        // Takes the margins and the link's share off again, which leaves the measured text height.
        const int textHeight = m_nRiskHeight - Scale(20) - (showLink ? Scale(22) : 0);
        AddText(m_param.strRiskTip, CRect(left, y + Scale(10), left + RiskTextWidth(), y + Scale(10) + textHeight),
                Skin().textFont, Skin().warningText, Skin().warningBk, SS_LEFT | SS_EDITCONTROL);
        if (showLink) {
            // At 100 % the link starts 4 below the text and ends 8 above the bottom of the box: 10
            // + text + 4 + 20 + 8 equals text + 42.
            const int top = y + m_nRiskHeight - Scale(28);
            m_riskLink.Create(L"查看风险详情", WS_VISIBLE, CRect(left, top, left + Scale(84), top + Scale(20)), this,
                              kRiskLinkId);
            m_riskLink.SetTextFont(Skin().textFont);
            m_riskLink.SetBkColors(Skin().warningBk, TC_NO_COLOR, TC_NO_COLOR, TC_NO_COLOR);
            m_riskLink.SetTextColors(RGB(51, 147, 228), RGB(0, 180, 231), RGB(0, 90, 166), TC_NO_COLOR);
        }
        y += m_nRiskHeight + padding / 2;
    }
    if (m_nNoteHeight > 0) {
        AddText(m_strNote, CRect(body.left + padding, y, body.right - padding, y + m_nNoteHeight), Skin().textFont,
                Skin().mutedText, TC_NO_COLOR, SS_LEFT | SS_EDITCONTROL);
    }
    if (!m_param.bCenterOnOwner) {
        // At the cursor, where the order was started, kept on the monitor.
        CPoint cursor;
        ::GetCursorPos(&cursor);
        CRect window;
        GetWindowRect(&window);
        MONITORINFO monitor{sizeof(monitor), {}, {}, 0};
        ::GetMonitorInfoW(::MonitorFromPoint(cursor, MONITOR_DEFAULTTONEAREST), &monitor);
        // With a work area from 0 to 1920 and a window 400 wide, a cursor at 1800 gives x = 1520.
        // The inner max keeps the upper bound from falling below the lower one, which std::clamp
        // requires, when the window is wider than the work area.
        const int x = std::clamp(
            static_cast<int>(cursor.x), static_cast<int>(monitor.rcWork.left),
            std::max(static_cast<int>(monitor.rcWork.left), static_cast<int>(monitor.rcWork.right) - window.Width()));
        const int y = std::clamp(
            static_cast<int>(cursor.y), static_cast<int>(monitor.rcWork.top),
            std::max(static_cast<int>(monitor.rcWork.top), static_cast<int>(monitor.rcWork.bottom) - window.Height()));
        SetWindowPos(nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    if (m_param.bDefaultCancel) {
        SetDefaultCancel();
        // FALSE stops the dialog manager from moving the focus to the first control.
        return FALSE;
    }
    return TRUE;
}

void CDlgOrderConfirm::PaintBody(CDC& dc, const CRect& rcBody) {
    const DialogSkin& skin = Skin();
    const int padding = Scale(kPadding);
    const int rowHeight = Scale(kRowHeight);
    int y = rcBody.top + padding;
    for (size_t i = 0; i < m_rows.size(); ++i) {
        // Advances first, so the line lies on the last pixel of the row just passed.
        y += rowHeight;
        dc.FillSolidRect(rcBody.left + padding, y - 1, rcBody.Width() - 2 * padding, 1,
                         DialogSkin::Mix(skin.background, skin.splitLine, 60));
    }
    y += padding / 2;
    if (m_nRiskHeight > 0) {
        const CRect rcRisk(rcBody.left + padding, y, rcBody.right - padding, y + m_nRiskHeight);
        dc.FillSolidRect(&rcRisk, skin.warningBk);
        dc.FillSolidRect(rcRisk.left, rcRisk.top, Scale(3), rcRisk.Height(), skin.accent);
    }
}

// Reached only through the link, which is created only for a URL that IsWebAddress accepted.
void CDlgOrderConfirm::OnRiskDetails() {
    OpenUrlInBrowser::OpenQSInBrowser(m_param.strRiskTipUrl);
}
