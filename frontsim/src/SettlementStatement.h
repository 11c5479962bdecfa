#pragma once

#include <string>
#include <vector>

namespace frontsim {

struct StatementTransfer {
    std::string date;
    bool deposit = true;
    double amount = 0;
    std::string note; // UTF-8
};

struct StatementTrade {
    std::string date;
    std::string exchangeId;
    std::string productName; // UTF-8
    std::string instrumentId;
    bool buy = true;
    char hedgeFlag = '1';
    double price = 0;
    int volume = 0;
    double turnover = 0;
    char offsetFlag = '0';
    double commission = 0;
    double closeProfit = 0;
    double premium = 0;
    std::string tradeId;
};

struct StatementPosition {
    std::string productName; // UTF-8
    std::string instrumentId;
    int longVolume = 0;
    double longAverage = 0;
    int shortVolume = 0;
    double shortAverage = 0;
    double preSettlement = 0;
    double settlement = 0;
    double profit = 0;
    double margin = 0;
    char hedgeFlag = '1';
    double longOptionValue = 0;
    double shortOptionValue = 0;
};

// What a day's statement says about one account.
struct StatementInput {
    std::string brokerName; // UTF-8
    std::string investorId;
    std::string investorName; // UTF-8
    std::string tradingDay;
    std::string creationDate;
    double balanceBf = 0;
    double deposit = 0;
    double withdraw = 0;
    double closeProfit = 0;
    double positionProfit = 0;
    double commission = 0;
    double premiumReceived = 0;
    double premiumPaid = 0;
    double balanceCf = 0;
    double equity = 0;
    double margin = 0;
    double available = 0;
    double longOptionValue = 0;
    double shortOptionValue = 0;
    std::vector<StatementTransfer> transfers;
    std::vector<StatementTrade> trades;
    std::vector<StatementPosition> positions;
};

// The investor's daily settlement statement (mark to market) as futures brokers print it: fixed-width text in
// Chinese with English captions, columns aligned for a font where a Chinese character is two columns wide.
class SettlementStatement {
public:
    static std::string Render(const StatementInput& input); // UTF-8
    // The GBK text cut into pieces of at most maxBytes, at line ends where a line fits.
    static std::vector<std::string> Split(const std::string& gbk, std::size_t maxBytes);
};

} // namespace frontsim
