#pragma once

#include "CThostFtdcTraderApi.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

// Stands for the library's trader object: keeps every request with a copy of its record, answers each with the
// result the test sets and reports the trading day the test sets. Starting, joining and releasing do nothing.
class RecordingTraderApi final : public CThostFtdcTraderApi {
public:
    struct Call {
        std::string method;
        std::vector<char> record;
        int requestId = 0;
    };

    std::vector<Call> calls;
    int result = 0;
    char tradingDay[9] = "20261216";

    template <class Record> static Record RecordOf(const Call& call) {
        Record record = {};
        std::memcpy(&record, call.record.data(), std::min(call.record.size(), sizeof record));
        return record;
    }
    // The record of the last call of the method; an empty record when there was none.
    template <class Record> Record Last(const char* method) const {
        for (auto call = calls.rbegin(); call != calls.rend(); ++call) {
            if (call->method == method) {
                return RecordOf<Record>(*call);
            }
        }
        return Record{};
    }
    int Count(const char* method) const;
    std::vector<Call> Calls(const std::string& method) const;

    void Release() override {}
    void Init() override {}
    int Join() override { return 0; }
    const char* GetTradingDay() override { return tradingDay; }
    void RegisterFront(char*) override {}
    void RegisterNameServer(char*) override {}
    void RegisterFensUserInfo(CThostFtdcFensUserInfoField*) override {}
    void RegisterSpi(CThostFtdcTraderSpi*) override {}
    void SubscribePrivateTopic(THOST_TE_RESUME_TYPE) override {}
    void SubscribePublicTopic(THOST_TE_RESUME_TYPE) override {}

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
