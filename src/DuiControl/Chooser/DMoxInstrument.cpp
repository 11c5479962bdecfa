/*
 * Fills three linked lists: exchanges, their products and the products' contract codes. Each row's
 * selection callback goes to OnRowSelected, which tells the lists apart by name and refills the
 * next one down; at the bottom, ShowCodeNote stores the code in the caller's record and composes
 * the note line. The controls hold wide text and the data managers GBK, so strings are converted
 * at each crossing. Confirming, or activating a code row, asks the host dialog to end.
 */
#include "DMoxInstrument.h"

#include "CaptionDrag.h"
#include "CCtpTradeDataMgr.h"
#include "COptionUI.h"
#include "CScrollBarUI.h"
#include "TerminalDialogs.h"
#include "CodeConfigDataMgr.h"
#include "ColorConfig.h"
#include "CtpFieldText.h"
#include "DTradeLayout.h"
#include "DTradeSetLayout.h"
#include "DialogMessages.h"
#include "ExchangeNames.h"
#include "InstrumentQuoteParam.h"
#include "MonitorLog.h"
#include "ProductClass.h"
#include "ResLoadColor.h"
#include "ScrollBarStyles.h"
#include "TextHelpers.h"

#include <windowsx.h>

namespace {

constexpr wchar_t kMarketList[] = L"sim_mox_instrument_market_list";
constexpr wchar_t kVarietyList[] = L"sim_mox_instrument_variety_list";
constexpr wchar_t kCodeList[] = L"sim_mox_instrument_code_list";
constexpr wchar_t kChoiceList[] = L"sim_mox_instrument_choice_list";
constexpr wchar_t kAllTab[] = L"sim_mox_instrument_all_tab";
constexpr wchar_t kChoiceTab[] = L"sim_mox_instrument_choice_tab";
constexpr wchar_t kNote[] = L"sim_mox_instrument_note";
constexpr wchar_t kNoteDate[] = L"mox_instrument_note_date";
constexpr wchar_t kCodeElement[] = L"sim_mox_instrument_code_element";
constexpr wchar_t kOwnCodeElement[] = L"sim_own_mox_instrument_code_element";
constexpr wchar_t kOptionPrefix[] = L"Option_";
// Must equal the length of kOptionPrefix, as FillCodes cuts that many characters off the value.
constexpr int kOptionPrefixLength = 7;
constexpr int kRowFont = 11;
constexpr int kUsageEvent = 220;

bool IsWhiteSkin() {
    return ColorConfig::GetInstance()->GetClientSkinColor() == 2;
}

bool IsOption(const CThostFtdcInstrumentField& instrument) {
    return IsOptionProductClass(instrument.ProductClass);
}

} // namespace

// The record remains the caller's and must outlive this window; null is allowed, since
// ShowCodeNote checks before writing.
DMoxInstrument::DMoxInstrument(_PARAM_INSTRUMENT_QUOTE_* param) : m_pParam(param) {}

// Needs an object made with new. The base class runs first because nothing may use the object
// after the delete.
void DMoxInstrument::OnFinalMessage(HWND hWnd) {
    WindowImplBase::OnFinalMessage(hWnd);
    delete this;
}

LRESULT DMoxInstrument::OnCreate(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) {
    CPaintManagerUI::SetInstance(::GetModuleHandleW(nullptr));
    CPaintManagerUI::SetResourcePath(CPaintManagerUI::GetInstancePath() + L"resource\\");
    return WindowImplBase::OnCreate(uMsg, wParam, lParam, bHandled);
}

void DMoxInstrument::PreInitWindow() {
    if (TerminalScalePercent() > 100) {
        m_PaintManager.SetDPIScale(TerminalScalePercent());
    }
}

// Asked for tags that the library does not know itself while the skin is being built; null means
// the class is not made here either.
CControlUI* DMoxInstrument::CreateControl(LPCTSTR pstrClass) {
    if (_wcsicmp(pstrClass, L"DTradeSetLayout") == 0) {
        return new DTradeSetLayout;
    }
    return nullptr;
}

