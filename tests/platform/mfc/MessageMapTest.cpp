// Message maps route each message to the handler with MFC's signature, base maps are searched after derived ones,
// windows are subclassed from their first message, and PreTranslateMessage runs from a window up its chain.
#include "MfcTestResource.h"
#include "MfcTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr UINT WM_TEST_CUSTOM = WM_APP + 1;
constexpr UINT IDC_TEST_BUTTON = 2001;
constexpr UINT IDC_TEST_EDIT = 2002;
constexpr UINT ID_TEST_COMMAND = 2003;
constexpr UINT IDC_TEST_NOTIFIER = 2004;

// Arguments the format does not use are ignored, so one helper serves messages with one, two or
// three values. The values are int: callers cast wider ones, such as a timer's UINT_PTR,
// themselves.
std::wstring Format(const wchar_t* format, int a = 0, int b = 0, int c = 0) {
    wchar_t buffer[128];
    swprintf(buffer, 128, format, a, b, c);
    return buffer;
}

// Handlers write their unpacked arguments into the log as text, so a test sends a message and
// compares strings. The log grows until a test clears it, which is why most steps begin with a
// clear.
class CRecordingWnd : public CWnd {
public:
    std::vector<std::wstring> log;
    // Copied from m_hWnd inside OnCreate, to show that the object already knew its window at that
    // moment.
    HWND hWndSeenInCreate = nullptr;
    int postNcDestroyCount = 0;
    // Must be set before the window is created, since OnCreate reads it during CreateEx.
    bool failCreate = false;
    // A member, because OnCtlColor returns its handle and the brush has to outlive that call for
    // the control to paint with it.
    CBrush editBrush{RGB(1, 2, 3)};

    // An empty log gives an empty string, so a handler that never ran shows up as a failed
    // comparison and not as a bad access.
    std::wstring Last() const { return log.empty() ? L"" : log.back(); }
    bool Has(const std::wstring& entry) const { return std::find(log.begin(), log.end(), entry) != log.end(); }

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct) {
        hWndSeenInCreate = m_hWnd;
        log.push_back(L"OnCreate");
        if (failCreate) {
            // Answering WM_CREATE with -1 makes Windows destroy the new window and the creation
            // call return null.
            return -1;
        }
        return CWnd::OnCreate(lpCreateStruct);
    }
    afx_msg void OnSize(UINT nType, int cx, int cy) { log.push_back(Format(L"OnSize(%d,%d,%d)", nType, cx, cy)); }
    afx_msg void OnTimer(UINT_PTR nIDEvent) { log.push_back(Format(L"OnTimer(%d)", static_cast<int>(nIDEvent))); }
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point) {
        log.push_back(Format(L"OnLButtonDown(%d,%d,%d)", nFlags, point.x, point.y));
    }
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
        log.push_back(Format(L"OnKeyDown(%d,%d,%d)", nChar, nRepCnt, nFlags));
    }
    afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt) {
        log.push_back(Format(L"OnMouseWheel(%d,%d,%d)", nFlags, zDelta, pt.x));
        return TRUE;
    }
    afx_msg LRESULT OnNcHitTest(CPoint point) {
        log.push_back(Format(L"OnNcHitTest(%d,%d)", point.x, point.y));
        // A plain popup has no caption, so this answer cannot have come from the default
        // procedure.
        return HTCAPTION;
    }
    afx_msg void OnGetMinMaxInfo(MINMAXINFO* lpMMI) {
        log.push_back(L"OnGetMinMaxInfo");
        lpMMI->ptMinTrackSize = CPoint(541, 305);
    }
    afx_msg BOOL OnEraseBkgnd(CDC* pDC) {
        // The table test sends WM_ERASEBKGND with no DC, and the log tells that case apart from a
        // real erase.
        log.push_back(pDC != nullptr ? L"OnEraseBkgnd" : L"OnEraseBkgnd(null)");
        return TRUE;
    }
    afx_msg void OnShowWindow(BOOL bShow, UINT nStatus) {
        log.push_back(Format(L"OnShowWindow(%d,%d)", bShow, static_cast<int>(nStatus)));
        CWnd::OnShowWindow(bShow, nStatus);
    }
    // Two results go back to the control: the text colour set in its DC, and the brush for its
    // background.
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
        log.push_back(Format(L"OnCtlColor(%d,%d)", static_cast<int>(nCtlColor), pWnd->GetDlgCtrlID()));
        pDC->SetTextColor(RGB(200, 0, 0));
        return editBrush;
    }
    afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) {
        // The first value is 1 when the window named by the message was resolved to this very
        // object.
        log.push_back(Format(L"OnSetCursor(%d,%d,%d)", pWnd == this, nHitTest, message));
        return TRUE;
    }
    afx_msg LRESULT OnCustom(WPARAM wParam, LPARAM lParam) {
        log.push_back(Format(L"OnCustom(%d,%d)", static_cast<int>(wParam), static_cast<int>(lParam)));
        // Doubling makes the return value checkable: 21 sent in lParam must come back from
        // SendMessage as 42.
        return lParam * 2;
    }
    afx_msg void OnButtonClicked() { log.push_back(L"OnButtonClicked"); }
    afx_msg void OnEditChange() { log.push_back(L"OnEditChange"); }
    afx_msg void OnTestCommand() { log.push_back(L"OnTestCommand"); }
    // What is written to pResult becomes the return value of the WM_NOTIFY message.
    afx_msg void OnNotifier(NMHDR* pHeader, LRESULT* pResult) {
        log.push_back(Format(L"OnNotifier(%d)", static_cast<int>(pHeader->idFrom)));
        *pResult = 55;
    }
    afx_msg void OnDestroy() {
        log.push_back(L"OnDestroy");
        CWnd::OnDestroy();
    }
    // The last call an object gets for its window. These objects live on the stack, so nothing is
    // deleted here; the count shows that cleanup ran exactly once.
    void PostNcDestroy() override { ++postNcDestroyCount; }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CRecordingWnd, CWnd)
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_TIMER()
ON_WM_LBUTTONDOWN()
ON_WM_KEYDOWN()
ON_WM_MOUSEWHEEL()
ON_WM_NCHITTEST()
ON_WM_GETMINMAXINFO()
ON_WM_ERASEBKGND()
ON_WM_SHOWWINDOW()
ON_WM_CTLCOLOR()
ON_WM_SETCURSOR()
ON_WM_DESTROY()
ON_MESSAGE(WM_TEST_CUSTOM, &CRecordingWnd::OnCustom)
ON_BN_CLICKED(IDC_TEST_BUTTON, &CRecordingWnd::OnButtonClicked)
ON_EN_CHANGE(IDC_TEST_EDIT, &CRecordingWnd::OnEditChange)
ON_COMMAND(ID_TEST_COMMAND, &CRecordingWnd::OnTestCommand)
ON_NOTIFY(NM_CLICK, IDC_TEST_NOTIFIER, &CRecordingWnd::OnNotifier)
END_MESSAGE_MAP()

