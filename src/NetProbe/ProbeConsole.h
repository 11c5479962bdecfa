#pragma once

#include <windows.h>

// The stop flag of the probe runs, shared by all of them: a console Ctrl-C sets it, each run clears it as it starts
// and its loops end once it is set.
bool IsProbeStopRequested();
void ClearProbeStop();

// The console control handler of the probe as a command-line tool: the first event asks the runs to stop, a second
// one while that stop is pending ends the process with exit code 1.
BOOL WINAPI OnConsoleCtrl(DWORD event);
