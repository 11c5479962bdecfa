// The standby password keyboard on a fixture: placed by its parameter, every key handed to the callback, the case
// switch, and nothing at all before a parameter is set.
#include "CDlgSoftKey.h"

#include "CPackager.h"
#include "ColorStyle.h"
#include "FixedDpi.h"
#include "GlobalEnvTesting.h"
#include "GuiTesting.h"
#include "LOCK_DLG_PARAM.h"
#include "WindowCapture.h"
#include "resource.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using KeyPress = std::pair<int, std::wstring>;

// Each test opens its own keyboard and lets it go before the fixture ends, which matters because
// the callback captures this and writes to m_presses. Comparing the whole list also catches a key
// sent twice or out of turn.
class SoftKeyTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(m_env.Env(), nullptr);
        // The terminal's text font of the keys.
        ColorStyle::GetInstance();
    }

    // A keyboard made and shown as a caller does; with a parameter unless told otherwise.
    std::unique_ptr<CDlgSoftKey> Open(bool withParam = true) {
        auto keyboard = std::make_unique<CDlgSoftKey>(nullptr);
        if (withParam) {
            LOCK_DLG_PARAM param;
            param.x = 900;
            param.y = 120;
            param.callback = [this](int code, CString text) { m_presses.emplace_back(code, text.GetString()); };
            // The reference taken here keeps the box alive through SetParam. After Release the
            // test must not touch it again.
            auto* box = new CPackager<LOCK_DLG_PARAM>(param);
            box->AddRef();
            EXPECT_TRUE(keyboard->SetParam(box));
            box->Release();
        }
        EXPECT_TRUE(keyboard->Create(IDD_SOFT_KEYBOARD, nullptr));
        keyboard->ShowWindow(SW_SHOW);
        // The keyboard hides when it loses the focus, so it has to own the focus before a test can
        // take it away.
        keyboard->SetFocus();
        keyboard->UpdateWindow();
        GuiTesting::Flush();
        return keyboard;
    }
    // A press at a point given at 100 %.
    void Press(CDlgSoftKey& keyboard, int x, int y, int scale = 100) {
        // SendMessage returns only after the window has handled the message, so tests look at the
        // result straight after a press. MulDiv rounds to the nearest: x 417 at 150 % is 625.5 and
        // becomes 626.
        keyboard.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(MulDiv(x, scale, 100), MulDiv(y, scale, 100)));
        keyboard.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(MulDiv(x, scale, 100), MulDiv(y, scale, 100)));
    }
    // The centre of the key in a row and column of the board.
    static POINT Key(int row, int column) { return POINT{3 + 27 * column + 12, 25 + 22 * row + 10}; }
    void PressKey(CDlgSoftKey& keyboard, int row, int column) {
        // Row 2, column 0 gives 3 + 0 + 12 = 15 and 25 + 44 + 10 = 79, the q.
        const POINT at = Key(row, column);
        Press(keyboard, at.x, at.y);
    }

    EnvironmentFixture m_env;
    // In the order sent: code 0 comes with the character typed, 1 (退格) and 2 with an empty text,
    // and 2 also hides the keyboard.
    std::vector<KeyPress> m_presses;
};

TEST_F(SoftKeyTest, RefusesAnyOtherParameter) {
    CDlgSoftKey keyboard(nullptr);
    // The same wrapper around another type: SetParam has to look at what is inside, not just
    // accept a CPackager.
    auto* other = new CPackager<int>(5);
    other->AddRef();
    EXPECT_FALSE(keyboard.SetParam(other));
    other->Release();
}

