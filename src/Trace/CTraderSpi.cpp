#include "CTraderSpi.h"

#include "CCtpTradeDataMgr.h"
#include "CtpFieldText.h"
#include "TradeMessages.h"
#include "TraceBlock.h"

#include <string>

namespace {

CCtpTradeDataMgr& Manager() {
    return *CCtpTradeDataMgr::GetInstance();
}

bool IsError(const CThostFtdcRspInfoField* pRspInfo) {
    return pRspInfo != nullptr && pRspInfo->ErrorID != 0;
}

// The result of a transfer asked for from the futures side, success or not, for the bank-transfer window; the
// history and the account follow it.
void HandOnTransferOutcome(int dataId, int errorId, std::string message) {
    CCtpTradeDataMgr& manager = Manager();
    manager.PushRspInfo(dataId, errorId, std::move(message));
    manager.EnqueueQuery(CTP_QUERY_TRANSFER_SERIAL, {});
    manager.EnqueueQuery(CTP_QUERY_TRADING_ACCOUNT, {});
}

void HandOnTransferResult(int dataId, const CThostFtdcRspTransferField& transfer) {
    HandOnTransferOutcome(dataId, transfer.ErrorID, FieldText(transfer.ErrorMsg));
}

// The front's refusal of a transfer request comes as the response and as an error return; the response, which
// only the requesting session gets, is the one the transfer window shows. An accepted request brings its result
// with the transfer return.
void HandOnTransferRefusal(int dataId, const CThostFtdcRspInfoField* pRspInfo) {
    if (IsError(pRspInfo)) {
        HandOnTransferOutcome(dataId, pRspInfo->ErrorID, FieldText(pRspInfo->ErrorMsg));
    }
}

// The end of a response block after its result lines.
void TraceResponseEnd(const char* method, int nRequestID, bool bIsLast) {
    TraceArg("nRequestID", nRequestID);
    TraceArg("bIsLast", bIsLast);
    TraceClose(method);
}

} // namespace

void CTraderSpi::OnFrontConnected() {
    TraceBlock("OnFrontConnected");
}

void CTraderSpi::OnFrontDisconnected(int nReason) {
    TraceBlock("OnFrontDisconnected", "nReason", nReason);
}

void CTraderSpi::OnHeartBeatWarning(int nTimeLapse) {
    TraceBlock("OnHeartBeatWarning", "nTimeLapse", nTimeLapse);
}

void CTraderSpi::OnRspAuthenticate(CThostFtdcRspAuthenticateField* pRspAuthenticate, CThostFtdcRspInfoField* pRspInfo,
                                   int nRequestID, bool bIsLast) {
    TraceResponseBlock("OnRspAuthenticate", pRspAuthenticate, pRspInfo, nRequestID, bIsLast);
}

void CTraderSpi::OnRspUserLogin(CThostFtdcRspUserLoginField* pRspUserLogin, CThostFtdcRspInfoField* pRspInfo,
                                int nRequestID, bool bIsLast) {
    TraceResponseBlock("OnRspUserLogin", pRspUserLogin, pRspInfo, nRequestID, bIsLast);
}

void CTraderSpi::OnRspUserLogout(CThostFtdcUserLogoutField* pUserLogout, CThostFtdcRspInfoField* pRspInfo,
                                 int nRequestID, bool bIsLast) {
    TraceResponseBlock("OnRspUserLogout", pUserLogout, pRspInfo, nRequestID, bIsLast);
}

void CTraderSpi::OnRspUserPasswordUpdate(CThostFtdcUserPasswordUpdateField* pUserPasswordUpdate,
                                         CThostFtdcRspInfoField* pRspInfo, int nRequestID, bool bIsLast) {
    TraceOpen("OnRspUserPasswordUpdate");
    TraceFields(pUserPasswordUpdate);
    TraceRspInfo(pRspInfo);
    if (pRspInfo != nullptr) {
        Manager().SetPasswordUpdateResult(pRspInfo->ErrorID, FieldText(pRspInfo->ErrorMsg));
    }
    TraceResponseEnd("OnRspUserPasswordUpdate", nRequestID, bIsLast);
}

void CTraderSpi::OnRspTradingAccountPasswordUpdate(
    CThostFtdcTradingAccountPasswordUpdateField* pTradingAccountPasswordUpdate, CThostFtdcRspInfoField* pRspInfo,
    int nRequestID, bool bIsLast) {
    TraceResponseBlock("OnRspTradingAccountPasswordUpdate", pTradingAccountPasswordUpdate, pRspInfo, nRequestID,
                       bIsLast);
}

void CTraderSpi::OnRspUserAuthMethod(CThostFtdcRspUserAuthMethodField* pRspUserAuthMethod,
                                     CThostFtdcRspInfoField* pRspInfo, int nRequestID, bool bIsLast) {
    TraceResponseBlock("OnRspUserAuthMethod", pRspUserAuthMethod, pRspInfo, nRequestID, bIsLast);
}

void CTraderSpi::OnRspGenUserCaptcha(CThostFtdcRspGenUserCaptchaField* pRspGenUserCaptcha,
                                     CThostFtdcRspInfoField* pRspInfo, int nRequestID, bool bIsLast) {
    TraceResponseBlock("OnRspGenUserCaptcha", pRspGenUserCaptcha, pRspInfo, nRequestID, bIsLast);
}

void CTraderSpi::OnRspGenUserText(CThostFtdcRspGenUserTextField* pRspGenUserText, CThostFtdcRspInfoField* pRspInfo,
                                  int nRequestID, bool bIsLast) {
    TraceResponseBlock("OnRspGenUserText", pRspGenUserText, pRspInfo, nRequestID, bIsLast);
}

void CTraderSpi::OnRspOrderInsert(CThostFtdcInputOrderField* pInputOrder, CThostFtdcRspInfoField* pRspInfo,
                                  int nRequestID, bool bIsLast) {
    TraceResponseBlock("OnRspOrderInsert", pInputOrder, pRspInfo, nRequestID, bIsLast);
}

void CTraderSpi::OnRspParkedOrderInsert(CThostFtdcParkedOrderField* pParkedOrder, CThostFtdcRspInfoField* pRspInfo,
                                        int nRequestID, bool bIsLast) {
    TraceResponseBlock("OnRspParkedOrderInsert", pParkedOrder, pRspInfo, nRequestID, bIsLast);
}

void CTraderSpi::OnRspParkedOrderAction(CThostFtdcParkedOrderActionField* pParkedOrderAction,
                                        CThostFtdcRspInfoField* pRspInfo, int nRequestID, bool bIsLast) {
    TraceResponseBlock("OnRspParkedOrderAction", pParkedOrderAction, pRspInfo, nRequestID, bIsLast);
}

