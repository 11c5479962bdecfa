#include "WorkingOrderCancel.h"

#include "CCtpTradeDataMgr.h"
#include "DlgMessageBox.h"
#include "TextHelpers.h"

namespace {

bool Ask(HWND owner, const CString& question) {
    return DlgMessageBox(owner, question, L"提示", 1, 0, L"", 70, false) == 1;
}

} // namespace

namespace WorkingOrderCancel {

bool ConfirmAndCancel(HWND owner, const CThostFtdcOrderField& order) {
    CString question;
    question.Format(L"是否确认撤销合约为[%s]的报单?\r\n", static_cast<LPCWSTR>(GbkToWide(order.InstrumentID)));
    if (!Ask(owner, question)) {
        return false;
    }
    CCtpTradeDataMgr::GetInstance()->CancelOrderRecord(order);
    return true;
}

bool ConfirmAndCancelAll(HWND owner, const std::vector<CThostFtdcOrderField>& orders) {
    if (orders.empty()) {
        return false;
    }
    CString question;
    question.Format(L"您确定要撤销该%d笔委托吗?", static_cast<int>(orders.size()));
    if (!Ask(owner, question)) {
        return false;
    }
    CCtpTradeDataMgr* manager = CCtpTradeDataMgr::GetInstance();
    for (const CThostFtdcOrderField& order : orders) {
        manager->CancelOrderRecord(order);
    }
    return true;
}

} // namespace WorkingOrderCancel
