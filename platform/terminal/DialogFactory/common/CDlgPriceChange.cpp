/*
 * Shows one order's details and ends either with a checked new price or with a plain confirmation,
 * depending on m_bChase. SetParam must come first: it copies the record, and OnInitDialog builds
 * the rows from that copy once. In modify mode OnOK parses the edit, compares it with the limits
 * and stores the formatted price in m_strResult for GetUserData; in chase mode that string stays
 * empty. Reports about the order arrive in OnOrderChanged while the dialog is open and share the
 * message line with the errors from OnOK.
 */
#include "CDlgPriceChange.h"

#include "CPackager.h"
#include "TerminalDialogMsg.h"
#include "TerminalText.h"
#include "TradeControlMsg.h"
#include "TradeDialogCommonIds.h"

#include <cmath>
#include <cwchar>
#include <memory>

BEGIN_MESSAGE_MAP(CDlgPriceChange, CPopupDialog)
ON_MESSAGE(WM_PRICE_DIALOG_ORDER_CHANGED, &CDlgPriceChange::OnOrderChanged)
END_MESSAGE_MAP()

CDlgPriceChange::CDlgPriceChange(bool bChase, CWnd* pParentWnd)
    : CPopupDialog(bChase ? IDD_CHASE_PRICE : IDD_MODIFY_PRICE, pParentWnd), m_bChase(bChase) {}

BOOL CDlgPriceChange::SetParam(IUnknown* pParam) {
    auto* box = CPackager<OrderConfirm::TradeOrderPriceChangeParam>::FromUnknown(pParam);
    if (box == nullptr) {
        return FALSE;
    }
    box->AddRef();
    m_param = box->GetData();
    box->Release();
    return TRUE;
}

// The whole text has to be a number: wcstod stops at the first character it cannot use, so "12.5a"
// fails because end points at the "a". Texts such as "inf", and values too large for a double,
// fail at isfinite. On false, value may still have been overwritten, so callers test the result
// first.
bool CDlgPriceChange::ParsePrice(const CString& text, double& value) {
    CString trimmed = text;
    trimmed.Trim();
    if (trimmed.IsEmpty()) {
        return false;
    }
    wchar_t* end = nullptr;
    value = std::wcstod(trimmed.GetString(), &end);
    return end != nullptr && *end == L'\0' && std::isfinite(value);
}

CRect CDlgPriceChange::EditFrame() const {
    const CRect body = GetBodyRect();
    // Follows the layout of OnInitDialog: below the rows and 3 units into the 34-unit line, so
    // that a frame 28 units high leaves 3 units under it. PaintBody uses the same rectangle, which
    // keeps edit and frame together.
    const int top = body.top + Scale(kPadding) + RowCount() * Scale(kRowHeight) + Scale(kPadding / 2) + Scale(3);
    const int left = body.left + Scale(kPadding) + Scale(kLabelWidth);
    return CRect(left, top, body.right - Scale(kPadding), top + Scale(28));
}

BOOL CDlgPriceChange::OnInitDialog() {
    CPopupDialog::OnInitDialog();
    m_strResult.Empty();
    // Rows, then the price edit (modify) or the explanation (chase), then one line for errors and notices.
    const int bodyHeight = kPadding + RowCount() * kRowHeight + kPadding / 2 + 34 + 22 + kPadding / 2;
    SetupFrame(m_bChase ? L"对价跟进" : L"改价", kWidth, bodyHeight, L"确定", L"取消");

    const DialogSkin& skin = Skin();
    COLORREF openCloseColour = skin.text;
    if (m_param.nColorClass == 0) {
        openCloseColour = skin.rise;
    } else if (m_param.nColorClass == 1) {
        openCloseColour = skin.fall;
    } else if (m_param.nColorClass == 2) {
        openCloseColour = skin.closing;
    }
    CString contract = m_param.strName;
    if (!m_param.strCode.IsEmpty()) {
        // Name and code are joined by two spaces; a code without a name stands alone, and
        // strContract is used only when both are empty.
        contract += contract.IsEmpty() ? m_param.strCode : L"  " + m_param.strCode;
    }
    if (contract.IsEmpty()) {
        contract = m_param.strContract;
    }
    // The number of rows must equal RowCount(), from which the dialog's height and the edit's
    // position are worked out.
    const struct {
        LPCWSTR label;
        CString value;
        COLORREF colour;
    } rows[] = {
        {L"合约", contract, skin.text},
        {L"开平", m_param.strOpenClose, openCloseColour},
        {L"可撤数量", m_param.strCancelVolume, skin.text},
        {L"原委托价", m_param.strPrice, skin.text},
        {L"涨停 / 跌停", m_param.strUpperLimit + L" / " + m_param.strLowerLimit, skin.mutedText},
    };
    const CRect body = GetBodyRect();
    const int padding = Scale(kPadding);
    const int rowHeight = Scale(kRowHeight);
    const int labelRight = body.left + padding + Scale(kLabelWidth);
    int y = body.top + padding;
    for (const auto& row : rows) {
        AddText(row.label, CRect(body.left + padding, y, labelRight, y + rowHeight), skin.valueFont, skin.mutedText,
                TC_NO_COLOR, SS_LEFT | SS_CENTERIMAGE);
        AddText(row.value, CRect(labelRight, y, body.right - padding, y + rowHeight), skin.valueFont, row.colour,
                TC_NO_COLOR, SS_LEFT | SS_CENTERIMAGE | SS_ENDELLIPSIS);
        y += rowHeight;
    }
    y += padding / 2;
    const CRect line(body.left + padding, y, body.right - padding, y + Scale(34));
    // Created ahead of the chase branch's return, because OnOrderChanged writes to it in both
    // modes.
    m_pMessage = &AddText(CString(), CRect(line.left, line.bottom, line.right, line.bottom + Scale(22)), skin.textFont,
                          skin.warningText, TC_NO_COLOR, SS_LEFT | SS_CENTERIMAGE);
    if (m_bChase) {
        AddText(L"将撤销该委托，并以对手价重新委托剩余数量。", line, skin.textFont, skin.text, TC_NO_COLOR,
                SS_LEFT | SS_CENTERIMAGE);
        return TRUE;
    }
    AddText(L"新委托价", CRect(line.left, line.top, labelRight, line.bottom), skin.valueFont, skin.text, TC_NO_COLOR,
            SS_LEFT | SS_CENTERIMAGE);
    CRect edit = EditFrame();
    edit.DeflateRect(1, 1);
    m_priceEdit.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, edit, this, kPriceEditId);
    m_priceEdit.SetTextFont(skin.valueFont);
    m_priceEdit.SetDefaultTextFont(skin.textFont);
    m_priceEdit.SetDefaultText(L"请输入新的委托价格");
    m_priceEdit.m_bSelectAllOnFocus = TRUE;
    m_priceEdit.m_nMaxChars = 16;
    m_priceEdit.SetMargins(Scale(6), Scale(6));
    m_priceEdit.SetWindowText(m_param.strPrice);
    m_priceEdit.SetFocus();
    m_priceEdit.SetSel(0, -1);
    // FALSE keeps the focus just set on the edit; after TRUE the dialog manager would place it
    // itself.
    return FALSE;
}

