#include "MdSession.h"

#include "Broker.h"
#include "CtpErrors.h"
#include "GbkText.h"
#include "LoginDesk.h"
#include "QuoteFrames.h"

#include <algorithm>
#include <cstring>
#include <mutex>

namespace frontsim {

using ctp::wire::Frame;
using ctp::wire::FrameWriter;
using ctp::wire::MessageKind;

MdSession::MdSession(FrontHost& host, SessionLink& link, int frontId)
    : m_host(host), m_link(link), m_frontId(frontId) {}

void MdSession::OnFrame(const Frame& frame) {
    Broker& broker = m_host.GetBroker();
    std::lock_guard lock(broker.Mutex());
    FrameWriter out;
    switch (frame.kind) {
    case MessageKind::MdReqUserLogin:
        Login(frame, out);
        break;
    case MessageKind::MdReqUserLogout: {
        CThostFtdcUserLogoutField logout = {};
        frame.GetRecord(logout);
        m_loggedIn = false;
        m_subscribed.clear();
        const CThostFtdcRspInfoField info = CtpErrors::RspInfo(ctp_error::kNone);
        out.Append(MessageKind::MdOnRspUserLogout, &logout, frame.requestId, true, &info);
        break;
    }
    case MessageKind::MdSubscribeMarketData:
    case MessageKind::MdSubscribeForQuoteRsp:
        Subscribe(frame, true, out);
        break;
    case MessageKind::MdUnSubscribeMarketData:
    case MessageKind::MdUnSubscribeForQuoteRsp:
        Subscribe(frame, false, out);
        break;
    default: {
        const CThostFtdcRspInfoField info = CtpErrors::RspInfo(ctp_error::kUnsupportedFunction);
        out.AppendRspError(MessageKind::MdOnRspError, &info, frame.requestId, true);
        break;
    }
    }
    // A login hands out a session id, which a restart must not hand out again.
    m_host.MakeDurable();
    m_link.Send(out.Bytes());
    // A call's codes are all answered before the first quote of them goes out.
    if (frame.IsLast() && !m_pendingSnapshots.empty()) {
        QuoteFrames frames(broker.Quotes(), broker.TradingDay());
        Send(frames, m_pendingSnapshots);
        m_pendingSnapshots.clear();
    }
}

void MdSession::Send(QuoteFrames& frames, const std::vector<const InstrumentQuote*>& quotes) {
    std::vector<std::uint8_t> bytes;
    for (const InstrumentQuote* quote : quotes) {
        const auto frame = frames.Frame(*quote);
        bytes.insert(bytes.end(), frame.begin(), frame.end());
    }
    m_link.Send(bytes);
}

void MdSession::Login(const Frame& frame, FrameWriter& out) {
    Broker& broker = m_host.GetBroker();
    CThostFtdcReqUserLoginField request = {};
    frame.GetRecord(request);
    SessionIdentity identity;
    identity.brokerId = std::string(FieldText(request.BrokerID));
    identity.userId = std::string(FieldText(request.UserID));
    identity.frontId = m_frontId;
    identity.sessionId = ++broker.Counters().sessionId;
    m_loggedIn = true;
    const CThostFtdcRspUserLoginField answer = LoginDesk(broker).LoginRecord(identity);
    const CThostFtdcRspInfoField info = CtpErrors::RspInfo(ctp_error::kNone);
    out.Append(MessageKind::MdOnRspUserLogin, &answer, frame.requestId, true, &info);
}

void MdSession::Subscribe(const Frame& frame, bool subscribe, FrameWriter& out) {
    CThostFtdcSpecificInstrumentField code = {};
    frame.GetRecord(code);
    const bool forQuotes =
        frame.kind == MessageKind::MdSubscribeMarketData || frame.kind == MessageKind::MdUnSubscribeMarketData;
    const MessageKind answer = frame.kind == MessageKind::MdSubscribeMarketData ? MessageKind::MdOnRspSubMarketData
                               : frame.kind == MessageKind::MdUnSubscribeMarketData
                                   ? MessageKind::MdOnRspUnSubMarketData
                               : subscribe ? MessageKind::MdOnRspSubForQuoteRsp
                                           : MessageKind::MdOnRspUnSubForQuoteRsp;
    const InstrumentQuote* quote = m_host.GetBroker().Quotes().Find(FieldText(code.InstrumentID));
    const int error = !m_loggedIn ? ctp_error::kNotLoggedIn
                      : !quote    ? ctp_error::kInstrumentNotFound
                                  : ctp_error::kNone;
    const CThostFtdcRspInfoField info = CtpErrors::RspInfo(error);
    out.Append(answer, &code, frame.requestId, frame.IsLast(), &info);
    if (error == ctp_error::kNone && forQuotes) {
        const auto found = std::find(m_subscribed.begin(), m_subscribed.end(), quote);
        if (subscribe && found == m_subscribed.end()) {
            m_subscribed.push_back(quote);
        }
        if (subscribe) {
            m_pendingSnapshots.push_back(quote);
        }
        if (!subscribe && found != m_subscribed.end()) {
            m_subscribed.erase(found);
        }
    }
}

void MdSession::Publish(QuoteFrames& frames) {
    if (m_loggedIn && !m_subscribed.empty()) {
        Send(frames, m_subscribed);
    }
}

} // namespace frontsim
