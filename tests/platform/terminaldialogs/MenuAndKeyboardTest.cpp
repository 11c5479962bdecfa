// The factories' modeless windows: the popup menus (DuiLib kind 3, the positions menus 109 and 112), the
// close-button popup (52) and the soft keyboard (8), driven by posted keys and clicks.
#include "CPackager.h"
#include "CSysDPI.h"
#include "CEditCtrl.h"
#include "CNrvDialog.h"
#include "ControlHost.h"
#include "DialogTesting.h"
#include "IDialogFactory.h"
#include "LOCK_DLG_PARAM.h"
#include "MENU_POSITION_DLG_PARAM.h"
#include "TerminalDialogMsg.h"
#include "TerminalDuidlgFactory.h"
#include "tagMenuQuoteListParam.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace DialogTesting;

namespace {

// Turns a length given for 100 % into pixels at the current DPI, rounded to the nearest whole
// pixel: a row of 28 becomes 42 at 150 %.
int Scaled(int value) {
    return MulDiv(value, g_pDPI->GetEffectivePercent(), 100);
}

// Builds an entry with at most one level below it. Each child also carries its parent's text, and
// the tests expect a chosen child to be reported with both, such as 平仓,>,对手价.
tagMenuQuoteListItem Item(const wchar_t* text, std::vector<const wchar_t*> children = {}) {
    tagMenuQuoteListItem item;
    item.strText = text;
    for (const wchar_t* child : children) {
        tagMenuQuoteListItem entry;
        entry.strText = child;
        entry.strParentText = text;
        item.children.push_back(entry);
    }
    return item;
}

tagMenuQuoteListItem Separator() {
    tagMenuQuoteListItem item;
    item.bSeparator = true;
    return item;
}

// Offers the factories and a host window, and records what the menus report. A menu returns before
// anything is chosen, so the tests show it, post input and then collect the entries through Keys
// or Chosen.
class MenuAndKeyboardTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(InstallFactories());
        SelectSkin(1);
        m_factory = Environment()->GetMemberAs<IDialogFactory>(GENV_DIALOG_FACTORY);
        m_uiFactory = Environment()->GetMemberAs<IDuidlgFactory>(GENV_DUIDLG_FACTORY);
        ASSERT_NE(m_factory, nullptr);
        ASSERT_NE(m_uiFactory, nullptr);
        ASSERT_TRUE(m_host.CreateHost(300, 200));
    }
    void TearDown() override {
        m_host.DestroyWindow();
        m_factory->Release();
        m_uiFactory->Release();
        SelectSkin(1);
    }

    // A menu record whose callback writes the chosen entries into m_chosen.
    tagMenuQuoteListParam Menu(const wchar_t* name, std::vector<tagMenuQuoteListItem> items) {
        tagMenuQuoteListParam param;
        param.x = 120;
        param.y = 90;
        param.strMenuName = name;
        param.items = std::move(items);
        // The callback holds its own shared pointer to the list instead of the fixture's this, so
        // it can still write safely if a menu outlives the test.
        auto chosen = m_chosen;
        param.itemCallback = [chosen](CString text, int value) {
            EXPECT_EQ(value, 0);
            chosen->push_back(std::wstring(text.GetString()));
        };
        return param;
    }

    // Keys to the open menu named name; answers the entries chosen until the menu is gone.
    std::vector<std::wstring> Keys(const wchar_t* name, std::initializer_list<UINT> keys) {
        HWND menu = nullptr;
        EXPECT_TRUE(Pump([&] { return (menu = FindThreadWindow(name)) != nullptr; }));
        // The queue is emptied after each key, so a selection has moved or a submenu has opened
        // before the next key arrives.
        for (UINT key : keys) {
            PostKey(menu, key);
            Flush();
        }
        return Chosen(name);
    }

    // Waits until the menu has gone and lets the remaining messages run, so a late callback is
    // still counted. The list is then emptied, and the next menu of the same test starts with
    // none.
    std::vector<std::wstring> Chosen(const wchar_t* name) {
        EXPECT_TRUE(Pump([&] { return FindThreadWindow(name) == nullptr; }, 2000));
        Flush();
        std::vector<std::wstring> chosen = *m_chosen;
        m_chosen->clear();
        return chosen;
    }

    IDialogFactory* m_factory = nullptr;
    IDuidlgFactory* m_uiFactory = nullptr;
    ControlHost m_host;
    std::shared_ptr<std::vector<std::wstring>> m_chosen = std::make_shared<std::vector<std::wstring>>();
};

