/*
 * Hosts the tabbed pages for positions, today's orders and trades, conditional orders and funds,
 * with the working orders in a pane below that can be collapsed. Init builds the controls from the
 * layout, and later code finds them by name on each use, so a control the skin leaves out is
 * skipped. Clicks arrive in Notify and window messages in MessageHandler; both lead to methods
 * that request data, switch bars or update the risk tip. The split ratio, the expanded state and
 * the mark of the user's own choice are shared by the layout methods.
 */
#include "DQueryContainer.h"

#include "DAsset.h"
#include "DHangOrder.h"
#include "DQuery.h"

#include "AfxGlobals.h"
#include "CButtonUI.h"
#include "CCtpTradeDataMgr.h"
#include "CNrvDialog.h"
#include "COptionTabUI.h"
#include "CPaintManagerUI.h"
#include "CTradeServerManager.h"
#include "CWnd.h"
#include "ColorConfig.h"
#include "ConditionInterface.h"
#include "DPosition.h"
#include "DPositionLayout.h"
#include "DTitleRowLayout.h"
#include "DTradeCloseBtn.h"
#include "DialogMessages.h"
#include "FuturesContractItem.h"
#include "FuturesInterface.h"
#include "IDialogFactory.h"
#include "MENU_POSITION_DLG_PARAM.h"
#include "MonitorLog.h"
#include "OpenUrlInBrowser.h"
#include "QueryMessages.h"
#include "QuoteCenter.h"
#include "ResLoadColor.h"
#include "RiskWarning.h"
#include "ScopedPackager.h"
#include "TerminalDialogMsg.h"
#include "TerminalDialogs.h"
#include "TextHelpers.h"
#include "TradeCom.h"
#include "TradeModule.h"
#include "TradeRiskTipParam.h"

#include <algorithm>
#include <iterator>
#include <set>

namespace {

// The two kinds travel as the risk button's tag and tell the dialog which tip to show; the two
// risk positions are passed to GetRiskLevel when instruments are counted.
constexpr int kRiskTipPositions = 0;
constexpr int kRiskTipConditions = 1;
constexpr int kRiskPositionPositions = 3;
constexpr int kRiskPositionConditions = 4;
constexpr int kSeparatorHeight = 5;

// The option buttons of the tabs, by SelectTab's index.
constexpr const wchar_t* kTabButtons[] = {L"position_btn",
                                          L"drwt_btn",
                                          L"drcj_btn",
                                          L"tjd_btn",
                                          L"zj_btn",
                                          L"query_container_log",
                                          L"query_container_history_order"};

void RecordUsage(int eventId, const wchar_t* key) {
    MonitorLog::GetInstance()->RecordEventInfo(eventId, key);
}

// The split's drag handle is the upper area's separator; 0 keeps it from being dragged.
void SetSeparatorHeight(CControlUI* upper, int height) {
    upper->SetAttribute(L"sepheight", std::to_wstring(height).c_str());
}

// A conditional order that has ended, or waits behind another order, carries no risk of its own.
bool IsLiveConditionOrder(const FUTURES::ConditionOrderRecord& order) {
    // States 2, 5 and 7 never count, whatever the marker. In states 0 and 1 a nonzero marker rules
    // the order out, in other states it is ignored: state 1 with marker 5 gives false, state 3
    // with marker 5 gives true.
    if (order.state == 2 || order.state == 5 || order.state == 7) {
        return false;
    }
    return !((order.state == 0 || order.state == 1) && order.marker != 0);
}

} // namespace

DQueryContainer::DQueryContainer() {
    SetChildLayoutXML(L"QueryContainerCTP.xml");
}

// The manager keeps plain pointers to its filters and notifiers, so both entries must go before
// this object does.
DQueryContainer::~DQueryContainer() {
    if (m_pManager != nullptr) {
        m_pManager->RemoveMessageFilter(this);
        m_pManager->RemoveNotifier(this);
    }
}

void DQueryContainer::Init() {
    // The callback must be set before the base Init, which builds the children and asks
    // CreateControl for the classes it does not know itself.
    SetBuilderCallback(this);
    CChildLayoutUI::Init();
    if (m_pManager == nullptr) {
        return;
    }
    m_pManager->AddMessageFilter(this);
    m_pManager->AddNotifier(this);
    // The tab's own text is saved before a count is added to it; SetTabCountText builds each later
    // text from this one.
    if (CControlUI* conditions = Find(L"tjd_btn")) {
        m_strConditionTabText = conditions->GetText().GetData();
    }
    ApplyControlColors();
    AdjustOrderTitleForDpi();
    if (CControlUI* positions = Find(L"position")) {
        positions->SetPadding(RECT{0, 0, 0, 3});
    }
}

