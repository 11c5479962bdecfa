// The two-line order button in a window of its own: what its lines say and in which font, how it paints when
// dimmed, and what it tells the window.
#include "DButtonDeal.h"
#include "GuiTesting.h"
#include "WindowCapture.h"
#include "WindowImplBase.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The skin below spells out the same three colours, so change both together. Comparisons mask off
// the alpha byte because Paint() returns 0x00RRGGBB.
constexpr DWORD kBackground = 0xFFD93A3A;
constexpr DWORD kDimmedBackground = 0xFF3A2323;
constexpr DWORD kDimmedBorder = 0xFF4A2A2A;

// The button names fonts 3 and 4, but a number in its first line is expected in font 0, which is
// why the skin defines that one too.
const wchar_t kSkin[] = LR"(<?xml version="1.0" encoding="utf-8"?>
<Window dpi_size="200,100">
  <Font id="0" name="微软雅黑" size="16" bold="true"/>
  <Font id="3" name="微软雅黑" size="14"/>
  <Font id="4" name="微软雅黑" size="12"/>
  <VerticalLayout bkcolor="0xFF202020" dpi_inset="20,20,20,20">
    <ButtonDeal name="deal" dpi_width="120" dpi_height="58" text1="0.0" text2="买多" font1="3" font2="4"
                textcolor="0xFFFFFFFF" disabledtextcolor="0xFFA77474" bkcolor="0xFFD93A3A"
                disabledbkcolor="0xFF3A2323" disabledbordercolor="0xFF4A2A2A"/>
  </VerticalLayout>
</Window>)";

// A window that builds the button the way the trading window's skin builder does, and keeps what it is told.
class ButtonWindow : public WindowImplBase {
public:
    // The simulation flag reaches the button through its constructor in CreateControl, so it has
    // to be known before the window is created and cannot be switched afterwards.
    explicit ButtonWindow(int dpi, bool simulation = false) : m_dpi(dpi), m_simulation(simulation) {}

    CControlUI* CreateControl(LPCTSTR pstrClass) override {
        return _wcsicmp(pstrClass, L"ButtonDeal") == 0 ? new DButtonDeal(m_simulation) : nullptr;
    }
    void Notify(TNotifyUI& msg) override {
        // Both parameters are kept beside the type because the mouse-move test checks that they
        // are zero.
        notifications.push_back({msg.sType.str(), msg.wParam, msg.lParam});
        WindowImplBase::Notify(msg);
    }
    // The static cast holds because CreateControl builds the skin's one control of this name as a
    // DButtonDeal. A failed lookup stays null through the cast, and Open() checks for that.
    DButtonDeal* Button() { return static_cast<DButtonDeal*>(m_PaintManager.FindControl(L"deal")); }
    int Count(const wchar_t* type) const {
        int count = 0;
        for (const Notified& n : notifications) {
            count += n.type == type ? 1 : 0;
        }
        return count;
    }

    struct Notified {
        std::wstring type;
        WPARAM wParam;
        LPARAM lParam;
    };
    std::vector<Notified> notifications;

protected:
    LPCTSTR GetWindowClassName() const override { return L"DButtonDealTestWindow"; }
    CDuiString GetSkinFile() override { return CDuiString(kSkin); }
    void PreInitWindow() override {
        // At 100 the paint manager is left unscaled, and the fonts then keep the numbers the skin
        // gives them.
        if (m_dpi > 100) {
            m_PaintManager.SetDPIScale(m_dpi);
        }
    }
    void OnFinalMessage(HWND) override {}

private:
    int m_dpi;
    bool m_simulation;
};

