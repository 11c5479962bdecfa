/*
 * Reads the manager's query queue under m_lockQueryQueue and answers copies, so a test holds
 * neither the lock nor a reference into the queue afterwards. It also builds dictionary records
 * with GBK text and loads them into a manager.
 */
#include "SessionTesting.h"

#include <algorithm>

std::vector<int> ManagerProbe::States(CtpQueryKind kind) {
    const std::lock_guard lock(m_lockQueryQueue);
    std::vector<int> states;
    for (const CtpQueryRequest& entry : m_vecQueries) {
        if (entry.kind == kind) {
            states.push_back(entry.state);
        }
    }
    return states;
}

std::vector<int> ManagerProbe::Unfinished() {
    const std::lock_guard lock(m_lockQueryQueue);
    std::vector<int> kinds;
    for (const CtpQueryRequest& entry : m_vecQueries) {
        if (entry.state != CTP_QUERY_STATE_DONE) {
            kinds.push_back(entry.kind);
        }
    }
    return kinds;
}

bool ManagerProbe::QueueEmpty() {
    const std::lock_guard lock(m_lockQueryQueue);
    return m_vecQueries.empty();
}

tagTradeStockName MakeStock(uint16_t market, int subMarket, const char* code, const wchar_t* name, uint8_t kind,
                            uint8_t rank) {
    // The record starts zeroed and each copy stops one byte before the end of its field, so the
    // texts stay terminated even when cut.
    tagTradeStockName record = {};
    record.wMarket = market;
    std::strncpy(record.szCode, code, sizeof record.szCode - 1);
    const std::string gbkName = Gbk(name);
    std::memcpy(record.szName, gbkName.data(), std::min(gbkName.size(), sizeof record.szName - 1));
    const std::string pinyin = WideToGbk(GetPinyinInitials(name).GetString());
    std::memcpy(record.szPinyin, pinyin.data(), std::min(pinyin.size(), sizeof record.szPinyin - 1));
    record.cKind = kind;
    record.cRank = rank;
    record.nSubMarket = subMarket;
    return record;
}

void LoadDictionary(CCtpTradeDataMgr& manager, const std::vector<tagTradeStockName>& records) {
    for (const tagTradeStockName& record : records) {
        manager.AddContract(record);
    }
    // Follows the last AddContract, and is called for an empty list too.
    manager.SetContractsLoaded();
}
