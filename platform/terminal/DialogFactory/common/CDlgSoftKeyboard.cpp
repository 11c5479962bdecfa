/*
 * Draws a keyboard in one window and turns mouse clicks on it into calls of the caller's callback.
 * The keys are CTextButton objects, not child windows: the mouse handlers pass each event to the
 * keys of the visible groups, and a clicked key reports back through OnTextBtnMsg, which either
 * acts on the board itself or calls Send. SetParam supplies the callback, the position and the
 * digit order, so it belongs before the window is shown. Hiding keeps the window and its state,
 * including the chosen case, for the next use.
 */
#include "CDlgSoftKeyboard.h"

#include "CPackager.h"
#include "CPaletteAccess.h"
#include "TradeDialogCommonIds.h"

#include <algorithm>
#include <random>

namespace {

// Positions are given for 100 percent scale and pass through Scaled. Column 13 begins at 3 + 27 *
// 13 = 354 and ends at 379, just left of the command keys at 381.
constexpr int kKeyWidth = 25;
constexpr int kKeyHeight = 20;
constexpr int kColumnStep = 27;
constexpr int kRowStep = 22;
constexpr int kLeft = 3;
constexpr int kTop = 25;

// These labels also identify the keys: OnTextBtnMsg compares the clicked text with them, so no
// other key may carry the same label.
const wchar_t* const kKeyClose = L"关闭";
const wchar_t* const kKeyBack = L"退格";
const wchar_t* const kKeyCase = L"切换大/小写";
const wchar_t* const kKeyOk = L"确定";

// Rows of the board; letters are given in small letters and get their capitals in group B. "&&" shows "&".
const wchar_t* const kRows[5][14] = {
    {L"~", L"!", L"@", L"#", L"$", L"%", L"^", L"&&", L"*", L"(", L")", L"_", L"+", L"|"},
    {L"`", L"0", L"1", L"2", L"3", L"4", L"5", L"6", L"7", L"8", L"9", L"-", L"=", L"\\"},
    {L"q", L"w", L"e", L"r", L"t", L"y", L"u", L"i", L"o", L"p", L"{", L"}", L"[", L"]"},
    {L"a", L"s", L"d", L"f", L"g", L"h", L"j", L"k", L"l", L":", L"\"", L";", L"'", nullptr},
    {L"z", L"x", L"c", L"v", L"b", L"n", L"m", L"<", L">", L"?", L",", L".", L"/", nullptr},
};

bool IsLetter(const wchar_t* label) {
    return label[0] >= L'a' && label[0] <= L'z' && label[1] == L'\0';
}

} // namespace

BEGIN_MESSAGE_MAP(CDlgSoftKeyboard, CNrvDialog)
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_SHOWWINDOW()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_MOUSEMOVE()
ON_WM_MOUSELEAVE()
ON_WM_NCHITTEST()
ON_MESSAGE(WM_ACTIVATE, &CDlgSoftKeyboard::OnActivate)
END_MESSAGE_MAP()

CDlgSoftKeyboard::CDlgSoftKeyboard(CWnd* pParentWnd) : CNrvDialog(IDD_SOFT_KEYBOARD, pParentWnd) {}

BOOL CDlgSoftKeyboard::SetParam(IUnknown* pParam) {
    auto* box = CPackager<LOCK_DLG_PARAM>::FromUnknown(pParam);
    if (box == nullptr) {
        return FALSE;
    }
    box->AddRef();
    m_param = box->GetData();
    box->Release();
    const bool shuffle = m_param.nShuffleDigits != 0;
    // With shuffling on, the keys are rebuilt on each call, which gives a new digit order every
    // time. With it off, they are rebuilt only if the last call had it on, to restore the normal
    // order.
    if (shuffle || shuffle != m_bShuffle) {
        m_bShuffle = shuffle;
        BuildKeys();
    }
    if (m_hWnd != nullptr) {
        // A caller that moved hands a new point: a shown keyboard goes there at once.
        if (IsWindowVisible()) {
            HangAtPoint();
        }
        Invalidate(FALSE);
    }
    return TRUE;
}

