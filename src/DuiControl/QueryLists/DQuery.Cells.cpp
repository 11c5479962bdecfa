// The rows of today's orders and trades: cell texts and colours, the in-place sort and the selection that follows
// its record.
#include "DQuery.h"

#include "CCtpTradeDataMgr.h"
#include "CFuturesContract.h"
#include "CPaintManagerUI.h"
#include "CtpFieldText.h"
#include "DGridCtrl.h"
#include "DHangOrder.h"
#include "DTradeOrderEmpty.h"
#include "FuturesText.h"
#include "GlobalConfig.h"
#include "ListColumnTables.h"
#include "TextHelpers.h"
#include "TradeFormat.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace {

constexpr int kCellFormat = 0x24; // DT_VCENTER | DT_SINGLELINE
// The two sort columns stand for date and time in one text. SortRecords asks for them in place of
// column 0, whose text is the time alone and would mix records of different days.
constexpr int kOrderSortColumn = 13;
constexpr int kTradeSortColumn = 8;

// Tells which columns FillDataCell draws in the text font; the rest get the number font. The
// indexes follow the cases of FormatOrderCell and TradeCellText, so a column moved there has to
// move here too.
bool IsTextColumn(bool orders, int column) {
    static constexpr int kOrderText[] = {1, 3, 4, 10, 11, 12};
    static constexpr int kTradeText[] = {1, 3, 6, 7};
    return orders ? std::find(std::begin(kOrderText), std::end(kOrderText), column) != std::end(kOrderText)
                  : std::find(std::begin(kTradeText), std::end(kTradeText), column) != std::end(kTradeText);
}

} // namespace

CString DQuery::FormatOrderCell(const CThostFtdcOrderField& order, int column) {
    // The time columns need nothing looked up, and the sort makes one of them for every order of the day.
    if (column == 0) {
        return GbkToWide(FieldText(order.InsertTime));
    }
    if (column == kOrderSortColumn) {
        CString text;
        DateTimeText(order.InsertDate, order.InsertTime, text);
        return text;
    }
    CCtpTradeDataMgr* manager = CCtpTradeDataMgr::GetInstance();
    const std::string instrument = FieldText(order.InstrumentID);
    const CString status = FUTURES::GetOrderStatusName(order.OrderStatus, order.OrderSubmitStatus);
    switch (column) {
    case 1:
        return DHangOrder::InstrumentNameText(instrument);
    case 2:
        return manager->GetDictCode(GbkToWide(instrument));
    case 3:
        return status;
    case 4:
        return FUTURES::GetBuySellDirection(order.Direction) + FUTURES::GetCombOffsetName(order.CombOffsetFlag[0]);
    case 5:
        return TradeFormatValue(order.LimitPrice, 0, manager->GetPriceDecimals(instrument));
    case 6:
        return TradeFormatValue(order.VolumeTotalOriginal, 1);
    case 7:
        // The open volume counts only while the status name allows a cancel; otherwise the cell
        // shows 0 whatever the order still carries.
        return FUTURES::IsOrderStatusCanCanceledByName(status) ? TradeFormatValue(order.VolumeTotal, 1) : L"0";
    case 8:
        return TradeFormatValue(order.VolumeTraded, 0);
    case 9:
        // Status '5' is a cancelled order, whose remaining volume is what was cancelled: of 10
        // lots with 4 traded, the 6 left appear here.
        return order.OrderStatus == '5' ? TradeFormatValue(order.VolumeTotal, 1) : L"0";
    case 10:
        return FUTURES::GetCombHedegName(order.CombHedgeFlag[0]);
    case 11: {
        // The order's own exchange comes first. An order without one takes it from the contract
        // table, and the cell stays empty if the contract is not found there either.
        if (order.ExchangeID[0] != '\0') {
            return CFuturesContract::GetMarketName(order.ExchangeID);
        }
        const auto* contract = CFuturesContract::SearchContractByCode(instrument);
        return contract != nullptr ? CFuturesContract::GetMarketName(contract->exchange.c_str()) : CString();
    }
    case 12:
        return GbkToWide(FieldText(order.StatusMsg));
    default:
        return CString();
    }
}

// Looks the instrument up on each call, which suits single cells; sorting goes through
// TradeSortTexts, which remembers the lookups.
CString DQuery::FormatTradeCell(const CThostFtdcTradeField& trade, int column) {
    CThostFtdcInstrumentField record{};
    const bool known = CCtpTradeDataMgr::GetInstance()->GetInstrument(FieldText(trade.InstrumentID), record);
    return TradeCellText(trade, known ? &record : nullptr, column);
}

