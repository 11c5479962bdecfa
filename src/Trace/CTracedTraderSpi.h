#pragma once

#include "CThostFtdcTraderSpi.h"

// Every trader callback written to the trace as its plain block and nothing else: the record's fields, the result,
// the request id and the last flag, as the callback carries them. The callbacks that come over the wire are
// generated from their table, like the plain requests of CTraderApi; CTraderSpi adds the hand-offs on top.
class CTracedTraderSpi : public CThostFtdcTraderSpi {
public:
    void OnFrontConnected() override;
    void OnFrontDisconnected(int nReason) override;
    void OnHeartBeatWarning(int nTimeLapse) override;

#define CTP_RSP(method, record)                                                                                        \
    void method(CThostFtdc##record##Field* pRecord, CThostFtdcRspInfoField* pRspInfo, int nRequestID, bool bIsLast)    \
        override;
#define CTP_RSP_ERROR(method) void method(CThostFtdcRspInfoField* pRspInfo, int nRequestID, bool bIsLast) override;
#define CTP_RTN(method, record) void method(CThostFtdc##record##Field* pRecord) override;
#define CTP_ERR_RTN(method, record)                                                                                    \
    void method(CThostFtdc##record##Field* pRecord, CThostFtdcRspInfoField* pRspInfo) override;
#include "ctp_trader_callbacks.def"
#undef CTP_ERR_RTN
#undef CTP_RTN
#undef CTP_RSP_ERROR
#undef CTP_RSP
};
