#pragma once

#include <windows.h>

#include <string>

// frontsim.exe of the build as a child process of the test, on free loopback ports, with its state file and its
// standard output in the given files; the ports come back from its ready line. It is ended with the object.
class SimulatedFront {
public:
    // On the given trade and market-data ports, or on free ones (0): a front that comes back after a quit takes the
    // ports of the one before, where the program looks for it. With the settings of configFile when one is given,
    // else with the shipped ones.
    SimulatedFront(const std::wstring& stateFile, const std::wstring& outputFile, int tradePort = 0, int mdPort = 0,
                   const std::wstring& configFile = {});
    ~SimulatedFront();
    SimulatedFront(const SimulatedFront&) = delete;
    SimulatedFront& operator=(const SimulatedFront&) = delete;

    bool Ready() const { return m_tradePort > 0 && m_mdPort > 0 && m_controlPort > 0; }
    // Why it is not ready, for a failure message: the start's error, or its exit code and what it wrote.
    const std::string& Problem() const { return m_problem; }
    int TradePort() const { return m_tradePort; }
    int MdPort() const { return m_mdPort; }

    // One line of the control port's protocol; the answer line, empty when the front did not answer.
    std::string Command(const std::string& command) const;
    // The investors logged in on some trading session, from the answer to "status" (e.g. "000001"); empty when
    // nobody is.
    std::string LoggedIn() const;
    // The front's "quit": it saves its state and ends; true once its process is gone.
    bool Quit() const;

private:
    HANDLE m_process = nullptr;
    int m_tradePort = 0;
    int m_mdPort = 0;
    int m_controlPort = 0;
    std::string m_problem;
};
