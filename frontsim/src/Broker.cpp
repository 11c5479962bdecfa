/*
 * Sets up the broker's accounts and opening statements, keeps each investor's recent statements,
 * and notes what changed since the last save. The marking methods raise one dirty flag and also
 * record which part changed, in m_changes. TakeDirty clears the flag alone, so the recorded parts
 * stay until they are cleared elsewhere.
 */
#include "Broker.h"

#include "DaySettlement.h"
#include "GbkText.h"
#include "StateStore.h"

namespace frontsim {
namespace {

constexpr std::size_t kStatementsKept = 10;

} // namespace

// Both arguments are held by reference and must outlive the broker.
Broker::Broker(const FrontConfig& config, const ContractTable& contracts)
    : m_config(config), m_contracts(contracts), m_quotes(contracts, config.quoteSeed), m_margins(m_quotes),
      m_tradingDay(config.tradingDay) {}

bool Broker::Init(std::string& error) {
    if (!m_accounts.Build(m_config, m_contracts, error)) {
        return false;
    }
    // Walks the accounts just built, so it cannot run before Build.
    ComputePreMargins();
    DaySettlement(*this).WriteOpeningStatements();
    return true;
}

void Broker::ComputePreMargins() {
    for (auto& [id, account] : m_accounts.All()) {
        double margin = 0;
        for (const auto& [key, leg] : account.positions.Legs()) {
            // A leg whose contract has no quote adds nothing to the margin.
            if (const InstrumentQuote* quote = m_quotes.Find(leg.GetContract().instrumentId)) {
                margin +=
                    m_margins.PerLot(leg.GetContract(), leg.IsLong(), quote->preSettlement) * leg.YesterdayStart();
            }
        }
        account.preMargin = margin;
    }
}

void Broker::AddStatement(const std::string& investorId, Statement statement) {
    std::deque<Statement>& kept = m_statements[investorId];
    kept.push_back(std::move(statement));
    // With ten kept, an eleventh pushes out the oldest.
    while (kept.size() > kStatementsKept) {
        kept.pop_front();
    }
}

// The result points into the kept list and dangles once AddStatement drops that statement. An
// empty day asks for the newest.
const Statement* Broker::FindStatement(const std::string& investorId, const std::string& tradingDay) const {
    const auto found = m_statements.find(investorId);
    if (found == m_statements.end() || found->second.empty()) {
        return nullptr;
    }
    if (tradingDay.empty()) {
        return &found->second.back();
    }
    for (const Statement& statement : found->second) {
        if (statement.tradingDay == tradingDay) {
            return &statement;
        }
    }
    return nullptr;
}

bool Broker::StateKept() const {
    // Without a store there is nothing to fall behind, so this counts as kept.
    return !m_state || m_state->Kept();
}

void Broker::MarkDirty() {
    m_dirty = true;
    m_changes.front = true;
}

void Broker::MarkDirty(const std::string& investorId) {
    m_dirty = true;
    m_changes.accounts.insert(investorId);
}

void Broker::MarkOrderChanged(std::size_t index) {
    m_dirty = true;
    m_changes.orders.insert(index);
}

bool Broker::TakeDirty() {
    const bool dirty = m_dirty;
    m_dirty = false;
    return dirty;
}

} // namespace frontsim
