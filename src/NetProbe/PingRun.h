#pragma once

#include "ProbeAttempt.h"
#include "ProbeSettings.h"
#include "TeeStream.h"

#include <winsock2.h>
#include <ws2tcpip.h>

#include <memory>
#include <string>
#include <vector>

// One run of the probe over one host: name resolution, the probes one after the other with their lines, the
// statistics of the successful ones and the summary. Every probe writes its connect time to the time slot.
class PingRun {
public:
    // Results of Run.
    enum : int {
        ALL_SUCCEEDED = 0,
        NONE_SUCCEEDED = 1,
        SOME_SUCCEEDED = 2,
        HOST_UNRESOLVED = 3,
        SOURCE_UNRESOLVED = 4,
        SOURCE_BIND_FAILED = 5,
    };

    PingRun(const ProbeSettings& settings, TeeStream& output, double& timeSlot);
    int Run();

private:
    struct AddrInfoRelease {
        void operator()(addrinfo* list) const { freeaddrinfo(list); }
    };
    using AddrInfoList = std::unique_ptr<addrinfo, AddrInfoRelease>;

    // Minimum, maximum and sum of one measure over the successful probes.
    struct Statistics {
        double minimum = 50000.0;
        double maximum = 0.0;
        double sum = 0.0;
        void Add(double value);
    };

    AddrInfoList Resolve() const;
    const addrinfo* ChooseAddress() const;
    bool MatchesFamily(const addrinfo& address) const;
    int PrepareSource();
    void ResolveAgain();
    void ProbeOnce();
    void FollowState(bool up);
    void AddBeeps(ProbeLine& line, bool up) const;
    void AddHttpFigures(ProbeLine& line, const ProbeAttempt& attempt) const;
    void AddJitter(ProbeLine& line, const ProbeAttempt& attempt);
    bool Pause(double probeMs) const;
    void PrintSummary();
    void PrintRed(const std::string& text);
    std::string ShownAddress() const;

    const ProbeSettings& m_settings;
    TeeStream& m_output;
    double& m_timeSlot;
    std::string m_connectHost;
    int m_connectPort;
    std::string m_request;
    AddrInfoList m_addresses;
    const addrinfo* m_address = nullptr;
    AddrInfoList m_source;
    bool m_lastResolveFailed = false;

    int m_made = 0;
    int m_successes = 0;
    int m_failures = 0;
    int m_skipped = 0;
    int m_giveUpFailures = 0;
    int m_unchanged = 0;
    int m_lastState = 0; // the state-change mode starts as down
    int m_previous = -1; // the previous probe of the run: -1 none, 0 failed, 1 succeeded
    Statistics m_connect;
    Statistics m_receive;
    Statistics m_jitter;
    Statistics m_receiveJitter;
    std::vector<double> m_connectRing;
    std::vector<double> m_receiveRing;
    size_t m_ringPosition = 0;
};
