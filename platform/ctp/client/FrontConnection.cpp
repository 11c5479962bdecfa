/*
 * Two threads run the connection. The network thread picks a front, connects, exchanges hellos,
 * then reads, flushes and watches the silence; the callback thread takes the resulting events from
 * m_queue and reports them through m_events. Send runs on its caller's thread and either writes to
 * the socket or leaves the bytes in m_outQueue for the network thread, with m_sendLock guarding
 * the socket and all sending state. When a session ends, its reason becomes a Disconnected event,
 * and after a pause the next front in turn is tried.
 */
#include "FrontConnection.h"

#include "CtpCodes.h"
#include "FrameWriter.h"
#include "FrontAddress.h"

#include <ws2tcpip.h>

#include <algorithm>
#include <climits>

namespace ctp::client {
namespace {

constexpr std::size_t kReadChunk = 64 * 1024;
// A request this close behind the last write waits for the network thread to send it with the others of its burst.
constexpr auto kBurstGap = std::chrono::microseconds(200);
constexpr std::size_t kOutChunk = 64 * 1024;
constexpr int kNoDeadline = INT_MAX;

// A negative span counts as 0. That happens when another thread's Send moves m_lastSend past the
// time the network thread had just taken as now.
int MillisecondsBetween(std::chrono::steady_clock::time_point from, std::chrono::steady_clock::time_point to) {
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(to - from).count();
    return static_cast<int>(std::clamp<long long>(elapsed, 0, INT_MAX));
}

int Remaining(int period, int elapsed) {
    return period > elapsed ? period - elapsed : 0;
}

} // namespace

FrontConnection::FrontConnection(wire::Side side, FrontEvents& events, const ClientSettings& settings)
    : m_side(side), m_events(events), m_settings(settings),
      m_queue(side, static_cast<std::size_t>(settings.maxQueued), m_wakeEvent) {
    WSADATA data;
    WSAStartup(MAKEWORD(2, 2), &data);
}

// Stop comes first because the network thread waits on both events until it is joined.
FrontConnection::~FrontConnection() {
    Stop();
    CloseHandle(m_wakeEvent);
    CloseHandle(m_stopEvent);
    WSACleanup();
}

void FrontConnection::AddFront(std::string address) {
    std::lock_guard lock(m_frontsLock);
    m_fronts.push_back(std::move(address));
}

// Takes the fronts in turn: three of them give 0, 1, 2, 0 and so on. The counter is not reset by a
// successful connection, so after a loss the following front is tried, not the same one.
std::string FrontConnection::NextFront() {
    std::lock_guard lock(m_frontsLock);
    if (m_fronts.empty()) {
        return {};
    }
    return m_fronts[m_nextFront++ % m_fronts.size()];
}

void FrontConnection::Start() {
    if (m_started) {
        return;
    }
    m_started = true;
    // Events come from the network thread alone, so starting it last means the callback thread's
    // id is stored before the first callback can run.
    m_callbackThread = std::thread([this] { CallbackLoop(); });
    m_callbackThreadId = m_callbackThread.get_id();
    m_networkThread = std::thread([this] { NetworkLoop(); });
}

// The flag is set before the event, so a thread woken by the event already sees it. A second call
// is harmless, since joined threads are no longer joinable. On the callback thread the last join
// is skipped, as a thread cannot join itself.
void FrontConnection::Stop() {
    m_stopping = true;
    SetEvent(m_stopEvent);
    m_queue.Close();
    if (m_networkThread.joinable()) {
        m_networkThread.join();
    }
    if (m_callbackThread.joinable() && !IsCallbackThread()) {
        m_callbackThread.join();
    }
}

bool FrontConnection::WaitForStop(int milliseconds) {
    return WaitForSingleObject(m_stopEvent, static_cast<DWORD>(milliseconds)) == WAIT_OBJECT_0;
}

void FrontConnection::CallbackLoop() {
    std::vector<ConnectionEvent> batch;
    while (m_queue.Take(batch)) {
        for (ConnectionEvent& event : batch) {
            // Events left in the batch are dropped once stopping, so no further callback starts.
            if (m_stopping) {
                return;
            }
            Deliver(event);
            // Tested after each event, because it is the callback just delivered that may have
            // asked for the release. The function moves to the stack since its member is destroyed
            // while it runs.
            if (m_releaseAfterCallback) {
                // The release destroys this object; nothing of it may be touched afterwards.
                std::function<void()> release = std::move(m_releaseAfterCallback);
                // Destroying a std::thread that is still joinable ends the process, and Stop
                // cannot join this one from itself, so it is detached before the release.
                m_callbackThread.detach();
                release();
                return;
            }
        }
    }
}

void FrontConnection::Deliver(ConnectionEvent& event) {
    switch (event.type) {
    case ConnectionEvent::Type::Connected:
        m_events.OnConnected();
        break;
    case ConnectionEvent::Type::Disconnected:
        m_events.OnDisconnected(event.value);
        break;
    case ConnectionEvent::Type::HeartBeatWarning:
        m_events.OnHeartBeatWarning(event.value);
        break;
    case ConnectionEvent::Type::Frame:
        m_events.OnFrame(event.frame);
        break;
    }
}

void FrontConnection::NetworkLoop() {
    while (!m_stopping) {
        const std::string address = NextFront();
        // Without a front the loop only pauses and asks again, so one added after Start is still
        // picked up.
        if (address.empty()) {
            WaitForStop(m_settings.reconnectMs);
            continue;
        }
        const int reason = RunConnection(address);
        if (m_stopping) {
            break;
        }
        // A failed connect attempt is reported like a lost connection, so a Disconnected event can
        // come without a Connected one before it.
        m_queue.Push({ConnectionEvent::Type::Disconnected, reason, {}});
        WaitForStop(m_settings.reconnectMs);
    }
}

int FrontConnection::RunConnection(const std::string& address) {
    // Auto-reset: the wake-up that a wait returns for is used up by the wait itself, and the reading that follows
    // goes on until the socket would block, so nothing that arrives meanwhile is missed. Under Wine this spares the
    // wineserver calls of WSAEnumNetworkEvents at every arrival.
    WSAEVENT socketEvent = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    const SOCKET socket = Connect(address, socketEvent);
    int reason = kDisconnectReadFailed;
    if (socket != INVALID_SOCKET) {
        reason = Session(socket, socketEvent);
        {
            // The socket is withdrawn under the lock before it is closed; otherwise a Send on
            // another thread could write to a handle value that the system has already given to
            // something else.
            std::lock_guard lock(m_sendLock);
            ClearSocketLocked();
        }
        closesocket(socket);
    }
    WSACloseEvent(socketEvent);
    return m_stopping ? 0 : reason;
}

SOCKET FrontConnection::Connect(const std::string& address, WSAEVENT socketEvent) {
    const auto front = FrontAddress::Parse(address);
    if (!front) {
        return INVALID_SOCKET;
    }
    addrinfo hints = {};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_protocol = IPPROTO_TCP;
    addrinfo* found = nullptr;
    if (getaddrinfo(front->host.c_str(), std::to_string(front->port).c_str(), &hints, &found) != 0 || !found) {
        return INVALID_SOCKET;
    }
    const SOCKET s = socket(found->ai_family, found->ai_socktype, found->ai_protocol);
    if (s == INVALID_SOCKET) {
        freeaddrinfo(found);
        return INVALID_SOCKET;
    }
    // Requests and answers are small frames that must not wait for more bytes.
    const BOOL noDelay = TRUE;
    setsockopt(s, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&noDelay), sizeof noDelay);
    // This also makes the socket non-blocking, so connect normally fails with WSAEWOULDBLOCK and
    // the outcome arrives through socketEvent, where Stop can interrupt the wait.
    WSAEventSelect(s, socketEvent, FD_CONNECT);
    const int result = connect(s, found->ai_addr, static_cast<int>(found->ai_addrlen));
    freeaddrinfo(found);
    if (result == SOCKET_ERROR) {
        if (WSAGetLastError() != WSAEWOULDBLOCK) {
            closesocket(s);
            return INVALID_SOCKET;
        }
        HANDLE handles[] = {socketEvent, m_stopEvent};
        const DWORD woken =
            WSAWaitForMultipleEvents(2, handles, FALSE, static_cast<DWORD>(m_settings.connectTimeoutMs), FALSE);
        WSANETWORKEVENTS events = {};
        // Only the socket's event counts as an answer; a timeout or a stop gives up the attempt. A
        // refused connect signals FD_CONNECT as well, so its error code has to be checked.
        if (woken != WSA_WAIT_EVENT_0 || WSAEnumNetworkEvents(s, socketEvent, &events) != 0 ||
            (events.lNetworkEvents & FD_CONNECT) == 0 || events.iErrorCode[FD_CONNECT_BIT] != 0) {
            closesocket(s);
            return INVALID_SOCKET;
        }
    }
    return s;
}

