#include "BusyDay.h"

#include "Broker.h"
#include "CtpCodes.h"
#include "FrontConfig.h"
#include "GbkText.h"
#include "StateStore.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <fstream>

namespace frontsim {
namespace {

constexpr const char* kInstruments[] = {"cu2702", "m2705", "rb2705", "IF2701"};

std::string TimeOfSecond(int second) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", 9 + second / 3600 % 6, second / 60 % 60, second % 60);
    return text;
}

} // namespace

void FillBusyDay(Broker& broker, const std::string& investorId, int orders, int trades) {
    const std::string& brokerId = broker.Config().brokerId;
    BrokerCounters& counters = broker.Counters();
    for (int i = 0; i < orders || i < trades; ++i) {
        const Contract* contract = broker.Contracts().Find(kInstruments[i % std::size(kInstruments)]);
        const double price = contract->preSettlement;
        const std::string time = TimeOfSecond(i * 20000 / std::max(orders, trades));
        const std::string sysId = std::to_string(++counters.orderSysId);
        if (i < orders) {
            OrderEntry entry;
            entry.contract = contract;
            entry.investorId = investorId;
            entry.isBuy = i % 2 == 0;
            CThostFtdcOrderField& r = entry.record;
            CopyText(r.BrokerID, brokerId);
            CopyText(r.InvestorID, investorId);
            CopyText(r.UserID, investorId);
            CopyText(r.InstrumentID, contract->instrumentId);
            CopyText(r.ExchangeID, contract->exchangeId);
            CopyText(r.OrderRef, std::to_string(i + 1));
            r.OrderPriceType = THOST_FTDC_OPT_LimitPrice;
            r.Direction = entry.isBuy ? THOST_FTDC_D_Buy : THOST_FTDC_D_Sell;
            r.CombOffsetFlag[0] = THOST_FTDC_OF_Open;
            r.CombHedgeFlag[0] = THOST_FTDC_HF_Speculation;
            r.LimitPrice = price;
            r.VolumeTotalOriginal = 1;
            r.VolumeTraded = 1;
            r.TimeCondition = THOST_FTDC_TC_GFD;
            r.VolumeCondition = THOST_FTDC_VC_AV;
            r.ContingentCondition = THOST_FTDC_CC_Immediately;
            r.ForceCloseReason = THOST_FTDC_FCC_NotForceClose;
            r.RequestID = i + 1;
            CopyText(r.OrderLocalID, std::to_string(++counters.orderLocalId));
            CopyText(r.OrderSysID, sysId);
            r.OrderSubmitStatus = THOST_FTDC_OSS_Accepted;
            r.OrderStatus = THOST_FTDC_OST_AllTraded;
            CopyText(r.TradingDay, broker.TradingDay());
            CopyText(r.InsertDate, broker.TradingDay());
            CopyText(r.InsertTime, time);
            CopyText(r.UpdateTime, time);
            r.FrontID = 1;
            r.SessionID = counters.sessionId;
            r.BrokerOrderSeq = ++counters.brokerOrderSeq;
            CopyText(r.StatusMsg, Utf8ToGbk("全部成交"));
            const std::size_t index = broker.Orders().Add(entry);
            broker.Orders().IndexSysId(index);
        }
        if (i < trades) {
            CThostFtdcTradeField t = {};
            CopyText(t.BrokerID, brokerId);
            CopyText(t.InvestorID, investorId);
            CopyText(t.UserID, investorId);
            CopyText(t.InstrumentID, contract->instrumentId);
            CopyText(t.ExchangeID, contract->exchangeId);
            CopyText(t.OrderRef, std::to_string(i + 1));
            CopyText(t.TradeID, std::to_string(++counters.tradeId));
            CopyText(t.OrderSysID, sysId);
            t.Direction = i % 2 == 0 ? THOST_FTDC_D_Buy : THOST_FTDC_D_Sell;
            t.OffsetFlag = THOST_FTDC_OF_Open;
            t.HedgeFlag = THOST_FTDC_HF_Speculation;
            t.Price = price;
            t.Volume = 1;
            CopyText(t.TradeDate, broker.TradingDay());
            CopyText(t.TradeTime, time);
            CopyText(t.TradingDay, broker.TradingDay());
            t.SequenceNo = ++counters.sequenceNo;
            broker.Trades().push_back(t);
            broker.TradeCostList().push_back({});
        }
    }
}

bool WriteBusyDayState(const std::string& dataDir, const std::string& statePath, const std::string& investorId,
                       int orders, int trades, std::string& error) {
    auto config = FrontConfig::Parse(std::string(FrontConfig::DefaultText()), error);
    if (!config) {
        return false;
    }
    config->dataDir = dataDir;
    ContractTable contracts;
    if (!contracts.Load(dataDir, error)) {
        return false;
    }
    Broker broker(*config, contracts);
    if (!broker.Init(error)) {
        return false;
    }
    FillBusyDay(broker, investorId, orders, trades);
    std::ofstream out(statePath, std::ios::binary | std::ios::trunc);
    out << StateStore::Serialize(broker);
    if (!out.flush()) {
        error = "cannot write " + statePath;
        return false;
    }
    return true;
}

} // namespace frontsim
