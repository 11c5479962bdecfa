#include "CPaintManagerUI.h"

#include "CAttributeParser.h"
#include "CControlUI.h"
#include "CRenderEngine.h"

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>
#include <vector>

namespace {

HINSTANCE g_hInstance = nullptr;
HINSTANCE g_hResourceInstance = nullptr;
CDuiString g_resourcePath;
std::vector<CPaintManagerUI*> g_managers;

CControlUI* CALLBACK FindFromPoint(CControlUI* pThis, LPVOID) {
    return pThis;
}

CControlUI* CALLBACK FindFromName(CControlUI* pThis, LPVOID pData) {
    return pThis->GetName() == static_cast<LPCTSTR>(pData) ? pThis : nullptr;
}

struct ClassSearch {
    LPCTSTR pstrClass;
    int index;
};

CControlUI* CALLBACK FindFromClass(CControlUI* pThis, LPVOID pData) {
    auto* search = static_cast<ClassSearch*>(pData);
    if (_wcsicmp(pThis->GetClass(), search->pstrClass) == 0 && search->index-- == 0) {
        return pThis;
    }
    return nullptr;
}

CControlUI* CALLBACK CollectTabStops(CControlUI* pThis, LPVOID pData) {
    if ((pThis->GetControlFlags() & UIFLAG_TABSTOP) != 0 && pThis->IsKeyboardEnabled()) {
        static_cast<std::vector<CControlUI*>*>(pData)->push_back(pThis);
    }
    return nullptr;
}

template <typename T> bool AddUnique(std::vector<T*>& list, T* item) {
    if (item == nullptr || std::find(list.begin(), list.end(), item) != list.end()) {
        return false;
    }
    list.push_back(item);
    return true;
}

template <typename T> bool RemoveItem(std::vector<T*>& list, T* item) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it == list.end()) {
        return false;
    }
    list.erase(it);
    return true;
}

} // namespace

CPaintManagerUI::CPaintManagerUI() : m_alive(std::make_shared<bool>(true)) {
    Gdiplus::GdiplusStartupInput input;
    Gdiplus::GdiplusStartup(&m_gdiplusToken, &input, nullptr);
    CreateFontEntry(m_defaultFont, L"微软雅黑", 12, false, false, false);
    CreateFontEntry(m_defaultFontScaled, L"微软雅黑", 12, false, false, false);
}

CPaintManagerUI::~CPaintManagerUI() {
    *m_alive = false;
    delete m_pRoot;
    m_pRoot = nullptr;
    RemoveAllTimers();
    if (m_hwndTooltip != nullptr && IsWindow(m_hwndTooltip)) {
        DestroyWindow(m_hwndTooltip);
    }
    if (m_hDcPaint != nullptr) {
        ReleaseDC(m_hWndPaint, m_hDcPaint);
    }
    FreePaintBuffer();
    if (m_hrgnBatch != nullptr) {
        DeleteObject(m_hrgnBatch);
    }
    for (auto& font : m_fonts) {
        DeleteObject(font.second.info.hFont);
    }
    DeleteObject(m_defaultFont.info.hFont);
    DeleteObject(m_defaultFontScaled.info.hFont);
    m_images.clear();
    RemoveItem(g_managers, this);
    Gdiplus::GdiplusShutdown(m_gdiplusToken);
}

void CPaintManagerUI::Init(HWND hWnd, LPCTSTR pstrName) {
    if (m_hDcPaint != nullptr) {
        ReleaseDC(m_hWndPaint, m_hDcPaint);
    }
    m_hWndPaint = hWnd;
    m_bWholeInvalid = false;
    m_hDcPaint = GetDC(hWnd);
    m_sName = pstrName;
    AddUnique(g_managers, this);
    // Text metrics need a DC; fonts made before Init measured with the screen's.
    RebuildScaledFonts();
}

SIZE CPaintManagerUI::GetClientSize() const {
    RECT rc{};
    GetClientRect(m_hWndPaint, &rc);
    return SIZE{rc.right - rc.left, rc.bottom - rc.top};
}

void CPaintManagerUI::NeedUpdate() {
    m_bUpdateNeeded = true;
    InvalidateWhole();
}

void CPaintManagerUI::Invalidate() {
    InvalidateWhole();
}

void CPaintManagerUI::Invalidate(RECT& rcItem) {
    if (m_hWndPaint == nullptr || m_bWholeInvalid) {
        return;
    }
    if (m_nInvalidateBatch == 0) {
        InvalidateRect(m_hWndPaint, &rcItem, FALSE);
        return;
    }
    HRGN part = CreateRectRgnIndirect(&rcItem);
    CombineRgn(m_hrgnBatch, m_hrgnBatch, part, RGN_OR);
    DeleteObject(part);
}

void CPaintManagerUI::BeginInvalidateBatch() {
    if (m_nInvalidateBatch++ == 0 && m_hrgnBatch == nullptr) {
        m_hrgnBatch = CreateRectRgn(0, 0, 0, 0);
    }
}

void CPaintManagerUI::EndInvalidateBatch() {
    if (m_nInvalidateBatch == 0 || --m_nInvalidateBatch > 0) {
        return;
    }
    RECT box{};
    if (m_hWndPaint != nullptr && !m_bWholeInvalid && GetRgnBox(m_hrgnBatch, &box) != NULLREGION) {
        InvalidateRgn(m_hWndPaint, m_hrgnBatch, FALSE);
    }
    SetRectRgn(m_hrgnBatch, 0, 0, 0, 0);
}

void CPaintManagerUI::InvalidateWhole() {
    if (m_hWndPaint != nullptr && !m_bWholeInvalid) {
        InvalidateRect(m_hWndPaint, nullptr, FALSE);
        m_bWholeInvalid = true;
    }
}

