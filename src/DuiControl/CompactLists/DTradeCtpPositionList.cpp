/*
 * Shows a copy of the position records with their valuation, selects a position on a click and
 * closes one from a right-click menu. SetData replaces the copy; UpdateItem checks the index and
 * instrument, and FillRow computes the figures. The menu works on the record and account saved
 * when it opened, and its answer arrives later through a callback that finds the position again in
 * the current rows. From there QuickClosePosition checks the volume, then the price, and passes a
 * complete ticket to OrderRoad for confirmation and sending.
 */
#include "DTradeCtpPositionList.h"

#include "CCtpTradeDataMgr.h"
#include "CGlobalEnv.h"
#include "CLabelUI.h"
#include "CSimTradeDataMgr.h"
#include "CtpFieldText.h"
#include "CtpPriceValue.h"
#include "ExchangeNames.h"
#include "FuturesText.h"
#include "IDuidlgFactory.h"
#include "NearZero.h"
#include "OrderConfirmParam.h"
#include "OrderPriceWords.h"
#include "OrderRoad.h"
#include "ProductClass.h"
#include "QuoteColours.h"
#include "ScopedPackager.h"
#include "TerminalDialogs.h"
#include "TextHelpers.h"
#include "TradeMessages.h"
#include "tagMenuQuoteListParam.h"

#include <algorithm>
#include <cmath>

namespace {

const wchar_t kMenuName[] = L"CONTEXT_MENU_WEB_KLINE";
// Serves as the entry's text, as its children's parent key and as the start of the command that
// comes back, so the menu and OnCloseMenuCommand must use the same string.
const wchar_t kCloseEntry[] = L"平仓,>";

// The names are the keys FillRow uses to find the labels; the widths add up to 880 at 100 %.
const std::initializer_list<DTradeCtpCompactList::Column> kColumns = {
    {L"item_label_name", 80},
    {L"item_label_code", 80},
    {L"item_label_direction", 60},
    {L"item_label_num", 60},
    {L"item_label_canuse", 60},
    {L"item_label_openavg", 60},
    {L"item_label_profit", 60},
    {L"item_label_profit_percent", 60},
    {L"item_label_yestoday_position", 60},
    {L"item_label_today_position", 60},
    {L"item_label_today_avable", 60},
    {L"item_label_toubao", 60},
    {L"item_label_market_name", 60},
    {L"item_label_market_type", 60},
};

// In the order of the menu.
const wchar_t* const kMenuPriceWords[] = {L"对手价", L"市价", L"排队价", L"最新价"};

bool IsOption(const CThostFtdcInstrumentField& instrument) {
    return IsOptionProductClass(instrument.ProductClass);
}

// CTP codes a long position as '2' and a short one as '3'. Any other code also counts as not long
// here.
bool IsLong(const CThostFtdcInvestorPositionField& position) {
    return position.PosiDirection == '2';
}

// The position date belongs to the key because one instrument and direction can have separate
// records for today's and earlier holdings.
bool IsSamePosition(const CThostFtdcInvestorPositionField& a, const CThostFtdcInvestorPositionField& b) {
    return FieldText(a.InstrumentID) == FieldText(b.InstrumentID) && a.PosiDirection == b.PosiDirection &&
           a.HedgeFlag == b.HedgeFlag && a.PositionDate == b.PositionDate;
}

CString IntText(int value) {
    CString text;
    text.Format(L"%d", value);
    return text;
}

CString AmountText(double value) {
    CString text;
    text.Format(L"%.2f", value);
    return text;
}

} // namespace

// One menu object serves the list for its whole life and is released in the destructor. Without a
// factory none is created, so users of m_pMenu test it for null.
DTradeCtpPositionList::DTradeCtpPositionList(HWND hOwner) : DTradeCtpCompactList(hOwner) {
    if (IDuidlgFactory* factory = TerminalDuiDialogFactory()) {
        m_pMenu = factory->CreateMenuObject(DUIDLG_POPUP_MENU, 0, 0);
    }
}

