#include "CTradeHandler.h"

#include "CCtpTradeDataMgr.h"
#include "CtpAuthSettings.h"
#include "CtpFieldText.h"
#include "CtpLoginIdentity.h"
#include "SendTrace.h"
#include "SlimMutex.h"
#include "TextHelpers.h"
#include "TraceBlock.h"
#include "TraceFile.h"

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <mutex>
#include <utility>

std::atomic<int> g_nOrderQuerySeq{0};

namespace {

// The investor-service site of the futures market monitoring centre.
const char kCfmmcInvestorService[] = "https://investorservice.cfmmc.com";

SlimMutex g_lockLastOrderExchange;
TThostFtdcExchangeIDType g_szLastOrderExchangeID = {};

CCtpTradeDataMgr& Manager() {
    return *CCtpTradeDataMgr::GetInstance();
}

// A record without an investor, or of the investor logged in; compared byte for byte, letter case included.
template <class Record> bool IsOwnInvestor(const Record* record) {
    if (record == nullptr) {
        return true;
    }
    const CtpLoginIdentity identity = CtpLoginIdentity::Get();
    return std::strncmp(record->InvestorID, identity.InvestorID, sizeof record->InvestorID) == 0;
}

const wchar_t* OrderStatusLine(char orderStatus) {
    switch (orderStatus) {
    case '0':
        return L"报单全部成交\n\n";
    case '1':
        return L"部分成交还在队列中\n\n";
    case '2':
        return L"部分成交不在队列中\n\n";
    case '3':
        return L"未成交还在队列中\n\n";
    case '4':
        return L"未成交不在队列中\n\n";
    case '5':
        return L"撤单\n\n";
    case 'a':
        return L"未知\n\n";
    case 'b':
        return L"尚未触发\n\n";
    case 'c':
        return L"已触发\n\n";
    default:
        return nullptr;
    }
}

} // namespace

std::string GetLastOrderExchangeID() {
    const std::lock_guard lock(g_lockLastOrderExchange);
    return FieldText(g_szLastOrderExchangeID);
}

CTradeHandler::CTradeHandler(std::string productInfo, CTraderApi* pApi)
    : m_strProductInfo(std::move(productInfo)), m_pApi(pApi) {}

int CTradeHandler::SendQryTrade() {
    const CtpLoginIdentity identity = CtpLoginIdentity::Get();
    CThostFtdcQryTradeField request = {};
    SetFieldText(request.BrokerID, identity.BrokerID);
    SetFieldText(request.InvestorID, identity.InvestorID);
    const int result = m_pApi->ReqQryTrade(&request, g_nRequestID++);
    TraceSendResult(result, L"请求查询成交......发送成功\n", L"请求查询成交......发送失败，错误序号=[%d]\n");
    return result;
}

int CTradeHandler::SendQryInvestor() {
    const CtpLoginIdentity identity = CtpLoginIdentity::Get();
    CThostFtdcQryInvestorField request = {};
    SetFieldText(request.BrokerID, identity.BrokerID);
    SetFieldText(request.InvestorID, identity.InvestorID);
    return m_pApi->ReqQryInvestor(&request, g_nRequestID++);
}

int CTradeHandler::SendQryTransferBank() {
    CThostFtdcQryTransferBankField request = {};
    const int result = m_pApi->ReqQryTransferBank(&request, g_nRequestID++);
    TraceSendResult(result, L"请求查询转帐银行......发送成功\n", L"请求查询转帐银行......发送失败，错误序号=[%d]\n");
    return result;
}

int CTradeHandler::SendQryAccountregister() {
    CThostFtdcQryAccountregisterField request = {};
    const int result = m_pApi->ReqQryAccountregister(&request, g_nRequestID++);
    TraceSendResult(result, L"请求查询银期签约关系......发送成功\n",
                    L"请求查询银期签约关系......发送失败，序号=[%d]\n");
    return result;
}

void CTradeHandler::OnFrontConnected() {
    std::printf("ThreadID: %d\n", static_cast<int>(GetCurrentThreadId()));
    std::fflush(stdout);
    TraceBlock("OnFrontConnected");
    // Until the next login chooses for its broker, the connection carries the production identity.
    const CtpAuthSettings& auth = CtpAuthSettings::Get();
    CtpLoginIdentity::Update([&auth](CtpLoginIdentity& identity) {
        SetFieldText(identity.AuthCode, auth.productionAuthCode);
        SetFieldText(identity.AppID, auth.productionAppId);
    });
}

void CTradeHandler::OnFrontDisconnected(int nReason) {
    TraceLine("<OnFrontDisconnected>\n");
    TraceLine("\tnReason = %d\n", nReason);
    TraceLine("</OnFrontDisconnected>\n");
    CCtpTradeDataMgr& manager = Manager();
    // Whether the user was trading or still logging in decides what the login dialog tells.
    const bool wasReady = manager.IsSessionReady();
    manager.ClearQueries();
    manager.SetSessionReady(false);
    manager.PostFrontLost(wasReady);
}

