#pragma once

#include <chrono>
#include <cstdio>

// The handle of syslog.txt: opened once when the program has made sure it is the copy that runs, never closed. Null
// when the file could not be opened; the trace then goes to standard output only.
extern FILE* TraceFile;

// Opens (creates or truncates) the trace in text mode, so every line feed is stored as CR LF. The name is relative:
// the file lies in the directory that is current when it is opened, the one the program was started from.
void OpenTraceFile(const char* path = "syslog.txt");

// Writes one formatted line to TraceFile and flushes it (one write straight to the operating system; the runtime's
// buffer of TraceFile stays empty), then queues the same bytes for standard output. Each line is whole with respect
// to every other writer; lines of different threads may interleave, never mix, and the echo keeps the file's order.
// Values are written as the bytes they are (GBK text, a zero character as a zero byte); nothing is escaped and
// failures are ignored. The echo is written by a thread of its own (TraceEcho), so a console or a full pipe never
// holds up the caller.
void TraceLine(const char* format, ...) __attribute__((format(gnu_printf, 1, 2)));

// Returns once every line traced so far is on standard output (true), or when the time is up (false).
bool WaitForTraceEcho(std::chrono::milliseconds patience = std::chrono::seconds(10));
