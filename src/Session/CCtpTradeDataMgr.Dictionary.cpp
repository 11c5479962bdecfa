#include "CCtpTradeDataMgr.h"

#include "CTradeServerManager.h"
#include "CodeConfigDataMgr.h"
#include "CtpFieldText.h"
#include "KeyboardItemRegistration.h"
#include "OptionCode.h"
#include "ProductClass.h"
#include "TextHelpers.h"
#include "TradeCom.h"

#include <cwchar>

namespace {

struct MarketExchange {
    uint16_t market;
    const char* exchange;
    char productClass;
};

constexpr MarketExchange kSupportedMarkets[] = {
    {113, "SHFE", '1'},  {151, "SHFE", '2'},  {114, "DCE", '1'},  {140, "DCE", '2'},
    {115, "CZCE", '1'},  {141, "CZCE", '2'},  {142, "INE", '1'},  {163, "INE", '2'},
    {220, "CFFEX", '1'}, {221, "CFFEX", '2'}, {225, "GFEX", '1'}, {226, "GFEX", '2'},
};

const MarketExchange* FindMarket(uint16_t market) {
    for (const MarketExchange& entry : kSupportedMarkets) {
        if (entry.market == market) {
            return &entry;
        }
    }
    return nullptr;
}

// The name cut to fit the instrument record, never in the middle of a double-byte character.
void SetInstrumentName(CThostFtdcInstrumentField& instrument, const std::string& name) {
    const size_t limit = sizeof instrument.InstrumentName - 1;
    size_t size = 0;
    while (size < name.size()) {
        const size_t width = static_cast<unsigned char>(name[size]) >= 0x81 ? 2 : 1;
        if (size + width > limit) {
            break;
        }
        size += width;
    }
    SetFieldText(instrument.InstrumentName, name.substr(0, size));
}

template <size_t N, size_t M> void CopyWide(wchar_t (&field)[N], const char (&gbk)[M]) {
    std::wstring wide;
    TradeCom::AtoW(std::string(gbk, strnlen(gbk, M)).c_str(), wide, 936);
    SetKeyboardText(field, wide.c_str());
}

// A copy of the set under key, or an empty set.
std::set<std::string> CopyOf(const std::map<std::string, std::set<std::string>>& map, const std::string& key) {
    const auto found = map.find(key);
    return found != map.end() ? found->second : std::set<std::string>();
}

} // namespace

bool CCtpTradeDataMgr::IsSupportedMarket(uint16_t market) {
    return FindMarket(market) != nullptr;
}

void CCtpTradeDataMgr::AddContract(const tagTradeStockName& record) {
    const MarketExchange* market = FindMarket(record.wMarket);
    if (market == nullptr || record.cKind != 1) {
        return;
    }
    // Held for the whole add, so the dictionary is either still being built or published, never both.
    const std::lock_guard loaded(m_lockContractsLoaded);
    if (m_bContractsLoaded) {
        return;
    }
    const std::string dictCode = FieldText(record.szCode);
    std::string ctpCode = dictCode;
    if (CTradeServerManager::GetInstance()->m_bConvertOptionCode && record.wMarket == 140) {
        ctpCode = ToDceOptionCtpCode(dictCode);
    }
    m_mapContracts[ctpCode] = record;
    m_mapCodeMarkets[ctpCode] = record.wMarket;
    m_mapContractsCopy[ctpCode] = record;
    m_mapDictToCtp[dictCode] = ctpCode;
    m_mapCtpToDict[ctpCode] = dictCode;

    const CodeConfigDataMgr* config = CodeConfigDataMgr::GetInstance();
    CThostFtdcInstrumentField instrument = {};
    SetFieldText(instrument.InstrumentID, ctpCode);
    SetFieldText(instrument.ExchangeID, market->exchange);
    SetInstrumentName(instrument, FieldText(record.szName));
    instrument.VolumeMultiple = config->GetVolumeMultiple(record.wMarket, record.nSubMarket);
    instrument.MaxLimitOrderVolume = config->GetMaxLimitOrderVolume(record.wMarket, record.nSubMarket);
    instrument.MinLimitOrderVolume = config->GetMinLimitOrderVolume(record.wMarket, record.nSubMarket);
    instrument.ProductClass = market->productClass;
    std::string product;
    if (market->productClass == '1') {
        config->GetFutureProductID(record.wMarket, record.nSubMarket, product);
        SetFieldText(instrument.ProductID, product);
    } else {
        std::string putProduct;
        config->GetOptionProductID(record.wMarket, record.nSubMarket, product, putProduct);
        SetFieldText(instrument.ProductID, IsCallOptionCode(ctpCode) ? product : putProduct);
        char optionType = 0;
        double strikePrice = 0.0;
        if (ParseOptionCode(ctpCode, optionType, strikePrice)) {
            instrument.OptionsType = optionType;
            instrument.StrikePrice = strikePrice;
        }
    }
    {
        const std::lock_guard lock(m_lockInstrument);
        m_mapInstruments[ctpCode] = instrument;
    }
    m_setExchanges.insert(market->exchange);
    if (!product.empty()) {
        m_mapExchangeProducts[market->exchange].insert(product);
        m_mapProductCodes[product].insert(ctpCode);
    }
}

