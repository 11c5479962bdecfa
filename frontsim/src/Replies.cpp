#include "Replies.h"

namespace frontsim {

ctp::wire::FrameWriter& Replies::Target(bool toRequester, const std::string& investorId) {
    // Frames for the same receivers in a row share one chunk, so they go out in one send.
    if (m_chunks.empty() || m_chunks.back().toRequester != toRequester || m_chunks.back().investorId != investorId) {
        m_chunks.push_back({toRequester, investorId, {}});
    }
    return m_chunks.back().frames;
}

} // namespace frontsim
