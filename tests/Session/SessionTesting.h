#pragma once

#include "CCtpTradeDataMgr.h"
#include "CThostFtdcTraderApi.h"
#include "CtpFieldText.h"
#include "TextHelpers.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

// A manager of the tests' own, with the members the tests fill or look at made reachable.
class ManagerProbe final : public CCtpTradeDataMgr {
public:
    ManagerProbe() = default;
    ~ManagerProbe() = default;

    using CCtpTradeDataMgr::m_bankQueryRecord;
    using CCtpTradeDataMgr::m_bBanksLoaded;
    using CCtpTradeDataMgr::m_bRegistersLoaded;
    using CCtpTradeDataMgr::m_bSerialsLoaded;
    using CCtpTradeDataMgr::m_mapExchangeProducts;
    using CCtpTradeDataMgr::m_mapProductCodes;
    using CCtpTradeDataMgr::m_nServerIndex;
    using CCtpTradeDataMgr::m_pTradeHandler;
    using CCtpTradeDataMgr::m_setExchanges;
    using CCtpTradeDataMgr::m_strMdFront;
    using CCtpTradeDataMgr::m_strTradeFront;
    using CCtpTradeDataMgr::m_vecQueries;

    // The states of the queue's entries of a kind, in queue order.
    std::vector<int> States(CtpQueryKind kind) const;
};

// Stands for the library's trader object: keeps every call with a copy of its record, and answers each request
// with the result the test sets.
class RecordingTraderApi final : public CThostFtdcTraderApi {
public:
    struct Call {
        std::string method;
        std::vector<char> record;
        int requestId = 0;
    };

    std::vector<Call> calls;
    int result = 0;

    template <class Record> Record RecordOf(const Call& call) const {
        Record record = {};
        std::memcpy(&record, call.record.data(), std::min(call.record.size(), sizeof record));
        return record;
    }

    void Release() override { Note("Release", nullptr, 0, 0); }
    void Init() override { Note("Init", nullptr, 0, 0); }
    int Join() override { return Note("Join", nullptr, 0, 0); }
    const char* GetTradingDay() override { return ""; }
    void RegisterFront(char*) override { Note("RegisterFront", nullptr, 0, 0); }
    void RegisterNameServer(char*) override { Note("RegisterNameServer", nullptr, 0, 0); }
    void RegisterFensUserInfo(CThostFtdcFensUserInfoField*) override { Note("RegisterFensUserInfo", nullptr, 0, 0); }
    void RegisterSpi(CThostFtdcTraderSpi*) override { Note("RegisterSpi", nullptr, 0, 0); }
    void SubscribePrivateTopic(THOST_TE_RESUME_TYPE) override { Note("SubscribePrivateTopic", nullptr, 0, 0); }
    void SubscribePublicTopic(THOST_TE_RESUME_TYPE) override { Note("SubscribePublicTopic", nullptr, 0, 0); }

#define CTP_REQ(method, record)                                                                                        \
    int method(CThostFtdc##record##Field* pRecord, int nRequestID) override {                                          \
        return Note(#method, pRecord, sizeof *pRecord, nRequestID);                                                    \
    }
#define CTP_INFO(method, record)                                                                                       \
    int method(CThostFtdc##record##Field* pRecord) override {                                                          \
        return Note(#method, pRecord, sizeof *pRecord, 0);                                                             \
    }
#include "ctp_trader_requests.def"
#undef CTP_INFO
#undef CTP_REQ

private:
    int Note(const char* method, const void* record, size_t size, int requestId);
};

// The GBK bytes of a text written here in UTF-16.
inline std::string Gbk(const wchar_t* text) {
    return WideToGbk(text);
}

// A dictionary record of the terminal: a tradeable contract unless told otherwise.
tagTradeStockName MakeStock(uint16_t market, int subMarket, const char* code, const wchar_t* name, uint8_t kind = 1,
                            uint8_t rank = 0);

// Publishes a dictionary of these contracts in the manager.
void LoadDictionary(CCtpTradeDataMgr& manager, const std::vector<tagTradeStockName>& records);

CThostFtdcDepthMarketDataField MakeQuote(const char* instrumentId, double lastPrice);