HINSTANCE CPaintManagerUI::GetInstance() {
    return g_hInstance != nullptr ? g_hInstance : GetModuleHandleW(nullptr);
}

void CPaintManagerUI::SetInstance(HINSTANCE hInst) {
    g_hInstance = hInst;
}

CDuiString CPaintManagerUI::GetInstancePath() {
    wchar_t path[MAX_PATH] = {};
    const DWORD n = GetModuleFileNameW(GetInstance(), path, MAX_PATH);
    CDuiString result(path, static_cast<int>(n));
    const int slash = result.ReverseFind(L'\\');
    return slash >= 0 ? result.Left(slash + 1) : CDuiString();
}

HINSTANCE CPaintManagerUI::GetResourceInstance() {
    return g_hResourceInstance != nullptr ? g_hResourceInstance : GetInstance();
}

void CPaintManagerUI::SetResourceInstance(HINSTANCE hInst) {
    g_hResourceInstance = hInst;
}

const CDuiString& CPaintManagerUI::GetResourcePath() {
    return g_resourcePath;
}

void CPaintManagerUI::SetResourcePath(LPCTSTR pStrPath) {
    g_resourcePath = pStrPath;
    if (!g_resourcePath.IsEmpty()) {
        const wchar_t last = g_resourcePath[g_resourcePath.GetLength() - 1];
        if (last != L'\\' && last != L'/') {
            g_resourcePath += L'\\';
        }
    }
}

void CPaintManagerUI::MessageLoop() {
    MSG msg{};
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        if (!TranslateMessage(&msg)) {
            ::TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
}

const std::vector<CPaintManagerUI*>& CPaintManagerUI::GetPaintManagers() {
    return g_managers;
}

void CPaintManagerUI::SetInitSize(int cx, int cy) {
    m_szInitWindowSize = SIZE{cx, cy};
    if (m_pRoot == nullptr && m_hWndPaint != nullptr) {
        SetWindowPos(m_hWndPaint, nullptr, 0, 0, cx, cy, SWP_NOZORDER | SWP_NOMOVE | SWP_NOACTIVATE);
    }
}

void CPaintManagerUI::SetRoundCorner(int cx, int cy) {
    m_szRoundCorner = SIZE{cx, cy};
}

void CPaintManagerUI::SetDPIScale(int nPercent) {
    nPercent = std::clamp(nPercent, 50, 400);
    if (nPercent == m_nDPIScale) {
        return;
    }
    m_nDPIScale = nPercent;
    RebuildScaledFonts();
    if (m_pRoot != nullptr) {
        m_pRoot->NeedUpdate();
    }
}

int CPaintManagerUI::ScaleValue(int value) const {
    return MulDiv(value, m_nDPIScale, 100);
}

RECT CPaintManagerUI::ScaleRect(RECT rc) const {
    return RECT{ScaleValue(rc.left), ScaleValue(rc.top), ScaleValue(rc.right), ScaleValue(rc.bottom)};
}

SIZE CPaintManagerUI::ScaleSize(SIZE sz) const {
    return SIZE{ScaleValue(sz.cx), ScaleValue(sz.cy)};
}

std::wstring CPaintManagerUI::ScaleAttributeValue(LPCTSTR pstrName, LPCTSTR pstrValue) const {
    if (pstrName != nullptr && wcscmp(pstrName, L"font") == 0) {
        const int id = CAttributeParser::ParseInt(pstrValue);
        return std::to_wstring((IsUseDPIScale() && id >= 0 && id < 2000) ? id + 2000 : id);
    }
    return CAttributeParser::ScaleNumbers(pstrValue, m_nDPIScale);
}

bool CPaintManagerUI::CreateFontEntry(FontEntry& entry, LPCTSTR name, int size, bool bold, bool underline,
                                      bool italic) {
    LOGFONTW lf{};
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfHeight = -std::max(1, size);
    lf.lfWeight = bold ? FW_BOLD : FW_NORMAL;
    lf.lfUnderline = underline ? TRUE : FALSE;
    lf.lfItalic = italic ? TRUE : FALSE;
    lf.lfQuality = CLEARTYPE_QUALITY;
    lstrcpynW(lf.lfFaceName, name != nullptr ? name : L"", LF_FACESIZE);
    HFONT font = CreateFontIndirectW(&lf);
    if (font == nullptr) {
        return false;
    }
    if (entry.info.hFont != nullptr) {
        DeleteObject(entry.info.hFont);
    }
    entry.info.hFont = font;
    entry.info.sFontName = name;
    entry.info.iSize = size;
    entry.info.bBold = bold;
    entry.info.bUnderline = underline;
    entry.info.bItalic = italic;
    HDC dc = m_hDcPaint != nullptr ? m_hDcPaint : GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font);
    GetTextMetricsW(dc, &entry.info.tm);
    SelectObject(dc, old);
    if (dc != m_hDcPaint) {
        ReleaseDC(nullptr, dc);
    }
    return true;
}

HFONT CPaintManagerUI::AddFont(int id, LPCTSTR pStrFontName, int nSize, bool bBold, bool bUnderline, bool bItalic) {
    FontEntry& entry = m_fonts[id];
    entry.derived = false;
    if (!CreateFontEntry(entry, pStrFontName, nSize, bBold, bUnderline, bItalic)) {
        m_fonts.erase(id);
        return nullptr;
    }
    if (id >= 0 && id < 2000) {
        auto scaled = m_fonts.find(id + 2000);
        if (scaled == m_fonts.end() || scaled->second.derived) {
            FontEntry& derived = m_fonts[id + 2000];
            derived.derived = true;
            CreateFontEntry(derived, pStrFontName, ScaleValue(nSize), bBold, bUnderline, bItalic);
        }
    }
    return entry.info.hFont;
}

