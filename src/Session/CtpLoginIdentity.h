#pragma once

#include "CtpCodes.h"

#include <atomic>
#include <functional>

// Who the session logs in as: GBK texts sized like the CTP fields they fill, copied into every request. One copy
// per process, kept across logout and reconnection; the UI thread and the trader callback thread both read and
// write it, always through its lock.
struct CtpLoginIdentity {
    TThostFtdcBrokerIDType BrokerID = {};
    TThostFtdcUserIDType UserID = {};
    TThostFtdcInvestorIDType InvestorID = {};
    TThostFtdcPasswordType Password = {};
    TThostFtdcAuthCodeType AuthCode = {};
    TThostFtdcAppIDType AppID = {};

    // A copy of the process-wide identity.
    static CtpLoginIdentity Get();
    // Changes the process-wide identity in place; nothing else reads or writes it meanwhile.
    static void Update(const std::function<void(CtpLoginIdentity&)>& change);
};

// The request id of the next request; a request takes the current value and advances it in one atomic step.
extern std::atomic<int> g_nRequestID;
