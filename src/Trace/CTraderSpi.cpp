#include "CTraderSpi.h"

#include "TraceBlock.h"

#include <atomic>
#include <string>

namespace {

class NoSession final : public ITraderAnswerSink {};

NoSession g_noSession;
std::atomic<ITraderAnswerSink*> g_pSink{&g_noSession};

ITraderAnswerSink& Answers() {
    return *g_pSink.load();
}

// The end of a response block after its result lines.
void TraceResponseEnd(const char* method, int nRequestID, bool bIsLast) {
    TraceArg("nRequestID", nRequestID);
    TraceArg("bIsLast", bIsLast);
    TraceClose(method);
}

} // namespace

void CTraderSpi::HandAnswersTo(ITraderAnswerSink* pSink) {
    g_pSink = pSink != nullptr ? pSink : &g_noSession;
}

void CTraderSpi::OnRspUserPasswordUpdate(CThostFtdcUserPasswordUpdateField* pUserPasswordUpdate,
                                         CThostFtdcRspInfoField* pRspInfo, int nRequestID, bool bIsLast) {
    TraceOpen("OnRspUserPasswordUpdate");
    TraceFields(pUserPasswordUpdate);
    TraceRspInfo(pRspInfo);
    Answers().PasswordUpdateAnswered(pRspInfo);
    TraceResponseEnd("OnRspUserPasswordUpdate", nRequestID, bIsLast);
}

void CTraderSpi::OnRspQryMaxOrderVolume(CThostFtdcQryMaxOrderVolumeField* pQryMaxOrderVolume,
                                        CThostFtdcRspInfoField* pRspInfo, int nRequestID, bool bIsLast) {
    TraceOpen("OnRspQryMaxOrderVolume");
    Answers().MaxOrderVolumeAnswered(pQryMaxOrderVolume, pRspInfo);
    TraceFields(pQryMaxOrderVolume);
    TraceRspInfo(pRspInfo);
    TraceResponseEnd("OnRspQryMaxOrderVolume", nRequestID, bIsLast);
}

void CTraderSpi::OnRspSettlementInfoConfirm(CThostFtdcSettlementInfoConfirmField* pSettlementInfoConfirm,
                                            CThostFtdcRspInfoField* pRspInfo, int nRequestID, bool bIsLast) {
    TraceOpen("OnRspSettlementInfoConfirm");
    TraceFields(pSettlementInfoConfirm);
    Answers().SettlementConfirmAnswered(pSettlementInfoConfirm, pRspInfo);
    TraceRspInfo(pRspInfo);
    TraceResponseEnd("OnRspSettlementInfoConfirm", nRequestID, bIsLast);
}

void CTraderSpi::OnRspQryOrder(CThostFtdcOrderField* pOrder, CThostFtdcRspInfoField* pRspInfo, int nRequestID,
                               bool bIsLast) {
    TraceOpen("OnRspQryOrder");
    TraceFields(pOrder);
    Answers().OrdersAnswered(pOrder, bIsLast);
    TraceRspInfo(pRspInfo);
    TraceResponseEnd("OnRspQryOrder", nRequestID, bIsLast);
}

void CTraderSpi::OnRspQryTrade(CThostFtdcTradeField* pTrade, CThostFtdcRspInfoField* pRspInfo, int nRequestID,
                               bool bIsLast) {
    TraceOpen("OnRspQryTrade");
    TraceFields(pTrade);
    Answers().TradesAnswered(pTrade, bIsLast);
    TraceRspInfo(pRspInfo);
    TraceResponseEnd("OnRspQryTrade", nRequestID, bIsLast);
}

void CTraderSpi::OnRspQryInvestorPosition(CThostFtdcInvestorPositionField* pInvestorPosition,
                                          CThostFtdcRspInfoField* pRspInfo, int nRequestID, bool bIsLast) {
    TraceOpen("OnRspQryInvestorPosition");
    TraceFields(pInvestorPosition);
    Answers().PositionsAnswered(pInvestorPosition, bIsLast);
    TraceRspInfo(pRspInfo);
    TraceResponseEnd("OnRspQryInvestorPosition", nRequestID, bIsLast);
}

void CTraderSpi::OnRspQryTradingAccount(CThostFtdcTradingAccountField* pTradingAccount,
                                        CThostFtdcRspInfoField* pRspInfo, int nRequestID, bool bIsLast) {
    TraceOpen("OnRspQryTradingAccount");
    TraceFields(pTradingAccount);
    Answers().TradingAccountAnswered(pTradingAccount);
    TraceRspInfo(pRspInfo);
    TraceResponseEnd("OnRspQryTradingAccount", nRequestID, bIsLast);
}

