/*
 * Checks when a frame lights its border for the edit it watches and when it goes out again. SetUp
 * builds the skin in a real window and ties one edit to one frame. From there the tests click and
 * move the pointer through the message queue, or hand the frame a timer tick directly to get its
 * decision at once. The real cursor position matters throughout, because a tick looks at it, so
 * the cursor is parked away from the window at the start.
 */
#include "DEditBorderLayout.h"

#include "CEditCtrlUI.h"
#include "ControlHostWindow.h"
#include "DuiControlTesting.h"
#include "DPopupEditBorderLayout.h"
#include "GuiTesting.h"
#include "PaintedControl.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// The frame "frame" gets its edit to watch in SetUp, "bare" holds an edit but is never told to
// watch it, and the button is there to take the focus away. One hot colour is written with a hash
// and the other without.
constexpr wchar_t kSkin[] =
    L"<Window size=\"320,120\"><VerticalLayout bkcolor=\"0xFF202020\">"
    L"<DEditBorderLayout name=\"frame\" height=\"30\" inset=\"3,3,3,3\" bordersize=\"1\" bordercolor=\"0xFF383838\" "
    L"hotbordercolor=\"#FFFD6B3A\"><EditCtrl name=\"edit\" text=\"12\"/></DEditBorderLayout>"
    L"<DEditBorderLayout name=\"bare\" height=\"30\" inset=\"3,3,3,3\" hotbordercolor=\"FF3AA5FD\">"
    L"<EditCtrl name=\"unwatched\" text=\"1\"/></DEditBorderLayout>"
    L"<Button name=\"elsewhere\" height=\"30\" text=\"x\"/></VerticalLayout></Window>";

class EditBorderLayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Far from the window, so that only what a test does brings the pointer over a frame.
        ::SetCursorPos(2000, 1300);
        m_window = std::make_unique<ControlHostWindow>(kSkin, 100);
        ASSERT_NE(m_window->CreatePopup(), nullptr);
        m_frame = m_window->Find<DEditBorderLayout>(L"frame");
        m_edit = m_window->Find<CEditCtrlUI>(L"edit");
        ASSERT_NE(m_frame, nullptr);
        ASSERT_NE(m_edit, nullptr);
        // Nesting the edit inside the frame is not enough; this call makes the frame follow it.
        m_frame->SetEdit(m_edit);
        GuiTesting::Flush();
    }
    void TearDown() override {
        if (m_window->GetHWND() != nullptr) {
            ::DestroyWindow(m_window->GetHWND());
        }
    }

    HWND Window() const { return m_window->GetHWND(); }
    // One tick of the frame's timer, as the paint manager delivers it.
    static void Tick(DEditBorderLayout* frame) {
        // Goes straight to the frame, so a test need not wait for the real timer, and it also
        // works for a frame that has no window.
        TEventUI event;
        event.Type = UIEVENT_TIMER;
        event.pSender = frame;
        event.wParam = DEditBorderLayout::kHotTimer;
        frame->DoEvent(event);
    }
    // The pointer over the frame's own margin, where no child covers it.
    void MoveOntoMargin(CControlUI* frame) {
        // The skin's inset of 3 leaves a margin around the edit, and left + 1 lies within it. Both
        // the cursor and the message are needed: the message makes the frame the hovered control,
        // and the cursor position keeps a later tick from putting the border out.
        const RECT& rc = frame->GetPos();
        POINT screen{rc.left + 1, (rc.top + rc.bottom) / 2};
        ::ClientToScreen(Window(), &screen);
        ::SetCursorPos(screen.x, screen.y);
        ::PostMessageW(Window(), WM_MOUSEMOVE, 0, MAKELPARAM(rc.left + 1, (rc.top + rc.bottom) / 2));
        // Not until idle: a lit frame's timer never lets the queue run dry.
        ASSERT_TRUE(GuiTesting::Pump([this, frame] { return m_window->GetPaintManager()->GetHover() == frame; }));
    }
    void FocusEdit() {
        GuiTesting::PostClick(Window(), CentreOf(m_edit));
        // The click is only posted, so the queue is pumped until the edit has the focus and can
        // take input.
        ASSERT_TRUE(GuiTesting::Pump([this] { return m_edit->IsFocusOnAndEditCanInput(); }));
    }

    std::unique_ptr<ControlHostWindow> m_window;
    DEditBorderLayout* m_frame = nullptr;
    CEditCtrlUI* m_edit = nullptr;
};

TEST_F(EditBorderLayoutTest, TheHotColourReadsTheSameWithOrWithoutTheHash) {
    EXPECT_EQ(m_frame->GetHotBorderColor(), 0xFFFD6B3Au);
    EXPECT_EQ(m_window->Find<DEditBorderLayout>(L"bare")->GetHotBorderColor(), 0xFF3AA5FDu);
    DEditBorderLayout frame;
    // A frame on its own, with no window, reads the attribute too, whatever the case of its name.
    frame.SetAttribute(L"HotBorderColor", L"#FF3AA5FD");
    EXPECT_EQ(frame.GetHotBorderColor(), 0xFF3AA5FDu);
    frame.SetAttribute(L"hotbordercolor", L"FF3AA5FD");
    EXPECT_EQ(frame.GetHotBorderColor(), 0xFF3AA5FDu);
    // Other attributes stay the layout's.
    frame.SetAttribute(L"bordercolor", L"0xFF383838");
    EXPECT_EQ(frame.GetBorderColor(), 0xFF383838u);
}

