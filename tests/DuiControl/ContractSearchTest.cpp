/*
 * Checks the contract search box and its suggestion popup against the shipped contract table, in
 * part by calling the popup's Search directly and in part by sending keys and mouse messages to
 * real windows. Input goes to the box's native edit or straight to the popup; the tests then read
 * back the listed rows, the box's text, the hit count and the number of notifications sent. One
 * derived fixture starts with a list longer than a page for the mouse tests, another repeats a
 * test per skin and scale. FocusBox has to come before typing, since the popup closes when the box
 * loses the keyboard.
 */
#include "ContractSearchTesting.h"

#include "CGlobalEnv.h"
#include "CPackager.h"
#include "ColorConfig.h"
#include "CtpFieldText.h"
#include "DuiSmartKeyBoard.h"
#include "DuiSuggestListWnd.h"
#include "FixedDpi.h"
#include "GuiTesting.h"
#include "SmartKeyboardMessages.h"
#include "TextHelpers.h"
#include "WindowCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <tuple>
#include <vector>

namespace {

using Codes = std::vector<std::wstring>;

// A text to search and what must come of it. The rows are compared in order, so a wrong ranking
// fails as well as a wrong match. A null hit means that Search returns 0 and leaves an empty code,
// even where rows are listed.
struct SearchCase {
    const wchar_t* text;
    Codes listed;    // the popup's rows, in order
    const char* hit; // the code of the exact hit, or null
};

// The shipped table as the program registers it: futures in code order; main (rank 1) and second-main (rank 2)
// contracts first.
const SearchCase kSearches[] = {
    {L"ht", {L"cu2702", L"cu2703"}, nullptr},   // pinyin initials
    {L"沪铜", {L"cu2702", L"cu2703"}, nullptr}, // part of the name
    {L"螺纹", {L"rb2705", L"rb2710"}, nullptr},
    {L"cu27", {L"cu2702", L"cu2703"}, nullptr}, // code prefix: the other months stay out
    {L"Cu2702", {L"cu2702"}, "cu2702"},         // mixed case, exact
    {L"CU2704", {L"cu2704"}, "cu2704"},         // exact, neither main nor second main
    {L"ht2706", {L"cu2706"}, nullptr},          // only other contracts match: they are listed
    {L"sr7", {L"SR705", L"SR709"}, nullptr},    // CZCE's upper-case codes typed in lower case
    {L"a27", {L"a2705", L"a2703"}, nullptr},    // the second main listed before its main: swapped
    {L"IF", {L"IF2701", L"IF2612"}, nullptr},
    {L"DY", {L"a2705", L"a2703", L"y2705", L"y2709"}, nullptr}, // swapped only within one product
    {L"zly", {L"p2705", L"p2709"}, nullptr},                    // 棕榈油: 榈 is a second-level character
    {L"TSL", {L"lc2705", L"lc2707"}, nullptr},                  // 碳酸锂: so is 锂
    {L"cu2702C8", {L"cu2702C82000", L"cu2702C84000", L"cu2702C86000", L"cu2702C88000"}, nullptr}, // options only
    {L"cu2702c82000", {L"cu2702C82000"}, "cu2702C82000"}, // the one option of the code
    {L"cu2702.SHFE", {}, nullptr},                        // the wizard knows codes, not code and exchange
    {L"xyz", {}, nullptr},
    {L"", {}, nullptr},
};

TEST_F(ContractSearchTest, FindsByCodeNameAndPinyinMainContractsFirst) {
    for (const SearchCase& c : kSearches) {
        SCOPED_TRACE(GbkToUtf8(WideToGbk(c.text).c_str()));
        tagTradeStockName out{};
        // Filled with junk so that the empty code expected without an exact hit proves that Search
        // clears the field itself; a zeroed record would pass untouched.
        std::memset(&out, 0x5A, sizeof out);
        const int hit = Popup()->Search(c.text, out);
        EXPECT_EQ(Listed(), c.listed);
        // The return value counts the exact hit, not the rows: "ht" lists two contracts and
        // returns 0, "Cu2702" lists one and returns 1.
        EXPECT_EQ(hit, c.hit != nullptr ? 1 : 0);
        EXPECT_EQ(FieldText(out.szCode), c.hit != nullptr ? c.hit : "");
    }
}

TEST_F(ContractSearchTest, AnExactHitCarriesMarketCodeAndName) {
    tagTradeStockName out{};
    ASSERT_EQ(Popup()->Search(L"cu2702", out), 1);
    EXPECT_EQ(out.wMarket, 113);
    EXPECT_EQ(GbkToWide(FieldText(out.szName)), L"沪铜2702");
    // As one of the two ranked months of its product, cu2702 would show a nonzero rank here if the
    // popup copied it.
    EXPECT_EQ(out.cRank, 0) << "the popup fills market, code and name only";
}

TEST_F(ContractSearchTest, ContinuousContractsAndTheirNamesNeverShow) {
    // Entries the terminal's other modules may register beside the program's.
    m_contracts->Add({MakeItem(114, 1, L"m9999", L"豆粕主连"), MakeItem(114, 1, L"m8888", L"豆粕主力"),
                      MakeItem(220, 1, L"IF00", L"沪深300连续")});
    tagTradeStockName out{};
    Popup()->Search(L"豆粕", out);
    // Checked row by row before the whole list, so that a continuous contract that slips through
    // is named in the failure.
    for (const std::wstring& code : Listed()) {
        SCOPED_TRACE(code);
        EXPECT_NE(code, L"m9999");
        EXPECT_NE(code, L"m8888");
    }
    EXPECT_EQ(Listed(), (Codes{L"m2705", L"m2709"}));
    EXPECT_EQ(Popup()->Search(L"m9999", out), 0) << "a continuous contract is no hit either";
    // A search without a match replaces the earlier rows; the two soybean meal months are gone.
    EXPECT_TRUE(Listed().empty());
    EXPECT_EQ(Popup()->Search(L"IF00", out), 0);
}

TEST_F(ContractSearchTest, TypingShowsThePopupUnderTheBox) {
    FocusBox();
    Type(L"ht");
    ASSERT_TRUE(PopupVisible());
    EXPECT_EQ(Listed(), (Codes{L"cu2702", L"cu2703"}));
    EXPECT_EQ(Box()->GetHitCount(), 0);
    // One notification for each of the two typed characters.
    EXPECT_EQ(Sent(kKeyboardSelectNotify), 2);

    // The control's rectangle is relative to its window, the popup's is in screen coordinates.
    // Adding the window's corner makes them comparable, as long as the client area starts at that
    // corner.
    RECT box = Box()->GetPos();
    RECT window{};
    GetWindowRect(m_window->GetHWND(), &window);
    OffsetRect(&box, window.left, window.top);
    RECT popup{};
    GetWindowRect(PopupWindow(), &popup);
    EXPECT_EQ(popup.left, box.left - 1);
    EXPECT_EQ(popup.top, box.bottom);
    EXPECT_EQ(popup.right - popup.left, 282);
    // Eight rows of 30 pixels plus one pixel above and one below: 8 * 30 + 2 = 242.
    EXPECT_EQ(popup.bottom - popup.top, 242);
    EXPECT_EQ(Popup()->Paging().VisibleRows(), 8);

    const LONG_PTR exStyle = GetWindowLongPtrW(PopupWindow(), GWL_EXSTYLE);
    EXPECT_NE(exStyle & WS_EX_TOOLWINDOW, 0);
    EXPECT_NE(exStyle & WS_EX_TOPMOST, 0);
    // Without this answer a click on a row would activate the popup and take the keyboard from the
    // box, and losing the keyboard closes the popup.
    EXPECT_EQ(SendMessageW(PopupWindow(), WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(m_host),
                           MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN)),
              MA_NOACTIVATE);
    EXPECT_TRUE(Box()->IsFocusOnAndEditCanInput()) << "the keyboard stays in the box";

