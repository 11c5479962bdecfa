// The standby message record list DTradeRecord, its order follow-up HangOrderFollowUp and the cancel button
// DButtonCancel, each on a window of the test's own.
#include "OrderRecord.h"
#include "ControlHostWindow.h"
#include "DButtonCancel.h"
#include "DTradeRecord.h"
#include "DialogProbe.h"
#include "FuturesInterface.h"
#include "GlobalEnvTesting.h"
#include "GuiTesting.h"
#include "HangOrderFollowUp.h"
#include "PaintedControl.h"
#include "TradeModule.h"
#include "WindowCapture.h"

#include "CPaintManagerUI.h"
#include "CRenderEngine.h"
#include "CScrollBarUI.h"
#include "CtpFieldText.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// --- DTradeRecord ---

constexpr wchar_t kRecordSkin[] =
    L"<Window size=\"400,140\"><Font id=\"11\" name=\"微软雅黑\" size=\"12\" default=\"true\"/>"
    L"<VerticalLayout bkcolor=\"0xFFFFFFFF\"><tradeRecord name=\"record\" width=\"400\" "
    L"height=\"110\" bkcolor=\"0xFFFFFFFF\"/><Control/></VerticalLayout></Window>";

// Shows one DTradeRecord of 400 by 110 pixels in a window of its own. The messages are static and
// shared by the class, while scroll positions and ranges belong to the control, so the tests add
// messages through the class and then call OnMessageAdded on the control before they check its
// scrolling or its painted lines.
class MessageRecordTest : public ::testing::Test {
protected:
    // ClearMessages empties the list but leaves the id that the repeat filter remembers; the dummy
    // message overwrites that id and is then cleared away itself. Its id of -2 must stay one that
    // no test uses.
    void SetUp() override {
        DTradeRecord::ClearMessages();
        // A call with a fresh id, so that no test inherits the filter's last id.
        DTradeRecord::AddMessage(L"", true, L"", -2);
        DTradeRecord::ClearMessages();
        m_window = std::make_unique<ControlHostWindow>(kRecordSkin, 100);
        ASSERT_NE(m_window->CreatePopup(), nullptr);
        m_record = m_window->Find<DTradeRecord>(L"record");
        ASSERT_NE(m_record, nullptr);
        GuiTesting::Flush();
    }
    void TearDown() override {
        DTradeRecord::ClearMessages();
        if (m_window->GetHWND() != nullptr) {
            ::DestroyWindow(m_window->GetHWND());
        }
    }
    static std::vector<std::wstring> Messages() {
        std::vector<std::wstring> texts;
        for (const CString& message : DTradeRecord::GetMessages()) {
            texts.emplace_back(message.GetString());
        }
        return texts;
    }
    // The top of the first line of the list that holds the colour, -1 when none does.
    static int FirstRowOf(const PaintedControl& painted, DWORD colour, int width, int height) {
        // Rows are scanned from the top, so the first hit is the topmost line with the colour. The
        // match is exact: blended pixels at the edge of a glyph do not count, and the solid
        // squares of the painting test give it full-colour pixels to find.
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                if (painted.At(x, y) == colour) {
                    return y;
                }
            }
        }
        return -1;
    }

    // The palette of the reminder icon.
    EnvironmentFixture m_env;
    std::unique_ptr<ControlHostWindow> m_window;
    DTradeRecord* m_record = nullptr;
};

