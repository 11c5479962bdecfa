/*
 * Shows the account's futures and options positions in a sortable grid and turns clicks on rows,
 * headers and buttons into selections and orders. Replies and refresh messages lead to Refresh,
 * which takes a snapshot from the trade data manager and passes it to Show; Show sorts the rows
 * and sizes the grid, and GetCellData later supplies each cell on demand. FormatCellText serves
 * both display and sorting. Grid events and button clicks are posted to the window and come back
 * through MessageHandler. The selection, m_selected, is tied to the account it was made under and
 * is dropped once that account changes.
 */
#include "DPosition.h"

#include "CCtpTradeDataMgr.h"
#include "CFuturesContract.h"
#include "CPaintManagerUI.h"
#include "CTradeCoperation.h"
#include "CTradePageManager.h"
#include "ColorConfig.h"
#include "ConditionInterface.h"
#include "DPositionList.h"
#include "DSimTradeEmpty.h"
#include "DialogMessages.h"
#include "DuiPalette.h"
#include "FuturesContractItem.h"
#include "FuturesInterface.h"
#include "FuturesText.h"
#include "GlobalConfig.h"
#include "MonitorLog.h"
#include "NearZero.h"
#include "NrPaletteAccess.h"
#include "ProductClass.h"
#include "QueryMessages.h"
#include "QuoteCenter.h"
#include "ResLoadColor.h"
#include "StyleManager.h"
#include "TerminalDialogMsg.h"
#include "TerminalDialogs.h"
#include "TextHelpers.h"
#include "TradeDataId.h"
#include "TradeFormat.h"
#include "TradeMessages.h"
#include "tagGridEvent.h"

#include "BackHandInterface.h"
#include "CNrvDialog.h"
#include "IDialogFactory.h"
#include "OpenUrlInBrowser.h"
#include "TerminalPath.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// Used for divisors, so that a margin or cost within kNearZero of zero shows "--" rather than a
// huge percentage.
bool IsZero(double value) {
    return std::fabs(value) <= kNearZero;
}

// '2' is the long direction in CTP. Whatever else the field holds is treated as short by the
// callers.
bool IsLong(const FUTURES::MoxCCHZCXRes_FT30014& record) {
    return record.PosiDirection == '2';
}

// Contract, direction and hedge flag make up a position's identity. Volumes and profits are left
// out, so a row is still found after its figures have changed.
bool SamePosition(const FUTURES::MoxCCHZCXRes_FT30014& a, const FUTURES::MoxCCHZCXRes_FT30014& b) {
    return a.InstrumentID == b.InstrumentID && a.PosiDirection == b.PosiDirection && a.HedgeFlag == b.HedgeFlag;
}

// Adds the closable lots from earlier days and from today on the position's own side: 3 and 2 give
// 5. A negative sum is shown as 0.
int Closable(const FUTURES::MoxCCHZCXRes_FT30014& record) {
    const int sum = IsLong(record) ? record.LongYdClosable + record.LongTodayClosable
                                   : record.ShortYdClosable + record.ShortTodayClosable;
    return std::max(0, sum);
}

// Holds today's closable lots between 0 and the lots opened today: 5 closable with a TodayPosition
// of 3 gives 3, and -1 gives 0.
int ClosableToday(const FUTURES::MoxCCHZCXRes_FT30014& record) {
    const int today = IsLong(record) ? record.LongTodayClosable : record.ShortTodayClosable;
    return std::min(std::max(0, today), record.TodayPosition);
}

CString Int(int value) {
    CString text;
    text.Format(L"%d", value);
    return text;
}

// Expects a value already multiplied by 100, so 12.5 becomes "12.50%".
CString Percent(double value) {
    CString text;
    text.Format(L"%.2f%%", value);
    return text;
}

bool LeftAligned(int columnId) {
    return columnId == 0 || columnId == 1 || columnId == 2;
}

} // namespace

DPosition::DPosition() {
    m_bPositionGrid = true;
    m_nSortColumn = 0;
    m_bSortAscending = true;
    // The flag means removal, so false adds the callbacks here and true takes them off in the
    // destructor.
    RegisterCallbacks(false);
}

DPosition::~DPosition() {
    RegisterCallbacks(true);
    // The manager is null if the control was never attached to a window, and then there is no
    // notifier to take back.
    if (m_pManager != nullptr) {
        m_pManager->RemoveNotifier(this);
    }
    if (IsFirmTrade()) {
        CTradePageManager::GetInstance()->RemoveTradePageResponse(0, this);
    }
}

// Adding and removing share this one list, so a callback added here is also removed when the list
// is destroyed. A delegate left behind would call into a dead object.
void DPosition::RegisterCallbacks(bool remove) {
    CTradeCoperation* library = CTradeCoperation::GetInstance();
    library->RegistDataReceiveCallback(FT_RSP_ORDER_INSERT,
                                       relay::delegate(this, &DPosition::OnOrderInsertReply, false), remove);
    library->RegistDataReceiveCallback(FT_RSP_QUERY_POSITIONS,
                                       relay::delegate(this, &DPosition::OnPositionsReply, false), remove);
    // A trades reply ends in the same handler as a positions reply, because both are only a signal
    // to read the stored data again.
    library->RegistDataReceiveCallback(FT_RSP_QUERY_TRADES, relay::delegate(this, &DPosition::OnPositionsReply, false),
                                       remove);
    library->RegistDataReceiveCallback(FT_PUSH_ORDER, relay::delegate(this, &DPosition::OnOrderPush, false), remove);
    library->RegistDataReceiveCallback(FT_PUSH_TRADE, relay::delegate(this, &DPosition::OnTradePush, false), remove);
    // The service's refusals of a close-and-reverse must reach the user.
    FUTURES::BackHandInterface::GetInstance()->RegistReplyCallback(
        relay::delegate(this, &DPosition::OnBackhandSaveReply, false), remove);
}

