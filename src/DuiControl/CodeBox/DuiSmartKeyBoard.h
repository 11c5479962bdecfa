#pragma once

#include "CEditCtrlUI.h"
#include "INotifyUI.h"

#include "MarketCode.h"
#include "tagTradeStockName.h"

#include "CStringT.h"

#include <memory>
#include <string>

class DuiSuggestListWnd;

// The trading window's contract code box: the user types a code, a name or its pinyin initials, the suggestion
// popup under the box lists what the keyboard wizard finds, and a text that is exactly one contract's code is
// completed to that code. A row picked in the popup comes back as the box's contract. Every change, completion
// and pick ends with the notification "keyboardselect" from the box.
class DuiSmartKeyBoard : public CEditCtrlUI, public INotifyUI {
public:
    DuiSmartKeyBoard();
    ~DuiSmartKeyBoard() override;

    void Init() override;
    void Notify(TNotifyUI& msg) override;

    // Shows (1 when placed and shown) or hides (1) the popup; a visible popup stays where it is.
    int ShowSuggestList(bool show);
    void SetSuggestSkinStyle(int style);
    // The popup's width at 100 %.
    void SetSuggestWidth(const int& width) { m_nSuggestWidth = width; }
    void ApplySuggestSkin();

    void GetCodeText(CString& out) const;
    // The text in GBK, empty for an empty box.
    void GetCodeTextGbk(std::string& out) const;
    // The popup picked the contract boxed under the cookie.
    void OnStockChosen(int cookie);
    // A code put into the box by the program: searched and completed like a typed one. The hit count.
    int SetCode(const wchar_t* text, bool notify);
    // A known contract put into the box without a search; 1.
    int SetStock(const MarketCode& code, bool notify);
    // The resolved contract when there is one (the hit count, 1); otherwise the text as its code.
    int GetSelectedStock(tagTradeStockName& out) const;
    int SearchCode(const wchar_t* text, tagTradeStockName& out);
    int GetHitCount() const { return m_nHitCount; }

    DuiSuggestListWnd* GetSuggestList() const { return m_pPopup.get(); }

    static constexpr UINT kPopupId = 834;

private:
    void OnTextChanged();
    // The box's contract from now on, its completion text in the edit.
    void Resolve(const tagTradeStockName& record);
    void SendKeyboardSelect();
    void SendToPopup(UINT key, LPARAM lParam);
    bool IsPopupVisible() const;

    std::unique_ptr<DuiSuggestListWnd> m_pPopup;
    int m_nSuggestWidth = 232;
    bool m_bDeleting = false;
    tagTradeStockName m_chosen{};
    int m_nHitCount = 0;
};
