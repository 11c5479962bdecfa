#pragma once

#include "CTraderApi.h"
#include "CTraderSpi.h"

#include <atomic>
#include <string>

// Counts the answers of the current order query; the order-query sender starts it again at 0.
extern std::atomic<int> g_nOrderQuerySeq;

// The callbacks of one trader connection, and the requests the query queue hands to it. The handler does not own
// the traced interface it sends through.
class CTradeHandler final : public CTraderSpi {
public:
    CTradeHandler(std::string productInfo, CTraderApi* pApi);

    CTraderApi* GetApi() const { return m_pApi; }

    // Each fills its query from the login identity, sends it with the next request id and answers the library's
    // result (0 when the request went out).
    int SendQryTrade();
    int SendQryInvestor();
    int SendQryTransferBank();
    int SendQryAccountregister();

private:
    std::string m_strProductInfo; // goes into every UserProductInfo
    CTraderApi* m_pApi;
};