void CPaintManagerUI::SetDefaultFont(LPCTSTR pStrFontName, int nSize, bool bBold, bool bUnderline, bool bItalic) {
    CreateFontEntry(m_defaultFont, pStrFontName, nSize, bBold, bUnderline, bItalic);
    CreateFontEntry(m_defaultFontScaled, pStrFontName, ScaleValue(nSize), bBold, bUnderline, bItalic);
}

void CPaintManagerUI::RebuildScaledFonts() {
    const TFontInfo base = m_defaultFont.info;
    CreateFontEntry(m_defaultFont, base.sFontName, base.iSize, base.bBold, base.bUnderline, base.bItalic);
    CreateFontEntry(m_defaultFontScaled, base.sFontName, ScaleValue(base.iSize), base.bBold, base.bUnderline,
                    base.bItalic);
    std::vector<int> ids;
    for (const auto& font : m_fonts) {
        ids.push_back(font.first);
    }
    for (int id : ids) {
        FontEntry& entry = m_fonts[id];
        if (entry.derived) {
            continue;
        }
        const TFontInfo info = entry.info;
        CreateFontEntry(entry, info.sFontName, info.iSize, info.bBold, info.bUnderline, info.bItalic);
        if (id >= 0 && id < 2000) {
            auto scaled = m_fonts.find(id + 2000);
            if (scaled == m_fonts.end() || scaled->second.derived) {
                FontEntry& derived = m_fonts[id + 2000];
                derived.derived = true;
                CreateFontEntry(derived, info.sFontName, ScaleValue(info.iSize), info.bBold, info.bUnderline,
                                info.bItalic);
            }
        }
    }
}

HFONT CPaintManagerUI::GetFont(int id) {
    return GetFontInfo(id)->hFont;
}

const TFontInfo* CPaintManagerUI::GetFontInfo(int id) {
    auto it = m_fonts.find(id);
    if (it != m_fonts.end()) {
        return &it->second.info;
    }
    if (m_pParentResourcePM != nullptr) {
        return m_pParentResourcePM->GetFontInfo(id);
    }
    return GetDefaultFontInfo();
}

const TFontInfo* CPaintManagerUI::GetDefaultFontInfo() {
    if (m_pParentResourcePM != nullptr) {
        return m_pParentResourcePM->GetDefaultFontInfo();
    }
    return IsUseDPIScale() ? &m_defaultFontScaled.info : &m_defaultFont.info;
}

void CPaintManagerUI::UseParentResource(CPaintManagerUI* pParentPM) {
    m_pParentResourcePM = pParentPM;
    if (pParentPM != nullptr) {
        SetDPIScale(pParentPM->GetDPIScale());
        m_dwDefaultFontColor = pParentPM->GetDefaultFontColor();
        m_dwDefaultDisabledColor = pParentPM->GetDefaultDisabledColor();
        m_dwDefaultSelectedBkColor = pParentPM->GetDefaultSelectedBkColor();
    }
}

const TImageInfo* CPaintManagerUI::GetImageEx(LPCTSTR bitmap) {
    if (bitmap == nullptr || *bitmap == L'\0') {
        return nullptr;
    }
    if (m_pParentResourcePM != nullptr) {
        return m_pParentResourcePM->GetImageEx(bitmap);
    }
    const std::wstring key(bitmap);
    auto it = m_images.find(key);
    if (it != m_images.end()) {
        return it->second.get();
    }
    const bool absolute = key.size() > 1 && (key[1] == L':' || (key[0] == L'\\' && key[1] == L'\\'));
    const std::wstring path = absolute ? key : std::wstring(GetResourcePath().GetData()) + key;
    // A missing image is remembered too, so a paint does not go to the disk again for it.
    auto& slot = m_images[key];
    slot = CRenderEngine::LoadImage(path.c_str());
    return slot.get();
}

void CPaintManagerUI::RemoveImage(LPCTSTR bitmap) {
    if (bitmap != nullptr) {
        m_images.erase(bitmap);
    }
}

void CPaintManagerUI::AddDefaultAttributeList(LPCTSTR pStrControlName, LPCTSTR pStrControlAttrList) {
    if (pStrControlName != nullptr) {
        m_defaultAttributes[pStrControlName] = pStrControlAttrList != nullptr ? pStrControlAttrList : L"";
    }
}

LPCTSTR CPaintManagerUI::GetDefaultAttributeList(LPCTSTR pStrControlName) const {
    if (pStrControlName == nullptr) {
        return nullptr;
    }
    auto it = m_defaultAttributes.find(pStrControlName);
    if (it != m_defaultAttributes.end()) {
        return it->second.c_str();
    }
    return m_pParentResourcePM != nullptr ? m_pParentResourcePM->GetDefaultAttributeList(pStrControlName) : nullptr;
}

bool CPaintManagerUI::RemoveDefaultAttributeList(LPCTSTR pStrControlName) {
    return pStrControlName != nullptr && m_defaultAttributes.erase(pStrControlName) > 0;
}

void CPaintManagerUI::RemoveAllDefaultAttributeList() {
    m_defaultAttributes.clear();
}

bool CPaintManagerUI::AttachDialog(CControlUI* pControl) {
    SetFocus(nullptr);
    m_pEventHover = nullptr;
    m_pEventClick = nullptr;
    m_pEventRClick = nullptr;
    if (m_pRoot != nullptr && m_pRoot != pControl) {
        delete m_pRoot;
    }
    m_pRoot = pControl;
    if (pControl == nullptr) {
        return false;
    }
    InitControls(pControl);
    m_bUpdateNeeded = true;
    UpdateLayout();
    Invalidate();
    return true;
}

bool CPaintManagerUI::InitControls(CControlUI* pControl, CControlUI* pParent) {
    if (pControl == nullptr) {
        return false;
    }
    pControl->SetManager(this, pParent != nullptr ? pParent : pControl->GetParent(), true);
    return true;
}

