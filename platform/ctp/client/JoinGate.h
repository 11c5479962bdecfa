#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>

namespace ctp::client {

// What Join waits on. It outlives the API object: Release frees the object and opens the gate, and a thread still
// inside Join wakes up holding its own reference to the gate, never touching the freed object.
class JoinGate {
public:
    JoinGate() : m_state(std::make_shared<State>()) {}

    void Wait() const;
    void Open();

private:
    struct State {
        std::mutex lock;
        std::condition_variable opened;
        bool isOpen = false;
    };
    std::shared_ptr<State> m_state;
};

} // namespace ctp::client