CRect CDlgSoftKeyboard::Scaled(int left, int top, int right, int bottom) const {
    // Edges are scaled rather than widths, so rounding errors do not add up along a row. At 125
    // percent a key from 3 to 28 runs from 4 to 35.
    return CRect(MulDiv(left, m_nScale, 100), MulDiv(top, m_nScale, 100), MulDiv(right, m_nScale, 100),
                 MulDiv(bottom, m_nScale, 100));
}

void CDlgSoftKeyboard::AddKey(KeyGroup& group, const CString& label, const CRect& rect) {
    auto key = std::make_unique<CTextButton>();
    const COLORREF border = m_skin.white ? RGB(127, 178, 240) : DialogSkin::Mix(m_skin.splitLine, m_skin.text, 25);
    const COLORREF bk = m_skin.white ? RGB(228, 239, 247) : DialogSkin::Mix(m_skin.background, m_skin.splitLine, 70);
    const COLORREF text = m_skin.white ? RGB(35, 71, 140) : m_skin.text;
    key->Create(label, this, text, text, text, border, bk, &m_keyFont, DT_CENTER | DT_VCENTER | DT_SINGLELINE, rect);
    group.keys.push_back(std::move(key));
}

void CDlgSoftKeyboard::BuildKeys() {
    m_groupA.keys.clear();
    m_groupB.keys.clear();
    m_groupC.keys.clear();
    std::vector<CString> digits;
    for (wchar_t d = L'0'; d <= L'9'; ++d) {
        digits.emplace_back(d, 1);
    }
    if (m_bShuffle) {
        std::shuffle(digits.begin(), digits.end(), std::mt19937(std::random_device{}()));
    }
    for (int row = 0; row < 5; ++row) {
        for (int column = 0; column < 14 && kRows[row][column] != nullptr; ++column) {
            const wchar_t* label = kRows[row][column];
            const int x = kLeft + kColumnStep * column;
            const int y = kTop + kRowStep * row;
            const CRect rect = Scaled(x, y, x + kKeyWidth, y + kKeyHeight);
            if (IsLetter(label)) {
                // Both cases of a letter get the same rectangle, so groups B and C must never be
                // visible together.
                AddKey(m_groupC, label, rect);
                AddKey(m_groupB, CString(static_cast<wchar_t>(label[0] - L'a' + L'A'), 1), rect);
            } else if (row == 1 && column >= 1 && column <= 10) {
                // Columns 1 to 10 take digits[0] to digits[9]. A key sends its own label, so a
                // shuffled digit needs no translation: if digits[0] is 7, the first digit key
                // shows and sends 7.
                AddKey(m_groupA, digits[static_cast<size_t>(column - 1)], rect);
            } else {
                AddKey(m_groupA, label, rect);
            }
        }
    }
    // 关闭 lies to the right of the title strip, which ends at 381. 退格 is as tall as rows 0 and 1.
    // 确定 covers column 13 of rows 3 and 4, from 91 to 133, which is why those rows end in nullptr.
    AddKey(m_groupA, kKeyClose, Scaled(381, 3, 480, 23));
    AddKey(m_groupA, kKeyBack, Scaled(381, 25, 480, 67));
    AddKey(m_groupA, kKeyCase, Scaled(381, 69, 480, 89));
    AddKey(m_groupA, kKeyOk, Scaled(354, 91, 480, 133));
    m_groupB.visible = m_bCapitals;
    m_groupC.visible = !m_bCapitals;
}

