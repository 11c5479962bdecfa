#include "CVerticalLayoutUI.h"

CVerticalLayoutUI::CVerticalLayoutUI() : CLinearLayoutUI(Axis{false, L"childalign", L"center", L"right"}) {}

LPCTSTR CVerticalLayoutUI::GetClass() const {
    return L"VerticalLayoutUI";
}

LPVOID CVerticalLayoutUI::GetInterface(LPCTSTR pstrName) {
    if (pstrName != nullptr && wcscmp(pstrName, L"VerticalLayout") == 0) {
        return this;
    }
    return CLinearLayoutUI::GetInterface(pstrName);
}
