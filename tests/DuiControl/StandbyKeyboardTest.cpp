// The standby keyboard on a window of the tests' own: nothing in the program places it in a skin.
#include "ContractSearchTesting.h"

#include "ColorConfig.h"
#include "CtpFieldText.h"
#include "DInputEdit.h"
#include "DSmartKeyBoardDlg.h"
#include "DSmartKeyBorad.h"
#include "DSuggestListWnd.h"
#include "DialogMessages.h"
#include "DialogTesting.h"
#include "GuiTesting.h"
#include "SmartKeyboardMessages.h"
#include "TextHelpers.h"
#include "WindowCapture.h"

#include "WindowImplBase.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using Codes = std::vector<std::wstring>;

// A skin with the keyboard in a row at the top, and a button to take the focus elsewhere.
class KeyboardWindow : public WindowImplBase {
public:
    // Counts by message type, for the control named "keyboard" alone; Sent() reads it. It grows
    // through a whole test, so checks after the first step compare with a count taken before.
    std::map<std::wstring, int> sent;

    // Counts first, then hands every message on, so the window reacts as it would without the
    // counting.
    void Notify(TNotifyUI& msg) override {
        if (msg.pSender != nullptr && msg.pSender->GetName() == L"keyboard") {
            ++sent[std::wstring(msg.sType.GetData())];
        }
        WindowImplBase::Notify(msg);
    }
    // The skin names DSmartKeyBorad, which the library's builder does not know. The type made here
    // is also what makes the static_cast in SetUp valid.
    CControlUI* CreateControl(LPCTSTR pstrClass) override {
        return wcscmp(pstrClass, L"DSmartKeyBorad") == 0 ? new DSmartKeyBorad : nullptr;
    }

protected:
    LPCTSTR GetWindowClassName() const override { return L"StandbyKeyboardTestWindow"; }
    // The skin is inline XML, so the test needs no skin file. The keyboard's 140 pixels of width
    // are what the position checks start from.
    CDuiString GetSkinFile() override {
        return CDuiString(L"<Window size=\"420,260\"><VerticalLayout bkcolor=\"#FF1F2329\">"
                          L"<HorizontalLayout height=\"40\" childpadding=\"10\" inset=\"10,6,0,6\">"
                          L"<DSmartKeyBorad name=\"keyboard\" width=\"140\"/><Button name=\"other\" width=\"60\"/>"
                          L"</HorizontalLayout></VerticalLayout></Window>");
    }
    // Nothing is freed here: the fixture's unique_ptr owns this object and deletes it after the
    // window is destroyed. Deleting it here as well would free it twice.
    void OnFinalMessage(HWND) override {}
};

class StandbyKeyboardTest : public testing::Test {
protected:
    // An ASSERT that fails here ends SetUp and skips the test body, but TearDown still runs, so it
    // has to cope with a window that was never created.
    void SetUp() override {
        ASSERT_TRUE(DialogTesting::InstallFactories());
        m_contracts = std::make_unique<ShippedContracts>();
        m_window = std::make_unique<KeyboardWindow>();
        ASSERT_NE(m_window->Create(nullptr, L"备用键盘", WS_POPUP | WS_VISIBLE, 0, 60, 60, 420, 260), nullptr);
        // The focus checks use GetFocus(), which sees only this thread's focus, so the window is
        // brought to the front before any test begins.
        SetForegroundWindow(m_window->GetHWND());
        GuiTesting::Flush();
        m_keyboard = static_cast<DSmartKeyBorad*>(m_window->GetPaintManager()->FindControl(L"keyboard"));
        ASSERT_NE(m_keyboard, nullptr);
        ASSERT_NE(m_keyboard->GetDialog(), nullptr);
    }
    // The reverse of SetUp: the window is destroyed, its remaining messages are handled while the
    // object still exists, then the object goes, and the contracts last because the list searches
    // them.
    void TearDown() override {
        if (m_window != nullptr && m_window->GetHWND() != nullptr) {
            DestroyWindow(m_window->GetHWND());
        }
        GuiTesting::Flush();
        m_window.reset();
        m_contracts.reset();
    }