// Maps the class names of the layout to controls, ignoring case. Null means that the name is not
// one of these. A new custom class needs an entry here before the layout can use it.
CControlUI* DQueryContainer::CreateControl(LPCTSTR pstrClass) {
    if (_wcsicmp(pstrClass, L"CloseButton") == 0) {
        return new DTradeCloseBtn;
    }
    if (_wcsicmp(pstrClass, L"DHangOrder") == 0) {
        return new DHangOrder;
    }
    if (_wcsicmp(pstrClass, L"DPosition") == 0) {
        return new DPosition;
    }
    if (_wcsicmp(pstrClass, L"DPositionLayout") == 0) {
        return new DPositionLayout;
    }
    if (_wcsicmp(pstrClass, L"TitleRowLayout") == 0) {
        return new DTitleRowLayout;
    }
    // Orders and trades use the same class and differ only in the mode given here. These are class
    // names for the layout; the control names that TodayList looks up are set in DQuery::DoInit.
    if (_wcsicmp(pstrClass, L"DQueryDrwt") == 0) {
        return new DQuery(DQuery::kOrdersMode, 0);
    }
    if (_wcsicmp(pstrClass, L"DQueryDrcj") == 0) {
        return new DQuery(DQuery::kTradesMode, 0);
    }
    if (_wcsicmp(pstrClass, L"DAsset") == 0) {
        return new DAsset;
    }
    return nullptr;
}

CControlUI* DQueryContainer::Find(const wchar_t* name) const {
    return m_pManager != nullptr ? m_pManager->FindSubControlByName(const_cast<DQueryContainer*>(this), name) : nullptr;
}

// GetInterface gives null for a control that is no option, so a missing control and one of another
// type both count as not selected.
bool DQueryContainer::IsSelected(const wchar_t* optionName) const {
    CControlUI* control = Find(optionName);
    auto* option = control != nullptr ? static_cast<COptionUI*>(control->GetInterface(L"Option")) : nullptr;
    return option != nullptr && option->IsSelected();
}

HWND DQueryContainer::Window() const {
    return m_pManager != nullptr ? m_pManager->GetPaintWindow() : nullptr;
}

void DQueryContainer::ApplyControlColors() {
    // Only skin colour 2 selects colour set 2; any other value falls back to set 1.
    ResLoadColor::SetControlColor(ColorConfig::GetInstance()->GetClientSkinColor() == 2 ? 2 : 1, m_pManager);
}

void DQueryContainer::AdjustOrderTitleForDpi() {
    CControlUI* title = Find(L"query_container_order_title");
    // At 100 percent or less the height from the layout stays. Above that it is replaced: if 24
    // scales to 36, the title becomes 34 high.
    if (title != nullptr && TerminalScalePercent() > 100) {
        title->SetFixedHeight(TerminalScale(24) - 2);
    }
}

// Profits and account are recalculated first, so that the lists and the funds panel read the new
// figures. Each panel then decides for itself how much work is needed; DQuery, for one, skips an
// unchanged version.
void DQueryContainer::RefreshAllData() {
    CCtpTradeDataMgr* manager = CCtpTradeDataMgr::GetInstance();
    manager->RefreshProfitsAndAccount();
    if (DPosition* positions = PositionList()) {
        positions->RefreshIfChanged();
    }
    if (auto* hang = dynamic_cast<DHangOrder*>(Find(L"hang_order"))) {
        hang->RequestRefresh();
    }
    for (DQuery* list : {TodayList(DQuery::kOrdersMode), TodayList(DQuery::kTradesMode)}) {
        if (list != nullptr) {
            list->OnDataChanged();
        }
    }
    if (DAsset* funds = FundsPanel()) {
        funds->RefreshValues();
    }
}

DPosition* DQueryContainer::PositionList() const {
    return dynamic_cast<DPosition*>(Find(L"position"));
}

