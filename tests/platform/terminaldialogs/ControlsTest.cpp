// The control library and the parameter box: CEditCtrl, the buttons, the key buttons, the account drop-down and
// CPackager, in real windows under Wine.
#include "CDpiButton.h"
#include "CEditCtrl.h"
#include "CExButton.h"
#include "CFundListWnd.h"
#include "CPackager.h"
#include "CSelectButton.h"
#include "CTextButton.h"
#include "ControlHost.h"
#include "DialogTesting.h"
#include "ScopedPackager.h"
#include "TradeControlMsg.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using namespace DialogTesting;

namespace {

// Counts its destructions, to see a boxed record go exactly once.
struct Tracked {
    // Shared by the tests that box a Tracked; each sets it to zero at the point where its own
    // counting begins.
    static int destroyed;
    int value = 0;
    // Copies and temporaries count too, so a test has to reset or sample the counter after the
    // record has been put into its box.
    ~Tracked() { ++destroyed; }
};
int Tracked::destroyed = 0;

TEST(PackagerTest, AnswersOnlyIUnknownAndCountsReferences) {
    auto* box = new CPackager<int>(7);
    // A new box starts with a count of zero, so the caller's first AddRef brings it to one.
    EXPECT_EQ(box->AddRef(), 1u);
    // A recognisable value instead of null, to show that a refused QueryInterface leaves the
    // output pointer untouched.
    void* out = reinterpret_cast<void*>(0x1234);
    EXPECT_EQ(box->QueryInterface(IID_IDispatch, &out), E_FAIL);
    EXPECT_EQ(out, reinterpret_cast<void*>(0x1234));
    ASSERT_EQ(box->QueryInterface(IID_IUnknown, &out), S_OK);
    EXPECT_EQ(out, static_cast<IUnknown*>(box));
    // The successful QueryInterface added a reference, making two, and this gives it back.
    EXPECT_EQ(box->Release(), 1u);
    EXPECT_EQ(CPackager<int>::FromUnknown(box), box);
    // FromUnknown tells boxes apart by the type they hold: the same object is found as an int box
    // and is null when asked for as a double box.
    EXPECT_EQ(CPackager<double>::FromUnknown(box), nullptr);
    EXPECT_EQ(box->GetData(), 7);
    // Reaching zero here also shows that neither FromUnknown call took a reference. The box is
    // gone after this line and must not be used.
    EXPECT_EQ(box->Release(), 0u);
}

TEST(PackagerTest, ReceiverPairDestroysTheRecordOnce) {
    Tracked::destroyed = 0;
    Tracked record;
    record.value = 5;
    auto* box = new CPackager<Tracked>(record);
    // Sampled after the box is built, so copies destroyed on the way in are left out. The local
    // record dies only at the end of the test, after the last check.
    const int before = Tracked::destroyed;
    EXPECT_EQ(box->GetData().value, 5);
    IUnknown* receiver = box;
    // The box has no reference yet, so this pair takes the count from zero to one and back to
    // zero, and the Release destroys the box with its record.
    receiver->AddRef();
    receiver->Release();
    EXPECT_EQ(Tracked::destroyed, before + 1);
}

// The caller's holder gives its reference back when it goes, whether the receiver kept the box or not, so the box's
// record lives exactly as long as its last holder.
TEST(PackagerTest, AScopedBoxLivesUntilItsLastHolderLetsGo) {
    for (const bool kept : {false, true}) {
        SCOPED_TRACE(kept ? "the receiver keeps the box" : "the receiver only reads it");
        IUnknown* receiver = nullptr;
        {
            const ScopedPackager<Tracked> box(Tracked{});
            // The temporary passed to the constructor is already destroyed by now, so from here on
            // only the boxed record can raise the counter.
            Tracked::destroyed = 0;
            if (kept) {
                receiver = box.Get();
                // The receiver needs its own reference, because the one held by the scoped box
                // ends with the block.
                receiver->AddRef();
            }
        }
        // Without a second holder the end of the block destroys the record, giving 1. With one,
        // the counter stays at 0 until the Release below.
        EXPECT_EQ(Tracked::destroyed, kept ? 0 : 1);
        if (receiver != nullptr) {
            EXPECT_EQ(receiver->Release(), 0u);
            EXPECT_EQ(Tracked::destroyed, 1);
        }
    }
}

TEST(PackagerTest, NamesStartNullAndReplace) {
    auto* box = new CPackager<int>();
    box->AddRef();
    // A box has no name, which reads as null, until SetName is called; a later call replaces the
    // earlier name.
    EXPECT_EQ(box->GetName(), nullptr);
    EXPECT_EQ(box->SetName(L""), 1);
    ASSERT_NE(box->GetName(), nullptr);
    EXPECT_STREQ(box->GetName(), L"");
    box->SetName(L"CONTEXT_MAINFRAME_INFO");
    EXPECT_STREQ(box->GetName(), L"CONTEXT_MAINFRAME_INFO");
    box->Release();
}

// Gives each test a fresh host window under skin 1. Controls declared inside a test body are
// destroyed when the body ends, which is before TearDown takes away their parent.
class ControlsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Environment();
        SelectSkin(1);
        ASSERT_TRUE(m_host.CreateHost(420, 260));
    }
    void TearDown() override { m_host.DestroyWindow(); }

    ControlHost m_host;
};

