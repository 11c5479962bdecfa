#include "CommonConfigInterface.h"

#include "CTradeServerManager.h"
#include "TerminalPath.h"

CommonConfigInterface* CommonConfigInterface::GetInstance() {
    static CommonConfigInterface instance;
    return &instance;
}

int CommonConfigInterface::RequestCommonConfig() {
    return CTradeServerManager::GetInstance()->Load(TerminalPath::InExeDirectory(L"config\\TradeServers.ini")) ? 1 : 0;
}