TEST_F(MessageRecordTest, AddMessageFiltersRepeatsAndJoinsLines) {
    struct Call {
        const wchar_t* text;
        bool newLine;
        const wchar_t* key;
        int id;
    };
    // A case holds the calls and then the whole list expected after them. In the last one b comes
    // with newLine false, so it is joined to the front of a and a single message, ba, remains.
    struct Case {
        std::vector<Call> calls;
        std::vector<std::wstring> messages;
    };
    const Case cases[] = {
        // Prepending to an empty list appends.
        {{{L"a", false, L"k", 1}}, {L"a"}},
        {{{L"a", true, L"k", 1}, {L"b", true, L"k", 2}}, {L"a", L"b"}},
        // The same id with another key is dropped; with the same key it is added.
        {{{L"a", true, L"k", 1}, {L"b", true, L"other", 1}}, {L"a"}},
        {{{L"a", true, L"k", 1}, {L"b", true, L"k", 1}}, {L"a", L"b"}},
        // Not as a new line: before the last message.
        {{{L"a", true, L"k", 1}, {L"b", false, L"k", 2}}, {L"ba"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
        DTradeRecord::ClearMessages();
        // Moves the filter to an id outside the cases; without it the first call with id 1 could
        // be judged as a repeat of an id 1 from the case before.
        DTradeRecord::AddMessage(L"", true, L"", -3);
        DTradeRecord::ClearMessages();
        for (const Call& call : c.calls) {
            DTradeRecord::AddMessage(call.text, call.newLine, call.key, call.id);
        }
        EXPECT_EQ(Messages(), c.messages);
    }
    DTradeRecord::AddMessage(L"合约cu2702撤单", true, L"k", 9);
    DTradeRecord::ReplaceInMessages(L"cu2702", L"沪铜2702");
    EXPECT_EQ(Messages().back(), L"合约沪铜2702撤单");
    DTradeRecord::ClearMessages();
    EXPECT_TRUE(DTradeRecord::GetMessages().empty());
}

TEST_F(MessageRecordTest, PaintsTheNewestMessageFirst) {
    DTradeRecord::AddMessage(L"<c #FF0000>■■■■■■</c>", true, L"", 1);
    DTradeRecord::AddMessage(L"<c #00A000>■■■■■■</c>", true, L"", 2);
    DTradeRecord::AddMessage(L"<c #0000FF>■■■■■■</c>", true, L"", 3);
    m_record->OnMessageAdded(false);
    GuiTesting::Flush();
    const PaintedControl painted(*m_record, 400, 110);
    const int red = FirstRowOf(painted, 0xFF0000, 400, 110);
    const int green = FirstRowOf(painted, 0x00A000, 400, 110);
    const int blue = FirstRowOf(painted, 0x0000FF, 400, 110);
    // Checking blue alone is enough: the two comparisons below then force green and red above 0,
    // so a colour that was not found, -1, fails one of them.
    ASSERT_GE(blue, 0);
    EXPECT_LT(blue, green);
    EXPECT_LT(green, red);
    // One line each, below the top inset.
    EXPECT_GE(blue, 10);
    EXPECT_NEAR(green - blue, 22, 1);
    EXPECT_NEAR(red - green, 22, 1);
}

TEST_F(MessageRecordTest, MeasuresATextWithoutItsTags) {
    EXPECT_GT(m_record->MeasureMessage(L"abc"), 0);
    // Font 11 is the skin's default font, so the tag picks the font already in use, and only the
    // tag's own characters could add width.
    EXPECT_EQ(m_record->MeasureMessage(L"<f 11>abc</f>"), m_record->MeasureMessage(L"abc"));
    EXPECT_EQ(m_record->MeasureMessage(L"<c #FF0000><b>abc</b></c>"), m_record->MeasureMessage(L"abc"));
    DTradeRecord::AddMessage(L"ab", true, L"", 1);
    DTradeRecord::AddMessage(L"<f 11>abcdef</f>", true, L"", 2);
    EXPECT_EQ(m_record->GetWidestMessage(), m_record->MeasureMessage(L"abcdef"));
}

TEST_F(MessageRecordTest, ScrollsByFifteenPixelsAKeyWithinTheRange) {
    for (int i = 0; i < 10; ++i) {
        DTradeRecord::AddMessage(std::to_wstring(i).c_str(), true, L"", i);
    }
    m_record->OnMessageAdded(false);
    // 110 high less the top inset of 10: a text area 100 high for 10 lines of 22.
    EXPECT_EQ(m_record->GetTextArea().bottom - m_record->GetTextArea().top, 100);
    // 10 lines of 22 are 220; less the 100 that show at once, 120 are left to scroll.
    EXPECT_EQ(m_record->GetVerticalRange(), 120);
    ASSERT_NE(m_record->GetVerticalScrollBar(), nullptr);
    EXPECT_TRUE(m_record->GetVerticalScrollBar()->IsVisible());
    EXPECT_FALSE(m_record->GetHorizontalScrollBar()->IsVisible());
    // Eight steps of 15 reach 120, the end of the range; the ninth stays there.
    const int expected[] = {15, 30, 45, 60, 75, 90, 105, 120, 120};
    for (const int position : expected) {
        SCOPED_TRACE(::testing::Message() << "position " << position);
        m_record->ScrollByKey(VK_DOWN, 1);
        EXPECT_EQ(m_record->GetVerticalPos(), position);
        EXPECT_EQ(m_record->GetVerticalScrollBar()->GetScrollPos(), position);
    }
    m_record->ScrollByKey(VK_LEFT, 1);
    EXPECT_EQ(m_record->GetVerticalPos(), 120);
    m_record->ScrollByWheel(1);
    EXPECT_EQ(m_record->GetVerticalPos(), 105);
    // Ten steps would be 150, more than the 105 left above, so the position stops at 0.
    m_record->ScrollByKey(VK_UP, 10);
    EXPECT_EQ(m_record->GetVerticalPos(), 0);
    // The wheel over the list, as the window delivers it.
    POINT pt{100, 50};
    ::ClientToScreen(m_window->GetHWND(), &pt);
    ::SendMessageW(m_window->GetHWND(), WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)),
                   MAKELPARAM(pt.x, pt.y));
    // WM_MOUSEWHEEL carries screen coordinates, hence the ClientToScreen above. One notch of
    // -WHEEL_DELTA moves down 15 from 0.
    EXPECT_EQ(m_record->GetVerticalPos(), 15);
    // A new message keeps a scrolled view on the same messages.
    DTradeRecord::AddMessage(L"新", true, L"", 20);
    m_record->OnMessageAdded(true);
    // The new line goes in at the top and pushes the others down by 22, so the position follows:
    // 15 + 22 = 37. With 11 lines the range becomes 242 - 100 = 142.
    EXPECT_EQ(m_record->GetVerticalPos(), 37);
    EXPECT_EQ(m_record->GetVerticalRange(), 142);
}

