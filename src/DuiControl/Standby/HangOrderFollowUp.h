#pragma once

#include "CStringT.h"
#include "CtpRecords.h"
#include "MoxWtxdReq_FT20001.h"

#include <vector>

// Orders prepared to go out once the cancel of a working order has come back: the new price of a price change
// (kind 1) or of a price chase (kind 2). An entry names the working order by its SessionID, FrontID and OrderRef.
// The new order goes out only when that order is reported cancelled, for no more lots than the cancel took off the
// market; while the order still works (its insert answer, a partial fill) the entry waits, and when the cancel can
// no longer succeed the entry is dropped, so that the old and the new order never work side by side. UI thread
// only.
class HangOrderFollowUp {
public:
    enum Kind { kPriceChange = 1, kPriceChase = 2 };

    struct Entry {
        CString SessionID;
        CString FrontID;
        CString OrderRef;
        int kind = 0;
        FUTURES::MoxWtxdReq_FT20001 request;
    };

    void Add(const Entry& entry);
    // An order return: a cancelled order releases its follow-up; a fully traded one drops it.
    void OnOrderReturn(const CThostFtdcOrderField& order);
    // The cancel of the order was refused: its follow-up is dropped.
    void OnCancelFailed(int frontId, int sessionId, const CString& orderRef);
    size_t Count() const { return m_entries.size(); }

private:
    std::vector<Entry>::iterator Find(int frontId, int sessionId, const CString& orderRef);
    void Release(const Entry& entry, const CThostFtdcOrderField& order);

    std::vector<Entry> m_entries;
};
