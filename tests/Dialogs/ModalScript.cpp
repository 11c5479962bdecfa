#include "ModalScript.h"

namespace {

constexpr UINT kTickMs = 50;
// For each step on its own, by the clock: on a loaded machine a tick comes late and what a step waits for later still.
constexpr ULONGLONG kStepPatienceMs = 60000;

} // namespace

INT_PTR ModalScript::Run(const std::function<INT_PTR()>& run, std::vector<Step> steps, std::function<void()> giveUp) {
    ModalScript* const previous = s_current;
    s_current = this;
    m_steps = std::move(steps);
    m_giveUp = std::move(giveUp);
    m_done = 0;
    m_stepStart = ::GetTickCount64();
    m_gaveUp = false;
    const UINT_PTR timer = ::SetTimer(nullptr, 0, kTickMs, &ModalScript::Tick);
    const INT_PTR result = run();
    ::KillTimer(nullptr, timer);
    s_current = previous;
    return result;
}

void CALLBACK ModalScript::Tick(HWND, UINT, UINT_PTR, DWORD) {
    ModalScript* self = s_current;
    // A step that opens a modal loop of its own must not be entered again from inside it.
    if (self == nullptr || self->m_inStep) {
        return;
    }
    self->m_inStep = true;
    if (self->m_gaveUp || ::GetTickCount64() - self->m_stepStart > kStepPatienceMs) {
        self->m_gaveUp = true;
        if (self->m_giveUp) {
            self->m_giveUp();
        }
    } else if (self->m_done < self->m_steps.size() && self->m_steps[self->m_done]()) {
        ++self->m_done;
        self->m_stepStart = ::GetTickCount64();
    }
    self->m_inStep = false;
}
