/*
 * Builds the record and field tables at compile time by expanding ctp_records.def twice: first
 * into one field array per record, then into kRecords, which refers to those arrays. FindRecord
 * indexes kRecords by the enum value, while FindField searches a record's fields by name. The
 * FieldValue readers then interpret the bytes at a field's offset.
 */
#include "CtpRecordInfo.h"

#include <cstddef>
#include <cstring>
#include <iterator>
#include <type_traits>

namespace ctp {
namespace {

// The cast would silently drop high bits, but the sum cannot exceed the struct's size, and the
// braces in kRecords refuse to compile a size above 65535.
template <std::size_t N> constexpr std::uint16_t SumOfSizes(const FieldInfo (&fields)[N]) {
    std::size_t total = 0;
    for (const FieldInfo& field : fields) {
        total += field.size;
    }
    return static_cast<std::uint16_t>(total);
}

// Rec is the alias inside each generated struct, so offsetof refers to the record being expanded.
// The trailing comma separates the array elements.
#define CTP_T(name, bytes) FieldInfo{#name, FieldKind::Text, offsetof(Rec, name), bytes},
#define CTP_I(name) FieldInfo{#name, FieldKind::Int32, offsetof(Rec, name), 4},
#define CTP_C(name) FieldInfo{#name, FieldKind::Char, offsetof(Rec, name), 1},
#define CTP_D(name) FieldInfo{#name, FieldKind::Double, offsetof(Rec, name), 8},
#define CTP_S(name) FieldInfo{#name, FieldKind::Int16, offsetof(Rec, name), 2},
#define CTP_RECORD(record, F)                                                                                          \
    struct record##Fields {                                                                                            \
        using Rec = CThostFtdc##record##Field;                                                                         \
        static_assert(std::is_standard_layout_v<Rec> && std::is_trivially_copyable_v<Rec>);                            \
        static constexpr FieldInfo kFields[] = {F};                                                                    \
    };
#include "ctp_records.def"
#undef CTP_RECORD
#undef CTP_S
#undef CTP_D
#undef CTP_C
#undef CTP_I
#undef CTP_T

// The None entry fills index 0, so that each record sits at the index equal to its RecordKind.
constexpr RecordInfo kRecords[] = {
    RecordInfo{RecordKind::None, "", 0, 0, {}},
#define CTP_RECORD(record, F)                                                                                          \
    RecordInfo{RecordKind::record, "CThostFtdc" #record "Field", sizeof(CThostFtdc##record##Field),                    \
               SumOfSizes(record##Fields::kFields), record##Fields::kFields},
#include "ctp_records.def"
#undef CTP_RECORD
};

// Compares only the counts; the matching order comes from both lists including the same file.
static_assert(std::size(kRecords) == static_cast<std::size_t>(RecordKind::Count));

} // namespace

const RecordInfo* FindRecord(RecordKind kind) {
    const auto index = static_cast<std::size_t>(kind);
    if (index == 0 || index >= std::size(kRecords)) {
        return nullptr;
    }
    return &kRecords[index];
}

const FieldInfo* FindField(const RecordInfo& record, std::string_view name) {
    for (const FieldInfo& field : record.fields) {
        if (name == field.name) {
            return &field;
        }
    }
    return nullptr;
}

// The view points into the record and must not outlive it. A 9-byte field holding six characters
// and a zero gives length 6; one without a zero gives 9.
std::string_view FieldValue::Text() const {
    const auto* text = reinterpret_cast<const char*>(m_data);
    const void* end = std::memchr(text, 0, m_info.size);
    return {text, end ? static_cast<std::size_t>(static_cast<const char*>(end) - text) : m_info.size};
}

std::int32_t FieldValue::Int32() const {
    std::int32_t value;
    // memcpy reads the value without assuming that the record pointer is aligned.
    std::memcpy(&value, m_data, sizeof value);
    return value;
}

char FieldValue::Char() const {
    return static_cast<char>(*m_data);
}

double FieldValue::Double() const {
    double value;
    std::memcpy(&value, m_data, sizeof value);
    return value;
}

std::int16_t FieldValue::Int16() const {
    std::int16_t value;
    std::memcpy(&value, m_data, sizeof value);
    return value;
}

} // namespace ctp
