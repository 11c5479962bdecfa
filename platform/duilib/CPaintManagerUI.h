#pragma once

#include "IMessageFilterUI.h"
#include "INotifyUI.h"
#include "UIDefine.h"

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CControlUI;
struct TImageInfo;

struct TFontInfo {
    HFONT hFont = nullptr;
    CDuiString sFontName;
    int iSize = 0;
    bool bBold = false;
    bool bUnderline = false;
    bool bItalic = false;
    TEXTMETRICW tm{};
};

// Owns the control tree of one window: layout, double-buffered painting, input routing,
// focus, timers, notifications, fonts, images and the window's skin settings.
//
// Fonts: a skin font with id N (N < 2000) is also kept at id N + 2000 in its size scaled by the
// DPI, so GetFont(11) is the font at 100 % and GetFont(2011) the same font at the current scale.
class CPaintManagerUI {
public:
    CPaintManagerUI();
    ~CPaintManagerUI();
    CPaintManagerUI(const CPaintManagerUI&) = delete;
    CPaintManagerUI& operator=(const CPaintManagerUI&) = delete;

    void Init(HWND hWnd, LPCTSTR pstrName = nullptr);
    HWND GetPaintWindow() const { return m_hWndPaint; }
    HDC GetPaintDC() const { return m_hDcPaint; }
    CDuiString GetName() const { return m_sName; }
    POINT GetMousePos() const { return m_ptLastMousePos; }
    SIZE GetClientSize() const;
    void NeedUpdate();
    void Invalidate();
    void Invalidate(RECT& rcItem);
    // Between these two the rectangles invalidated are gathered and handed to the window in one call when the
    // outermost batch ends: under Wine each InvalidateRect is a round trip to the wineserver, and a refresh of the
    // trading window changes dozens of controls. Nothing may run a message loop inside a batch.
    void BeginInvalidateBatch();
    void EndInvalidateBatch();

    static HINSTANCE GetInstance();
    static void SetInstance(HINSTANCE hInst);
    static CDuiString GetInstancePath();
    static HINSTANCE GetResourceInstance();
    static void SetResourceInstance(HINSTANCE hInst);
    static const CDuiString& GetResourcePath();
    static void SetResourcePath(LPCTSTR pStrPath);
    static void MessageLoop();
    static const std::vector<CPaintManagerUI*>& GetPaintManagers();

    // Window settings from the skin's Window element.
    SIZE GetInitSize() const { return m_szInitWindowSize; }
    void SetInitSize(int cx, int cy);
    RECT GetSizeBox() const { return m_rcSizeBox; }
    void SetSizeBox(RECT rcSizeBox) { m_rcSizeBox = rcSizeBox; }
    RECT GetCaptionRect() const { return m_rcCaption; }
    void SetCaptionRect(RECT rcCaption) { m_rcCaption = rcCaption; }
    SIZE GetRoundCorner() const { return m_szRoundCorner; }
    void SetRoundCorner(int cx, int cy);
    SIZE GetMinInfo() const { return m_szMinWindow; }
    void SetMinInfo(int cx, int cy) { m_szMinWindow = SIZE{cx, cy}; }
    SIZE GetMaxInfo() const { return m_szMaxWindow; }
    void SetMaxInfo(int cx, int cy) { m_szMaxWindow = SIZE{cx, cy}; }
    DWORD GetDefaultFontColor() const { return m_dwDefaultFontColor; }
    void SetDefaultFontColor(DWORD dwColor) { m_dwDefaultFontColor = dwColor; }
    DWORD GetDefaultDisabledColor() const { return m_dwDefaultDisabledColor; }
    void SetDefaultDisabledColor(DWORD dwColor) { m_dwDefaultDisabledColor = dwColor; }
    DWORD GetDefaultSelectedBkColor() const { return m_dwDefaultSelectedBkColor; }
    void SetDefaultSelectedBkColor(DWORD dwColor) { m_dwDefaultSelectedBkColor = dwColor; }

    // DPI: a percentage; lengths given at 100 % become value × percent ÷ 100.
    void SetDPIScale(int nPercent);
    int GetDPIScale() const { return m_nDPIScale; }
    bool IsUseDPIScale() const { return m_nDPIScale != 100; }
    int ScaleValue(int value) const;
    RECT ScaleRect(RECT rc) const;
    SIZE ScaleSize(SIZE sz) const;
    // The value of a "dpi_<name>" attribute after scaling, as the attribute <name> reads it.
    std::wstring ScaleAttributeValue(LPCTSTR pstrName, LPCTSTR pstrValue) const;

