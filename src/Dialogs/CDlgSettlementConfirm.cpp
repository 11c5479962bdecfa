/*
 * Shows the previous trading day's settlement statement in an embedded browser page and stays
 * modal until the trading session becomes ready, the user declines or the front is lost. Timers
 * started in OnInitDialog drive it: one polls CCtpTradeDataMgr for the statement text, another
 * polls for the ready session. Text can arrive before the page has loaded, so it is stored first
 * and sent again from OnPageLoaded. Confirming only sends a request; the success path ends through
 * the ready poll, not through the button. The ways out meet in EndWith, whose m_bClosing flag
 * tells handlers that run later that the dialog is already ending.
 */
#include "CDlgSettlementConfirm.h"

#include "CCtpTradeDataMgr.h"
#include "CDlgConfirm.h"
#include "CMemDC.h"
#include "CPaintDC.h"
#include "CPaletteAccess.h"
#include "ColorConfig.h"
#include "DialogSkin.h"
#include "ScopedGdiObject.h"
#include "ScopedScreenDC.h"
#include "ScopedSelection.h"
#include "TerminalDialogs.h"
#include "TextHelpers.h"
#include "resource.h"

#include <algorithm>
#include <cwchar>

namespace {

// Takes the statement's place when the manager returns an empty text, so the page is not left
// blank.
constexpr wchar_t kEmptyStatement[] = L"上一个交易日结算单不存在，请点击确认按钮即可进行交易。";
constexpr wchar_t kFrontLost[] = L"与交易服务器的连接已断开，结算单未能确认，请重新登录。";
// Shown for query results that OnQueryResult neither accepts nor treats as temporary.
constexpr wchar_t kQueryFailed[] = L"提示：系统获取结算单异常，暂时无法确认结算单，交易功能可能受限。";
constexpr wchar_t kTitle[] = L"交易结算单确认";
constexpr wchar_t kFooter[] = L"确认以上结算数据后才可以进行登录交易，如有疑问，请联系客服000-000-0000";

// The page sets the statement in this size.
constexpr int kStatementFontPx = 14;

// Statements line their columns up in half-width cells: a face serves when every Latin character takes one cell and
// every Chinese character exactly two.
bool LinesUpInColumns(const wchar_t* face) {
    const LOGFONTW logFont = CCefBrowserWnd::TextFont(face, kStatementFontPx);
    const ScopedGdiObject<HFONT> font(::CreateFontIndirectW(&logFont));
    if (font.Get() == nullptr) {
        return false;
    }
    // The selection is declared after the font and the DC, so it is destroyed before them; GDI
    // does not delete a font properly while it is still selected into a DC.
    const ScopedScreenDC screen;
    const HDC dc = screen.Get();
    const ScopedSelection selected(dc, font.Get());
    const auto width = [dc](const wchar_t* text) {
        // Starts at zero, so a failed measurement gives width 0 and the cell > 0 test below
        // rejects the face.
        SIZE size{};
        ::GetTextExtentPoint32W(dc, text, static_cast<int>(wcslen(text)), &size);
        return size.cx;
    };
    const LONG cell = width(L" ");
    // With a cell of 7 pixels, for example, both Chinese samples have to measure exactly 14.
    bool columns = cell > 0 && width(L"中") == 2 * cell && width(L"铜") == 2 * cell;
    // Runs through the printable ASCII characters after the space and stops at the first one whose
    // width differs from the cell.
    for (wchar_t ch = L'!'; columns && ch <= L'~'; ++ch) {
        const wchar_t text[] = {ch, L'\0'};
        columns = width(text) == cell;
    }
    return columns;
}

// 宋体 does on Windows; where it is replaced by a proportional face, the fixed-pitch 新宋体, by the name the page
// itself falls back to, so the page's first font and this one are one font.
const wchar_t* StatementFontFace() {
    for (const wchar_t* face : {L"宋体", L"NSimSun"}) {
        if (LinesUpInColumns(face)) {
            return face;
        }
    }
    // Neither face lines up: the first choice is returned all the same, so callers get a usable
    // name and never null.
    return L"宋体";
}

int Scaled(int value) {
    return TerminalScale(value);
}

// Palette colours are 0xAARRGGBB; a missing key keeps the fallback.
COLORREF PaletteColour(const wchar_t* key, COLORREF fallback) {
    return CPaletteAccess::Colour(key, fallback);
}

// FrameRect draws a one-pixel border inside rc over the fill. Passing the same colour twice gives
// a plain filled rectangle, which is how OnPaint uses it for most areas.
void FillFramed(HDC dc, const RECT& rc, COLORREF fill, COLORREF frame) {
    const ScopedGdiObject<HBRUSH> fillBrush(::CreateSolidBrush(fill));
    ::FillRect(dc, &rc, fillBrush.Get());
    const ScopedGdiObject<HBRUSH> frameBrush(::CreateSolidBrush(frame));
    ::FrameRect(dc, &rc, frameBrush.Get());
}

// Relies on the caller having set the DC to TRANSPARENT; otherwise DrawTextW would fill the
// background behind the letters. Text too long for rc ends in an ellipsis.
void DrawLeftText(HDC dc, const wchar_t* text, RECT rc, HFONT font, COLORREF colour) {
    const ScopedSelection selected(dc, font);
    ::SetTextColor(dc, colour);
    ::DrawTextW(dc, text, -1, &rc, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
}

} // namespace

BEGIN_MESSAGE_MAP(CDlgSettlementConfirm, CDialog)
ON_WM_TIMER()
ON_WM_SIZE()
ON_WM_SHOWWINDOW()
ON_WM_GETMINMAXINFO()
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONDOWN()
ON_WM_CTLCOLOR()
ON_BN_CLICKED(IDC_DIALOG_CLOSE, &CDlgSettlementConfirm::OnCloseButton)
ON_BN_CLICKED(IDC_SETTLEMENT_CONFIRM, &CDlgSettlementConfirm::OnConfirm)
ON_BN_CLICKED(IDC_SETTLEMENT_LATER, &CDlgSettlementConfirm::OnLater)
ON_MESSAGE(WM_SETTLEMENT_CLOSE, &CDlgSettlementConfirm::OnSettlementClose)
ON_MESSAGE(WM_SETTLEMENT_QUERY_RESULT, &CDlgSettlementConfirm::OnQueryResult)
ON_MESSAGE(WM_SETTLEMENT_CONFIRM_RESULT, &CDlgSettlementConfirm::OnConfirmResult)
ON_MESSAGE(WM_SETTLEMENT_FRONT_LOST, &CDlgSettlementConfirm::OnFrontLost)
END_MESSAGE_MAP()

CDlgSettlementConfirm::CDlgSettlementConfirm(CWnd* pParent)
    : CDialog(IDD_SETTLEMENT_CONFIRM, pParent), m_nTitleHeight(Scaled(34)), m_nBottomHeight(Scaled(60)) {}

CDlgSettlementConfirm::~CDlgSettlementConfirm() = default;

INT_PTR CDlgSettlementConfirm::DoModal() {
    // The dialog template is looked up through MFC's current resource handle, so it is pointed at
    // the executable before the base class loads the template. The handle stays set after the
    // dialog returns.
    AfxSetResourceHandle(::GetModuleHandleW(nullptr));
    return CDialog::DoModal();
}

// Works one UTF-16 unit at a time. The text It's "ok" followed by a line feed becomes It\'s
// \"ok\"\n, with the last two characters a backslash and an n. The backslash itself is doubled, so
// a backslash already in the statement cannot combine with the character after it into an escape.
std::wstring CDlgSettlementConfirm::EscapeScriptString(const std::wstring& text) {
    std::wstring escaped;
    // An eighth more capacity leaves room for the escapes; a text that needs more simply
    // reallocates.
    escaped.reserve(text.size() + text.size() / 8);
    for (const wchar_t ch : text) {
        switch (ch) {
        case L'\\':
            escaped += L"\\\\";
            break;
        case L'\'':
            escaped += L"\\'";
            break;
        case L'"':
            escaped += L"\\\"";
            break;
        case L'\r':
            escaped += L"\\r";
            break;
        case L'\n':
            escaped += L"\\n";
            break;
        case L'\t':
            escaped += L"\\t";
            break;
        default:
            // Line and paragraph separators end a script line too; C0, DEL and C1 controls are never literal.
            if (ch < 0x20 || (ch >= 0x7F && ch <= 0x9F) || ch == 0x2028 || ch == 0x2029) {
                wchar_t code[8];
                std::swprintf(code, 8, L"\\u%04X", static_cast<unsigned>(ch));
                escaped += code;
            } else {
                escaped += ch;
            }
        }
    }
    return escaped;
}

// Stores the text before trying the browser, so a call made while there is no browser window is
// not lost: m_bHasStatement makes OnPageLoaded send it later. A later call replaces the earlier
// text.
void CDlgSettlementConfirm::SetStatementText(const std::wstring& text) {
    m_statementText = text;
    m_bHasStatement = true;
    if (m_pBrowser && m_pBrowser->GetSafeHwnd() != nullptr) {
        // The quotes around the argument are single ones, the form EscapeScriptString writes its
        // result for; the text must not be joined to the script unescaped.
        const std::wstring script = L"SetText('" + EscapeScriptString(text) + L"')";
        m_pBrowser->ExecuteJavaScript(script.c_str());
    }
}

void CDlgSettlementConfirm::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_DIALOG_CLOSE, m_btnClose);
    DDX_Control(pDX, IDC_SETTLEMENT_CONFIRM, m_btnConfirm);
    DDX_Control(pDX, IDC_SETTLEMENT_LATER, m_btnLater);
}

