/*
 * Turns the market-data API calls into wire frames and arriving frames into CThostFtdcMdSpi
 * callbacks. Login, logout and the multicast query pass one record each to SendRequest with the
 * matching message and record kinds, while the four subscription calls share SendCodes. In the
 * other direction Dispatch picks the callback by the frame's kind.
 */
#include "MdClient.h"

#include "FrameWriter.h"

#include <cstring>

namespace ctp::client {

MdClient::MdClient(const char* flowPath)
    : FrontClient(flowPath, wire::Side::MarketData, "MdTradingDay.con", wire::MessageKind::MdOnRspUserLogin) {}

int MdClient::SubscribeMarketData(char* ppInstrumentID[], int nCount) {
    return SendCodes(wire::MessageKind::MdSubscribeMarketData, ppInstrumentID, nCount);
}

int MdClient::UnSubscribeMarketData(char* ppInstrumentID[], int nCount) {
    return SendCodes(wire::MessageKind::MdUnSubscribeMarketData, ppInstrumentID, nCount);
}

int MdClient::SubscribeForQuoteRsp(char* ppInstrumentID[], int nCount) {
    return SendCodes(wire::MessageKind::MdSubscribeForQuoteRsp, ppInstrumentID, nCount);
}

int MdClient::UnSubscribeForQuoteRsp(char* ppInstrumentID[], int nCount) {
    return SendCodes(wire::MessageKind::MdUnSubscribeForQuoteRsp, ppInstrumentID, nCount);
}

int MdClient::ReqUserLogin(CThostFtdcReqUserLoginField* pReqUserLoginField, int nRequestID) {
    return SendRequest(wire::MessageKind::MdReqUserLogin, RecordKind::ReqUserLogin, pReqUserLoginField, nRequestID);
}

int MdClient::ReqUserLogout(CThostFtdcUserLogoutField* pUserLogout, int nRequestID) {
    return SendRequest(wire::MessageKind::MdReqUserLogout, RecordKind::UserLogout, pUserLogout, nRequestID);
}

int MdClient::ReqQryMulticastInstrument(CThostFtdcQryMulticastInstrumentField* pQryMulticastInstrument,
                                        int nRequestID) {
    return SendRequest(wire::MessageKind::MdReqQryMulticastInstrument, RecordKind::QryMulticastInstrument,
                       pQryMulticastInstrument, nRequestID);
}

// Answers -1 for a negative count or for a null array with codes to read; a null array with count
// 0 passes.
int MdClient::SendCodes(wire::MessageKind kind, char* codes[], int count) {
    if (count < 0 || (count > 0 && !codes)) {
        return -1;
    }
    // One frame per code, the whole call in one send; a call with no code sends nothing and counts as sent.
    wire::FrameWriter writer;
    for (int i = 0; i < count; ++i) {
        CThostFtdcSpecificInstrumentField instrument = {};
        // A null entry still produces a frame, with an empty code. The zeroed record and the size
        // less one keep a cut code terminated.
        if (codes[i]) {
            std::strncpy(instrument.InstrumentID, codes[i], sizeof instrument.InstrumentID - 1);
        }
        // The last argument is true on the final code alone: with count 3, at i = 2.
        writer.Append(kind, &instrument, 0, i + 1 == count);
    }
    return Send(writer);
}

void MdClient::Dispatch(CThostFtdcMdSpi& spi, const wire::Frame& frame, CThostFtdcRspInfoField* info) {
    switch (frame.kind) {
// Each callback name gets the prefix Md, so OnRspUserLogin is matched against MdOnRspUserLogin;
// kinds without a case are dropped.
#define CTP_CALLBACK_KIND(method) wire::MessageKind::Md##method
#define CTP_CALLBACKS_DEF "ctp_md_callbacks.def"
#include "SpiCallbackCases.inc"
    default:
        break;
    }
}

} // namespace ctp::client

CThostFtdcMdApi* CThostFtdcMdApi::CreateFtdcMdApi(const char* pszFlowPath, const bool, const bool) {
    return new ctp::client::MdClient(pszFlowPath ? pszFlowPath : "");
}

const char* CThostFtdcMdApi::GetApiVersion() {
    return "v6.6.8_20220712 stand-in (ctp wire protocol 1)";
}
