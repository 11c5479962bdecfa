#include "QueryService.h"

#include "Broker.h"
#include "CtpCodes.h"
#include "CtpErrors.h"
#include "GbkText.h"
#include "SettlementStatement.h"
#include "TradingCalendar.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace frontsim {

using ctp::wire::MessageKind;

namespace {

constexpr std::size_t kContentBytes = sizeof(CThostFtdcSettlementInfoField::Content) - 1;

bool Matches(std::string_view filter, std::string_view value) {
    return filter.empty() || filter == value;
}

// The instrument and exchange filters that most queries carry; an empty filter takes every contract.
template <class Query> bool MatchesContract(const Query& q, const Contract& c) {
    return Matches(FieldText(q.InstrumentID), c.instrumentId) && Matches(FieldText(q.ExchangeID), c.exchangeId);
}

// Times "HH:MM:SS" compare as text.
bool InTimeRange(std::string_view time, std::string_view start, std::string_view end) {
    return (start.empty() || time >= start) && (end.empty() || time <= end);
}

bool OrderMatches(const CThostFtdcQryOrderField& q, const CThostFtdcOrderField& r) {
    return Matches(FieldText(q.InstrumentID), FieldText(r.InstrumentID)) &&
           Matches(FieldText(q.ExchangeID), FieldText(r.ExchangeID)) &&
           Matches(FieldText(q.OrderSysID), FieldText(r.OrderSysID)) &&
           InTimeRange(FieldText(r.InsertTime), FieldText(q.InsertTimeStart), FieldText(q.InsertTimeEnd));
}

bool TradeMatches(const CThostFtdcQryTradeField& q, const CThostFtdcTradeField& t) {
    return Matches(FieldText(q.InstrumentID), FieldText(t.InstrumentID)) &&
           Matches(FieldText(q.ExchangeID), FieldText(t.ExchangeID)) &&
           Matches(FieldText(q.TradeID), FieldText(t.TradeID)) &&
           InTimeRange(FieldText(t.TradeTime), FieldText(q.TradeTimeStart), FieldText(q.TradeTimeEnd));
}

} // namespace

template <class Record>
void QueryService::Stream(MessageKind kind, int requestId, Replies& out, std::function<bool(Record&)> next) {
    // One record is held back, so that the one before it knows whether it is the last.
    struct Held {
        bool started = false;
        Record record = {};
    };
    out.Stream(
        std::make_shared<SteppedAnswer>(m_broker.Mutex(), [kind, requestId, next = std::move(next),
                                                           held = Held{}](ctp::wire::FrameWriter& frames) mutable {
            if (!held.started) {
                held.started = true;
                if (!next(held.record)) {
                    frames.Append<Record>(kind, nullptr, requestId, true);
                    return true;
                }
            }
            Record following = {};
            const bool more = next(following);
            frames.Append(kind, &held.record, requestId, !more);
            held.record = following;
            return !more;
        }));
}

template <class Record>
bool QueryService::Admit(const SessionIdentity& s, const char* brokerId, const char* investorId, MessageKind kind,
                         int requestId, Replies& out) {
    const std::string_view broker(brokerId);
    const std::string_view investor(investorId);
    if ((broker.empty() || broker == s.brokerId) && (investor.empty() || investor == s.investorId)) {
        return true;
    }
    const CThostFtdcRspInfoField info = CtpErrors::RspInfo(ctp_error::kInconsistentSession);
    out.Answer<Record>(kind, nullptr, requestId, true, &info);
    return false;
}

template <class Record>
void QueryService::AnswerAll(MessageKind kind, const std::vector<Record>& records, int requestId, Replies& out) {
    if (records.empty()) {
        out.Answer<Record>(kind, nullptr, requestId, true);
        return;
    }
    for (std::size_t i = 0; i < records.size(); ++i) {
        out.Answer(kind, &records[i], requestId, i + 1 == records.size());
    }
}

