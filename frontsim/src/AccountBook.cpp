#include "AccountBook.h"

namespace frontsim {

bool AccountBook::Build(const FrontConfig& config, const ContractTable& contracts, std::string& error) {
    m_accounts.clear();
    for (const AccountConfig& accountConfig : config.accounts) {
        Account& account = m_accounts.emplace(accountConfig.investorId, Account(accountConfig)).first->second;
        for (const SeedPosition& seed : accountConfig.positions) {
            const Contract* contract = contracts.Find(seed.instrumentId);
            if (!contract) {
                error = "account " + accountConfig.investorId + " holds " + seed.instrumentId +
                        ", which is not in the contract table";
                return false;
            }
            PositionLeg& leg = account.positions.Leg(*contract, seed.isLong, '1');
            leg.Lots(false).push_back({seed.volume, seed.openPrice});
            leg.SetYesterdayStart(leg.YesterdayVolume());
        }
    }
    return true;
}

Account* AccountBook::Find(const std::string& investorId) {
    const auto found = m_accounts.find(investorId);
    return found == m_accounts.end() ? nullptr : &found->second;
}

Account& AccountBook::AddRetired(const std::string& investorId) {
    AccountConfig config;
    config.investorId = investorId;
    return m_accounts.emplace(investorId, Account(config, false)).first->second;
}

} // namespace frontsim
