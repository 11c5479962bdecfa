#include "CNotifyPump.h"

#include "CControlUI.h"

const DUI_MSGMAP* CNotifyPump::_GetBaseMessageMap() {
    return nullptr;
}

const DUI_MSGMAP_ENTRY* CNotifyPump::_GetEntries() {
    static const DUI_MSGMAP_ENTRY entries[] = {{nullptr, nullptr, nullptr}};
    return entries;
}

const DUI_MSGMAP CNotifyPump::messageMap = {&CNotifyPump::_GetBaseMessageMap, &CNotifyPump::_GetEntries};

const DUI_MSGMAP* CNotifyPump::GetMessageMap() const {
    return &CNotifyPump::messageMap;
}

bool CNotifyPump::NotifyPump(TNotifyUI& msg) {
    const CDuiString senderName = msg.pSender != nullptr ? msg.pSender->GetName() : CDuiString();
    for (const DUI_MSGMAP* map = GetMessageMap(); map != nullptr;
         map = map->pfnGetBaseMap != nullptr ? map->pfnGetBaseMap() : nullptr) {
        for (const DUI_MSGMAP_ENTRY* entry = map->pfnGetEntries(); entry != nullptr && entry->sMsgType != nullptr;
             ++entry) {
            if (msg.sType != entry->sMsgType) {
                continue;
            }
            if (entry->sCtrlName != nullptr && *entry->sCtrlName != L'\0' && senderName != entry->sCtrlName) {
                continue;
            }
            (this->*(entry->pfn))(msg);
            return true;
        }
    }
    return false;
}
