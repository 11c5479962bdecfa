/*
 * Checks the two palettes of the environment, which answer colours, fonts and images by key for
 * skins 1 and 2, and the code that draws on them: font scaling in CPaletteAccess and the contract
 * flags that ColorStyle puts into GlobalConfig. The key tables are run against both skins, so a
 * resource missing from one skin shows up by name. The palettes are shared by the whole program,
 * so the tests put back the skin they found. Failed image loads are checked by counting lines in
 * the palette's log before and after a call.
 */
#include "CARPalette.h"
#include "CNrPalette.h"
#include "CPaletteAccess.h"
#include "ColorStyle.h"
#include "FixedDpi.h"
#include "GlobalConfig.h"
#include "GlobalEnvTesting.h"
#include "TestFiles.h"

#include "TerminalPath.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <gdiplus.h>

#include <string>

namespace {

// Every colour key the windows ask the palette for.
const wchar_t* const kColourKeys[] = {
    L"FrameBk",
    L"CommonText",
    L"BtnStyle3.BkNormal",
    L"BtnStyle3.BkHot",
    L"BtnStyle3.BkPushed",
    L"BtnStyle3.BorderNormal",
    L"BtnStyle3.BorderHot",
    L"BtnStyle3.BorderPushed",
    L"BtnStyle4.BkNormal",
    L"BtnStyle4.BkHot",
    L"BtnStyle4.BkPushed",
    L"BtnStyle6.Text",
    L"BtnStyle6.TextHot",
    L"BtnStyle6.TextPushed",
    L"Grid.Sort.InsertLine",
    L"Keyboard.SuggestList.Background",
    L"Keyboard.SuggestList.TextNormal",
    L"Keyboard.SuggestList.TextHover",
    L"Keyboard.SuggestList.TextPress",
    L"Keyboard.SuggestList.BkHover",
    L"Keyboard.SuggestList.BkPress",
    L"ScrollBar.Thumb.Bk.Normal",
    L"ScrollBar.Thumb.Bk.Hover",
    L"Popup.Background.White",
    L"Popup.Background.Gray",
    L"Popup.TitleBk.White",
    L"Popup.TitleBk.Gray",
    L"Popup.TitleText.White",
    L"Popup.TitleText.Gray",
    L"Popup.SplitLine.White",
    L"Popup.SplitLine.Gray",
    L"Popup.ContextText.White",
    L"Popup.ContextText.Gray",
    L"Popup.Cancel.Bk.Normal.White",
    L"Popup.Cancel.Bk.Hover.White",
    L"Popup.Cancel.Bk.Press.White",
    L"Popup.Cancel.Bk.Normal.Gray",
    L"Popup.Cancel.Bk.Hover.Gray",
    L"Popup.Cancel.Bk.Press.Gray",
};

// A window font key added to this list is checked for existence in the palette, but only under the
// skin selected when the test starts.
const wchar_t* const kFontKeys[] = {L"CommonFont.TradeTitle", L"CommonFont.ChineseCharacters",
                                    L"CommonFont.CaptionMenu", L"CommonFont.Numbers", L"CommonFont.Grid.Arrow.Normal"};

// Every image the windows draw, with its size at 100 % (state strips are frames side by side).
struct ImageCase {
    const wchar_t* name;
    // The size is that of the whole file: a strip of 102 by 34 is compared as one image, not frame
    // by frame.
    UINT width, height;
};
const ImageCase kImages[] = {
    {L"Fund.Background", 670, 93},
    {L"Fund.Lock", 14, 14},
    {L"Fund.LockHover", 14, 14},
    {L"Fund.Sheild", 14, 14},
    {L"Fund.SheildHover", 14, 14},
    {L"Fund.Server", 14, 14},
    {L"Fund.ServerHover", 14, 14},
    {L"Fund.Account", 14, 14},
    {L"Fund.AccountHover", 14, 14},
    {L"Fund.MsgWarning", 16, 16},
    {L"Fund.Close", 42, 14},
    {L"Fund.KeyBoard", 42, 14},
    {L"Common.ArrowRight", 48, 16},
    {L"Common.ArrowDown", 48, 16},
    {L"Common.ArrowUp", 48, 16},
    {L"Caption.Close", 102, 34},
    {L"Common.Helper", 48, 16},
    {L"Common.Remind", 16, 16},
    {L"Common.Remind.Position", 16, 16},
    {L"Contract.Flag.Main", 14, 14},
    {L"Contract.Flag.Sub", 14, 14},
    {L"OwnChoice.Setting", 16, 16},
    {L"OwnChoice.Setting.Blue", 16, 16},
    {L"Trade.MinusSmall", 36, 12},
    {L"Trade.PlusSmall", 36, 12},
    {L"SimulateTrade.MinusSmall", 36, 12},
    {L"SimulateTrade.PlusSmall", 36, 12},
};

const wchar_t* const kNrColourKeys[] = {
    L"Frame.LeftBar.background",
    L"SmartKeyboard.Border",
    L"DirozOvere.SmartKeyboard.Sugguest.Row.Select.Bk",
    L"DirozOvere.SmartKeyboard.Sugguest.Row.Hover.Bk",
    L"Frame.CommonText.Press",
    L"Frame.CommonText.Hover",
    L"SimTrade.Grid.SelectedLine.BtnColor.Text",
    L"Frame.CommonText.Normal",
    L"DirozOvere.SmartKeyboard.RemindText",
    L"DirozOvere.SmartKeyboard.ScrollBar",
    L"SmartKeyboard.Main.Bk",
    L"SmartKeyboard.SubMain.Bk",
};

class PaletteTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_palette = m_fixture.Env()->GetMemberAs<CARPalette>(GENV_AR_PALETTE);
        ASSERT_NE(m_palette, nullptr);
        // Remembered because SelectSkin changes the shared palette for every later user, not just
        // for this test.
        m_skin = m_palette->GetSkin();
    }
    void TearDown() override {
        if (m_palette != nullptr) {
            // Has to come before Release, while the reference is still held.
            m_palette->SelectSkin(m_skin);
            m_palette->Release();
        }
    }

    std::wstring LogPath() const { return TerminalPath::InExeDirectory(L"log\\ARPalette.log"); }
    // Callers compare this with a count taken just before their call, so lines already in the log
    // do no harm. Building the narrow string cuts each wide character down to one byte, which only
    // works for ASCII names.
    int FailureLines(const std::wstring& name) const {
        // The names are ASCII; the log is UTF-8 and the word after them is "失败".
        return TestFiles::Count(LogPath(),
                                "ARPalette::GetPngGdiPlus(" + std::string(name.begin(), name.end()) + ") 失败");
    }

    EnvironmentFixture m_fixture;
    CARPalette* m_palette = nullptr;
    int m_skin = 1;
};