void CTraderSpi::OnRspOrderAction(CThostFtdcInputOrderActionField* pInputOrderAction, CThostFtdcRspInfoField* pRspInfo,
                                  int nRequestID, bool bIsLast) {
    TraceOpen("OnRspOrderAction");
    TraceFields(pInputOrderAction);
    TraceRspInfo(pRspInfo);
    // No box here: every refused cancel also comes as OnErrRtnOrderAction, which shows it once.
    TraceResponseEnd("OnRspOrderAction", nRequestID, bIsLast);
}

void CTraderSpi::OnRspQryMaxOrderVolume(CThostFtdcQryMaxOrderVolumeField* pQryMaxOrderVolume,
                                        CThostFtdcRspInfoField* pRspInfo, int nRequestID, bool bIsLast) {
    TraceOpen("OnRspQryMaxOrderVolume");
    if (pQryMaxOrderVolume != nullptr) {
        Manager().StoreMaxOrderVolume(FieldText(pQryMaxOrderVolume->InstrumentID), pQryMaxOrderVolume->MaxVolume,
                                      pRspInfo);
    }
    TraceFields(pQryMaxOrderVolume);
    TraceRspInfo(pRspInfo);
    TraceResponseEnd("OnRspQryMaxOrderVolume", nRequestID, bIsLast);
}

void CTraderSpi::OnRspSettlementInfoConfirm(CThostFtdcSettlementInfoConfirmField* pSettlementInfoConfirm,
                                            CThostFtdcRspInfoField* pRspInfo, int nRequestID, bool bIsLast) {
    TraceOpen("OnRspSettlementInfoConfirm");
    TraceFields(pSettlementInfoConfirm);
    // Only a confirmation the front took makes the session ready; a refused one tells the user why.
    if (IsError(pRspInfo)) {
        Manager().PostLoginError(pRspInfo->ErrorID, FieldText(pRspInfo->ErrorMsg));
    } else if (pSettlementInfoConfirm != nullptr) {
        Manager().OnSettlementConfirmed();
    }
    TraceRspInfo(pRspInfo);
    TraceResponseEnd("OnRspSettlementInfoConfirm", nRequestID, bIsLast);
}

void CTraderSpi::OnRspRemoveParkedOrder(CThostFtdcRemoveParkedOrderField* pRemoveParkedOrder,
                                        CThostFtdcRspInfoField* pRspInfo, int nRequestID, bool bIsLast) {
    TraceResponseBlock("OnRspRemoveParkedOrder", pRemoveParkedOrder, pRspInfo, nRequestID, bIsLast);
}

void CTraderSpi::OnRspRemoveParkedOrderAction(CThostFtdcRemoveParkedOrderActionField* pRemoveParkedOrderAction,
                                              CThostFtdcRspInfoField* pRspInfo, int nRequestID, bool bIsLast) {
    TraceResponseBlock("OnRspRemoveParkedOrderAction", pRemoveParkedOrderAction, pRspInfo, nRequestID, bIsLast);
}

void CTraderSpi::OnRspExecOrderInsert(CThostFtdcInputExecOrderField* pInputExecOrder, CThostFtdcRspInfoField* pRspInfo,
                                      int nRequestID, bool bIsLast) {
    TraceResponseBlock("OnRspExecOrderInsert", pInputExecOrder, pRspInfo, nRequestID, bIsLast);
}

void CTraderSpi::OnRspExecOrderAction(CThostFtdcInputExecOrderActionField* pInputExecOrderAction,
                                      CThostFtdcRspInfoField* pRspInfo, int nRequestID, bool bIsLast) {
    TraceResponseBlock("OnRspExecOrderAction", pInputExecOrderAction, pRspInfo, nRequestID, bIsLast);
}

void CTraderSpi::OnRspForQuoteInsert(CThostFtdcInputForQuoteField* pInputForQuote, CThostFtdcRspInfoField* pRspInfo,
                                     int nRequestID, bool bIsLast) {
    TraceResponseBlock("OnRspForQuoteInsert", pInputForQuote, pRspInfo, nRequestID, bIsLast);
}

void CTraderSpi::OnRspQuoteInsert(CThostFtdcInputQuoteField* pInputQuote, CThostFtdcRspInfoField* pRspInfo,
                                  int nRequestID, bool bIsLast) {
    TraceResponseBlock("OnRspQuoteInsert", pInputQuote, pRspInfo, nRequestID, bIsLast);
}

void CTraderSpi::OnRspQuoteAction(CThostFtdcInputQuoteActionField* pInputQuoteAction, CThostFtdcRspInfoField* pRspInfo,
                                  int nRequestID, bool bIsLast) {
    TraceResponseBlock("OnRspQuoteAction", pInputQuoteAction, pRspInfo, nRequestID, bIsLast);
}

void CTraderSpi::OnRspBatchOrderAction(CThostFtdcInputBatchOrderActionField* pInputBatchOrderAction,
                                       CThostFtdcRspInfoField* pRspInfo, int nRequestID, bool bIsLast) {
    TraceResponseBlock("OnRspBatchOrderAction", pInputBatchOrderAction, pRspInfo, nRequestID, bIsLast);
}

void CTraderSpi::OnRspOptionSelfCloseInsert(CThostFtdcInputOptionSelfCloseField* pInputOptionSelfClose,
                                            CThostFtdcRspInfoField* pRspInfo, int nRequestID, bool bIsLast) {
    TraceResponseBlock("OnRspOptionSelfCloseInsert", pInputOptionSelfClose, pRspInfo, nRequestID, bIsLast);
}

void CTraderSpi::OnRspOptionSelfCloseAction(CThostFtdcInputOptionSelfCloseActionField* pInputOptionSelfCloseAction,
                                            CThostFtdcRspInfoField* pRspInfo, int nRequestID, bool bIsLast) {
    TraceResponseBlock("OnRspOptionSelfCloseAction", pInputOptionSelfCloseAction, pRspInfo, nRequestID, bIsLast);
}

void CTraderSpi::OnRspCombActionInsert(CThostFtdcInputCombActionField* pInputCombAction,
                                       CThostFtdcRspInfoField* pRspInfo, int nRequestID, bool bIsLast) {
    TraceResponseBlock("OnRspCombActionInsert", pInputCombAction, pRspInfo, nRequestID, bIsLast);
}

