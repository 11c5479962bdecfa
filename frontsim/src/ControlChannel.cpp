#include "ControlChannel.h"

#include "CtpErrors.h"
#include "FrontServer.h"

#include <ws2tcpip.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <sstream>
#include <string_view>
#include <vector>

namespace frontsim {
namespace {

constexpr const char* kHelp =
    "ok commands: status | drop [all|trade|md|<InvestorID>] | refuse-login [count] [error-id] | delay <ms> | "
    "stall | resume | freeze | thaw | tick [n] | book <instrument> <bid|-> <bid volume> <ask|-> <ask volume> | "
    "roll [YYYYMMDD] | bank on|off | reject-orders [count] | save | quit";

// Longer than any command, without its line end.
constexpr std::size_t kLongestLine = 4096;
constexpr const char* kTooLong = "error line too long";
// Answers a client has left unread; beyond this it is not reading and is dropped.
constexpr std::size_t kMostUnread = 1024 * 1024;
constexpr std::size_t kSendChunk = 64 * 1024;
constexpr int kLongestWaitMs = 1000;

std::vector<std::string> Words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string word; in >> word;) {
        words.push_back(word);
    }
    return words;
}

std::optional<long long> Integer(const std::string& text, long long lowest, long long highest) {
    char* end = nullptr;
    const long long value = std::strtoll(text.c_str(), &end, 10);
    if (text.empty() || *end != 0 || value < lowest || value > highest) {
        return std::nullopt;
    }
    return value;
}

std::optional<double> Price(const std::string& text) {
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    if (text.empty() || *end != 0 || !(value > 0)) {
        return std::nullopt;
    }
    return value;
}

} // namespace

ControlChannel::ControlChannel(FrontServer& server, std::function<void(int)> onQuit)
    : m_server(server), m_onQuit(std::move(onQuit)) {}

ControlChannel::~ControlChannel() {
    Stop();
}

std::string ControlChannel::Book(const std::string& line) {
    const std::vector<std::string> w = Words(line);
    if (w.size() != 6) {
        return "error usage: book <instrument> <bid|-> <bid volume> <ask|-> <ask volume>";
    }
    Broker& broker = m_server.GetBroker();
    {
        std::lock_guard lock(broker.Mutex());
        InstrumentQuote* quote = broker.Quotes().Find(w[1]);
        if (!quote) {
            return "error unknown instrument " + w[1];
        }
        const auto side = [&](const std::string& price, const std::string& volume, std::optional<long long>& ticks,
                              int& lots) {
            lots = 0;
            if (price == "-") {
                return true;
            }
            const auto value = Price(price);
            const auto count = Integer(volume, 1, 1000000);
            if (!value || !count || !QuoteGenerator::OnTickGrid(*quote->contract, *value)) {
                return false;
            }
            ticks = QuoteGenerator::ToTicks(*quote->contract, *value);
            lots = static_cast<int>(*count);
            return *ticks >= quote->lowerTicks && *ticks <= quote->upperTicks;
        };
        std::optional<long long> bid;
        std::optional<long long> ask;
        int bidVolume = 0;
        int askVolume = 0;
        if (!side(w[2], w[3], bid, bidVolume) || !side(w[4], w[5], ask, askVolume) || (bid && ask && *bid >= *ask)) {
            return "error prices must lie on the tick grid within the limits, bid below ask";
        }
        broker.Quotes().SetTop(*quote, bid, bidVolume, ask, askVolume);
    }
    m_server.MarketChanged();
    return "ok";
}

