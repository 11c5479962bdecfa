/*
 * Shows a copy of the trade records, one fill a row. SetData replaces the copy and invalidates the
 * list; UpdateItem then fills a row control for the index it is given, looking up the instrument
 * for its name. The labels are found by the names in kColumns, from which CreateItem built them.
 */
#include "DTradeCtpDealList.h"

#include "CCtpTradeDataMgr.h"
#include "CLabelUI.h"
#include "CtpFieldText.h"
#include "ExchangeNames.h"
#include "FuturesText.h"
#include "QuoteColours.h"
#include "TextHelpers.h"

namespace {

// Left to right as on the row; the widths add up to 540 at 100 %.
const std::initializer_list<DTradeCtpCompactList::Column> kColumns = {
    {L"item_label_time", 80},  {L"item_label_name", 80}, {L"item_label_code", 80},   {L"item_label_direction", 60},
    {L"item_label_price", 60}, {L"item_label_num", 60},  {L"item_label_toubao", 60}, {L"item_label_market", 60},
};

} // namespace

// Handing the list its own records, as GetData returns them, skips the copy but still redraws.
void DTradeCtpDealList::SetData(const std::vector<CThostFtdcTradeField>& records) {
    if (&records != &m_records) {
        m_records = records;
    }
    InvalidateList();
}

int DTradeCtpDealList::GetItemCount() {
    return static_cast<int>(m_records.size());
}

CControlUI* DTradeCtpDealList::CreateItem() {
    return MakeRow(kColumns);
}

void DTradeCtpDealList::UpdateItem(CControlUI* pItem, int nIndex) {
    // An index outside the records leaves the row control untouched.
    if (nIndex < 0 || nIndex >= GetItemCount()) {
        return;
    }
    const CThostFtdcTradeField& trade = m_records[static_cast<size_t>(nIndex)];
    CThostFtdcInstrumentField instrument{};
    if (!CCtpTradeDataMgr::GetInstance()->GetInstrument(FieldText(trade.InstrumentID), instrument)) {
        // The row control showed another fill before: it must not keep that fill's texts.
        ClearLabels(pItem, kColumns);
        return;
    }
    const DWORD neutral = NeutralColour();
    CString price;
    // Two decimals in any case: 3521.5 is shown as "3521.50".
    price.Format(L"%.2f", trade.Price);
    CString volume;
    volume.Format(L"%d", trade.Volume);
    SetLabel(RowLabel(pItem, L"item_label_time"), GbkToWide(FieldText(trade.TradeTime)), neutral);
    SetLabel(RowLabel(pItem, L"item_label_name"), InstrumentNameOf(instrument), neutral);
    SetLabel(RowLabel(pItem, L"item_label_code"), GbkToWide(FieldText(trade.InstrumentID)), neutral);
    // Buy or sell and open or close are joined in one label, the one here that is coloured by
    // direction rather than neutral.
    SetLabel(RowLabel(pItem, L"item_label_direction"),
             FUTURES::GetBuySellDirection(trade.Direction) + FUTURES::GetCombOffsetName(trade.OffsetFlag),
             DirectionColour(trade.Direction, trade.OffsetFlag));
    SetLabel(RowLabel(pItem, L"item_label_price"), price, neutral);
    SetLabel(RowLabel(pItem, L"item_label_num"), volume, neutral);
    SetLabel(RowLabel(pItem, L"item_label_toubao"), FUTURES::GetCombHedegName(trade.HedgeFlag), neutral);
    SetLabel(RowLabel(pItem, L"item_label_market"), ExchangeNameMap::Lookup(GbkToWide(FieldText(trade.ExchangeID))),
             neutral);
}
