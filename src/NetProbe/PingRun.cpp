#include "PingRun.h"

#include "Base64.h"
#include "ProbeConsole.h"
#include "SocketText.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

std::string DateAndTime() {
    SYSTEMTIME now;
    GetLocalTime(&now);
    char text[32];
    snprintf(text, sizeof text, "%04u:%02u:%02u %02u:%02u:%02u", now.wYear, now.wMonth, now.wDay, now.wHour,
             now.wMinute, now.wSecond);
    return text;
}

double Mean(const std::vector<double>& ring, size_t count) {
    return std::accumulate(ring.begin(), ring.begin() + static_cast<std::ptrdiff_t>(count), 0.0) /
           static_cast<double>(count);
}

} // namespace

void PingRun::Statistics::Add(double value) {
    minimum = std::min(minimum, value);
    maximum = std::max(maximum, value);
    sum += value;
}

PingRun::PingRun(const ProbeSettings& settings, TeeStream& output, double& timeSlot)
    : m_settings(settings), m_output(output), m_timeSlot(timeSlot), m_connectHost(settings.host),
      m_connectPort(settings.port) {
    // Through a proxy the connection goes to the proxy; the host is only named in the request.
    if (!settings.proxyServer.empty()) {
        m_connectHost = settings.proxyServer;
        m_connectPort = settings.proxyPort;
    }
    if (settings.http) {
        m_request = BuildHttpRequest(settings, settings.useCredentials ? Base64Encode(settings.credentials, false)
                                                                       : std::string());
    }
    if (settings.jitterSamples > 0) {
        m_connectRing.assign(static_cast<size_t>(settings.jitterSamples), 0.0);
        m_receiveRing.assign(static_cast<size_t>(settings.jitterSamples), 0.0);
    }
}

PingRun::AddrInfoList PingRun::Resolve() const {
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_protocol = IPPROTO_TCP;
    addrinfo* list = nullptr;
    const std::string port = std::to_string(m_connectPort);
    if (getaddrinfo(m_connectHost.c_str(), port.c_str(), &hints, &list) != 0) {
        return AddrInfoList();
    }
    return AddrInfoList(list);
}

bool PingRun::MatchesFamily(const addrinfo& address) const {
    return m_settings.family == 0 || (m_settings.family == 4 && address.ai_family == AF_INET) ||
           (m_settings.family == 6 && address.ai_family == AF_INET6);
}

const addrinfo* PingRun::ChooseAddress() const {
    for (const addrinfo* address = m_addresses.get(); address != nullptr; address = address->ai_next) {
        if (MatchesFamily(*address)) {
            return address;
        }
    }
    return nullptr;
}

void PingRun::PrintRed(const std::string& text) {
    ProbeLine line;
    line.Add(text).red = true;
    m_output.PrintLine(line, m_settings.colourMode);
}

int PingRun::PrepareSource() {
    addrinfo* list = nullptr;
    if (getaddrinfo(m_settings.source.c_str(), nullptr, nullptr, &list) != 0) {
        m_output.Printf("-S:  You specified '%s' as a source address, couldn't do anything with that, aborting.\n",
                        m_settings.source.c_str());
        return SOURCE_UNRESOLVED;
    }
    m_source.reset(list);
    const SOCKET test = socket(list->ai_family, SOCK_STREAM, IPPROTO_TCP);
    const bool bound = test != INVALID_SOCKET && bind(test, list->ai_addr, static_cast<int>(list->ai_addrlen)) == 0;
    const int error = WSAGetLastError();
    if (test != INVALID_SOCKET) {
        closesocket(test);
    }
    if (!bound) {
        m_output.Printf("Binding local source address '%s' failed with error %u\n", m_settings.source.c_str(),
                        static_cast<unsigned>(error));
        return SOURCE_BIND_FAILED;
    }
    return ALL_SUCCEEDED;
}

