#pragma once

#include "AnswerSource.h"

#include <cstdint>
#include <memory>
#include <span>

namespace frontsim {

// Where a session's frames go: its connection.
class SessionLink {
public:
    virtual ~SessionLink() = default;
    // Whole frames; never blocks on the peer.
    virtual void Send(std::span<const std::uint8_t> frames) = 0;
    // Frames made as the peer takes what went before; the session reads no further request until they are out.
    virtual void Stream(std::shared_ptr<AnswerSource> source) = 0;
    // Drops the connection once what is queued has been tried.
    virtual void Close() = 0;
    // Drops the connection and what is queued for it, untold.
    virtual void Abandon() = 0;
    // While a request is worked on away from the connection's loop, no further request of the session is read, and
    // the connection stays open for the answer; Resume (from any thread) goes on.
    virtual void Pause() = 0;
    virtual void Resume() = 0;
};

} // namespace frontsim
