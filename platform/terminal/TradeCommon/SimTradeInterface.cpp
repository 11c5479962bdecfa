#include "SimTradeInterface.h"

#include "CSimTradeDataMgr.h"
#include "ContractTable.h"

SimTradeInterface* SimTradeInterface::GetInstance() {
    static SimTradeInterface instance;
    return &instance;
}

int SimTradeInterface::QueryInstrumentAll(HWND /*requester*/) {
    CSimTradeDataMgr::PriceTickMap ticks;
    for (const ContractTable::Contract& contract : ContractTable::Instance().Contracts()) {
        if (const auto* product = ContractTable::Instance().FindProduct(contract.market, contract.subMarket)) {
            ticks[product->market][product->subMarket] = product->priceTick;
        }
    }
    const bool any = !ticks.empty();
    CSimTradeDataMgr::GetInstance()->SetMarket2PriceTickMap(std::move(ticks));
    return any ? 1 : 0;
}
