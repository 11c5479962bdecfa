#include "CCefBrowserWnd.h"

#include "CCefScriptParser.h"

#include <algorithm>
#include <cwctype>
#include <memory>
#include <vector>

namespace {

constexpr UINT WM_CEF_LOAD_PAGE = WM_APP + 0x0C0F;
constexpr UINT kTextViewId = 100;
constexpr int kDefaultFontPx = 14;
// A page larger than this is not a settlement page.
constexpr LONGLONG kMaxPageBytes = 4 * 1024 * 1024;

std::wstring Utf8ToWide(const std::string& bytes) {
    if (bytes.empty()) {
        return {};
    }
    const int length = ::MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
    std::wstring text(static_cast<size_t>(length), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()), text.data(), length);
    return text;
}

// The local path of a file:/// address, percent-decoded as UTF-8; empty for any other address.
std::wstring LocalPathOfUrl(const std::wstring& url) {
    constexpr std::wstring_view kScheme = L"file:";
    if (url.size() <= kScheme.size() || _wcsnicmp(url.c_str(), kScheme.data(), kScheme.size()) != 0) {
        return {};
    }
    size_t pos = kScheme.size();
    while (pos < url.size() && (url[pos] == L'/' || url[pos] == L'\\')) {
        ++pos;
    }
    std::string bytes;
    for (size_t i = pos; i < url.size(); ++i) {
        const wchar_t ch = url[i];
        if (ch == L'%' && i + 2 < url.size() && std::iswxdigit(url[i + 1]) && std::iswxdigit(url[i + 2])) {
            bytes.push_back(static_cast<char>(std::wcstoul(url.substr(i + 1, 2).c_str(), nullptr, 16)));
            i += 2;
        } else if (ch == L'?' || ch == L'#') {
            break;
        } else {
            char utf8[8];
            const int n = ::WideCharToMultiByte(CP_UTF8, 0, &ch, 1, utf8, sizeof(utf8), nullptr, nullptr);
            bytes.append(utf8, static_cast<size_t>(n > 0 ? n : 0));
        }
    }
    std::wstring path = Utf8ToWide(bytes);
    for (wchar_t& ch : path) {
        if (ch == L'/') {
            ch = L'\\';
        }
    }
    // Only an absolute drive path names a file here.
    if (path.size() < 3 || !std::iswalpha(path[0]) || path[1] != L':' || path[2] != L'\\') {
        return {};
    }
    return path;
}

DWORD ReadPage(const std::wstring& path, std::wstring& html) {
    HANDLE file = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return ::GetLastError();
    }
    LARGE_INTEGER size{};
    DWORD error = ERROR_SUCCESS;
    std::string bytes;
    if (!::GetFileSizeEx(file, &size)) {
        error = ::GetLastError();
    } else if (size.QuadPart > kMaxPageBytes) {
        error = ERROR_FILE_TOO_LARGE;
    } else {
        bytes.resize(static_cast<size_t>(size.QuadPart));
        DWORD read = 0;
        if (!bytes.empty() && !::ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr)) {
            error = ::GetLastError();
        }
        bytes.resize(read);
    }
    ::CloseHandle(file);
    if (bytes.size() >= 3 && bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) {
        bytes.erase(0, 3);
    }
    html = Utf8ToWide(bytes);
    return error;
}

// Settlement statements line their columns up by character cells, so a face whose letters differ in width
// is no good: the view then takes the first monospaced one of these.
bool IsMonospaced(const LOGFONTW& logFont) {
    HFONT font = ::CreateFontIndirectW(&logFont);
    if (font == nullptr) {
        return false;
    }
    HDC dc = ::GetDC(nullptr);
    HGDIOBJ old = ::SelectObject(dc, font);
    SIZE narrow{};
    SIZE wide{};
    ::GetTextExtentPoint32W(dc, L"iiiiiiii", 8, &narrow);
    ::GetTextExtentPoint32W(dc, L"WWWWWWWW", 8, &wide);
    ::SelectObject(dc, old);
    ::ReleaseDC(nullptr, dc);
    ::DeleteObject(font);
    return narrow.cx > 0 && narrow.cx == wide.cx;
}

