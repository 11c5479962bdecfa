#pragma once

#include "CtpRecords.h"
#include "Replies.h"
#include "SessionIdentity.h"

#include <functional>
#include <vector>

namespace frontsim {

class Broker;

// The trading front's answers to the queries, each ending with bIsLast on its last call; a query that finds nothing
// is answered by one call without a record. The caller holds the broker's lock.
class QueryService {
public:
    explicit QueryService(Broker& broker) : m_broker(broker) {}

    void Investor(const SessionIdentity& s, const CThostFtdcQryInvestorField& q, int requestId, Replies& out);
    void TradingAccount(const SessionIdentity& s, const CThostFtdcQryTradingAccountField& q, int requestId,
                        Replies& out);
    void Positions(const SessionIdentity& s, const CThostFtdcQryInvestorPositionField& q, int requestId, Replies& out);
    void Orders(const SessionIdentity& s, const CThostFtdcQryOrderField& q, int requestId, Replies& out);
    void Trades(const SessionIdentity& s, const CThostFtdcQryTradeField& q, int requestId, Replies& out);
    void MarginRates(const SessionIdentity& s, const CThostFtdcQryInstrumentMarginRateField& q, int requestId,
                     Replies& out);
    void CommissionRates(const SessionIdentity& s, const CThostFtdcQryInstrumentCommissionRateField& q, int requestId,
                         Replies& out);
    void OptionTradeCost(const SessionIdentity& s, const CThostFtdcQryOptionInstrTradeCostField& q, int requestId,
                         Replies& out);
    void Instruments(const CThostFtdcQryInstrumentField& q, int requestId, Replies& out);
    void DepthMarketData(const CThostFtdcQryDepthMarketDataField& q, int requestId, Replies& out);
    void Exchanges(const CThostFtdcQryExchangeField& q, int requestId, Replies& out);
    void SettlementInfo(const SessionIdentity& s, const CThostFtdcQrySettlementInfoField& q, int requestId,
                        Replies& out);
    void SettlementConfirmState(const SessionIdentity& s, const CThostFtdcQrySettlementInfoConfirmField& q,
                                int requestId, Replies& out);
    void ConfirmSettlement(const SessionIdentity& s, const CThostFtdcSettlementInfoConfirmField& confirm, int requestId,
                           Replies& out);

    // The private flow of the day again, for a session that asked for it from the start: every order in its
    // latest state, then every trade. Streamed, as the day's orders and trades are: there may be any number of them.
    void ReplayPrivateFlow(const SessionIdentity& s, Replies& out);

private:
    // False after answering with the error, when the request names another broker or investor.
    template <class Record>
    bool Admit(const SessionIdentity& s, const char* brokerId, const char* investorId, ctp::wire::MessageKind kind,
               int requestId, Replies& out);
    // The answer of the records next walks to (it fills the next one and answers true, or false at the end), made as
    // the peer takes them; next runs under the broker's lock.
    template <class Record>
    void Stream(ctp::wire::MessageKind kind, int requestId, Replies& out, std::function<bool(Record&)> next);
    template <class Record>
    static void AnswerAll(ctp::wire::MessageKind kind, const std::vector<Record>& records, int requestId, Replies& out);

    Broker& m_broker;
};

} // namespace frontsim
