/*
 * Builds and drives the borderless futures trading window on top of a shared data manager.
 * CreateControl makes the custom controls while the skin is loaded and keeps pointers to the lists
 * and the query container; InitWindow then finds the remaining controls by name and starts the
 * refresh timer. From there on, timer ticks and posted messages enter through HandleCustomMessage,
 * and control events through Notify, which passes them on to the base class after its own
 * handling. The contract in use is held in m_strCurrentCode, and a change to it is followed by a
 * check of the market-data subscription. Mouse handling replaces the missing frame: a move records
 * the edge under the cursor, and a press then acts on it.
 */
#include "DTradeCTP.h"

#include "CComboUI.h"
#include "CCommonConfig.h"
#include "CCtpTradeDataMgr.h"
#include "CDlgBankTransfer.h"
#include "CDlgSimMoxInstrument.h"
#include "CEditCtrlUI.h"
#include "CInvalidateBatch.h"
#include "CRichEditUI.h"
#include "CScrollBarUI.h"
#include "CVerticalLayoutUI.h"
#include "CaptionDrag.h"
#include "ColorConfig.h"
#include "DButtonDeal.h"
#include "DEditBorderLayout.h"
#include "DQueryContainer.h"
#include "DTitleRowLayout.h"
#include "DTradeCtpDealList.h"
#include "DTradeCtpHangList.h"
#include "DTradeCtpPositionList.h"
#include "DuiSmartKeyBoard.h"
#include "IDuidlgFactory.h"
#include "InstrumentQuoteParam.h"
#include "LoggedInAccount.h"
#include "MonitorLog.h"
#include "OpenUrlInBrowser.h"
#include "QuoteColours.h"
#include "ResLoadColor.h"
#include "ScopedPackager.h"
#include "ScrollBarStyles.h"
#include "TerminalDialogs.h"
#include "TextHelpers.h"
#include "TradeMessages.h"
#include "WorkingOrderCancel.h"

#include <richedit.h>
#include <windowsx.h>

#include <string>
#include <vector>

namespace {

// The edges and corners of the borderless window, as hit codes, with their cursors and sizing directions.
struct EdgeBand {
    // The same numbers as the Windows hit-test codes, from HTLEFT (10) to HTBOTTOMRIGHT (17).
    int hitCode;
    LPCWSTR cursor;
    // Added to SC_SIZE to tell Windows which edge or corner to drag; 1 is the left edge and 8 the
    // bottom right corner.
    int sizeDirection;
};

const EdgeBand kEdgeBands[] = {
    {10, IDC_SIZEWE, 1},   {11, IDC_SIZEWE, 2}, {12, IDC_SIZENS, 3},   {13, IDC_SIZENWSE, 4},
    {14, IDC_SIZENESW, 5}, {15, IDC_SIZENS, 6}, {16, IDC_SIZENESW, 7}, {17, IDC_SIZENWSE, 8},
};

// Returns null for 0, the code for the inside of the window, so callers can use the result as the
// test for "on an edge".
const EdgeBand* FindBand(int hitCode) {
    for (const EdgeBand& band : kEdgeBands) {
        if (band.hitCode == hitCode) {
            return &band;
        }
    }
    return nullptr;
}

// The corners are tested before the edges, because a point in a corner also lies on two edges and
// would otherwise size in one direction only. In a client area 800 wide and 600 high, (3, 2) gives
// 13, (3, 300) gives 10, (797, 300) gives 11 and (400, 300) gives 0. Corners reach 5 pixels in and
// edges 4.
int HitCodeAt(const RECT& client, POINT pt) {
    if (pt.x <= client.left + 5 && pt.y <= client.top + 5) {
        return 13;
    }
    if (pt.x >= client.right - 5 && pt.y <= client.top + 5) {
        return 14;
    }
    if (pt.x <= client.left + 5 && pt.y >= client.bottom - 5) {
        return 16;
    }
    if (pt.x >= client.right - 5 && pt.y >= client.bottom - 5) {
        return 17;
    }
    if (pt.x <= client.left + 4) {
        return 10;
    }
    if (pt.x >= client.right - 4) {
        return 11;
    }
    if (pt.y <= client.top + 4) {
        return 12;
    }
    if (pt.y >= client.bottom - 4) {
        return 15;
    }
    return 0;
}

} // namespace

