#pragma once

#include "CEdit.h"

#include <functional>

// The read-only text view inside the browser window. Keys that the browser's owner asked for go to the owner
// before the edit sees them, whatever message loop runs.
class CCefTextView : public CEdit {
public:
    // Answers true when the key was consumed.
    using KeyHandler = std::function<bool(UINT)>;

    void SetKeyHandler(KeyHandler handler) { m_keyHandler = std::move(handler); }

protected:
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);

    DECLARE_MESSAGE_MAP()

private:
    KeyHandler m_keyHandler;
    UINT m_consumedKey = 0; // its WM_CHAR is swallowed too
};
