#pragma once

#include "CtpRecordInfo.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace ctp {

// The wire form of a record: its fields in declaration order without padding; texts as their bytes, numbers
// little-endian. Both directions check the buffer size against the record's wire size and fail on any other size.

std::size_t WireSize(RecordKind kind); // 0 for an unknown kind

bool EncodeRecord(RecordKind kind, const void* record, std::span<std::uint8_t> out);

// Every text field of the decoded record ends with a zero byte, whatever came over the wire.
bool DecodeRecord(RecordKind kind, std::span<const std::uint8_t> in, void* record);

template <class Record> bool EncodeRecord(const Record& record, std::span<std::uint8_t> out) {
    return EncodeRecord(RecordTraits<Record>::kind, &record, out);
}

template <class Record> bool DecodeRecord(std::span<const std::uint8_t> in, Record& record) {
    return DecodeRecord(RecordTraits<Record>::kind, in, &record);
}

} // namespace ctp