std::string ControlChannel::Execute(const std::string& line) {
    if (line.size() > kLongestLine) {
        return kTooLong;
    }
    std::lock_guard lock(m_executeLock);
    const std::vector<std::string> w = Words(line);
    if (w.empty()) {
        return "error empty command";
    }
    const std::string& command = w[0];
    const std::string argument = w.size() > 1 ? w[1] : std::string();
    if (command == "help") {
        return kHelp;
    }
    if (command == "status") {
        return "ok " + m_server.Status();
    }
    if (command == "drop") {
        const FrontServer::DropTarget target = argument == "trade" ? FrontServer::DropTarget::Trade
                                               : argument == "md"  ? FrontServer::DropTarget::Md
                                                                   : FrontServer::DropTarget::All;
        const bool byInvestor = !argument.empty() && argument != "all" && argument != "trade" && argument != "md";
        return "ok dropped " + std::to_string(m_server.Drop(target, byInvestor ? argument : std::string()));
    }
    if (command == "refuse-login") {
        const auto count = w.size() > 1 ? Integer(w[1], 0, 1000000) : 1;
        const auto error = w.size() > 2 ? Integer(w[2], 1, 100000) : ctp_error::kSessionLimit;
        if (!count || !error || !CtpErrors::Text(static_cast<int>(*error))) {
            return "error usage: refuse-login [count] [error-id of the front's error table]";
        }
        m_server.RefuseLogins(static_cast<int>(*count), static_cast<int>(*error));
        return "ok";
    }
    if (command == "reject-orders") {
        const auto count = w.size() > 1 ? Integer(w[1], 0, 1000000) : 1;
        if (!count) {
            return "error usage: reject-orders [count]";
        }
        m_server.RejectOrders(static_cast<int>(*count));
        return "ok";
    }
    if (command == "delay") {
        const auto ms = Integer(argument, 0, 600000);
        if (!ms) {
            return "error usage: delay <milliseconds>";
        }
        m_server.SetReplyDelay(static_cast<int>(*ms));
        return "ok";
    }
    if (command == "stall" || command == "resume") {
        m_server.SetStalled(command == "stall");
        return "ok";
    }
    if (command == "freeze" || command == "thaw") {
        m_server.SetQuotesFrozen(command == "freeze");
        return "ok";
    }
    if (command == "tick") {
        const auto steps = argument.empty() ? 1 : Integer(argument, 1, 100000);
        if (!steps) {
            return "error usage: tick [steps]";
        }
        m_server.StepQuotes(static_cast<int>(*steps));
        return "ok";
    }
    if (command == "book") {
        return Book(line);
    }
    if (command == "roll") {
        std::string error;
        return m_server.RollDay(argument, error) ? "ok " + m_server.Status() : "error " + error;
    }
    if (command == "bank" && (argument == "on" || argument == "off")) {
        Broker& broker = m_server.GetBroker();
        std::lock_guard brokerLock(broker.Mutex());
        broker.SetBankEnabled(argument == "on");
        broker.MarkDirty();
        m_server.MakeDurable();
        return "ok";
    }
    if (command == "save") {
        std::string error;
        return m_server.SaveNow(error) ? "ok" : "error " + error;
    }
    if (command == "quit") {
        // Saved before the answer, so that the answer says whether the state is safe.
        std::string error;
        const bool saved = m_server.SaveNow(error);
        m_quitCode = saved ? 0 : 1;
        return saved ? "ok" : "error " + error;
    }
    return "error unknown command (try help)";
}

void ControlChannel::AfterAnswer() {
    const int code = m_quitCode.exchange(-1);
    if (code >= 0) {
        m_onQuit(code);
    }
}

