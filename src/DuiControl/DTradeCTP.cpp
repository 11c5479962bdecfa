#include "DTradeCTP.h"

#include "CButtonUI.h"
#include "CCtpTradeDataMgr.h"
#include "CEditCtrlUI.h"
#include "CHorizontalLayoutUI.h"
#include "CVerticalLayoutUI.h"
#include "DButtonDeal.h"
#include "DEditBorderLayout.h"
#include "DlgMessageBox.h"
#include "TextHelpers.h"
#include "TradeMessages.h"

#include <string>

DTradeCTP::DTradeCTP(CWnd* pOwner, HWND hOwner) : m_pOwner(pOwner), m_hOwner(hOwner) {}

void DTradeCTP::RefreshQuotePanel() {}

CControlUI* DTradeCTP::CreateControl(LPCTSTR pstrClass) {
    // The trading window's own controls arrive with its behaviour; until then their places hold plain controls of
    // the same kind, so the skin lays out as it will.
    if (_wcsicmp(pstrClass, L"DEditBorderLayout") == 0) {
        return new DEditBorderLayout;
    }
    if (_wcsicmp(pstrClass, L"ButtonDeal") == 0) {
        return new DButtonDeal(false);
    }
    if (_wcsicmp(pstrClass, L"DuiSmartKeyBoard") == 0) {
        return new CEditCtrlUI;
    }
    if (_wcsicmp(pstrClass, L"CloseButton") == 0) {
        return new CButtonUI;
    }
    for (const wchar_t* list : {L"QueryContainer", L"DTradeCtpPositionList", L"DTradeCtpHangList", L"DTradeCtpDealList",
                                L"DPosition", L"DQueryDrwt", L"DQueryDrcj", L"DHangOrder", L"DAsset"}) {
        if (_wcsicmp(pstrClass, list) == 0) {
            return new CVerticalLayoutUI;
        }
    }
    return nullptr;
}

LRESULT DTradeCTP::HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) {
    bHandled = TRUE;
    switch (uMsg) {
    case WM_TRADE_PUSH_CTP_MSG:
        CCtpTradeDataMgr::GetInstance()->DrainNotices();
        return 0;
    case WM_TRADE_RSP_INFO:
        CCtpTradeDataMgr::GetInstance()->DispatchCallbacks();
        return 0;
    case WM_TRADE_SHOW_ERROR: {
        std::string text;
        CCtpTradeDataMgr::GetInstance()->GetLastErrorText(text);
        if (!text.empty()) {
            DlgMessageBox(GetHWND(), GbkToWide(text), L"提示", 0, 2, L"", 0, false);
        }
        return 0;
    }
    default:
        return WindowImplBase::HandleCustomMessage(uMsg, wParam, lParam, bHandled);
    }
}