// Both child controls must exist before the first Refresh, since Show switches between them.
// Columns come before it as well, because Show fills the header row from m_columns.
void DPosition::DoInit() {
    m_pManager->AddNotifier(this);
    m_pPlaceholder = new DSimTradeEmpty;
    m_pPlaceholder->SetFont(11);
    m_pPlaceholder->SetText(L"您当前暂无持仓");
    m_pPlaceholder->SetImage(L"Common.Remind");
    Add(m_pPlaceholder);
    m_pGrid->SetName(L"ECPositionListCtrl");
    Add(m_pGrid);
    m_pGrid->SetSortColumn(0);
    m_pGrid->SetSortAscending(TRUE);
    // The grid stays hidden until Show finds rows; until then the placeholder tells the user that
    // there are no positions.
    m_pGrid->SetVisible(false);
    m_pGrid->SetColumnCantMoveCount(1);
    m_pGrid->SetSwapColumnByUser(TRUE);
    m_pGrid->SetGridLines(GRID_LINES_BOTH);
    ApplyColumns(true);
    ApplyColours();
    Refresh(true);
}

void DPosition::SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) {
    // This attribute is consumed here and not passed to the base class. In a firm trade page it is
    // also the moment when the list registers for page responses, which the destructor undoes.
    if (_wcsicmp(pstrName, L"parentctrl") == 0) {
        m_sParentCtrl = pstrValue;
        if (IsFirmTrade()) {
            CTradePageManager::GetInstance()->AddTradePageResponse(0, this);
        }
        return;
    }
    DListBase::SetAttribute(pstrName, pstrValue);
}

HWND DPosition::Window() const {
    return m_pManager != nullptr ? m_pManager->GetPaintWindow() : nullptr;
}

// A contract that the dictionary does not know counts as no option, the same answer that
// FormatCellText gives.
bool DPosition::IsOptionRecord(const FUTURES::MoxCCHZCXRes_FT30014& record) const {
    CThostFtdcInstrumentField instrument = {};
    if (!CCtpTradeDataMgr::GetInstance()->GetInstrument(WideToGbk(record.InstrumentID), instrument)) {
        return false;
    }
    return IsOptionProductClass(instrument.ProductClass);
}

// --- Replies ---

void DPosition::OnOrderInsertReply(const RspInfo& reply) {
    // Order replies are matched by request id, so the outcome of an order sent from elsewhere does
    // not prompt here. Results 0 and 42 pass without a message.
    if (reply.nRequestId != m_nOrderRequestId || reply.nResult == 0 || reply.nResult == 42) {
        return;
    }
    if (reply.nResult == -219) {
        const ScopedResourceModule resources(kCommonDialogModule);
        IDialogFactory* factory = TerminalDialogFactory();
        // An open window for this result is left alone, so repeated replies do not stack up modal
        // dialogs.
        if (factory != nullptr && !factory->IsOpen(DLG_RESULT_219, 0)) {
            factory->Close(DLG_RESULT_219, 0);
            if (CNrvDialog* dialog = factory->Create(DLG_RESULT_219, Window(), 0)) {
                dialog->DoModal();
            }
        }
        return;
    }
    PromptBox(Window(), reply.strMessage);
}

// The reply itself is not read, not even its result: Refresh takes whatever the data manager holds
// by now.
void DPosition::OnPositionsReply(const RspInfo&) {
    Refresh(true);
}

void DPosition::OnOrderPush(const RspInfo& reply) {
    if (reply.nResult == 0) {
        // A successful push only leads to a new request. Nothing is redrawn here, as the rows
        // still hold the old figures.
        FUTURES::FuturesInterface::GetInstance()->Request_FT30014(1);
    }
}

void DPosition::OnTradePush(const RspInfo&) {}

void DPosition::OnBackhandSaveReply(const RspInfo& reply) {
    // The service answers each request's outcome once: at once while it is handed over, or when its orders have
    // ended. Before that it may say that the request is still under way: the outcome is still to be told then,
    // also a success, which the service words only after such a word.
    const bool working = reply.nResult == FUTURES::BackHandInterface::kWorking;
    // While a request is being handed over, every reply counts as ours and the set is not
    // consulted. Later the id decides: with 7 in the set, a working reply only counts it and
    // leaves it there, the final reply erases it, and a further reply for 7 finds nothing and is
    // ignored.
    const bool ours = m_bBackhandRequesting || (working ? m_backhandRequests.count(reply.nRequestId)
                                                        : m_backhandRequests.erase(reply.nRequestId)) > 0;
    // Set only by a reply that arrives during the handover, even one without a message. Once true
    // it is not reset here.
    m_bBackhandAnswered = m_bBackhandAnswered || m_bBackhandRequesting;
    if (!reply.strMessage.IsEmpty() && ours) {
        PromptBox(Window(), reply.strMessage);
    }
}

// --- Rows and columns ---

