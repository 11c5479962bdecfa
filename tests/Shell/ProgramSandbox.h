#pragma once

#include <string>

// A program directory of one test's own: CtpTrade.exe with copies of its libraries and files from the build's program
// folder and of its settings as shipped, so that whatever the program writes (settings, flow files, logs, the trace)
// stays inside it and tests never share a file. It lies in the test artifacts folder and is emptied first.
class ProgramSandbox {
public:
    explicit ProgramSandbox(const std::wstring& name);

    bool Ready() const { return m_ready; }
    // The first file that could not be taken over when the sandbox is not ready.
    const std::wstring& Problem() const { return m_problem; }
    const std::wstring& Dir() const { return m_dir; }
    std::wstring Path(const std::wstring& relative) const { return m_dir + L"\\" + relative; }
    std::wstring Program() const { return Path(L"CtpTrade.exe"); }
    // A directory inside the sandbox, created when missing.
    std::wstring SubDir(const std::wstring& name) const;

    // config\TradeServers.ini as shipped, with one server pair on these loopback ports.
    bool UseServers(int tradePort, int mdPort) const;
    bool SetMultiApp(int multi) const;
    // The user agreed to the risk agreement before (config\Terminal.ini).
    bool SetRiskConfirmed(bool confirmed) const;
    // The terminal's client skin colour (config\Terminal.ini): 2 white, otherwise dark.
    bool SetSkinColour(int colour) const;
    bool IsRiskConfirmed() const;

    // Removes a folder of the sandbox with everything in it, as a user's copy of the program may lack it.
    bool RemoveFolder(const std::wstring& relative) const;

    // The bytes of a file of the sandbox; empty when it cannot be read.
    std::string ReadFile(const std::wstring& relative) const;

private:
    std::wstring m_dir;
    std::wstring m_problem;
    bool m_ready = false;
};

// The folder of the running test binary: the build's program folder.
std::wstring BuildProgramFolder();

// The bytes of a file; empty when it cannot be read.
std::string ReadBytes(const std::wstring& path);