DQuery* DQueryContainer::TodayList(int mode) const {
    // A list is found under this name only after its DoInit has set it, so callers must be ready
    // for null.
    return dynamic_cast<DQuery*>(Find(mode == DQuery::kOrdersMode ? L"DQueryDRWT" : L"DQueryDRCJ"));
}

DAsset* DQueryContainer::FundsPanel() const {
    return dynamic_cast<DAsset*>(Find(L"DAsset"));
}

void DQueryContainer::ShowTodayList(int mode) {
    if (DQuery* list = TodayList(mode)) {
        list->OnTabShown();
    }
}

void DQueryContainer::SetPos(RECT rc, bool bNeedInvalidate) {
    // The split is worked out before the base class lays out the children, so that this pass
    // already uses the new fixed height.
    LayoutPendingPane(m_bExpanded, rc.bottom - rc.top);
    CChildLayoutUI::SetPos(rc, bNeedInvalidate);
    CControlUI* upper = Find(L"query_container_position_bk");
    CControlUI* titleBar = Find(L"query_container_title_bk");
    CControlUI* orderTitle = Find(L"query_container_order_title");
    if (upper != nullptr && titleBar != nullptr && orderTitle != nullptr) {
        // The cap leaves room for both title bars when the split is dragged: a height of 600 with
        // titles of 30 and 24 allows 546.
        upper->SetMaxHeight(rc.bottom - rc.top - titleBar->GetFixedHeight() - orderTitle->GetFixedHeight());
    }
}

// Has two kinds of caller: a negative height means a toggle within the present size, any other
// height is the new size given by SetPos. A resize while collapsed changes nothing, since the
// heights set by the earlier collapse still hold.
void DQueryContainer::LayoutPendingPane(bool expanded, int height) {
    m_bExpanded = expanded;
    CControlUI* upper = Find(L"query_container_position_bk");
    CControlUI* parent = upper != nullptr ? upper->GetParent() : nullptr;
    CControlUI* pane = Find(L"query_container_order_bk");
    CControlUI* title = Find(L"query_container_order_title");
    if (parent == nullptr || pane == nullptr || title == nullptr) {
        return;
    }
    const bool byUser = height < 0;
    if (expanded) {
        const int available = byUser ? parent->GetHeight() : height - title->GetFixedHeight();
        // With a new height of 600, a title of 24 and a ratio of 0.5, the upper area gets half of
        // 576, which is 288. Fractions are cut off.
        const int upperHeight = static_cast<int>(available * m_dSplitRatio);
        upper->SetFixedHeight(upperHeight);
        if (byUser) {
            // A fixed height of 0 means no fixed height in this layout library, so the pane takes
            // the space left by the upper area.
            pane->SetFixedHeight(0);
            // A toggle is not part of a SetPos pass, so the upper area is given its new rectangle
            // directly.
            RECT rc = upper->GetPos();
            rc.bottom = rc.top + upperHeight;
            upper->SetPos(rc);
        }
        SetSeparatorHeight(upper, kSeparatorHeight);
    } else if (byUser) {
        // The roles are swapped when collapsed: the upper area takes the free space, the pane
        // shrinks to its title, and the separator is closed so that it cannot be dragged.
        upper->SetFixedHeight(0);
        pane->SetFixedHeight(title->GetFixedHeight());
        SetSeparatorHeight(upper, 0);
    }
}

// The buttons are switched together with the layout, because their visibility is what shows the
// pane's state to the user. m_bUserToggled is left alone, so a collapse does not count as the
// user's choice to keep the pane open.
void DQueryContainer::CollapsePendingPane() {
    if (CControlUI* shrink = Find(L"query_container_shrink")) {
        shrink->SetVisible(false);
    }
    if (CControlUI* expand = Find(L"query_container_expand")) {
        expand->SetVisible(true);
    }
    LayoutPendingPane(false, -1);
}

void DQueryContainer::ExpandPendingPane(CControlUI* clicked) {
    // From now on a tip no longer collapses the pane by itself; WM_RESET_PANE_TOGGLE lifts this
    // again.
    m_bUserToggled = true;
    clicked->SetVisible(false);
    if (CControlUI* shrink = Find(L"query_container_shrink")) {
        shrink->SetVisible(true);
    }
    LayoutPendingPane(true, -1);
}

