#include "DaySettlement.h"

#include "Broker.h"
#include "GbkText.h"
#include "TradingCalendar.h"

#include <algorithm>

namespace frontsim {

StatementInput DaySettlement::Describe(const Account& account, bool atClose) const {
    const FrontConfig& config = m_broker.Config();
    StatementInput in;
    in.brokerName = config.brokerName;
    in.investorId = account.InvestorId();
    in.investorName = account.Config().name;
    in.tradingDay = atClose ? m_broker.TradingDay() : TradingCalendar::PreviousTradingDay(m_broker.TradingDay());
    in.creationDate = TradingCalendar::Today();
    if (atClose) {
        const AccountFigures f = account.Figures(m_broker.Quotes(), m_broker.Margins());
        in.balanceBf = account.preBalance;
        in.deposit = account.deposit;
        in.withdraw = account.withdraw;
        in.closeProfit = f.closeProfit;
        in.positionProfit = f.positionProfit;
        in.commission = f.commission;
        in.balanceCf = f.balance;
        in.margin = f.currMargin;
        AddTransfers(account, in);
        AddTrades(account, in);
    } else {
        in.balanceBf = account.preBalance;
        in.balanceCf = account.preBalance;
        in.margin = account.preMargin;
    }
    in.equity = in.balanceCf;
    in.available = in.equity - in.margin;
    AddPositions(account, atClose, in);
    return in;
}

void DaySettlement::AddTransfers(const Account& account, StatementInput& input) const {
    for (const CThostFtdcTransferSerialField& serial : m_broker.Serials()) {
        if (FieldText(serial.AccountID) != account.InvestorId() || serial.ErrorID != 0) {
            continue;
        }
        const bool deposit = FieldText(serial.TradeCode) == "202001";
        input.transfers.push_back({std::string(FieldText(serial.TradeDate)), deposit, serial.TradeAmount,
                                   deposit ? "银行转期货" : "期货转银行"});
    }
}

void DaySettlement::AddTrades(const Account& account, StatementInput& input) const {
    const auto& trades = m_broker.Trades();
    const auto& costs = m_broker.TradeCostList();
    for (std::size_t i = 0; i < trades.size(); ++i) {
        const CThostFtdcTradeField& t = trades[i];
        if (FieldText(t.InvestorID) != account.InvestorId()) {
            continue;
        }
        const Contract* contract = m_broker.Contracts().Find(FieldText(t.InstrumentID));
        StatementTrade row;
        row.date = std::string(FieldText(t.TradeDate));
        row.exchangeId = std::string(FieldText(t.ExchangeID));
        row.productName = contract ? GbkToUtf8(contract->productName) : std::string();
        row.instrumentId = std::string(FieldText(t.InstrumentID));
        row.buy = t.Direction == '0';
        row.hedgeFlag = t.HedgeFlag;
        row.price = t.Price;
        row.volume = t.Volume;
        row.turnover = contract ? t.Price * t.Volume * contract->volumeMultiple : 0;
        row.offsetFlag = t.OffsetFlag;
        if (i < costs.size()) {
            row.commission = costs[i].commission;
            row.closeProfit = costs[i].closeProfit;
            row.premium = costs[i].cashIn;
            input.premiumReceived += std::max(0.0, costs[i].cashIn);
            input.premiumPaid += std::max(0.0, -costs[i].cashIn);
        }
        std::string_view tradeId = FieldText(t.TradeID);
        while (!tradeId.empty() && tradeId.front() == ' ') {
            tradeId.remove_prefix(1);
        }
        row.tradeId = std::string(tradeId);
        input.trades.push_back(std::move(row));
    }
}

void DaySettlement::AddPositions(const Account& account, bool atClose, StatementInput& input) const {
    for (const auto& [key, leg] : account.positions.Legs()) {
        const InstrumentQuote* quote = m_broker.Quotes().Find(leg.GetContract().instrumentId);
        const int volume = atClose ? leg.Volume() : leg.YesterdayStart();
        if (!quote || volume == 0) {
            continue;
        }
        const Contract& c = leg.GetContract();
        double cost = 0;
        for (bool today : {false, true}) {
            if (today && !atClose) {
                continue;
            }
            for (const PositionLot& lot : leg.Lots(today)) {
                cost += lot.openPrice * lot.volume;
            }
        }
        StatementPosition row;
        row.productName = GbkToUtf8(c.productName);
        row.instrumentId = c.instrumentId;
        row.hedgeFlag = leg.HedgeFlag();
        row.preSettlement = quote->preSettlement;
        row.settlement = atClose ? quote->Last() : quote->preSettlement;
        row.profit = atClose ? leg.PositionProfit(quote->Last(), quote->preSettlement) : 0;
        row.margin = atClose ? leg.Margin(m_broker.Margins(), quote->preSettlement)
                             : m_broker.Margins().PerLot(c, leg.IsLong(), quote->preSettlement) * volume;
        const double average = cost / volume;
        const double value = c.IsOption() ? row.settlement * volume * c.volumeMultiple : 0;
        if (leg.IsLong()) {
            row.longVolume = volume;
            row.longAverage = average;
            row.longOptionValue = value;
            input.longOptionValue += value;
        } else {
            row.shortVolume = volume;
            row.shortAverage = average;
            row.shortOptionValue = value;
            input.shortOptionValue += value;
        }
        input.positions.push_back(std::move(row));
    }
}

void DaySettlement::WriteStatement(const Account& account, const std::string& tradingDay, bool atClose) {
    m_broker.AddStatement(account.InvestorId(),
                          {tradingDay, Utf8ToGbk(SettlementStatement::Render(Describe(account, atClose)))});
}

void DaySettlement::WriteOpeningStatements() {
    const std::string previousDay = TradingCalendar::PreviousTradingDay(m_broker.TradingDay());
    for (const auto& [id, account] : m_broker.Accounts().All()) {
        WriteStatement(account, previousDay, false);
    }
}

void DaySettlement::Roll(const std::string& nextDay) {
    for (auto& [id, account] : m_broker.Accounts().All()) {
        WriteStatement(account, m_broker.TradingDay(), true);
        // The day's figures are taken at the last prices, which become the next day's settlement prices.
        account.preBalance = account.Figures(m_broker.Quotes(), m_broker.Margins()).balance;
        account.deposit = 0;
        account.withdraw = 0;
        account.loginFailures = 0;
        account.ClearFrozen();
        account.positions.StartDay();
    }
    m_broker.Quotes().Settle();
    m_broker.ComputePreMargins();
    m_broker.Orders().Clear();
    m_broker.Trades().clear();
    m_broker.TradeCostList().clear();
    m_broker.Serials().clear();
    m_broker.SetTradingDay(nextDay);
    m_broker.MarkDirty();
}

} // namespace frontsim