void QueryService::Investor(const SessionIdentity& s, const CThostFtdcQryInvestorField& q, int requestId,
                            Replies& out) {
    constexpr auto kind = MessageKind::TdOnRspQryInvestor;
    if (!Admit<CThostFtdcInvestorField>(s, q.BrokerID, q.InvestorID, kind, requestId, out)) {
        return;
    }
    const Account* account = m_broker.Accounts().Find(s.investorId);
    const CThostFtdcInvestorField record = account->ToInvestor(s.brokerId);
    out.Answer(kind, &record, requestId, true);
}

void QueryService::TradingAccount(const SessionIdentity& s, const CThostFtdcQryTradingAccountField& q, int requestId,
                                  Replies& out) {
    constexpr auto kind = MessageKind::TdOnRspQryTradingAccount;
    if (!Admit<CThostFtdcTradingAccountField>(s, q.BrokerID, q.InvestorID, kind, requestId, out)) {
        return;
    }
    std::vector<CThostFtdcTradingAccountField> records;
    if (Matches(FieldText(q.CurrencyID), "CNY")) {
        records.push_back(m_broker.Accounts()
                              .Find(s.investorId)
                              ->ToRecord(s.brokerId, m_broker.TradingDay(), m_broker.Quotes(), m_broker.Margins()));
    }
    AnswerAll(kind, records, requestId, out);
}

void QueryService::Positions(const SessionIdentity& s, const CThostFtdcQryInvestorPositionField& q, int requestId,
                             Replies& out) {
    constexpr auto kind = MessageKind::TdOnRspQryInvestorPosition;
    if (!Admit<CThostFtdcInvestorPositionField>(s, q.BrokerID, q.InvestorID, kind, requestId, out)) {
        return;
    }
    std::vector<CThostFtdcInvestorPositionField> records;
    const Account* account = m_broker.Accounts().Find(s.investorId);
    for (const auto& [key, leg] : account->positions.Legs()) {
        const Contract& c = leg.GetContract();
        const InstrumentQuote* quote = m_broker.Quotes().Find(c.instrumentId);
        if (!quote || !MatchesContract(q, c)) {
            continue;
        }
        for (CThostFtdcInvestorPositionField& record : leg.ToRecords(m_broker.Margins(), *quote)) {
            CopyText(record.BrokerID, s.brokerId);
            CopyText(record.InvestorID, s.investorId);
            CopyText(record.TradingDay, m_broker.TradingDay());
            records.push_back(record);
        }
    }
    AnswerAll(kind, records, requestId, out);
}

void QueryService::Orders(const SessionIdentity& s, const CThostFtdcQryOrderField& q, int requestId, Replies& out) {
    constexpr auto kind = MessageKind::TdOnRspQryOrder;
    if (!Admit<CThostFtdcOrderField>(s, q.BrokerID, q.InvestorID, kind, requestId, out)) {
        return;
    }
    const std::deque<OrderEntry>& orders = m_broker.Orders().All();
    std::size_t index = 0;
    const std::size_t end = orders.size();
    Stream<CThostFtdcOrderField>(
        kind, requestId, out, [&orders, investor = s.investorId, q, index, end](auto& r) mutable {
            for (; index < std::min(end, orders.size()); ++index) {
                if (orders[index].investorId == investor && OrderMatches(q, orders[index].record)) {
                    r = orders[index++].record;
                    return true;
                }
            }
            return false;
        });
}

void QueryService::Trades(const SessionIdentity& s, const CThostFtdcQryTradeField& q, int requestId, Replies& out) {
    constexpr auto kind = MessageKind::TdOnRspQryTrade;
    if (!Admit<CThostFtdcTradeField>(s, q.BrokerID, q.InvestorID, kind, requestId, out)) {
        return;
    }
    const std::vector<CThostFtdcTradeField>& trades = m_broker.Trades();
    std::size_t index = 0;
    const std::size_t end = trades.size();
    Stream<CThostFtdcTradeField>(
        kind, requestId, out, [&trades, investor = s.investorId, q, index, end](auto& r) mutable {
            for (; index < std::min(end, trades.size()); ++index) {
                if (FieldText(trades[index].InvestorID) == investor && TradeMatches(q, trades[index])) {
                    r = trades[index++];
                    return true;
                }
            }
            return false;
        });
}

