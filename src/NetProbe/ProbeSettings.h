#pragma once

#include <string>

class TeeStream;

// HTTP methods of the probe.
enum : int {
    PROBE_METHOD_GET = 0,
    PROBE_METHOD_HEAD = 1,
    PROBE_METHOD_POST = 2,
};

// Everything one probe run does, with the defaults of the command line. The host and the port are data: nothing
// in them is read as an option.
struct ProbeSettings {
    std::string host;
    int port = 80;
    int count = 1;
    bool continuous = false; // "-t": until stopped
    double intervalSeconds = 1.0;
    bool showDate = false;
    int beepMode = 0; // 1 down, 2 up, 3 change, 4 always
    int timeoutMs = 1000;
    int resolveEvery = -1; // "-r": resolve again every N probes; -1 never
    bool stopAfterSuccess = false;
    bool sendOneByte = false; // "-f"
    bool showPage = false;    // "-u"
    bool http = false;
    std::string path; // without the leading '/'
    int method = PROBE_METHOD_GET;
    bool jitter = false;
    int jitterSamples = 0; // 0: against the mean of all successful probes
    std::string logFile;
    bool logging = false; // "--tee"
    bool appendLog = false;
    bool header = false;
    int family = 0; // 0 any, 4 or 6
    std::string proxyServer;
    int proxyPort = 3128;
    bool useCredentials = false;
    std::string credentials; // user:password for the proxy
    bool stateChangesOnly = false;
    bool hostsFile = false; // the host names a file of hosts
    int giveUpAfter = 0;    // "-g": failed probes before the run ends; 0 never
    TeeStream* output = nullptr;
    bool useSource = false;
    std::string source;
    bool blocking = false;
    bool showName = false; // "--fqdn"
    int colourMode = 0;
};
