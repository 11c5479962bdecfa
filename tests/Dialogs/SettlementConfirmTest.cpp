#include "CDlgSettlementConfirm.h"

#include "CARPalette.h"
#include "CCefScriptParser.h"
#include "CControlUI.h"
#include "CPaintManagerUI.h"
#include "ColorConfig.h"
#include "DialogProbe.h"
#include "GlobalEnvTesting.h"
#include "LoginTesting.h"
#include "ModalScript.h"
#include "WindowCapture.h"
#include "resource.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

TEST(SettlementEscape, EveryStatementReachesThePageAsText) {
    struct Case {
        std::wstring text;
        std::wstring escaped;
    };
    const Case cases[] = {
        {L"结算单 2026", L"结算单 2026"},
        {L"it's", L"it\\'s"},
        {L"say \"hi\"", L"say \\\"hi\\\""},
        {L"C:\\path\\n", L"C:\\\\path\\\\n"},
        {L"a\r\nb\nc", L"a\\r\\nb\\nc"},
        {L"x\u2028y\u2029z", L"x\\u2028y\\u2029z"},
        {L"\x01\x1b\x7f\x85\t", L"\\u0001\\u001B\\u007F\\u0085\\t"},
        {L"');alert(1);('", L"\\');alert(1);(\\'"},
        {L"", L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
        const std::wstring escaped = CDlgSettlementConfirm::EscapeScriptString(c.text);
        EXPECT_EQ(escaped, c.escaped);
        // What the page is given must be one call whose single argument is the statement as it was.
        const auto calls = CCefScriptParser::Parse(L"SetText('" + escaped + L"')");
        ASSERT_EQ(calls.size(), 1u);
        ASSERT_EQ(calls[0].arguments.size(), 1u);
        EXPECT_EQ(calls[0].arguments[0].text, c.text);
    }
}

const std::wstring kStatement = L"交易结算单\r\n客户号 000123  交易日 20261215\r\n"
                                L"资金状况  币种：人民币\n期初结存 1,000,000.00\n"
                                L"备注：路径 C:\\ctp\\flow, 客户's 说明 以上";

class SettlementDialogTest : public SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        ASSERT_NE(m_env.Env(), nullptr);
        m_probe->AppendSettlementText(Gbk(kStatement.c_str()), true);
        const std::wstring resources = std::wstring(CPaintManagerUI::GetInstancePath().GetData()) + L"resource\\";
        CPaintManagerUI::SetResourcePath(resources.c_str());
    }
    void TearDown() override {
        SelectSkin(1);
        SessionTest::TearDown();
    }

    void SelectSkin(int skin) {
        ColorConfig::GetInstance()->SetClientSkinColorNotSave(skin);
        if (CARPalette* palette = m_env.Env()->GetMemberAs<CARPalette>(GENV_AR_PALETTE)) {
            palette->SelectSkin(skin);
            palette->Release();
        }
    }

    // Runs the dialog modally through the steps; whatever is left open when a step never comes true is closed.
    static INT_PTR RunModal(CDlgSettlementConfirm& dialog, ModalScript& script, std::vector<ModalScript::Step> steps) {
        return script.Run([&dialog] { return dialog.DoModal(); }, std::move(steps),
                          [&dialog] {
                              DialogProbe::CloseOpenPopups();
                              dialog.PostMessage(WM_SETTLEMENT_CLOSE);
                          });
    }

    static bool PageShows(CDlgSettlementConfirm& dialog, const std::wstring& text) {
        return dialog.GetBrowser() != nullptr && dialog.GetBrowser()->GetPageText() == text;
    }
    static void Click(CDlgSettlementConfirm& dialog, UINT id) {
        ::SendMessageW(::GetDlgItem(dialog.GetSafeHwnd(), static_cast<int>(id)), BM_CLICK, 0, 0);
    }
    // Posted, so that the modal popup behind the button runs from the dialog's loop and not from the step.
    static void PostClick(CDlgSettlementConfirm& dialog, UINT id) {
        dialog.PostMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                           reinterpret_cast<LPARAM>(::GetDlgItem(dialog.GetSafeHwnd(), static_cast<int>(id))));
    }
    static CPaintManagerUI* Question() { return DialogProbe::FindDuiWindow(L"DConfirm"); }

    EnvironmentFixture m_env;
};