void CPaintManagerUI::ReapObjects(CControlUI* pControl) {
    if (pControl == m_pFocus) {
        m_pFocus = nullptr;
    }
    if (pControl == m_pEventHover) {
        m_pEventHover = nullptr;
    }
    if (pControl == m_pEventClick) {
        m_pEventClick = nullptr;
    }
    if (pControl == m_pEventRClick) {
        m_pEventRClick = nullptr;
    }
    if (pControl == m_pTooltipControl) {
        HideToolTip();
    }
    if (pControl == m_pRoot) {
        m_pRoot = nullptr;
    }
    KillTimer(pControl);
    for (auto& group : m_optionGroups) {
        RemoveItem(group.second, pControl);
    }
    m_asyncNotify.erase(std::remove_if(m_asyncNotify.begin(), m_asyncNotify.end(),
                                       [pControl](const TNotifyUI& n) { return n.pSender == pControl; }),
                        m_asyncNotify.end());
}

bool CPaintManagerUI::AddOptionGroup(LPCTSTR pStrGroupName, CControlUI* pControl) {
    if (pStrGroupName == nullptr || *pStrGroupName == L'\0') {
        return false;
    }
    return AddUnique(m_optionGroups[pStrGroupName], pControl);
}

const std::vector<CControlUI*>* CPaintManagerUI::GetOptionGroup(LPCTSTR pStrGroupName) const {
    if (pStrGroupName == nullptr) {
        return nullptr;
    }
    auto it = m_optionGroups.find(pStrGroupName);
    return it != m_optionGroups.end() ? &it->second : nullptr;
}

void CPaintManagerUI::RemoveOptionGroup(LPCTSTR pStrGroupName, CControlUI* pControl) {
    if (pStrGroupName == nullptr) {
        return;
    }
    auto it = m_optionGroups.find(pStrGroupName);
    if (it != m_optionGroups.end()) {
        RemoveItem(it->second, pControl);
        if (it->second.empty()) {
            m_optionGroups.erase(it);
        }
    }
}

void CPaintManagerUI::RemoveAllOptionGroups() {
    m_optionGroups.clear();
}

void CPaintManagerUI::SetFocus(CControlUI* pControl) {
    // The paint window takes the keyboard back, which closes a native editor of the old focus.
    if (m_hWndPaint != nullptr && ::GetFocus() != m_hWndPaint && pControl != m_pFocus) {
        ::SetFocus(m_hWndPaint);
    }
    if (pControl == m_pFocus) {
        return;
    }
    auto alive = m_alive;
    if (m_pFocus != nullptr) {
        CControlUI* old = m_pFocus;
        m_pFocus = nullptr;
        SendEvent(old, UIEVENT_KILLFOCUS, m_ptLastMousePos, 0, 0);
        if (!*alive) {
            return;
        }
        SendNotify(old, DUI_MSGTYPE_KILLFOCUS);
        if (!*alive) {
            return;
        }
    }
    if (pControl != nullptr && pControl->GetManager() == this && pControl->IsVisible() && pControl->IsEnabled()) {
        m_pFocus = pControl;
        SendEvent(pControl, UIEVENT_SETFOCUS, m_ptLastMousePos, 0, 0);
        if (!*alive || m_pFocus != pControl) {
            return;
        }
        SendNotify(pControl, DUI_MSGTYPE_SETFOCUS);
    }
}

bool CPaintManagerUI::SetNextTabControl(bool bForward) {
    if (m_pRoot == nullptr) {
        return false;
    }
    std::vector<CControlUI*> stops;
    m_pRoot->FindControl(CollectTabStops, &stops, UIFIND_VISIBLE | UIFIND_ENABLED | UIFIND_ME_FIRST);
    if (stops.empty()) {
        return false;
    }
    auto it = std::find(stops.begin(), stops.end(), m_pFocus);
    size_t next = 0;
    if (it != stops.end()) {
        const size_t index = static_cast<size_t>(it - stops.begin());
        next = bForward ? (index + 1) % stops.size() : (index + stops.size() - 1) % stops.size();
    } else if (!bForward) {
        next = stops.size() - 1;
    }
    SetFocus(stops[next]);
    return true;
}

void CPaintManagerUI::SetCapture() {
    ::SetCapture(m_hWndPaint);
    m_bMouseCapture = true;
}

void CPaintManagerUI::ReleaseCapture() {
    if (m_bMouseCapture) {
        m_bMouseCapture = false;
        ::ReleaseCapture();
    }
}

bool CPaintManagerUI::SetTimer(CControlUI* pControl, UINT nTimerID, UINT uElapse) {
    if (pControl == nullptr || m_hWndPaint == nullptr) {
        return false;
    }
    for (const auto& timer : m_timers) {
        if (timer.pSender == pControl && timer.nLocalID == nTimerID) {
            return ::SetTimer(m_hWndPaint, timer.uWinTimer, uElapse, nullptr) != 0;
        }
    }
    const UINT_PTR id = m_uNextTimerID++;
    if (::SetTimer(m_hWndPaint, id, uElapse, nullptr) == 0) {
        return false;
    }
    m_timers.push_back({pControl, nTimerID, id});
    return true;
}

bool CPaintManagerUI::KillTimer(CControlUI* pControl, UINT nTimerID) {
    for (auto it = m_timers.begin(); it != m_timers.end(); ++it) {
        if (it->pSender == pControl && it->nLocalID == nTimerID) {
            if (m_hWndPaint != nullptr) {
                ::KillTimer(m_hWndPaint, it->uWinTimer);
            }
            m_timers.erase(it);
            return true;
        }
    }
    return false;
}