TEST_F(PaletteTest, EverySkinDefinesEveryColourKey) {
    for (const int skin : {1, 2}) {
        SCOPED_TRACE(::testing::Message() << "skin " << skin);
        ASSERT_TRUE(m_palette->SelectSkin(skin));
        EXPECT_EQ(m_palette->GetSkin(), skin);
        for (const wchar_t* key : kColourKeys) {
            SCOPED_TRACE(key);
            // All bits set is the answer for a missing key, so a colour defined as 0xFFFFFFFF
            // would also count as missing here.
            EXPECT_NE(m_palette->GetIndex(key), 0xFFFFFFFFu) << skin << " " << TestFiles::Gbk(key);
        }
    }
    m_palette->SelectSkin(1);
    // Kept as the reference value: skin 2 must differ from it, and the unknown skin 3 must bring
    // it back.
    const DWORD dark = m_palette->GetIndex(L"FrameBk");
    m_palette->SelectSkin(2);
    EXPECT_NE(m_palette->GetIndex(L"FrameBk"), dark);
    m_palette->SelectSkin(3); // an unknown skin shows the dark one
    EXPECT_EQ(m_palette->GetSkin(), 1);
    EXPECT_EQ(m_palette->GetIndex(L"FrameBk"), dark);
    // Keys compare case-sensitively; a missing key is all bits set.
    EXPECT_EQ(m_palette->GetIndex(L"framebk"), 0xFFFFFFFFu);
    EXPECT_EQ(m_palette->GetIndex(L"No.Such.Colour"), 0xFFFFFFFFu);
    // A null key is answered like an unknown one.
    EXPECT_EQ(m_palette->GetIndex(nullptr), 0xFFFFFFFFu);
    // The translucent button backgrounds keep their alpha for the settlement dialog's blending.
    EXPECT_LT(m_palette->GetIndex(L"BtnStyle3.BkNormal") >> 24, 0xFFu);
}

