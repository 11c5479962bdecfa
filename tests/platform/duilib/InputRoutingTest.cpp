#include "CButtonUI.h"
#include "CCheckBoxUI.h"
#include "CComboUI.h"
#include "CEditCtrlUI.h"
#include "CEditUI.h"
#include "CListTextElementUI.h"
#include "CListUI.h"
#include "COptionUI.h"
#include "CRichEditUI.h"
#include "CScrollBarUI.h"
#include "DuiTestHelpers.h"
#include "EditInput.h"
#include "TestCustomControl.h"
#include "TestSkinWindow.h"
#include "WindowCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

class InputRoutingTest : public ::testing::Test {
protected:
    void SetUp() override {
        PrepareSkinFolder();
        window = std::make_unique<TestSkinWindow>(L"AllControls.xml", 100);
        ASSERT_NE(window->CreatePopup(), nullptr);
        SetForegroundWindow(window->GetHWND());
        UpdateWindow(window->GetHWND());
        PumpPending();
        hwnd = window->GetHWND();
    }
    void TearDown() override {
        if (window && IsWindow(window->GetHWND())) {
            DestroyWindow(window->GetHWND());
        }
        PumpPending();
    }
    CPaintManagerUI& pm() { return *window->GetPaintManager(); }
    void PostKey(HWND target, WPARAM key) {
        PostMessageW(target, WM_KEYDOWN, key, 1);
        PostMessageW(target, WM_KEYUP, key, 0xC0000001);
        PumpPending();
    }
    void Type(HWND target, const wchar_t* text) {
        for (const wchar_t* p = text; *p != L'\0'; ++p) {
            PostMessageW(target, WM_CHAR, *p, 1);
        }
        PumpPending();
    }
    std::vector<std::wstring> TypesFrom(const wchar_t* sender) const {
        std::vector<std::wstring> types;
        for (const auto& n : window->notifications) {
            if (n.sender == sender) {
                types.push_back(n.type);
            }
        }
        return types;
    }

    std::unique_ptr<TestSkinWindow> window;
    HWND hwnd = nullptr;
};

TEST_F(InputRoutingTest, ClickReachesTheNotificationMap) {
    ClickControl(hwnd, pm().FindControl(L"btn_float"));
    ClickControl(hwnd, pm().FindControl(L"btn_close"));
    ClickControl(hwnd, pm().FindControl(L"btn_disabled"));
    EXPECT_EQ(window->clicks, (std::vector<std::wstring>{L"btn_float", L"btn_close"}));
    EXPECT_EQ(window->CountOf(L"click", L"btn_disabled"), 0);
}

TEST_F(InputRoutingTest, PressOutsideReleaseDoesNotClick) {
    CControlUI* button = pm().FindControl(L"btn_float");
    const POINT pt = CenterOf(button);
    SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
    SendMessageW(hwnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(pt.x, pt.y + 200));
    SendMessageW(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(pt.x, pt.y + 200));
    PumpPending();
    EXPECT_TRUE(window->clicks.empty());
}

TEST_F(InputRoutingTest, HoverSetsAndClearsTheHotState) {
    auto* button = window->Find<CButtonUI>(L"btn_close");
    const POINT pt = CenterOf(button);
    SendMessageW(hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(pt.x, pt.y));
    EXPECT_NE(button->GetButtonState() & UISTATE_HOT, 0u);
    SendMessageW(hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(pt.x, pt.y + 100));
    EXPECT_EQ(button->GetButtonState() & UISTATE_HOT, 0u);
}

TEST_F(InputRoutingTest, OptionGroupSelectsOneAtATime) {
    auto* buy = window->Find<COptionUI>(L"opt_buy");
    auto* sell = window->Find<COptionUI>(L"opt_sell");
    ASSERT_TRUE(buy->IsSelected());
    ClickControl(hwnd, sell);
    EXPECT_TRUE(sell->IsSelected());
    EXPECT_FALSE(buy->IsSelected());
    const auto changes = window->Of(L"selectchanged");
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[0].sender, L"opt_buy");
    EXPECT_EQ(changes[0].wParam, 0u);
    EXPECT_EQ(changes[1].sender, L"opt_sell");
    EXPECT_EQ(changes[1].wParam, 1u);
    ClickControl(hwnd, sell);
    EXPECT_TRUE(sell->IsSelected()) << "a grouped option is not unselected by a click";
    EXPECT_EQ(window->Of(L"selectchanged").size(), 2u);
    EXPECT_EQ(window->CountOf(L"click", L"opt_sell"), 2);
    EXPECT_EQ(window->sellChanges, 1) << "the map entry names opt_sell only";
    EXPECT_EQ(window->clicks, (std::vector<std::wstring>{L"opt_sell", L"opt_sell"}))
        << "the base map still routes clicks";
    ASSERT_NE(pm().GetOptionGroup(L"direction"), nullptr);
    EXPECT_EQ(pm().GetOptionGroup(L"direction")->size(), 2u);
}

