#include "IListOwnerUI.h"

#include "CAttributeParser.h"

#include <cwchar>

bool TListInfoUI::SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) {
    if (pstrName == nullptr || pstrValue == nullptr || wcsncmp(pstrName, L"item", 4) != 0) {
        return false;
    }
    const std::wstring name(pstrName + 4);
    if (name == L"font") {
        nFont = CAttributeParser::ParseInt(pstrValue);
    } else if (name == L"align") {
        uTextStyle &= ~static_cast<UINT>(DT_LEFT | DT_CENTER | DT_RIGHT);
        uTextStyle |= wcsstr(pstrValue, L"center") != nullptr  ? DT_CENTER
                      : wcsstr(pstrValue, L"right") != nullptr ? DT_RIGHT
                                                               : DT_LEFT;
    } else if (name == L"endellipsis") {
        if (CAttributeParser::ParseBool(pstrValue)) {
            uTextStyle |= DT_END_ELLIPSIS;
        } else {
            uTextStyle &= ~static_cast<UINT>(DT_END_ELLIPSIS);
        }
    } else if (name == L"textpadding") {
        rcTextPadding = CAttributeParser::ParseRect(pstrValue);
    } else if (name == L"textcolor") {
        dwTextColor = CAttributeParser::ParseColor(pstrValue);
    } else if (name == L"bkcolor") {
        dwBkColor = CAttributeParser::ParseColor(pstrValue);
    } else if (name == L"selectedtextcolor") {
        dwSelectedTextColor = CAttributeParser::ParseColor(pstrValue);
    } else if (name == L"selectedbkcolor") {
        dwSelectedBkColor = CAttributeParser::ParseColor(pstrValue);
    } else if (name == L"hottextcolor") {
        dwHotTextColor = CAttributeParser::ParseColor(pstrValue);
    } else if (name == L"hotbkcolor") {
        dwHotBkColor = CAttributeParser::ParseColor(pstrValue);
    } else if (name == L"disabledtextcolor") {
        dwDisabledTextColor = CAttributeParser::ParseColor(pstrValue);
    } else if (name == L"disabledbkcolor") {
        dwDisabledBkColor = CAttributeParser::ParseColor(pstrValue);
    } else if (name == L"linecolor") {
        dwLineColor = CAttributeParser::ParseColor(pstrValue);
    } else if (name == L"showhtml") {
        bShowHtml = CAttributeParser::ParseBool(pstrValue);
    } else {
        return false;
    }
    return true;
}
