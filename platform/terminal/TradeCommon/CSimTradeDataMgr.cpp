#include "CSimTradeDataMgr.h"

#include "ContractTable.h"

CSimTradeDataMgr* CSimTradeDataMgr::GetInstance() {
    static CSimTradeDataMgr instance;
    return &instance;
}

CSimTradeDataMgr::PriceTickMap CSimTradeDataMgr::GetMarket2PriceTickMap() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_ticks;
}

void CSimTradeDataMgr::SetMarket2PriceTickMap(PriceTickMap ticks) {
    std::lock_guard<std::mutex> lock(m_lock);
    m_ticks = std::move(ticks);
}

STInstrumentInfo CSimTradeDataMgr::GetInstrumentInfo(const std::string& instrumentId) const {
    STInstrumentInfo info;
    const ContractTable& table = ContractTable::Instance();
    const ContractTable::Contract* contract = table.FindByCtpCode(instrumentId);
    if (contract == nullptr) {
        return info;
    }
    info.InstrumentID = contract->ctpCode;
    info.ExchangeID = contract->exchange;
    info.ProductID = contract->productId;
    info.InstrumentName = contract->name;
    info.Market = contract->market;
    info.SubMarket = contract->subMarket;
    if (const ContractTable::Product* product = table.FindProduct(contract->market, contract->subMarket)) {
        info.PriceTick = product->priceTick;
        info.Decimals = product->decimals;
        info.VolumeMultiple = product->volumeMultiple;
    }
    return info;
}
