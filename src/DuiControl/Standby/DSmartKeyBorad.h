#pragma once

#include "CControlUI.h"
#include "IMessageFilterUI.h"
#include "INotifyUI.h"

#include "MarketCode.h"
#include "tagTradeStockName.h"

#include "CStringT.h"

#include <cstdint>
#include <memory>
#include <set>
#include <string>

class DInputEdit;
class DSmartKeyBoardDlg;
class DSuggestListWnd;

// The standby contract keyboard (spelled so): the older form of the code box, an empty DuiLib control that hosts
// a small window-based dialog of its own size with a plain edit and a suggestion list. It searches the markets of
// its filter, completes an exact code with the caret at the end, and sends "keyboardselect" like the code box.
// Nothing in the program places it in a skin.
class DSmartKeyBorad : public CControlUI, public INotifyUI, public IMessageFilterUI {
public:
    DSmartKeyBorad();
    ~DSmartKeyBorad() override;

    UINT GetControlFlags() const override;
    void SetInternVisible(bool bVisible = true) override;
    void DoInit() override;
    void DoEvent(TEventUI& event) override;
    void DoPaint(HDC hDC, const RECT& rcPaint) override;
    void Notify(TNotifyUI& msg) override;
    LRESULT MessageHandler(UINT uMsg, WPARAM wParam, LPARAM lParam, bool& bHandled) override;

    // Creates the dialog over the paint window; 1 when it exists, 0 without a paint window.
    int CreateKeyboardDialog();
    // The dialog on the control's rectangle less a pixel all round.
    void Reposition();
    // The dialog's requests: a picked contract's cookie (kKeyboardStockChosen) or a changed text.
    int OnKeyboardMessage(int code, WPARAM wParam, LPARAM lParam);
    void OnTextChanged();
    void OnStockChosen(int cookie);
    // Sends a notification of the control through its paint manager.
    void SendControlNotify(const wchar_t* type);

    void SetCode(const wchar_t* text, bool notify);
    // A code the trade library checks against its dictionary, which fills the contract when it is one.
    void SetCodeChecked(int market, const wchar_t* text);
    // Presets 0 to 5 of market sets; any other number empties the filter.
    void SetMarketFilter(int preset);
    void SetMarketSet(const std::set<uint16_t>& markets);

    int GetSelectedStock(tagTradeStockName& out) const;
    int GetHitCount() const { return m_nHitCount; }
    CString GetEditText() const;
    std::string GetEditTextGbk() const;
    DInputEdit* GetEdit() const;
    DSuggestListWnd* GetList() const;
    DSmartKeyBoardDlg* GetDialog() const { return m_pDialog.get(); }
    bool IsEditMouseDown() const;
    // The text with the caret at its end.
    void SetEditText(const wchar_t* text);
    void SetEditTextGbk(const std::string& text);
    // Between 0 and 30 characters.
    void SetLimitText(int limit);
    void SetEditFont(HFONT font);
    void SetColors(COLORREF background, COLORREF text);
    void SetSuggestWidth(int width);
    void SetSuggestStyle(int style);
    void EnableEdit(bool enable);
    void SetFocus() override;

    static constexpr int kDefaultLimit = 8;
    static constexpr int kMaxLimit = 30;

private:
    void ShowChosen(const tagTradeStockName& record);

    std::unique_ptr<DSmartKeyBoardDlg> m_pDialog;
    tagTradeStockName m_chosen{};
    int m_nHitCount = 0;
};