    // A shown popup stays where it is while the user types on.
    SetWindowPos(PopupWindow(), nullptr, 10, 10, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    Type(L"2");
    GetWindowRect(PopupWindow(), &popup);
    // A search that placed the popup again would have moved it back to box.left - 1.
    EXPECT_EQ(popup.left, 10);
}

TEST_F(ContractSearchTest, AnExactCodeCompletesToTheDictionarySpellingAndClosesThePopup) {
    FocusBox();
    // One character short of a code: CU270 is only a prefix, so the list stays open and the text
    // is left alone until the final 2 makes it exact.
    Type(L"CU270");
    EXPECT_TRUE(PopupVisible());
    Type(L"2");
    EXPECT_EQ(BoxText(), L"cu2702");
    EXPECT_EQ(Box()->GetHitCount(), 1);
    EXPECT_FALSE(PopupVisible());
    tagTradeStockName chosen{};
    EXPECT_EQ(Box()->GetSelectedStock(chosen), 1);
    EXPECT_EQ(FieldText(chosen.szCode), "cu2702");
    EXPECT_EQ(m_window->GetCurrentCode(), "cu2702") << "the trading window loads the completed code";
}

TEST_F(ContractSearchTest, AfterADeletionAnExactCodeStaysAsTyped) {
    FocusBox();
    // Typed on, the way to this text would have completed at "CU2703".
    Box()->SetText(L"CU27032");
    Press(VK_BACK);
    EXPECT_EQ(BoxText(), L"CU2703") << "not rewritten";
    // The exact code still counts as a hit after a deletion; only the rewriting of the text and
    // the closing of the popup are held back.
    EXPECT_EQ(Box()->GetHitCount(), 1);
    EXPECT_TRUE(PopupVisible());
    Press(VK_BACK);
    EXPECT_EQ(BoxText(), L"CU270");
    Type(L"2");
    EXPECT_EQ(BoxText(), L"cu2702") << "typing completes again";
    EXPECT_FALSE(PopupVisible());
}

TEST_F(ContractSearchTest, EmptyingTheBoxSearchesTheEmptyTextAndShowsThePrompt) {
    FocusBox();
    Type(L"h");
    // The typed h has sent its own notification, so the count is taken here to isolate the one
    // caused by emptying the box.
    const int before = Sent(kKeyboardSelectNotify);
    Press(VK_BACK);
    EXPECT_EQ(BoxText(), L"");
    EXPECT_TRUE(PopupVisible());
    EXPECT_TRUE(Listed().empty());
    EXPECT_EQ(Box()->GetHitCount(), 0);
    EXPECT_EQ(Sent(kKeyboardSelectNotify), before + 1);
}

TEST_F(ContractSearchTest, EnterPicksTheSelectedRowAndTheWindowLoadsIt) {
    StoreQuote("cu2702", 85990, 86010, 86000);
    FocusBox();
    Type(L"ht");
    const int before = Sent(kKeyboardSelectNotify);
    Press(VK_RETURN);
    EXPECT_EQ(BoxText(), L"cu2702");
    EXPECT_EQ(Box()->GetHitCount(), 1);
    EXPECT_FALSE(PopupVisible());
    // Only an increase is required; how many notifications a pick sends is left open.
    EXPECT_GT(Sent(kKeyboardSelectNotify), before);
    EXPECT_EQ(m_window->GetCurrentCode(), "cu2702");
    m_window->RefreshQuotePanel();
    EXPECT_EQ(Text(L"pankou_code"), L"cu2702");
    EXPECT_EQ(Text(L"pankou_code_name"), L"沪铜2702");
}

TEST_F(ContractSearchTest, ArrowKeysAndTheWheelInTheBoxMoveThePopupsSelection) {
    FocusBox();
    Type(L"2705");
    const int count = static_cast<int>(Listed().size());
    ASSERT_GT(count, 8);
    Press(VK_DOWN);
    Press(VK_DOWN);
    EXPECT_EQ(Popup()->Paging().Selected(), 2);
    Press(VK_UP);
    EXPECT_EQ(Popup()->Paging().Selected(), 1);
    EXPECT_EQ(BoxText(), L"2705") << "the arrows never reach the field";
    // The wheel message goes to the edit, which holds the focus, and the box has to pass it on to
    // the popup. The cast to WORD keeps the sign bits of the negative delta, which means one notch
    // down.
    SendMessageW(Box()->GetNativeEditHWND(), WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)), 0);
    EXPECT_EQ(Popup()->Paging().Selected(), 2) << "one row per notch";
    // Remembered before Enter, because the pick puts new text in the box and closes the popup.
    const std::wstring picked = Listed()[2];
    Press(VK_RETURN);
    EXPECT_EQ(BoxText(), picked);
    EXPECT_FALSE(PopupVisible());
}

