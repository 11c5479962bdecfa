/*
 * Runs a front inside the test process and reaches it as a client would, through API objects of
 * the client library or through bare sockets. InProcessFront stacks a contract table, a broker, an
 * optional state store and a server, and its addresses come from the ports the server really got.
 * The probes connect in their constructors, and their callbacks collect in the log of the spi. A
 * request method notes the log's size, sends, and then waits for or slices out what was logged
 * after that mark. The socket helpers poll in short rounds, so a silent front ends in a false
 * result and not in a hang.
 */
#include "FrontHarness.h"

#include "FrameReader.h"
#include "FrameWriter.h"
#include "GbkText.h"

#include <ws2tcpip.h>

#include <windows.h>

#include <atomic>
#include <cstdio>
#include <cstring>

namespace {

// On success Windows returns the length without the terminator, and for a short buffer the size it
// would need. A length below the buffer size therefore means the value is complete; an unset or
// overlong variable gives an empty string, which callers treat as unset.
std::string Environment(const char* name) {
    char value[MAX_PATH] = {};
    const DWORD length = GetEnvironmentVariableA(name, value, sizeof value);
    return length > 0 && length < sizeof value ? value : "";
}

// Cuts the text to N - 1 characters and always terminates it, so an 11-byte field holds at most 10
// characters. Passing the text as an argument keeps percent signs in it literal.
template <std::size_t N> void Put(char (&field)[N], const std::string& text) {
    std::snprintf(field, N, "%s", text.c_str());
}

} // namespace

std::string NextFlowPath() {
    static std::atomic<int> counter{0};
    // ArtifactPath creates the outer folder first; CreateDirectoryA makes only the last level of a
    // path, so the order of these steps matters.
    const std::string folder = ArtifactPath("frontsim_flow");
    CreateDirectoryA(folder.c_str(), nullptr);
    // GUI tests run side by side under wineservers of their own, whose processes may share an id: a folder is taken
    // only by the process that creates it.
    std::string path;
    for (int attempt = 0; attempt < 10000; ++attempt) {
        // Process 312 tries 312_1 first and moves on to 312_2 if that folder exists. The counter
        // is shared by the whole process and atomic, so two threads never try the same name.
        path = folder + "\\" + std::to_string(GetCurrentProcessId()) + "_" + std::to_string(++counter);
        if (CreateDirectoryA(path.c_str(), nullptr)) {
            break;
        }
    }
    return path + "\\";
}

std::string DataDir() {
    const std::string source = Environment("CTP_SOURCE_DIR");
    return source.empty() ? "data" : source + "\\data";
}

// Creates the folder on each call and ignores the result, since it usually exists already. Its
// parent must exist.
std::string ArtifactPath(const std::string& name) {
    std::string folder = Environment("CTP_TEST_ARTIFACTS");
    if (folder.empty()) {
        folder = ".";
    }
    CreateDirectoryA(folder.c_str(), nullptr);
    return folder + "\\" + name;
}

// Results are ignored because on a first run there is nothing to delete. Call it before the front
// that uses the state is built, not while one is running on it.
std::string FreshState(const std::string& name) {
    const std::string state = ArtifactPath(name);
    DeleteFileA(state.c_str());
    DeleteFileA((state + ".journal").c_str());
    RemoveDirectoryA((state + ".tmp").c_str());
    return state;
}

std::string Utf8(const std::string& gbk) {
    return frontsim::GbkToUtf8(gbk);
}

frontsim::FrontConfig TestConfig() {
    frontsim::FrontConfig config = frontsim::FrontConfig::Defaults();
    // Port 0 lets the system choose a free port, so tests can run side by side. Two entries per
    // side make front indexes 0 and 1 valid in TradeAddress and MdAddress.
    config.tradePorts = {0, 0};
    config.mdPorts = {0, 0};
    config.controlPort = -1;
    config.quoteIntervalMs = 60000;
    config.dataDir = DataDir();
    return config;
}