int FrontConnection::Session(SOCKET socket, WSAEVENT socketEvent) {
    if (WSAEventSelect(socket, socketEvent, FD_READ | FD_WRITE | FD_CLOSE) != 0) {
        return kDisconnectReadFailed;
    }
    {
        std::lock_guard lock(m_sendLock);
        // The hello must be the first bytes of the connection. m_connected stays false until the
        // front's HelloAck, so Send refuses requests with -1 meanwhile.
        ClearSocketLocked();
        m_socket = socket;
        wire::FrameWriter hello;
        hello.AppendHello(m_side);
        if (!WriteLocked(hello.Bytes())) {
            return kDisconnectWriteFailed;
        }
    }
    wire::FrameReader reader(m_side, wire::Sender::Front);
    ReadState state;
    bool warned = false;
    // The silence that counts is the time without a whole frame: a trickle of bytes keeps nothing alive.
    auto lastFrame = Clock::now();
    while (!m_stopping) {
        // The wait ends at the nearest deadline. With a heartbeat of 5000 ms, a last frame 7000 ms
        // ago and a last send 1000 ms ago, 13000 remain to the timeout, 3000 to the warning and
        // 4000 to the next heartbeat, so it waits 3000. Before the handshake only the timeout
        // applies.
        int timeout = kNoDeadline;
        {
            const auto now = Clock::now();
            const int quiet = MillisecondsBetween(lastFrame, now);
            timeout = std::min(timeout, Remaining(m_settings.HeartbeatTimeoutMs(), quiet));
            if (state.handshakeDone && !warned) {
                timeout = std::min(timeout, Remaining(m_settings.HeartbeatWarningMs(), quiet));
            }
            if (state.handshakeDone) {
                std::lock_guard lock(m_sendLock);
                timeout = std::min(timeout, Remaining(m_settings.heartbeatMs, MillisecondsBetween(m_lastSend, now)));
            }
        }
        HANDLE handles[] = {socketEvent, m_wakeEvent, m_stopEvent};
        const DWORD woken =
            WSAWaitForMultipleEvents(3, handles, FALSE, static_cast<DWORD>(std::max(timeout, 1)), FALSE);
        if (m_stopping) {
            return 0;
        }
        // Something happened on the socket (bytes, the front's end, or room to write): read what there is.
        state.pending = state.pending || woken == WSA_WAIT_EVENT_0;
        // pending outlives the wait that set it. When reading stopped for lack of room, the queue
        // wakes this thread through m_wakeEvent, and pending is what makes it read on.
        if (state.pending) {
            if (const int reason = ReadAvailable(socket, reader, state)) {
                return reason;
            }
            // While the callbacks hold the reading back, the front's frames wait in the socket: that is no silence.
            if (state.framed || state.pending) {
                lastFrame = Clock::now();
                warned = false;
            }
        }
        {
            // Done after every wake-up whatever its cause, so room in the socket, newly queued
            // bytes and a failure noted by Send are all handled here.
            std::lock_guard lock(m_sendLock);
            if (m_writeFailed || !FlushLocked()) {
                return kDisconnectWriteFailed;
            }
            // Requests move m_lastSend too, so a client that keeps sending needs no heartbeats.
            if (state.handshakeDone && MillisecondsBetween(m_lastSend, Clock::now()) >= m_settings.heartbeatMs) {
                wire::FrameWriter beat;
                beat.AppendHeartbeat();
                if (!WriteLocked(beat.Bytes())) {
                    return kDisconnectHeartbeatSendFailed;
                }
            }
        }
        const int quiet = MillisecondsBetween(lastFrame, Clock::now());
        if (quiet >= m_settings.HeartbeatTimeoutMs()) {
            return kDisconnectHeartbeatTimeout;
        }
        // One warning for each silence: warned is cleared only when frames arrive or reading is
        // held back. The event carries whole seconds, 10 for a quiet of 10400 ms.
        if (state.handshakeDone && !warned && quiet >= m_settings.HeartbeatWarningMs()) {
            warned = true;
            m_queue.Push({ConnectionEvent::Type::HeartBeatWarning, quiet / 1000, {}});
        }
    }
    return 0;
}