// Its own timer handler comes first; the rest of the map is the base's.
class CDerivedWnd : public CRecordingWnd {
protected:
    // Handlers are not virtual: this one is found because the derived map is searched first. The
    // base handler runs only through the explicit call below, which gives two log lines per timer
    // message, the derived one first.
    afx_msg void OnTimer(UINT_PTR nIDEvent) {
        log.push_back(Format(L"Derived::OnTimer(%d)", static_cast<int>(nIDEvent)));
        CRecordingWnd::OnTimer(nIDEvent);
    }

    DECLARE_MESSAGE_MAP()
};

// Naming CRecordingWnd as the base links the two maps. A message without an entry here, such as
// WM_SIZE, goes on to the base map.
BEGIN_MESSAGE_MAP(CDerivedWnd, CRecordingWnd)
ON_WM_TIMER()
END_MESSAGE_MAP()

BOOL CreatePopup(CWnd& wnd, const wchar_t* title = L"消息映射") {
    return wnd.CreateEx(0, nullptr, title, WS_POPUP, CRect(30, 30, 330, 230), nullptr, 0);
}

TEST(MessageMap, WindowIsSubclassedFromItsFirstMessage) {
    CRecordingWnd wnd;
    ASSERT_TRUE(CreatePopup(wnd));
    EXPECT_EQ(wnd.hWndSeenInCreate, wnd.m_hWnd);
    EXPECT_EQ(wnd.log.front(), L"OnCreate");
    EXPECT_EQ(CWnd::FromHandlePermanent(wnd.m_hWnd), &wnd);
    EXPECT_EQ(CWnd::FromHandle(wnd.m_hWnd), &wnd);
    // DestroyWindow clears m_hWnd, so the handle is copied first to ask Windows about it
    // afterwards.
    HWND hWnd = wnd.m_hWnd;
    EXPECT_TRUE(wnd.DestroyWindow());
    EXPECT_EQ(wnd.m_hWnd, nullptr);
    EXPECT_EQ(wnd.Last(), L"OnDestroy");
    EXPECT_EQ(wnd.postNcDestroyCount, 1);
    EXPECT_FALSE(IsWindow(hWnd));
}