std::wstring ActualFace(const LOGFONTW& logFont) {
    HFONT font = ::CreateFontIndirectW(&logFont);
    HDC dc = ::GetDC(nullptr);
    HGDIOBJ old = ::SelectObject(dc, font);
    wchar_t face[LF_FACESIZE] = {};
    ::GetTextFaceW(dc, LF_FACESIZE, face);
    ::SelectObject(dc, old);
    ::ReleaseDC(nullptr, dc);
    ::DeleteObject(font);
    return face;
}

bool IsGenericFamily(const std::wstring& family) {
    static constexpr const wchar_t* kGeneric[] = {L"monospace", L"serif",   L"sans-serif",
                                                  L"cursive",   L"fantasy", L"system-ui"};
    for (const wchar_t* generic : kGeneric) {
        if (_wcsicmp(family.c_str(), generic) == 0) {
            return true;
        }
    }
    return false;
}

} // namespace

BEGIN_MESSAGE_MAP(CCefBrowserWnd, CWnd)
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_ERASEBKGND()
ON_WM_CTLCOLOR()
ON_MESSAGE(WM_CEF_LOAD_PAGE, &CCefBrowserWnd::OnLoadPage)
END_MESSAGE_MAP()

CCefBrowserWnd::~CCefBrowserWnd() {
    DestroyWindow();
}

BOOL CCefBrowserWnd::Create(CCefBrowserInterface* pHandler, HWND hParent, LPCWSTR lpszUrl, const RECT& rect,
                            bool bVisible) {
    m_pHandler = pHandler;
    m_url = lpszUrl != nullptr ? lpszUrl : L"";
    const DWORD style = WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | (bVisible ? WS_VISIBLE : 0);
    return CreateEx(WS_EX_CONTROLPARENT, AfxRegisterWndClass(0, ::LoadCursorW(nullptr, IDC_ARROW)), L"", style,
                    rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, hParent, nullptr);
}

int CCefBrowserWnd::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CWnd::OnCreate(lpCreateStruct) == -1) {
        return -1;
    }
    const DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | WS_HSCROLL | ES_MULTILINE | ES_READONLY |
                        ES_AUTOVSCROLL | ES_AUTOHSCROLL | ES_NOHIDESEL;
    CRect client;
    GetClientRect(&client);
    if (!m_view.Create(style, client, this, kTextViewId)) {
        return -1;
    }
    m_view.SetLimitText(0);
    m_view.SetKeyHandler([this](UINT nKey) { return ForwardKey(nKey); });
    ApplyStyle();
    PostMessage(WM_CEF_LOAD_PAGE);
    return 0;
}

LRESULT CCefBrowserWnd::OnLoadPage(WPARAM, LPARAM) {
    if (m_pHandler != nullptr) {
        m_pHandler->OnCefBrowserCreated(this);
    }
    if (m_pHandler != nullptr && m_pHandler->OnLoadUrl(m_url.c_str())) {
        return 0;
    }
    LoadPage();
    return 0;
}

void CCefBrowserWnd::LoadPage() {
    const std::wstring path = LocalPathOfUrl(m_url);
    std::wstring html;
    const DWORD error = path.empty() ? static_cast<DWORD>(ERROR_NOT_SUPPORTED) : ReadPage(path, html);
    m_page = error == ERROR_SUCCESS ? CCefPageStyle::FromHtml(html) : CCefPageStyle();
    m_title = m_page.Title();
    ApplyStyle();
    m_bLoaded = true;
    if (m_pHandler == nullptr) {
        return;
    }
    if (error != ERROR_SUCCESS) {
        m_pHandler->OnLoadError(static_cast<int>(error));
    }
    if (!m_title.empty()) {
        m_pHandler->OnTitleChange(m_title.c_str());
    }
    m_pHandler->OnPageLoaded();
}

