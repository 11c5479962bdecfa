#pragma once

#include "CThostFtdcMdApi.h"
#include "ClientSettings.h"
#include "FlowPath.h"
#include "FrontConnection.h"
#include "FrontEvents.h"
#include "JoinGate.h"
#include "TradingDayStore.h"

#include <atomic>

namespace ctp::client {

// The object behind CThostFtdcMdApi::CreateFtdcMdApi.
class MdClient final : public CThostFtdcMdApi, private FrontEvents {
public:
    explicit MdClient(const char* flowPath);

    void Release() override;
    void Init() override;
    int Join() override;
    const char* GetTradingDay() override;
    void RegisterFront(char* pszFrontAddress) override;
    void RegisterNameServer(char* pszNsAddress) override;
    void RegisterFensUserInfo(CThostFtdcFensUserInfoField* pFensUserInfo) override;
    void RegisterSpi(CThostFtdcMdSpi* pSpi) override;
    int SubscribeMarketData(char* ppInstrumentID[], int nCount) override;
    int UnSubscribeMarketData(char* ppInstrumentID[], int nCount) override;
    int SubscribeForQuoteRsp(char* ppInstrumentID[], int nCount) override;
    int UnSubscribeForQuoteRsp(char* ppInstrumentID[], int nCount) override;
    int ReqUserLogin(CThostFtdcReqUserLoginField* pReqUserLoginField, int nRequestID) override;
    int ReqUserLogout(CThostFtdcUserLogoutField* pUserLogout, int nRequestID) override;
    int ReqQryMulticastInstrument(CThostFtdcQryMulticastInstrumentField* pQryMulticastInstrument,
                                  int nRequestID) override;

private:
    // Freed only by Release.
    ~MdClient();

    int SendCodes(wire::MessageKind kind, char* codes[], int count);
    int SendRequest(wire::MessageKind kind, RecordKind recordKind, const void* record, int requestId);

    void OnConnected() override;
    void OnDisconnected(int reason) override;
    void OnHeartBeatWarning(int timeLapse) override;
    void OnFrame(const wire::Frame& frame) override;

    FlowPath m_flow;
    TradingDayStore m_tradingDay;
    std::atomic<CThostFtdcMdSpi*> m_spi{nullptr};
    JoinGate m_joinGate;
    FrontConnection m_connection;
};

} // namespace ctp::client
