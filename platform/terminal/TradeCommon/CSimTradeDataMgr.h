#pragma once

#include <map>
#include <mutex>
#include <string>

// The simulated-trading instrument record. Texts are code page 936; an unknown instrument has empty texts.
struct STInstrumentInfo {
    std::string InstrumentID;
    std::string ExchangeID;
    std::string ProductID;
    std::string InstrumentName;
    int Market = 0;
    int SubMarket = 0;
    double PriceTick = 0.0;
    int Decimals = 0;
    int VolumeMultiple = 0;
};

// The simulated-trading data of the trade library: instrument facts by CTP code and the price ticks of every
// (market, sub-market), the latter filled by SimTradeInterface::QueryInstrumentAll.
class CSimTradeDataMgr {
public:
    using PriceTickMap = std::map<int, std::map<int, double>>; // market → sub-market → price tick

    static CSimTradeDataMgr* GetInstance();

    // A copy; empty until the instruments were queried.
    PriceTickMap GetMarket2PriceTickMap() const;
    STInstrumentInfo GetInstrumentInfo(const std::string& instrumentId) const;

    void SetMarket2PriceTickMap(PriceTickMap ticks);

private:
    mutable std::mutex m_lock;
    PriceTickMap m_ticks;
};
