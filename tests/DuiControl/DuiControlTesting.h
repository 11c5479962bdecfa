#pragma once

#include "CControlUI.h"
#include "CSysDPI.h"
#include "FixedDpi.h"
#include "ColorConfig.h"

// The client skin colour of the test, the one before it back at the end.
class ScopedSkinColour {
public:
    explicit ScopedSkinColour(int colour) : m_previous(ColorConfig::GetInstance()->GetClientSkinColor()) {
        ColorConfig::GetInstance()->SetClientSkinColorNotSave(colour);
    }
    ~ScopedSkinColour() { ColorConfig::GetInstance()->SetClientSkinColorNotSave(m_previous); }
    ScopedSkinColour(const ScopedSkinColour&) = delete;
    ScopedSkinColour& operator=(const ScopedSkinColour&) = delete;

private:
    int m_previous;
};

// Client point at the centre of a control.
inline POINT CentreOf(const CControlUI* control) {
    const RECT& rc = control->GetPos();
    return POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
}
