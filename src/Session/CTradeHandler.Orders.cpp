#include "CTradeHandler.h"

#include "CtpFieldText.h"
#include "CtpLoginIdentity.h"
#include "SendTrace.h"

#include <string>

namespace {

// The OrderRef of the next order: never reset, so references stay unique for the whole run whatever happens to the
// session. Orders go out on the UI thread only.
int g_nOrderRef = 0;

struct OrderKind {
    char direction;
    bool usesOffsetFlag;
};

constexpr OrderKind kOrderKinds[] = {
    {THOST_FTDC_D_Buy, false},
    {THOST_FTDC_D_Sell, false},
    {THOST_FTDC_D_Buy, true},
    {THOST_FTDC_D_Sell, true},
};

} // namespace

int CTradeHandler::LastOrderRef() {
    return g_nOrderRef;
}

int CTradeHandler::SendOrderInsert(const std::string& instrumentId, double price, int volume, int kind, char offsetFlag,
                                   const std::string& exchangeId) {
    if (kind < 0 || kind > 3) {
        return -1;
    }
    const OrderKind& orderKind = kOrderKinds[kind];
    const CtpLoginIdentity identity = CtpLoginIdentity::Get();
    CThostFtdcInputOrderField order = {};
    SetFieldText(order.BrokerID, identity.BrokerID);
    SetFieldText(order.InvestorID, identity.InvestorID);
    SetFieldText(order.InstrumentID, instrumentId);
    SetFieldText(order.UserID, identity.UserID);
    SetFieldText(order.OrderRef, std::to_string(++g_nOrderRef));
    order.OrderPriceType = THOST_FTDC_OPT_LimitPrice;
    order.Direction = orderKind.direction;
    order.CombOffsetFlag[0] = orderKind.usesOffsetFlag ? offsetFlag : THOST_FTDC_OF_Open;
    order.CombHedgeFlag[0] = THOST_FTDC_HF_Speculation;
    order.LimitPrice = price;
    order.VolumeTotalOriginal = volume;
    order.TimeCondition = THOST_FTDC_TC_GFD;
    order.VolumeCondition = THOST_FTDC_VC_AV;
    order.MinVolume = 1;
    order.ContingentCondition = THOST_FTDC_CC_Immediately;
    order.StopPrice = 0.0;
    order.ForceCloseReason = THOST_FTDC_FCC_NotForceClose;
    order.IsAutoSuspend = 0;
    order.RequestID = 1234;
    SetFieldText(order.ExchangeID, exchangeId);
    return m_pApi->ReqOrderInsert(&order, 1);
}

int CTradeHandler::SendOrderAction(CThostFtdcOrderField order) {
    CThostFtdcInputOrderActionField action = {};
    SetFieldText(action.BrokerID, order.BrokerID);
    SetFieldText(action.InvestorID, order.InvestorID);
    action.OrderActionRef = 1;
    SetFieldText(action.OrderRef, order.OrderRef);
    action.RequestID = 0;
    // The order's own session, so that the reference cannot name an order of this session that has the same one.
    action.FrontID = order.FrontID;
    action.SessionID = order.SessionID;
    SetFieldText(action.ExchangeID, order.ExchangeID);
    SetFieldText(action.OrderSysID, order.OrderSysID);
    action.ActionFlag = THOST_FTDC_AF_Delete;
    action.LimitPrice = 0.0;
    action.VolumeChange = 0;
    SetFieldText(action.UserID, order.UserID);
    SetFieldText(action.InstrumentID, order.InstrumentID);
    const int result = m_pApi->ReqOrderAction(&action, g_nRequestID++);
    TraceSendResult(result, L"报单操作请求......发送成功\n", L"报单操作请求......发送失败，序号=[%d]\n");
    return result;
}
