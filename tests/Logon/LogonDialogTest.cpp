#include "CARPalette.h"
#include "CDlgFundLogon.h"
#include "ColorConfig.h"
#include "GlobalEnvTesting.h"
#include "TradeMessages.h"
#include "WindowCapture.h"
#include "resource.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class LogonDialogTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(m_env.Env(), nullptr);
        m_palette = m_env.Env()->GetMemberAs<CARPalette>(GENV_AR_PALETTE);
        ASSERT_NE(m_palette, nullptr);
    }
    void TearDown() override { SelectSkin(1); }

    void SelectSkin(int skin) {
        ColorConfig::GetInstance()->SetClientSkinColorNotSave(skin);
        m_palette->SelectSkin(skin);
    }

    std::unique_ptr<CDlgFundLogon> Open() {
        auto dialog = std::make_unique<CDlgFundLogon>(nullptr);
        EXPECT_TRUE(dialog->Create(IDD_FUND_LOGON, nullptr));
        dialog->SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        dialog->ShowWindow(SW_SHOW);
        dialog->UpdateWindow();
        return dialog;
    }

    static void Settle() {
        PumpMessagesUntil([](void*) { return false; }, nullptr, 300);
    }

    EnvironmentFixture m_env;
    CARPalette* m_palette = nullptr;
};

TEST_F(LogonDialogTest, PaintsInBothSkins) {
    for (const int skin : {1, 2}) {
        SCOPED_TRACE(testing::Message() << "skin " << skin);
        SelectSkin(skin);
        auto dialog = Open();
        Settle();
        CRect client;
        dialog->GetClientRect(&client);
        EXPECT_EQ(client.Width(), CDlgFundLogon::kWidth);
        EXPECT_EQ(client.Height(), CDlgFundLogon::kHeight);
        EXPECT_FALSE(::IsWindowVisible(dialog->GetDlgItem(IDC_LOGON_VERIFY_CODE)->GetSafeHwnd()));
        const std::wstring png = SaveWindowPng(dialog->GetSafeHwnd(), skin == 1 ? L"logon_dark" : L"logon_white");
        EXPECT_FALSE(png.empty());
        dialog->DestroyWindow();
    }
}

TEST_F(LogonDialogTest, VerifyRequestShowsTheCodeRowOnce) {
    SelectSkin(2);
    auto dialog = Open();
    HWND code = dialog->GetDlgItem(IDC_LOGON_VERIFY_CODE)->GetSafeHwnd();
    HWND remember = dialog->GetDlgItem(IDC_LOGON_REMEMBER_ACCOUNT)->GetSafeHwnd();
    CRect before;
    ::GetWindowRect(remember, &before);
    for (int i = 0; i < 2; ++i) {
        dialog->SendMessage(WM_LOGON_NEED_VERIFY);
        EXPECT_TRUE(dialog->IsVerifyRowShown());
        EXPECT_TRUE(::IsWindowVisible(code));
        EXPECT_TRUE(::IsWindowVisible(dialog->GetDlgItem(IDC_LOGON_REFRESH_CODE)->GetSafeHwnd()));
        EXPECT_FALSE(dialog->IsLoggingIn());
        const CString verify = dialog->GetVerifyCode();
        ASSERT_EQ(verify.GetLength(), 4);
        for (int d = 0; d < 4; ++d) {
            EXPECT_TRUE(verify[d] >= L'0' && verify[d] <= L'9');
        }
    }
    CRect after;
    ::GetWindowRect(remember, &after);
    // The options row moves down under the code row, by the same amount each time it is shown.
    EXPECT_EQ(after.top - before.top, 312 - 270);
    Settle();
    EXPECT_FALSE(SaveWindowPng(dialog->GetSafeHwnd(), L"logon_white_code").empty());
    dialog->DestroyWindow();
}

} // namespace

namespace {

TEST_F(LogonDialogTest, BaseAnswersItsHookMessageAndClosesOnDelete) {
    auto dialog = Open();
    HWND window = dialog->GetSafeHwnd();
    EXPECT_EQ(::SendMessageW(window, WM_DIALOG_HOOK_MESSAGE, 7, 9), 1);
    EXPECT_TRUE(::IsWindowVisible(window));
    dialog.reset();
    EXPECT_FALSE(::IsWindow(window));
}

} // namespace

namespace {

TEST_F(LogonDialogTest, SoftKeyboardEditsThePassword) {
    auto dialog = Open();
    HWND password = dialog->GetDlgItem(IDC_LOGON_PASSWORD)->GetSafeHwnd();
    struct Step {
        const wchar_t* before;
        int kind;
        const wchar_t* text;
        const wchar_t* after;
    };
    const Step steps[] = {
        {L"", 0, L"a", L"a"},
        {L"ab", 1, L"", L"a"},
        {L"a", 1, L"", L""},
        {L"", 1, L"", L""},
        // The edit's default text counts as empty.
        {L"交易密码", 0, L"7", L"7"},
        {L"交易密码", 1, L"", L"交易密码"},
        {L"12", 9, L"3", L"12"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(testing::Message() << "step " << (&step - steps));
        ::SetWindowTextW(password, step.before);
        CDlgFundLogon::OnSoftKeyInput(step.kind, step.text);
        wchar_t text[64] = {};
        ::GetWindowTextW(password, text, 64);
        EXPECT_STREQ(text, step.after);
    }
    dialog.reset();
    // Without a login dialog the callback does nothing.
    CDlgFundLogon::OnSoftKeyInput(0, L"x");
}

} // namespace
