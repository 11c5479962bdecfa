/*
 * Builds the position list's context menus, opens them as dialogs and carries out the entry the
 * user picks. MakeMenuParam describes the entries and binds a callback to OnMenuItem, and ShowMenu
 * hands that description to a dialog made by the factory. OnMenuItem first lets
 * MenuKeepsItsAccount stop orders for a row chosen under a different login, then dispatches on the
 * entry's text. The handlers work on m_selected, the row last chosen in the grid, so a row must be
 * chosen before a row menu is of use.
 */
#include "DPosition.h"

#include "CGlobalEnv.h"
#include "CNrvDialog.h"
#include "CTradeLog.h"
#include "ConditionInterface.h"
#include "FuturesContractItem.h"
#include "FuturesInterface.h"
#include "IDialogFactory.h"
#include "MainFrameInfo.h"
#include "MonitorLog.h"
#include "OrderRoad.h"
#include "OwnChoiceInterface.h"
#include "QueryMessages.h"
#include "QuoteReqInfo.h"
#include "ScopedPackager.h"
#include "StyleManager.h"
#include "TerminalDialogs.h"
#include "TextHelpers.h"
#include "tagMenuQuoteListParam.h"

#include <algorithm>
#include <cstring>

namespace {

tagMenuQuoteListItem Entry(const wchar_t* text, const wchar_t* parent = L"") {
    tagMenuQuoteListItem item;
    item.strText = text;
    item.strParentText = parent;
    return item;
}

tagMenuQuoteListItem Separator() {
    tagMenuQuoteListItem item;
    item.bSeparator = true;
    return item;
}

// Orders by market first and by code only within one market, so market 17 with code "b" comes
// before market 33 with code "a". ViewQuote uses it both for sorting and for finding duplicates,
// so the two must agree.
bool MarketCodeLess(const MarketCode& a, const MarketCode& b) {
    return a.wMarket != b.wMarket ? a.wMarket < b.wMarket : strcmp(a.szCode, b.szCode) < 0;
}

// Works through the text once and writes to a second string, so an ampersand that belongs to an
// inserted entity is not escaped again.
CString EscapeXml(const CString& text) {
    CString escaped;
    for (int i = 0; i < text.GetLength(); ++i) {
        switch (text[i]) {
        case L'<':
            escaped += L"&lt;";
            break;
        case L'>':
            escaped += L"&gt;";
            break;
        case L'&':
            escaped += L"&amp;";
            break;
        case L'"':
            escaped += L"&quot;";
            break;
        case L'\'':
            escaped += L"&apos;";
            break;
        default:
            escaped += text[i];
            break;
        }
    }
    return escaped;
}

} // namespace

// The callback holds a bare this, so the list must still exist when an entry is chosen. Without
// rowMenu the menu offers the list settings alone, because nothing in it may depend on a row.
tagMenuQuoteListParam DPosition::MakeMenuParam(int x, int y, bool rowMenu) {
    tagMenuQuoteListParam param;
    param.x = x;
    param.y = y;
    param.strMenuName = L"CONTEXT_MENU_TRADE_POSITION";
    param.itemCallback = [this](CString text, int value) { OnMenuItem(text, value); };
    if (rowMenu) {
        tagMenuQuoteListItem close = Entry(L"平仓,>");
        // Each child names the close entry as its parent. OnMenuItem recognises a close by that
        // same text at the start, so the two strings must stay identical.
        for (const wchar_t* child : {L"最新价", L"对手价", L"排队价", L"市价"}) {
            close.children.push_back(Entry(child, L"平仓,>"));
        }
        param.items.push_back(close);
        param.items.push_back(Separator());
    }
    param.items.push_back(Entry(L"列表设置,>"));
    return param;
}

// Returns false when there is no factory or the created object is not a CNrvDialog. True means
// that the dialog received its parameters, not that an entry was chosen.
bool DPosition::ShowMenu(int dialogId, int x, int y, bool rowMenu) {
    const tagMenuQuoteListParam param = MakeMenuParam(x, y, rowMenu);
    CTradeLog::TradeLog("[menu]:Trade Position");
    const ScopedResourceModule resources(kCommonDialogModule);
    IDialogFactory* factory = TerminalDialogFactory();
    auto* dialog =
        factory != nullptr ? dynamic_cast<CNrvDialog*>(factory->CreateDialogObject(dialogId, 0, 0)) : nullptr;
    if (dialog == nullptr) {
        return false;
    }
    const ScopedPackager<tagMenuQuoteListParam> box(param);
    dialog->SetParam(box.Get());
    return true;
}

bool DPosition::ShowContextMenu(int x, int y) {
    return ShowMenu(DLG_POSITION_MENU, x, y, true);
}

bool DPosition::ShowListSettingsMenu(int x, int y) {
    return ShowMenu(DLG_POSITION_LIST_MENU, x, y, false);
}

// The close and reverse entries are matched by prefix because the price choice follows it. Find
// gives 0 only for a match at the very start, so both -1 and a later position count as no match.
bool DPosition::MenuKeepsItsAccount(const CString& itemText) const {
    // Only the orders and the order panels act for the chosen row's account; the other entries belong to none.
    const bool reverse = itemText.Find(L"反手,>") == 0;
    if (!reverse && itemText.Find(L"平仓,>") != 0 && itemText != L"新建条件单" && itemText != L"新建止盈止损") {
        return true;
    }
    return m_selectionAccount.IsSameAccount(Window(), reverse ? kBackhandAccountChanged : OrderRoad::kAccountChanged);
}