TEST_F(InputRoutingTest, CheckBoxToggles) {
    auto* check = window->Find<CCheckBoxUI>(L"chk_remember");
    ClickControl(hwnd, check);
    EXPECT_TRUE(check->GetCheck());
    ClickControl(hwnd, check);
    EXPECT_FALSE(check->GetCheck());
    EXPECT_EQ(window->CountOf(L"selectchanged", L"chk_remember"), 2);
}

TEST_F(InputRoutingTest, EditOpensANativeFieldAndReportsTypingAndKeys) {
    auto* edit = window->Find<CEditCtrlUI>(L"edt_account");
    ClickControl(hwnd, edit);
    HWND native = edit->GetNativeEditHWND();
    ASSERT_NE(native, nullptr);
    EXPECT_EQ(GetFocus(), native);
    EXPECT_TRUE(edit->IsFocusOnAndEditCanInput());
    EXPECT_EQ(pm().GetFocus(), edit);
    EXPECT_EQ(window->CountOf(L"setfocus", L"edt_account"), 1);
    EXPECT_EQ(window->CountOf(L"editsetfocus", L"edt_account"), 1);

    Type(native, L"88001234");
    EXPECT_STREQ(edit->GetText(), L"88001234");
    EXPECT_EQ(window->CountOf(L"textchanged", L"edt_account"), 8);

    for (WPARAM key : {VK_UP, VK_DOWN, VK_DELETE, VK_BACK, VK_RETURN}) {
        PostKey(native, key);
    }
    std::vector<std::wstring> keys;
    for (const auto& type : TypesFrom(L"edt_account")) {
        if (type != L"textchanged" && type != L"setfocus" && type != L"editsetfocus") {
            keys.push_back(type);
        }
    }
    EXPECT_EQ(keys, (std::vector<std::wstring>{L"vkup", L"vkdwon", L"vkdelete", L"vkback", L"return"}));
    EXPECT_STREQ(edit->GetText(), L"8800123") << "Backspace still edits after its notification";

    SendMessageW(native, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)), 0);
    const auto wheel = window->Of(L"mousewheel");
    ASSERT_EQ(wheel.size(), 1u);
    EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(wheel[0].wParam), -WHEEL_DELTA);
}

TEST_F(InputRoutingTest, EditKeepsItsCharacterLimit) {
    auto* edit = window->Find<CEditCtrlUI>(L"edt_account");
    ClickControl(hwnd, edit);
    ASSERT_NE(edit->GetNativeEditHWND(), nullptr);
    Type(edit->GetNativeEditHWND(), L"12345678901234567890");
    EXPECT_EQ(edit->GetText().GetLength(), 15);
    edit->SetMaxChar(7);
    edit->SetText(L"");
    Type(edit->GetNativeEditHWND(), L"1234567890");
    EXPECT_STREQ(edit->GetText(), L"1234567");
}

