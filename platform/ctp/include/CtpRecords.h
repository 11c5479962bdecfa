#pragma once

// The CTP records as plain aggregates: no constructors, zeroed with `= {}` or memset, laid out field by field in
// declaration order with the natural alignment, as the CTP interface lays them out on x64.

#define CTP_T(name, bytes) char name[bytes];
#define CTP_I(name) int name;
#define CTP_C(name) char name;
#define CTP_D(name) double name;
#define CTP_S(name) short name;
#define CTP_RECORD(record, fields)                                                                                     \
    struct CThostFtdc##record##Field {                                                                                 \
        fields                                                                                                         \
    };
#include "ctp_records.def"
#undef CTP_RECORD
#undef CTP_S
#undef CTP_D
#undef CTP_C
#undef CTP_I
#undef CTP_T

static_assert(sizeof(CThostFtdcReqQueryAccountField) == 688, "bank balance query record keeps its x64 size");