TEST_F(PaletteTest, FontsByKey) {
    for (const wchar_t* key : kFontKeys) {
        SCOPED_TRACE(key);
        // The handle belongs to the palette: a second request answers the same one, so the test
        // must not delete it.
        HFONT font = m_palette->GetFont(key, FALSE);
        ASSERT_NE(font, nullptr) << TestFiles::Gbk(key);
        LOGFONTW logFont = {};
        // For a font GetObjectW returns the number of bytes it stored, so a full LOGFONTW shows
        // that the handle is a live font.
        EXPECT_EQ(GetObjectW(font, sizeof logFont, &logFont), static_cast<int>(sizeof logFont));
        // At 100 % there is no DPI map: the DPI request answers the plain font.
        EXPECT_EQ(m_palette->GetFont(key, TRUE), font);
    }
    EXPECT_EQ(m_palette->GetFont(L"CommonFont.NoSuchFont", FALSE), nullptr);
}

// Windows draw their palette fonts at the percentage their layout uses: the user's own percentage only on a scaled
// system, as the DuiLib windows take it.
TEST_F(PaletteTest, AccessScalesFontsAtTheWindowsPercentage) {
    struct Case {
        int system, user, mode, percent;
    };
    // The last case is the least obvious: user 150 in user mode still gives 100, because the
    // system itself is at 100. With the system at 125 the same user setting is taken as it is and
    // gives 150.
    const Case cases[] = {
        {100, 100, DPI_MODE_SYSTEM, 100}, {150, 100, DPI_MODE_SYSTEM, 150}, {150, 125, DPI_MODE_USER, 125},
        {125, 150, DPI_MODE_USER, 150},   {150, 150, DPI_MODE_NONE, 100},   {100, 150, DPI_MODE_USER, 100},
    };
    const wchar_t* key = L"CommonFont.ChineseCharacters";
    LOGFONTW plain = {};
    // The unscaled height is read before any ScopedDpi exists; every case below is computed from
    // it.
    ASSERT_NE(GetObjectW(m_palette->GetFont(key, FALSE), sizeof plain, &plain), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.system << "% user " << c.user << "% mode " << c.mode);
        // Destroyed at the end of each pass, so one case's percentages do not carry over into the
        // next.
        const ScopedDpi dpi(c.system, c.user, c.mode);
        EXPECT_EQ(CPaletteAccess::ScalePercent(), c.percent);
        LOGFONTW drawn = {};
        ASSERT_NE(GetObjectW(CPaletteAccess::Font(key), sizeof drawn, &drawn), 0);
        // MulDiv keeps the sign and rounds to the nearest value: a plain height of -15 at 125 % is
        // -18.75 and must come out as -19, where integer division would give -18.
        EXPECT_EQ(drawn.lfHeight, MulDiv(plain.lfHeight, c.percent, 100));
    }
}

