#pragma once

#include "tagTradeMsgInfo.h"

#include <windows.h>

#include <deque>

// The trade library's notice of a refused order or cancel: a small window at the bottom right of the screen that
// shows the notice's title, instrument, reason and time without taking the focus or blocking the trader, and goes
// after some seconds or at a click. Newer notices stack on top of older ones still shown. UI thread only.
class TradeNoticePopup {
public:
    static TradeNoticePopup* GetInstance();

    // The notice kinds the trader must see: an order or a cancel the front or the exchange refused.
    static bool MustShow(const tagTradeMsgInfo& notice);
    void Show(const tagTradeMsgInfo& notice);
    HWND GetHWND() const { return m_hWnd; }

    static constexpr UINT kShownMilliseconds = 8000;
    static constexpr size_t kMaxShown = 3;

private:
    TradeNoticePopup() = default;
    bool Create();
    void Layout();
    void Paint(HDC dc);
    void Close();
    static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

    HWND m_hWnd = nullptr;
    HFONT m_hTitleFont = nullptr;
    HFONT m_hTextFont = nullptr;
    std::deque<tagTradeMsgInfo> m_shown;
};
