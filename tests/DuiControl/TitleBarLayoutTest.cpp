#include "DialogProbe.h"
#include "FixedDpi.h"
#include "GuiTesting.h"
#include "InvestorRecord.h"
#include "TitleRowTesting.h"
#include "WindowCapture.h"

#include "CContainerUI.h"
#include "CLabelUI.h"
#include "TextHelpers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The title bar's items a user reads or clicks, left to right in the skin.
constexpr const wchar_t* kItems[] = {
    L"trade_caption", L"account_user",  L"account_detail", L"account_kqzj_tip", L"account_detail2",
    L"account_yqzz",  L"trade_signout", L"trade_min",      L"trade_close",
};

class TitleBarLayoutTest : public TitleRowTest {
protected:
    // Logged in, with the account figures as wide as the refresh makes them.
    void ShowLoggedInAt(int width, int percent) {
        ShowAt(width, percent);
        m_probe->SetSessionReady(true);
        StoreAccount("000001", -1520.5);
        StorePositions({});
        m_probe->RefreshAccountDerived();
        const CThostFtdcInvestorField investor = InvestorRecord(Gbk(L"张三"));
        m_probe->StoreInvestor(&investor, true);
        m_window->RefreshAccountHeader();
        GuiTesting::Flush();
    }
    // Every control of the title bar with a rectangle of its own, marks and separators included, the spacer not.
    std::vector<CControlUI*> ShownItems() {
        std::vector<CControlUI*> shown;
        auto* bar = static_cast<CContainerUI*>(Control(L"trade_title_bar"));
        for (int i = 0; i < bar->GetCount(); ++i) {
            if (bar->GetItemAt(i)->GetFixedWidth() != 0) {
                AddShown(bar->GetItemAt(i), shown);
            }
        }
        return shown;
    }
    std::vector<std::wstring> ShownNames() {
        std::vector<std::wstring> names;
        for (const wchar_t* name : kItems) {
            if (Width(Control(name)->GetPos()) > 0) {
                names.emplace_back(name);
            }
        }
        return names;
    }
    // A user's click: the pointer moved there, pressed and let go.
    void ClickMiddle(const wchar_t* name) {
        const RECT rc = Control(name)->GetPos();
        const LPARAM at = MAKELPARAM((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
        SendMessageW(m_window->GetHWND(), WM_MOUSEMOVE, 0, at);
        SendMessageW(m_window->GetHWND(), WM_LBUTTONDOWN, MK_LBUTTON, at);
        SendMessageW(m_window->GetHWND(), WM_LBUTTONUP, 0, at);
        GuiTesting::Flush();
    }

private:
    static void AddShown(CControlUI* control, std::vector<CControlUI*>& shown) {
        if (!control->IsVisible() || Width(control->GetPos()) <= 0) {
            return;
        }
        auto* group = dynamic_cast<CContainerUI*>(control);
        if (group == nullptr) {
            shown.push_back(control);
            return;
        }
        for (int i = 0; i < group->GetCount(); ++i) {
            AddShown(group->GetItemAt(i), shown);
        }
    }
};

// From the narrowest frame to a wide one, at 100 % and 150 %: the title bar's items never cover each other nor leave
// the window, each one shown answers a click, and they give way in their order: the funds note, the close profit,
// the transfer, the program's name, the sign-out (the close button does the same), the account; the figures of
// equity and available funds stay with the window's own buttons. At the default size and above every item keeps the
// skin's width (the name takes the rest of its group).
TEST_F(TitleBarLayoutTest, TheTitleBarFitsTheWindowAtEveryWidth) {
    struct Case {
        int width;
        int percent;
        bool skinWidths;
        std::vector<std::wstring> shown;
    };
    const std::vector<std::wstring> all(std::begin(kItems), std::end(kItems));
    const std::vector<std::wstring> noteGone{L"trade_caption", L"account_user",  L"account_detail", L"account_detail2",
                                             L"account_yqzz",  L"trade_signout", L"trade_min",      L"trade_close"};
    const std::vector<std::wstring> transferGone{L"trade_caption", L"account_user", L"account_detail",
                                                 L"trade_signout", L"trade_min",    L"trade_close"};
    const std::vector<std::wstring> least{L"account_user", L"account_detail", L"trade_min", L"trade_close"};
    const Case cases[] = {
        {541, 100, false, least},
        {700, 100, false, transferGone},
        // The account name narrowed to its text leaves room for everything else.
        {900, 100, false, all},
        {880, 100, false, noteGone},
        {990, 100, false, all},
        {1180, 100, true, all},
        {1500, 100, true, all},
        {811, 150, false, least},
        {1350, 150, false, all},
        {1770, 150, true, all},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " px at " << c.percent << "%");
        const ScopedDpi scaled(c.percent, 100, DPI_MODE_SYSTEM);
        ShowLoggedInAt(c.width, c.percent);
        const std::wstring shot = L"TitleBar_" + std::to_wstring(c.width) + L"_" + std::to_wstring(c.percent);
        EXPECT_FALSE(SaveWindowPng(m_window->GetHWND(), shot.c_str()).empty());
        RECT client{};
        GetClientRect(m_window->GetHWND(), &client);
        const std::vector<CControlUI*> shown = ShownItems();
        for (size_t i = 0; i < shown.size(); ++i) {
            const RECT rc = shown[i]->GetPos();
            SCOPED_TRACE(testing::Message() << "item " << i << " " << shown[i]->GetName().GetData());
            EXPECT_GE(rc.left, client.left);
            EXPECT_LE(rc.right, client.right);
            for (size_t j = i + 1; j < shown.size(); ++j) {
                EXPECT_FALSE(Overlap(rc, shown[j]->GetPos())) << "covers item " << j;
            }
            if (!shown[i]->GetName().IsEmpty()) {
                EXPECT_TRUE(Reachable(shown[i]));
            }
            if (c.skinWidths && shown[i]->GetFixedWidth() != 0) {
                EXPECT_EQ(Width(rc), shown[i]->GetFixedWidth());
            }
        }
        EXPECT_EQ(ShownNames(), c.shown);
        auto* user = static_cast<CLabelUI*>(Control(L"account_user"));
        if (Width(user->GetPos()) > 0) {
            EXPECT_GE(Width(user->GetPos()), user->EstimateTextWidth() + user->GetTextPadding().left);
        }
    }
}

// The frame dragged narrow and back to its default width: whatever gave way comes back at the skin's width.
TEST_F(TitleBarLayoutTest, AWiderFrameBringsBackWhatGaveWay) {
    ShowLoggedInAt(1180, 100);
    std::vector<RECT> skin;
    for (const wchar_t* name : kItems) {
        skin.push_back(Control(name)->GetPos());
    }
    for (const int width : {541, 880, 1180}) {
        MoveWindow(m_host, 0, 0, width, 305, TRUE);
        MoveWindow(m_window->GetHWND(), 0, 0, width, 305, TRUE);
        GuiTesting::Flush();
    }
    for (size_t i = 0; i < skin.size(); ++i) {
        SCOPED_TRACE(kItems[i]);
        EXPECT_TRUE(EqualRect(&skin[i], &Control(kItems[i])->GetPos()));
    }
}

// In the narrowest frames and at the width where the close button used to be cut off: a click at the middle of the
// minimise button minimises the host, one at the middle of the close button asks before it logs out.
TEST_F(TitleBarLayoutTest, TheWindowButtonsAnswerAClickAtTheirMiddle) {
    struct Case {
        int width;
        int percent;
    };
    const Case cases[] = {{541, 100}, {900, 100}, {811, 150}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " px at " << c.percent << "%");
        const ScopedDpi scaled(c.percent, 100, DPI_MODE_SYSTEM);
        ShowLoggedInAt(c.width, c.percent);
        ClickMiddle(L"trade_min");
        EXPECT_TRUE(IsIconic(m_host));
        ShowWindow(m_host, SW_RESTORE);
        GuiTesting::Flush();
        Answers answers;
        answers.answerOk = false;
        RunAnswering([&] { ClickMiddle(L"trade_close"); }, answers);
        EXPECT_TRUE(DialogProbe::Shows(answers.messages, L"确定要退出交易登录吗？"));
        EXPECT_EQ(m_api.Count("ReqUserLogout"), 0);
        EXPECT_EQ(HostCloses(), 0);
    }
}

} // namespace
