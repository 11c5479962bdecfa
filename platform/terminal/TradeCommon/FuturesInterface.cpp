#include "FuturesInterface.h"

#include <utility>

namespace FUTURES {

FuturesInterface* FuturesInterface::GetInstance() {
    static FuturesInterface instance;
    return &instance;
}

int FuturesInterface::Request_FT20001(int source, const MoxWtxdReq_FT20001& request) {
    return m_orderSender ? m_orderSender(source, request) : -1;
}

void FuturesInterface::SetOrderSender(OrderSender sender) {
    m_orderSender = std::move(sender);
}

} // namespace FUTURES