// A failed step is noted and construction goes on, so the server object exists in any case and a
// test learns of the failure from Error. The steps build on each other: contracts before the
// broker, saved state before the server starts.
InProcessFront::InProcessFront(const std::string& statePath, const std::function<void(frontsim::FrontConfig&)>& adjust,
                               frontsim::FileWriter& writer)
    : m_config(TestConfig()) {
    // Runs before anything reads the settings, so a test can change the data folder or the ports
    // too.
    if (adjust) {
        adjust(m_config);
    }
    std::string error;
    if (!m_contracts.Load(m_config.dataDir, error)) {
        Note(error);
    }
    m_broker = std::make_unique<frontsim::Broker>(m_config, m_contracts);
    if (!m_broker->Init(error)) {
        Note(error);
    }
    if (!statePath.empty()) {
        m_state = std::make_unique<frontsim::StateStore>(statePath, writer);
        // Loaded into an initialised broker and before Start, so no client can connect and see the
        // broker without its saved state.
        if (!m_state->Load(*m_broker, error)) {
            Note(error);
        }
    }
    // Without a state path m_state is empty and the server gets a null store.
    m_server = std::make_unique<frontsim::FrontServer>(*m_broker, m_state.get());
    // Frozen before Start, so the quotes cannot move between the start and a test's first SetBook.
    m_server->SetQuotesFrozen(true);
    if (!m_server->Start(error)) {
        Note(error);
    }
}

// Prints every error but keeps only the first, because later ones are often its consequences: a
// contract table that failed to load may trip the broker next.
void InProcessFront::Note(const std::string& error) {
    std::fprintf(stderr, "%s\n", error.c_str());
    if (m_error.empty()) {
        m_error = error;
    }
}

InProcessFront::~InProcessFront() {
    // Stops the server while the broker and the state store still exist; the members are destroyed
    // only after this body.
    m_server->Stop();
}

std::string InProcessFront::TradeAddress(std::size_t front) const {
    // Reads the port from the server, as the settings hold only 0. An index past the last port
    // throws std::out_of_range.
    return "tcp://127.0.0.1:" + std::to_string(m_server->TradePorts().at(front));
}

std::string InProcessFront::MdAddress(std::size_t front) const {
    return "tcp://127.0.0.1:" + std::to_string(m_server->MdPorts().at(front));
}

bool InProcessFront::SetBook(const std::string& instrumentId, double bid, int bidVolume, double ask, int askVolume) {
    {
        // The quote pointer and the book are used only under the broker's mutex. The inner block
        // ends before MarketChanged, so the mutex is not held during that call.
        std::lock_guard lock(m_broker->Mutex());
        frontsim::InstrumentQuote* quote = m_broker->Quotes().Find(instrumentId);
        if (quote == nullptr) {
            return false;
        }
        // Turns a price into the contract's whole ticks, and zero or less into no price. A bid of
        // 85990 with an ask of 0 thus leaves a book with a bid side only.
        const auto ticks = [&](double price) -> std::optional<long long> {
            if (price <= 0) {
                return std::nullopt;
            }
            return frontsim::QuoteGenerator::ToTicks(*quote->contract, price);
        };
        m_broker->Quotes().SetTop(*quote, ticks(bid), bidVolume, ticks(ask), askVolume);
    }
    m_server->MarketChanged();
    return true;
}

TraderProbe::TraderProbe(const std::string& address, THOST_TE_RESUME_TYPE resume) {
    api = CThostFtdcTraderApi::CreateFtdcTraderApi(NextFlowPath().c_str());
    // The spi, the topics and the front address have to be registered before Init, which starts
    // connecting in the background. The constructor does not wait for the connection;
    // WaitConnected does.
    api->RegisterSpi(&spi);
    api->SubscribePrivateTopic(resume);
    api->SubscribePublicTopic(THOST_TERT_QUICK);
    // RegisterFront takes a non-const char pointer, hence the local copy.
    std::string front = address;
    api->RegisterFront(front.data());
    api->Init();
}

TraderProbe::~TraderProbe() {
    // Released while spi is still alive, since callbacks may arrive until then.
    api->Release();
}