void CPaintManagerUI::KillTimer(CControlUI* pControl) {
    for (auto it = m_timers.begin(); it != m_timers.end();) {
        if (it->pSender == pControl) {
            if (m_hWndPaint != nullptr) {
                ::KillTimer(m_hWndPaint, it->uWinTimer);
            }
            it = m_timers.erase(it);
        } else {
            ++it;
        }
    }
}

void CPaintManagerUI::RemoveAllTimers() {
    for (const auto& timer : m_timers) {
        if (m_hWndPaint != nullptr) {
            ::KillTimer(m_hWndPaint, timer.uWinTimer);
        }
    }
    m_timers.clear();
}

bool CPaintManagerUI::AddNotifier(INotifyUI* pControl) {
    return AddUnique(m_notifiers, pControl);
}

bool CPaintManagerUI::RemoveNotifier(INotifyUI* pControl) {
    return RemoveItem(m_notifiers, pControl);
}

void CPaintManagerUI::SendNotify(TNotifyUI& Msg, bool bAsync) {
    Msg.ptMouse = m_ptLastMousePos;
    Msg.dwTimestamp = GetTickCount();
    if (!bAsync) {
        DispatchNotify(Msg);
        return;
    }
    m_asyncNotify.push_back(Msg);
    ::PostMessageW(m_hWndPaint, WM_DUI_ASYNC_NOTIFY, 0, 0);
}

void CPaintManagerUI::SendNotify(CControlUI* pControl, LPCTSTR pstrMessage, WPARAM wParam, LPARAM lParam, bool bAsync) {
    TNotifyUI msg;
    msg.pSender = pControl;
    msg.sType = pstrMessage;
    msg.wParam = wParam;
    msg.lParam = lParam;
    SendNotify(msg, bAsync);
}

void CPaintManagerUI::DispatchNotify(TNotifyUI& msg) {
    auto alive = m_alive;
    const std::vector<INotifyUI*> notifiers = m_notifiers;
    for (INotifyUI* notifier : notifiers) {
        // A notifier may remove others, or close the window, while the message goes round.
        if (!*alive) {
            return;
        }
        if (std::find(m_notifiers.begin(), m_notifiers.end(), notifier) != m_notifiers.end()) {
            notifier->Notify(msg);
        }
    }
}

void CPaintManagerUI::ProcessAsyncNotify() {
    auto alive = m_alive;
    while (*alive && !m_asyncNotify.empty()) {
        TNotifyUI msg = m_asyncNotify.front();
        m_asyncNotify.pop_front();
        DispatchNotify(msg);
    }
}

bool CPaintManagerUI::AddMessageFilter(IMessageFilterUI* pFilter) {
    return AddUnique(m_messageFilters, pFilter);
}

bool CPaintManagerUI::RemoveMessageFilter(IMessageFilterUI* pFilter) {
    return RemoveItem(m_messageFilters, pFilter);
}

bool CPaintManagerUI::AddPreMessageFilter(IMessageFilterUI* pFilter) {
    return AddUnique(m_preMessageFilters, pFilter);
}

bool CPaintManagerUI::RemovePreMessageFilter(IMessageFilterUI* pFilter) {
    return RemoveItem(m_preMessageFilters, pFilter);
}

CControlUI* CPaintManagerUI::FindControl(POINT pt) const {
    if (m_pRoot == nullptr) {
        return nullptr;
    }
    return m_pRoot->FindControl(FindFromPoint, &pt, UIFIND_VISIBLE | UIFIND_HITTEST | UIFIND_TOP_FIRST);
}

CControlUI* CPaintManagerUI::FindControl(LPCTSTR pstrName) const {
    return FindSubControlByName(m_pRoot, pstrName);
}

CControlUI* CPaintManagerUI::FindSubControlByPoint(CControlUI* pParent, POINT pt) const {
    if (pParent == nullptr) {
        return nullptr;
    }
    return pParent->FindControl(FindFromPoint, &pt, UIFIND_VISIBLE | UIFIND_HITTEST | UIFIND_TOP_FIRST);
}

CControlUI* CPaintManagerUI::FindSubControlByName(CControlUI* pParent, LPCTSTR pstrName) const {
    if (pParent == nullptr || pstrName == nullptr || *pstrName == L'\0') {
        return nullptr;
    }
    return pParent->FindControl(FindFromName, const_cast<LPTSTR>(pstrName), UIFIND_ALL);
}

CControlUI* CPaintManagerUI::FindSubControlByClass(CControlUI* pParent, LPCTSTR pstrClass, int iIndex) const {
    if (pParent == nullptr || pstrClass == nullptr) {
        return nullptr;
    }
    ClassSearch search{pstrClass, iIndex};
    return pParent->FindControl(FindFromClass, &search, UIFIND_ALL);
}

bool CPaintManagerUI::TranslateMessage(const LPMSG pMsg) {
    // The nearest paint window at or above the target window owns the message.
    for (HWND hwnd = pMsg->hwnd; hwnd != nullptr; hwnd = GetAncestor(hwnd, GA_PARENT)) {
        for (CPaintManagerUI* manager : g_managers) {
            if (manager->m_hWndPaint == hwnd) {
                LRESULT lRes = 0;
                return manager->PreMessageHandler(pMsg->message, pMsg->wParam, pMsg->lParam, lRes);
            }
        }
        if ((GetWindowLongW(hwnd, GWL_STYLE) & WS_CHILD) == 0) {
            break;
        }
    }
    return false;
}

