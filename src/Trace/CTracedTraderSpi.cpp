#include "CTracedTraderSpi.h"

#include "TraceBlock.h"

void CTracedTraderSpi::OnFrontConnected() {
    TraceBlock("OnFrontConnected");
}

void CTracedTraderSpi::OnFrontDisconnected(int nReason) {
    TraceBlock("OnFrontDisconnected", "nReason", nReason);
}

void CTracedTraderSpi::OnHeartBeatWarning(int nTimeLapse) {
    TraceBlock("OnHeartBeatWarning", "nTimeLapse", nTimeLapse);
}

#define CTP_RSP(method, record)                                                                                        \
    void CTracedTraderSpi::method(CThostFtdc##record##Field* pRecord, CThostFtdcRspInfoField* pRspInfo,                \
                                  int nRequestID, bool bIsLast) {                                                      \
        TraceResponseBlock(#method, pRecord, pRspInfo, nRequestID, bIsLast);                                           \
    }
#define CTP_RSP_ERROR(method)                                                                                          \
    void CTracedTraderSpi::method(CThostFtdcRspInfoField* pRspInfo, int nRequestID, bool bIsLast) {                    \
        TraceResponseBlock(#method, pRspInfo, nRequestID, bIsLast);                                                    \
    }
#define CTP_RTN(method, record)                                                                                        \
    void CTracedTraderSpi::method(CThostFtdc##record##Field* pRecord) {                                                \
        TraceRecordBlock(#method, pRecord);                                                                            \
    }
#define CTP_ERR_RTN(method, record)                                                                                    \
    void CTracedTraderSpi::method(CThostFtdc##record##Field* pRecord, CThostFtdcRspInfoField* pRspInfo) {              \
        TraceErrorReturnBlock(#method, pRecord, pRspInfo);                                                             \
    }
#include "ctp_trader_callbacks.def"
#undef CTP_ERR_RTN
#undef CTP_RTN
#undef CTP_RSP_ERROR
#undef CTP_RSP