void CTradeHandler::OnRspAuthenticate(CThostFtdcRspAuthenticateField* pRspAuthenticate,
                                      CThostFtdcRspInfoField* pRspInfo, int nRequestID, bool bIsLast) {
    CTraderSpi::OnRspAuthenticate(pRspAuthenticate, pRspInfo, nRequestID, bIsLast);
    // An answer without a result record is a success; any error, negative ones included, goes to the login dialog,
    // so the login never hangs without a word.
    const int errorId = pRspInfo != nullptr ? pRspInfo->ErrorID : 0;
    if (errorId != 0) {
        Manager().PostLoginError(errorId, FieldText(pRspInfo->ErrorMsg));
        return;
    }
    if (!Manager().IsLoginCancelled()) {
        SendUserLogin();
    }
}

void CTradeHandler::OnRspUserLogin(CThostFtdcRspUserLoginField* pRspUserLogin, CThostFtdcRspInfoField* pRspInfo,
                                   int nRequestID, bool bIsLast) {
    CTraderSpi::OnRspUserLogin(pRspUserLogin, pRspInfo, nRequestID, bIsLast);
    // Without a result record the front reports no error.
    const int errorId = pRspInfo != nullptr ? pRspInfo->ErrorID : 0;
    if (errorId != 0) {
        const std::string message = FieldText(pRspInfo->ErrorMsg);
        TraceLine("\tFailed to login, errorcode=[%d]\n \terrormsg=[%s]\n \trequestid = [%d]\n \tchain = [%d]\n",
                  errorId, message.c_str(), nRequestID, bIsLast ? 1 : 0);
        Manager().PostLoginError(errorId, message);
        return;
    }
    if (pRspUserLogin != nullptr) {
        Manager().OwnOrders().AddSession(pRspUserLogin->FrontID, pRspUserLogin->SessionID);
    }
    Manager().OnLoginSucceeded();
}

void CTradeHandler::OnRspUserLogout(CThostFtdcUserLogoutField* pUserLogout, CThostFtdcRspInfoField* pRspInfo,
                                    int nRequestID, bool bIsLast) {
    TraceLine("<OnRspUserLogout>\n");
    if (pUserLogout != nullptr) {
        TraceLine("\tBrokerID [%s]\n", FieldText(pUserLogout->BrokerID).c_str());
        TraceLine("\tUserID [%s]\n", FieldText(pUserLogout->UserID).c_str());
    }
    if (pRspInfo != nullptr) {
        TraceLine("\tErrorMsg [%s]\n", FieldText(pRspInfo->ErrorMsg).c_str());
        TraceLine("\tErrorID [%d]\n", pRspInfo->ErrorID);
    }
    TraceLine("\tnRequestID [%d]\n", nRequestID);
    TraceLine("\tbIsLast [%d]\n", bIsLast ? 1 : 0);
    TraceLine("</OnRspUserLogout>\n");
}

void CTradeHandler::OnRspUserPasswordUpdate(CThostFtdcUserPasswordUpdateField* pUserPasswordUpdate,
                                            CThostFtdcRspInfoField* pRspInfo, int nRequestID, bool bIsLast) {
    CTraderSpi::OnRspUserPasswordUpdate(pUserPasswordUpdate, pRspInfo, nRequestID, bIsLast);
}

void CTradeHandler::OnRspTradingAccountPasswordUpdate(
    CThostFtdcTradingAccountPasswordUpdateField* pTradingAccountPasswordUpdate, CThostFtdcRspInfoField* pRspInfo,
    int nRequestID, bool bIsLast) {
    CTraderSpi::OnRspTradingAccountPasswordUpdate(pTradingAccountPasswordUpdate, pRspInfo, nRequestID, bIsLast);
}

void CTradeHandler::OnRspSettlementInfoConfirm(CThostFtdcSettlementInfoConfirmField* pSettlementInfoConfirm,
                                               CThostFtdcRspInfoField* pRspInfo, int nRequestID, bool bIsLast) {
    CTraderSpi::OnRspSettlementInfoConfirm(pSettlementInfoConfirm, pRspInfo, nRequestID, bIsLast);
}

int CTradeHandler::SendUserLogin() {
    const CtpLoginIdentity identity = CtpLoginIdentity::Get();
    CThostFtdcReqUserLoginField request = {};
    SetFieldText(request.BrokerID, identity.BrokerID);
    SetFieldText(request.UserID, identity.UserID);
    SetFieldText(request.Password, identity.Password);
    SetFieldText(request.UserProductInfo, m_strProductInfo);
    const int result = m_pApi->ReqUserLogin(&request, g_nRequestID++);
    SecureZeroMemory(request.Password, sizeof request.Password);
    return result;
}