TEST(MessageMap, FailedCreateCleansUpOnce) {
    CRecordingWnd wnd;
    wnd.failCreate = true;
    EXPECT_FALSE(CreatePopup(wnd));
    EXPECT_EQ(wnd.m_hWnd, nullptr);
    // The window is destroyed inside the failing creation call. Its cleanup must not be repeated
    // when CreateEx then reports the failure.
    EXPECT_EQ(wnd.postNcDestroyCount, 1);

    CRecordingWnd noClass;
    // Here no window ever exists and no message arrives, yet the object must still get its one
    // PostNcDestroy.
    EXPECT_FALSE(noClass.CreateEx(0, L"NoSuchWindowClass", L"", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
    EXPECT_EQ(noClass.postNcDestroyCount, 1);
}

// One message to send, with the log line and the return value it must produce.
struct MessageCase {
    const char* name;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    std::wstring expectedLog;
    LRESULT expectedResult;
};

TEST(MessageMap, EachHandlerGetsItsMessageUnpacked) {
    // The packed values show the unpacking. For the negative x, -5 is the low word 0xFFFB and must
    // be sign-extended, not read as 65531. The wheel has the keys in the low word (MK_CONTROL is
    // 8) and the signed distance -120 in the high one. The two command rows differ in the high
    // word, 0 for a menu and 1 for an accelerator, and both must reach the same handler.
    const MessageCase cases[] = {
        {"timer", WM_TIMER, 7, 0, L"OnTimer(7)", 0},
        {"size", WM_SIZE, SIZE_MAXIMIZED, MAKELPARAM(120, 80), L"OnSize(2,120,80)", 0},
        {"custom ON_MESSAGE", WM_TEST_CUSTOM, 3, 21, L"OnCustom(3,21)", 42},
        {"button down, negative x", WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(static_cast<WORD>(-5), 9),
         L"OnLButtonDown(1,-5,9)", 0},
        {"key down", WM_KEYDOWN, 'A', MAKELPARAM(1, 30), L"OnKeyDown(65,1,30)", 0},
        {"wheel", WM_MOUSEWHEEL, MAKEWPARAM(MK_CONTROL, static_cast<WORD>(-120)), MAKELPARAM(40, 50),
         L"OnMouseWheel(8,-120,40)", TRUE},
        {"hit test", WM_NCHITTEST, 0, MAKELPARAM(100, 60), L"OnNcHitTest(100,60)", HTCAPTION},
        {"erase", WM_ERASEBKGND, 0, 0, L"OnEraseBkgnd(null)", TRUE},
        {"show", WM_SHOWWINDOW, FALSE, SW_PARENTCLOSING, L"OnShowWindow(0,1)", 0},
        {"menu command", WM_COMMAND, MAKEWPARAM(ID_TEST_COMMAND, 0), 0, L"OnTestCommand", 0},
        {"accelerator command", WM_COMMAND, MAKEWPARAM(ID_TEST_COMMAND, 1), 0, L"OnTestCommand", 0},
    };
    CRecordingWnd wnd;
    ASSERT_TRUE(CreatePopup(wnd));
    for (const MessageCase& c : cases) {
        SCOPED_TRACE(c.name);
        wnd.log.clear();
        // SendMessage returns after the handler has run, so the log can be read at once without
        // pumping messages.
        EXPECT_EQ(wnd.SendMessage(c.message, c.wParam, c.lParam), c.expectedResult) << c.name;
        EXPECT_EQ(wnd.Last(), c.expectedLog) << c.name;
    }
    // The cursor message names the window it is for; the object found is the window's own.
    wnd.log.clear();
    // The low word of lParam is the hit test code and the high word the mouse message that caused
    // the request.
    wnd.SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(wnd.m_hWnd), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    EXPECT_EQ(wnd.Last(), Format(L"OnSetCursor(1,%d,%d)", HTCLIENT, WM_MOUSEMOVE));

    MINMAXINFO info{};
    // The handler writes through the pointer into info, so its change is visible here after the
    // call.
    wnd.SendMessage(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    EXPECT_EQ(info.ptMinTrackSize.x, 541);
    EXPECT_EQ(info.ptMinTrackSize.y, 305);

    // Not in the map: the default window procedure runs.
    wnd.log.clear();
    wnd.SetWindowText(L"新标题");
    CString title;
    wnd.GetWindowText(title);
    EXPECT_EQ(title, L"新标题");
    EXPECT_TRUE(wnd.log.empty());
}

TEST(MessageMap, DerivedMapComesFirstAndBaseMapStillAnswers) {
    CDerivedWnd wnd;
    ASSERT_TRUE(CreatePopup(wnd));
    wnd.log.clear();
    wnd.SendMessage(WM_TIMER, 9);
    // The whole log is compared, so both the order and the absence of a third entry are checked.
    EXPECT_EQ(wnd.log, (std::vector<std::wstring>{L"Derived::OnTimer(9)", L"OnTimer(9)"}));
    wnd.SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(10, 20));
    EXPECT_EQ(wnd.Last(), L"OnSize(0,10,20)");

    // A real timer reaches the same handler.
    wnd.log.clear();
    // Timer messages are delivered by a message loop, so nothing is logged until PumpUntil runs
    // one.
    wnd.SetTimer(31, 10);
    EXPECT_TRUE(PumpUntil([&] { return !wnd.log.empty(); }));
    wnd.KillTimer(31);
    // The timer may have fired more than once before the pump stopped, so just the first entry is
    // checked.
    EXPECT_EQ(wnd.log.front(), L"Derived::OnTimer(31)");
}

TEST(MessageMap, ControlNotificationsReachTheParent) {
    CRecordingWnd parent;
    ASSERT_TRUE(CreatePopup(parent));
    CButton button;
    ASSERT_TRUE(
        button.Create(L"确定", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(10, 10, 90, 40), &parent, IDC_TEST_BUTTON));
    CEdit edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(10, 50, 190, 75), &parent, IDC_TEST_EDIT));

    parent.log.clear();
    // BM_CLICK acts out a press and release, and the button tells its parent through WM_COMMAND
    // before the call returns.
    button.SendMessage(BM_CLICK);
    EXPECT_EQ(parent.Last(), L"OnButtonClicked");

    parent.log.clear();
    // Setting the text of a single-line edit sends EN_CHANGE to the parent, just as typing does.
    edit.SetWindowText(L"8888");
    EXPECT_EQ(parent.Last(), L"OnEditChange");

    // The header is built by hand: no control has this id. The map entry is matched by
    // notification code and id, so the edit's handle serves as the sender.
    NMHDR header{edit.m_hWnd, IDC_TEST_NOTIFIER, static_cast<UINT>(NM_CLICK)};
    EXPECT_EQ(parent.SendMessage(WM_NOTIFY, IDC_TEST_NOTIFIER, reinterpret_cast<LPARAM>(&header)), 55);
    EXPECT_EQ(parent.Last(), Format(L"OnNotifier(%d)", IDC_TEST_NOTIFIER));
    // A notification nobody maps is left to the default procedure.
    header.code = static_cast<UINT>(NM_DBLCLK);
    EXPECT_EQ(parent.SendMessage(WM_NOTIFY, IDC_TEST_NOTIFIER, reinterpret_cast<LPARAM>(&header)), 0);

    // WM_CTLCOLOR* of every kind goes to OnCtlColor with its CTLCOLOR_ code; the brush comes back to the control.
    CClientDC dc(&edit);
    parent.log.clear();
    const LRESULT brush = parent.SendMessage(WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(dc.GetSafeHdc()),
                                             reinterpret_cast<LPARAM>(edit.m_hWnd));
    EXPECT_EQ(reinterpret_cast<HBRUSH>(brush), static_cast<HBRUSH>(parent.editBrush));
    EXPECT_EQ(parent.Last(), Format(L"OnCtlColor(%d,%d)", CTLCOLOR_EDIT, IDC_TEST_EDIT));
    EXPECT_EQ(dc.GetTextColor(), RGB(200, 0, 0));
    // The same edit is sent with the message for statics. The logged code changes while the
    // control id stays, so the code comes from the message and not from the kind of control.
    parent.SendMessage(WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc.GetSafeHdc()),
                       reinterpret_cast<LPARAM>(edit.m_hWnd));
    EXPECT_EQ(parent.Last(), Format(L"OnCtlColor(%d,%d)", CTLCOLOR_STATIC, IDC_TEST_EDIT));

    // Child objects are found from their handles; their windows go with the parent.
    EXPECT_EQ(parent.GetDlgItem(IDC_TEST_BUTTON), &button);
    // Child windows die with their parent. Their objects live on the stack and outlast them, so
    // both must have dropped their handles.
    parent.DestroyWindow();
    EXPECT_EQ(button.m_hWnd, nullptr);
    EXPECT_EQ(edit.m_hWnd, nullptr);
}

