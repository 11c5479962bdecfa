#pragma once

#include "ContractTable.h"

#include "CStringT.h"

#include <string>

// The trade library's facts about futures exchanges and contracts, from the terminal's contract table.
class CFuturesContract {
public:
    // The exchange's short name ("上期所" for "SHFE"); the id itself for an exchange the terminal does not list.
    static CString GetMarketName(const CString& exchangeId);
    static CString GetMarketName(const char* exchangeId);
    // The contract-table row of a CTP code (GBK); null when the table has none.
    static const ContractTable::Contract* SearchContractByCode(const std::string& instrumentId);
};
