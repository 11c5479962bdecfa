/*
 * Cuts a byte stream into checked frames, however the bytes were split on arrival. Unread bytes
 * lie between m_start and m_end in m_buffer; Feed appends through Space and Commit, and Next takes
 * one frame from the front. Next consumes nothing until a whole frame is there, and Check must
 * accept its header before the caller's frame is filled. Any violation goes through Fail, which
 * discards everything buffered.
 */
#include "FrameReader.h"

#include "CtpRecordCodec.h"

#include <cstring>

namespace ctp::wire {
namespace {

std::uint16_t Get16(const std::uint8_t* in) {
    return static_cast<std::uint16_t>(in[0] | in[1] << 8);
}

std::uint32_t Get32(const std::uint8_t* in) {
    return static_cast<std::uint32_t>(in[0]) | static_cast<std::uint32_t>(in[1]) << 8 |
           static_cast<std::uint32_t>(in[2]) << 16 | static_cast<std::uint32_t>(in[3]) << 24;
}

// Both enums are used as bit masks, so one shared bit is enough and a value with several bits
// matches several sides.
bool Allows(Side connection, Side message) {
    return (static_cast<unsigned>(connection) & static_cast<unsigned>(message)) != 0;
}

bool Allows(Sender from, Sender message) {
    return (static_cast<unsigned>(from) & static_cast<unsigned>(message)) != 0;
}

std::size_t ControlPayloadSize(MessageKind kind) {
    switch (kind) {
    case MessageKind::Hello:
    case MessageKind::HelloAck:
        return kHelloPayloadSize;
    case MessageKind::TopicResume:
        return kTopicResumePayloadSize;
    // Every other control message must have an empty payload.
    default:
        return 0;
    }
}

bool CarriesRspInfo(MessageForm form) {
    return form == MessageForm::Response || form == MessageForm::ResponseError || form == MessageForm::ErrorReturn;
}

} // namespace

void FrameReader::Feed(std::span<const std::uint8_t> bytes) {
    if (IsBad() || bytes.empty()) {
        return;
    }
    std::memcpy(Space(bytes.size()).data(), bytes.data(), bytes.size());
    Commit(bytes.size());
}

std::span<std::uint8_t> FrameReader::Space(std::size_t size) {
    if (m_start == m_end) {
        m_start = m_end = 0;
    } else if (m_start > 0 && m_buffer.size() - m_end < size) {
        std::memmove(m_buffer.data(), m_buffer.data() + m_start, m_end - m_start);
        m_end -= m_start;
        m_start = 0;
    }
    if (m_buffer.size() - m_end < size) {
        m_buffer.resize(m_end + size);
    }
    // The span can be larger than requested, and m_end does not yet cover it. Resizing may
    // reallocate, so earlier spans become invalid.
    return {m_buffer.data() + m_end, m_buffer.size() - m_end};
}

FrameReader::Result FrameReader::Fail(const char* error) {
    m_error = error;
    m_buffer.clear();
    m_start = m_end = 0;
    return Result::Bad;
}

// Returns null when the header is acceptable, otherwise the reason.
const char* FrameReader::Check(std::uint16_t kind, std::uint16_t flags, std::size_t payloadSize) const {
    const MessageInfo* info = FindMessage(kind);
    if (!info) {
        return "unknown message kind";
    }
    if (!Allows(m_side, info->side)) {
        return "message of the other interface";
    }
    if (!Allows(m_from, info->sender)) {
        return "message from the wrong end";
    }
    if ((flags & ~kKnownFlags) != 0) {
        return "unknown flags";
    }
    if (info->form == MessageForm::Control) {
        if ((flags & (kFlagHasRecord | kFlagHasRspInfo)) != 0) {
            return "control message with a record";
        }
        return payloadSize == ControlPayloadSize(info->kind) ? nullptr : "control payload of the wrong size";
    }
    if ((flags & kFlagHasRspInfo) != 0 && !CarriesRspInfo(info->form)) {
        return "result record on a message without one";
    }
    // A message that can carry a record may come without one, but then its payload must be empty.
    if ((flags & kFlagHasRecord) == 0) {
        return payloadSize == 0 ? nullptr : "payload without a record";
    }
    if (info->record == RecordKind::None) {
        return "record on a message without one";
    }
    return payloadSize == WireSize(info->record) ? nullptr : "record size does not match the message";
}

FrameReader::Result FrameReader::Next(Frame& frame) {
    if (IsBad()) {
        return Result::Bad;
    }
    const std::size_t available = m_end - m_start;
    if (available < 4) {
        return Result::NeedMore;
    }
    const std::uint8_t* head = m_buffer.data() + m_start;
    const std::uint32_t length = Get32(head);
    // Checked before waiting for the rest, so a bad length fails at once. The lower bound also
    // keeps the payload size subtraction below from wrapping around.
    if (length < kHeaderSize || length > kMaxFrameSize) {
        return Fail("frame length out of bounds");
    }
    // m_start has not moved, so the next call reads the same length again.
    if (available < length) {
        return Result::NeedMore;
    }
    const std::uint16_t kind = Get16(head + 4);
    const std::uint16_t flags = Get16(head + 6);
    const std::size_t payloadSize = length - kHeaderSize;
    if (const char* error = Check(kind, flags, payloadSize)) {
        return Fail(error);
    }
    frame.kind = static_cast<MessageKind>(kind);
    frame.flags = flags;
    frame.requestId = static_cast<std::int32_t>(Get32(head + 8));
    frame.errorId = static_cast<std::int32_t>(Get32(head + 12));
    std::memcpy(frame.errorMsg, head + 16, kErrorMsgSize);
    frame.errorMsg[kErrorMsgSize - 1] = 0;
    // Copies the payload, so the frame stays valid when the buffer is moved or refilled.
    frame.payload.assign(head + kHeaderSize, head + length);
    m_start += length;
    return Result::Frame;
}

} // namespace ctp::wire
