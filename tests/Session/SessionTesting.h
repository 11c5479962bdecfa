#pragma once

#include "GbkTestText.h"
#include "CCtpTradeDataMgr.h"
#include "CThostFtdcTraderApi.h"
#include "CtpFieldText.h"
#include "RecordingTraderApi.h"
#include "TextHelpers.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

// A manager of the tests' own, with the members the tests fill or look at made reachable. The probes of the login
// and trading tests build on it, so that the query queue is read in one place, under its lock.
class ManagerProbe : public CCtpTradeDataMgr {
public:
    ManagerProbe() = default;
    ~ManagerProbe() = default;

    using CCtpTradeDataMgr::m_bankQueryRecord;
    using CCtpTradeDataMgr::m_nServerIndex;
    using CCtpTradeDataMgr::m_strMdFront;
    using CCtpTradeDataMgr::m_strTradeFront;
    using CCtpTradeDataMgr::m_vecOrdersGather;
    using CCtpTradeDataMgr::m_vecQueries;
    using CCtpTradeDataMgr::m_vecTradesGather;

    // The states of the queue's entries of a kind, in queue order.
    std::vector<int> States(CtpQueryKind kind);
    // The kinds of the unfinished entries, in queue order.
    std::vector<int> Unfinished();
    bool QueueEmpty();
};

// A dictionary record of the terminal: a tradeable contract unless told otherwise.
tagTradeStockName MakeStock(uint16_t market, int subMarket, const char* code, const wchar_t* name, uint8_t kind = 1,
                            uint8_t rank = 0);

// Publishes a dictionary of these contracts in the manager.
void LoadDictionary(CCtpTradeDataMgr& manager, const std::vector<tagTradeStockName>& records);
