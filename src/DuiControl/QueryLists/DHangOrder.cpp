/*
 * Lists the working orders in a grid, newest first, and turns buttons, double clicks and menu
 * entries into cancels. Refresh copies the session's working orders into m_vecOrders, and the
 * cells, the focus and the cancels read that copy: grid row r shows element r - 1, below one
 * header row. Query replies and pushes call Refresh directly, while RequestRefresh first asks
 * whether the orders changed. Grid events and single cancels are posted to the window and come
 * back through MessageHandler. Since a refresh can move rows, the focus and the price dialogs
 * follow an order by its KeyOf value.
 */
#include "DHangOrder.h"

#include "CCtpTradeDataMgr.h"
#include "CNrvDialog.h"
#include "CPaintManagerUI.h"
#include "CTradeCoperation.h"
#include "CtpCodes.h"
#include "CtpFieldText.h"
#include "DGridCtrl.h"
#include "DTradeOrderEmpty.h"
#include "FuturesContractItem.h"
#include "FuturesText.h"
#include "GlobalConfig.h"
#include "IDialogFactory.h"
#include "ListColumnTables.h"
#include "MonitorLog.h"
#include "QueryMessages.h"
#include "TerminalDialogMsg.h"
#include "TerminalDialogs.h"
#include "TextHelpers.h"
#include "TradeCom.h"
#include "TradeDataId.h"
#include "TradeFormat.h"
#include "WorkingOrderCancel.h"
#include "tagGridEvent.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <cwchar>

namespace {

constexpr int kUsageEvent = 233;
constexpr int kCellFormat = 0x24; // DT_VCENTER | DT_SINGLELINE

} // namespace

DHangOrder::DHangOrder() = default;

// Takes back what DoInit registered, as the callbacks and the notifier both refer to this object.
DHangOrder::~DHangOrder() {
    RegisterCallbacks(true);
    if (m_pManager != nullptr) {
        m_pManager->RemoveNotifier(this);
    }
}

LPCTSTR DHangOrder::GetClass() const {
    return L"HangOrderUI";
}

// Needs the manager to be set. The notice and the grid are both in place before the closing
// Refresh, which does nothing while either is missing.
void DHangOrder::DoInit() {
    m_pManager->AddNotifier(this);
    m_pEmpty = new DTradeOrderEmpty;
    Add(m_pEmpty);
    m_pEmpty->SetFont(11);
    m_pEmpty->SetText(L"您当前暂无挂单");
    m_pEmpty->SetImage(L"Common.Remind");
    m_pGrid->SetName(L"HangOrderListCtrl");
    Add(m_pGrid);
    // Hidden until Refresh knows whether there are rows to show.
    m_pGrid->SetVisible(false);
    m_pGrid->SetGridLines(GRID_LINES_BOTH);
    RegisterCallbacks(false);
    m_pGrid->SetColumnCount(static_cast<int>(g_HangOrderColumns.size()));
    m_pGrid->SetFixedRowCount(1);
    // One compare mode per column, rebuilt from empty so that its indexes stay those of
    // g_HangOrderColumns.
    m_vecCompareModes.clear();
    for (size_t i = 0; i < g_HangOrderColumns.size(); ++i) {
        m_pGrid->SetColumnWidth(static_cast<int>(i), m_pManager->ScaleValue(g_HangOrderColumns[i].width));
        m_vecCompareModes.push_back(g_HangOrderColumns[i].compareMode);
    }
    Refresh();
    ApplySkin();
}

void DHangOrder::RegisterCallbacks(bool remove) {
    // Returns when the callbacks already are in the wanted state, so the three go in and out
    // together and once.
    if (m_bCallbacks == !remove) {
        return;
    }
    // Cancel results are not among them: the session shows a refused cancel, and one box is enough.
    m_pTradeCoperation->RegistDataReceiveCallback(FT_RSP_QUERY_ORDERS,
                                                  relay::delegate(this, &DHangOrder::OnOrdersQueried, false), remove);
    m_pTradeCoperation->RegistDataReceiveCallback(FT_PUSH_ORDER,
                                                  relay::delegate(this, &DHangOrder::OnOrderPushed, false), remove);
    m_pTradeCoperation->RegistDataReceiveCallback(FT_PUSH_TRADE,
                                                  relay::delegate(this, &DHangOrder::OnTradePushed, false), remove);
    m_bCallbacks = !remove;
}

