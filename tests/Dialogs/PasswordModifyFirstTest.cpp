#include "DPasswordModifyFirst.h"

#include "CARPalette.h"
#include "CControlUI.h"
#include "CEditUI.h"
#include "CPaintManagerUI.h"
#include "ColorConfig.h"
#include "DialogMessages.h"
#include "ErrorRecord.h"
#include "DialogProbe.h"
#include "GlobalEnvTesting.h"
#include "LoginTesting.h"
#include "ModalScript.h"
#include "WindowCapture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using Step = ModalScript::Step;

constexpr wchar_t kIncomplete[] = L"还没有填写完整，请重新填写";
constexpr wchar_t kMismatch[] = L"新密码与确认密码不一致，请重新输入";
constexpr wchar_t kChanged[] = L"交易密码修改成功, 请重新登录";
constexpr wchar_t kTooLong[] = L"您输入的新密码超过允许的最大长度，请检查后重新输入";
constexpr wchar_t kNewPw[] = L"password_modify_new_pw";
constexpr wchar_t kConfirmPw[] = L"password_modify_confirm_pw";
constexpr wchar_t kOldPw[] = L"password_modify_old_pw";

constexpr char kAccount[] = "000001";
constexpr char kOldPassword[] = "s3cret-pw";

class PasswordModifyTest : public SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        ASSERT_NE(m_env.Env(), nullptr);
        m_managersBefore = CPaintManagerUI::GetPaintManagers().size();
    }
    void TearDown() override {
        SelectSkin(1);
        // Every window closed has taken its object, and with it its paint manager.
        EXPECT_EQ(CPaintManagerUI::GetPaintManagers().size(), m_managersBefore);
        SessionTest::TearDown();
    }

    void SelectSkin(int skin) {
        ColorConfig::GetInstance()->SetClientSkinColorNotSave(skin);
        if (CARPalette* palette = m_env.Env()->GetMemberAs<CARPalette>(GENV_AR_PALETTE)) {
            palette->SelectSkin(skin);
            palette->Release();
        }
    }

    // The window as the login dialog opens it, run through the steps.
    INT_PTR RunWindow(ModalScript& script, std::vector<Step> steps, const std::string& account = kAccount,
                      const std::string& oldPassword = kOldPassword) {
        HWND parent = m_logonWindow.Handle();
        return script.Run([=] { return DPasswordModifyFirst::Run(parent, account, oldPassword); }, std::move(steps),
                          [] { DialogProbe::CloseOpenPopups(); });
    }

    static CPaintManagerUI* Window() { return DialogProbe::FindDuiWindow(L"DPasswordModifyFirst"); }
    static CControlUI* Control(const wchar_t* name) { return DialogProbe::FindControl(Window(), name); }
    static std::wstring TextOf(const wchar_t* name) { return Control(name)->GetText().GetData(); }

    static Step Click(const wchar_t* name) {
        return [name] { return DialogProbe::ClickControl(Window(), name); };
    }
    static Step Fill(const wchar_t* newPassword, const wchar_t* confirmation) {
        return [=] {
            if (Window() == nullptr) {
                return false;
            }
            Control(kNewPw)->SetText(newPassword);
            Control(kConfirmPw)->SetText(confirmation);
            return true;
        };
    }
    // Typed as a user does: a click into the edit, then the characters into the native field it opens.
    static void AppendTyping(std::vector<Step>& steps, const wchar_t* name, std::wstring text) {
        steps.push_back(Click(name));
        steps.push_back([=] {
            HWND native = static_cast<CEditUI*>(Control(name))->GetNativeEditHWND();
            if (native == nullptr || ::GetFocus() != native) {
                return false;
            }
            for (const wchar_t ch : text) {
                ::PostMessageW(native, WM_CHAR, ch, 1);
            }
            return true;
        });
        steps.push_back([=] { return TextOf(name) == text; });
    }
    static Step Escape() {
        return [] {
            DialogProbe::PostKey(Window()->GetPaintWindow(), VK_ESCAPE);
            return true;
        };
    }
    static Step AnswerBox(std::vector<std::wstring>& shown) {
        return [&shown] { return DialogProbe::AnswerMessageBox(shown); };
    }
    // True after a few ticks in which no message box came up.
    static Step Quiet(bool& boxSeen) {
        return [&boxSeen, ticks = 0]() mutable {
            boxSeen = boxSeen || DialogProbe::FindThreadWindow(L"提示") != nullptr;
            return boxSeen || ++ticks >= 8;
        };
    }
    Step Answer(int errorId, const wchar_t* message) {
        return [this, errorId, message] {
            if (m_api.Count("ReqUserPasswordUpdate") == 0) {
                return false;
            }
            auto request = m_api.Last<CThostFtdcUserPasswordUpdateField>("ReqUserPasswordUpdate");
            CThostFtdcRspInfoField info = ErrorRecord(errorId, Gbk(message));
            m_handler->OnRspUserPasswordUpdate(&request, &info, m_api.calls.back().requestId, true);
            return true;
        };
    }

    EnvironmentFixture m_env;
    size_t m_managersBefore = 0;
};