bool CPaintManagerUI::OfferToFilters(const std::vector<IMessageFilterUI*>& registered,
                                     const std::shared_ptr<bool>& alive, UINT uMsg, WPARAM wParam, LPARAM lParam,
                                     LRESULT& lRes) {
    const std::vector<IMessageFilterUI*> filters = registered;
    for (IMessageFilterUI* filter : filters) {
        // registered lives in the manager: not to be read once it is gone.
        if (!*alive) {
            return false;
        }
        if (std::find(registered.begin(), registered.end(), filter) == registered.end()) {
            continue;
        }
        bool bHandled = false;
        const LRESULT result = filter->MessageHandler(uMsg, wParam, lParam, bHandled);
        if (bHandled) {
            lRes = result;
            return true;
        }
    }
    return false;
}

bool CPaintManagerUI::PreMessageHandler(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT& lRes) {
    auto alive = m_alive;
    if (OfferToFilters(m_preMessageFilters, alive, uMsg, wParam, lParam, lRes)) {
        return true;
    }
    if (!*alive) {
        return false;
    }
    if (uMsg == WM_KEYDOWN && wParam == VK_TAB && m_pFocus != nullptr) {
        SendNotify(m_pFocus, DUI_MSGTYPE_TAB);
        if (!*alive) {
            return true;
        }
        return SetNextTabControl(GetKeyState(VK_SHIFT) >= 0);
    }
    return false;
}

void CPaintManagerUI::SendEvent(CControlUI* pControl, int type, POINT pt, WPARAM wParam, LPARAM lParam) {
    if (pControl == nullptr) {
        return;
    }
    TEventUI event;
    event.Type = type;
    event.pSender = pControl;
    event.ptMouse = pt;
    event.wParam = wParam;
    event.lParam = lParam;
    event.dwTimestamp = GetTickCount();
    if (type > UIEVENT__MOUSEBEGIN && type < UIEVENT__MOUSEEND) {
        event.wKeyState = static_cast<WORD>(wParam);
    } else if (type > UIEVENT__KEYBEGIN && type < UIEVENT__KEYEND) {
        event.chKey = static_cast<wchar_t>(wParam);
    }
    pControl->DoEvent(event);
}

void CPaintManagerUI::SetHover(CControlUI* pNewHover, POINT pt, WPARAM wParam) {
    auto alive = m_alive;
    if (pNewHover != m_pEventHover && m_pEventHover != nullptr) {
        CControlUI* old = m_pEventHover;
        m_pEventHover = nullptr;
        HideToolTip();
        SendEvent(old, UIEVENT_MOUSELEAVE, pt, wParam, 0);
        if (!*alive) {
            return;
        }
    }
    if (pNewHover != m_pEventHover && pNewHover != nullptr) {
        m_pEventHover = pNewHover;
        SendEvent(pNewHover, UIEVENT_MOUSEENTER, pt, wParam, 0);
    }
}

void CPaintManagerUI::ShowToolTip(CControlUI* pControl, POINT pt) {
    if (pControl == nullptr || pControl->GetToolTip().IsEmpty()) {
        HideToolTip();
        return;
    }
    if (m_hwndTooltip == nullptr) {
        m_hwndTooltip = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                                        WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP, CW_USEDEFAULT, CW_USEDEFAULT,
                                        CW_USEDEFAULT, CW_USEDEFAULT, m_hWndPaint, nullptr, GetInstance(), nullptr);
        if (m_hwndTooltip == nullptr) {
            return;
        }
        ::SendMessageW(m_hwndTooltip, TTM_SETMAXTIPWIDTH, 0, 400);
    }
    m_sTooltipText = pControl->GetToolTip();
    TOOLINFOW ti{};
    ti.cbSize = TTTOOLINFOW_V2_SIZE;
    ti.uFlags = TTF_IDISHWND | TTF_TRACK | TTF_ABSOLUTE;
    ti.hwnd = m_hWndPaint;
    ti.uId = reinterpret_cast<UINT_PTR>(m_hWndPaint);
    ti.lpszText = const_cast<LPWSTR>(m_sTooltipText.GetData());
    if (m_pTooltipControl == nullptr) {
        ::SendMessageW(m_hwndTooltip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&ti));
    } else {
        ::SendMessageW(m_hwndTooltip, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&ti));
    }
    m_pTooltipControl = pControl;
    POINT screen = pt;
    ClientToScreen(m_hWndPaint, &screen);
    ::SendMessageW(m_hwndTooltip, TTM_TRACKPOSITION, 0, MAKELPARAM(screen.x + 12, screen.y + 18));
    ::SendMessageW(m_hwndTooltip, TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&ti));
}

void CPaintManagerUI::HideToolTip() {
    if (m_hwndTooltip != nullptr && m_pTooltipControl != nullptr) {
        TOOLINFOW ti{};
        ti.cbSize = TTTOOLINFOW_V2_SIZE;
        ti.hwnd = m_hWndPaint;
        ti.uId = reinterpret_cast<UINT_PTR>(m_hWndPaint);
        ::SendMessageW(m_hwndTooltip, TTM_TRACKACTIVATE, FALSE, reinterpret_cast<LPARAM>(&ti));
        ::SendMessageW(m_hwndTooltip, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&ti));
    }
    m_pTooltipControl = nullptr;
}

void CPaintManagerUI::UpdateLayout() {
    if (m_pRoot == nullptr || m_bInLayout || m_hWndPaint == nullptr) {
        return;
    }
    RECT rc{};
    GetClientRect(m_hWndPaint, &rc);
    if (IsRectEmpty(&rc)) {
        return;
    }
    m_bInLayout = true;
    m_pRoot->SetPos(rc, false);
    m_bInLayout = false;
    m_bUpdateNeeded = false;
}

