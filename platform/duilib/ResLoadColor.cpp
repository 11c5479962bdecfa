#include "ResLoadColor.h"

#include "CControlUI.h"
#include "CPaintManagerUI.h"

namespace {

int g_controlSkin = 0;

CControlUI* CALLBACK ApplySkin(CControlUI* pControl, LPVOID pData) {
    pControl->ApplySkinAttributes(*static_cast<int*>(pData));
    return nullptr;
}

void Recolour(CPaintManagerUI* pManager, int skin) {
    if (pManager->GetRoot() != nullptr) {
        pManager->GetRoot()->FindControl(ApplySkin, &skin, UIFIND_ALL);
        pManager->Invalidate();
    }
}

} // namespace

void ResLoadColor::SetControlColor(int skin, CPaintManagerUI* pManager) {
    // Every skin but the white one is drawn dark.
    skin = skin == 2 ? 2 : 1;
    g_controlSkin = skin;
    if (pManager != nullptr) {
        Recolour(pManager, skin);
        return;
    }
    for (CPaintManagerUI* manager : CPaintManagerUI::GetPaintManagers()) {
        Recolour(manager, skin);
    }
}

int ResLoadColor::GetControlSkin() {
    return g_controlSkin;
}
