#pragma once

#include <windows.h>

// The terminal's message box in the skin of the terminal, modal over owner (may be null).
// type: 0 an OK button, 1 OK and Cancel. icon: 0 information, 1 question, 2 warning. detail: a second, smaller
// text under the message (empty: none). minTextHeight: the message area's least height in pixels at 100 %.
// topMost: the box stays above other programs' windows. Answers 1 for OK, 2 otherwise (Cancel, the close
// button, Esc).
int DlgMessageBox(HWND owner, LPCWSTR text, LPCWSTR caption, int type, int icon, LPCWSTR detail, int minTextHeight,
                  bool topMost);