TEST_F(ControlsTest, EditPasswordModeShowsCharactersButKeepsTheText) {
    CEditCtrl edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 300, 41), &m_host, 2012));
    edit.SetDefaultText(L"交易密码");
    edit.SetPasswordChar(L'*');
    edit.SetWindowText(L"secret1");
    // The mask affects display only: the edit reports its password character, while GetWindowText
    // still returns the typed text.
    EXPECT_EQ(edit.SendMessage(EM_GETPASSWORDCHAR), L'*');
    CString text;
    edit.GetWindowText(text);
    EXPECT_EQ(text, L"secret1");

    // Turning the flag off removes the mask from the window but the control remembers the
    // character, so turning it on again brings back the star without another SetPasswordChar.
    edit.SetPwdFlag(FALSE);
    EXPECT_EQ(edit.SendMessage(EM_GETPASSWORDCHAR), 0);
    EXPECT_FALSE(edit.GetPwdFlag());
    edit.SetPwdFlag(TRUE);
    EXPECT_EQ(edit.SendMessage(EM_GETPASSWORDCHAR), L'*');
    // A zero character ends password mode by itself, and the flag follows.
    edit.SetPasswordChar(0);
    EXPECT_FALSE(edit.GetPwdFlag());
}

// The edit shows the text font outside password mode and the password font in it, also when either was given while
// the other mode was on.
TEST_F(ControlsTest, EditShowsTheFontOfItsMode) {
    // A negative height asks for the character height instead of the cell height. The four sizes
    // give four fonts to tell apart.
    const auto font = [](int height) {
        return ::CreateFontW(-height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0, 0, 0, L"Tahoma");
    };
    HFONT text = font(14);
    HFONT laterText = font(18);
    HFONT password = font(16);
    HFONT laterPassword = font(20);
    CEditCtrl edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 300, 41), &m_host, 2012));
    // WM_GETFONT returns the handle the edit currently uses, so the test compares handles and
    // needs no painting.
    const auto shown = [&] { return reinterpret_cast<HFONT>(edit.SendMessage(WM_GETFONT)); };
    edit.SetTextFont(text);
    EXPECT_EQ(shown(), text);
    edit.SetPasswordFont(password);
    EXPECT_EQ(shown(), text);
    edit.SetPasswordChar(L'*');
    EXPECT_EQ(shown(), password);
    // Given in password mode, this font is only stored; it appears once the flag is turned off
    // below. The password font set in text mode waits in the same way.
    edit.SetTextFont(laterText);
    EXPECT_EQ(shown(), password);
    edit.SetPwdFlag(FALSE);
    EXPECT_EQ(shown(), laterText);
    edit.SetPasswordFont(laterPassword);
    EXPECT_EQ(shown(), laterText);
    edit.SetPwdFlag(TRUE);
    EXPECT_EQ(shown(), laterPassword);
    edit.SetPasswordFont(password);
    EXPECT_EQ(shown(), password);
    // The edit goes first because it still uses one of these fonts; the test created them and has
    // to delete them itself.
    edit.DestroyWindow();
    for (HFONT made : {text, laterText, password, laterPassword}) {
        ::DeleteObject(made);
    }
}

