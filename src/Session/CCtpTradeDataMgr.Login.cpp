#include "CCtpTradeDataMgr.h"

#include "CTradeHandler.h"
#include "CtpAuthSettings.h"
#include "CtpFieldText.h"
#include "CtpLoginIdentity.h"
#include "SendTrace.h"
#include "TextHelpers.h"
#include "TradeDataId.h"
#include "TradeMessages.h"

#include <cstdio>
#include <cstring>
#include <utility>

namespace {

// The first queries of a ready session, in the order the query pump sends them.
void QueueFirstQueries(CCtpTradeDataMgr& manager) {
    manager.EnqueueQuery(CTP_QUERY_POSITION, {});
    manager.EnqueueQuery(CTP_QUERY_ORDER, {});
    manager.EnqueueQuery(CTP_QUERY_TRADE, {});
    manager.EnqueueQuery(CTP_QUERY_TRADING_ACCOUNT, {});
    manager.EnqueueQuery(CTP_QUERY_INVESTOR, {});
}

} // namespace

bool CCtpTradeDataMgr::StartLogin(const std::string& userId, const std::string& password) {
    if (m_pTradeHandler == nullptr) {
        return false;
    }
    m_bLoginCancelled = false;
    SetSessionReady(false);
    const std::string brokerId = GetConfigValue("config", "BrokerID");
    const bool simulation = brokerId == "9999";
    const CtpAuthSettings& auth = CtpAuthSettings::Get();
    CtpLoginIdentity::Update([&](CtpLoginIdentity& identity) {
        SetFieldText(identity.BrokerID, brokerId);
        SetFieldText(identity.UserID, userId);
        SetFieldText(identity.InvestorID, userId);
        SetFieldText(identity.Password, password);
        SetFieldText(identity.AuthCode, simulation ? auth.simulationAuthCode : auth.productionAuthCode);
        SetFieldText(identity.AppID, simulation ? auth.simulationAppId : auth.productionAppId);
    });
    CtpLoginIdentity identity = CtpLoginIdentity::Get();
    CThostFtdcReqAuthenticateField request = {};
    SetFieldText(request.BrokerID, identity.BrokerID);
    SetFieldText(request.UserID, identity.UserID);
    SetFieldText(request.UserProductInfo, m_pTradeHandler->GetProductInfo());
    SetFieldText(request.AuthCode, identity.AuthCode);
    SetFieldText(request.AppID, identity.AppID);
    const int result = m_pTradeHandler->GetApi()->ReqAuthenticate(&request, g_nRequestID++);
    // The copies of the secrets go as soon as they have been handed over.
    SecureZeroMemory(request.AuthCode, sizeof request.AuthCode);
    SecureZeroMemory(&identity, sizeof identity);
    CString line;
    line.Format(L"\t客户端认证 = [%d]\n", result);
    std::fputs(WideToGbk(line.GetString()).c_str(), stdout);
    std::fflush(stdout);
    return result == 0;
}

void CCtpTradeDataMgr::SetSessionReady(bool ready) {
    {
        // Under the lock CancelLogin takes too, so an answer on the callback thread cannot make ready again the
        // session that a cancel has just cleared.
        const std::lock_guard lock(m_lockSessionReady);
        if (ready && m_bLoginCancelled) {
            return;
        }
        m_bSessionReady = ready;
    }
    if (ready) {
        return;
    }
    {
        // The pieces of a statement cut off by a new login or a lost front must not open the next statement.
        const std::lock_guard lock(m_lockSettlementText);
        m_strSettlementGather.clear();
        m_strSettlementText.clear();
        m_bSettlementTextReady = false;
    }
    {
        const std::lock_guard lock(m_lockConfirmQueried);
        m_bConfirmQueried = false;
    }
    const std::lock_guard lock(m_lockSettlementConfirmed);
    m_bSettlementConfirmed = false;
}

bool CCtpTradeDataMgr::IsSessionReady() {
    const std::lock_guard lock(m_lockSessionReady);
    return m_bSessionReady;
}

void CCtpTradeDataMgr::SetConfirmQueried(bool queried) {
    const std::lock_guard lock(m_lockConfirmQueried);
    m_bConfirmQueried = queried;
}

bool CCtpTradeDataMgr::IsConfirmQueried() {
    const std::lock_guard lock(m_lockConfirmQueried);
    return m_bConfirmQueried;
}

