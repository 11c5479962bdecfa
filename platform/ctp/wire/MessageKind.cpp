/*
 * Maps a kind number to its description: name, form, side, sender and record type. Apart from the
 * control messages, the tables are expanded from the same .def lists as the enum, so an entry
 * added to a list gets its number and its description together. FindMessage tries the tables in
 * turn, and InRange turns the number into an index by subtraction instead of searching. That works
 * only while the tables follow the enum without gaps and the number ranges stay apart, which the
 * static assertions check at compile time.
 */
#include "MessageKind.h"

#include <iterator>

namespace ctp::wire {
namespace {

// Written by hand, so the rows must follow the enum's order; Hello, number 1, sits at index 0
// because the base is Invalid, number 0.
constexpr MessageInfo kControl[] = {
    {MessageKind::Hello, "Hello", MessageForm::Control, Side::Both, Sender::Client, RecordKind::None},
    {MessageKind::HelloAck, "HelloAck", MessageForm::Control, Side::Both, Sender::Front, RecordKind::None},
    {MessageKind::Heartbeat, "Heartbeat", MessageForm::Control, Side::Both, Sender::Either, RecordKind::None},
    {MessageKind::TopicResume, "TopicResume", MessageForm::Control, Side::Trader, Sender::Client, RecordKind::None},
};

// CTP_REQ and CTP_INFO rows differ in form alone. Both macros are defined for a single include so
// that the rows come out in list order, as the enum's numbers do.
constexpr MessageInfo kTdRequests[] = {
#define CTP_REQ(method, record)                                                                                        \
    {MessageKind::Td##method, #method, MessageForm::Request, Side::Trader, Sender::Client, RecordKind::record},
#define CTP_INFO(method, record)                                                                                       \
    {MessageKind::Td##method, #method, MessageForm::SystemInfo, Side::Trader, Sender::Client, RecordKind::record},
#include "ctp_trader_requests.def"
#undef CTP_INFO
#undef CTP_REQ
};

// Response errors get RecordKind::None, which is what lets FrameWriter::AppendRspError accept
// them; error returns keep the record their list entry names.
constexpr MessageInfo kTdCallbacks[] = {
#define CTP_RSP(method, record)                                                                                        \
    {MessageKind::Td##method, #method, MessageForm::Response, Side::Trader, Sender::Front, RecordKind::record},
#define CTP_RSP_ERROR(method)                                                                                          \
    {MessageKind::Td##method, #method, MessageForm::ResponseError, Side::Trader, Sender::Front, RecordKind::None},
#define CTP_RTN(method, record)                                                                                        \
    {MessageKind::Td##method, #method, MessageForm::Return, Side::Trader, Sender::Front, RecordKind::record},
#define CTP_ERR_RTN(method, record)                                                                                    \
    {MessageKind::Td##method, #method, MessageForm::ErrorReturn, Side::Trader, Sender::Front, RecordKind::record},
#include "ctp_trader_callbacks.def"
#undef CTP_ERR_RTN
#undef CTP_RTN
#undef CTP_RSP_ERROR
#undef CTP_RSP
};

// Every instrument code of a subscription call travels in a frame of its own.
constexpr RecordKind kCodeRecord = RecordKind::SpecificInstrument;

// CTP_CODES takes no record argument, so its rows share kCodeRecord.
constexpr MessageInfo kMdRequests[] = {
#define CTP_CODES(method)                                                                                              \
    {MessageKind::Md##method, #method, MessageForm::Codes, Side::MarketData, Sender::Client, kCodeRecord},
#define CTP_REQ(method, record)                                                                                        \
    {MessageKind::Md##method, #method, MessageForm::Request, Side::MarketData, Sender::Client, RecordKind::record},
#include "ctp_md_requests.def"
#undef CTP_REQ
#undef CTP_CODES
};

constexpr MessageInfo kMdCallbacks[] = {
#define CTP_RSP(method, record)                                                                                        \
    {MessageKind::Md##method, #method, MessageForm::Response, Side::MarketData, Sender::Front, RecordKind::record},
#define CTP_RSP_ERROR(method)                                                                                          \
    {MessageKind::Md##method, #method, MessageForm::ResponseError, Side::MarketData, Sender::Front, RecordKind::None},
#define CTP_RTN(method, record)                                                                                        \
    {MessageKind::Md##method, #method, MessageForm::Return, Side::MarketData, Sender::Front, RecordKind::record},
#include "ctp_md_callbacks.def"
#undef CTP_RTN
#undef CTP_RSP_ERROR
#undef CTP_RSP
};

// The base is the number just before a table's first kind. With base 299, kind 301 gives first =
// 300 and index 1, while 299 itself falls below first and gives null.
template <std::size_t N>
const MessageInfo* InRange(const MessageInfo (&table)[N], std::uint16_t kind, MessageKind base) {
    const auto first = static_cast<std::uint16_t>(base) + 1;
    if (kind < first || kind >= first + N) {
        return nullptr;
    }
    return &table[kind - first];
}

// The lookup indexes each table by kind, so each must hold its kinds in order without a gap.
template <std::size_t N> constexpr bool IsContiguous(const MessageInfo (&table)[N], MessageKind base) {
    for (std::size_t i = 0; i < N; ++i) {
        if (static_cast<std::size_t>(table[i].kind) != static_cast<std::size_t>(base) + 1 + i) {
            return false;
        }
    }
    return true;
}

static_assert(IsContiguous(kControl, MessageKind::Invalid));
static_assert(IsContiguous(kTdRequests, MessageKind::TdRequestBase));
static_assert(IsContiguous(kTdCallbacks, MessageKind::TdCallbackBase));
static_assert(IsContiguous(kMdRequests, MessageKind::MdRequestBase));
static_assert(IsContiguous(kMdCallbacks, MessageKind::MdCallbackBase));
// An end marker is one past the last kind of its list. Trader requests start at 100, so 198 of
// them put the marker at 298 and still pass; one more makes it 299 and stops the build before
// numbers can collide.
static_assert(MessageKind::TdRequestEnd < MessageKind::TdCallbackBase);
static_assert(MessageKind::TdCallbackEnd < MessageKind::MdRequestBase);
static_assert(MessageKind::MdRequestEnd < MessageKind::MdCallbackBase);

} // namespace

// At most one table can match, so the order of the lookups does not affect the result. The pointer
// refers to a static table and stays valid for the whole run. Numbers outside the tables, such as
// 0 or 99, give null.
const MessageInfo* FindMessage(std::uint16_t kind) {
    if (const MessageInfo* info = InRange(kControl, kind, MessageKind::Invalid)) {
        return info;
    }
    if (const MessageInfo* info = InRange(kTdRequests, kind, MessageKind::TdRequestBase)) {
        return info;
    }
    if (const MessageInfo* info = InRange(kTdCallbacks, kind, MessageKind::TdCallbackBase)) {
        return info;
    }
    if (const MessageInfo* info = InRange(kMdRequests, kind, MessageKind::MdRequestBase)) {
        return info;
    }
    return InRange(kMdCallbacks, kind, MessageKind::MdCallbackBase);
}

const MessageInfo* FindMessage(MessageKind kind) {
    // The enum's base and end markers have no row, so they give null as well.
    return FindMessage(static_cast<std::uint16_t>(kind));
}

} // namespace ctp::wire