void CCefBrowserWnd::ExecuteJavaScript(LPCWSTR lpszCode) {
    if (lpszCode == nullptr) {
        return;
    }
    for (const CCefScriptCall& call : CCefScriptParser::Parse(lpszCode)) {
        const bool oneString = call.arguments.size() == 1 && call.arguments[0].isString;
        const bool oneNumber = call.arguments.size() == 1 && !call.arguments[0].isString;
        if (call.name == L"SetText" && oneString) {
            SetText(call.arguments[0].text);
        } else if (call.name == L"SetFont" && oneString) {
            m_requestedFont = call.arguments[0].text;
            ApplyStyle();
        } else if (call.name == L"ChangeStyle" && oneNumber) {
            m_styleIndex = static_cast<int>(call.arguments[0].number);
            ApplyStyle();
        }
    }
}

void CCefBrowserWnd::AddBrowserSysMsg(UINT nKey) {
    m_forwardedKeys.insert(nKey);
}

bool CCefBrowserWnd::ForwardKey(UINT nKey) {
    return m_pHandler != nullptr && m_forwardedKeys.count(nKey) != 0 && m_pHandler->OnBrowserKey(nKey);
}

void CCefBrowserWnd::SetText(const std::wstring& text) {
    m_text = text;
    // The edit breaks lines only at CR LF; the page may get LF or CR alone.
    std::wstring shown;
    shown.reserve(text.size() + text.size() / 16);
    for (size_t i = 0; i < text.size(); ++i) {
        const wchar_t ch = text[i];
        if (ch == L'\r' || ch == L'\n') {
            shown += L"\r\n";
            if (ch == L'\r' && i + 1 < text.size() && text[i + 1] == L'\n') {
                ++i;
            }
        } else if (ch != L'\0') {
            shown.push_back(ch);
        }
    }
    if (m_view.GetSafeHwnd() != nullptr) {
        m_view.SetWindowText(shown.c_str());
        FitHorizontalBar();
    }
}

LOGFONTW CCefBrowserWnd::TextFont(const wchar_t* face, int pixels) {
    LOGFONTW logFont{};
    logFont.lfHeight = -pixels;
    logFont.lfWeight = FW_NORMAL;
    logFont.lfCharSet = DEFAULT_CHARSET;
    logFont.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
    wcsncpy(logFont.lfFaceName, face, LF_FACESIZE - 1);
    return logFont;
}

void CCefBrowserWnd::ApplyStyle() {
    const CCefTextStyle style = m_page.Resolve(m_styleIndex);
    m_background = style.background.value_or(RGB(255, 255, 255));
    m_foreground = style.color.value_or(RGB(0, 0, 0));
    m_padding = style.paddingPx.value_or(RECT{8, 0, 8, 0});
    m_backgroundBrush.DeleteObject();
    m_backgroundBrush.CreateSolidBrush(m_background);

    const int pixels = style.fontSizePx > 0 ? style.fontSizePx : kDefaultFontPx;
    LOGFONTW logFont{};
    std::vector<std::wstring> candidates;
    if (!m_requestedFont.empty()) {
        candidates.push_back(m_requestedFont);
    }
    for (const std::wstring& family : style.fontFamilies) {
        if (!IsGenericFamily(family)) {
            candidates.push_back(family);
        }
    }
    for (const wchar_t* fallback : {L"NSimSun", L"WenQuanYi Micro Hei Mono", L"Courier New", L""}) {
        candidates.emplace_back(fallback);
    }
    for (const std::wstring& face : candidates) {
        logFont = TextFont(face.c_str(), pixels);
        if (face.empty() || IsMonospaced(logFont)) {
            break;
        }
    }
    m_fontFace = ActualFace(logFont);
    m_font.DeleteObject();
    m_font.CreateFontIndirect(&logFont);
    if (m_view.GetSafeHwnd() != nullptr) {
        m_view.SetFont(&m_font);
        ApplyTextRect();
        m_view.Invalidate();
    }
    if (m_hWnd != nullptr) {
        Invalidate();
    }
}