// Null covers both a missing control and one of another type, so callers need a single test.
DTradeSetLayout* DMoxInstrument::FindList(const wchar_t* name) const {
    return dynamic_cast<DTradeSetLayout*>(m_PaintManager.FindControl(name));
}

void DMoxInstrument::InitWindow() {
    ResLoadColor::SetControlColor(IsWhiteSkin() ? 2 : 1, &m_PaintManager);
    const CDuiString slimBar = MakeSlimVScrollBarAttributes(true);
    for (const wchar_t* name : {kChoiceList, kVarietyList, kCodeList}) {
        if (DTradeSetLayout* list = FindList(name); list != nullptr && list->GetVerticalScrollBar() != nullptr) {
            list->GetVerticalScrollBar()->ApplyAttributeList(slimBar);
        }
    }
    if (CControlUI* choiceTab = m_PaintManager.FindControl(kChoiceTab)) {
        choiceTab->SetVisible(false);
    }
    if (auto* allTab = dynamic_cast<COptionUI*>(m_PaintManager.FindControl(kAllTab))) {
        // Quietly: the start is no choice of the user's.
        allTab->Selected(true, false);
    }
    DTradeSetLayout* markets = FindList(kMarketList);
    // The three linked lists are needed together, because each one feeds the next; without them
    // the chooser stays empty.
    if (markets == nullptr || FindList(kVarietyList) == nullptr || FindList(kCodeList) == nullptr) {
        return;
    }
    for (const std::string& exchange : CCtpTradeDataMgr::GetInstance()->GetExchangeIds()) {
        const CString id = GbkToWide(exchange);
        AddRow(markets, ExchangeCodeToName(id), id, true);
    }
    // Selected last, when the rows and their callbacks are in place to react to it.
    markets->SelectIndex(0);
}

// text is what the row shows and what its callback reports; value is what GetSelectedValue answers
// for it.
void DMoxInstrument::AddRow(DTradeSetLayout* list, LPCTSTR text, LPCTSTR value, bool selectable) {
    if (list == nullptr) {
        return;
    }
    auto* row = new DTradeLayout;
    // In the list first: the row's font and lengths follow the list's DPI scale.
    list->Add(row);
    const bool white = IsWhiteSkin();
    row->SetFixedHeight(list->GetRowHeight());
    row->SetFont(kRowFont);
    // Colours are ARGB. On the white skin the hot background is the selected one at alpha 0x99,
    // 153 of 255 or about 60 percent.
    row->SetHotBackColor(white ? 0x99EBECF5 : 0xFF272C34);
    row->SetSelectedBackColor(white ? 0xFFEBECF5 : 0xFF2C313A);
    row->SetNormalTextColor(white ? 0xFF6A707A : 0xFFABAEB6);
    row->SetHotTextColor(white ? 0xFF6A707A : 0xFFABAEB6);
    row->SetSelectedTextColor(white ? 0xFF333B47 : 0xFFFFFFFF);
    // The list's name doubles as the group, and OnRowSelected compares it to find out which list
    // changed.
    row->SetOptionGroup(list->GetName());
    const RECT rc{0, 0, m_PaintManager.ScaleValue(220), m_PaintManager.ScaleValue(20)};
    const POINT offset{m_PaintManager.ScaleValue(12), m_PaintManager.ScaleValue(5)};
    row->AddItem(text, value, DTradeLayout::kTextItem, DT_LEFT, rc, offset, L"");
    if (!selectable) {
        // Despite the parameter's name, false does not keep a row from being selected: FillCodes
        // adds its rows this way and then selects the first. It gives the row the name by which
        // Notify recognises an activated code.
        row->SetName(kCodeElement);
    }
    // Capturing this holds because the rows belong to this window's own control tree.
    row->SetSelectCallback([this](const CDuiString& group, const CDuiString& rowText, const CDuiString& previous) {
        OnRowSelected(group, rowText, previous);
    });
}

