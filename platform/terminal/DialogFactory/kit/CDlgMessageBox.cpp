#include "CDlgMessageBox.h"

#include <gdiplus.h>

#include <algorithm>

CDlgMessageBox::CDlgMessageBox(UINT nIDTemplate, const CString& text, const CString& caption, bool okCancel, Icon icon,
                               const CString& detail, int minTextHeight, const CString& okText)
    : CPopupDialog(nIDTemplate, nullptr), m_strText(text), m_strCaption(caption.IsEmpty() ? CString(L"提示") : caption),
      m_bOkCancel(okCancel), m_icon(icon), m_strDetail(detail), m_nMinTextHeight(std::max(0, minTextHeight)),
      m_strOkText(okText) {}

int CDlgMessageBox::MeasureText(const CString& text, HFONT font, int width) const {
    if (text.IsEmpty()) {
        return 0;
    }
    CClientDC dc(const_cast<CDlgMessageBox*>(this));
    HGDIOBJ old = dc.SelectObject(font != nullptr ? font : ::GetStockObject(DEFAULT_GUI_FONT));
    CRect rc(0, 0, width, 0);
    dc.DrawText(text, &rc, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX | DT_EDITCONTROL);
    dc.SelectObject(old);
    return rc.Height();
}

BOOL CDlgMessageBox::OnInitDialog() {
    CPopupDialog::OnInitDialog();
    // The body is measured at the dialog's scale and handed back at 100 %.
    const int textWidth = Scale(kWidth - 2 * kPadding - kIconSize - 14);
    const int messageHeight = MeasureText(m_strText, Skin().valueFont, textWidth);
    const int detailHeight = m_strDetail.IsEmpty() ? 0 : MeasureText(m_strDetail, Skin().textFont, textWidth);
    const int blockHeight = messageHeight + (detailHeight > 0 ? Scale(6) + detailHeight : 0);
    const int areaHeight = std::max({blockHeight, Scale(m_nMinTextHeight), Scale(kIconSize)});
    const int bodyHeight = MulDiv(areaHeight, 100, std::max(1, Scale(100))) + 2 * kPadding;
    SetupFrame(m_strCaption, kWidth, bodyHeight, m_strOkText, m_bOkCancel ? L"取消" : nullptr);

    const CRect body = GetBodyRect();
    const int left = body.left + Scale(kPadding) + Scale(kIconSize) + Scale(14);
    const int top = body.top + (body.Height() - blockHeight) / 2;
    AddText(m_strText, CRect(left, top, left + textWidth, top + messageHeight), Skin().valueFont, Skin().text,
            TC_NO_COLOR, SS_LEFT | SS_EDITCONTROL);
    if (detailHeight > 0) {
        const int detailTop = top + messageHeight + Scale(6);
        AddText(m_strDetail, CRect(left, detailTop, left + textWidth, detailTop + detailHeight), Skin().textFont,
                Skin().mutedText, TC_NO_COLOR, SS_LEFT | SS_EDITCONTROL);
    }
    return TRUE;
}

void CDlgMessageBox::PaintIcon(CDC& dc, int x, int y) const {
    const int size = Scale(kIconSize);
    const COLORREF colour = m_icon == Icon::Warning ? Skin().accent : RGB(58, 141, 253);
    const wchar_t* glyph = m_icon == Icon::Warning ? L"!" : (m_icon == Icon::Question ? L"?" : L"i");
    // The disc is drawn four times larger and scaled down, which gives it smooth edges on every GDI+.
    const int large = 4 * size;
    Gdiplus::Bitmap disc(large, large, PixelFormat32bppPARGB);
    {
        Gdiplus::Graphics canvas(&disc);
        canvas.Clear(Gdiplus::Color(0, 0, 0, 0));
        Gdiplus::SolidBrush fill(Gdiplus::Color(255, GetRValue(colour), GetGValue(colour), GetBValue(colour)));
        canvas.FillEllipse(&fill, 0, 0, large - 1, large - 1);
    }
    {
        Gdiplus::Graphics graphics(dc.GetSafeHdc());
        graphics.SetInterpolationMode(Gdiplus::InterpolationModeHighQualityBicubic);
        graphics.SetPixelOffsetMode(Gdiplus::PixelOffsetModeHalf);
        graphics.DrawImage(&disc, Gdiplus::Rect(x, y, size, size), 0, 0, large, large, Gdiplus::UnitPixel);
    }
    CFont font;
    font.CreateFont(-(size * 11 / 16), 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                    CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, DEFAULT_PITCH | FF_SWISS, L"Arial");
    CFont* oldFont = dc.SelectObject(&font);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(RGB(255, 255, 255));
    CRect box(x, y, x + size, y + size);
    dc.DrawText(glyph, -1, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    dc.SelectObject(oldFont);
}

void CDlgMessageBox::PaintBody(CDC& dc, const CRect& rcBody) {
    const int iconSize = Scale(kIconSize);
    PaintIcon(dc, rcBody.left + Scale(kPadding), rcBody.top + (rcBody.Height() - iconSize) / 2);
}
