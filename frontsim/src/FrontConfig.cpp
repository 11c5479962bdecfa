#include "FrontConfig.h"

#include "IniDocument.h"
#include "TradingCalendar.h"

#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <map>
#include <stdexcept>

namespace frontsim {
namespace {

// Thrown inside the parser only; Parse turns it into its error text.
struct ConfigError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

[[noreturn]] void Fail(const IniEntry& entry, const std::string& what) {
    throw ConfigError("line " + std::to_string(entry.line) + ": " + entry.key + ": " + what);
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
        text.remove_suffix(1);
    }
    return text;
}

std::vector<std::string> SplitList(std::string_view text) {
    std::vector<std::string> items;
    while (true) {
        const std::size_t comma = text.find(',');
        items.emplace_back(Trim(text.substr(0, comma)));
        if (comma == std::string_view::npos) {
            return items;
        }
        text.remove_prefix(comma + 1);
    }
}

long long ToInteger(const IniEntry& entry, std::string_view text, long long lowest, long long highest) {
    long long value = 0;
    const auto [end, status] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (status != std::errc() || end != text.data() + text.size() || value < lowest || value > highest) {
        Fail(entry, "expected a whole number from " + std::to_string(lowest) + " to " + std::to_string(highest));
    }
    return value;
}

double ToMoney(const IniEntry& entry, std::string_view text) {
    const std::string copy(text);
    char* end = nullptr;
    const double value = std::strtod(copy.c_str(), &end);
    if (copy.empty() || *end != 0 || !(value >= 0) || value > 1e15) {
        Fail(entry, "expected an amount of money");
    }
    return value;
}

std::string Text(const IniEntry& entry, std::size_t maxBytes, bool mayBeEmpty = false) {
    if (entry.value.size() > maxBytes) {
        Fail(entry, "longer than " + std::to_string(maxBytes) + " bytes");
    }
    if (!mayBeEmpty && entry.value.empty()) {
        Fail(entry, "must not be empty");
    }
    return entry.value;
}

bool ToFlag(const IniEntry& entry) {
    if (entry.value == "0" || entry.value == "1") {
        return entry.value == "1";
    }
    Fail(entry, "expected 0 or 1");
}

std::vector<int> ToPorts(const IniEntry& entry) {
    std::vector<int> ports;
    for (const std::string& item : SplitList(entry.value)) {
        ports.push_back(static_cast<int>(ToInteger(entry, item, 0, 65535)));
    }
    return ports;
}

BankAccountConfig ToBankAccount(const IniEntry& entry) {
    const std::vector<std::string> items = SplitList(entry.value);
    if (items.size() != 5) {
        Fail(entry, "expected BankID, bank account, bank password, fund password, bank balance");
    }
    BankAccountConfig account{items[0], items[1], items[2], items[3], ToMoney(entry, items[4])};
    if (account.bankId.empty() || account.bankId.size() > 3 || account.bankAccount.empty() ||
        account.bankAccount.size() > 40 || account.bankPassword.size() > 40 || account.fundPassword.size() > 40) {
        Fail(entry, "a BankID of 1 to 3 bytes, an account of 1 to 40 bytes, passwords of at most 40 bytes");
    }
    return account;
}

SeedPosition ToPosition(const IniEntry& entry) {
    const std::vector<std::string> items = SplitList(entry.value);
    if (items.size() != 4 || (items[1] != "long" && items[1] != "short")) {
        Fail(entry, "expected instrument, long|short, volume, open price");
    }
    SeedPosition position{items[0], items[1] == "long", static_cast<int>(ToInteger(entry, items[2], 1, 1000000)),
                          ToMoney(entry, items[3])};
    if (position.instrumentId.empty() || position.instrumentId.size() > 80 || position.openPrice <= 0) {
        Fail(entry, "an instrument id of 1 to 80 bytes and a positive open price");
    }
    return position;
}

using Handler = std::function<void(const IniEntry&)>;

// Every key of a section has a handler; an unknown key is an error, so that a misspelt setting is not ignored.
void Apply(const IniSection& section, const std::map<std::string, Handler>& handlers) {
    for (const IniEntry& entry : section.entries) {
        const auto found = handlers.find(entry.key);
        if (found == handlers.end()) {
            Fail(entry, "unknown setting in [" + section.name + "]");
        }
        found->second(entry);
    }
}

void ReadFront(const IniSection& section, FrontConfig& config) {
    Apply(
        section,
        {
            {"listen", [&](const IniEntry& e) { config.listen = Text(e, 64); }},
            {"trade_ports", [&](const IniEntry& e) { config.tradePorts = ToPorts(e); }},
            {"md_ports", [&](const IniEntry& e) { config.mdPorts = ToPorts(e); }},
            {"control_port",
             [&](const IniEntry& e) { config.controlPort = static_cast<int>(ToInteger(e, e.value, -1, 65535)); }},
            {"broker_id", [&](const IniEntry& e) { config.brokerId = Text(e, 10); }},
            {"broker_name", [&](const IniEntry& e) { config.brokerName = Text(e, 120); }},
            {"system_name", [&](const IniEntry& e) { config.systemName = Text(e, 40); }},
            {"trading_day",
             [&](const IniEntry& e) {
                 if (!TradingCalendar::IsDate(e.value)) {
                     Fail(e, "expected a date YYYYMMDD");
                 }
                 config.tradingDay = e.value;
             }},
            {"data_dir", [&](const IniEntry& e) { config.dataDir = Text(e, 1000); }},
            {"state_file", [&](const IniEntry& e) { config.stateFile = Text(e, 1000); }},
            {"login_failure_limit",
             [&](const IniEntry& e) { config.loginFailureLimit = static_cast<int>(ToInteger(e, e.value, 0, 1000)); }},
            {"idle_timeout_ms",
             [&](const IniEntry& e) { config.idleTimeoutMs = static_cast<int>(ToInteger(e, e.value, 1000, 3600000)); }},
            {"frame_timeout_ms",
             [&](const IniEntry& e) { config.frameTimeoutMs = static_cast<int>(ToInteger(e, e.value, 100, 600000)); }},
            {"max_connections",
             [&](const IniEntry& e) { config.maxConnections = static_cast<int>(ToInteger(e, e.value, 1, 100000)); }},
        });
}

void ReadQuotes(const IniSection& section, FrontConfig& config) {
    Apply(section,
          {
              {"seed",
               [&](const IniEntry& e) {
                   config.quoteSeed = static_cast<std::uint64_t>(ToInteger(e, e.value, 0, INT64_MAX));
               }},
              {"interval_ms",
               [&](const IniEntry& e) { config.quoteIntervalMs = static_cast<int>(ToInteger(e, e.value, 10, 60000)); }},
          });
}

void ReadApp(const IniSection& section, FrontConfig& config) {
    AppCredential app{section.argument, {}};
    bool hasCode = false;
    Apply(section, {{"auth_code", [&](const IniEntry& e) {
                         app.authCode = Text(e, 16);
                         hasCode = true;
                     }}});
    if (app.appId.empty() || app.appId.size() > 32 || !hasCode) {
        throw ConfigError("line " + std::to_string(section.line) +
                          ": [app AppID] needs an AppID of at most 32 bytes and an auth_code");
    }
    config.apps.push_back(std::move(app));
}

void ReadBank(const IniSection& section, FrontConfig& config) {
    BankConfig bank{section.argument, {}};
    Apply(section, {{"name", [&](const IniEntry& e) { bank.name = Text(e, 100); }}});
    if (bank.bankId.empty() || bank.bankId.size() > 3 || bank.name.empty()) {
        throw ConfigError("line " + std::to_string(section.line) +
                          ": [bank BankID] needs a BankID of 1 to 3 bytes and a name");
    }
    config.banks.push_back(std::move(bank));
}

void ReadAccount(const IniSection& section, FrontConfig& config) {
    AccountConfig account;
    account.investorId = section.argument;
    bool hasPassword = false;
    Apply(section, {
                       {"password",
                        [&](const IniEntry& e) {
                            account.password = Text(e, 40);
                            hasPassword = true;
                        }},
                       {"name", [&](const IniEntry& e) { account.name = Text(e, 120); }},
                       {"funds", [&](const IniEntry& e) { account.funds = ToMoney(e, e.value); }},
                       {"first_login", [&](const IniEntry& e) { account.firstLogin = ToFlag(e); }},
                       {"id_card", [&](const IniEntry& e) { account.idCard = Text(e, 50, true); }},
                       {"phone", [&](const IniEntry& e) { account.phone = Text(e, 40, true); }},
                       {"address", [&](const IniEntry& e) { account.address = Text(e, 150, true); }},
                       {"open_date", [&](const IniEntry& e) { account.openDate = Text(e, 8, true); }},
                       {"bank_account", [&](const IniEntry& e) { account.bankAccounts.push_back(ToBankAccount(e)); }},
                       {"position", [&](const IniEntry& e) { account.positions.push_back(ToPosition(e)); }},
                   });
    // The client's login box takes at most 15 characters and InvestorID holds 12.
    if (account.investorId.empty() || account.investorId.size() > 12 || !hasPassword) {
        throw ConfigError("line " + std::to_string(section.line) +
                          ": [account InvestorID] needs an InvestorID of 1 to 12 bytes and a password");
    }
    for (const AccountConfig& other : config.accounts) {
        if (other.investorId == account.investorId) {
            throw ConfigError("line " + std::to_string(section.line) + ": account " + account.investorId +
                              " is listed twice");
        }
    }
    config.accounts.push_back(std::move(account));
}

void Check(const FrontConfig& config) {
    if (config.tradePorts.empty() || config.mdPorts.empty()) {
        throw ConfigError("[front] needs at least one trade port and one market-data port");
    }
    if (config.brokerId.empty() || config.tradingDay.empty()) {
        throw ConfigError("[front] needs broker_id and trading_day");
    }
    for (const AccountConfig& account : config.accounts) {
        for (const BankAccountConfig& bankAccount : account.bankAccounts) {
            bool known = false;
            for (const BankConfig& bank : config.banks) {
                known = known || bank.bankId == bankAccount.bankId;
            }
            if (!known) {
                throw ConfigError("account " + account.investorId + " names bank " + bankAccount.bankId +
                                  ", which has no [bank] section");
            }
        }
    }
}

} // namespace

std::optional<FrontConfig> FrontConfig::Parse(std::string_view text, std::string& error) {
    const std::optional<IniDocument> document = IniDocument::Parse(text, error);
    if (!document) {
        return std::nullopt;
    }
    FrontConfig config;
    try {
        for (const IniSection& section : document->Sections()) {
            if (section.name == "front") {
                ReadFront(section, config);
            } else if (section.name == "quotes") {
                ReadQuotes(section, config);
            } else if (section.name == "app") {
                ReadApp(section, config);
            } else if (section.name == "bank") {
                ReadBank(section, config);
            } else if (section.name == "account") {
                ReadAccount(section, config);
            } else {
                throw ConfigError("line " + std::to_string(section.line) + ": unknown section [" + section.name + "]");
            }
        }
        Check(config);
    } catch (const ConfigError& failure) {
        error = failure.what();
        return std::nullopt;
    }
    return config;
}

FrontConfig FrontConfig::Defaults() {
    std::string error;
    // The built-in text is tested; it always parses.
    return *Parse(DefaultText(), error);
}

} // namespace frontsim
