#pragma once

#include "ProbeSettings.h"

#include <winsock2.h>
#include <ws2tcpip.h>

#include <string>

// The outcome of one probe of a host.
struct ProbeAttempt {
    bool ok = false;
    int error = 0;          // the WinSock error of a failure; 0 when there is none to tell
    double connectMs = 0.0; // from the start of the connect until it was up, failed or given up
    double receiveMs = 0.0; // HTTP: from sending the request until the peer closed
    int status = 0;         // HTTP: the number after the first blank of the answer's first line
    int bytes = 0;          // HTTP: every byte received
};

// A timed TCP connect: non-blocking unless settings.blocking, polled until it is up, it fails (a refusal ends the
// probe at once, with its error) or the time-out passes. Up means the zero-byte send (one byte "." with
// settings.sendOneByte) goes through. The socket is bound to source when there is one.
ProbeAttempt RunTcpProbe(const addrinfo& target, const addrinfo* source, const ProbeSettings& settings);

// A blocking connect, then the request and its whole answer until the peer closes; a connect, send or receive error
// fails the probe.
ProbeAttempt RunHttpProbe(const addrinfo& target, const addrinfo* source, const std::string& request);

// The request of the HTTP probe: "METHOD /path HTTP/1.1" with a Host header to the host itself, or the absolute
// address of the host to a proxy, with the proxy's credentials (already base64) only then.
std::string BuildHttpRequest(const ProbeSettings& settings, const std::string& encodedCredentials);
