#pragma once

#include "DEditBorderLayout.h"

// The edit frame of a spinner in an option row: the border's own steps run once here and once more in the base,
// and the mouse entering always repaints, even for an edit that cannot light the border.
class DPopupEditBorderLayout : public DEditBorderLayout {
public:
    void DoEvent(TEventUI& event) override;
};
