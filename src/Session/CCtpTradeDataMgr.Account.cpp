#include "CCtpTradeDataMgr.h"

#include "NearZero.h"
#include "ProductClass.h"
#include "TextHelpers.h"
#include "TradeDataId.h"

bool CCtpTradeDataMgr::IsOptionInstrument(const CString& instrumentId) const {
    CThostFtdcInstrumentField instrument = {};
    return GetInstrument(WideToGbk(instrumentId.GetString()), instrument) &&
           IsOptionProductClass(instrument.ProductClass);
}

void CCtpTradeDataMgr::ComputeAccountDerived(TradingAccountEx& a) const {
    // One pass over the positions, each priced once: the values below come from the same quotes.
    PositionSums sums;
    {
        const std::lock_guard lock(m_lockPosition);
        for (const FUTURES::MoxCCHZCXRes_FT30014& position : m_vecPositionList) {
            PositionPrice price;
            if (PriceOf(position, price)) {
                AddToSums(position, price, FloatProfitByPositionCost(position, price), MarketValue(position, price),
                          sums);
            }
        }
    }
    FinishAccountDerived(a, sums);
}

void CCtpTradeDataMgr::AddToSums(const FUTURES::MoxCCHZCXRes_FT30014& position, const PositionPrice& price,
                                 double floatingByPositionCost, double marketValue, PositionSums& sums) {
    sums.floating += floatingByPositionCost;
    if (!price.option) {
        sums.futuresValue += marketValue;
    } else if (position.PosiDirection == '2') {
        sums.longOptionValue += marketValue;
    } else if (position.PosiDirection == '3') {
        sums.shortOptionValue += marketValue;
    }
}

void CCtpTradeDataMgr::FinishAccountDerived(TradingAccountEx& a, const PositionSums& sums) {
    a.PreEquity = a.PreBalance - a.PreCredit - a.PreMortgage + a.Mortgage;
    a.StaticEquity = a.PreBalance - a.PreCredit - a.PreMortgage + a.Mortgage - a.Withdraw + a.Deposit;
    a.FuturesMarketValue = sums.futuresValue;
    a.LongOptionMarketValue = sums.longOptionValue;
    a.ShortOptionMarketValue = sums.shortOptionValue;
    a.DynamicEquity = a.Balance + sums.floating - a.PositionProfit;
    a.MarketValueMarginRatio =
        IsNearZero(a.FuturesMarketValue) || IsNearZero(a.CurrMargin) ? 0.0 : a.FuturesMarketValue / a.CurrMargin;
    a.RiskRatio = IsNearZero(a.DynamicEquity) ? 0.0 : (a.CurrMargin + a.FrozenMargin) / a.DynamicEquity;
}

double CCtpTradeDataMgr::CalcDynamicEquity(const CThostFtdcTradingAccountField& account) const {
    double floating = 0.0;
    {
        const std::lock_guard lock(m_lockPosition);
        for (const FUTURES::MoxCCHZCXRes_FT30014& position : m_vecPositionList) {
            floating += CalcFloatProfitByPositionCost(position);
        }
    }
    return account.Balance + floating - account.PositionProfit;
}

double CCtpTradeDataMgr::CalcFuturesMarketValue() const {
    double sum = 0.0;
    const std::lock_guard lock(m_lockPosition);
    for (const FUTURES::MoxCCHZCXRes_FT30014& position : m_vecPositionList) {
        if (!IsOptionInstrument(position.InstrumentID)) {
            sum += CalcMarketValue(position);
        }
    }
    return sum;
}

double CCtpTradeDataMgr::CalcLongOptionMarketValue() const {
    double sum = 0.0;
    const std::lock_guard lock(m_lockPosition);
    for (const FUTURES::MoxCCHZCXRes_FT30014& position : m_vecPositionList) {
        if (position.PosiDirection == '2' && IsOptionInstrument(position.InstrumentID)) {
            sum += CalcMarketValue(position);
        }
    }
    return sum;
}

double CCtpTradeDataMgr::CalcShortOptionMarketValue() const {
    double sum = 0.0;
    const std::lock_guard lock(m_lockPosition);
    for (const FUTURES::MoxCCHZCXRes_FT30014& position : m_vecPositionList) {
        if (position.PosiDirection == '3' && IsOptionInstrument(position.InstrumentID)) {
            sum += CalcMarketValue(position);
        }
    }
    return sum;
}

void CCtpTradeDataMgr::StoreTradingAccount(const CThostFtdcTradingAccountField* pAccount) {
    const std::lock_guard lock(m_lockAccount);
    m_tradingAccount = {};
    m_tradingAccountEx = {};
    if (pAccount != nullptr) {
        m_tradingAccount = *pAccount;
        static_cast<CThostFtdcTradingAccountField&>(m_tradingAccountEx) = *pAccount;
        ComputeAccountDerived(m_tradingAccountEx);
        m_bAccountStored = true;
    }
    ++m_nAccountVersion;
    MarkQueryDone(CTP_QUERY_TRADING_ACCOUNT);
    PushRspInfo(FT_RSP_QUERY_FUNDS, 0, "");
}

void CCtpTradeDataMgr::RefreshAccountDerived() {
    const std::lock_guard lock(m_lockAccount);
    if (m_tradingAccountEx.AccountID[0] != '\0') {
        ComputeAccountDerived(m_tradingAccountEx);
    }
}

void CCtpTradeDataMgr::RefreshProfitsAndAccount() {
    const std::lock_guard accountLock(m_lockAccount);
    PositionSums sums;
    {
        const std::lock_guard positionLock(m_lockPosition);
        for (FUTURES::MoxCCHZCXRes_FT30014& position : m_vecPositionList) {
            PositionPrice price;
            if (RefreshPositionValues(position, price)) {
                AddToSums(position, price, position.FloatProfitByPositionCost, position.MarketValue, sums);
            }
        }
    }
    if (m_tradingAccountEx.AccountID[0] != '\0') {
        FinishAccountDerived(m_tradingAccountEx, sums);
    }
}

bool CCtpTradeDataMgr::GetTradingAccount(CThostFtdcTradingAccountField& out) const {
    const std::lock_guard lock(m_lockAccount);
    if (m_tradingAccount.AccountID[0] == '\0') {
        return false;
    }
    out = m_tradingAccount;
    return true;
}

bool CCtpTradeDataMgr::GetTradingAccountEx(TradingAccountEx& out) const {
    const std::lock_guard lock(m_lockAccount);
    if (m_tradingAccountEx.AccountID[0] == '\0') {
        return false;
    }
    out = m_tradingAccountEx;
    return true;
}