void DPosition::Refresh(bool rebuild) {
    Show(ReadSource(), rebuild);
}

// Meant for frequent calls: the grid is sorted and rebuilt only if the new snapshot differs from
// the one on show, so an unchanged list costs just one read.
void DPosition::RefreshIfChanged() {
    ShownSource source = ReadSource();
    if (source != m_shown) {
        Show(std::move(source), true);
    }
}

DPosition::ShownSource DPosition::ReadSource() {
    CCtpTradeDataMgr* manager = CCtpTradeDataMgr::GetInstance();
    ShownSource source;
    manager->GetPositionList(source.positions);
    TradingAccountEx account = {};
    // Without stored account data the three figures keep the defaults of ShownSource.
    if (manager->GetTradingAccountEx(account)) {
        source.dynamicEquity = account.DynamicEquity;
        source.currMargin = account.CurrMargin;
        source.futuresMarketValue = account.FuturesMarketValue;
    }
    // Part of the snapshot because names and option kinds come from the contract dictionary. When
    // it finishes loading, the cells change although the positions are the same.
    source.contractsLoaded = manager->IsContractsLoaded();
    return source;
}

// Rows are replaced first, then a selection from another account is dropped, and only then does
// Sort look for the selected row to focus. With Sort earlier, a row of the new account could take
// the focus by having the same contract.
void DPosition::Show(ShownSource source, bool rebuild) {
    m_shown = std::move(source);
    // A copy, because Sort reorders m_rows while m_shown must keep the order in which it was read
    // for the comparison in RefreshIfChanged.
    m_rows = m_shown.positions;
    ForgetSelectionOfAnotherAccount();
    const bool any = !m_rows.empty();
    m_pGrid->SetVisible(any);
    m_pPlaceholder->SetVisible(!any);
    Sort(m_nSortColumn, m_bSortAscending);
    if (rebuild) {
        m_compareModes.clear();
        const int n = static_cast<int>(m_rows.size());
        m_pGrid->SetSummaryRow(n > 1);
        // The header takes one row and the total another, but the total appears only with more
        // than one position: 3 positions need 5 rows, 1 needs 2, and none leaves the header alone.
        m_pGrid->SetRowCount(n > 1 ? n + 2 : n + 1);
        m_pGrid->SetFixedRowCount(1);
        for (size_t i = 0; i < m_columns.size(); ++i) {
            m_pGrid->SetItemText(0, static_cast<int>(i), m_columns[i].szCaption);
            m_compareModes.push_back(m_columns[i].nCompareMode);
        }
        const int height = m_pManager->ScaleValue(m_nRowHeight);
        for (int row = 0; row < m_pGrid->GetRowCount(); ++row) {
            m_pGrid->SetRowHeight(row, height);
        }
    }
    m_pGrid->ResetScrollBars();
    m_pGrid->CalcVisibleRange();
    m_pGrid->Invalidate();
}

// Loads the column layout, either for the first time or after the settings have changed. On a
// reload it carries over the widths and the sort column by column id, because a column's index may
// be different afterwards.
void DPosition::ApplyColumns(bool firstLoad) {
    std::map<int, int> widths;
    int sortId = -1;
    if (!firstLoad) {
        for (size_t i = 0; i < m_columns.size(); ++i) {
            widths[m_columns[i].nId] = m_pGrid->GetColumnWidth(static_cast<int>(i));
        }
        // The grid reports a negative sort column when none is marked. sortId then stays -1 and
        // the reload ends in the default order.
        if (m_pGrid->GetSortColumn() >= 0 && static_cast<size_t>(m_nSortColumn) < m_columns.size()) {
            sortId = m_columns[static_cast<size_t>(m_nSortColumn)].nId;
        }
    }
    CPositionListSetData::GetPositionList(0, m_columns);
    // The settings column is appended after the loaded ones and so is the last. MoveColumn relies
    // on this to keep it in place.
    TRADE_POSTION_LIST_COL_ITEM settings;
    settings.nId = POSITION_SETTINGS_COLUMN_ID;
    settings.nWidth = 50;
    m_columns.push_back(settings);
    m_pGrid->SetColumnCount(static_cast<int>(m_columns.size()));
    for (size_t i = 0; i < m_columns.size(); ++i) {
        const auto width = widths.find(m_columns[i].nId);
        // A kept width was read from the grid and is already in its units, so only defaults are
        // scaled. If scaling turns 80 into 120, a reload keeps 120 rather than enlarging it once
        // more.
        m_pGrid->SetColumnWidth(static_cast<int>(i),
                                width != widths.end() ? width->second : m_pManager->ScaleValue(m_columns[i].nWidth));
    }
    m_compareModes.clear();
    for (const TRADE_POSTION_LIST_COL_ITEM& column : m_columns) {
        m_compareModes.push_back(column.nCompareMode);
    }
    // On the first load DoInit sets the sort marks and does the refresh itself, after the colours.
    if (firstLoad) {
        return;
    }
    const auto sorted =
        std::find_if(m_columns.begin(), m_columns.end(), [sortId](const auto& column) { return column.nId == sortId; });
    // The sort follows its column to the new index. If the column is gone, rows are ordered by the
    // first column ascending, but the grid is told -1 so that no header is marked as sorted.
    if (sortId >= 0 && sorted != m_columns.end()) {
        m_nSortColumn = static_cast<int>(sorted - m_columns.begin());
        m_pGrid->SetSortColumn(m_nSortColumn);
    } else {
        m_nSortColumn = 0;
        m_bSortAscending = true;
        m_pGrid->SetSortColumn(-1);
        m_pGrid->SetSortAscending(TRUE);
    }
    Refresh(true);
}