void QueryService::MarginRates(const SessionIdentity& s, const CThostFtdcQryInstrumentMarginRateField& q, int requestId,
                               Replies& out) {
    constexpr auto kind = MessageKind::TdOnRspQryInstrumentMarginRate;
    if (!Admit<CThostFtdcInstrumentMarginRateField>(s, q.BrokerID, q.InvestorID, kind, requestId, out)) {
        return;
    }
    std::vector<CThostFtdcInstrumentMarginRateField> records;
    for (const Contract& c : m_broker.Contracts().All()) {
        if (!MatchesContract(q, c)) {
            continue;
        }
        CThostFtdcInstrumentMarginRateField r = {};
        r.InvestorRange = THOST_FTDC_IR_All;
        CopyText(r.BrokerID, s.brokerId);
        CopyText(r.InvestorID, s.investorId);
        r.HedgeFlag = q.HedgeFlag ? q.HedgeFlag : THOST_FTDC_HF_Speculation;
        r.LongMarginRatioByMoney = c.longMarginRatio;
        r.ShortMarginRatioByMoney = c.shortMarginRatio;
        CopyText(r.ExchangeID, c.exchangeId);
        CopyText(r.InstrumentID, c.instrumentId);
        records.push_back(r);
    }
    AnswerAll(kind, records, requestId, out);
}

void QueryService::CommissionRates(const SessionIdentity& s, const CThostFtdcQryInstrumentCommissionRateField& q,
                                   int requestId, Replies& out) {
    constexpr auto kind = MessageKind::TdOnRspQryInstrumentCommissionRate;
    if (!Admit<CThostFtdcInstrumentCommissionRateField>(s, q.BrokerID, q.InvestorID, kind, requestId, out)) {
        return;
    }
    std::vector<CThostFtdcInstrumentCommissionRateField> records;
    for (const Contract& c : m_broker.Contracts().All()) {
        if (!MatchesContract(q, c)) {
            continue;
        }
        CThostFtdcInstrumentCommissionRateField r = {};
        r.InvestorRange = THOST_FTDC_IR_All;
        CopyText(r.BrokerID, s.brokerId);
        CopyText(r.InvestorID, s.investorId);
        (c.commissionByVolume ? r.OpenRatioByVolume : r.OpenRatioByMoney) = c.openCommission;
        (c.commissionByVolume ? r.CloseRatioByVolume : r.CloseRatioByMoney) = c.closeCommission;
        (c.commissionByVolume ? r.CloseTodayRatioByVolume : r.CloseTodayRatioByMoney) = c.closeTodayCommission;
        CopyText(r.ExchangeID, c.exchangeId);
        r.BizType = THOST_FTDC_BZTP_Future;
        CopyText(r.InstrumentID, c.instrumentId);
        records.push_back(r);
    }
    AnswerAll(kind, records, requestId, out);
}

void QueryService::OptionTradeCost(const SessionIdentity& s, const CThostFtdcQryOptionInstrTradeCostField& q,
                                   int requestId, Replies& out) {
    constexpr auto kind = MessageKind::TdOnRspQryOptionInstrTradeCost;
    if (!Admit<CThostFtdcOptionInstrTradeCostField>(s, q.BrokerID, q.InvestorID, kind, requestId, out)) {
        return;
    }
    std::vector<CThostFtdcOptionInstrTradeCostField> records;
    const Contract* c = m_broker.Contracts().Find(FieldText(q.InstrumentID));
    if (c && c->IsOption()) {
        CThostFtdcOptionInstrTradeCostField r = m_broker.Margins().OptionTradeCost(*c, q.InputPrice, q.UnderlyingPrice);
        CopyText(r.BrokerID, s.brokerId);
        CopyText(r.InvestorID, s.investorId);
        r.HedgeFlag = q.HedgeFlag ? q.HedgeFlag : THOST_FTDC_HF_Speculation;
        records.push_back(r);
    }
    AnswerAll(kind, records, requestId, out);
}