// Reached through the base class's Notify, so DTradeCTP::Notify must keep calling it or clicks
// would no longer arrive in OnClick.
DUI_BEGIN_MESSAGE_MAP(DTradeCTP, WindowImplBase)
DUI_ON_MSGTYPE(DUI_MSGTYPE_CLICK, OnClick)
DUI_ON_MSGTYPE(DUI_MSGTYPE_ITEMSELECT, OnItemSelect)
DUI_END_MESSAGE_MAP()

DTradeCTP::DTradeCTP(CWnd* pOwner, HWND hOwner) : m_pOwner(pOwner), m_hOwner(hOwner) {}

void DTradeCTP::RecordUsage(const wchar_t* key) {
    MonitorLog::GetInstance()->RecordEventInfo(233, key);
}

// The window that is minimised and closed in place of this one. The owner object comes first and
// the bare handle is used only without one; the result can be null.
HWND DTradeCTP::HostWindow() const {
    return m_pOwner != nullptr ? m_pOwner->GetSafeHwnd() : m_hOwner;
}

int DTradeCTP::ScaleLength(int value) const {
    return TerminalScale(value);
}

SIZE DTradeCTP::ScaledSize(int width, int height) {
    return SIZE{TerminalScale(width), TerminalScale(height)};
}

// Called by the skin builder for class names it has to ask about, and compared without regard to
// case. The new control passes to the control tree, which deletes it, so the pointers kept in
// members are for use only and must not be deleted here.
CControlUI* DTradeCTP::CreateControl(LPCTSTR pstrClass) {
    if (_wcsicmp(pstrClass, L"DEditBorderLayout") == 0) {
        return new DEditBorderLayout;
    }
    if (_wcsicmp(pstrClass, L"ButtonDeal") == 0) {
        return new DButtonDeal(false);
    }
    if (_wcsicmp(pstrClass, L"TitleRowLayout") == 0) {
        return new DTitleRowLayout;
    }
    if (_wcsicmp(pstrClass, L"QueryContainer") == 0) {
        // Kept because the timer refreshes the data through this pointer. It stays null if the
        // skin has no such element, which OnTimer allows for.
        m_pQueryContainer = new DQueryContainer;
        return m_pQueryContainer;
    }
    if (_wcsicmp(pstrClass, L"DuiSmartKeyBoard") == 0) {
        return new DuiSmartKeyBoard;
    }
    if (_wcsicmp(pstrClass, L"DTradeCtpPositionList") == 0) {
        // The list receives this window's handle, so the window must already exist when the skin
        // is built.
        m_pPositionList = new DTradeCtpPositionList(m_hWnd);
        return m_pPositionList;
    }
    if (_wcsicmp(pstrClass, L"DTradeCtpHangList") == 0) {
        m_pHangList = new DTradeCtpHangList(m_hWnd);
        return m_pHangList;
    }
    if (_wcsicmp(pstrClass, L"DTradeCtpDealList") == 0) {
        m_pDealList = new DTradeCtpDealList(m_hWnd);
        return m_pDealList;
    }
    // The query container makes the controls of its own skin.
    return nullptr;
}

void DTradeCTP::PreInitWindow() {
    // At 100 percent or less the paint manager keeps its default scale.
    if (TerminalScalePercent() > 100) {
        m_PaintManager.SetDPIScale(TerminalScalePercent());
    }
}

