/*
 * Feeds refusals to the trade window through the probe and checks what then stands on the screen
 * of this thread. Errors posted from another thread must end in modal boxes, one at a time, whose
 * texts tell how many errors they stand for; refused orders and cancels must end in notices that
 * need no answer. Boxes and notices are told apart by window title, and a notice is looked for
 * only after a flush.
 */
#include "OrderRecord.h"
#include "CTradeCoperation.h"
#include "DialogProbe.h"
#include "GuiTesting.h"
#include "ModalScript.h"
#include "TradeWindowTesting.h"
#include "WindowCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

namespace {

// Counts the visible windows of this thread titled 提示. EnumThreadWindows calls the lambda before
// it returns, so the address of the local count stays valid throughout.
int OpenBoxes() {
    int count = 0;
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM context) -> BOOL {
            wchar_t title[64] = {};
            GetWindowTextW(window, title, 64);
            *reinterpret_cast<int*>(context) += IsWindowVisible(window) && wcscmp(title, L"提示") == 0 ? 1 : 0;
            // TRUE goes on to the next window; FALSE would end the walk at the first one, and two
            // open boxes could not be told from one.
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&count));
    return count;
}

bool Shows(const std::vector<std::wstring>& texts, const std::wstring& text) {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

TEST_F(TradeWindowTest, AFrontThatRefusesEveryOrderOpensOneErrorBoxAtATime) {
    m_probe->SetTradeWindow(m_window->GetHWND());
    int mostOpen = 0;
    std::vector<std::vector<std::wstring>> boxes;
    auto answer = [&] {
        mostOpen = std::max(mostOpen, OpenBoxes());
        if (HWND box = GuiTesting::FindThreadWindow(L"提示")) {
            boxes.push_back(GuiTesting::ChildTexts(box));
            // Only the first box brings new errors. Without this condition each box would post
            // five more and the boxes would not come to an end.
            if (boxes.size() == 1) {
                SaveWindowPng(box, L"trade_error_box_counted");
                // The front goes on refusing while the user reads the first box.
                for (int i = 0; i < 5; ++i) {
                    m_probe->PostTradeError(26, "front text");
                }
            }
            ::PostMessageW(box, WM_COMMAND, IDOK, 0);
        }
        return false;
    };
    ModalScript script;
    script.Run(
        [&] {
            std::thread front([this] {
                for (int i = 0; i < 200; ++i) {
                    m_probe->PostTradeError(31, Gbk(L"资金不足"));
                }
            });
            // All 200 errors are posted before this thread pumps a message, which is why the first
            // box can speak of 200.
            front.join();
            GuiTesting::Pump([&] { return boxes.size() >= 2 && OpenBoxes() == 0; }, 15000);
            return INT_PTR(0);
        },
        {answer}, [] { DialogProbe::CloseOpenPopups(); });
    EXPECT_EQ(mostOpen, 1);
    // The checks below index both boxes, so the test must stop here if one is missing.
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_TRUE(Shows(boxes[0], L"资金不足"));
    EXPECT_TRUE(Shows(boxes[0], L"共200条提示，此为最新一条"));
    EXPECT_TRUE(Shows(boxes[1], L"报单已全成交或已撤销，不能再撤"));
    EXPECT_TRUE(Shows(boxes[1], L"共5条提示，此为最新一条"));
}

} // namespace

namespace {

// Both kinds of refusal carry the order status Canceled; the submit status alone tells a refused
// insert from a refused cancel.
CThostFtdcOrderField RejectedOrder(const char* orderRef, char submitStatus, const wchar_t* reason) {
    return OrderRecord()
        .Key(1, 7, orderRef)
        .Inserted("20261216", "10:15:02")
        .StatusText(Gbk(reason))
        .Status(THOST_FTDC_OST_Canceled, submitStatus)
        .Price(92030)
        .Volume(1, 0);
}

// A refused order or cancel reaches the trader as a notice on screen, without a box to answer.
TEST_F(TradeWindowTest, ARefusedOrderOrCancelIsShownWithItsReason) {
    m_probe->SetTradeWindow(m_window->GetHWND());
    EXPECT_EQ(GuiTesting::FindThreadWindow(L"委托失败"), nullptr);
    m_probe->BuildOrderNotice(
        RejectedOrder("901", THOST_FTDC_OSS_InsertRejected, L"已撤单报单被拒绝SHFE:价格超过涨停板"));
    GuiTesting::Flush();
    HWND notice = GuiTesting::FindThreadWindow(L"委托失败");
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(OpenBoxes(), 0);
    EXPECT_NE(GetForegroundWindow(), notice);
    SaveWindowPng(notice, L"trade_notice_order_refused");
    const auto kept = CTradeCoperation::GetInstance()->GetRecentMsgs();
    ASSERT_FALSE(kept.empty());
    EXPECT_EQ(kept.back().MsgContent, L"原因:已撤单报单被拒绝SHFE:价格超过涨停板");

    m_probe->BuildOrderNotice(RejectedOrder("902", THOST_FTDC_OSS_CancelRejected, L"报单已全成交或已撤销，不能再撤"));
    GuiTesting::Flush();
    EXPECT_NE(GuiTesting::FindThreadWindow(L"撤单失败"), nullptr);
    // A click takes the notices away.
    HWND popup = GuiTesting::FindThreadWindow(L"撤单失败");
    // SendMessageW returns only once the click is handled, so the popup's visibility can be read
    // right after it.
    SendMessageW(popup, WM_LBUTTONUP, 0, 0);
    EXPECT_FALSE(IsWindowVisible(popup));
}

} // namespace
