#pragma once

#include "CThostFtdcTraderApi.h"
#include "ClientSettings.h"
#include "FlowPath.h"
#include "FrontConnection.h"
#include "FrontEvents.h"
#include "JoinGate.h"
#include "TradingDayStore.h"

#include <atomic>

namespace ctp::client {

// The object behind CThostFtdcTraderApi::CreateFtdcTraderApi.
class TraderClient final : public CThostFtdcTraderApi, private FrontEvents {
public:
    explicit TraderClient(const char* flowPath);

    void Release() override;
    void Init() override;
    int Join() override;
    const char* GetTradingDay() override;
    void RegisterFront(char* pszFrontAddress) override;
    void RegisterNameServer(char* pszNsAddress) override;
    void RegisterFensUserInfo(CThostFtdcFensUserInfoField* pFensUserInfo) override;
    void RegisterSpi(CThostFtdcTraderSpi* pSpi) override;
    void SubscribePrivateTopic(THOST_TE_RESUME_TYPE nResumeType) override;
    void SubscribePublicTopic(THOST_TE_RESUME_TYPE nResumeType) override;

#define CTP_REQ(method, record)                                                                                        \
    int method(CThostFtdc##record##Field* pRecord, int nRequestID) override {                                          \
        return SendRequest(wire::MessageKind::Td##method, RecordKind::record, pRecord, nRequestID);                    \
    }
#define CTP_INFO(method, record)                                                                                       \
    int method(CThostFtdc##record##Field* pRecord) override {                                                          \
        return SendRequest(wire::MessageKind::Td##method, RecordKind::record, pRecord, 0);                             \
    }
#include "ctp_trader_requests.def"
#undef CTP_INFO
#undef CTP_REQ

private:
    // Freed only by Release.
    ~TraderClient();

    int SendRequest(wire::MessageKind kind, RecordKind recordKind, const void* record, int requestId);

    void OnConnected() override;
    void OnDisconnected(int reason) override;
    void OnHeartBeatWarning(int timeLapse) override;
    void OnFrame(const wire::Frame& frame) override;

    FlowPath m_flow;
    TradingDayStore m_tradingDay;
    std::atomic<CThostFtdcTraderSpi*> m_spi{nullptr};
    std::atomic<int> m_privateResume{THOST_TERT_RESTART};
    std::atomic<int> m_publicResume{THOST_TERT_RESTART};
    JoinGate m_joinGate;
    FrontConnection m_connection;
};

} // namespace ctp::client