int PingRun::Run() {
    ClearProbeStop();
    m_addresses = Resolve();
    m_address = ChooseAddress();
    const bool retry = m_settings.resolveEvery >= 0;
    if (m_addresses == nullptr && !retry) {
        PrintRed("DNS: Could not find host - " + m_connectHost + ", aborting\n");
        return HOST_UNRESOLVED;
    }
    if (m_address == nullptr && !retry) {
        PrintRed("DNS: No valid host found in AddrInfo for that type\n");
        return HOST_UNRESOLVED;
    }
    m_lastResolveFailed = m_address == nullptr;
    if (m_settings.useSource) {
        const int source = PrepareSource();
        if (source != ALL_SUCCEEDED) {
            return source;
        }
    }
    // A probe skipped for want of an address uses up its turn too, or a name that never resolves never ends the run.
    while (!IsProbeStopRequested() && (m_settings.continuous || m_made + m_skipped < m_settings.count)) {
        const bool everyN = m_settings.resolveEvery > 0 && m_made > 0 && m_made % m_settings.resolveEvery == 0;
        if (m_lastResolveFailed || everyN) {
            ResolveAgain();
        }
        if (m_address == nullptr) {
            ProbeLine line;
            if (m_settings.showDate) {
                line.Add(DateAndTime() + " ");
            }
            m_output.PrintLine(line.Add("No host to ping.\n"), m_settings.colourMode);
            ++m_skipped;
            m_timeSlot = 0.0;
            if (Pause(0.0)) {
                break;
            }
            continue;
        }
        ProbeOnce();
        const bool success = m_previous == 1;
        if ((m_settings.stopAfterSuccess && success) ||
            (m_settings.giveUpAfter > 0 && m_giveUpFailures >= m_settings.giveUpAfter) ||
            (!m_settings.continuous && m_made + m_skipped >= m_settings.count) || Pause(m_timeSlot)) {
            break;
        }
    }
    m_output.SetEnabled(true);
    if (!m_settings.hostsFile) {
        PrintSummary();
    }
    if (m_successes == 0) {
        return NONE_SUCCEEDED;
    }
    return m_failures > 0 ? SOME_SUCCEEDED : ALL_SUCCEEDED;
}

void PingRun::ResolveAgain() {
    m_addresses = Resolve();
    m_address = nullptr;
    m_lastResolveFailed = true;
    if (m_addresses == nullptr) {
        m_output.Print("DNS: Could not find host - " + m_connectHost + "\n");
        return;
    }
    for (const addrinfo* address = m_addresses.get(); address != nullptr; address = address->ai_next) {
        if (!MatchesFamily(*address)) {
            m_output.Print("DNS: No valid host found in AddrInfo for that type\n");
        } else if (m_address == nullptr) {
            m_address = address;
        }
    }
    if (m_address != nullptr) {
        m_lastResolveFailed = false;
        m_output.Print("DNS: " + m_connectHost + " is " +
                       NumericAddressText(m_address->ai_addr, static_cast<int>(m_address->ai_addrlen)) + "\n");
    }
}

std::string PingRun::ShownAddress() const {
    if (m_settings.showName || m_address == nullptr) {
        return m_connectHost;
    }
    return NumericAddressText(m_address->ai_addr, static_cast<int>(m_address->ai_addrlen));
}

void PingRun::ProbeOnce() {
    ProbeLine line;
    if (m_settings.showDate) {
        line.Add(DateAndTime() + " ");
    }
    ++m_made;
    const addrinfo* source = m_source.get();
    const ProbeAttempt attempt =
        m_settings.http ? RunHttpProbe(*m_address, source, m_request) : RunTcpProbe(*m_address, source, m_settings);
    FollowState(attempt.ok);
    line.Addf("Requesting %s:%d/tcp", ShownAddress().c_str(), m_connectPort);
    if (attempt.ok) {
        line.Add(": ").Add(m_settings.http ? "using HTTP" : "Port is open");
        ++m_successes;
    } else {
        line.red = true;
        line.Add(" - ").Add(attempt.error != 0 ? WinsockErrorText("", attempt.error) : "No response");
        ++m_failures;
        ++m_giveUpFailures;
    }
    AddBeeps(line, attempt.ok);
    line.Addf(" - time=%0.3fms ", attempt.connectMs);
    m_timeSlot = attempt.connectMs;
    if (attempt.ok) {
        m_connect.Add(attempt.connectMs);
        if (m_settings.http) {
            m_receive.Add(attempt.receiveMs);
            AddHttpFigures(line, attempt);
        }
        AddJitter(line, attempt);
    }
    m_output.PrintLine(line.Add("\n"), m_settings.colourMode);
    m_previous = attempt.ok ? 1 : 0;
}

void PingRun::FollowState(bool up) {
    if (!m_settings.stateChangesOnly) {
        return;
    }
    if ((up ? 1 : 0) == m_lastState) {
        m_output.SetEnabled(false);
        ++m_unchanged;
    } else {
        m_output.SetEnabled(true);
        if (m_made > 1) {
            m_output.Printf(up ? "(successed: %d)\n" : "(successed: %d )\n", m_unchanged);
        }
        m_unchanged = 0;
    }
    m_lastState = up ? 1 : 0;
    if (up) {
        m_giveUpFailures = 0;
    }
}