BOOL CDlgSettlementConfirm::OnInitDialog() {
    // The base call runs DoDataExchange, which attaches the three button members to their
    // controls. The styling further down needs those windows, so this has to come first.
    CDialog::OnInitDialog();

    RECT work{};
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    // Wanted size, cut down to the work area so that the dialog does not start larger than the
    // screen space beside the taskbar. At 100 % on a work area of 1920 by 1040 from the origin it
    // stays 964 by 610 and is placed at 478, 215.
    const int width = std::min(Scaled(964), static_cast<int>(work.right - work.left));
    const int height = std::min(Scaled(610), static_cast<int>(work.bottom - work.top));
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    ::SetWindowPos(m_hWnd, nullptr, work.left + (work.right - work.left - width) / 2,
                   work.top + (work.bottom - work.top - height) / 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    SetWindowText(kTitle);

    // These handles come from CPaletteAccess, and this class does not delete them.
    m_titleFont = CPaletteAccess::Font(L"CommonFont.CaptionMenu");
    m_textFont = CPaletteAccess::Font(L"CommonFont.ChineseCharacters");
    m_bWhiteSkin = ColorConfig::GetInstance()->GetClientSkinColor() == 2;
    // For the dark skin the member's initial value is itself the fallback, so a missing palette
    // key leaves the colour as declared in the class; the white skin brings its own fallback. The
    // colours below follow the same pattern.
    m_background = PaletteColour(m_bWhiteSkin ? L"Popup.Background.White" : L"Popup.Background.Gray",
                                 m_bWhiteSkin ? RGB(0xFF, 0xFF, 0xFF) : m_background);
    m_titleBackground = PaletteColour(m_bWhiteSkin ? L"Popup.TitleBk.White" : L"Popup.TitleBk.Gray",
                                      m_bWhiteSkin ? RGB(0xF2, 0xF2, 0xF2) : m_titleBackground);
    m_titleText = PaletteColour(m_bWhiteSkin ? L"Popup.TitleText.White" : L"Popup.TitleText.Gray",
                                m_bWhiteSkin ? RGB(0x33, 0x33, 0x33) : m_titleText);
    m_splitLine = PaletteColour(m_bWhiteSkin ? L"Popup.SplitLine.White" : L"Popup.SplitLine.Gray",
                                m_bWhiteSkin ? RGB(0xDD, 0xDD, 0xDD) : m_splitLine);
    m_contextText = PaletteColour(m_bWhiteSkin ? L"Popup.ContextText.White" : L"Popup.ContextText.Gray",
                                  m_bWhiteSkin ? RGB(0x33, 0x33, 0x33) : m_contextText);
    m_browserFrame = m_bWhiteSkin ? RGB(0xFA, 0xFA, 0xFA) : RGB(0x1F, 0x1F, 0x1F);
    // Created once m_background has its final value, because OnCtlColor hands out this brush for
    // as long as the dialog lives.
    m_backgroundBrush.CreateSolidBrush(m_background);

    const int scale = CPaletteAccess::ScalePercent();
    m_btnClose.SetScale(scale);
    m_btnClose.SetImage(L"Caption.Close", 34, 3);
    m_btnClose.SetBkColors(m_titleBackground, TC_NO_COLOR, TC_NO_COLOR, TC_NO_COLOR);
    m_btnConfirm.SetScale(scale);
    m_btnConfirm.SetTextFont(m_textFont);
    // The BtnStyle3 backgrounds are read with their alpha and blended onto m_titleBackground,
    // because the button stands on the bottom bar, which OnPaint fills with that colour.
    m_btnConfirm.SetBkColors(DialogSkin::Blend(CPaletteAccess::Argb(L"BtnStyle3.BkNormal"), m_titleBackground),
                             DialogSkin::Blend(CPaletteAccess::Argb(L"BtnStyle3.BkHot"), m_titleBackground),
                             DialogSkin::Blend(CPaletteAccess::Argb(L"BtnStyle3.BkPushed"), m_titleBackground),
                             TC_NO_COLOR);
    m_btnConfirm.SetTextColors(m_contextText, m_contextText, m_contextText, TC_NO_COLOR);
    m_btnConfirm.SetFrameColors(PaletteColour(L"BtnStyle3.BorderNormal", RGB(0xFD, 0x6B, 0x3A)),
                                PaletteColour(L"BtnStyle3.BorderHot", RGB(0xFF, 0x8D, 0x5F)),
                                PaletteColour(L"BtnStyle3.BorderPushed", RGB(0xE0, 0x55, 0x2A)), TC_NO_COLOR);
    m_btnLater.SetScale(scale);
    m_btnLater.SetTextFont(m_textFont);
    m_btnLater.SetBkColors(
        PaletteColour(m_bWhiteSkin ? L"Popup.Cancel.Bk.Normal.White" : L"Popup.Cancel.Bk.Normal.Gray",
                      m_bWhiteSkin ? RGB(0xF0, 0xF0, 0xF0) : RGB(0x33, 0x33, 0x33)),
        PaletteColour(m_bWhiteSkin ? L"Popup.Cancel.Bk.Hover.White" : L"Popup.Cancel.Bk.Hover.Gray",
                      m_bWhiteSkin ? RGB(0xE6, 0xE6, 0xE6) : RGB(0x3D, 0x3D, 0x3D)),
        PaletteColour(m_bWhiteSkin ? L"Popup.Cancel.Bk.Press.White" : L"Popup.Cancel.Bk.Press.Gray",
                      m_bWhiteSkin ? RGB(0xD9, 0xD9, 0xD9) : RGB(0x47, 0x47, 0x47)),
        TC_NO_COLOR);
    m_btnLater.SetTextColors(m_contextText, m_contextText, m_contextText, TC_NO_COLOR);

    wchar_t modulePath[MAX_PATH] = {};
    ::GetModuleFileNameW(nullptr, modulePath, MAX_PATH);
    std::wstring directory(modulePath);
    // Cuts the file name off at the last separator of either kind, so C:\App\bin\x.exe leaves
    // C:\App\bin. Without a separator the directory becomes empty.
    directory.resize(directory.find_last_of(L"\\/") == std::wstring::npos ? 0 : directory.find_last_of(L"\\/"));
    const std::string address = GbkToUtf8(("file:///" + WideToGbk(directory) + "/js/settlement.html").c_str());
    // With -1 as the input length the count includes the terminator, so the buffer is one
    // character longer than the address.
    const int length = ::MultiByteToWideChar(CP_UTF8, 0, address.c_str(), -1, nullptr, 0);
    // A failed conversion reports 0. The lower bound of 1 keeps the buffer non-empty, so taking
    // the last character off below cannot underflow and leaves an empty url.
    std::wstring url(static_cast<size_t>(std::max(length, 1)), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, address.c_str(), -1, url.data(), length);
    // Drops the terminator that was converted along with the text; std::wstring keeps its own.
    url.resize(url.size() - 1);

    ++m_nRetry;
    m_pBrowser = std::make_unique<CCefBrowserWnd>();
    // Created with an empty rectangle: LayoutControls gives it its place, and OnPageLoaded shows
    // it once there is something to see.
    m_pBrowser->Create(this, m_hWnd, url.c_str(), RECT{}, false);
    // Escape and Enter are the two keys OnBrowserKey acts on. They are registered with the browser
    // too, since PreTranslateMessage only covers key messages that pass through the dialog's own
    // message loop.
    m_pBrowser->AddBrowserSysMsg(VK_ESCAPE);
    m_pBrowser->AddBrowserSysMsg(VK_RETURN);
    m_pBrowser->SetAutoReleaseRecource(true);

    // The text poll stops after its first delivery, while the ready poll goes on, because the
    // session can become ready at any moment while the dialog is open.
    SetTimer(TIMER_TEXT, 200);
    SetTimer(TIMER_READY, 200);
    LayoutControls();
    return TRUE;
}

// Style and font go to the page before the statement, so the text is set into a page that already
// has its final look. A call without a live browser window does nothing.
void CDlgSettlementConfirm::OnPageLoaded() {
    if (!m_pBrowser || m_pBrowser->GetSafeHwnd() == nullptr) {
        return;
    }
    m_pBrowser->ShowWindow(SW_SHOW);
    wchar_t script[32];
    // The page's style number is 2 for the white skin and 1 otherwise.
    std::swprintf(script, 32, L"ChangeStyle(%d)", m_bWhiteSkin ? 2 : 1);
    m_pBrowser->ExecuteJavaScript(script);
    const std::wstring setFont = std::wstring(L"SetFont('") + StatementFontFace() + L"')";
    m_pBrowser->ExecuteJavaScript(setFont.c_str());
    LayoutControls();
    if (m_bHasStatement) {
        // Passes the member to a method that assigns it to itself, which std::wstring allows; the
        // point of the call is to run the script again now that the page can take it.
        SetStatementText(m_statementText);
    }
}

// Serves both the browser's key callback and PreTranslateMessage. Returning true means the key has
// been dealt with and must not be processed further.
bool CDlgSettlementConfirm::OnBrowserKey(UINT nKey) {
    if (nKey == VK_ESCAPE) {
        // Posted, not called directly, so the dialog ends from its own message loop after the
        // caller of this method has returned.
        PostMessage(WM_SETTLEMENT_CLOSE);
        return true;
    }
    if (nKey == VK_RETURN) {
        SendConfirm();
        return true;
    }
    return false;
}

BOOL CDlgSettlementConfirm::PreTranslateMessage(MSG* pMsg) {
    // Caught before the base class sees them: standard dialog handling could turn Enter into IDOK
    // and end the dialog as confirmed although no confirmation was sent.
    if (pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_ESCAPE || pMsg->wParam == VK_RETURN)) {
        return OnBrowserKey(static_cast<UINT>(pMsg->wParam)) ? TRUE : FALSE;
    }
    return CDialog::PreTranslateMessage(pMsg);
}

