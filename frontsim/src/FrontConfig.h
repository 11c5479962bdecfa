#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace frontsim {

struct AppCredential {
    std::string appId;
    std::string authCode;
};

struct BankConfig {
    std::string bankId;
    std::string name; // UTF-8
};

struct BankAccountConfig {
    std::string bankId;
    std::string bankAccount;
    std::string bankPassword;
    std::string fundPassword;
    double balance = 0;
};

// A holding from before the first trading day.
struct SeedPosition {
    std::string instrumentId;
    bool isLong = true;
    int volume = 0;
    double openPrice = 0;
};

struct AccountConfig {
    std::string investorId;
    std::string password;
    std::string name; // UTF-8
    bool firstLogin = false;
    double funds = 0;
    std::string idCard;
    std::string phone;
    std::string address; // UTF-8
    std::string openDate;
    std::vector<BankAccountConfig> bankAccounts;
    std::vector<SeedPosition> positions;
};

// Everything the front is told from outside: the config file (or the built-in one) and the command line.
struct FrontConfig {
    std::string listen = "127.0.0.1";
    std::vector<int> tradePorts;
    std::vector<int> mdPorts;
    int controlPort = -1; // -1: no control port, 0: any free port
    std::string brokerId;
    std::string brokerName; // UTF-8
    std::string systemName;
    std::string tradingDay;
    std::string dataDir;
    std::string stateFile;
    int loginFailureLimit = 5;
    int idleTimeoutMs = 60000;
    int frameTimeoutMs = 10000;
    int maxConnections = 1000; // per port
    std::uint64_t quoteSeed = 1;
    int quoteIntervalMs = 500;
    std::vector<AppCredential> apps;
    std::vector<BankConfig> banks;
    std::vector<AccountConfig> accounts;

    // Null, with a message naming the line, for a text that is not a valid config.
    static std::optional<FrontConfig> Parse(std::string_view text, std::string& error);
    // The built-in config: the text of frontsim.ini as shipped.
    static FrontConfig Defaults();
    static std::string_view DefaultText();
};

} // namespace frontsim