TEST_F(PasswordModifyTest, IncompleteOrDifferentInputsAreRefusedAndNothingIsSent) {
    struct Case {
        const wchar_t* newPassword;
        const wchar_t* confirmation;
        const wchar_t* message;
    };
    const Case cases[] = {
        {L"", L"", kIncomplete},
        {L"Nw8pass", L"", kIncomplete},
        {L"", L"Nw8pass", kIncomplete},
        {L"Nw8pass", L"Nw8pasS", kMismatch},
        {L"Nw8pass", L"Nw8pass ", kMismatch},
        {L"新密码1", L"新密码2", kMismatch},
        // The CTP field holds 40 GBK bytes: 21 Chinese characters take 42, 20 and a letter 41.
        {L"密密密密密密密密密密密密密密密密密密密密密", L"密密密密密密密密密密密密密密密密密密密密密", kTooLong},
        {L"密密密密密密密密密密密密密密密密密密密密a", L"密密密密密密密密密密密密密密密密密密密密a", kTooLong},
        {L"密密密密密密密密密密密密密密密密密密密密a", L"密", kTooLong},
    };
    std::vector<std::vector<std::wstring>> shown(std::size(cases));
    std::vector<Step> steps;
    for (size_t i = 0; i < std::size(cases); ++i) {
        steps.push_back(Fill(cases[i].newPassword, cases[i].confirmation));
        steps.push_back(Click(L"password_modify_confirm"));
        steps.push_back(AnswerBox(shown[i]));
    }
    steps.push_back(Escape());
    ModalScript script;
    const INT_PTR result = RunWindow(script, std::move(steps));
    EXPECT_FALSE(script.GaveUp());
    EXPECT_EQ(result, 0);
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(testing::Message() << "case " << i);
        EXPECT_TRUE(DialogProbe::Shows(shown[i], cases[i].message));
    }
    EXPECT_EQ(m_api.Count("ReqUserPasswordUpdate"), 0);
}

TEST_F(PasswordModifyTest, AnAcceptedChangeIsReportedAndClosesWithOne) {
    const std::wstring typed = L"Nw8#新pw";
    for (const int skin : {1, 2}) {
        SCOPED_TRACE(testing::Message() << "skin " << skin);
        SelectSkin(skin);
        const int sentBefore = m_api.Count("ReqUserPasswordUpdate");
        DWORD background = 0;
        bool bullets = false;
        std::vector<std::wstring> shown;
        std::vector<Step> steps;
        AppendTyping(steps, kNewPw, typed);
        AppendTyping(steps, kConfirmPw, typed);
        steps.push_back([&] {
            HWND native = static_cast<CEditUI*>(Control(kConfirmPw))->GetNativeEditHWND();
            bullets = (::GetWindowLongW(native, GWL_STYLE) & ES_PASSWORD) != 0 &&
                      ::SendMessageW(native, EM_GETPASSWORDCHAR, 0, 0) == L'\x25CF';
            background = Control(L"password_modify_root")->GetBkColor();
            HWND window = Window()->GetPaintWindow();
            ::RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
            EXPECT_FALSE(SaveWindowPng(window, skin == 2 ? L"password_modify_white" : L"password_modify_dark").empty());
            return true;
        });
        steps.push_back(Click(L"password_modify_confirm"));
        steps.push_back([&] {
            std::string text;
            // Pending until the front answers.
            return m_api.Count("ReqUserPasswordUpdate") == sentBefore + 1 && m_probe->GetPasswordUpdateResult(text) < 0;
        });
        // A second press while the first change is under way sends nothing.
        steps.push_back(Click(L"password_modify_confirm"));
        steps.push_back(Answer(0, L"正确"));
        // While the success shows, the fields no longer hold the passwords.
        bool cleared = false;
        steps.push_back([&] {
            if (DialogProbe::FindThreadWindow(L"提示") == nullptr) {
                return false;
            }
            cleared = TextOf(kNewPw).empty() && TextOf(kConfirmPw).empty();
            return true;
        });
        steps.push_back(AnswerBox(shown));
        ModalScript script;
        const INT_PTR result = RunWindow(script, std::move(steps));
        EXPECT_TRUE(cleared);
        EXPECT_FALSE(script.GaveUp());
        EXPECT_EQ(result, 1);
        EXPECT_TRUE(bullets);
        EXPECT_EQ(background, skin == 2 ? 0xFFFFFFFFu : 0xFF1F1F1Fu);
        EXPECT_TRUE(DialogProbe::Shows(shown, kChanged));
        ASSERT_EQ(m_api.Count("ReqUserPasswordUpdate"), sentBefore + 1);
        const auto request = m_api.Last<CThostFtdcUserPasswordUpdateField>("ReqUserPasswordUpdate");
        EXPECT_EQ(FieldText(request.BrokerID), "9999");
        EXPECT_EQ(FieldText(request.UserID), kAccount);
        EXPECT_EQ(FieldText(request.OldPassword), kOldPassword);
        EXPECT_EQ(FieldText(request.NewPassword), Gbk(typed.c_str()));
    }
    // The trace saw the request and the answer, and neither password.
    const std::string trace = TraceSince();
    EXPECT_NE(trace.find("<ReqUserPasswordUpdate>"), std::string::npos);
    EXPECT_NE(trace.find("<OnRspUserPasswordUpdate>"), std::string::npos);
    EXPECT_EQ(trace.find(Gbk(typed.c_str())), std::string::npos);
    EXPECT_EQ(trace.find(kOldPassword), std::string::npos);
}