TEST_F(ContractSearchTest, EscapeAndLosingTheFocusHideThePopup) {
    FocusBox();
    Type(L"ht");
    ASSERT_TRUE(PopupVisible());
    Press(VK_ESCAPE);
    EXPECT_FALSE(PopupVisible()) << "Esc in the box";
    EXPECT_EQ(BoxText(), L"ht");

    // Adding a character and deleting it opens the popup again and leaves the text at "ht".
    Type(L"x");
    Type(L"\b");
    ASSERT_TRUE(PopupVisible());
    // HTNOWHERE keeps the default handling from entering the modal move loop that a press on the
    // caption would start, which would block the test.
    SendMessageW(m_window->GetHWND(), WM_NCLBUTTONDOWN, HTNOWHERE, 0);
    EXPECT_FALSE(PopupVisible()) << "a click on the window's frame";

    Type(L"t");
    ASSERT_TRUE(PopupVisible());
    SetFocus(m_window->GetHWND());
    SettleIgnoringTimers();
    EXPECT_FALSE(PopupVisible()) << "the box lost the keyboard";
}

TEST_F(ContractSearchTest, TheFocusWatchHidesThePopupWhenTheBoxCannotTakeInput) {
    FocusBox();
    Type(L"ht");
    ASSERT_TRUE(PopupVisible());
    // Turning read-only moves no focus, so no focus message reports it and the popup has to notice
    // through its own periodic check. Pump gives that timer time to fire.
    Box()->SetReadOnly(true);
    GuiTesting::Pump([&] { return !PopupVisible(); }, 2000);
    EXPECT_FALSE(PopupVisible());
}