void CPaintManagerUI::PaintTo(HDC hDC, const RECT& rcPaint) {
    RECT rcClient{};
    GetClientRect(m_hWndPaint, &rcClient);
    const int width = std::max<int>(1, rcClient.right);
    const int height = std::max<int>(1, rcClient.bottom);
    if (m_hbmpPaintBuffer == nullptr || m_szPaintBuffer.cx != width || m_szPaintBuffer.cy != height) {
        FreePaintBuffer();
        m_hbmpPaintBuffer = CRenderEngine::CreatePaintBuffer(width, height);
        m_szPaintBuffer = SIZE{width, height};
    }
    HDC memory = CreateCompatibleDC(hDC);
    HGDIOBJ oldBitmap = SelectObject(memory, m_hbmpPaintBuffer);
    HGDIOBJ oldFont = SelectObject(memory, GetFont(-1));
    SetBkColor(memory, GetSysColor(COLOR_WINDOW));
    ExtTextOutW(memory, 0, 0, ETO_OPAQUE, &rcPaint, nullptr, 0, nullptr);
    if (m_pRoot != nullptr) {
        m_pRoot->DoPaint(memory, rcPaint);
    }
    BitBlt(hDC, rcPaint.left, rcPaint.top, rcPaint.right - rcPaint.left, rcPaint.bottom - rcPaint.top, memory,
           rcPaint.left, rcPaint.top, SRCCOPY);
    SelectObject(memory, oldFont);
    SelectObject(memory, oldBitmap);
    DeleteDC(memory);
}

// A few changed controls far apart are painted each on its own: the box around them can be most of the window.
void CPaintManagerUI::PaintUpdateRegion(HDC hDC, const RECT& rcPaint, HRGN update) {
    constexpr DWORD kMostParts = 16;
    std::vector<BYTE> data(update != nullptr ? GetRegionData(update, 0, nullptr) : 0);
    auto* region = reinterpret_cast<RGNDATA*>(data.data());
    if (data.size() < sizeof(RGNDATAHEADER) || GetRegionData(update, static_cast<DWORD>(data.size()), region) == 0 ||
        region->rdh.nCount > kMostParts) {
        PaintTo(hDC, rcPaint);
        return;
    }
    const auto* parts = reinterpret_cast<const RECT*>(region->Buffer);
    for (DWORD i = 0; i < region->rdh.nCount; ++i) {
        PaintTo(hDC, parts[i]);
    }
}

void CPaintManagerUI::FreePaintBuffer() {
    if (m_hbmpPaintBuffer != nullptr) {
        DeleteObject(m_hbmpPaintBuffer);
        m_hbmpPaintBuffer = nullptr;
        m_szPaintBuffer = SIZE{};
    }
}

