/*
 * Shows a copy of the order records and turns a double-click into a cancel request. SetData
 * replaces the copy and invalidates the list, and UpdateItem fills each row from it. Because the
 * copy can be older than the session's order list, a double-click compares the two at the same
 * index: on a match it posts the index to the owner window, otherwise it reloads the rows.
 */
#include "DTradeCtpHangList.h"

#include "CCtpTradeDataMgr.h"
#include "CLabelUI.h"
#include "CtpFieldText.h"
#include "ExchangeNames.h"
#include "FuturesText.h"
#include "QuoteColours.h"
#include "TextHelpers.h"
#include "TradeMessages.h"

namespace {

// The names are the keys that UpdateItem looks the labels up by; the widths add up to 940 at 100
// %.
const std::initializer_list<DTradeCtpCompactList::Column> kColumns = {
    {L"item_label_time", 80},      {L"item_label_name", 80},  {L"item_label_code", 80},   {L"item_label_state", 60},
    {L"item_label_direction", 60}, {L"item_label_price", 60}, {L"item_label_num", 60},    {L"item_label_keche", 60},
    {L"item_label_deal", 60},      {L"item_label_yiche", 60}, {L"item_label_toubao", 60}, {L"item_label_market", 60},
    {L"item_label_desp", 160},
};

CString IntText(int value) {
    CString text;
    text.Format(L"%d", value);
    return text;
}

// CTP's order reference is unique just within one session of one front, so the three fields
// together identify an order.
bool IsSameOrder(const CThostFtdcOrderField& a, const CThostFtdcOrderField& b) {
    return a.FrontID == b.FrontID && a.SessionID == b.SessionID && FieldText(a.OrderRef) == FieldText(b.OrderRef);
}

} // namespace

void DTradeCtpHangList::DoInit() {
    ApplyListScrollBar();
    DListEx::DoInit();
}

void DTradeCtpHangList::SetData(const std::vector<CThostFtdcOrderField>& records) {
    // The list's own vector needs no copy, but the redraw still follows.
    if (&records != &m_records) {
        m_records = records;
    }
    InvalidateList();
}

int DTradeCtpHangList::GetItemCount() {
    return static_cast<int>(m_records.size());
}

CControlUI* DTradeCtpHangList::CreateItem() {
    return MakeRow(kColumns);
}

CString DTradeCtpHangList::OrderStatusText(char orderStatus, char orderSubmitStatus) {
    return FUTURES::GetOrderStatusName(orderStatus, orderSubmitStatus);
}

// Status '5' is a cancelled order, and submit status '4' a rejected insert. A rejected buy to open
// ('5' with '4') thus keeps the rise colour, while an ordinary cancelled one turns neutral.
DWORD DTradeCtpHangList::OrderColourClass(const CThostFtdcOrderField& order) {
    if (order.OrderStatus == '5' && order.OrderSubmitStatus != '4') {
        return NeutralColour();
    }
    // The combination flags hold one character per leg; the first leg's decides the colour.
    return DirectionColour(order.Direction, order.CombOffsetFlag[0]);
}

void DTradeCtpHangList::UpdateItem(CControlUI* pItem, int nIndex) {
    if (nIndex < 0 || nIndex >= GetItemCount()) {
        return;
    }
    const CThostFtdcOrderField& order = m_records[static_cast<size_t>(nIndex)];
    CThostFtdcInstrumentField instrument{};
    // Without the instrument record the whole row is cleared, including the columns that the order
    // alone could fill.
    if (!CCtpTradeDataMgr::GetInstance()->GetInstrument(FieldText(order.InstrumentID), instrument)) {
        // The row control showed another order before: it must not keep that order's texts.
        ClearLabels(pItem, kColumns);
        return;
    }
    // Kept in a variable because the cancellable volume below is decided by this text, not by the
    // status character.
    const CString status = OrderStatusText(order.OrderStatus, order.OrderSubmitStatus);
    const DWORD neutral = NeutralColour();
    CString price;
    price.Format(L"%.2f", order.LimitPrice);
    SetLabel(RowLabel(pItem, L"item_label_time"), GbkToWide(FieldText(order.InsertTime)), neutral);
    SetLabel(RowLabel(pItem, L"item_label_name"), InstrumentNameOf(instrument), neutral);
    SetLabel(RowLabel(pItem, L"item_label_code"), GbkToWide(FieldText(order.InstrumentID)), neutral);
    SetLabel(RowLabel(pItem, L"item_label_state"), status, neutral);
    SetLabel(RowLabel(pItem, L"item_label_direction"),
             FUTURES::GetBuySellDirection(order.Direction) + FUTURES::GetCombOffsetName(order.CombOffsetFlag[0]),
             OrderColourClass(order));
    SetLabel(RowLabel(pItem, L"item_label_price"), price, neutral);
    SetLabel(RowLabel(pItem, L"item_label_num"), IntText(order.VolumeTotalOriginal), neutral);
    // The open remainder while the status text counts as cancellable, otherwise 0.
    SetLabel(RowLabel(pItem, L"item_label_keche"),
             FUTURES::IsOrderStatusCanCanceledByName(status) ? IntText(order.VolumeTotal) : CString(L"0"), neutral);
    SetLabel(RowLabel(pItem, L"item_label_deal"), IntText(order.VolumeTraded), neutral);
    // What was left when the order was cancelled: of 10 lots with 4 traded, a cancelled order
    // shows 4 as dealt and 6 here. Any other status shows 0.
    SetLabel(RowLabel(pItem, L"item_label_yiche"), IntText(order.OrderStatus == '5' ? order.VolumeTotal : 0), neutral);
    SetLabel(RowLabel(pItem, L"item_label_toubao"), FUTURES::GetCombHedegName(order.CombHedgeFlag[0]), neutral);
    SetLabel(RowLabel(pItem, L"item_label_market"), ExchangeNameMap::Lookup(GbkToWide(FieldText(order.ExchangeID))),
             neutral);
    SetLabel(RowLabel(pItem, L"item_label_desp"), GbkToWide(FieldText(order.StatusMsg)), neutral);
}

void DTradeCtpHangList::OnItemDoubleClick(int nIndex) {
    if (nIndex < 0 || nIndex >= GetItemCount()) {
        return;
    }
    // The rows are the copy of the last refresh, and the window cancels by index into the session's current list:
    // it is asked only while that index still holds the order this row shows, so that its question never names
    // another order. Otherwise the rows catch up with the session.
    std::vector<CThostFtdcOrderField> current;
    {
        // The list is copied inside its own block, so the manager's handle is gone before a
        // message is posted or the rows are replaced.
        const auto orders = CCtpTradeDataMgr::GetInstance()->GetOrderList();
        current = *orders;
    }
    const size_t index = static_cast<size_t>(nIndex);
    // The size is tested first, as the session's list may have become shorter than the rows. The
    // row's own index was checked on entry.
    if (index < current.size() && IsSameOrder(current[index], m_records[index])) {
        ::PostMessageW(m_hOwner, WM_TRADE_CANCEL_ORDER, static_cast<WPARAM>(nIndex), 0);
    } else {
        // Nothing is posted in this case; the user sees the refreshed rows and has to double-click
        // again.
        SetData(current);
    }
}