void DMoxInstrument::OnRowSelected(const CDuiString& group, const CDuiString& text, const CDuiString&) {
    if (group == kMarketList) {
        // The callback delivers the shown text, not the row's value, so FillVarieties has to turn
        // the exchange's name back into its code.
        FillVarieties(text);
    } else if (group == kVarietyList) {
        FillCodes();
    } else if (group == kCodeList) {
        ShowCodeNote();
    }
}

void DMoxInstrument::FillVarieties(const CDuiString& marketName) {
    DTradeSetLayout* varieties = FindList(kVarietyList);
    if (varieties == nullptr) {
        return;
    }
    const std::string exchange = WideToGbk(ExchangeNameToCode(CString(marketName.GetData())).GetString());
    const std::set<std::string> products = CCtpTradeDataMgr::GetInstance()->GetExchangeProducts(exchange);
    // An exchange without products leaves the list empty rather than showing another exchange's.
    varieties->Reset();
    const CodeConfigDataMgr* config = CodeConfigDataMgr::GetInstance();
    // Futures are added in a first pass and options in a second, so all futures stand above all
    // options. A product with a name in both tables gets two rows: "cu" would give the values "cu"
    // and "Option_cu". One without a name in a table gets no row from that pass.
    for (const std::string& product : products) {
        const std::string name = product.empty() ? std::string() : config->GetFutureProductNameByID(product);
        if (!name.empty()) {
            AddRow(varieties, GbkToWide(name), GbkToWide(product), true);
        }
    }
    for (const std::string& product : products) {
        const std::string name = product.empty() ? std::string() : config->GetOptionProductNameByID(product);
        if (!name.empty()) {
            // The prefix in the value is the only mark by which FillCodes knows an options row.
            AddRow(varieties, GbkToWide(name) + L"期权", CString(kOptionPrefix) + GbkToWide(product), true);
        }
    }
    varieties->SelectIndex(0);
}

// Rebuilds the codes for the selected product. An options value loses its prefix first,
// "Option_cu" becoming "cu", and is then translated by the configuration into the code that
// GetProductCodes is asked for.
void DMoxInstrument::FillCodes() {
    DTradeSetLayout* varieties = FindList(kVarietyList);
    DTradeSetLayout* codes = FindList(kCodeList);
    if (FindList(kMarketList) == nullptr || varieties == nullptr || codes == nullptr) {
        return;
    }
    codes->Reset();
    CCtpTradeDataMgr* manager = CCtpTradeDataMgr::GetInstance();
    CString product = varieties->GetSelectedValue().GetData();
    const bool options = product.Find(kOptionPrefix) >= 0;
    if (options) {
        product = product.Mid(kOptionPrefixLength);
        product = GbkToWide(CodeConfigDataMgr::GetInstance()->GetOptionCodeCByCode(WideToGbk(product.GetString())));
    }
    for (const std::string& code : manager->GetProductCodes(WideToGbk(product.GetString()))) {
        const CString ctpCode = GbkToWide(code);
        // Options are shown by their dictionary code, futures by the CTP code itself. The value
        // stays empty because ShowCodeNote reads the row's text.
        AddRow(codes, options ? manager->GetDictCode(ctpCode) : ctpCode, L"", false);
    }
    codes->SelectIndex(0);
}

