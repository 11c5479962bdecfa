#include "CCtpTradeDataMgr.h"

#include "CTradeCoperation.h"
#include "CtpFieldText.h"
#include "FuturesText.h"
#include "NearZero.h"
#include "TextHelpers.h"
#include "TradeFormat.h"
#include "TradeMessages.h"

#include <utility>

namespace {

constexpr int kNoNotice = 0;

const wchar_t* NoticeTitle(int kind) {
    switch (kind) {
    case 3:
        return L"委托发出";
    case 4:
        return L"委托成功";
    case 5:
        return L"委托失败";
    case 6:
        return L"撤单发出";
    case 7:
        return L"撤单成功";
    case 8:
        return L"撤单失败";
    case 9:
        return L"条件单发出";
    case 10:
        return L"条件单触发";
    default:
        return L"成交";
    }
}

int OrderNoticeKind(const CThostFtdcOrderField& order) {
    switch (order.OrderStatus) {
    case THOST_FTDC_OST_AllTraded:
    case THOST_FTDC_OST_PartTradedQueueing:
    case THOST_FTDC_OST_PartTradedNotQueueing:
        return kNoNotice;
    case THOST_FTDC_OST_NoTradeQueueing:
        return FieldText(order.ActiveUserID).empty() ? 4 : 6;
    case THOST_FTDC_OST_NoTradeNotQueueing:
        return 4;
    case THOST_FTDC_OST_Canceled:
        if (order.OrderSubmitStatus == THOST_FTDC_OSS_InsertRejected) {
            return 5;
        }
        return order.OrderSubmitStatus == THOST_FTDC_OSS_CancelRejected ? 8 : 7;
    case THOST_FTDC_OST_Unknown:
        if (order.OrderSubmitStatus == THOST_FTDC_OSS_InsertSubmitted) {
            return FieldText(order.OrderSysID).empty() ? 3 : 4;
        }
        return 5;
    case THOST_FTDC_OST_NotTouched:
        return 9;
    case THOST_FTDC_OST_Touched:
        return 10;
    default:
        return 5;
    }
}

// The exchange followed by the order's number on it: the part of OrderSysID after its last blank, and on CZCE
// without the first eight characters of a longer number.
std::wstring DisplayOrderNumber(const std::string& exchangeId, const std::string& orderSysId) {
    const size_t blank = orderSysId.rfind(' ');
    std::string number = blank == std::string::npos ? orderSysId : orderSysId.substr(blank + 1);
    if (exchangeId == "CZCE" && number.size() > 8) {
        number.erase(0, 8);
    }
    return GbkToWide(exchangeId + number).GetString();
}

std::wstring PriceText(double price) {
    CString text;
    text.Format(L"%.3f", price);
    TrimRightZero(text);
    return text.GetString();
}

std::wstring OrderNoticeContent(int kind, const CThostFtdcOrderField& order) {
    const std::wstring price = PriceText(order.LimitPrice);
    const CString direction = FUTURES::GetBuySellDirection(order.Direction);
    const CString offset = FUTURES::GetCombOffsetName(order.CombOffsetFlag[0]);
    const std::wstring number = DisplayOrderNumber(FieldText(order.ExchangeID), FieldText(order.OrderSysID));
    CString content;
    switch (kind) {
    case 3:
        content.Format(L"%s, %s%s, %d手", price.c_str(), direction.GetString(), offset.GetString(),
                       order.VolumeTotalOriginal);
        break;
    case 4:
        content.Format(L"%s, %s%s, %d手, 委托号:%s", price.c_str(), direction.GetString(), offset.GetString(),
                       order.VolumeTotalOriginal, number.c_str());
        break;
    case 5:
    case 8:
        content.Format(L"原因:%s", GbkToWide(FieldText(order.StatusMsg)).GetString());
        break;
    case 6:
    case 7:
        // A cancel in flight shows what was ordered; a completed one what it took off the book.
        content.Format(L"%s, %s%s, 撤单:%d手, 委托号:%s", price.c_str(), direction.GetString(), offset.GetString(),
                       kind == 6 ? order.VolumeTotalOriginal : order.VolumeTotal, number.c_str());
        break;
    default: {
        CString condition;
        condition.Format(L"%s %.2f", FUTURES::GetContingentConditionByType(order.ContingentCondition).GetString(),
                         order.StopPrice);
        CString priceType = FUTURES::GetOrderPriceTypeName(order.OrderPriceType);
        if (!IsNearZero(order.LimitPrice)) {
            CString limit;
            limit.Format(L" %.3f", order.LimitPrice);
            priceType += limit;
        }
        content.Format(L"价格条件:%s, 下单方式:%s, %s%s, %d手", condition.GetString(), priceType.GetString(),
                       direction.GetString(), offset.GetString(), order.VolumeTotalOriginal);
        break;
    }
    }
    return content.GetString();
}

// Without a trading window yet the notices wait in the queue; a null handle would post to this thread instead.
void TellTradeWindow(HWND hTradeWnd) {
    if (hTradeWnd != nullptr) {
        PostMessageW(hTradeWnd, WM_TRADE_PUSH_CTP_MSG, 0, 0);
    }
}

} // namespace