    // Popups of a control (a combo's drop-down) draw with the fonts, images and DPI of its window.
    void UseParentResource(CPaintManagerUI* pParentPM);
    CPaintManagerUI* GetParentResource() const { return m_pParentResourcePM; }

    HFONT AddFont(int id, LPCTSTR pStrFontName, int nSize, bool bBold, bool bUnderline, bool bItalic);
    void SetDefaultFont(LPCTSTR pStrFontName, int nSize, bool bBold, bool bUnderline, bool bItalic);
    HFONT GetFont(int id);
    const TFontInfo* GetFontInfo(int id);
    const TFontInfo* GetDefaultFontInfo();

    const TImageInfo* GetImageEx(LPCTSTR bitmap);
    void RemoveImage(LPCTSTR bitmap);

    void AddDefaultAttributeList(LPCTSTR pStrControlName, LPCTSTR pStrControlAttrList);
    LPCTSTR GetDefaultAttributeList(LPCTSTR pStrControlName) const;
    bool RemoveDefaultAttributeList(LPCTSTR pStrControlName);
    void RemoveAllDefaultAttributeList();

    bool AttachDialog(CControlUI* pControl);
    bool InitControls(CControlUI* pControl, CControlUI* pParent = nullptr);
    void ReapObjects(CControlUI* pControl);
    CControlUI* GetRoot() const { return m_pRoot; }

    bool AddOptionGroup(LPCTSTR pStrGroupName, CControlUI* pControl);
    const std::vector<CControlUI*>* GetOptionGroup(LPCTSTR pStrGroupName) const;
    void RemoveOptionGroup(LPCTSTR pStrGroupName, CControlUI* pControl);
    void RemoveAllOptionGroups();

    CControlUI* GetFocus() const { return m_pFocus; }
    void SetFocus(CControlUI* pControl);
    bool SetNextTabControl(bool bForward = true);
    CControlUI* GetHover() const { return m_pEventHover; }
    void SetCapture();
    void ReleaseCapture();
    bool IsCaptured() const { return m_bMouseCapture; }

    bool SetTimer(CControlUI* pControl, UINT nTimerID, UINT uElapse);
    bool KillTimer(CControlUI* pControl, UINT nTimerID);
    void KillTimer(CControlUI* pControl);
    void RemoveAllTimers();

    bool AddNotifier(INotifyUI* pControl);
    bool RemoveNotifier(INotifyUI* pControl);
    void SendNotify(TNotifyUI& Msg, bool bAsync = false);
    void SendNotify(CControlUI* pControl, LPCTSTR pstrMessage, WPARAM wParam = 0, LPARAM lParam = 0,
                    bool bAsync = false);

    bool AddMessageFilter(IMessageFilterUI* pFilter);
    bool RemoveMessageFilter(IMessageFilterUI* pFilter);
    bool AddPreMessageFilter(IMessageFilterUI* pFilter);
    bool RemovePreMessageFilter(IMessageFilterUI* pFilter);

    CControlUI* FindControl(POINT pt) const;
    CControlUI* FindControl(LPCTSTR pstrName) const;
    CControlUI* FindSubControlByPoint(CControlUI* pParent, POINT pt) const;
    CControlUI* FindSubControlByName(CControlUI* pParent, LPCTSTR pstrName) const;
    CControlUI* FindSubControlByClass(CControlUI* pParent, LPCTSTR pstrClass, int iIndex = 0) const;

    // The pre-translation of a queued message (pre-message filters, Tab) for the paint window that
    // is the message's window or its nearest ancestor; true when it was consumed. The library's own
    // loops (MessageLoop, CWindowWnd::ShowModal) call it; another loop may call it too.
    static bool TranslateMessage(const LPMSG pMsg);
    bool PreMessageHandler(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT& lRes);
    bool MessageHandler(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT& lRes);

    // Lays the tree out for the current client size now, instead of at the next paint.
    void UpdateLayout();