TEST_F(PaletteTest, ImagesOfBothSkinsLoadAndAreCached) {
    for (const int skin : {1, 2}) {
        SCOPED_TRACE(::testing::Message() << "skin " << skin);
        m_palette->SelectSkin(skin);
        for (const ImageCase& c : kImages) {
            SCOPED_TRACE(c.name);
            const std::wstring path = m_palette->GetImagePath(c.name);
            // Looks for the folder of the selected skin inside the path, so an image taken from
            // the other skin fails even when its size is right.
            EXPECT_NE(path.find(L"\\skin" + std::to_wstring(skin) + L"\\"), std::wstring::npos)
                << TestFiles::Gbk(c.name);
            Gdiplus::Image* image = m_palette->GetPngGdiPlus(c.name, FALSE);
            // The size checks below dereference the image, so a null ends the test here; TearDown
            // still restores the skin.
            ASSERT_NE(image, nullptr) << skin << " " << TestFiles::Gbk(c.name);
            EXPECT_EQ(image->GetWidth(), c.width) << TestFiles::Gbk(c.name);
            EXPECT_EQ(image->GetHeight(), c.height) << TestFiles::Gbk(c.name);
            // Loaded once: the same image again, whatever the DPI flag says.
            EXPECT_EQ(m_palette->GetPngGdiPlus(c.name, TRUE), image);
        }
    }
    // A skin keeps its own images under the same name.
    m_palette->SelectSkin(1);
    Gdiplus::Image* dark = m_palette->GetPngGdiPlus(L"Common.Helper", FALSE);
    m_palette->SelectSkin(2);
    // Only the addresses are compared; the image of skin 1 is not used after the switch.
    EXPECT_NE(m_palette->GetPngGdiPlus(L"Common.Helper", FALSE), dark);
}

// The contract flags wait for the trading window to ask for them; from then on each skin brings its own.
TEST_F(PaletteTest, ContractFlagsOnceAskedForFollowTheSkin) {
    ColorStyle* style = ColorStyle::GetInstance();
    // ColorStyle is asked for its own skin because TearDown restores only the palette's.
    const int skinBefore = style->GetSkin();
    // Starts from a known skin, so that the flags loaded next are those of skin 1.
    style->ApplySkin(1);
    style->LoadContractFlags();
    Gdiplus::Image* darkMain = m_palette->GetPngGdiPlus(L"Contract.Flag.Main", FALSE);
    ASSERT_NE(darkMain, nullptr);
    // The global pointer is the palette's cached image itself, not a copy, so nobody may delete it
    // through GlobalConfig.
    EXPECT_EQ(GlobalConfig::g_pImageFuturesMain, darkMain);
    EXPECT_EQ(GlobalConfig::g_pImageFuturesSubprime, m_palette->GetPngGdiPlus(L"Contract.Flag.Sub", FALSE));

    // One call has to switch the palette and renew both flag pointers; LoadContractFlags is not
    // called a second time.
    style->ApplySkin(2);
    EXPECT_EQ(m_palette->GetSkin(), 2);
    EXPECT_EQ(GlobalConfig::g_pImageFuturesMain, m_palette->GetPngGdiPlus(L"Contract.Flag.Main", FALSE));
    EXPECT_NE(GlobalConfig::g_pImageFuturesMain, darkMain);
    EXPECT_EQ(GlobalConfig::g_pImageFuturesSubprime, m_palette->GetPngGdiPlus(L"Contract.Flag.Sub", FALSE));
    style->ApplySkin(skinBefore);
}

TEST_F(PaletteTest, MissingImageLogsEveryTime) {
    const std::wstring name = L"No.Such.Image";
    // An unknown name gives an empty string, not null, so callers can use the result as text
    // without a check.
    EXPECT_STREQ(m_palette->GetImagePath(name.c_str()), L"");
    const int before = FailureLines(name);
    EXPECT_EQ(m_palette->GetPngGdiPlus(name.c_str(), FALSE), nullptr);
    // One line per failed call: the count rises by 1 here and by 2 after the second request, so a
    // failure is neither cached nor logged only once.
    EXPECT_EQ(FailureLines(name), before + 1);
    EXPECT_EQ(m_palette->GetPngGdiPlus(name.c_str(), FALSE), nullptr);
    EXPECT_EQ(FailureLines(name), before + 2);
}