TEST_F(ControlsTest, EditDefaultTextIsPaintedNotTyped) {
    CEditCtrl edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 300, 41), &m_host, 2012));
    edit.SetDefaultText(L"资金账号");
    // The prompt never becomes part of the window text, so code that reads the edit sees it as
    // empty.
    EXPECT_EQ(edit.GetWindowTextLength(), 0);
    EXPECT_TRUE(edit.IsShowingDefaultText());
    edit.SetFocus();
    EXPECT_FALSE(edit.IsShowingDefaultText());
    // Focus is moved away again so that the next check depends on the text alone; with the focus
    // still in the edit, the prompt would be hidden anyway.
    m_host.SetFocus();
    edit.SetWindowText(L"1001");
    EXPECT_FALSE(edit.IsShowingDefaultText());
}

TEST_F(ControlsTest, EditCentresItsLineInATallControl) {
    CEditCtrl edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 300, 41), &m_host, 2012));
    CRect window;
    edit.GetWindowRect(&window);
    CRect client;
    edit.GetClientRect(&client);
    // Client coordinates start at zero, so they are converted to screen coordinates before being
    // compared with the window rectangle.
    edit.ClientToScreen(&client);
    EXPECT_LT(client.Height(), window.Height());
    const int above = client.top - window.top;
    const int below = window.bottom - client.bottom;
    EXPECT_GT(above, 0);
    // An odd remainder cannot be split evenly. The window is 31 high, so a client area of 16, for
    // example, would leave 15 pixels, 7 on one side and 8 on the other.
    EXPECT_LE(std::abs(above - below), 1);
}

TEST_F(ControlsTest, EditReportsFocusKeysClicksWheelAndChanges) {
    CEditCtrl edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 300, 41), &m_host, 817));
    // Drops whatever creation reported, so the list below starts with the first focus change.
    m_host.m_received.clear();
    edit.SetFocus();
    m_host.SetFocus();
    // Sent straight to the window, so the edit gets the key although the host has the focus; no
    // focus notification comes before it.
    edit.SendMessage(WM_KEYDOWN, VK_DOWN, 1);
    edit.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    edit.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    // The wheel delta is the signed high word of wParam. The cast keeps the bits of -120, and the
    // notification has to deliver it as -120 again, not as a large positive number.
    edit.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)), 0);
    edit.SetWindowText(L"2002");

    std::vector<UINT> codes;
    int wheel = 0;
    UINT key = 0;
    bool changed = false;
    for (const ControlHost::Received& r : m_host.m_received) {
        if (r.message == WM_NOTIFY) {
            // Notifications carry the control's identifier in wParam, which lets one parent tell
            // several edits apart.
            EXPECT_EQ(r.wParam, 817u);
            codes.push_back(r.notifyCode);
            if (r.notifyCode == EDITCTRL_NOTIFY_MOUSEWHEEL) {
                wheel = r.zDelta;
            }
            if (r.notifyCode == EDITCTRL_NOTIFY_KEYDOWN) {
                key = r.nChar;
            }
        } else if (r.message == WM_COMMAND && HIWORD(r.wParam) == EN_CHANGE && LOWORD(r.wParam) == 817) {
            changed = true;
        }
    }
    // The second SETFOCUS comes from the click: the press is reported first, then the edit takes
    // the focus. The button release adds no entry, and the text change arrives as WM_COMMAND, so
    // it is checked separately.
    const std::vector<UINT> expected = {EDITCTRL_NOTIFY_SETFOCUS, EDITCTRL_NOTIFY_KILLFOCUS,
                                        EDITCTRL_NOTIFY_KEYDOWN,  EDITCTRL_NOTIFY_LBUTTONDOWN,
                                        EDITCTRL_NOTIFY_SETFOCUS, EDITCTRL_NOTIFY_MOUSEWHEEL};
    EXPECT_EQ(codes, expected);
    EXPECT_EQ(key, static_cast<UINT>(VK_DOWN));
    EXPECT_EQ(wheel, -120);
    EXPECT_TRUE(changed);
}