bool ControlChannel::StartPort(const std::string& address, int port, std::string& error) {
    sockaddr_in local = {};
    local.sin_family = AF_INET;
    local.sin_port = htons(static_cast<u_short>(port));
    if (inet_pton(AF_INET, address.c_str(), &local.sin_addr) != 1) {
        error = "not an IPv4 address: " + address;
        return false;
    }
    m_listener = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    // As the fronts' ports: no other program takes it over while this one listens.
    const BOOL exclusive = TRUE;
    setsockopt(m_listener, SOL_SOCKET, SO_EXCLUSIVEADDRUSE, reinterpret_cast<const char*>(&exclusive),
               sizeof exclusive);
    int length = sizeof local;
    u_long nonBlocking = 1;
    if (m_listener == INVALID_SOCKET || bind(m_listener, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0 ||
        listen(m_listener, SOMAXCONN) != 0 ||
        getsockname(m_listener, reinterpret_cast<sockaddr*>(&local), &length) != 0 ||
        ioctlsocket(m_listener, FIONBIO, &nonBlocking) != 0) {
        error = "cannot listen for control commands on " + address + ":" + std::to_string(port);
        return false;
    }
    m_address = local;
    m_port = ntohs(local.sin_port);
    m_portThread = std::thread([this] { PortLoop(); });
    return true;
}

void ControlChannel::AcceptClients() {
    for (;;) {
        const SOCKET s = accept(m_listener, nullptr, nullptr);
        if (s == INVALID_SOCKET) {
            return;
        }
        u_long nonBlocking = 1;
        ioctlsocket(s, FIONBIO, &nonBlocking);
        m_clients.push_back({s, {}, {}, false});
    }
}

bool ControlChannel::TakeLines(Client& client) {
    for (std::size_t end; (end = client.in.find('\n')) != std::string::npos;) {
        std::string line = client.in.substr(0, end);
        client.in.erase(0, end + 1);
        if (client.skipping) {
            client.skipping = false;
            continue;
        }
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        client.out += Execute(line) + "\n";
        AfterAnswer();
        if (client.out.size() > kMostUnread) {
            return false;
        }
    }
    // A line that can no longer end within the limit is answered now, not when its end comes.
    std::string_view unfinished = client.in;
    if (!unfinished.empty() && unfinished.back() == '\r') {
        unfinished.remove_suffix(1);
    }
    if (unfinished.size() > kLongestLine) {
        if (!client.skipping) {
            client.out += std::string(kTooLong) + "\n";
        }
        client.skipping = true;
        client.in.clear();
    }
    return true;
}

bool ControlChannel::ReadFrom(Client& client) {
    char buffer[4096];
    for (;;) {
        const int count = recv(client.socket, buffer, sizeof buffer, 0);
        if (count == 0) {
            // A last command without its line end is a command all the same.
            client.doneSending = true;
            if (!client.in.empty() && !client.skipping) {
                client.in += '\n';
            }
            return TakeLines(client);
        }
        if (count == SOCKET_ERROR) {
            return WSAGetLastError() == WSAEWOULDBLOCK;
        }
        client.in.append(buffer, static_cast<std::size_t>(count));
        if (!TakeLines(client)) {
            return false;
        }
    }
}

bool ControlChannel::WriteTo(Client& client) {
    while (!client.out.empty()) {
        const int count = send(client.socket, client.out.data(),
                               static_cast<int>(std::min<std::size_t>(client.out.size(), kSendChunk)), 0);
        if (count == SOCKET_ERROR) {
            return WSAGetLastError() == WSAEWOULDBLOCK && client.out.size() <= kMostUnread;
        }
        client.out.erase(0, static_cast<std::size_t>(count));
    }
    return true;
}

void ControlChannel::PortLoop() {
    std::vector<WSAPOLLFD> polled;
    while (!m_stopping) {
        polled.assign({{m_listener, POLLRDNORM, 0}});
        for (const Client& client : m_clients) {
            const short read = client.doneSending ? 0 : POLLRDNORM;
            polled.push_back({client.socket, static_cast<short>(read | (client.out.empty() ? 0 : POLLWRNORM)), 0});
        }
        // Stop ends the wait with a connection of its own; the time limit is only for a wake that did not come
        // through. A short wait would cost an idle front a round trip to the wineserver ten times a second.
        if (WSAPoll(polled.data(), static_cast<ULONG>(polled.size()), kLongestWaitMs) <= 0) {
            continue;
        }
        for (std::size_t i = 0; i < m_clients.size(); ++i) {
            Client& client = m_clients[i];
            const short events = polled[i + 1].revents;
            const bool keep =
                (events == 0 || client.doneSending || ReadFrom(client)) && WriteTo(client) && !Finished(client);
            if (!keep) {
                closesocket(client.socket);
                client.socket = INVALID_SOCKET;
            }
        }
        std::erase_if(m_clients, [](const Client& client) { return client.socket == INVALID_SOCKET; });
        if (polled[0].revents != 0) {
            AcceptClients();
        }
    }
    for (Client& client : m_clients) {
        WriteTo(client);
        closesocket(client.socket);
    }
    m_clients.clear();
}

void ControlChannel::StartStdin() {
    m_stdinThread = std::thread([this] {
        // Standard input that ends (a test that closes it, a program started with no console) stops the commands,
        // not the front.
        for (std::string line; !m_stopping && std::getline(std::cin, line);) {
            if (!line.empty() && line.back() == '\r') {
                line.pop_back();
            }
            if (line.empty()) {
                continue;
            }
            const std::string answer = Execute(line);
            std::fprintf(stdout, "%s\n", answer.c_str());
            std::fflush(stdout);
            AfterAnswer();
        }
    });
    // A console read cannot be interrupted; the thread ends with the process.
    m_stdinThread.detach();
}

void ControlChannel::WakePortLoop() const {
    sockaddr_in address = m_address;
    if (address.sin_addr.s_addr == htonl(INADDR_ANY)) {
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    }
    const SOCKET wake = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (wake != INVALID_SOCKET) {
        connect(wake, reinterpret_cast<const sockaddr*>(&address), sizeof address);
        closesocket(wake);
    }
}

void ControlChannel::Stop() {
    m_stopping = true;
    if (m_portThread.joinable()) {
        WakePortLoop();
        m_portThread.join();
    }
    if (m_listener != INVALID_SOCKET) {
        closesocket(m_listener);
        m_listener = INVALID_SOCKET;
    }
}

} // namespace frontsim
