#pragma once

#include "ProbeSettings.h"

#include <optional>
#include <string>

// The probe as a command-line tool: the elements are read as its options (a host or port that equals an option
// changes what it does), the process priority goes up and Ctrl-C stops it. Answers the last probe's time truncated
// to whole milliseconds, or its fixed results: 1.0 for help, no host given or a host longer than the probe's
// 39-character field (said in the output, never cut), 255.0 when WinSock cannot start,
// 10.0 when nothing was probed; with "--file" the result code of the last host.
double HttpPingMain(int argc, const char* const argv[]);

// One run over settings.host: the time slot starts at 10.0 and takes every probe's time; its last value.
double PingHostTimed(const ProbeSettings& settings);

// One run over settings.host; the result codes of PingRun (0 every probe succeeded ... 5 the source would not bind).
int PingHost(double& timeSlot, const ProbeSettings& settings);

// Each host of the file (a host and optionally a port per line; a line without a port keeps the previous one) once
// per pass; passes < 0 runs until stopped. The result of the last host.
int PingHostFile(const ProbeSettings& settings, int passes, const std::string& fileName);

// One timed TCP connect to a front, the way the latency test measures it: host and port are data, the process is
// left as it is (no priority change, no console handler). The connect time, or nothing when the front could not be
// reached or its host is longer than the probe's field.
std::optional<double> MeasureConnectTime(const std::string& host, int port);
