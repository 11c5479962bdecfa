/*
 * Shows the session's orders or trades of the day in a grid, and lets the user cancel orders or go
 * on to the history. DoInit builds the controls and registers the callbacks; Requery sends the
 * request, and the replies and pushes end in RefreshRows when the list is visible. Single and
 * right clicks on rows, and the command to cancel the selected order, are posted to the window and
 * carried out in MessageHandler after the notification has returned. Two loaded flags, common to
 * the lists of both modes, decide whether showing a tab sends a new request.
 */
#include "DQuery.h"

#include "BackHandInterface.h"
#include "CCtpTradeDataMgr.h"
#include "CPaintManagerUI.h"
#include "CTradeCoperation.h"
#include "DGridCtrl.h"
#include "DHangOrder.h"
#include "DTradeOrderEmpty.h"
#include "FuturesInterface.h"
#include "GlobalConfig.h"
#include "ListColumnTables.h"
#include "MonitorLog.h"
#include "QueryMessages.h"
#include "StyleManager.h"
#include "TerminalDialogs.h"
#include "TextHelpers.h"
#include "TradeCom.h"
#include "TradeDataId.h"
#include "TradeModule.h"
#include "WorkingOrderCancel.h"
#include "tagGridEvent.h"

#include <vector>

namespace {

constexpr int kUsageEvent = 233;
constexpr wchar_t kNotCancellable[] = L"该委托不可撤单，请重新选择\r\n";
constexpr wchar_t kOrdersHistoryLink[] = L"click2HistoryEntrust";
constexpr wchar_t kTradesHistoryLink[] = L"click2HistoryDeal";

// One flag per kind of list, shared by all DQuery objects and kept when a list is destroyed. A
// successful reply sets a flag, ClearLoadedFlags resets both.
bool g_TodayOrdersLoaded = false;
bool g_TodayTradesLoaded = false;

// Results 0 and -212 both count as success; after any other value the handlers leave the rows and
// the loaded flags as they are.
bool IsSuccess(const RspInfo& info) {
    return info.nResult == 0 || info.nResult == -212;
}

} // namespace

// A mode other than kTradesMode becomes kOrdersMode, so IsOrders alone can decide between the two
// cases everywhere else.
DQuery::DQuery(int mode, int) : m_nMode(mode == kTradesMode ? kTradesMode : kOrdersMode) {}

// The registered callbacks and the manager's notifier list hold this object's address, so both
// entries must go before the object does. For a list that never ran DoInit,
// RegisterCallbacks(true) returns at once.
DQuery::~DQuery() {
    RegisterCallbacks(true);
    if (m_pManager != nullptr) {
        m_pManager->RemoveNotifier(this);
    }
}

LPCTSTR DQuery::GetClass() const {
    return L"QueryUI";
}

void DQuery::ClearLoadedFlags() {
    g_TodayOrdersLoaded = false;
    g_TodayTradesLoaded = false;
}

bool& DQuery::LoadedFlag() const {
    return IsOrders() ? g_TodayOrdersLoaded : g_TodayTradesLoaded;
}