TEST_F(ControlsTest, EditAsksItsOwnerAboutEnter) {
    CEditCtrl edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 300, 41), &m_host, 2012));
    // Built by hand because Enter is handled in PreTranslateMessage, before dispatch. The result
    // is the owner's answer: true means the key is used up, false lets it go on.
    MSG enter{edit.GetSafeHwnd(), WM_KEYDOWN, VK_RETURN, 1, 0, {}};
    m_host.m_bAnswerReturn = false;
    EXPECT_FALSE(edit.PreTranslateMessage(&enter));
    EXPECT_EQ(m_host.m_pReturnEdit, &edit);
    m_host.m_bAnswerReturn = true;
    EXPECT_TRUE(edit.PreTranslateMessage(&enter));
    MSG other{edit.GetSafeHwnd(), WM_KEYDOWN, VK_TAB, 1, 0, {}};
    // Cleared so that a pointer left over from the Enter checks cannot hide a call to the owner;
    // for Tab the owner must not be asked at all.
    m_host.m_pReturnEdit = nullptr;
    EXPECT_FALSE(edit.PreTranslateMessage(&other));
    EXPECT_EQ(m_host.m_pReturnEdit, nullptr);
}

TEST_F(ControlsTest, EditLimitsTypedCharactersAndCleansPastedText) {
    CEditCtrl edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 300, 41), &m_host, 30076));
    // Six characters are typed one at a time and the limit of 4 drops the last two, leaving 1234.
    edit.m_nMaxChars = 4;
    edit.SetFocus();
    for (wchar_t c : std::wstring(L"123456")) {
        edit.SendMessage(WM_CHAR, c, 1);
    }
    CString text;
    edit.GetWindowText(text);
    EXPECT_EQ(text, L"1234");

    // Zero lifts the limit; with 4 still in force, the nine characters of the pasted result would
    // not fit.
    edit.m_nMaxChars = 0;
    edit.SetWindowText(L"");
    edit.SetStandardPasteText(TRUE);
    ASSERT_TRUE(OpenClipboard(m_host.GetSafeHwnd()));
    EmptyClipboard();
    const std::wstring clip = L"  8800 1234\r\n";
    // The clipboard needs movable memory and text with its terminator: 13 characters plus one
    // here. Once SetClipboardData succeeds the system owns the block, so the test does not free
    // it.
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (clip.size() + 1) * sizeof(wchar_t));
    memcpy(GlobalLock(memory), clip.c_str(), (clip.size() + 1) * sizeof(wchar_t));
    GlobalUnlock(memory);
    SetClipboardData(CF_UNICODETEXT, memory);
    CloseClipboard();
    edit.SendMessage(WM_PASTE);
    edit.GetWindowText(text);
    // Cleaning removes the spaces at the ends and the line break but keeps the space between the
    // two groups.
    EXPECT_EQ(text, L"8800 1234");
}

