#include "ProbeConsole.h"

#include "TeeStream.h"

#include <atomic>

namespace {

// Written by the console handler's thread, read by the probing threads.
std::atomic<int> g_stop{0};

} // namespace

bool IsProbeStopRequested() {
    return g_stop.load() != 0;
}

void ClearProbeStop() {
    g_stop = 0;
}

BOOL WINAPI OnConsoleCtrl(DWORD) {
    if (g_stop.load() != 0) {
        TeeStream::PrintConsole("Aborting!\n");
        ExitProcess(1);
    }
    TeeStream::PrintConsole("Ctrl-C\n");
    g_stop = 1;
    return TRUE;
}
