/*
 * Serializes messages into one growing byte buffer, a 97-byte header followed by the payload, with
 * numbers in little-endian order on any host. The checked calls look the kind up in the message
 * table first and then, like the control calls, go through AppendHeader, which makes the room and
 * returns where the payload starts for the caller to fill. AppendUnchecked builds its header by
 * itself and takes the given fields as they are. Frames stay in the buffer until Clear.
 */
#include "FrameWriter.h"

#include "CtpRecordCodec.h"

#include <cstring>

namespace ctp::wire {
namespace {

void Put16(std::uint8_t* out, std::uint16_t value) {
    out[0] = static_cast<std::uint8_t>(value);
    out[1] = static_cast<std::uint8_t>(value >> 8);
}

void Put32(std::uint8_t* out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        out[i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

} // namespace

// The result-record flag is derived here from rspInfo, so callers pass the other flags. The
// returned pointer points into m_bytes and is good until the next append, which may move the
// buffer.
std::uint8_t* FrameWriter::AppendHeader(MessageKind kind, std::uint16_t flags, std::int32_t requestId,
                                        const CThostFtdcRspInfoField* rspInfo, std::size_t payloadSize) {
    const std::size_t start = m_bytes.size();
    // The resize comes before the pointer is taken because it may reallocate; it also zero-fills
    // the new bytes.
    m_bytes.resize(start + kHeaderSize + payloadSize);
    std::uint8_t* header = m_bytes.data() + start;
    if (rspInfo) {
        flags |= kFlagHasRspInfo;
    }
    // The length counts the header too: 97 for a heartbeat, 105 for a hello with its 8 payload
    // bytes.
    Put32(header, static_cast<std::uint32_t>(kHeaderSize + payloadSize));
    Put16(header + 4, static_cast<std::uint16_t>(kind));
    Put16(header + 6, flags);
    Put32(header + 8, static_cast<std::uint32_t>(requestId));
    Put32(header + 12, static_cast<std::uint32_t>(rspInfo ? rspInfo->ErrorID : 0));
    std::memset(header + 16, 0, kErrorMsgSize);
    if (rspInfo) {
        std::memcpy(header + 16, rspInfo->ErrorMsg, kErrorMsgSize);
    }
    return header + kHeaderSize;
}

bool FrameWriter::Append(MessageKind kind, RecordKind recordKind, const void* record, std::int32_t requestId,
                         bool isLast, const CThostFtdcRspInfoField* rspInfo) {
    const MessageInfo* info = FindMessage(kind);
    // Control kinds are refused here because their payloads are fixed fields, not encoded records.
    if (!info || info->form == MessageForm::Control || info->record != recordKind) {
        return false;
    }
    std::uint16_t flags = isLast ? kFlagIsLast : 0;
    const std::size_t payloadSize = record ? WireSize(recordKind) : 0;
    if (record) {
        flags |= kFlagHasRecord;
    }
    std::uint8_t* payload = AppendHeader(kind, flags, requestId, rspInfo, payloadSize);
    if (record) {
        EncodeRecord(recordKind, record, {payload, payloadSize});
    }
    return true;
}

bool FrameWriter::AppendRspError(MessageKind kind, const CThostFtdcRspInfoField* rspInfo, std::int32_t requestId,
                                 bool isLast) {
    // RecordKind::None passes the check for kinds whose table entry has no record; a kind that
    // names one gives false.
    return Append(kind, RecordKind::None, nullptr, requestId, isLast, rspInfo);
}

void FrameWriter::AppendControl(MessageKind kind, std::uint32_t a, std::uint16_t b, std::uint16_t c) {
    std::uint8_t* payload = AppendHeader(kind, kFlagIsLast, 0, nullptr, kHelloPayloadSize);
    Put32(payload, a);
    Put16(payload + 4, b);
    Put16(payload + 6, c);
}

void FrameWriter::AppendHello(Side side, std::uint16_t version, std::uint32_t magic) {
    AppendControl(MessageKind::Hello, magic, version, static_cast<std::uint16_t>(side));
}

void FrameWriter::AppendHelloAck(Side side, std::uint16_t version, std::uint32_t magic) {
    AppendControl(MessageKind::HelloAck, magic, version, static_cast<std::uint16_t>(side));
}

void FrameWriter::AppendHeartbeat() {
    AppendHeader(MessageKind::Heartbeat, kFlagIsLast, 0, nullptr, 0);
}

void FrameWriter::AppendTopicResume(std::int32_t privateResumeType, std::int32_t publicResumeType) {
    std::uint8_t* payload = AppendHeader(MessageKind::TopicResume, kFlagIsLast, 0, nullptr, kTopicResumePayloadSize);
    Put32(payload, static_cast<std::uint32_t>(privateResumeType));
    Put32(payload + 4, static_cast<std::uint32_t>(publicResumeType));
}

void FrameWriter::AppendUnchecked(std::uint32_t length, std::uint16_t kind, std::uint16_t flags,
                                  std::span<const std::uint8_t> payload) {
    const std::size_t start = m_bytes.size();
    m_bytes.resize(start + kHeaderSize);
    std::uint8_t* header = m_bytes.data() + start;
    Put32(header, length);
    Put16(header + 4, kind);
    Put16(header + 6, flags);
    std::memset(header + 8, 0, kHeaderSize - 8);
    // The insert may reallocate, so the header has to be complete by now.
    m_bytes.insert(m_bytes.end(), payload.begin(), payload.end());
}

} // namespace ctp::wire