TEST_F(EditBorderLayoutTest, FocusLightsTheBorderUntilTheEditLosesItWithThePointerAway) {
    FocusEdit();
    EXPECT_TRUE(m_frame->IsBorderHot());
    // The pointer is away, but the edit still takes the keys.
    Tick(m_frame);
    EXPECT_TRUE(m_frame->IsBorderHot());
    GuiTesting::PostClick(Window(), CentreOf(m_window->Find<CControlUI>(L"elsewhere")));
    ::SetCursorPos(2000, 1300);
    // No tick is sent by hand here: the frame's own timer has to fire while the queue is pumped.
    EXPECT_TRUE(GuiTesting::Pump([this] { return !m_frame->IsBorderHot(); }));
}

TEST_F(EditBorderLayoutTest, ThePointerOverTheFrameKeepsItLitWithoutTheFocus) {
    MoveOntoMargin(m_frame);
    EXPECT_TRUE(m_frame->IsBorderHot());
    EXPECT_FALSE(m_edit->IsFocusOnAndEditCanInput());
    Tick(m_frame);
    EXPECT_TRUE(m_frame->IsBorderHot());
    ::SetCursorPos(2000, 1300);
    // The cursor was moved without a message being posted, so the tick must find out by itself
    // that the pointer has left.
    Tick(m_frame);
    EXPECT_FALSE(m_frame->IsBorderHot());
}

TEST_F(EditBorderLayoutTest, TheLitFrameIsOutlinedInItsHotColour) {
    const RECT rc = m_frame->GetPos();
    const int y = (rc.top + rc.bottom) / 2;
    // The bitmap reaches to the frame's right and bottom edges, so the frame can paint at its
    // window coordinates and be read there. The expected values are the skin's colours without
    // their alpha byte.
    EXPECT_EQ(PaintedControl(*m_frame, rc.right, rc.bottom).At(rc.left, y), 0x383838u);
    FocusEdit();
    EXPECT_EQ(PaintedControl(*m_frame, rc.right, rc.bottom).At(rc.left, y), 0xFD6B3Au);
    // Without a hot colour the frame keeps its normal border instead of losing it.
    m_frame->SetHotBorderColor(0);
    // The edit still has the focus, so the frame is still lit while its hot colour is 0. The right
    // edge is exclusive, which makes right - 1 the last border column.
    EXPECT_EQ(PaintedControl(*m_frame, rc.right, rc.bottom).At(rc.right - 1, y), 0x383838u);
}

TEST_F(EditBorderLayoutTest, DisablingTheEditPutsTheBorderOutOnTheNextTick) {
    FocusEdit();
    ASSERT_TRUE(m_frame->IsBorderHot());
    // The edit is disabled while it holds the focus, so a tick must not go by the focus alone.
    m_edit->SetEnabled(false);
    Tick(m_frame);
    EXPECT_FALSE(m_frame->IsBorderHot());
    // A disabled edit does not light it again.
    MoveOntoMargin(m_frame);
    EXPECT_FALSE(m_frame->IsBorderHot());
}

TEST_F(EditBorderLayoutTest, AFrameWithoutAWatchedEditNeverLights) {
    auto* bare = m_window->Find<DEditBorderLayout>(L"bare");
    // Hovering is tried first and focus second, as either one lights a watched frame.
    MoveOntoMargin(bare);
    EXPECT_FALSE(bare->IsBorderHot());
    auto* unwatched = m_window->Find<CEditCtrlUI>(L"unwatched");
    GuiTesting::PostClick(Window(), CentreOf(unwatched));
    ASSERT_TRUE(GuiTesting::Pump([unwatched] { return unwatched->IsFocusOnAndEditCanInput(); }));
    EXPECT_FALSE(bare->IsBorderHot());
    // Nor does another frame's edit light this one.
    FocusEdit();
    EXPECT_FALSE(bare->IsBorderHot());
}

TEST_F(EditBorderLayoutTest, TheSpinnerFrameLightsAndGoesOutTheSameWay) {
    DPopupEditBorderLayout frame;
    CEditCtrlUI edit;
    frame.SetEdit(&edit);
    TEventUI enter;
    enter.Type = UIEVENT_MOUSEENTER;
    // Entering lights the border with no regard to where the real cursor is. Disabling the edit
    // then puts it out on a tick wherever the cursor happens to be, and a further enter is
    // ignored.
    frame.DoEvent(enter);
    EXPECT_TRUE(frame.IsBorderHot());
    edit.SetEnabled(false);
    Tick(&frame);
    EXPECT_FALSE(frame.IsBorderHot());
    frame.DoEvent(enter);
    EXPECT_FALSE(frame.IsBorderHot());
}

} // namespace
