#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

namespace frontsim {

class QuoteGenerator;
struct InstrumentQuote;

// The OnRtnDepthMarketData frames of one publishing round, each made once however many sessions take it.
class QuoteFrames {
public:
    QuoteFrames(const QuoteGenerator& quotes, const std::string& tradingDay) : m_quotes(quotes), m_day(tradingDay) {}

    std::span<const std::uint8_t> Frame(const InstrumentQuote& quote);

private:
    const QuoteGenerator& m_quotes;
    const std::string& m_day;
    std::unordered_map<const InstrumentQuote*, std::vector<std::uint8_t>> m_frames;
};

} // namespace frontsim
