#pragma once

#include "MoxCCHZCXRes_FT30014.h"

#include <windows.h>

#include <string>
#include <vector>

namespace FUTURES {

// A conditional order of the terminal's conditional-order service. Texts are GBK.
struct ConditionOrderRecord {
    int kind = 0;  // 5: a stop-loss/take-profit order linked to a working order
    int state = 0; // 0 and 1 waiting, 2, 5 and 7 ended, as the service counts them
    int marker = 0;
    std::string instrument;     // CTP code
    std::string linkedOrderKey; // kind 5: user, exchange, trader and local order id of the working order, by "_"
};

// The terminal's conditional-order service: its orders as its server last reported them, and where the next
// order comes from. UI thread only.
class ConditionInterface {
public:
    static ConditionInterface* GetInstance();

    // The service's server answered with its orders.
    void SetConditionOrders(std::vector<ConditionOrderRecord> orders) { m_orders = std::move(orders); }
    const std::vector<ConditionOrderRecord>& GetConditionOrders() const { return m_orders; }

    // The terminal's TradeSourceDefine of the next conditional order (201 .. 206).
    void SetTradeSource(int source) { m_nTradeSource = source; }
    int GetTradeSource() const { return m_nTradeSource; }

    // The panels of a new conditional order and of a stop-loss/take-profit order for a contract (GBK; empty: the
    // user picks one). The terminal's panels are not part of this terminal: the service keeps the last request.
    struct PanelRequest {
        int kind = 0; // 1 conditional order, 2 stop-loss/take-profit
        std::string instrument;
        int tradeSource = 0;
        bool hasPosition = false;
        FUTURES::MoxCCHZCXRes_FT30014 position;
    };
    void OpenConditionOrderPanel(const std::string& instrument, const std::string& text, double price, int a, int b,
                                 bool c, bool d, HWND owner);
    void OpenLossProfitOrderPanel(const std::string& instrument, const std::string& text, double price, int showType,
                                  const MoxCCHZCXRes_FT30014* position, int a, bool c, bool d, HWND owner);
    const PanelRequest& GetLastPanelRequest() const { return m_lastPanel; }

private:
    std::vector<ConditionOrderRecord> m_orders;
    PanelRequest m_lastPanel;
    int m_nTradeSource = 0;
};

} // namespace FUTURES
