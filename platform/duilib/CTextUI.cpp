/*
 * A label whose constructor turns on word wrapping, reachable under the interface name "Text".
 */
#include "CTextUI.h"

CTextUI::CTextUI() {
    m_uTextStyle = DT_WORDBREAK | DT_EDITCONTROL;
}

LPCTSTR CTextUI::GetClass() const {
    return L"TextUI";
}

LPVOID CTextUI::GetInterface(LPCTSTR pstrName) {
    if (pstrName != nullptr && wcscmp(pstrName, L"Text") == 0) {
        return this;
    }
    return CLabelUI::GetInterface(pstrName);
}
