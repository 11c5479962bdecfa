#pragma once

#include <windows.h>

#include <string>

// Starts the command line in startDir with standard output and error in outputFile (created afresh). The process
// handle, null when it could not start; its id goes to processId.
HANDLE StartWithOutput(std::wstring command, const std::wstring& startDir, const std::wstring& outputFile,
                       DWORD* processId = nullptr);

// One run of CtpTrade.exe as a child process of the test, started in startDir (where its trace goes), with its
// standard output in outputFile. It is ended with the object when it still runs.
class ProgramProcess {
public:
    ProgramProcess(const std::wstring& program, const std::wstring& startDir, const std::wstring& outputFile);
    ~ProgramProcess();
    ProgramProcess(const ProgramProcess&) = delete;
    ProgramProcess& operator=(const ProgramProcess&) = delete;

    bool Started() const { return m_process != nullptr; }
    DWORD Id() const { return m_id; }
    bool IsRunning() const;
    // The exit code, or -1 when it still runs after timeoutMs.
    int WaitForExit(DWORD timeoutMs) const;

    // A visible top-level window of this process with exactly this title, once it shows; null after timeoutMs.
    HWND WaitForWindow(const std::wstring& title, DWORD timeoutMs) const;
    // The top-level window of this process with this title, visible or not.
    HWND Window(const std::wstring& title) const;
    // What the process has written to its standard output and error so far.
    std::string Output() const;

private:
    std::wstring m_outputFile;
    HANDLE m_process = nullptr;
    DWORD m_id = 0;
};