void CTraderSpi::OnRspQryOrder(CThostFtdcOrderField* pOrder, CThostFtdcRspInfoField* pRspInfo, int nRequestID,
                               bool bIsLast) {
    TraceOpen("OnRspQryOrder");
    TraceFields(pOrder);
    Manager().StoreOrders(pOrder, bIsLast);
    TraceRspInfo(pRspInfo);
    TraceResponseEnd("OnRspQryOrder", nRequestID, bIsLast);
}

void CTraderSpi::OnRspQryTrade(CThostFtdcTradeField* pTrade, CThostFtdcRspInfoField* pRspInfo, int nRequestID,
                               bool bIsLast) {
    TraceOpen("OnRspQryTrade");
    TraceFields(pTrade);
    Manager().StoreTrades(pTrade, bIsLast);
    TraceRspInfo(pRspInfo);
    TraceResponseEnd("OnRspQryTrade", nRequestID, bIsLast);
}

void CTraderSpi::OnRspQryInvestorPosition(CThostFtdcInvestorPositionField* pInvestorPosition,
                                          CThostFtdcRspInfoField* pRspInfo, int nRequestID, bool bIsLast) {
    TraceOpen("OnRspQryInvestorPosition");
    TraceFields(pInvestorPosition);
    Manager().StorePositions(pInvestorPosition, bIsLast);
    TraceRspInfo(pRspInfo);
    TraceResponseEnd("OnRspQryInvestorPosition", nRequestID, bIsLast);
}

void CTraderSpi::OnRspQryTradingAccount(CThostFtdcTradingAccountField* pTradingAccount,
                                        CThostFtdcRspInfoField* pRspInfo, int nRequestID, bool bIsLast) {
    TraceOpen("OnRspQryTradingAccount");
    TraceFields(pTradingAccount);
    Manager().StoreTradingAccount(pTradingAccount);
    TraceRspInfo(pRspInfo);
    TraceResponseEnd("OnRspQryTradingAccount", nRequestID, bIsLast);
}

void CTraderSpi::OnRspQryInvestor(CThostFtdcInvestorField* pInvestor, CThostFtdcRspInfoField* pRspInfo, int nRequestID,
                                  bool bIsLast) {
    TraceOpen("OnRspQryInvestor");
    // Also an answer without a record: its last call ends the investor query, which would hold up the queue.
    Manager().StoreInvestor(pInvestor, bIsLast);
    TraceFields(pInvestor);
    TraceRspInfo(pRspInfo);
    TraceResponseEnd("OnRspQryInvestor", nRequestID, bIsLast);
}

void CTraderSpi::OnRspQryTradingCode(CThostFtdcTradingCodeField* pTradingCode, CThostFtdcRspInfoField* pRspInfo,
                                     int nRequestID, bool bIsLast) {
    TraceResponseBlock("OnRspQryTradingCode", pTradingCode, pRspInfo, nRequestID, bIsLast);
}

void CTraderSpi::OnRspQryInstrumentMarginRate(CThostFtdcInstrumentMarginRateField* pInstrumentMarginRate,
                                              CThostFtdcRspInfoField* pRspInfo, int nRequestID, bool bIsLast) {
    TraceOpen("OnRspQryInstrumentMarginRate");
    Manager().MarkQueryDone(CTP_QUERY_MARGIN_RATE);
    if (pInstrumentMarginRate != nullptr) {
        Manager().StoreMarginRate(FieldText(pInstrumentMarginRate->InstrumentID), pInstrumentMarginRate);
    }
    TraceFields(pInstrumentMarginRate);
    TraceRspInfo(pRspInfo);
    TraceResponseEnd("OnRspQryInstrumentMarginRate", nRequestID, bIsLast);
}

void CTraderSpi::OnRspQryInstrumentCommissionRate(CThostFtdcInstrumentCommissionRateField* pInstrumentCommissionRate,
                                                  CThostFtdcRspInfoField* pRspInfo, int nRequestID, bool bIsLast) {
    TraceResponseBlock("OnRspQryInstrumentCommissionRate", pInstrumentCommissionRate, pRspInfo, nRequestID, bIsLast);
}

void CTraderSpi::OnRspQryExchange(CThostFtdcExchangeField* pExchange, CThostFtdcRspInfoField* pRspInfo, int nRequestID,
                                  bool bIsLast) {
    TraceResponseBlock("OnRspQryExchange", pExchange, pRspInfo, nRequestID, bIsLast);
}

void CTraderSpi::OnRspQryProduct(CThostFtdcProductField* pProduct, CThostFtdcRspInfoField* pRspInfo, int nRequestID,
                                 bool bIsLast) {
    TraceResponseBlock("OnRspQryProduct", pProduct, pRspInfo, nRequestID, bIsLast);
}

void CTraderSpi::OnRspQryInstrument(CThostFtdcInstrumentField* pInstrument, CThostFtdcRspInfoField* pRspInfo,
                                    int nRequestID, bool bIsLast) {
    TraceOpen("OnRspQryInstrument");
    // The last call completes the table also when it carries no record.
    if (pInstrument != nullptr || bIsLast) {
        Manager().InstrumentsComplete(pInstrument, bIsLast);
    }
    TraceFields(pInstrument);
    TraceRspInfo(pRspInfo);
    TraceResponseEnd("OnRspQryInstrument", nRequestID, bIsLast);
}

void CTraderSpi::OnRspQryDepthMarketData(CThostFtdcDepthMarketDataField* pDepthMarketData,
                                         CThostFtdcRspInfoField* pRspInfo, int nRequestID, bool bIsLast) {
    TraceResponseBlock("OnRspQryDepthMarketData", pDepthMarketData, pRspInfo, nRequestID, bIsLast);
}

void CTraderSpi::OnRspQryTraderOffer(CThostFtdcTraderOfferField* pTraderOffer, CThostFtdcRspInfoField* pRspInfo,
                                     int nRequestID, bool bIsLast) {
    TraceResponseBlock("OnRspQryTraderOffer", pTraderOffer, pRspInfo, nRequestID, bIsLast);
}

void CTraderSpi::OnRspQrySettlementInfo(CThostFtdcSettlementInfoField* pSettlementInfo,
                                        CThostFtdcRspInfoField* pRspInfo, int nRequestID, bool bIsLast) {
    TraceOpen("OnRspQrySettlementInfo");
    if (pSettlementInfo != nullptr) {
        TraceFields(pSettlementInfo);
        Manager().AppendSettlementText(FieldText(pSettlementInfo->Content), bIsLast);
    } else if (bIsLast) {
        Manager().AppendSettlementText({}, true);
    }
    TraceRspInfo(pRspInfo);
    TraceResponseEnd("OnRspQrySettlementInfo", nRequestID, bIsLast);
}