void QueryService::Instruments(const CThostFtdcQryInstrumentField& q, int requestId, Replies& out) {
    std::vector<CThostFtdcInstrumentField> records;
    for (const Contract& c : m_broker.Contracts().All()) {
        if (MatchesContract(q, c) && Matches(FieldText(q.ProductID), c.productId)) {
            records.push_back(c.ToInstrument());
        }
    }
    AnswerAll(MessageKind::TdOnRspQryInstrument, records, requestId, out);
}

void QueryService::DepthMarketData(const CThostFtdcQryDepthMarketDataField& q, int requestId, Replies& out) {
    std::vector<CThostFtdcDepthMarketDataField> records;
    for (const InstrumentQuote& quote : m_broker.Quotes().All()) {
        if (MatchesContract(q, *quote.contract)) {
            records.push_back(m_broker.Quotes().Snapshot(quote, m_broker.TradingDay()));
        }
    }
    AnswerAll(MessageKind::TdOnRspQryDepthMarketData, records, requestId, out);
}

void QueryService::Exchanges(const CThostFtdcQryExchangeField& q, int requestId, Replies& out) {
    static constexpr const char* kExchanges[][2] = {
        {"CFFEX", "中国金融期货交易所"}, {"CZCE", "郑州商品交易所"},      {"DCE", "大连商品交易所"},
        {"GFEX", "广州期货交易所"},      {"INE", "上海国际能源交易中心"}, {"SHFE", "上海期货交易所"},
    };
    std::vector<CThostFtdcExchangeField> records;
    for (const auto& [id, name] : kExchanges) {
        if (Matches(FieldText(q.ExchangeID), id)) {
            CThostFtdcExchangeField r = {};
            CopyText(r.ExchangeID, id);
            CopyText(r.ExchangeName, Utf8ToGbk(name));
            r.ExchangeProperty = '0';
            records.push_back(r);
        }
    }
    AnswerAll(MessageKind::TdOnRspQryExchange, records, requestId, out);
}

void QueryService::SettlementInfo(const SessionIdentity& s, const CThostFtdcQrySettlementInfoField& q, int requestId,
                                  Replies& out) {
    constexpr auto kind = MessageKind::TdOnRspQrySettlementInfo;
    if (!Admit<CThostFtdcSettlementInfoField>(s, q.BrokerID, q.InvestorID, kind, requestId, out)) {
        return;
    }
    std::vector<CThostFtdcSettlementInfoField> records;
    if (const Statement* statement = m_broker.FindStatement(s.investorId, std::string(FieldText(q.TradingDay)))) {
        int sequence = 0;
        for (const std::string& piece : SettlementStatement::Split(statement->text, kContentBytes)) {
            CThostFtdcSettlementInfoField r = {};
            CopyText(r.TradingDay, statement->tradingDay);
            r.SettlementID = 1;
            CopyText(r.BrokerID, s.brokerId);
            CopyText(r.InvestorID, s.investorId);
            r.SequenceNo = ++sequence;
            CopyText(r.Content, piece);
            CopyText(r.AccountID, s.investorId);
            CopyText(r.CurrencyID, "CNY");
            records.push_back(r);
        }
    }
    AnswerAll(kind, records, requestId, out);
}

