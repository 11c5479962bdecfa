#pragma once

#include "MoxWtxdReq_FT20001.h"

#include <functional>

namespace FUTURES {

// The trade library's requests. Its orders are carried out by whoever the program installs as the order sender;
// without one nothing goes out.
class FuturesInterface {
public:
    using OrderSender = std::function<int(int source, const MoxWtxdReq_FT20001& request)>;

    static FuturesInterface* GetInstance();

    // The sender's request number, or -1 when no sender is installed.
    int Request_FT20001(int source, const MoxWtxdReq_FT20001& request);
    // An empty sender removes the one installed.
    void SetOrderSender(OrderSender sender);

private:
    OrderSender m_orderSender;
};

} // namespace FUTURES
