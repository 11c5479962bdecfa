#include "CTradeDialogFactory.h"

#include "CDlgClosePopup.h"
#include "CDlgMessageBox.h"
#include "CDlgOrderConfirm.h"
#include "CDlgPositionMenu.h"
#include "CDlgPriceChange.h"
#include "CDlgRiskAgreement.h"
#include "CDlgSoftKeyboard.h"
#include "TradeDialogCommonIds.h"

CTradeDialogFactory::~CTradeDialogFactory() {
    for (auto& [id, dialog] : m_dialogs) {
        if (dialog->IsModalRunning()) {
            dialog->EndDialog(IDCANCEL);
            m_retired.push_back(std::move(dialog));
        } else if (dialog->GetSafeHwnd() != nullptr) {
            dialog->DestroyWindow();
        }
    }
    m_dialogs.clear();
    // A modal loop that still runs at the factory's end belongs to a program that is going away; its dialog
    // object is left to the process.
    for (auto& dialog : m_retired) {
        if (dialog->IsModalRunning()) {
            dialog.release();
        }
    }
}

bool CTradeDialogFactory::IsKnown(int id) {
    switch (id) {
    case DLG_SOFT_KEYBOARD:
    case DLG_FORGOT_ACCOUNT:
    case DLG_ORDER_CONFIRM:
    case DLG_MODIFY_PRICE:
    case DLG_CLOSE_BTN_POPUP:
    case DLG_RESULT_219:
    case DLG_RISK_AGREEMENT:
    case DLG_POSITION_MENU:
    case DLG_POSITION_LIST_MENU:
    case DLG_CHASE_PRICE:
        return true;
    default:
        return false;
    }
}

bool CTradeDialogFactory::IsModeless(int id) {
    return id == DLG_SOFT_KEYBOARD || id == DLG_CLOSE_BTN_POPUP || id == DLG_POSITION_MENU ||
           id == DLG_POSITION_LIST_MENU;
}

std::unique_ptr<CNrvDialog> CTradeDialogFactory::Make(int id) const {
    switch (id) {
    case DLG_SOFT_KEYBOARD:
        return std::make_unique<CDlgSoftKeyboard>(nullptr);
    case DLG_FORGOT_ACCOUNT:
        return std::make_unique<CDlgMessageBox>(
            IDD_FORGOT_ACCOUNT, L"资金账号是期货公司在您开户时分配的账号，可在开户确认短信、邮件或开户资料中查到。",
            L"忘记资金账号", false, CDlgMessageBox::Icon::Information,
            L"如仍无法找回，请携带本人有效身份证件到开户的期货公司营业部办理查询，或拨打客服热线 000-000-0000。", 70,
            L"我知道了");
    case DLG_ORDER_CONFIRM:
        return std::make_unique<CDlgOrderConfirm>(nullptr);
    case DLG_MODIFY_PRICE:
        return std::make_unique<CDlgPriceChange>(false, nullptr);
    case DLG_CHASE_PRICE:
        return std::make_unique<CDlgPriceChange>(true, nullptr);
    case DLG_CLOSE_BTN_POPUP:
        return std::make_unique<CDlgClosePopup>(nullptr);
    case DLG_RESULT_219:
        return std::make_unique<CDlgMessageBox>(IDD_RESULT_219, L"您的交易登录已失效，本次操作没有完成。", L"提示",
                                                false, CDlgMessageBox::Icon::Warning,
                                                L"请退出交易后重新登录，再进行下单、撤单等操作。", 70);
    case DLG_RISK_AGREEMENT:
        return std::make_unique<CDlgRiskAgreement>(nullptr);
    case DLG_POSITION_MENU:
        return std::make_unique<CDlgPositionMenu>(true, nullptr);
    case DLG_POSITION_LIST_MENU:
        return std::make_unique<CDlgPositionMenu>(false, nullptr);
    default:
        return nullptr;
    }
}

void CTradeDialogFactory::Retire(std::unique_ptr<CNrvDialog> dialog) {
    if (dialog->IsModalRunning()) {
        dialog->EndDialog(IDCANCEL);
        m_retired.push_back(std::move(dialog));
        return;
    }
    if (dialog->GetSafeHwnd() != nullptr) {
        dialog->DestroyWindow();
    }
}

void CTradeDialogFactory::DropFinishedRetirees() {
    std::erase_if(m_retired, [](const std::unique_ptr<CNrvDialog>& dialog) { return !dialog->IsModalRunning(); });
}

BOOL STDMETHODCALLTYPE CTradeDialogFactory::PrepareDialog(int id) {
    DropFinishedRetirees();
    if (!IsKnown(id)) {
        return FALSE;
    }
    const auto it = m_dialogs.find(id);
    if (it != m_dialogs.end() && it->second->GetSafeHwnd() == nullptr && !it->second->IsModalRunning()) {
        m_dialogs.erase(it);
    }
    return TRUE;
}

CNrvDialog* STDMETHODCALLTYPE CTradeDialogFactory::Create(int id, HWND owner, int) {
    DropFinishedRetirees();
    if (!IsKnown(id)) {
        return nullptr;
    }
    const auto it = m_dialogs.find(id);
    if (it != m_dialogs.end()) {
        if (it->second->GetSafeHwnd() != nullptr) {
            return it->second.get();
        }
        // A modal dialog that has run: the next run starts from a fresh object.
        m_dialogs.erase(it);
    }
    std::unique_ptr<CNrvDialog> dialog = Make(id);
    if (owner != nullptr && !::IsWindow(owner)) {
        owner = nullptr;
    }
    dialog->SetOwnerWindow(owner);
    if (IsModeless(id) && !dialog->Create(static_cast<UINT>(id), CWnd::FromHandle(owner))) {
        return nullptr;
    }
    CNrvDialog* result = dialog.get();
    m_dialogs[id] = std::move(dialog);
    return result;
}

BOOL STDMETHODCALLTYPE CTradeDialogFactory::Close(int id, int) {
    DropFinishedRetirees();
    const auto it = m_dialogs.find(id);
    if (it == m_dialogs.end()) {
        return FALSE;
    }
    std::unique_ptr<CNrvDialog> dialog = std::move(it->second);
    m_dialogs.erase(it);
    Retire(std::move(dialog));
    return TRUE;
}

BOOL STDMETHODCALLTYPE CTradeDialogFactory::IsOpen(int id, int) {
    const auto it = m_dialogs.find(id);
    return it != m_dialogs.end() && ::IsWindow(it->second->GetSafeHwnd()) ? TRUE : FALSE;
}

CNrvDialog* STDMETHODCALLTYPE CTradeDialogFactory::CreateDialogObject(int id, int, int) {
    return Create(id, nullptr, 0);
}
