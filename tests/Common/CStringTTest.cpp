#include "CStringPrinter.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <map>
#include <string>
#include <unordered_set>

namespace {

TEST(CStringT, ConstructsFromEveryKindOfSource) {
    EXPECT_TRUE(CString(static_cast<const wchar_t*>(nullptr)).IsEmpty());
    EXPECT_EQ(CString(L"合约"), L"合约");
    EXPECT_EQ(CString(L"abcdef", 3), L"abc");
    EXPECT_EQ(CString(L'x', 3), L"xxx");
    EXPECT_EQ(CString(std::wstring(L"期货")), L"期货");
    EXPECT_EQ(CStringA(std::string("rb2105")), "rb2105");
    EXPECT_STREQ(CString().GetString(), L"");
    static_assert(sizeof(CStringA) == sizeof(void*));
}

TEST(CStringT, CopiesAreIndependent) {
    CString a(L"abc");
    CString b = a;
    b.SetAt(0, L'X');
    CString c = std::move(b);
    EXPECT_EQ(a, L"abc");
    EXPECT_EQ(c, L"Xbc");
    a = a;
    EXPECT_EQ(a, L"abc");
}

TEST(CStringT, FormatFollowsTheMicrosoftConventions) {
    CString s;
    s.Format(L"是否确认撤销合约为[%s]的报单?", L"rb2105");
    EXPECT_EQ(s, L"是否确认撤销合约为[rb2105]的报单?");
    s.Format(L"%d|%5.2f|%-4s|%S|%%", -42, 3.14159, L"ab", "gbk");
    EXPECT_EQ(s, L"-42| 3.14|ab  |gbk|%");
    s.Format(L"%lld|%I64u|%c%C", -9000000000LL, 18000000000ULL, L'期', 'x');
    EXPECT_EQ(s, L"-9000000000|18000000000|期x");
    s.Format(L"%%.%df", 3);
    EXPECT_EQ(s, L"%.3f");
    s.Format(L"<%s>", s.GetString());
    EXPECT_EQ(s, L"<%.3f>");
    s.AppendFormat(L"%d笔", 5);
    EXPECT_EQ(s, L"<%.3f>5笔");

    CStringA a;
    a.Format("%s:%03d:%.1f", "cu", 7, 2.26);
    EXPECT_EQ(a, "cu:007:2.3");
    a.Format("");
    EXPECT_TRUE(a.IsEmpty());
}

TEST(CStringT, ComparesOrdinallyAndWithoutCase) {
    const CString s(L"Abc");
    EXPECT_EQ(s.Compare(L"Abc"), 0);
    EXPECT_LT(s.Compare(L"abc"), 0);
    EXPECT_GT(s.Compare(L"Ab"), 0);
    EXPECT_EQ(s.CompareNoCase(L"aBC"), 0);
    EXPECT_LT(s.CompareNoCase(L"abd"), 0);
    EXPECT_EQ(CStringA("RB2105").CompareNoCase("rb2105"), 0);
    EXPECT_TRUE(L"Abc" == s);
    EXPECT_TRUE(s != CString(L"abc"));
    EXPECT_TRUE(s < CString(L"B"));
    EXPECT_TRUE(CString(L"B") > s);

    std::map<CString, int> ordered{{L"b", 2}, {L"a", 1}};
    EXPECT_EQ(ordered.begin()->first, L"a");
    std::unordered_set<CString> hashed{L"x", L"x", L"y"};
    EXPECT_EQ(hashed.size(), 2u);
}

TEST(CStringT, CutsAndClampsToTheText) {
    const CString s(L"螺纹钢2105");
    EXPECT_EQ(s.Mid(3), L"2105");
    EXPECT_EQ(s.Mid(3, 2), L"21");
    EXPECT_EQ(s.Mid(5, 100), L"05");
    EXPECT_EQ(s.Mid(-1, 2), L"螺纹");
    EXPECT_EQ(s.Mid(100), L"");
    EXPECT_EQ(s.Left(2), L"螺纹");
    EXPECT_EQ(s.Left(-3), L"");
    EXPECT_EQ(s.Right(4), L"2105");
    EXPECT_EQ(s.Right(100), s);
    EXPECT_EQ(s.GetLength(), 7);
    EXPECT_EQ(s[0], L'螺');
    EXPECT_EQ(s.GetAt(7), L'\0');
}

TEST(CStringT, Finds) {
    const CString s(L"a;b;;c");
    struct Case {
        int found;
        int expected;
    };
    const Case cases[] = {
        {s.Find(L';'), 1},        {s.Find(L';', 2), 3},      {s.Find(L';', 5), -1}, {s.Find(L";;"), 3},
        {s.Find(L"c", -4), 5},    {s.Find(L"x"), -1},        {s.Find(L"", 2), 2},   {s.Find(L"a", 7), -1},
        {s.ReverseFind(L';'), 4}, {s.ReverseFind(L'x'), -1},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(::testing::Message() << "i " << i);
        EXPECT_EQ(cases[i].found, cases[i].expected) << "case " << i;
    }
}

TEST(CStringT, EditsInPlace) {
    CString s(L"a-b-c");
    EXPECT_EQ(s.Replace(L'-', L'+'), 2);
    EXPECT_EQ(s, L"a+b+c");
    EXPECT_EQ(s.Replace(L"+", L"++"), 2);
    EXPECT_EQ(s, L"a++b++c");
    EXPECT_EQ(s.Replace(L"", L"x"), 0);
    EXPECT_EQ(s.Remove(L'+'), 4);
    EXPECT_EQ(s, L"abc");
    EXPECT_EQ(s.Insert(1, L"XY"), 5);
    EXPECT_EQ(s.Insert(99, L'!'), 6);
    EXPECT_EQ(s, L"aXYbc!");
    EXPECT_EQ(s.Delete(1, 2), 4);
    EXPECT_EQ(s.Delete(3, 10), 3);
    EXPECT_EQ(s, L"abc");
    s += s;
    s += L'd';
    EXPECT_EQ(s, L"abcabcd");
    EXPECT_EQ(L"<" + s + L">", L"<abcabcd>");
    EXPECT_EQ(L'[' + CString(L"x") + L']', L"[x]");
    s.Empty();
    EXPECT_TRUE(s.IsEmpty());
}

TEST(CStringT, Trims) {
    struct Case {
        const wchar_t* text;
        CString (*trim)(CString);
        const wchar_t* expected;
    };
    const Case cases[] = {
        {L" \t a b \r\n", [](CString s) { return s.Trim(); }, L"a b"},
        {L"\x3000期货\x3000", [](CString s) { return s.Trim(); }, L"期货"},
        {L"  a  ", [](CString s) { return s.TrimLeft(); }, L"a  "},
        {L"  a  ", [](CString s) { return s.TrimRight(); }, L"  a"},
        {L"00120", [](CString s) { return s.Trim(L'0'); }, L"12"},
        {L"1.500", [](CString s) { return s.TrimRight(L'0'); }, L"1.5"},
        {L"xyaxy", [](CString s) { return s.Trim(L"yx"); }, L"a"},
        {L"xyaxy", [](CString s) { return s.TrimLeft(L"x"); }, L"yaxy"},
        {L"   ", [](CString s) { return s.Trim(); }, L""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "text " << c.text << " expected " << c.expected);
        EXPECT_EQ(c.trim(c.text), c.expected) << c.text;
    }
}

TEST(CStringT, MapsCase) {
    CString s(L"rb2105螺纹Ab");
    EXPECT_EQ(s.MakeUpper(), L"RB2105螺纹AB");
    EXPECT_EQ(s.MakeLower(), L"rb2105螺纹ab");
}

TEST(CStringT, WritesThroughTheBuffer) {
    CString s;
    wchar_t* buffer = s.GetBuffer(8);
    wcscpy(buffer, L"abc");
    s.ReleaseBuffer();
    EXPECT_EQ(s, L"abc");
    s.GetBuffer()[1] = L'X';
    s.ReleaseBuffer(2);
    EXPECT_EQ(s, L"aX");
    wchar_t* fixed = s.GetBufferSetLength(4);
    fixed[2] = L'c';
    fixed[3] = L'd';
    s.ReleaseBuffer();
    EXPECT_EQ(s, L"aXcd");
}

// Narrow strings hold GBK: "\x81\x61" is one character whose second byte is the letter a, "\x95\x5C" one whose
// second byte is a backslash.
TEST(CStringT, NarrowOperationsKeepDoubleByteCharactersWhole) {
    CStringA s("\x81\x61-a-\x95\x5C\\");
    EXPECT_EQ(s.Find('a'), 3);
    EXPECT_EQ(s.Find("\x61"), 3);
    EXPECT_EQ(s.Find('\\'), 7);
    EXPECT_EQ(s.ReverseFind('a'), 3);
    EXPECT_EQ(CStringA(s).MakeUpper(), "\x81\x61-A-\x95\x5C\\");
    EXPECT_EQ(CStringA(s).Remove('\\'), 1);
    CStringA replaced(s);
    EXPECT_EQ(replaced.Replace('a', 'b'), 1);
    EXPECT_EQ(replaced, "\x81\x61-b-\x95\x5C\\");
    EXPECT_EQ(CStringA(s).TrimRight('\\'), "\x81\x61-a-\x95\x5C");
    EXPECT_NE(CStringA("\x81\x61").CompareNoCase("\x81\x41"), 0);
    EXPECT_EQ(CStringA("\xC2\xDD"
                       "ab")
                  .CompareNoCase("\xC2\xDD"
                                 "AB"),
              0);
}

} // namespace