TEST_F(InputRoutingTest, EditRefusesWhatItCannotHoldWholeAndSaysSo) {
    auto* edit = window->Find<CEditCtrlUI>(L"edt_account");
    edit->SetMaxChar(5);
    edit->SetText(L"12");
    ClickControl(hwnd, edit);
    HWND native = edit->GetNativeEditHWND();
    ASSERT_NE(native, nullptr);
    SendMessageW(native, EM_SETSEL, 2, 2);
    EXPECT_EQ(ShownBalloonText(), L"");

    struct Case {
        const wchar_t* pasted;
        bool numberOnly;
        const wchar_t* after;
        const wchar_t* balloon;
    };
    const Case cases[] = {
        {L"345", false, L"12345", L""},
        {L"3456", false, L"12", L"粘贴的内容超过5个字符，未粘贴"},
        {L"1000000000", true, L"12", L"粘贴的内容超过5个字符，未粘贴"},
        {L"-5", true, L"12", L"此处只能输入数字，未粘贴"},
        {L"0.5", true, L"12", L"此处只能输入数字，未粘贴"},
        {L"3\r\n99999", true, L"123", L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "paste " << std::wstring(c.pasted).size() << " chars");
        edit->SetNumberOnly(c.numberOnly);
        SetWindowTextW(native, L"12");
        SendMessageW(native, EM_SETSEL, 2, 2);
        PutOnClipboard(hwnd, c.pasted);
        SendMessageW(native, WM_PASTE, 0, 0);
        PumpPending();
        EXPECT_STREQ(edit->GetText(), c.after);
        if (*c.balloon != L'\0') {
            EXPECT_EQ(ShownBalloonText(), c.balloon);
        }
    }

    edit->SetNumberOnly(true);
    SetWindowTextW(native, L"1");
    SendMessageW(native, EM_SETSEL, 1, 1);
    Type(native, L"-.e");
    EXPECT_STREQ(edit->GetText(), L"1");
    EXPECT_EQ(ShownBalloonText(), L"此处只能输入数字");
    Type(native, L"23456");
    EXPECT_STREQ(edit->GetText(), L"12345");
    EXPECT_EQ(ShownBalloonText(), L"此处最多可输入5个字符");
}

TEST_F(InputRoutingTest, SetTextNotifiesOnlyWhenAsked) {
    auto* edit = window->Find<CEditCtrlUI>(L"edt_account");
    edit->SetText(L"IF2406");
    EXPECT_EQ(window->CountOf(L"textchanged", L"edt_account"), 0);
    edit->SetText(L"rb2410", true);
    EXPECT_EQ(window->CountOf(L"textchanged", L"edt_account"), 1);
    ClickControl(hwnd, edit);
    ASSERT_NE(edit->GetNativeEditHWND(), nullptr);
    edit->SetText(L"cu2407", false);
    edit->SetText(L"au2412", true);
    PumpPending();
    EXPECT_EQ(window->CountOf(L"textchanged", L"edt_account"), 2);
    wchar_t native[32] = {};
    GetWindowTextW(edit->GetNativeEditHWND(), native, 32);
    EXPECT_STREQ(native, L"au2412");
    edit->SetSel(0, -1);
    DWORD start = 0;
    DWORD end = 0;
    SendMessageW(edit->GetNativeEditHWND(), EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                 reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 0u);
    EXPECT_EQ(end, 6u);
}

TEST_F(InputRoutingTest, PasswordEditRoundTripsAndMovingFocusClosesTheOldField) {
    auto* account = window->Find<CEditCtrlUI>(L"edt_account");
    auto* password = window->Find<CEditUI>(L"edt_password");
    ClickControl(hwnd, account);
    HWND accountNative = account->GetNativeEditHWND();
    ASSERT_NE(accountNative, nullptr);
    ClickControl(hwnd, password);
    EXPECT_FALSE(IsWindow(accountNative));
    EXPECT_EQ(account->GetNativeEditHWND(), nullptr);
    EXPECT_FALSE(account->IsFocusOnAndEditCanInput());
    EXPECT_EQ(window->CountOf(L"editkillfocus", L"edt_account"), 1);
    EXPECT_EQ(window->CountOf(L"killfocus", L"edt_account"), 1);

    HWND native = password->GetNativeEditHWND();
    ASSERT_NE(native, nullptr);
    EXPECT_NE(GetWindowLongW(native, GWL_STYLE) & ES_PASSWORD, 0);
    EXPECT_EQ(SendMessageW(native, EM_GETPASSWORDCHAR, 0, 0), 0x25CF);
    Type(native, L"Secret#123");
    EXPECT_STREQ(password->GetText(), L"Secret#123");
    ClickControl(hwnd, pm().FindControl(L"btn_float"));
    EXPECT_EQ(password->GetNativeEditHWND(), nullptr);
    EXPECT_STREQ(password->GetText(), L"Secret#123");
    EXPECT_FALSE(SaveWindowPng(hwnd, L"duilib_password_bullets").empty());
}

