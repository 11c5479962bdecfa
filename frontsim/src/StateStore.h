#pragma once

#include <string>
#include <string_view>

namespace frontsim {

class Broker;

// The state that survives a restart, as a small text file: the trading day, the numbers handed out, the market's
// settlement prices, every account (password hash, first-login flag, confirmation, funds, bank balances, holdings
// with the day's flows), the day's trades and transfers, and the recent statements. The day's orders are not kept:
// after a restart the working orders of the day are gone and their frozen money free again. A save writes a
// temporary file and renames it over the old one, so a crash leaves the old state or the new, never half of one.
class StateStore {
public:
    explicit StateStore(std::string path) : m_path(std::move(path)) {}

    const std::string& Path() const { return m_path; }

    // Under the broker's lock.
    static std::string Serialize(const Broker& broker);
    // Over a broker built from the config; false, with the line at fault, for a text that is not a state file.
    static bool Apply(Broker& broker, std::string_view text, std::string& error);

    // A missing file is a fresh start, not an error.
    bool Load(Broker& broker, std::string& error) const;
    bool Write(const std::string& text, std::string& error) const;

private:
    std::string m_path;
};

} // namespace frontsim
