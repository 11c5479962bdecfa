/*
 * Builds and paints a skinned modal dialog and leaves its body to the derived class. OnInitDialog
 * reads the scale and the skin, which the later steps all use, so a derived dialog calls it first,
 * then SetupFrame for size and buttons, then AddText for its texts. Painting by WM_PAINT and by
 * WM_PRINTCLIENT meets in PaintAll, which calls the virtual PaintBody between title and button
 * bar. Controls paint themselves and get their colours through OnCtlColor, which looks up the list
 * that AddText fills.
 */
#include "CPopupDialog.h"

#include "CPaletteAccess.h"

namespace {

constexpr UINT kCloseButtonId = 0x7F01;
// Text ids count up from here by position in m_texts; the 258th text would reach 0x7F01, the close
// button's id.
constexpr UINT kFirstTextId = 0x7E00;

// A popup without controls; the dialog sizes itself.
struct PopupTemplate {
    // The three words after the header are part of the template format: zero means no menu, the
    // standard dialog class and an empty title.
    DLGTEMPLATE dlg;
    WORD menu;
    WORD windowClass;
    WORD title;
};

// InitModalIndirect keeps only the pointer, so the template must live until DoModal has used it;
// hence a constant of static lifetime.
const PopupTemplate kMemoryTemplate = {{WS_POPUP | WS_CLIPCHILDREN | WS_SYSMENU, 0, 0, 0, 0, 200, 100}, 0, 0, 0};

} // namespace

BEGIN_MESSAGE_MAP(CPopupDialog, CNrvDialog)
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_NCHITTEST()
ON_WM_CTLCOLOR()
ON_MESSAGE(WM_PRINTCLIENT, &CPopupDialog::OnPrintClient)
ON_COMMAND(kCloseButtonId, &CPopupDialog::OnCancel)
END_MESSAGE_MAP()

CPopupDialog::CPopupDialog(UINT nIDTemplate, CWnd* pParentWnd) : CNrvDialog(nIDTemplate, pParentWnd) {
    if (nIDTemplate == 0) {
        InitModalIndirect(&kMemoryTemplate.dlg, pParentWnd);
    }
}

INT_PTR CPopupDialog::DoModal() {
    if (m_hWnd != nullptr) {
        return -1;
    }
    return CNrvDialog::DoModal();
}

int CPopupDialog::Scale(int value) const {
    // MulDiv rounds to the nearest integer: at 125 % a title of 34 becomes 42.5 and so 43.
    return MulDiv(value, m_nScale, 100);
}

BOOL CPopupDialog::OnInitDialog() {
    CNrvDialog::OnInitDialog();
    m_nScale = CPaletteAccess::ScalePercent();
    m_skin = DialogSkin::Current();
    // The same object can run again after closing, and a CBrush must give up its old handle before
    // it can take a new one.
    m_backgroundBrush.DeleteObject();
    m_backgroundBrush.CreateSolidBrush(m_skin.background);
    m_titleBrush.DeleteObject();
    m_titleBrush.CreateSolidBrush(m_skin.titleBk);
    m_editBrush.DeleteObject();
    m_editBrush.CreateSolidBrush(m_skin.editBk);
    // Drops the text controls of an earlier run, so ids start again at kFirstTextId. m_brushes can
    // stay, since its brushes depend on nothing but their colour.
    m_texts.clear();
    if (m_skin.valueFont != nullptr) {
        SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(m_skin.valueFont), FALSE);
    }

    // The 1 × 1 rectangle is a placeholder; SetupFrame moves the button once the width is known.
    m_close.Create(L"", WS_VISIBLE, CRect(0, 0, 1, 1), this, kCloseButtonId);
    m_close.SetImage(L"Caption.Close", kTitleHeight, 3);
    m_close.SetScale(m_nScale);
    m_close.SetBkColors(m_skin.titleBk, TC_NO_COLOR, TC_NO_COLOR, TC_NO_COLOR);
    return TRUE;
}