void CTraderSpi::OnRspQryTransferBank(CThostFtdcTransferBankField* pTransferBank, CThostFtdcRspInfoField* pRspInfo,
                                      int nRequestID, bool bIsLast) {
    TraceOpen("OnRspQryTransferBank");
    TraceFields(pTransferBank);
    Manager().StoreTransferBanks(pTransferBank, bIsLast);
    TraceRspInfo(pRspInfo);
    TraceResponseEnd("OnRspQryTransferBank", nRequestID, bIsLast);
}

void CTraderSpi::OnRspQryInvestorPositionDetail(CThostFtdcInvestorPositionDetailField* pInvestorPositionDetail,
                                                CThostFtdcRspInfoField* pRspInfo, int nRequestID, bool bIsLast) {
    TraceResponseBlock("OnRspQryInvestorPositionDetail", pInvestorPositionDetail, pRspInfo, nRequestID, bIsLast);
}

void CTraderSpi::OnRspQryNotice(CThostFtdcNoticeField* pNotice, CThostFtdcRspInfoField* pRspInfo, int nRequestID,
                                bool bIsLast) {
    TraceResponseBlock("OnRspQryNotice", pNotice, pRspInfo, nRequestID, bIsLast);
}

void CTraderSpi::OnRspQrySettlementInfoConfirm(CThostFtdcSettlementInfoConfirmField* pSettlementInfoConfirm,
                                               CThostFtdcRspInfoField* pRspInfo, int nRequestID, bool bIsLast) {
    // Asked before the block opens: the trader interface traces the call with a block of its own.
    const std::string tradingDay = Manager().GetTradingDay();
    TraceOpen("OnRspQrySettlementInfoConfirm");
    TraceFields(pSettlementInfoConfirm);
    // A confirmation of an earlier day leaves today's statement unconfirmed.
    const bool confirmed = !IsError(pRspInfo) && pSettlementInfoConfirm != nullptr &&
                           pSettlementInfoConfirm->ConfirmDate[0] != '\0' && !tradingDay.empty() &&
                           FieldText(pSettlementInfoConfirm->ConfirmDate) == tradingDay;
    TraceRspInfo(pRspInfo);
    CCtpTradeDataMgr& manager = Manager();
    manager.MarkQueryDone(CTP_QUERY_SETTLEMENT_CONFIRM);
    manager.SetConfirmQueried(true);
    if (confirmed) {
        manager.SetSettlementConfirmed(true);
    } else {
        manager.EnqueueQuery(CTP_QUERY_SETTLEMENT_INFO, {});
        manager.SetSettlementConfirmed(false);
    }
    TraceResponseEnd("OnRspQrySettlementInfoConfirm", nRequestID, bIsLast);
}

void CTraderSpi::OnRspQryInvestorPositionCombineDetail(
    CThostFtdcInvestorPositionCombineDetailField* pInvestorPositionCombineDetail, CThostFtdcRspInfoField* pRspInfo,
    int nRequestID, bool bIsLast) {
    TraceResponseBlock("OnRspQryInvestorPositionCombineDetail", pInvestorPositionCombineDetail, pRspInfo, nRequestID,
                       bIsLast);
}

void CTraderSpi::OnRspQryCFMMCTradingAccountKey(CThostFtdcCFMMCTradingAccountKeyField* pCFMMCTradingAccountKey,
                                                CThostFtdcRspInfoField* pRspInfo, int nRequestID, bool bIsLast) {
    TraceResponseBlock("OnRspQryCFMMCTradingAccountKey", pCFMMCTradingAccountKey, pRspInfo, nRequestID, bIsLast);
}

void CTraderSpi::OnRspQryEWarrantOffset(CThostFtdcEWarrantOffsetField* pEWarrantOffset,
                                        CThostFtdcRspInfoField* pRspInfo, int nRequestID, bool bIsLast) {
    TraceResponseBlock("OnRspQryEWarrantOffset", pEWarrantOffset, pRspInfo, nRequestID, bIsLast);
}

void CTraderSpi::OnRspQryInvestorProductGroupMargin(
    CThostFtdcInvestorProductGroupMarginField* pInvestorProductGroupMargin, CThostFtdcRspInfoField* pRspInfo,
    int nRequestID, bool bIsLast) {
    TraceResponseBlock("OnRspQryInvestorProductGroupMargin", pInvestorProductGroupMargin, pRspInfo, nRequestID,
                       bIsLast);
}

void CTraderSpi::OnRspQryExchangeMarginRate(CThostFtdcExchangeMarginRateField* pExchangeMarginRate,
                                            CThostFtdcRspInfoField* pRspInfo, int nRequestID, bool bIsLast) {
    TraceResponseBlock("OnRspQryExchangeMarginRate", pExchangeMarginRate, pRspInfo, nRequestID, bIsLast);
}

void CTraderSpi::OnRspQryExchangeMarginRateAdjust(CThostFtdcExchangeMarginRateAdjustField* pExchangeMarginRateAdjust,
                                                  CThostFtdcRspInfoField* pRspInfo, int nRequestID, bool bIsLast) {
    TraceResponseBlock("OnRspQryExchangeMarginRateAdjust", pExchangeMarginRateAdjust, pRspInfo, nRequestID, bIsLast);
}

void CTraderSpi::OnRspQryExchangeRate(CThostFtdcExchangeRateField* pExchangeRate, CThostFtdcRspInfoField* pRspInfo,
                                      int nRequestID, bool bIsLast) {
    TraceResponseBlock("OnRspQryExchangeRate", pExchangeRate, pRspInfo, nRequestID, bIsLast);
}

void CTraderSpi::OnRspQrySecAgentACIDMap(CThostFtdcSecAgentACIDMapField* pSecAgentACIDMap,
                                         CThostFtdcRspInfoField* pRspInfo, int nRequestID, bool bIsLast) {
    TraceResponseBlock("OnRspQrySecAgentACIDMap", pSecAgentACIDMap, pRspInfo, nRequestID, bIsLast);
}

void CTraderSpi::OnRspQryProductExchRate(CThostFtdcProductExchRateField* pProductExchRate,
                                         CThostFtdcRspInfoField* pRspInfo, int nRequestID, bool bIsLast) {
    TraceResponseBlock("OnRspQryProductExchRate", pProductExchRate, pRspInfo, nRequestID, bIsLast);
}