// Needs m_pManager to be set, since it is used without a check. The control names given here are
// those DQueryContainer::TodayList searches for, so a rename must be made in both places.
void DQuery::DoInit() {
    m_pManager->AddNotifier(this);
    m_pEmpty = new DTradeOrderEmpty;
    Add(m_pEmpty);
    m_pEmpty->SetFont(11);
    m_pEmpty->SetText(IsOrders() ? L"您暂无当日委托" : L"您暂无当日成交");
    m_pEmpty->SetImage(L"Common.Remind");
    RegisterCallbacks(false);
    Add(m_pGrid);
    m_pGrid->SetSortColumn(m_nSortColumn);
    m_pGrid->SetSortAscending(m_bSortAscending ? TRUE : FALSE);
    m_pGrid->SetVisible(false);
    m_pGrid->SetGridLines(GRID_LINES_BOTH);
    SetName(IsOrders() ? L"DQueryDRWT" : L"DQueryDRCJ");
    m_pGrid->SetName(IsOrders() ? L"queryDRWTGrid" : L"queryDRCJGrid");
    const ListColumnTable& columns = IsOrders() ? g_TodayOrderColumns : g_TodayTradeColumns;
    m_pGrid->SetColumnCount(static_cast<int>(columns.size()));
    for (size_t i = 0; i < columns.size(); ++i) {
        // The scaled width is multiplied by the list's factor and cut to whole pixels: a scaled 75
        // with a factor of 1.5 gives 112.5, set as 112.
        const int width =
            static_cast<int>(static_cast<float>(m_pManager->ScaleValue(columns[i].width)) * m_fColumnWidthFactor);
        m_pGrid->SetColumnWidth(static_cast<int>(i), width);
    }
    // The skin's history link goes under the rows, in the strip the grid leaves it.
    if (CControlUI* link = HistoryLink()) {
        Remove(link, true);
        Add(link);
    }
    RefreshRows();
    ApplySkin();
}

// One body serves both directions, so an id added here is also removed again. Lists of either mode
// register for all the ids; the handlers sort out by visibility, mode or reply id what concerns
// them.
void DQuery::RegisterCallbacks(bool remove) {
    // m_bCallbacks holds the present state: registering twice, or removing what was never
    // registered, does nothing.
    if (m_bCallbacks == !remove) {
        return;
    }
    // No cancel results: the session shows a refused cancel, once, whichever lists are open.
    for (const int id : {FT_RSP_QUERY_ORDERS, FT_RSP_QUERY_TRADES}) {
        m_pTradeCoperation->RegistDataReceiveCallback(id, relay::delegate(this, &DQuery::OnQueryReply, false), remove);
    }
    for (const int id : {FT_PUSH_ORDER, FT_PUSH_TRADE}) {
        m_pTradeCoperation->RegistDataReceiveCallback(id, relay::delegate(this, &DQuery::OnPush, false), remove);
    }
    m_pTradeCoperation->RegistDataReceiveCallback(FT_RSP_ORDER_INSERT,
                                                  relay::delegate(this, &DQuery::OnOrderInsertReply, false), remove);
    FUTURES::BackHandInterface::GetInstance()->RegistDataReceiveCallback(
        BACKHAND_RSP_SELECT, relay::delegate(this, &DQuery::OnBackHandReply, false), remove);
    m_bCallbacks = !remove;
}

void DQuery::ApplySkin() {
    using namespace GlobalConfig;
    DListBase::ApplySkin();
    m_pGrid->SetTitleBkColor(g_ClrGridTitleBkNormal);
    m_pGrid->SetFixedBkPressColor(g_ClrGridTitleBkPushed);
    m_pGrid->SetGridLineColor(g_ClrListLine);
    m_pGrid->SetHeaderBorderColor(g_ClrListLine);
    m_pGrid->SetSelectedRowFrameColor(g_ClrListLine);
    // The placeholder exists only after DoInit, and a skin may be applied earlier.
    if (m_pEmpty != nullptr) {
        m_pEmpty->ApplyPalette();
    }
}

HWND DQuery::Window() const {
    return m_pManager != nullptr ? m_pManager->GetPaintWindow() : nullptr;
}

// The answer arrives later through OnQueryReply, which refreshes again; until then the rows show
// what the session already has.
void DQuery::Requery() {
    FUTURES::FuturesInterface* service = FUTURES::FuturesInterface::GetInstance();
    if (IsOrders()) {
        service->Request_FT30001(1);
    } else {
        service->Request_FT30002(1);
    }
    RefreshRows();
}