TEST_F(SoftKeyTest, SitsWithItsTopRightCornerAtThePointAndSendsEveryKey) {
    auto keyboard = Open();
    CRect window;
    keyboard->GetWindowRect(&window);
    // The parameter's x is the right edge, not the left: 900 − 483 = 417 to 900 across, 120 to 263
    // down.
    EXPECT_EQ(window, CRect(900 - 483, 120, 900, 120 + 143));
    EXPECT_TRUE((keyboard->GetExStyle() & WS_EX_TOPMOST) != 0);
    EXPECT_FALSE(SaveWindowPng(keyboard->GetSafeHwnd(), L"softkey_small_100").empty());
    struct Step {
        const char* what;
        int x, y;
        std::vector<KeyPress> sent;
    };
    const POINT q = Key(2, 0);
    const POINT one = Key(1, 2);
    const POINT ampersand = Key(0, 7);
    const POINT quote = Key(3, 10);
    const POINT slash = Key(4, 12);
    // The last two points must send nothing: x 28 is still short of column 1, which starts at 3 +
    // 27 = 30.
    const Step steps[] = {
        {"q", q.x, q.y, {{0, L"q"}}},
        {"1", one.x, one.y, {{0, L"1"}}},
        {"the ampersand", ampersand.x, ampersand.y, {{0, L"&"}}},
        {"the double quote", quote.x, quote.y, {{0, L"\""}}},
        {"the slash", slash.x, slash.y, {{0, L"/"}}},
        {"退格", 430, 46, {{1, L""}}},
        {"between the keys", 28, 80, {}},
        {"the title", 190, 12, {}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        // Emptied for each step, so that a stray key is reported under the step that sent it.
        m_presses.clear();
        Press(*keyboard, step.x, step.y);
        EXPECT_EQ(m_presses, step.sent);
        EXPECT_TRUE(keyboard->IsWindowVisible());
    }
    m_presses.clear();
    // Kept out of the table and pressed last, because this key hides the keyboard that the other
    // steps need visible.
    Press(*keyboard, 417, 112);
    EXPECT_EQ(m_presses, (std::vector<KeyPress>{{2, L""}}));
    EXPECT_FALSE(keyboard->IsWindowVisible());
    keyboard->DestroyWindow();
}

TEST_F(SoftKeyTest, TheCaseSwitchChangesTheLettersOnly) {
    auto keyboard = Open();
    Press(*keyboard, 430, 79);
    EXPECT_TRUE(keyboard->IsCapitals());
    keyboard->UpdateWindow();
    EXPECT_FALSE(SaveWindowPng(keyboard->GetSafeHwnd(), L"softkey_capitals_100").empty());
    PressKey(*keyboard, 2, 0);
    // Row 4, column 6 is the m, at (177, 123). The digit after it must come out the same in
    // capitals.
    PressKey(*keyboard, 4, 6);
    PressKey(*keyboard, 1, 2);
    Press(*keyboard, 430, 79);
    EXPECT_FALSE(keyboard->IsCapitals());
    PressKey(*keyboard, 2, 0);
    EXPECT_EQ(m_presses, (std::vector<KeyPress>{{0, L"Q"}, {0, L"M"}, {0, L"1"}, {0, L"q"}}));
    keyboard->DestroyWindow();
}

TEST_F(SoftKeyTest, CloseAndTheLostFocusHideItWithoutACallback) {
    auto keyboard = Open();
    Press(*keyboard, 430, 12);
    EXPECT_FALSE(keyboard->IsWindowVisible());
    // Closing only hides the window, so the same object can be shown again for the second half.
    keyboard->ShowWindow(SW_SHOW);
    keyboard->SetFocus();
    GuiTesting::Flush();
    ASSERT_TRUE(keyboard->IsWindowVisible());
    CWnd other;
    ASSERT_TRUE(
        other.CreateEx(0, AfxRegisterWndClass(0), L"elsewhere", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr, nullptr));
    other.SetFocus();
    GuiTesting::Flush();
    EXPECT_FALSE(keyboard->IsWindowVisible());
    EXPECT_TRUE(m_presses.empty());
    other.DestroyWindow();
    keyboard->DestroyWindow();
}

TEST_F(SoftKeyTest, WithoutAParameterNoKeyDoesAnything) {
    // The window still opens without a parameter, but even the case switch and the hiding key,
    // which need no callback text, must stay dead.
    auto keyboard = Open(false);
    PressKey(*keyboard, 2, 0);
    Press(*keyboard, 430, 79);
    EXPECT_FALSE(keyboard->IsCapitals());
    Press(*keyboard, 417, 112);
    EXPECT_TRUE(keyboard->IsWindowVisible());
    EXPECT_TRUE(m_presses.empty());
    keyboard->DestroyWindow();
}

TEST_F(SoftKeyTest, ScalesItsKeysWithTheTerminal) {
    // Set before Open, so that the keyboard is created at 150 %: 483 × 1.5 = 724.5 gives 725 and
    // 143 × 1.5 = 214.5 gives 215.
    const ScopedDpi scaled(150, 100, DPI_MODE_SYSTEM);
    auto keyboard = Open();
    CRect window;
    keyboard->GetWindowRect(&window);
    EXPECT_EQ(window.Width(), 725);
    EXPECT_EQ(window.Height(), 215);
    const POINT q = Key(2, 0);
    Press(*keyboard, q.x, q.y, 150);
    Press(*keyboard, 417, 112, 150);
    EXPECT_EQ(m_presses, (std::vector<KeyPress>{{0, L"q"}, {2, L""}}));
    // The press with code 2 has hidden the window, so it is shown again for the picture.
    keyboard->ShowWindow(SW_SHOW);
    keyboard->UpdateWindow();
    EXPECT_FALSE(SaveWindowPng(keyboard->GetSafeHwnd(), L"softkey_small_150").empty());
    keyboard->DestroyWindow();
}

} // namespace