void CTraderSpi::OnRspQryProductGroup(CThostFtdcProductGroupField* pProductGroup, CThostFtdcRspInfoField* pRspInfo,
                                      int nRequestID, bool bIsLast) {
    TraceResponseBlock("OnRspQryProductGroup", pProductGroup, pRspInfo, nRequestID, bIsLast);
}

void CTraderSpi::OnRspQryMMInstrumentCommissionRate(
    CThostFtdcMMInstrumentCommissionRateField* pMMInstrumentCommissionRate, CThostFtdcRspInfoField* pRspInfo,
    int nRequestID, bool bIsLast) {
    TraceResponseBlock("OnRspQryMMInstrumentCommissionRate", pMMInstrumentCommissionRate, pRspInfo, nRequestID,
                       bIsLast);
}

void CTraderSpi::OnRspQryMMOptionInstrCommRate(CThostFtdcMMOptionInstrCommRateField* pMMOptionInstrCommRate,
                                               CThostFtdcRspInfoField* pRspInfo, int nRequestID, bool bIsLast) {
    TraceResponseBlock("OnRspQryMMOptionInstrCommRate", pMMOptionInstrCommRate, pRspInfo, nRequestID, bIsLast);
}

void CTraderSpi::OnRspQryInstrumentOrderCommRate(CThostFtdcInstrumentOrderCommRateField* pInstrumentOrderCommRate,
                                                 CThostFtdcRspInfoField* pRspInfo, int nRequestID, bool bIsLast) {
    TraceResponseBlock("OnRspQryInstrumentOrderCommRate", pInstrumentOrderCommRate, pRspInfo, nRequestID, bIsLast);
}

void CTraderSpi::OnRspQrySecAgentTradingAccount(CThostFtdcTradingAccountField* pTradingAccount,
                                                CThostFtdcRspInfoField* pRspInfo, int nRequestID, bool bIsLast) {
    TraceResponseBlock("OnRspQrySecAgentTradingAccount", pTradingAccount, pRspInfo, nRequestID, bIsLast);
}

void CTraderSpi::OnRspQrySecAgentCheckMode(CThostFtdcSecAgentCheckModeField* pSecAgentCheckMode,
                                           CThostFtdcRspInfoField* pRspInfo, int nRequestID, bool bIsLast) {
    TraceResponseBlock("OnRspQrySecAgentCheckMode", pSecAgentCheckMode, pRspInfo, nRequestID, bIsLast);
}

void CTraderSpi::OnRspQrySecAgentTradeInfo(CThostFtdcSecAgentTradeInfoField* pSecAgentTradeInfo,
                                           CThostFtdcRspInfoField* pRspInfo, int nRequestID, bool bIsLast) {
    TraceResponseBlock("OnRspQrySecAgentTradeInfo", pSecAgentTradeInfo, pRspInfo, nRequestID, bIsLast);
}

void CTraderSpi::OnRspQryOptionInstrTradeCost(CThostFtdcOptionInstrTradeCostField* pOptionInstrTradeCost,
                                              CThostFtdcRspInfoField* pRspInfo, int nRequestID, bool bIsLast) {
    TraceOpen("OnRspQryOptionInstrTradeCost");
    if (pOptionInstrTradeCost != nullptr) {
        Manager().StoreOptionTradeCost(pOptionInstrTradeCost);
    }
    TraceFields(pOptionInstrTradeCost);
    if (bIsLast) {
        Manager().MarkQueryDone(CTP_QUERY_OPTION_TRADE_COST);
    }
    TraceRspInfo(pRspInfo);
    TraceResponseEnd("OnRspQryOptionInstrTradeCost", nRequestID, bIsLast);
}

void CTraderSpi::OnRspQryOptionInstrCommRate(CThostFtdcOptionInstrCommRateField* pOptionInstrCommRate,
                                             CThostFtdcRspInfoField* pRspInfo, int nRequestID, bool bIsLast) {
    TraceResponseBlock("OnRspQryOptionInstrCommRate", pOptionInstrCommRate, pRspInfo, nRequestID, bIsLast);
}

void CTraderSpi::OnRspQryExecOrder(CThostFtdcExecOrderField* pExecOrder, CThostFtdcRspInfoField* pRspInfo,
                                   int nRequestID, bool bIsLast) {
    TraceResponseBlock("OnRspQryExecOrder", pExecOrder, pRspInfo, nRequestID, bIsLast);
}

void CTraderSpi::OnRspQryForQuote(CThostFtdcForQuoteField* pForQuote, CThostFtdcRspInfoField* pRspInfo, int nRequestID,
                                  bool bIsLast) {
    TraceResponseBlock("OnRspQryForQuote", pForQuote, pRspInfo, nRequestID, bIsLast);
}

void CTraderSpi::OnRspQryQuote(CThostFtdcQuoteField* pQuote, CThostFtdcRspInfoField* pRspInfo, int nRequestID,
                               bool bIsLast) {
    TraceResponseBlock("OnRspQryQuote", pQuote, pRspInfo, nRequestID, bIsLast);
}

void CTraderSpi::OnRspQryOptionSelfClose(CThostFtdcOptionSelfCloseField* pOptionSelfClose,
                                         CThostFtdcRspInfoField* pRspInfo, int nRequestID, bool bIsLast) {
    TraceResponseBlock("OnRspQryOptionSelfClose", pOptionSelfClose, pRspInfo, nRequestID, bIsLast);
}

void CTraderSpi::OnRspQryInvestUnit(CThostFtdcInvestUnitField* pInvestUnit, CThostFtdcRspInfoField* pRspInfo,
                                    int nRequestID, bool bIsLast) {
    TraceResponseBlock("OnRspQryInvestUnit", pInvestUnit, pRspInfo, nRequestID, bIsLast);
}

void CTraderSpi::OnRspQryCombInstrumentGuard(CThostFtdcCombInstrumentGuardField* pCombInstrumentGuard,
                                             CThostFtdcRspInfoField* pRspInfo, int nRequestID, bool bIsLast) {
    TraceResponseBlock("OnRspQryCombInstrumentGuard", pCombInstrumentGuard, pRspInfo, nRequestID, bIsLast);
}

void CTraderSpi::OnRspQryCombAction(CThostFtdcCombActionField* pCombAction, CThostFtdcRspInfoField* pRspInfo,
                                    int nRequestID, bool bIsLast) {
    TraceResponseBlock("OnRspQryCombAction", pCombAction, pRspInfo, nRequestID, bIsLast);
}