    DInputEdit& Edit() const { return *m_keyboard->GetEdit(); }
    DSuggestListWnd& List() const { return *m_keyboard->GetList(); }
    bool ListVisible() const { return List().IsWindowVisible() != FALSE; }
    std::wstring Text() const { return m_keyboard->GetEditText().GetString(); }
    // Takes the codes of all results, not just of the rows in view: nineteen codes can come back
    // while eight rows are visible.
    Codes Listed() const {
        Codes codes;
        for (const KeyboardItemInfo& item : List().Results()) {
            codes.emplace_back(item.szCode);
        }
        return codes;
    }
    // Uses find rather than operator[], so a type that never arrived reads as 0 and adds no entry
    // to the map.
    int Sent(const wchar_t* type) const {
        const auto found = m_window->sent.find(type);
        return found != m_window->sent.end() ? found->second : 0;
    }
    // A click into the control, as the user starts typing.
    void Focus() {
        // The focus is given to the control, not to the edit's window; the check below shows that
        // the control passes it on. An ASSERT in a helper leaves only the helper, so the test
        // itself would carry on.
        m_window->GetPaintManager()->SetFocus(m_keyboard);
        GuiTesting::Flush();
        ASSERT_EQ(GetFocus(), Edit().m_hWnd);
    }
    // Posts characters without key presses, which lets a test send exact case, Chinese text or
    // "\b" for a deletion. Every character is queued before the first is handled, and the edit
    // still takes them one by one.
    void Type(const wchar_t* text) {
        for (const wchar_t* ch = text; *ch != L'\0'; ++ch) {
            PostMessageW(Edit().m_hWnd, WM_CHAR, *ch, 1);
        }
        GuiTesting::Flush();
    }
    // For keys that matter as key presses, such as arrows, Enter and Tab; characters go through
    // Type().
    void Press(UINT key) {
        GuiTesting::PostKey(Edit().m_hWnd, key);
        GuiTesting::Flush();
    }

    std::unique_ptr<ShippedContracts> m_contracts;
    std::unique_ptr<KeyboardWindow> m_window;
    // Not owned: the control belongs to the window's control tree and is gone once m_window is.
    DSmartKeyBorad* m_keyboard = nullptr;
};

TEST_F(StandbyKeyboardTest, TheDialogCoversTheControlAndTheListWaitsHidden) {
    Focus();
    const RECT control = m_keyboard->GetPos();
    CRect dialog;
    m_keyboard->GetDialog()->GetWindowRect(&dialog);
    POINT origin{0, 0};
    ClientToScreen(m_window->GetHWND(), &origin);
    // GetPos() is in the window's client coordinates and GetWindowRect() in screen ones, hence the
    // added origin. The dialog leaves one pixel free on each side: a control 140 wide holds a
    // dialog of 138.
    EXPECT_EQ(dialog.left, control.left + origin.x + 1);
    EXPECT_EQ(dialog.top, control.top + origin.y + 1);
    EXPECT_EQ(dialog.Width(), control.right - control.left - 2);
    CRect edit;
    Edit().GetWindowRect(&edit);
    EXPECT_EQ(edit, dialog);
    EXPECT_EQ(Edit().GetLimitText(), 8u);
    EXPECT_FALSE(ListVisible());
    // A tool window gets no button on the taskbar, which a popup list must not have.
    EXPECT_NE(List().GetExStyle() & WS_EX_TOOLWINDOW, 0u);
    EXPECT_EQ(List().GetMarketFilter(), (std::set<uint16_t>{220, 113, 114, 225, 115, 142}));
    // The edit's focus is the control's too.
    SetFocus(m_window->GetHWND());
    GuiTesting::Flush();
    // Focus() has already moved the focus once, so the check is on the difference and not on the
    // total.
    const int before = Sent(DUI_MSGTYPE_SETFOCUS);
    SetFocus(Edit().m_hWnd);
    GuiTesting::Flush();
    EXPECT_EQ(Sent(DUI_MSGTYPE_SETFOCUS), before + 1);
}

