/*
 * Serves the requests of one trading connection and keeps its login state. Most frames are handled
 * at once under the broker's lock, while a login or password change goes through the host's
 * password check with the link paused. Handlers collect their answers in a Replies object, which
 * is delivered when the handler is done. A connection has to authenticate, then log in; until
 * then, requests other than these two, a password change and system info are refused. Login fills
 * m_identity, which later requests hand to the matching engine, the queries and the bank
 * transfers. Logging out undoes both steps.
 */
#include "TradeSession.h"

#include "BankTransfers.h"
#include "Broker.h"
#include "CtpCodes.h"
#include "CtpErrors.h"
#include "GbkText.h"
#include "LoginDesk.h"
#include "MatchingEngine.h"
#include "QueryService.h"

#include <charconv>
#include <cstring>
#include <map>
#include <mutex>
#include <vector>

namespace frontsim {

using ctp::wire::Frame;
using ctp::wire::MessageKind;

namespace {

// The answer of a request is the callback named after it: ReqQryOrder is answered by OnRspQryOrder.
MessageKind ResponseKindOf(MessageKind request) {
    // Built once, on the first call, by matching message names, so a new request and callback pair
    // that follows the naming needs no entry here.
    static const std::map<MessageKind, MessageKind> table = [] {
        std::map<std::string, MessageKind> callbacks;
        // Both loops leave out the range markers themselves. Every number between them must be
        // known to FindMessage, as its result is used without a null check.
        for (auto k = static_cast<std::uint16_t>(MessageKind::TdCallbackBase) + 1;
             k < static_cast<std::uint16_t>(MessageKind::TdCallbackEnd); ++k) {
            callbacks.emplace(ctp::wire::FindMessage(static_cast<std::uint16_t>(k))->name, static_cast<MessageKind>(k));
        }
        std::map<MessageKind, MessageKind> answers;
        for (auto k = static_cast<std::uint16_t>(MessageKind::TdRequestBase) + 1;
             k < static_cast<std::uint16_t>(MessageKind::TdRequestEnd); ++k) {
            const std::string name = ctp::wire::FindMessage(static_cast<std::uint16_t>(k))->name;
            // Dropping the first three letters turns ReqQryOrder into QryOrder, which is looked up
            // as OnRspQryOrder. The cut is made before the prefix is tested, so a name in this
            // range needs at least three letters.
            const auto found = callbacks.find("OnRsp" + name.substr(3));
            if (name.rfind("Req", 0) == 0 && found != callbacks.end()) {
                answers.emplace(static_cast<MessageKind>(k), found->second);
            }
        }
        return answers;
    }();
    const auto found = table.find(request);
    // A request without a callback of its own name maps to the general error callback, which
    // Refuse tests for.
    return found == table.end() ? MessageKind::TdOnRspError : found->second;
}

// Gives 0 for a reference that is not a plain number: "  12" gives 12, while "12a", an empty text
// or a number too large for long long gives 0. As the session's highest reference starts at 0,
// such a reference never raises it.
long long RefNumber(std::string_view ref) {
    while (!ref.empty() && ref.front() == ' ') {
        ref.remove_prefix(1);
    }
    long long number = 0;
    const auto [end, status] = std::from_chars(ref.data(), ref.data() + ref.size(), number);
    // from_chars reports success even when it stops at a letter, so the end is compared too: the
    // whole text has to be the number.
    return status == std::errc() && end == ref.data() + ref.size() ? number : 0;
}

// Decodes the request's record and hands it to the service call.
template <class Record, class Call> void Route(const Frame& frame, Call&& call) {
    // The record starts zeroed, so whatever GetRecord does not fill reads as empty. The call runs
    // before Route returns, which is why the callers' lambdas may capture locals by reference.
    Record request = {};
    frame.GetRecord(request);
    call(request);
}

const CThostFtdcRspInfoField& Ok() {
    // A static, so a caller can pass on its address without keeping a copy.
    static const CThostFtdcRspInfoField ok = CtpErrors::RspInfo(ctp_error::kNone);
    return ok;
}

} // namespace

TradeSession::TradeSession(FrontHost& host, SessionLink& link, int frontId)
    : m_host(host), m_link(link), m_frontId(frontId) {}

void TradeSession::OnTopicResume(const ctp::wire::TopicResumePayload& resume) {
    // Only remembered here and read when a login succeeds, so it has to arrive before the login it
    // is meant for.
    m_privateResume = resume.privateResumeType;
}

void TradeSession::OnFrame(const Frame& frame) {
    if (frame.kind == MessageKind::TdReqUserLogin || frame.kind == MessageKind::TdReqUserPasswordUpdate) {
        // The session reads nothing more until this is answered, so its requests stay in order.
        m_link.Pause();
        // The frame is captured by value, so the work does not depend on the caller's frame still
        // being there. The session is captured as a bare pointer and must outlive the call. Resume
        // comes after HandleAside has delivered the answer, so the next request is read only then.
        m_host.CheckPasswordAside([this, frame] {
            HandleAside(frame);
            m_link.Resume();
        });
        return;
    }
    Broker& broker = m_host.GetBroker();
    // Held through the delivery as well, so answers are handed over in the same order as the
    // changes to the broker they tell of.
    std::lock_guard lock(broker.Mutex());
    Replies out;
    Handle(frame, out);
    m_host.Deliver(m_link, out);
}

void TradeSession::HandleAside(const Frame& frame) {
    // A unique_lock rather than a lock_guard, because Login and ChangePassword pass it on to
    // LoginDesk, which can then release and retake it. Do not carry broker state read before that
    // call across it.
    std::unique_lock lock(m_host.GetBroker().Mutex());
    Replies out;
    if (frame.kind == MessageKind::TdReqUserLogin) {
        Login(frame, out, lock);
    } else {
        ChangePassword(frame, out, lock);
    }
    m_host.Deliver(m_link, out);
}

void TradeSession::OnClosed() {
    std::lock_guard lock(m_host.GetBroker().Mutex());
    // The flag pairs each JoinInvestor with one LeaveInvestor: after a logout it is already false,
    // and closing the connection does not leave a second time.
    if (m_loggedIn) {
        m_host.LeaveInvestor(m_link, m_identity.investorId);
        m_loggedIn = false;
    }
}

// Answers a request that is not carried out, with the error in the callback the client expects for
// that request where there is one.
void TradeSession::Refuse(const Frame& frame, int errorId, Replies& out) {
    const CThostFtdcRspInfoField info = CtpErrors::RspInfo(errorId);
    const ctp::wire::MessageInfo* request = ctp::wire::FindMessage(frame.kind);
    // Messages of this form get no answer, not even an error.
    if (request->form == ctp::wire::MessageForm::SystemInfo) {
        return;
    }
    const MessageKind answer = ResponseKindOf(frame.kind);
    const ctp::wire::MessageInfo* answerInfo = ctp::wire::FindMessage(answer);
    // Without a callback of its own, or with one that carries no record, the client gets the
    // general error, tied to its request by the request id alone.
    if (answer == MessageKind::TdOnRspError || answerInfo->record == ctp::RecordKind::None) {
        out.AnswerError(MessageKind::TdOnRspError, info, frame.requestId);
        return;
    }
    // The answer carries the request back when it is of the request's own record type, as CTP's do.
    const ctp::RecordInfo* record = ctp::FindRecord(request->record);
    // Elements of max_align_t give the raw memory an alignment that suits an ordinary record
    // struct. The added element makes up for the rounding down: with 16-byte elements, a 100-byte
    // record gets 6 + 1 elements, 112 bytes.
    std::vector<std::max_align_t> buffer(record->size / sizeof(std::max_align_t) + 1);
    // The tests run left to right, so decoding is tried only for matching types and a frame that
    // has a record. If any of them fails, the answer goes out with a null record and still carries
    // the error.
    const bool echo = answerInfo->record == request->record && frame.HasRecord() &&
                      ctp::DecodeRecord(request->record, frame.payload, buffer.data());
    out.AnswerRecord(answer, answerInfo->record, echo ? buffer.data() : nullptr, frame.requestId, &info);
}

// Expects the broker's lock to be held. Login and password change do not come this way, as OnFrame
// takes them out first.
void TradeSession::Handle(const Frame& frame, Replies& out) {
    switch (frame.kind) {
    // Handled ahead of the login check, since it has to work before a login.
    case MessageKind::TdReqAuthenticate:
        Authenticate(frame, out);
        return;
    case MessageKind::TdRegisterUserSystemInfo:
    // Accepted without an answer, logged in or not.
    case MessageKind::TdSubmitUserSystemInfo:
        return;
    default:
        break;
    }
    if (!m_loggedIn) {
        Refuse(frame, ctp_error::kNotLoggedIn, out);
        return;
    }
    HandleLoggedIn(frame, out);
}

void TradeSession::Authenticate(const Frame& frame, Replies& out) {
    CThostFtdcReqAuthenticateField request = {};
    frame.GetRecord(request);
    const int error = LoginDesk(m_host.GetBroker()).Authenticate(request);
    // The answer names the client's broker, user, product and app whether or not the
    // authentication succeeded; the error info alone tells the two apart.
    CThostFtdcRspAuthenticateField answer = {};
    std::memcpy(answer.BrokerID, request.BrokerID, sizeof answer.BrokerID);
    std::memcpy(answer.UserID, request.UserID, sizeof answer.UserID);
    std::memcpy(answer.UserProductInfo, request.UserProductInfo, sizeof answer.UserProductInfo);
    std::memcpy(answer.AppID, request.AppID, sizeof answer.AppID);
    answer.AppType = THOST_FTDC_APP_TYPE_Investor;
    if (error == ctp_error::kNone) {
        m_authenticated = true;
        // Kept for later: Login and a password change before login hand this user to LoginDesk,
        // and the product info becomes part of the session's identity.
        m_authenticatedUser = std::string(FieldText(request.UserID));
        m_userProductInfo = std::string(FieldText(request.UserProductInfo));
    }
    const CThostFtdcRspInfoField info = CtpErrors::RspInfo(error);
    out.Answer(MessageKind::TdOnRspAuthenticate, &answer, frame.requestId, true, &info);
}

void TradeSession::Login(const Frame& frame, Replies& out, std::unique_lock<std::mutex>& lock) {
    Broker& broker = m_host.GetBroker();
    CThostFtdcReqUserLoginField request = {};
    frame.GetRecord(request);
    // The order decides which error is reported, and TakeLoginRefusal is called only for a session
    // that is authenticated and not yet logged in.
    int error = m_loggedIn         ? ctp_error::kDuplicateLogin
                : !m_authenticated ? ctp_error::kNotAuthenticated
                                   : m_host.TakeLoginRefusal();
    if (error == ctp_error::kNone) {
        error = LoginDesk(broker).Login(request, m_authenticatedUser, lock);
    }
    const CThostFtdcRspInfoField info = CtpErrors::RspInfo(error);
    // A failed login leaves the session's state as it was, so the client can try again without
    // authenticating anew.
    if (error != ctp_error::kNone) {
        CThostFtdcRspUserLoginField answer = {};
        std::memcpy(answer.BrokerID, request.BrokerID, sizeof answer.BrokerID);
        std::memcpy(answer.UserID, request.UserID, sizeof answer.UserID);
        out.Answer(MessageKind::TdOnRspUserLogin, &answer, frame.requestId, true, &info);
        return;
    }
    m_identity.brokerId = std::string(FieldText(request.BrokerID));
    m_identity.userId = std::string(FieldText(request.UserID));
    // User and investor are the same here: the user id serves as the investor id throughout the
    // session.
    m_identity.investorId = m_identity.userId;
    m_identity.userProductInfo = m_userProductInfo;
    m_identity.frontId = m_frontId;
    // Incremented before use and under the broker's lock, so two sessions do not share a number: a
    // counter at 41 gives this session 42.
    m_identity.sessionId = ++broker.Counters().sessionId;
    m_loggedIn = true;
    // References are counted per login, so a second login on the same connection starts again from
    // 0.
    m_highestOrderRef = 0;
    // Needs the identity filled in above. LeaveInvestor later has to be given the same investor
    // id.
    m_host.JoinInvestor(m_link, m_identity.investorId);
    const CThostFtdcRspUserLoginField answer = LoginDesk(broker).LoginRecord(m_identity);
    out.Answer(MessageKind::TdOnRspUserLogin, &answer, frame.requestId, true, &info);
    // The replay is added after the login answer, so the client learns of its login first. Any
    // other resume type replays nothing.
    if (m_privateResume == THOST_TERT_RESTART) {
        QueryService(broker).ReplayPrivateFlow(m_identity, out);
    }
}

void TradeSession::Logout(const Frame& frame, Replies& out) {
    CThostFtdcUserLogoutField request = {};
    frame.GetRecord(request);
    // A logout naming another broker or user is answered with an error and the session stays
    // logged in.
    if (FieldText(request.BrokerID) != m_identity.brokerId || FieldText(request.UserID) != m_identity.userId) {
        const CThostFtdcRspInfoField info = CtpErrors::RspInfo(ctp_error::kInconsistentSession);
        out.Answer(MessageKind::TdOnRspUserLogout, &request, frame.requestId, true, &info);
        return;
    }
    m_host.LeaveInvestor(m_link, m_identity.investorId);
    m_loggedIn = false;
    // Authentication is dropped too, so logging in again on this connection takes a new
    // authenticate request first.
    m_authenticated = false;
    m_authenticatedUser.clear();
    out.Answer(MessageKind::TdOnRspUserLogout, &request, frame.requestId, true, &Ok());
}

void TradeSession::ChangePassword(const Frame& frame, Replies& out, std::unique_lock<std::mutex>& lock) {
    CThostFtdcUserPasswordUpdateField request = {};
    frame.GetRecord(request);
    int error = ctp_error::kNotLoggedIn;
    // Authentication is enough: before login the authenticated user's password is changed, after
    // it the logged-in user's. With neither, the error set above stands and LoginDesk is not
    // asked.
    if (m_loggedIn || m_authenticated) {
        const std::string& user = m_loggedIn ? m_identity.userId : m_authenticatedUser;
        error = LoginDesk(m_host.GetBroker()).ChangePassword(request, user, lock);
    }
    // Passwords do not travel back.
    std::memset(request.OldPassword, 0, sizeof request.OldPassword);
    std::memset(request.NewPassword, 0, sizeof request.NewPassword);
    const CThostFtdcRspInfoField info = CtpErrors::RspInfo(error);
    out.Answer(MessageKind::TdOnRspUserPasswordUpdate, &request, frame.requestId, true, &info);
}

void TradeSession::InsertOrder(const Frame& frame, Replies& out) {
    CThostFtdcInputOrderField order = {};
    frame.GetRecord(order);
    // CTP numbers an order that comes without a reference itself, above the session's highest one.
    if (FieldText(order.OrderRef).empty()) {
        // With a highest reference of 7, an order without one becomes "8", and the next line then
        // raises the highest to 8.
        CopyText(order.OrderRef, std::to_string(m_highestOrderRef + 1));
    }
    // Done before the insert, so a refused order uses up its reference as well. A lower one, such
    // as 3 after 7, leaves the highest at 7, and the order keeps the reference it was sent with.
    m_highestOrderRef = std::max(m_highestOrderRef, RefNumber(FieldText(order.OrderRef)));
    MatchingEngine(m_host.GetBroker()).Insert(m_identity, order, frame.requestId, out);
}

// Runs under the broker's lock with m_identity filled by the login. The first switch takes the
// requests that touch the session's own state or build their answer here.
void TradeSession::HandleLoggedIn(const Frame& frame, Replies& out) {
    Broker& broker = m_host.GetBroker();
    QueryService queries(broker);
    BankTransfers bank(broker);
    const int id = frame.requestId;
    switch (frame.kind) {
    case MessageKind::TdReqUserLogout:
        Logout(frame, out);
        return;
    case MessageKind::TdReqOrderInsert:
        InsertOrder(frame, out);
        return;
    case MessageKind::TdReqOrderAction: {
        CThostFtdcInputOrderActionField action = {};
        frame.GetRecord(action);
        MatchingEngine(broker).Cancel(m_identity, action, id, out);
        return;
    }
    case MessageKind::TdReqQryMaxOrderVolume: {
        CThostFtdcQryMaxOrderVolumeField query = {};
        frame.GetRecord(query);
        // The query record itself is passed in and then sent back as the answer, so anything
        // MaxOrderVolume writes into it reaches the client. The call therefore has to come before
        // the answer.
        const CThostFtdcRspInfoField info =
            CtpErrors::RspInfo(MatchingEngine(broker).MaxOrderVolume(m_identity, query));
        out.Answer(MessageKind::TdOnRspQryMaxOrderVolume, &query, id, true, &info);
        return;
    }
    default:
        break;
    }
    // The remaining requests each map onto one service call with the request's record.
    switch (frame.kind) {
    case MessageKind::TdReqSettlementInfoConfirm:
        // The record type named here decides how the frame is decoded, and the lambda's parameter
        // follows from it; it has to be the type this request carries.
        Route<CThostFtdcSettlementInfoConfirmField>(
            frame, [&](const auto& request) { queries.ConfirmSettlement(m_identity, request, id, out); });
        return;
    case MessageKind::TdReqQrySettlementInfoConfirm:
        Route<CThostFtdcQrySettlementInfoConfirmField>(
            frame, [&](const auto& request) { queries.SettlementConfirmState(m_identity, request, id, out); });
        return;
    case MessageKind::TdReqQrySettlementInfo:
        Route<CThostFtdcQrySettlementInfoField>(
            frame, [&](const auto& request) { queries.SettlementInfo(m_identity, request, id, out); });
        return;
    case MessageKind::TdReqQryInvestor:
        Route<CThostFtdcQryInvestorField>(frame,
                                          [&](const auto& request) { queries.Investor(m_identity, request, id, out); });
        return;
    case MessageKind::TdReqQryTradingAccount:
        Route<CThostFtdcQryTradingAccountField>(
            frame, [&](const auto& request) { queries.TradingAccount(m_identity, request, id, out); });
        return;
    case MessageKind::TdReqQryInvestorPosition:
        Route<CThostFtdcQryInvestorPositionField>(
            frame, [&](const auto& request) { queries.Positions(m_identity, request, id, out); });
        return;
    case MessageKind::TdReqQryOrder:
        Route<CThostFtdcQryOrderField>(frame,
                                       [&](const auto& request) { queries.Orders(m_identity, request, id, out); });
        return;
    case MessageKind::TdReqQryTrade:
        Route<CThostFtdcQryTradeField>(frame,
                                       [&](const auto& request) { queries.Trades(m_identity, request, id, out); });
        return;
    case MessageKind::TdReqQryInstrumentMarginRate:
        Route<CThostFtdcQryInstrumentMarginRateField>(
            frame, [&](const auto& request) { queries.MarginRates(m_identity, request, id, out); });
        return;
    case MessageKind::TdReqQryInstrumentCommissionRate:
        Route<CThostFtdcQryInstrumentCommissionRateField>(
            frame, [&](const auto& request) { queries.CommissionRates(m_identity, request, id, out); });
        return;
    case MessageKind::TdReqQryOptionInstrTradeCost:
        Route<CThostFtdcQryOptionInstrTradeCostField>(
            frame, [&](const auto& request) { queries.OptionTradeCost(m_identity, request, id, out); });
        return;
    case MessageKind::TdReqQryInstrument:
        // Asked without the identity, like the market data, exchange and bank list queries below:
        // the service is not told who is asking.
        Route<CThostFtdcQryInstrumentField>(frame, [&](const auto& request) { queries.Instruments(request, id, out); });
        return;
    case MessageKind::TdReqQryDepthMarketData:
        Route<CThostFtdcQryDepthMarketDataField>(
            frame, [&](const auto& request) { queries.DepthMarketData(request, id, out); });
        return;
    case MessageKind::TdReqQryExchange:
        Route<CThostFtdcQryExchangeField>(frame, [&](const auto& request) { queries.Exchanges(request, id, out); });
        return;
    case MessageKind::TdReqQryTransferBank:
        Route<CThostFtdcQryTransferBankField>(frame, [&](const auto& request) { bank.QueryBanks(request, id, out); });
        return;
    case MessageKind::TdReqQryAccountregister:
        Route<CThostFtdcQryAccountregisterField>(
            frame, [&](const auto& request) { bank.QueryRegistrations(m_identity, request, id, out); });
        return;
    case MessageKind::TdReqQryTransferSerial:
        Route<CThostFtdcQryTransferSerialField>(
            frame, [&](const auto& request) { bank.QuerySerials(m_identity, request, id, out); });
        return;
    case MessageKind::TdReqQueryBankAccountMoneyByFuture:
        Route<CThostFtdcReqQueryAccountField>(
            frame, [&](const auto& request) { bank.QueryBankBalance(m_identity, request, id, out); });
        return;
    case MessageKind::TdReqFromBankToFutureByFuture:
        Route<CThostFtdcReqTransferField>(
            frame, [&](const auto& request) { bank.BankToFuture(m_identity, request, id, out); });
        return;
    case MessageKind::TdReqFromFutureToBankByFuture:
        // Both transfer directions carry the same record type, so the compiler would not notice
        // the two calls being swapped; the message kind alone tells them apart.
        Route<CThostFtdcReqTransferField>(
            frame, [&](const auto& request) { bank.FutureToBank(m_identity, request, id, out); });
        return;
    default:
        // Reached by a logged-in client's request that has no case above. It still gets an answer,
        // so the client is not left waiting; a newly supported request needs its case before this
        // one.
        Refuse(frame, ctp_error::kUnsupportedFunction, out);
        return;
    }
}

} // namespace frontsim
