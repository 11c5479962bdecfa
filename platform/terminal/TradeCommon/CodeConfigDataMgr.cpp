#include "CodeConfigDataMgr.h"

#include "ContractTable.h"
#include "TerminalText.h"

#include <cctype>

namespace {

bool IsOptionProduct(const ContractTable::Product& product) {
    return !product.callProductId.empty();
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
