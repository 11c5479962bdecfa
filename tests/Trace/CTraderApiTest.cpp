#include "CTraderApi.h"
#include "CtpRecordInfo.h"
#include "TraceCapture.h"

#include <windows.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

// What one call carried: the record, text or handler pointer, the request id or resume type, and the result.
struct Sent {
    const void* pointer = nullptr;
    long long number = 0;
    std::intptr_t result = 0;
};

struct Received {
    std::string method;
    Sent sent;
    std::string traceAtCall;
};

// Stands for the library's trader object: remembers every call, what the trace held at that moment, and answers
// each call with a result of its own.
class RecordingTraderApi final : public CThostFtdcTraderApi {
public:
    explicit RecordingTraderApi(std::function<std::string()> readTrace) : m_readTrace(std::move(readTrace)) {}

    const Received& Last() const { return m_calls.back(); }
    std::size_t Count() const { return m_calls.size(); }

    void Release() override { NoteVoid("Release", nullptr, 0); }
    void Init() override { NoteVoid("Init", nullptr, 0); }
    int Join() override { return static_cast<int>(Note("Join", nullptr, 0)); }
    const char* GetTradingDay() override {
        Note("GetTradingDay", nullptr, 0);
        m_calls.back().sent.result = reinterpret_cast<std::intptr_t>(m_tradingDay);
        return m_tradingDay;
    }
    void RegisterFront(char* pszFrontAddress) override { NoteVoid("RegisterFront", pszFrontAddress, 0); }
    void RegisterNameServer(char* pszNsAddress) override { NoteVoid("RegisterNameServer", pszNsAddress, 0); }
    void RegisterFensUserInfo(CThostFtdcFensUserInfoField* pFensUserInfo) override {
        NoteVoid("RegisterFensUserInfo", pFensUserInfo, 0);
    }
    void RegisterSpi(CThostFtdcTraderSpi* pSpi) override { NoteVoid("RegisterSpi", pSpi, 0); }
    void SubscribePrivateTopic(THOST_TE_RESUME_TYPE nResumeType) override {
        NoteVoid("SubscribePrivateTopic", nullptr, nResumeType);
    }
    void SubscribePublicTopic(THOST_TE_RESUME_TYPE nResumeType) override {
        NoteVoid("SubscribePublicTopic", nullptr, nResumeType);
    }

#define CTP_REQ(method, record)                                                                                        \
    int method(CThostFtdc##record##Field* pRecord, int nRequestID) override {                                          \
        return static_cast<int>(Note(#method, pRecord, nRequestID));                                                   \
    }
#define CTP_INFO(method, record)                                                                                       \
    int method(CThostFtdc##record##Field* pRecord) override {                                                          \
        return static_cast<int>(Note(#method, pRecord, 0));                                                            \
    }
#include "ctp_trader_requests.def"
#undef CTP_INFO
#undef CTP_REQ

private:
    // Every call gets another non-zero result, so a result from the wrong call or a made-up one shows.
    std::intptr_t Note(const char* method, const void* pointer, long long number) {
        const auto result = -static_cast<std::intptr_t>(m_calls.size() + 1);
        m_calls.push_back({method, {pointer, number, result}, m_readTrace()});
        return result;
    }

    // A method without a result answers nothing.
    void NoteVoid(const char* method, const void* pointer, long long number) {
        Note(method, pointer, number);
        m_calls.back().sent.result = 0;
    }

    std::function<std::string()> m_readTrace;
    std::vector<Received> m_calls;
    char m_tradingDay[9] = "20240102";
};

// The slot of a virtual method in the interface's table, from the Itanium ABI's pointer to member: one more than
// the byte offset of the entry.
template <class Method> std::size_t VtableSlot(Method CThostFtdcTraderApi::*method) {
    struct {
        std::uintptr_t pointer;
        std::ptrdiff_t adjustment;
    } raw;
    static_assert(sizeof method == sizeof raw);
    std::memcpy(&raw, &method, sizeof raw);
    return (raw.pointer - 1) / sizeof(void*);
}

char g_front[] = "tcp://127.0.0.1:41205";
char g_nameServer[] = "tcp://127.0.0.1:41213";
CThostFtdcTraderSpi g_spi;

struct Slot {
    const char* method;
    std::size_t vtableSlot;
    const ctp::RecordInfo* record; // null when the method takes none
    std::string argumentLine;      // empty when the block has none
    std::function<Sent(CThostFtdcTraderApi&, bool withRecord)> call;
};

int RequestId(std::size_t slot) {
    return 500 + static_cast<int>(slot);
}

std::vector<Slot> Slots() {
    std::vector<Slot> slots = {
        {"Release", VtableSlot(&CThostFtdcTraderApi::Release), nullptr, "",
         [](CThostFtdcTraderApi& api, bool) {
             api.Release();
             return Sent{};
         }},
        {"Init", VtableSlot(&CThostFtdcTraderApi::Init), nullptr, "",
         [](CThostFtdcTraderApi& api, bool) {
             api.Init();
             return Sent{};
         }},
        {"Join", VtableSlot(&CThostFtdcTraderApi::Join), nullptr, "",
         [](CThostFtdcTraderApi& api, bool) {
             return Sent{nullptr, 0, api.Join()};
         }},
        {"GetTradingDay", VtableSlot(&CThostFtdcTraderApi::GetTradingDay), nullptr, "",
         [](CThostFtdcTraderApi& api, bool) {
             return Sent{nullptr, 0, reinterpret_cast<std::intptr_t>(api.GetTradingDay())};
         }},
        {"RegisterFront", VtableSlot(&CThostFtdcTraderApi::RegisterFront), nullptr,
         "\tpszFrontAddress [tcp://127.0.0.1:41205]",
         [](CThostFtdcTraderApi& api, bool) {
             api.RegisterFront(g_front);
             return Sent{g_front};
         }},
        {"RegisterNameServer", VtableSlot(&CThostFtdcTraderApi::RegisterNameServer), nullptr,
         "\tpszNsAddress [tcp://127.0.0.1:41213]",
         [](CThostFtdcTraderApi& api, bool) {
             api.RegisterNameServer(g_nameServer);
             return Sent{g_nameServer};
         }},
        {"RegisterFensUserInfo", VtableSlot(&CThostFtdcTraderApi::RegisterFensUserInfo),
         &ctp::Describe<CThostFtdcFensUserInfoField>(), "",
         [](CThostFtdcTraderApi& api, bool withRecord) {
             CThostFtdcFensUserInfoField record = {};
             CThostFtdcFensUserInfoField* pointer = withRecord ? &record : nullptr;
             api.RegisterFensUserInfo(pointer);
             return Sent{pointer};
         }},
        {"RegisterSpi", VtableSlot(&CThostFtdcTraderApi::RegisterSpi), nullptr, "",
         [](CThostFtdcTraderApi& api, bool) {
             api.RegisterSpi(&g_spi);
             return Sent{&g_spi};
         }},
        {"SubscribePrivateTopic", VtableSlot(&CThostFtdcTraderApi::SubscribePrivateTopic), nullptr, "\tnResumeType [2]",
         [](CThostFtdcTraderApi& api, bool) {
             api.SubscribePrivateTopic(THOST_TERT_QUICK);
             return Sent{nullptr, THOST_TERT_QUICK};
         }},
        {"SubscribePublicTopic", VtableSlot(&CThostFtdcTraderApi::SubscribePublicTopic), nullptr, "\tnResumeType [1]",
         [](CThostFtdcTraderApi& api, bool) {
             api.SubscribePublicTopic(THOST_TERT_RESUME);
             return Sent{nullptr, THOST_TERT_RESUME};
         }},
    };
#define CTP_REQ(method, record)                                                                                        \
    slots.push_back({#method, VtableSlot(&CThostFtdcTraderApi::method), &ctp::Describe<CThostFtdc##record##Field>(),   \
                     "\tnRequestID [" + std::to_string(RequestId(slots.size())) + "]",                                 \
                     [id = RequestId(slots.size())](CThostFtdcTraderApi& api, bool withRecord) {                       \
                         CThostFtdc##record##Field value = {};                                                         \
                         CThostFtdc##record##Field* pointer = withRecord ? &value : nullptr;                           \
                         return Sent{pointer, id, api.method(pointer, id)};                                            \
                     }});
#define CTP_INFO(method, record)                                                                                       \
    slots.push_back({#method, VtableSlot(&CThostFtdcTraderApi::method), &ctp::Describe<CThostFtdc##record##Field>(),   \
                     "", [](CThostFtdcTraderApi& api, bool withRecord) {                                               \
                         CThostFtdc##record##Field value = {};                                                         \
                         CThostFtdc##record##Field* pointer = withRecord ? &value : nullptr;                           \
                         return Sent{pointer, 0, api.method(pointer)};                                                 \
                     }});
#include "ctp_trader_requests.def"
#undef CTP_INFO
#undef CTP_REQ
    return slots;
}

using CTraderApiTest = TraceCapture;

TEST_F(CTraderApiTest, EverySlotWritesItsWholeBlockThenForwardsUnchanged) {
    RecordingTraderApi inner([this] { return Written(); });
    CTraderApi traced(&inner);

    const std::vector<Slot> slots = Slots();
    ASSERT_EQ(slots.size(), 99u);
    for (std::size_t index = 0; index < slots.size(); ++index) {
        const Slot& slot = slots[index];
        EXPECT_EQ(slot.vtableSlot, index) << slot.method;
        for (const bool withRecord : {true, false}) {
            SCOPED_TRACE(std::string(slot.method) + (withRecord ? " with record" : " without record"));
            const std::size_t traceBefore = Written().size();
            const std::size_t callsBefore = inner.Count();

            CThostFtdcTraderApi& api = traced;
            const Sent sent = slot.call(api, withRecord);

            ASSERT_EQ(inner.Count(), callsBefore + 1);
            const Received& received = inner.Last();
            EXPECT_EQ(received.method, slot.method);
            EXPECT_EQ(received.sent.pointer, sent.pointer);
            EXPECT_EQ(received.sent.number, sent.number);
            EXPECT_EQ(sent.result, received.sent.result);

            const std::string trace = Written();
            EXPECT_EQ(received.traceAtCall, trace) << "the block is complete before the call and nothing follows it";
            const std::vector<std::string> lines = SplitLines(trace.substr(traceBefore));
            const std::size_t fieldLines = slot.record && withRecord ? slot.record->fields.size() : 0;
            const std::size_t argumentLines = slot.argumentLine.empty() ? 0 : 1;
            ASSERT_EQ(lines.size(), 2 + fieldLines + argumentLines);
            EXPECT_EQ(lines.front(), "<" + std::string(slot.method) + ">");
            EXPECT_EQ(lines.back(), "</" + std::string(slot.method) + ">");
            if (argumentLines) {
                EXPECT_EQ(lines[lines.size() - 2], slot.argumentLine);
            }
        }
    }
}

TEST_F(CTraderApiTest, CreateApiMakesTheLibrarysObjectWithoutTracing) {
    const std::string flow = TempPath("trace_flow_");
    CTraderApi traced;
    CThostFtdcTraderApi* inner = traced.CreateApi((flow + "\\").c_str());
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(Written(), "");

    EXPECT_EQ(traced.GetTradingDay(), inner->GetTradingDay());
    traced.Release();
    EXPECT_EQ(Written(), Crlf({"<GetTradingDay>", "</GetTradingDay>", "<Release>", "</Release>"}));
    RemoveDirectoryA(flow.c_str());
}

} // namespace
