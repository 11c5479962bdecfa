#pragma once

#include "CHorizontalLayoutUI.h"

class CEditCtrlUI;

// The frame around an input field, lit while the mouse is over it or its edit has the focus.
class DEditBorderLayout : public CHorizontalLayoutUI {
public:
    void SetEdit(CEditCtrlUI* edit) { m_pEdit = edit; }
    void SetHotBorderColor(DWORD colour) { m_dwHotBorderColor = colour; }

private:
    DWORD m_dwHotBorderColor = 0;
    CEditCtrlUI* m_pEdit = nullptr;
};
