#pragma once

#include "CtpRecordInfo.h"
#include "WireProtocol.h"

#include <cstdint>

namespace ctp::wire {

// Every message of the protocol. The numbers follow the tables: control messages, then trader requests from 100,
// trader callbacks from 300, market-data requests from 500 and market-data callbacks from 600.
enum class MessageKind : std::uint16_t {
    Invalid = 0,
    Hello = 1,
    HelloAck = 2,
    Heartbeat = 3,
    TopicResume = 4,

    TdRequestBase = 99,
#define CTP_REQ(method, record) Td##method,
#define CTP_INFO(method, record) Td##method,
#include "ctp_trader_requests.def"
#undef CTP_INFO
#undef CTP_REQ
    TdRequestEnd,

    TdCallbackBase = 299,
#define CTP_RSP(method, record) Td##method,
#define CTP_RSP_ERROR(method) Td##method,
#define CTP_RTN(method, record) Td##method,
#define CTP_ERR_RTN(method, record) Td##method,
#include "ctp_trader_callbacks.def"
#undef CTP_ERR_RTN
#undef CTP_RTN
#undef CTP_RSP_ERROR
#undef CTP_RSP
    TdCallbackEnd,

    MdRequestBase = 499,
#define CTP_CODES(method) Md##method,
#define CTP_REQ(method, record) Md##method,
#include "ctp_md_requests.def"
#undef CTP_REQ
#undef CTP_CODES
    MdRequestEnd,

    MdCallbackBase = 599,
#define CTP_RSP(method, record) Md##method,
#define CTP_RSP_ERROR(method) Md##method,
#define CTP_RTN(method, record) Md##method,
#include "ctp_md_callbacks.def"
#undef CTP_RTN
#undef CTP_RSP_ERROR
#undef CTP_RSP
    MdCallbackEnd,
};

// The shape of a message: which arguments of the interface method it carries.
enum class MessageForm : std::uint8_t {
    Control,       // protocol housekeeping, fixed payload
    Request,       // record, request id
    SystemInfo,    // record only
    Codes,         // one instrument code (SpecificInstrument record) per frame, is-last on the last
    Response,      // record, result record, request id, is-last
    ResponseError, // result record, request id, is-last
    Return,        // record
    ErrorReturn,   // record, result record
};

struct MessageInfo {
    MessageKind kind;
    const char* name; // the interface method: "ReqOrderInsert", "OnRspQryOrder"
    MessageForm form;
    Side side;
    Sender sender;
    RecordKind record; // RecordKind::None when the message carries no record
};

// Null for kinds that do not exist.
const MessageInfo* FindMessage(MessageKind kind);
const MessageInfo* FindMessage(std::uint16_t kind);

} // namespace ctp::wire
