#include "Base64.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

TEST(Base64, EncodesTheRfcVectorsInBothAlphabetsWithTheirPadding) {
    struct Case {
        std::string bytes;
        std::string standard;
        std::string urlSafe;
    };
    const Case cases[] = {
        {"", "", ""},
        {"f", "Zg==", "Zg.."},
        {"fo", "Zm8=", "Zm8."},
        {"foo", "Zm9v", "Zm9v"},
        {"foob", "Zm9vYg==", "Zm9vYg.."},
        {"fooba", "Zm9vYmE=", "Zm9vYmE."},
        {"foobar", "Zm9vYmFy", "Zm9vYmFy"},
        {"\xFB\xFF", "+/8=", "-_8."},
        // Bytes above 0x7F are bytes, not negative characters.
        {"\xFF\xFE\xFD", "//79", "__79"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.standard);
        EXPECT_EQ(Base64Encode(c.bytes, false), c.standard);
        EXPECT_EQ(Base64Encode(c.bytes, true), c.urlSafe);
        EXPECT_EQ(Base64Decode(c.standard, false), c.bytes);
        EXPECT_EQ(Base64Decode(c.urlSafe, false), c.bytes);
    }
}

TEST(Base64, EveryByteComesBackThroughBothAlphabets) {
    std::string bytes;
    for (int value = 0; value < 256; ++value) {
        bytes += static_cast<char>(value);
    }
    for (size_t length = 0; length <= bytes.size(); length += 37) {
        SCOPED_TRACE(::testing::Message() << "length " << length);
        const std::string part = bytes.substr(0, length);
        EXPECT_EQ(Base64Decode(Base64Encode(part, false), false), part);
        EXPECT_EQ(Base64Decode(Base64Encode(part, true), false), part);
    }
}

TEST(Base64, DecodesPaddingPerGroupAndShortLastGroups) {
    struct Case {
        std::string text;
        std::string bytes;
    };
    const Case cases[] = {
        {"YQ==", "a"},
        {"YQ..", "a"},
        {"YQ==YQ==", "aa"},
        {"YWI=YQ..", "aba"},
        // A last group cut short: as though padded, and nothing is read beyond the text.
        {"YQ", "a"},
        {"YWI", "ab"},
        {"YWJjYQ", "abca"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Base64Decode(c.text, false), c.bytes);
    }
}

TEST(Base64, RefusesWhatIsNotBase64WithItsMessage) {
    struct Case {
        std::string text;
        bool removeLineFeeds;
    };
    const Case cases[] = {
        {"Y", false},       {"YWJjY", false}, {"=Q==", false},  {"Y.==", false},        {"YQ\n==", false},
        {"YQ\r\n==", true}, {"YQ*=", false},  {"YQ== ", false}, {"\xC3\xA9QQ=", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            Base64Decode(c.text, c.removeLineFeeds);
            ADD_FAILURE() << "decoded";
        } catch (const std::runtime_error& error) {
            EXPECT_STREQ(error.what(), "Input is not valid base64-encoded data.");
        }
    }
    EXPECT_EQ(Base64Decode("YQ\n==", true), "a");
    EXPECT_EQ(Base64CharValue('-'), 62);
    EXPECT_EQ(Base64CharValue('/'), 63);
    EXPECT_THROW(Base64CharValue('='), std::runtime_error);
}

TEST(Base64, BreaksLinesAfterEveryDistanceButNotAtTheEnd) {
    struct Case {
        std::string text;
        int distance;
        std::string broken;
    };
    const Case cases[] = {
        {"ABCDEFGH", 3, "ABC\nDEF\nGH"},
        {"ABCDEF", 3, "ABC\nDEF"},
        {"AB", 3, "AB"},
        {"", 3, ""},
        {"ABCD", 0, "ABCD"},
        {"ABCD", -2, "ABCD"},
        {"ABCD", 1, "A\nB\nC\nD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text + " / " + std::to_string(c.distance));
        EXPECT_EQ(Base64InsertLineBreaks(c.text, c.distance), c.broken);
    }
}

TEST(Base64, MimeAndPemLinesAreSeventySixAndSixtyFourLong) {
    const std::string mime = Base64EncodeMime(std::string(58, 'x'));
    ASSERT_EQ(mime.size(), 81u);
    EXPECT_EQ(mime.find('\n'), 76u);
    EXPECT_EQ(Base64EncodeMime(std::string(57, 'x')).find('\n'), std::string::npos);
    const std::string pem = Base64EncodePem(std::string(49, 'x'));
    EXPECT_EQ(pem.find('\n'), 64u);
    EXPECT_EQ(Base64Decode(pem, true), std::string(49, 'x'));
}

} // namespace
