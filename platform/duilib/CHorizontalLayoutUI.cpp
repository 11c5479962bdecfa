#include "CHorizontalLayoutUI.h"

CHorizontalLayoutUI::CHorizontalLayoutUI() : CLinearLayoutUI(Axis{true, L"childvalign", L"vcenter", L"bottom"}) {}

LPCTSTR CHorizontalLayoutUI::GetClass() const {
    return L"HorizontalLayoutUI";
}

LPVOID CHorizontalLayoutUI::GetInterface(LPCTSTR pstrName) {
    if (pstrName != nullptr && wcscmp(pstrName, L"HorizontalLayout") == 0) {
        return this;
    }
    return CLinearLayoutUI::GetInterface(pstrName);
}