void CCefBrowserWnd::OnSize(UINT nType, int cx, int cy) {
    CWnd::OnSize(nType, cx, cy);
    if (m_view.GetSafeHwnd() != nullptr) {
        m_view.MoveWindow(0, 0, cx, cy);
        ApplyTextRect();
    }
}

// A new font or size resets the edit's formatting rectangle, so the page's padding is laid on again each time.
void CCefBrowserWnd::ApplyTextRect() {
    CRect text;
    m_view.GetClientRect(&text);
    text.DeflateRect(m_padding.left, m_padding.top, m_padding.right, m_padding.bottom);
    if (text.Width() > 0 && text.Height() > 0) {
        m_view.SendMessage(EM_SETRECTNP, 0, reinterpret_cast<LPARAM>(&text));
    }
    FitHorizontalBar();
}

// Like a page in a browser, the text shows a horizontal scroll bar only while a line is wider than the page; the
// edit itself keeps a bar it does not need (disabled) in sight. The edit never forgets the widest line it has held,
// so after a narrower text it may bring its bar back by itself: that ends the fitting instead of starting it over.
void CCefBrowserWnd::FitHorizontalBar() {
    if (m_bFittingBar) {
        return;
    }
    CRect room;
    m_view.SendMessage(EM_GETRECT, 0, reinterpret_cast<LPARAM>(&room));
    CString text;
    m_view.GetWindowText(text);
    HDC dc = ::GetDC(m_view.GetSafeHwnd());
    HGDIOBJ old = ::SelectObject(dc, reinterpret_cast<HFONT>(m_view.SendMessage(WM_GETFONT)));
    int widest = 0;
    for (int start = 0; start <= text.GetLength();) {
        int end = text.Find(L"\r\n", start);
        if (end < 0) {
            end = text.GetLength();
        }
        SIZE size{};
        ::GetTextExtentPoint32W(dc, text.GetString() + start, end - start, &size);
        widest = std::max(widest, static_cast<int>(size.cx));
        start = end + 2;
    }
    ::SelectObject(dc, old);
    ::ReleaseDC(m_view.GetSafeHwnd(), dc);
    const bool needed = widest > room.Width();
    const bool shown = (m_view.GetStyle() & WS_HSCROLL) != 0;
    if (needed != shown) {
        m_bFittingBar = true;
        ::ShowScrollBar(m_view.GetSafeHwnd(), SB_HORZ, needed ? TRUE : FALSE);
        // The bar takes its height from the edit, whose formatting rectangle then starts afresh.
        ApplyTextRect();
        m_bFittingBar = false;
    }
}

BOOL CCefBrowserWnd::OnEraseBkgnd(CDC* pDC) {
    CRect client;
    GetClientRect(&client);
    pDC->FillSolidRect(&client, m_background);
    return TRUE;
}

HBRUSH CCefBrowserWnd::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
    if (pWnd != nullptr && pWnd->GetSafeHwnd() == m_view.GetSafeHwnd()) {
        pDC->SetTextColor(m_foreground);
        pDC->SetBkColor(m_background);
        return m_backgroundBrush;
    }
    return CWnd::OnCtlColor(pDC, pWnd, nCtlColor);
}

void CCefBrowserWnd::PostNcDestroy() {
    if (m_bAutoRelease) {
        ReleaseResources();
    }
}

void CCefBrowserWnd::ReleaseResources() {
    m_view.SetKeyHandler(nullptr);
    m_page = CCefPageStyle();
    m_font.DeleteObject();
    m_backgroundBrush.DeleteObject();
}
