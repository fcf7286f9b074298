// wsprintfA's conversions and its 1024-byte limit.
#include <windows.h>

#include "support/conformance.h"

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

struct IntCase {
    const char* format;
    int value;
    const char* expected;
};

TEST(Wsprintf, IntegerConversions)
{
    const IntCase cases[] = {
        {"%d", 42, "42"},
        {"%d", -42, "-42"},
        {"%i", -7, "-7"},
        {"%u", -1, "4294967295"},
        {"%x", 255, "ff"},
        {"%X", 255, "FF"},
        {"%#x", 255, "0xff"},
        {"%#X", 255, "0XFF"},
        {"%08X", 0xBEEF, "0000BEEF"},
        {"%5d|", 42, "   42|"},
        {"%-5d|", 42, "42   |"},
        {"%05d", -42, "-0042"},
        {"%.3d", 7, "007"},
        {"%ld", -100000, "-100000"},
        {"%lu", -2, "4294967294"},
        {"%lx", 0x1234abcd, "1234abcd"},
        {"%lX", 0x1234abcd, "1234ABCD"},
        {"%hd", 70000, "70000"},
        {"%hu", -1, "4294967295"},
        {"%hx", 0x12345, "12345"},
        {"%c", 'Z', "Z"},
        {"%3c", 'Z', "  Z"},
        {"%-3c|", 'Z', "Z  |"},
        {"[%%] %d", 5, "[%] 5"},
    };
    for (const IntCase& c : cases) {
        char buffer[1100];
        int n = wsprintfA(buffer, c.format, c.value);
        EXPECT_STREQ(buffer, c.expected) << "format " << c.format;
        EXPECT_EQ(n, static_cast<int>(std::strlen(c.expected))) << "format " << c.format;
    }
}

TEST(Wsprintf, StringConversions)
{
    struct Case {
        const char* format;
        const char* value;
        const char* expected;
    } cases[] = {
        {"%s", "abc", "abc"},
        {"<%s>", "", "<>"},
        {"%.2s", "abcdef", "ab"},
        {"%6s", "abc", "   abc"},
        {"%-6s|", "abc", "abc   |"},
        {"%s", nullptr, "(null)"},
        {"\xCE\xF8\xE8\xE1\xEA\xE0 \xE2 %s", "InitDirectSound",
         "\xCE\xF8\xE8\xE1\xEA\xE0 \xE2 InitDirectSound"},
    };
    for (const auto& c : cases) {
        char buffer[1100];
        int n = wsprintfA(buffer, c.format, c.value);
        EXPECT_STREQ(buffer, c.expected) << "format " << c.format;
        EXPECT_EQ(n, static_cast<int>(std::strlen(c.expected))) << "format " << c.format;
    }
}

// %p prints a pointer's bits in upper-case hex, zero-filled to the pointer's width. A type
// wsprintfA does not know stands for itself and takes no argument: the character alone, after
// as many spaces as the width when it is right-aligned (so Wine pads it).
TEST(Wsprintf, PointersAndUnknownConversions)
{
    char buffer[64];
    void* pointer = reinterpret_cast<void*>(uintptr_t{0xA1B2C});
    const std::string digits = sizeof pointer == 8 ? "00000000000A1B2C" : "000A1B2C";
    EXPECT_EQ(wsprintfA(buffer, "%p|", pointer), static_cast<int>(digits.size() + 1));
    EXPECT_EQ(buffer, digits + "|");
    const struct {
        const char* format;
        const char* expected;
    } cases[] = {
        {"<%y> %d", "<y> 5"},      {"<%lq> %d", "<q> 5"},      {"<%1y> %d", "< y> 5"},
        {"<%4y> %d", "<    y> 5"}, {"<%04y> %d", "<    y> 5"}, {"<%-4y> %d", "<y> 5"},
        {"<%.3y> %d", "<y> 5"},    {"<%#y> %d", "<y> 5"},
    };
    for (const auto& c : cases) {
        const int n = wsprintfA(buffer, c.format, 5);
        EXPECT_STREQ(buffer, c.expected) << "format " << c.format;
        EXPECT_EQ(n, static_cast<int>(std::strlen(c.expected))) << "format " << c.format;
    }
}

TEST(Wsprintf, SeveralArgumentsOfMixedKinds)
{
    char buffer[256];
    int n = wsprintfA(buffer, "FPS %d  stars %u  %s=%lX", 60, 1001u, "key", 0xABCDu);
    EXPECT_STREQ(buffer, "FPS 60  stars 1001  key=ABCD");
    EXPECT_EQ(n, 28);
}

// At most 1024 bytes are written, the zero included, whether the text comes from the format,
// an argument or padding; output that fills them counts 1024.
TEST(Wsprintf, OutputStopsAt1023Characters)
{
    std::string longText(2000, 'x');
    std::string longFormat(1500, 'y');
    struct Case {
        const char* name;
        std::function<int(char*)> call;
        char last;
    } cases[] = {
        {"argument", [&](char* b) { return wsprintfA(b, "ab%s", longText.c_str()); }, 'x'},
        {"format", [&](char* b) { return wsprintfA(b, longFormat.c_str()); }, 'y'},
        {"padding", [&](char* b) { return wsprintfA(b, "%-2000d", 5); }, ' '},
        {"exactly 1023",
         [&](char* b) { return wsprintfA(b, "%s", std::string(1023, 'x').c_str()); }, 'x'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<char> buffer(1100, '#');
        int n = c.call(buffer.data());
        EXPECT_EQ(n, 1024);
        EXPECT_EQ(buffer[1022], c.last);
        EXPECT_EQ(buffer[1023], '\0');
        EXPECT_EQ(buffer[1024], '#') << "nothing written past 1024 bytes";
    }
    std::vector<char> buffer(1100, '#');
    EXPECT_EQ(wsprintfA(buffer.data(), "%s", std::string(1022, 'x').c_str()), 1022)
        << "one byte to spare";
    EXPECT_EQ(buffer[1022], '\0');
    char small[8];
    EXPECT_EQ(wsprintfA(small, "%s", "1234567"), 7);
}

}  // namespace
