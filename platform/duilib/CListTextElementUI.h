#pragma once

#include "CListLabelElementUI.h"

#include <vector>

// A list row with one text per column of its list's header.
class CListTextElementUI : public CListLabelElementUI {
public:
    LPCTSTR GetClass() const override;
    LPVOID GetInterface(LPCTSTR pstrName) override;

    LPCTSTR GetText(int iIndex) const;
    void SetText(int iIndex, LPCTSTR pstrText);
    using CListLabelElementUI::GetText;
    using CListLabelElementUI::SetText;

protected:
    void DrawItemText(HDC hDC, const RECT& rcItem) override;

private:
    std::vector<CDuiString> m_texts;
};