// Turns a grid position into the stable id that the cell code switches on. Users can reorder
// columns, so an index must not be used as an id. An index outside the table comes back unchanged.
int DPosition::ColumnId(int col) const {
    return col >= 0 && static_cast<size_t>(col) < m_columns.size() ? m_columns[static_cast<size_t>(col)].nId : col;
}

// A negative column stands for the first column with its direction toggled. If that column is
// already ascending it becomes descending; coming from column 6, or from descending, it becomes
// ascending. Other calls take column and direction as given and leave the grid's marks alone.
bool DPosition::Sort(int column, bool ascending) {
    if (column < 0) {
        const bool descending = m_nSortColumn == 0 && m_bSortAscending;
        m_nSortColumn = 0;
        m_bSortAscending = !descending;
        m_pGrid->SetSortColumn(0);
        m_pGrid->SetSortAscending(m_bSortAscending ? TRUE : FALSE);
    } else {
        m_nSortColumn = column;
        m_bSortAscending = ascending;
    }
    const size_t col = static_cast<size_t>(m_nSortColumn);
    const int mode = col < m_columns.size() ? m_columns[col].nCompareMode : 0;
    const int id = ColumnId(m_nSortColumn);
    // The sort keys are the texts shown in the cells, so a change to the format of a column can
    // also change its order. The compare mode tells how those texts are to be read.
    SortByCellText(
        m_rows, [this, id](const auto& row) { return FormatCellText(row, id); }, mode, m_bSortAscending);
    // Rows have moved, so the focus is found again by identity and not by its old index. The
    // header is row 0, hence the 1 added: a match at index 2 focuses row 3. If nothing is selected
    // or the position is gone, -1 removes the focus.
    int focus = -1;
    if (!m_selected.InstrumentID.IsEmpty()) {
        const auto found = std::find_if(m_rows.begin(), m_rows.end(),
                                        [this](const auto& row) { return SamePosition(row, m_selected); });
        if (found != m_rows.end()) {
            focus = 1 + static_cast<int>(found - m_rows.begin());
        }
    }
    m_pGrid->SetFocusRow(focus);
    return true;
}

CString DPosition::FormatCellText(const FUTURES::MoxCCHZCXRes_FT30014& record, int columnId) const {
    CCtpTradeDataMgr* manager = CCtpTradeDataMgr::GetInstance();
    const std::string instrumentId = WideToGbk(record.InstrumentID);
    CThostFtdcInstrumentField instrument = {};
    // A holding the dictionary does not know still shows its code and volumes; only what needs the contract
    // (name, option kind) stays empty or falls back.
    const bool known = manager->GetInstrument(instrumentId, instrument);
    const bool option = known && IsOptionProductClass(instrument.ProductClass);
    const bool longOption = option && IsLong(record);
    switch (columnId) {
    case 0:
        return known ? manager->GetInstrumentName(instrument.InstrumentID) : CString();
    case 1:
        return known ? manager->GetDictCode(record.InstrumentID) : record.InstrumentID;
    case 2:
        // An option's sides are named by right and obligation: the holder has the right, the
        // writer the obligation.
        return option ? CString(IsLong(record) ? L"权利" : L"义务")
                      : FUTURES::GetPosiDirectionType(record.PosiDirection);
    case 3:
        return Int(record.Position);
    case 4:
        return Int(Closable(record));
    case 5: {
        CString text;
        // The decimals come from the contract, so the average price is shown as finely as its
        // quotes.
        AvgPriceFormatValue(record.AvgOpenPrice, text, 0, manager->GetPriceDecimals(instrumentId));
        return text;
    }
    case 6:
        return TradeFormatValueWithCommas(record.FloatProfitByOpenCost, 0, 0);
    case 7: {
        // The buyer of an option pays a premium and posts no margin, so the return is measured
        // against the position's cost; other positions use the margin. A profit of 500 on a margin
        // of 10000 gives "5.00%".
        const double divisor = longOption ? record.PositionCost : record.UseMargin;
        return IsZero(divisor) ? CString(L"--") : Percent(record.FloatProfitByOpenCost / divisor * 100);
    }
    case 8:
        return Int(FUTURES::GetYestodayNumber(record));
    case 9:
        return Int(record.TodayPosition);
    case 10:
        return Int(ClosableToday(record));
    case 11:
        return TradeFormatValueWithCommas(record.FloatProfitByPositionCost, option ? 1 : 0, 0);
    case 12:
        // Makes the same choice as the return in column 7, so the two columns should change
        // together.
        return TradeFormatValueWithCommas(longOption ? record.PositionCost : record.UseMargin, 1, 2);
    case 13:
        return FUTURES::GetCombHedegName(record.HedgeFlag);
    case 14:
        // For an unknown contract the exchange named in the position record itself is used.
        return CFuturesContract::GetMarketName(known ? GbkToWide(instrument.ExchangeID) : record.ExchangeID);
    case 15:
        return option ? L"期权" : L"期货";
    case 16:
        return option ? CString(L"--") : TradeFormatValueWithCommas(record.MarketValue, 0, 2);
    case 17: {
        // The share of equity tied up as margin has no meaning for a bought option or a position
        // without margin.
        if (longOption || IsZero(record.UseMargin)) {
            return L"--";
        }
        TradingAccountEx account = {};
        const double equity = manager->GetTradingAccountEx(account) ? account.DynamicEquity : 0.0;
        // A margin of 20000 with an equity of 100000 gives "20.00%". Missing account data counts
        // as zero equity and shows "0.00%" instead of dividing by it.
        return Percent(IsZero(equity) ? 0.0 : record.UseMargin / equity * 100);
    }
    default:
        // Ids without a case, such as that of the settings column, get an empty text.
        return CString();
    }
}