// Sends at most one request at a time and does not end the dialog. After the request TIMER_READY
// closes the page once the session is ready; failing that, TIMER_CONFIRM_ANSWER clears the pending
// flag after kConfirmAnswerMs, 5000 ms, and the user can try again.
void CDlgSettlementConfirm::SendConfirm() {
    // The front answers each request; a second one in flight only doubles the answer.
    if (m_bClosing || m_bConfirmPending) {
        return;
    }
    // Flag and timer are set before the request goes out, so whatever happens during the call
    // already finds it pending.
    m_bConfirmPending = true;
    SetTimer(TIMER_CONFIRM_ANSWER, kConfirmAnswerMs);
    CCtpTradeDataMgr::GetInstance()->ConfirmSettlement();
}

void CDlgSettlementConfirm::EndWith(int result) {
    // Set before OnOK or OnCancel: messages and timer ticks can still be handled until the window
    // is gone, and their handlers check this flag so as not to end the dialog a second time.
    m_bClosing = true;
    KillTimer(TIMER_RETRY);
    KillTimer(TIMER_CONFIRM_ANSWER);
    if (result == IDOK) {
        OnOK();
    } else {
        OnCancel();
    }
}

void CDlgSettlementConfirm::OnTimer(UINT_PTR nIDEvent) {
    CCtpTradeDataMgr* manager = CCtpTradeDataMgr::GetInstance();
    switch (nIDEvent) {
    case TIMER_TEXT:
        // Needs both the text and a browser window; until then the timer simply tries again 200 ms
        // later.
        if (manager->IsSettlementTextReady() && m_pBrowser && m_pBrowser->GetSafeHwnd() != nullptr) {
            // Stopped before the text is fetched, so this path delivers the statement once.
            KillTimer(TIMER_TEXT);
            const std::string text = manager->GetSettlementText();
            SetStatementText(text.empty() ? std::wstring(kEmptyStatement) : std::wstring(GbkToWide(text)));
        }
        break;
    case TIMER_READY:
        // Ends the dialog with success whatever made the session ready, whether or not the button
        // was pressed here.
        if (!m_bClosing && manager->IsSessionReady()) {
            EndWith(IDOK);
        }
        break;
    case TIMER_CONFIRM_ANSWER:
        // A Windows timer repeats until it is killed; this one is meant to fire once for each
        // request.
        KillTimer(TIMER_CONFIRM_ANSWER);
        m_bConfirmPending = false;
        break;
    case TIMER_RETRY:
        KillTimer(TIMER_RETRY);
        break;
    default:
        CDialog::OnTimer(nIDEvent);
    }
}