TEST_F(PaletteTest, BrokenFilesGiveNullAndAreNotCached) {
    // The files go into the folder of skin 1, so that is the skin to select for them to be found.
    const std::wstring dir = TerminalPath::InExeDirectory(L"resource\\skin1\\");
    struct Broken {
        const wchar_t* name;
        std::string bytes;
    };
    // The first file holds the 8 signature bytes of a PNG and 21 bytes of text, 29 in all, so it
    // starts like an image but has no image data. The second has no bytes at all.
    const Broken broken[] = {
        {L"Test.Corrupt", std::string("\x89PNG\r\n\x1a\n this is not an image", 29)},
        {L"Test.Empty", std::string()},
    };
    for (const Broken& b : broken) {
        SCOPED_TRACE(b.name);
        // Both files must be on disk before the SelectSkin call below; written later, their names
        // would still be unknown to the palette.
        ASSERT_TRUE(TestFiles::Write(dir + b.name + L".png", b.bytes));
    }
    m_palette->SelectSkin(1); // the palette learns its images when it loads a skin
    for (const Broken& b : broken) {
        SCOPED_TRACE(b.name);
        // The path is known although the content is unusable: finding an image and decoding it are
        // separate steps, and only the second one fails here.
        EXPECT_NE(std::wstring(m_palette->GetImagePath(b.name)), L"") << TestFiles::Gbk(b.name);
        const int before = FailureLines(b.name);
        EXPECT_EQ(m_palette->GetPngGdiPlus(b.name, FALSE), nullptr);
        EXPECT_EQ(m_palette->GetPngGdiPlus(b.name, FALSE), nullptr);
        // Two requests give two log lines, which shows that the second one tried the file again.
        EXPECT_EQ(FailureLines(b.name), before + 2) << TestFiles::Gbk(b.name);
    }
    // Once the file is good, the same name loads: the failure was not remembered.
    Gdiplus::Bitmap good(4, 4, PixelFormat32bppARGB);
    // The class id of the PNG encoder built into GDI+.
    CLSID png = {0x557CF406, 0x1A04, 0x11D3, {0x9A, 0x73, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};
    // Replaces the corrupt file under the same name. No SelectSkin follows, so the next request
    // has to work with the path the palette already knows.
    ASSERT_EQ(good.Save((dir + L"Test.Corrupt.png").c_str(), &png, nullptr), Gdiplus::Ok);
    Gdiplus::Image* image = m_palette->GetPngGdiPlus(L"Test.Corrupt", FALSE);
    ASSERT_NE(image, nullptr);
    // A width of 4 is that of the bitmap saved above, so the new content was really read.
    EXPECT_EQ(image->GetWidth(), 4u);
    // The files are taken away again so that a later load of skin 1 does not pick up the test
    // names.
    for (const Broken& b : broken) {
        TestFiles::Remove(dir + b.name + L".png");
    }
}

// Uses no PaletteTest fixture, because that one holds the other palette; the skin is saved and
// restored by hand here.
TEST(NrPaletteTest, ColoursAndFontOfBothSkins) {
    EnvironmentFixture fixture;
    CNrPalette* palette = fixture.Env()->GetMemberAs<CNrPalette>(GENV_SKIN_PALETTE);
    ASSERT_NE(palette, nullptr);
    const int skin = palette->GetSkin();
    for (const int s : {1, 2}) {
        SCOPED_TRACE(::testing::Message() << "s " << s);
        palette->SelectSkin(s);
        for (const wchar_t* key : kNrColourKeys) {
            SCOPED_TRACE(key);
            // CLR_INVALID is this palette's answer for a key it does not know.
            EXPECT_NE(palette->GetColor(key), CLR_INVALID) << s << " " << TestFiles::Gbk(key);
        }
    }
    EXPECT_EQ(palette->GetColor(L"No.Such.Colour"), CLR_INVALID);
    // Skin 2 is still selected after the loop, so the font is looked up there.
    EXPECT_NE(palette->GetFont(L"DirozOvere.SmartKeyboard.Name"), nullptr);
    EXPECT_EQ(palette->GetFont(L"No.Such.Font"), nullptr);
    palette->SelectSkin(skin);
    // Gives back the reference from GetMemberAs; the fixture releases the environment itself
    // afterwards.
    palette->Release();
}

} // namespace