void CTraderSpi::OnRspQryInvestor(CThostFtdcInvestorField* pInvestor, CThostFtdcRspInfoField* pRspInfo, int nRequestID,
                                  bool bIsLast) {
    TraceOpen("OnRspQryInvestor");
    // Also an answer without a record: its last call ends the investor query, which would hold up the queue.
    Answers().InvestorAnswered(pInvestor, bIsLast);
    TraceFields(pInvestor);
    TraceRspInfo(pRspInfo);
    TraceResponseEnd("OnRspQryInvestor", nRequestID, bIsLast);
}

void CTraderSpi::OnRspQryInstrumentMarginRate(CThostFtdcInstrumentMarginRateField* pInstrumentMarginRate,
                                              CThostFtdcRspInfoField* pRspInfo, int nRequestID, bool bIsLast) {
    TraceOpen("OnRspQryInstrumentMarginRate");
    Answers().MarginRateAnswered(pInstrumentMarginRate);
    TraceFields(pInstrumentMarginRate);
    TraceRspInfo(pRspInfo);
    TraceResponseEnd("OnRspQryInstrumentMarginRate", nRequestID, bIsLast);
}

void CTraderSpi::OnRspQryInstrument(CThostFtdcInstrumentField* pInstrument, CThostFtdcRspInfoField* pRspInfo,
                                    int nRequestID, bool bIsLast) {
    TraceOpen("OnRspQryInstrument");
    Answers().InstrumentAnswered(pInstrument, bIsLast);
    TraceFields(pInstrument);
    TraceRspInfo(pRspInfo);
    TraceResponseEnd("OnRspQryInstrument", nRequestID, bIsLast);
}

void CTraderSpi::OnRspQrySettlementInfo(CThostFtdcSettlementInfoField* pSettlementInfo,
                                        CThostFtdcRspInfoField* pRspInfo, int nRequestID, bool bIsLast) {
    TraceOpen("OnRspQrySettlementInfo");
    TraceFields(pSettlementInfo);
    Answers().SettlementTextAnswered(pSettlementInfo, bIsLast);
    TraceRspInfo(pRspInfo);
    TraceResponseEnd("OnRspQrySettlementInfo", nRequestID, bIsLast);
}

void CTraderSpi::OnRspQryTransferBank(CThostFtdcTransferBankField* pTransferBank, CThostFtdcRspInfoField* pRspInfo,
                                      int nRequestID, bool bIsLast) {
    TraceOpen("OnRspQryTransferBank");
    TraceFields(pTransferBank);
    Answers().TransferBanksAnswered(pTransferBank, bIsLast);
    TraceRspInfo(pRspInfo);
    TraceResponseEnd("OnRspQryTransferBank", nRequestID, bIsLast);
}

void CTraderSpi::OnRspQrySettlementInfoConfirm(CThostFtdcSettlementInfoConfirmField* pSettlementInfoConfirm,
                                               CThostFtdcRspInfoField* pRspInfo, int nRequestID, bool bIsLast) {
    // Asked before the block opens: the trader interface traces the call with a block of its own.
    const std::string tradingDay = Answers().TradingDay();
    TraceOpen("OnRspQrySettlementInfoConfirm");
    TraceFields(pSettlementInfoConfirm);
    TraceRspInfo(pRspInfo);
    Answers().SettlementConfirmQueried(pSettlementInfoConfirm, pRspInfo, tradingDay);
    TraceResponseEnd("OnRspQrySettlementInfoConfirm", nRequestID, bIsLast);
}

void CTraderSpi::OnRspQryOptionInstrTradeCost(CThostFtdcOptionInstrTradeCostField* pOptionInstrTradeCost,
                                              CThostFtdcRspInfoField* pRspInfo, int nRequestID, bool bIsLast) {
    TraceOpen("OnRspQryOptionInstrTradeCost");
    TraceFields(pOptionInstrTradeCost);
    Answers().OptionTradeCostAnswered(pOptionInstrTradeCost, bIsLast);
    TraceRspInfo(pRspInfo);
    TraceResponseEnd("OnRspQryOptionInstrTradeCost", nRequestID, bIsLast);
}

void CTraderSpi::OnRspQryTransferSerial(CThostFtdcTransferSerialField* pTransferSerial,
                                        CThostFtdcRspInfoField* pRspInfo, int nRequestID, bool bIsLast) {
    TraceOpen("OnRspQryTransferSerial");
    TraceFields(pTransferSerial);
    Answers().TransferSerialsAnswered(pTransferSerial, bIsLast);
    TraceRspInfo(pRspInfo);
    TraceResponseEnd("OnRspQryTransferSerial", nRequestID, bIsLast);
}

