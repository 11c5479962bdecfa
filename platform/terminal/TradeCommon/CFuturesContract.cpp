#include "CFuturesContract.h"

#include "TerminalText.h"

namespace {

struct ExchangeName {
    const wchar_t* id;
    const wchar_t* name;
};

constexpr ExchangeName kExchangeNames[] = {
    {L"SHFE", L"上期所"},  {L"DCE", L"大商所"},   {L"CZCE", L"郑商所"},
    {L"CFFEX", L"中金所"}, {L"INE", L"上期能源"}, {L"GFEX", L"广期所"},
};

} // namespace

CString CFuturesContract::GetMarketName(const CString& exchangeId) {
    for (const ExchangeName& exchange : kExchangeNames) {
        if (exchangeId == exchange.id) {
            return exchange.name;
        }
    }
    return exchangeId;
}

CString CFuturesContract::GetMarketName(const char* exchangeId) {
    return GetMarketName(CString(TerminalText::GbkToWide(exchangeId != nullptr ? exchangeId : "").c_str()));
}

const ContractTable::Contract* CFuturesContract::SearchContractByCode(const std::string& instrumentId) {
    return ContractTable::Instance().FindByCtpCode(instrumentId);
}
