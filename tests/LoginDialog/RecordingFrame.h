#pragma once

#include <afxwin.h>

#include <vector>

// A hidden top-level window in the main frame's place: it keeps the messages the login dialog posts to it and
// ignores WM_CLOSE, so a test can see the program being asked to end.
class RecordingFrame : public CWnd {
public:
    bool CreateFrame();
    bool Received(UINT message) const;

    std::vector<UINT> m_messages;
    // The lParam of each message, in the same order.
    std::vector<LPARAM> m_lParams;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};