void CDlgPriceChange::OnOK() {
    if (m_bChase) {
        m_strResult.Empty();
        EndDialog(IDOK);
        return;
    }
    CString text;
    m_priceEdit.GetWindowText(text);
    double price = 0.0;
    double upper = 0.0;
    double lower = 0.0;
    CString error;
    // A limit that is not a number or not above zero is not checked. The 1e-9 margin lets a price
    // equal to the limit pass despite rounding in the doubles.
    if (!ParsePrice(text, price) || price <= 0.0) {
        error = L"请输入有效的委托价格";
    } else if (ParsePrice(m_param.strUpperLimit, upper) && upper > 0.0 && price > upper + 1e-9) {
        error = L"委托价格不能高于涨停价 " + m_param.strUpperLimit;
    } else if (ParsePrice(m_param.strLowerLimit, lower) && lower > 0.0 && price < lower - 1e-9) {
        error = L"委托价格不能低于跌停价 " + m_param.strLowerLimit;
    } else {
        // Clamped to the range 0 to 8. With 2 decimals 3500.126 becomes "3500.13"; a negative
        // count gives a whole number.
        const int decimals = m_param.nDecimals < 0 ? 0 : (m_param.nDecimals > 8 ? 8 : m_param.nDecimals);
        m_strResult.Format(L"%.*f", decimals, price);
        EndDialog(IDOK);
        return;
    }
    SetTextColour(*m_pMessage, Skin().rise);
    m_pMessage->SetWindowText(error);
    m_priceEdit.SetFocus();
    m_priceEdit.SetSel(0, -1);
}

BOOL CDlgPriceChange::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (wParam == kPriceEditId &&
        (header->code == EDITCTRL_NOTIFY_SETFOCUS || header->code == EDITCTRL_NOTIFY_KILLFOCUS)) {
        // PaintBody picks the border colour by the focus, so a change of focus needs a repaint.
        Invalidate(FALSE);
        return TRUE;
    }
    return CPopupDialog::OnNotify(wParam, lParam, pResult);
}

LRESULT CDlgPriceChange::OnOrderChanged(WPARAM wParam, LPARAM lParam) {
    // The sender hands over an array made with new[]; holding it here frees it on every return
    // path, also when the report concerns another order.
    const std::unique_ptr<wchar_t[]> orderRef(reinterpret_cast<wchar_t*>(lParam));
    if (!orderRef) {
        return 0;
    }
    CString reported = orderRef.get();
    reported.Trim();
    CString mine = TerminalText::GbkToWide(m_param.strOrderRef).c_str();
    mine.Trim();
    if (reported != mine) {
        return 0;
    }
    CString notice;
    if (wParam == 1) {
        notice = L"该委托已部分成交，可撤数量已变化。";
    } else if (wParam == 2) {
        if (m_param.bAutoClose) {
            EndDialog(IDCANCEL);
            return 0;
        }
        notice = L"该委托已全部成交或已撤销，无法再" + CString(m_bChase ? L"对价跟进。" : L"改价。");
        OkButton().EnableWindow(FALSE);
    } else {
        return 0;
    }
    SetTextColour(*m_pMessage, Skin().warningText);
    m_pMessage->SetWindowText(notice);
    return 0;
}

void CDlgPriceChange::PaintBody(CDC& dc, const CRect&) {
    if (m_bChase) {
        return;
    }
    const CRect frame = EditFrame();
    dc.FillSolidRect(&frame, Skin().editBk);
    CBrush border(::GetFocus() == m_priceEdit.GetSafeHwnd() ? Skin().accent : Skin().splitLine);
    dc.FrameRect(&frame, &border);
}
