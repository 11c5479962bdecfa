#pragma once

#include "Contract.h"

#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace frontsim {

// The tradeable instruments of data/contracts.csv with their product figures from data/products.csv. Index
// contracts, continuous contracts and main continuous contracts are left out, as a real front does not list them.
class ContractTable {
public:
    // False, with a message, when a file is missing or a row is not well formed.
    bool Load(const std::string& dataDir, std::string& error);
    bool Parse(std::string_view productsCsv, std::string_view contractsCsv, std::string& error);

    // Null for an instrument id the front does not know (exact, case-sensitive).
    const Contract* Find(std::string_view instrumentId) const;
    // In table order.
    const std::deque<Contract>& All() const { return m_contracts; }

private:
    std::deque<Contract> m_contracts;
    std::unordered_map<std::string, const Contract*> m_byId;
};

} // namespace frontsim