// --- Cells ---

bool DPosition::GetCellData(tagGridCell* cell) {
    // Row 0 is the header, rows 1 to n are positions and row n + 1 is the total, if there is one.
    // With 3 positions the total is row 4; with 1, a request for row 2 returns false.
    const int n = static_cast<int>(m_rows.size());
    const int columnId = ColumnId(cell->col);
    const bool firstColumn = cell->col == 0;
    if (cell->row == 0) {
        FillHeaderCell(cell, columnId);
    } else if (cell->row >= 1 && cell->row <= n) {
        cell->margin = m_pManager->ScaleValue(firstColumn ? 16 : 8);
        FillDataCell(cell, m_rows[static_cast<size_t>(cell->row - 1)], columnId);
    } else if (n > 1 && cell->row == n + 1) {
        FillTotalCell(cell, columnId);
    } else {
        return false;
    }
    return true;
}

void DPosition::FillHeaderCell(tagGridCell* cell, int columnId) const {
    // The sorted column is drawn as if pressed, which keeps it marked after the mouse has left.
    const bool pushed = (cell->state & UISTATE_PUSHED) != 0 || cell->col == m_pGrid->GetSortColumn();
    cell->textColor = pushed ? GlobalConfig::g_ClrGridTitleTextPusehd : GlobalConfig::g_ClrGridHeaderTextNormal;
    cell->bkColor = pushed                             ? GlobalConfig::g_ClrGridTitleBkPushed
                    : (cell->state & UISTATE_HOT) != 0 ? GlobalConfig::g_ClrGridTitleBkHot
                                                       : GlobalConfig::g_ClrGridTitleBkNormal;
    cell->font = m_hHeaderFont;
    cell->format = DT_VCENTER | DT_SINGLELINE | (columnId == 0 || columnId == 1 ? DT_LEFT : DT_RIGHT);
    cell->margin = m_pManager->ScaleValue(cell->col == 0 ? 16 : 8);
    const size_t col = static_cast<size_t>(cell->col);
    cell->text = col < m_columns.size() ? m_columns[col].szCaption : L"";
    // The margin column carries a help icon, whose click OnHeaderEvent answers by opening a web
    // page.
    if (columnId == 12) {
        cell->mask |= GRIDCELL_MASK_IMAGE;
        cell->image = DuiPalette::Image(L"Common.Helper", m_pManager->IsUseDPIScale());
        cell->imageX = GRIDCELL_IMAGE_BESIDE_TEXT;
    }
}

void DPosition::FillDataCell(tagGridCell* cell, const FUTURES::MoxCCHZCXRes_FT30014& record, int columnId) const {
    cell->font = columnId == 0 || columnId == 1 ? m_hTextFont : m_hNumberFont;
    cell->format = DT_VCENTER | DT_SINGLELINE | (LeftAligned(columnId) ? DT_LEFT : DT_RIGHT);
    cell->bkColor = GlobalConfig::g_ClrGridItemBkNormal;
    cell->text = FormatCellText(record, columnId).GetString();
    const bool option = IsOptionRecord(record);
    if (option) {
        cell->mask |= GRIDCELL_MASK_OPTION;
    }
    switch (columnId) {
    case 2:
        // The direction has no amount, so 1.0 or -1.0 is passed to give long and short the colours
        // of a gain and a loss.
        SignColor(cell, IsLong(record) ? 1.0 : -1.0);
        // Replaces the alignment set above: long stands left and short right, so the two sides can
        // be told apart by position as well as colour.
        cell->format = DT_VCENTER | DT_SINGLELINE | (IsLong(record) ? DT_LEFT : DT_RIGHT);
        break;
    case 6:
        SignColor(cell, record.FloatProfitByOpenCost);
        break;
    case 7: {
        const bool longOption = option && IsLong(record);
        const double divisor = longOption ? record.PositionCost : record.UseMargin;
        // Where the divisor is zero the cell shows "--", so the profit's sign must not colour it.
        // A bought option is passed 0.0 as well, like the columns that have no sign.
        SignColor(cell, longOption || IsZero(divisor) ? 0.0 : record.FloatProfitByOpenCost);
        break;
    }
    case 11:
        SignColor(cell, record.FloatProfitByPositionCost);
        break;
    case 1: {
        SignColor(cell, 0.0);
        const uint8_t rank = CCtpTradeDataMgr::GetInstance()->GetMainContractRank(record.InstrumentID);
        // Rank 1 marks the main contract and rank 2 the second; for other ranks the image bits
        // stay untouched.
        Gdiplus::Image* image = rank == 1   ? GlobalConfig::g_pImageFuturesMain
                                : rank == 2 ? GlobalConfig::g_pImageFuturesSubprime
                                            : nullptr;
        if (image != nullptr) {
            cell->mask |= GRIDCELL_MASK_IMAGE;
            cell->image = image;
            // The offset grows with the screen scale in whole pixels: 58 at 100 percent, 87 at
            // 150.
            cell->imageX = TerminalScalePercent() * 58 / 100;
        }
        break;
    }
    default:
        SignColor(cell, 0.0);
        break;
    }
}

