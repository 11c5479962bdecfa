/*
 * Loads the saved trading day at construction and rewrites the file only when Remember gets a
 * different one. Text other than eight digits is ignored on both paths.
 */
#include "TradingDayStore.h"

#include <cctype>
#include <cstring>

namespace ctp::client {
namespace {

bool IsTradingDay(const char* text, std::size_t length) {
    if (length != 8) {
        return false;
    }
    for (std::size_t i = 0; i < length; ++i) {
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) {
            return false;
        }
    }
    return true;
}

} // namespace

TradingDayStore::TradingDayStore(const FlowPath& flow, const char* fileName) : m_flow(flow), m_fileName(fileName) {
    if (const auto saved = m_flow.Read(m_fileName); saved && IsTradingDay(saved->data(), saved->size())) {
        std::memcpy(m_day, saved->data(), 8);
    }
}

void TradingDayStore::Remember(const char* tradingDay) {
    // Nine bytes at most are looked at, so a longer text measures 9 and is refused.
    const std::size_t length = strnlen(tradingDay, sizeof m_day);
    if (!IsTradingDay(tradingDay, length)) {
        return;
    }
    std::lock_guard lock(m_lock);
    if (std::memcmp(m_day, tradingDay, 8) == 0) {
        return;
    }
    // The ninth byte stays zero, so Get hands out terminated text.
    std::memcpy(m_day, tradingDay, 8);
    m_flow.Write(m_fileName, std::string(m_day, 8));
}

} // namespace ctp::client