void DQueryContainer::ShowTipControl(const wchar_t* name, bool visible) {
    CControlUI* control = Find(name);
    if (control == nullptr) {
        return;
    }
    control->SetVisible(visible);
    // The control is asked again after SetVisible, since it may still be out of sight for another
    // reason. Only a tip that really shows collapses the pane, and only while the user has not
    // expanded it.
    if (control->IsVisible() && !m_bUserToggled) {
        CollapsePendingPane();
    }
}

void DQueryContainer::Notify(TNotifyUI& msg) {
    if (msg.pSender == nullptr) {
        return;
    }
    const CDuiString sender = msg.pSender->GetName();
    if (msg.sType == DUI_MSGTYPE_CLICK) {
        if (sender == L"query_container_risktip_btn") {
            OnRiskTipClick();
        } else if (sender == L"query_container_tip") {
            OnNoticeClick(msg.lParam);
        } else if (sender == L"query_container_shrink") {
            RecordUsage(233, L"CTP.guadan.hide");
            CollapsePendingPane();
        } else if (sender == L"query_container_expand") {
            RecordUsage(233, L"CTP.guadan.show");
            ExpandPendingPane(msg.pSender);
        } else if (sender == L"query_container_order_trust") {
            // The title stays: of the two toggles the expand button is the one to hide.
            CControlUI* shrink = Find(L"query_container_shrink");
            CControlUI* expand = Find(L"query_container_expand");
            if (shrink != nullptr && shrink->IsVisible() && expand != nullptr) {
                ExpandPendingPane(expand);
            } else if (shrink != nullptr) {
                CollapsePendingPane();
            }
        } else if (wcscmp(msg.pSender->GetClass(), L"OptionTabUI") == 0) {
            // Tabs are recognised by their class after the named buttons have been ruled out;
            // OnTabClick then tells them apart by name.
            OnTabClick(sender);
        }
    } else if (msg.sType == L"dragfinish" && sender == L"query_container_position_bk") {
        OnSplitDragged(msg.pSender);
    } else if (msg.sType == L"mouseenter" && sender == L"query_container_close") {
        ShowClosePopup();
    } else if (msg.sType == L"mouseleave" && sender == L"query_container_close") {
        HideClosePopup();
    }
}

void DQueryContainer::OnTabClick(const CDuiString& sender) {
    // The options list is no page of its own: it leaves the bars as they are.
    const bool pageTab = std::any_of(std::begin(kTabButtons), std::end(kTabButtons),
                                     [&sender](const wchar_t* name) { return sender == name; });
    if (pageTab) {
        // All bars are hidden first and the branch of the clicked tab shows its own again, so no
        // bar of the previous page can remain. The risk button is among them and returns only when
        // its count is above zero.
        for (const wchar_t* bar : {L"position_func", L"drwt_func", L"gdb_func", L"query_container_risktip_btn"}) {
            if (CControlUI* control = Find(bar)) {
                control->SetVisible(false);
            }
        }
    }
    const auto show = [this](const wchar_t* bar) {
        if (CControlUI* control = Find(bar)) {
            control->SetVisible(true);
        }
    };
    if (sender == L"position_btn") {
        RecordUsage(233, L"CTP.chicang");
        if (DPosition* positions = PositionList()) {
            positions->Refresh(true);
        }
        // The update is forced because the click already names the tab; without force, the method
        // would first ask whether the button is selected.
        UpdatePositionRiskTip(true);
        show(L"position_func");
    } else if (sender == L"drwt_btn") {
        RecordUsage(233, L"CTP.weituo");
        ShowTodayList(DQuery::kOrdersMode);
        show(L"drwt_func");
    } else if (sender == L"drcj_btn") {
        RecordUsage(233, L"CTP.chengjiao");
        ShowTodayList(DQuery::kTradesMode);
    } else if (sender == L"tjd_btn") {
        UpdateConditionRiskTip(true);
    } else if (sender == L"zj_btn") {
        RecordUsage(233, L"CTP.fund");
        if (DAsset* funds = FundsPanel()) {
            funds->RequestFunds();
        }
    } else if (sender == L"query_container_history_order") {
        RecordUsage(214, L"kuaijie.history");
    } else if (sender == L"option_btn") {
        RecordUsage(214, L"kuaijie.qiquanlb");
    }
}