// Needs a skin that contains the controls named in this method: the results are used at once,
// without a test for null. A renamed control in the skin must be renamed here as well.
void DTradeCTP::InitWindow() {
    m_PaintManager.FindControl(L"positin_cc")->SetVisible(false);
    m_PaintManager.FindControl(L"logon_panel")->SetVisible(false);
    m_PaintManager.FindControl(L"trade_panel")->SetVisible(true);
    m_PaintManager.FindControl(L"trade_signout")->SetVisible(true);

    m_pCodeEdit = static_cast<DuiSmartKeyBoard*>(m_PaintManager.FindControl(L"Edt_Title_Search"));
    m_pCodeEdit->SetSuggestSkinStyle(0);
    m_pCodeEdit->SetSuggestWidth(282);
    m_pCodeEdit->ApplySuggestSkin();
    m_pCodeEdit->SetMaxChar(14);
    // The cast is unchecked, so the parent of the edit in the skin has to be a DEditBorderLayout.
    // The same holds for the price and volume boxes below.
    static_cast<DEditBorderLayout*>(m_pCodeEdit->GetParent())->SetEdit(m_pCodeEdit);
    m_pPriceEdit = static_cast<CEditCtrlUI*>(m_PaintManager.FindControl(L"priceEdit"));
    m_pNumberEdit = static_cast<CEditCtrlUI*>(m_PaintManager.FindControl(L"numberEdit"));
    for (CEditCtrlUI* edit : {m_pPriceEdit, m_pNumberEdit}) {
        static_cast<DEditBorderLayout*>(edit->GetParent())->SetEdit(edit);
    }

    // Must come before the next lines, which already use the looked-up bars and difference labels.
    LookUpQuoteLabels();
    m_quote.sell1Bar->SetBkColor(FallColour());
    m_quote.buy1Bar->SetBkColor(RiseColour());
    m_quote.sell1Inc->SetText(L"");
    m_quote.buy1Inc->SetText(L"");

    SetUpScrollingAreas();
    // Skin colour 2 is passed on as it is; any other value falls back to 1.
    ResLoadColor::SetControlColor(ColorConfig::GetInstance()->GetClientSkinColor() == 2 ? 2 : 1, &m_PaintManager);
    ::SetTimer(m_hWnd, kRefreshTimer, 1000, nullptr);
}

// Looks the labels up once, so that the refreshes need no search by name. A name missing from the
// skin leaves a null pointer. The casts are unchecked, so these names must belong to labels in the
// skin.
void DTradeCTP::LookUpQuoteLabels() {
    auto label = [this](const wchar_t* name) { return static_cast<CLabelUI*>(m_PaintManager.FindControl(name)); };
    m_quote.codeName = label(L"pankou_code_name");
    m_quote.codeName2 = label(L"CodeName");
    m_quote.code = label(L"pankou_code");
    m_quote.curPrice = label(L"pankou_cur_price");
    m_quote.deltaPrice = label(L"pankou_delta_price");
    m_quote.percentPrice = label(L"pankou_percent_price");
    m_quote.sell1Price = label(L"pankou_sell1_price");
    m_quote.buy1Price = label(L"pankou_buy1_price");
    m_quote.sell1Vol = label(L"pankou_sell1_vol");
    m_quote.buy1Vol = label(L"pankou_buy1_vol");
    m_quote.sell1Bar = label(L"pankou_sell1_bar");
    m_quote.buy1Bar = label(L"pankou_buy1_bar");
    m_quote.sell1Inc = label(L"pankou_sell1_inc");
    m_quote.buy1Inc = label(L"pankou_buy1_inc");
    m_quote.upperLimit = label(L"pankou_zt1_price");
    m_quote.lowerLimit = label(L"pankou_dt1_price");
    m_quote.totalVolume = label(L"pankou_total_vol");
    m_quote.openInterest = label(L"pankou_position");
    m_quote.openInterestDelta = label(L"pankou_position_delta");
    m_quote.preClose = label(L"pankou_pre_close");
    m_quote.preSettle = label(L"pankou_pre_settle");
}

void DTradeCTP::SetUpScrollingAreas() {
    // One attribute string serves the horizontal bars of the three lists and the vertical bars of
    // the description and the account area, so they share one look.
    const CDuiString bar = MakeVScrollBarAttributes(true);
    for (const wchar_t* name : {L"position_container", L"hang_container", L"deal_container"}) {
        static_cast<CContainerUI*>(m_PaintManager.FindControl(name))->GetHorizontalScrollBar()->ApplyAttributeList(bar);
    }
    m_pIndexDescription = static_cast<CRichEditUI*>(m_PaintManager.FindControl(L"index_description"));
    // Hidden from the start; ShowIndexDescription brings it up.
    m_pIndexDescription->SetVisible(false);
    m_pIndexDescription->GetVerticalScrollBar()->ApplyAttributeList(bar);
    PARAFORMAT2 format{};
    // The rich edit control tells the versions of this structure apart by its size, and the mask
    // limits the change to the line spacing, so the other zeroed fields have no effect.
    format.cbSize = sizeof(format);
    format.dwMask = PFM_LINESPACING;
    format.bLineSpacingRule = 5;
    format.dyLineSpacing = 5;
    m_pIndexDescription->SetParaFormat(format);
    static_cast<CContainerUI*>(m_PaintManager.FindControl(L"account_container"))
        ->GetVerticalScrollBar()
        ->ApplyAttributeList(bar);
}

