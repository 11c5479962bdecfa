#pragma once

#include "ContractTable.h"
#include "tagTradeStockName.h"

#include <vector>

// The terminal's contract dictionary: every contract it knows, tradeable or not (indexes and continuous contracts
// too); the caller picks what it supports.
class StockDictModule {
public:
    static StockDictModule* GetInstance();

    // Fills out with one record per contract of the contract table, in the table's order. Nonzero when the table
    // holds any contract; out is emptied first either way.
    int QuerySupportCode(std::vector<tagTradeStockName>& out);

    // The dictionary record of a contract-table row; byte 100 is 1 for an option.
    static tagTradeStockName ToRecord(const ContractTable::Contract& contract);
};