// With mark 0 a connect that is already logged counts. To wait for a reconnect, pass the log size
// taken before the drop.
bool TraderProbe::WaitConnected(std::size_t mark) {
    return spi.log.WaitFor(mark, "OnFrontConnected").has_value();
}

Callback TraderProbe::Authenticate(const char* appId, const char* authCode, const char* brokerId) {
    CThostFtdcReqAuthenticateField request = {};
    Put(request.BrokerID, brokerId);
    // Uses the probe's user, which Ready sets; a test that calls this directly gets the default
    // user unless it changes the member.
    Put(request.UserID, user);
    Put(request.UserProductInfo, "KVW 1.0.0");
    Put(request.AuthCode, authCode);
    Put(request.AppID, appId);
    // Taken before sending: callbacks arrive on another thread, and an answer could otherwise be
    // logged before the mark and be missed.
    const std::size_t mark = spi.log.Size();
    const int id = NextId();
    api->ReqAuthenticate(&request, id);
    const auto answer = spi.log.WaitAnswer(mark, "OnRspAuthenticate", id);
    // No answer becomes a callback named timeout, so callers always have something to inspect.
    return answer.empty() ? Callback::Of("timeout") : answer.back();
}

// Does not change user. After a direct login under another id, the records FillIds fills still
// carry the old one.
Callback TraderProbe::Login(const std::string& userId, const std::string& password, const char* brokerId) {
    CThostFtdcReqUserLoginField request = {};
    Put(request.BrokerID, brokerId);
    Put(request.UserID, userId);
    Put(request.Password, password);
    Put(request.UserProductInfo, "KVW 1.0.0");
    const std::size_t mark = spi.log.Size();
    const int id = NextId();
    api->ReqUserLogin(&request, id);
    const auto answer = spi.log.WaitAnswer(mark, "OnRspUserLogin", id);
    return answer.empty() ? Callback::Of("timeout") : answer.back();
}

Callback TraderProbe::Confirm() {
    const auto answer = Ask<CThostFtdcSettlementInfoConfirmField>(&CThostFtdcTraderApi::ReqSettlementInfoConfirm,
                                                                  "OnRspSettlementInfoConfirm");
    return answer.empty() ? Callback::Of("timeout") : answer.back();
}

bool TraderProbe::Ready(const std::string& userId, const std::string& password) {
    // Set first, because Authenticate and Confirm read it. The chain below stops at the first step
    // that fails.
    user = userId;
    return WaitConnected() && Authenticate().errorId == 0 && Login(userId, password).errorId == 0 &&
           Confirm().errorId == 0;
}

void TraderProbe::Barrier() {
    // The query uses up a request id and its answer goes into the log, so the slices returned by
    // Order and Cancel contain it too.
    Ask<CThostFtdcQryInvestorField>(&CThostFtdcTraderApi::ReqQryInvestor, "OnRspQryInvestor");
}

CThostFtdcInputOrderField TraderProbe::OrderRecord(const std::string& instrumentId, char direction, char offset,
                                                   double price, int volume) {
    CThostFtdcInputOrderField order = {};
    FillIds(order);
    // FillIds also fills AccountID where a record has one; the order is meant to go out without
    // it.
    std::memset(order.AccountID, 0, sizeof order.AccountID);
    Put(order.UserID, user);
    Put(order.InstrumentID, instrumentId);
    // Has a counter of its own, apart from request ids: the first record of a probe gets 1, the
    // next 2. Sending one record twice repeats its reference.
    Put(order.OrderRef, std::to_string(++m_orderRef));
    order.OrderPriceType = THOST_FTDC_OPT_LimitPrice;
    order.Direction = direction;
    // The record starts zeroed, so the one character set here and in CombHedgeFlag is a terminated
    // string for a single leg.
    order.CombOffsetFlag[0] = offset;
    order.CombHedgeFlag[0] = THOST_FTDC_HF_Speculation;
    order.LimitPrice = price;
    order.VolumeTotalOriginal = volume;
    order.TimeCondition = THOST_FTDC_TC_GFD;
    order.VolumeCondition = THOST_FTDC_VC_AV;
    order.MinVolume = 1;
    order.ContingentCondition = THOST_FTDC_CC_Immediately;
    order.ForceCloseReason = THOST_FTDC_FCC_NotForceClose;
    order.RequestID = 1234;
    return order;
}