void QueryService::SettlementConfirmState(const SessionIdentity& s, const CThostFtdcQrySettlementInfoConfirmField& q,
                                          int requestId, Replies& out) {
    constexpr auto kind = MessageKind::TdOnRspQrySettlementInfoConfirm;
    if (!Admit<CThostFtdcSettlementInfoConfirmField>(s, q.BrokerID, q.InvestorID, kind, requestId, out)) {
        return;
    }
    std::vector<CThostFtdcSettlementInfoConfirmField> records;
    const Account* account = m_broker.Accounts().Find(s.investorId);
    if (account->confirmedDay == m_broker.TradingDay()) {
        CThostFtdcSettlementInfoConfirmField r = {};
        CopyText(r.BrokerID, s.brokerId);
        CopyText(r.InvestorID, s.investorId);
        CopyText(r.ConfirmDate, account->confirmedDay);
        CopyText(r.ConfirmTime, account->confirmTime);
        r.SettlementID = 1;
        CopyText(r.AccountID, s.investorId);
        CopyText(r.CurrencyID, "CNY");
        records.push_back(r);
    }
    AnswerAll(kind, records, requestId, out);
}

void QueryService::ConfirmSettlement(const SessionIdentity& s, const CThostFtdcSettlementInfoConfirmField& confirm,
                                     int requestId, Replies& out) {
    constexpr auto kind = MessageKind::TdOnRspSettlementInfoConfirm;
    const std::string_view broker = FieldText(confirm.BrokerID);
    const std::string_view investor = FieldText(confirm.InvestorID);
    if (broker != s.brokerId || investor != s.investorId) {
        const CThostFtdcRspInfoField info = CtpErrors::RspInfo(ctp_error::kInconsistentSession);
        out.Answer(kind, &confirm, requestId, true, &info);
        return;
    }
    Account* account = m_broker.Accounts().Find(s.investorId);
    if (account->confirmedDay != m_broker.TradingDay()) {
        if (!m_broker.StateKept()) {
            const CThostFtdcRspInfoField info = CtpErrors::RspInfo(ctp_error::kNotSynchronized);
            out.Answer(kind, &confirm, requestId, true, &info);
            return;
        }
        account->confirmedDay = m_broker.TradingDay();
        account->confirmTime = TradingCalendar::TimeOfDay();
        m_broker.MarkDirty(s.investorId);
    }
    CThostFtdcSettlementInfoConfirmField r = {};
    CopyText(r.BrokerID, s.brokerId);
    CopyText(r.InvestorID, s.investorId);
    CopyText(r.ConfirmDate, account->confirmedDay);
    CopyText(r.ConfirmTime, account->confirmTime);
    r.SettlementID = 1;
    CopyText(r.AccountID, s.investorId);
    CopyText(r.CurrencyID, "CNY");
    const CThostFtdcRspInfoField info = CtpErrors::RspInfo(ctp_error::kNone);
    out.Answer(kind, &r, requestId, true, &info);
}

void QueryService::ReplayPrivateFlow(const SessionIdentity& s, Replies& out) {
    const std::deque<OrderEntry>& orders = m_broker.Orders().All();
    const std::vector<CThostFtdcTradeField>& trades = m_broker.Trades();
    // What comes after the login reaches the session as returns: the replay ends where the day stood at the login.
    std::size_t order = 0;
    std::size_t trade = 0;
    const std::size_t orderEnd = orders.size();
    const std::size_t tradeEnd = trades.size();
    out.Stream(
        std::make_shared<SteppedAnswer>(m_broker.Mutex(), [&orders, &trades, investor = s.investorId, order, trade,
                                                           orderEnd, tradeEnd](ctp::wire::FrameWriter& frames) mutable {
            for (; order < std::min(orderEnd, orders.size()); ++order) {
                if (orders[order].investorId == investor) {
                    frames.Append(MessageKind::TdOnRtnOrder, &orders[order++].record, 0, true);
                    return false;
                }
            }
            for (; trade < std::min(tradeEnd, trades.size()); ++trade) {
                if (FieldText(trades[trade].InvestorID) == investor) {
                    frames.Append(MessageKind::TdOnRtnTrade, &trades[trade++], 0, true);
                    return false;
                }
            }
            return true;
        }));
}

} // namespace frontsim
