#pragma once

#include "CtpRecordInfo.h"
#include "MessageKind.h"
#include "WireProtocol.h"

#include <cstdint>
#include <span>
#include <vector>

namespace ctp::wire {

// Builds frames back to back in one buffer, ready for a single send.
class FrameWriter {
public:
    // Appends a record-carrying (or record-less) message. A null record leaves the record out. False, and nothing
    // appended, when the record type is not the one the message kind carries.
    bool Append(MessageKind kind, RecordKind recordKind, const void* record, std::int32_t requestId = 0,
                bool isLast = true, const CThostFtdcRspInfoField* rspInfo = nullptr);

    template <class Record>
    bool Append(MessageKind kind, const Record* record, std::int32_t requestId = 0, bool isLast = true,
                const CThostFtdcRspInfoField* rspInfo = nullptr) {
        return Append(kind, RecordTraits<Record>::kind, record, requestId, isLast, rspInfo);
    }

    // A response-error message (OnRspError): a result record and no record.
    bool AppendRspError(MessageKind kind, const CThostFtdcRspInfoField* rspInfo, std::int32_t requestId, bool isLast);

    void AppendHello(Side side, std::uint16_t version = kVersion, std::uint32_t magic = kMagic);
    void AppendHelloAck(Side side, std::uint16_t version = kVersion, std::uint32_t magic = kMagic);
    void AppendHeartbeat();
    void AppendTopicResume(std::int32_t privateResumeType, std::int32_t publicResumeType);

    // Writes exactly the header fields given, whatever they claim; for peers that test a reader's checks.
    void AppendUnchecked(std::uint32_t length, std::uint16_t kind, std::uint16_t flags,
                         std::span<const std::uint8_t> payload);

    std::span<const std::uint8_t> Bytes() const { return m_bytes; }
    std::size_t Size() const { return m_bytes.size(); }
    void Clear() { m_bytes.clear(); }

private:
    std::uint8_t* AppendHeader(MessageKind kind, std::uint16_t flags, std::int32_t requestId,
                               const CThostFtdcRspInfoField* rspInfo, std::size_t payloadSize);
    void AppendControl(MessageKind kind, std::uint32_t a, std::uint16_t b, std::uint16_t c);

    std::vector<std::uint8_t> m_bytes;
};

} // namespace ctp::wire