// The mouse on the popup: "2705" lists more contracts than a page holds.
class PopupMouseTest : public ContractSearchTest {
protected:
    // Each mouse test starts with the box focused, the popup shown and more rows than fit on a
    // page, so that the scroll bar has a thumb and tracks. A fatal failure here makes gtest skip
    // the test body.
    void SetUp() override {
        ContractSearchTest::SetUp();
        FocusBox();
        Type(L"2705");
        ASSERT_TRUE(PopupVisible());
        ASSERT_GT(Listed().size(), 8u);
    }
    // The middle of a visible row in the popup's client coordinates, below the one-pixel top line.
    // With rows of 30 pixels, row 2 gives y = 1 + 60 + 15 = 76. The x of 60 keeps clear of the
    // left edge, where no row is hovered.
    POINT RowPoint(int row) const {
        const int height = Popup()->RowHeight();
        return POINT{60, 1 + row * height + height / 2};
    }
    // Sent rather than posted, so the popup has handled the message when this returns.
    void Mouse(UINT message, POINT pt, WPARAM wParam = 0) {
        SendMessageW(PopupWindow(), message, wParam, MAKELPARAM(pt.x, pt.y));
    }
    POINT Centre(const RECT& rc) const { return POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2}; }
};

TEST_F(PopupMouseTest, ClickingARowPicksIt) {
    const std::wstring third = Listed()[2];
    Mouse(WM_LBUTTONDOWN, RowPoint(2), MK_LBUTTON);
    Mouse(WM_LBUTTONUP, RowPoint(2));
    SettleIgnoringTimers();
    EXPECT_EQ(BoxText(), third);
    EXPECT_FALSE(PopupVisible());
    EXPECT_EQ(Box()->GetHitCount(), 1);
}

TEST_F(PopupMouseTest, DoubleClickOnARowPicksItButNotOnTheBar) {
    const std::wstring first = Listed()[0];
    // The bar comes first, because the double click on a row closes the popup.
    Mouse(WM_LBUTTONDBLCLK, Centre(Popup()->Paging().Thumb()), MK_LBUTTON);
    EXPECT_TRUE(PopupVisible());
    Mouse(WM_LBUTTONDBLCLK, RowPoint(0), MK_LBUTTON);
    EXPECT_EQ(BoxText(), first);
}

