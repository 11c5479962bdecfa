/*
 * A vector under one lock carries events from the pushing thread to the taking one, which swaps
 * the whole vector out instead of popping entries. Two flags kept under that lock, one for a
 * sleeping taker and one for a refused reader, limit signals to the moments when the other side
 * waits. The instrument index is built only when a market-data quote arrives at the bound, and
 * Take throws it away with the batch.
 */
#include "CallbackQueue.h"

#include "CtpRecords.h"

namespace ctp::client {
namespace {

bool InstrumentOfQuote(const wire::Frame& frame, std::string& instrument) {
    if (frame.kind != wire::MessageKind::MdOnRtnDepthMarketData) {
        return false;
    }
    CThostFtdcDepthMarketDataField quote = {};
    if (!frame.GetRecord(quote)) {
        return false;
    }
    instrument = quote.InstrumentID;
    return true;
}

} // namespace

CallbackQueue::CallbackQueue(wire::Side side, std::size_t bound, HANDLE roomEvent)
    : m_side(side), m_bound(bound), m_roomEvent(roomEvent) {}

void CallbackQueue::Push(std::vector<ConnectionEvent>& events) {
    if (events.empty()) {
        return;
    }
    {
        std::lock_guard lock(m_lock);
        for (ConnectionEvent& event : events) {
            Add(event);
        }
        WakeTaker();
    }
    events.clear();
}

void CallbackQueue::Push(ConnectionEvent event) {
    std::lock_guard lock(m_lock);
    Add(event);
    WakeTaker();
}

void CallbackQueue::Add(ConnectionEvent& event) {
    if (m_waiting.size() >= m_bound && m_side == wire::Side::MarketData && ReplaceWaitingQuote(event)) {
        return;
    }
    m_waiting.push_back(std::move(event));
    std::string instrument;
    // A quote appended after the index was built must enter it too, or the next one for its
    // instrument would be appended instead of replacing it.
    if (m_quotesIndexed && InstrumentOfQuote(m_waiting.back().frame, instrument)) {
        m_quoteAt[instrument] = m_waiting.size() - 1;
    }
}

bool CallbackQueue::ReplaceWaitingQuote(ConnectionEvent& event) {
    std::string instrument;
    if (!InstrumentOfQuote(event.frame, instrument)) {
        return false;
    }
    IndexWaitingQuotes();
    const auto found = m_quoteAt.find(instrument);
    if (found == m_quoteAt.end()) {
        return false;
    }
    // The newer quote takes the place of the older one, which nobody has seen yet.
    m_waiting[found->second].frame = std::move(event.frame);
    return true;
}

void CallbackQueue::IndexWaitingQuotes() {
    if (m_quotesIndexed) {
        return;
    }
    m_quotesIndexed = true;
    std::string instrument;
    // Going from oldest to newest leaves the index at the last quote of an instrument; replacing
    // an earlier one would deliver the newer quote before an older one.
    for (std::size_t i = 0; i < m_waiting.size(); ++i) {
        if (m_waiting[i].type == ConnectionEvent::Type::Frame && InstrumentOfQuote(m_waiting[i].frame, instrument)) {
            m_quoteAt[instrument] = i;
        }
    }
}

void CallbackQueue::WakeTaker() {
    if (m_takerWaiting) {
        m_takerWaiting = false;
        m_ready.NotifyOne();
    }
}

bool CallbackQueue::RoomLocked() const {
    const std::size_t limit = m_side == wire::Side::MarketData ? 2 * m_bound : m_bound;
    return m_waiting.size() < limit;
}

bool CallbackQueue::HasRoom() {
    std::lock_guard lock(m_lock);
    if (RoomLocked()) {
        return true;
    }
    // Set under the lock that Take holds while it swaps, so room cannot appear unnoticed between
    // the check and the flag.
    m_readerWaiting = true;
    return false;
}

bool CallbackQueue::Take(std::vector<ConnectionEvent>& batch) {
    batch.clear();
    std::unique_lock lock(m_lock);
    while (!m_closed && m_waiting.empty()) {
        m_takerWaiting = true;
        m_ready.Wait(lock);
    }
    // Closing wins over waiting events, which are then not handed out.
    if (m_closed) {
        return false;
    }
    batch.swap(m_waiting);
    // The stored positions refer to the vector just swapped away.
    m_quoteAt.clear();
    m_quotesIndexed = false;
    if (m_readerWaiting) {
        m_readerWaiting = false;
        SetEvent(m_roomEvent);
    }
    return true;
}

void CallbackQueue::Close() {
    std::lock_guard lock(m_lock);
    m_closed = true;
    m_ready.NotifyAll();
}

} // namespace ctp::client
