// Dialogs from a template compiled into the binary and from one built in memory: initialisation, control binding,
// keyboard handling through IsDialogMessage, and the modal loop with every way of ending it.
#include "MfcTestResource.h"
#include "MfcTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Builds a DLGTEMPLATE with its items in memory, DWORD-aligned as Windows expects.
class DialogTemplateBuilder {
public:
    // The order of the parts is fixed by the template format: header, menu, class, caption, then
    // point size and face name. The last two may be present only because DS_SETFONT is set. The
    // item count starts at 0 and is raised by Item.
    DialogTemplateBuilder(DWORD style, short cx, short cy, const wchar_t* caption) {
        Align();
        const DLGTEMPLATE header{style | DS_SETFONT, 0, 0, 0, 0, cx, cy};
        Append(&header, sizeof(header));
        Word(0); // no menu
        Word(0); // default class
        String(caption);
        Word(9);
        String(L"MS Shell Dlg");
    }

    // Appends one control and returns the builder for chaining. The padding must come before the
    // item header, since Windows looks for each item at the next DWORD boundary.
    DialogTemplateBuilder& Item(WORD classAtom, WORD id, const wchar_t* text, DWORD style, short x, short y, short cx,
                                short cy) {
        Align();
        const DLGITEMTEMPLATE item{style | WS_CHILD | WS_VISIBLE, 0, x, y, cx, cy, id};
        Append(&item, sizeof(item));
        // 0xFFFF announces that the class follows as an atom and not as a name.
        Word(0xFFFF);
        Word(classAtom);
        String(text);
        Word(0); // no creation data
        // The header is reached through data() anew each time, because appending may have moved
        // the vector's storage.
        ++reinterpret_cast<DLGTEMPLATE*>(m_words.data())->cdit;
        return *this;
    }

    // Points into the vector, so it goes stale with the next Item call or when the builder is
    // destroyed.
    LPCDLGTEMPLATEW Get() const { return reinterpret_cast<LPCDLGTEMPLATEW>(m_words.data()); }

private:
    // Copies whole WORDs, so bytes must be even. Both template headers are 18 bytes, that is 9
    // words, an odd number that makes the padding in Align necessary.
    void Append(const void* data, size_t bytes) {
        const auto* words = static_cast<const WORD*>(data);
        m_words.insert(m_words.end(), words, words + bytes / sizeof(WORD));
    }
    void Word(WORD value) { m_words.push_back(value); }
    // The terminating zero is written too; an empty text thus becomes a single zero word, which
    // the format reads as "no text".
    void String(const wchar_t* text) {
        for (; *text != L'\0'; ++text) {
            Word(static_cast<WORD>(*text));
        }
        Word(0);
    }
    // Two words make a DWORD, so an odd count gets one zero word: 23 words become 24.
    void Align() {
        if (m_words.size() % 2 != 0) {
            Word(0);
        }
    }

    std::vector<WORD> m_words;
};

// The atoms Windows predefines for its Button, Edit and Static classes.
constexpr WORD kButtonAtom = 0x0080;
constexpr WORD kEditAtom = 0x0081;
constexpr WORD kStaticAtom = 0x0082;

// The identifiers match those the test dialog binds and handles. IDOK is the default button, which
// lets Enter in the edit end in OnOK.
DialogTemplateBuilder LoginTemplate() {
    DialogTemplateBuilder builder(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 200, 80, L"内存模板");
    builder.Item(kStaticAtom, IDC_ACCOUNT_LABEL, L"资金账号", SS_LEFT, 8, 10, 40, 10)
        .Item(kEditAtom, IDC_ACCOUNT, L"", WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 50, 8, 140, 14)
        .Item(kButtonAtom, IDOK, L"确定", BS_DEFPUSHBUTTON | WS_TABSTOP, 80, 56, 50, 14)
        .Item(kButtonAtom, IDCANCEL, L"取消", BS_PUSHBUTTON | WS_TABSTOP, 140, 56, 50, 14);
    return builder;
}

// Counts the characters that arrive through its own message map, which happens only once
// DDX_Control has subclassed the edit.
class CAccountEdit : public CEdit {
public:
    int chars = 0;

protected:
    afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) {
        ++chars;
        // Passing the message on is what still puts the character into the edit.
        CEdit::OnChar(nChar, nRepCnt, nFlags);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CAccountEdit, CEdit)
ON_WM_CHAR()
END_MESSAGE_MAP()

// The test's dialog: binds the account edit, records what happens, and runs an action from a timer once shown.
class CTestDialog : public CDialog {
public:
    using CDialog::CDialog;

    CAccountEdit account;
    std::vector<std::wstring> log;
    // Run once from the timer. DoModal blocks its caller, so whatever a test does to a modal
    // dialog has to happen from inside the loop.
    std::function<void(CTestDialog&)> onShown;
    bool ownerDisabledWhileShown = false;
    bool swallowEscape = false;