// Swallows the letter x; everything else is typed.
class CNoXEdit : public CEdit {
protected:
    afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) {
        // Leaving out the base call is what swallows the character, as the edit's own procedure
        // never sees it. The comparison is exact, so a capital X is still typed.
        if (nChar != 'x') {
            CEdit::OnChar(nChar, nRepCnt, nFlags);
        }
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CNoXEdit, CEdit)
ON_WM_CHAR()
END_MESSAGE_MAP()

// Handles its own change notification and chooses its own colours, as the terminal's code edits do.
class CSelfColouredEdit : public CEdit {
public:
    int changes = 0;
    CBrush background{RGB(9, 8, 7)};
    // Switches CtlColor to returning null, which means the control does not choose and the default
    // answer is used.
    bool leaveColours = false;

protected:
    afx_msg void OnChange() { ++changes; }
    // The control's side of a colour request that its parent reflects. No window is passed, since
    // the control is asked about itself; a brush that is not null ends the search.
    afx_msg HBRUSH CtlColor(CDC* pDC, UINT) {
        if (leaveColours) {
            return nullptr;
        }
        pDC->SetTextColor(RGB(0, 0, 200));
        return background;
    }
    DECLARE_MESSAGE_MAP()
};

// The reflecting entries catch what the edit sends to its parent: the change notification and the
// colour request both come back to the control's own object.
BEGIN_MESSAGE_MAP(CSelfColouredEdit, CEdit)
ON_CONTROL_REFLECT(EN_CHANGE, &CSelfColouredEdit::OnChange)
ON_WM_CTLCOLOR_REFLECT()
END_MESSAGE_MAP()

