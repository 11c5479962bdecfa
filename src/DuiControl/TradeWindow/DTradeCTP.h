#pragma once

#include "WindowImplBase.h"

#include "CStringT.h"
#include "CtpRecords.h"
#include "OrderKind.h"

#include <cstdint>
#include <string>

class CComboUI;
class CEditCtrlUI;
class CLabelUI;
class CRichEditUI;
class CWnd;
class DButtonDeal;
class DQueryContainer;
class DTradeCtpDealList;
class DTradeCtpHangList;
class DTradeCtpPositionList;
class DuiSmartKeyBoard;
namespace FUTURES {
struct MoxCCHZCXRes_FT30014;
}

// The window the user trades in after the login: the contract code box, the quote panel, the order entry with its
// three order buttons, the account header and the query container with the lists. A hidden child of the main
// frame; it answers the session's messages also while it is hidden. Everything runs on the UI thread and reaches
// the session only through the trade-data manager.
class DTradeCTP : public WindowImplBase {
public:
    DTradeCTP(CWnd* pOwner, HWND hOwner);

    // The main frame calls it every 500 ms.
    void RefreshQuotePanel();
    void ClearQuotePanel();
    void UpdateMarketSubscription();
    CControlUI* CreateControl(LPCTSTR pstrClass) override;

    // Order entry.
    double ResolveOrderPrice(const CString& text, OrderKind kind, CString& display);
    double GetCurrentPrice();
    int StepPrice(bool up);
    int StepVolume(bool up);
    void SetCounterLabel(LPCTSTR name, int64_t count, LPCTSTR prefix);
    void SetVolumeText(int64_t count);
    bool ValidateOrderInput();
    void SendOrderWithConfirm(const CString& code, const CString& priceText, const CString& volumeText, OrderKind kind);
    CString EstimateConfirmMargin(int volume, bool buySide);
    bool GetOptionCostTexts(CString& premium, CString& margin, int& found);
    void UpdateOrderButtonCaptions();
    void UpdateMarginEstimate();
    bool IsOptionCode(const std::string& code) const;

    // Account header.
    void RefreshAccountHeader();
    void ShowNoAccountHeader();
    // Sets the two figure labels of the header, each as wide as its text.
    void FitAccountDetails(const CString& text, const CString& text2);
    void RefreshAccountValues();
    double SumFloatingProfit() const;
    double SumPositionValue() const;
    double PositionValue(const CThostFtdcInvestorPositionField& position) const;
    double FloatingProfitTerm(const CThostFtdcInvestorPositionField& position) const;
    double Equity(const CThostFtdcTradingAccountField& account) const;
    double GetUsageRatio(const CThostFtdcTradingAccountField& account) const;

    // Standby operations beside the live behaviour.
    void ShowIndexDescription(bool show);
    // The compact lists, each when the skin has it: the trades, the current order list and the raw positions.
    void RefreshDealList();
    void RefreshHangList();
    void RefreshPositionList();

    const std::string& GetCurrentCode() const { return m_strCurrentCode; }
    int GetHitCode() const { return m_nHitCode; }

    // The window's size at 100 %; its host takes ScaledSize of them, so that all of it shows at any percentage.
    static constexpr int kDefaultWidth = 1180;
    static constexpr int kDefaultHeight = 305;
    static constexpr int kMinimumWidth = 541;
    static SIZE ScaledSize(int width, int height);
    static constexpr UINT kRefreshTimer = 1010;
    // The strip of the compact lists below the panels, and the height it needs to be shown (at 100 %). Nothing feeds
    // the lists: they stay empty.
    static constexpr const wchar_t* kCompactListsName = L"compact_lists";
    static constexpr int kCompactListsMinHeight = 100;

protected:
    LPCTSTR GetWindowClassName() const override { return L"DTradeCTP"; }
    CDuiString GetSkinFile() override { return CDuiString(L"DTradeCTP.xml"); }
    // The frame owns this object for the whole run.
    void OnFinalMessage(HWND) override {}
    void PreInitWindow() override;
    void InitWindow() override;
    void Notify(TNotifyUI& msg) override;
    void OnClick(TNotifyUI& msg) override;
    LRESULT OnGetMinMaxInfo(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) override;
    LRESULT OnLButtonDown(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) override;
    LRESULT OnMouseMove(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) override;
    LRESULT OnSize(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) override;
    LRESULT HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) override;
    virtual LRESULT OnTimer(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled);
    virtual void OnItemSelect(TNotifyUI& msg);

    DUI_DECLARE_MESSAGE_MAP()