TEST_F(PopupMouseTest, TheWheelAndTheTracksScrollOneRow) {
    SendMessageW(PopupWindow(), WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)), 0);
    EXPECT_EQ(Popup()->Paging().First(), 1);
    // The tracks lie on either side of the thumb and change as the list scrolls, so their
    // rectangles are read again before each click. The first row goes 0, 1, 2, 1, 0 over the four
    // steps.
    Mouse(WM_LBUTTONDOWN, Centre(Popup()->Paging().LowerTrack()), MK_LBUTTON);
    EXPECT_EQ(Popup()->Paging().First(), 2);
    Mouse(WM_LBUTTONDOWN, Centre(Popup()->Paging().UpperTrack()), MK_LBUTTON);
    EXPECT_EQ(Popup()->Paging().First(), 1);
    SendMessageW(PopupWindow(), WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), 0);
    EXPECT_EQ(Popup()->Paging().First(), 0);
    EXPECT_TRUE(PopupVisible()) << "scrolling picks nothing";
    EXPECT_TRUE(Box()->IsFocusOnAndEditCanInput());
}

TEST_F(PopupMouseTest, DraggingTheThumbMovesThePageInProportion) {
    // Held by reference, so later reads show the state after the latest message; the thumb below
    // is a copy from before the drag.
    const SuggestListPaging& paging = Popup()->Paging();
    const int count = paging.Count();
    const RECT thumb = paging.Thumb();
    EXPECT_GE(thumb.bottom - thumb.top, SuggestListPaging::kMinThumb);
    const int span = paging.LowerTrack().bottom - paging.UpperTrack().top;
    const POINT start = Centre(thumb);
    Mouse(WM_LBUTTONDOWN, start, MK_LBUTTON);
    const int moved = span / 4;
    Mouse(WM_MOUSEMOVE, POINT{start.x, start.y + moved}, MK_LBUTTON);
    // The drag distance relates to the whole bar as the first row relates to all rows. With a bar
    // of 180 pixels and 40 rows, a move of 45 gives 45 * 40 / 180 = 10, and the limit is 40 - 8 =
    // 32.
    const int expected = std::min(moved * count / span, count - paging.VisibleRows());
    EXPECT_EQ(paging.First(), expected);
    Mouse(WM_MOUSEMOVE, POINT{start.x, start.y + span * 2}, MK_LBUTTON);
    EXPECT_EQ(paging.First(), count - paging.VisibleRows()) << "never past the last page";
    // The page follows the distance from where the drag began, not from the last move. In the
    // example the release returns from 32 to 10; adding up single moves would have ended at 0, as
    // the overshoot was cut off.
    Mouse(WM_LBUTTONUP, POINT{start.x, start.y + moved});
    EXPECT_EQ(paging.First(), expected);
    EXPECT_FALSE(paging.IsDragging());
    EXPECT_EQ(paging.Selected(), 0);
    EXPECT_TRUE(PopupVisible());
}

TEST_F(PopupMouseTest, HoverFollowsThePointerButNeverTheFirstRowOrTheEdges) {
    Mouse(WM_MOUSEMOVE, RowPoint(3));
    EXPECT_EQ(Popup()->HoverRow(), 3);
    Mouse(WM_MOUSEMOVE, RowPoint(0));
    EXPECT_EQ(Popup()->HoverRow(), -1);
    // Row 2 is hovered again first, so that the -1 after the move to the edge shows a hover being
    // cleared and not one that was never set.
    Mouse(WM_MOUSEMOVE, RowPoint(2));
    EXPECT_EQ(Popup()->HoverRow(), 2);
    Mouse(WM_MOUSEMOVE, POINT{3, RowPoint(2).y});
    EXPECT_EQ(Popup()->HoverRow(), -1);
    Mouse(WM_MOUSEMOVE, RowPoint(2));
    SendMessageW(PopupWindow(), WM_MOUSELEAVE, 0, 0);
    EXPECT_EQ(Popup()->HoverRow(), -1);
}

