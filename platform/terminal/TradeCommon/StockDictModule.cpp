#include "StockDictModule.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

void CopyText(char (&field)[32], const std::string& text) {
    std::memset(field, 0, sizeof field);
    std::memcpy(field, text.data(), std::min(text.size(), sizeof field - 1));
}

} // namespace

StockDictModule* StockDictModule::GetInstance() {
    static StockDictModule instance;
    return &instance;
}

int StockDictModule::QuerySupportCode(std::vector<tagTradeStockName>& out) {
    out.clear();
    for (const ContractTable::Contract& contract : ContractTable::Instance().Contracts()) {
        out.push_back(ToRecord(contract));
    }
    return out.empty() ? 0 : 1;
}

tagTradeStockName StockDictModule::ToRecord(const ContractTable::Contract& contract) {
    tagTradeStockName record = {};
    record.wMarket = static_cast<uint16_t>(contract.market);
    CopyText(record.szCode, contract.dictCode);
    CopyText(record.szName, contract.name);
    CopyText(record.szPinyin, contract.pinyin);
    record.cKind = static_cast<uint8_t>(contract.kind);
    record.cRank = static_cast<uint8_t>(contract.rank);
    record.cFlag = contract.productClass == 2 ? 1 : 0;
    record.nSubMarket = contract.subMarket;
    return record;
}
