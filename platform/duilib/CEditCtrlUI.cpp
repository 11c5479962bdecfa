#include "CEditCtrlUI.h"

LPCTSTR CEditCtrlUI::GetClass() const {
    return L"EditCtrlUI";
}

LPVOID CEditCtrlUI::GetInterface(LPCTSTR pstrName) {
    if (pstrName != nullptr && wcscmp(pstrName, L"EditCtrl") == 0) {
        return this;
    }
    return CEditUI::GetInterface(pstrName);
}
