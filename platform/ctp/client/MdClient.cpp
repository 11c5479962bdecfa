#include "MdClient.h"

#include "FrameWriter.h"

#include <cstring>

namespace ctp::client {

MdClient::MdClient(const char* flowPath)
    : m_flow(flowPath), m_tradingDay(m_flow, "MdTradingDay.con"),
      m_connection(wire::Side::MarketData, *this, ClientSettings::FromEnvironment()) {
    m_flow.CreateFolders();
}

MdClient::~MdClient() {
    m_connection.Stop();
    m_joinGate.Open();
}

void MdClient::Release() {
    if (m_connection.IsCallbackThread()) {
        m_connection.ReleaseAfterCallback([this] { delete this; });
        return;
    }
    delete this;
}

void MdClient::Init() {
    m_connection.Start();
}

int MdClient::Join() {
    m_joinGate.Wait();
    return 0;
}

const char* MdClient::GetTradingDay() {
    return m_tradingDay.Get();
}

void MdClient::RegisterFront(char* pszFrontAddress) {
    if (pszFrontAddress) {
        m_connection.AddFront(pszFrontAddress);
    }
}

// There is no name service in our protocol: fronts are reached by the addresses given to RegisterFront only.
void MdClient::RegisterNameServer(char*) {}

void MdClient::RegisterFensUserInfo(CThostFtdcFensUserInfoField*) {}

void MdClient::RegisterSpi(CThostFtdcMdSpi* pSpi) {
    m_spi = pSpi;
}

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

int MdClient::SendCodes(wire::MessageKind kind, char* codes[], int count) {
    if (count < 0 || (count > 0 && !codes)) {
        return -1;
    }
    // One frame per code, the whole call in one send; a call with no code sends nothing and counts as sent.
    wire::FrameWriter writer;
    for (int i = 0; i < count; ++i) {
        CThostFtdcSpecificInstrumentField instrument = {};
        if (codes[i]) {
            std::strncpy(instrument.InstrumentID, codes[i], sizeof instrument.InstrumentID - 1);
        }
        writer.Append(kind, &instrument, 0, i + 1 == count);
    }
    return m_connection.Send(writer.Bytes(), true);
}

int MdClient::SendRequest(wire::MessageKind kind, RecordKind recordKind, const void* record, int requestId) {
    wire::FrameWriter writer;
    writer.Append(kind, recordKind, record, requestId);
    return m_connection.Send(writer.Bytes(), true);
}

void MdClient::OnConnected() {
    if (CThostFtdcMdSpi* spi = m_spi) {
        spi->OnFrontConnected();
    }
}

void MdClient::OnDisconnected(int reason) {
    if (CThostFtdcMdSpi* spi = m_spi) {
        spi->OnFrontDisconnected(reason);
    }
}

void MdClient::OnHeartBeatWarning(int timeLapse) {
    if (CThostFtdcMdSpi* spi = m_spi) {
        spi->OnHeartBeatWarning(timeLapse);
    }
}

void MdClient::OnFrame(const wire::Frame& frame) {
    CThostFtdcRspInfoField rspInfo = {};
    CThostFtdcRspInfoField* info = frame.GetRspInfo(rspInfo) ? &rspInfo : nullptr;
    if (frame.kind == wire::MessageKind::MdOnRspUserLogin) {
        CThostFtdcRspUserLoginField login = {};
        if (frame.GetRecord(login) && (!info || info->ErrorID == 0)) {
            m_tradingDay.Remember(login.TradingDay);
        }
    }
    CThostFtdcMdSpi* spi = m_spi;
    if (!spi) {
        return;
    }
    switch (frame.kind) {
#define CTP_RSP(method, record)                                                                                        \
    case wire::MessageKind::Md##method: {                                                                              \
        CThostFtdc##record##Field data = {};                                                                           \
        spi->method(frame.GetRecord(data) ? &data : nullptr, info, frame.requestId, frame.IsLast());                   \
        break;                                                                                                         \
    }
#define CTP_RSP_ERROR(method)                                                                                          \
    case wire::MessageKind::Md##method:                                                                                \
        spi->method(info, frame.requestId, frame.IsLast());                                                            \
        break;
#define CTP_RTN(method, record)                                                                                        \
    case wire::MessageKind::Md##method: {                                                                              \
        CThostFtdc##record##Field data = {};                                                                           \
        spi->method(frame.GetRecord(data) ? &data : nullptr);                                                          \
        break;                                                                                                         \
    }
#include "ctp_md_callbacks.def"
#undef CTP_RTN
#undef CTP_RSP_ERROR
#undef CTP_RSP
    default:
        break;
    }
}

} // namespace ctp::client

CThostFtdcMdApi* CThostFtdcMdApi::CreateFtdcMdApi(const char* pszFlowPath, const bool, const bool) {
    return new ctp::client::MdClient(pszFlowPath ? pszFlowPath : "");
}

const char* CThostFtdcMdApi::GetApiVersion() {
    return "v6.6.9 stand-in (ctp wire protocol 1)";
}