// Shows the same two entries three times: chosen by keys, chosen by a click and left with Esc. A
// box of the wrong type must be refused before any menu appears.
TEST_F(MenuAndKeyboardTest, PopupMenuReportsTheChosenEntry) {
    const auto hangOrder = [this] {
        return Menu(L"CONTEXT_MENU_HANG_ORDER", {Item(L"撤单,[双击]"), Item(L"一键全撤")});
    };
    IDuiMenu* single = m_uiFactory->CreateMenu(DUIDLG_POPUP_MENU, 0);
    ASSERT_NE(single, nullptr);
    auto* wrong = new CPackager<int>(3);
    wrong->AddRef();
    EXPECT_FALSE(single->ShowMenu(wrong));
    wrong->Release();
    ASSERT_TRUE(single->ShowMenu(new CPackager<tagMenuQuoteListParam>(hangOrder())));
    HWND menu = nullptr;
    ASSERT_TRUE(Pump([&] { return (menu = FindThreadWindow(L"CONTEXT_MENU_HANG_ORDER")) != nullptr; }));
    Capture(menu, L"popup_menu_dark");
    // Nothing is selected when the menu opens, so the first Down lands on the first entry and
    // Enter reports it.
    EXPECT_EQ(Keys(L"CONTEXT_MENU_HANG_ORDER", {VK_DOWN, VK_RETURN}), std::vector<std::wstring>{L"撤单,[双击]"});

    // A kept menu object shows one menu after another; a click on the second row, Esc for none.
    IDuiMenu* kept = m_uiFactory->CreateMenuObject(DUIDLG_POPUP_MENU, 0, 0);
    ASSERT_NE(kept, nullptr);
    SelectSkin(2);
    ASSERT_TRUE(kept->ShowMenu(new CPackager<tagMenuQuoteListParam>(hangOrder())));
    ASSERT_TRUE(Pump([&] { return (menu = FindThreadWindow(L"CONTEXT_MENU_HANG_ORDER")) != nullptr; }));
    Capture(menu, L"popup_menu_white");
    // Rows start 4 below the top and are 28 high. 4 + 28 + 14 = 46 is therefore the middle of the
    // second row, 一键全撤.
    PostClick(menu, POINT{Scaled(40), Scaled(4 + 28 + 14)});
    EXPECT_EQ(Chosen(L"CONTEXT_MENU_HANG_ORDER"), std::vector<std::wstring>{L"一键全撤"});
    ASSERT_TRUE(kept->ShowMenu(new CPackager<tagMenuQuoteListParam>(hangOrder())));
    EXPECT_TRUE(Keys(L"CONTEXT_MENU_HANG_ORDER", {VK_DOWN, VK_ESCAPE}).empty());
    // The test gives up its reference to the menu object it kept, which it needed across two
    // menus.
    kept->Release();
    EXPECT_EQ(m_uiFactory->CreateMenu(99, 0), nullptr);
}

