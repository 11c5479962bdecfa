#include "CTradeAnswerSink.h"

#include "CCtpTradeDataMgr.h"
#include "CtpFieldText.h"
#include "TradeMessages.h"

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

void HandOnTransferResult(int dataId, const CThostFtdcRspTransferField* pTransfer) {
    if (pTransfer != nullptr) {
        HandOnTransferOutcome(dataId, pTransfer->ErrorID, FieldText(pTransfer->ErrorMsg));
    }
}

// The front's refusal of a transfer request comes as the response and as an error return; the response, which
// only the requesting session gets, is the one the transfer window shows. An accepted request brings its result
// with the transfer return.
void HandOnTransferRefusal(int dataId, const CThostFtdcRspInfoField* pRspInfo) {
    if (IsError(pRspInfo)) {
        HandOnTransferOutcome(dataId, pRspInfo->ErrorID, FieldText(pRspInfo->ErrorMsg));
    }
}

} // namespace

CTradeAnswerSink& CTradeAnswerSink::Instance() {
    static CTradeAnswerSink s_sink;
    return s_sink;
}

void CTradeAnswerSink::PasswordUpdateAnswered(const CThostFtdcRspInfoField* pRspInfo) {
    if (pRspInfo != nullptr) {
        Manager().SetPasswordUpdateResult(pRspInfo->ErrorID, FieldText(pRspInfo->ErrorMsg));
    }
}

void CTradeAnswerSink::MaxOrderVolumeAnswered(const CThostFtdcQryMaxOrderVolumeField* pAnswer,
                                              const CThostFtdcRspInfoField* pRspInfo) {
    if (pAnswer != nullptr) {
        Manager().StoreMaxOrderVolume(FieldText(pAnswer->InstrumentID), pAnswer->MaxVolume, pRspInfo);
    }
}

void CTradeAnswerSink::SettlementConfirmAnswered(const CThostFtdcSettlementInfoConfirmField* pConfirm,
                                                 const CThostFtdcRspInfoField* pRspInfo) {
    // Only a confirmation the front took makes the session ready; a refused one tells the user why.
    if (IsError(pRspInfo)) {
        Manager().PostLoginError(pRspInfo->ErrorID, FieldText(pRspInfo->ErrorMsg));
    } else if (pConfirm != nullptr) {
        Manager().OnSettlementConfirmed();
    }
}

void CTradeAnswerSink::OrdersAnswered(const CThostFtdcOrderField* pOrder, bool bIsLast) {
    Manager().StoreOrders(pOrder, bIsLast);
}

void CTradeAnswerSink::TradesAnswered(const CThostFtdcTradeField* pTrade, bool bIsLast) {
    Manager().StoreTrades(pTrade, bIsLast);
}

void CTradeAnswerSink::PositionsAnswered(const CThostFtdcInvestorPositionField* pPosition, bool bIsLast) {
    Manager().StorePositions(pPosition, bIsLast);
}

void CTradeAnswerSink::TradingAccountAnswered(const CThostFtdcTradingAccountField* pAccount) {
    Manager().StoreTradingAccount(pAccount);
}

void CTradeAnswerSink::InvestorAnswered(const CThostFtdcInvestorField* pInvestor, bool bIsLast) {
    Manager().StoreInvestor(pInvestor, bIsLast);
}

void CTradeAnswerSink::MarginRateAnswered(const CThostFtdcInstrumentMarginRateField* pRate) {
    Manager().MarkQueryDone(CTP_QUERY_MARGIN_RATE);
    if (pRate != nullptr) {
        Manager().StoreMarginRate(FieldText(pRate->InstrumentID), pRate);
    }
}

void CTradeAnswerSink::InstrumentAnswered(const CThostFtdcInstrumentField* pInstrument, bool bIsLast) {
    // The last call completes the table also when it carries no record.
    if (pInstrument != nullptr || bIsLast) {
        Manager().InstrumentsComplete(pInstrument, bIsLast);
    }
}

void CTradeAnswerSink::SettlementTextAnswered(const CThostFtdcSettlementInfoField* pPiece, bool bIsLast) {
    if (pPiece != nullptr) {
        Manager().AppendSettlementText(FieldText(pPiece->Content), bIsLast);
    } else if (bIsLast) {
        Manager().AppendSettlementText({}, true);
    }
}