    BOOL OnInitDialog() override {
        // The base class must go first: it runs the data exchange that binds account, and the
        // SetWindowText below needs that window. This is also why "DDX(load)" stands before
        // "OnInitDialog" in the log.
        CDialog::OnInitDialog();
        log.push_back(L"OnInitDialog");
        account.SetWindowText(L"10001");
        if (onShown) {
            SetTimer(1, 20);
        }
        return TRUE;
    }
    void OnOK() override {
        // The base class saves the data and ends the dialog, so "DDX(save)" is logged before
        // "OnOK", and "OnOK" is the last entry the tests wait for.
        CDialog::OnOK();
        log.push_back(L"OnOK");
    }
    void OnCancel() override {
        log.push_back(L"OnCancel");
        CDialog::OnCancel();
    }
    BOOL PreTranslateMessage(MSG* pMsg) override {
        // Returning TRUE takes the key out of further processing, so Escape does not become a
        // cancel.
        if (swallowEscape && pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_ESCAPE) {
            log.push_back(L"EscapeSwallowed");
            return TRUE;
        }
        return CDialog::PreTranslateMessage(pMsg);
    }
    void DoDataExchange(CDataExchange* pDX) override {
        CDialog::DoDataExchange(pDX);
        // The edit is subclassed in the first pass only; when saving, account already has its
        // window.
        DDX_Control(pDX, IDC_ACCOUNT, account);
        log.push_back(pDX->m_bSaveAndValidate ? L"DDX(save)" : L"DDX(load)");
    }

protected:
    afx_msg void OnTimer(UINT_PTR nIDEvent) {
        if (nIDEvent != 1) {
            return;
        }
        // Stopped before the action runs, so a loop inside the action cannot start it a second
        // time.
        KillTimer(1);
        CWnd* owner = GetOwner();
        // Has to be read here, while the dialog is up, because the owner is enabled again by the
        // time DoModal returns.
        ownerDisabledWhileShown = owner != nullptr && !owner->IsWindowEnabled();
        onShown(*this);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTestDialog, CDialog)
ON_WM_TIMER()
END_MESSAGE_MAP()

TEST(Dialog, ModelessFromInMemoryTemplateBindsControlsAndHandlesKeys) {
    DialogTemplateBuilder builder = LoginTemplate();
    CTestDialog dialog;
    ASSERT_TRUE(dialog.CreateIndirect(builder.Get()));
    ASSERT_GE(dialog.log.size(), 2u);
    EXPECT_EQ(dialog.log[0], L"DDX(load)");
    EXPECT_EQ(dialog.log[1], L"OnInitDialog");
    EXPECT_EQ(dialog.account.m_hWnd, ::GetDlgItem(dialog.m_hWnd, IDC_ACCOUNT));
    // The lookup must give back the bound object itself, not a temporary wrapper for the same
    // handle.
    EXPECT_EQ(dialog.GetDlgItem(IDC_ACCOUNT), &dialog.account);
    CString text;
    dialog.GetDlgItemText(IDC_ACCOUNT, text);
    EXPECT_EQ(text, L"10001");

    dialog.ShowWindow(SW_SHOW);
    dialog.account.SetFocus();
    // Characters typed into the bound edit reach its own map; Enter goes through IsDialogMessage to OnOK.
    dialog.account.PostMessage(WM_CHAR, '2', 1);
    dialog.account.PostMessage(WM_KEYDOWN, VK_RETURN, 1);
    ASSERT_TRUE(PumpRoutedUntil([&] { return dialog.log.back() == L"OnOK"; }));
    EXPECT_EQ(dialog.account.chars, 1);
    EXPECT_EQ(dialog.log[dialog.log.size() - 2], L"DDX(save)");
    // A modeless dialog ended with EndDialog is hidden, not destroyed.
    EXPECT_TRUE(IsWindow(dialog.m_hWnd));
    EXPECT_FALSE(dialog.IsWindowVisible());
    dialog.DestroyWindow();
    // Destroying the dialog destroys its child windows too, and the bound edit must let go of its
    // handle.
    EXPECT_EQ(dialog.account.m_hWnd, nullptr);
}

TEST(Dialog, TemplatesComeFromTheCurrentResourceModule) {
    // The resource module is shared state, so it is remembered here and put back before the second
    // dialog; later tests depend on it as well.
    const HINSTANCE own = AfxGetResourceHandle();
    EXPECT_EQ(own, GetModuleHandleW(nullptr));
    AfxSetResourceHandle(GetModuleHandleW(L"kernel32.dll"));
    CTestDialog missing;
    EXPECT_FALSE(missing.Create(IDD_TEST_LOGIN));
    EXPECT_EQ(missing.DoModal(), -1);
    AfxSetResourceHandle(own);
    CTestDialog found;
    EXPECT_TRUE(found.Create(IDD_TEST_LOGIN));
    CString caption;
    found.GetWindowText(caption);
    EXPECT_EQ(caption, L"资金账号登录");
}

struct ModalCase {
    const char* name;
    std::function<void(CTestDialog&)> action;
    INT_PTR expected;
    const wchar_t* handler; // the last handler that ran, if any
};

TEST(Dialog, ModalFromResourceEndsEveryWay) {
    // Each action ends the dialog in its own way. EndDialog(7) calls no handler, so the last log
    // entry is still the one from OnInitDialog.
    const ModalCase cases[] = {
        {"posted IDOK", [](CTestDialog& d) { d.PostMessage(WM_COMMAND, IDOK); }, IDOK, L"OnOK"},
        {"posted IDCANCEL", [](CTestDialog& d) { d.PostMessage(WM_COMMAND, IDCANCEL); }, IDCANCEL, L"OnCancel"},
        {"OK button clicked", [](CTestDialog& d) { d.GetDlgItem(IDOK)->PostMessage(BM_CLICK); }, IDOK, L"OnOK"},
        {"Enter in the edit",
         [](CTestDialog& d) {
             d.account.SetFocus();
             d.account.PostMessage(WM_KEYDOWN, VK_RETURN, 1);
         },
         IDOK, L"OnOK"},
        {"Esc in the edit",
         [](CTestDialog& d) {
             d.account.SetFocus();
             d.account.PostMessage(WM_KEYDOWN, VK_ESCAPE, 1);
         },
         IDCANCEL, L"OnCancel"},
        {"close box", [](CTestDialog& d) { d.PostMessage(WM_CLOSE); }, IDCANCEL, L"OnCancel"},
        {"EndDialog with a code", [](CTestDialog& d) { d.EndDialog(7); }, 7, L"OnInitDialog"},
    };
    CWnd owner;
    ASSERT_TRUE(owner.CreateEx(0, nullptr, L"主窗口", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 200), nullptr, 0));
    for (const ModalCase& c : cases) {
        SCOPED_TRACE(c.name);
        CTestDialog dialog(IDD_TEST_LOGIN, &owner);
        dialog.onShown = c.action;
        EXPECT_EQ(dialog.DoModal(), c.expected) << c.name;
        EXPECT_EQ(dialog.log.back(), c.handler) << c.name;
        // The owner must be disabled while the dialog is up and enabled afterwards, whichever way
        // it ended; a disabled main window would ignore the user.
        EXPECT_TRUE(dialog.ownerDisabledWhileShown) << c.name;
        EXPECT_TRUE(owner.IsWindowEnabled()) << c.name;
        EXPECT_EQ(dialog.m_hWnd, nullptr) << c.name;
    }
}

