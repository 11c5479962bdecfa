/*
 * Creates the edits' fonts and picks their typeface from the client font setting.
 */
#include "EditFonts.h"

#include "ColorConfig.h"

// The negative height asks GDI for character height without internal leading: 14 is passed as -14.
void CreateEditFont(CFont& font, const wchar_t* face, int pixels) {
    font.CreateFont(-pixels, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                    CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY, DEFAULT_PITCH | FF_DONTCARE, face);
}

const wchar_t* EditTextFace() {
    return ColorConfig::GetInstance()->GetClientSkinFont() == 1 ? L"微软雅黑" : L"宋体";
}
