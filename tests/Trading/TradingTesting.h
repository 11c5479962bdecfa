#pragma once

#include "CCtpTradeDataMgr.h"
#include "CMdHandler.h"
#include "CTradeHandler.h"
#include "CTraderApi.h"
#include "OrderRecord.h"
#include "SessionTesting.h"

#include <string>
#include <vector>

// A manager of the tests' own with the members the trading tests fill or look at made reachable.
class TradingProbe final : public ManagerProbe {
public:
    TradingProbe() = default;
    ~TradingProbe() = default;

    using CCtpTradeDataMgr::m_bankQueryRecord;

    // The kinds of the queue's waiting entries, in queue order.
    std::vector<CtpQueryKind> QueuedKinds();
    // Copies under the stores' locks, for tests whose callbacks run on the library's thread.
    std::vector<tagTradeMsgInfo> Notices();
    std::vector<RspInfo> Results();
};

// Puts a manager in place of the process-wide one for the life of the object: the handlers reach the manager
// through GetInstance.
class ScopedInstance {
public:
    explicit ScopedInstance(CCtpTradeDataMgr& manager) : m_pPrevious(CCtpTradeDataMgr::ReplaceInstance(&manager)) {}
    ~ScopedInstance() { CCtpTradeDataMgr::ReplaceInstance(m_pPrevious); }
    ScopedInstance(const ScopedInstance&) = delete;
    ScopedInstance& operator=(const ScopedInstance&) = delete;

private:
    CCtpTradeDataMgr* m_pPrevious;
};

// Stands for the library's market-data object: keeps the codes of every subscription call and the login request,
// and answers each with the result the test sets.
class RecordingMdApi final : public CThostFtdcMdApi {
public:
    struct Call {
        std::string method;
        std::vector<std::string> codes;
    };

    std::vector<Call> calls;
    CThostFtdcReqUserLoginField login = {};
    int loginRequestId = -1;
    int result = 0;

    std::vector<int> Counts(const std::string& method) const;

    void Release() override {}
    void Init() override {}
    int Join() override { return 0; }
    const char* GetTradingDay() override { return ""; }
    void RegisterFront(char*) override {}
    void RegisterNameServer(char*) override {}
    void RegisterFensUserInfo(CThostFtdcFensUserInfoField*) override {}
    void RegisterSpi(CThostFtdcMdSpi*) override {}
    int SubscribeMarketData(char* ppInstrumentID[], int nCount) override {
        return Note("SubscribeMarketData", ppInstrumentID, nCount);
    }
    int UnSubscribeMarketData(char* ppInstrumentID[], int nCount) override {
        return Note("UnSubscribeMarketData", ppInstrumentID, nCount);
    }
    int SubscribeForQuoteRsp(char* ppInstrumentID[], int nCount) override {
        return Note("SubscribeForQuoteRsp", ppInstrumentID, nCount);
    }
    int UnSubscribeForQuoteRsp(char* ppInstrumentID[], int nCount) override {
        return Note("UnSubscribeForQuoteRsp", ppInstrumentID, nCount);
    }
    int ReqUserLogin(CThostFtdcReqUserLoginField* pReqUserLoginField, int nRequestID) override {
        login = *pReqUserLoginField;
        loginRequestId = nRequestID;
        calls.push_back({"ReqUserLogin", {}});
        return result;
    }
    int ReqUserLogout(CThostFtdcUserLogoutField*, int) override { return result; }
    int ReqQryMulticastInstrument(CThostFtdcQryMulticastInstrumentField*, int) override { return result; }

private:
    int Note(const char* method, char* codes[], int count);
};

// A trader handler over a recording library object, registered with the probe for the life of the object.
class RecordingTrader {
public:
    explicit RecordingTrader(TradingProbe& manager) : m_manager(manager) { m_manager.AttachTradeHandler(&handler); }
    ~RecordingTrader() { m_manager.AttachTradeHandler(nullptr); }
    RecordingTrader(const RecordingTrader&) = delete;
    RecordingTrader& operator=(const RecordingTrader&) = delete;

    // The calls of one method, in order.
    std::vector<RecordingTraderApi::Call> Calls(const std::string& method) const { return library.Calls(method); }

    RecordingTraderApi library;
    CTraderApi api{&library};
    CTradeHandler handler{"KVW 1.0.0", &api};

private:
    TradingProbe& m_manager;
};

// Sets the login identity for the life of the object, and empties it afterwards.
class ScopedIdentity {
public:
    ScopedIdentity(const char* broker, const char* user, const char* investor);
    ~ScopedIdentity();
    ScopedIdentity(const ScopedIdentity&) = delete;
    ScopedIdentity& operator=(const ScopedIdentity&) = delete;
};

// The trading tests' order: a buy-open of rb2705 at 3500.5 that the exchange has taken (it has a system ID).
OrderRecord MakeOrder(const char* orderRef, char status, char submitStatus);
