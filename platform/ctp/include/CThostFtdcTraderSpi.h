#pragma once

#include "CtpRecords.h"

// The trader callbacks, in the interface's declaration order; each does nothing unless overridden. The library calls
// them on its callback thread; the records belong to the library and live only during the call.
class CThostFtdcTraderSpi {
public:
    virtual void OnFrontConnected() {}
    virtual void OnFrontDisconnected(int) {}
    virtual void OnHeartBeatWarning(int) {}

#define CTP_RSP(method, record)                                                                                        \
    virtual void method(CThostFtdc##record##Field*, CThostFtdcRspInfoField*, int, bool) {}
#define CTP_RSP_ERROR(method)                                                                                          \
    virtual void method(CThostFtdcRspInfoField*, int, bool) {}
#define CTP_RTN(method, record)                                                                                        \
    virtual void method(CThostFtdc##record##Field*) {}
#define CTP_ERR_RTN(method, record)                                                                                    \
    virtual void method(CThostFtdc##record##Field*, CThostFtdcRspInfoField*) {}
#include "ctp_trader_callbacks.def"
#undef CTP_ERR_RTN
#undef CTP_RTN
#undef CTP_RSP_ERROR
#undef CTP_RSP
};
