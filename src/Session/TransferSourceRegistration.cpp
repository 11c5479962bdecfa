/*
 * Fills a FUTURES::TransferSource with four callbacks and gives it to the futures service. Each
 * callback captures nothing and calls CCtpTradeDataMgr::GetInstance() when it runs, so no manager
 * pointer is kept, and it returns what the manager's getter returns.
 */
#include "TransferSourceRegistration.h"

#include "CCtpTradeDataMgr.h"
#include "FuturesInterface.h"

void RegisterTransferSource() {
    FUTURES::TransferSource source;
    source.banks = [](std::vector<CThostFtdcTransferBankField>& out) {
        return CCtpTradeDataMgr::GetInstance()->GetTransferBanks(out);
    };
    source.registrations = [](std::vector<CThostFtdcAccountregisterField>& out) {
        return CCtpTradeDataMgr::GetInstance()->GetAccountRegisters(out);
    };
    source.serials = [](std::vector<CThostFtdcTransferSerialField>& out) {
        return CCtpTradeDataMgr::GetInstance()->GetTransferSerials(out);
    };
    source.account = [](CThostFtdcTradingAccountField& out) {
        return CCtpTradeDataMgr::GetInstance()->GetTradingAccount(out);
    };
    FUTURES::FuturesInterface::GetInstance()->SetTransferSource(std::move(source));
}
