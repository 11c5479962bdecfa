#pragma once

#include "Frame.h"

namespace ctp::client {

// What a FrontConnection reports, always on its callback thread and in the order it happened.
class FrontEvents {
public:
    virtual void OnConnected() = 0;
    virtual void OnDisconnected(int reason) = 0;
    virtual void OnHeartBeatWarning(int timeLapse) = 0;
    virtual void OnFrame(const wire::Frame& frame) = 0;

protected:
    ~FrontEvents() = default;
};

} // namespace ctp::client
