#include "HttpPing.h"

#include "PingRun.h"
#include "ProbeConsole.h"
#include "ProbeOptions.h"
#include "TeeStream.h"

#include <winsock2.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace {

// WinSock for the length of one call.
class WinsockSession {
public:
    WinsockSession() {
        WSADATA data;
        m_error = WSAStartup(MAKEWORD(1, 1), &data);
    }
    ~WinsockSession() {
        if (m_error == 0) {
            WSACleanup();
        }
    }
    WinsockSession(const WinsockSession&) = delete;
    WinsockSession& operator=(const WinsockSession&) = delete;

    int Error() const { return m_error; }

private:
    int m_error;
};

// The probe's Ctrl-C handler for the length of one command-line run: the program that called the probe gets its
// console handling back as it was.
class ConsoleStopHandler {
public:
    ConsoleStopHandler() { SetConsoleCtrlHandler(OnConsoleCtrl, TRUE); }
    ~ConsoleStopHandler() { SetConsoleCtrlHandler(OnConsoleCtrl, FALSE); }
    ConsoleStopHandler(const ConsoleStopHandler&) = delete;
    ConsoleStopHandler& operator=(const ConsoleStopHandler&) = delete;
};

// The probe's host field holds 39 characters: a longer name is refused whole, never cut into another host.
constexpr size_t kHostFieldChars = 39;

bool FitsHostField(const std::string& host) {
    return host.size() <= kHostFieldChars;
}

void PrintHeader(TeeStream& output, int argc, const char* const argv[]) {
    output.Print("-----------------------------------------------------------------\n");
    // One write for the line: the probes of the latency test print side by side.
    std::string args = "args: ";
    for (int i = 0; i < argc; ++i) {
        // The proxy's password belongs in no console and no log.
        const bool secret = i > 0 && std::strcmp(argv[i - 1], "--proxy-credentials") == 0;
        args += secret ? "******" : argv[i];
        args += ' ';
    }
    output.Print(args + "\n");
    SYSTEMTIME now;
    GetLocalTime(&now);
    output.Printf("date: %04u:%02u:%02u %02u:%02u:%02u\n", now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute,
                  now.wSecond);
}

// "scheme://host/path" or "host/path": the host to resolve and the path to request, without its '/'.
void SplitHttpTarget(const std::string& target, std::string& host, std::string& path) {
    const size_t scheme = target.find("://");
    const size_t start = scheme == std::string::npos ? 0 : scheme + 3;
    const size_t slash = target.find('/', start);
    host = target.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    path = slash == std::string::npos ? std::string() : target.substr(slash + 1);
}

// True when a stop was asked for while waiting.
bool WaitStoppable(double milliseconds) {
    for (double waited = 0.0; waited < milliseconds; waited += 10.0) {
        if (IsProbeStopRequested()) {
            return true;
        }
        Sleep(10);
    }
    return IsProbeStopRequested();
}

} // namespace

int PingHost(double& timeSlot, const ProbeSettings& settings) {
    TeeStream console;
    TeeStream& output = settings.output != nullptr ? *settings.output : console;
    const int result = PingRun(settings, output, timeSlot).Run();
    output.SetEnabled(true);
    return result;
}

double PingHostTimed(const ProbeSettings& settings) {
    double timeSlot = 10.0;
    PingHost(timeSlot, settings);
    return timeSlot;
}

int PingHostFile(const ProbeSettings& settings, int passes, const std::string& fileName) {
    int result = PingRun::NONE_SUCCEEDED;
    for (int pass = 0; passes < 0 || pass < passes; ++pass) {
        std::ifstream file(fileName);
        int port = settings.port;
        std::string line;
        while (std::getline(file, line)) {
            std::istringstream fields(line);
            std::string host;
            if (!(fields >> host)) {
                break;
            }
            int linePort = 0;
            if (fields >> linePort) {
                port = linePort;
            }
            ProbeSettings one = settings;
            one.host = host.substr(0, 254);
            one.port = port;
            one.count = 1;
            one.continuous = false;
            double timeSlot = 10.0;
            result = PingHost(timeSlot, one);
            if (WaitStoppable(settings.intervalSeconds * 1000.0)) {
                return result;
            }
        }
    }
    return result;
}

double HttpPingMain(int argc, const char* const argv[]) {
    const ProbeArguments arguments = ReadProbeArguments(argc, argv);
    if (arguments.help) {
        return 1.0;
    }
    if (arguments.last + 2 > argc) {
        TeeStream::PrintConsole("Check the last flag before server-address. Did you specify a flag and forget its "
                                "argument?\n");
        return 1.0;
    }
    ProbeSettings settings = arguments.settings;
    const std::string target = argv[arguments.last + 1];
    if (arguments.last == 0 && !arguments.portGiven && argc > 2) {
        settings.port = std::atoi(argv[2]);
    }
    TeeStream output;
    settings.output = &output;
    if (settings.logging) {
        settings.appendLog ? output.OpenAppend(settings.logFile) : output.Open(settings.logFile);
    }
    if (settings.header) {
        PrintHeader(output, argc, argv);
    }
    if (!settings.hostsFile && !FitsHostField(target)) {
        output.Printf("Host name too long: %s has %d characters, at most %d fit\n", target.c_str(),
                      static_cast<int>(target.size()), static_cast<int>(kHostFieldChars));
        output.Close();
        return 1.0;
    }
    settings.host = target;
    if (settings.http && !settings.hostsFile) {
        SplitHttpTarget(target, settings.host, settings.path);
        output.Printf("\n** Requesting %s from %s:\n", settings.path.c_str(), settings.host.c_str());
        output.Print("(for various reasons, kbit/s is an approximation)\n");
    }
    const ConsoleStopHandler stopHandler;
    SetPriorityClass(GetCurrentProcess(), HIGH_PRIORITY_CLASS);
    const WinsockSession winsock;
    if (winsock.Error() != 0) {
        TeeStream::PrintConsole("WSAStartup() returned error code " + std::to_string(winsock.Error()) + ".\n");
        output.Close();
        return 255.0;
    }
    if (settings.hostsFile) {
        const int result = PingHostFile(settings, settings.continuous ? -1 : settings.count, target);
        output.Close();
        return result;
    }
    const double time = PingHostTimed(settings);
    output.Close();
    return std::trunc(time);
}

std::optional<double> MeasureConnectTime(const std::string& host, int port) {
    if (!FitsHostField(host)) {
        return std::nullopt;
    }
    ProbeSettings settings;
    settings.host = host;
    settings.port = port;
    TeeStream output;
    settings.output = &output;
    const WinsockSession winsock;
    if (winsock.Error() != 0) {
        return std::nullopt;
    }
    double time = 0.0;
    if (PingHost(time, settings) != PingRun::ALL_SUCCEEDED) {
        return std::nullopt;
    }
    return time;
}
