#pragma once

#include "CThostFtdcMdApi.h"

// The callbacks of one market-data connection: its login, its own trace lines, and every quote into the trade-data
// manager. The handler does not own the interface object it keeps.
class CMdHandler final : public CThostFtdcMdSpi {
public:
    explicit CMdHandler(CThostFtdcMdApi* pApi) : m_pApi(pApi) {}

    CThostFtdcMdApi* GetApi() const { return m_pApi; }

    // Ask for the codes of MdCodeList in calls of at most 500, the last call for the remainder even when it is 0.
    // The caller holds the manager's subscription lock. Answers the result of the last call.
    int SubscribeAll();
    int UnsubscribeAll();

    void OnFrontConnected() override;
    void OnFrontDisconnected(int nReason) override;
    void OnHeartBeatWarning(int nTimeLapse) override;
    void OnRspUserLogin(CThostFtdcRspUserLoginField* pRspUserLogin, CThostFtdcRspInfoField* pRspInfo, int nRequestID,
                        bool bIsLast) override;
    void OnRspUserLogout(CThostFtdcUserLogoutField* pUserLogout, CThostFtdcRspInfoField* pRspInfo, int nRequestID,
                         bool bIsLast) override;
    void OnRspQryMulticastInstrument(CThostFtdcMulticastInstrumentField* pMulticastInstrument,
                                     CThostFtdcRspInfoField* pRspInfo, int nRequestID, bool bIsLast) override;
    void OnRspSubMarketData(CThostFtdcSpecificInstrumentField* pSpecificInstrument, CThostFtdcRspInfoField* pRspInfo,
                            int nRequestID, bool bIsLast) override;
    void OnRspUnSubMarketData(CThostFtdcSpecificInstrumentField* pSpecificInstrument, CThostFtdcRspInfoField* pRspInfo,
                              int nRequestID, bool bIsLast) override;
    void OnRspSubForQuoteRsp(CThostFtdcSpecificInstrumentField* pSpecificInstrument, CThostFtdcRspInfoField* pRspInfo,
                             int nRequestID, bool bIsLast) override;
    void OnRspUnSubForQuoteRsp(CThostFtdcSpecificInstrumentField* pSpecificInstrument, CThostFtdcRspInfoField* pRspInfo,
                               int nRequestID, bool bIsLast) override;
    void OnRtnDepthMarketData(CThostFtdcDepthMarketDataField* pDepthMarketData) override;
    void OnRtnForQuoteRsp(CThostFtdcForQuoteRspField* pForQuoteRsp) override;

private:
    int RequestAll(int (CThostFtdcMdApi::*request)(char*[], int), bool subscribe);

    CThostFtdcMdApi* m_pApi;
};