void CCtpTradeDataMgr::SetSettlementConfirmed(bool confirmed) {
    const std::lock_guard lock(m_lockSettlementConfirmed);
    m_bSettlementConfirmed = confirmed;
    if (confirmed && !m_bLoginCancelled) {
        QueueFirstQueries(*this);
        SetSessionReady(true);
    }
}

bool CCtpTradeDataMgr::IsSettlementConfirmed() {
    const std::lock_guard lock(m_lockSettlementConfirmed);
    return m_bSettlementConfirmed;
}

void CCtpTradeDataMgr::AppendSettlementText(std::string piece, bool isLast) {
    const std::lock_guard lock(m_lockSettlementText);
    m_strSettlementGather += piece;
    if (!isLast) {
        return;
    }
    m_strSettlementText = std::move(m_strSettlementGather);
    m_strSettlementGather.clear();
    m_bSettlementTextReady = true;
    MarkQueryDone(CTP_QUERY_SETTLEMENT_INFO);
}

bool CCtpTradeDataMgr::IsSettlementTextReady() {
    const std::lock_guard lock(m_lockSettlementText);
    return m_bSettlementTextReady;
}

std::string CCtpTradeDataMgr::GetSettlementText() {
    const std::lock_guard lock(m_lockSettlementText);
    return m_strSettlementText;
}

std::string CCtpTradeDataMgr::GetTradingDay() const {
    CTraderApi* pApi = GetTraderApi();
    if (pApi == nullptr) {
        return {};
    }
    const char* day = pApi->GetTradingDay();
    return day != nullptr ? std::string(day, strnlen(day, sizeof(TThostFtdcDateType))) : std::string();
}

void CCtpTradeDataMgr::ConfirmSettlement() {
    if (m_pTradeHandler == nullptr) {
        return;
    }
    const std::lock_guard lock(m_lockTrade);
    const CtpLoginIdentity identity = CtpLoginIdentity::Get();
    CThostFtdcSettlementInfoConfirmField request = {};
    SetFieldText(request.BrokerID, identity.BrokerID);
    SetFieldText(request.InvestorID, identity.InvestorID);
    const int result = m_pTradeHandler->GetApi()->ReqSettlementInfoConfirm(&request, g_nRequestID++);
    TraceSendResult(result, L"请求确认结算单......发送成功\n", L"请求确认结算单......发送失败，序号=[%d]\n");
}

void CCtpTradeDataMgr::OnLoginSucceeded() {
    ClearQueries();
    if (m_bLoginCancelled) {
        Logout();
        return;
    }
    ForgetOtherInvestorStores();
    if (!IsContractsLoaded()) {
        EnqueueQuery(CTP_QUERY_CONTRACTS, {});
    }
    EnqueueQuery(CTP_QUERY_SETTLEMENT_CONFIRM, {});
}

void CCtpTradeDataMgr::ForgetOtherInvestorStores() {
    const CtpLoginIdentity identity = CtpLoginIdentity::Get();
    std::pair<std::string, std::string> investor(FieldText(identity.BrokerID), FieldText(identity.InvestorID));
    // The first login of the process finds the stores empty; the same investor keeps its records until the next
    // answers replace them.
    const bool other = !m_storesInvestor.second.empty() && investor != m_storesInvestor;
    m_storesInvestor = std::move(investor);
    if (other) {
        EmptyAccountStores();
    }
}

void CCtpTradeDataMgr::EmptyAccountStores() {
    // One lock at a time, so no store lock is ever held while another is taken.
    {
        const std::lock_guard lock(m_lockAccount);
        m_tradingAccount = {};
        m_tradingAccountEx = {};
        // The funds show "--" again until the new account's funds and positions are both in.
        m_bAccountStored = false;
        ++m_nAccountVersion;
    }
    {
        const std::lock_guard lock(m_lockPosition);
        m_vecPositionList.clear();
        m_vecPositions.clear();
        m_vecPositionsGather.clear();
        m_bPositionsBuilt = false;
    }
    {
        const std::lock_guard lock(m_lockOrder);
        m_vecOrdersGather = {};
        m_gatheredOrderIndex.Clear();
        m_gatheredWorkingOrders.Clear();
        m_todayOrders.Clear();
        m_todayOrderIndex.Clear();
        m_workingOrders.Clear();
        ++m_nOrdersVersion;
    }
    {
        const std::lock_guard lock(m_lockTrade);
        m_vecTradesGather = {};
        m_todayTrades.Clear();
        ++m_nTradesVersion;
    }
    EmptyInvestorBoundMaps();
    EmptyTransferStores();
    PushRspInfo(FT_RSP_QUERY_FUNDS, 0, "");
    PushRspInfo(FT_RSP_QUERY_POSITIONS, 0, "");
    PushRspInfo(FT_RSP_QUERY_ORDERS, 0, "");
    PushRspInfo(FT_RSP_QUERY_TRADES, 0, "");
}