// An order reference is unique only within one front and session, so all three parts are needed to
// recognise an order.
DHangOrder::OrderKey DHangOrder::KeyOf(const CThostFtdcOrderField& order) {
    return {order.FrontID, order.SessionID, FieldText(order.OrderRef)};
}

// Decided by the status name derived from the two codes. Changing a name in GetOrderStatusName can
// therefore change which orders may be cancelled.
bool DHangOrder::IsCancellable(const CThostFtdcOrderField& order) {
    return FUTURES::IsOrderStatusCanCanceledByName(
        FUTURES::GetOrderStatusName(order.OrderStatus, order.OrderSubmitStatus));
}

// The tests run in order of precedence: a cancelled order first, then a closing offset, and the
// direction last. A buy with offset '3' is thus class 3, not 0. GetCellData paints 0 red, 1 green
// and 3 blue, and leaves 2 and 4 in the normal text colour.
int DHangOrder::OrderColorClass(char direction, char status, char submitStatus, char offsetFlag) {
    if (status == '5' && submitStatus != '4') {
        return 2;
    }
    if (offsetFlag >= '1' && offsetFlag <= '4') {
        return 3;
    }
    return direction == '0' ? 0 : direction == '1' ? 1 : 4;
}

std::vector<size_t> DHangOrder::RowsNewestFirst(const WorkingOrderList::View& orders) {
    // Date and time of insertion side by side, compared as the texts are: sorting these small keys reads no
    // record again. Orders of the same second come newest first too, by their place in the session's list, which
    // is the order they arrived in.
    struct RowKey {
        std::array<char, sizeof(CThostFtdcOrderField::InsertDate) + sizeof(CThostFtdcOrderField::InsertTime)> when{};
        size_t row;
    };
    std::vector<RowKey> keys(orders.size());
    for (size_t row = 0; row < orders.size(); ++row) {
        RowKey& key = keys[row];
        // strncpy fills the rest of the field with zeros, so no stray bytes enter the comparison.
        std::strncpy(key.when.data(), orders[row].InsertDate, sizeof orders[row].InsertDate);
        // The time starts at a fixed place behind the date, so the date decides first. On the same
        // day "10:15:00" comes before "09:30:00".
        std::strncpy(key.when.data() + sizeof orders[row].InsertDate, orders[row].InsertTime,
                     sizeof orders[row].InsertTime);
        key.row = row;
    }
    // The row numbers differ, so no two keys are equal and the result is fixed: rows 3 and 7 of
    // the same second come out as 7, 3.
    std::sort(keys.begin(), keys.end(),
              [](const RowKey& a, const RowKey& b) { return a.when != b.when ? a.when > b.when : a.row > b.row; });
    std::vector<size_t> rows;
    rows.reserve(keys.size());
    for (const RowKey& key : keys) {
        rows.push_back(key.row);
    }
    return rows;
}

// Orders marked as being cancelled force a refresh even at an unchanged version, because Refresh
// is what clears the marks.
void DHangOrder::RequestRefresh() {
    // The rows are the working orders alone: while they stay as they were, so do the list and its paint.
    if (m_setCancelling.empty() && CCtpTradeDataMgr::GetInstance()->GetOrdersVersion() == m_nSeenOrdersVersion) {
        return;
    }
    Refresh();
}

