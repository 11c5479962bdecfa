/*
 * Picks the wording by kind and passes it to CDlgMessageBox, which does all the rest.
 */
#include "CDlgExitConfirm.h"

#include "TradeUIFactoryIds.h"

CDlgExitConfirm::CDlgExitConfirm(int nKind)
    : CDlgMessageBox(IDD_EXIT_CONFIRM, nKind == 1 ? L"确定要退出交易登录吗？" : L"确定要关闭交易窗口吗？", L"退出交易",
                     true, Icon::Question,
                     nKind == 1 ? L"退出后需要重新登录才能继续交易。" : L"未成交的委托不会因关闭窗口而撤销。", 50,
                     L"退出") {}