void CTraderSpi::OnRspQryAccountregister(CThostFtdcAccountregisterField* pAccountregister,
                                         CThostFtdcRspInfoField* pRspInfo, int nRequestID, bool bIsLast) {
    TraceOpen("OnRspQryAccountregister");
    TraceFields(pAccountregister);
    Answers().AccountRegistersAnswered(pAccountregister, bIsLast);
    TraceRspInfo(pRspInfo);
    TraceResponseEnd("OnRspQryAccountregister", nRequestID, bIsLast);
}

void CTraderSpi::OnRtnTrade(CThostFtdcTradeField* pTrade) {
    TraceOpen("OnRtnTrade");
    // The notice goes out before the lines are written, so the terminal hears of the fill as early as possible.
    Answers().TradeReturned(pTrade);
    TraceFields(pTrade);
    TraceClose("OnRtnTrade");
}

void CTraderSpi::OnErrRtnOrderInsert(CThostFtdcInputOrderField* pInputOrder, CThostFtdcRspInfoField* pRspInfo) {
    TraceOpen("OnErrRtnOrderInsert");
    TraceFields(pInputOrder);
    TraceRspInfo(pRspInfo);
    Answers().OrderRefused(pRspInfo);
    TraceClose("OnErrRtnOrderInsert");
}

void CTraderSpi::OnErrRtnOrderAction(CThostFtdcOrderActionField* pOrderAction, CThostFtdcRspInfoField* pRspInfo) {
    TraceOpen("OnErrRtnOrderAction");
    TraceFields(pOrderAction);
    TraceRspInfo(pRspInfo);
    Answers().OrderRefused(pRspInfo);
    TraceClose("OnErrRtnOrderAction");
}

void CTraderSpi::OnRtnFromBankToFutureByFuture(CThostFtdcRspTransferField* pRspTransfer) {
    TraceOpen("OnRtnFromBankToFutureByFuture");
    TraceFields(pRspTransfer);
    Answers().BankToFutureDone(pRspTransfer);
    TraceClose("OnRtnFromBankToFutureByFuture");
}

void CTraderSpi::OnRtnFromFutureToBankByFuture(CThostFtdcRspTransferField* pRspTransfer) {
    TraceOpen("OnRtnFromFutureToBankByFuture");
    TraceFields(pRspTransfer);
    Answers().FutureToBankDone(pRspTransfer);
    TraceClose("OnRtnFromFutureToBankByFuture");
}

void CTraderSpi::OnRtnQueryBankBalanceByFuture(CThostFtdcNotifyQueryAccountField* pNotifyQueryAccount) {
    TraceOpen("OnRtnQueryBankBalanceByFuture");
    Answers().BankBalanceNoticed(pNotifyQueryAccount);
    TraceFields(pNotifyQueryAccount);
    TraceClose("OnRtnQueryBankBalanceByFuture");
}

void CTraderSpi::OnRspFromBankToFutureByFuture(CThostFtdcReqTransferField* pReqTransfer,
                                               CThostFtdcRspInfoField* pRspInfo, int nRequestID, bool bIsLast) {
    TraceOpen("OnRspFromBankToFutureByFuture");
    TraceFields(pReqTransfer);
    TraceRspInfo(pRspInfo);
    Answers().BankToFutureAnswered(pRspInfo);
    TraceResponseEnd("OnRspFromBankToFutureByFuture", nRequestID, bIsLast);
}

void CTraderSpi::OnRspFromFutureToBankByFuture(CThostFtdcReqTransferField* pReqTransfer,
                                               CThostFtdcRspInfoField* pRspInfo, int nRequestID, bool bIsLast) {
    TraceOpen("OnRspFromFutureToBankByFuture");
    TraceFields(pReqTransfer);
    TraceRspInfo(pRspInfo);
    Answers().FutureToBankAnswered(pRspInfo);
    TraceResponseEnd("OnRspFromFutureToBankByFuture", nRequestID, bIsLast);
}

void CTraderSpi::OnRspQueryBankAccountMoneyByFuture(CThostFtdcReqQueryAccountField* pReqQueryAccount,
                                                    CThostFtdcRspInfoField* pRspInfo, int nRequestID, bool bIsLast) {
    TraceOpen("OnRspQueryBankAccountMoneyByFuture");
    TraceFields(pReqQueryAccount);
    Answers().BankBalanceAnswered(pReqQueryAccount, pRspInfo, bIsLast);
    TraceRspInfo(pRspInfo);
    TraceResponseEnd("OnRspQueryBankAccountMoneyByFuture", nRequestID, bIsLast);
}
