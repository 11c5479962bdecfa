#pragma once

#include <afxwin.h>

// The fonts the login road's edits draw their text and password characters in.

// A plain font of the face at the pixel height, for an edit's text.
void CreateEditFont(CFont& font, const wchar_t* face, int pixels);
// The face of the edits' normal text: "微软雅黑" when the terminal's client font setting is 1, else "宋体".
const wchar_t* EditTextFace();