void DHangOrder::Refresh() {
    if (m_pEmpty == nullptr || m_pGrid == nullptr) {
        return;
    }
    // Must run before m_vecOrders is replaced: it finds the changes by comparing the old copy with
    // the session's present orders.
    NotifyPriceDialogs();
    const int focus = m_pGrid->GetFocusRow();
    const bool hadFocus = IsDataRow(focus);
    // Kept as a key, since the row number means nothing once the list has been rebuilt.
    const OrderKey focused = hadFocus ? KeyOf(m_vecOrders[static_cast<size_t>(focus - 1)]) : OrderKey{};
    // Read before the orders are. A change that arrives in between leaves an older number here, so
    // the next RequestRefresh loads again; read afterwards, it could hide that change.
    m_nSeenOrdersVersion = CCtpTradeDataMgr::GetInstance()->GetOrdersVersion();
    {
        // Sorted as row numbers and copied once, in display order: moving whole records while sorting them costs
        // many times the copy.
        const auto working = CCtpTradeDataMgr::GetInstance()->WorkingOrders();
        // The row numbers are valid for this view only, so the copy below reads from the same one.
        const std::vector<size_t> rows = RowsNewestFirst(*working);
        m_vecOrders.clear();
        m_vecOrders.reserve(rows.size());
        for (const size_t row : rows) {
            m_vecOrders.push_back((*working)[row]);
        }
    }
    // Exactly one of the two is visible: the grid with rows, or the notice without.
    m_pGrid->SetVisible(!m_vecOrders.empty());
    m_pEmpty->SetVisible(m_vecOrders.empty());
    // The marks belong to the list before; from here the status of each fresh record decides
    // whether it can be cancelled.
    m_setCancelling.clear();
    SetRows();
    KeepFocusOn(hadFocus ? &focused : nullptr);
    m_pGrid->Invalidate();
}

// State 1 is an order that can be cancelled, and 3 one that cannot or is already marked in
// m_setCancelling. The row indexes m_vecOrders, so entries hold only until the next Refresh. They
// come back sorted by key, not in display order.
std::vector<DHangOrder::HangOrderEntry> DHangOrder::OrderEntries() const {
    std::vector<HangOrderEntry> entries;
    entries.reserve(m_vecOrders.size());
    for (size_t row = 0; row < m_vecOrders.size(); ++row) {
        const CThostFtdcOrderField& order = m_vecOrders[row];
        const OrderKey key = KeyOf(order);
        entries.push_back({key, IsCancellable(order) && !m_setCancelling.contains(key) ? 1 : 3, row});
    }
    // A later row with a key already present is not an entry of its own.
    std::sort(entries.begin(), entries.end(), [](const HangOrderEntry& a, const HangOrderEntry& b) {
        return a.key < b.key || (a.key == b.key && a.row < b.row);
    });
    // unique drops equal neighbours only, which is why the sort puts equal keys together with the
    // lowest row first: a key at rows 2 and 5 keeps row 2.
    entries.erase(std::unique(entries.begin(), entries.end(),
                              [](const HangOrderEntry& a, const HangOrderEntry& b) { return a.key == b.key; }),
                  entries.end());
    return entries;
}

// The pointer leads into m_vecOrders and is void after the next Refresh. Null means the order is
// no longer listed.
const CThostFtdcOrderField* DHangOrder::FindOrder(const OrderKey& key) const {
    const auto found = std::find_if(m_vecOrders.begin(), m_vecOrders.end(),
                                    [&key](const CThostFtdcOrderField& o) { return KeyOf(o) == key; });
    return found != m_vecOrders.end() ? &*found : nullptr;
}

void DHangOrder::SetRows() {
    const int n = static_cast<int>(m_vecOrders.size());
    if (n == 0) {
        m_pGrid->DeleteNonFixedRows();
    }
    // One row more than there are orders, for the header; the loop below includes it as row 0.
    m_pGrid->SetRowCount(n + 1);
    m_pGrid->SetFixedRowCount(1);
    const int height = m_pManager->ScaleValue(m_nRowHeight);
    for (int row = 0; row <= n; ++row) {
        m_pGrid->SetRowHeight(row, height);
    }
    m_pGrid->ResetScrollBars(FALSE, TRUE);
    m_pGrid->CalcVisibleRange();
}

