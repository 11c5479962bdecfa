#pragma once

#include "Frame.h"

namespace frontsim {

// The protocol of one side after the handshake: the connection hands it every request frame.
class FrameHandler {
public:
    virtual ~FrameHandler() = default;
    virtual void OnFrame(const ctp::wire::Frame& frame) = 0;
    virtual void OnTopicResume(const ctp::wire::TopicResumePayload&) {}
    // Whether an investor is logged in on the connection; from the loop's thread, at any time.
    virtual bool LoggedIn() const = 0;
    // The connection is gone; called once, from the connection's thread.
    virtual void OnClosed() = 0;
};

} // namespace frontsim