void DQuery::OnDataChanged() {
    // A busy day's list sorted again every second would stall the window: only a new answer changes it, and a list
    // out of sight brings its rows up to date when its tab is shown.
    const CCtpTradeDataMgr* manager = CCtpTradeDataMgr::GetInstance();
    const int version = IsOrders() ? manager->GetOrdersVersion() : manager->GetTradesVersion();
    if (version == m_nSeenVersion || !IsVisible()) {
        return;
    }
    // The version is noted only after the visibility check, so a change that came while the list
    // was hidden still counts as new once it is visible.
    m_nSeenVersion = version;
    RefreshRows();
}

void DQuery::OnTabShown() {
    if (!LoadedFlag()) {
        Requery();
    } else {
        RefreshRows();
    }
}

// A hidden list drops the reply and leaves the flag unset, so its tab asks again when shown. The
// flag follows the reply's id and not this list's mode: a visible orders list that receives the
// trades reply marks the trades as loaded.
void DQuery::OnQueryReply(const RspInfo& info) {
    if (!IsVisible()) {
        return;
    }
    if (IsSuccess(info)) {
        (info.nDataId == FT_RSP_QUERY_ORDERS ? g_TodayOrdersLoaded : g_TodayTradesLoaded) = true;
        RequestBackHandSelect();
        RefreshRows();
    } else if (info.nResult != -2 && info.nResult != -3 && !IsOrders() && info.nDataId == FT_RSP_QUERY_TRADES) {
        // A failed order query is shown by the working-orders list, which is always there: one box for one reply.
        PromptBox(Window(), info.strMessage);
    }
}

void DQuery::OnPush(const RspInfo& info) {
    if (IsVisible() && IsSuccess(info)) {
        RequestBackHandSelect();
        RefreshRows();
    }
}

// There is no visibility check here, so a hidden orders list sends the request too; the trades
// list is stopped inside RequestBackHandSelect.
void DQuery::OnOrderInsertReply(const RspInfo& info) {
    if (info.nResult != 42) {
        RequestBackHandSelect();
    }
}

void DQuery::OnBackHandReply(const RspInfo& info) {
    // This reply is judged by the result 1 and not by IsSuccess: a result of 0 changes nothing
    // here.
    if (IsVisible() && info.nResult == 1) {
        RefreshRows();
    }
}

void DQuery::RequestBackHandSelect() {
    const TradeUser* user = TradeModule::User(nullptr);
    if (!IsOrders() || user == nullptr) {
        return;
    }
    // The login account, as the positions list puts it in its requests.
    FUTURES::BackHandInterface::GetInstance()->RequestBackHandSelect(WideToGbk(user->strUserId.GetString()), 0, 10000);
}

// Several lists receive the same window messages, so a posted command carries its list's address
// in wParam and any other list lets it pass.
LRESULT DQuery::MessageHandler(UINT uMsg, WPARAM wParam, LPARAM lParam, bool& bHandled) {
    DListBase::MessageHandler(uMsg, wParam, lParam, bHandled);
    if (uMsg == WM_TRADE_RELOAD) {
        // The reload is not marked as handled here, because the other list and the container act
        // on it too. A hidden list only clears the flags and sends its request from OnTabShown.
        ClearLoadedFlags();
        if (IsVisible()) {
            Requery();
        }
    } else if (uMsg == WM_CANCEL_SELECTED_ORDER && wParam == reinterpret_cast<WPARAM>(this)) {
        bHandled = true;
        if (lParam == 0) {
            CancelSelected();
        }
    } else if (uMsg == WM_GRID_EVENT && wParam == reinterpret_cast<WPARAM>(this)) {
        bHandled = true;
        // The event is the copy made by PostGridEvent; this handler owns it and deletes it after
        // use.
        const auto* event = reinterpret_cast<const tagGridEvent*>(lParam);
        if (event != nullptr) {
            OnGridEvent(*event);
        }
        delete event;
    }
    return 0;
}

