#include "QuoteCenter.h"

#include "FuturesInterface.h"

QuoteCenter* QuoteCenter::GetInstance() {
    static QuoteCenter instance;
    return &instance;
}

bool QuoteCenter::GetStock(const MarketCode& code, QuoteStockInfo& out) const {
    FUTURES::IFuturesSession* session = FUTURES::FuturesInterface::GetInstance()->GetSession();
    if (session == nullptr || code.szCode[0] == '\0' || !session->GetQuote(code.szCode, out)) {
        return false;
    }
    out.code = code;
    return true;
}