DTradeCtpPositionList::~DTradeCtpPositionList() {
    if (m_pMenu != nullptr) {
        m_pMenu->Release();
    }
}

void DTradeCtpPositionList::DoInit() {
    ApplyListScrollBar();
    DListEx::DoInit();
}

void DTradeCtpPositionList::SetData(const std::vector<CThostFtdcInvestorPositionField>& records) {
    if (&records != &m_records) {
        m_records = records;
    }
    InvalidateList();
}

int DTradeCtpPositionList::GetItemCount() {
    return static_cast<int>(m_records.size());
}

CControlUI* DTradeCtpPositionList::CreateItem() {
    return MakeRow(kColumns);
}

// The cost already includes the multiplier: 2 lots at a last price of 3520 with multiplier 10 are
// worth 70400, so against an open cost of 70000 a long position gains 400 and a short one loses
// 400.
double DTradeCtpPositionList::FloatingProfit(const CThostFtdcInvestorPositionField& position, double lastPrice,
                                             int volumeMultiple) {
    const double value = position.Position * lastPrice * volumeMultiple - position.OpenCost;
    // A short position gains what the market value falls below its open cost (0.0 - keeps a flat one at +0).
    return IsLong(position) ? value : 0.0 - value;
}

// Closing a long position means selling, so the lots frozen by sell orders are taken off, and the
// other way round for a short one: 5 long with ShortFrozen 2 leaves 3. Never below 0.
int DTradeCtpPositionList::ClosableVolume(const CThostFtdcInvestorPositionField& position) {
    return std::max(0, position.Position - (IsLong(position) ? position.ShortFrozen : position.LongFrozen));
}

void DTradeCtpPositionList::UpdateItem(CControlUI* pItem, int nIndex) {
    if (nIndex < 0 || nIndex >= GetItemCount()) {
        return;
    }
    const RowLook& look = CurrentRowLook();
    // Set before the instrument lookup, so that a row whose texts are cleared still shows whether
    // it is selected.
    pItem->SetBkColor(nIndex == m_nSelected ? look.selected : look.background);
    const CThostFtdcInvestorPositionField& position = m_records[static_cast<size_t>(nIndex)];
    CThostFtdcInstrumentField instrument{};
    if (!CCtpTradeDataMgr::GetInstance()->GetInstrument(FieldText(position.InstrumentID), instrument)) {
        // The row control showed another position before: it must not keep that position's texts.
        ClearLabels(pItem, kColumns);
        return;
    }
    FillRow(pItem, position, instrument);
}