// The test passes in only the close entry, a separator and the list settings. The menu adds the
// terminal's own entries between them, and the keys prove their order.
TEST_F(MenuAndKeyboardTest, PositionMenuAddsTheTerminalsEntries) {
    const auto rowMenu = [this] {
        return Menu(L"CONTEXT_MENU_TRADE_POSITION",
                    {Item(L"平仓,>", {L"最新价", L"对手价", L"排队价", L"市价"}), Separator(), Item(L"列表设置,>")});
    };
    struct Case {
        std::initializer_list<UINT> keys;
        std::wstring chosen;
    };
    // Row menu: 平仓 ▸, 反手 ▸, —, 新建条件单, 新建止盈止损, 查看行情, 挂单全撤, —, 列表设置.
    const Case cases[] = {
        {{VK_DOWN, VK_RIGHT, VK_DOWN, VK_RETURN}, L"平仓,>,对手价"},
        {{VK_DOWN, VK_DOWN, VK_RIGHT, VK_DOWN, VK_RETURN}, L"反手,>,超价"},
        {{VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN}, L"新建止盈止损"},
        {{VK_UP, VK_UP, VK_RETURN}, L"挂单全撤"},
        {{VK_UP, VK_RETURN}, L"列表设置,>"},
    };
    bool first = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosen);
        CNrvDialog* dialog = m_factory->CreateDialogObject(DLG_POSITION_MENU, 0, 0);
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(dialog->SetParam(new CPackager<tagMenuQuoteListParam>(rowMenu())));
        if (first) {
            HWND menu = nullptr;
            ASSERT_TRUE(Pump([&] { return (menu = FindThreadWindow(L"CONTEXT_MENU_TRADE_POSITION")) != nullptr; }));
            Capture(menu, L"position_menu_dark");
            first = false;
        }
        EXPECT_EQ(Keys(L"CONTEXT_MENU_TRADE_POSITION", c.keys), std::vector<std::wstring>{c.chosen});
    }

    CNrvDialog* header = m_factory->CreateDialogObject(DLG_POSITION_LIST_MENU, 0, 0);
    ASSERT_NE(header, nullptr);
    ASSERT_TRUE(header->SetParam(
        new CPackager<tagMenuQuoteListParam>(Menu(L"CONTEXT_MENU_TRADE_POSITION", {Item(L"列表设置,>")}))));
    // The header menu ends on 列表设置 after two Downs, the one entry the test passes in.
    EXPECT_EQ(Keys(L"CONTEXT_MENU_TRADE_POSITION", {VK_DOWN, VK_DOWN, VK_RETURN}),
              std::vector<std::wstring>{L"列表设置,>"});
}

// Here the submenu is opened by moving the mouse over the first row, without a click or a key, and
// the click then goes to the submenu's own window.
TEST_F(MenuAndKeyboardTest, SubmenuOpensUnderTheMouse) {
    SelectSkin(2);
    CNrvDialog* dialog = m_factory->CreateDialogObject(DLG_POSITION_MENU, 0, 0);
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(dialog->SetParam(new CPackager<tagMenuQuoteListParam>(
        Menu(L"CONTEXT_MENU_TRADE_POSITION",
             {Item(L"平仓,>", {L"最新价", L"对手价", L"排队价", L"市价"}), Separator(), Item(L"列表设置,>")}))));
    HWND menu = nullptr;
    ASSERT_TRUE(Pump([&] { return (menu = FindThreadWindow(L"CONTEXT_MENU_TRADE_POSITION")) != nullptr; }));
    // The point is given in the menu's client area, and 4 + 14 = 18 is the middle of the first
    // row, 平仓.
    PostMessageW(menu, WM_MOUSEMOVE, 0, MAKELPARAM(Scaled(40), Scaled(4 + 14)));
    Flush();
    Capture(menu, L"position_menu_white");
    // The submenu is the other visible popup of the thread: its third row is 排队价.
    HWND submenu = nullptr;
    // The submenu has no title to search by, so it is recognised as a visible, untitled window
    // that doesn't take activation. Returning FALSE ends the search at the first match.
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM context) -> BOOL {
            wchar_t title[64] = {};
            GetWindowTextW(window, title, 64);
            if (IsWindowVisible(window) && title[0] == L'\0' &&
                (GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_NOACTIVATE)) {
                *reinterpret_cast<HWND*>(context) = window;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&submenu));
    ASSERT_NE(submenu, nullptr);
    Capture(submenu, L"position_submenu_white");
    // 4 + 2 * 28 + 14 = 74 is the middle of the third row. The choice is reported through the main
    // menu's callback, with the parent's text in front.
    PostClick(submenu, POINT{Scaled(40), Scaled(4 + 2 * 28 + 14)});
    EXPECT_EQ(Chosen(L"CONTEXT_MENU_TRADE_POSITION"), std::vector<std::wstring>{L"平仓,>,排队价"});
}