// Body 300 × 100 at 100 %: height is 34 + 1 + 100 + 52 = 187, the 1 being the line under the
// title. The buttons start at y = 135 + 12 = 147; Cancel spans x 208 to 284 and OK 122 to 198.
// Without Cancel, OK takes the place at 208.
void CPopupDialog::SetupFrame(LPCWSTR title, int bodyWidth, int bodyHeight, LPCWSTR okText, LPCWSTR cancelText) {
    m_strTitle = title != nullptr ? title : L"";
    SetWindowText(m_strTitle);
    const int width = Scale(bodyWidth);
    const int titleHeight = Scale(kTitleHeight);
    const int barHeight = Scale(kButtonBarHeight);
    const int height = titleHeight + 1 + Scale(bodyHeight) + barHeight;
    // Without topmost the null position is ignored because of SWP_NOZORDER; with it the flag must
    // be absent, or wndTopMost would have no effect.
    SetWindowPos(m_bTopMost ? &CWnd::wndTopMost : nullptr, 0, 0, width, height,
                 SWP_NOMOVE | SWP_NOACTIVATE | (m_bTopMost ? 0 : SWP_NOZORDER));
    // One pixel stays free at the top and right for the frame that PaintAll draws.
    m_close.MoveWindow(width - titleHeight - 1, 1, titleHeight, titleHeight - 1);

    const int buttonWidth = Scale(76);
    const int buttonHeight = Scale(28);
    const int gap = Scale(10);
    const int top = height - barHeight + (barHeight - buttonHeight) / 2;
    const int right = width - Scale(16);
    m_bHasCancel = cancelText != nullptr;
    // OK comes first in the tab order, so that it has the focus and Enter confirms.
    const int okRight = m_bHasCancel ? right - buttonWidth - gap : right;
    m_ok.Create(okText != nullptr ? okText : L"确定", WS_VISIBLE | WS_TABSTOP,
                CRect(okRight - buttonWidth, top, okRight, top + buttonHeight), this, IDOK);
    m_ok.SetTextFont(m_skin.textFont);
    m_ok.SetBkColors(m_skin.okBk[0], m_skin.okBk[1], m_skin.okBk[2], m_skin.cancelBk[0]);
    m_ok.SetTextColors(m_skin.text, m_skin.text, m_skin.text, m_skin.mutedText);
    m_ok.SetFrameColors(m_skin.okFrame[0], m_skin.okFrame[1], m_skin.okFrame[2], m_skin.splitLine);
    if (m_bHasCancel) {
        m_cancel.Create(cancelText, WS_VISIBLE | WS_TABSTOP, CRect(right - buttonWidth, top, right, top + buttonHeight),
                        this, IDCANCEL);
        m_cancel.SetTextFont(m_skin.textFont);
        m_cancel.SetBkColors(m_skin.cancelBk[0], m_skin.cancelBk[1], m_skin.cancelBk[2], TC_NO_COLOR);
        m_cancel.SetTextColors(m_skin.text, m_skin.text, m_skin.text, m_skin.mutedText);
        m_cancel.SetFrameColors(m_skin.splitLine, m_skin.splitLine, m_skin.splitLine, TC_NO_COLOR);
    }
    CenterWindow();
}

// Call after SetupFrame, which creates the button; without a Cancel button nothing changes. When
// called during OnInitDialog, the derived OnInitDialog must return FALSE, or Windows moves the
// focus to the first tab stop.
void CPopupDialog::SetDefaultCancel() {
    if (m_bHasCancel) {
        SetDefID(IDCANCEL);
        m_cancel.SetFocus();
    }
}

// The rectangle is in client pixels, so callers scale it themselves. The returned reference
// survives further AddText calls, because the vector moves only the pointers, and ends when the
// next OnInitDialog clears the list.
CStatic& CPopupDialog::AddText(const CString& text, const CRect& rect, HFONT font, COLORREF colour, COLORREF bk,
                               DWORD style) {
    auto control = std::make_unique<CStatic>();
    control->Create(text, WS_CHILD | WS_VISIBLE | SS_NOPREFIX | style, rect, this,
                    kFirstTextId + static_cast<UINT>(m_texts.size()));
    control->SetFont(CFont::FromHandle(font != nullptr ? font : static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT))),
                     FALSE);
    CStatic& result = *control;
    m_texts.push_back({std::move(control), colour, bk});
    return result;
}

// Finds the entry by the control's address; a control that AddText did not create is ignored.
void CPopupDialog::SetTextColour(const CStatic& control, COLORREF colour) {
    for (TextControl& text : m_texts) {
        if (text.control.get() == &control) {
            text.colour = colour;
            text.control->Invalidate();
        }
    }
}