TEST_F(PopupMouseTest, AClickBelowTheLastResultPicksNothing) {
    tagTradeStockName out{};
    // Searching on the popup itself leaves two rows while the box still holds "2705", so any pick
    // would show as a change of its text.
    Popup()->Search(L"ht", out);
    Mouse(WM_LBUTTONDOWN, RowPoint(5), MK_LBUTTON);
    EXPECT_TRUE(PopupVisible());
    EXPECT_EQ(BoxText(), L"2705");
    // The selection may stand on a row without a result, here 5 with only rows 0 and 1 filled, so
    // a pick has to check it against the result count.
    EXPECT_EQ(Popup()->Paging().Selected(), 5);
    SendMessageW(PopupWindow(), WM_KEYDOWN, VK_RETURN, 1);
    EXPECT_EQ(BoxText(), L"2705") << "the selection holds no result";
}

TEST_F(ContractSearchTest, KeysOnAnEmptyPopupDoNothing) {
    FocusBox();
    Type(L"xyz");
    ASSERT_TRUE(PopupVisible());
    ASSERT_TRUE(Listed().empty());
    // With no rows, count minus page size is 0 - 8, so End and Page Down must stop at 0 instead of
    // going negative.
    for (UINT key : {VK_DOWN, VK_NEXT, VK_END, VK_UP, VK_PRIOR, VK_HOME, VK_RETURN}) {
        SCOPED_TRACE(::testing::Message() << "key " << key);
        SendMessageW(PopupWindow(), WM_KEYDOWN, key, 1);
        EXPECT_EQ(Popup()->Paging().First(), 0);
        EXPECT_EQ(Popup()->Paging().Selected(), 0);
    }
    EXPECT_EQ(BoxText(), L"xyz");
    EXPECT_TRUE(PopupVisible());
}

TEST_F(ContractSearchTest, ACodeLongerThanTheFieldIsCutOnWholeCharacters) {
    FocusBox();
    Type(L"abcdefghijklmnopq");
    EXPECT_EQ(BoxText(), L"abcdefghijklmn") << "the box holds 14 characters";

    // Set by the program the text is not limited; the record's 32-byte code field takes 15 characters of it.
    Box()->SetText(L"沪铜沪铜沪铜沪铜沪铜沪铜沪铜沪铜");
    tagTradeStockName out{};
    EXPECT_EQ(Box()->GetSelectedStock(out), 0);
    EXPECT_EQ(GbkToWide(FieldText(out.szCode)), L"沪铜沪铜沪铜沪铜沪铜沪铜沪铜沪");
    Box()->SetText(L"沪铜沪铜沪铜沪铜沪铜沪铜沪铜沪铜沪铜沪铜沪铜沪铜沪铜沪铜沪铜沪铜");
    Box()->GetSelectedStock(out);
    EXPECT_EQ(FieldText(out.szCode), "") << "32 characters and more are no code";

    // A name of 32 characters is 64 GBK bytes; the pick keeps the first 15 whole characters.
    const std::wstring longName = L"上海期货交易所阴极铜期货合约二零二七年二月交割标准仓单测试名称号";
    ASSERT_EQ(longName.size(), 32u);
    m_contracts->Add({MakeItem(113, 1, L"zz2702", longName.c_str())});
    Box()->SetText(L"");
    // Stops before the full code, which would complete by itself and close the popup before Enter
    // could pick the row.
    Type(L"zz270");
    ASSERT_EQ(Listed(), Codes{L"zz2702"});
    SendMessageW(PopupWindow(), WM_KEYDOWN, VK_RETURN, 1);
    EXPECT_EQ(Box()->GetSelectedStock(out), 1);
    EXPECT_EQ(GbkToWide(FieldText(out.szName)), longName.substr(0, 15).c_str());
    EXPECT_EQ(out.szName[31], '\0');
}

