/*
 * Asks the user and passes confirmed cancels to the trade data manager, and shows the popup menu
 * that offers them. Both confirm functions note the login before the question opens and check it
 * again after the answer, so a confirmation counts only for the account it was given under. The
 * menu cancels nothing itself: it hands the picked text to the caller's callback.
 */
#include "WorkingOrderCancel.h"

#include "CCtpTradeDataMgr.h"
#include "CGlobalEnv.h"
#include "CTradeLog.h"
#include "IDuidlgFactory.h"
#include "LoggedInAccount.h"
#include "ScopedPackager.h"
#include "TerminalDialogs.h"
#include "TextHelpers.h"
#include "tagMenuQuoteListParam.h"

namespace WorkingOrderCancel {

const wchar_t kAccountChanged[] = L"交易账号已变更，该撤单未发送，请重新撤单";

bool ConfirmAndCancel(HWND owner, const CThostFtdcOrderField& order) {
    CString question;
    question.Format(L"是否确认撤销合约为[%s]的报单?\r\n", static_cast<LPCWSTR>(GbkToWide(order.InstrumentID)));
    // Must be taken before the box opens; created after it, an account change made meanwhile would
    // go unnoticed. CanSend is asked only once the user has agreed.
    const LoggedInAccount account;
    if (!PromptBox(owner, question, PromptButtons::OkCancel) || !account.CanSend(owner, kAccountChanged)) {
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
    const LoggedInAccount account;
    if (!PromptBox(owner, question, PromptButtons::OkCancel) || !account.CanSend(owner, kAccountChanged)) {
        return false;
    }
    CCtpTradeDataMgr* manager = CCtpTradeDataMgr::GetInstance();
    for (const CThostFtdcOrderField& order : orders) {
        manager->CancelOrderRecord(order);
    }
    return true;
}

// The callback receives the entry's text without its index, so callers can tell the entries apart
// by comparing with these constants.
const wchar_t kCancelEntry[] = L"撤单,[双击]";
const wchar_t kCancelAllEntry[] = L"一键全撤";

bool ShowCancelMenu(int x, int y, const wchar_t* logLine, std::function<void(const CString&)> onItem) {
    tagMenuQuoteListParam param;
    param.x = x;
    param.y = y;
    param.strMenuName = L"CONTEXT_MENU_HANG_ORDER";
    param.itemCallback = [onItem = std::move(onItem)](CString text, int) { onItem(text); };
    for (const wchar_t* text : {kCancelEntry, kCancelAllEntry}) {
        tagMenuQuoteListItem item;
        item.strText = text;
        param.items.push_back(item);
    }
    CTradeLog::TradeLog(logLine);
    // The environment keeps the menu's entries for the terminal's pages that read them by the menu's name.
    if (CGlobalEnv* env = CGlobalEnv::GetGlobalEnv()) {
        const ScopedPackager<tagMenuQuoteListParam> context(param);
        env->AccessContext(param.strMenuName, param.strMenuName, __FILE__, __LINE__, context.Get());
        env->Release();
    }
    IDuidlgFactory* factory = TerminalDuiDialogFactory();
    IDuiMenu* menu = factory != nullptr ? factory->CreateMenu(DUIDLG_POPUP_MENU, 0) : nullptr;
    if (menu == nullptr) {
        // By now the log line is written and the environment has been given the entries, even
        // though no menu appears.
        return false;
    }
    const ScopedPackager<tagMenuQuoteListParam> box(param);
    menu->ShowMenu(box.Get());
    return true;
}

} // namespace WorkingOrderCancel
