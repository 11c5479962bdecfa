#include "TraderClient.h"

#include "FrameWriter.h"

namespace ctp::client {
namespace {

bool IsLoginRequest(wire::MessageKind kind) {
    return kind == wire::MessageKind::TdReqUserLogin || kind == wire::MessageKind::TdReqUserLoginWithCaptcha ||
           kind == wire::MessageKind::TdReqUserLoginWithText || kind == wire::MessageKind::TdReqUserLoginWithOTP;
}

} // namespace

TraderClient::TraderClient(const char* flowPath)
    : m_flow(flowPath), m_tradingDay(m_flow, "TradingDay.con"),
      m_connection(wire::Side::Trader, *this, ClientSettings::FromEnvironment()) {
    m_flow.CreateFolders();
}

TraderClient::~TraderClient() {
    m_connection.Stop();
    m_joinGate.Open();
}

void TraderClient::Release() {
    if (m_connection.IsCallbackThread()) {
        m_connection.ReleaseAfterCallback([this] { delete this; });
        return;
    }
    delete this;
}

void TraderClient::Init() {
    m_connection.Start();
}

int TraderClient::Join() {
    m_joinGate.Wait();
    return 0;
}

const char* TraderClient::GetTradingDay() {
    return m_tradingDay.Get();
}

void TraderClient::RegisterFront(char* pszFrontAddress) {
    if (pszFrontAddress) {
        m_connection.AddFront(pszFrontAddress);
    }
}

// There is no name service in our protocol: fronts are reached by the addresses given to RegisterFront only.
void TraderClient::RegisterNameServer(char*) {}

void TraderClient::RegisterFensUserInfo(CThostFtdcFensUserInfoField*) {}

void TraderClient::RegisterSpi(CThostFtdcTraderSpi* pSpi) {
    m_spi = pSpi;
}

void TraderClient::SubscribePrivateTopic(THOST_TE_RESUME_TYPE nResumeType) {
    m_privateResume = nResumeType;
}

void TraderClient::SubscribePublicTopic(THOST_TE_RESUME_TYPE nResumeType) {
    m_publicResume = nResumeType;
}

int TraderClient::SendRequest(wire::MessageKind kind, RecordKind recordKind, const void* record, int requestId) {
    wire::FrameWriter writer;
    // The front learns how to replay the topics from the frame just ahead of the login.
    if (IsLoginRequest(kind)) {
        writer.AppendTopicResume(m_privateResume, m_publicResume);
    }
    writer.Append(kind, recordKind, record, requestId);
    return m_connection.Send(writer.Bytes(), true);
}

void TraderClient::OnConnected() {
    if (CThostFtdcTraderSpi* spi = m_spi) {
        spi->OnFrontConnected();
    }
}

void TraderClient::OnDisconnected(int reason) {
    if (CThostFtdcTraderSpi* spi = m_spi) {
        spi->OnFrontDisconnected(reason);
    }
}

void TraderClient::OnHeartBeatWarning(int timeLapse) {
    if (CThostFtdcTraderSpi* spi = m_spi) {
        spi->OnHeartBeatWarning(timeLapse);
    }
}

void TraderClient::OnFrame(const wire::Frame& frame) {
    CThostFtdcRspInfoField rspInfo = {};
    CThostFtdcRspInfoField* info = frame.GetRspInfo(rspInfo) ? &rspInfo : nullptr;
    if (frame.kind == wire::MessageKind::TdOnRspUserLogin) {
        CThostFtdcRspUserLoginField login = {};
        if (frame.GetRecord(login) && (!info || info->ErrorID == 0)) {
            m_tradingDay.Remember(login.TradingDay);
        }
    }
    CThostFtdcTraderSpi* spi = m_spi;
    if (!spi) {
        return;
    }
    switch (frame.kind) {
#define CTP_RSP(method, record)                                                                                        \
    case wire::MessageKind::Td##method: {                                                                              \
        CThostFtdc##record##Field data = {};                                                                           \
        spi->method(frame.GetRecord(data) ? &data : nullptr, info, frame.requestId, frame.IsLast());                   \
        break;                                                                                                         \
    }
#define CTP_RSP_ERROR(method)                                                                                          \
    case wire::MessageKind::Td##method:                                                                                \
        spi->method(info, frame.requestId, frame.IsLast());                                                            \
        break;
#define CTP_RTN(method, record)                                                                                        \
    case wire::MessageKind::Td##method: {                                                                              \
        CThostFtdc##record##Field data = {};                                                                           \
        spi->method(frame.GetRecord(data) ? &data : nullptr);                                                          \
        break;                                                                                                         \
    }
#define CTP_ERR_RTN(method, record)                                                                                    \
    case wire::MessageKind::Td##method: {                                                                              \
        CThostFtdc##record##Field data = {};                                                                           \
        spi->method(frame.GetRecord(data) ? &data : nullptr, info);                                                    \
        break;                                                                                                         \
    }
#include "ctp_trader_callbacks.def"
#undef CTP_ERR_RTN
#undef CTP_RTN
#undef CTP_RSP_ERROR
#undef CTP_RSP
    default:
        break;
    }
}

} // namespace ctp::client

CThostFtdcTraderApi* CThostFtdcTraderApi::CreateFtdcTraderApi(const char* pszFlowPath) {
    return new ctp::client::TraderClient(pszFlowPath ? pszFlowPath : "");
}

const char* CThostFtdcTraderApi::GetApiVersion() {
    return "v6.6.9 stand-in (ctp wire protocol 1)";
}