// Profits are added up from the rows, while margin and market value come from the account's own
// figures. Columns without a total keep the cell's text as it came in.
void DPosition::FillTotalCell(tagGridCell* cell, int columnId) const {
    cell->font = m_hNumberFont;
    cell->margin = m_pManager->ScaleValue(8);
    cell->bkColor = GlobalConfig::g_ClrGridItemBkNormal;
    cell->format = DT_VCENTER | DT_SINGLELINE | (LeftAligned(columnId) ? DT_LEFT : DT_RIGHT);
    cell->textColor = GlobalConfig::g_ClrGridTradeText;
    // Tests the position and not the id, so the label stands in the leftmost cell whichever column
    // is there.
    if (cell->col == 0) {
        cell->text = L"总计";
        cell->margin = m_pManager->ScaleValue(15);
        return;
    }
    if (columnId == 6 || columnId == 11) {
        double sum = 0.0;
        for (const auto& row : m_rows) {
            sum += columnId == 6 ? row.FloatProfitByOpenCost : row.FloatProfitByPositionCost;
        }
        cell->text = TradeFormatValueWithCommas(sum, 0, 0).GetString();
        // Gains are red and losses green, as is usual on Chinese markets; a sum of exactly zero
        // keeps the plain text colour.
        cell->textColor = sum > 0   ? GlobalConfig::g_ClrQuoteTextRed
                          : sum < 0 ? GlobalConfig::g_ClrQuoteTextGreen
                                    : GlobalConfig::g_ClrGridTradeText;
    } else if (columnId == 12 || columnId == 16) {
        TradingAccountEx account = {};
        // Without account data the margin total reads as zero, whereas the market value cell is
        // left as it is.
        const bool stored = CCtpTradeDataMgr::GetInstance()->GetTradingAccountEx(account);
        if (columnId == 12) {
            cell->text = TradeFormatValueWithCommas(stored ? account.CurrMargin : 0.0, 0, 2).GetString();
        } else if (stored) {
            cell->text = TradeFormatValueWithCommas(account.FuturesMarketValue, 0, 2).GetString();
        }
    }
}

// --- Skin ---

void DPosition::ApplySkin() {
    DListBase::ApplySkin();
    ApplyColours();
}

void DPosition::ApplyColours() {
    // Skin colour 2 is passed on as 2, and whatever else is configured counts as 1.
    ResLoadColor::SetControlColor(ColorConfig::GetInstance()->GetClientSkinColor() == 2 ? 2 : 1, m_pManager);
    m_pPlaceholder->SetBkColor(GlobalConfig::RGB2ARGB(NrPaletteAccess::Colour(L"FrameBk", RGB(25, 25, 25)), 255));
    m_pPlaceholder->SetTextColor(
        GlobalConfig::RGB2ARGB(NrPaletteAccess::Colour(L"CommonText", RGB(171, 174, 182)), 255));
    m_pGrid->SetTitleBkColor(GlobalConfig::g_ClrGridTitleBkNormal);
    m_pGrid->SetFixedBkColor(GlobalConfig::g_ClrGridTitleBkNormal);
    m_pGrid->SetFixedBkPressColor(GlobalConfig::g_ClrGridTitleBkPushed);
    m_pGrid->SetGridLineColor(GlobalConfig::g_ClrListLine);
    m_pGrid->SetHeaderBorderColor(GlobalConfig::g_ClrListLine);
    m_pGrid->SetSelectedRowFrameColor(GlobalConfig::g_ClrListLine);
    m_pGrid->SetInsertLineColor(NrPaletteAccess::Colour(L"Grid.Sort.InsertLine", RGB(253, 107, 58)));
    m_pGrid->Invalidate();
}

// --- Selection ---

FUTURES::MoxCCHZCXRes_FT30014 DPosition::CopySelectedPosition() {
    // Brings m_selected up to date before an order is built from it: if 5 lots were chosen and 3
    // are left, the copy says 3. The investor is compared too, which SamePosition does not do. If
    // the position is no longer listed, the last known record is returned.
    const auto found = std::find_if(m_rows.begin(), m_rows.end(), [this](const auto& row) {
        return row.InstrumentID == m_selected.InstrumentID && row.InvestorID == m_selected.InvestorID &&
               SamePosition(row, m_selected);
    });
    if (found != m_rows.end()) {
        m_selected = *found;
    }
    return m_selected;
}

void DPosition::ClearSelection() {
    // An empty InstrumentID is what marks that nothing is selected, so resetting the record is
    // enough. The stored account is not cleared, as it is not looked at while the id is empty.
    m_selected = FUTURES::MoxCCHZCXRes_FT30014();
    m_pGrid->SetFocusRow(-1);
    m_pGrid->ClearFocusCell();
    m_pGrid->ResetScrollBars();
    m_pGrid->CalcVisibleRange();
    m_pGrid->Invalidate();
}

void DPosition::ForgetSelectionOfAnotherAccount() {
    // The new account may hold the same contract: its row must not take over what was chosen for the one before.
    if (!m_selected.InstrumentID.IsEmpty() && !m_selectionAccount.IsSameAccount()) {
        ClearSelection();
    }
}