int FrontConnection::ReadAvailable(SOCKET socket, wire::FrameReader& reader, ReadState& state) {
    state.framed = false;
    // Room is asked for before each recv, so what cannot be queued stays in the socket. One chunk
    // may hold many frames, so a push can still take the queue past its limit.
    while (m_queue.HasRoom()) {
        const std::span<std::uint8_t> space = reader.Space(kReadChunk);
        const int count = recv(socket, reinterpret_cast<char*>(space.data()), static_cast<int>(kReadChunk), 0);
        if (count == 0) {
            return kDisconnectReadFailed;
        }
        if (count == SOCKET_ERROR) {
            if (WSAGetLastError() != WSAEWOULDBLOCK) {
                return kDisconnectReadFailed;
            }
            // The socket is empty; its event comes again for anything newer, and for the front's end.
            state.pending = false;
            return 0;
        }
        reader.Commit(static_cast<std::size_t>(count));
        const int reason = TakeFrames(reader, state);
        // Pushed before the reason is looked at, so that good frames ahead of a bad one are still
        // reported, and before the Disconnected event.
        m_queue.Push(m_arrived);
        if (reason != 0) {
            return reason;
        }
    }
    // No room: the queue sets m_wakeEvent once the callbacks have taken what waits.
    return 0;
}