int CTradeHandler::SendUserPasswordUpdate(const std::string& oldPassword, const std::string& newPassword) {
    const CtpLoginIdentity identity = CtpLoginIdentity::Get();
    CThostFtdcUserPasswordUpdateField request = {};
    SetFieldText(request.BrokerID, identity.BrokerID);
    SetFieldText(request.UserID, identity.UserID);
    SetFieldText(request.OldPassword, oldPassword);
    SetFieldText(request.NewPassword, newPassword);
    const int result = m_pApi->ReqUserPasswordUpdate(&request, g_nRequestID++);
    SecureZeroMemory(request.OldPassword, sizeof request.OldPassword);
    SecureZeroMemory(request.NewPassword, sizeof request.NewPassword);
    TraceSendResult(result, L"用户口令更新请求......发送成功\n", L"用户口令更新请求......发送失败，序号=[%d]\n");
    return result;
}

void CTradeHandler::OnRspOrderInsert(CThostFtdcInputOrderField* pInputOrder, CThostFtdcRspInfoField* pRspInfo,
                                     int nRequestID, bool bIsLast) {
    if (!IsOwnInvestor(pInputOrder)) {
        return;
    }
    CTraderSpi::OnRspOrderInsert(pInputOrder, pRspInfo, nRequestID, bIsLast);
    // Such an insert has no order return: its refusal is all that tells how it ended.
    if (pInputOrder != nullptr && pRspInfo != nullptr && pRspInfo->ErrorID != 0) {
        Manager().OwnOrders().AddRefusal(FieldText(pInputOrder->OrderRef), FieldText(pInputOrder->InstrumentID),
                                         {pInputOrder->VolumeTotalOriginal, FieldText(pRspInfo->ErrorMsg)});
    }
}

void CTradeHandler::OnRspParkedOrderInsert(CThostFtdcParkedOrderField* pParkedOrder, CThostFtdcRspInfoField* pRspInfo,
                                           int nRequestID, bool bIsLast) {
    if (IsOwnInvestor(pParkedOrder)) {
        CTraderSpi::OnRspParkedOrderInsert(pParkedOrder, pRspInfo, nRequestID, bIsLast);
    }
}

void CTradeHandler::OnRspParkedOrderAction(CThostFtdcParkedOrderActionField* pParkedOrderAction,
                                           CThostFtdcRspInfoField* pRspInfo, int nRequestID, bool bIsLast) {
    if (IsOwnInvestor(pParkedOrderAction)) {
        CTraderSpi::OnRspParkedOrderAction(pParkedOrderAction, pRspInfo, nRequestID, bIsLast);
    }
}

void CTradeHandler::OnRspRemoveParkedOrder(CThostFtdcRemoveParkedOrderField* pRemoveParkedOrder,
                                           CThostFtdcRspInfoField* pRspInfo, int nRequestID, bool bIsLast) {
    if (IsOwnInvestor(pRemoveParkedOrder)) {
        CTraderSpi::OnRspRemoveParkedOrder(pRemoveParkedOrder, pRspInfo, nRequestID, bIsLast);
    }
}

void CTradeHandler::OnRspRemoveParkedOrderAction(CThostFtdcRemoveParkedOrderActionField* pRemoveParkedOrderAction,
                                                 CThostFtdcRspInfoField* pRspInfo, int nRequestID, bool bIsLast) {
    if (IsOwnInvestor(pRemoveParkedOrderAction)) {
        CTraderSpi::OnRspRemoveParkedOrderAction(pRemoveParkedOrderAction, pRspInfo, nRequestID, bIsLast);
    }
}

void CTradeHandler::OnRspQryOrder(CThostFtdcOrderField* pOrder, CThostFtdcRspInfoField* pRspInfo, int nRequestID,
                                  bool bIsLast) {
    CTraderSpi::OnRspQryOrder(pOrder, pRspInfo, nRequestID, bIsLast);
    const int sequence = ++g_nOrderQuerySeq;
    CString line;
    line.Format(L"\n查询序号：\"%d\"\n\n", sequence);
    TraceLine("%s", WideToGbk(line.GetString()).c_str());
}

void CTradeHandler::OnRspQryTradingAccount(CThostFtdcTradingAccountField* pTradingAccount,
                                           CThostFtdcRspInfoField* pRspInfo, int nRequestID, bool bIsLast) {
    CTraderSpi::OnRspQryTradingAccount(pTradingAccount, pRspInfo, nRequestID, bIsLast);
}

void CTradeHandler::OnRspQryInstrument(CThostFtdcInstrumentField* pInstrument, CThostFtdcRspInfoField* pRspInfo,
                                       int nRequestID, bool bIsLast) {
    CTraderSpi::OnRspQryInstrument(pInstrument, pRspInfo, nRequestID, bIsLast);
    if (pInstrument != nullptr) {
        Manager().AddMdCode(FieldText(pInstrument->InstrumentID));
    }
}