TEST_F(StandbyKeyboardTest, TypingShowsTheListUnderTheControlWithMainsAndSecondMainsInTurn) {
    Focus();
    Type(L"2705");
    ASSERT_TRUE(ListVisible());
    const Codes listed = Listed();
    // Eighteen main contracts and one second main (c2705), each in code order: the second main follows the first
    // main, the rest of the mains come after.
    ASSERT_EQ(listed.size(), 19u);
    // c2705 stands second because the mains and the second mains are merged in turn. Sorted by
    // kind it would come last, after y2705.
    EXPECT_EQ(Codes(listed.begin(), listed.begin() + 4), (Codes{L"a2705", L"c2705", L"eg2705", L"fu2705"}));
    EXPECT_EQ(listed.back(), L"y2705");
    CRect list;
    List().GetWindowRect(&list);
    const RECT control = m_keyboard->GetPos();
    POINT origin{0, 0};
    ClientToScreen(m_window->GetHWND(), &origin);
    // The list starts two pixels left of the control and overlaps its bottom edge by one, so the
    // borders meet without a gap.
    EXPECT_EQ(list.left, control.left + origin.x - 2);
    EXPECT_EQ(list.top, control.bottom + origin.y - 1);
    EXPECT_EQ(list.Width(), 210);
    EXPECT_EQ(list.Height(), 187);
    // Eight of the nineteen results fit at once, which the paging tests below rely on.
    EXPECT_EQ(List().Paging().VisibleRows(), 8);
    EXPECT_EQ(GetFocus(), Edit().m_hWnd) << "the list never takes the keyboard";
    // One notification for each of the four characters: every change of the text is searched and
    // reported, not just the last.
    EXPECT_EQ(Sent(kKeyboardSelectNotify), 4);
}

TEST_F(StandbyKeyboardTest, OnlyMainsInStyles0And2TheOthersAfterThemInOtherStyles) {
    tagTradeStockName out{};
    // This list is still in its initial style. The contract exists, as the same search in style 1
    // shows, but it is filtered out here.
    EXPECT_EQ(List().Search(L"ht2706", out), 0);
    EXPECT_TRUE(Listed().empty()) << "neither main nor second main: the prompt";
    List().SetStyle(1);
    List().Search(L"ht2706", out);
    EXPECT_EQ(Listed(), Codes{L"cu2706"});
    // "ht" is the pinyin initials of 沪铜, the name of the cu contracts, so the search matches names
    // as well as codes.
    List().Search(L"ht", out);
    const Codes all = Listed();
    ASSERT_EQ(all.size(), 8u);
    // cu2701 has the lowest code but comes third: the two contracts that the initial style lists
    // as well go first, and the others follow.
    EXPECT_EQ(Codes(all.begin(), all.begin() + 3), (Codes{L"cu2702", L"cu2703", L"cu2701"}));
    // The default market set lacks 151, the market that the test of the presets adds to find an
    // option.
    EXPECT_EQ(List().Search(L"cu2702C82000", out), 0) << "options are outside the futures markets";
    EXPECT_TRUE(Listed().empty());

    // Continuous contracts stay out of styles 0 and 2 only.
    m_contracts->Add({MakeItem(220, 1, L"IF00", L"沪深300连续")});
    // A lower-case query finds the upper-case code IF00.
    EXPECT_EQ(List().Search(L"if00", out), 1);
    List().SetStyle(2);
    EXPECT_EQ(List().Search(L"if00", out), 0);
    EXPECT_TRUE(Listed().empty());

    // The wizard hands an exact code first, so the walk ends on it.
    EXPECT_EQ(List().Search(L"cu2702", out), 1);
    EXPECT_EQ(Listed(), Codes{L"cu2702"});
    EXPECT_EQ(FieldText(out.szCode), "cu2702");
}

// The filter is set on the control and read back from the list, so this also covers the way
// between them. A preset number replaces the whole set, as 0 after 5 shows, and 6 leaves it empty;
// SetMarketSet() names the markets directly.
TEST_F(StandbyKeyboardTest, MarketPresetsAndSets) {
    m_keyboard->SetMarketFilter(5);
    EXPECT_EQ(List().GetMarketFilter(), (std::set<uint16_t>{1, 0, 116, 105, 106, 107, 220, 113, 114, 225, 115, 142}));
    m_keyboard->SetMarketFilter(0);
    EXPECT_EQ(List().GetMarketFilter(), (std::set<uint16_t>{1, 0}));
    m_keyboard->SetMarketFilter(6);
    EXPECT_TRUE(List().GetMarketFilter().empty());
    m_keyboard->SetMarketSet({151});
    List().SetStyle(1);
    tagTradeStockName out{};
    EXPECT_EQ(List().Search(L"cu2702c82000", out), 1) << "the options of SHFE once their market is in the set";
}