void CDlgSettlementConfirm::RetryLater() {
    KillTimer(TIMER_RETRY);
    if (m_nRetry < 3) {
        SetTimer(TIMER_RETRY, 1000);
        ++m_nRetry;
    } else {
        m_nRetry = 0;
    }
}

void CDlgSettlementConfirm::OnCloseButton() {
    EndWith(IDCANCEL);
}

void CDlgSettlementConfirm::OnConfirm() {
    SendConfirm();
}

void CDlgSettlementConfirm::OnLater() {
    CDlgConfirm confirm;
    // Set again before the question loads its template, for the same reason as in DoModal. The
    // question runs its own message loop, so this dialog's timers go on firing meanwhile.
    AfxSetResourceHandle(::GetModuleHandleW(nullptr));
    // The session may have become ready while the question was open; the dialog is then already ending.
    if (confirm.DoModal() == IDCANCEL && !m_bClosing) {
        EndWith(IDCANCEL);
    }
}

LRESULT CDlgSettlementConfirm::OnSettlementClose(WPARAM, LPARAM) {
    // The message is posted, so it may be handled after another path has already begun to end the
    // dialog.
    if (!m_bClosing) {
        EndWith(IDCANCEL);
    }
    return 0;
}

LRESULT CDlgSettlementConfirm::OnQueryResult(WPARAM, LPARAM lParam) {
    if (m_bClosing) {
        return 0;
    }
    // Both codes lead to the manager's text, with the notice in place of an empty one. Codes -2
    // and -3 leave the displayed text alone, and other values replace it with the failure notice.
    if (lParam == 0 || lParam == -212) {
        // Nothing in this program keeps a statement outside the manager, so its text is the one shown.
        const std::string text = CCtpTradeDataMgr::GetInstance()->GetSettlementText();
        SetStatementText(text.empty() ? std::wstring(kEmptyStatement) : std::wstring(GbkToWide(text)));
    } else if (lParam == -2 || lParam == -3) {
        RetryLater();
    } else {
        SetStatementText(kQueryFailed);
    }
    LayoutControls();
    return 0;
}