// Paints the control's background itself, then lets the control choose the rest, as a dialog does.
class CPaintingParent : public CWnd {
public:
    int requests = 0;

protected:
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
        ++requests;
        // Set before the base is asked. The control's handler sets the text colour alone, so this
        // background colour is still in the DC when the request ends.
        pDC->SetBkColor(RGB(1, 1, 1));
        // The base call is what passes the request on to the control. Returning a brush without it
        // would leave the control unasked.
        return CWnd::OnCtlColor(pDC, pWnd, nCtlColor);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CPaintingParent, CWnd)
ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

TEST(MessageMap, ParentsReflectNotificationsToControlsThatHandleThem) {
    CRecordingWnd parent;
    ASSERT_TRUE(CreatePopup(parent));
    CSelfColouredEdit edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE, CRect(10, 50, 190, 75), &parent, IDC_TEST_EDIT));
    parent.log.clear();
    edit.SetWindowText(L"8888");
    EXPECT_EQ(edit.changes, 1);
    // The whole log is searched, not just its last entry, because the notification must not have
    // reached the parent at any point.
    EXPECT_FALSE(parent.Has(L"OnEditChange")) << "the control took its own notification";

    // The parent's colour handler asks the base, which lets the control answer.
    CPaintingParent painting;
    ASSERT_TRUE(CreatePopup(painting, L"颜色"));
    CSelfColouredEdit coloured;
    ASSERT_TRUE(coloured.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 20), &painting, 7));
    CClientDC dc(&coloured);
    // Sends the request as an edit would before painting, and gives back the brush. All calls
    // share one DC, so the colours set by a call can be read from it afterwards.
    const auto ask = [&](CWnd& window, CWnd& control) {
        return reinterpret_cast<HBRUSH>(window.SendMessage(WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(dc.GetSafeHdc()),
                                                           reinterpret_cast<LPARAM>(control.m_hWnd)));
    };
    EXPECT_EQ(ask(painting, coloured), static_cast<HBRUSH>(coloured.background));
    EXPECT_EQ(painting.requests, 1);
    EXPECT_EQ(dc.GetBkColor(), RGB(1, 1, 1));
    EXPECT_EQ(dc.GetTextColor(), RGB(0, 0, 200));
    coloured.leaveColours = true;
    // The control now returns null and some other brush must come back, whichever it is.
    EXPECT_NE(ask(painting, coloured), static_cast<HBRUSH>(coloured.background)) << "left to the default";

    // A parent without a colour handler of its own reflects the request too.
    CWnd bare;
    ASSERT_TRUE(CreatePopup(bare, L"无颜色"));
    CSelfColouredEdit child;
    ASSERT_TRUE(child.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 20), &bare, 7));
    EXPECT_EQ(ask(bare, child), static_cast<HBRUSH>(child.background));
}