TEST_F(InputRoutingTest, TabMovesTheFocusToTheNextField) {
    auto* account = window->Find<CEditCtrlUI>(L"edt_account");
    auto* password = window->Find<CEditUI>(L"edt_password");
    ClickControl(hwnd, account);
    ASSERT_NE(account->GetNativeEditHWND(), nullptr);
    PostKey(account->GetNativeEditHWND(), VK_TAB);
    EXPECT_EQ(pm().GetFocus(), password);
    EXPECT_NE(password->GetNativeEditHWND(), nullptr);
    EXPECT_EQ(window->CountOf(L"tab", L"edt_account"), 1);
}

TEST_F(InputRoutingTest, ComboSelectsByCallByDropDownAndByKeys) {
    auto* combo = window->Find<CComboUI>(L"cmb_price");
    EXPECT_EQ(combo->GetCurSel(), -1);
    EXPECT_TRUE(combo->SelectItem(2, false, true));
    EXPECT_STREQ(combo->GetText(), L"市价");
    auto selects = window->Of(L"itemselect");
    ASSERT_EQ(selects.size(), 1u);
    EXPECT_EQ(selects[0].wParam, 2u);
    EXPECT_EQ(selects[0].lParam, -1);
    combo->SelectItem(1, false, false);
    EXPECT_EQ(window->Of(L"itemselect").size(), 1u) << "no event when not asked for";

    ClickControl(hwnd, combo);
    HWND drop = FindWindowW(L"ComboWnd", nullptr);
    ASSERT_NE(drop, nullptr);
    EXPECT_TRUE(IsWindowVisible(drop));
    EXPECT_EQ(window->CountOf(L"dropdown", L"cmb_price"), 1);
    UpdateWindow(drop);
    EXPECT_FALSE(SaveWindowPng(drop, L"duilib_combo_dropdown").empty());
    CControlUI* last = combo->GetItemAt(4);
    const POINT pt = CenterOf(last);
    SendMessageW(drop, WM_MOUSEMOVE, 0, MAKELPARAM(pt.x, pt.y));
    SendMessageW(drop, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
    SendMessageW(drop, WM_LBUTTONUP, 0, MAKELPARAM(pt.x, pt.y));
    PumpPending();
    EXPECT_FALSE(IsWindow(drop));
    EXPECT_EQ(combo->GetCurSel(), 4);
    EXPECT_STREQ(combo->GetText(), L"限价");
    selects = window->Of(L"itemselect");
    ASSERT_EQ(selects.size(), 2u);
    EXPECT_EQ(selects[1].wParam, 4u);
    EXPECT_EQ(selects[1].lParam, 1);
    EXPECT_EQ(combo->GetItemAt(4)->GetManager(), &pm()) << "items come back to the window";

    combo->SetFocus();
    PostKey(hwnd, VK_UP);
    EXPECT_EQ(combo->GetCurSel(), 3);

    combo->RemoveAll();
    EXPECT_EQ(combo->GetCurSel(), -1);
    EXPECT_STREQ(combo->GetText(), L"");
    auto* bank = new CListLabelElementUI;
    bank->SetText(L"中国工商银行 6222****1234");
    combo->Add(bank);
    EXPECT_TRUE(combo->SelectItem(0, false, true));
    EXPECT_STREQ(combo->GetText(), L"中国工商银行 6222****1234");
}

TEST_F(InputRoutingTest, ListRowsSelectActivateAndScroll) {
    auto* list = window->Find<CListUI>(L"lst_orders");
    for (int i = 0; i < 20; ++i) {
        auto* row = new CListTextElementUI;
        row->SetFixedHeight(24);
        list->Add(row);
        row->SetText(0, (L"rb24" + std::to_wstring(10 + i)).c_str());
        row->SetText(1, i % 2 == 0 ? L"买" : L"卖");
        row->SetText(2, L"3510.00");
        row->SetText(3, std::to_wstring(i + 1).c_str());
    }
    pm().UpdateLayout();
    UpdateWindow(hwnd);
    ASSERT_EQ(list->GetCount(), 20);
    ASSERT_NE(list->GetVerticalScrollBar(), nullptr);
    EXPECT_TRUE(list->GetVerticalScrollBar()->IsVisible());
    EXPECT_STREQ(static_cast<CListTextElementUI*>(list->GetItemAt(3))->GetText(0), L"rb2413");

    ClickControl(hwnd, list->GetItemAt(1));
    EXPECT_EQ(list->GetCurSel(), 1);
    auto selects = window->Of(L"itemselect");
    ASSERT_EQ(selects.size(), 1u);
    EXPECT_EQ(selects[0].wParam, 1u);
    EXPECT_EQ(selects[0].lParam, -1);
    EXPECT_EQ(window->Of(L"itemclick").size(), 1u);
    ClickControl(hwnd, list->GetItemAt(1), true);
    EXPECT_EQ(window->Of(L"itemactivate").size(), 1u);

    PostKey(hwnd, VK_DOWN);
    EXPECT_EQ(list->GetCurSel(), 2);
    PostKey(hwnd, VK_END);
    EXPECT_EQ(list->GetCurSel(), 19);
    EXPECT_GT(list->GetScrollPos().cy, 0) << "the selection is scrolled into view";
    EXPECT_FALSE(SaveWindowPng(hwnd, L"duilib_list_rows").empty());

    list->RemoveAll();
    EXPECT_EQ(list->GetCount(), 0);
    EXPECT_EQ(list->GetCurSel(), -1);
}

TEST_F(InputRoutingTest, WheelScrollsTheControlUnderTheMouse) {
    auto* rich = window->Find<CRichEditUI>(L"rich_info");
    std::wstring text;
    for (int i = 0; i < 40; ++i) {
        text += L"第" + std::to_wstring(i) + L"行\n";
    }
    rich->SetText(text.c_str());
    pm().UpdateLayout();
    POINT pt = CenterOf(rich);
    ClientToScreen(hwnd, &pt);
    SendMessageW(hwnd, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)), MAKELPARAM(pt.x, pt.y));
    EXPECT_GT(rich->GetScrollPos().cy, 0);
}