BOOL CDlgSoftKeyboard::OnInitDialog() {
    CNrvDialog::OnInitDialog();
    m_nScale = CPaletteAccess::ScalePercent();
    m_skin = DialogSkin::Current();
    LOGFONTW font{};
    // A missing font, or a handle that GetObjectW cannot read, falls back to the system's dialog
    // font.
    if (m_skin.textFont == nullptr || ::GetObjectW(m_skin.textFont, sizeof(font), &font) == 0) {
        ::GetObjectW(::GetStockObject(DEFAULT_GUI_FONT), sizeof(font), &font);
    }
    m_keyFont.DeleteObject();
    m_keyFont.CreateFontIndirect(&font);
    m_bCapitals = false;
    // Scale, skin, font and case have to be set by now, because the keys take them over when they
    // are built.
    BuildKeys();
    SetWindowText(L"软键盘");
    SetWindowPos(nullptr, 0, 0, MulDiv(kWidth, m_nScale, 100), MulDiv(kHeight, m_nScale, 100),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    return FALSE;
}

// Enter ends up here. The window is only hidden, not ended, and the callback is not called; code 2
// comes from the 确定 key alone.
void CDlgSoftKeyboard::OnOK() {
    ShowWindow(SW_HIDE);
}

void CDlgSoftKeyboard::OnCancel() {
    ShowWindow(SW_HIDE);
}

template <typename F> void CDlgSoftKeyboard::ForVisibleKeys(F&& f) {
    for (KeyGroup* group : {&m_groupA, &m_groupB, &m_groupC}) {
        if (!group->visible) {
            continue;
        }
        for (auto& key : group->keys) {
            f(*key);
        }
    }
}

// The codes are 0 for a typed character, 1 for 退格 and 2 for 确定; the text is empty for the last
// two.
void CDlgSoftKeyboard::Send(int code, const CString& text) {
    if (m_param.callback) {
        m_param.callback(code, text);
    }
}

void CDlgSoftKeyboard::OnTextBtnMsg(int nCode, CString strText) {
    if (nCode != TEXTBTN_CLICK) {
        return;
    }
    if (strText == kKeyCase) {
        m_bCapitals = !m_bCapitals;
        m_groupB.visible = m_bCapitals;
        m_groupC.visible = !m_bCapitals;
        Invalidate(FALSE);
    } else if (strText == kKeyClose) {
        ShowWindow(SW_HIDE);
    } else if (strText == kKeyOk) {
        // Hidden first, so the callback already finds the keyboard gone.
        ShowWindow(SW_HIDE);
        Send(2, CString());
    } else if (strText == kKeyBack) {
        Send(1, CString());
    } else if (strText == L"&&") {
        Send(0, L"&");
    } else {
        Send(0, strText);
    }
}

BOOL CDlgSoftKeyboard::OnEraseBkgnd(CDC*) {
    // OnPaint fills the whole client area from a memory bitmap, so erasing first would only cause
    // flicker.
    return TRUE;
}

void CDlgSoftKeyboard::OnPaint() {
    CPaintDC paint(this);
    CRect client;
    GetClientRect(&client);
    CMemDC memory(paint, client);
    CDC& dc = memory.GetDC();
    dc.FillSolidRect(&client, m_skin.white ? RGB(255, 255, 255) : m_skin.background);
    CBrush frame(m_skin.white ? RGB(211, 211, 211) : m_skin.splitLine);
    dc.FrameRect(&client, &frame);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(m_skin.white ? RGB(35, 71, 140) : m_skin.titleText);
    CFont* oldFont = dc.SelectObject(&m_keyFont);
    CRect rcTitle = Scaled(0, 0, kTitleWidth, kTitleHeight);
    dc.DrawText(L"密码输入器", -1, &rcTitle, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    dc.SelectObject(oldFont);
    ForVisibleKeys([&dc](CTextButton& key) { key.Draw(&dc); });
}

void CDlgSoftKeyboard::OnShowWindow(BOOL bShow, UINT nStatus) {
    CNrvDialog::OnShowWindow(bShow, nStatus);
    if (bShow) {
        HangAtPoint();
    }
}

void CDlgSoftKeyboard::HangAtPoint() {
    const int width = MulDiv(kWidth, m_nScale, 100);
    const int height = MulDiv(kHeight, m_nScale, 100);
    // Hanging to the right of the point, the board leaves the caller's form below and beside it free to use; it
    // only moves in as far as the screen's edge asks.
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    ::GetMonitorInfoW(::MonitorFromPoint(POINT{m_param.x, m_param.y}, MONITOR_DEFAULTTONEAREST), &monitor);
    const RECT& work = monitor.rcWork;
    // The upper bound is applied first and the lower one last, so a board larger than the work
    // area keeps its top-left corner visible. With a work area from 0 to 1920 and a width of 483,
    // x = 1600 becomes 1437.
    const int left = std::max<int>(work.left, std::min<int>(m_param.x, work.right - width));
    const int top = std::max<int>(work.top, std::min<int>(m_param.y, work.bottom - height));
    SetWindowPos(&CWnd::wndTopMost, left, top, width, height, SWP_NOACTIVATE);
}

void CDlgSoftKeyboard::OnLButtonDown(UINT nFlags, CPoint point) {
    bool changed = false;
    // Written out instead of using ForVisibleKeys, because taken has to start afresh for each
    // group. Once a key has taken the click, the rest of its group is only reset.
    for (KeyGroup* group : {&m_groupA, &m_groupB, &m_groupC}) {
        if (!group->visible) {
            continue;
        }
        bool taken = false;
        for (auto& key : group->keys) {
            if (!taken && key->OnLButtonDown(point)) {
                taken = true;
                changed = true;
                // The key may have switched the groups; the other keys of this group go back to normal.
                continue;
            }
            changed = key->Reset() || changed;
        }
    }
    if (changed) {
        Invalidate(FALSE);
    }
    CNrvDialog::OnLButtonDown(nFlags, point);
}

void CDlgSoftKeyboard::OnLButtonUp(UINT nFlags, CPoint point) {
    bool changed = false;
    // The key's method stands before the || so that it runs for each key; the other way round, the
    // first change would skip the remaining keys.
    ForVisibleKeys([&changed, point](CTextButton& key) { changed = key.OnLButtonUp(point) || changed; });
    if (changed) {
        Invalidate(FALSE);
    }
    CNrvDialog::OnLButtonUp(nFlags, point);
}

void CDlgSoftKeyboard::OnMouseMove(UINT nFlags, CPoint point) {
    // Windows reports the mouse leaving once per request, so OnMouseLeave clears the flag and the
    // next move asks again.
    if (!m_bTracking) {
        TRACKMOUSEEVENT track{sizeof(track), TME_LEAVE, m_hWnd, 0};
        m_bTracking = ::TrackMouseEvent(&track) != FALSE;
    }
    bool changed = false;
    ForVisibleKeys([&changed, point](CTextButton& key) { changed = key.OnMouseMove(point) || changed; });
    if (changed) {
        Invalidate(FALSE);
    }
    CNrvDialog::OnMouseMove(nFlags, point);
}

void CDlgSoftKeyboard::OnMouseLeave() {
    m_bTracking = false;
    bool changed = false;
    ForVisibleKeys([&changed](CTextButton& key) { changed = key.Reset() || changed; });
    if (changed) {
        Invalidate(FALSE);
    }
}

LRESULT CDlgSoftKeyboard::OnNcHitTest(CPoint point) {
    // The title strip moves the keyboard.
    CPoint client = point;
    ScreenToClient(&client);
    const CRect title = Scaled(0, 0, kTitleWidth, kTitleHeight);
    // HTCAPTION makes Windows drag the window as if by a title bar. PtInRect leaves out the right
    // edge, so 关闭, which starts there, still gets its clicks.
    return title.PtInRect(client) ? HTCAPTION : HTCLIENT;
}

LRESULT CDlgSoftKeyboard::OnActivate(WPARAM wParam, LPARAM) {
    // Hiding the window can itself take the activation away; the visibility test keeps that second
    // message from hiding it again.
    if (LOWORD(wParam) == WA_INACTIVE && IsWindowVisible()) {
        ShowWindow(SW_HIDE);
    }
    return 0;
}
