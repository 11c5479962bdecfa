#include "QuoteFrames.h"

#include "FrameWriter.h"
#include "QuoteGenerator.h"

namespace frontsim {

std::span<const std::uint8_t> QuoteFrames::Frame(const InstrumentQuote& quote) {
    auto found = m_frames.find(&quote);
    if (found == m_frames.end()) {
        const CThostFtdcDepthMarketDataField md = m_quotes.Snapshot(quote, m_day);
        ctp::wire::FrameWriter writer;
        writer.Append(ctp::wire::MessageKind::MdOnRtnDepthMarketData, &md);
        const auto bytes = writer.Bytes();
        found = m_frames.emplace(&quote, std::vector<std::uint8_t>(bytes.begin(), bytes.end())).first;
    }
    return found->second;
}

} // namespace frontsim
