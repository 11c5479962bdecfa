#include "DQueryContainer.h"

#include "CCtpTradeDataMgr.h"

DQueryContainer::DQueryContainer() {
    SetChildLayoutXML(L"QueryContainerCTP.xml");
}

void DQueryContainer::RefreshAllData() {
    CCtpTradeDataMgr* manager = CCtpTradeDataMgr::GetInstance();
    manager->RefreshPositionProfits();
    manager->RefreshAccountDerived();
}
