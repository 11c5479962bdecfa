#pragma once

#include "CTraderApi.h"
#include "CTraderSpi.h"

#include <atomic>
#include <string>

// Counts the answers of the current order query; the order-query sender starts it again at 0.
extern std::atomic<int> g_nOrderQuerySeq;

// The ExchangeID of the latest order return of the logged-in investor; empty before the first.
std::string GetLastOrderExchangeID();

// The callbacks of one trader connection, and the requests the query queue hands to it. The handler does not own
// the traced interface it sends through.
class CTradeHandler final : public CTraderSpi {
public:
    CTradeHandler(std::string productInfo, CTraderApi* pApi);

    CTraderApi* GetApi() const { return m_pApi; }
    const std::string& GetProductInfo() const { return m_strProductInfo; }

    // --- Login chain ---

    void OnFrontConnected() override;
    void OnFrontDisconnected(int nReason) override;
    void OnRspAuthenticate(CThostFtdcRspAuthenticateField* pRspAuthenticate, CThostFtdcRspInfoField* pRspInfo,
                           int nRequestID, bool bIsLast) override;
    void OnRspUserLogin(CThostFtdcRspUserLoginField* pRspUserLogin, CThostFtdcRspInfoField* pRspInfo, int nRequestID,
                        bool bIsLast) override;
    void OnRspUserLogout(CThostFtdcUserLogoutField* pUserLogout, CThostFtdcRspInfoField* pRspInfo, int nRequestID,
                         bool bIsLast) override;
    void OnRspUserPasswordUpdate(CThostFtdcUserPasswordUpdateField* pUserPasswordUpdate,
                                 CThostFtdcRspInfoField* pRspInfo, int nRequestID, bool bIsLast) override;
    void OnRspTradingAccountPasswordUpdate(CThostFtdcTradingAccountPasswordUpdateField* pTradingAccountPasswordUpdate,
                                           CThostFtdcRspInfoField* pRspInfo, int nRequestID, bool bIsLast) override;
    void OnRspSettlementInfoConfirm(CThostFtdcSettlementInfoConfirmField* pSettlementInfoConfirm,
                                    CThostFtdcRspInfoField* pRspInfo, int nRequestID, bool bIsLast) override;
    // Sends the login with the identity's broker, user and password; answers the library's result.
    int SendUserLogin();
    int SendUserPasswordUpdate(const std::string& oldPassword, const std::string& newPassword);

    // --- Answers and returns; the ones that carry an investor drop the records of another investor ---

    void OnRspOrderInsert(CThostFtdcInputOrderField* pInputOrder, CThostFtdcRspInfoField* pRspInfo, int nRequestID,
                          bool bIsLast) override;
    void OnRspParkedOrderInsert(CThostFtdcParkedOrderField* pParkedOrder, CThostFtdcRspInfoField* pRspInfo,
                                int nRequestID, bool bIsLast) override;
    void OnRspParkedOrderAction(CThostFtdcParkedOrderActionField* pParkedOrderAction, CThostFtdcRspInfoField* pRspInfo,
                                int nRequestID, bool bIsLast) override;
    void OnRspRemoveParkedOrder(CThostFtdcRemoveParkedOrderField* pRemoveParkedOrder, CThostFtdcRspInfoField* pRspInfo,
                                int nRequestID, bool bIsLast) override;
    void OnRspRemoveParkedOrderAction(CThostFtdcRemoveParkedOrderActionField* pRemoveParkedOrderAction,
                                      CThostFtdcRspInfoField* pRspInfo, int nRequestID, bool bIsLast) override;
    void OnRspQryOrder(CThostFtdcOrderField* pOrder, CThostFtdcRspInfoField* pRspInfo, int nRequestID,
                       bool bIsLast) override;
    void OnRspQryTradingAccount(CThostFtdcTradingAccountField* pTradingAccount, CThostFtdcRspInfoField* pRspInfo,
                                int nRequestID, bool bIsLast) override;
    void OnRspQryInstrument(CThostFtdcInstrumentField* pInstrument, CThostFtdcRspInfoField* pRspInfo, int nRequestID,
                            bool bIsLast) override;
    void OnRspQryOptionSelfClose(CThostFtdcOptionSelfCloseField* pOptionSelfClose, CThostFtdcRspInfoField* pRspInfo,
                                 int nRequestID, bool bIsLast) override;
    void OnRtnOrder(CThostFtdcOrderField* pOrder) override;
    void OnRtnTrade(CThostFtdcTradeField* pTrade) override;
    void OnErrRtnOrderInsert(CThostFtdcInputOrderField* pInputOrder, CThostFtdcRspInfoField* pRspInfo) override;
    void OnErrRtnOrderAction(CThostFtdcOrderActionField* pOrderAction, CThostFtdcRspInfoField* pRspInfo) override;
    void OnRtnExecOrder(CThostFtdcExecOrderField* pExecOrder) override;
    void OnRtnQuote(CThostFtdcQuoteField* pQuote) override;
    void OnRtnCFMMCTradingAccountToken(CThostFtdcCFMMCTradingAccountTokenField* pCFMMCTradingAccountToken) override;
    void OnRtnOptionSelfClose(CThostFtdcOptionSelfCloseField* pOptionSelfClose) override;
    void OnRspQryParkedOrder(CThostFtdcParkedOrderField* pParkedOrder, CThostFtdcRspInfoField* pRspInfo, int nRequestID,
                             bool bIsLast) override;
    void OnRspQryParkedOrderAction(CThostFtdcParkedOrderActionField* pParkedOrderAction,
                                   CThostFtdcRspInfoField* pRspInfo, int nRequestID, bool bIsLast) override;

    // Each fills its query from the login identity, sends it with the next request id and answers the library's
    // result (0 when the request went out).
    int SendQryTrade();
    int SendQryInvestor();
    int SendQryTransferBank();
    int SendQryAccountregister();

    // --- Orders ---

    // One limit order for the day, speculation; kind 0 buy open, 1 sell open, 2 buy and 3 sell with offsetFlag.
    // exchangeId is the instrument's own exchange. Answers what ReqOrderInsert returned (0 sent).
    int SendOrderInsert(const std::string& instrumentId, double price, int volume, int kind, char offsetFlag,
                        const std::string& exchangeId);
    // The OrderRef of the last order insert of the run, 0 before the first.
    static int LastOrderRef();
    // Cancels the order by its own identity: FrontID, SessionID and OrderRef, and ExchangeID and OrderSysID.
    int SendOrderAction(CThostFtdcOrderField order);

private:
    std::string m_strProductInfo; // goes into every UserProductInfo
    CTraderApi* m_pApi;
};
