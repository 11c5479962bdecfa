#pragma once

#include "MoxCCHZCXRes_FT30014.h"
#include "QuoteStockInfo.h"

#include <string>
#include <vector>

namespace FUTURES {

// Where an order of this session stands, from its latest order return or from the front's refusal of its insert.
struct SessionOrderState {
    bool finished = false; // all traded, cancelled or refused: nothing more of it will trade
    int volume = 0;        // lots the order asked for
    int traded = 0;
    std::string statusMsg; // GBK: the exchange's status text, or the front's reason for refusing the insert
};

// The program's CTP session as the trade library's services reach it: the program implements it and installs it
// with FuturesInterface::SetSession. Every call comes on the UI thread. A query only starts: the program hands
// the answer to FuturesInterface::OnSessionAnswer once it is in. Codes are GBK; an instrument id is a CTP code,
// a code one of the contract dictionary.
class IFuturesSession {
public:
    virtual void QueryOrders() = 0;
    virtual void QueryTrades() = 0;
    virtual void QueryTradingAccount() = 0;
    virtual void QueryPositions() = 0;
    virtual void QueryMarginRate(const std::string& instrumentId) = 0;
    // The long margin ratio by money; false when the session holds no rate of the instrument.
    virtual bool GetMarginRatio(const std::string& instrumentId, double& ratio) = 0;
    virtual std::vector<MoxCCHZCXRes_FT30014> GetPositions() = 0;
    // The index of the server pair the session trades on.
    virtual int GetServerIndex() = 0;
    // The latest quote of a dictionary code; false when the session has none.
    virtual bool GetQuote(const std::string& code, QuoteStockInfo& out) = 0;
    // Whether the session is logged in and may send orders; the user it is logged in as, or logs in as (GBK).
    virtual bool IsReady() = 0;
    virtual std::string GetUserId() = 0;
    // Orders of the close-and-reverse service: close (part of) the position of a direction ('2' long, '3' short),
    // answering the OrderRefs of the orders that went out, or open one in that direction, answering its OrderRef
    // (0 when it could not go out), at a limit price.
    virtual std::vector<int> ClosePosition(const std::string& instrumentId, char posiDirection, double price,
                                           int volume) = 0;
    virtual int OpenPosition(const std::string& instrumentId, char posiDirection, double price, int volume) = 0;
    // The state of this run's order of the instrument with the OrderRef; false while neither a return of it nor a
    // refusal of its insert has come.
    virtual bool GetOrderState(int orderRef, const std::string& instrumentId, SessionOrderState& out) = 0;

protected:
    ~IFuturesSession() = default;
};

} // namespace FUTURES