void PingRun::AddBeeps(ProbeLine& line, bool up) const {
    const int mode = m_settings.beepMode;
    const bool change = mode == 3 && m_previous == (up ? 0 : 1);
    if (!up && (mode == 1 || mode == 4 || change)) {
        line.AddConsoleOnly(" \a*\a*");
    } else if (up && (mode == 2 || mode == 4 || change)) {
        line.AddConsoleOnly(" *\a");
    }
}

void PingRun::AddHttpFigures(ProbeLine& line, const ProbeAttempt& attempt) const {
    if (m_settings.showPage) {
        if (m_settings.path.empty()) {
            line.Addf("page:http://%s ", m_settings.host.c_str());
        } else {
            line.Addf("page:http://%s/%s ", m_settings.host.c_str(), m_settings.path.c_str());
        }
    }
    line.Addf("receive=%0.3f status=%d bytes=%d ", attempt.receiveMs, attempt.status, attempt.bytes);
    const double rate = attempt.receiveMs > 0.0 ? attempt.bytes * 1000.0 / attempt.receiveMs * 8.0 / 1000.0 : 0.0;
    line.Addf("kbit/s=%0.3f ", rate);
}

void PingRun::AddJitter(ProbeLine& line, const ProbeAttempt& attempt) {
    const size_t samples = m_connectRing.size();
    if (m_settings.jitter && m_successes >= 2) {
        const size_t earlier = static_cast<size_t>(m_successes - 1);
        const double connectMean = samples == 0 ? (m_connect.sum - attempt.connectMs) / static_cast<double>(earlier)
                                                : Mean(m_connectRing, std::min(samples, earlier));
        const double jitter = attempt.connectMs - connectMean;
        line.Addf("jitter=%0.3f ", jitter);
        m_jitter.Add(std::fabs(jitter));
        if (m_settings.http) {
            const double receiveMean = samples == 0 ? (m_receive.sum - attempt.receiveMs) / static_cast<double>(earlier)
                                                    : Mean(m_receiveRing, std::min(samples, earlier));
            const double receiveJitter = attempt.receiveMs - receiveMean;
            line.Addf("rcv_jitter=%0.3f ", receiveJitter);
            m_receiveJitter.Add(std::fabs(receiveJitter));
        }
    }
    if (samples > 0) {
        m_connectRing[m_ringPosition] = attempt.connectMs;
        m_receiveRing[m_ringPosition] = attempt.receiveMs;
        m_ringPosition = (m_ringPosition + 1) % samples;
    }
}

bool PingRun::Pause(double probeMs) const {
    const double waitMs = m_settings.intervalSeconds * 1000.0 - probeMs;
    for (double waited = 0.0; waited < waitMs; waited += 10.0) {
        if (IsProbeStopRequested()) {
            return true;
        }
        Sleep(10);
    }
    return IsProbeStopRequested();
}

void PingRun::PrintSummary() {
    m_output.Printf("\nPing statistics for %s:%d:\n", ShownAddress().c_str(), m_connectPort);
    const int answered = m_successes + m_failures;
    const float failedShare =
        answered > 0 ? static_cast<float>(m_failures) * 100.0f / static_cast<float>(answered) : 0.0f;
    // One write for the line: the probes of the latency test print side by side.
    m_output.Printf("     probes sent: %d successed  : %d failed: %d (%.2f%%)\n", m_made, m_successes, m_failures,
                    static_cast<double>(failedShare));
    if (m_skipped > 0) {
        m_output.Printf("     %d skipped due to failed DNS lookup.\n", m_skipped);
    }
    if (m_successes == 0) {
        m_output.Print("Was unable to connect, cannot provide trip statistics.\n");
        return;
    }
    const auto printLine = [this](const Statistics& statistics, int count) {
        m_output.Printf("     Minimum = %0.3fms, Maximum = %0.3fms, Average = %0.3fms\n", statistics.minimum,
                        statistics.maximum, statistics.sum / count);
    };
    m_output.Print(m_failures == 0 ? "Approximate trip times in milli-seconds:\n"
                                   : "Approximate trip times in milli-seconds (successful connections only):\n");
    printLine(m_connect, m_successes);
    if (m_settings.http) {
        m_output.Print("Approximate download times in milli-seconds:\n");
        printLine(m_receive, m_successes);
    }
    if (m_settings.jitter && m_successes > 1) {
        m_output.Print("Jitter:\n");
        printLine(m_jitter, m_successes - 1);
        if (m_settings.http) {
            m_output.Print("HTTP response jitter:\n");
            printLine(m_receiveJitter, m_successes - 1);
        }
    }
}
