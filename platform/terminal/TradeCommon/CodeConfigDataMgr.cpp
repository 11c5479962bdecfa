#include "CodeConfigDataMgr.h"

#include "ContractTable.h"
#include "TerminalText.h"

#include <cctype>

namespace {

bool IsOptionProduct(const ContractTable::Product& product) {
    return !product.callProductId.empty();
}

const ContractTable::Product* FindFuturesProduct(const std::string& productId) {
    const ContractTable::Product* product = ContractTable::Instance().FindProductById(productId);
    return product != nullptr && !IsOptionProduct(*product) ? product : nullptr;
}

const ContractTable::Product* FindOptionsOn(const std::string& futuresProductId) {
    const ContractTable::Product* futures = FindFuturesProduct(futuresProductId);
    return futures != nullptr ? ContractTable::Instance().FindOptionOf(*futures) : nullptr;
}

const ContractTable::Contract* FindContract(const std::string& code) {
    const ContractTable& table = ContractTable::Instance();
    if (const auto* contract = table.FindByCtpCode(code)) {
        return contract;
    }
    for (const ContractTable::Contract& contract : table.Contracts()) {
        if (contract.dictCode == code) {
            return &contract;
        }
    }
    return nullptr;
}

} // namespace

CodeConfigDataMgr* CodeConfigDataMgr::GetInstance() {
    static CodeConfigDataMgr instance;
    return &instance;
}

int CodeConfigDataMgr::GetDecimal(int market, int subMarket) const {
    const auto* product = ContractTable::Instance().FindProduct(market, subMarket);
    return product != nullptr ? product->decimals : 2;
}

double CodeConfigDataMgr::GetPriceTick(int market, int subMarket) const {
    const auto* product = ContractTable::Instance().FindProduct(market, subMarket);
    return product != nullptr ? product->priceTick : 1.0;
}

int CodeConfigDataMgr::GetVolumeMultiple(int market, int subMarket) const {
    const auto* product = ContractTable::Instance().FindProduct(market, subMarket);
    return product != nullptr && product->volumeMultiple > 0 ? product->volumeMultiple : 1;
}

int CodeConfigDataMgr::GetMaxLimitOrderVolume(int market, int subMarket) const {
    const auto* product = ContractTable::Instance().FindProduct(market, subMarket);
    return product != nullptr ? product->maxLimitOrderVolume : 0;
}

int CodeConfigDataMgr::GetMinLimitOrderVolume(int market, int subMarket) const {
    const auto* product = ContractTable::Instance().FindProduct(market, subMarket);
    return product != nullptr ? product->minLimitOrderVolume : 0;
}

bool CodeConfigDataMgr::GetFutureProductID(int market, int subMarket, std::string& productId) const {
    const auto* product = ContractTable::Instance().FindProduct(market, subMarket);
    if (product == nullptr || IsOptionProduct(*product)) {
        productId.clear();
        return false;
    }
    productId = product->productId;
    return true;
}

bool CodeConfigDataMgr::GetOptionProductID(int market, int subMarket, std::string& callProduct,
                                           std::string& putProduct) const {
    const auto* product = ContractTable::Instance().FindProduct(market, subMarket);
    if (product == nullptr || !IsOptionProduct(*product)) {
        callProduct.clear();
        putProduct.clear();
        return false;
    }
    callProduct = product->callProductId;
    putProduct = product->putProductId;
    return true;
}

std::string CodeConfigDataMgr::GetFutureProductNameByID(const std::string& productId) const {
    const auto* product = FindFuturesProduct(productId);
    return product != nullptr ? product->name : std::string();
}

std::string CodeConfigDataMgr::GetOptionProductNameByID(const std::string& productId) const {
    const auto* options = FindOptionsOn(productId);
    if (options == nullptr) {
        return {};
    }
    std::wstring name = TerminalText::GbkToWide(options->name);
    constexpr std::wstring_view kOptions = L"期权";
    if (name.ends_with(kOptions)) {
        name.resize(name.size() - kOptions.size());
    }
    return TerminalText::WideToGbk(name);
}

std::string CodeConfigDataMgr::GetOptionCodeCByCode(const std::string& productId) const {
    const auto* options = FindOptionsOn(productId);
    return options != nullptr ? options->callProductId : std::string();
}

std::string CodeConfigDataMgr::GetMeasurementUnit(const std::string& productId) const {
    const auto* product = ContractTable::Instance().FindProductById(productId);
    return product != nullptr ? product->measurementUnit : std::string();
}

std::string CodeConfigDataMgr::GetQuoteUnit(const std::string& code) const {
    const auto* contract = FindContract(code);
    if (contract == nullptr) {
        return {};
    }
    const auto* product = ContractTable::Instance().FindProduct(contract->market, contract->subMarket);
    return product != nullptr ? product->quoteUnit : std::string();
}

std::string CodeConfigDataMgr::GetNameByCode(const std::string& code, const std::string& productId,
                                             const std::string& exchange, bool isOption) const {
    const ContractTable& table = ContractTable::Instance();
    if (const auto* contract = table.FindByCtpCode(code)) {
        return contract->name;
    }
    if (isOption) {
        return {};
    }
    const auto* product = table.FindProductById(exchange, productId);
    if (product == nullptr || IsOptionProduct(*product) || code.size() <= productId.size() ||
        code.compare(0, productId.size(), productId) != 0) {
        return {};
    }
    const std::string delivery = code.substr(productId.size());
    for (const char c : delivery) {
        if (std::isdigit(static_cast<unsigned char>(c)) == 0) {
            return {};
        }
    }
    return product->name + delivery;
}

CString CodeConfigDataMgr::GetNameByCode(const CString& code, const CString& productId, const CString& exchange,
                                         bool isOption) const {
    using TerminalText::GbkToWide;
    using TerminalText::WideToGbk;
    const std::string name =
        GetNameByCode(WideToGbk(code.View()), WideToGbk(productId.View()), WideToGbk(exchange.View()), isOption);
    return CString(GbkToWide(name).c_str());
}