TEST_F(ContractSearchTest, SetCodeCompletesAndAMarket8ContractShowsItsName) {
    m_contracts->Add({MakeItem(8, 0, L"600000", L"浦发银行")});
    EXPECT_EQ(Box()->SetCode(L"CU2702", true), 1);
    EXPECT_EQ(BoxText(), L"cu2702");
    EXPECT_EQ(Sent(kKeyboardSelectNotify), 1);
    EXPECT_EQ(Box()->SetCode(L"600000", false), 1);
    EXPECT_EQ(BoxText(), L"浦发银行");
    tagTradeStockName out{};
    EXPECT_EQ(Box()->GetSelectedStock(out), 1);
    EXPECT_EQ(out.wMarket, 8);
    EXPECT_EQ(Box()->SetCode(L"ht", false), 0);
    EXPECT_EQ(BoxText(), L"ht");
    EXPECT_EQ(Box()->SetCode(nullptr, true), 0);
    EXPECT_EQ(BoxText(), L"");
    // Still 1: the two calls with false notify nobody, and the null code finds nothing and sends
    // nothing although it was passed true.
    EXPECT_EQ(Sent(kKeyboardSelectNotify), 1);

    EXPECT_EQ(Box()->SetStock(MarketCode(114, "m2705"), true), 1);
    EXPECT_EQ(BoxText(), L"m2705");
    Box()->GetSelectedStock(out);
    EXPECT_EQ(out.wMarket, 114);
    EXPECT_EQ(FieldText(out.szCode), "m2705");
    EXPECT_EQ(Box()->SearchCode(L"cu2703", out), 1);
    EXPECT_EQ(Box()->SearchCode(nullptr, out), 0);
}

TEST_F(ContractSearchTest, AChoiceOfAnotherKindIsIgnored) {
    FocusBox();
    Type(L"ht");
    CGlobalEnv* env = CGlobalEnv::GetGlobalEnv();
    ASSERT_NE(env, nullptr);
    // A valid object in the environment, but holding an int instead of a contract, so the box must
    // check the type behind the cookie. The -5 below was never handed out by AddObject.
    auto* other = new CPackager<int>(7);
    other->AddRef();
    const int cookie = env->AddObject(other);
    other->Release();
    env->Release();
    Box()->OnStockChosen(cookie);
    Box()->OnStockChosen(-5);
    EXPECT_EQ(BoxText(), L"ht");
    EXPECT_EQ(Box()->GetHitCount(), 0);
}

// Both skins at 100 % and 150 %: the PNGs are there to be looked at.
class ContractPopupLooks : public ContractSearchTest, public testing::WithParamInterface<std::tuple<int, int>> {};

TEST_P(ContractPopupLooks, ListWithFlagsSelectionHoverAndScrollBarAndThePrompt) {
    const auto [skin, percent] = GetParam();
    // Scale and skin are set before the window is created, so that it is laid out and coloured
    // with them from the start.
    const ScopedDpi scaled(percent, 100, DPI_MODE_SYSTEM);
    ColorConfig::GetInstance()->SetClientSkinColorNotSave(skin);
    CreateWindowInHost(1180 * percent / 100, 305 * percent / 100);
    FocusBox();
    Type(L"2705");
    ASSERT_TRUE(PopupVisible());
    RECT popup{};
    GetWindowRect(PopupWindow(), &popup);
    EXPECT_EQ(popup.right - popup.left, 282 * percent / 100);
    // The row height is scaled and rounded before it is multiplied, and the two border pixels are
    // not scaled: at 150 % this is 8 * 45 + 2 = 362.
    EXPECT_EQ(popup.bottom - popup.top, 8 * (30 * percent / 100) + 2);
    EXPECT_EQ(Popup()->Paging().VisibleRows(), 8);
    // Moves the selection to row 1, apart from the hovered row 3, so that one picture shows both.
    Press(VK_DOWN);
    const int row = Popup()->RowHeight();
    SendMessageW(PopupWindow(), WM_MOUSEMOVE, 0, MAKELPARAM(80 * percent / 100, 1 + 3 * row + row / 2));
    EXPECT_EQ(Popup()->HoverRow(), 3);
    const std::wstring name = L"ContractPopup_skin" + std::to_wstring(skin) + L"_" + std::to_wstring(percent);
    EXPECT_FALSE(SaveWindowPng(PopupWindow(), name.c_str()).empty());

    Box()->SetText(L"");
    Type(L"xyz");
    ASSERT_TRUE(PopupVisible());
    EXPECT_FALSE(SaveWindowPng(PopupWindow(), (name + L"_prompt").c_str()).empty());
    Box()->ShowSuggestList(false);
    // The colour configuration is shared by the whole process, so later tests need skin 1 back.
    ColorConfig::GetInstance()->SetClientSkinColorNotSave(1);
}

INSTANTIATE_TEST_SUITE_P(SkinsAndScales, ContractPopupLooks,
                         testing::Combine(testing::Values(1, 2), testing::Values(100, 150)));

} // namespace
