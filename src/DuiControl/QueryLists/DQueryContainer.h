#pragma once

#include "CChildLayoutUI.h"
#include "IDialogBuilderCallback.h"
#include "IMessageFilterUI.h"
#include "INotifyUI.h"

#include "CStringT.h"

#include <string>
#include <vector>

class CNrvDialog;
class DAsset;
class DPosition;
class DQuery;

// The lower half of the trading window, built from QueryContainerCTP.xml: the tab strip with its function bars and
// pages, the collapsible working-orders pane under the pages with a draggable split, the risk-tip button, the
// server's notice bar and the close button with its popup. It answers the messages the terminal's modules send
// the trading window about these tabs. UI thread only.
class DQueryContainer : public CChildLayoutUI,
                        public IDialogBuilderCallback,
                        public INotifyUI,
                        public IMessageFilterUI {
public:
    DQueryContainer();
    ~DQueryContainer() override;
    DQueryContainer(const DQueryContainer&) = delete;
    DQueryContainer& operator=(const DQueryContainer&) = delete;

    void Init() override;
    void SetPos(RECT rc, bool bNeedInvalidate = true) override;
    CControlUI* CreateControl(LPCTSTR pstrClass) override;
    void Notify(TNotifyUI& msg) override;
    LRESULT MessageHandler(UINT uMsg, WPARAM wParam, LPARAM lParam, bool& bHandled) override;

    // Once a second from the trading window: the positions' and the account's figures follow the quotes before the
    // lists show them.
    void RefreshAllData();
    // Tabs 0 .. 6: positions, today's orders, today's trades, conditional orders, funds, messages, history. For the
    // conditional orders, sub 0 shows the running ones, any other sub that page of the finished ones.
    void SelectTab(int index, int sub);
    // What a shown tab needs: nothing without a logged-in trading user.
    void RefreshVisibleLists();

    // The working-orders pane: expanded with the upper area at the split ratio, or collapsed to its title. A
    // height is the container's (a layout pass); none (negative) is a user's action.
    void LayoutPendingPane(bool expanded, int height);
    void CollapsePendingPane();
    double GetSplitRatio() const { return m_dSplitRatio; }
    bool IsPaneExpanded() const { return m_bExpanded; }
    bool IsPaneUserToggled() const { return m_bUserToggled; }

    // Shows or hides a control; a tip that shows collapses the pane unless the user opened it.
    void ShowTipControl(const wchar_t* name, bool visible);
    // The risk-tip button counts the instruments with a risk notice, while its tab is selected or when forced.
    void UpdatePositionRiskTip(bool force);
    void UpdateConditionRiskTip(bool force);
    void RefreshConditionTab();
    // The count after a tab's text: "(n)" up to 99, "(99+)" above, nothing for none.
    static CString CountText(int n);
    void SetTabCountText(int n, CControlUI* tab);

    // The close button's popup (dialog 52 of the terminal's factory), made on the first hover; false when it has
    // no window.
    bool EnsureClosePopup();

private:
    CControlUI* Find(const wchar_t* name) const;
    // The positions list of the positions page; null while the skin has none.
    DPosition* PositionList() const;
    // Today's orders (mode 1) or trades (mode 2) and the funds panel; null while the skin has none.
    DQuery* TodayList(int mode) const;
    DAsset* FundsPanel() const;
    void ShowTodayList(int mode);
    bool IsSelected(const wchar_t* optionName) const;
    void ApplyControlColors();
    void AdjustOrderTitleForDpi();
    void OnTabClick(const CDuiString& sender);
    void OnRiskTipClick();
    void OnNoticeClick(LPARAM lParam);
    void ExpandPendingPane(CControlUI* clicked);
    void OnSplitDragged(CControlUI* upper);
    void ShowClosePopup();
    void HideClosePopup();
    void OnTradeReload();
    void RequestPositionsAndFunds();
    void ShowRiskTipCount(int count, int kind, bool collapsing);
    static int CountInstrumentsWithRiskTips(const std::vector<std::string>& instruments, int riskPosition);
    HWND Window() const;

    double m_dSplitRatio = 0.5;
    bool m_bExpanded = true;
    bool m_bUserToggled = false;
    CString m_strConditionTabText;
    CNrvDialog* m_pClosePopup = nullptr;
    HWND m_hClosePopup = nullptr;
};