// A null key means no data row had the focus, and the grid's focus is left as it is.
void DHangOrder::KeepFocusOn(const OrderKey* key) {
    if (key == nullptr) {
        return;
    }
    const auto found = std::find_if(m_vecOrders.begin(), m_vecOrders.end(),
                                    [key](const CThostFtdcOrderField& o) { return KeyOf(o) == *key; });
    if (found == m_vecOrders.end()) {
        // The order went: no row of another order becomes the selection.
        m_pGrid->SetFocusRow(-1);
        return;
    }
    // Element 0 is shown in grid row 1, below the header, so an order found at element 4 gets the
    // focus in row 5.
    m_pGrid->SetFocusRow(static_cast<int>(found - m_vecOrders.begin()) + 1);
}

// A contract not in the session's table has no name to show, so its dictionary code stands in.
CString DHangOrder::InstrumentNameText(const std::string& instrument) {
    CCtpTradeDataMgr* manager = CCtpTradeDataMgr::GetInstance();
    CThostFtdcInstrumentField record = {};
    return manager->GetInstrument(instrument, record) ? manager->GetInstrumentName(FieldText(record.InstrumentID))
                                                      : manager->GetDictCode(GbkToWide(instrument));
}

// The column numbers follow g_HangOrderColumns. PriceChangeParam also asks for columns 0, 1, 2, 3
// and 5, so moving one affects the price dialogs too.
CString DHangOrder::FormatCellText(const CThostFtdcOrderField& order, int column) const {
    CCtpTradeDataMgr* manager = CCtpTradeDataMgr::GetInstance();
    const std::string instrument = FieldText(order.InstrumentID);
    switch (column) {
    case 0:
        return InstrumentNameText(instrument);
    case 1:
        return manager->GetDictCode(GbkToWide(instrument));
    case 2:
        return FUTURES::GetBuySellDirection(order.Direction) + FUTURES::GetCombOffsetName(order.CombOffsetFlag[0]);
    case 3:
        // Printed with the contract's own number of decimals.
        return TradeFormatValue(order.LimitPrice, 0, manager->GetPriceDecimals(instrument));
    case 4:
        return TradeFormatValue(order.VolumeTotalOriginal, 1);
    case 5:
        // The volume a cancel could still take back, hence 0 for an order past cancelling whatever
        // remains of it.
        return IsCancellable(order) ? TradeFormatValue(order.VolumeTotal, 1) : CString(L"0");
    case 6:
        return GbkToWide(FieldText(order.InsertTime));
    case 7:
        return GbkToWide(FieldText(order.InsertDate) + " " + FieldText(order.InsertTime));
    default:
        return CString();
    }
}

bool DHangOrder::GetCellData(tagGridCell* cell) {
    using namespace GlobalConfig;
    const int column = cell->col;
    // A column outside the table must not index it; such a cell gets the default alignment and no
    // title.
    const bool known = column >= 0 && static_cast<size_t>(column) < g_HangOrderColumns.size();
    cell->format = (known ? g_HangOrderColumns[static_cast<size_t>(column)].alignment : 0) | kCellFormat;
    cell->margin = column == 0 ? 16 : 8;
    if (cell->row == 0) {
        cell->text = known ? g_HangOrderColumns[static_cast<size_t>(column)].title : L"";
        cell->textColor = g_ClrGridHeaderTextNormal;
        cell->bkColor = g_ClrGridTitleBkNormal;
        cell->font = m_hHeaderFont;
        cell->margin = column == 0 ? 16 : 8;
        return true;
    }
    cell->textColor = g_ClrGridTradeText;
    cell->bkColor = g_ClrGridItemBkNormal;
    cell->font = column == 1 ? m_hTextFont : m_hNumberFont;
    // Colours and font are set by now, so a row beyond the orders still has its look, while its
    // text is left alone and the result is false.
    if (!IsDataRow(cell->row)) {
        return false;
    }
    const CThostFtdcOrderField& order = m_vecOrders[static_cast<size_t>(cell->row - 1)];
    cell->text = FormatCellText(order, column);
    // Only the direction and offset text is coloured by class.
    if (column == 2) {
        switch (OrderColorClass(order.Direction, order.OrderStatus, order.OrderSubmitStatus, order.CombOffsetFlag[0])) {
        case 0:
            cell->textColor = g_ClrQuoteTextRed;
            break;
        case 1:
            cell->textColor = g_ClrQuoteTextGreen;
            break;
        case 3:
            cell->textColor = g_ClrQuoteTextBlue;
            break;
        default:
            break;
        }
    }
    return true;
}

