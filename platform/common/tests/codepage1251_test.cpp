// Windows-1251 conversion of the Linux platform, checked against glibc's iconv for every
// byte, with round trips and malformed UTF-8.
#include "common/codepage1251.h"

#include <gtest/gtest.h>

#include <iconv.h>

namespace {

TEST(Codepage1251, AgreesWithIconvOnEveryByte)
{
    iconv_t cd = iconv_open("UTF-8", "CP1251");
    ASSERT_NE(cd, reinterpret_cast<iconv_t>(-1));
    for (int byte = 1; byte < 256; ++byte) {
        if (byte == 0x98) continue;  // unassigned in the code page
        char in[1] = {static_cast<char>(byte)};
        char out[8] = {};
        char* inPtr = in;
        char* outPtr = out;
        size_t inLeft = 1, outLeft = sizeof out;
        ASSERT_NE(iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft), static_cast<size_t>(-1)) << byte;
        std::string expected(out, sizeof out - outLeft);
        EXPECT_EQ(platform_common::codepage1251::ToUtf8(in, 1), expected)
            << "byte 0x" << std::hex << byte;
        EXPECT_EQ(platform_common::codepage1251::FromUtf8(expected.c_str()), std::string(in, 1))
            << "byte 0x" << std::hex << byte;
    }
    iconv_close(cd);
}

TEST(Codepage1251, EveryByteSurvivesARoundTrip)
{
    std::string all;
    for (int byte = 1; byte < 256; ++byte) all += static_cast<char>(byte);
    EXPECT_EQ(platform_common::codepage1251::FromUtf8(
                  platform_common::codepage1251::ToUtf8(all.c_str()).c_str()),
              all);
    for (int byte = 0; byte < 256; ++byte)
        EXPECT_EQ(platform_common::codepage1251::FromCodePoint(
                      platform_common::codepage1251::ToCodePoint(static_cast<unsigned char>(byte))),
                  byte);
}

TEST(Codepage1251, UnmappableAndMalformedTextBecomesTheReplacement)
{
    struct Case {
        const char* utf8;
        const char* expected;
    } cases[] = {
        {"ж", "\xE6"},
        {"中", "?"},
        {"😀", "?"},
        {"a\xFF"
         "b",
         "a?b"},
        {"\xC0\xAF", "?"},      // overlong '/'
        {"\xED\xA0\x80", "?"},  // a surrogate
        {"x\xD0", "x?"},        // cut short
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform_common::codepage1251::FromUtf8(c.utf8), c.expected) << c.utf8;
    EXPECT_EQ(platform_common::codepage1251::FromUtf8("中", '_'), "_");
    EXPECT_EQ(platform_common::codepage1251::FromCodePoint(0x4E2D), -1);
}

}  // namespace