void DTradeCtpPositionList::FillRow(CControlUI* pItem, const CThostFtdcInvestorPositionField& position,
                                    const CThostFtdcInstrumentField& instrument) {
    const DWORD neutral = NeutralColour();
    const DWORD rowText = CurrentRowLook().text;
    const bool option = IsOption(instrument);
    const bool isLong = IsLong(position);
    CString direction;
    DWORD directionColour = neutral;
    // Options read as holder or writer, futures as long or short. A future with neither '2' nor
    // '3' gets an empty, neutral label; an option with such a code is treated as not long.
    if (option || position.PosiDirection == '2' || position.PosiDirection == '3') {
        direction = option ? (isLong ? L"权利" : L"义务") : (isLong ? L"多" : L"空");
        directionColour = isLong ? RiseColour() : FallColour();
    }
    const int closable = ClosableVolume(position);
    const int multiple = instrument.VolumeMultiple;
    // A closed position stays in the day's answer with no volume: it has no average price.
    const CString average = position.Position != 0 && multiple != 0
                                ? AmountText(position.OpenCost / position.Position / multiple)
                                : CString(L"--");
    CThostFtdcDepthMarketDataField quote{};
    // The lookup has to succeed before the price is looked at, since it fills quote. A record
    // without a valid last price counts as unpriced.
    const bool priced = CCtpTradeDataMgr::GetInstance()->GetDepthMarketData(FieldText(position.InstrumentID), quote) &&
                        IsValidPrice(quote.LastPrice);
    // An unpriced row shows "--" for the profit but still needs a number for SignColour below,
    // hence 0.
    const double profit = priced ? FloatingProfit(position, quote.LastPrice, multiple) : 0.0;
    // The percentage is based on the money tied up: the position cost for a bought option, the
    // margin otherwise. A profit of 400 on a margin of 7000 gives 5.71%.
    const double base = option && isLong ? position.PositionCost : position.UseMargin;
    CString percent(L"--");
    // A base near zero would give a meaningless or infinite percentage, so the dashes stay.
    if (priced && std::fabs(base) > kNearZero) {
        percent.Format(L"%.2f%%", profit / base * 100.0);
    }

    SetLabel(RowLabel(pItem, L"item_label_name"), InstrumentNameOf(instrument), neutral);
    SetLabel(RowLabel(pItem, L"item_label_code"), GbkToWide(FieldText(position.InstrumentID)), neutral);
    SetLabel(RowLabel(pItem, L"item_label_direction"), direction, directionColour);
    SetLabel(RowLabel(pItem, L"item_label_num"), IntText(position.Position), rowText);
    SetLabel(RowLabel(pItem, L"item_label_canuse"), IntText(closable), neutral);
    SetLabel(RowLabel(pItem, L"item_label_openavg"), average, neutral);
    SetLabel(RowLabel(pItem, L"item_label_profit"), priced ? AmountText(profit) : CString(L"--"), SignColour(profit));
    SetLabel(RowLabel(pItem, L"item_label_profit_percent"), percent, SignColour(profit));
    // The part not opened today: 5 lots with 2 from today leave 3.
    SetLabel(RowLabel(pItem, L"item_label_yestoday_position"),
             IntText(std::max(0, position.Position - position.TodayPosition)), neutral);
    SetLabel(RowLabel(pItem, L"item_label_today_position"), IntText(position.TodayPosition), neutral);
    // Today's share cannot exceed what is closable at all: closable 3 and today 2 give 2, closable
    // 1 and today 2 give 1.
    SetLabel(RowLabel(pItem, L"item_label_today_avable"), IntText(std::min(closable, position.TodayPosition)), neutral);
    SetLabel(RowLabel(pItem, L"item_label_toubao"), FUTURES::GetCombHedegName(position.HedgeFlag), neutral);
    SetLabel(RowLabel(pItem, L"item_label_market_name"),
             ExchangeNameMap::Lookup(GbkToWide(FieldText(position.ExchangeID))), neutral);
    SetLabel(RowLabel(pItem, L"item_label_market_type"), option ? L"期权" : L"期货", rowText);
}

void DTradeCtpPositionList::OnItemClick(int nIndex) {
    if (nIndex >= 0 && nIndex < GetItemCount()) {
        // The window loads the manager's selected position: it must be this row's before the window is asked.
        const CThostFtdcInvestorPositionField& row = m_records[static_cast<size_t>(nIndex)];
        CCtpTradeDataMgr* manager = CCtpTradeDataMgr::GetInstance();
        std::vector<FUTURES::MoxCCHZCXRes_FT30014> positions;
        manager->GetPositionList(positions);
        const CString instrument = GbkToWide(FieldText(row.InstrumentID));
        // The date is not compared, so a row for today's or for earlier holdings takes the first
        // entry with its instrument, direction and hedge flag.
        const auto found = std::find_if(positions.begin(), positions.end(), [&](const auto& position) {
            return position.InstrumentID == instrument && position.PosiDirection == row.PosiDirection &&
                   position.HedgeFlag == row.HedgeFlag;
        });
        if (found != positions.end()) {
            manager->SetSelectedPosition(*found);
        } else {
            // Without a match the selection is emptied; otherwise the window would load the
            // position chosen before.
            manager->ClearSelectedPosition();
        }
        ::PostMessageW(m_hOwner, WM_TRADE_SELECT_POSITION, static_cast<WPARAM>(nIndex), 0);
    }
    // An index outside the records is stored as well: it highlights no row, and OnCloseMenuCommand
    // rejects it.
    m_nSelected = nIndex;
    InvalidateList();
    DListEx::OnItemClick(nIndex);
}

