#include "CTraderApi.h"

#include "TraceBlock.h"

CThostFtdcTraderApi* CTraderApi::CreateApi(const char* pszFlowPath) {
    m_pApi = CThostFtdcTraderApi::CreateFtdcTraderApi(pszFlowPath);
    return m_pApi;
}

void CTraderApi::Release() {
    TraceBlock("Release");
    m_pApi->Release();
}

void CTraderApi::Init() {
    TraceBlock("Init");
    m_pApi->Init();
}

int CTraderApi::Join() {
    TraceBlock("Join");
    return m_pApi->Join();
}

const char* CTraderApi::GetTradingDay() {
    TraceBlock("GetTradingDay");
    return m_pApi->GetTradingDay();
}

void CTraderApi::RegisterFront(char* pszFrontAddress) {
    TraceBlock("RegisterFront", "pszFrontAddress", pszFrontAddress);
    m_pApi->RegisterFront(pszFrontAddress);
}

void CTraderApi::RegisterNameServer(char* pszNsAddress) {
    TraceBlock("RegisterNameServer", "pszNsAddress", pszNsAddress);
    m_pApi->RegisterNameServer(pszNsAddress);
}

void CTraderApi::RegisterFensUserInfo(CThostFtdcFensUserInfoField* pFensUserInfo) {
    TraceRecordBlock("RegisterFensUserInfo", pFensUserInfo);
    m_pApi->RegisterFensUserInfo(pFensUserInfo);
}

void CTraderApi::RegisterSpi(CThostFtdcTraderSpi* pSpi) {
    TraceBlock("RegisterSpi");
    m_pApi->RegisterSpi(pSpi);
}

void CTraderApi::SubscribePrivateTopic(THOST_TE_RESUME_TYPE nResumeType) {
    TraceBlock("SubscribePrivateTopic", "nResumeType", static_cast<int>(nResumeType));
    m_pApi->SubscribePrivateTopic(nResumeType);
}

void CTraderApi::SubscribePublicTopic(THOST_TE_RESUME_TYPE nResumeType) {
    TraceBlock("SubscribePublicTopic", "nResumeType", static_cast<int>(nResumeType));
    m_pApi->SubscribePublicTopic(nResumeType);
}

#define CTP_REQ(method, record)                                                                                        \
    int CTraderApi::method(CThostFtdc##record##Field* pRecord, int nRequestID) {                                       \
        TraceRequestBlock(#method, pRecord, nRequestID);                                                               \
        return m_pApi->method(pRecord, nRequestID);                                                                    \
    }
#define CTP_INFO(method, record)                                                                                       \
    int CTraderApi::method(CThostFtdc##record##Field* pRecord) {                                                       \
        TraceRecordBlock(#method, pRecord);                                                                            \
        return m_pApi->method(pRecord);                                                                                \
    }
#include "ctp_trader_requests.def"
#undef CTP_INFO
#undef CTP_REQ
