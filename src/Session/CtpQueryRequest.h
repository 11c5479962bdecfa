#pragma once

#include "CtpQueryKind.h"

#include <cstdint>
#include <string>

// States of a queued query.
inline constexpr int32_t CTP_QUERY_STATE_WAITING = -2;
inline constexpr int32_t CTP_QUERY_STATE_SENT = 1;
inline constexpr int32_t CTP_QUERY_STATE_DONE = 0;

// One entry of the query queue.
struct CtpQueryRequest {
    CtpQueryKind kind = CTP_QUERY_POSITION;
    int32_t state = CTP_QUERY_STATE_WAITING;
    std::string param; // GBK instrument code for the margin-rate and option-cost kinds, else empty
};