void CCtpTradeDataMgr::EmptyInvestorBoundMaps() {
    {
        const std::lock_guard lock(m_lockInvestor);
        m_investor = {};
    }
    {
        const std::lock_guard lock(m_lockMaxVolume);
        m_mapMaxVolume.clear();
    }
    {
        const std::lock_guard lock(m_lockMarginRate);
        m_mapMarginRates.clear();
    }
    const std::lock_guard lock(m_lockOptionCost);
    m_mapOptionCosts.clear();
}

void CCtpTradeDataMgr::EmptyTransferStores() {
    {
        const std::lock_guard lock(m_lockAccountRegister);
        m_vecAccountRegistersGather.clear();
        m_vecAccountRegisters.clear();
        m_bRegistersLoaded = false;
    }
    {
        const std::lock_guard lock(m_lockTransferBank);
        m_vecTransferBanksGather.clear();
        m_vecTransferBanks.clear();
        m_bBanksLoaded = false;
    }
    {
        const std::lock_guard lock(m_lockTransferSerial);
        m_vecTransferSerialsGather.clear();
        m_vecTransferSerials.clear();
        m_bSerialsLoaded = false;
        ++m_nSerialsVersion;
    }
    ClearBankBalanceNotice();
}

void CCtpTradeDataMgr::OnSettlementConfirmed() {
    if (m_bLoginCancelled) {
        return;
    }
    QueueFirstQueries(*this);
    SetSessionReady(true);
}

void CCtpTradeDataMgr::ClearQueries() {
    const std::lock_guard lock(m_lockQueryQueue);
    m_vecQueries.clear();
}

void CCtpTradeDataMgr::Logout() {
    if (m_pTradeHandler == nullptr) {
        return;
    }
    const CtpLoginIdentity identity = CtpLoginIdentity::Get();
    CThostFtdcUserLogoutField request = {};
    SetFieldText(request.BrokerID, identity.BrokerID);
    SetFieldText(request.UserID, identity.UserID);
    m_pTradeHandler->GetApi()->ReqUserLogout(&request, g_nRequestID++);
}

void CCtpTradeDataMgr::RequestLogout() {
    Logout();
}

void CCtpTradeDataMgr::CancelLogin() {
    {
        const std::lock_guard lock(m_lockSessionReady);
        m_bLoginCancelled = true;
    }
    ClearQueries();
    SetSessionReady(false);
    // Refused by the front while the login has not got through yet; the login answer then logs out itself.
    Logout();
}

bool CCtpTradeDataMgr::ChangePassword(const std::string& oldPassword, const std::string& newPassword) {
    return m_pTradeHandler != nullptr && m_pTradeHandler->SendUserPasswordUpdate(oldPassword, newPassword) == 0;
}

void CCtpTradeDataMgr::SetPasswordUpdateResult(int code, std::string text) {
    const std::lock_guard lock(m_lockPasswordResult);
    m_nPasswordResult = code;
    m_strPasswordResult = std::move(text);
}

int CCtpTradeDataMgr::GetPasswordUpdateResult(std::string& text) {
    const std::lock_guard lock(m_lockPasswordResult);
    text = m_strPasswordResult;
    return m_nPasswordResult;
}

void CCtpTradeDataMgr::PostLoginError(int errorId, std::string message) {
    UINT notice = WM_TRADE_SHOW_ERROR;
    if (errorId == 3) {
        notice = WM_LOGON_NEED_VERIFY;
    } else if (errorId == 140) {
        notice = WM_LOGON_FIRST_PASSWORD;
    } else {
        SetLastError(errorId, std::move(message));
    }
    PostMessageW(m_hLogonWnd, notice, 0, 0);
}

void CCtpTradeDataMgr::PostFrontLost(bool wasReady) {
    if (m_hLogonWnd != nullptr) {
        PostMessageW(m_hLogonWnd, WM_LOGON_FRONT_LOST, wasReady ? 1 : 0, 0);
    }
}