LRESULT CDlgSettlementConfirm::OnConfirmResult(WPARAM, LPARAM) {
    // No module of this program sends this message, so its wParam is never a buffer of ours to free or read; the
    // confirmation's answer arrives through the session becoming ready.
    return 0;
}

LRESULT CDlgSettlementConfirm::OnFrontLost(WPARAM, LPARAM) {
    // The prompt below runs a message loop, so this message can arrive again while it is open;
    // m_bFrontLost keeps a second prompt from appearing.
    if (m_bClosing || m_bFrontLost) {
        return 0;
    }
    // Nothing on this page can reach the front any more: the statement has to be fetched by a new login.
    m_bFrontLost = true;
    // Without this the ready poll could end the dialog with IDOK underneath the open prompt. The
    // result is IDCANCEL, as when the user declines, and IsFrontLost tells the caller which of the
    // two it was.
    KillTimer(TIMER_READY);
    PromptBox(m_hWnd, kFrontLost, PromptButtons::Ok, 2);
    EndWith(IDCANCEL);
    return 0;
}

// Also reached through OnSize while OnInitDialog is still resizing the window, before the browser
// exists. That is why the controls are looked up by id, and each part is skipped when its window
// is missing.
void CDlgSettlementConfirm::LayoutControls() {
    if (m_hWnd == nullptr) {
        return;
    }
    RECT rc{};
    ::GetClientRect(m_hWnd, &rc);
    if (HWND close = ::GetDlgItem(m_hWnd, IDC_DIALOG_CLOSE)) {
        ::MoveWindow(close, rc.right - m_nTitleHeight - 1, 1, m_nTitleHeight, m_nTitleHeight, TRUE);
    }
    // With a client area of 964 by 610, a title of 34 and a bottom bar of 60 this is 1, 36, 963,
    // 550. The browser window is inset one more pixel left and right, from 2 to 962, so that
    // m_browserFrame shows as a thin line beside it.
    m_browserRect = RECT{rc.left + 1, rc.top + m_nTitleHeight + 2, rc.right - 1, rc.bottom - m_nBottomHeight};
    if (m_pBrowser && m_pBrowser->GetSafeHwnd() != nullptr) {
        ::MoveWindow(m_pBrowser->GetSafeHwnd(), m_browserRect.left + 1, m_browserRect.top,
                     m_browserRect.right - m_browserRect.left - 2, m_browserRect.bottom - m_browserRect.top, TRUE);
    }
    const RECT strips[] = {
        {rc.left, rc.top + m_nTitleHeight, rc.right, m_browserRect.top},
        {rc.left, m_browserRect.bottom, rc.right, rc.bottom},
        {rc.left, m_browserRect.top, m_browserRect.left + 1, m_browserRect.bottom},
        {m_browserRect.right - 1, m_browserRect.top, rc.right, m_browserRect.bottom},
    };
    // Only the areas around the browser are invalidated, not the part it covers, which the page
    // paints itself.
    for (const RECT& strip : strips) {
        ::InvalidateRect(m_hWnd, &strip, FALSE);
    }
    const int buttonWidth = Scaled(62);
    const int buttonHeight = Scaled(24);
    // Counted from the bottom right corner. In a client area of 964 by 610 at 100 % the confirm
    // button starts at 881, 568 and the other one at 813, 568.
    const int confirmLeft = rc.right - buttonWidth - Scaled(21);
    const int top = rc.bottom - buttonHeight - Scaled(18);
    if (HWND confirm = ::GetDlgItem(m_hWnd, IDC_SETTLEMENT_CONFIRM)) {
        ::MoveWindow(confirm, confirmLeft, top, buttonWidth, buttonHeight, TRUE);
    }
    if (HWND later = ::GetDlgItem(m_hWnd, IDC_SETTLEMENT_LATER)) {
        ::MoveWindow(later, confirmLeft - Scaled(6) - buttonWidth, top, buttonWidth, buttonHeight, TRUE);
    }
}

