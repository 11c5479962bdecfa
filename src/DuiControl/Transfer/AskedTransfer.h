#pragma once

#include "CtpRecords.h"

#include <set>
#include <string>
#include <vector>

// A transfer the window asked the front for, as the day's transfer records tell of it once its answer is lost: its
// direction, bank and amount, and the records as they stood when it was asked. A record like it that was not among
// those is its own. Window-free.
class AskedTransfer {
public:
    enum class Finding {
        kFound,  // this transfer's record
        kAbsent, // no record is this transfer's
        kUntold, // the records were not in when it was asked: a record like it may be an earlier transfer's
    };

    AskedTransfer() = default;
    // knownRecords: the day's records when it was asked; null when the session held none yet.
    AskedTransfer(const CThostFtdcReqTransferField& request,
                  const std::vector<CThostFtdcTransferSerialField>* knownRecords);

    // Among the day's records as they are now; found sets record.
    Finding Find(const std::vector<CThostFtdcTransferSerialField>& records,
                 CThostFtdcTransferSerialField& record) const;

private:
    bool IsLikeIt(const CThostFtdcTransferSerialField& record) const;
    static std::string Key(const CThostFtdcTransferSerialField& record);

    std::string m_tradeCode;
    std::string m_bankId;
    std::string m_bankAccount;
    double m_amount = 0.0;
    bool m_knewRecords = false;
    std::set<std::string> m_known;
};