TEST_F(MessageRecordTest, AWideMessageBringsTheHorizontalBar) {
    DTradeRecord::AddMessage(std::wstring(120, L'宽').c_str(), true, L"", 1);
    m_record->OnMessageAdded(false);
    EXPECT_TRUE(m_record->GetHorizontalScrollBar()->IsVisible());
    EXPECT_GT(m_record->GetHorizontalRange(), 0);
    // 1 << 20 lies far past the end, so the position must be cut back to the range.
    m_record->SetScrollPos(SIZE{1 << 20, 0});
    EXPECT_EQ(m_record->GetHorizontalPos(), m_record->GetHorizontalRange());
}

// Starts from the empty list that SetUp leaves. Without an empty text the area must be plain
// background, sampled at every third pixel in both directions; once a text is set, ink has to
// appear.
TEST_F(MessageRecordTest, WithoutMessagesShowsTheEmptyTextOnlyWhenThereIsOne) {
    m_record->SetBkColor(0xFFFFFFFF);
    {
        const PaintedControl painted(*m_record, 400, 110);
        for (int y = 0; y < 110; y += 3) {
            for (int x = 0; x < 400; x += 3) {
                ASSERT_EQ(painted.At(x, y), 0xFFFFFFu) << x << "," << y;
            }
        }
    }
    m_record->SetEmptyText(L"暂无消息记录");
    m_record->SetEmptyTextColor(0xFF333333);
    GuiTesting::Flush();
    const PaintedControl painted(*m_record, 400, 110);
    int inked = 0;
    for (int x = 0; x < 400; ++x) {
        // Row 55 is the middle of the 110 pixels, where the text is expected to cross it; a pixel
        // that is not white counts as ink.
        inked += painted.At(x, 55) != 0xFFFFFF ? 1 : 0;
    }
    EXPECT_GT(inked, 10);
    EXPECT_FALSE(SaveWindowPng(m_window->GetHWND(), L"MessageRecord_empty").empty());
    DTradeRecord::AddMessage(L"<c #E61E1E>10:02:33</c> 买入开仓 cu2702 2手 成交 86010", true, L"", 1);
    DTradeRecord::AddMessage(L"<c #1E88E5>10:05:10</c> 撤单 m2705 1手", true, L"", 2);
    m_record->OnMessageAdded(false);
    GuiTesting::Flush();
    EXPECT_FALSE(SaveWindowPng(m_window->GetHWND(), L"MessageRecord_messages").empty());
}