void CDlgSettlementConfirm::OnSize(UINT nType, int cx, int cy) {
    CDialog::OnSize(nType, cx, cy);
    LayoutControls();
    // The bars, the footer and the frame follow the size, and a button moved onto the other's old place takes along
    // what was drawn there: all of it is painted afresh. The page repaints what its own resize asks for.
    ::InvalidateRect(m_hWnd, nullptr, FALSE);
    for (const int id : {IDC_DIALOG_CLOSE, IDC_SETTLEMENT_LATER, IDC_SETTLEMENT_CONFIRM}) {
        if (HWND button = ::GetDlgItem(m_hWnd, id)) {
            ::InvalidateRect(button, nullptr, FALSE);
        }
    }
}

void CDlgSettlementConfirm::OnShowWindow(BOOL bShow, UINT nStatus) {
    CDialog::OnShowWindow(bShow, nStatus);
    if (bShow) {
        LayoutControls();
    }
}

void CDlgSettlementConfirm::OnGetMinMaxInfo(MINMAXINFO* lpMMI) {
    // Plain pixels, not passed through Scaled, so the limit is the same at every scale.
    lpMMI->ptMinTrackSize.x = 700;
    lpMMI->ptMinTrackSize.y = 500;
}

BOOL CDlgSettlementConfirm::OnEraseBkgnd(CDC*) {
    // Reports the background as erased. OnPaint covers the whole client area from a buffer, and
    // erasing first would make it flicker.
    return TRUE;
}