// The record and the account are copied now, because rows may be refreshed and the login may
// change while the menu is open.
void DTradeCtpPositionList::OnItemRightClick(int nIndex) {
    if (nIndex < 0 || nIndex >= GetItemCount()) {
        return;
    }
    m_nSelected = nIndex;
    m_menuRecord = m_records[static_cast<size_t>(nIndex)];
    m_menuAccount = LoggedInAccount();
    InvalidateList();

    tagMenuQuoteListParam param;
    POINT cursor{};
    ::GetCursorPos(&cursor);
    param.x = cursor.x;
    param.y = cursor.y;
    param.strMenuName = kMenuName;
    // The callback can be called after the list is gone. It therefore holds a weak pointer and
    // tests it before it uses this.
    const std::weak_ptr<int> alive = m_alive;
    param.itemCallback = [this, alive](CString text, int) {
        if (!alive.expired()) {
            OnCloseMenuCommand(text);
        }
    };
    tagMenuQuoteListItem close;
    close.strText = kCloseEntry;
    for (const wchar_t* word : kMenuPriceWords) {
        tagMenuQuoteListItem child;
        child.strText = word;
        // Ties the price word to the close entry by that entry's text; the choice is expected back
        // as "平仓,>,市价", for example.
        child.strParentText = kCloseEntry;
        close.children.push_back(child);
    }
    param.items.push_back(close);

    if (CGlobalEnv* env = CGlobalEnv::GetGlobalEnv()) {
        // The environment receives the menu parameters under the menu's name before the menu is
        // shown, and its pointer is released after the call.
        const ScopedPackager<tagMenuQuoteListParam> context(param);
        env->AccessContext(kMenuName, kMenuName, __FILE__, __LINE__, context.Get());
        env->Release();
    }
    if (m_pMenu != nullptr) {
        const ScopedPackager<tagMenuQuoteListParam> box(param);
        m_pMenu->ShowMenu(box.Get());
    }
}

// Works through its conditions from cheap to specific: a selected row, the close prefix, a known
// price word, the same account. Failing one of them ends the command before any order is prepared.
void DTradeCtpPositionList::OnCloseMenuCommand(const CString& text) {
    if (m_nSelected < 0 || m_nSelected >= GetItemCount()) {
        return;
    }
    // With its trailing comma the prefix is five characters long, so Mid(5) of "平仓,>,市价" leaves
    // "市价".
    const CString prefix = CString(kCloseEntry) + L",";
    if (text.Left(prefix.GetLength()) != prefix) {
        return;
    }
    const CString word = text.Mid(prefix.GetLength());
    // An unknown word must stop here, because GetQuickClosePrice would read it as a typed limit
    // price.
    if (std::none_of(std::begin(kMenuPriceWords), std::end(kMenuPriceWords),
                     [&word](const wchar_t* known) { return word == known; })) {
        return;
    }
    // The menu was opened under m_menuAccount; after a change of login its command must not reach
    // the new account.
    if (!m_menuAccount.IsSameAccount(m_hOwner, OrderRoad::kAccountChanged)) {
        return;
    }
    // The position the menu was opened on, as the latest refresh has it; gone, it has nothing to close.
    const auto current = std::find_if(m_records.begin(), m_records.end(),
                                      [this](const auto& position) { return IsSamePosition(position, m_menuRecord); });
    const CThostFtdcInvestorPositionField position = current != m_records.end() ? *current : m_menuRecord;
    // A vanished position gets volume 0, which makes QuickClosePosition report that there is
    // nothing to close. Otherwise the volume is that of the latest refresh, not the one at the
    // time the menu opened.
    const int volume = current != m_records.end() ? ClosableVolume(position) : 0;
    QuickClosePosition(GbkToWide(FieldText(position.InstrumentID)), word, IntText(volume),
                       CloseKindOf(position.PosiDirection));
}