// Runs each test against a fresh window at both DPI values. SetUp opens it without simulation; a
// test that needs the simulation captions closes it and opens another.
class ButtonDealTest : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override { Open(false); }
    void TearDown() override { Close(); }

    void Open(bool simulation) {
        m_window = std::make_unique<ButtonWindow>(GetParam(), simulation);
        ASSERT_NE(m_window->Create(nullptr, L"DButtonDeal", WS_POPUP | WS_VISIBLE, 0, 0, 0, 0, 0), nullptr);
        GuiTesting::Flush();
        m_button = m_window->Button();
        ASSERT_NE(m_button, nullptr);
    }
    // May be called twice: once m_window is null it does nothing, so TearDown still works after a
    // test has closed the window itself. The native window goes before the object that handles its
    // messages. Afterwards m_button points at nothing usable until Open() sets it again.
    void Close() {
        if (m_window != nullptr && m_window->GetHWND() != nullptr) {
            DestroyWindow(m_window->GetHWND());
        }
        m_window.reset();
    }
    // The markup expected around a number. For 3512 it is "<f 0>3512</f>" at 100 and "<f
    // 2000>3512</f>" at 150, as scaled fonts are numbered 2000 higher.
    std::wstring NumberFont(const std::wstring& text) const {
        return (GetParam() > 100 ? L"<f 2000>" : L"<f 0>") + text + L"</f>";
    }
    POINT Centre() const {
        const RECT& pos = m_button->GetPos();
        return POINT{(pos.left + pos.right) / 2, (pos.top + pos.bottom) / 2};
    }
    // The button painted alone into a bitmap of the window's size, as 0x00RRGGBB.
    std::vector<DWORD> Paint() {
        RECT client{};
        GetClientRect(m_window->GetHWND(), &client);
        BITMAPINFO info = {};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = client.right;
        // A negative height makes the bitmap top-down, so row 0 is the top one and At() can index
        // by y * width + x without flipping. With 32 bits a pixel the rows need no padding either.
        info.bmiHeader.biHeight = -client.bottom;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        void* bits = nullptr;
        HDC dc = CreateCompatibleDC(nullptr);
        HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        HGDIOBJ old = SelectObject(dc, bitmap);
        m_button->DoPaint(dc, client);
        // GDI may batch drawing calls, so they are flushed before the bitmap's memory is read
        // directly.
        GdiFlush();
        const auto* pixels = static_cast<const DWORD*>(bits);
        // The pixels belong to the bitmap and vanish with DeleteObject, hence the copy first.
        std::vector<DWORD> copy(pixels, pixels + client.right * client.bottom);
        // A bitmap should not be deleted while it is selected into a device context, so the old
        // one goes back in before the clean-up.
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
        // At() needs this width to find a row, so it reads correctly only from pixels of the
        // latest Paint(). In At(Paint(), x, y) the argument is evaluated before the body runs, so
        // the width is already set.
        m_width = client.right;
        for (DWORD& pixel : copy) {
            pixel &= 0x00FFFFFF;
        }
        return copy;
    }
    DWORD At(const std::vector<DWORD>& pixels, int x, int y) const {
        return pixels[static_cast<size_t>(y) * m_width + x];
    }
    // Asks for the pending update region without clearing it. The repaint test empties the region
    // with ValidateRect and handles no messages in between, since a WM_PAINT would empty it as
    // well.
    bool NeedsPaint() const { return GetUpdateRect(m_window->GetHWND(), nullptr, FALSE) != FALSE; }

    std::unique_ptr<ButtonWindow> m_window;
    DButtonDeal* m_button = nullptr;
    int m_width = 0;
};

struct FirstLineCase {
    const wchar_t* text;
    bool number;
};

// The table fixes what counts as a number: an optional minus, digits, one separator with digits
// behind it, an optional percent sign. The separator need not be a point, as 351x5 shows. A
// trailing point, a lone minus, a second point and an empty text leave the line without font
// markup.
TEST_P(ButtonDealTest, OnlyANumberTakesTheNumberFont) {
    const FirstLineCase cases[] = {
        {L"351.5", true}, {L"-12.75%", true}, {L"3512", true},      {L"0.0", true},
        {L"12%", true},   {L"351x5", true},   {L"无持仓", false},   {L"锁仓状态", false},
        {L"351.", false}, {L"-", false},      {L"3512.0.5", false}, {L"", false},
    };
    for (const FirstLineCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "text " << c.text << " number " << c.number);
        m_button->SetText1(c.text);
        EXPECT_EQ(m_button->FirstLineText().str(), c.number ? NumberFont(c.text) : std::wstring(c.text))
            << testing::PrintToString(std::wstring(c.text));
    }
}

// Callers pass unscaled font numbers and the button shifts them itself. At 150 the skin's font 3
// reads back as 2003, and a 7 set later as 2007.
TEST_P(ButtonDealTest, TheSkinsFontsMoveToTheirScaledTwinsUnderDpiScaling) {
    const int offset = GetParam() > 100 ? 2000 : 0;
    EXPECT_EQ(m_button->GetFont1(), 3 + offset);
    EXPECT_EQ(m_button->GetFont2(), 4 + offset);
    m_button->SetFont1(7);
    EXPECT_EQ(m_button->GetFont1(), 7 + offset);
    EXPECT_EQ(m_button->GetText1().str(), L"0.0");
    EXPECT_EQ(m_button->GetText2().str(), L"买多");
}