void DTradeCTP::ShowIndexDescription(bool show) {
    if (m_pIndexDescription != nullptr) {
        m_pIndexDescription->SetVisible(show);
    }
}

// Fills a local vector and hands that to the list. Without a deal list in the skin there is
// nothing to do, and the manager is not asked.
void DTradeCTP::RefreshDealList() {
    if (m_pDealList == nullptr) {
        return;
    }
    std::vector<CThostFtdcTradeField> trades;
    CCtpTradeDataMgr::GetInstance()->GetTrades(trades);
    m_pDealList->SetData(trades);
}

void DTradeCTP::RefreshHangList() {
    if (m_pHangList == nullptr) {
        return;
    }
    std::vector<CThostFtdcOrderField> orders;
    {
        // The inner block lets go of the manager's list as soon as the copy is made. SetData then
        // works on the copy and does not keep the list held while the rows are built.
        const auto current = CCtpTradeDataMgr::GetInstance()->GetOrderList();
        orders = *current;
    }
    m_pHangList->SetData(orders);
}

void DTradeCTP::RefreshPositionList() {
    if (m_pPositionList == nullptr) {
        return;
    }
    std::vector<CThostFtdcInvestorPositionField> positions;
    {
        // Copied in a block of its own for the same reason as the orders in RefreshHangList.
        const auto current = CCtpTradeDataMgr::GetInstance()->GetInvestorPositions();
        positions = *current;
    }
    m_pPositionList->SetData(positions);
    // Hiding and showing the container makes it lay itself out again now that it has been given
    // rows. The flag is static, so this happens on the first refresh in the process and not on
    // later ones, which would lay it out needlessly.
    static bool relaidOut = false;
    if (!relaidOut) {
        relaidOut = true;
        if (CControlUI* container = m_PaintManager.FindControl(L"position_container")) {
            container->SetVisible(false);
            container->SetVisible(true);
        }
    }
}

LRESULT DTradeCTP::OnSize(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) {
    // The base class goes first, so that the strip is adjusted after its own handling of the new
    // size.
    WindowImplBase::OnSize(uMsg, wParam, lParam, bHandled);
    CControlUI* strip = m_PaintManager.FindControl(kCompactListsName);
    if (strip == nullptr) {
        return 0;
    }
    // The window keeps its panels at their own height; what a user adds below it shows the compact lists, once
    // there is room for their captions and a few rows.
    const int extra = HIWORD(lParam) - ScaleLength(kDefaultHeight);
    // The low and high words of lParam are the client width and height, so extra is what lies
    // beyond the scaled default height. It is negative for a smaller window and when minimised,
    // where the height is 0, and the strip is then hidden.
    const bool show = extra >= ScaleLength(kCompactListsMinHeight);
    if (show) {
        strip->SetFixedHeight(extra);
    }
    strip->SetVisible(show);
    return 0;
}

