/*
 * Declares the trader client, whose request methods are generated from ctp_trader_requests.def,
 * the same list that declares them pure virtual in CThostFtdcTraderApi. One line added there
 * yields both the slot and its override, and each override forwards its record to SendRequest.
 */
#pragma once

#include "CThostFtdcTraderApi.h"
#include "FrontClient.h"

#include <atomic>

namespace ctp::client {

// The object behind CThostFtdcTraderApi::CreateFtdcTraderApi.
class TraderClient final : public FrontClient<TraderClient, CThostFtdcTraderApi, CThostFtdcTraderSpi> {
public:
    explicit TraderClient(const char* flowPath);

    void SubscribePrivateTopic(THOST_TE_RESUME_TYPE nResumeType) override;
    void SubscribePublicTopic(THOST_TE_RESUME_TYPE nResumeType) override;

// The method name picks the message kind and the record name picks the field type: ReqUserLogin
// goes out as TdReqUserLogin.
#define CTP_REQ(method, record)                                                                                        \
    int method(CThostFtdc##record##Field* pRecord, int nRequestID) override {                                          \
        return SendRequest(wire::MessageKind::Td##method, RecordKind::record, pRecord, nRequestID);                    \
    }
// These methods take no request id, so 0 is passed on.
#define CTP_INFO(method, record)                                                                                       \
    int method(CThostFtdc##record##Field* pRecord) override {                                                          \
        return SendRequest(wire::MessageKind::Td##method, RecordKind::record, pRecord, 0);                             \
    }
#include "ctp_trader_requests.def"
#undef CTP_INFO
#undef CTP_REQ

private:
    friend FrontClient;

    // Freed only by Release.
    ~TraderClient() = default;

    static void Dispatch(CThostFtdcTraderSpi& spi, const wire::Frame& frame, CThostFtdcRspInfoField* info);
    void PrefaceRequest(wire::FrameWriter& writer, wire::MessageKind kind);

    // Atomic, so a topic call and a login may run on different threads; without a topic call both
    // stay at RESTART.
    std::atomic<int> m_privateResume{THOST_TERT_RESTART};
    std::atomic<int> m_publicResume{THOST_TERT_RESTART};
};

} // namespace ctp::client
