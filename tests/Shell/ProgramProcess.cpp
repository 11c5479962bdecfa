#include "ProgramProcess.h"

#include "ProgramSandbox.h"
#include "WindowLookup.h"

HANDLE StartWithOutput(std::wstring command, const std::wstring& startDir, const std::wstring& outputFile,
                       DWORD* processId) {
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE output = CreateFileW(outputFile.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                                CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (output == INVALID_HANDLE_VALUE) {
        return nullptr;
    }
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = output;
    startup.hStdError = output;
    PROCESS_INFORMATION process = {};
    // Wine under a heavy load now and then fails a start with ERROR_INTERNAL_ERROR; a second try starts it.
    bool started = false;
    for (int attempt = 0; attempt < 3 && !started; ++attempt) {
        if (attempt > 0) {
            Sleep(200);
        }
        started = CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, startDir.c_str(),
                                 &startup, &process) != 0;
        if (!started && GetLastError() != ERROR_INTERNAL_ERROR) {
            break;
        }
    }
    CloseHandle(output);
    if (!started) {
        return nullptr;
    }
    CloseHandle(process.hThread);
    if (processId != nullptr) {
        *processId = process.dwProcessId;
    }
    return process.hProcess;
}

ProgramProcess::ProgramProcess(const std::wstring& program, const std::wstring& startDir,
                               const std::wstring& outputFile)
    : m_outputFile(outputFile) {
    m_process = StartWithOutput(L"\"" + program + L"\"", startDir, outputFile, &m_id);
}

ProgramProcess::~ProgramProcess() {
    if (m_process != nullptr) {
        if (IsRunning()) {
            TerminateProcess(m_process, 1);
            WaitForSingleObject(m_process, 5000);
        }
        CloseHandle(m_process);
    }
}

bool ProgramProcess::IsRunning() const {
    return m_process != nullptr && WaitForSingleObject(m_process, 0) == WAIT_TIMEOUT;
}

int ProgramProcess::WaitForExit(DWORD timeoutMs) const {
    DWORD code = 0;
    if (m_process == nullptr || WaitForSingleObject(m_process, timeoutMs) != WAIT_OBJECT_0 ||
        !GetExitCodeProcess(m_process, &code)) {
        return -1;
    }
    return static_cast<int>(code);
}

HWND ProgramProcess::WaitForWindow(const std::wstring& title, DWORD timeoutMs) const {
    HWND window = nullptr;
    WaitUntil([&] { return (window = FindTopLevel(m_id, title)) != nullptr || !IsRunning(); }, timeoutMs);
    return window;
}

HWND ProgramProcess::Window(const std::wstring& title) const {
    return FindTopLevel(m_id, title, false);
}

std::string ProgramProcess::Output() const {
    return ReadBytes(m_outputFile);
}