// --- HangOrderFollowUp ---

// A close of cu2702 as its returns come, with what is left of it.
CThostFtdcOrderField OrderReturn(char status, int front, int session, const char* ref, int volumeTotal = 3) {
    // With volumeTotal 3 this gives Volume(5, 2): 5 ordered, 2 traded, 3 left. The offset flag '3'
    // in Side is the one that the new order is later expected to carry.
    return OrderRecord().Key(front, session, ref).Side('0', '3').Status(status, '3').Volume(volumeTotal + 2, 2);
}

// HangOrderFollowUp keeps a new order that has to wait for the cancel of another. The fixture
// fills entry with the key of the order being cancelled, front 1, session 78 and reference 31, and
// with a request for 3 lots at 86020; what is sent ends up in sources and sent.
class FollowUpTest : public ::testing::Test {
protected:
    void SetUp() override {
        TradeModule::SetUser(TradeUser{L"000001", L"000001", L"张三"});
        // The interface is a shared instance and the lambda holds this, so TearDown must take the
        // sender away before the fixture is gone. The number returned counts up from 1, since the
        // request is stored first.
        FUTURES::FuturesInterface::GetInstance()->SetOrderSender(
            [this](int source, const FUTURES::MoxWtxdReq_FT20001& request) {
                sources.push_back(source);
                sent.push_back(request);
                return static_cast<int>(sent.size());
            });
        entry.SessionID = L"78";
        entry.FrontID = L"1";
        entry.OrderRef = L"31";
        entry.kind = HangOrderFollowUp::kPriceChange;
        entry.request.InstrumentID = L"cu2702";
        entry.request.Direction = '0';
        entry.request.LimitPrice = 86020;
        entry.request.VolumeTotalOriginal = 3;
    }
    void TearDown() override {
        FUTURES::FuturesInterface::GetInstance()->SetOrderSender(nullptr);
        TradeModule::ClearUser();
        DialogProbe::CloseOpenPopups();
    }

    HangOrderFollowUp followUp;
    HangOrderFollowUp::Entry entry;
    std::vector<int> sources;
    std::vector<FUTURES::MoxWtxdReq_FT20001> sent;
};

