#pragma once

#include "FrameWriter.h"

#include <cstddef>
#include <functional>
#include <mutex>

namespace frontsim {

// The frames of an answer too large to hold at once, made a page at a time as the peer takes what went before, so
// that the memory an answer costs is a page whatever its size. Produce runs on the loop of the connection.
class AnswerSource {
public:
    virtual ~AnswerSource() = default;
    // Appends the next frames until about bytes of them are in out; true once the answer is whole.
    virtual bool Produce(ctp::wire::FrameWriter& out, std::size_t bytes) = 0;
};

// An answer made one frame at a time by a step that runs under the broker's lock and answers true after the last
// frame: what it tells is the state at the time each page is made.
class SteppedAnswer : public AnswerSource {
public:
    using Step = std::function<bool(ctp::wire::FrameWriter&)>;

    SteppedAnswer(std::mutex& brokerLock, Step step) : m_brokerLock(brokerLock), m_step(std::move(step)) {}

    bool Produce(ctp::wire::FrameWriter& out, std::size_t bytes) override {
        std::lock_guard lock(m_brokerLock);
        while (out.Size() < bytes) {
            if (m_step(out)) {
                return true;
            }
        }
        return false;
    }

private:
    std::mutex& m_brokerLock;
    Step m_step;
};

} // namespace frontsim