TEST(Dialog, ModalPreTranslateMessageSeesKeysFirstAndPicture) {
    CTestDialog dialog(IDD_TEST_LOGIN);
    dialog.swallowEscape = true;
    std::wstring png;
    dialog.onShown = [&png](CTestDialog& d) {
        d.account.SetWindowText(L"资金账号 88886666");
        d.UpdateWindow();
        png = SaveWindowPng(d.m_hWnd, L"mfc_dialog_rc");
        d.account.SetFocus();
        // Both messages wait in the queue in this order, so Escape is seen first. Were it not
        // swallowed, the dialog would end with IDCANCEL before IDOK had its turn.
        d.account.PostMessage(WM_KEYDOWN, VK_ESCAPE, 1);
        d.PostMessage(WM_COMMAND, IDOK);
    };
    EXPECT_EQ(dialog.DoModal(), IDOK);
    const std::vector<std::wstring> tail(dialog.log.end() - 3, dialog.log.end());
    EXPECT_EQ(tail, (std::vector<std::wstring>{L"EscapeSwallowed", L"DDX(save)", L"OnOK"}));
    EXPECT_FALSE(png.empty());
}

TEST(Dialog, ModalFromInMemoryTemplate) {
    // The builder owns the template memory, so it has to live until DoModal has returned.
    DialogTemplateBuilder builder = LoginTemplate();
    CTestDialog dialog;
    ASSERT_TRUE(dialog.InitModalIndirect(builder.Get()));
    std::wstring png;
    dialog.onShown = [&png](CTestDialog& d) {
        d.UpdateWindow();
        png = SaveWindowPng(d.m_hWnd, L"mfc_dialog_memory");
        // The click is posted so that this action and the timer handler can return before the
        // dialog ends.
        d.GetDlgItem(IDCANCEL)->PostMessage(BM_CLICK);
    };
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(dialog.log.back(), L"OnCancel");
    EXPECT_FALSE(png.empty());
}

// A quit that arrives during a modal loop ends the dialog and is passed on to the outer loop.
TEST(Dialog, QuitDuringModalLoopIsPassedOn) {
    CTestDialog dialog(IDD_TEST_LOGIN);
    dialog.onShown = [](CTestDialog&) { PostQuitMessage(5); };
    EXPECT_EQ(dialog.DoModal(), -1);
    MSG msg;
    // Looks only for the quit message and removes it, which also keeps it from ending the message
    // loop of a later test. The exit code 5 must have survived the passing on.
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 5u);
}

} // namespace