TEST_F(StandbyKeyboardTest, AnExactCodeCompletesWithTheCaretAtTheEnd) {
    Focus();
    // Typed in two parts so that the list can be seen open at "CU270", one character before the
    // code is complete.
    Type(L"CU270");
    EXPECT_TRUE(ListVisible());
    Type(L"2");
    // The contract's own spelling replaces what was typed: "CU2702" turns into "cu2702".
    EXPECT_EQ(Text(), L"cu2702");
    int start = 0;
    int end = 0;
    Edit().GetSel(start, end);
    // Equal ends mean that nothing is selected, so the next character is appended and does not
    // overwrite the code.
    EXPECT_EQ(start, 6);
    EXPECT_EQ(end, 6);
    EXPECT_FALSE(ListVisible());
    EXPECT_EQ(m_keyboard->GetHitCount(), 1);
    tagTradeStockName chosen{};
    EXPECT_EQ(m_keyboard->GetSelectedStock(chosen), 1);
    EXPECT_EQ(FieldText(chosen.szCode), "cu2702");
}

TEST_F(StandbyKeyboardTest, AfterADeletionTheExactCodeStaysAndTheListStays) {
    Focus();
    // Typed on, the way to this text would have completed at "CU2703"; a text set by the program is not searched.
    m_keyboard->SetEditText(L"CU27031");
    // Backspace leaves "CU2703", an exact code. Completing it now would rewrite the text under a
    // user who is still deleting, so the edit remembers that the last key was a deletion.
    Press(VK_BACK);
    // The capitals show that no completion took place, although the hit count below is 1.
    EXPECT_EQ(Text(), L"CU2703");
    EXPECT_TRUE(Edit().IsDeleting());
    EXPECT_EQ(m_keyboard->GetHitCount(), 1);
    EXPECT_TRUE(ListVisible());
    Press(VK_LEFT);
    EXPECT_FALSE(Edit().IsDeleting()) << "any other key clears it";
}

TEST_F(StandbyKeyboardTest, EnterAndTabWithTheListHiddenMoveOnWithTab) {
    Focus();
    // With no list open, Enter acts like Tab: both ask the window to move to the next control,
    // which makes two notifications.
    Press(VK_RETURN);
    Press(VK_TAB);
    EXPECT_EQ(Sent(DUI_MSGTYPE_TAB), 2);
    // Nothing matches "xyz", yet the list opens without rows. Enter now belongs to the list and is
    // no longer turned into Tab.
    Type(L"xyz");
    ASSERT_TRUE(ListVisible());
    Press(VK_RETURN);
    EXPECT_EQ(Sent(DUI_MSGTYPE_TAB), 2) << "Enter without a row is dropped";
    EXPECT_TRUE(ListVisible());
    EXPECT_EQ(Text(), L"xyz");
}

TEST_F(StandbyKeyboardTest, KeysMoveTheListAndEnterPicksItsRow) {
    Focus();
    Type(L"2705");
    Press(VK_DOWN);
    Press(VK_DOWN);
    Press(VK_UP);
    // Two rows down and one up leave row 1. Selected() counts from the top of the page, so the
    // result chosen is First() + Selected().
    EXPECT_EQ(List().Paging().Selected(), 1);
    int start = 0;
    int end = 0;
    Edit().GetSel(start, end);
    EXPECT_EQ(end, 4) << "the caret stays";
    // The page moves by eight and the row within it stays: first 8 and row 1, which is result 9.
    // The wheel then goes up to row 0, result 8.
    Press(VK_NEXT);
    EXPECT_EQ(List().Paging().First(), 8) << "a page at a time";
    SendMessageW(Edit().m_hWnd, WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), 0);
    EXPECT_EQ(List().Paging().Selected(), 0) << "the wheel over the edit moves one row up";
    // Read before Enter, since the pick changes the text and closes the list.
    const std::wstring picked = Listed()[8];
    const int before = Sent(kKeyboardSelectNotify);
    Press(VK_RETURN);
    EXPECT_EQ(Text(), picked);
    Edit().GetSel(start, end);
    EXPECT_EQ(start, static_cast<int>(picked.size()));
    EXPECT_FALSE(ListVisible());
    EXPECT_EQ(m_keyboard->GetHitCount(), 1);
    EXPECT_EQ(Sent(kKeyboardSelectNotify), before + 1);
}

