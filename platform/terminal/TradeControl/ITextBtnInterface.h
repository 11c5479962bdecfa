#pragma once

#include "CStringT.h"

// What a CTextButton tells its owner, with the button's label.
enum : int {
    TEXTBTN_HOVER = 1, // the mouse came onto the button
    TEXTBTN_CLICK = 2, // the button was pressed
};

class ITextBtnInterface {
public:
    virtual void OnTextBtnMsg(int nCode, CString strText) = 0;

protected:
    ~ITextBtnInterface() = default;
};