TEST(MessageMap, ExistingWindowsJoinBySubclassOrAttach) {
    HWND hWndEdit = CreateWindowExW(0, L"EDIT", L"", WS_POPUP, 0, 0, 100, 20, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(hWndEdit, nullptr);
    // No object owns this window yet. FromHandle therefore makes a temporary one, while the
    // permanent lookup finds nothing.
    CWnd* temporary = CWnd::FromHandle(hWndEdit);
    EXPECT_EQ(CWnd::FromHandlePermanent(hWndEdit), nullptr);
    EXPECT_EQ(temporary->m_hWnd, hWndEdit);

    CNoXEdit edit;
    ASSERT_TRUE(edit.SubclassWindow(hWndEdit));
    // Once an object is registered for the handle, FromHandle returns it in place of a temporary
    // one.
    EXPECT_EQ(CWnd::FromHandle(hWndEdit), &edit);
    // Of a, x, b, x the handler lets a and b through, leaving "ab".
    for (wchar_t ch : std::wstring(L"axbx")) {
        edit.SendMessage(WM_CHAR, ch, 1);
    }
    CString text;
    edit.GetWindowText(text);
    EXPECT_EQ(text, L"ab");

    EXPECT_EQ(edit.UnsubclassWindow(), hWndEdit);
    EXPECT_EQ(CWnd::FromHandlePermanent(hWndEdit), nullptr);
    // With the object detached, the same x goes straight to the edit's own procedure and is added:
    // "ab" becomes "abx".
    SendMessageW(hWndEdit, WM_CHAR, 'x', 1);
    GetWindowTextW(hWndEdit, text.GetBuffer(16), 16);
    // The API wrote into the raw buffer, so the string has to take its length from the text again
    // before it is compared.
    text.ReleaseBuffer();
    EXPECT_EQ(text, L"abx");

    // Attach only registers the object: messages still go straight to the control, and the object destroys it.
    CWnd attached;
    ASSERT_TRUE(attached.Attach(hWndEdit));
    EXPECT_EQ(CWnd::FromHandlePermanent(hWndEdit), &attached);
    EXPECT_TRUE(attached.DestroyWindow());
    // This object gets no message about the window's end, yet its handle must be cleared all the
    // same.
    EXPECT_EQ(attached.m_hWnd, nullptr);
    EXPECT_FALSE(IsWindow(hWndEdit));

    // A window destroyed behind its object's back is found no more once the object has gone.
    HWND hWndGone = CreateWindowExW(0, L"EDIT", L"", WS_POPUP, 0, 0, 100, 20, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(hWndGone, nullptr);
    {
        CNoXEdit held;
        ASSERT_TRUE(held.SubclassWindow(hWndGone));
        // Subclassed again by code that passes nothing on: the object never hears of the window's end.
        SetWindowLongPtrW(hWndGone, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&DefWindowProcW));
        ::DestroyWindow(hWndGone);
    }
    // Windows may give a dead handle's value to a new window. An entry left in the map would then
    // lead to an object that no longer exists.
    EXPECT_EQ(CWnd::FromHandlePermanent(hWndGone), nullptr);
}

TEST(MessageMap, WindowOperationsActOnTheWindow) {
    CRecordingWnd wnd;
    ASSERT_TRUE(CreatePopup(wnd));
    EXPECT_TRUE(wnd.ModifyStyleEx(0, WS_EX_TOOLWINDOW, SWP_FRAMECHANGED));
    EXPECT_TRUE(wnd.GetExStyle() & WS_EX_TOOLWINDOW);
    // The result tells whether the style changed. The bit was set by the first call, so asking for
    // it again gives FALSE.
    EXPECT_FALSE(wnd.ModifyStyleEx(0, WS_EX_TOOLWINDOW));
    EXPECT_TRUE(wnd.ModifyStyle(0, WS_CLIPCHILDREN));
    EXPECT_TRUE(wnd.GetStyle() & WS_CLIPCHILDREN);

    // Position and size, not corners: 10+200 and 20+100 give the right and bottom edges 210 and
    // 120.
    wnd.MoveWindow(10, 20, 200, 100);
    CRect rect;
    wnd.GetWindowRect(&rect);
    EXPECT_EQ(rect, CRect(10, 20, 210, 120));
    wnd.GetClientRect(&rect);
    EXPECT_EQ(rect.Size(), CSize(200, 100));

    // Centred on the work area when it has no visible owner.
    wnd.CenterWindow();
    wnd.GetWindowRect(&rect);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    GetMonitorInfoW(MonitorFromWindow(wnd.m_hWnd, MONITOR_DEFAULTTOPRIMARY), &monitor);
    const CRect work(monitor.rcWork);
    // One pixel of tolerance covers the rounding when an odd difference in size is halved.
    EXPECT_NEAR(rect.CenterPoint().x, work.CenterPoint().x, 1);
    EXPECT_NEAR(rect.CenterPoint().y, work.CenterPoint().y, 1);

    wnd.log.clear();
    wnd.ShowWindow(SW_SHOW);
    EXPECT_TRUE(wnd.IsWindowVisible());
    // The status is 0 when ShowWindow itself caused the message. The table test's SW_PARENTCLOSING
    // stands for the other case.
    EXPECT_EQ(wnd.log.front(), Format(L"OnShowWindow(1,0)"));
    // The two flags make Windows ignore the zero position and size, so just the stacking order
    // changes.
    EXPECT_TRUE(wnd.SetWindowPos(&CWnd::wndTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE));
    EXPECT_TRUE(wnd.GetExStyle() & WS_EX_TOPMOST);
    wnd.EnableWindow(FALSE);
    EXPECT_FALSE(wnd.IsWindowEnabled());
    wnd.EnableWindow();
    EXPECT_TRUE(wnd.PostMessage(WM_TEST_CUSTOM, 1, 2));
    // A posted message waits in the queue, so the loop must run. Showing and enabling the window
    // may log other entries, hence the search.
    EXPECT_TRUE(PumpUntil([&] { return wnd.Has(L"OnCustom(1,2)"); }));
}

// Records PreTranslateMessage calls into a shared log; consume marks the one that eats the message.
class CPreTranslateWnd : public CWnd {
public:
    // The log is held by reference and the name by pointer, so both must outlive the window. One
    // log shared by several windows is what records the order of the calls between them.
    CPreTranslateWnd(std::vector<std::wstring>& log, const wchar_t* name) : m_log(log), m_name(name) {}
    bool consume = false;
    int keyDowns = 0;
    // Counts the WM_APP messages that reached the window, which tells a test how far the queue has
    // been worked off.
    int markers = 0;

    // Key presses are logged, and TRUE stops them from going further up or being dispatched. Other
    // messages pass unlogged, so markers do not disturb the log.
    BOOL PreTranslateMessage(MSG* pMsg) override {
        if (pMsg->message == WM_KEYDOWN) {
            m_log.push_back(m_name);
            return consume;
        }
        return FALSE;
    }

protected:
    afx_msg void OnKeyDown(UINT, UINT, UINT) { ++keyDowns; }
    afx_msg LRESULT OnMarker(WPARAM, LPARAM) {
        ++markers;
        return 0;
    }
    DECLARE_MESSAGE_MAP()

private:
    std::vector<std::wstring>& m_log;
    const wchar_t* m_name;
};

BEGIN_MESSAGE_MAP(CPreTranslateWnd, CWnd)
ON_WM_KEYDOWN()
ON_MESSAGE(WM_APP, &CPreTranslateWnd::OnMarker)
END_MESSAGE_MAP()

// Ends a message loop that would otherwise wait for ever, so a fault fails the test instead of hanging it.
void CALLBACK QuitAfterTimeout(HWND, UINT, UINT_PTR, DWORD) {
    // The code differs from the 0 of an ordinary quit, so a forced end can be told apart.
    PostQuitMessage(99);
}

class CTestFrame : public CFrameWnd {
public:
    CTestFrame(std::vector<std::wstring>& log, bool& deleted) : m_log(log), m_deleted(deleted) {}
    // The frame deletes itself, so the test learns of it through this reference to its own flag.
    ~CTestFrame() override { m_deleted = true; }

    BOOL PreTranslateMessage(MSG* pMsg) override {
        if (pMsg->message == WM_KEYDOWN) {
            m_log.push_back(L"frame");
        }
        // The base looks the key up in the frame's accelerators; F5 turns into the command that
        // OnRefresh handles. The log entry above is written first, so "frame" comes before
        // "OnRefresh".
        return CFrameWnd::PreTranslateMessage(pMsg);
    }
    int refreshes = 0;

protected:
    afx_msg void OnRefresh() {
        ++refreshes;
        m_log.push_back(L"OnRefresh");
    }
    DECLARE_MESSAGE_MAP()

private:
    std::vector<std::wstring>& m_log;
    bool& m_deleted;
};

BEGIN_MESSAGE_MAP(CTestFrame, CFrameWnd)
ON_COMMAND(ID_TEST_REFRESH, &CTestFrame::OnRefresh)
END_MESSAGE_MAP()

class CTestApp : public CWinApp {
public:
    CTestApp() : CWinApp(L"MFC 测试") {}
    int exitCalls = 0;
    int ExitInstance() override {
        ++exitCalls;
        // The 40 marks that Run returned the value of this override: an ordinary quit gives 0 from
        // the base, and 0 + 40 = 40.
        return CWinApp::ExitInstance() + 40;
    }
};

TEST(MessageMap, ApplicationLoopRoutesUpTheChainAndEndsWithTheMainWindow) {
    std::vector<std::wstring> log;
    bool frameDeleted = false;
    // The application object comes first: constructing it is what makes AfxGetApp return it.
    CTestApp app;
    ASSERT_EQ(AfxGetApp(), &app);

    // Allocated with new and never deleted here, because a frame deletes itself once its window is
    // gone.
    auto* frame = new CTestFrame(log, frameDeleted);
    app.m_pMainWnd = frame;
    ASSERT_TRUE(frame->LoadFrame(IDR_TEST_FRAME));
    EXPECT_EQ(AfxGetMainWnd(), frame);
    CString title;
    frame->GetWindowText(title);
    EXPECT_EQ(title, L"测试框架");
    EXPECT_NE(frame->GetMenu(), nullptr);
    EXPECT_TRUE(frame->GetExStyle() & WS_EX_CLIENTEDGE);
    EXPECT_FALSE(frame->GetStyle() & FWS_ADDTOTITLE);

    // The parents form the chain grandchild, child, frame. Keys are posted to the innermost window
    // so that they pass through all three.
    CPreTranslateWnd child(log, L"child");
    CPreTranslateWnd grandchild(log, L"grandchild");
    ASSERT_TRUE(child.Create(nullptr, L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 100), frame, 1));
    ASSERT_TRUE(grandchild.Create(nullptr, L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 50), &child, 2));

    // 1: the whole chain sees it and the window gets it; 2: the child eats it; 3: F5 becomes the frame's command.
    const struct {
        UINT key;
        bool childConsumes;
    } steps[] = {{'A', false}, {'B', true}, {VK_F5, false}};
    int markers = 0;
    for (const auto& step : steps) {
        SCOPED_TRACE(::testing::Message() << "key " << step.key);
        child.consume = step.childConsumes;
        // Posted, not sent: SendMessage would call the window directly and bypass the loop that
        // runs PreTranslateMessage.
        grandchild.PostMessage(WM_KEYDOWN, step.key, 1);
        // Posted messages keep their order, so when this marker arrives the key before it has been
        // dealt with, even if it was eaten and left no other trace.
        grandchild.PostMessage(WM_APP);
        ++markers;
        ASSERT_TRUE(PumpRoutedUntil([&] { return grandchild.markers == markers; }));
    }
    // Just the A arrives: the child ate the B, and the F5 was used up as a command.
    EXPECT_EQ(grandchild.keyDowns, 1);
    // A gives three entries, B two because the frame is not asked once the child consumed it, and
    // F5 three plus the command: nine in all.
    const std::vector<std::wstring> expected = {L"grandchild", L"child", L"frame", L"grandchild", L"child",
                                                L"grandchild", L"child", L"frame", L"OnRefresh"};
    EXPECT_EQ(log, expected);

    // Destroying the main window ends Run with ExitInstance's code.
    frame->PostMessage(WM_CLOSE);
    // A timer without a window ignores the id passed in, so the returned one is needed to kill it.
    // Run dispatches the callback if the frame has not ended the loop within 5 seconds.
    const UINT_PTR guard = SetTimer(nullptr, 0, 5000, &QuitAfterTimeout);
    EXPECT_EQ(app.Run(), 40);
    KillTimer(nullptr, guard);
    EXPECT_EQ(app.exitCalls, 1);
    // The frame pointer is dangling from here on; the flag and the application are what may still
    // be read.
    EXPECT_TRUE(frameDeleted);
    EXPECT_EQ(app.m_pMainWnd, nullptr);
    EXPECT_EQ(child.m_hWnd, nullptr);
}

