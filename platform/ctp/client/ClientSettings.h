#pragma once

namespace ctp::client {

// The tunings of a client library object, read once when it is created. Each can be set for tests through an
// environment variable of the same meaning (PROTOCOL.md lists them).
struct ClientSettings {
    int reconnectMs = 3000;      // pause after a lost or failed connection before the next attempt
    int connectTimeoutMs = 5000; // one TCP connect attempt
    int heartbeatMs = 5000;      // a heartbeat goes out after this much quiet; the front answers each one
    int maxPending = 10000;      // sends queued behind a full socket before requests are refused with -2
    int maxPerSecond = 1000;     // requests within one second before requests are refused with -3
    int maxQueued = 10000;       // events waiting for the callbacks at which the bound of CallbackQueue applies

    // Silence from the front that is reported by OnHeartBeatWarning, and silence that ends the connection.
    int HeartbeatWarningMs() const { return 2 * heartbeatMs; }
    int HeartbeatTimeoutMs() const { return 4 * heartbeatMs; }

    static ClientSettings FromEnvironment();
};

} // namespace ctp::client