void DQuery::DateTimeText(const char (&date)[9], const char (&time)[9], CString& out) {
    // The fields are fixed arrays, so the length is bounded by their size and a field filled to
    // the end without a terminator is not read past.
    const std::size_t dateLength = strnlen(date, sizeof date);
    const std::size_t timeLength = strnlen(time, sizeof time);
    const auto ascii = [](const char* text, std::size_t length) {
        return std::all_of(text, text + length, [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    };
    // Plain ASCII can be widened character by character. A byte from 0x80 up may be half of a GBK
    // character, so such text takes the slower conversion.
    if (!ascii(date, dateLength) || !ascii(time, timeLength)) {
        out = GbkToWide(FieldText(date) + " " + FieldText(time));
        return;
    }
    // Written into the text's own room: a sort makes this text for every record of the day.
    const int length = static_cast<int>(dateLength + 1 + timeLength);
    wchar_t* chars = out.GetBuffer(length);
    wchar_t* end = std::copy(date, date + dateLength, chars);
    *end++ = L' ';
    std::copy(time, time + timeLength, end);
    // The copies write no terminator, so the length is passed explicitly. Full fields give 8 + 1 +
    // 8 = 17 characters.
    out.ReleaseBuffer(length);
}

// The result refers to m_text, which the next call overwrites: a caller comparing two records has
// to copy the first text or use it before asking for the second.
const CString& DQuery::OrderSortTexts::operator()(const CThostFtdcOrderField& order, int column) {
    if (column == kOrderSortColumn) {
        DateTimeText(order.InsertDate, order.InsertTime, m_text);
    } else {
        m_text = FormatOrderCell(order, column);
    }
    return m_text;
}

const CString& DQuery::TradeSortTexts::operator()(const CThostFtdcTradeField& trade, int column) {
    const std::string_view code(trade.InstrumentID, strnlen(trade.InstrumentID, sizeof trade.InstrumentID));
    // One lookup per instrument code instead of one per trade. A code that is not found is stored
    // as an empty optional, so the failed lookup is not repeated either.
    auto found = m_instruments.find(code);
    if (found == m_instruments.end()) {
        std::optional<CThostFtdcInstrumentField> record(std::in_place);
        if (!CCtpTradeDataMgr::GetInstance()->GetInstrument(std::string(code), *record)) {
            record.reset();
        }
        found = m_instruments.emplace(code, record).first;
    }
    if (!found->second) {
        // An unknown instrument gives an empty text in every column, date and time included, just
        // as TradeCellText does for a null record.
        m_text.Empty();
    } else if (column == kTradeSortColumn) {
        DateTimeText(trade.TradeDate, trade.TradeTime, m_text);
    } else {
        m_text = TradeCellText(trade, &*found->second, column);
    }
    return m_text;
}

CString DQuery::TradeCellText(const CThostFtdcTradeField& trade, const CThostFtdcInstrumentField* record, int column) {
    // Without an instrument record the whole row stays blank, even the columns that need only the
    // trade itself.
    if (record == nullptr) {
        return CString();
    }
    CCtpTradeDataMgr* manager = CCtpTradeDataMgr::GetInstance();
    const std::string instrument = FieldText(record->InstrumentID);
    switch (column) {
    case 0:
        return GbkToWide(FieldText(trade.TradeTime));
    case 1:
        return manager->GetInstrumentName(instrument);
    case 2:
        return manager->GetDictCode(GbkToWide(FieldText(trade.InstrumentID)));
    case 3:
        return FUTURES::GetBuySellDirection(trade.Direction) + FUTURES::GetCombOffsetName(trade.OffsetFlag);
    case 4:
        return TradeFormatValue(trade.Price, 0, manager->GetPriceDecimals(instrument));
    case 5:
        return TradeFormatValue(trade.Volume, 1);
    case 6:
        return FUTURES::GetCombHedegName(trade.HedgeFlag);
    case 7:
        return CFuturesContract::GetMarketName(trade.ExchangeID);
    case kTradeSortColumn: {
        CString text;
        DateTimeText(trade.TradeDate, trade.TradeTime, text);
        return text;
    }
    default:
        return CString();
    }
}

int DQuery::RowCount() const {
    CCtpTradeDataMgr* manager = CCtpTradeDataMgr::GetInstance();
    return static_cast<int>(IsOrders() ? manager->AllOrders()->size() : manager->TodayTrades()->size());
}

bool DQuery::GetCellData(tagGridCell* cell) {
    const ListColumnTable& columns = IsOrders() ? g_TodayOrderColumns : g_TodayTradeColumns;
    // The column is checked before it indexes the table; one outside it gets no alignment flag
    // here and an empty title in the header.
    const bool known = cell->col >= 0 && static_cast<size_t>(cell->col) < columns.size();
    cell->format = (known ? columns[static_cast<size_t>(cell->col)].alignment : 0) | kCellFormat;
    cell->margin = 8;
    if (cell->row == 0) {
        FillHeaderCell(cell);
        return true;
    }
    return FillDataCell(cell);
}

void DQuery::FillHeaderCell(tagGridCell* cell) const {
    using namespace GlobalConfig;
    const ListColumnTable& columns = IsOrders() ? g_TodayOrderColumns : g_TodayTradeColumns;
    const bool known = cell->col >= 0 && static_cast<size_t>(cell->col) < columns.size();
    cell->text = known ? columns[static_cast<size_t>(cell->col)].title : L"";
    cell->font = m_hHeaderFont;
    cell->textColor = g_ClrGridHeaderTextNormal;
    cell->bkColor = g_ClrGridTitleBkNormal;
    // Tested before the hot state, so the sorted column keeps its pushed look while the pointer is
    // over it.
    if (cell->col == m_nSortColumn || (cell->state & UISTATE_PUSHED) != 0) {
        cell->bkColor = g_ClrGridTitleBkPushed;
        cell->textColor = g_ClrGridTitleTextPusehd;
    } else if ((cell->state & UISTATE_HOT) != 0) {
        cell->bkColor = g_ClrGridTitleBkHot;
    }
}

bool DQuery::FillDataCell(tagGridCell* cell) {
    using namespace GlobalConfig;
    CCtpTradeDataMgr* manager = CCtpTradeDataMgr::GetInstance();
    // Row 0 is the header, so row 3 shows record 2. GetCellData has dealt with row 0 before this
    // point.
    const size_t index = static_cast<size_t>(cell->row - 1);
    int colourClass = 4;
    if (IsOrders()) {
        CThostFtdcOrderField order{};
        if (!OrderOfRow(cell->row, order)) {
            return false;
        }
        cell->text = FormatOrderCell(order, cell->col);
        colourClass = DHangOrder::OrderColorClass(order.Direction, order.OrderStatus, order.OrderSubmitStatus,
                                                  order.CombOffsetFlag[0]);
    } else {
        CThostFtdcTradeField trade{};
        {
            // The trade is copied inside its own block, so the list is let go before the text is
            // made and the manager is called again.
            const auto trades = manager->TodayTrades();
            if (index >= trades->size()) {
                return false;
            }
            trade = (*trades)[index];
        }
        cell->text = FormatTradeCell(trade, cell->col);
        // A trade has no order status: it is coloured as a working order.
        colourClass = DHangOrder::OrderColorClass(trade.Direction, '0', '0', trade.OffsetFlag);
    }
    cell->bkColor = g_ClrGridItemBkNormal;
    cell->font = IsTextColumn(IsOrders(), cell->col) ? m_hTextFont : m_hNumberFont;
    const bool selected = (cell->state & (UISTATE_SELECTED | UISTATE_PUSHED)) != 0;
    const int offsetColumn = IsOrders() ? 4 : 3;
    // Class 2 colours the whole row and therefore comes first. The other classes show only in the
    // direction and offset column, 4 for orders and 3 for trades; there class 0 takes the colour
    // of a positive sign and class 1 that of a negative one.
    if (colourClass == 2) {
        cell->textColor = g_ClrTradeGridCancelOrderText;
    } else if (cell->col != offsetColumn) {
        SignColor(cell, 0);
    } else if (colourClass == 0 || colourClass == 1) {
        SignColor(cell, colourClass == 0 ? 1 : -1);
    } else if (colourClass == 3) {
        cell->textColor = selected ? g_ClrQuoteBluePress : g_ClrQuoteTextBlue;
    } else {
        cell->textColor = g_ClrGridTradeText;
    }
    return true;
}

bool DQuery::Sort(int column, bool ascending) {
    // A negative column resets to the default order, column 0 descending, which puts the latest
    // records on top. The grid is told as well, so its own sort state agrees with the members that
    // RefreshRows sorts by later.
    if (column < 0) {
        m_pGrid->SetSortColumn(0);
        m_pGrid->SetSortAscending(FALSE);
        column = 0;
        ascending = false;
    }
    m_nSortColumn = column;
    m_bSortAscending = ascending;
    // The selection is taken before the records move and put back afterwards; in the other order
    // the focus row would already point at a different record.
    RememberSelection();
    SortRecords(column, ascending);
    RestoreSelection();
    m_pGrid->Invalidate();
    return true;
}

void DQuery::SortRecords(int column, bool ascending) {
    const ListColumnTable& columns = IsOrders() ? g_TodayOrderColumns : g_TodayTradeColumns;
    const bool dateTime = column == 0;
    // A sort by column 0 of the orders reads text column 13 with compare mode 0, and one of the
    // trades reads column 8. Other columns keep their number and use the mode from the column
    // table, or 0 beyond its end.
    const int textColumn = dateTime ? (IsOrders() ? kOrderSortColumn : kTradeSortColumn) : column;
    const int mode = !dateTime && static_cast<size_t>(column) < columns.size()
                         ? columns[static_cast<size_t>(column)].compareMode
                         : 0;
    CCtpTradeDataMgr* manager = CCtpTradeDataMgr::GetInstance();
    if (IsOrders()) {
        m_orderRows.Arrange([manager] { return manager->ArrangeTodayOrders(); }, textColumn, mode, ascending);
    } else {
        m_tradeRows.Arrange([manager] { return manager->ArrangeTodayTrades(); }, textColumn, mode, ascending);
    }
}

void DQuery::RememberSelection() {
    // The row the selection was left on may show another record by now (the session replaced its list): the record
    // taken then is still the one to follow, unless the user has chosen another row since.
    const int focus = m_pGrid->GetFocusRow();
    // m_nSelectedRow is the focus row as RestoreSelection left it, so an equal value means the
    // focus has not moved since.
    if (focus == m_nSelectedRow && (IsOrders() ? m_orderRows.HasSelection() : m_tradeRows.HasSelection())) {
        return;
    }
    CCtpTradeDataMgr* manager = CCtpTradeDataMgr::GetInstance();
    if (IsOrders()) {
        m_orderRows.Select(*manager->AllOrders(), focus - 1);
    } else {
        m_tradeRows.Select(*manager->TodayTrades(), focus - 1);
    }
}

void DQuery::RestoreSelection() {
    CCtpTradeDataMgr* manager = CCtpTradeDataMgr::GetInstance();
    const int found =
        IsOrders() ? m_orderRows.SelectedRow(*manager->AllOrders()) : m_tradeRows.SelectedRow(*manager->TodayTrades());
    // Record 4 is grid row 5 because of the header; a record no longer in the list gives -1, which
    // leaves no row focused.
    const int row = found < 0 ? -1 : found + 1;
    if (row != m_pGrid->GetFocusRow()) {
        m_pGrid->SetFocusRow(row);
    }
    // Read back from the grid instead of taken from row, since RememberSelection compares it with
    // what the grid reports.
    m_nSelectedRow = m_pGrid->GetFocusRow();
}

void DQuery::RefreshRows() {
    if (m_pEmpty == nullptr || m_pGrid == nullptr) {
        return;
    }
    // Has to precede the new row count, as SetGridRowCount deletes the rows the focus refers to.
    // The sort then runs with the remembered column and direction, and the selection is looked up
    // in the sorted list.
    RememberSelection();
    const int n = RowCount();
    if (CControlUI* link = HistoryLink()) {
        link->SetVisible(n > 0);
    }
    // Three records make four rows with the header. No records make zero rows, not a lone header,
    // and so bring up the placeholder.
    SetGridRowCount(n > 0 ? n + 1 : 0);
    SortRecords(m_nSortColumn, m_bSortAscending);
    RestoreSelection();
    m_pGrid->Invalidate();
}

void DQuery::SetGridRowCount(int rows) {
    // An unchanged count leaves rows, heights and scroll bars alone, so a refresh that only alters
    // cell contents costs no rebuild; RefreshRows repaints the grid itself.
    if (rows == m_nAppliedRows) {
        return;
    }
    m_nAppliedRows = rows;
    // Grid and placeholder are never visible together: the grid needs at least one record row
    // below the header.
    m_pGrid->SetVisible(rows > 1);
    m_pEmpty->SetVisible(rows < 2);
    m_pGrid->DeleteNonFixedRows();
    m_pGrid->SetRowCount(rows);
    m_pGrid->SetFixedRowCount(1);
    const int height = m_pManager->ScaleValue(m_nRowHeight);
    for (int row = 0; row < rows; ++row) {
        m_pGrid->SetRowHeight(row, height);
    }
    // Scroll bars and visible range follow from the row heights, so they are worked out after the
    // loop has set them.
    m_pGrid->ResetScrollBars(FALSE, TRUE);
    m_pGrid->CalcVisibleRange();
    m_pGrid->Invalidate();
}