// Without a quote it returns 0 and leaves priceText alone. A price word yields its price from the
// quote, described like "3500.00(最新价)". Anything else is read as a number: "3500" gives 3500 and
// "3500(限价)", and text without a number gives 0, which the caller's price check has to catch.
double DTradeCtpPositionList::GetQuickClosePrice(const CString& code, const CString& priceType, CString& priceText,
                                                 OrderKind kind) {
    CThostFtdcDepthMarketDataField quote{};
    if (!CCtpTradeDataMgr::GetInstance()->GetDepthMarketData(WideToGbk(code.GetString()), quote)) {
        return 0.0;
    }
    double price = 0.0;
    if (!PriceOfWord(quote, priceType, kind, price)) {
        priceText.Format(L"%s(限价)", priceType.GetString());
        return _wtof(priceType);
    }
    priceText.Format(L"%.2f(%s)", price, priceType.GetString());
    return price;
}

// Volume and price are checked before the confirmation is prepared, and each refusal is told to
// the user and ends the call, so no partly filled ticket goes on.
void DTradeCtpPositionList::QuickClosePosition(const CString& code, const CString& priceType, const CString& volumeText,
                                               OrderKind kind) {
    CCtpTradeDataMgr* manager = CCtpTradeDataMgr::GetInstance();
    const OrderRoad road(m_hOwner);
    // _wtoi gives 0 for empty or non-numeric text, so that too is answered as nothing to close.
    if (_wtoi(volumeText) <= 0) {
        road.Tell(L"没有该合约的持仓可平！");
        return;
    }
    OrderTicket ticket;
    ticket.instrumentId = WideToGbk(code.GetString());
    ticket.kind = kind;
    CString refusal;
    // Writes the lots into the ticket, or the reason for refusing them into refusal.
    if (!OrderRoad::ReadLots(volumeText.GetString(), ticket.lots, refusal)) {
        road.Tell(refusal);
        return;
    }
    // Fills both the number to send and, through priceText, its wording in the ticket.
    ticket.price = GetQuickClosePrice(code, priceType, ticket.priceText, kind);
    // Never at 0 for want of a quote, nor against an empty side of the book.
    if (!IsValidPrice(ticket.price)) {
        CString text;
        text.Format(L"%s暂无有效价格，平仓委托未发出", priceType.GetString());
        road.Tell(text);
        return;
    }
    OrderConfirm::OrderConfirmParam param;
    param.nMode = 0;
    param.nReserved1 = 0;
    CThostFtdcTradingAccountField account{};
    // A failed account lookup does not stop the order; the confirmation then goes on without a
    // fund account being filled in.
    if (manager->GetTradingAccount(account)) {
        param.strFundAccount = GbkToWide(FieldText(account.AccountID));
    }
    param.strSecondAccount.Empty();
    CThostFtdcInstrumentField instrument{};
    // When the manager does not know the instrument, the name comes straight from the
    // simulated-trading record.
    param.strInstrumentName =
        manager->GetInstrument(ticket.instrumentId, instrument)
            ? InstrumentNameOf(instrument)
            : GbkToWide(CSimTradeDataMgr::GetInstance()->GetInstrumentInfo(ticket.instrumentId).InstrumentName);
    param.strContractCode = code;
    param.bCenterOnOwner = false;
    // Comes last because the road takes the ticket and the confirmation texts together; nothing is
    // sent from this list before this call.
    road.ConfirmAndSend(ticket, param);
}