int FrontConnection::TakeFrames(wire::FrameReader& reader, ReadState& state) {
    for (;;) {
        wire::Frame frame;
        const auto result = reader.Next(frame);
        if (result == wire::FrameReader::Result::NeedMore) {
            return 0;
        }
        if (result == wire::FrameReader::Result::Bad) {
            return kDisconnectBadFrame;
        }
        state.framed = true;
        // The front's HelloAck must come first and only once, and must match in magic, version and
        // side; any other frame before it ends the connection.
        if (frame.kind == wire::MessageKind::HelloAck) {
            const wire::HelloPayload hello = wire::ReadHello(frame);
            if (state.handshakeDone || hello.magic != wire::kMagic || hello.version != wire::kVersion ||
                hello.side != static_cast<std::uint16_t>(m_side)) {
                return kDisconnectBadFrame;
            }
            state.handshakeDone = true;
            {
                // Set before the Connected event is queued, so a request sent from within
                // OnConnected is not refused.
                std::lock_guard lock(m_sendLock);
                m_connected = true;
            }
            m_arrived.push_back({ConnectionEvent::Type::Connected, 0, {}});
        } else if (!state.handshakeDone) {
            return kDisconnectBadFrame;
        } else if (frame.kind != wire::MessageKind::Heartbeat) {
            // Heartbeats set framed, which ends the silence, but are not passed to the callbacks.
            m_arrived.push_back({ConnectionEvent::Type::Frame, 0, std::move(frame)});
        }
    }
}

// Returns 0 once the bytes are sent or queued, -1 without a usable connection, -2 when too many
// sends are queued and -3 above the request rate. Sends that are not requests skip the rate check.
int FrontConnection::Send(std::span<const std::uint8_t> frames, bool isRequest) {
    std::lock_guard lock(m_sendLock);
    if (!m_connected || m_writeFailed) {
        return -1;
    }
    if (m_queuedSends >= m_settings.maxPending) {
        return -2;
    }
    if (isRequest) {
        const auto now = Clock::now();
        // A sliding window of one second: at a limit of 1000, request 1001 is refused until the
        // oldest is a full second old. Refused requests are not recorded and so do not prolong the
        // wait.
        while (!m_recentRequests.empty() && now - m_recentRequests.front() >= std::chrono::seconds(1)) {
            m_recentRequests.pop_front();
        }
        if (m_recentRequests.size() >= static_cast<std::size_t>(m_settings.maxPerSecond)) {
            return -3;
        }
        m_recentRequests.push_back(now);
    }
    if (!WriteLocked(frames)) {
        // The network thread notices, ends the connection and reports the loss.
        m_writeFailed = true;
        SetEvent(m_wakeEvent);
        return -1;
    }
    return 0;
}

