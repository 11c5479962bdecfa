/*
 * Offers each key press to the handler first and passes it to CEdit only when refused.
 */
#include "CCefTextView.h"

BEGIN_MESSAGE_MAP(CCefTextView, CEdit)
ON_WM_KEYDOWN()
ON_WM_CHAR()
END_MESSAGE_MAP()

void CCefTextView::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
    m_consumedKey = 0;
    if (m_keyHandler && m_keyHandler(nChar)) {
        m_consumedKey = nChar;
        return;
    }
    CEdit::OnKeyDown(nChar, nRepCnt, nFlags);
}

void CCefTextView::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) {
    // Enter, for example, is 13 both as key and as character.
    if (m_consumedKey != 0 && nChar == m_consumedKey) {
        m_consumedKey = 0;
        return;
    }
    CEdit::OnChar(nChar, nRepCnt, nFlags);
}