// WM_CTLCOLOR needs a brush that outlives the handler, so one per colour is kept in the map and
// owned by the dialog.
HBRUSH CPopupDialog::BrushOf(COLORREF colour) {
    auto& brush = m_brushes[colour];
    if (!brush) {
        brush = std::make_unique<CBrush>(colour);
    }
    return *brush;
}

CRect CPopupDialog::GetBodyRect() const {
    CRect client;
    GetClientRect(&client);
    // One pixel less at the left and right for the frame; at 100 % the top is 35, below the
    // title's line.
    return CRect(client.left + 1, Scale(kTitleHeight) + 1, client.right - 1, client.bottom - Scale(kButtonBarHeight));
}

void CPopupDialog::PaintBody(CDC&, const CRect&) {}

void CPopupDialog::PaintAll(CDC& dc) {
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, m_skin.background);
    const int titleHeight = Scale(kTitleHeight);
    dc.FillSolidRect(0, 0, client.Width(), titleHeight, m_skin.titleBk);
    dc.FillSolidRect(0, titleHeight, client.Width(), 1, m_skin.splitLine);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(m_skin.titleText);
    HGDIOBJ oldFont =
        dc.SelectObject(m_skin.titleFont != nullptr ? m_skin.titleFont : ::GetStockObject(DEFAULT_GUI_FONT));
    CRect rcTitle(Scale(14), 0, client.right - titleHeight - Scale(4), titleHeight);
    dc.DrawText(m_strTitle, &rcTitle, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    dc.SelectObject(oldFont);

    const CRect body = GetBodyRect();
    // Undoes the clipping and whatever PaintBody selected or set in the DC.
    const int saved = dc.SaveDC();
    dc.IntersectClipRect(&body);
    PaintBody(dc, body);
    dc.RestoreDC(saved);

    const int barTop = client.bottom - Scale(kButtonBarHeight);
    dc.FillSolidRect(0, barTop, client.Width(), client.bottom - barTop, m_skin.titleBk);
    dc.FillSolidRect(0, barTop, client.Width(), 1, m_skin.splitLine);
    // The frame comes last because the title and bar fills run the full width and would cover its
    // edges.
    CBrush frame(m_skin.frame);
    dc.FrameRect(&client, &frame);
}

void CPopupDialog::OnPaint() {
    CPaintDC paint(this);
    CRect client;
    GetClientRect(&client);
    // Draws into a buffer that is copied to the window when memory is destroyed, which happens
    // before paint ends because it was declared later.
    CMemDC memory(paint, client);
    PaintAll(memory.GetDC());
}

BOOL CPopupDialog::OnEraseBkgnd(CDC*) {
    // PaintAll fills the whole client area, so erasing first would only add flicker.
    return TRUE;
}

LRESULT CPopupDialog::OnPrintClient(WPARAM wParam, LPARAM) {
    PaintAll(*CDC::FromHandle(reinterpret_cast<HDC>(wParam)));
    return 0;
}

LRESULT CPopupDialog::OnNcHitTest(CPoint point) {
    CPoint client = point;
    ScreenToClient(&client);
    // Reporting the title as a caption lets Windows do the dragging. The close button is a child
    // window with its own hit test and still gets its clicks.
    if (client.y >= 0 && client.y < Scale(kTitleHeight)) {
        return HTCAPTION;
    }
    return HTCLIENT;
}

HBRUSH CPopupDialog::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
    pDC->SetTextColor(m_skin.text);
    if (nCtlColor == CTLCOLOR_STATIC && pWnd != nullptr) {
        for (const TextControl& text : m_texts) {
            if (text.control->GetSafeHwnd() == pWnd->GetSafeHwnd()) {
                // The background colour behind the letters and the brush around them must match,
                // or the text would sit in a visible box.
                const COLORREF bk = text.bk != TC_NO_COLOR ? text.bk : m_skin.background;
                pDC->SetTextColor(text.colour);
                pDC->SetBkColor(bk);
                return BrushOf(bk);
            }
        }
    }
    // Edits, and read-only edits, which report themselves as static.
    if (nCtlColor == CTLCOLOR_EDIT || nCtlColor == CTLCOLOR_STATIC || nCtlColor == CTLCOLOR_LISTBOX) {
        pDC->SetBkColor(m_skin.editBk);
        return m_editBrush;
    }
    pDC->SetBkColor(m_skin.background);
    return m_backgroundBrush;
}
