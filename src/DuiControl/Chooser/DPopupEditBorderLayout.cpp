/*
 * Passes an event on to the base only if RunHotSteps returns true.
 */
#include "DPopupEditBorderLayout.h"

void DPopupEditBorderLayout::DoEvent(TEventUI& event) {
    if (RunHotSteps(event, true)) {
        DEditBorderLayout::DoEvent(event);
    }
}