// The longest new password its field holds, 40 GBK bytes, goes out whole.
TEST_F(PasswordModifyTest, APasswordThatFillsItsFieldGoesOutWhole) {
    for (const std::wstring& typed :
         {std::wstring(20, L'密'), std::wstring(19, L'密') + L"a1", std::wstring(40, L'p')}) {
        SCOPED_TRACE(testing::Message() << "bytes " << Gbk(typed.c_str()).size());
        std::vector<std::wstring> shown;
        ModalScript script;
        const INT_PTR result = RunWindow(script, {Fill(typed.c_str(), typed.c_str()), Click(L"password_modify_confirm"),
                                                  Answer(0, L"正确"), AnswerBox(shown)});
        EXPECT_FALSE(script.GaveUp());
        EXPECT_EQ(result, 1);
        EXPECT_TRUE(DialogProbe::Shows(shown, kChanged));
        const auto request = m_api.Last<CThostFtdcUserPasswordUpdateField>("ReqUserPasswordUpdate");
        EXPECT_EQ(FieldText(request.NewPassword), Gbk(typed.c_str()));
        EXPECT_EQ(FieldText(request.NewPassword).size(), 40u);
    }
}

TEST_F(PasswordModifyTest, ARefusedChangeShowsTheFrontsTextAndAllowsAnotherTry) {
    std::vector<std::wstring> shown;
    bool boxAgain = false;
    int pendingAfterRetry = 0;
    ModalScript script;
    const INT_PTR result = RunWindow(script, {
                                                 Fill(L"Nw8pass", L"Nw8pass"),
                                                 Click(L"password_modify_confirm"),
                                                 Answer(131, L"旧密码不匹配"),
                                                 AnswerBox(shown),
                                                 // The poll stopped: the stored refusal is not shown again.
                                                 Quiet(boxAgain),
                                                 Click(L"password_modify_confirm"),
                                                 [&] {
                                                     if (m_api.Count("ReqUserPasswordUpdate") < 2) {
                                                         return false;
                                                     }
                                                     std::string text;
                                                     pendingAfterRetry = m_probe->GetPasswordUpdateResult(text);
                                                     return true;
                                                 },
                                                 Escape(),
                                             });
    EXPECT_FALSE(script.GaveUp());
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(DialogProbe::Shows(shown, L"旧密码不匹配"));
    EXPECT_FALSE(DialogProbe::Shows(shown, kChanged));
    EXPECT_FALSE(boxAgain);
    EXPECT_EQ(m_api.Count("ReqUserPasswordUpdate"), 2);
    EXPECT_LT(pendingAfterRetry, 0);
}