void CCtpTradeDataMgr::SetContractsLoaded() {
    const std::lock_guard lock(m_lockContractsLoaded);
    m_bContractsLoaded = true;
}

bool CCtpTradeDataMgr::IsContractsLoaded() const {
    const std::lock_guard lock(m_lockContractsLoaded);
    return m_bContractsLoaded;
}

void CCtpTradeDataMgr::InstrumentsComplete(const CThostFtdcInstrumentField*, bool bIsLast) {
    if (bIsLast) {
        MarkQueryDone(CTP_QUERY_CONTRACTS);
        SetContractsLoaded();
    }
}

void CCtpTradeDataMgr::RegisterHotKeyCodes() {
    if (!IsContractsLoaded()) {
        return;
    }
    std::vector<KeyboardItemInfo> items;
    items.reserve(m_mapContractsCopy.size());
    for (const auto& [code, record] : m_mapContractsCopy) {
        KeyboardItemInfo item;
        CopyWide(item.szCode, record.szCode);
        CopyWide(item.szPinyin, record.szPinyin);
        CopyWide(item.szName, record.szName);
        item.wMarketKind = static_cast<uint16_t>((record.wMarket % 256) * 256 + (record.nSubMarket & 0xFFFF));
        item.nState = 1;
        item.wMarket = static_cast<uint16_t>(record.wMarket % 256);
        item.nMarketClass = KeyboardMarketClass(record.wMarket);
        item.cFlag = record.cFlag;
        items.push_back(item);
    }
    RegisterKeyboardItems(items);
}

const tagTradeStockName* CCtpTradeDataMgr::FindContract(const std::string& ctpCode) const {
    if (!IsContractsLoaded()) {
        return nullptr;
    }
    const auto found = m_mapContracts.find(ctpCode);
    return found != m_mapContracts.end() ? &found->second : nullptr;
}

const tagTradeStockName* CCtpTradeDataMgr::FindContractCopy(const std::string& ctpCode) const {
    if (!IsContractsLoaded()) {
        return nullptr;
    }
    const auto found = m_mapContractsCopy.find(ctpCode);
    return found != m_mapContractsCopy.end() ? &found->second : nullptr;
}

std::string CCtpTradeDataMgr::GetCtpCode(const std::string& code) const {
    if (!IsContractsLoaded()) {
        return code;
    }
    const auto found = m_mapDictToCtp.find(code);
    return found != m_mapDictToCtp.end() ? found->second : code;
}

CString CCtpTradeDataMgr::GetCtpCode(const CString& code) const {
    return GbkToWide(GetCtpCode(WideToGbk(code.GetString())));
}