TEST_F(StandbyKeyboardTest, EscapeLosingTheFocusAndAnEmptyTextHideTheList) {
    Focus();
    Type(L"ht");
    ASSERT_TRUE(ListVisible());
    MSG escape{Edit().m_hWnd, WM_KEYDOWN, VK_ESCAPE, 1, 0, {}};
    // Called directly, since Escape is taken before dispatch; TRUE tells the message loop that the
    // key is used up.
    EXPECT_TRUE(Edit().PreTranslateMessage(&escape));
    GuiTesting::Flush();
    EXPECT_FALSE(ListVisible());

    Type(L"t");
    ASSERT_TRUE(ListVisible());
    const int before = Sent(kKeyboardSelectNotify);
    // The text is "htt" by now, so three deletions pass through "ht" and "h" to the empty text,
    // with one search each.
    Type(L"\b\b\b");
    EXPECT_EQ(Text(), L"");
    EXPECT_FALSE(ListVisible());
    EXPECT_EQ(Sent(kKeyboardSelectNotify), before + 3) << "the empty text is searched as well";

    Type(L"h");
    ASSERT_TRUE(ListVisible());
    SetFocus(m_window->GetHWND());
    GuiTesting::Flush();
    EXPECT_FALSE(ListVisible());
    EXPECT_EQ(Sent(DUI_MSGTYPE_KILLFOCUS), 1);
}

TEST_F(StandbyKeyboardTest, ThePageKeysOfTheListMoveByPages) {
    Focus();
    Type(L"2705");
    const int count = List().Paging().Count();
    ASSERT_EQ(count, 19);
    // Nineteen results make pages at 0, 8 and 16. The last holds only 16 to 18, so a third page
    // key cannot move the page and selects result 18 instead.
    for (int first : {8, 16}) {
        SCOPED_TRACE(::testing::Message() << "first " << first);
        SendMessageW(List().m_hWnd, WM_KEYDOWN, VK_NEXT, 0);
        EXPECT_EQ(List().Paging().First(), first);
    }
    SendMessageW(List().m_hWnd, WM_KEYDOWN, VK_NEXT, 0);
    EXPECT_EQ(List().Paging().SelectedIndex(), count - 1);
    // Over the list the wheel turns a whole page, from 16 back to 8, whereas over the edit it
    // moves one row.
    SendMessageW(List().m_hWnd, WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), 0);
    EXPECT_EQ(List().Paging().First(), 8);
}

TEST_F(StandbyKeyboardTest, AClickOnARowPicksItAndAPressOutsideClosesTheList) {
    Focus();
    Type(L"ht");
    const int row = DSuggestListWnd::kRowHeight;
    // One and a half row heights down is the middle of the second row, and "ht" lists cu2703
    // there.
    SendMessageW(List().m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(40, row + row / 2));
    GuiTesting::Flush();
    EXPECT_EQ(Text(), L"cu2703");
    EXPECT_FALSE(ListVisible());

    Type(L"\b");
    ASSERT_TRUE(ListVisible());
    // A press the list hears while the pointer is far from it and its edit, as when it holds the mouse.
    SendMessageW(List().m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(-200, -200));
    // Closed without a pick: the text keeps the "cu270" that the deletion left.
    EXPECT_FALSE(ListVisible());
    EXPECT_EQ(Text(), L"cu270");
}