std::vector<Callback> TraderProbe::Order(const CThostFtdcInputOrderField& order) {
    const std::size_t mark = spi.log.Size();
    // The API takes a non-const pointer, so the caller's record is copied and stays as it was.
    CThostFtdcInputOrderField copy = order;
    api->ReqOrderInsert(&copy, 1);
    Barrier();
    return spi.log.Since(mark);
}

std::vector<Callback> TraderProbe::Order(const std::string& instrumentId, char direction, char offset, double price,
                                         int volume) {
    return Order(OrderRecord(instrumentId, direction, offset, price, volume));
}

// Expects an order as the front returned it. The identifying fields are copied byte for byte, so
// any padding in OrderSysID stays exactly as received.
std::vector<Callback> TraderProbe::Cancel(const CThostFtdcOrderField& order) {
    CThostFtdcInputOrderActionField action = {};
    std::memcpy(action.BrokerID, order.BrokerID, sizeof action.BrokerID);
    std::memcpy(action.InvestorID, order.InvestorID, sizeof action.InvestorID);
    action.OrderActionRef = 1;
    std::memcpy(action.OrderRef, order.OrderRef, sizeof action.OrderRef);
    std::memcpy(action.ExchangeID, order.ExchangeID, sizeof action.ExchangeID);
    std::memcpy(action.OrderSysID, order.OrderSysID, sizeof action.OrderSysID);
    action.ActionFlag = THOST_FTDC_AF_Delete;
    std::memcpy(action.UserID, order.UserID, sizeof action.UserID);
    std::memcpy(action.InstrumentID, order.InstrumentID, sizeof action.InstrumentID);
    const std::size_t mark = spi.log.Size();
    api->ReqOrderAction(&action, NextId());
    Barrier();
    return spi.log.Since(mark);
}

std::vector<CThostFtdcInvestorPositionField> TraderProbe::Positions() {
    std::vector<CThostFtdcInvestorPositionField> positions;
    for (const Callback& c : Ask<CThostFtdcQryInvestorPositionField>(&CThostFtdcTraderApi::ReqQryInvestorPosition,
                                                                     "OnRspQryInvestorPosition")) {
        // A callback without a record adds nothing, so an account with no positions gives an empty
        // vector.
        if (c.hasRecord) {
            positions.push_back(c.As<CThostFtdcInvestorPositionField>());
        }
    }
    return positions;
}

CThostFtdcTradingAccountField TraderProbe::Account() {
    const auto answer =
        Ask<CThostFtdcQryTradingAccountField>(&CThostFtdcTraderApi::ReqQryTradingAccount, "OnRspQryTradingAccount",
                                              [](CThostFtdcQryTradingAccountField& q) { Put(q.CurrencyID, "CNY"); });
    // A missing answer gives a zeroed record, which looks the same as an account with nothing in
    // it.
    return answer.empty() ? CThostFtdcTradingAccountField{} : answer.back().As<CThostFtdcTradingAccountField>();
}

MdProbe::MdProbe(const std::string& address) {
    // The two false arguments turn off UDP and multicast, leaving plain TCP.
    api = CThostFtdcMdApi::CreateFtdcMdApi(NextFlowPath().c_str(), false, false);
    api->RegisterSpi(&spi);
    std::string front = address;
    api->RegisterFront(front.data());
    api->Init();
}

MdProbe::~MdProbe() {
    api->Release();
}

SOCKET Connect(int port, int receiveBuffer) {
    SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (receiveBuffer > 0) {
        // Set before connecting, because the receive window is negotiated during the TCP
        // handshake. A small buffer makes a peer that does not read fill up sooner.
        setsockopt(s, SOL_SOCKET, SO_RCVBUF, reinterpret_cast<const char*>(&receiveBuffer), sizeof receiveBuffer);
    }
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<u_short>(port));
    inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
    connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address);
    return s;
}

