#pragma once

#include "ITraderAnswerSink.h"

// The session's side of the callback base: each answer goes to the trade-data manager that is current at the
// moment of the call. It keeps no state, so one object serves every connection.
class CTradeAnswerSink final : public ITraderAnswerSink {
public:
    static CTradeAnswerSink& Instance();

    void PasswordUpdateAnswered(const CThostFtdcRspInfoField* pRspInfo) override;
    void MaxOrderVolumeAnswered(const CThostFtdcQryMaxOrderVolumeField* pAnswer,
                                const CThostFtdcRspInfoField* pRspInfo) override;
    void SettlementConfirmAnswered(const CThostFtdcSettlementInfoConfirmField* pConfirm,
                                   const CThostFtdcRspInfoField* pRspInfo) override;
    void OrdersAnswered(const CThostFtdcOrderField* pOrder, bool bIsLast) override;
    void TradesAnswered(const CThostFtdcTradeField* pTrade, bool bIsLast) override;
    void PositionsAnswered(const CThostFtdcInvestorPositionField* pPosition, bool bIsLast) override;
    void TradingAccountAnswered(const CThostFtdcTradingAccountField* pAccount) override;
    void InvestorAnswered(const CThostFtdcInvestorField* pInvestor, bool bIsLast) override;
    void MarginRateAnswered(const CThostFtdcInstrumentMarginRateField* pRate) override;
    void InstrumentAnswered(const CThostFtdcInstrumentField* pInstrument, bool bIsLast) override;
    void SettlementTextAnswered(const CThostFtdcSettlementInfoField* pPiece, bool bIsLast) override;
    void TransferBanksAnswered(const CThostFtdcTransferBankField* pBank, bool bIsLast) override;
    std::string TradingDay() override;
    void SettlementConfirmQueried(const CThostFtdcSettlementInfoConfirmField* pConfirm,
                                  const CThostFtdcRspInfoField* pRspInfo, const std::string& tradingDay) override;
    void OptionTradeCostAnswered(const CThostFtdcOptionInstrTradeCostField* pCost, bool bIsLast) override;
    void TransferSerialsAnswered(const CThostFtdcTransferSerialField* pSerial, bool bIsLast) override;
    void AccountRegistersAnswered(const CThostFtdcAccountregisterField* pRegister, bool bIsLast) override;
    void TradeReturned(const CThostFtdcTradeField* pTrade) override;
    void OrderRefused(const CThostFtdcRspInfoField* pRspInfo) override;
    void BankToFutureDone(const CThostFtdcRspTransferField* pTransfer) override;
    void FutureToBankDone(const CThostFtdcRspTransferField* pTransfer) override;
    void BankToFutureAnswered(const CThostFtdcRspInfoField* pRspInfo) override;
    void FutureToBankAnswered(const CThostFtdcRspInfoField* pRspInfo) override;
    void BankBalanceNoticed(const CThostFtdcNotifyQueryAccountField* pNotice) override;
    void BankBalanceAnswered(const CThostFtdcReqQueryAccountField* pQuery, const CThostFtdcRspInfoField* pRspInfo,
                             bool bIsLast) override;
};
