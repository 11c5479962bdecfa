/*
 * Shows a fixed text and records whether the user agrees. OnInitDialog sets up the frame, the text
 * control and the two buttons; PaintBody draws the border round the text and the hint below it,
 * with TextFrame giving both the same rectangle. OnOK and OnCancel store the answer through
 * CCommonConfig before they end the dialog, so the setting is already written when the caller gets
 * the result.
 */
#include "CDlgRiskAgreement.h"

#include "CCommonConfig.h"
#include "TradeDialogCommonIds.h"

CDlgRiskAgreement::CDlgRiskAgreement(CWnd* pParentWnd) : CPopupDialog(IDD_RISK_AGREEMENT, pParentWnd) {}

const wchar_t* CDlgRiskAgreement::AgreementText() {
    // A multi-line edit control breaks lines at a carriage return plus line feed, so new
    // paragraphs need both characters.
    return L"尊敬的投资者：\r\n"
           L"\r\n"
           L"通过互联网等电子方式进行期货交易（以下简称电子交易）存在一定的风险。为了使您充分了解电子交易的风险，"
           L"请您在使用本交易终端之前仔细阅读以下内容。\r\n"
           L"\r\n"
           L"一、技术风险。电子交易依赖于计算机、通信网络和交易系统的正常运行。由于设备故障、软件缺陷、"
           L"网络中断、传输延迟或黑客攻击等原因，您的交易指令可能出现延迟、中断、重复或无法执行的情况，"
           L"行情信息也可能出现错误或延迟。\r\n"
           L"\r\n"
           L"二、身份认证风险。您的资金账号、交易密码和验证信息是您进行电子交易的身份凭证。凭证一旦泄露或被他人"
           L"使用，由此发生的交易视为您本人的行为。请妥善保管您的账号和密码，不要在公共场所或他人的计算机上登录，"
           L"并定期修改密码。\r\n"
           L"\r\n"
           L"三、操作风险。因您对交易终端的功能不熟悉或操作失误（例如选错合约、方向、开平、价格或数量），"
           L"可能造成非您本意的委托和成交。下单前请核对委托确认框中的全部信息。\r\n"
           L"\r\n"
           L"四、市场风险。期货交易实行保证金制度，具有杠杆效应，价格的小幅波动可能给您带来较大的损失，"
           L"损失可能超过您投入的保证金。在市场剧烈波动或流动性不足时，您的委托可能无法按预期的价格成交，"
           L"持仓可能被强行平仓。\r\n"
           L"\r\n"
           L"五、不可抗力风险。因自然灾害、政策调整、交易所规则变化等不可预见、不可避免的事件，"
           L"电子交易可能无法正常进行。\r\n"
           L"\r\n"
           L"本揭示书无法列举电子交易的全部风险。您应根据自身的经济实力和风险承受能力审慎决定是否进行期货交易。"
           L"点击“同意”即表示您已阅读并理解本揭示书的全部内容，愿意承担电子交易的相关风险。";
}

CRect CDlgRiskAgreement::TextFrame() const {
    const CRect body = GetBodyRect();
    const int padding = Scale(kPadding);
    return CRect(body.left + padding, body.top + padding, body.right - padding,
                 body.top + padding + Scale(kTextHeight));
}

BOOL CDlgRiskAgreement::OnInitDialog() {
    CPopupDialog::OnInitDialog();
    // The 36 units beyond the text's height are the strip where PaintBody writes the hint.
    SetupFrame(L"电子交易风险揭示书", kWidth, kPadding + kTextHeight + 36, L"同意", L"不同意");
    CRect frame = TextFrame();
    // One pixel is left free on each side, so the control does not cover the border painted by
    // PaintBody.
    frame.DeflateRect(1, 1);
    m_text.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL, frame, this,
                  kTextId);
    m_text.SetFont(CFont::FromHandle(
        Skin().textFont != nullptr ? Skin().textFont : static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT))));
    m_text.SetMargins(Scale(10), Scale(10));
    m_text.SetWindowText(AgreementText());
    // The focus starts on 同意, and returning FALSE keeps the dialog manager from moving it.
    OkButton().SetFocus();
    return FALSE;
}

void CDlgRiskAgreement::OnOK() {
    CCommonConfig::SetConfirmRiskByUser(true);
    EndDialog(IDOK);
}

// Esc comes here as well as 不同意, so leaving that way also stores a refusal and overwrites an
// earlier consent.
void CDlgRiskAgreement::OnCancel() {
    CCommonConfig::SetConfirmRiskByUser(false);
    EndDialog(IDCANCEL);
}

void CDlgRiskAgreement::PaintBody(CDC& dc, const CRect& rcBody) {
    const DialogSkin& skin = Skin();
    const CRect frame = TextFrame();
    dc.FillSolidRect(&frame, skin.editBk);
    CBrush border(skin.splitLine);
    dc.FrameRect(&frame, &border);
    CRect rcHint(frame.left, frame.bottom, rcBody.right - Scale(kPadding), rcBody.bottom);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(skin.mutedText);
    HGDIOBJ oldFont = dc.SelectObject(skin.textFont != nullptr ? skin.textFont : ::GetStockObject(DEFAULT_GUI_FONT));
    dc.DrawText(L"请仔细阅读以上内容；点击“同意”表示您已知晓并愿意承担电子交易的风险。", -1, &rcHint,
                DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    dc.SelectObject(oldFont);
}