// Feeds order returns to a list with one entry and looks at what goes out and what stays. The
// status characters are CTP's: 'a' unknown, '3' queueing, '1' part traded and queueing, '0' all
// traded, '5' cancelled. In the third case the entry asks for 3 lots but only 1 is left at the
// cancel, so 1 is sent. In the fifth, each return misses the key in just one part, so session,
// front and reference must all match.
TEST_F(FollowUpTest, TheNewOrderGoesOutOnlyOnceTheOrderIsCancelled) {
    struct Case {
        std::vector<CThostFtdcOrderField> returns;
        bool cancelFails;
        size_t sentCount;
        size_t entriesLeft;
        int volume = 0; // of the order sent
    };
    const Case cases[] = {
        // Its insert answer and a part fill: the order still works, the new one waits.
        {{OrderReturn('a', 1, 78, "31"), OrderReturn('3', 1, 78, "31"), OrderReturn('1', 1, 78, "31", 2)}, false, 0, 1},
        // Cancelled: it goes out once, for no more than the cancel took off the market.
        {{OrderReturn('5', 1, 78, "31")}, false, 1, 0, 3},
        {{OrderReturn('1', 1, 78, "31", 1), OrderReturn('5', 1, 78, "31", 1)}, false, 1, 0, 1},
        {{OrderReturn('5', 1, 78, "31"), OrderReturn('5', 1, 78, "31")}, false, 1, 0, 3},
        // Another order of the same reference: another session or another front.
        {{OrderReturn('5', 1, 79, "31"), OrderReturn('5', 2, 78, "31"), OrderReturn('5', 1, 78, "32")}, false, 0, 1},
        // Traded before the cancel reached it: dropped.
        {{OrderReturn('0', 1, 78, "31", 0), OrderReturn('5', 1, 78, "31")}, false, 0, 0},
        // The cancel was refused: dropped, and a later return changes nothing.
        {{OrderReturn('3', 1, 78, "31"), OrderReturn('5', 1, 78, "31")}, true, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
        HangOrderFollowUp list;
        list.Add(entry);
        sent.clear();
        sources.clear();
        for (size_t i = 0; i < c.returns.size(); ++i) {
            // The refusal comes between the two returns: after '3' the order still works, then the
            // entry is dropped, and '5' finds nothing to send.
            if (c.cancelFails && i == 1) {
                list.OnCancelFailed(1, 78, L"31");
            }
            list.OnOrderReturn(c.returns[i]);
        }
        EXPECT_EQ(sent.size(), c.sentCount);
        EXPECT_EQ(list.Count(), c.entriesLeft);
        if (!sent.empty()) {
            EXPECT_EQ(sources.front(), 1);
            EXPECT_EQ(sent.front().VolumeTotalOriginal, c.volume);
            // SetUp puts no offset flag into the request, so this 3 comes from the order return.
            EXPECT_EQ(std::wstring(sent.front().CombOffsetFlag.GetString()), L"3");
            EXPECT_EQ(sent.front().LimitPrice, 86020);
        }
    }
}

TEST_F(FollowUpTest, WithoutALoggedInUserTheUserIsToldNothingWentOut) {
    TradeModule::ClearUser();
    struct Case {
        int kind;
        const wchar_t* message;
    };
    for (const Case& c : {Case{HangOrderFollowUp::kPriceChase, L"撤单成功，委托未发出"},
                          Case{HangOrderFollowUp::kPriceChange, L"改价失败：撤单成功，委托未发出"}}) {
        SCOPED_TRACE(::testing::Message() << "kind " << c.kind << " message " << c.message);
        HangOrderFollowUp list;
        HangOrderFollowUp::Entry chase = entry;
        chase.kind = c.kind;
        list.Add(chase);
        std::vector<std::wstring> shown;
        // OnOrderReturn does not come back while its message box is open, so the box is answered
        // from the tick function in the meantime.
        GuiTesting::RunWithTicks(
            [&] {
                list.OnOrderReturn(OrderReturn('5', 1, 78, "31"));
                return INT_PTR(0);
            },
            [&] { return DialogProbe::AnswerMessageBox(shown); });
        EXPECT_TRUE(DialogProbe::Shows(shown, c.message));
        EXPECT_TRUE(sent.empty());
        // The entry is used up although nothing was sent, so a later return has nothing left to
        // send.
        EXPECT_EQ(list.Count(), 0u);
    }
}

// --- DButtonCancel ---

constexpr wchar_t kButtonSkin[] =
    L"<Window size=\"300,80\"><VerticalLayout bkcolor=\"0xFF202020\">"
    L"<DButtonCancel name=\"wide\" width=\"200\" height=\"30\" text=\"撤单\" textcolor=\"0xFFABAEB6\" "
    L"hottextcolor=\"0xFFFFFFFF\" bkcolor=\"0xFF3A3F47\" hotbkcolor=\"0xFFFD6B3A\" pushedbkcolor=\"0xFFE0552A\"/>"
    L"<DButtonCancel name=\"narrow\" width=\"60\" height=\"30\" text=\"x\" bkcolor=\"0xFF3A3F47\"/>"
    L"<Control/></VerticalLayout></Window>";

// The skin holds one button wider than the active strip and one narrower. The mouse cursor is
// moved away first, so that its real position does not make a button hot; the tests send their own
// mouse messages in client coordinates.
class CancelButtonTest : public ::testing::Test {
protected:
    void SetUp() override {
        ::SetCursorPos(2000, 1300);
        m_window = std::make_unique<ControlHostWindow>(kButtonSkin, 100);
        ASSERT_NE(m_window->CreatePopup(), nullptr);
        m_wide = m_window->Find<DButtonCancel>(L"wide");
        m_narrow = m_window->Find<DButtonCancel>(L"narrow");
        ASSERT_NE(m_wide, nullptr);
        ASSERT_NE(m_narrow, nullptr);
        ::UpdateWindow(m_window->GetHWND());
        GuiTesting::Flush();
    }
    void TearDown() override {
        if (m_window->GetHWND() != nullptr) {
            ::DestroyWindow(m_window->GetHWND());
        }
    }
    void Send(UINT message, int x, int y, WPARAM wParam = 0) {
        ::SendMessageW(m_window->GetHWND(), message, wParam, MAKELPARAM(x, y));
    }
    int Clicks(const CControlUI* button) const { return m_window->CountOf(L"click", button); }

    std::unique_ptr<ControlHostWindow> m_window;
    DButtonCancel* m_wide = nullptr;
    DButtonCancel* m_narrow = nullptr;
};

// The strip is the last 84 pixels: in the button of 200 it starts 116 from the left. A button of
// 60 is narrower than the strip; there the active part starts at the left edge and ends 15 before
// the right one, which leaves 45.
TEST_F(CancelButtonTest, OnlyTheStripAtTheRightEndIsActive) {
    const RECT wide = m_wide->GetPos();
    const RECT active = m_wide->GetActiveRect();
    EXPECT_EQ(active.right, wide.right);
    EXPECT_EQ(active.right - active.left, 84);
    const RECT narrow = m_narrow->GetPos();
    const RECT narrowActive = m_narrow->GetActiveRect();
    EXPECT_EQ(narrowActive.left, narrow.left);
    EXPECT_EQ(narrow.right - narrowActive.right, 15);
    // Painted only there.
    const PaintedControl painted(*m_wide, 300, 80);
    EXPECT_EQ(painted.At(wide.right - 5, 5), 0x3A3F47u);
    EXPECT_NE(painted.At(wide.left + 5, 5), 0x3A3F47u);
}

TEST_F(CancelButtonTest, HotPressAndClickFollowThePointerInTheActivePart) {
    const RECT wide = m_wide->GetPos();
    const int y = (wide.top + wide.bottom) / 2;
    // 20 from the left lies outside the strip, which starts at 116; 20 from the right, at 180,
    // lies inside.
    const int inactive = wide.left + 20;
    const int inside = wide.right - 20;
    Send(WM_MOUSEMOVE, inactive, y);
    EXPECT_EQ(m_wide->GetButtonState() & UISTATE_HOT, 0u);
    Send(WM_MOUSEMOVE, inside, y);
    EXPECT_NE(m_wide->GetButtonState() & UISTATE_HOT, 0u);
    // Still over the button but off its strip: the hot state must go although the pointer has not
    // left the control.
    Send(WM_MOUSEMOVE, inactive, y);
    EXPECT_EQ(m_wide->GetButtonState() & UISTATE_HOT, 0u);
    // A press in the inactive part does nothing.
    Send(WM_LBUTTONDOWN, inactive, y, MK_LBUTTON);
    EXPECT_EQ(m_wide->GetButtonState() & UISTATE_PUSHED, 0u);
    Send(WM_LBUTTONUP, inactive, y);
    GuiTesting::Flush();
    EXPECT_EQ(Clicks(m_wide), 0);
    // Pressed inside, released outside: no click, no longer pushed.
    Send(WM_LBUTTONDOWN, inside, y, MK_LBUTTON);
    EXPECT_NE(m_wide->GetButtonState() & UISTATE_PUSHED, 0u);
    Send(WM_LBUTTONUP, inactive, y);
    GuiTesting::Flush();
    EXPECT_EQ(m_wide->GetButtonState() & (UISTATE_PUSHED | UISTATE_CAPTURED), 0u);
    EXPECT_EQ(Clicks(m_wide), 0);
    Send(WM_LBUTTONDOWN, inside, y, MK_LBUTTON);
    Send(WM_LBUTTONUP, inside, y);
    GuiTesting::Flush();
    // The count runs over the whole test, so 1 also confirms that the two earlier attempts added
    // nothing.
    EXPECT_EQ(Clicks(m_wide), 1);
    EXPECT_FALSE(SaveWindowPng(m_window->GetHWND(), L"CancelButton").empty());
}

} // namespace