void DPosition::OnMenuItem(CString text, int) {
    if (!MenuKeepsItsAccount(text)) {
        return;
    }
    // With nothing selected the contract is not looked up and counts as no option.
    const bool option = !m_selected.InstrumentID.IsEmpty() && IsOption(m_selected.InstrumentID);
    const auto refuse = [this]() { PromptBox(Window(), L"期权交易暂不支持该操作"); };
    if (text == L"新建条件单") {
        if (option) {
            refuse();
            return;
        }
        FUTURES::ConditionInterface* service = FUTURES::ConditionInterface::GetInstance();
        service->SetTradeSource(IsFirmTrade() ? 201 : 205);
        service->OpenConditionOrderPanel(WideToGbk(m_selected.InstrumentID), "", 0.0, 0, 0, false, false, nullptr);
    } else if (text == L"新建止盈止损") {
        if (option) {
            refuse();
            return;
        }
        OpenStopLossPanel();
    } else if (text == L"查看行情") {
        ViewQuote();
    } else if (text.Find(L"平仓,>") == 0) {
        MonitorLog::GetInstance()->RecordEventInfo(233, L"CTP.chicang.menu.ping");
        // Closing is open to options too, unlike the condition order, stop-loss and reverse
        // entries, which are refused for them.
        CloseByMenu(text);
    } else if (text.Find(L"反手,>") == 0) {
        if (option) {
            refuse();
            return;
        }
        BackhandByMenu(text);
    } else if (text == L"列表设置,>") {
        ApplyColumns(false);
    }
}

void DPosition::OpenStopLossPanel() {
    FUTURES::ConditionInterface* service = FUTURES::ConditionInterface::GetInstance();
    service->SetTradeSource(IsFirmTrade() ? 202 : 206);
    // The panel gets the address of the list's own m_selected, not of a local copy.
    service->OpenLossProfitOrderPanel(WideToGbk(m_selected.InstrumentID), "", 0.0, 0, &m_selected, 0, false, false,
                                      nullptr);
}

CString DPosition::QuotePageParams(const CString& code, int market) {
    CString params;
    // Format takes variable arguments, so the escaped text goes in as a plain pointer. The
    // temporary behind it lives until the call has ended.
    params.Format(L"<params><code>%s</code><market>%d</market><activeby>%s</activeby></params>",
                  EscapeXml(code).GetString(), market, L"TradePositon");
    return params;
}

void DPosition::ViewQuote() {
    QuoteReqInfo* request = QuoteReqInfo::GetInstance();
    StyleManager* style = StyleManager::GetInstance();
    request->SaveOwnNaviAndUpdateCfg(2);
    const MarketCode code = FUTURES::GetMarketCodeFromInstrumentID(m_selected.InstrumentID);
    if (style->IsCurrentStyleTradeStyle()) {
        style->SetBack2MainPage(false);
        style->SetBack2FirmTradePage(true);
    }
    const CString params = QuotePageParams(GbkToWide(code.szCode), code.wMarket);
    request->SetLastSelectedMarketCode(code);
    request->SetOwnSelectedMarketCode(code);
    OwnChoiceInterface::GetInstance()->AddRecentlyView(code);
    // The codes of all held contracts become the temporary list of the quote page. A long and a
    // short holding in one contract give the same code twice, and one of them is dropped below.
    std::vector<MarketCode> codes;
    for (const auto& position : FUTURES::FuturesInterface::GetInstance()->GetPositionList()) {
        codes.push_back(FUTURES::GetMarketCodeFromInstrumentID(position.InstrumentID));
    }
    // std::unique removes only neighbours that are equal, so the codes must be sorted first.
    std::sort(codes.begin(), codes.end(), MarketCodeLess);
    codes.erase(std::unique(codes.begin(), codes.end(),
                            [](const MarketCode& a, const MarketCode& b) {
                                return !MarketCodeLess(a, b) && !MarketCodeLess(b, a);
                            }),
                codes.end());
    OwnChoiceInterface::GetInstance()->SaveTempCodelist(codes);
    style->SetLastToOwnListPageCommand(CString());
    style->SwitchToLastToOwnBriefListPageStyle(params);
    if (CGlobalEnv* env = CGlobalEnv::GetGlobalEnv()) {
        IUnknown* box = env->AccessContext(L"CONTEXT_MAINFRAME_INFO", L"", __FILE__, __LINE__, nullptr);
        if (auto* info = dynamic_cast<CPackager<MainFrameInfo>*>(box)) {
            ::SendMessageW(info->GetData().hHost, WM_RESET_PANE_TOGGLE, 0, 1);
            ::SendMessageW(info->GetData().hMainFrame, WM_MAINFRAME_SHOW_QUOTE, 0, 1);
        }
        // The box is released even if it is not the expected packager type, since the failed cast
        // does not give up the reference.
        if (box != nullptr) {
            box->Release();
        }
        env->Release();
    }
    style->PostEvent(L"change_code", params, CString());
}