// The header and the total row can have the grid's focus but are not positions: with 3 positions
// only rows 1 to 3 count.
bool DPosition::HasFocusedPosition() const {
    const int focus = m_pGrid->GetFocusRow();
    return focus >= 1 && focus <= static_cast<int>(m_rows.size());
}

// --- Messages and notifications ---

LRESULT DPosition::MessageHandler(UINT uMsg, WPARAM wParam, LPARAM lParam, bool& bHandled) {
    // The base class sees each message first, but its verdict is discarded. Only the two branches
    // below that recognise this list as the addressee mark a message as handled.
    DListBase::MessageHandler(uMsg, wParam, lParam, bHandled);
    bHandled = false;
    switch (uMsg) {
    case WM_POSITION_CLOSE_SELECTED:
        OnCloseSelected(static_cast<int>(lParam));
        break;
    case WM_LIST_REFRESH_IF_VISIBLE:
        if (IsVisible()) {
            Refresh(false);
        }
        break;
    case WM_LIST_RESET:
        // Old rows and the focus go first, then Refresh reads the data manager again, so positions
        // it still holds reappear at once.
        m_rows.clear();
        m_pGrid->DeleteNonFixedRows();
        m_pGrid->SetFocusRow(-1);
        Refresh(false);
        break;
    case WM_GRID_EVENT: {
        // Several lists may share the window, so the sender's pointer is compared before the event
        // is touched. Taking it without this test would let one list free an event meant for
        // another.
        if (reinterpret_cast<DPosition*>(wParam) != this) {
            break;
        }
        bHandled = true;
        // The event was allocated in Notify and belongs to this handler from here on, so it is
        // freed even if OnGridEvent returns early.
        const std::unique_ptr<tagGridEvent> event(reinterpret_cast<tagGridEvent*>(lParam));
        if (event != nullptr) {
            OnGridEvent(*event);
        }
        break;
    }
    case WM_POSITION_LIST_SETTINGS:
        ApplyColumns(false);
        break;
    case WM_POSITION_ACTION:
        if (reinterpret_cast<DPosition*>(wParam) == this) {
            bHandled = true;
            OnPositionAction(static_cast<int>(lParam));
        }
        break;
    default:
        break;
    }
    return 0;
}

void DPosition::Notify(TNotifyUI& msg) {
    if (msg.pSender == nullptr) {
        return;
    }
    const CDuiString& sender = msg.pSender->GetName();
    // Actions are posted instead of run, so that modal prompts and panels open after the click
    // notification has returned. The list's own address goes along to let MessageHandler recognise
    // it.
    const auto post = [this](int action) {
        ::PostMessageW(Window(), WM_POSITION_ACTION, reinterpret_cast<WPARAM>(this), action);
    };
    if (msg.sType == L"click" && sender == L"query_container_close") {
        // The source is recorded when the button is clicked, before the posted action runs,
        // because the action itself no longer knows where it came from.
        FUTURES::FuturesInterface::GetInstance()->SetTradeSource(IsFirmTrade() ? 7 : 2);
        post(1);
    } else if (msg.sType == L"click" && sender == L"query_container_backhand") {
        FUTURES::BackHandInterface::GetInstance()->SetTradeSource(IsFirmTrade() ? 8 : 3);
        post(2);
    } else if (msg.sType == L"click" && sender == L"query_container_lossprofit") {
        FUTURES::ConditionInterface::GetInstance()->SetTradeSource(IsFirmTrade() ? 202 : 206);
        post(3);
    } else if (msg.pSender == m_pGrid) {
        if (msg.sType == DUI_MSGTYPE_GRIDHEADERSORT) {
            MoveColumn(static_cast<int>(msg.wParam), static_cast<int>(msg.lParam));
            return;
        }
        const bool event = msg.sType == DUI_MSGTYPE_GRIDITEMRCLICK || msg.sType == DUI_MSGTYPE_GRIDITEMCLICK ||
                           msg.sType == DUI_MSGTYPE_GRIDITEMDBCLICK || msg.sType == DUI_MSGTYPE_GRIDICONCLICK ||
                           msg.sType == DUI_MSGTYPE_GRIDHOVERTEXTCLICK;
        if (event && msg.lParam != 0) {
            // The event structure belongs to the sender and may be gone once the notification
            // ends, so a copy travels with the message. If it cannot be posted nobody will receive
            // it, and it is deleted here.
            auto* copy = new tagGridEvent(*reinterpret_cast<const tagGridEvent*>(msg.lParam));
            if (!::PostMessageW(Window(), WM_GRID_EVENT, reinterpret_cast<WPARAM>(this),
                                reinterpret_cast<LPARAM>(copy))) {
                delete copy;
            }
        }
    }
}

// Events on the total row or below it are ignored, which also guarantees ChooseRow a valid index.
void DPosition::OnGridEvent(const tagGridEvent& event) {
    if (event.row == 0) {
        OnHeaderEvent(event.col, event.code);
    } else if (event.row >= 1 && event.row <= static_cast<int>(m_rows.size())) {
        ChooseRow(event.row, event.code);
    }
}