TEST_F(InputRoutingTest, ControlTimersArriveAsTimerEvents) {
    auto* custom = window->Find<TestCustomControl>(L"custom_main");
    ASSERT_TRUE(pm().SetTimer(custom, 7, 10));
    auto ticked = [](void* c) {
        for (const auto& e : static_cast<TestCustomControl*>(c)->events) {
            if (e.Type == UIEVENT_TIMER && e.wParam == 7) {
                return true;
            }
        }
        return false;
    };
    ASSERT_TRUE(PumpMessagesUntil(ticked, custom, 3000));
    EXPECT_TRUE(pm().KillTimer(custom, 7));
    EXPECT_FALSE(pm().KillTimer(custom, 7));
    custom->events.clear();
    PumpPending(60);
    EXPECT_TRUE(custom->events.empty());
}

TEST_F(InputRoutingTest, MouseEventsCarryTheirKinds) {
    auto* custom = window->Find<TestCustomControl>(L"custom_main");
    ClickControl(hwnd, custom);
    std::vector<int> kinds;
    for (const auto& e : custom->events) {
        kinds.push_back(e.Type);
    }
    const std::vector<int> expected = {UIEVENT_MOUSEENTER, UIEVENT_MOUSEMOVE, UIEVENT_SETFOCUS, UIEVENT_BUTTONDOWN,
                                       UIEVENT_BUTTONUP};
    EXPECT_EQ(kinds, expected);
    EXPECT_EQ(UIEVENT_MOUSEENTER, 11);
}

TEST_F(InputRoutingTest, ContextMenuOnAMenuControlNotifies) {
    CControlUI* label = pm().FindControl(L"lbl_account");
    label->SetContextMenuUsed(true);
    POINT pt = CenterOf(label);
    ClientToScreen(hwnd, &pt);
    SendMessageW(hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd), MAKELPARAM(pt.x, pt.y));
    EXPECT_EQ(window->CountOf(L"menu", L"lbl_account"), 1);
}

TEST_F(InputRoutingTest, FindsControlsByPointTopmostFirst) {
    CControlUI* floating = pm().FindControl(L"btn_float");
    EXPECT_EQ(pm().FindControl(CenterOf(floating)), floating);
    EXPECT_EQ(pm().FindControl(POINT{-5, -5}), nullptr);
    auto* list = window->Find<CListUI>(L"lst_orders");
    EXPECT_EQ(pm().FindSubControlByClass(list, L"ListHeaderItemUI", 2)->GetText(), CDuiString(L"价格"));
}

} // namespace
