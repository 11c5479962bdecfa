#pragma once

#include "CStringT.h"

#include <functional>

// The soft keyboard's parameter (DLG_SOFT_KEYBOARD, 8), boxed in a CPackager. Every key press is handed to the
// callback: (0, text) a character, (1, "") backspace, (2, "") confirm.
struct LOCK_DLG_PARAM {
    int x = 0; // screen point the keyboard hangs from: the terminal's keyboard puts its top-left corner there
    int y = 0;
    std::function<void(int, CString)> callback;
    int nShuffleDigits = 0; // nonzero: the digit keys come in a random order
    int nKind = 2;          // 2: the password keyboard, the only kind there is
};
