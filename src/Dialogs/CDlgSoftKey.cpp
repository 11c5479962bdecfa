/*
 * Draws an on-screen keyboard and passes its key presses to a callback. The keys are CTextButton
 * objects without windows of their own, in three groups: symbols, digits and commands, then
 * capitals, then small letters, with only one of the letter groups visible. Mouse messages are
 * offered to the keys, and a click comes back through OnTextBtnMsg, which calls the callback with
 * 0 and a character, 1 for backspace or 2 for OK. SetParam has to supply position and callback
 * first, as clicks are ignored until then. Closing only hides the window, so it can be shown
 * again.
 */
#include "CDlgSoftKey.h"

#include "CLightCanvas.h"
#include "CPackager.h"
#include "TerminalDialogs.h"
#include "GlobalConfig.h"
#include "LOCK_DLG_PARAM.h"
#include "resource.h"

namespace {

constexpr COLORREF kKeyText = RGB(35, 71, 140);
constexpr COLORREF kKeyBorder = RGB(127, 178, 240);
constexpr COLORREF kKeyBack = RGB(228, 239, 247);
constexpr UINT kKeyFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE;

const wchar_t kClose[] = L"关闭";
const wchar_t kBack[] = L"退格";
const wchar_t kCase[] = L"切换大/小写";
const wchar_t kOk[] = L"确定";

// The five rows of keys from column 0; letters in small letters ("&&" shows one ampersand).
const wchar_t* const kRows[5][14] = {
    {L"~", L"!", L"@", L"#", L"$", L"%", L"^", L"&&", L"*", L"(", L")", L"_", L"+", L"|"},
    {L"`", L"0", L"1", L"2", L"3", L"4", L"5", L"6", L"7", L"8", L"9", L"-", L"=", L"\\"},
    {L"q", L"w", L"e", L"r", L"t", L"y", L"u", L"i", L"o", L"p", L"{", L"}", L"[", L"]"},
    {L"a", L"s", L"d", L"f", L"g", L"h", L"j", L"k", L"l", L":", L"\"", L";", L"'", nullptr},
    {L"z", L"x", L"c", L"v", L"b", L"n", L"m", L"<", L">", L"?", L",", L".", L"/", nullptr},
};

bool IsLetter(const wchar_t* label) {
    // Exactly one character from a to z; the other labels have no capital counterpart.
    return label[0] >= L'a' && label[0] <= L'z' && label[1] == L'\0';
}

} // namespace

BEGIN_MESSAGE_MAP(CDlgSoftKey, CDialogBase)
ON_WM_PAINT()
ON_WM_SHOWWINDOW()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

CDlgSoftKey::CDlgSoftKey(CWnd* pParent) : CDialogBase(IDD_SOFT_KEYBOARD, pParent) {}

// Copies what it needs out of the package, held by its own reference meanwhile; param points into
// the package and must not be used after Release. A package of another kind returns FALSE and
// leaves earlier settings as they were.
BOOL CDlgSoftKey::SetParam(IUnknown* pParam) {
    auto* box = CPackager<LOCK_DLG_PARAM>::FromUnknown(pParam);
    if (box == nullptr) {
        return FALSE;
    }
    box->AddRef();
    const LOCK_DLG_PARAM& param = box->GetData();
    m_x = param.x;
    m_y = param.y;
    m_callback = param.callback;
    box->Release();
    m_bParamSet = true;
    return TRUE;
}

// Scales each edge separately, and MulDiv rounds to the nearest pixel: at 150 % the first key, 3,
// 25, 28, 45, becomes 5, 38, 42, 68.
CRect CDlgSoftKey::Scaled(int left, int top, int right, int bottom) const {
    return CRect(MulDiv(left, m_nScale, 100), MulDiv(top, m_nScale, 100), MulDiv(right, m_nScale, 100),
                 MulDiv(bottom, m_nScale, 100));
}

void CDlgSoftKey::AddKey(KeyGroup& group, const CString& label, int left, int top, int right, int bottom) {
    auto key = std::make_unique<CTextButton>();
    key->Create(label, this, kKeyText, kKeyText, kKeyText, kKeyBorder, kKeyBack, GlobalConfig::g_pFontText, kKeyFormat,
                Scaled(left, top, right, bottom));
    group.keys.push_back(std::move(key));
}

void CDlgSoftKey::BuildKeys() {
    for (KeyGroup* group : {&m_groupA, &m_groupB, &m_groupC}) {
        // Emptied first, so building again does not stack a second set of keys over the first.
        group->keys.clear();
    }
    for (int row = 0; row < 5; ++row) {
        // A null label ends a short row: the last two rows have 13 keys, which leaves room for the
        // OK key.
        for (int column = 0; column < 14 && kRows[row][column] != nullptr; ++column) {
            const wchar_t* label = kRows[row][column];
            // Keys are 25 by 20 on a grid of 27 by 22, leaving gaps of 2. The last column spans
            // 354 to 379, just left of the command keys at 381.
            const int x = 3 + 27 * column;
            const int y = 25 + 22 * row;
            if (IsLetter(label)) {
                // Both forms of a letter share one rectangle, so the two letter groups must never
                // be visible together.
                AddKey(m_groupC, label, x, y, x + 25, y + 20);
                AddKey(m_groupB, CString(static_cast<wchar_t>(label[0] - L'a' + L'A'), 1), x, y, x + 25, y + 20);
            } else {
                AddKey(m_groupA, label, x, y, x + 25, y + 20);
            }
        }
    }
    AddKey(m_groupA, kClose, 381, 3, 480, 23);
    AddKey(m_groupA, kBack, 381, 25, 480, 67);
    AddKey(m_groupA, kCase, 381, 69, 480, 89);
    // Starts at column 13 and covers the height of the last two rows, 91 to 133, where the table
    // has no key.
    AddKey(m_groupA, kOk, 354, 91, 480, 133);
    m_groupB.visible = m_bCapitals;
    m_groupC.visible = !m_bCapitals;
}