void CCtpTradeDataMgr::BuildOrderNotice(const CThostFtdcOrderField& order) {
    UpdateOrderFromReturn(order);
    const int kind = OrderNoticeKind(order);
    if (kind == kNoNotice) {
        return;
    }
    int& known = m_mapOrderNoticeKinds[{order.FrontID, order.SessionID, FieldText(order.OrderRef)}];
    if (known == kind) {
        return;
    }
    known = kind;

    tagTradeMsgInfo notice;
    notice.TradeMsgKind = kind;
    notice.IsForceClose = FUTURES::IsForceCloseOrder(order) ? 1 : 0;
    notice.MsgFlag = L"1";
    notice.MsgTitle = NoticeTitle(kind);
    notice.MsgContent = OrderNoticeContent(kind, order);
    const std::string cancelTime = FieldText(order.CancelTime);
    notice.MsgTime = GbkToWide(kind == 7 && !cancelTime.empty() ? cancelTime : FieldText(order.InsertTime)).GetString();
    const std::string instrumentId = FieldText(order.InstrumentID);
    const CString name = GetInstrumentName(instrumentId);
    notice.MsgInstrumentName = name.IsEmpty() ? GbkToWide(instrumentId).GetString() : name.GetString();
    PushNotice(notice);
    TellTradeWindow(m_hTradeWnd);
}

void CCtpTradeDataMgr::BuildTradeNotice(const CThostFtdcTradeField* pTrade) {
    if (pTrade == nullptr) {
        return;
    }
    const CThostFtdcTradeField& trade = *pTrade;
    tagTradeMsgInfo notice;
    notice.TradeMsgKind = 11;
    notice.IsForceClose = 0;
    notice.MsgTitle = NoticeTitle(11);
    notice.MsgTime = GbkToWide(FieldText(trade.TradeTime)).GetString();
    const std::string instrumentId = FieldText(trade.InstrumentID);
    const CString name = GetInstrumentName(instrumentId);
    notice.MsgInstrumentName = name.IsEmpty() ? GbkToWide(instrumentId).GetString() : name.GetString();
    CString content;
    content.Format(L"%s, %s%s, %d手, 委托号:%s", PriceText(trade.Price).c_str(),
                   FUTURES::GetBuySellDirection(trade.Direction).GetString(),
                   FUTURES::GetCombOffsetName(trade.OffsetFlag).GetString(), trade.Volume,
                   DisplayOrderNumber(FieldText(trade.ExchangeID), FieldText(trade.OrderSysID)).c_str());
    notice.MsgContent = content.GetString();
    PushNotice(notice);
    TellTradeWindow(m_hTradeWnd);
}

void CCtpTradeDataMgr::PushNotice(const tagTradeMsgInfo& notice) {
    const std::lock_guard lock(m_lockNotice);
    m_vecNotices.push_back(notice);
}

void CCtpTradeDataMgr::DrainNotices() {
    std::vector<tagTradeMsgInfo> notices;
    {
        const std::lock_guard lock(m_lockNotice);
        notices.swap(m_vecNotices);
    }
    CTradeCoperation* trade = CTradeCoperation::GetInstance();
    for (const tagTradeMsgInfo& notice : notices) {
        trade->PushMsgCTP(&notice);
    }
}