private:
    // The 21 labels of the quote panel.
    struct QuoteLabels {
        CLabelUI* codeName = nullptr;  // "pankou_code_name"
        CLabelUI* codeName2 = nullptr; // "CodeName"
        CLabelUI* code = nullptr;
        CLabelUI* curPrice = nullptr;
        CLabelUI* deltaPrice = nullptr;
        CLabelUI* percentPrice = nullptr;
        CLabelUI* sell1Price = nullptr;
        CLabelUI* buy1Price = nullptr;
        CLabelUI* sell1Vol = nullptr;
        CLabelUI* buy1Vol = nullptr;
        CLabelUI* sell1Bar = nullptr;
        CLabelUI* buy1Bar = nullptr;
        CLabelUI* sell1Inc = nullptr;
        CLabelUI* buy1Inc = nullptr;
        CLabelUI* upperLimit = nullptr;
        CLabelUI* lowerLimit = nullptr;
        CLabelUI* totalVolume = nullptr;
        CLabelUI* openInterest = nullptr;
        CLabelUI* openInterestDelta = nullptr;
        CLabelUI* preClose = nullptr;
        CLabelUI* preSettle = nullptr;
    };

    // Frame.
    // Usage events of the trading window go to the terminal's monitor log under id 233.
    static void RecordUsage(const wchar_t* key);
    // Red above 0.00001, green below -0.00001, else the neutral colour of the quote values.
    static DWORD QuoteSignColor(float value);
    HWND HostWindow() const;
    int ScaleLength(int value) const;
    void LookUpQuoteLabels();
    void SetUpScrollingAreas();
    void ExitWithConfirmation();
    void PickContractInChooser();
    void ConfirmCancelRequest(int index);
    void OpenHelpLink(LPCTSTR page);
    void OnPriceOrVolumeKey(const CDuiString& sender, bool up);
    CString CodeBoxText() const;

    // Order entry.
    bool ReadOrderInput(CString& code, CString& priceText, CString& volumeText);
    void OnOrderButton(OrderKind kind);
    void OnCloseButton();
    void OnPriceButton(bool up);
    void OnVolumeButton(bool up);
    void SwitchToLimitPrice();
    // The selected position, emptied first when its side is no longer held.
    const FUTURES::MoxCCHZCXRes_FT30014* HeldSelectedPosition();
    int FindClosableForClose(char& direction);
    int ClosableOfSide(const std::string& code, OrderKind kind) const;
    bool HasRealOrderPrice(const CString& priceText, OrderKind kind);
    // The price an order of the price text goes out at: a price word resolved from the quote, a typed number as it
    // is, also without a quote.
    double OrderPrice(const CString& text, OrderKind kind, CString& display);
    double ReadLimitPrice(const CString& text, CString& display) const;
    // At the contract's decimals, and at as many more as the price has.
    CString FormatLimitPrice(double price) const;
    bool HasInstrumentAndQuote() const;
    // The long margin by money of lots of the current futures contract at its last price; false without a margin
    // rate, a last price, or a margin to speak of.
    bool EstimateFuturesMargin(int lots, double& margin) const;
    CString FormatPrice(double price) const;
    DButtonDeal* FindButton(LPCTSTR name) const;

    // Quote panel.
    void ResetForNewContract();
    void ShowQuote(const CThostFtdcDepthMarketDataField& quote);
    void ShowNameLabels(const CThostFtdcInstrumentField& instrument);
    void ShowVolumeBars(const CThostFtdcDepthMarketDataField& quote);
    void ShowVolumeChange(CLabelUI* label, int& last, int current);
    void RefreshCounters();
    void RefreshOrderButtons();
    void LoadTypedContract();
    void LoadSelectedPosition();
    void ClearForContractWithoutQuote();
    void ApplyWidthRule(CLabelUI* label);

    CWnd* m_pOwner;
    HWND m_hOwner;
    std::string m_strCurrentCode;
    std::string m_strShownCode;
    // The contract whose quote has not come yet, for which the panel has been cleared once.
    std::string m_strAwaitingQuoteCode;
    bool m_bPanelCleared = false;
    int m_nLastAskVolume = 0;
    int m_nLastBidVolume = 0;
    int64_t m_nOpenableCount = -1;
    int64_t m_nClosableCount = -1;
    int m_nHitCode = 0;

    DuiSmartKeyBoard* m_pCodeEdit = nullptr;
    CEditCtrlUI* m_pPriceEdit = nullptr;
    CEditCtrlUI* m_pNumberEdit = nullptr;
    QuoteLabels m_quote;
    CRichEditUI* m_pIndexDescription = nullptr;
    DQueryContainer* m_pQueryContainer = nullptr;
    DTradeCtpPositionList* m_pPositionList = nullptr;
    DTradeCtpHangList* m_pHangList = nullptr;
    DTradeCtpDealList* m_pDealList = nullptr;
};
