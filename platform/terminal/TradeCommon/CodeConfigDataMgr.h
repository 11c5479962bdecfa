#pragma once

#include "CStringT.h"

#include <string>

// Product settings of the terminal by (market, sub-market), and display names of codes. Texts are code page 936.
class CodeConfigDataMgr {
public:
    static CodeConfigDataMgr* GetInstance();

    // Price decimals; 2 for an unknown product.
    int GetDecimal(int market, int subMarket) const;
    // Minimum price change; 1.0 for an unknown product.
    double GetPriceTick(int market, int subMarket) const;
    // Contract size; 1 for an unknown product.
    int GetVolumeMultiple(int market, int subMarket) const;
    // The futures product id; false (and an empty product) for an unknown or option product.
    bool GetFutureProductID(int market, int subMarket, std::string& product) const;
    // The call and put product ids of an option product (equal except on CZCE); false (both empty) otherwise.
    bool GetOptionProductID(int market, int subMarket, std::string& callProduct, std::string& putProduct) const;
    // The display name of a code: the contract table's name; for a futures code of a known product that is not in
    // the table, the product name followed by the code's delivery digits; otherwise empty.
    std::string GetNameByCode(const std::string& code, const std::string& product, const std::string& exchange,
                              bool isOption) const;
    CString GetNameByCode(const CString& code, const CString& product, const CString& exchange, bool isOption) const;
};
