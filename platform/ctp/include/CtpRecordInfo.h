#pragma once

#include "CtpRecords.h"

#include <cstdint>
#include <span>
#include <string_view>

namespace ctp {

// The five kinds of record field. Their order is the order of the groups in which the trace writes a record's
// fields, so iterating the kinds in enum order and the fields of each kind in declaration order gives the trace order.
enum class FieldKind : std::uint8_t { Text, Int32, Char, Double, Int16 };

inline constexpr FieldKind kFieldKindsInTraceOrder[] = {FieldKind::Text, FieldKind::Int32, FieldKind::Char,
                                                        FieldKind::Double, FieldKind::Int16};

struct FieldInfo {
    const char* name;
    FieldKind kind;
    std::uint16_t offset; // in the struct
    std::uint16_t size;   // bytes in the struct and on the wire
};

// One id per record of ctp_records.def, in file order; also the record's number in the wire protocol.
enum class RecordKind : std::uint16_t {
    None = 0,
#define CTP_RECORD(record, fields) record,
#include "ctp_records.def"
#undef CTP_RECORD
    Count
};

struct RecordInfo {
    RecordKind kind;
    const char* name;       // "CThostFtdcOrderField"
    std::uint16_t size;     // sizeof the struct
    std::uint16_t wireSize; // encoded bytes: the field sizes added up, no padding
    std::span<const FieldInfo> fields;
};

// Null for RecordKind::None and anything out of range.
const RecordInfo* FindRecord(RecordKind kind);
const FieldInfo* FindField(const RecordInfo& record, std::string_view name);

template <class Record> struct RecordTraits;
#define CTP_RECORD(record, fields)                                                                                     \
    template <> struct RecordTraits<CThostFtdc##record##Field> {                                                       \
        static constexpr RecordKind kind = RecordKind::record;                                                         \
    };
#include "ctp_records.def"
#undef CTP_RECORD

template <class Record> const RecordInfo& Describe() {
    return *FindRecord(RecordTraits<Record>::kind);
}

// One field of one record in memory. Texts are read up to their first zero byte and never past the field's end.
class FieldValue {
public:
    FieldValue(const FieldInfo& info, const void* record)
        : m_info(info), m_data(static_cast<const unsigned char*>(record) + info.offset) {}

    const FieldInfo& Info() const { return m_info; }
    const char* Name() const { return m_info.name; }
    FieldKind Kind() const { return m_info.kind; }
    const void* Data() const { return m_data; }

    std::string_view Text() const;
    std::int32_t Int32() const;
    char Char() const;
    double Double() const;
    std::int16_t Int16() const;

private:
    const FieldInfo& m_info;
    const unsigned char* m_data;
};

// Calls visit(FieldValue) for every field in declaration order.
template <class Visit> void ForEachField(const RecordInfo& info, const void* record, Visit&& visit) {
    for (const FieldInfo& field : info.fields) {
        visit(FieldValue(field, record));
    }
}

// Calls visit(FieldValue) for every field in the trace order: the texts, the 32-bit integers, the characters, the
// doubles and the 16-bit integers, each group in declaration order.
template <class Visit> void ForEachFieldInTraceOrder(const RecordInfo& info, const void* record, Visit&& visit) {
    for (FieldKind kind : kFieldKindsInTraceOrder) {
        for (const FieldInfo& field : info.fields) {
            if (field.kind == kind) {
                visit(FieldValue(field, record));
            }
        }
    }
}

template <class Record, class Visit> void ForEachFieldInTraceOrder(const Record& record, Visit&& visit) {
    ForEachFieldInTraceOrder(Describe<Record>(), &record, static_cast<Visit&&>(visit));
}

} // namespace ctp