void DQuery::Notify(TNotifyUI& msg) {
    if (msg.pSender == nullptr) {
        return;
    }
    const CDuiString name = msg.pSender->GetName();
    if (msg.sType.CompareNoCase(DUI_MSGTYPE_CLICK) == 0) {
        // The link is compared by pointer and comes before the mode check, so it works in both
        // lists, while the cancel buttons below belong to the orders list.
        if (msg.pSender == HistoryLink()) {
            OpenHistory();
            return;
        }
        if (!IsOrders()) {
            return;
        }
        if (name.CompareNoCase(L"query_container_cancel_drwt") == 0) {
            MonitorLog::GetInstance()->RecordEventInfo(kUsageEvent, L"CTP.weituo.chedan");
            ::PostMessageW(Window(), WM_CANCEL_SELECTED_ORDER, reinterpret_cast<WPARAM>(this), 0);
        } else if (name.CompareNoCase(L"query_container_cancel_drwt_all") == 0) {
            MonitorLog::GetInstance()->RecordEventInfo(kUsageEvent, L"CTP.weituo.quanche");
            CancelAllOrders(1);
        }
        return;
    }
    if (msg.pSender != m_pGrid) {
        return;
    }
    if (msg.sType.CompareNoCase(DUI_MSGTYPE_GRIDSPECIALCLICK) == 0 && msg.wParam == GRID_SPECIAL_BUTTON_ID) {
        OpenHistory();
    } else if (msg.sType.CompareNoCase(DUI_MSGTYPE_GRIDITEMDBCLICK) == 0) {
        // A double click takes the focused row's order directly, without a posted message; a row
        // outside the list cancels nothing.
        CThostFtdcOrderField order{};
        if (IsOrders() && OrderOfRow(m_pGrid->GetFocusRow(), order)) {
            CancelOrder(order);
        }
    } else if (msg.sType.CompareNoCase(DUI_MSGTYPE_GRIDITEMRCLICK) == 0 ||
               msg.sType.CompareNoCase(DUI_MSGTYPE_GRIDITEMCLICK) == 0 ||
               msg.sType.CompareNoCase(DUI_MSGTYPE_GRIDICONCLICK) == 0 ||
               msg.sType.CompareNoCase(DUI_MSGTYPE_GRIDHOVERTEXTCLICK) == 0) {
        PostGridEvent(msg.lParam);
    }
}

void DQuery::PostGridEvent(LPARAM event) {
    if (event == 0) {
        return;
    }
    // The message is handled after the notification has returned, so it carries its own copy
    // instead of the grid's pointer.
    auto* copy = new tagGridEvent(*reinterpret_cast<const tagGridEvent*>(event));
    // When posting fails no handler will receive the copy, so it is freed here.
    if (!::PostMessageW(Window(), WM_GRID_EVENT, reinterpret_cast<WPARAM>(this), reinterpret_cast<LPARAM>(copy))) {
        delete copy;
    }
}

void DQuery::OnGridEvent(const tagGridEvent& event) {
    const bool menuClick = event.code == GRID_CODE_RCLICK || event.code == GRID_CODE_DBLCLICK;
    // Row 0 is the header and rows beyond RowCount hold no order, so neither opens the menu.
    if (IsOrders() && menuClick && event.row >= 1 && event.row <= RowCount()) {
        POINT cursor{};
        ::GetCursorPos(&cursor);
        ShowContextMenu(cursor.x, cursor.y);
    }
}

// Data rows start at 1: row 1 is element 0, and with three orders row 4 returns false and leaves
// out untouched.
bool DQuery::OrderOfRow(int row, CThostFtdcOrderField& out) const {
    const auto orders = CCtpTradeDataMgr::GetInstance()->AllOrders();
    if (row < 1 || static_cast<size_t>(row) > orders->size()) {
        return false;
    }
    out = (*orders)[static_cast<size_t>(row - 1)];
    return true;
}

