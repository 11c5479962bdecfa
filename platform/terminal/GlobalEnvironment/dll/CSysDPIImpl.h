/*
 * Holds three DPI values that are fixed at construction. Nothing changes them later, so reads need
 * no lock, and a new scale or setting shows only in a newly made object.
 */
#pragma once

#include "CSysDPI.h"
#include "TerminalObject.h"

class CSysDPIImpl final : public TerminalObject<CSysDPI> {
public:
    CSysDPIImpl(int systemPercent, int userPercent, int mode)
        : m_systemPercent(systemPercent), m_userPercent(userPercent), m_mode(mode) {}

    // The screen's logical DPI as a percentage of 96.
    static int ReadSystemPercent();

    int STDMETHODCALLTYPE GetSystemPercent() override { return m_systemPercent; }
    int STDMETHODCALLTYPE GetUserPercent() override { return m_userPercent; }
    int STDMETHODCALLTYPE GetMode() override { return m_mode; }

private:
    int m_systemPercent;
    int m_userPercent;
    int m_mode;
};
