/*
 * Converts records between their struct layout and the wire form by walking the field table that
 * FindRecord returns, so no record type needs code of its own. EncodeRecord and DecodeRecord visit
 * the fields in the same table order and advance the wire position by the same sizes, which makes
 * them mirror images. Struct positions come from each field's offset, so padding never reaches the
 * wire.
 */
#include "CtpRecordCodec.h"

#include <bit>
#include <cstring>

namespace ctp {
namespace {

template <class Unsigned> void PutLittleEndian(std::uint8_t* out, Unsigned value) {
    for (std::size_t i = 0; i < sizeof(Unsigned); ++i) {
        out[i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

template <class Unsigned> Unsigned GetLittleEndian(const std::uint8_t* in) {
    Unsigned value = 0;
    for (std::size_t i = 0; i < sizeof(Unsigned); ++i) {
        // The inner cast widens the byte before the shift, since a 64-bit value shifts by up to 56
        // bits. The bytes 02 01 give 0x0102.
        value |= static_cast<Unsigned>(static_cast<Unsigned>(in[i]) << (8 * i));
    }
    return value;
}

} // namespace

std::size_t WireSize(RecordKind kind) {
    const RecordInfo* info = FindRecord(kind);
    return info ? info->wireSize : 0;
}

bool EncodeRecord(RecordKind kind, const void* record, std::span<std::uint8_t> out) {
    const RecordInfo* info = FindRecord(kind);
    if (!info || !record || out.size() != info->wireSize) {
        return false;
    }
    const auto* base = static_cast<const unsigned char*>(record);
    std::uint8_t* pos = out.data();
    for (const FieldInfo& field : info->fields) {
        const unsigned char* src = base + field.offset;
        switch (field.kind) {
        case FieldKind::Text:
        case FieldKind::Char:
            std::memcpy(pos, src, field.size);
            break;
        case FieldKind::Int32: {
            std::uint32_t value;
            // Copying the bits into an unsigned value avoids a typed access through the raw
            // pointer and carries negative numbers unchanged: -2 travels as FE FF FF FF.
            std::memcpy(&value, src, sizeof value);
            PutLittleEndian(pos, value);
            break;
        }
        case FieldKind::Double: {
            double value;
            std::memcpy(&value, src, sizeof value);
            PutLittleEndian(pos, std::bit_cast<std::uint64_t>(value));
            break;
        }
        case FieldKind::Int16: {
            std::uint16_t value;
            std::memcpy(&value, src, sizeof value);
            PutLittleEndian(pos, value);
            break;
        }
        }
        // The sizes add up to wireSize, which was compared with the buffer, so the last step ends
        // exactly at its end.
        pos += field.size;
    }
    return true;
}

bool DecodeRecord(RecordKind kind, std::span<const std::uint8_t> in, void* record) {
    const RecordInfo* info = FindRecord(kind);
    if (!info || !record || in.size() != info->wireSize) {
        return false;
    }
    auto* base = static_cast<unsigned char*>(record);
    // Clears the padding too, which no field copy below would touch. A failed check returns
    // earlier and leaves the record as it was.
    std::memset(base, 0, info->size);
    const std::uint8_t* pos = in.data();
    for (const FieldInfo& field : info->fields) {
        unsigned char* dst = base + field.offset;
        switch (field.kind) {
        case FieldKind::Text:
            std::memcpy(dst, pos, field.size);
            // Overwrites the last byte even if it held text: a 9-byte field keeps at most 8
            // characters.
            dst[field.size - 1] = 0;
            break;
        case FieldKind::Char:
            *dst = *pos;
            break;
        case FieldKind::Int32: {
            const auto value = GetLittleEndian<std::uint32_t>(pos);
            std::memcpy(dst, &value, sizeof value);
            break;
        }
        case FieldKind::Double: {
            const double value = std::bit_cast<double>(GetLittleEndian<std::uint64_t>(pos));
            std::memcpy(dst, &value, sizeof value);
            break;
        }
        case FieldKind::Int16: {
            const auto value = GetLittleEndian<std::uint16_t>(pos);
            std::memcpy(dst, &value, sizeof value);
            break;
        }
        }
        pos += field.size;
    }
    return true;
}

} // namespace ctp