TEST_F(SettlementDialogTest, ConfirmSendsOneRequestAndEndsWhenTheSessionIsReady) {
    CDlgSettlementConfirm dialog;
    ModalScript script;
    int sentAfterTwoClicks = -1;
    const INT_PTR result = RunModal(dialog, script,
                                    {[&] { return PageShows(dialog, kStatement); },
                                     [&] {
                                         Click(dialog, IDC_SETTLEMENT_CONFIRM);
                                         Click(dialog, IDC_SETTLEMENT_CONFIRM);
                                         sentAfterTwoClicks = m_api.Count("ReqSettlementInfoConfirm");
                                         m_probe->SetSessionReady(true);
                                         return true;
                                     }});
    EXPECT_EQ(script.Done(), 2u);
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(sentAfterTwoClicks, 1);
}

TEST_F(SettlementDialogTest, RefusingOrEscapeEndsWithTwoAndSendsNothing) {
    struct Case {
        const char* name;
        std::function<void(CDlgSettlementConfirm&)> refuse;
    };
    const Case cases[] = {
        {"close button", [](CDlgSettlementConfirm& dialog) { Click(dialog, IDC_DIALOG_CLOSE); }},
        {"Esc in the page",
         [](CDlgSettlementConfirm& dialog) {
             ::SendMessageW(dialog.GetBrowser()->GetTextView().GetSafeHwnd(), WM_KEYDOWN, VK_ESCAPE, 0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CDlgSettlementConfirm dialog;
        ModalScript script;
        const INT_PTR result = RunModal(dialog, script,
                                        {[&] { return PageShows(dialog, kStatement); },
                                         [&] {
                                             c.refuse(dialog);
                                             return true;
                                         }});
        EXPECT_EQ(script.Done(), 2u);
        EXPECT_EQ(result, IDCANCEL);
        EXPECT_EQ(m_api.Count("ReqSettlementInfoConfirm"), 0);
    }
}

TEST_F(SettlementDialogTest, AnEmptyStatementSaysSoAndForeignResultsAreIgnoredOrShown) {
    m_probe->AppendSettlementText("", true);
    CDlgSettlementConfirm dialog;
    ModalScript script;
    const INT_PTR result = RunModal(
        dialog, script,
        {[&] { return PageShows(dialog, L"上一个交易日结算单不存在，请点击确认按钮即可进行交易。"); },
         [&] {
             // Nothing of ours sent it: the wParam must be neither read nor freed.
             ::SendMessageW(dialog.GetSafeHwnd(), WM_SETTLEMENT_CONFIRM_RESULT, 0x1234, 0);
             EXPECT_TRUE(::IsWindow(dialog.GetSafeHwnd()));
             ::SendMessageW(dialog.GetSafeHwnd(), WM_SETTLEMENT_QUERY_RESULT, 0, 7);
             EXPECT_TRUE(PageShows(dialog, L"提示：系统获取结算单异常，暂时无法确认结算单，交易功能可能受限。"));
             dialog.PostMessage(WM_SETTLEMENT_CLOSE);
             return true;
         }});
    EXPECT_EQ(script.Done(), 2u);
    EXPECT_EQ(result, IDCANCEL);
}

TEST_F(SettlementDialogTest, NotNowAsksFirstAndOnlyTheLogOutEndsTheDialog) {
    struct Case {
        const char* name;
        std::function<void(CPaintManagerUI*)> answer;
        bool logsOut;
    };
    const Case cases[] = {
        {"confirm_logonout", [](CPaintManagerUI* q) { DialogProbe::ClickControl(q, L"confirm_logonout"); }, true},
        {"confirm_ok", [](CPaintManagerUI* q) { DialogProbe::ClickControl(q, L"confirm_ok"); }, false},
        {"confirm_close", [](CPaintManagerUI* q) { DialogProbe::ClickControl(q, L"confirm_close"); }, false},
        {"Esc", [](CPaintManagerUI* q) { DialogProbe::PostKey(q->GetPaintWindow(), VK_ESCAPE); }, false},
        {"Enter", [](CPaintManagerUI* q) { DialogProbe::PostKey(q->GetPaintWindow(), VK_RETURN); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const size_t managersBefore = CPaintManagerUI::GetPaintManagers().size();
        CDlgSettlementConfirm dialog;
        ModalScript script;
        RECT host{};
        bool stayedOpen = false;
        std::vector<ModalScript::Step> steps = {
            [&] {
                if (!PageShows(dialog, kStatement)) {
                    return false;
                }
                PostClick(dialog, IDC_SETTLEMENT_LATER);
                return true;
            },
            [&] {
                CPaintManagerUI* question = Question();
                if (question == nullptr) {
                    return false;
                }
                ::GetWindowRect(::GetParent(question->GetPaintWindow()), &host);
                c.answer(question);
                return true;
            },
        };
        if (!c.logsOut) {
            steps.push_back([&] {
                if (Question() != nullptr) {
                    return false;
                }
                stayedOpen = ::IsWindowVisible(dialog.GetSafeHwnd()) != FALSE;
                dialog.PostMessage(WM_SETTLEMENT_CLOSE);
                return true;
            });
        }
        const INT_PTR result = RunModal(dialog, script, std::move(steps));
        EXPECT_FALSE(script.GaveUp());
        EXPECT_EQ(script.Done(), c.logsOut ? 2u : 3u);
        EXPECT_EQ(result, IDCANCEL);
        EXPECT_EQ(stayedOpen, !c.logsOut);
        EXPECT_EQ(host.right - host.left, 282);
        EXPECT_EQ(host.bottom - host.top, 162);
        // The question's window took its object with it.
        EXPECT_EQ(CPaintManagerUI::GetPaintManagers().size(), managersBefore);
        EXPECT_EQ(m_api.Count("ReqSettlementInfoConfirm"), 0);
    }
}

TEST_F(SettlementDialogTest, StatementAndQuestionInBothSkins) {
    for (const int skin : {1, 2}) {
        SCOPED_TRACE(testing::Message() << "skin " << skin);
        SelectSkin(skin);
        const std::wstring suffix = skin == 2 ? L"white" : L"dark";
        CDlgSettlementConfirm dialog;
        ModalScript script;
        DWORD questionBackground = 0;
        const INT_PTR result = RunModal(
            dialog, script,
            {[&] {
                 if (!PageShows(dialog, kStatement)) {
                     return false;
                 }
                 ::RedrawWindow(dialog.GetSafeHwnd(), nullptr, nullptr,
                                RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
                 EXPECT_FALSE(SaveWindowPng(dialog.GetSafeHwnd(), (L"settlement_confirm_" + suffix).c_str()).empty());
                 PostClick(dialog, IDC_SETTLEMENT_LATER);
                 return true;
             },
             [&] {
                 CPaintManagerUI* question = Question();
                 if (question == nullptr) {
                     return false;
                 }
                 HWND host = ::GetParent(question->GetPaintWindow());
                 ::RedrawWindow(host, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
                 EXPECT_FALSE(SaveWindowPng(host, (L"settlement_logout_question_" + suffix).c_str()).empty());
                 questionBackground = DialogProbe::FindControl(question, L"confirm_root")->GetBkColor();
                 DialogProbe::ClickControl(question, L"confirm_ok");
                 return true;
             },
             [&] {
                 if (Question() != nullptr) {
                     return false;
                 }
                 dialog.PostMessage(WM_SETTLEMENT_CLOSE);
                 return true;
             }});
        EXPECT_FALSE(script.GaveUp());
        EXPECT_EQ(result, IDCANCEL);
        EXPECT_EQ(questionBackground, skin == 2 ? 0xFFFFFFFFu : 0xFF1F1F1Fu);
    }
}

// Dragged smaller step by step as a mouse drags its edge, then larger again, the dialog shows what it would paint
// afresh: no piece of a button where it stood before, no footer or frame left at an old size.
TEST_F(SettlementDialogTest, ADraggedEdgeLeavesNothingOfTheOldLayoutBehind) {
    for (const int skin : {1, 2}) {
        SCOPED_TRACE(testing::Message() << "skin " << skin);
        SelectSkin(skin);
        const std::wstring suffix = skin == 2 ? L"white" : L"dark";
        CDlgSettlementConfirm dialog;
        ModalScript script;
        std::vector<size_t> stale;
        std::vector<ModalScript::Step> steps{[&] { return PageShows(dialog, kStatement); }};
        CRect start;
        steps.push_back([&] {
            ::GetWindowRect(dialog.GetSafeHwnd(), &start);
            return ::UpdateWindow(dialog.GetSafeHwnd()) != FALSE;
        });
        // One drag a tick, so that the dialog paints before the next.
        const auto drag = [&](int dx, int dy) {
            steps.push_back([&, dx, dy] {
                ::SetWindowPos(dialog.GetSafeHwnd(), nullptr, 0, 0, start.Width() - dx, start.Height() - dy,
                               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
                return true;
            });
            steps.push_back([] { return true; });
        };
        // What the screen shows against what the dialog paints once asked to paint all of itself.
        const auto compare = [&](const std::wstring& name) {
            steps.push_back([&, name] {
                const std::vector<DWORD> dragged = ScreenPixels(dialog.GetSafeHwnd());
                EXPECT_FALSE(SaveWindowPng(dialog.GetSafeHwnd(), (name + L"_" + suffix).c_str()).empty());
                ::RedrawWindow(dialog.GetSafeHwnd(), nullptr, nullptr,
                               RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
                const std::vector<DWORD> painted = ScreenPixels(dialog.GetSafeHwnd());
                size_t differing = dragged.size() == painted.size() ? 0 : painted.size();
                for (size_t i = 0; differing == 0 && i < painted.size(); ++i) {
                    differing += dragged[i] != painted[i] ? 1 : 0;
                }
                stale.push_back(differing);
                return true;
            });
        };
        for (int step = 1; step <= 12; ++step) {
            drag(22 * step, 0);
        }
        for (int step = 1; step <= 4; ++step) {
            drag(22 * 12, 15 * step);
        }
        compare(L"settlement_narrowed");
        for (int step = 1; step <= 4; ++step) {
            drag(22 * 12 - 30 * step, 60 - 15 * step);
        }
        compare(L"settlement_widened");
        steps.push_back([&] {
            dialog.PostMessage(WM_SETTLEMENT_CLOSE);
            return true;
        });
        RunModal(dialog, script, std::move(steps));
        EXPECT_FALSE(script.GaveUp());
        EXPECT_EQ(stale, (std::vector<size_t>{0, 0})) << "pixels left from an earlier size, narrowed and widened";
    }
}

// The broker's statements are 120 half-width cells wide: rules of dashes and tables of Chinese headings.
const std::wstring kWideStatement = std::wstring(120, L'-') + L"\r\n" + std::wstring(60, L'铜') + L"\r\n" + L"|" +
                                    std::wstring(118, L' ') + L"|\r\n" + std::wstring(120, L'-');

class WideStatementTest : public SettlementDialogTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        ASSERT_NE(m_env.Env(), nullptr);
        m_probe->AppendSettlementText(Gbk(kWideStatement.c_str()), true);
        const std::wstring resources = std::wstring(CPaintManagerUI::GetInstancePath().GetData()) + L"resource\\";
        CPaintManagerUI::SetResourcePath(resources.c_str());
    }

    // The widest line in the page's font and the width the page gives its text, in pixels.
    static std::pair<int, int> WidestLineAndRoom(CDlgSettlementConfirm& dialog) {
        CCefTextView& view = dialog.GetBrowser()->GetTextView();
        CRect room;
        view.SendMessage(EM_GETRECT, 0, reinterpret_cast<LPARAM>(&room));
        HDC dc = ::GetDC(view.GetSafeHwnd());
        HGDIOBJ old = ::SelectObject(dc, reinterpret_cast<HFONT>(view.SendMessage(WM_GETFONT)));
        int widest = 0;
        size_t start = 0;
        while (start <= kWideStatement.size()) {
            const size_t end = std::min(kWideStatement.find(L"\r\n", start), kWideStatement.size());
            SIZE size{};
            ::GetTextExtentPoint32W(dc, kWideStatement.c_str() + start, static_cast<int>(end - start), &size);
            widest = std::max(widest, static_cast<int>(size.cx));
            start = end + 2;
        }
        ::SelectObject(dc, old);
        ::ReleaseDC(view.GetSafeHwnd(), dc);
        return {widest, room.Width()};
    }
};

TEST_F(WideStatementTest, AStatementOfTheBrokersWidthFitsItsPageInBothSkins) {
    for (const int skin : {1, 2}) {
        SCOPED_TRACE(testing::Message() << "skin " << skin);
        SelectSkin(skin);
        CDlgSettlementConfirm dialog;
        ModalScript script;
        RunModal(dialog, script, {[&] {
                     if (!PageShows(dialog, kWideStatement)) {
                         return false;
                     }
                     const auto [widest, room] = WidestLineAndRoom(dialog);
                     // No line needs the horizontal scroll bar, and none is shown.
                     EXPECT_LE(widest, room);
                     EXPECT_EQ(dialog.GetBrowser()->GetTextView().GetStyle() & WS_HSCROLL, 0u);
                     ::RedrawWindow(dialog.GetSafeHwnd(), nullptr, nullptr,
                                    RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
                     const std::wstring name = std::wstring(L"settlement_wide_") + (skin == 2 ? L"white" : L"dark");
                     EXPECT_FALSE(SaveWindowPng(dialog.GetSafeHwnd(), name.c_str()).empty());
                     dialog.PostMessage(WM_SETTLEMENT_CLOSE);
                     return true;
                 }});
        EXPECT_EQ(script.Done(), 1u);
    }
}

} // namespace