void CTraderSpi::OnRspQryTransferSerial(CThostFtdcTransferSerialField* pTransferSerial,
                                        CThostFtdcRspInfoField* pRspInfo, int nRequestID, bool bIsLast) {
    TraceOpen("OnRspQryTransferSerial");
    TraceFields(pTransferSerial);
    Manager().StoreTransferSerials(pTransferSerial, bIsLast);
    TraceRspInfo(pRspInfo);
    TraceResponseEnd("OnRspQryTransferSerial", nRequestID, bIsLast);
}

void CTraderSpi::OnRspQryAccountregister(CThostFtdcAccountregisterField* pAccountregister,
                                         CThostFtdcRspInfoField* pRspInfo, int nRequestID, bool bIsLast) {
    TraceOpen("OnRspQryAccountregister");
    TraceFields(pAccountregister);
    Manager().StoreAccountRegisters(pAccountregister, bIsLast);
    TraceRspInfo(pRspInfo);
    TraceResponseEnd("OnRspQryAccountregister", nRequestID, bIsLast);
}

void CTraderSpi::OnRspError(CThostFtdcRspInfoField* pRspInfo, int nRequestID, bool bIsLast) {
    TraceResponseBlock("OnRspError", pRspInfo, nRequestID, bIsLast);
}

void CTraderSpi::OnRtnOrder(CThostFtdcOrderField* pOrder) {
    TraceRecordBlock("OnRtnOrder", pOrder);
}

void CTraderSpi::OnRtnTrade(CThostFtdcTradeField* pTrade) {
    TraceOpen("OnRtnTrade");
    if (pTrade != nullptr) {
        // The notice goes out before the lines are written, so the terminal hears of the fill as early as possible.
        Manager().BuildTradeNotice(pTrade);
    }
    TraceFields(pTrade);
    TraceClose("OnRtnTrade");
}

void CTraderSpi::OnErrRtnOrderInsert(CThostFtdcInputOrderField* pInputOrder, CThostFtdcRspInfoField* pRspInfo) {
    TraceOpen("OnErrRtnOrderInsert");
    TraceFields(pInputOrder);
    TraceRspInfo(pRspInfo);
    if (pRspInfo != nullptr) {
        Manager().PostTradeError(pRspInfo->ErrorID, FieldText(pRspInfo->ErrorMsg));
    }
    TraceClose("OnErrRtnOrderInsert");
}

void CTraderSpi::OnErrRtnOrderAction(CThostFtdcOrderActionField* pOrderAction, CThostFtdcRspInfoField* pRspInfo) {
    TraceOpen("OnErrRtnOrderAction");
    TraceFields(pOrderAction);
    TraceRspInfo(pRspInfo);
    if (pRspInfo != nullptr) {
        Manager().PostTradeError(pRspInfo->ErrorID, FieldText(pRspInfo->ErrorMsg));
    }
    TraceClose("OnErrRtnOrderAction");
}

void CTraderSpi::OnRtnInstrumentStatus(CThostFtdcInstrumentStatusField* pInstrumentStatus) {
    TraceRecordBlock("OnRtnInstrumentStatus", pInstrumentStatus);
}

void CTraderSpi::OnRtnBulletin(CThostFtdcBulletinField* pBulletin) {
    TraceRecordBlock("OnRtnBulletin", pBulletin);
}

void CTraderSpi::OnRtnTradingNotice(CThostFtdcTradingNoticeInfoField* pTradingNoticeInfo) {
    TraceRecordBlock("OnRtnTradingNotice", pTradingNoticeInfo);
}

void CTraderSpi::OnRtnErrorConditionalOrder(CThostFtdcErrorConditionalOrderField* pErrorConditionalOrder) {
    TraceRecordBlock("OnRtnErrorConditionalOrder", pErrorConditionalOrder);
}

void CTraderSpi::OnRtnExecOrder(CThostFtdcExecOrderField* pExecOrder) {
    TraceRecordBlock("OnRtnExecOrder", pExecOrder);
}

void CTraderSpi::OnErrRtnExecOrderInsert(CThostFtdcInputExecOrderField* pInputExecOrder,
                                         CThostFtdcRspInfoField* pRspInfo) {
    TraceErrorReturnBlock("OnErrRtnExecOrderInsert", pInputExecOrder, pRspInfo);
}

void CTraderSpi::OnErrRtnExecOrderAction(CThostFtdcExecOrderActionField* pExecOrderAction,
                                         CThostFtdcRspInfoField* pRspInfo) {
    TraceErrorReturnBlock("OnErrRtnExecOrderAction", pExecOrderAction, pRspInfo);
}

void CTraderSpi::OnErrRtnForQuoteInsert(CThostFtdcInputForQuoteField* pInputForQuote,
                                        CThostFtdcRspInfoField* pRspInfo) {
    TraceErrorReturnBlock("OnErrRtnForQuoteInsert", pInputForQuote, pRspInfo);
}

void CTraderSpi::OnRtnQuote(CThostFtdcQuoteField* pQuote) {
    TraceRecordBlock("OnRtnQuote", pQuote);
}

void CTraderSpi::OnErrRtnQuoteInsert(CThostFtdcInputQuoteField* pInputQuote, CThostFtdcRspInfoField* pRspInfo) {
    TraceErrorReturnBlock("OnErrRtnQuoteInsert", pInputQuote, pRspInfo);
}

void CTraderSpi::OnErrRtnQuoteAction(CThostFtdcQuoteActionField* pQuoteAction, CThostFtdcRspInfoField* pRspInfo) {
    TraceErrorReturnBlock("OnErrRtnQuoteAction", pQuoteAction, pRspInfo);
}

void CTraderSpi::OnRtnForQuoteRsp(CThostFtdcForQuoteRspField* pForQuoteRsp) {
    TraceRecordBlock("OnRtnForQuoteRsp", pForQuoteRsp);
}

void CTraderSpi::OnRtnCFMMCTradingAccountToken(CThostFtdcCFMMCTradingAccountTokenField* pCFMMCTradingAccountToken) {
    TraceRecordBlock("OnRtnCFMMCTradingAccountToken", pCFMMCTradingAccountToken);
}

void CTraderSpi::OnErrRtnBatchOrderAction(CThostFtdcBatchOrderActionField* pBatchOrderAction,
                                          CThostFtdcRspInfoField* pRspInfo) {
    TraceErrorReturnBlock("OnErrRtnBatchOrderAction", pBatchOrderAction, pRspInfo);
}

void CTraderSpi::OnRtnOptionSelfClose(CThostFtdcOptionSelfCloseField* pOptionSelfClose) {
    TraceRecordBlock("OnRtnOptionSelfClose", pOptionSelfClose);
}