void DQueryContainer::OnRiskTipClick() {
    CControlUI* button = Find(L"query_container_risktip_btn");
    // The tag was stored by ShowRiskTipCount along with the button's text, so the dialog explains
    // the same kind of tip that the button counts.
    const UINT_PTR kind = button != nullptr ? button->GetTag() : 0;
    if (button == nullptr || (kind != kRiskTipPositions && kind != kRiskTipConditions)) {
        return;
    }
    OrderConfirm::TradeRiskTipParam param;
    param.hOwner = Window();
    param.nKind = static_cast<int>(kind);
    const ScopedPackager<OrderConfirm::TradeRiskTipParam> box(param);
    TradeCom::ExecuteFuncByNameAndParam(L"Position.Risk.Tip.Dialog", box.Get());
}

void DQueryContainer::OnNoticeClick(LPARAM lParam) {
    // A click with lParam 1 closes the notice; any other click on it opens the broker's notice
    // page in the browser.
    if (lParam == 1) {
        ShowTipControl(L"query_container_tip", false);
        return;
    }
    const std::wstring page =
        CTradeServerManager::GetInstance()->GetBrokerPage(CTradeServerManager::BrokerPage::ServerNotice);
    OpenUrlInBrowser::OpenQSInBrowser(page.c_str());
}

void DQueryContainer::OnSplitDragged(CControlUI* upper) {
    CControlUI* parent = upper->GetParent();
    const int total = parent != nullptr ? parent->GetHeight() : 0;
    // Keeps the split as a share, so that a later resize or expand can apply it to another height:
    // 180 of 600 is stored as 0.3. Without a parent or with no height it falls back to one half,
    // which also avoids a division by zero.
    m_dSplitRatio = total < 1 ? 0.5 : static_cast<float>(upper->GetHeight()) / static_cast<float>(total);
}

// The handled flag is never set, so the lists inside the container receive the same messages;
// DQuery, for one, answers the reload too.
LRESULT DQueryContainer::MessageHandler(UINT uMsg, WPARAM wParam, LPARAM lParam, bool&) {
    switch (uMsg) {
    case WM_TRADE_RELOAD:
        OnTradeReload();
        break;
    case WM_SKIN_CHANGED:
        ApplyControlColors();
        break;
    // SelectTab posts this message to the window as well, so the count and the tip are updated
    // after the tab switch is over.
    case WM_QUERY_RISK_REFRESH:
        RefreshConditionTab();
        UpdateConditionRiskTip(false);
        break;
    case WM_NEAR_DELIVERY_WARNING:
        SetFocus();
        PromptBox(Window(),
                  L"尊敬的客户您好，您当前持有临近交割月合约，由于各商品交易所对自然人持仓进入交割月有不同限制，"
                  L"请及时调整持仓以符合监管要求。否则公司将根据交易所规则对您临近交割月的合约进行强平。");
        break;
    case WM_SELECT_QUERY_TAB:
        SelectTab(static_cast<int>(wParam), static_cast<int>(lParam));
        break;
    case WM_RESET_PANE_TOGGLE:
        // Tips may collapse the pane again from here on.
        m_bUserToggled = false;
        break;
    default:
        break;
    }
    return 0;
}

void DQueryContainer::OnTradeReload() {
    // Showing the notice can also collapse the pane below, through ShowTipControl; with any other
    // server type the notice is hidden.
    ShowTipControl(L"query_container_tip", FUTURES::FuturesInterface::GetInstance()->GetTradeServerType() == 0);
    RequestPositionsAndFunds();
    RefreshConditionTab();
    UpdateConditionRiskTip(false);
}

void DQueryContainer::RequestPositionsAndFunds() {
    FUTURES::FuturesInterface* service = FUTURES::FuturesInterface::GetInstance();
    // Both requests are given this window's handle and nothing is read here, so the caller must
    // not expect new data when the method returns.
    service->Request_FT30014(1, Window());
    service->Request_FT30009(Window());
}

