#pragma once

#include "IFuturesSession.h"

#include "RspInfo.h"

class CCtpTradeDataMgr;

// The session as the terminal's trade library reaches it: while the link lives, the library's futures service and
// quote centre ask the manager, and the manager's answers to their queries go on to the library's callbacks.
// UI thread only; the manager must outlive the link.
class CFuturesSessionLink final : public FUTURES::IFuturesSession {
public:
    explicit CFuturesSessionLink(CCtpTradeDataMgr& manager);
    ~CFuturesSessionLink();
    CFuturesSessionLink(const CFuturesSessionLink&) = delete;
    CFuturesSessionLink& operator=(const CFuturesSessionLink&) = delete;

    void QueryOrders() override;
    void QueryTrades() override;
    void QueryTradingAccount() override;
    void QueryPositions() override;
    void QueryMarginRate(const std::string& instrumentId) override;
    bool GetMarginRatio(const std::string& instrumentId, double& ratio) override;
    std::vector<FUTURES::MoxCCHZCXRes_FT30014> GetPositions() override;
    int GetServerIndex() override;
    bool GetQuote(const std::string& code, QuoteStockInfo& out) override;
    bool IsReady() override;
    std::string GetUserId() override;
    std::vector<int> ClosePosition(const std::string& instrumentId, char posiDirection, double price,
                                   int volume) override;
    int OpenPosition(const std::string& instrumentId, char posiDirection, double price, int volume) override;
    bool GetOrderState(int orderRef, const std::string& instrumentId, FUTURES::SessionOrderState& out) override;

private:
    void OnAnswer(const RspInfo& answer);

    CCtpTradeDataMgr& m_manager;
};