// Other parts reach this window by posted messages, which are turned into calls on the manager or
// the panel here. bHandled is set to FALSE at the end for each message, so normal processing goes
// on after this; a case added here must not count on stopping a message.
LRESULT DTradeCTP::HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) {
    switch (uMsg) {
    case WM_TIMER:
        OnTimer(uMsg, wParam, lParam, bHandled);
        break;
    case WM_NCLBUTTONDOWN:
        if (m_pCodeEdit != nullptr) {
            // A press on the non-client area may start a move of the window, so the open
            // suggestion list is closed first.
            m_pCodeEdit->ShowSuggestList(false);
        }
        break;
    case WM_TRADE_PUSH_CTP_MSG:
        CCtpTradeDataMgr::GetInstance()->DrainNotices();
        break;
    case WM_TRADE_RSP_INFO:
        CCtpTradeDataMgr::GetInstance()->DispatchCallbacks();
        break;
    case WM_TRADE_SHOW_ERROR:
        // The manager hands over the waiting texts and this window supplies the way to show them,
        // so the prompts have it as their parent.
        CCtpTradeDataMgr::GetInstance()->ShowWaitingErrors(
            [this](const std::wstring& text, const std::wstring& detail) {
                PromptBox(m_hWnd, text.c_str(), PromptButtons::Ok, 0, detail.c_str());
            });
        break;
    case WM_TRADE_SELECT_POSITION:
        LoadSelectedPosition();
        break;
    case WM_TRADE_CANCEL_ORDER:
        // wParam carries the index of the order in the manager's order list. The list may have
        // changed since the message was sent, so the index is checked there.
        ConfirmCancelRequest(static_cast<int>(wParam));
        break;
    default:
        break;
    }
    bHandled = FALSE;
    return 0;
}

// Handles the refresh timer and ignores other timer ids. The account header is refreshed even
// without a query container, while the subscription check is tied to there being one.
LRESULT DTradeCTP::OnTimer(UINT, WPARAM wParam, LPARAM, BOOL&) {
    if (wParam != kRefreshTimer) {
        return 0;
    }
    const CInvalidateBatch batch(m_PaintManager);
    if (m_pQueryContainer != nullptr) {
        m_pQueryContainer->RefreshAllData();
        UpdateMarketSubscription();
    }
    RefreshAccountHeader();
    return 0;
}

void DTradeCTP::Notify(TNotifyUI& msg) {
    // A message without a sender gets an empty name, which matches none of the boxes below.
    const CDuiString sender = msg.pSender != nullptr ? msg.pSender->GetName() : CDuiString();
    if (msg.sType == DUI_MSGTYPE_EDITSETFOCUS && sender == L"priceEdit") {
        SwitchToLimitPrice();
    } else if (msg.sType == DUI_MSGTYPE_TEXTCHANGED && msg.pSender == m_pCodeEdit && m_pCodeEdit != nullptr) {
        LoadTypedContract();
    } else if (msg.sType == DUI_MSGTYPE_VKUP) {
        OnPriceOrVolumeKey(sender, true);
    } else if (msg.sType == DUI_MSGTYPE_VKDOWN) {
        OnPriceOrVolumeKey(sender, false);
    } else if (msg.sType == DUI_MSGTYPE_MOUSEWHEEL) {
        // The wheel distance is a signed value in the high word. Without the cast to short a turn
        // down of -120 would read as 65416 and step upwards.
        OnPriceOrVolumeKey(sender, static_cast<short>(HIWORD(msg.wParam)) >= 0);
    }
    // Runs for each message, handled above or not, since clicks and item selections are dispatched
    // from there.
    WindowImplBase::Notify(msg);
}

// Shared by the arrow keys and the wheel. The price box is switched to a limit price before the
// step, because it may hold a word for a price type, which cannot be stepped.
void DTradeCTP::OnPriceOrVolumeKey(const CDuiString& sender, bool up) {
    if (sender == L"priceEdit") {
        SwitchToLimitPrice();
        StepPrice(up);
    } else if (sender == L"numberEdit") {
        StepVolume(up);
    }
}

