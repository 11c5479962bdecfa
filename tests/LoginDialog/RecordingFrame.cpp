/*
 * Stores messages from WM_USER upward, and WM_CLOSE, instead of passing them on, and lets tests
 * search them.
 */
#include "RecordingFrame.h"

#include <algorithm>

bool RecordingFrame::CreateFrame() {
    return CreateEx(0, AfxRegisterWndClass(0), L"RecordingFrame", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr) != FALSE;
}

bool RecordingFrame::Received(UINT message) const {
    return std::find(m_messages.begin(), m_messages.end(), message) != m_messages.end();
}

LRESULT RecordingFrame::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message >= WM_USER || message == WM_CLOSE) {
        m_messages.push_back(message);
        m_lParams.push_back(lParam);
        // Skipping the base class matters for WM_CLOSE, whose default handling would destroy the
        // window.
        return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}