HBRUSH CDlgSettlementConfirm::OnCtlColor(CDC*, CWnd*, UINT) {
    // The member brush stays owned by the dialog; Windows uses the returned handle without
    // deleting it.
    return m_backgroundBrush;
}

void CDlgSettlementConfirm::OnPaint() {
    CPaintDC paint(this);
    CRect rc;
    GetClientRect(&rc);
    // Drawing goes to a buffer declared after the paint DC and so destroyed before it, while the
    // target is still valid.
    CMemDC memory(paint, rc);
    HDC dc = memory.GetDC().GetSafeHdc();

    // The order is from back to front: background, title bar, split line, browser frame, bottom
    // bar, and last the outer border, which has to lie over the edges of the others.
    FillFramed(dc, rc, m_background, m_background);
    ::SetBkMode(dc, TRANSPARENT);
    FillFramed(dc, RECT{0, 1, rc.right - 1, m_nTitleHeight + 1}, m_titleBackground, m_titleBackground);
    DrawLeftText(dc, kTitle, RECT{Scaled(16), 1, Scaled(150), m_nTitleHeight + 1}, m_titleFont, m_titleText);
    FillFramed(dc, RECT{1, m_nTitleHeight + 1, rc.right - 1, m_nTitleHeight + 2}, m_splitLine, m_splitLine);
    FillFramed(dc, m_browserRect, m_browserFrame, m_browserFrame);
    FillFramed(dc, RECT{rc.left, rc.bottom - m_nBottomHeight, rc.right, rc.bottom}, m_titleBackground, m_splitLine);
    // The smaller of the two limits. The two buttons take up 151 units from the right edge (21 +
    // 62 + 6 + 62), so stopping at 160 keeps the text off them. At 150 % in a client area 964 wide
    // the limits are 774 and 724, and the text ends at 724.
    const int footerRight = Scaled(516) < rc.right - Scaled(160) ? Scaled(516) : rc.right - Scaled(160);
    DrawLeftText(dc, kFooter, RECT{Scaled(16), rc.bottom - Scaled(38), footerRight, rc.bottom - Scaled(22)}, m_textFont,
                 m_contextText);
    const ScopedGdiObject<HBRUSH> border(::CreateSolidBrush(RGB(0xFD, 0x6B, 0x3A)));
    ::FrameRect(dc, &rc, border.Get());
}

