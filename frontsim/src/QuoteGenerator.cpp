#include "QuoteGenerator.h"

#include "GbkText.h"
#include "TradingCalendar.h"

#include <algorithm>
#include <cfloat>

namespace frontsim {

QuoteGenerator::QuoteGenerator(const ContractTable& contracts, std::uint64_t seed) : m_random(seed) {
    m_quotes.reserve(contracts.All().size());
    for (const Contract& contract : contracts.All()) {
        InstrumentQuote quote;
        quote.contract = &contract;
        quote.preSettlement = contract.preSettlement;
        quote.preClose = contract.preClose;
        quote.preOpenInterest = contract.preOpenInterest;
        m_index.emplace(contract.instrumentId, m_quotes.size());
        m_quotes.push_back(quote);
    }
    // Option limits depend on the underlying's settlement, so every quote's figures are in before any day starts.
    for (InstrumentQuote& quote : m_quotes) {
        StartDay(quote);
    }
}

int QuoteGenerator::Uniform(int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(m_random);
}

long long QuoteGenerator::ToTicks(const Contract& contract, double price) {
    return std::llround(price / contract.priceTick);
}

bool QuoteGenerator::OnTickGrid(const Contract& contract, double price) {
    const double ticks = price / contract.priceTick;
    return std::fabs(ticks - std::round(ticks)) < 1e-6;
}

void QuoteGenerator::SetLimits(InstrumentQuote& quote) const {
    const Contract& c = *quote.contract;
    double band = quote.preSettlement * c.limitRatio;
    if (c.IsOption()) {
        const InstrumentQuote* underlying = Find(c.underlying);
        band = (underlying ? underlying->preSettlement : quote.preSettlement) * c.limitRatio;
    }
    quote.upperTicks = static_cast<long long>(std::floor((quote.preSettlement + band) / c.priceTick + 1e-9));
    quote.lowerTicks = static_cast<long long>(std::ceil((quote.preSettlement - band) / c.priceTick - 1e-9));
    quote.lowerTicks = std::max(quote.lowerTicks, 1LL);
    quote.upperTicks = std::max(quote.upperTicks, quote.lowerTicks);
}

void QuoteGenerator::StartDay(InstrumentQuote& quote) {
    SetLimits(quote);
    quote.lastTicks = std::clamp(ToTicks(*quote.contract, quote.preClose), quote.lowerTicks, quote.upperTicks);
    quote.openTicks = quote.highTicks = quote.lowTicks = quote.lastTicks;
    quote.volume = 0;
    quote.turnover = 0;
    quote.openInterest = quote.preOpenInterest;
    RebuildBook(quote);
}

int QuoteGenerator::Depth(const InstrumentQuote& quote) {
    return quote.contract->IsOption() ? Uniform(1, 12) : Uniform(1, 60);
}

void QuoteGenerator::RebuildBook(InstrumentQuote& quote) {
    const bool lastIsBid = Uniform(0, 1) == 0;
    const long long bid1 = lastIsBid ? quote.lastTicks : quote.lastTicks - 1;
    const long long ask1 = bid1 + 1;
    for (int level = 0; level < InstrumentQuote::kLevels; ++level) {
        const long long bid = bid1 - level;
        const long long ask = ask1 + level;
        quote.bids[level] = bid >= quote.lowerTicks ? BookLevel{bid, Depth(quote)} : BookLevel{};
        quote.asks[level] = ask <= quote.upperTicks ? BookLevel{ask, Depth(quote)} : BookLevel{};
    }
}

void QuoteGenerator::Step() {
    for (InstrumentQuote& quote : m_quotes) {
        const int draw = Uniform(0, 99);
        const long long move = draw < 25 ? -1 : draw < 50 ? 1 : draw < 54 ? -2 : draw < 58 ? 2 : 0;
        const long long ticks = std::clamp(quote.lastTicks + move, quote.lowerTicks, quote.upperTicks);
        const int traded = quote.contract->IsOption() ? Uniform(0, 6) : Uniform(1, 40);
        if (traded > 0) {
            RecordTrade(quote, ticks, traded);
            const double change = Uniform(-traded, traded) / 2.0;
            quote.openInterest = std::max(0.0, quote.openInterest + change);
        }
        RebuildBook(quote);
    }
}

void QuoteGenerator::RecordTrade(InstrumentQuote& quote, long long ticks, int volume) {
    quote.lastTicks = ticks;
    quote.highTicks = std::max(quote.highTicks, ticks);
    quote.lowTicks = std::min(quote.lowTicks, ticks);
    quote.volume += volume;
    quote.turnover += quote.Price(ticks) * quote.contract->volumeMultiple * volume;
}

void QuoteGenerator::Settle() {
    for (InstrumentQuote& quote : m_quotes) {
        quote.preSettlement = quote.Last();
        quote.preClose = quote.Last();
        quote.preOpenInterest = quote.openInterest;
    }
    for (InstrumentQuote& quote : m_quotes) {
        StartDay(quote);
    }
}

void QuoteGenerator::Restore(InstrumentQuote& quote, double preSettlement, double preClose, double preOpenInterest,
                             double last) {
    quote.preSettlement = preSettlement;
    quote.preClose = preClose;
    quote.preOpenInterest = preOpenInterest;
    quote.lastTicks = ToTicks(*quote.contract, last);
}

void QuoteGenerator::RestoreDone() {
    for (InstrumentQuote& quote : m_quotes) {
        SetLimits(quote);
        quote.lastTicks = std::clamp(quote.lastTicks, quote.lowerTicks, quote.upperTicks);
        quote.openTicks = quote.highTicks = quote.lowTicks = quote.lastTicks;
        quote.volume = 0;
        quote.turnover = 0;
        quote.openInterest = quote.preOpenInterest;
        RebuildBook(quote);
    }
}

void QuoteGenerator::SetTop(InstrumentQuote& quote, std::optional<long long> bidTicks, int bidVolume,
                            std::optional<long long> askTicks, int askVolume) {
    quote.bids.fill({});
    quote.asks.fill({});
    if (bidTicks && bidVolume > 0) {
        quote.bids[0] = {*bidTicks, bidVolume};
    }
    if (askTicks && askVolume > 0) {
        quote.asks[0] = {*askTicks, askVolume};
    }
}

std::vector<BookFill> QuoteGenerator::Take(InstrumentQuote& quote, bool buy, long long limitTicks, int maxVolume) {
    std::vector<BookFill> fills;
    auto& side = buy ? quote.asks : quote.bids;
    while (maxVolume > 0 && side[0].volume > 0 && (buy ? side[0].ticks <= limitTicks : side[0].ticks >= limitTicks)) {
        const int volume = std::min(maxVolume, side[0].volume);
        fills.push_back({side[0].ticks, volume});
        maxVolume -= volume;
        side[0].volume -= volume;
        if (side[0].volume == 0) {
            std::rotate(side.begin(), side.begin() + 1, side.end());
            side.back() = {};
        }
    }
    return fills;
}

const InstrumentQuote* QuoteGenerator::Find(std::string_view instrumentId) const {
    const auto found = m_index.find(std::string(instrumentId));
    return found == m_index.end() ? nullptr : &m_quotes[found->second];
}

InstrumentQuote* QuoteGenerator::Find(std::string_view instrumentId) {
    const auto found = m_index.find(std::string(instrumentId));
    return found == m_index.end() ? nullptr : &m_quotes[found->second];
}

CThostFtdcDepthMarketDataField QuoteGenerator::Snapshot(const InstrumentQuote& quote,
                                                        const std::string& tradingDay) const {
    const Contract& c = *quote.contract;
    CThostFtdcDepthMarketDataField md = {};
    CopyText(md.TradingDay, tradingDay);
    CopyText(md.ExchangeID, c.exchangeId);
    md.LastPrice = quote.Last();
    md.PreSettlementPrice = quote.preSettlement;
    md.PreClosePrice = quote.preClose;
    md.PreOpenInterest = quote.preOpenInterest;
    md.OpenPrice = quote.Price(quote.openTicks);
    md.HighestPrice = quote.Price(quote.highTicks);
    md.LowestPrice = quote.Price(quote.lowTicks);
    md.Volume = quote.volume;
    md.Turnover = quote.turnover;
    md.OpenInterest = quote.openInterest;
    // Not known before the close.
    md.ClosePrice = DBL_MAX;
    md.SettlementPrice = DBL_MAX;
    md.UpperLimitPrice = quote.Upper();
    md.LowerLimitPrice = quote.Lower();
    md.PreDelta = 0;
    md.CurrDelta = DBL_MAX;
    CopyText(md.UpdateTime, TradingCalendar::TimeOfDay());
    md.UpdateMillisec = TradingCalendar::Millisecond();
    double* bidPrices[] = {&md.BidPrice1, &md.BidPrice2, &md.BidPrice3, &md.BidPrice4, &md.BidPrice5};
    int* bidVolumes[] = {&md.BidVolume1, &md.BidVolume2, &md.BidVolume3, &md.BidVolume4, &md.BidVolume5};
    double* askPrices[] = {&md.AskPrice1, &md.AskPrice2, &md.AskPrice3, &md.AskPrice4, &md.AskPrice5};
    int* askVolumes[] = {&md.AskVolume1, &md.AskVolume2, &md.AskVolume3, &md.AskVolume4, &md.AskVolume5};
    for (int level = 0; level < InstrumentQuote::kLevels; ++level) {
        const BookLevel& bid = quote.bids[level];
        const BookLevel& ask = quote.asks[level];
        *bidPrices[level] = bid.volume > 0 ? quote.Price(bid.ticks) : DBL_MAX;
        *bidVolumes[level] = bid.volume;
        *askPrices[level] = ask.volume > 0 ? quote.Price(ask.ticks) : DBL_MAX;
        *askVolumes[level] = ask.volume;
    }
    // CZCE quotes its average price per unit; the other exchanges per lot.
    const double perLot = c.exchangeId == "CZCE" ? c.volumeMultiple : 1;
    md.AveragePrice = quote.volume > 0 ? quote.turnover / quote.volume / perLot : 0;
    CopyText(md.ActionDay, TradingCalendar::Today());
    CopyText(md.InstrumentID, c.instrumentId);
    CopyText(md.ExchangeInstID, c.instrumentId);
    return md;
}

} // namespace frontsim