TEST_P(ButtonDealTest, AnArrowFollowsTheKindButNotOnTheCloseButton) {
    m_button->SetText1(L"3512");
    m_button->SetShowArrow(true);
    m_button->SetKind(DButtonDeal::KindBuy);
    // The arrow stands behind the closing tag, so it is drawn in the line's own font and not in
    // the number font.
    EXPECT_EQ(m_button->FirstLineText().str(), NumberFont(L"3512") + L"↑");
    m_button->SetKind(DButtonDeal::KindSell);
    EXPECT_EQ(m_button->FirstLineText().str(), NumberFont(L"3512") + L"↓");
    m_button->SetKind(DButtonDeal::KindClose);
    EXPECT_EQ(m_button->FirstLineText().str(), NumberFont(L"3512"));
    m_button->SetShowArrow(false);
    m_button->SetKind(DButtonDeal::KindBuy);
    EXPECT_EQ(m_button->FirstLineText().str(), NumberFont(L"3512"));
}

TEST_P(ButtonDealTest, ResetWritesTheIdleCaptionsOfTheKind) {
    const struct {
        int kind;
        const wchar_t* text1;
        const wchar_t* text2;
    } cases[] = {{DButtonDeal::KindBuy, L"0.0", L"买多"},
                 {DButtonDeal::KindSell, L"0.0", L"卖空"},
                 {DButtonDeal::KindClose, L"无持仓", L"平仓"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text2);
        // Both texts are first set to something no kind uses, so the captions checked below can
        // only come from Reset(), which also has to leave the kind alone.
        m_button->SetText1(L"1");
        m_button->SetText2(L"x");
        m_button->SetKind(c.kind);
        m_button->Reset();
        EXPECT_EQ(m_button->GetText1().str(), c.text1);
        EXPECT_EQ(m_button->GetText2().str(), c.text2);
        EXPECT_EQ(m_button->GetKind(), c.kind);
    }
}

// SetPriceText ignores the two placeholder texts, so the last price stays in the line, while
// SetText1 takes the same text as it is.
TEST_P(ButtonDealTest, ThePriceSetterLeavesThePlaceholdersOut) {
    m_button->SetPriceText(L"3512.00");
    m_button->SetPriceText(L"无持仓");
    m_button->SetPriceText(L"锁仓状态");
    EXPECT_EQ(m_button->GetText1().str(), L"3512.00");
    m_button->SetText1(L"无持仓");
    EXPECT_EQ(m_button->GetText1().str(), L"无持仓");
}

TEST_P(ButtonDealTest, OnlyAChangedTextRepaints) {
    m_button->SetText1(L"3512.00");
    m_button->SetText2(L"买多");
    ValidateRect(m_window->GetHWND(), nullptr);
    m_button->SetText1(L"3512.00");
    m_button->SetText2(L"买多");
    EXPECT_FALSE(NeedsPaint());
    m_button->SetText1(L"3513.00");
    EXPECT_TRUE(NeedsPaint());
    ValidateRect(m_window->GetHWND(), nullptr);
    m_button->SetText2(L"卖空");
    EXPECT_TRUE(NeedsPaint());
    ValidateRect(m_window->GetHWND(), nullptr);
    // The button was not dimmed before, so this changes nothing, yet a repaint is still expected,
    // unlike with the text setters.
    m_button->SetDimmed(false);
    EXPECT_TRUE(NeedsPaint()) << "dimming repaints every time";
}

TEST_P(ButtonDealTest, TheImageDestinationReadsCommasAndBlanksAlike) {
    for (const wchar_t* value : {L"1,2,30,40", L"1 2 30 40", L"1, 2, 30, 40"}) {
        SCOPED_TRACE(value);
        // Cleared each round, so a value left by the round before cannot pass for the one just
        // parsed.
        m_button->SetImageDest(RECT{});
        m_button->SetAttribute(L"imgdest", value);
        const RECT rc = m_button->GetImageDest();
        EXPECT_EQ((std::vector<long>{rc.left, rc.top, rc.right, rc.bottom}), (std::vector<long>{1, 2, 30, 40}))
            << testing::PrintToString(std::wstring(value));
    }
    // The rectangle still holds 1, 2, 30, 40 here. With two numbers given, the missing two become
    // 0 instead of keeping 30 and 40.
    m_button->SetAttribute(L"imgdest", L"5,6");
    const RECT rc = m_button->GetImageDest();
    EXPECT_EQ((std::vector<long>{rc.left, rc.top, rc.right, rc.bottom}), (std::vector<long>{5, 6, 0, 0}));
}

