#include "CPaintManagerUI.h"
#include "DuiTestHelpers.h"
#include "TestSkinWindow.h"
#include "WindowCapture.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr UINT WM_TEST_CLOSE = WM_APP + 50;

class ModalTest : public ::testing::Test {
protected:
    void SetUp() override {
        PrepareSkinFolder();
        owner = std::make_unique<TestSkinWindow>(L"AllControls.xml", 100);
        ASSERT_NE(owner->CreatePopup(), nullptr);
        PumpPending();
    }
    void TearDown() override {
        for (TestSkinWindow* w : {dialog.get(), owner.get()}) {
            if (w != nullptr && IsWindow(w->GetHWND())) {
                DestroyWindow(w->GetHWND());
            }
        }
        PumpPending();
    }
    HWND CreateDialogWindow() {
        dialog = std::make_unique<TestSkinWindow>(L"Modal.xml", 100);
        HWND hwnd = dialog->Create(owner->GetHWND(), nullptr, WS_POPUP | WS_VISIBLE, 0, 0, 0, 0, 0);
        dialog->CenterWindow();
        return hwnd;
    }

    std::unique_ptr<TestSkinWindow> owner;
    std::unique_ptr<TestSkinWindow> dialog;
};

TEST_F(ModalTest, ShowModalReturnsTheCodeOfClose) {
    ASSERT_NE(CreateDialogWindow(), nullptr);
    bool ownerEnabledInside = true;
    dialog->onMessage = [&](TestSkinWindow& self, UINT msg, WPARAM, LPARAM) {
        if (msg == WM_TEST_CLOSE) {
            ownerEnabledInside = IsWindowEnabled(owner->GetHWND()) != FALSE;
            self.Close(5);
        }
    };
    dialog->PostMessage(WM_TEST_CLOSE);
    EXPECT_EQ(dialog->ShowModal(), 5u);
    EXPECT_FALSE(ownerEnabledInside);
    EXPECT_TRUE(IsWindowEnabled(owner->GetHWND()));
    EXPECT_FALSE(IsWindow(dialog->GetHWND()));
}

TEST_F(ModalTest, EscapeClosesThroughTheDefaultKeyResponse) {
    ASSERT_NE(CreateDialogWindow(), nullptr);
    dialog->PostMessage(WM_KEYDOWN, VK_ESCAPE, 1);
    EXPECT_EQ(dialog->ShowModal(), static_cast<UINT>(IDOK));
}

TEST_F(ModalTest, ReturnInAnEditIsANotificationNotAClose) {
    HWND hwnd = CreateDialogWindow();
    ASSERT_NE(hwnd, nullptr);
    UpdateWindow(hwnd);
    CControlUI* edit = dialog->GetPaintManager()->FindControl(L"modal_edit");
    ClickControl(hwnd, edit);
    HWND native = GetFocus();
    ASSERT_NE(native, hwnd);
    dialog->onMessage = [&](TestSkinWindow& self, UINT msg, WPARAM, LPARAM) {
        if (msg == WM_TEST_CLOSE) {
            self.Close(3);
        }
    };
    PostMessageW(native, WM_KEYDOWN, VK_RETURN, 1);
    dialog->PostMessage(WM_TEST_CLOSE);
    EXPECT_EQ(dialog->ShowModal(), 3u);
    EXPECT_EQ(dialog->CountOf(L"return", L"modal_edit"), 1);
}

TEST_F(ModalTest, ClickCanEndTheModalLoop) {
    HWND hwnd = CreateDialogWindow();
    ASSERT_NE(hwnd, nullptr);
    UpdateWindow(hwnd);
    EXPECT_FALSE(SaveWindowPng(hwnd, L"duilib_modal").empty());
    dialog->onMessage = [&](TestSkinWindow& self, UINT msg, WPARAM, LPARAM) {
        if (msg == WM_TEST_CLOSE && !self.clicks.empty()) {
            self.Close(9);
        }
    };
    const POINT pt = CenterOf(dialog->GetPaintManager()->FindControl(L"modal_ok"));
    PostMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
    PostMessageW(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(pt.x, pt.y));
    dialog->PostMessage(WM_TEST_CLOSE);
    EXPECT_EQ(dialog->ShowModal(), 9u);
}

TEST_F(ModalTest, CentresOverItsOwner) {
    ASSERT_NE(CreateDialogWindow(), nullptr);
    RECT outer{};
    RECT inner{};
    GetWindowRect(owner->GetHWND(), &outer);
    GetWindowRect(dialog->GetHWND(), &inner);
    EXPECT_NEAR((inner.left + inner.right) / 2, (outer.left + outer.right) / 2, 1);
    EXPECT_NEAR((inner.top + inner.bottom) / 2, (outer.top + outer.bottom) / 2, 1);
    EXPECT_EQ(inner.right - inner.left, 282);
}

TEST_F(ModalTest, AMissingSkinFailsTheCreation) {
    TestSkinWindow broken(L"NoSuchSkin.xml", 100);
    EXPECT_EQ(broken.CreatePopup(), nullptr);
}

} // namespace

namespace {

// Deletes itself when its window is gone, as the application's modal windows do.
class SelfDeletingWindow : public TestSkinWindow {
public:
    explicit SelfDeletingWindow(bool* deleted) : TestSkinWindow(L"Modal.xml", 100), m_deleted(deleted) {}
    void OnFinalMessage(HWND hWnd) override {
        TestSkinWindow::OnFinalMessage(hWnd);
        *m_deleted = true;
        delete this;
    }

private:
    bool* m_deleted;
};

class CountingFilter : public IMessageFilterUI {
public:
    LRESULT MessageHandler(UINT uMsg, WPARAM, LPARAM, bool& bHandled) override {
        if (uMsg == WM_APP + 60) {
            ++seen;
            bHandled = swallow;
            return 42;
        }
        return 0;
    }
    int seen = 0;
    bool swallow = false;
};

TEST_F(ModalTest, AWindowThatDeletesItselfEndsItsModalLoopCleanly) {
    bool deleted = false;
    auto* window = new SelfDeletingWindow(&deleted);
    ASSERT_NE(window->Create(owner->GetHWND(), nullptr, WS_POPUP | WS_VISIBLE, 0), nullptr);
    window->Close(4);
    EXPECT_EQ(window->ShowModal(), 4u);
    EXPECT_TRUE(deleted);
    EXPECT_TRUE(IsWindowEnabled(owner->GetHWND()));
}

TEST_F(ModalTest, MessageFiltersSeeAndMaySwallowThePaintWindowsMessages) {
    CountingFilter filter;
    CPaintManagerUI* pm = owner->GetPaintManager();
    ASSERT_TRUE(pm->AddMessageFilter(&filter));
    EXPECT_FALSE(pm->AddMessageFilter(&filter));
    EXPECT_EQ(SendMessageW(owner->GetHWND(), WM_APP + 60, 0, 0), 0);
    filter.swallow = true;
    EXPECT_EQ(SendMessageW(owner->GetHWND(), WM_APP + 60, 0, 0), 42);
    EXPECT_EQ(filter.seen, 2);
    EXPECT_TRUE(pm->RemoveMessageFilter(&filter));
    SendMessageW(owner->GetHWND(), WM_APP + 60, 0, 0);
    EXPECT_EQ(filter.seen, 2);
}

} // namespace
