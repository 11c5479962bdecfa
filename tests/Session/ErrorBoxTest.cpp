#include "SessionTesting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

struct Shown {
    std::wstring text;
    std::wstring detail;
};

class ErrorBoxTest : public ::testing::Test {
protected:
    // A box that records what it shows and how many are open at once; while open, more may happen.
    void Show(const std::wstring& text, const std::wstring& detail) {
        ++m_open;
        m_mostOpen = std::max(m_mostOpen, m_open);
        shown.push_back({text, detail});
        if (whileOpen) {
            auto during = std::exchange(whileOpen, {});
            during();
        }
        --m_open;
    }
    void ShowWaiting() {
        manager.ShowWaitingErrors([this](const std::wstring& text, const std::wstring& detail) { Show(text, detail); });
    }
    int MostOpen() const { return m_mostOpen; }

    ManagerProbe manager;
    std::vector<Shown> shown;
    std::function<void()> whileOpen;

private:
    int m_open = 0;
    int m_mostOpen = 0;
};

TEST_F(ErrorBoxTest, AFloodOfErrorsOpensOneBoxAtATimeAndCountsWhatCameMeanwhile) {
    // A broken front refuses every order, from the callback thread, faster than the window shows them.
    std::thread front([this] {
        for (int i = 0; i < 200; ++i) {
            manager.PostTradeError(31, Gbk(L"资金不足"));
        }
    });
    front.join();
    whileOpen = [this] {
        for (int i = 0; i < 3; ++i) {
            manager.PostTradeError(26, "front text");
            // The open box's message loop hands the window the notice of each.
            ShowWaiting();
        }
    };
    ShowWaiting();
    EXPECT_EQ(MostOpen(), 1);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].text, L"资金不足");
    EXPECT_EQ(shown[0].detail, L"共200条提示，此为最新一条");
    EXPECT_EQ(shown[1].text, L"报单已全成交或已撤销，不能再撤");
    EXPECT_EQ(shown[1].detail, L"共3条提示，此为最新一条");

    // The notices still queued find nothing waiting.
    ShowWaiting();
    EXPECT_EQ(shown.size(), 2u);
    // One error alone is shown without a count.
    manager.PostTradeError(31, Gbk(L"资金不足"));
    ShowWaiting();
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[2].detail, L"");
}

} // namespace
