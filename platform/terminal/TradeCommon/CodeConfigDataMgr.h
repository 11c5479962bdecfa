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
    // The exchange's largest and smallest lots of one limit order of the product; 0 when the table has none.
    int GetMaxLimitOrderVolume(int market, int subMarket) const;
    int GetMinLimitOrderVolume(int market, int subMarket) const;
    // The futures product id; false (and an empty product) for an unknown or option product.
    bool GetFutureProductID(int market, int subMarket, std::string& product) const;
    // The call and put product ids of an option product (equal except on CZCE); false (both empty) otherwise.
    bool GetOptionProductID(int market, int subMarket, std::string& callProduct, std::string& putProduct) const;
    // The name of a futures product ("沪铜" for "cu"); empty for an unknown or option product.
    std::string GetFutureProductNameByID(const std::string& productId) const;
    // The name of the options on a futures product, without "期权" ("沪铜" for "cu"); empty when none are listed.
    std::string GetOptionProductNameByID(const std::string& productId) const;
    // The call product id of the options on a futures product ("cu_o" for "cu", "SRC" for "SR"); empty when none.
    std::string GetOptionCodeCByCode(const std::string& productId) const;
    // The unit a lot of the product is counted in ("吨"); empty for an unknown product.
    std::string GetMeasurementUnit(const std::string& productId) const;
    // The unit the contract's price is quoted in ("元/吨"), by its CTP or dictionary code; empty when unknown.
    std::string GetQuoteUnit(const std::string& code) const;
    // The display name of a code: the contract table's name; for a futures code of a known product that is not in
    // the table, the product name followed by the code's delivery digits; otherwise empty.
    std::string GetNameByCode(const std::string& code, const std::string& product, const std::string& exchange,
                              bool isOption) const;
    CString GetNameByCode(const CString& code, const CString& product, const CString& exchange, bool isOption) const;
};
