#include "FuturesContractItem.h"

#include "CodeConfigDataMgr.h"
#include "ContractTable.h"
#include "FuturesInterface.h"
#include "TerminalText.h"

#include <algorithm>
#include <cmath>

namespace {

std::string Gbk(const CString& text) {
    return TerminalText::WideToGbk(text.GetString());
}

const ContractTable::Contract* FindContract(const std::string& code) {
    const ContractTable& table = ContractTable::Instance();
    if (const ContractTable::Contract* byCtp = table.FindByCtpCode(code)) {
        return byCtp;
    }
    const auto& contracts = table.Contracts();
    const auto byDict = std::find_if(contracts.begin(), contracts.end(),
                                     [&code](const ContractTable::Contract& c) { return c.dictCode == code; });
    return byDict != contracts.end() ? &*byDict : nullptr;
}

} // namespace

namespace FUTURES {

tagFuturesContractItem GetFuturesContractItem(const std::string& instrumentId) {
    tagFuturesContractItem item;
    const ContractTable::Contract* contract = ContractTable::Instance().FindByCtpCode(instrumentId);
    if (contract == nullptr) {
        item.strCode = TerminalText::GbkToWide(instrumentId).c_str();
        return item;
    }
    const CodeConfigDataMgr* products = CodeConfigDataMgr::GetInstance();
    item.strCode = TerminalText::GbkToWide(contract->dictCode).c_str();
    item.strCode2 = TerminalText::GbkToWide(contract->ctpCode).c_str();
    item.strName = TerminalText::GbkToWide(contract->name).c_str();
    item.nDecimals = products->GetDecimal(contract->market, contract->subMarket);
    item.nVolumeMultiple = products->GetVolumeMultiple(contract->market, contract->subMarket);
    item.dPriceTick = products->GetPriceTick(contract->market, contract->subMarket);
    item.marketCode = MarketCode(static_cast<uint16_t>(contract->market), contract->dictCode.c_str());
    item.bOption = contract->productClass == 2;
    return item;
}

tagFuturesContractItem GetFuturesContractItem(const CString& instrumentId) {
    return GetFuturesContractItem(Gbk(instrumentId));
}

MarketCode GetMarketCodeFromInstrumentID(const std::string& instrumentId) {
    const ContractTable::Contract* contract = ContractTable::Instance().FindByCtpCode(instrumentId);
    return contract != nullptr ? MarketCode(static_cast<uint16_t>(contract->market), contract->dictCode.c_str())
                               : MarketCode();
}

MarketCode GetMarketCodeFromInstrumentID(const CString& instrumentId) {
    return GetMarketCodeFromInstrumentID(Gbk(instrumentId));
}

void GetAvaiableNumber(const CString& instrumentId, char posiDirection, char hedgeFlag, int& today, int& earlier) {
    today = 0;
    earlier = 0;
    for (const MoxCCHZCXRes_FT30014& p : FuturesInterface::GetInstance()->GetPositionList()) {
        if (p.InstrumentID == instrumentId && p.PosiDirection == posiDirection && p.HedgeFlag == hedgeFlag) {
            const bool isLong = posiDirection == '2';
            today = isLong ? p.LongTodayClosable : p.ShortTodayClosable;
            earlier = isLong ? p.LongYdClosable : p.ShortYdClosable;
            return;
        }
    }
}

int GetYestodayNumber(const MoxCCHZCXRes_FT30014& position) {
    return position.Position - position.TodayPosition;
}

int GetCjMinUnit(const tagFuturesContractItem&, int start) {
    return start;
}

double GetReverseOrderPrice(const QuoteStockInfo& quote, char direction, int priceKind) {
    const bool buying = direction == '2';
    const double counterparty = buying ? quote.askPrice1 : quote.bidPrice1;
    switch (priceKind) {
    case 0:
        return counterparty;
    case 1:
        return buying ? quote.bidPrice1 : quote.askPrice1;
    case 2:
        return buying ? quote.upperLimitPrice : quote.lowerLimitPrice;
    case 3: {
        if (counterparty <= 0.0) {
            return 0.0;
        }
        const ContractTable::Contract* contract = FindContract(quote.code.szCode);
        const double tick = contract != nullptr
                                ? CodeConfigDataMgr::GetInstance()->GetPriceTick(contract->market, contract->subMarket)
                                : 0.0;
        return counterparty + GetCjMinUnit(tagFuturesContractItem(), buying ? 1 : -1) * tick;
    }
    case 4:
        return quote.lastPrice;
    default:
        return 0.0;
    }
}

bool IsCodeDeal(const QuoteStockInfo& quote) {
    return quote.lastPrice > 0.0;
}

double RoundToTick(double price, double tick) {
    return tick > 0.0 ? std::round(price / tick) * tick : price;
}

} // namespace FUTURES

bool IsOption(const std::string& code) {
    const ContractTable::Contract* contract = FindContract(code);
    return contract != nullptr && contract->productClass == 2;
}

bool IsOption(const CString& code) {
    return IsOption(Gbk(code));
}