void DHangOrder::ApplySkin() {
    using namespace GlobalConfig;
    DListBase::ApplySkin();
    m_pGrid->SetTitleBkColor(g_ClrGridTitleBkNormal);
    m_pGrid->SetGridLineColor(g_ClrListLine);
    m_pGrid->SetHeaderBorderColor(g_ClrListLine);
    m_pGrid->SetSelectedRowFrameColor(g_ClrListLine);
    m_pGrid->SetFixedBkPressColor(g_ClrGridTitleBkPushed);
    // The notice does not exist before DoInit.
    if (m_pEmpty != nullptr) {
        m_pEmpty->ApplyPalette();
    }
}

HWND DHangOrder::Window() const {
    return m_pManager != nullptr ? m_pManager->GetPaintWindow() : nullptr;
}

// Handles the two cancel buttons, which are known by name, and the events of the grid. A click
// message ends in the first branch whoever sent it.
void DHangOrder::Notify(TNotifyUI& msg) {
    if (msg.pSender == nullptr) {
        return;
    }
    if (msg.sType.CompareNoCase(DUI_MSGTYPE_CLICK) == 0) {
        if (msg.pSender->GetName().CompareNoCase(L"query_container_cancel") == 0) {
            // A single cancel is posted rather than run here, so its question opens only after
            // this notification has returned. The address of this list in wParam tells
            // MessageHandler whom the message is for.
            MonitorLog::GetInstance()->RecordEventInfo(kUsageEvent, L"CTP.guadan.chedan");
            ::PostMessageW(Window(), WM_CANCEL_SELECTED_ORDER, reinterpret_cast<WPARAM>(this), 0);
        } else if (msg.pSender->GetName().CompareNoCase(L"query_container_cancel_all") == 0) {
            MonitorLog::GetInstance()->RecordEventInfo(kUsageEvent, L"CTP.guadan.quanche");
            CancelOrders(true);
        }
        return;
    }
    // From here on wParam is taken as the grid row, so the sender has to be this list's grid;
    // clicks on the header stop here.
    if (msg.pSender != m_pGrid || !IsDataRow(static_cast<int>(msg.wParam))) {
        return;
    }
    if (msg.sType.CompareNoCase(DUI_MSGTYPE_GRIDITEMDBCLICK) == 0) {
        ::PostMessageW(Window(), WM_CANCEL_SELECTED_ORDER, reinterpret_cast<WPARAM>(this), 0);
    } else if ((msg.sType.CompareNoCase(DUI_MSGTYPE_GRIDITEMRCLICK) == 0 ||
                msg.sType.CompareNoCase(DUI_MSGTYPE_GRIDITEMCLICK) == 0 ||
                msg.sType.CompareNoCase(DUI_MSGTYPE_GRIDHOVERTEXTCLICK) == 0) &&
               msg.lParam != 0) {
        // The message is handled later, when the sender's event may be gone, so a copy travels
        // with it. MessageHandler deletes the copy; if posting fails nobody else will, and it is
        // deleted here.
        auto* event = new tagGridEvent(*reinterpret_cast<const tagGridEvent*>(msg.lParam));
        if (!::PostMessageW(Window(), WM_GRID_EVENT, reinterpret_cast<WPARAM>(this), reinterpret_cast<LPARAM>(event))) {
            delete event;
        }
    }
}