TEST_F(ControlsTest, ButtonsReportClicksTheirWay) {
    CExButton ex;
    CDpiButton dpi;
    CSelectButton check;
    ASSERT_TRUE(ex.Create(L"交易登录", WS_VISIBLE, CRect(10, 10, 130, 45), &m_host, 30046));
    ASSERT_TRUE(dpi.Create(L"", WS_VISIBLE, CRect(150, 10, 164, 24), &m_host, 30104));
    ASSERT_TRUE(check.Create(L"记住账号", WS_VISIBLE, CRect(10, 60, 110, 78), &m_host, 30039));
    dpi.SetImage(L"Fund.Close", 14, 3);
    // Creation and SetImage may have caused messages of their own, and the checks below go by
    // position in the list.
    m_host.m_received.clear();

    PostClick(ex.GetSafeHwnd());
    PostClick(dpi.GetSafeHwnd());
    PostClick(check.GetSafeHwnd());
    Flush();
    // One message from the first button and two from each of the others. The image button sends
    // WM_TC_BUTTON_CLICK before its BN_CLICKED command, and that order is part of what is checked.
    ASSERT_EQ(m_host.m_received.size(), 5u);
    EXPECT_EQ(m_host.m_received[0].message, static_cast<UINT>(WM_COMMAND));
    EXPECT_EQ(m_host.m_received[0].wParam, MAKEWPARAM(30046, BN_CLICKED));
    EXPECT_EQ(m_host.m_received[1].message, WM_TC_BUTTON_CLICK);
    EXPECT_EQ(m_host.m_received[1].wParam, 30104u);
    EXPECT_EQ(m_host.m_received[2].wParam, MAKEWPARAM(30104, BN_CLICKED));
    EXPECT_EQ(m_host.m_received[3].message, WM_TC_BUTTON_CLICK);
    EXPECT_EQ(m_host.m_received[3].wParam, 30039u);
    EXPECT_TRUE(check.GetCheck());
    EXPECT_EQ(check.SendMessage(BM_GETCHECK), BST_CHECKED);

    // A press that ends outside is no click; a disabled button takes none.
    m_host.m_received.clear();
    PostMessageW(ex.GetSafeHwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    // The button is 120 wide, so x = 500 lies well outside it and the release must cancel the
    // press.
    PostMessageW(ex.GetSafeHwnd(), WM_LBUTTONUP, 0, MAKELPARAM(500, 5));
    // Windows still delivers posted messages to a disabled window, so the control itself has to
    // ignore the click.
    check.EnableWindow(FALSE);
    PostClick(check.GetSafeHwnd());
    Flush();
    EXPECT_TRUE(m_host.m_received.empty());
    // Still checked from the first click: the ignored one must not have toggled it.
    EXPECT_TRUE(check.GetCheck());
}

// The dialogs set their controls' looks before they show, when no paint is asked for; once on screen, a change is
// painted.
TEST_F(ControlsTest, LookChangesOnScreenArePainted) {
    CExButton button;
    CSelectButton check;
    CDpiButton image;
    CEditCtrl edit;
    ASSERT_TRUE(button.Create(L"交易登录", 0, CRect(10, 10, 130, 45), &m_host, 30046));
    ASSERT_TRUE(check.Create(L"记住账号", 0, CRect(10, 60, 110, 78), &m_host, 30039));
    ASSERT_TRUE(image.Create(L"", 0, CRect(150, 10, 164, 24), &m_host, 30104));
    ASSERT_TRUE(edit.Create(WS_CHILD, CRect(10, 90, 300, 121), &m_host, 2012));
    // Each entry pairs a control with one change to its look, kept as a function because the loop
    // applies it twice, once hidden and once shown.
    const std::vector<std::pair<CWnd*, std::function<void()>>> changes = {
        {&button, [&] { button.SetTextColors(RGB(1, 2, 3), RGB(4, 5, 6), RGB(7, 8, 9), TC_NO_COLOR); }},
        {&check, [&] { check.SetCheck(TRUE); }},
        {&image, [&] { image.SetImage(L"Fund.Close", 14, 3); }},
        {&edit, [&] { edit.SetDefaultText(L"交易密码"); }},
    };
    for (const auto& [control, change] : changes) {
        SCOPED_TRACE(::testing::Message() << "control " << control->GetDlgCtrlID());
        RECT update{};
        // The first call happens while the control is hidden. Showing and flushing then have to
        // leave no pending paint, or the last check could pass for the wrong reason.
        change();
        control->ShowWindow(SW_SHOW);
        Flush();
        ASSERT_FALSE(::GetUpdateRect(control->GetSafeHwnd(), &update, FALSE));
        // The same values are set again, so the setter has to request a repaint even when nothing
        // differs from before.
        change();
        EXPECT_TRUE(::GetUpdateRect(control->GetSafeHwnd(), &update, FALSE));
    }
}

TEST_F(ControlsTest, ControlsPaintBothSkins) {
    for (int skin : {1, 2}) {
        SCOPED_TRACE(::testing::Message() << "skin " << skin);
        SelectSkin(skin);
        // A separate host created after the skin is selected; the fixture's own host was made
        // under skin 1.
        ControlHost host;
        ASSERT_TRUE(host.CreateHost(420, 200));
        CEditCtrl password;
        CEditCtrl account;
        CExButton login;
        CExButton link;
        CDpiButton close;
        CDpiButton arrow;
        CSelectButton remember;
        CSelectButton hide;
        password.Create(WS_CHILD | WS_VISIBLE, CRect(20, 10, 300, 41), &host, 2012);
        password.SetDefaultText(L"交易密码");
        // The two edits cover both looks: this one shows masked text, while the account edit stays
        // empty and shows its prompt.
        password.SetPasswordChar(L'*');
        password.SetWindowText(L"abc123");
        account.Create(WS_CHILD | WS_VISIBLE, CRect(20, 50, 300, 81), &host, 817);
        account.SetDefaultText(L"资金账号");
        login.Create(L"交易登录", WS_VISIBLE, CRect(20, 100, 200, 135), &host, 30046);
        login.SetBkColors(RGB(253, 107, 58), RGB(255, 141, 95), RGB(205, 85, 44), RGB(253, 107, 58));
        login.SetTextColors(RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255));
        link.Create(L"忘记账号？", WS_VISIBLE, CRect(220, 100, 300, 118), &host, 3527);
        link.SetBkColors(RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), TC_NO_COLOR);
        link.SetTextColors(RGB(51, 147, 228), RGB(0, 180, 231), RGB(0, 90, 166), TC_NO_COLOR);
        close.Create(L"", WS_VISIBLE, CRect(390, 8, 404, 22), &host, 30104);
        close.SetImage(L"Fund.Close", 14, 3);
        arrow.Create(L"", WS_VISIBLE, CRect(310, 57, 326, 73), &host, 818);
        arrow.SetImage(L"Common.ArrowDown", 16, 3);
        remember.Create(L"记住账号", WS_VISIBLE, CRect(20, 150, 110, 168), &host, 30039);
        remember.SetCheck(TRUE);
        hide.Create(L"隐藏账号", WS_VISIBLE, CRect(120, 150, 210, 168), &host, 30038);
        // Paints the host and its children at once, so the capture does not depend on paint
        // messages still waiting.
        host.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        Flush();
        // The skin name is part of the picture's name, which keeps the two passes apart.
        EXPECT_TRUE(Capture(host.GetSafeHwnd(), std::wstring(L"controls_") + SkinName(skin)));
        host.DestroyWindow();
    }
    // Puts back the skin that SetUp selected.
    SelectSkin(1);
}