// A main frame whose window cannot be made deletes itself and stops being the main window, so nothing is left
// pointing at it.
class CFailingFrame : public CFrameWnd {
public:
    // The first argument picks the way to fail, and the flag outlives the frame to report its
    // deletion.
    CFailingFrame(bool failInCreate, bool& deleted) : m_failInCreate(failInCreate), m_deleted(deleted) {}
    ~CFailingFrame() override { m_deleted = true; }

    // Either the window is refused before it exists, or its WM_CREATE fails.
    BOOL PreCreateWindow(CREATESTRUCTW& cs) override { return m_failInCreate ? CFrameWnd::PreCreateWindow(cs) : FALSE; }

protected:
    // Reached when PreCreateWindow let the window through: the window then exists for a moment and
    // is destroyed again.
    afx_msg int OnCreate(LPCREATESTRUCT) { return -1; }
    DECLARE_MESSAGE_MAP()

private:
    bool m_failInCreate;
    bool& m_deleted;
};

BEGIN_MESSAGE_MAP(CFailingFrame, CFrameWnd)
ON_WM_CREATE()
END_MESSAGE_MAP()

TEST(MessageMap, MainFrameThatFailsToLoadIsGoneCleanly) {
    for (bool failInCreate : {true, false}) {
        SCOPED_TRACE(::testing::Message() << "failInCreate " << failInCreate);
        CTestApp app;
        bool deleted = false;
        // The frame is deleted inside LoadFrame, so afterwards the checks use the flag and the
        // application, never this pointer.
        auto* frame = new CFailingFrame(failInCreate, deleted);
        // Set before loading, so that there is a pointer for the failing frame to clear.
        app.m_pMainWnd = frame;
        EXPECT_FALSE(frame->LoadFrame(IDR_TEST_FRAME)) << failInCreate;
        EXPECT_TRUE(deleted) << failInCreate;
        EXPECT_EQ(app.m_pMainWnd, nullptr) << failInCreate;
        // A main window that existed and was destroyed ends the message loop.
        MSG msg;
        // With failInCreate a window existed and was destroyed, so WM_QUIT is waiting; when
        // PreCreateWindow refused, there was no window and no quit. PM_REMOVE also takes the
        // message out of the thread's queue. Left there, it would show up in the second pass,
        // which expects none, or end the loop of a later test.
        EXPECT_EQ(PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE) != FALSE, failInCreate);
    }
}

} // namespace