LRESULT DHangOrder::MessageHandler(UINT uMsg, WPARAM wParam, LPARAM lParam, bool& bHandled) {
    // The base class sees each message first, those handled below included.
    DListBase::MessageHandler(uMsg, wParam, lParam, bHandled);
    if (uMsg == WM_LIST_RESET) {
        m_pGrid->DeleteNonFixedRows();
        // Without a focused row, the Refresh that follows has no selection to restore.
        m_pGrid->SetFocusRow(-1);
        Refresh();
    } else if (uMsg == WM_GRID_EVENT && wParam == reinterpret_cast<WPARAM>(this)) {
        bHandled = true;
        const auto* event = reinterpret_cast<const tagGridEvent*>(lParam);
        if (event != nullptr) {
            OnGridEvent(*event);
        }
        // The end of the copy made in Notify; OnGridEvent must not keep a reference to it.
        delete event;
    } else if (uMsg == WM_CANCEL_SELECTED_ORDER && wParam == reinterpret_cast<WPARAM>(this)) {
        bHandled = true;
        // A message with another lParam is claimed but starts no cancel.
        if (lParam == 0) {
            CancelSelected();
        }
    }
    return 0;
}

void DHangOrder::OnGridEvent(const tagGridEvent& event) {
    // The event waited in the queue, and the list may have become shorter since, so the row is
    // checked again.
    if (!IsDataRow(event.row)) {
        return;
    }
    // Done before the menu opens, because its cancel entry acts on the focused row and should mean
    // the row that was clicked.
    m_pGrid->SetFocusRow(event.row);
    if (event.code == GRID_CODE_RCLICK) {
        POINT cursor{};
        ::GetCursorPos(&cursor);
        ShowContextMenu(cursor.x, cursor.y);
    } else if (event.code == GRID_CODE_HOVERTEXT) {
        ShowChart(m_vecOrders[static_cast<size_t>(event.row - 1)]);
    }
}

void DHangOrder::ShowChart(const CThostFtdcOrderField& order) const {
    // A combination has no chart of its own.
    if (order.OrderType == THOST_FTDC_ORDT_Combination) {
        PromptBox(Window(), L"组合持仓不支持查看行情");
        return;
    }
    const MarketCode code = FUTURES::GetMarketCodeFromInstrumentID(FieldText(order.InstrumentID));
    // An empty code means there is no market code to switch the chart to, and the click does
    // nothing.
    if (code.szCode[0] != '\0') {
        TradeCom::SwitchStyle2KLineByMarketCodeInTradeListClick(code);
    }
}

void DHangOrder::CancelSelected() {
    const int focus = m_pGrid->GetFocusRow();
    if (!IsDataRow(focus)) {
        PromptBox(Window(), L"请先选择合约再继续操作");
        return;
    }
    // A copy: the list is refreshed while the question is open, and the box names this order.
    const CThostFtdcOrderField order = m_vecOrders[static_cast<size_t>(focus - 1)];
    WorkingOrderCancel::ConfirmAndCancel(Window(), order);
}

// False means there was nothing to cancel. True says only that the user was asked, even when the
// answer was no.
bool DHangOrder::CancelOrders(bool all) {
    std::vector<CThostFtdcOrderField> orders;
    std::vector<OrderKey> keys;
    for (const HangOrderEntry& entry : OrderEntries()) {
        if (all ? entry.state != 3 : entry.state == 2) {
            // Records and keys are copied before the question is put, since a refresh while it is
            // open would replace m_vecOrders.
            orders.push_back(m_vecOrders[entry.row]);
            keys.push_back(entry.key);
        }
    }
    if (orders.empty()) {
        PromptBox(Window(), all ? L"当前无可撤委托" : L"您没有选中任何委托");
        return false;
    }
    if (WorkingOrderCancel::ConfirmAndCancelAll(Window(), orders)) {
        // From now until the next Refresh, OrderEntries reports these orders with state 3, so
        // another cancel of all leaves them out.
        m_setCancelling.insert(keys.begin(), keys.end());
    }
    return true;
}

bool DHangOrder::ShowContextMenu(int x, int y) {
    return WorkingOrderCancel::ShowCancelMenu(x, y, L"[menu]:HangOrder Position",
                                              [this](const CString& text) { OnMenuCommand(text); });
}

