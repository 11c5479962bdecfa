#include "TradingTesting.h"

#include "CtpLoginIdentity.h"

std::vector<CtpQueryKind> TradingProbe::QueuedKinds() const {
    std::vector<CtpQueryKind> kinds;
    for (const CtpQueryRequest& entry : m_vecQueries) {
        if (entry.state == CTP_QUERY_STATE_WAITING) {
            kinds.push_back(entry.kind);
        }
    }
    return kinds;
}

std::vector<tagTradeMsgInfo> TradingProbe::Notices() {
    const std::lock_guard lock(m_lockNotice);
    return m_vecNotices;
}

std::vector<RspInfo> TradingProbe::Results() {
    const std::lock_guard lock(m_lockRspInfo);
    return m_vecRspInfo;
}

bool TradingProbe::QueueEmpty() {
    const std::lock_guard lock(m_lockQueryQueue);
    return m_vecQueries.empty();
}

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
    CtpLoginIdentity::Update([](CtpLoginIdentity& identity) { identity = CtpLoginIdentity(); });
}

CThostFtdcOrderField MakeOrder(const char* orderRef, char status, char submitStatus) {
    CThostFtdcOrderField order = {};
    SetFieldText(order.BrokerID, "9999");
    SetFieldText(order.InvestorID, "000001");
    SetFieldText(order.UserID, "000001");
    SetFieldText(order.InstrumentID, "rb2705");
    SetFieldText(order.ExchangeID, "SHFE");
    SetFieldText(order.OrderRef, orderRef);
    SetFieldText(order.OrderSysID, "      123456");
    SetFieldText(order.InsertTime, "09:31:02");
    order.FrontID = 1;
    order.SessionID = 7;
    order.Direction = THOST_FTDC_D_Buy;
    order.CombOffsetFlag[0] = THOST_FTDC_OF_Open;
    order.CombHedgeFlag[0] = THOST_FTDC_HF_Speculation;
    order.OrderPriceType = THOST_FTDC_OPT_LimitPrice;
    order.ContingentCondition = THOST_FTDC_CC_Immediately;
    order.LimitPrice = 3500.5;
    order.VolumeTotalOriginal = 5;
    order.VolumeTotal = 3;
    order.OrderStatus = status;
    order.OrderSubmitStatus = submitStatus;
    return order;
}