// The index is a position in kTabButtons, and other windows' code reaches it through
// WM_SELECT_QUERY_TAB. Values outside 0 to 6 are ignored, so a new tab belongs at the end of the
// table to keep the existing indexes.
void DQueryContainer::SelectTab(int index, int sub) {
    if (index < 0 || index >= static_cast<int>(std::size(kTabButtons))) {
        return;
    }
    // A name that is missing, or belongs to a control that is no option tab, is passed over
    // silently.
    const auto select = [this](const wchar_t* name, int page) {
        CControlUI* control = Find(name);
        auto* option = control != nullptr ? static_cast<COptionTabUI*>(control->GetInterface(L"OptionTab")) : nullptr;
        if (option != nullptr) {
            option->Selected(true, true);
            option->BindTriggerTabSel(page);
        }
    };
    // Only the conditional orders have pages of their own: sub 0 selects the running ones, any
    // other value is passed on as the page of the finished ones. This happens before the outer tab
    // is selected.
    if (index == 3) {
        if (sub == 0) {
            select(L"cloudOrderRunningBtn", 0);
        } else {
            select(L"cloudOrderFinishedBtn", sub);
        }
    }
    select(kTabButtons[index], index);
    if (index == 3 || index == 4) {
        PostMessageW(Window(), WM_QUERY_RISK_REFRESH, 0, 0);
    } else {
        RefreshVisibleLists();
    }
}

// Asks only for what is in sight, and for nothing while no user is logged in.
void DQueryContainer::RefreshVisibleLists() {
    if (TradeModule::User(nullptr) == nullptr) {
        return;
    }
    CControlUI* positions = Find(L"position");
    if (positions != nullptr && positions->IsVisible()) {
        RequestPositionsAndFunds();
    }
    for (const int mode : {DQuery::kOrdersMode, DQuery::kTradesMode}) {
        DQuery* list = TodayList(mode);
        if (list != nullptr && list->IsVisible()) {
            // OnTabShown sends a request only while its loaded flag is unset, so switching back
            // and forth does not ask for the whole day again.
            list->OnTabShown();
        }
    }
    DAsset* funds = FundsPanel();
    if (funds != nullptr && funds->IsVisible()) {
        funds->RequestFunds();
    }
}

// Zero and negative counts give an empty text; 7 gives (7), 99 gives (99), and from 100 on the
// text stays at (99+), which limits the width of the tab.
CString DQueryContainer::CountText(int n) {
    if (n <= 0) {
        return CString();
    }
    if (n >= 100) {
        return L"(99+)";
    }
    CString text;
    text.Format(L"(%d)", n);
    return text;
}

void DQueryContainer::SetTabCountText(int n, CControlUI* tab) {
    if (tab != nullptr) {
        // The count is added to the saved text and not to the present one, otherwise going from 3
        // to 4 would leave both counts on the tab.
        tab->SetText(m_strConditionTabText + CountText(n));
    }
}

void DQueryContainer::RefreshConditionTab() {
    // All conditional orders count here, ended ones included, so this number can be higher than
    // the one behind the risk tip, which takes live orders only.
    const auto count = FUTURES::ConditionInterface::GetInstance()->GetConditionOrders().size();
    SetTabCountText(static_cast<int>(count), Find(L"tjd_btn"));
}

// Counts distinct instruments, not records: two entries of one instrument and one of another give
// 2 when both have a risk level. An empty list gives 0, which hides the button.
int DQueryContainer::CountInstrumentsWithRiskTips(const std::vector<std::string>& instruments, int riskPosition) {
    std::set<std::string> seen;
    int count = 0;
    for (const std::string& instrument : instruments) {
        const MarketCode code = FUTURES::GetMarketCodeFromInstrumentID(instrument);
        QuoteStockInfo quote;
        // The order of the tests matters: a code is entered in the set only when it is not empty
        // and a quote was found. The set then stops the second entry of the same code.
        if (code.szCode[0] == '\0' || !QuoteCenter::GetInstance()->GetStock(code, quote) ||
            !seen.insert(code.szCode).second) {
            continue;
        }
        if (RiskWarning::RiskWarningData::GetInstance()->GetRiskLevel(code, riskPosition) != nullptr) {
            ++count;
        }
    }
    return count;
}

void DQueryContainer::UpdatePositionRiskTip(bool force) {
    // An unforced update must not touch the button while another tab is selected, since the button
    // is shared by positions and conditional orders.
    if (!force && !IsSelected(L"position_btn")) {
        return;
    }
    std::vector<std::string> instruments;
    for (const FUTURES::MoxCCHZCXRes_FT30014& position : FUTURES::FuturesInterface::GetInstance()->GetPositionList()) {
        // The position holds the instrument as wide text, while the count works on narrow strings,
        // so it is converted to GBK first.
        instruments.push_back(WideToGbk(position.InstrumentID.GetString()));
    }
    ShowRiskTipCount(CountInstrumentsWithRiskTips(instruments, kRiskPositionPositions), kRiskTipPositions, true);
}