bool CPaintManagerUI::MessageHandler(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT& lRes) {
    if (m_hWndPaint == nullptr) {
        return false;
    }
    auto alive = m_alive;
    if (OfferToFilters(m_messageFilters, alive, uMsg, wParam, lParam, lRes)) {
        return true;
    }
    if (!*alive) {
        return true;
    }

    switch (uMsg) {
    case WM_DUI_ASYNC_NOTIFY:
        ProcessAsyncNotify();
        return true;
    case WM_CLOSE:
        SetHover(nullptr, m_ptLastMousePos, 0);
        ReleaseCapture();
        return false;
    case WM_DESTROY:
        RemoveAllTimers();
        HideToolTip();
        FreePaintBuffer();
        if (m_hDcPaint != nullptr) {
            ReleaseDC(m_hWndPaint, m_hDcPaint);
            m_hDcPaint = nullptr;
        }
        return false;
    case WM_ERASEBKGND:
        lRes = 1;
        return true;
    case WM_PAINT: {
        if (m_bUpdateNeeded) {
            UpdateLayout();
        }
        HRGN update = CreateRectRgn(0, 0, 0, 0);
        const bool parts = !m_bWholeInvalid && GetUpdateRgn(m_hWndPaint, update, FALSE) == COMPLEXREGION;
        PAINTSTRUCT ps{};
        HDC hdc = BeginPaint(m_hWndPaint, &ps);
        // What is invalidated from here on, while painting included, is after this paint.
        m_bWholeInvalid = false;
        if (!IsRectEmpty(&ps.rcPaint)) {
            PaintUpdateRegion(hdc, ps.rcPaint, parts ? update : nullptr);
        }
        EndPaint(m_hWndPaint, &ps);
        DeleteObject(update);
        return true;
    }
    case WM_PRINTCLIENT: {
        if (m_bUpdateNeeded) {
            UpdateLayout();
        }
        RECT rc{};
        GetClientRect(m_hWndPaint, &rc);
        PaintTo(reinterpret_cast<HDC>(wParam), rc);
        return true;
    }
    case WM_SIZE:
        if (m_pFocus != nullptr) {
            SendEvent(m_pFocus, UIEVENT_WINDOWSIZE, m_ptLastMousePos, wParam, lParam);
        }
        if (m_pRoot != nullptr) {
            m_bUpdateNeeded = true;
            UpdateLayout();
            Invalidate();
        }
        return false;
    case WM_TIMER:
        for (const auto& timer : m_timers) {
            if (timer.uWinTimer == wParam) {
                SendEvent(timer.pSender, UIEVENT_TIMER, m_ptLastMousePos, timer.nLocalID, lParam);
                return true;
            }
        }
        return false;
    case WM_MOUSEHOVER: {
        m_bMouseTracking = false;
        const POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        ShowToolTip(FindControl(pt), pt);
        return true;
    }
    case WM_MOUSELEAVE:
        m_bMouseTracking = false;
        HideToolTip();
        if (!m_bMouseCapture) {
            SetHover(nullptr, m_ptLastMousePos, 0);
        }
        return false;
    case WM_MOUSEMOVE: {
        if (!m_bMouseTracking) {
            TRACKMOUSEEVENT tme{sizeof(tme), TME_LEAVE | TME_HOVER, m_hWndPaint, HOVER_DEFAULT};
            TrackMouseEvent(&tme);
            m_bMouseTracking = true;
        }
        const POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        m_ptLastMousePos = pt;
        CControlUI* pNewHover = FindControl(pt);
        if (pNewHover != m_pTooltipControl) {
            HideToolTip();
        }
        SetHover(pNewHover, pt, wParam);
        if (!*alive) {
            return true;
        }
        SendEvent(m_pEventClick != nullptr ? m_pEventClick : m_pEventHover, UIEVENT_MOUSEMOVE, pt, wParam, lParam);
        return false;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        ::SetFocus(m_hWndPaint);
        const POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        m_ptLastMousePos = pt;
        CControlUI* pControl = FindControl(pt);
        if (pControl == nullptr || pControl->GetManager() != this) {
            return false;
        }
        m_pEventClick = pControl;
        pControl->SetFocus();
        if (!*alive || m_pEventClick != pControl) {
            return true;
        }
        SetCapture();
        SendEvent(pControl, uMsg == WM_LBUTTONDOWN ? UIEVENT_BUTTONDOWN : UIEVENT_DBLCLICK, pt, wParam, lParam);
        return false;
    }
    case WM_LBUTTONUP: {
        const POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        m_ptLastMousePos = pt;
        CControlUI* pControl = m_pEventClick;
        m_pEventClick = nullptr;
        ReleaseCapture();
        if (pControl == nullptr) {
            return false;
        }
        SendEvent(pControl, UIEVENT_BUTTONUP, pt, wParam, lParam);
        return false;
    }
    case WM_RBUTTONDOWN: {
        ::SetFocus(m_hWndPaint);
        const POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        m_ptLastMousePos = pt;
        CControlUI* pControl = FindControl(pt);
        if (pControl == nullptr || pControl->GetManager() != this) {
            return false;
        }
        m_pEventRClick = pControl;
        pControl->SetFocus();
        if (!*alive || m_pEventRClick != pControl) {
            return true;
        }
        SendEvent(pControl, UIEVENT_RBUTTONDOWN, pt, wParam, lParam);
        return false;
    }
    case WM_RBUTTONUP: {
        const POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        CControlUI* pControl = m_pEventRClick;
        m_pEventRClick = nullptr;
        SendEvent(pControl, UIEVENT_RBUTTONUP, pt, wParam, lParam);
        // Not handled, so the default handling turns the release into WM_CONTEXTMENU.
        return false;
    }
    case WM_CONTEXTMENU: {
        POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        CControlUI* pControl = nullptr;
        if (pt.x == -1 && pt.y == -1) {
            pControl = m_pFocus;
            pt = m_ptLastMousePos;
        } else {
            ScreenToClient(m_hWndPaint, &pt);
            pControl = FindControl(pt);
        }
        if (pControl == nullptr) {
            return false;
        }
        SendEvent(pControl, UIEVENT_CONTEXTMENU, pt, wParam, lParam);
        return true;
    }
    case WM_MOUSEWHEEL: {
        POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        ScreenToClient(m_hWndPaint, &pt);
        m_ptLastMousePos = pt;
        CControlUI* pControl = FindControl(pt);
        if (pControl == nullptr || pControl->GetManager() != this) {
            return false;
        }
        const short delta = GET_WHEEL_DELTA_WPARAM(wParam);
        SendEvent(pControl, UIEVENT_SCROLLWHEEL, pt,
                  MAKEWPARAM(delta < 0 ? SB_LINEDOWN : SB_LINEUP, static_cast<WORD>(delta)), lParam);
        return true;
    }
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR:
    case WM_SYSKEYDOWN: {
        if (m_pFocus == nullptr) {
            return false;
        }
        const int type = uMsg == WM_KEYDOWN ? UIEVENT_KEYDOWN
                         : uMsg == WM_KEYUP ? UIEVENT_KEYUP
                         : uMsg == WM_CHAR  ? UIEVENT_CHAR
                                            : UIEVENT_SYSKEY;
        SendEvent(m_pFocus, type, m_ptLastMousePos, wParam, lParam);
        return false;
    }
    case WM_SETCURSOR: {
        if (LOWORD(lParam) != HTCLIENT) {
            return false;
        }
        if (m_bMouseCapture) {
            lRes = TRUE;
            return true;
        }
        POINT pt{};
        GetCursorPos(&pt);
        ScreenToClient(m_hWndPaint, &pt);
        CControlUI* pControl = FindControl(pt);
        if (pControl == nullptr || (pControl->GetControlFlags() & UIFLAG_SETCURSOR) == 0) {
            return false;
        }
        SendEvent(pControl, UIEVENT_SETCURSOR, pt, wParam, lParam);
        lRes = TRUE;
        return true;
    }
    case WM_KILLFOCUS:
        if (m_bMouseCapture && reinterpret_cast<HWND>(wParam) != nullptr &&
            GetAncestor(reinterpret_cast<HWND>(wParam), GA_PARENT) != m_hWndPaint) {
            ReleaseCapture();
        }
        HideToolTip();
        return false;
    case WM_NOTIFY: {
        const NMHDR* header = reinterpret_cast<const NMHDR*>(lParam);
        if (header == nullptr || header->hwndFrom == nullptr || header->hwndFrom == m_hwndTooltip) {
            return false;
        }
        lRes = ::SendMessageW(header->hwndFrom, OCM__BASE + uMsg, wParam, lParam);
        return true;
    }
    case WM_COMMAND:
        if (lParam == 0) {
            return false;
        }
        lRes = ::SendMessageW(reinterpret_cast<HWND>(lParam), OCM__BASE + uMsg, wParam, lParam);
        return true;
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
        if (lParam == 0) {
            return false;
        }
        lRes = ::SendMessageW(reinterpret_cast<HWND>(lParam), OCM__BASE + uMsg, wParam, lParam);
        return lRes != 0;
    default:
        return false;
    }
}
