#include "CButtonUI.h"
#include "CLabelUI.h"
#include "CListHeaderUI.h"
#include "CListUI.h"
#include "COptionUI.h"
#include "CRenderEngine.h"
#include "CRichEditUI.h"
#include "CScrollBarUI.h"
#include "CTabLayoutUI.h"
#include "DuiTestHelpers.h"
#include "ResLoadColor.h"
#include "TestCustomControl.h"
#include "TestSkinWindow.h"
#include "WindowCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

class SkinLayoutTest : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        PrepareSkinFolder();
        window = std::make_unique<TestSkinWindow>(L"AllControls.xml", GetParam());
        ASSERT_NE(window->CreatePopup(), nullptr);
        UpdateWindow(window->GetHWND());
        PumpPending();
    }
    void TearDown() override {
        if (window && IsWindow(window->GetHWND())) {
            DestroyWindow(window->GetHWND());
        }
        PumpPending();
    }
    int S(int v) const { return MulDiv(v, GetParam(), 100); }
    CPaintManagerUI& pm() { return *window->GetPaintManager(); }
    RECT Pos(const wchar_t* name) {
        CControlUI* control = pm().FindControl(name);
        EXPECT_NE(control, nullptr) << name;
        return control != nullptr ? control->GetPos() : RECT{};
    }

    std::unique_ptr<TestSkinWindow> window;
};

INSTANTIATE_TEST_SUITE_P(Dpi, SkinLayoutTest, ::testing::Values(100, 150),
                         [](const ::testing::TestParamInfo<int>& info) { return "At" + std::to_string(info.param); });

