/*
 * Blocks callers in Wait until Open raises a lasting flag; waits begun after that return at once.
 */
#include "JoinGate.h"

namespace ctp::client {

void JoinGate::Wait() const {
    const std::shared_ptr<State> state = m_state;
    std::unique_lock lock(state->lock);
    state->opened.wait(lock, [&] { return state->isOpen; });
}

void JoinGate::Open() {
    {
        std::lock_guard lock(m_state->lock);
        m_state->isOpen = true;
    }
    m_state->opened.notify_all();
}

} // namespace ctp::client