// Finds the action by the name of the control, without regard to case. The names have to match the
// skin; a click on a control not listed here does nothing in this method.
void DTradeCTP::OnClick(TNotifyUI& msg) {
    const CDuiString name = msg.pSender->GetName();
    auto is = [&name](const wchar_t* text) { return _wcsicmp(name.GetData(), text) == 0; };
    if (is(L"trade_close")) {
        RecordUsage(L"CTP.caption.close");
        ExitWithConfirmation();
    } else if (is(L"trade_min")) {
        ::PostMessageW(HostWindow(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
    } else if (is(L"trade_signout")) {
        ExitWithConfirmation();
    } else if (is(L"Btn_Title_Search")) {
        PickContractInChooser();
    } else if (is(L"account_yqzz")) {
        CDlgBankTransfer::Open();
    } else if (is(L"resetTradeCount")) {
        if (m_pNumberEdit != nullptr) {
            m_pNumberEdit->SetText(L"1", true);
        }
        RecordUsage(L"CTP.trade.reset");
    } else if (is(L"order_trade_buy")) {
        OnOrderButton(OrderKind::BuyOpen);
    } else if (is(L"order_trade_sell")) {
        OnOrderButton(OrderKind::SellOpen);
    } else if (is(L"order_trade_closePosition")) {
        OnCloseButton();
    } else if (is(L"order_panel_link")) {
        OpenHelpLink(L"/3497");
        RecordUsage(L"CTP.trade.priceTypeGuide");
    } else if (is(L"account_kqzj_tip")) {
        OpenHelpLink(L"/3437");
    } else if (is(L"minusPrice") || is(L"plusPrice")) {
        OnPriceButton(is(L"plusPrice"));
        RecordUsage(is(L"plusPrice") ? L"CTP.trade.price.plus" : L"CTP.trade.pirce.minus");
    } else if (is(L"minusNumber") || is(L"plusNumber")) {
        OnVolumeButton(is(L"plusNumber"));
    } else if (is(L"order_eCounter_buy") || is(L"order_eCounter_sell") || is(L"order_eCounter_closePosition")) {
        // The volume comes from the label's tag and not from its text, which also carries a
        // caption.
        SetVolumeText(static_cast<int64_t>(msg.pSender->GetTag()));
        RecordUsage(is(L"order_eCounter_buy")    ? L"CTP.trade.keduo"
                    : is(L"order_eCounter_sell") ? L"CTP.trade.kekong"
                                                 : L"CTP.trade.keping");
    }
}

// The page has to start with a slash, as it is joined to the host as it stands. Without a
// configured host nothing is opened.
void DTradeCTP::OpenHelpLink(LPCTSTR page) {
    const std::wstring host = CCommonConfig::GetHelpLinkHost();
    if (!host.empty()) {
        OpenUrlInBrowser::OpenQSInBrowser(CString((host + page).c_str()));
    }
}

// Used by both the close and the sign-out button. Nothing happens if the host window is gone or
// the dialog cannot be made, so the window is never closed without the question having been
// answered.
void DTradeCTP::ExitWithConfirmation() {
    const HWND host = HostWindow();
    if (host == nullptr || !::IsWindow(host)) {
        return;
    }
    IDuidlgFactory* factory = TerminalDuiDialogFactory();
    IDuiDialog* dialog = factory != nullptr ? factory->CreateDialog(DUIDLG_EXIT_CONFIRM, m_hWnd, 0) : nullptr;
    if (dialog == nullptr) {
        return;
    }
    // Lives on the stack until this method returns, and so outlasts the modal run in which the
    // dialog may read it. The dialog pointer itself must not be used after that run.
    const ScopedPackager<int> box(1);
    dialog->SetParam(box.Get());
    // The dialog lets itself go when its modal run ends.
    const int result = dialog->ShowModal();
    if (result == 1) {
        // The logout is requested before the close message is sent. That message is posted, not
        // sent, so this click handler can return before the host starts to close.
        CCtpTradeDataMgr::GetInstance()->RequestLogout();
        ::PostMessageW(host, WM_CLOSE, 0, 0);
    }
}

// The chooser gets the address of param and leaves the chosen code in it. For that reason param
// and box are declared before the chooser and outlive its modal run.
void DTradeCTP::PickContractInChooser() {
    CCtpTradeDataMgr* manager = CCtpTradeDataMgr::GetInstance();
    _PARAM_INSTRUMENT_QUOTE_ param;
    param.nSecond = 4;
    const ScopedPackager<_PARAM_INSTRUMENT_QUOTE_*> box(&param);
    CDlgSimMoxInstrument chooser(nullptr);
    chooser.SetParam(box.Get());
    const INT_PTR result = chooser.DoModal();
    if (result == IDOK && m_pCodeEdit != nullptr) {
        m_pCodeEdit->SetText(manager->GetDictCode(param.strCode), true);
    }
    // Read again whether or not the chooser was confirmed: what counts is the text now in the box.
    // An empty box leaves the current contract as it is.
    const CString typed = CodeBoxText();
    if (typed.IsEmpty()) {
        return;
    }
    const std::string code = manager->GetCtpCode(WideToGbk(typed.GetString()));
    // An unchanged code keeps the selected position and the subscription. A new one needs no
    // further reset here, since the next RefreshQuotePanel sees that it differs from the shown
    // code.
    if (code != m_strCurrentCode) {
        m_strCurrentCode = code;
        UpdateMarketSubscription();
        manager->ClearSelectedPosition();
    }
    RecordUsage(L"CTP.trade.code.search");
}

// Without a code box the text is empty, the same as for an empty box.
CString DTradeCTP::CodeBoxText() const {
    CString text;
    if (m_pCodeEdit != nullptr) {
        m_pCodeEdit->GetCodeText(text);
    }
    return text;
}

// Asks the user before an order is cancelled. An index outside the list, or an order that is no
// longer active, ends the request without a question.
void DTradeCTP::ConfirmCancelRequest(int index) {
    CCtpTradeDataMgr* manager = CCtpTradeDataMgr::GetInstance();
    // A copy: the list lock is not held while the user answers, and the cancel checks that the order at the index
    // is still the one the user was asked about.
    CThostFtdcOrderField order{};
    {
        const auto orders = manager->GetOrderList();
        if (index < 0 || index >= static_cast<int>(orders->size())) {
            return;
        }
        order = (*orders)[static_cast<size_t>(index)];
    }
    if (!manager->IsOrderActive(order)) {
        return;
    }
    CString question;
    question.Format(L"是否确认撤销合约为[%s]的报单?\r\n", GbkToWide(order.InstrumentID).GetString());
    // Made before the prompt and asked after it, because the account may change while the prompt
    // is open. CanSend runs only once the user has agreed, so declining brings up no further
    // message.
    const LoggedInAccount account;
    if (PromptBox(m_hWnd, question, PromptButtons::OkCancel) &&
        account.CanSend(m_hWnd, WorkingOrderCancel::kAccountChanged)) {
        // Passes both the index and the copied order, so that the manager can compare the two.
        manager->CancelOrderByIndex(index, order);
    }
}

// Gives the smallest size to which the window can be dragged, scaled like the panels. bHandled
// keeps later processing from replacing the values.
LRESULT DTradeCTP::OnGetMinMaxInfo(UINT, WPARAM, LPARAM lParam, BOOL& bHandled) {
    auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
    info->ptMinTrackSize.x = ScaleLength(541);
    info->ptMinTrackSize.y = ScaleLength(305);
    bHandled = TRUE;
    return 0;
}

// Records in m_nHitCode which edge the cursor is on; OnLButtonDown relies on it and does not test
// the position again.
LRESULT DTradeCTP::OnMouseMove(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) {
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    const POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    if (::PtInRect(&client, pt)) {
        const int hit = HitCodeAt(client, pt);
        if (const EdgeBand* band = FindBand(hit)) {
            ::SetCursor(::LoadCursorW(nullptr, band->cursor));
            m_nHitCode = hit;
        } else if (m_nHitCode != 0) {
            ::SetCursor(::LoadCursorW(nullptr, IDC_ARROW));
            m_nHitCode = 0;
        }
    }
    return WindowImplBase::OnMouseMove(uMsg, wParam, lParam, bHandled);
}

LRESULT DTradeCTP::OnLButtonDown(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) {
    const POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    // Sizing is left to the parent window: a press on the right edge has hit code 11 and direction
    // 2, so SC_SIZE + 2 is posted to the parent. This comes before the caption test, because the
    // top edge lies within the band that drags the window.
    if (const EdgeBand* band = FindBand(m_nHitCode)) {
        ::SetCursor(::LoadCursorW(nullptr, band->cursor));
        ::PostMessageW(::GetParent(m_hWnd), WM_SYSCOMMAND, SC_SIZE + band->sizeDirection, lParam);
        bHandled = TRUE;
        return 0;
    }
    // The window has no frame: a press on the labels of its top band drags the host.
    if (DragHostFromCaption(*this, pt, 35)) {
        bHandled = TRUE;
        return 0;
    }
    return WindowImplBase::OnLButtonDown(uMsg, wParam, lParam, bHandled);
}
