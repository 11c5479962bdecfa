#pragma once

#include "CPaintManagerUI.h"

// Gathers what a pass over a window invalidates into one call to the window when the pass ends.
class CInvalidateBatch {
public:
    explicit CInvalidateBatch(CPaintManagerUI& manager) : m_manager(manager) { m_manager.BeginInvalidateBatch(); }
    ~CInvalidateBatch() { m_manager.EndInvalidateBatch(); }
    CInvalidateBatch(const CInvalidateBatch&) = delete;
    CInvalidateBatch& operator=(const CInvalidateBatch&) = delete;

private:
    CPaintManagerUI& m_manager;
};