CString CCtpTradeDataMgr::GetDictCode(const CString& code) const {
    if (!IsContractsLoaded()) {
        return code;
    }
    const auto found = m_mapCtpToDict.find(WideToGbk(code.GetString()));
    return found != m_mapCtpToDict.end() ? GbkToWide(found->second) : code;
}

bool CCtpTradeDataMgr::GetInstrument(const std::string& code, CThostFtdcInstrumentField& out) const {
    if (!IsContractsLoaded()) {
        return false;
    }
    const std::string ctpCode = GetCtpCode(code);
    const std::lock_guard lock(m_lockInstrument);
    const auto found = m_mapInstruments.find(ctpCode);
    if (found == m_mapInstruments.end()) {
        return false;
    }
    out = found->second;
    return true;
}

std::vector<CThostFtdcInstrumentField> CCtpTradeDataMgr::GetInstruments() const {
    std::vector<CThostFtdcInstrumentField> instruments;
    if (!IsContractsLoaded()) {
        return instruments;
    }
    const std::lock_guard lock(m_lockInstrument);
    instruments.reserve(m_mapInstruments.size());
    for (const auto& [code, instrument] : m_mapInstruments) {
        instruments.push_back(instrument);
    }
    return instruments;
}

int CCtpTradeDataMgr::GetCodeMarket(const std::string& ctpCode) const {
    if (!IsContractsLoaded()) {
        return 0;
    }
    const auto found = m_mapCodeMarkets.find(ctpCode);
    return found != m_mapCodeMarkets.end() ? found->second : 0;
}

CString CCtpTradeDataMgr::GetInstrumentName(const std::string& code) const {
    if (const tagTradeStockName* record = FindContract(code)) {
        return GbkToWide(FieldText(record->szName));
    }
    CThostFtdcInstrumentField instrument = {};
    if (!GetInstrument(code, instrument)) {
        return GbkToWide(code);
    }
    const bool isOption = IsOptionProductClass(instrument.ProductClass);
    const std::string name = CodeConfigDataMgr::GetInstance()->GetNameByCode(
        code, FieldText(instrument.ProductID), FieldText(instrument.ExchangeID), isOption);
    return GbkToWide(name.empty() ? FieldText(instrument.InstrumentName) : name);
}

double CCtpTradeDataMgr::GetPriceTick(const std::string& code) const {
    const tagTradeStockName* record = FindContract(GetCtpCode(code));
    return record != nullptr ? CodeConfigDataMgr::GetInstance()->GetPriceTick(record->wMarket, record->nSubMarket)
                             : 1.0;
}

int CCtpTradeDataMgr::GetPriceDecimals(const std::string& code) const {
    const tagTradeStockName* record = FindContract(code);
    return record != nullptr ? CodeConfigDataMgr::GetInstance()->GetDecimal(record->wMarket, record->nSubMarket) : 2;
}

uint8_t CCtpTradeDataMgr::GetMainContractRank(const CString& code) const {
    const tagTradeStockName* record = FindContractCopy(WideToGbk(code.GetString()));
    return record != nullptr ? record->cRank : 0;
}

bool CCtpTradeDataMgr::IsKnownContract(const std::string& code) const {
    return FindContractCopy(GetCtpCode(code)) != nullptr;
}

std::set<std::string> CCtpTradeDataMgr::GetExchangeIds() const {
    const std::lock_guard lock(m_lockContractsLoaded);
    return m_bContractsLoaded ? m_setExchanges : std::set<std::string>();
}

std::set<std::string> CCtpTradeDataMgr::GetExchangeProducts(const std::string& exchange) const {
    const std::lock_guard lock(m_lockContractsLoaded);
    return m_bContractsLoaded ? CopyOf(m_mapExchangeProducts, exchange) : std::set<std::string>();
}

std::set<std::string> CCtpTradeDataMgr::GetProductCodes(const std::string& product) const {
    const std::lock_guard lock(m_lockContractsLoaded);
    return m_bContractsLoaded ? CopyOf(m_mapProductCodes, product) : std::set<std::string>();
}
