#include "Account.h"

#include "CtpCodes.h"
#include "GbkText.h"
#include "MarginCalculator.h"
#include "PasswordHash.h"
#include "QuoteGenerator.h"

#include <algorithm>

namespace frontsim {

Account::Account(const AccountConfig& config, bool inSettings)
    : firstLogin(config.firstLogin), preBalance(config.funds), m_config(config), m_nameGbk(Utf8ToGbk(config.name)),
      m_passwordHash(PasswordHash::Make(config.password)), m_inSettings(inSettings) {
    for (const BankAccountConfig& bank : config.bankAccounts) {
        banks.push_back({bank, bank.balance});
    }
    // The password stays only as its hash.
    m_config.password.clear();
}

bool Account::CheckPassword(const std::string& password) const {
    return PasswordHash::Verify(m_passwordHash, password);
}

void Account::SetPassword(const std::string& password) {
    m_passwordHash = PasswordHash::Make(password);
}

void Account::Freeze(double margin, double cash, double commission) {
    frozenMargin += margin;
    frozenCash += cash;
    frozenCommission += commission;
}

void Account::ClearFrozen() {
    frozenMargin = 0;
    frozenCash = 0;
    frozenCommission = 0;
}

AccountFigures Account::Figures(const QuoteGenerator& quotes, const MarginCalculator& margins) const {
    AccountFigures f;
    f.currMargin = positions.Margin(margins, quotes);
    f.positionProfit = positions.PositionProfit(quotes);
    f.closeProfit = positions.CloseProfit();
    f.commission = positions.Commission();
    f.cashIn = positions.CashIn();
    f.balance = preBalance + deposit - withdraw + f.closeProfit + f.positionProfit + f.cashIn - f.commission;
    f.available = f.balance - f.currMargin - frozenMargin - frozenCash - frozenCommission;
    // A floating profit may be traded on but not taken out.
    f.withdrawQuota = std::max(0.0, f.available - std::max(0.0, f.positionProfit));
    return f;
}

CThostFtdcTradingAccountField Account::ToRecord(const std::string& brokerId, const std::string& tradingDay,
                                                const QuoteGenerator& quotes, const MarginCalculator& margins) const {
    const AccountFigures f = Figures(quotes, margins);
    CThostFtdcTradingAccountField r = {};
    CopyText(r.BrokerID, brokerId);
    CopyText(r.AccountID, InvestorId());
    r.PreBalance = preBalance;
    r.PreMargin = preMargin;
    r.Deposit = deposit;
    r.Withdraw = withdraw;
    r.FrozenMargin = frozenMargin;
    r.FrozenCash = frozenCash;
    r.FrozenCommission = frozenCommission;
    r.CurrMargin = f.currMargin;
    r.CashIn = f.cashIn;
    r.Commission = f.commission;
    r.CloseProfit = f.closeProfit;
    r.PositionProfit = f.positionProfit;
    r.Balance = f.balance;
    r.Available = f.available;
    r.WithdrawQuota = f.withdrawQuota;
    CopyText(r.TradingDay, tradingDay);
    r.SettlementID = 1;
    r.ExchangeMargin = f.currMargin;
    CopyText(r.CurrencyID, "CNY");
    r.BizType = THOST_FTDC_BZTP_Future;
    return r;
}

CThostFtdcInvestorField Account::ToInvestor(const std::string& brokerId) const {
    CThostFtdcInvestorField r = {};
    CopyText(r.InvestorID, InvestorId());
    CopyText(r.BrokerID, brokerId);
    CopyText(r.InvestorGroupID, "1");
    CopyText(r.InvestorName, m_nameGbk);
    r.IdentifiedCardType = THOST_FTDC_ICT_IDCard;
    CopyText(r.IdentifiedCardNo, m_config.idCard);
    r.IsActive = 1;
    CopyText(r.Telephone, m_config.phone);
    CopyText(r.Address, Utf8ToGbk(m_config.address));
    CopyText(r.OpenDate, m_config.openDate);
    CopyText(r.Mobile, m_config.phone);
    CopyText(r.CommModelID, "1");
    CopyText(r.MarginModelID, "1");
    r.IsOrderFreq = '0';
    r.IsOpenVolLimit = '0';
    return r;
}

} // namespace frontsim
