/*
 * Fills the trade-data manager with contracts from the terminal's dictionary. The thread fetches
 * the records; LoadContracts adds those that clear both the filter and the market check, then
 * marks the load as complete and registers the codes.
 */
#include "StockCodeLoadThread.h"

#include "CCtpTradeDataMgr.h"
#include "CtpFieldText.h"
#include "StockDictModule.h"
#include "TextHelpers.h"
#include "ThreadStack.h"

DWORD WINAPI StockCodeLoadThread(LPVOID) {
    std::vector<tagTradeStockName> records;
    StockDictModule::GetInstance()->QuerySupportCode(records);
    LoadContracts(*CCtpTradeDataMgr::GetInstance(), records);
    // Wine keeps the stack of the thread that ended last until another one ends.
    ReleaseUnusedThreadStack();
    return 0;
}

bool PassesContractFilter(const tagTradeStockName& record) {
    switch (record.cKind) {
    case 2:
    case 4:
    case 5:
    case 99:
        return false;
    default:
        break;
    }
    if (record.cRank == 3 || record.cRank == 4) {
        return false;
    }
    // The name is GBK bytes, so it is widened before the search; the word bars a record in market
    // 220 only.
    return !(record.wMarket == 220 && GbkToWide(FieldText(record.szName)).Find(L"连续") >= 0);
}

void LoadContracts(CCtpTradeDataMgr& manager, const std::vector<tagTradeStockName>& records) {
    for (const tagTradeStockName& record : records) {
        if (PassesContractFilter(record) && CCtpTradeDataMgr::IsSupportedMarket(record.wMarket)) {
            manager.AddContract(record);
        }
    }
    // Set after the loop, so that the contracts are not announced while some are still being
    // added.
    manager.SetContractsLoaded();
    manager.RegisterHotKeyCodes();
}