// True means sent or queued, false that the socket failed. Callers hold m_sendLock.
bool FrontConnection::WriteLocked(std::span<const std::uint8_t> bytes) {
    if (bytes.empty()) {
        return true;
    }
    const auto now = Clock::now();
    m_lastSend = now;
    // Writing directly needs an empty queue, or these bytes would overtake earlier ones. With
    // requests at 0, 50 and 120 microseconds after a pause, the first is written at once and the
    // others are queued for the network thread to send together.
    if (m_outQueue.empty() && now - m_lastWrite >= kBurstGap) {
        std::size_t sent = 0;
        while (sent < bytes.size()) {
            const int chunk = static_cast<int>(std::min<std::size_t>(bytes.size() - sent, INT_MAX));
            const int count = send(m_socket, reinterpret_cast<const char*>(bytes.data() + sent), chunk, 0);
            if (count == SOCKET_ERROR) {
                if (WSAGetLastError() != WSAEWOULDBLOCK) {
                    return false;
                }
                break;
            }
            sent += static_cast<std::size_t>(count);
        }
        m_lastWrite = Clock::now();
        if (sent == bytes.size()) {
            return true;
        }
        // The unsent rest goes to the queue; being non-empty, it keeps later writes from landing
        // in the middle of this frame.
        bytes = bytes.subspan(sent);
    }
    QueueLocked(bytes);
    return true;
}

void FrontConnection::QueueLocked(std::span<const std::uint8_t> bytes) {
    if (m_outQueue.empty()) {
        // The network thread sends it, and whatever joins it meanwhile; FD_WRITE wakes it when the socket was full.
        SetEvent(m_wakeEvent);
    }
    // Bytes of one call stay in one chunk: 65000 waiting and 1000 more exceed 65536, so a new
    // chunk starts. A single call larger than that still gets a chunk of its own.
    if (m_outQueue.empty() || m_outQueue.back().bytes.size() + bytes.size() > kOutChunk) {
        m_outQueue.emplace_back();
    }
    OutChunk& chunk = m_outQueue.back();
    chunk.bytes.insert(chunk.bytes.end(), bytes.begin(), bytes.end());
    // Counted per call, not per byte, because maxPending limits the number of queued sends.
    ++chunk.sends;
    ++m_queuedSends;
}

bool FrontConnection::FlushLocked() {
    while (!m_outQueue.empty()) {
        const OutChunk& chunk = m_outQueue.front();
        const int count = send(m_socket, reinterpret_cast<const char*>(chunk.bytes.data() + m_outOffset),
                               static_cast<int>(chunk.bytes.size() - m_outOffset), 0);
        if (count == SOCKET_ERROR) {
            // A full socket is no failure: the rest stays queued, m_outOffset marks where to go
            // on, and FD_WRITE wakes the network thread when there is room.
            return WSAGetLastError() == WSAEWOULDBLOCK;
        }
        m_lastWrite = Clock::now();
        m_outOffset += static_cast<std::size_t>(count);
        if (m_outOffset == chunk.bytes.size()) {
            // The sends of a chunk leave the count only when its last byte is out. This must
            // precede pop_front, which destroys what chunk refers to.
            m_queuedSends -= chunk.sends;
            m_outQueue.pop_front();
            m_outOffset = 0;
        }
    }
    return true;
}

// Queued bytes belong to the old connection and are discarded, not sent on the next.
// m_recentRequests is kept, so the request rate also holds across a reconnect.
void FrontConnection::ClearSocketLocked() {
    m_socket = INVALID_SOCKET;
    m_connected = false;
    m_writeFailed = false;
    m_outQueue.clear();
    m_outOffset = 0;
    m_queuedSends = 0;
}

} // namespace ctp::client
