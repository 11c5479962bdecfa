#pragma once

#include <windows.h>

#include <functional>
#include <vector>

// Runs a modal call and feeds it the test's steps from a thread timer inside its modal loops (nested ones too);
// each step answers true when done, and the next one runs at a later tick. A step that never comes true would
// hang the loop: when one has not come true for a minute, giveUp is called at every tick until the run returns.
class ModalScript {
public:
    using Step = std::function<bool()>;

    INT_PTR Run(const std::function<INT_PTR()>& run, std::vector<Step> steps, std::function<void()> giveUp);
    // How many steps came true.
    size_t Done() const { return m_done; }
    // The steps ran out of patience and giveUp ended the run.
    bool GaveUp() const { return m_gaveUp; }

private:
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD);

    static inline ModalScript* s_current = nullptr;
    std::vector<Step> m_steps;
    std::function<void()> m_giveUp;
    size_t m_done = 0;
    ULONGLONG m_stepStart = 0;
    bool m_inStep = false;
    bool m_gaveUp = false;
};
