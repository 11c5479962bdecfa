#include "CDlgSettlementConfirm.h"

#include "CCefScriptParser.h"
#include "LoginTesting.h"
#include "WindowCapture.h"
#include "resource.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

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

// Runs a dialog modally and feeds it the test's steps from a thread timer inside the modal loop; each step answers
// true when done, and the next one runs at the following tick.
class ModalScript {
public:
    using Step = std::function<bool()>;

    INT_PTR Run(CDlgSettlementConfirm& dialog, std::vector<Step> steps) {
        s_current = this;
        m_steps = std::move(steps);
        m_next = 0;
        m_ticks = 0;
        m_dialog = &dialog;
        const UINT_PTR timer = ::SetTimer(nullptr, 0, 50, &ModalScript::Tick);
        const INT_PTR result = dialog.DoModal();
        ::KillTimer(nullptr, timer);
        s_current = nullptr;
        return result;
    }
    size_t Done() const { return m_next; }

private:
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
        ModalScript* self = s_current;
        if (self == nullptr || self->m_next >= self->m_steps.size()) {
            return;
        }
        // A step that never comes true would hang the modal loop; end it as refused instead.
        if (++self->m_ticks > 200) {
            self->m_next = self->m_steps.size();
            self->m_dialog->PostMessage(WM_SETTLEMENT_CLOSE);
            return;
        }
        if (self->m_steps[self->m_next]()) {
            ++self->m_next;
        }
    }

    static inline ModalScript* s_current = nullptr;
    std::vector<Step> m_steps;
    size_t m_next = 0;
    int m_ticks = 0;
    CDlgSettlementConfirm* m_dialog = nullptr;
};

const std::wstring kStatement = L"交易结算单\r\n客户号 000123  交易日 20261215\r\n"
                                L"资金状况  币种：人民币\n期初结存 1,000,000.00\n"
                                L"备注：路径 C:\\ctp\\flow, 客户's 说明 以上";

class SettlementDialogTest : public SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        m_probe->AppendSettlementText(Gbk(kStatement.c_str()), true);
    }

    static bool PageShows(CDlgSettlementConfirm& dialog, const std::wstring& text) {
        return dialog.GetBrowser() != nullptr && dialog.GetBrowser()->GetPageText() == text;
    }
    static void Click(CDlgSettlementConfirm& dialog, UINT id) {
        ::SendMessageW(::GetDlgItem(dialog.GetSafeHwnd(), static_cast<int>(id)), BM_CLICK, 0, 0);
    }
};

TEST_F(SettlementDialogTest, ConfirmSendsOneRequestAndEndsWhenTheSessionIsReady) {
    CDlgSettlementConfirm dialog;
    ModalScript script;
    int sentAfterTwoClicks = -1;
    const INT_PTR result =
        script.Run(dialog, {[&] { return PageShows(dialog, kStatement); },
                            [&] {
                                EXPECT_FALSE(SaveWindowPng(dialog.GetSafeHwnd(), L"settlement_confirm_dark").empty());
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
        {"not now", [](CDlgSettlementConfirm& dialog) { Click(dialog, IDC_SETTLEMENT_LATER); }},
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
        const INT_PTR result = script.Run(dialog, {[&] { return PageShows(dialog, kStatement); },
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
    const INT_PTR result = script.Run(
        dialog,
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

} // namespace