BOOL CDlgSoftKey::OnInitDialog() {
    CDialogBase::OnInitDialog();
    if (TerminalScalePercent() > 100) {
        // Has to be set before BuildKeys, which fixes the key rectangles at this scale. At 100 %
        // or less m_nScale keeps its initial value.
        m_nScale = TerminalScalePercent();
    }
    m_bCapitals = false;
    BuildKeys();
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, MulDiv(kWidth, m_nScale, 100), MulDiv(kHeight, m_nScale, 100),
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    return TRUE;
}

void CDlgSoftKey::Send(int code, const CString& text) const {
    if (m_callback) {
        m_callback(code, text);
    }
}

void CDlgSoftKey::OnTextBtnMsg(int nCode, CString strText) {
    if (nCode != TEXTBTN_CLICK || !m_bParamSet) {
        return;
    }
    // Commands are recognised by their caption, so a command's caption must differ from that of
    // every other key.
    if (strText == kCase) {
        m_bCapitals = !m_bCapitals;
        m_groupB.visible = m_bCapitals;
        m_groupC.visible = !m_bCapitals;
        Invalidate(FALSE);
    } else if (strText == kClose) {
        ShowWindow(SW_HIDE);
    } else if (strText == kOk) {
        // Hidden before the callback runs, so whatever it does happens with the keyboard already
        // out of the way.
        ShowWindow(SW_HIDE);
        Send(2, CString());
    } else if (strText == kBack) {
        Send(1, CString());
    } else if (strText == L"&&") {
        // The label doubles the ampersand only for drawing; the receiver gets a single one.
        Send(0, L"&");
    } else {
        Send(0, strText);
    }
}

void CDlgSoftKey::OnPaint() {
    CPaintDC paint(this);
    CRect client;
    GetClientRect(&client);
    CMemDC memory(paint, client);
    CDC& dc = memory.GetDC();
    {
        // The inner block ends the canvas before the keys draw on the same DC.
        CLightCanvas canvas(&dc);
        canvas.FillSolidRect(client, RGB(255, 255, 255));
        canvas.FrameRect(client, RGB(211, 211, 211));
        canvas.SetTransparent();
        canvas.SetTextColor(kKeyText);
        CFont* font = GlobalConfig::g_pFontText;
        canvas.DrawText(L"密码输入器", Scaled(0, 0, 381, 25), kKeyFormat,
                        font != nullptr ? static_cast<HFONT>(font->GetSafeHandle()) : nullptr);
    }
    for (const KeyGroup* group : {&m_groupA, &m_groupB, &m_groupC}) {
        if (group->visible) {
            for (const auto& key : group->keys) {
                key->Draw(&dc);
            }
        }
    }
}

void CDlgSoftKey::OnShowWindow(BOOL bShow, UINT nStatus) {
    CDialogBase::OnShowWindow(bShow, nStatus);
    if (bShow) {
        // m_x is the right edge: the window extends to the left of it and downwards from m_y.
        // SWP_NOACTIVATE leaves the active window as it is.
        const int width = MulDiv(kWidth, m_nScale, 100);
        const int height = MulDiv(kHeight, m_nScale, 100);
        ::SetWindowPos(m_hWnd, HWND_TOPMOST, m_x - width, m_y, width, height, SWP_NOACTIVATE);
    }
}

void CDlgSoftKey::OnLButtonDown(UINT nFlags, CPoint point) {
    bool changed = false;
    for (KeyGroup* group : {&m_groupA, &m_groupB, &m_groupC}) {
        // Hidden keys are passed over, since a capital and its small letter lie on the same spot
        // and both would take the press.
        if (!group->visible) {
            continue;
        }
        CTextButton* taker = nullptr;
        for (auto& key : group->keys) {
            if (key->OnLButtonDown(point)) {
                taker = key.get();
                break;
            }
        }
        if (taker == nullptr) {
            continue;
        }
        changed = true;
        // The other keys of the group drop their state, so at most one key in it stays pressed. A
        // press that no key takes changes nothing.
        for (auto& key : group->keys) {
            if (key.get() != taker) {
                key->Reset();
            }
        }
    }
    if (changed) {
        Invalidate(FALSE);
    }
    CDialogBase::OnLButtonDown(nFlags, point);
}

void CDlgSoftKey::OnLButtonUp(UINT nFlags, CPoint point) {
    // A key lets go of its pressed look with the button.
    bool changed = false;
    for (KeyGroup* group : {&m_groupA, &m_groupB, &m_groupC}) {
        for (auto& key : group->keys) {
            // The key is asked before changed is tested; the other way round, || would skip the
            // remaining keys once one had changed and leave them pressed. Hidden groups are
            // included.
            changed = key->OnLButtonUp(point) || changed;
        }
    }
    if (changed) {
        Invalidate(FALSE);
    }
    CDialogBase::OnLButtonUp(nFlags, point);
}

void CDlgSoftKey::OnKillFocus(CWnd* pNewWnd) {
    CDialogBase::OnKillFocus(pNewWnd);
    // Hides the keyboard as soon as the focus goes elsewhere, without telling the callback.
    ShowWindow(SW_HIDE);
}
