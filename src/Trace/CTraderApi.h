#pragma once

#include "CThostFtdcTraderApi.h"

// The trader interface that the rest of the program talks to. Every method writes the call as a whole trace block
// first, so a call that blocks or fails is in the trace all the same, and then makes the same call with the same
// arguments on the library's trader object, returning its result. Callbacks do not pass through here.
class CTraderApi final : public CThostFtdcTraderApi {
public:
    CTraderApi() = default;
    // Wraps a trader object made elsewhere.
    explicit CTraderApi(CThostFtdcTraderApi* pApi) : m_pApi(pApi) {}

    // Makes the library's trader object with the flow directory and keeps it; called once, before any other method.
    // Writes no trace.
    CThostFtdcTraderApi* CreateApi(const char* pszFlowPath);

    // Releases the library's object only; the wrapper itself stays with its owner and must not be called again.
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

#define CTP_REQ(method, record) int method(CThostFtdc##record##Field* pRecord, int nRequestID) override;
#define CTP_INFO(method, record) int method(CThostFtdc##record##Field* pRecord) override;
#include "ctp_trader_requests.def"
#undef CTP_INFO
#undef CTP_REQ

private:
    CThostFtdcTraderApi* m_pApi = nullptr;
};
