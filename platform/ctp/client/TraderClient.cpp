/*
 * Supplies the trader-specific parts of the client: the topic replay choice, the frame placed
 * ahead of a login and the mapping from frame kinds to CThostFtdcTraderSpi callbacks. The two
 * Subscribe calls only store a mode; PrefaceRequest reads both when a login is written, so they
 * must come before the login they are meant for.
 */
#include "TraderClient.h"

#include "FrameWriter.h"

namespace ctp::client {
namespace {

// A new form of login has to be added here, or it goes out without the topic frame.
bool IsLoginRequest(wire::MessageKind kind) {
    return kind == wire::MessageKind::TdReqUserLogin || kind == wire::MessageKind::TdReqUserLoginWithCaptcha ||
           kind == wire::MessageKind::TdReqUserLoginWithText || kind == wire::MessageKind::TdReqUserLoginWithOTP;
}

} // namespace

TraderClient::TraderClient(const char* flowPath)
    : FrontClient(flowPath, wire::Side::Trader, "TradingDay.con", wire::MessageKind::TdOnRspUserLogin) {}

void TraderClient::SubscribePrivateTopic(THOST_TE_RESUME_TYPE nResumeType) {
    m_privateResume = nResumeType;
}

void TraderClient::SubscribePublicTopic(THOST_TE_RESUME_TYPE nResumeType) {
    m_publicResume = nResumeType;
}

// The front learns how to replay the topics from the frame just ahead of the login.
void TraderClient::PrefaceRequest(wire::FrameWriter& writer, wire::MessageKind kind) {
    if (IsLoginRequest(kind)) {
        writer.AppendTopicResume(m_privateResume, m_publicResume);
    }
}

void TraderClient::Dispatch(CThostFtdcTraderSpi& spi, const wire::Frame& frame, CThostFtdcRspInfoField* info) {
    switch (frame.kind) {
// OnRspUserLogin, for one, is matched as TdOnRspUserLogin.
#define CTP_CALLBACK_KIND(method) wire::MessageKind::Td##method
#define CTP_CALLBACKS_DEF "ctp_trader_callbacks.def"
#include "SpiCallbackCases.inc"
    default:
        break;
    }
}

} // namespace ctp::client

CThostFtdcTraderApi* CThostFtdcTraderApi::CreateFtdcTraderApi(const char* pszFlowPath) {
    return new ctp::client::TraderClient(pszFlowPath ? pszFlowPath : "");
}

const char* CThostFtdcTraderApi::GetApiVersion() {
    return "v6.6.8_20220712 stand-in (ctp wire protocol 1)";
}