void CTradeHandler::OnRspQryOptionSelfClose(CThostFtdcOptionSelfCloseField* pOptionSelfClose,
                                            CThostFtdcRspInfoField* pRspInfo, int nRequestID, bool bIsLast) {
    CTraderSpi::OnRspQryOptionSelfClose(pOptionSelfClose, pRspInfo, nRequestID, bIsLast);
}

void CTradeHandler::OnRtnOrder(CThostFtdcOrderField* pOrder) {
    if (!IsOwnInvestor(pOrder)) {
        return;
    }
    CTraderSpi::OnRtnOrder(pOrder);
    if (pOrder == nullptr) {
        return;
    }
    {
        const std::lock_guard lock(g_lockLastOrderExchange);
        SetFieldText(g_szLastOrderExchangeID, pOrder->ExchangeID);
    }
    if (const wchar_t* line = OrderStatusLine(pOrder->OrderStatus)) {
        TraceLine("%s", WideToGbk(line).c_str());
    }
    CCtpTradeDataMgr& manager = Manager();
    manager.BuildOrderNotice(*pOrder);
    manager.EnqueueQuery(CTP_QUERY_POSITION, {});
    manager.EnqueueQuery(CTP_QUERY_ORDER, {});
    manager.EnqueueQuery(CTP_QUERY_TRADE, {});
    manager.EnqueueQuery(CTP_QUERY_TRADING_ACCOUNT, {});
}

// Like the order returns: a trade of another investor would show a notice that is not the user's.
void CTradeHandler::OnRtnTrade(CThostFtdcTradeField* pTrade) {
    if (IsOwnInvestor(pTrade)) {
        CTraderSpi::OnRtnTrade(pTrade);
    }
}

void CTradeHandler::OnErrRtnOrderInsert(CThostFtdcInputOrderField* pInputOrder, CThostFtdcRspInfoField* pRspInfo) {
    if (IsOwnInvestor(pInputOrder)) {
        CTraderSpi::OnErrRtnOrderInsert(pInputOrder, pRspInfo);
    }
}

void CTradeHandler::OnErrRtnOrderAction(CThostFtdcOrderActionField* pOrderAction, CThostFtdcRspInfoField* pRspInfo) {
    if (IsOwnInvestor(pOrderAction)) {
        CTraderSpi::OnErrRtnOrderAction(pOrderAction, pRspInfo);
    }
}

void CTradeHandler::OnRtnExecOrder(CThostFtdcExecOrderField* pExecOrder) {
    CTraderSpi::OnRtnExecOrder(pExecOrder);
}

void CTradeHandler::OnRtnQuote(CThostFtdcQuoteField* pQuote) {
    if (IsOwnInvestor(pQuote)) {
        CTraderSpi::OnRtnQuote(pQuote);
    }
}

void CTradeHandler::OnRtnCFMMCTradingAccountToken(CThostFtdcCFMMCTradingAccountTokenField* pCFMMCTradingAccountToken) {
    if (pCFMMCTradingAccountToken == nullptr) {
        return;
    }
    // The token opens the investor's account at the centre: like every token of the trace it stays masked.
    const std::string link = std::string(kCfmmcInvestorService) +
                             "/loginByKey.do?companyID=" + FieldText(pCFMMCTradingAccountToken->ParticipantID) +
                             "&userid=" + FieldText(pCFMMCTradingAccountToken->AccountID) +
                             "&keyid=" + std::to_string(pCFMMCTradingAccountToken->KeyID) +
                             "&passwd=" + std::string(kTraceMask);
    TraceLine("%s%s\n", WideToGbk(L"web地址为:").c_str(), link.c_str());
}

void CTradeHandler::OnRtnOptionSelfClose(CThostFtdcOptionSelfCloseField* pOptionSelfClose) {
    CTraderSpi::OnRtnOptionSelfClose(pOptionSelfClose);
}

void CTradeHandler::OnRspQryParkedOrder(CThostFtdcParkedOrderField* pParkedOrder, CThostFtdcRspInfoField* pRspInfo,
                                        int nRequestID, bool bIsLast) {
    CTraderSpi::OnRspQryParkedOrder(pParkedOrder, pRspInfo, nRequestID, bIsLast);
}

void CTradeHandler::OnRspQryParkedOrderAction(CThostFtdcParkedOrderActionField* pParkedOrderAction,
                                              CThostFtdcRspInfoField* pRspInfo, int nRequestID, bool bIsLast) {
    CTraderSpi::OnRspQryParkedOrderAction(pParkedOrderAction, pRspInfo, nRequestID, bIsLast);
}
