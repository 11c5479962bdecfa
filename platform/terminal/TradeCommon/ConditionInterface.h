#pragma once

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

private:
    std::vector<ConditionOrderRecord> m_orders;
    int m_nTradeSource = 0;
};

} // namespace FUTURES