void CTraderSpi::OnErrRtnOptionSelfCloseInsert(CThostFtdcInputOptionSelfCloseField* pInputOptionSelfClose,
                                               CThostFtdcRspInfoField* pRspInfo) {
    TraceErrorReturnBlock("OnErrRtnOptionSelfCloseInsert", pInputOptionSelfClose, pRspInfo);
}

void CTraderSpi::OnErrRtnOptionSelfCloseAction(CThostFtdcOptionSelfCloseActionField* pOptionSelfCloseAction,
                                               CThostFtdcRspInfoField* pRspInfo) {
    TraceErrorReturnBlock("OnErrRtnOptionSelfCloseAction", pOptionSelfCloseAction, pRspInfo);
}

void CTraderSpi::OnRtnCombAction(CThostFtdcCombActionField* pCombAction) {
    TraceRecordBlock("OnRtnCombAction", pCombAction);
}

void CTraderSpi::OnErrRtnCombActionInsert(CThostFtdcInputCombActionField* pInputCombAction,
                                          CThostFtdcRspInfoField* pRspInfo) {
    TraceErrorReturnBlock("OnErrRtnCombActionInsert", pInputCombAction, pRspInfo);
}

void CTraderSpi::OnRspQryContractBank(CThostFtdcContractBankField* pContractBank, CThostFtdcRspInfoField* pRspInfo,
                                      int nRequestID, bool bIsLast) {
    TraceResponseBlock("OnRspQryContractBank", pContractBank, pRspInfo, nRequestID, bIsLast);
}

void CTraderSpi::OnRspQryParkedOrder(CThostFtdcParkedOrderField* pParkedOrder, CThostFtdcRspInfoField* pRspInfo,
                                     int nRequestID, bool bIsLast) {
    TraceResponseBlock("OnRspQryParkedOrder", pParkedOrder, pRspInfo, nRequestID, bIsLast);
}

void CTraderSpi::OnRspQryParkedOrderAction(CThostFtdcParkedOrderActionField* pParkedOrderAction,
                                           CThostFtdcRspInfoField* pRspInfo, int nRequestID, bool bIsLast) {
    TraceResponseBlock("OnRspQryParkedOrderAction", pParkedOrderAction, pRspInfo, nRequestID, bIsLast);
}

void CTraderSpi::OnRspQryTradingNotice(CThostFtdcTradingNoticeField* pTradingNotice, CThostFtdcRspInfoField* pRspInfo,
                                       int nRequestID, bool bIsLast) {
    TraceResponseBlock("OnRspQryTradingNotice", pTradingNotice, pRspInfo, nRequestID, bIsLast);
}

void CTraderSpi::OnRspQryBrokerTradingParams(CThostFtdcBrokerTradingParamsField* pBrokerTradingParams,
                                             CThostFtdcRspInfoField* pRspInfo, int nRequestID, bool bIsLast) {
    TraceResponseBlock("OnRspQryBrokerTradingParams", pBrokerTradingParams, pRspInfo, nRequestID, bIsLast);
}

void CTraderSpi::OnRspQryBrokerTradingAlgos(CThostFtdcBrokerTradingAlgosField* pBrokerTradingAlgos,
                                            CThostFtdcRspInfoField* pRspInfo, int nRequestID, bool bIsLast) {
    TraceResponseBlock("OnRspQryBrokerTradingAlgos", pBrokerTradingAlgos, pRspInfo, nRequestID, bIsLast);
}

void CTraderSpi::OnRspQueryCFMMCTradingAccountToken(
    CThostFtdcQueryCFMMCTradingAccountTokenField* pQueryCFMMCTradingAccountToken, CThostFtdcRspInfoField* pRspInfo,
    int nRequestID, bool bIsLast) {
    TraceResponseBlock("OnRspQueryCFMMCTradingAccountToken", pQueryCFMMCTradingAccountToken, pRspInfo, nRequestID,
                       bIsLast);
}

void CTraderSpi::OnRtnFromBankToFutureByBank(CThostFtdcRspTransferField* pRspTransfer) {
    TraceRecordBlock("OnRtnFromBankToFutureByBank", pRspTransfer);
}

void CTraderSpi::OnRtnFromFutureToBankByBank(CThostFtdcRspTransferField* pRspTransfer) {
    TraceRecordBlock("OnRtnFromFutureToBankByBank", pRspTransfer);
}

void CTraderSpi::OnRtnRepealFromBankToFutureByBank(CThostFtdcRspRepealField* pRspRepeal) {
    TraceRecordBlock("OnRtnRepealFromBankToFutureByBank", pRspRepeal);
}

void CTraderSpi::OnRtnRepealFromFutureToBankByBank(CThostFtdcRspRepealField* pRspRepeal) {
    TraceRecordBlock("OnRtnRepealFromFutureToBankByBank", pRspRepeal);
}

void CTraderSpi::OnRtnFromBankToFutureByFuture(CThostFtdcRspTransferField* pRspTransfer) {
    TraceOpen("OnRtnFromBankToFutureByFuture");
    if (pRspTransfer != nullptr) {
        TraceFields(pRspTransfer);
        HandOnTransferResult(CTP_RSP_BANK_TO_FUTURE, *pRspTransfer);
    }
    TraceClose("OnRtnFromBankToFutureByFuture");
}

void CTraderSpi::OnRtnFromFutureToBankByFuture(CThostFtdcRspTransferField* pRspTransfer) {
    TraceOpen("OnRtnFromFutureToBankByFuture");
    if (pRspTransfer != nullptr) {
        TraceFields(pRspTransfer);
        HandOnTransferResult(CTP_RSP_FUTURE_TO_BANK, *pRspTransfer);
    }
    TraceClose("OnRtnFromFutureToBankByFuture");
}

void CTraderSpi::OnRtnRepealFromBankToFutureByFutureManual(CThostFtdcRspRepealField* pRspRepeal) {
    TraceRecordBlock("OnRtnRepealFromBankToFutureByFutureManual", pRspRepeal);
}

void CTraderSpi::OnRtnRepealFromFutureToBankByFutureManual(CThostFtdcRspRepealField* pRspRepeal) {
    TraceRecordBlock("OnRtnRepealFromFutureToBankByFutureManual", pRspRepeal);
}

void CTraderSpi::OnRtnQueryBankBalanceByFuture(CThostFtdcNotifyQueryAccountField* pNotifyQueryAccount) {
    TraceOpen("OnRtnQueryBankBalanceByFuture");
    if (pNotifyQueryAccount != nullptr) {
        Manager().StoreBankBalanceNotice(pNotifyQueryAccount);
        Manager().MarkQueryDone(CTP_QUERY_BANK_BALANCE);
    }
    TraceFields(pNotifyQueryAccount);
    TraceClose("OnRtnQueryBankBalanceByFuture");
}

