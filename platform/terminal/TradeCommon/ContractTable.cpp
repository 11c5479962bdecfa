#include "ContractTable.h"

#include "CTradeLog.h"
#include "TerminalPath.h"
#include "TerminalText.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

std::vector<std::string> Split(const std::string& line) {
    std::vector<std::string> fields;
    size_t start = 0;
    for (;;) {
        const size_t comma = line.find(',', start);
        fields.push_back(line.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) {
            return fields;
        }
        start = comma + 1;
    }
}

// Rows of a CSV file with a header line, each as column name → text.
std::vector<std::map<std::string, std::string>> ReadCsv(const std::wstring& path, bool& ok) {
    std::vector<std::map<std::string, std::string>> rows;
    std::ifstream in(std::filesystem::path(path), std::ios::binary);
    ok = in.good();
    std::string line;
    std::vector<std::string> header;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (header.empty()) {
            if (line.starts_with("\xEF\xBB\xBF")) {
                line.erase(0, 3);
            }
            header = Split(line);
            continue;
        }
        if (line.empty()) {
            continue;
        }
        const std::vector<std::string> fields = Split(line);
        if (fields.size() != header.size()) {
            continue;
        }
        std::map<std::string, std::string> row;
        for (size_t i = 0; i < header.size(); ++i) {
            row[header[i]] = fields[i];
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

int ToInt(const std::map<std::string, std::string>& row, const char* column) {
    const auto it = row.find(column);
    return it != row.end() ? std::atoi(it->second.c_str()) : 0;
}

double ToDouble(const std::map<std::string, std::string>& row, const char* column) {
    const auto it = row.find(column);
    return it != row.end() ? std::atof(it->second.c_str()) : 0.0;
}

std::string Text(const std::map<std::string, std::string>& row, const char* column) {
    const auto it = row.find(column);
    return it != row.end() ? TerminalText::Utf8ToGbk(it->second) : std::string();
}

} // namespace

const ContractTable& ContractTable::Instance() {
    static const ContractTable table = [] {
        ContractTable loaded;
        const std::wstring dataDir = TerminalPath::InExeDirectory(L"data");
        if (!loaded.Load(dataDir)) {
            // The program runs on without names, ticks or multipliers; the log says why a copy without its data
            // folder knows no contract.
            CTradeLog::TradeLog((L"[ContractTable]cannot read products.csv and contracts.csv in " + dataDir).c_str());
        }
        return loaded;
    }();
    return table;
}

bool ContractTable::Load(const std::wstring& dataDir) {
    m_products.clear();
    m_contracts.clear();
    m_productIndex.clear();
    m_ctpIndex.clear();
    m_dictIndex.clear();

    bool productsRead = false;
    for (const auto& row : ReadCsv(dataDir + L"\\products.csv", productsRead)) {
        Product product;
        product.market = ToInt(row, "market");
        product.subMarket = ToInt(row, "submarket");
        product.exchange = Text(row, "exchange");
        product.productId = Text(row, "product_id");
        product.callProductId = Text(row, "option_call_product_id");
        product.putProductId = Text(row, "option_put_product_id");
        product.name = Text(row, "product_name");
        product.priceTick = ToDouble(row, "price_tick");
        product.decimals = ToInt(row, "decimals");
        product.volumeMultiple = ToInt(row, "volume_multiple");
        product.maxLimitOrderVolume = ToInt(row, "max_limit_order_volume");
        product.minLimitOrderVolume = ToInt(row, "min_limit_order_volume");
        m_productIndex[{product.market, product.subMarket}] = m_products.size();
        m_products.push_back(std::move(product));
    }

    bool unitsRead = false;
    for (const auto& row : ReadCsv(dataDir + L"\\product_units.csv", unitsRead)) {
        const auto it = m_productIndex.find({ToInt(row, "market"), ToInt(row, "submarket")});
        if (it != m_productIndex.end()) {
            m_products[it->second].measurementUnit = Text(row, "measurement_unit");
            m_products[it->second].quoteUnit = Text(row, "quote_unit");
        }
    }

    bool contractsRead = false;
    for (const auto& row : ReadCsv(dataDir + L"\\contracts.csv", contractsRead)) {
        Contract contract;
        contract.market = ToInt(row, "market");
        contract.subMarket = ToInt(row, "submarket");
        contract.exchange = Text(row, "exchange");
        contract.productId = Text(row, "product_id");
        contract.ctpCode = Text(row, "ctp_code");
        contract.dictCode = Text(row, "dict_code");
        contract.name = Text(row, "name");
        contract.pinyin = Text(row, "pinyin");
        contract.kind = ToInt(row, "kind");
        contract.rank = ToInt(row, "rank");
        contract.productClass = ToInt(row, "product_class");
        contract.preSettlement = ToDouble(row, "pre_settlement");
        if (contract.ctpCode.empty() || contract.dictCode.empty()) {
            continue;
        }
        m_ctpIndex.emplace(contract.ctpCode, m_contracts.size());
        m_dictIndex.emplace(std::make_pair(contract.market, contract.dictCode), m_contracts.size());
        m_contracts.push_back(std::move(contract));
    }
    return productsRead && contractsRead;
}

const ContractTable::Product* ContractTable::FindProduct(int market, int subMarket) const {
    const auto it = m_productIndex.find({market, subMarket});
    return it != m_productIndex.end() ? &m_products[it->second] : nullptr;
}

const ContractTable::Product* ContractTable::FindProductById(const std::string& exchange,
                                                             const std::string& productId) const {
    for (const Product& product : m_products) {
        if (product.exchange == exchange && (product.productId == productId || product.callProductId == productId ||
                                             product.putProductId == productId)) {
            return &product;
        }
    }
    return nullptr;
}

const ContractTable::Product* ContractTable::FindProductById(const std::string& productId) const {
    for (const Product& product : m_products) {
        if (product.productId == productId || product.callProductId == productId || product.putProductId == productId) {
            return &product;
        }
    }
    return nullptr;
}

const ContractTable::Product* ContractTable::FindOptionOf(const Product& futures) const {
    if (!futures.callProductId.empty()) {
        return nullptr;
    }
    // An option product takes the sub-market of its underlying on its exchange.
    for (const Product& product : m_products) {
        if (!product.callProductId.empty() && product.exchange == futures.exchange &&
            product.subMarket == futures.subMarket) {
            return &product;
        }
    }
    return nullptr;
}

const ContractTable::Contract* ContractTable::FindByCtpCode(const std::string& code) const {
    const auto it = m_ctpIndex.find(code);
    return it != m_ctpIndex.end() ? &m_contracts[it->second] : nullptr;
}

const ContractTable::Contract* ContractTable::FindByDictCode(int market, const std::string& code) const {
    const auto it = m_dictIndex.find({market, code});
    return it != m_dictIndex.end() ? &m_contracts[it->second] : nullptr;
}
