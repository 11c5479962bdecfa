#pragma once

#include "CtpFieldText.h"
#include "CtpRecords.h"

#include <string>

// The texts that name a working order to the front for cancelling it (GBK): its session's key (OrderRef, FrontID,
// SessionID), the account, and the exchange's own number of it.
struct DRExMoxDrwt {
    std::string strOrderRef;
    std::string strFrontID;
    std::string strSessionID;
    std::string strBrokerID;
    std::string strUserID;
    std::string strInvestorID;
    std::string strExchangeID;
    std::string strOrderSysID;

    static DRExMoxDrwt Of(const CThostFtdcOrderField& order) {
        return {FieldText(order.OrderRef),   std::to_string(order.FrontID), std::to_string(order.SessionID),
                FieldText(order.BrokerID),   FieldText(order.UserID),       FieldText(order.InvestorID),
                FieldText(order.ExchangeID), FieldText(order.OrderSysID)};
    }
};