bool FrontCloses(SOCKET s) {
    char buffer[4096];
    // 150 rounds of at most 100 ms wait about 15 seconds. Rounds that receive data end early, so a
    // front that keeps sending shortens the total.
    for (int rounds = 0; rounds < 150; ++rounds) {
        fd_set readable;
        FD_ZERO(&readable);
        FD_SET(s, &readable);
        timeval wait{0, 100 * 1000};
        // recv runs only when select reports the socket readable, so it cannot block. It returns 0
        // for an orderly close and a negative value for a reset; both count as closed.
        if (select(0, &readable, nullptr, nullptr, &wait) > 0 && recv(s, buffer, sizeof buffer, 0) <= 0) {
            return true;
        }
    }
    return false;
}

bool Handshake(SOCKET s, ctp::wire::Side side) {
    ctp::wire::FrameWriter hello;
    hello.AppendHello(side);
    send(s, reinterpret_cast<const char*>(hello.Bytes().data()), static_cast<int>(hello.Size()), 0);
    // Lives across the rounds, so a frame split over several reads is still put together.
    ctp::wire::FrameReader reader(side, ctp::wire::Sender::Front);
    char buffer[4096];
    for (int rounds = 0; rounds < 150; ++rounds) {
        fd_set readable;
        FD_ZERO(&readable);
        FD_SET(s, &readable);
        timeval wait{0, 100 * 1000};
        if (select(0, &readable, nullptr, nullptr, &wait) <= 0) {
            continue;
        }
        const int count = recv(s, buffer, sizeof buffer, 0);
        if (count <= 0) {
            return false;
        }
        reader.Feed({reinterpret_cast<const std::uint8_t*>(buffer), static_cast<std::size_t>(count)});
        ctp::wire::Frame frame;
        if (reader.Next(frame) == ctp::wire::FrameReader::Result::Frame) {
            // The first whole frame decides, and another kind means failure. Bytes read beyond
            // that frame are lost with the local reader, so a caller cannot see them later.
            return frame.kind == ctp::wire::MessageKind::HelloAck;
        }
    }
    return false;
}

std::vector<std::string> OrderSteps(const std::vector<Callback>& cs) {
    std::vector<std::string> steps;
    for (const Callback& c : cs) {
        if (c.name == "OnRtnOrder") {
            const auto order = c.As<CThostFtdcOrderField>();
            // The word has three parts: status, submit status and traded volume. Status 3, submit
            // status 3 and nothing traded give 3/3/0. A trade of two lots gives "trade 2", and a
            // refused insert its callback name with the error number.
            steps.push_back(std::string(1, order.OrderStatus) + "/" + std::string(1, order.OrderSubmitStatus) + "/" +
                            std::to_string(order.VolumeTraded));
        } else if (c.name == "OnRtnTrade") {
            steps.push_back("trade " + std::to_string(c.As<CThostFtdcTradeField>().Volume));
        } else if (c.name == "OnRspOrderInsert" || c.name == "OnErrRtnOrderInsert" || c.name == "OnRspOrderAction" ||
                   c.name == "OnErrRtnOrderAction") {
            steps.push_back(c.name + " " + std::to_string(c.errorId));
        }
    }
    // Other callbacks, such as the barrier's query answer, leave no step, so tests can compare the
    // list as a whole.
    return steps;
}

std::vector<CThostFtdcTransferSerialField> SerialsOfDay(const std::vector<Callback>& cs, const std::string& day) {
    std::vector<CThostFtdcTransferSerialField> serials;
    for (const Callback& c : cs) {
        const auto serial = c.As<CThostFtdcTransferSerialField>();
        // Compares the whole text of the day, so it must be written just as the front writes
        // TradingDay.
        if (c.hasRecord && day == serial.TradingDay) {
            serials.push_back(serial);
        }
    }
    return serials;
}
