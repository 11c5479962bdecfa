#pragma once

#include "CThostFtdcMdSpi.h"
#include "CtpCodes.h"
#include "CtpRecords.h"

// The library's .def file exports the factories under the names of the Microsoft compiler.
#ifdef CTP_MD_API_BUILD
#define CTP_MD_API_EXPORT
#else
#define CTP_MD_API_EXPORT __declspec(dllimport)
#endif

// The market-data interface of thostmduserapi_se.dll. No virtual destructor: an object ends through Release.
class CThostFtdcMdApi {
public:
    // UDP and multicast are not offered: both flags are accepted and ignored, the connection is always TCP.
    static CTP_MD_API_EXPORT CThostFtdcMdApi*
    CreateFtdcMdApi(const char* pszFlowPath = "", const bool bIsUsingUdp = false, const bool bIsMulticast = false);
    static CTP_MD_API_EXPORT const char* GetApiVersion();

    virtual void Release() = 0;
    virtual void Init() = 0;
    virtual int Join() = 0;
    virtual const char* GetTradingDay() = 0;
    virtual void RegisterFront(char* pszFrontAddress) = 0;
    virtual void RegisterNameServer(char* pszNsAddress) = 0;
    virtual void RegisterFensUserInfo(CThostFtdcFensUserInfoField* pFensUserInfo) = 0;
    virtual void RegisterSpi(CThostFtdcMdSpi* pSpi) = 0;
    virtual int SubscribeMarketData(char* ppInstrumentID[], int nCount) = 0;
    virtual int UnSubscribeMarketData(char* ppInstrumentID[], int nCount) = 0;
    virtual int SubscribeForQuoteRsp(char* ppInstrumentID[], int nCount) = 0;
    virtual int UnSubscribeForQuoteRsp(char* ppInstrumentID[], int nCount) = 0;
    virtual int ReqUserLogin(CThostFtdcReqUserLoginField* pReqUserLoginField, int nRequestID) = 0;
    virtual int ReqUserLogout(CThostFtdcUserLogoutField* pUserLogout, int nRequestID) = 0;
    virtual int ReqQryMulticastInstrument(CThostFtdcQryMulticastInstrumentField* pQryMulticastInstrument,
                                          int nRequestID) = 0;

protected:
    ~CThostFtdcMdApi() = default;
};
