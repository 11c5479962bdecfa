#pragma once

#include "COptionUI.h"

// An option for yes/no settings. Without images of its own it draws a check box square at its
// left edge and keeps the text clear of it.
class CCheckBoxUI : public COptionUI {
public:
    CCheckBoxUI();
    LPCTSTR GetClass() const override;
    LPVOID GetInterface(LPCTSTR pstrName) override;
    void SetCheck(bool bCheck, bool bTriggerEvent = true);
    bool GetCheck() const { return IsSelected(); }
    void PaintStatusImage(HDC hDC) override;
    void PaintText(HDC hDC) override;

private:
    bool DrawsOwnBox() const { return m_sNormalImage.IsEmpty() && m_sSelectedImage.IsEmpty(); }
    int BoxSize() const;
};