    // The window's tooltip: the control's tooltip text at a client point, shown at once; null until first shown.
    void ShowToolTip(CControlUI* pControl, POINT pt);
    void HideToolTip();
    HWND GetTooltipWindow() const { return m_hwndTooltip; }

private:
    void InvalidateWhole();
    struct TimerInfo {
        CControlUI* pSender;
        UINT nLocalID;
        UINT_PTR uWinTimer;
    };
    struct FontEntry {
        TFontInfo info;
        bool derived = false;
    };

    // Offers a message to a copy of the filters, since a filter may add or remove filters or end the manager:
    // those removed meanwhile are passed over and the round stops once alive is cleared. True when one handled it.
    static bool OfferToFilters(const std::vector<IMessageFilterUI*>& registered, const std::shared_ptr<bool>& alive,
                               UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT& lRes);
    void PaintTo(HDC hDC, const RECT& rcPaint);
    void PaintUpdateRegion(HDC hDC, const RECT& rcPaint, HRGN update);
    void FreePaintBuffer();
    void ProcessAsyncNotify();
    void DispatchNotify(TNotifyUI& msg);
    void SendEvent(CControlUI* pControl, int type, POINT pt, WPARAM wParam, LPARAM lParam);
    void SetHover(CControlUI* pControl, POINT pt, WPARAM wParam);
    bool CreateFontEntry(FontEntry& entry, LPCTSTR name, int size, bool bold, bool underline, bool italic);
    void RebuildScaledFonts();

    HWND m_hWndPaint = nullptr;
    HDC m_hDcPaint = nullptr;
    // The window's back buffer, kept from one paint to the next: a fresh one each time would cost new pages of
    // memory for every paint, and their page faults, in a window that repaints a label a second.
    HBITMAP m_hbmpPaintBuffer = nullptr;
    SIZE m_szPaintBuffer{};
    HWND m_hwndTooltip = nullptr;
    CControlUI* m_pTooltipControl = nullptr;
    CDuiString m_sTooltipText;
    CDuiString m_sName;
    CControlUI* m_pRoot = nullptr;
    CPaintManagerUI* m_pParentResourcePM = nullptr;
    CControlUI* m_pFocus = nullptr;
    CControlUI* m_pEventHover = nullptr;
    CControlUI* m_pEventClick = nullptr;
    CControlUI* m_pEventRClick = nullptr;
    bool m_bUpdateNeeded = false;
    // The whole client area has been invalidated since the last BeginPaint: invalidating any of it again changes
    // nothing, and under Wine each InvalidateRect is a round trip to the wineserver (a list's refresh makes dozens).
    bool m_bWholeInvalid = false;
    int m_nInvalidateBatch = 0;
    HRGN m_hrgnBatch = nullptr;
    bool m_bMouseTracking = false;
    bool m_bMouseCapture = false;
    bool m_bInLayout = false;
    POINT m_ptLastMousePos{-1, -1};
    SIZE m_szInitWindowSize{};
    RECT m_rcSizeBox{};
    RECT m_rcCaption{};
    SIZE m_szRoundCorner{};
    SIZE m_szMinWindow{};
    SIZE m_szMaxWindow{};
    DWORD m_dwDefaultFontColor = 0xFF000000;
    DWORD m_dwDefaultDisabledColor = 0xFFA7A6AA;
    DWORD m_dwDefaultSelectedBkColor = 0xFFBAE4FF;
    int m_nDPIScale = 100;
    UINT_PTR m_uNextTimerID = 0x7F000000;
    ULONG_PTR m_gdiplusToken = 0;
    // Cleared when the manager goes, so code running inside a notification can tell.
    std::shared_ptr<bool> m_alive;

    std::vector<INotifyUI*> m_notifiers;
    std::vector<IMessageFilterUI*> m_messageFilters;
    std::vector<IMessageFilterUI*> m_preMessageFilters;
    std::vector<TimerInfo> m_timers;
    std::deque<TNotifyUI> m_asyncNotify;
    std::map<std::wstring, std::vector<CControlUI*>> m_optionGroups;
    std::map<std::wstring, std::wstring> m_defaultAttributes;
    std::map<int, FontEntry> m_fonts;
    FontEntry m_defaultFont;
    FontEntry m_defaultFontScaled;
    std::map<std::wstring, std::unique_ptr<TImageInfo>> m_images;
};