void DQueryContainer::UpdateConditionRiskTip(bool force) {
    if (!force && !IsSelected(L"tjd_btn")) {
        return;
    }
    std::vector<std::string> instruments;
    for (const FUTURES::ConditionOrderRecord& order :
         FUTURES::ConditionInterface::GetInstance()->GetConditionOrders()) {
        // Ended and waiting orders are left out before counting, so an instrument named only by
        // such orders raises no tip.
        if (IsLiveConditionOrder(order)) {
            instruments.push_back(order.instrument);
        }
    }
    ShowRiskTipCount(CountInstrumentsWithRiskTips(instruments, kRiskPositionConditions), kRiskTipConditions, false);
}

// The button serves both tabs, so text and tag must change together. The cast relies on the skin
// giving this name to a button.
void DQueryContainer::ShowRiskTipCount(int count, int kind, bool collapsing) {
    auto* button = static_cast<CButtonUI*>(Find(L"query_container_risktip_btn"));
    if (button == nullptr) {
        return;
    }
    // Positions go through ShowTipControl, which may collapse the pane below; conditional orders
    // only switch the button.
    if (collapsing) {
        ShowTipControl(L"query_container_risktip_btn", count > 0);
    } else {
        button->SetVisible(count > 0);
    }
    if (count <= 0) {
        return;
    }
    button->SetTag(static_cast<UINT_PTR>(kind));
    CString text;
    text.Format(L"风险提示(%d)", count);
    button->SetText(text);
    const RECT padding = button->GetTextPadding();
    // The width is measured after the new text is set: a text of 70 with paddings of 5 and 5 makes
    // the button 80 wide.
    button->SetFixedWidth(button->EstimateTextWidth() + padding.left + padding.right);
}

// The popup is created on first use and kept. When its window has been destroyed the kept pointer
// is of no more use, so both members are cleared and a new popup is made. False means that there
// is no window to talk to, and callers must then leave the pointer alone.
bool DQueryContainer::EnsureClosePopup() {
    if (m_pClosePopup == nullptr || !::IsWindow(m_hClosePopup)) {
        m_pClosePopup = nullptr;
        m_hClosePopup = nullptr;
        IDialogFactory* factory = TerminalDialogFactory();
        if (factory != nullptr) {
            // The resource module is switched only for this block, as the dialog's resources are
            // looked up while it is being created.
            const ScopedResourceModule module(kCommonDialogModule);
            CWnd* main = AfxGetMainWnd();
            m_pClosePopup = factory->Create(DLG_CLOSE_BTN_POPUP, main != nullptr ? main->GetSafeHwnd() : nullptr, 0);
            m_hClosePopup = m_pClosePopup != nullptr ? m_pClosePopup->GetSafeHwnd() : nullptr;
        }
    }
    return ::IsWindow(m_hClosePopup) != FALSE;
}

void DQueryContainer::ShowClosePopup() {
    CControlUI* button = Find(L"query_container_close");
    if (!EnsureClosePopup() || button == nullptr) {
        return;
    }
    const RECT rc = button->GetPos();
    // The popup is placed in screen coordinates, so the button's lower left corner is converted.
    // One pixel is taken off the bottom to leave no gap: a bottom edge of 30 gives 29.
    POINT corner{rc.left, rc.bottom - 1};
    ::ClientToScreen(Window(), &corner);
    MENU_POSITION_DLG_PARAM param;
    param.x = corner.x;
    param.y = corner.y;
    param.hWnd = Window();
    const ScopedPackager<MENU_POSITION_DLG_PARAM> box(param);
    // The position has to be accepted before the popup is told to show. The message then carries
    // the button's width, with 0 as its last value; HideClosePopup sends 1 there instead.
    const bool accepted = m_pClosePopup->SetParam(box.Get()) != FALSE;
    if (accepted) {
        ::PostMessageW(m_hClosePopup, WM_CLOSE_BTN_POPUP, static_cast<WPARAM>(rc.right - rc.left), 0);
    }
}

// Hiding is posted like showing, so the two messages reach the popup in the order in which the
// mouse entered and left the button.
void DQueryContainer::HideClosePopup() {
    if (EnsureClosePopup()) {
        ::PostMessageW(m_hClosePopup, WM_CLOSE_BTN_POPUP, 0, 1);
    }
}
