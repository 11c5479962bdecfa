#pragma once

#include "GbkTestText.h"
#include "SessionTesting.h"
#include "TraceCapture.h"

#include "CCtpTradeDataMgr.h"
#include "CTradeHandler.h"
#include "CTraderApi.h"
#include "CtpFieldText.h"
#include "RecordingTraderApi.h"

#include <windows.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

// A manager of the tests' own with the members they look at made reachable.
class LoginProbe final : public ManagerProbe {
public:
    LoginProbe() = default;
    ~LoginProbe() = default;

    using CCtpTradeDataMgr::m_bankQueryRecord;
    using CCtpTradeDataMgr::m_investor;
    using CCtpTradeDataMgr::m_mapCallbacks;
    using CCtpTradeDataMgr::m_mapMarginRates;
    using CCtpTradeDataMgr::m_mapOptionCosts;
    using CCtpTradeDataMgr::m_strSettlementGather;
    using CCtpTradeDataMgr::m_strTradeFront;
    using CCtpTradeDataMgr::m_vecRspInfo;
};

// A top-level window that is never shown; it only collects what is posted to it.
class HiddenWindow {
public:
    HiddenWindow();
    ~HiddenWindow();
    HiddenWindow(const HiddenWindow&) = delete;
    HiddenWindow& operator=(const HiddenWindow&) = delete;

    HWND Handle() const { return m_hWnd; }
    // The messages posted to the window since the last call, oldest first.
    std::vector<UINT> Take();

private:
    HWND m_hWnd = nullptr;
};

// The session of one test: a manager of its own in place of the process-wide one, a handler over the recording
// API, a login dialog and a trading window that collect the posted messages, and the trace in a file of its own.
class SessionTest : public TraceCapture {
protected:
    void SetUp() override;
    void TearDown() override;

    // What the trace gained since the last call.
    std::string TraceSince();
    void SetIdentity(const char* investorId);

    RecordingTraderApi m_api;
    std::unique_ptr<CTraderApi> m_tracedApi;
    std::unique_ptr<CTradeHandler> m_handler;
    std::unique_ptr<LoginProbe> m_probe;
    HiddenWindow m_logonWindow;
    HiddenWindow m_tradeWindow;

private:
    CCtpTradeDataMgr* m_pPrevious = nullptr;
    size_t m_traceMark = 0;
};
