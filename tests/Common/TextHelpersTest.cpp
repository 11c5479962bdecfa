#include "TextHelpers.h"

#include "CStringPrinter.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>

#include <string>
#include <vector>

namespace {

using namespace std::string_literals;

// "中文" in code page 936 and in UTF-8.
const std::string kGbkChinese = "\xD6\xD0\xCE\xC4";
const std::string kUtf8Chinese = "\xE4\xB8\xAD\xE6\x96\x87";

TEST(TextHelpers, ConvertsChineseBetweenGbkAndUtf16) {
    EXPECT_EQ(GbkToWide(kGbkChinese.c_str()), L"中文");
    EXPECT_EQ(GbkToWide(kGbkChinese), L"中文");
    EXPECT_EQ(WideToGbk(L"中文"), kGbkChinese);
    EXPECT_EQ(WideToGbk(std::wstring(L"中文")), kGbkChinese);
    EXPECT_EQ(WideToGbkA(L"中文"), kGbkChinese.c_str());
    EXPECT_EQ(GbkToUtf8(kGbkChinese.c_str()), kUtf8Chinese);

    const std::wstring mixed = L"螺纹钢rb2105，（涨停）伆狜乤";
    EXPECT_EQ(GbkToWide(WideToGbk(mixed)), mixed.c_str());
}

TEST(TextHelpers, EmptyAndNullGiveEmpty) {
    EXPECT_TRUE(GbkToWide(static_cast<const char*>(nullptr)).IsEmpty());
    EXPECT_TRUE(GbkToWide("").IsEmpty());
    EXPECT_TRUE(GbkToWide(std::string()).IsEmpty());
    EXPECT_TRUE(WideToGbk(static_cast<const wchar_t*>(nullptr)).empty());
    EXPECT_TRUE(WideToGbk(std::wstring()).empty());
    EXPECT_TRUE(WideToGbkA(nullptr).IsEmpty());
    EXPECT_TRUE(GbkToUtf8(nullptr).empty());
    EXPECT_TRUE(ToCStringA(nullptr).IsEmpty());
    EXPECT_TRUE(ToCStringW(nullptr).IsEmpty());
    EXPECT_TRUE(ToStdString(nullptr).empty());
}

TEST(TextHelpers, StopsAtTheFirstZero) {
    EXPECT_EQ(GbkToWide("ab\0cd"s), L"ab");
    EXPECT_EQ(WideToGbk(L"ab\0cd"s), "ab");
}

TEST(TextHelpers, InvalidInputIsSubstitutedNotOverread) {
    // A lead byte at the very end has no trail byte: it must not pair with the terminator.
    const CString lone = GbkToWide("ab\x81");
    EXPECT_EQ(lone.Left(2), L"ab");
    EXPECT_LE(lone.GetLength(), 3);
    EXPECT_EQ(GbkToUtf8("ab\x81").substr(0, 2), "ab");
    // An unpaired surrogate has no GBK counterpart.
    const std::string surrogate = WideToGbk(L"a\xD800z");
    ASSERT_EQ(surrogate.size(), 3u);
    EXPECT_EQ(surrogate.front(), 'a');
    EXPECT_EQ(surrogate.back(), 'z');
}

TEST(TextHelpers, PlainCopies) {
    EXPECT_EQ(ToCStringA("\xC2\xDD"), "\xC2\xDD");
    EXPECT_EQ(ToCStringW(L"螺纹"), L"螺纹");
    EXPECT_EQ(ToStdString("rb2105"), "rb2105");
}

TEST(TextHelpers, CutsOnWholeCharactersOnly) {
    const std::string name = WideToGbk(L"沪铜2702购82000");
    struct Case {
        size_t maxBytes;
        const wchar_t* head;
    };
    for (const Case& c :
         {Case{0, L""}, Case{1, L""}, Case{2, L"沪"}, Case{3, L"沪"}, Case{4, L"沪铜"}, Case{8, L"沪铜2702"},
          Case{9, L"沪铜2702"}, Case{10, L"沪铜2702购"}, Case{99, L"沪铜2702购82000"}}) {
        SCOPED_TRACE(::testing::Message() << "maxBytes " << c.maxBytes << " head " << c.head);
        EXPECT_EQ(GbkToWide(CutToBytes(name, c.maxBytes)), c.head) << c.maxBytes;
    }
    EXPECT_EQ(CutToBytes(name, 9, CP_ACP).size(), 8u) << "Wine runs with code page 936";
    EXPECT_EQ(WideToCodePage(L"沪铜", 936), WideToGbk(L"沪铜"));

    // A field of 8 bytes holds 7 and its terminator: three characters and a digit, nothing of the fourth.
    char field[8];
    std::memset(field, 'x', sizeof field);
    SetTextField(field, WideToGbk(L"沪铜2沪铜"));
    EXPECT_EQ(GbkToWide(field), L"沪铜2沪");
    EXPECT_EQ(field[7], '\0');
    SetTextField(field, "ab");
    EXPECT_EQ(std::string(field, sizeof field), std::string("ab\0\0\0\0\0\0", 8));
}

// A CTP field holds the GBK bytes: a Chinese character takes two, a character without a GBK form the one of its '?'.
TEST(TextHelpers, MeasuresTheGbkBytesOfAText) {
    struct Case {
        std::wstring text;
        size_t bytes;
    };
    const Case cases[] = {
        {L"", 0}, {L"123456", 6}, {L"密码", 4}, {L"a密b码c", 7}, {std::wstring(21, L'密'), 42}, {L"\u0E01", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "case " << (&c - cases));
        EXPECT_EQ(GbkLength(c.text), c.bytes);
        EXPECT_EQ(GbkLength(c.text), WideToGbk(c.text).size());
    }
}

TEST(TextHelpers, SplitsIntoNonEmptyPieces) {
    struct Case {
        std::string text;
        std::string delimiters;
        std::vector<std::string> pieces;
    };
    // "\x95\x5C" is one GBK character whose second byte is a backslash.
    const Case cases[] = {
        {";rb2105;;cu2106;", ";", {"rb2105", "cu2106"}},
        {"a,b;c", ",;", {"a", "b", "c"}},
        {"", ";", {}},
        {";;;", ";", {}},
        {"abc", "", {"abc"}},
        {"a;b\0;c"s, ";", {"a", "b"}},
        {"x\x95\x5Cy\\z", "\\", {"x\x95\x5Cy", "z"}},
        {"\xC2\xDD\xA3\xBB\xCE\xC6", "\xA3\xBB", {"\xC2\xDD", "\xCE\xC6"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "text " << c.text << " delimiters " << c.delimiters);
        EXPECT_EQ(SplitString(c.text, c.delimiters), c.pieces) << c.text;
    }
}

TEST(TextHelpers, ReplacesWithoutRescanning) {
    struct Case {
        std::wstring text, search, replacement, expected;
    };
    const Case cases[] = {
        {L"aa", L"a", L"aa", L"aaaa"}, {L"line1\nline2\r\n", L"\n", L"\\n", L"line1\\nline2\r\\n"},
        {L"aaa", L"aa", L"b", L"ba"},  {L"abc", L"", L"x", L"abc"},
        {L"abc", L"b", L"", L"ac"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ReplaceAll(c.text, c.search, c.replacement), c.expected) << c.text;
    }
}

TEST(TextHelpers, PinyinInitials) {
    struct Case {
        const wchar_t* name;
        const wchar_t* initials;
    };
    const Case cases[] = {
        {nullptr, L""},
        {L"", L""},
        {L"   ", L""},
        {L"螺纹2105", L"LW2105"},
        {L"螺 纹", L"LW"},
        {L"招商银行", L"ZSYH"},
        {L"重庆啤酒", L"CQPJ"},
        {L"西藏矿业", L"XZKY"},
        {L"行业指数", L"HYZS"},
        {L"啊座", L"AZ"},
        {L"rb2105", L"rb2105"},
        {L"亍丌兀丐廿卅", L"CJWGNS"},
        {L"齄", L"Z"},
        {L"丨亻", L"[["},
        {L"（Ａ）", L"（Ａ）"},
        // Characters of the GBK extension stay whole and the next character is read from its own lead byte:
        // 伆 is 81 B0, 狜 is AA 40, 乤 is 81 61.
        {L"伆啊", L"伆A"},
        {L"狜啊", L"狜A"},
        {L"乤a", L"乤a"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(GetPinyinInitials(c.name), c.initials) << (c.name ? c.name : L"(null)");
    }
}

} // namespace
