#pragma once

#include "CContainerUI.h"
#include "IMessageFilterUI.h"

#include "CStringT.h"
#include "RspInfo.h"

#include <commctrl.h>

#include <map>

// The funds page of the query container: sixteen captions with the trading account's values painted in three
// columns, the help icons after "可取资金" and "资金使用率", and the "银期转账>" link to the bank-futures transfer
// window; scroll bars when the page is smaller than its content. Amounts read "--" until the session has its first
// account and positions. UI thread only.
class DAsset : public CContainerUI, public IMessageFilterUI {
public:
    struct Value {
        CString text;
        DWORD colour = 0; // ARGB
    };

    DAsset();
    ~DAsset() override;
    DAsset(const DAsset&) = delete;
    DAsset& operator=(const DAsset&) = delete;

    LPCTSTR GetClass() const override;
    UINT GetControlFlags() const override;
    void DoInit() override;
    void DoEvent(TEventUI& event) override;
    void PaintText(HDC hDC) override;
    LRESULT MessageHandler(UINT uMsg, WPARAM wParam, LPARAM lParam, bool& bHandled) override;

    // An amount with its digit grouping, or "--" until the session has its funds or for a value that is no
    // number. The trading window's account header shows its amounts the same way.
    static CString FormatValueOrDash(double value, int decimals);
    // The floating profit of the raw positions marked to the last prices (the settlement price without a quote).
    static double MarkToMarketProfit();

    // Caption and link colours by the client skin, then the values and the scroll bars.
    void ApplySkinColors();
    // The values from the session's account; without an account the panel keeps what it showed.
    void RefreshValues();
    // Asks the session for the account when a trading user is logged in; false when nothing was sent.
    bool RequestFunds();

    // The value shown after a caption; an empty one for a caption it does not show.
    Value GetValue(const CString& caption) const;
    static const wchar_t* const g_AssetCaptions[16];
    static const wchar_t g_BankTransferLinkText[];

    // Where the painting last put the help icons and the link, in window coordinates.
    const RECT& HelpIconRect(bool usageRatio) const { return m_regions[usageRatio ? 1 : 0].rc; }
    const RECT& LinkRect() const { return m_regions[2].rc; }

protected:
    // The bars follow the painted content's size, whatever the children need.
    void ProcessScrollBar(RECT rc, int cxRequired, int cyRequired) override;

private:
    static constexpr UINT kHot = 8;
    static constexpr UINT kPressed = 0x10;
    struct Region {
        RECT rc{};
        UINT state = 0;
    };

    void OnFundsReply(const RspInfo& info);
    void OpenHelpPage(const wchar_t* page) const;
    void RegisterCallback(bool remove);
    int Scale(int value) const;
    void PaintHelpIcon(HDC hDC, const RECT& caption, const Region& region);
    void OnButtonUp(POINT pt);
    void OnMouseMove(POINT pt);
    void ShowHelpTooltip(bool show);
    HWND Window() const;

    std::map<CString, Value> m_values;
    DWORD m_dwCaptionColour = 0;
    DWORD m_dwValueColour = 0;
    // 0 the help icon after "可取资金", 1 the one after "资金使用率", 2 the transfer link.
    Region m_regions[3];
    HWND m_hTooltip = nullptr;
    TOOLINFOW m_toolInfo{};
    SIZE m_content{960, 160};
    int m_nScrollThickness = 12;
    bool m_bCallback = false;
};
