#pragma once

#include "Account.h"
#include "ContractTable.h"
#include "FrontConfig.h"

#include <map>
#include <string>

namespace frontsim {

// Every investor of the front, from the config.
class AccountBook {
public:
    // False, with a message, when a configured position names an unknown instrument.
    bool Build(const FrontConfig& config, const ContractTable& contracts, std::string& error);

    Account* Find(const std::string& investorId);
    // An account the state file knows and the settings no longer do.
    Account& AddRetired(const std::string& investorId);
    std::map<std::string, Account>& All() { return m_accounts; }
    const std::map<std::string, Account>& All() const { return m_accounts; }

private:
    std::map<std::string, Account> m_accounts;
};

} // namespace frontsim
