#include "TestCustomControl.h"

void TestCustomControl::DoEvent(TEventUI& event) {
    events.push_back(event);
    CControlUI::DoEvent(event);
}
