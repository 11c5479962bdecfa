#pragma once

#include "CControlUI.h"

#include <vector>

// A control class of the window's own, made by its CreateControl; it records the events
// it receives so tests can see the paint manager's routing.
class TestCustomControl : public CControlUI {
public:
    LPCTSTR GetClass() const override { return L"TestCustomUI"; }
    void DoEvent(TEventUI& event) override;
    void DoInit() override { ++initCount; }
    void DoPaint(HDC hDC, const RECT& rcPaint) override {
        ++paintCount;
        CControlUI::DoPaint(hDC, rcPaint);
    }

    std::vector<TEventUI> events;
    int initCount = 0;
    int paintCount = 0;
};
