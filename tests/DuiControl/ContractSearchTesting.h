#pragma once

#include "TradeWindowTesting.h"

#include "IHotKeyManager.h"
#include "INotifyUI.h"

#include <map>
#include <string>
#include <vector>

class DuiSmartKeyBoard;
class DuiSuggestListWnd;

// The keyboard wizard filled from the shipped contract table the program's way (the dictionary thread's load into
// a manager, which registers the contracts), emptied again when the test ends.
class ShippedContracts {
public:
    ShippedContracts();
    ~ShippedContracts();
    ShippedContracts(const ShippedContracts&) = delete;
    ShippedContracts& operator=(const ShippedContracts&) = delete;

    IHotKeyManager* Wizard() const { return m_pWizard; }
    // Registers more entries beside the shipped ones, as the terminal's other modules may.
    void Add(const std::vector<KeyboardItemInfo>& items);

private:
    IHotKeyManager* m_pWizard = nullptr;
};

// Handles the messages of the moment and those they post, as GuiTesting::Flush does, but does not wait for the
// timers to stop.
void SettleIgnoringTimers();

// A keyboard-wizard entry of the tests' own.
KeyboardItemInfo MakeItem(uint16_t market, uint8_t kind, const wchar_t* code, const wchar_t* name);

// The trading window with the wizard holding the shipped contracts, and the code box the user types into.
class ContractSearchTest : public TradeWindowTest {
protected:
    void SetUp() override;
    void TearDown() override;

    DuiSmartKeyBoard* Box() const;
    DuiSuggestListWnd* Popup() const;
    HWND PopupWindow() const;
    bool PopupVisible() const;
    // The codes of the popup's results, in order.
    std::vector<std::wstring> Listed() const;
    std::wstring BoxText() const;

    // The box takes the keyboard as after a click into it.
    void FocusBox();
    // Characters and keys as the keyboard sends them to the box's native field.
    void Type(const wchar_t* text);
    void Press(UINT key);
    // The notifications of a type that the box sent since the test began.
    int Sent(const wchar_t* type) const;

    std::unique_ptr<ShippedContracts> m_contracts;

private:
    // Counts the box's notifications by type.
    class Recorder final : public INotifyUI {
    public:
        void Notify(TNotifyUI& msg) override;
        std::map<std::wstring, int> counts;
    };
    Recorder m_recorder;
};