void DMoxInstrument::ShowCodeNote() {
    DTradeSetLayout* codes = FindList(kCodeList);
    if (FindList(kMarketList) == nullptr || FindList(kVarietyList) == nullptr || codes == nullptr) {
        return;
    }
    const CString code = codes->GetSelectedText().GetData();
    if (m_pParam != nullptr) {
        // Written on each selection and not on confirm, so after a cancel the record still holds
        // the last code shown; the caller has to go by the dialog's result. It also comes before
        // the lookup, so the code is stored even when no instrument is found for it.
        m_pParam->strCode = code;
    }
    CCtpTradeDataMgr* manager = CCtpTradeDataMgr::GetInstance();
    CThostFtdcInstrumentField instrument = {};
    if (!manager->GetInstrument(WideToGbk(code.GetString()), instrument)) {
        return;
    }
    if (IsOption(instrument)) {
        ShowOptionNote(instrument);
        return;
    }
    const CString name = manager->GetInstrumentName(FieldText(instrument.InstrumentID));
    const CString exchange = ExchangeCodeToName(GbkToWide(FieldText(instrument.ExchangeID)));
    CString note;
    // For CFFEX the multiplier is shown as yuan per point, elsewhere as the lot size in the
    // product's unit: 300 reads "点值300元", while 5 with the unit "吨" reads "每手5吨".
    if (FieldText(instrument.ExchangeID) == "CFFEX") {
        note.Format(L"注：%s  点值%d元  %s", name.GetString(), instrument.VolumeMultiple, exchange.GetString());
    } else {
        const CString unit =
            GbkToWide(CodeConfigDataMgr::GetInstance()->GetMeasurementUnit(FieldText(instrument.ProductID)));
        note.Format(L"注：%s  每手%d%s  %s", name.GetString(), instrument.VolumeMultiple, unit.GetString(),
                    exchange.GetString());
    }
    SetNote(note);
}

void DMoxInstrument::ShowOptionNote(const CThostFtdcInstrumentField& instrument) {
    const std::string id = FieldText(instrument.InstrumentID);
    CString note = L"注：" + CCtpTradeDataMgr::GetInstance()->GetInstrumentName(id);
    const CString unit = GbkToWide(CodeConfigDataMgr::GetInstance()->GetQuoteUnit(id));
    // Without this test an empty unit would leave a double gap before the exchange's name.
    if (!unit.IsEmpty()) {
        note += L"  " + unit;
    }
    note += L"  " + ExchangeCodeToName(GbkToWide(FieldText(instrument.ExchangeID)));
    SetNote(note);
}

void DMoxInstrument::SetNote(const CString& note) {
    if (CControlUI* label = m_PaintManager.FindControl(kNote)) {
        label->SetText(note.GetString());
    }
    if (CControlUI* date = m_PaintManager.FindControl(kNoteDate)) {
        date->SetText(L"");
    }
}

// Posted rather than sent: the current handler finishes before the host ends the dialog and takes
// this window down with it.
void DMoxInstrument::EndHost(LPARAM ok) {
    ::PostMessageW(::GetParent(m_hWnd), WM_HOST_END_DIALOG, 0, ok);
}

void DMoxInstrument::Notify(TNotifyUI& msg) {
    // A message without a sender gets an empty name, which matches none of the names below.
    const CDuiString name = msg.pSender != nullptr ? msg.pSender->GetName() : CDuiString();
    if (msg.sType == DUI_MSGTYPE_CLICK) {
        if (name == L"sim_mox_instrument_close" || name == L"sim_mox_instrument_cancel") {
            EndHost(0);
        } else if (name == L"sim_mox_instrument_confirm") {
            EndHost(1);
        }
    } else if (msg.sType == DUI_MSGTYPE_SELECTCHANGED && name == kAllTab) {
        MonitorLog::GetInstance()->RecordEventInfo(kUsageEvent, L"simTrade.xuanze.all");
        // Going back to the whole market starts again from the first exchange.
        if (DTradeSetLayout* markets = FindList(kMarketList)) {
            markets->SelectIndex(0);
        }
    } else if (msg.sType == DUI_MSGTYPE_ITEMACTIVATE && (name == kCodeElement || name == kOwnCodeElement)) {
        EndHost(1);
    }
    // Still valid after EndHost, which only queues its message and leaves this object alive.
    WindowImplBase::Notify(msg);
}

LRESULT DMoxInstrument::OnLButtonDown(UINT, WPARAM, LPARAM lParam, BOOL& bHandled) {
    // The host has no caption of its own: the chooser's title band moves it.
    bHandled = DragHostFromCaption(*this, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}, kCaptionHeight);
    return 0;
}
