#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

// The terminal's contract table: <program dir>\data\products.csv, product_units.csv and contracts.csv (UTF-8),
// read once on first use. Texts are kept in code page 936, as the dictionary hands them out.
class ContractTable {
public:
    struct Product {
        int market = 0;
        int subMarket = 0;
        std::string exchange;
        std::string productId;
        std::string callProductId; // options only
        std::string putProductId;  // options only
        std::string name;
        double priceTick = 0.0;
        int decimals = 0;
        int volumeMultiple = 0;
        int maxLimitOrderVolume = 0; // lots of one limit order; 0 when the table has no figure
        int minLimitOrderVolume = 0;
        std::string measurementUnit; // what a lot is counted in
        std::string quoteUnit;
    };

    struct Contract {
        int market = 0;
        int subMarket = 0;
        std::string exchange;
        std::string productId;
        std::string ctpCode;
        std::string dictCode;
        std::string name;
        std::string pinyin;
        int kind = 0;
        int rank = 0;
        int productClass = 0; // 1 futures, 2 options
        double preSettlement = 0.0;
    };

    static const ContractTable& Instance();

    // Reads the files from dataDir; rows that do not parse are skipped. True when products.csv and contracts.csv
    // were read (without product_units.csv the units stay empty).
    bool Load(const std::wstring& dataDir);

    const std::vector<Contract>& Contracts() const { return m_contracts; }
    const Product* FindProduct(int market, int subMarket) const;
    // By product id within an exchange (futures or the option product ids).
    const Product* FindProductById(const std::string& exchange, const std::string& productId) const;
    // By product id on any exchange (futures or the option product ids).
    const Product* FindProductById(const std::string& productId) const;
    // The option product of a futures product, or null.
    const Product* FindOptionOf(const Product& futures) const;
    const std::vector<Product>& Products() const { return m_products; }
    const Contract* FindByCtpCode(const std::string& code) const;
    const Contract* FindByDictCode(int market, const std::string& code) const;

private:
    std::vector<Product> m_products;
    std::vector<Contract> m_contracts;
    std::map<std::pair<int, int>, size_t> m_productIndex;
    std::map<std::string, size_t> m_ctpIndex;
    std::map<std::pair<int, std::string>, size_t> m_dictIndex;
};
