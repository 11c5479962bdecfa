#pragma once

#include "CListElementUI.h"

// A list or combo item that shows one text. A press selects it and sends "itemclick".
class CListLabelElementUI : public CListElementUI {
public:
    LPCTSTR GetClass() const override;
    LPVOID GetInterface(LPCTSTR pstrName) override;
    void DoEvent(TEventUI& event) override;
    SIZE EstimateSize(SIZE szAvailable) override;
    void DoPaint(HDC hDC, const RECT& rcPaint) override;

protected:
    virtual void DrawItemText(HDC hDC, const RECT& rcItem);
    void DrawCell(HDC hDC, const RECT& rc, LPCTSTR text);
};