void CTraderSpi::OnErrRtnBankToFutureByFuture(CThostFtdcReqTransferField* pReqTransfer,
                                              CThostFtdcRspInfoField* pRspInfo) {
    // The response to the request has told the transfer window already; the error return goes to every session of
    // the investor.
    TraceErrorReturnBlock("OnErrRtnBankToFutureByFuture", pReqTransfer, pRspInfo);
}

void CTraderSpi::OnErrRtnFutureToBankByFuture(CThostFtdcReqTransferField* pReqTransfer,
                                              CThostFtdcRspInfoField* pRspInfo) {
    TraceErrorReturnBlock("OnErrRtnFutureToBankByFuture", pReqTransfer, pRspInfo);
}

void CTraderSpi::OnErrRtnRepealBankToFutureByFutureManual(CThostFtdcReqRepealField* pReqRepeal,
                                                          CThostFtdcRspInfoField* pRspInfo) {
    TraceErrorReturnBlock("OnErrRtnRepealBankToFutureByFutureManual", pReqRepeal, pRspInfo);
}

void CTraderSpi::OnErrRtnRepealFutureToBankByFutureManual(CThostFtdcReqRepealField* pReqRepeal,
                                                          CThostFtdcRspInfoField* pRspInfo) {
    TraceErrorReturnBlock("OnErrRtnRepealFutureToBankByFutureManual", pReqRepeal, pRspInfo);
}

void CTraderSpi::OnErrRtnQueryBankBalanceByFuture(CThostFtdcReqQueryAccountField* pReqQueryAccount,
                                                  CThostFtdcRspInfoField* pRspInfo) {
    TraceErrorReturnBlock("OnErrRtnQueryBankBalanceByFuture", pReqQueryAccount, pRspInfo);
}

void CTraderSpi::OnRtnRepealFromBankToFutureByFuture(CThostFtdcRspRepealField* pRspRepeal) {
    TraceRecordBlock("OnRtnRepealFromBankToFutureByFuture", pRspRepeal);
}

void CTraderSpi::OnRtnRepealFromFutureToBankByFuture(CThostFtdcRspRepealField* pRspRepeal) {
    TraceRecordBlock("OnRtnRepealFromFutureToBankByFuture", pRspRepeal);
}

void CTraderSpi::OnRspFromBankToFutureByFuture(CThostFtdcReqTransferField* pReqTransfer,
                                               CThostFtdcRspInfoField* pRspInfo, int nRequestID, bool bIsLast) {
    TraceOpen("OnRspFromBankToFutureByFuture");
    TraceFields(pReqTransfer);
    TraceRspInfo(pRspInfo);
    HandOnTransferRefusal(CTP_RSP_BANK_TO_FUTURE, pRspInfo);
    TraceResponseEnd("OnRspFromBankToFutureByFuture", nRequestID, bIsLast);
}

void CTraderSpi::OnRspFromFutureToBankByFuture(CThostFtdcReqTransferField* pReqTransfer,
                                               CThostFtdcRspInfoField* pRspInfo, int nRequestID, bool bIsLast) {
    TraceOpen("OnRspFromFutureToBankByFuture");
    TraceFields(pReqTransfer);
    TraceRspInfo(pRspInfo);
    HandOnTransferRefusal(CTP_RSP_FUTURE_TO_BANK, pRspInfo);
    TraceResponseEnd("OnRspFromFutureToBankByFuture", nRequestID, bIsLast);
}

void CTraderSpi::OnRspQueryBankAccountMoneyByFuture(CThostFtdcReqQueryAccountField* pReqQueryAccount,
                                                    CThostFtdcRspInfoField* pRspInfo, int nRequestID, bool bIsLast) {
    TraceOpen("OnRspQueryBankAccountMoneyByFuture");
    TraceFields(pReqQueryAccount);
    if (IsError(pRspInfo)) {
        Manager().StoreBankBalanceRefusal(pReqQueryAccount, *pRspInfo);
    }
    if (bIsLast) {
        Manager().MarkQueryDone(CTP_QUERY_BANK_BALANCE);
    }
    TraceRspInfo(pRspInfo);
    TraceResponseEnd("OnRspQueryBankAccountMoneyByFuture", nRequestID, bIsLast);
}

void CTraderSpi::OnRtnOpenAccountByBank(CThostFtdcOpenAccountField* pOpenAccount) {
    TraceRecordBlock("OnRtnOpenAccountByBank", pOpenAccount);
}

void CTraderSpi::OnRtnCancelAccountByBank(CThostFtdcCancelAccountField* pCancelAccount) {
    TraceRecordBlock("OnRtnCancelAccountByBank", pCancelAccount);
}

void CTraderSpi::OnRtnChangeAccountByBank(CThostFtdcChangeAccountField* pChangeAccount) {
    TraceRecordBlock("OnRtnChangeAccountByBank", pChangeAccount);
}

void CTraderSpi::OnRspQryClassifiedInstrument(CThostFtdcInstrumentField* pInstrument, CThostFtdcRspInfoField* pRspInfo,
                                              int nRequestID, bool bIsLast) {
    TraceResponseBlock("OnRspQryClassifiedInstrument", pInstrument, pRspInfo, nRequestID, bIsLast);
}

void CTraderSpi::OnRspQryCombPromotionParam(CThostFtdcCombPromotionParamField* pCombPromotionParam,
                                            CThostFtdcRspInfoField* pRspInfo, int nRequestID, bool bIsLast) {
    TraceResponseBlock("OnRspQryCombPromotionParam", pCombPromotionParam, pRspInfo, nRequestID, bIsLast);
}

void CTraderSpi::OnRspQryRiskSettleInvstPosition(CThostFtdcRiskSettleInvstPositionField* pRiskSettleInvstPosition,
                                                 CThostFtdcRspInfoField* pRspInfo, int nRequestID, bool bIsLast) {
    TraceResponseBlock("OnRspQryRiskSettleInvstPosition", pRiskSettleInvstPosition, pRspInfo, nRequestID, bIsLast);
}

void CTraderSpi::OnRspQryRiskSettleProductStatus(CThostFtdcRiskSettleProductStatusField* pRiskSettleProductStatus,
                                                 CThostFtdcRspInfoField* pRspInfo, int nRequestID, bool bIsLast) {
    TraceResponseBlock("OnRspQryRiskSettleProductStatus", pRiskSettleProductStatus, pRspInfo, nRequestID, bIsLast);
}