// Expects a grid row from 1 to the number of positions; row 1 is m_rows[0]. The record is copied,
// so the choice survives when m_rows is replaced.
void DPosition::ChooseRow(int row, int code) {
    m_selected = m_rows[static_cast<size_t>(row - 1)];
    // Stored together with the row. The later checks compare it with the login of that moment, so
    // a choice can't be used for another account.
    m_selectionAccount = LoggedInAccount();
    const MarketCode marketCode = FUTURES::GetMarketCodeFromInstrumentID(m_selected.InstrumentID);
    if (StyleManager::GetInstance()->IsCurrentStyleTradeStyle()) {
        CTradePageManager::GetInstance()->CancelTradePageResponseStatus(0, this);
        CTradePageManager::GetInstance()->SetSelectCode(0, 2, marketCode);
    }
    // Other events, a double click among them, change only the selection and the page state. The
    // steps below tell the rest of the terminal about it and would otherwise be repeated.
    if (code != GRID_CODE_CLICK && code != GRID_CODE_RCLICK && code != GRID_CODE_KEY_FOCUS) {
        return;
    }
    // The shared selection is written before the message is posted, so its receiver finds the new
    // position and not the previous one.
    CCtpTradeDataMgr::GetInstance()->SetSelectedPosition(m_selected);
    ::PostMessageW(Window(), WM_TRADE_SELECT_POSITION, 0, 0);
    FUTURES::FuturesInterface::GetInstance()->Request_FT30020(Window(), WideToGbk(m_selected.InstrumentID).c_str(),
                                                              FT_RSP_QUERY_MARGIN_RATE);
    FUTURES::MoxSelectParam selected;
    selected.InstrumentID = m_selected.InstrumentID;
    selected.Market = marketCode.wMarket;
    selected.PosiDirection = m_selected.PosiDirection;
    selected.HedgeFlag = m_selected.HedgeFlag;
    QuoteCenter::GetInstance()->SetClickActionSelectedCode(selected);
    ::PostMessageW(Window(), WM_TRADE_PUSH_CTP_MSG, 1, 0);
    // The menu opens last, since its entries act on the selection made above.
    if (code == GRID_CODE_RCLICK) {
        POINT cursor = {};
        ::GetCursorPos(&cursor);
        ShowContextMenu(cursor.x, cursor.y);
    }
}

void DPosition::OnHeaderEvent(int col, int code) {
    const int columnId = ColumnId(col);
    if (code == GRID_CODE_SETTINGS_ICON && columnId == 12) {
        const std::wstring ini = TerminalPath::InExeDirectory(L"config\\Terminal.ini");
        // A missing setting yields an empty address, and one longer than the buffer is cut to 1023
        // characters.
        wchar_t url[1024] = {};
        ::GetPrivateProfileStringW(L"Help", L"MarginUrl", L"", url, 1024, ini.c_str());
        OpenUrlInBrowser::OpenQSInBrowser(url);
        return;
    }
    // The settings column answers to its click events and the other headers to a right click; both
    // open the same menu at the cursor.
    if (columnId == POSITION_SETTINGS_COLUMN_ID || code == GRID_CODE_RCLICK) {
        POINT cursor = {};
        ::GetCursorPos(&cursor);
        ShowListSettingsMenu(cursor.x, cursor.y);
    }
}

void DPosition::MoveColumn(int from, int to) {
    // The first column and the settings column at the end are fixed, both as source and as target.
    // With 6 columns only indexes 1 to 4 can be exchanged.
    const int last = static_cast<int>(m_columns.size()) - 1;
    if (from <= 0 || to <= 0 || from >= last || to >= last) {
        return;
    }
    // The saved layout is updated first, while both indexes still refer to the columns the user
    // dragged.
    CPositionListSetData::SwapPositionListCol(m_columns[static_cast<size_t>(from)], m_columns[static_cast<size_t>(to)],
                                              0);
    // A copy is needed, as erase would invalidate a reference into the vector. Moving 1 to 3 turns
    // A B C D S into A C D B S.
    const TRADE_POSTION_LIST_COL_ITEM moved = m_columns[static_cast<size_t>(from)];
    m_columns.erase(m_columns.begin() + from);
    m_columns.insert(m_columns.begin() + to, moved);
    // The compare modes run parallel to the columns and must be rebuilt in the new order, or a
    // column would be sorted by its neighbour's mode.
    m_compareModes.clear();
    for (const auto& column : m_columns) {
        m_compareModes.push_back(column.nCompareMode);
    }
    // The grid's own mark is taken over after the move, and its "none" value of -1 becomes the
    // first column.
    m_nSortColumn = std::max(0, m_pGrid->GetSortColumn());
}

void DPosition::OnPositionAction(int action) {
    // Must come before the focus check. If the account changed after the click, this clears the
    // focus, and the user is asked to select again instead of trading the old row.
    ForgetSelectionOfAnotherAccount();
    if ((action == 0 || action == 1 || action == 2 || action == 3) && !HasFocusedPosition()) {
        PromptBox(Window(), L"请先选择持仓合约再继续操作");
        return;
    }
    switch (action) {
    case 0:
        ViewQuote();
        break;
    case 1:
        MonitorLog::GetInstance()->RecordEventInfo(233, L"CTP.chicang.ping");
        // The order is built from the refreshed record, so it does not rest on volumes from the
        // time of the click.
        SendCloseOrder(CopySelectedPosition(), 100, -1);
        break;
    case 2:
        BackhandSelected();
        break;
    case 3:
        OpenStopLossPanel();
        break;
    default:
        break;
    }
}
