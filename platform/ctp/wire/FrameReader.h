#pragma once

#include "Frame.h"
#include "WireProtocol.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace ctp::wire {

// Cuts a byte stream into frames and checks each one before anyone reads it: the length within bounds, a kind that
// exists and belongs to this side and sender, known flags, and a payload of exactly the size the kind requires. The
// first bad frame makes the reader bad for good: the connection has to be dropped.
class FrameReader {
public:
    enum class Result { Frame, NeedMore, Bad };

    // side: the interface of the connection; from: who sends the frames this reader reads.
    FrameReader(Side side, Sender from) : m_side(side), m_from(from) {}

    void Feed(std::span<const std::uint8_t> bytes);
    // Room for at least size more bytes, for a recv straight into the reader; Commit says how many arrived.
    std::span<std::uint8_t> Space(std::size_t size);
    void Commit(std::size_t count) { m_end += count; }
    Result Next(Frame& frame);

    bool IsBad() const { return m_error != nullptr; }
    const char* Error() const { return m_error ? m_error : ""; }
    std::size_t Buffered() const { return m_end - m_start; }

private:
    Result Fail(const char* error);
    const char* Check(std::uint16_t kind, std::uint16_t flags, std::size_t payloadSize) const;

    Side m_side;
    Sender m_from;
    // Bytes from m_start to m_end are read and not yet cut; the vector only grows, so that reads fill it in place.
    std::vector<std::uint8_t> m_buffer;
    std::size_t m_start = 0;
    std::size_t m_end = 0;
    const char* m_error = nullptr;
};

} // namespace ctp::wire
