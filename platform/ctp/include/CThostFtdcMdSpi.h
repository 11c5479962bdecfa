/*
 * Lets the application receive market-data events by overriding empty callbacks, most of them
 * generated from ctp_md_callbacks.def. The list's order sets the virtual slots, so moving a line
 * breaks applications already built against this class.
 */
#pragma once

#include "CtpRecords.h"

// The market-data callbacks, in the interface's declaration order; each does nothing unless overridden.
class CThostFtdcMdSpi {
public:
    virtual void OnFrontConnected() {}
    virtual void OnFrontDisconnected(int) {}
    virtual void OnHeartBeatWarning(int) {}

// The unnamed parameters are record, error info, request id and last-record flag.
#define CTP_RSP(method, record)                                                                                        \
    virtual void method(CThostFtdc##record##Field*, CThostFtdcRspInfoField*, int, bool) {}
#define CTP_RSP_ERROR(method)                                                                                          \
    virtual void method(CThostFtdcRspInfoField*, int, bool) {}
#define CTP_RTN(method, record)                                                                                        \
    virtual void method(CThostFtdc##record##Field*) {}
#include "ctp_md_callbacks.def"
#undef CTP_RTN
#undef CTP_RSP_ERROR
#undef CTP_RSP
};
