#pragma once

#include "MarketCode.h"

#include "CStringT.h"

// The terminal's page styles. This terminal runs the trading client on its own: it never shows its trade style
// (the firm-trading page) nor its quote and chart pages, so it keeps what it was last asked to show, for the page
// that opens next. UI thread only.
class StyleManager {
public:
    struct Event {
        CString name;
        CString params;
        CString extra;
    };

    static StyleManager* GetInstance();

    bool IsCurrentStyleTradeStyle() const { return false; }

    // Where the quote page goes back to.
    void SetBack2MainPage(bool back) { m_bBackToMain = back; }
    void SetBack2FirmTradePage(bool back) { m_bBackToFirmTrade = back; }
    bool IsBack2MainPage() const { return m_bBackToMain; }
    bool IsBack2FirmTradePage() const { return m_bBackToFirmTrade; }

    // The own-list quote page: its command and the parameter text of the page to show.
    void SetLastToOwnListPageCommand(const CString& command) { m_ownListCommand = command; }
    void SwitchToLastToOwnBriefListPageStyle(const CString& params) { m_ownListParams = params; }
    const CString& GetOwnListParams() const { return m_ownListParams; }

    // The chart page of a contract.
    void SwitchToKLinePage(const MarketCode& code) { m_kLineCode = code; }
    const MarketCode& GetKLineCode() const { return m_kLineCode; }

    // An event for the terminal's pages; the latest is kept.
    void PostEvent(const CString& name, const CString& params, const CString& extra) {
        m_lastEvent = {name, params, extra};
    }
    const Event& GetLastEvent() const { return m_lastEvent; }

private:
    bool m_bBackToMain = false;
    bool m_bBackToFirmTrade = false;
    CString m_ownListCommand;
    CString m_ownListParams;
    MarketCode m_kLineCode;
    Event m_lastEvent;
};
