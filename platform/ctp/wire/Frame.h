#pragma once

#include "CtpRecordCodec.h"
#include "MessageKind.h"
#include "WireProtocol.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace ctp::wire {

// One frame that FrameReader has checked: a known kind from the expected sender, a payload of exactly the size the
// kind requires. The error message always ends with a zero byte.
struct Frame {
    MessageKind kind = MessageKind::Invalid;
    std::uint16_t flags = 0;
    std::int32_t requestId = 0;
    std::int32_t errorId = 0;
    char errorMsg[kErrorMsgSize] = {};
    std::vector<std::uint8_t> payload;

    bool IsLast() const { return (flags & kFlagIsLast) != 0; }
    bool HasRecord() const { return (flags & kFlagHasRecord) != 0; }
    bool HasRspInfo() const { return (flags & kFlagHasRspInfo) != 0; }

    // False when the frame carries no result record.
    bool GetRspInfo(CThostFtdcRspInfoField& info) const {
        if (!HasRspInfo()) {
            return false;
        }
        info = {};
        info.ErrorID = errorId;
        std::memcpy(info.ErrorMsg, errorMsg, sizeof info.ErrorMsg);
        return true;
    }

    // False when the frame carries no record or a record of another type.
    template <class Record> bool GetRecord(Record& record) const {
        const MessageInfo* info = FindMessage(kind);
        return HasRecord() && info && info->record == RecordTraits<Record>::kind && DecodeRecord(payload, record);
    }
};

// The payload of Hello and HelloAck.
struct HelloPayload {
    std::uint32_t magic = 0;
    std::uint16_t version = 0;
    std::uint16_t side = 0;
};

inline HelloPayload ReadHello(const Frame& frame) {
    HelloPayload hello;
    if (frame.payload.size() == kHelloPayloadSize) {
        const std::uint8_t* p = frame.payload.data();
        hello.magic =
            static_cast<std::uint32_t>(p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24);
        hello.version = static_cast<std::uint16_t>(p[4] | p[5] << 8);
        hello.side = static_cast<std::uint16_t>(p[6] | p[7] << 8);
    }
    return hello;
}

// The payload of TopicResume: the resume types of the private and the public topic.
struct TopicResumePayload {
    std::int32_t privateResumeType = 0;
    std::int32_t publicResumeType = 0;
};

inline TopicResumePayload ReadTopicResume(const Frame& frame) {
    TopicResumePayload resume;
    if (frame.payload.size() == kTopicResumePayloadSize) {
        const std::uint8_t* p = frame.payload.data();
        resume.privateResumeType =
            static_cast<std::int32_t>(p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24);
        resume.publicResumeType =
            static_cast<std::int32_t>(p[4] | p[5] << 8 | p[6] << 16 | static_cast<std::uint32_t>(p[7]) << 24);
    }
    return resume;
}

} // namespace ctp::wire
