/*
 * Two recording implementations of the CTP callback interfaces, trader and market data, that turn
 * a callback into a Callback entry and append it to their own log. The connection callbacks are
 * written by hand; the others come from the .def tables, whose rows expand through CTP_ macros
 * that are defined just before the include and undefined just after it. Both classes build those
 * entries with RecordingTraderSpi::Make, so the two logs have the same form.
 */
#pragma once

#include "CThostFtdcMdApi.h"
#include "CThostFtdcTraderApi.h"
#include "CallbackLog.h"

// Spis that put every callback of the interface into a log, generated from the callback tables.
class RecordingTraderSpi : public CThostFtdcTraderSpi {
public:
    CallbackLog log;

    void OnFrontConnected() override { log.Add(Callback::Of("OnFrontConnected")); }
    void OnFrontDisconnected(int reason) override {
        Callback c = Callback::Of("OnFrontDisconnected");
        c.value = reason;
        log.Add(c);
    }
    void OnHeartBeatWarning(int) override { log.Add(Callback::Of("OnHeartBeatWarning")); }

// sizeof *p is not evaluated, so the size comes from the type even when p is null, and Make then
// leaves the entry without a record. #method logs the very name that is overridden, and override
// makes the compiler refuse a row whose signature the interface does not have.
#define CTP_RSP(method, record)                                                                                        \
    void method(CThostFtdc##record##Field* p, CThostFtdcRspInfoField* info, int id, bool last) override {              \
        log.Add(Make(#method, p, sizeof *p, info, id, last));                                                          \
    }
#define CTP_RSP_ERROR(method)                                                                                          \
    void method(CThostFtdcRspInfoField* info, int id, bool last) override {                                            \
        log.Add(Make(#method, nullptr, 0, info, id, last));                                                            \
    }
// A push answers no request, so it is logged without info, with request id 0 and as last.
#define CTP_RTN(method, record)                                                                                        \
    void method(CThostFtdc##record##Field* p) override {                                                               \
        log.Add(Make(#method, p, sizeof *p, nullptr, 0, true));                                                        \
    }
#define CTP_ERR_RTN(method, record)                                                                                    \
    void method(CThostFtdc##record##Field* p, CThostFtdcRspInfoField* info) override {                                 \
        log.Add(Make(#method, p, sizeof *p, info, 0, true));                                                           \
    }
#include "ctp_trader_callbacks.def"
#undef CTP_ERR_RTN
#undef CTP_RTN
#undef CTP_RSP_ERROR
#undef CTP_RSP

    // Public and static so that RecordingMdSpi can call it without an object of this class.
    static Callback Make(const char* name, const void* record, std::size_t size, const CThostFtdcRspInfoField* info,
                         int requestId, bool isLast);
};

class RecordingMdSpi : public CThostFtdcMdSpi {
public:
    CallbackLog log;

    void OnFrontConnected() override { log.Add(Callback::Of("OnFrontConnected")); }
    void OnFrontDisconnected(int reason) override {
        Callback c = Callback::Of("OnFrontDisconnected");
        c.value = reason;
        log.Add(c);
    }

// The macros are defined anew for this class because the trader set is already undefined here.
// There is no CTP_ERR_RTN among them, so the market data table has to do without such rows.
#define CTP_RSP(method, record)                                                                                        \
    void method(CThostFtdc##record##Field* p, CThostFtdcRspInfoField* info, int id, bool last) override {              \
        log.Add(RecordingTraderSpi::Make(#method, p, sizeof *p, info, id, last));                                      \
    }
#define CTP_RSP_ERROR(method)                                                                                          \
    void method(CThostFtdcRspInfoField* info, int id, bool last) override {                                            \
        log.Add(RecordingTraderSpi::Make(#method, nullptr, 0, info, id, last));                                        \
    }
#define CTP_RTN(method, record)                                                                                        \
    void method(CThostFtdc##record##Field* p) override {                                                               \
        log.Add(RecordingTraderSpi::Make(#method, p, sizeof *p, nullptr, 0, true));                                    \
    }
#include "ctp_md_callbacks.def"
#undef CTP_RTN
#undef CTP_RSP_ERROR
#undef CTP_RSP
};