// Returns the WMSZ_ code of the edge or corner under the point, or 0 for none, a value no WMSZ_
// code uses. Corners reach 10 pixels along both axes and are tested before the sides, which are
// only 3 pixels deep. So 5, 5 is the top left corner, 2, 300 the left side, and 5, 300 neither.
int CDlgSettlementConfirm::HitEdge(CPoint point) const {
    RECT rc{};
    ::GetClientRect(m_hWnd, &rc);
    const bool nearLeft = point.x < 10, nearRight = point.x >= rc.right - 10;
    const bool nearTop = point.y < 10, nearBottom = point.y >= rc.bottom - 10;
    if (nearTop && nearLeft) {
        return WMSZ_TOPLEFT;
    }
    if (nearTop && nearRight) {
        return WMSZ_TOPRIGHT;
    }
    if (nearBottom && nearLeft) {
        return WMSZ_BOTTOMLEFT;
    }
    if (nearBottom && nearRight) {
        return WMSZ_BOTTOMRIGHT;
    }
    if (point.x < 3) {
        return WMSZ_LEFT;
    }
    if (point.x >= rc.right - 3) {
        return WMSZ_RIGHT;
    }
    if (point.y < 3) {
        return WMSZ_TOP;
    }
    if (point.y >= rc.bottom - 3) {
        return WMSZ_BOTTOM;
    }
    return 0;
}

// The dialog chooses the cursor itself on each move, from the same HitEdge that OnLButtonDown
// uses, so the cursor shown matches what a press will do.
void CDlgSettlementConfirm::OnMouseMove(UINT, CPoint point) {
    LPCWSTR cursor = IDC_ARROW;
    switch (HitEdge(point)) {
    case WMSZ_TOPLEFT:
    case WMSZ_BOTTOMRIGHT:
        cursor = IDC_SIZENWSE;
        break;
    case WMSZ_TOPRIGHT:
    case WMSZ_BOTTOMLEFT:
        cursor = IDC_SIZENESW;
        break;
    case WMSZ_LEFT:
    case WMSZ_RIGHT:
        cursor = IDC_SIZEWE;
        break;
    case WMSZ_TOP:
    case WMSZ_BOTTOM:
        cursor = IDC_SIZENS;
        break;
    default:
        break;
    }
    ::SetCursor(::LoadCursorW(nullptr, cursor));
}

// Hands the drag over to the system's own sizing or moving loop. Capture is released first because
// that loop takes the mouse itself. The low bits of the command carry the direction: SC_SIZE is
// 0xF000, so the left side, 1, gives 0xF001. A press away from the edges moves the window, as if
// its caption had been grabbed.
void CDlgSettlementConfirm::OnLButtonDown(UINT, CPoint point) {
    const int edge = HitEdge(point);
    ::ReleaseCapture();
    if (edge != 0) {
        ::SendMessageW(m_hWnd, WM_SYSCOMMAND, SC_SIZE | static_cast<WPARAM>(edge), 0);
    } else {
        ::SendMessageW(m_hWnd, WM_SYSCOMMAND, SC_MOVE | HTCAPTION, 0);
    }
}
