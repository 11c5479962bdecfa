#pragma once

#include "CtpRecords.h"

#include <string>

// Where the callback base hands on the answers and returns the session lives on. Each method is called on the
// library's callback thread at its place between the lines of the callback's block, with the records as received
// (null where the callback carried none); a record is valid only during the call. The session implements it; every
// method does nothing here, so a callback base with no session behind it only traces.
class ITraderAnswerSink {
public:
    virtual void PasswordUpdateAnswered(const CThostFtdcRspInfoField* /*pRspInfo*/) {}
    virtual void MaxOrderVolumeAnswered(const CThostFtdcQryMaxOrderVolumeField* /*pAnswer*/,
                                        const CThostFtdcRspInfoField* /*pRspInfo*/) {}
    virtual void SettlementConfirmAnswered(const CThostFtdcSettlementInfoConfirmField* /*pConfirm*/,
                                           const CThostFtdcRspInfoField* /*pRspInfo*/) {}
    virtual void OrdersAnswered(const CThostFtdcOrderField* /*pOrder*/, bool /*bIsLast*/) {}
    virtual void TradesAnswered(const CThostFtdcTradeField* /*pTrade*/, bool /*bIsLast*/) {}
    virtual void PositionsAnswered(const CThostFtdcInvestorPositionField* /*pPosition*/, bool /*bIsLast*/) {}
    virtual void TradingAccountAnswered(const CThostFtdcTradingAccountField* /*pAccount*/) {}
    virtual void InvestorAnswered(const CThostFtdcInvestorField* /*pInvestor*/, bool /*bIsLast*/) {}
    virtual void MarginRateAnswered(const CThostFtdcInstrumentMarginRateField* /*pRate*/) {}
    virtual void InstrumentAnswered(const CThostFtdcInstrumentField* /*pInstrument*/, bool /*bIsLast*/) {}
    virtual void SettlementTextAnswered(const CThostFtdcSettlementInfoField* /*pPiece*/, bool /*bIsLast*/) {}
    virtual void TransferBanksAnswered(const CThostFtdcTransferBankField* /*pBank*/, bool /*bIsLast*/) {}
    // The trading day the confirmation query is judged by; asked before that answer's block opens.
    virtual std::string TradingDay() { return {}; }
    virtual void SettlementConfirmQueried(const CThostFtdcSettlementInfoConfirmField* /*pConfirm*/,
                                          const CThostFtdcRspInfoField* /*pRspInfo*/,
                                          const std::string& /*tradingDay*/) {}
    virtual void OptionTradeCostAnswered(const CThostFtdcOptionInstrTradeCostField* /*pCost*/, bool /*bIsLast*/) {}
    virtual void TransferSerialsAnswered(const CThostFtdcTransferSerialField* /*pSerial*/, bool /*bIsLast*/) {}
    virtual void AccountRegistersAnswered(const CThostFtdcAccountregisterField* /*pRegister*/, bool /*bIsLast*/) {}
    virtual void TradeReturned(const CThostFtdcTradeField* /*pTrade*/) {}
    // A refused order or cancel, from its error return.
    virtual void OrderRefused(const CThostFtdcRspInfoField* /*pRspInfo*/) {}
    // The results of transfers asked for from the futures side, and the front's refusals of those requests.
    virtual void BankToFutureDone(const CThostFtdcRspTransferField* /*pTransfer*/) {}
    virtual void FutureToBankDone(const CThostFtdcRspTransferField* /*pTransfer*/) {}
    virtual void BankToFutureAnswered(const CThostFtdcRspInfoField* /*pRspInfo*/) {}
    virtual void FutureToBankAnswered(const CThostFtdcRspInfoField* /*pRspInfo*/) {}
    virtual void BankBalanceNoticed(const CThostFtdcNotifyQueryAccountField* /*pNotice*/) {}
    virtual void BankBalanceAnswered(const CThostFtdcReqQueryAccountField* /*pQuery*/,
                                     const CThostFtdcRspInfoField* /*pRspInfo*/, bool /*bIsLast*/) {}

protected:
    ~ITraderAnswerSink() = default;
};