void DQuery::CancelSelected() {
    CThostFtdcOrderField order{};
    if (!OrderOfRow(m_pGrid->GetFocusRow(), order)) {
        PromptBox(Window(), L"请先选择合约再继续操作");
        return;
    }
    CancelOrder(order);
}

void DQuery::CancelOrder(const CThostFtdcOrderField& order) {
    if (!DHangOrder::IsCancellable(order)) {
        PromptBox(Window(), kNotCancellable);
        return;
    }
    // The copy named in the box is the one cancelled, by its key, however the list moves while the box is open.
    WorkingOrderCancel::ConfirmAndCancel(Window(), order);
}

bool DQuery::CancelAllOrders(int source) {
    // The orders are copied inside an inner block, so the session's list is let go before a box
    // opens and waits for the user.
    std::vector<CThostFtdcOrderField> orders;
    {
        const auto all = CCtpTradeDataMgr::GetInstance()->AllOrders();
        for (const CThostFtdcOrderField& order : *all) {
            if (DHangOrder::IsCancellable(order)) {
                orders.push_back(order);
            }
        }
    }
    // The source only chooses the text of the box; the orders collected are the same for each
    // value.
    if (orders.empty()) {
        PromptBox(Window(), source != 0 ? L"当前无可撤委托" : L"您没有选中任何委托");
        return false;
    }
    // The result says that there was something to cancel, not that the user agreed: true is
    // returned even when this call gives false.
    if (WorkingOrderCancel::ConfirmAndCancelAll(Window(), orders)) {
        RefreshRows();
    }
    return true;
}

bool DQuery::ShowContextMenu(int x, int y) {
    return WorkingOrderCancel::ShowCancelMenu(x, y, L"[menu]:Query Order",
                                              [this](const CString& text) { OnMenuItem(text); });
}

// The entry is recognised by its text and an unknown text is ignored. A single cancel is posted,
// so its box opens after the menu's callback has returned.
void DQuery::OnMenuItem(const CString& text) {
    if (text == WorkingOrderCancel::kCancelEntry) {
        MonitorLog::GetInstance()->RecordEventInfo(kUsageEvent, L"CTP.weituo.menu.chedan");
        ::PostMessageW(Window(), WM_CANCEL_SELECTED_ORDER, reinterpret_cast<WPARAM>(this), 0);
    } else if (text == WorkingOrderCancel::kCancelAllEntry) {
        MonitorLog::GetInstance()->RecordEventInfo(kUsageEvent, L"CTP.weituo.menu.quanche");
        CancelAllOrders(1);
    }
}

CControlUI* DQuery::HistoryLink() const {
    return m_pManager != nullptr ? m_pManager->FindSubControlByName(
                                       const_cast<DQuery*>(this), IsOrders() ? kOrdersHistoryLink : kTradesHistoryLink)
                                 : nullptr;
}

void DQuery::OpenHistory() {
    // In the trade style the message goes to the trading window with tab 5, otherwise to this
    // window with tab 6, the history button in DQueryContainer's table. The last value is 0 for
    // orders and 1 for trades.
    const bool tradeStyle = StyleManager::GetInstance()->IsCurrentStyleTradeStyle();
    // The quick-trade window of this terminal is the trading window that shows the list.
    const HWND target = tradeStyle ? TradeCom::GetFirmTradeHwnd() : Window();
    // Without a target neither the message nor the usage event is sent.
    if (target == nullptr) {
        return;
    }
    ::PostMessageW(target, WM_SELECT_QUERY_TAB, tradeStyle ? 5 : 6, IsOrders() ? 0 : 1);
    const wchar_t* event = tradeStyle ? (IsOrders() ? L"firmtrade.weituo.history" : L"firmtrade.chengjiao.history")
                                      : (IsOrders() ? L"kuaijie.weituo.history" : L"kuaijie.chengjiao.history");
    MonitorLog::GetInstance()->RecordEventInfo(IsOrders() ? 221 : 214, event);
}