// Keeps codes and texts in step: the entries at one index belong to the same call.
class RecordingOwner : public ITextBtnInterface {
public:
    void OnTextBtnMsg(int nCode, CString strText) override {
        codes.push_back(nCode);
        texts.push_back(strText);
    }
    std::vector<int> codes;
    std::vector<CString> texts;
};

TEST(TextButtonTest, TellsItsOwnerOfHoverAndPress) {
    RecordingOwner owner;
    CTextButton key;
    // This button is no window of its own, so the test needs no host and passes mouse points in
    // directly. Its area spans 3 to 28 across and 25 to 45 down.
    key.Create(L"&&", &owner, 0, 0, 0, RGB(127, 178, 240), RGB(228, 239, 247), nullptr, 37, CRect(3, 25, 28, 45));
    // x = 40 is right of the area, so the press is refused and the owner hears nothing.
    EXPECT_FALSE(key.OnLButtonDown(CPoint(40, 30)));
    EXPECT_TRUE(owner.codes.empty());
    // Returns true when the pointer enters or leaves, false while it stays inside: the step from x
    // = 10 to 11 changes nothing.
    EXPECT_TRUE(key.OnMouseMove(CPoint(10, 30)));
    EXPECT_FALSE(key.OnMouseMove(CPoint(11, 30)));
    EXPECT_TRUE(key.OnLButtonDown(CPoint(10, 30)));
    EXPECT_TRUE(key.OnLButtonUp(CPoint(10, 30)));
    EXPECT_TRUE(key.OnMouseMove(CPoint(100, 30)));
    // The pointer has already left and the button is released, so there is no state to clear.
    EXPECT_FALSE(key.Reset());
    // Only entering and pressing reach the owner; release and leaving do not. The extra
    // parentheses stop the macro from splitting the braces at the comma.
    ASSERT_EQ(owner.codes, (std::vector<int>{TEXTBTN_HOVER, TEXTBTN_CLICK}));
    EXPECT_EQ(owner.texts[1], L"&&");
}