void CTradeAnswerSink::TransferBanksAnswered(const CThostFtdcTransferBankField* pBank, bool bIsLast) {
    Manager().StoreTransferBanks(pBank, bIsLast);
}

std::string CTradeAnswerSink::TradingDay() {
    return Manager().GetTradingDay();
}

void CTradeAnswerSink::SettlementConfirmQueried(const CThostFtdcSettlementInfoConfirmField* pConfirm,
                                                const CThostFtdcRspInfoField* pRspInfo, const std::string& tradingDay) {
    // A confirmation of an earlier day leaves today's statement unconfirmed.
    const bool confirmed = !IsError(pRspInfo) && pConfirm != nullptr && pConfirm->ConfirmDate[0] != '\0' &&
                           !tradingDay.empty() && FieldText(pConfirm->ConfirmDate) == tradingDay;
    CCtpTradeDataMgr& manager = Manager();
    manager.MarkQueryDone(CTP_QUERY_SETTLEMENT_CONFIRM);
    manager.SetConfirmQueried(true);
    if (confirmed) {
        manager.SetSettlementConfirmed(true);
    } else {
        manager.EnqueueQuery(CTP_QUERY_SETTLEMENT_INFO, {});
        manager.SetSettlementConfirmed(false);
    }
}

void CTradeAnswerSink::OptionTradeCostAnswered(const CThostFtdcOptionInstrTradeCostField* pCost, bool bIsLast) {
    if (pCost != nullptr) {
        Manager().StoreOptionTradeCost(pCost);
    }
    if (bIsLast) {
        Manager().MarkQueryDone(CTP_QUERY_OPTION_TRADE_COST);
    }
}

void CTradeAnswerSink::TransferSerialsAnswered(const CThostFtdcTransferSerialField* pSerial, bool bIsLast) {
    Manager().StoreTransferSerials(pSerial, bIsLast);
}

void CTradeAnswerSink::AccountRegistersAnswered(const CThostFtdcAccountregisterField* pRegister, bool bIsLast) {
    Manager().StoreAccountRegisters(pRegister, bIsLast);
}

void CTradeAnswerSink::TradeReturned(const CThostFtdcTradeField* pTrade) {
    if (pTrade != nullptr) {
        Manager().BuildTradeNotice(pTrade);
    }
}

void CTradeAnswerSink::OrderRefused(const CThostFtdcRspInfoField* pRspInfo) {
    if (pRspInfo != nullptr) {
        Manager().PostTradeError(pRspInfo->ErrorID, FieldText(pRspInfo->ErrorMsg));
    }
}

void CTradeAnswerSink::BankToFutureDone(const CThostFtdcRspTransferField* pTransfer) {
    HandOnTransferResult(CTP_RSP_BANK_TO_FUTURE, pTransfer);
}

void CTradeAnswerSink::FutureToBankDone(const CThostFtdcRspTransferField* pTransfer) {
    HandOnTransferResult(CTP_RSP_FUTURE_TO_BANK, pTransfer);
}

void CTradeAnswerSink::BankToFutureAnswered(const CThostFtdcRspInfoField* pRspInfo) {
    HandOnTransferRefusal(CTP_RSP_BANK_TO_FUTURE, pRspInfo);
}

void CTradeAnswerSink::FutureToBankAnswered(const CThostFtdcRspInfoField* pRspInfo) {
    HandOnTransferRefusal(CTP_RSP_FUTURE_TO_BANK, pRspInfo);
}

void CTradeAnswerSink::BankBalanceNoticed(const CThostFtdcNotifyQueryAccountField* pNotice) {
    if (pNotice != nullptr) {
        Manager().StoreBankBalanceNotice(pNotice);
        Manager().MarkQueryDone(CTP_QUERY_BANK_BALANCE);
    }
}

void CTradeAnswerSink::BankBalanceAnswered(const CThostFtdcReqQueryAccountField* pQuery,
                                           const CThostFtdcRspInfoField* pRspInfo, bool bIsLast) {
    if (IsError(pRspInfo)) {
        Manager().StoreBankBalanceRefusal(pQuery, *pRspInfo);
    }
    if (bIsLast) {
        Manager().MarkQueryDone(CTP_QUERY_BANK_BALANCE);
    }
}