TEST_F(StandbyKeyboardTest, CharactersACodeCannotHoldAreKeptOut) {
    Focus();
    // The keys as typed and the text that should remain. "e/f:g_h!" ends at seven characters, so
    // the "!" is refused for what it is and not for the limit; "[m2705-C-2800] " loses its bracket
    // and is then cut at eight.
    struct Typed {
        const wchar_t* keys;
        const wchar_t* text;
    };
    // Eight characters at most, and a single line.
    for (const Typed& t :
         {Typed{L"[m2705-C-2800] ", L"m2705-C-"}, Typed{L"a&b*c+d.", L"a&b*c+d."}, Typed{L"e/f:g_h!", L"e/f:g_h"},
          Typed{L"i@j#k(l)", L"ijkl"}, Typed{L"m{n}o|p~q\"r'`,;<=>?\\^$%", L"mnopqr"}, Typed{L"沪 铜\t\r", L"沪铜"}}) {
        SCOPED_TRACE(t.keys);
        // Each case starts from an empty field; leftovers would use up part of the eight
        // characters.
        m_keyboard->SetEditText(L"");
        Type(t.keys);
        EXPECT_EQ(Text(), t.text);
    }
}

TEST_F(StandbyKeyboardTest, TheEditCopiesItsTextWithABoundWhateverItsLimit) {
    Focus();
    // A field tall enough for several lines, and its limit lifted past the buffer of 32.
    m_keyboard->GetDialog()->MoveWindow(0, 0, 140, 200);
    // Zero lifts the limit of an edit control to its maximum, so the 40 characters typed next all
    // fit. The reported copy keeps 31 of them and the terminator, which fills its 32.
    Edit().SetLimitText(0);
    Type(L"abcdefghijklmnopqrstuvwxyzabcdefghijklmn");
    ASSERT_EQ(Text().size(), 40u);
    EXPECT_EQ(std::wstring(Edit().GetReportedText()), std::wstring(L"abcdefghijklmnopqrstuvwxyzabcde"));
}

TEST_F(StandbyKeyboardTest, SetCodeSetCodeCheckedAndLongTexts) {
    // No focus is needed to set a code. The text takes the contract's spelling, and the count of 1
    // after the second call shows that this one, with false, sent no notification.
    m_keyboard->SetCode(L"CU2702", false);
    EXPECT_EQ(Text(), L"cu2702");
    EXPECT_EQ(m_keyboard->GetHitCount(), 1);
    m_keyboard->SetCode(L"ht", true);
    EXPECT_EQ(Text(), L"ht");
    EXPECT_EQ(Sent(kKeyboardSelectNotify), 1);
    m_keyboard->SetCode(L"", false);
    EXPECT_EQ(Text(), L"");

    tagTradeStockName out{};
    // The market has to match as well as the code: cu2702 is found in 113 but not in 114, where
    // the text and the code stay and only the hit count drops to 0.
    m_keyboard->SetCodeChecked(113, L"cu2702");
    EXPECT_EQ(m_keyboard->GetHitCount(), 1);
    EXPECT_EQ(m_keyboard->GetSelectedStock(out), 1);
    EXPECT_EQ(GbkToWide(FieldText(out.szName)), L"沪铜2702");
    m_keyboard->SetCodeChecked(114, L"cu2702");
    EXPECT_EQ(m_keyboard->GetHitCount(), 0) << "not a contract of DCE";
    EXPECT_EQ(Text(), L"cu2702");
    m_keyboard->GetSelectedStock(out);
    EXPECT_EQ(FieldText(out.szCode), "cu2702");

    // Twenty Chinese characters are 40 GBK bytes: the code field keeps fifteen of them, whole.
    const wchar_t* longText = L"沪铜沪铜沪铜沪铜沪铜沪铜沪铜沪铜沪铜沪铜";
    m_keyboard->SetCodeChecked(0, longText);
    // The cut falls between characters: fifteen of two bytes each make 30, and no half character
    // is left at the end.
    EXPECT_EQ(m_keyboard->GetSelectedStock(out), 0);
    EXPECT_EQ(GbkToWide(FieldText(out.szCode)), L"沪铜沪铜沪铜沪铜沪铜沪铜沪铜沪");
    // The limit of eight binds typing only, so a text set by the program can be longer and needs
    // the same bound when it is copied to the code field.
    m_keyboard->SetEditText(longText);
    m_keyboard->GetSelectedStock(out);
    EXPECT_EQ(GbkToWide(FieldText(out.szCode)), L"沪铜沪铜沪铜沪铜沪铜沪铜沪铜沪");
}