// Adds an account edit and its drop-down list, filled with four accounts in rows 37 high. The list
// is created hidden from the tests' point of view until Drop places and shows it.
class FundListTest : public ControlsTest {
protected:
    void SetUp() override {
        // The base comes first because both the edit and the list are created on its host.
        ControlsTest::SetUp();
        ASSERT_TRUE(m_edit.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 323, 46), &m_host, 817));
        m_list = std::make_unique<CFundListWnd>(&m_host, nullptr, TRUE);
        m_list->SetItemHeight(37);
        m_list->SetLeftOffset(35);
        ASSERT_TRUE(m_list->Create(9, &m_host));
        m_list->SetEditPtr(&m_edit);
        for (const wchar_t* account : {L"10012345", L"20026789", L"300", L"40048888"}) {
            m_list->AddString(account);
        }
        m_list->ResetBar(TRUE);
    }
    void TearDown() override {
        // The list goes before the host, which was passed to it as its parent.
        m_list->DestroyWindow();
        ControlsTest::TearDown();
    }
    void Drop() {
        CRect box;
        m_edit.GetWindowRect(&box);
        // Opens directly under the edit at the same width. The height is 3 * 37 + 1 = 112, room
        // for three rows, so the fourth account does not fit. The list is shown without being
        // activated.
        m_list->SetWindowPos(&CWnd::wndTopMost, box.left, box.bottom, box.Width(), 3 * 37 + 1,
                             SWP_NOACTIVATE | SWP_SHOWWINDOW);
        Flush();
    }

    CEditCtrl m_edit;
    std::unique_ptr<CFundListWnd> m_list;
};

TEST_F(FundListTest, ClickingARowSelectsItAndCloses) {
    Drop();
    m_host.m_received.clear();
    // y = 37 + 18 = 55 is the middle of the second row, so index 1 and account 20026789 are
    // expected.
    PostClick(m_list->GetSafeHwnd(), POINT{60, 37 + 18});
    Flush();
    ASSERT_EQ(m_host.m_selected.size(), 1u);
    EXPECT_EQ(m_host.m_selected[0], L"20026789");
    EXPECT_EQ(m_list->GetCursel(), 1);
    EXPECT_EQ(m_host.Count(WM_FUNDLIST_CLOSED), 1u);
    EXPECT_FALSE(m_list->IsWindowVisible());
    EXPECT_TRUE(m_list->IsHiding());
    // Closing a list that is not shown says nothing.
    m_list->CloseDialog();
    Flush();
    EXPECT_EQ(m_host.Count(WM_FUNDLIST_CLOSED), 1u);
}