// The popup is shown and hidden by messages and reports a click to the window named in its
// parameter. The point it is placed at is in screen pixels and isn't scaled.
TEST_F(MenuAndKeyboardTest, ClosePopupPostsTheShareToClose) {
    for (int skin : {1, 2}) {
        SCOPED_TRACE(::testing::Message() << "skin " << skin);
        SelectSkin(skin);
        CNrvDialog* popup = m_factory->Create(DLG_CLOSE_BTN_POPUP, m_host.GetSafeHwnd(), 0);
        ASSERT_NE(popup, nullptr);
        MENU_POSITION_DLG_PARAM param;
        param.x = 200;
        param.y = 150;
        param.hWnd = m_host.GetSafeHwnd();
        ASSERT_TRUE(popup->SetParam(new CPackager<MENU_POSITION_DLG_PARAM>(param)));
        HWND window = popup->GetSafeHwnd();
        // A width in wParam asks the popup to show itself. It appears when the message is handled,
        // so the test has to wait for it.
        PostMessageW(window, WM_CLOSE_BTN_POPUP, Scaled(60), 0);
        ASSERT_TRUE(Pump([window] { return IsWindowVisible(window) != FALSE; }));
        RECT placed{};
        GetWindowRect(window, &placed);
        EXPECT_EQ(placed.left, 200);
        EXPECT_EQ(placed.top, 150);
        Capture(window, std::wstring(L"close_popup_") + SkinName(skin));
        // Earlier messages are dropped so that the count below can only come from this click.
        m_host.m_received.clear();
        // 2 + 28 + 14 = 44 is the middle of the second row, and the host is told 2. The popup
        // hides itself after the choice.
        PostClick(window, POINT{Scaled(30), Scaled(2 + 28 + 14)});
        ASSERT_TRUE(Pump([this] { return m_host.Count(WM_POSITION_CLOSE_SELECTED) == 1; }));
        EXPECT_EQ(m_host.m_received.back().lParam, 2);
        EXPECT_FALSE(IsWindowVisible(window));

        // Asked to go while the mouse is elsewhere, it goes.
        PostMessageW(window, WM_CLOSE_BTN_POPUP, Scaled(60), 0);
        ASSERT_TRUE(Pump([window] { return IsWindowVisible(window) != FALSE; }));
        // The pointer is moved well away from the popup at 200, 150, because the request to go
        // below is meant for a mouse that is elsewhere.
        SetCursorPos(5, 5);
        PostMessageW(window, WM_CLOSE_BTN_POPUP, 0, 1);
        EXPECT_TRUE(Pump([window] { return IsWindowVisible(window) == FALSE; }));
        // Removes the popup so that the second skin gets a newly created one.
        m_factory->Close(DLG_CLOSE_BTN_POPUP, 0);
    }
}

