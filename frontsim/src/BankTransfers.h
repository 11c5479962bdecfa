#pragma once

#include "CtpRecords.h"
#include "Replies.h"
#include "SessionIdentity.h"

#include <vector>

namespace frontsim {

class Account;
class Broker;
struct BankAccount;

// Bank-futures transfers asked for from the futures side, with a simulated bank: the signed accounts and the banks,
// the transfer serials of the day and of a few earlier days, the bank balance, and the two transfers. What the front
// checks itself (the session, the signing, the fund password, the amount, the withdrawal quota) is refused through the
// response and the error return; what the bank refuses (its password, its balance) comes back in the transfer's return,
// as a real bank's answer does. The caller holds the broker's lock.
class BankTransfers {
public:
    explicit BankTransfers(Broker& broker) : m_broker(broker) {}

    void QueryBanks(const CThostFtdcQryTransferBankField& q, int requestId, Replies& out);
    void QueryRegistrations(const SessionIdentity& s, const CThostFtdcQryAccountregisterField& q, int requestId,
                            Replies& out);
    void QuerySerials(const SessionIdentity& s, const CThostFtdcQryTransferSerialField& q, int requestId, Replies& out);
    void QueryBankBalance(const SessionIdentity& s, const CThostFtdcReqQueryAccountField& req, int requestId,
                          Replies& out);
    void BankToFuture(const SessionIdentity& s, const CThostFtdcReqTransferField& req, int requestId, Replies& out);
    void FutureToBank(const SessionIdentity& s, const CThostFtdcReqTransferField& req, int requestId, Replies& out);

private:
    struct Signed {
        Account* account = nullptr;
        BankAccount* bank = nullptr;
    };

    // The front's own checks of a request naming a bank account; 0 when they pass.
    int Check(const SessionIdentity& s, const char* brokerId, const char* accountId, const char* bankId,
              const char* bankAccount, const char* fundPassword, Signed& found);
    void Transfer(const SessionIdentity& s, const CThostFtdcReqTransferField& req, int requestId, bool toFuture,
                  Replies& out);
    // The transfers of earlier days in the investor's history: a fixed few per signed account, not kept in the state
    // and moving no money; their plate serials lie above kEarlierPlateSerials, clear of the day's.
    std::vector<CThostFtdcTransferSerialField> EarlierSerials(const SessionIdentity& s);
    static constexpr int kEarlierPlateSerials = 900000;
    CThostFtdcTransferSerialField Record(const SessionIdentity& s, const CThostFtdcReqTransferField& req,
                                         const Signed& found, int error);

    Broker& m_broker;
};

} // namespace frontsim