TEST_F(FundListTest, MaskedEntriesKeepTheirRealTexts) {
    m_list->ShowPassword(TRUE);
    // One star per character: eight for 10012345 and three for 300.
    EXPECT_EQ(m_list->GetDisplayText(0), L"********");
    EXPECT_EQ(m_list->GetDisplayText(2), L"***");
    Drop();
    m_edit.SetWindowText(L"20026789");
    m_list->RedrawWindow();
    EXPECT_TRUE(Capture(m_list->GetSafeHwnd(), L"fundlist_masked"));
    PostClick(m_list->GetSafeHwnd(), POINT{60, 18});
    Flush();
    ASSERT_EQ(m_host.m_selected.size(), 1u);
    // While masking is on, the selection message carries the stars, not the account. A receiver
    // that needs the real text has to read it from GetCurrentTexts by index.
    EXPECT_EQ(m_host.m_selected[0], L"********");
    EXPECT_EQ(m_list->GetCurrentTexts()[0], L"10012345");
}

TEST_F(FundListTest, TheDeleteMarkRemovesTheEntry) {
    Drop();
    CRect client;
    m_list->GetClientRect(&client);
    m_host.m_received.clear();
    // Aims 16 pixels in from the right edge of the second row, where the delete mark takes the
    // click instead of the row.
    const POINT mark{client.right - 16, 37 + 18};
    // Moves the pointer onto the mark before the picture is taken, so the capture shows the row
    // under the mouse.
    PostMessageW(m_list->GetSafeHwnd(), WM_MOUSEMOVE, 0, MAKELPARAM(mark.x, mark.y));
    Flush();
    EXPECT_TRUE(Capture(m_list->GetSafeHwnd(), L"fundlist_delete_mark"));
    PostClick(m_list->GetSafeHwnd(), mark);
    Flush();
    ASSERT_EQ(m_host.Count(WM_FUNDLIST_DELETE), 1u);
    for (const ControlHost::Received& r : m_host.m_received) {
        if (r.message == WM_FUNDLIST_DELETE) {
            // lParam is the index the entry had before it was removed.
            EXPECT_EQ(r.lParam, 1);
        }
    }
    const std::vector<CString> left = m_list->GetCurrentTexts();
    ASSERT_EQ(left.size(), 3u);
    // With the second account gone, 300 moves up from index 2 to 1. Indexes remembered from before
    // a deletion are therefore out of date.
    EXPECT_EQ(left[1], L"300");
    // Deleting is not choosing: no selection is reported and the list stays open for further
    // clicks.
    EXPECT_TRUE(m_host.m_selected.empty());
    EXPECT_TRUE(m_list->IsWindowVisible());
}

TEST_F(FundListTest, ArrowKeysAndEnterChoose) {
    Drop();
    // Four steps down reach the last row, index 3, past the three that fit on screen. One step up
    // gives index 2, so Enter reports 300.
    m_list->SendMessage(WM_KEYDOWN, VK_DOWN, 1);
    m_list->SendMessage(WM_KEYDOWN, VK_DOWN, 1);
    m_list->SendMessage(WM_KEYDOWN, VK_DOWN, 1);
    m_list->SendMessage(WM_KEYDOWN, VK_DOWN, 1);
    m_list->SendMessage(WM_KEYDOWN, VK_UP, 1);
    m_list->SendMessage(WM_KEYDOWN, VK_RETURN, 1);
    Flush();
    ASSERT_EQ(m_host.m_selected.size(), 1u);
    EXPECT_EQ(m_host.m_selected[0], L"300");
    // Shown again so that Escape has an open list to close. The key is sent, not posted, so the
    // result can be checked without a flush.
    Drop();
    m_list->SendMessage(WM_KEYDOWN, VK_ESCAPE, 1);
    EXPECT_FALSE(m_list->IsWindowVisible());
}

} // namespace