TEST_F(PasswordModifyTest, AChangeThatCannotBeSentSaysSoAndTheNextClickSendsAgain) {
    std::vector<std::wstring> shown;
    ModalScript script;
    // No front: the library takes no request.
    m_api.result = -1;
    const INT_PTR result = RunWindow(script, {
                                                 Fill(L"Nw8pass", L"Nw8pass"),
                                                 Click(L"password_modify_confirm"),
                                                 AnswerBox(shown),
                                                 [this] {
                                                     m_api.result = 0;
                                                     return true;
                                                 },
                                                 Click(L"password_modify_confirm"),
                                                 [this] { return m_api.Count("ReqUserPasswordUpdate") == 2; },
                                                 Answer(0, L"正确"),
                                                 AnswerBox(shown),
                                             });
    EXPECT_FALSE(script.GaveUp());
    EXPECT_EQ(result, 1);
    EXPECT_TRUE(DialogProbe::Shows(shown, L"连接交易服务器失败"));
    EXPECT_TRUE(DialogProbe::Shows(shown, kChanged));
}

TEST_F(PasswordModifyTest, ClearEmptiesAllThreeAndEveryWayOutClosesWithZero) {
    struct Case {
        const char* name;
        Step leave;
        bool waiting;
    };
    const Case cases[] = {
        {"close button", Click(L"password_modify_close"), false},
        {"cancel button", Click(L"password_modify_cancel"), false},
        {"Esc", Escape(), false},
        {"close while waiting", Click(L"password_modify_close"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int sentBefore = m_api.Count("ReqUserPasswordUpdate");
        bool cleared = false;
        std::vector<Step> steps = {
            [&] {
                if (Window() == nullptr) {
                    return false;
                }
                for (const wchar_t* name : {kOldPw, kNewPw, kConfirmPw}) {
                    Control(name)->SetText(L"Nw8pass");
                }
                return true;
            },
            Click(L"password_modify_clear"),
            [&] {
                cleared = TextOf(kOldPw).empty() && TextOf(kNewPw).empty() && TextOf(kConfirmPw).empty();
                return cleared;
            },
        };
        if (c.waiting) {
            steps.push_back(Fill(L"Nw8pass", L"Nw8pass"));
            steps.push_back(Click(L"password_modify_confirm"));
            steps.push_back([&] { return m_api.Count("ReqUserPasswordUpdate") == sentBefore + 1; });
        }
        steps.push_back(c.leave);
        ModalScript script;
        const INT_PTR result = RunWindow(script, std::move(steps));
        EXPECT_FALSE(script.GaveUp());
        EXPECT_EQ(result, 0);
        EXPECT_TRUE(cleared);
        EXPECT_EQ(m_api.Count("ReqUserPasswordUpdate"), sentBefore + (c.waiting ? 1 : 0));
        if (c.waiting) {
            // The answer to a closed window goes nowhere.
            Answer(0, L"正确")();
            EXPECT_FALSE(PumpMessagesUntil([](void*) { return DialogProbe::FindThreadWindow(L"提示") != nullptr; },
                                           nullptr, 500));
        }
    }
}

TEST_F(PasswordModifyTest, WithoutTheLoginsCredentialsNothingIsSent) {
    bool boxSeen = false;
    ModalScript script;
    const INT_PTR result = RunWindow(
        script, {Fill(L"Nw8pass", L"Nw8pass"), Click(L"password_modify_confirm"), Quiet(boxSeen), Escape()}, "", "");
    EXPECT_FALSE(script.GaveUp());
    EXPECT_EQ(result, 0);
    EXPECT_FALSE(boxSeen);
    EXPECT_EQ(m_api.Count("ReqUserPasswordUpdate"), 0);
}

TEST_F(PasswordModifyTest, ASkinChangeRecoloursTheOpenWindow) {
    DWORD before = 0;
    DWORD after = 0;
    ModalScript script;
    const INT_PTR result = RunWindow(script, {[&] {
                                                  if (Window() == nullptr) {
                                                      return false;
                                                  }
                                                  before = Control(L"password_modify_root")->GetBkColor();
                                                  SelectSkin(2);
                                                  ::SendMessageW(Window()->GetPaintWindow(), WM_SKIN_CHANGED, 0, 0);
                                                  after = Control(L"password_modify_root")->GetBkColor();
                                                  return true;
                                              },
                                              Escape()});
    EXPECT_FALSE(script.GaveUp());
    EXPECT_EQ(result, 0);
    EXPECT_EQ(before, 0xFF1F1F1Fu);
    EXPECT_EQ(after, 0xFFFFFFFFu);
}

} // namespace