// The entries are told apart by their text. The single cancel is posted like the button's, and a
// text that is neither is ignored.
void DHangOrder::OnMenuCommand(const CString& text) {
    if (text == WorkingOrderCancel::kCancelEntry) {
        MonitorLog::GetInstance()->RecordEventInfo(kUsageEvent, L"CTP.guadan.menu.chedan");
        ::PostMessageW(Window(), WM_CANCEL_SELECTED_ORDER, reinterpret_cast<WPARAM>(this), 0);
    } else if (text == WorkingOrderCancel::kCancelAllEntry) {
        MonitorLog::GetInstance()->RecordEventInfo(kUsageEvent, L"CTP.guadan.menu.quanche");
        CancelOrders(true);
    }
}

// Tells an open price dialog that its order changed, with 2 when the order is no longer working
// and 1 when part of it was filled.
void DHangOrder::NotifyPriceDialogs() {
    IDialogFactory* factory = TerminalDialogFactory();
    if (factory == nullptr || (!factory->IsOpen(DLG_MODIFY_PRICE, 0) && !factory->IsOpen(DLG_CHASE_PRICE, 0))) {
        return;
    }
    // Gathered first and sent after the block, when the view of the session's orders has been
    // released.
    std::vector<std::pair<WPARAM, std::string>> reports;
    {
        const auto working = CCtpTradeDataMgr::GetInstance()->WorkingOrders();
        for (const CThostFtdcOrderField& old : m_vecOrders) {
            // While ModifyOrderPrice runs a dialog, only its order counts; without such a key each
            // listed order is compared.
            if (m_priceDialogOrder && *m_priceDialogOrder != KeyOf(old)) {
                continue;
            }
            const auto now = std::find_if(working->begin(), working->end(),
                                          [&old](const CThostFtdcOrderField& o) { return KeyOf(o) == KeyOf(old); });
            if (now == working->end()) {
                reports.emplace_back(2, FieldText(old.OrderRef));
            } else if (now->VolumeTotal < old.VolumeTotal) {
                // A remaining volume that went from 5 to 3 is reported as 1; an unchanged one is
                // not reported.
                reports.emplace_back(1, FieldText(old.OrderRef));
            }
        }
    }
    for (const auto& [change, orderRef] : reports) {
        for (const int id : {static_cast<int>(DLG_MODIFY_PRICE), static_cast<int>(DLG_CHASE_PRICE)}) {
            if (!factory->IsOpen(id, 0)) {
                continue;
            }
            CNrvDialog* dialog = factory->Create(id, Window(), 0);
            HWND hwnd = dialog != nullptr ? dialog->GetSafeHwnd() : nullptr;
            if (hwnd != nullptr && ::IsWindow(hwnd)) {
                const CString wide = GbkToWide(orderRef);
                // A posted message is read after this function has returned, so the text goes on
                // the heap, with room for its terminator. Each dialog gets a copy of its own and
                // has to free it; the copy is freed here only when posting fails.
                auto* text = new wchar_t[static_cast<size_t>(wide.GetLength()) + 1];
                std::wcscpy(text, wide);
                if (!::PostMessageW(hwnd, WM_PRICE_DIALOG_ORDER_CHANGED, change, reinterpret_cast<LPARAM>(text))) {
                    delete[] text;
                }
            }
        }
    }
}

// Results 0 and -212 load the list, -2 and -3 pass silently, and any other is shown to the user,
// as for the funds.
void DHangOrder::OnOrdersQueried(const RspInfo& info) {
    if (info.nResult == 0 || info.nResult == -212) {
        Refresh();
    } else if (info.nResult != -2 && info.nResult != -3) {
        PromptBox(Window(), info.strMessage);
    }
}

// A push that reports a failure changes nothing and opens no box.
void DHangOrder::OnOrderPushed(const RspInfo& info) {
    if (info.nResult == 0 || info.nResult == -212) {
        Refresh();
    }
}

// A trade lowers the remaining volume of its order or ends it, so it needs the same reload as an
// order push.
void DHangOrder::OnTradePushed(const RspInfo& info) {
    OnOrderPushed(info);
}
