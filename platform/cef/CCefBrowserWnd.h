#pragma once

#include "CCefBrowserInterface.h"
#include "CCefPageStyle.h"
#include "CCefTextView.h"
#include "afxwin.h"

#include <set>
#include <string>

// The browser window of the settlement page. There is no browser engine: the window loads the page from its
// file:/// address only to learn the page's title and style, and carries out the page functions the program calls
// - SetText('...'), SetFont('family'), ChangeStyle(n) - by showing the text, read-only, selectable and scrollable,
// in a monospaced font in the page's colours. No other script is run.
class CCefBrowserWnd : public CWnd {
public:
    CCefBrowserWnd() = default;
    ~CCefBrowserWnd() override;

    // Creates the window as a child of hParent at rect; bVisible false leaves it hidden until the owner shows it.
    // pHandler gets the callbacks; the page loads after Create returns, as with a real browser.
    BOOL Create(CCefBrowserInterface* pHandler, HWND hParent, LPCWSTR lpszUrl, const RECT& rect, bool bVisible);
    // Carries out the page-function calls of the script (see CCefScriptParser); anything else is ignored.
    void ExecuteJavaScript(LPCWSTR lpszCode);
    // Key codes (27, 13, ...) that the page passes to the handler's OnBrowserKey instead of handling them itself.
    void AddBrowserSysMsg(UINT nKey);
    // With true the page's fonts, brushes and style go with the window; otherwise with the object.
    void SetAutoReleaseRecource(bool bAutoRelease) { m_bAutoRelease = bAutoRelease; }

    // What the page shows: the last SetText argument, as given.
    const std::wstring& GetPageText() const { return m_text; }
    const std::wstring& GetUrl() const { return m_url; }
    const std::wstring& GetTitle() const { return m_title; }
    bool IsPageLoaded() const { return m_bLoaded; }
    int GetStyleIndex() const { return m_styleIndex; }
    COLORREF GetBackgroundColor() const { return m_background; }
    COLORREF GetTextColor() const { return m_foreground; }
    // The face the text is drawn in, after the fall-back to a monospaced one.
    const std::wstring& GetFontFace() const { return m_fontFace; }
    // The font the page draws its text in with this face, so a caller measuring a face measures the very font the
    // page then uses (GDI realizes each distinct request anew).
    static LOGFONTW TextFont(const wchar_t* face, int pixels);
    CCefTextView& GetTextView() { return m_view; }

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    afx_msg LRESULT OnLoadPage(WPARAM wParam, LPARAM lParam);
    void PostNcDestroy() override;

    DECLARE_MESSAGE_MAP()

private:
    void LoadPage();
    void ApplyStyle();
    void ApplyTextRect();
    void FitHorizontalBar();
    void SetText(const std::wstring& text);
    void ReleaseResources();
    bool ForwardKey(UINT nKey);

    CCefBrowserInterface* m_pHandler = nullptr;
    CCefTextView m_view;
    CCefPageStyle m_page;
    CFont m_font;
    CBrush m_backgroundBrush;
    std::set<UINT> m_forwardedKeys;
    std::wstring m_url;
    std::wstring m_title;
    std::wstring m_text;
    std::wstring m_requestedFont; // from SetFont; wins over the page's own families
    std::wstring m_fontFace;
    int m_styleIndex = 0;
    COLORREF m_background = RGB(255, 255, 255);
    COLORREF m_foreground = RGB(0, 0, 0);
    RECT m_padding = {8, 0, 8, 0}; // the page's padding around the text
    bool m_bLoaded = false;
    bool m_bAutoRelease = false;
    bool m_bFittingBar = false;
};
