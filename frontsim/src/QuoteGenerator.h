#pragma once

#include "ContractTable.h"
#include "InstrumentQuote.h"

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace frontsim {

// A fill against the book: its price level and volume.
struct BookFill {
    long long ticks = 0;
    int volume = 0;
};

// The simulated exchange market: for every instrument a seeded random walk of the last price on the tick grid,
// within the day's price limits, and a five-level book around it. The front's orders trade against this book.
class QuoteGenerator {
public:
    QuoteGenerator(const ContractTable& contracts, std::uint64_t seed);

    // One step of the walk for every instrument, in table order.
    void Step();
    // The day's settlement: the last price becomes the settlement price of the next day, the limits follow.
    void Settle();

    InstrumentQuote* Find(std::string_view instrumentId);
    const InstrumentQuote* Find(std::string_view instrumentId) const;
    std::vector<InstrumentQuote>& All() { return m_quotes; }
    const std::vector<InstrumentQuote>& All() const { return m_quotes; }

    // Replaces the top of the book (a null side is missing) and drops the deeper levels; for tests.
    void SetTop(InstrumentQuote& quote, std::optional<long long> bidTicks, int bidVolume,
                std::optional<long long> askTicks, int askVolume);
    // Puts back the prices a state file kept; RestoreDone then sets the limits and books from them.
    static void Restore(InstrumentQuote& quote, double preSettlement, double preClose, double preOpenInterest,
                        double last);
    void RestoreDone();

    // Takes volume from the opposite side of the book at prices no worse than limitTicks, best level first.
    std::vector<BookFill> Take(InstrumentQuote& quote, bool buy, long long limitTicks, int maxVolume);
    // A trade at a price: last, high, low, volume and turnover follow it.
    static void RecordTrade(InstrumentQuote& quote, long long ticks, int volume);

    static long long ToTicks(const Contract& contract, double price);
    static bool OnTickGrid(const Contract& contract, double price);

    CThostFtdcDepthMarketDataField Snapshot(const InstrumentQuote& quote, const std::string& tradingDay) const;

private:
    void StartDay(InstrumentQuote& quote);
    void SetLimits(InstrumentQuote& quote) const;
    void RebuildBook(InstrumentQuote& quote);
    int Depth(const InstrumentQuote& quote);
    int Uniform(int low, int high);

    std::vector<InstrumentQuote> m_quotes;
    std::unordered_map<std::string, std::size_t> m_index;
    std::mt19937_64 m_random;
};

} // namespace frontsim