TEST_F(StandbyKeyboardTest, TheContextMenuOffersTheEditCommandsInChinese) {
    Focus();
    Type(L"cu27");
    // Selects "cu" out of "cu27": something can be cut, and something is left for the select-all
    // command.
    Edit().SetSel(0, 2);
    std::vector<std::wstring> items;
    std::vector<bool> enabled;
    // An open menu runs its own message loop, so the first function does not return while the menu
    // is up. The second is called meanwhile, until it returns true.
    GuiTesting::RunWithTicks(
        [&] {
            Edit().SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(Edit().m_hWnd), MAKELPARAM(100, 100));
            return INT_PTR(0);
        },
        [&] {
            // Windows gives every popup menu the class "#32768". Until the menu is up there is
            // nothing to find, and the tick asks to be called again.
            HWND menuWindow = FindWindowW(L"#32768", nullptr);
            if (menuWindow == nullptr) {
                return false;
            }
            HMENU menu = reinterpret_cast<HMENU>(SendMessageW(menuWindow, MN_GETHMENU, 0, 0));
            for (int i = 0; i < GetMenuItemCount(menu); ++i) {
                wchar_t text[32] = {};
                GetMenuStringW(menu, static_cast<UINT>(i), text, 32, MF_BYPOSITION);
                // A separator has no text, which is where the two empty strings in the expected
                // list come from.
                items.emplace_back(text);
                enabled.push_back((GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION) & MF_GRAYED) == 0);
            }
            // Closes the menu and so ends its loop; without this the first function would never
            // return.
            EndMenu();
            return true;
        });
    EXPECT_EQ(items, (std::vector<std::wstring>{L"撤销(U)", L"", L"剪切(T)", L"复制(C)", L"粘贴(P)", L"删除(D)", L"",
                                                L"全选(A)"}));
    ASSERT_EQ(enabled.size(), 8u);
    EXPECT_TRUE(enabled[2]) << "a selection can be cut";
    EXPECT_TRUE(enabled[7]) << "not all of the text is selected";
    Edit().SendMessage(WM_COMMAND, DInputEdit::kSelectAllCommand, 0);
    int start = 0;
    int end = 0;
    Edit().GetSel(start, end);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 4);
    // The id of the cut command is the window message WM_CUT itself. Select-all has just covered
    // all four characters, so nothing remains; the cut text replaces what was on the clipboard.
    Edit().SendMessage(WM_COMMAND, WM_CUT, 0);
    EXPECT_EQ(Text(), L"");
}

// Fixed pixel sizes and the older palette, in both skins: the PNGs are there to be looked at.
class StandbyKeyboardLooks : public StandbyKeyboardTest, public testing::WithParamInterface<int> {};

TEST_P(StandbyKeyboardLooks, ListWithBadges) {
    const int skin = GetParam();
    // Changes the colours of the whole process without saving them. The window is told through
    // WM_SKIN_CHANGED, before the list is opened and drawn.
    ColorConfig::GetInstance()->SetClientSkinColorNotSave(skin);
    SendMessageW(m_window->GetHWND(), WM_SKIN_CHANGED, 0, 0);
    Focus();
    Type(L"2705");
    ASSERT_TRUE(ListVisible());
    SendMessageW(List().m_hWnd, WM_KEYDOWN, VK_DOWN, 0);
    // The key has selected row 1 and the pointer rests ten pixels into row 3, so one picture shows
    // both the selected and the hovered row.
    SendMessageW(List().m_hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(60, 3 * DSuggestListWnd::kRowHeight + 10));
    EXPECT_EQ(List().HoverRow(), 3);
    const std::wstring name = L"StandbyKeyboardList_skin" + std::to_wstring(skin);
    EXPECT_FALSE(SaveWindowPng(List().m_hWnd, name.c_str()).empty());
    EXPECT_FALSE(SaveWindowPng(m_window->GetHWND(), (name + L"_window").c_str()).empty());
    // ColorConfig is shared by all tests in the process, so skin 1 is put back for those that
    // follow.
    ColorConfig::GetInstance()->SetClientSkinColorNotSave(1);
}

INSTANTIATE_TEST_SUITE_P(Skins, StandbyKeyboardLooks, testing::Values(1, 2));

} // namespace
