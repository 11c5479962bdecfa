#include "CTracedTraderSpi.h"
#include "CtpRecordInfo.h"
#include "ErrorRecord.h"
#include "TraceBlock.h"
#include "TraceCapture.h"

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

// Every field gets a value of its own, so a field written under another name, twice or not at all shows; the
// lines are what the trace must write for them, in its order: texts, 32-bit integers, characters, doubles, 16-bit
// integers, each kind in declaration order.
std::vector<std::string> FillFields(const ctp::RecordInfo& info, void* record) {
    static constexpr ctp::FieldKind kOrder[] = {ctp::FieldKind::Text, ctp::FieldKind::Int32, ctp::FieldKind::Char,
                                                ctp::FieldKind::Double, ctp::FieldKind::Int16};
    std::vector<std::string> lines;
    for (const ctp::FieldKind kind : kOrder) {
        int index = 0;
        for (const ctp::FieldInfo& field : info.fields) {
            ++index;
            if (field.kind != kind) {
                continue;
            }
            unsigned char* data = static_cast<unsigned char*>(record) + field.offset;
            std::string value;
            switch (kind) {
            case ctp::FieldKind::Text:
                value = std::string("v").append(std::to_string(index)).substr(0, field.size - 1u);
                std::memcpy(data, value.data(), value.size());
                break;
            case ctp::FieldKind::Int32: {
                const std::int32_t number = 1000 + index;
                std::memcpy(data, &number, sizeof number);
                value = std::to_string(number);
                break;
            }
            case ctp::FieldKind::Char:
                *data = static_cast<unsigned char>('A' + index % 26);
                value = std::string(1, static_cast<char>(*data));
                break;
            case ctp::FieldKind::Double: {
                const double number = index + 0.25;
                std::memcpy(data, &number, sizeof number);
                value = std::to_string(index) + ".25000000";
                break;
            }
            case ctp::FieldKind::Int16: {
                const std::int16_t number = static_cast<std::int16_t>(200 + index);
                std::memcpy(data, &number, sizeof number);
                value = std::to_string(number);
                break;
            }
            }
            lines.push_back("\t" + std::string(field.name) + " [" +
                            (IsMaskedField(info.kind, field.name) ? std::string(kTraceMask) : value) + "]");
        }
    }
    return lines;
}

CThostFtdcRspInfoField Refused() {
    return ErrorRecord(57, "refused");
}

const std::vector<std::string> kRspInfoLines = {"\tErrorMsg [refused]", "\tErrorID [57]"};

// One callback of the table: its call with or without a record, and the lines its block must hold between the
// opening and closing line.
struct Callback {
    const char* method;
    std::function<std::vector<std::string>(CThostFtdcTraderSpi&, bool withRecord, bool bIsLast)> call;
};

std::vector<std::string> Joined(std::vector<std::string> lines, const std::vector<std::string>& more) {
    lines.insert(lines.end(), more.begin(), more.end());
    return lines;
}

std::vector<std::string> ResponseEnd(int nRequestID, bool bIsLast) {
    return Joined(kRspInfoLines,
                  {"\tnRequestID [" + std::to_string(nRequestID) + "]", bIsLast ? "\tbIsLast [1]" : "\tbIsLast [0]"});
}

template <class Record> std::vector<std::string> Filled(Record& record, bool withRecord) {
    return withRecord ? FillFields(ctp::Describe<Record>(), &record) : std::vector<std::string>{};
}

std::vector<Callback> Callbacks() {
    std::vector<Callback> callbacks;
#define CTP_RSP(method, record)                                                                                        \
    callbacks.push_back({#method, [id = 300 + static_cast<int>(callbacks.size())](CThostFtdcTraderSpi& spi,            \
                                                                                  bool withRecord, bool bIsLast) {     \
                             CThostFtdc##record##Field value = {};                                                     \
                             CThostFtdcRspInfoField info = Refused();                                                  \
                             const std::vector<std::string> fields = Filled(value, withRecord);                        \
                             spi.method(withRecord ? &value : nullptr, &info, id, bIsLast);                            \
                             return Joined(fields, ResponseEnd(id, bIsLast));                                          \
                         }});
#define CTP_RSP_ERROR(method)                                                                                          \
    callbacks.push_back(                                                                                               \
        {#method, [id = 300 + static_cast<int>(callbacks.size())](CThostFtdcTraderSpi& spi, bool, bool bIsLast) {      \
             CThostFtdcRspInfoField info = Refused();                                                                  \
             spi.method(&info, id, bIsLast);                                                                           \
             return ResponseEnd(id, bIsLast);                                                                          \
         }});
#define CTP_RTN(method, record)                                                                                        \
    callbacks.push_back({#method, [](CThostFtdcTraderSpi& spi, bool withRecord, bool) {                                \
                             CThostFtdc##record##Field value = {};                                                     \
                             const std::vector<std::string> fields = Filled(value, withRecord);                        \
                             spi.method(withRecord ? &value : nullptr);                                                \
                             return fields;                                                                            \
                         }});
#define CTP_ERR_RTN(method, record)                                                                                    \
    callbacks.push_back({#method, [](CThostFtdcTraderSpi& spi, bool withRecord, bool) {                                \
                             CThostFtdc##record##Field value = {};                                                     \
                             CThostFtdcRspInfoField info = Refused();                                                  \
                             const std::vector<std::string> fields = Filled(value, withRecord);                        \
                             spi.method(withRecord ? &value : nullptr, &info);                                         \
                             return Joined(fields, kRspInfoLines);                                                     \
                         }});
#include "ctp_trader_callbacks.def"
#undef CTP_ERR_RTN
#undef CTP_RTN
#undef CTP_RSP_ERROR
#undef CTP_RSP
    return callbacks;
}

using CTracedTraderSpiTest = TraceCapture;

TEST_F(CTracedTraderSpiTest, EveryCallbackOfTheTableWritesItsRecordsFieldsAndArgumentsAsOneBlock) {
    CTracedTraderSpi traced;
    CThostFtdcTraderSpi& spi = traced;
    const std::vector<Callback> callbacks = Callbacks();
    ASSERT_EQ(callbacks.size(), 127u);
    for (const Callback& callback : callbacks) {
        for (const bool withRecord : {true, false}) {
            for (const bool bIsLast : {true, false}) {
                SCOPED_TRACE(testing::Message() << callback.method << (withRecord ? " with record" : " without record")
                                                << (bIsLast ? ", last" : ", not last"));
                const std::size_t before = Written().size();
                const std::vector<std::string> inner = callback.call(spi, withRecord, bIsLast);
                const std::string method = callback.method;
                EXPECT_EQ(SplitLines(Written().substr(before)),
                          Joined(Joined({"<" + method + ">"}, inner), {"</" + method + ">"}));
            }
        }
    }
}

TEST_F(CTracedTraderSpiTest, TheLibrarysOwnCallbacksWriteTheirArgument) {
    CTracedTraderSpi traced;
    CThostFtdcTraderSpi& spi = traced;
    spi.OnFrontConnected();
    spi.OnFrontDisconnected(4097);
    spi.OnHeartBeatWarning(30);
    EXPECT_EQ(Written(),
              Crlf({"<OnFrontConnected>", "</OnFrontConnected>", "<OnFrontDisconnected>", "\tnReason [4097]",
                    "</OnFrontDisconnected>", "<OnHeartBeatWarning>", "\tnTimeLapse [30]", "</OnHeartBeatWarning>"}));
}

} // namespace
