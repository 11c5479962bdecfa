#pragma once

#include "CThostFtdcTraderSpi.h"
#include "CtpCodes.h"
#include "CtpRecords.h"

// The library's .def file exports the factories under the names of the Microsoft compiler.
#ifdef CTP_TRADER_API_BUILD
#define CTP_TRADER_API_EXPORT
#else
#define CTP_TRADER_API_EXPORT __declspec(dllimport)
#endif

// The trader interface of thosttraderapi_se.dll: 99 virtual methods in the interface's slot order, slot 0 being
// Release; there is no virtual destructor, an object ends through Release.
class CThostFtdcTraderApi {
public:
    // The flow path is a prefix for the library's own files ("flow\" is a folder); missing folders are created.
    static CTP_TRADER_API_EXPORT CThostFtdcTraderApi* CreateFtdcTraderApi(const char* pszFlowPath = "");
    static CTP_TRADER_API_EXPORT const char* GetApiVersion();

    virtual void Release() = 0;
    virtual void Init() = 0;
    virtual int Join() = 0;
    virtual const char* GetTradingDay() = 0;
    virtual void RegisterFront(char* pszFrontAddress) = 0;
    virtual void RegisterNameServer(char* pszNsAddress) = 0;
    virtual void RegisterFensUserInfo(CThostFtdcFensUserInfoField* pFensUserInfo) = 0;
    virtual void RegisterSpi(CThostFtdcTraderSpi* pSpi) = 0;
    virtual void SubscribePrivateTopic(THOST_TE_RESUME_TYPE nResumeType) = 0;
    virtual void SubscribePublicTopic(THOST_TE_RESUME_TYPE nResumeType) = 0;

#define CTP_REQ(method, record) virtual int method(CThostFtdc##record##Field* pRecord, int nRequestID) = 0;
#define CTP_INFO(method, record) virtual int method(CThostFtdc##record##Field* pRecord) = 0;
#include "ctp_trader_requests.def"
#undef CTP_INFO
#undef CTP_REQ

protected:
    ~CThostFtdcTraderApi() = default;
};