TEST_P(SkinLayoutTest, BuildsEveryControlKind) {
    struct Case {
        const wchar_t* name;
        const wchar_t* cls;
    };
    const Case cases[] = {
        {L"root", L"VerticalLayoutUI"},
        {L"title_bar", L"HorizontalLayoutUI"},
        {L"title", L"LabelUI"},
        {L"btn_close", L"ButtonUI"},
        {L"edt_account", L"EditCtrlUI"},
        {L"edt_password", L"EditUI"},
        {L"custom_main", L"TestCustomUI"},
        {L"opt_buy", L"OptionUI"},
        {L"chk_remember", L"CheckBoxUI"},
        {L"cmb_price", L"ComboUI"},
        {L"dt_from", L"DateTimeUI"},
        {L"lst_orders", L"ListUI"},
        {L"rich_info", L"RichEditUI"},
        {L"tabs", L"TabLayoutUI"},
        {L"child", L"ChildLayoutUI"},
        {L"child_label", L"LabelUI"},
        {L"custom_child", L"TestCustomUI"},
        {L"txt_note", L"TextUI"},
        {L"float_host", L"ContainerUI"},
        {L"filler", L"ControlUI"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CControlUI* control = pm().FindControl(c.name);
        ASSERT_NE(control, nullptr) << c.name;
        EXPECT_STREQ(control->GetClass(), c.cls) << c.name;
    }
    EXPECT_EQ(window->initWindowCalls, 1);
    EXPECT_EQ(window->Find<TestCustomControl>(L"custom_main")->initCount, 1);
    EXPECT_EQ(window->Find<TestCustomControl>(L"custom_child")->initCount, 1);
    EXPECT_EQ(window->Find<CListUI>(L"lst_orders")->GetHeader()->GetCount(), 4);
    EXPECT_EQ(window->Find<CContainerUI>(L"cmb_price")->GetCount(), 5);
    EXPECT_EQ(pm().FindControl(L"no_such_control"), nullptr);
}

TEST_P(SkinLayoutTest, ScalesTheWindowAndItsSettings) {
    RECT rc{};
    GetWindowRect(window->GetHWND(), &rc);
    EXPECT_EQ(rc.right - rc.left, S(600));
    EXPECT_EQ(rc.bottom - rc.top, S(470));
    EXPECT_EQ(pm().GetCaptionRect().bottom, S(30));
    EXPECT_EQ(pm().GetSizeBox().left, S(4));
    EXPECT_EQ(pm().GetDPIScale(), GetParam());
    EXPECT_EQ(pm().IsUseDPIScale(), GetParam() != 100);
    EXPECT_EQ(pm().ScaleValue(35), S(35));
    MINMAXINFO info{};
    SendMessageW(window->GetHWND(), WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    EXPECT_EQ(info.ptMinTrackSize.x, S(300));
    EXPECT_EQ(info.ptMinTrackSize.y, S(200));
}

TEST_P(SkinLayoutTest, PlacesControlsAtScaledPositions) {
    const int rowLogin = S(30);
    const int rowChoose = S(30) + S(40);
    const int rowLists = rowChoose + S(40);
    const int rowPages = rowLists + S(150);
    const int floatHost = rowPages + S(60) + S(30);
    const int account = S(10) + S(80) + S(8);
    const int password = account + S(150) + S(8) + S(60) + S(8);
    const int combo = S(10) + S(60) + S(8) + S(60) + S(8) + S(100) + S(8);
    struct Case {
        const wchar_t* name;
        RECT rc;
    };
    const Case cases[] = {
        {L"title_bar", {0, 0, S(600), S(30)}},
        {L"btn_close", {S(600) - S(30), 0, S(600), S(30)}},
        {L"edt_account", {account, rowLogin + S(5), account + S(150), rowLogin + S(40) - S(5)}},
        {L"edt_password", {password, rowLogin + S(5), password + S(150), rowLogin + S(40) - S(5)}},
        {L"custom_main", {password + S(150) + S(8), rowLogin + S(5), S(600) - S(10), rowLogin + S(40) - S(5)}},
        {L"opt_sell", {S(10) + S(60) + S(8), rowChoose + S(5), S(10) + S(60) + S(8) + S(60), rowChoose + S(40) - S(5)}},
        {L"cmb_price", {combo, rowChoose + S(5), combo + S(120), rowChoose + S(40) - S(5)}},
        {L"lst_orders", {S(10), rowLists + S(5), S(10) + S(330), rowLists + S(150) - S(5)}},
        {L"tab_page1", {S(10), rowPages + S(5), S(10) + S(150), rowPages + S(60) - S(5)}},
        {L"child_label",
         {S(10) + S(150) + S(8), rowPages + S(5), S(10) + S(150) + S(8) + S(70), rowPages + S(60) - S(5)}},
        {L"btn_float", {S(10), floatHost + S(5), S(110), floatHost + S(35)}},
        {L"lbl_image", {S(120), floatHost + S(5), S(152), floatHost + S(37)}},
        {L"filler", {0, floatHost + S(50), S(600), S(470)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const RECT rc = Pos(c.name);
        EXPECT_TRUE(EqualRect(&rc, &c.rc))
            << testing::PrintToString(c.name).c_str() << " at (" << rc.left << "," << rc.top << "," << rc.right << ","
            << rc.bottom << ") expected (" << c.rc.left << "," << c.rc.top << "," << c.rc.right << "," << c.rc.bottom
            << ")";
    }
    const RECT header = window->Find<CListUI>(L"lst_orders")->GetHeader()->GetPos();
    EXPECT_EQ(header.bottom - header.top, S(24));
}

TEST_P(SkinLayoutTest, KeepsEveryFontAtItsOwnSizeAndAtTheDpiSizeAt2000) {
    EXPECT_EQ(pm().GetFontInfo(11)->iSize, 14);
    EXPECT_EQ(pm().GetFontInfo(2011)->iSize, S(14));
    EXPECT_EQ(pm().GetFontInfo(1)->bBold, true);
    EXPECT_EQ(pm().GetFontInfo(2001)->iSize, S(16));
    EXPECT_GE(pm().GetFontInfo(2011)->tm.tmHeight, pm().GetFontInfo(11)->tm.tmHeight);
    // dpi_font picks the DPI set only when scaling is in use.
    EXPECT_EQ(window->Find<CLabelUI>(L"title")->GetFont(), GetParam() == 100 ? 11 : 2011);
    const RECT padding = window->Find<CLabelUI>(L"title")->GetTextPadding();
    EXPECT_EQ(padding.left, S(10));
}

TEST_P(SkinLayoutTest, AppliesDefaultAttributeListsByControlName) {
    auto* floating = window->Find<CButtonUI>(L"btn_float");
    EXPECT_EQ(floating->GetTextColor(), 0xFF202020u);
    EXPECT_EQ(floating->GetHotTextColor(), 0xFF0050A0u);
    EXPECT_EQ(floating->GetPushedBkColor(), 0xFFD0D8E0u);
    // An attribute of the element itself wins over the default list.
    EXPECT_EQ(window->Find<CButtonUI>(L"btn_close")->GetTextColor(), 0xFFFFFFFFu);
}

TEST_P(SkinLayoutTest, PaintsColoursImagesAndChineseText) {
    const std::wstring name = L"duilib_all_controls_" + std::to_wstring(GetParam());
    EXPECT_FALSE(SaveWindowPng(window->GetHWND(), name.c_str()).empty());
    const ClientPixels shot = CaptureClient(window->GetHWND());
    ASSERT_EQ(shot.width, S(600));
    const int skin = ResLoadColor::GetControlSkin();
    EXPECT_EQ(shot.At(S(400), 1), skin == 1 ? 0x191919u : skin == 2 ? 0xFFFFFFu : 0x2C313Au);
    const RECT buy = Pos(L"opt_buy");
    EXPECT_EQ(shot.At(buy.left + 2, buy.top + 2), 0xFD6B3Au);
    const RECT sell = Pos(L"opt_sell");
    EXPECT_EQ(shot.At(sell.left + 2, sell.top + 2), 0xFFFFFFu);
    // The title's glyphs: white pixels on the dark bar.
    const RECT title = Pos(L"title");
    int white = 0;
    for (int y = title.top; y < title.bottom; ++y) {
        for (int x = title.left; x < title.left + S(200); ++x) {
            const DWORD p = shot.At(x, y);
            white += ((p >> 16) & 0xFF) > 200 && ((p >> 8) & 0xFF) > 200 && (p & 0xFF) > 200;
        }
    }
    EXPECT_GT(white, 40);
    const RECT red = Pos(L"lbl_image");
    const DWORD redPixel = shot.At((red.left + red.right) / 2, (red.top + red.bottom) / 2);
    EXPECT_GT((redPixel >> 16) & 0xFF, 180u);
    EXPECT_LT((redPixel >> 8) & 0xFF, 80u);
    const RECT blue = Pos(L"lbl_image_part");
    const DWORD bluePixel = shot.At((blue.left + blue.right) / 2, (blue.top + blue.bottom) / 2);
    EXPECT_GT(bluePixel & 0xFF, 180u);
    EXPECT_LT((bluePixel >> 16) & 0xFF, 80u);
}

TEST_P(SkinLayoutTest, PaintsItsNewSizeAfterAResize) {
    const ClientPixels before = CaptureClient(window->GetHWND());
    RECT frame{};
    GetWindowRect(window->GetHWND(), &frame);
    const int grow = S(120);
    SetWindowPos(window->GetHWND(), nullptr, 0, 0, frame.right - frame.left + grow, frame.bottom - frame.top + grow,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    PumpPending();
    const ClientPixels after = CaptureClient(window->GetHWND());
    ASSERT_EQ(after.width, before.width + grow);
    ASSERT_EQ(after.height, before.height + grow);
    // The title bar stretches to the new right edge, painted like its old part.
    EXPECT_EQ(after.At(after.width - 2, 1), before.At(S(400), 1));
    // And the window shrinks back as well.
    SetWindowPos(window->GetHWND(), nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    PumpPending();
    const ClientPixels again = CaptureClient(window->GetHWND());
    ASSERT_EQ(again.width, before.width);
    EXPECT_EQ(again.pixels, before.pixels);
}

TEST_P(SkinLayoutTest, RecoloursControlsForTheSkin) {
    auto* bar = pm().FindControl(L"title_bar");
    auto* title = window->Find<CLabelUI>(L"title");
    ResLoadColor::SetControlColor(2);
    EXPECT_EQ(bar->GetBkColor(), 0xFFFFFFFFu);
    EXPECT_EQ(title->GetTextColor(), 0xFF333333u);
    EXPECT_EQ(ResLoadColor::GetControlSkin(), 2);
    // A control initialised later takes the skin in force.
    auto* late = new CLabelUI;
    late->SetAttribute(L"skin2_bkcolor", L"0xFF123456");
    late->SetAttribute(L"skin1_bkcolor", L"0xFF654321");
    window->Find<CContainerUI>(L"float_host")->Add(late);
    EXPECT_EQ(late->GetBkColor(), 0xFF123456u);
    ResLoadColor::SetControlColor(7);
    EXPECT_EQ(bar->GetBkColor(), 0xFF191919u);
    EXPECT_EQ(late->GetBkColor(), 0xFF654321u);
    EXPECT_EQ(title->GetTextColor(), 0xFF333333u) << "no dark value: the white one stays";
}

TEST_P(SkinLayoutTest, HitTestsCaptionAndSizeBox) {
    auto hit = [&](int x, int y) {
        POINT pt{x, y};
        ClientToScreen(window->GetHWND(), &pt);
        return SendMessageW(window->GetHWND(), WM_NCHITTEST, 0, MAKELPARAM(pt.x, pt.y));
    };
    const POINT close = CenterOf(pm().FindControl(L"btn_close"));
    struct Case {
        POINT pt;
        LRESULT expected;
    };
    const Case cases[] = {
        {{S(100), S(15)}, HTCAPTION},    {close, HTCLIENT},   {{S(300), S(200)}, HTCLIENT},     {{1, S(200)}, HTLEFT},
        {{S(600) - 2, S(200)}, HTRIGHT}, {{1, 1}, HTTOPLEFT}, {{S(300), S(470) - 2}, HTBOTTOM},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "point " << c.pt.x << "," << c.pt.y);
        EXPECT_EQ(hit(c.pt.x, c.pt.y), c.expected) << c.pt.x << "," << c.pt.y;
    }
    EXPECT_TRUE(window->IsInStaticControl(pm().FindControl(L"title")));
    EXPECT_FALSE(window->IsInStaticControl(pm().FindControl(L"btn_close")));
    EXPECT_FALSE(window->IsInStaticControl(nullptr));
}

TEST_P(SkinLayoutTest, ShowsOneTabPageAtATime) {
    auto* tabs = window->Find<CTabLayoutUI>(L"tabs");
    EXPECT_EQ(tabs->GetCurSel(), 1);
    EXPECT_FALSE(pm().FindControl(L"tab_page0")->IsVisible());
    EXPECT_TRUE(pm().FindControl(L"tab_page1")->IsVisible());
    EXPECT_TRUE(tabs->SelectItem(0));
    EXPECT_TRUE(pm().FindControl(L"tab_page0")->IsVisible());
    EXPECT_FALSE(pm().FindControl(L"tab_page1")->IsVisible());
    EXPECT_FALSE(tabs->SelectItem(5));
    EXPECT_EQ(window->Of(L"tabselect").size(), 1u);
}

TEST_P(SkinLayoutTest, ScrollsLongTextAndTakesLineSpacing) {
    auto* rich = window->Find<CRichEditUI>(L"rich_info");
    const int single = rich->GetContentHeight();
    std::wstring text;
    for (int i = 0; i < 30; ++i) {
        text += L"第" + std::to_wstring(i) + L"行 结算数据\n";
    }
    rich->SetText(text.c_str());
    pm().UpdateLayout();
    ASSERT_NE(rich->GetVerticalScrollBar(), nullptr);
    EXPECT_TRUE(rich->GetVerticalScrollBar()->IsVisible());
    EXPECT_GT(rich->GetScrollRange().cy, 0);
    const int lines30 = rich->GetContentHeight();
    PARAFORMAT2 pf{};
    pf.cbSize = sizeof(pf);
    pf.dwMask = PFM_LINESPACING;
    pf.bLineSpacingRule = 2;
    EXPECT_TRUE(rich->SetParaFormat(pf));
    EXPECT_GT(rich->GetContentHeight(), lines30 * 3 / 2);
    pf.bLineSpacingRule = 5;
    pf.dyLineSpacing = 5;
    EXPECT_TRUE(rich->SetParaFormat(pf));
    EXPECT_EQ(rich->GetContentHeight(), lines30);
    EXPECT_GT(lines30, single);
}

TEST_P(SkinLayoutTest, AppliesTheFlatScrollBarAttributeList) {
    auto* bar = window->Find<CListUI>(L"lst_orders")->GetVerticalScrollBar();
    ASSERT_NE(bar, nullptr);
    bar->ApplyAttributeList(
        L"showbutton1=&quot;false&quot; showbutton2=&quot;false&quot; width=&quot;18&quot; "
        L"bkcolor=&quot;0xFFFFFFFF&quot; "
        L"bordersize=&quot;0,0,0,0&quot; bordercolor=&quot;0xFFDCE3EB&quot; trumbPadding=&quot;3,3,3,3&quot; "
        L"trumbColor=&quot;0xFFEBECF5&quot; trumbHotColor=&quot;0xFFCBCCD4&quot; thumbnormalimage=&quot;&quot; "
        L"bknormalimage=&quot;&quot;");
    EXPECT_EQ(bar->GetFixedWidth(), 18);
    EXPECT_FALSE(bar->GetShowButton1());
    EXPECT_FALSE(bar->GetShowButton2());
    EXPECT_EQ(bar->GetThumbColor(), 0xFFEBECF5u);
    EXPECT_EQ(bar->GetThumbHotColor(), 0xFFCBCCD4u);
    EXPECT_EQ(bar->GetThumbPadding().left, 3);
    EXPECT_EQ(bar->GetBkColor(), 0xFFFFFFFFu);
}

class HtmlTextTest : public SkinLayoutTest {};
INSTANTIATE_TEST_SUITE_P(Dpi, HtmlTextTest, ::testing::Values(100));

TEST_P(HtmlTextTest, MeasuresFontTagsNewLinesAndSpacing) {
    HDC dc = pm().GetPaintDC();
    auto measure = [&](const wchar_t* html, UINT style = DT_SINGLELINE) {
        RECT rc{0, 0, 1000, 1000};
        int links = -1;
        CRenderEngine::DrawHtmlText(dc, &pm(), rc, html, 0xFF000000, nullptr, nullptr, links, 0, style | DT_CALCRECT);
        EXPECT_EQ(links, 0);
        return SIZE{rc.right - rc.left, rc.bottom - rc.top};
    };
    auto plain = [&](const wchar_t* text, int font) {
        return CRenderEngine::GetTextSize(dc, &pm(), text, font, DT_SINGLELINE);
    };
    EXPECT_EQ(measure(L"<f 1>权益</f>").cx, plain(L"权益", 1).cx);
    EXPECT_EQ(measure(L"{f 1}权益{/f}可用").cx, plain(L"权益", 1).cx + plain(L"可用", 0).cx);
    EXPECT_EQ(measure(L"<c #FD6B3A>红</c><c 0xFF0000FF>蓝</c>").cx, plain(L"红蓝", 0).cx);
    EXPECT_EQ(measure(L"A<x 10>B").cx, plain(L"A", 0).cx + 10 + plain(L"B", 0).cx);
    EXPECT_EQ(measure(L"A<n>B").cy, 2 * plain(L"A", 0).cy);
    EXPECT_EQ(measure(L"a<q>b").cx, plain(L"a<q>b", 0).cx) << "unknown tags are text";
}

TEST_P(HtmlTextTest, DrawsTheColoursOfColourTags) {
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 200, 40);
    HGDIOBJ old = SelectObject(dc, bitmap);
    RECT all{0, 0, 200, 40};
    CRenderEngine::DrawColor(dc, all, 0xFFFFFFFF);
    int links = 0;
    CRenderEngine::DrawHtmlText(dc, &pm(), all, L"<f 1><c #FF0000>■■■</c><c 0xFF0000FF>■■■</c></f>", 0xFF000000,
                                nullptr, nullptr, links, 0, DT_SINGLELINE | DT_VCENTER);
    int reds = 0;
    int blues = 0;
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 200; ++x) {
            const COLORREF c = GetPixel(dc, x, y);
            reds += GetRValue(c) > 200 && GetGValue(c) < 60 && GetBValue(c) < 60;
            blues += GetBValue(c) > 200 && GetRValue(c) < 60 && GetGValue(c) < 60;
        }
    }
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    EXPECT_GT(reds, 20);
    EXPECT_GT(blues, 20);
}

} // namespace
