/*
 * Gives the trading tests copies of the manager's locked stores, a log of subscription calls that
 * Note fills and Counts reads, a scoped login identity and a sample order.
 */
#include "TradingTesting.h"

#include "CtpLoginIdentity.h"

std::vector<CtpQueryKind> TradingProbe::QueuedKinds() {
    const std::lock_guard lock(m_lockQueryQueue);
    std::vector<CtpQueryKind> kinds;
    for (const CtpQueryRequest& entry : m_vecQueries) {
        // Entries in other states stay in the queue until purged, so they are skipped here.
        if (entry.state == CTP_QUERY_STATE_WAITING) {
            kinds.push_back(entry.kind);
        }
    }
    return kinds;
}

std::vector<tagTradeMsgInfo> TradingProbe::Notices() {
    const std::lock_guard lock(m_lockNotice);
    // The returned copy is built before the guard unlocks.
    return m_vecNotices;
}

std::vector<RspInfo> TradingProbe::Results() {
    const std::lock_guard lock(m_lockRspInfo);
    return m_vecRspInfo;
}

// Yields one number per matching call: calls with 3 codes and then 1 give {3, 1}.
std::vector<int> RecordingMdApi::Counts(const std::string& method) const {
    std::vector<int> counts;
    for (const Call& call : calls) {
        if (call.method == method) {
            counts.push_back(static_cast<int>(call.codes.size()));
        }
    }
    return counts;
}

int RecordingMdApi::Note(const char* method, char* codes[], int count) {
    Call call{method, {}};
    for (int i = 0; i < count; ++i) {
        // Copied into a string, so the record outlives the caller's array.
        call.codes.emplace_back(codes[i]);
    }
    calls.push_back(std::move(call));
    return result;
}

ScopedIdentity::ScopedIdentity(const char* broker, const char* user, const char* investor) {
    CtpLoginIdentity::Update([&](CtpLoginIdentity& identity) {
        SetFieldText(identity.BrokerID, broker);
        SetFieldText(identity.UserID, user);
        SetFieldText(identity.InvestorID, investor);
        SetFieldText(identity.Password, "secret");
    });
}

ScopedIdentity::~ScopedIdentity() {
    // Resets to a default identity, not the previous one, so nested scopes don't restore the outer
    // login.
    CtpLoginIdentity::Update([](CtpLoginIdentity& identity) { identity = CtpLoginIdentity(); });
}

OrderRecord MakeOrder(const char* orderRef, char status, char submitStatus) {
    return OrderRecord()
        .Instrument("rb2705")
        .Key(1, 7, orderRef)
        .SysId("      123456")
        .Price(3500.5)
        .Volume(5, 2)
        .Status(status, submitStatus);
}