// Clicks the keys one by one and lets the callback edit a real password field, so the field's text
// shows what the keyboard sent.
TEST_F(MenuAndKeyboardTest, SoftKeyboardTypesIntoTheEdit) {
    CEditCtrl password;
    ASSERT_TRUE(password.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 280, 41), &m_host, 2012));
    password.SetDefaultText(L"交易密码");
    int confirmed = 0;
    for (int skin : {1, 2}) {
        SCOPED_TRACE(::testing::Message() << "skin " << skin);
        SelectSkin(skin);
        // The factory keeps one keyboard per id, so an earlier one would be returned again.
        // Closing it first gives each skin a new one, and a false result just means there was
        // none.
        m_factory->Close(DLG_SOFT_KEYBOARD, 0);
        CNrvDialog* keyboard = m_factory->CreateDialogObject(DLG_SOFT_KEYBOARD, 0, 0);
        ASSERT_NE(keyboard, nullptr);
        LOCK_DLG_PARAM param;
        param.x = 700;
        param.y = 120;
        // Kind 0 adds the text, kind 1 removes the last character and kind 2 is the OK key. The
        // empty check keeps the length passed to Left from becoming negative.
        param.callback = [&password, &confirmed](int kind, CString text) {
            CString current;
            password.GetWindowText(current);
            if (kind == 0) {
                password.SetWindowText(current + text);
            } else if (kind == 1 && !current.IsEmpty()) {
                password.SetWindowText(current.Left(current.GetLength() - 1));
            } else if (kind == 2) {
                ++confirmed;
            }
        };
        ASSERT_TRUE(keyboard->SetParam(new CPackager<LOCK_DLG_PARAM>(param)));
        HWND window = keyboard->GetSafeHwnd();
        ShowWindow(window, SW_SHOW);
        Flush();
        RECT placed{};
        GetWindowRect(window, &placed);
        EXPECT_EQ(placed.left, 700);
        EXPECT_EQ(placed.top, 120);
        Capture(window, std::wstring(L"soft_keyboard_") + SkinName(skin));
        password.SetWindowText(L"");
        // Key centres at 100 %: column c, row r at (3 + 27c + 12, 25 + 22r + 10); the command keys by their boxes.
        auto key = [](int column, int row) { return POINT{Scaled(3 + 27 * column + 12), Scaled(25 + 22 * row + 10)}; };
        const POINT caseKey{Scaled(430), Scaled(79)};
        const POINT backKey{Scaled(430), Scaled(46)};
        const POINT okKey{Scaled(417), Scaled(112)};
        // The clicks type a, switch to capitals, type A and &, then 1 and one more character,
        // which the back key removes. That leaves aA&1.
        for (POINT at : {key(0, 3), caseKey, key(0, 3), key(7, 0), key(2, 1), key(3, 1), backKey}) {
            PostClick(window, at);
            Flush();
            // The case key is recognised by its position, and the picture is taken after the
            // click, when the keys already show capitals.
            if (at.x == caseKey.x && at.y == caseKey.y) {
                Capture(window, std::wstring(L"soft_keyboard_capitals_") + SkinName(skin));
            }
        }
        CString typed;
        password.GetWindowText(typed);
        EXPECT_EQ(typed, L"aA&1");
        PostClick(window, okKey);
        Flush();
        // The counter isn't reset between skins, and OK is clicked once in each pass, so it equals
        // 1 after skin 1 and 2 after skin 2.
        EXPECT_EQ(confirmed, skin);
        EXPECT_FALSE(IsWindowVisible(window));
    }
}

// The keyboard hangs at its point, inside the work area in both directions; a new point while it shows moves it.
TEST_F(MenuAndKeyboardTest, SoftKeyboardHangsInsideTheWorkAreaAndMovesToANewPoint) {
    // The expected places are worked out from the work area of this machine, so the test doesn't
    // depend on a screen size or on where the taskbar is.
    RECT work{};
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    m_factory->Close(DLG_SOFT_KEYBOARD, 0);
    CNrvDialog* keyboard = m_factory->CreateDialogObject(DLG_SOFT_KEYBOARD, 0, 0);
    ASSERT_NE(keyboard, nullptr);
    HWND window = keyboard->GetSafeHwnd();
    const int width = Scaled(483);
    const int height = Scaled(143);
    struct Case {
        POINT at;
        POINT placed;
    };
    // Each row gives a wanted point and the place expected for it. With a work area ending at 1920
    // and 100 % scaling, the point 1910 would put the left edge at 1920 - 483 = 1437. The last row
    // checks the top left corner.
    const Case cases[] = {
        {{700, 120}, {700, 120}},
        {{work.right - 10, 300}, {work.right - width, 300}},
        {{400, work.bottom - 10}, {400, work.bottom - height}},
        {{work.right + 50, work.bottom + 50}, {work.right - width, work.bottom - height}},
        {{work.left - 80, work.top - 80}, {work.left, work.top}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "point " << c.at.x << "," << c.at.y);
        LOCK_DLG_PARAM param;
        param.x = c.at.x;
        param.y = c.at.y;
        // The same keyboard receives every point and isn't hidden in between, so from the second
        // row on this tests moving a window that already shows.
        ASSERT_TRUE(keyboard->SetParam(new CPackager<LOCK_DLG_PARAM>(param)));
        ShowWindow(window, SW_SHOWNOACTIVATE);
        Flush();
        RECT placed{};
        GetWindowRect(window, &placed);
        EXPECT_EQ(placed.left, c.placed.x);
        EXPECT_EQ(placed.top, c.placed.y);
    }
    m_factory->Close(DLG_SOFT_KEYBOARD, 0);
}

} // namespace