TEST_P(ButtonDealTest, ADimmedButtonStillClicksAndTellsEveryMouseMove) {
    m_button->SetDimmed(true);
    const POINT at = Centre();
    GuiTesting::PostClick(m_window->GetHWND(), at);
    // One pixel beside the click, so the position really changes. Two mousemove notifications are
    // expected though one move is posted here, so the click has to bring the other.
    PostMessageW(m_window->GetHWND(), WM_MOUSEMOVE, 0, MAKELPARAM(at.x + 1, at.y));
    GuiTesting::Flush();
    EXPECT_EQ(m_window->Count(L"click"), 1);
    EXPECT_EQ(m_window->Count(L"mousemove"), 2);
    for (const ButtonWindow::Notified& n : m_window->notifications) {
        if (n.type == L"mousemove") {
            // The notification carries no position in its parameters; a receiver has to get the
            // pointer from elsewhere.
            EXPECT_EQ(n.wParam, 0u);
            EXPECT_EQ(n.lParam, 0);
        }
    }
}

TEST_P(ButtonDealTest, DimmedItPaintsInItsDisabledColours) {
    const RECT pos = m_button->GetPos();
    // Below the second line, where no text reaches.
    const int x = pos.left + 4;
    const int y = pos.bottom - 3;
    EXPECT_EQ(At(Paint(), x, y), kBackground & 0xFFFFFF);
    m_button->SetDimmed(true);
    const std::vector<DWORD> dimmed = Paint();
    EXPECT_EQ(At(dimmed, x, y), kDimmedBackground & 0xFFFFFF);
    // The leftmost column at half height belongs to the border. The skin sets a border colour for
    // the disabled state alone, so after dimming ends the same pixel shows the plain background
    // again.
    EXPECT_EQ(At(dimmed, pos.left, (pos.top + pos.bottom) / 2), kDimmedBorder & 0xFFFFFF);
    SaveWindowPng(m_window->GetHWND(), (L"DButtonDeal_dimmed_" + std::to_wstring(GetParam())).c_str());
    m_button->SetDimmed(false);
    EXPECT_EQ(At(Paint(), pos.left, (pos.top + pos.bottom) / 2), kBackground & 0xFFFFFF);
}

TEST_P(ButtonDealTest, SimulationCaptionsSayModelTrading) {
    // The window from SetUp has a button without simulation, and the flag is fixed at
    // construction, so a second window replaces it.
    Close();
    Open(true);
    // The caption is not just given a prefix: 平多单 loses its last character and becomes 模拟平多, while
    // 买多 is kept whole as 模拟买多. In the first line the prefix goes to the placeholder but not to a
    // number.
    const struct {
        const wchar_t* text2;
        const wchar_t* shown;
    } actions[] = {{L"平多单", L"模拟平多"}, {L"平空单", L"模拟平空"}, {L"买多", L"模拟买多"}};
    for (const auto& a : actions) {
        SCOPED_TRACE(a.text2);
        m_button->SetText2(a.text2);
        EXPECT_EQ(m_button->SecondLineText().str(), a.shown);
    }
    m_button->SetText1(L"无持仓");
    EXPECT_EQ(m_button->FirstLineText().str(), L"模拟无持仓");
    m_button->SetText1(L"3512");
    EXPECT_EQ(m_button->FirstLineText().str(), NumberFont(L"3512"));
    m_button->SetText2(L"平多单");
    InvalidateRect(m_window->GetHWND(), nullptr, FALSE);
    GuiTesting::Flush();
    SaveWindowPng(m_window->GetHWND(), (L"DButtonDeal_simulation_" + std::to_wstring(GetParam())).c_str());
}

// The DPI becomes the test's suffix, At100 or At150, in place of a bare index.
INSTANTIATE_TEST_SUITE_P(Dpi, ButtonDealTest, ::testing::Values(100, 150),
                         [](const auto& info) { return "At" + std::to_string(info.param); });

} // namespace
