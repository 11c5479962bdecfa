/*
 * Tells whether a transfer took place by comparing two states of the day's records. The
 * constructor keeps the request's fields and the keys of the records known then; Find looks
 * through the present records for one that matches the fields and has a new key.
 */
#include "AskedTransfer.h"

#include "CtpFieldText.h"

#include <cmath>

namespace {

// Amounts are in yuan with two decimal places.
constexpr double kHalfCent = 0.005;

} // namespace

AskedTransfer::AskedTransfer(const CThostFtdcReqTransferField& request,
                             const std::vector<CThostFtdcTransferSerialField>* knownRecords)
    : m_tradeCode(FieldText(request.TradeCode)), m_bankId(FieldText(request.BankID)),
      m_bankAccount(FieldText(request.BankAccount)), m_amount(request.TradeAmount),
      m_knewRecords(knownRecords != nullptr) {
    // An empty list still counts as known, so a matching record is then new; only null leaves the
    // question open.
    if (knownRecords != nullptr) {
        for (const CThostFtdcTransferSerialField& record : *knownRecords) {
            m_known.insert(Key(record));
        }
    }
}

// The slashes keep the parts apart: serials 1 and 23 cannot read like 12 and 3.
std::string AskedTransfer::Key(const CThostFtdcTransferSerialField& record) {
    return FieldText(record.TradingDay) + "/" + std::to_string(record.PlateSerial) + "/" +
           std::to_string(record.FutureSerial) + "/" + FieldText(record.BankSerial);
}

// The amounts are doubles, so they match within half a cent: 100.10 fits 100.1000001 but not
// 100.11.
bool AskedTransfer::IsLikeIt(const CThostFtdcTransferSerialField& record) const {
    return FieldText(record.TradeCode) == m_tradeCode && FieldText(record.BankID) == m_bankId &&
           FieldText(record.BankAccount) == m_bankAccount && std::fabs(record.TradeAmount - m_amount) < kHalfCent;
}

// The first new match in list order wins, and record is written only then. Matches that were all
// known give kAbsent.
AskedTransfer::Finding AskedTransfer::Find(const std::vector<CThostFtdcTransferSerialField>& records,
                                           CThostFtdcTransferSerialField& record) const {
    bool like = false;
    for (const CThostFtdcTransferSerialField& candidate : records) {
        if (!IsLikeIt(candidate)) {
            continue;
        }
        like = true;
        if (m_knewRecords && m_known.count(Key(candidate)) == 0) {
            record = candidate;
            return Finding::kFound;
        }
    }
    return like && !m_knewRecords ? Finding::kUntold : Finding::kAbsent;
}
