// Ini files: values read trimmed and unquoted, sections and keys without regard to case, the
// lists of keys and sections cut as Windows cuts them, numbers, and writes that keep the other
// lines of the file (entries written back without their blanks).
#include <windows.h>

#include "support/conformance.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Each test's file is its own: ctest runs the tests of a program side by side in one folder.
std::string g_ini;
// Points into g_ini's own buffer, so it must be set again whenever g_ini changes, as SetUp does.
// Get's default argument reads it at each call and so sees the current test's file.
const char* kIni = nullptr;

// SetUp writes the same ini file for each test, with deliberate oddities: blanks around names and
// values, quotes, a line without '=', and a second [game] section. Tests read it through Get,
// which shows the terminating zero too, and check writes through Contents, which bypasses the
// profile functions and returns the raw bytes.
class Profile : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_ini = std::string("profile_") +
                ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".ini";
        // The ".\\" matters: the profile functions look for a bare file name in the Windows
        // folder, not the current one. The C library calls skip these two characters with c_str()
        // + 2.
        kIni = (g_ini = ".\\" + g_ini).c_str();
        // Binary mode keeps each \r\n exactly as written.
        FILE* file = std::fopen(g_ini.c_str() + 2, "wb");
        ASSERT_NE(file, nullptr);
        std::fputs("; a comment\r\n[Game]\r\n  Level = 5 \r\nName=\"quoted value\"  \r\n"
                   "Single='x y'\r\nhex=0x1F\r\nneg=-12abc\r\nempty=\r\nno equals sign\r\n"
                   "[ Other ]\r\nkey=val\r\n[game]\r\nsecond=2\r\n",
                   file);
        std::fclose(file);
    }
    void TearDown() override
    {
        DeleteFileA(kIni);
        DeleteFileA((g_ini + ".new.ini").c_str());
    }
    static std::string Get(const char* section, const char* key, const char* fallback = "def",
                           DWORD size = 64, const char* file = kIni)
    {
        char buffer[64];
        // The filling shows a missing terminator: the character after the returned length would be
        // 'x' instead of zero. The size passed must not exceed the buffer's 64.
        std::memset(buffer, 'x', sizeof buffer);
        DWORD length = GetPrivateProfileStringA(section, key, fallback, buffer, size, file);
        return std::string(buffer, length + 1);  // with the last zero
    }
    static std::string Contents()
    {
        std::string text;
        FILE* file = std::fopen(g_ini.c_str() + 2, "rb");
        if (!file) return text;
        for (int c; (c = std::fgetc(file)) != EOF;) text += static_cast<char>(c);
        std::fclose(file);
        return text;
    }
};

TEST_F(Profile, ValuesAreReadTrimmedUnquotedAndWithoutRegardToCase)
{
    using namespace std::string_literals;
    // The s suffix keeps the zero inside the literal: "5\0"s has two characters, matching a
    // returned length of 1 plus the terminator.
    const struct {
        const char* section;
        const char* key;
        const char* fallback;
        std::string expected;
    } cases[] = {
        {"Game", "Level", "def", "5\0"s},
        {"GAME", "level", "def", "5\0"s},
        {"Game", "Name", "def", "quoted value\0"s},
        {"Game", "Single", "def", "x y\0"s},
        {"Game", "empty", "def", "\0"s},  // present and empty: not the default
        {"Game", "no equals sign", "def", "def\0"s},
        {"Game", "missing", "def  ", "def\0"s},  // the default without trailing blanks
        {"Game", "missing", nullptr, "\0"s},
        {"Other", "key", "def", "val\0"s},    // the section's name trimmed
        {"Game", "second", "def", "def\0"s},  // only the first section of a name counts
        {"Missing", "key", "def", "def\0"s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.section << "/" << c.key);
        EXPECT_EQ(Get(c.section, c.key, c.fallback), c.expected);
    }
    EXPECT_EQ(Get("Game", "Level", "def", 64, ".\\no_such_profile.ini"), "def"s + '\0')
        << "no file: the default";
    // A size of 5 leaves room for four characters and the zero.
    EXPECT_EQ(Get("Game", "Name", "def", 5), "quot\0"s) << "cut to the buffer";
    char buffer[8] = "zzzzzzz";
    EXPECT_EQ(GetPrivateProfileStringA("Game", "Level", "def", buffer, 0, kIni), 0u);
    EXPECT_EQ(buffer[0], 'z') << "no room: nothing written";
    EXPECT_EQ(GetPrivateProfileStringA("Game", "Level", "def", nullptr, 10, kIni), 0u);
}

TEST_F(Profile, ListsOfKeysAndSectionsEndInTwoZerosAndAreCutTheSameWay)
{
    using namespace std::string_literals;
    // The returned length counts the zero after each name but not the one that closes the list;
    // Get's extra character is that closing zero.
    EXPECT_EQ(Get("Game", nullptr), "Level\0Name\0Single\0hex\0neg\0empty\0\0"s)
        << "lines without '=' are no keys";
    // Of 10 bytes, 8 hold text, "Level", a zero and "Na", and two are kept for the zeros. Get
    // shows the first of those two.
    EXPECT_EQ(Get("Game", nullptr, "def", 10), "Level\0Na\0"s) << "cut: size - 2 and a zero";
    EXPECT_EQ(Get(nullptr, nullptr), "Game\0Other\0game\0\0"s);
    EXPECT_EQ(Get(nullptr, nullptr, "def", 8), "Game\0O\0"s);
    char names[64];
    // 5 + 6 + 5 characters with a zero after each name make 16; the 17th is the closing zero. Both
    // spellings of the repeated section are listed.
    EXPECT_EQ(GetPrivateProfileSectionNamesA(names, sizeof names, kIni), 16u);
    EXPECT_EQ(std::string(names, 17), "Game\0Other\0game\0\0"s);
}

TEST_F(Profile, NumbersAreDecimalOrHexadecimal)
{
    EXPECT_EQ(GetPrivateProfileIntA("Game", "Level", 9, kIni), 5u);
    // 0x1F is 16 + 15 = 31.
    EXPECT_EQ(GetPrivateProfileIntA("game", "HEX", 9, kIni), 31u);
    // A value that is present but has no leading digits counts as 0; the default of 9 is for an
    // empty or missing one.
    EXPECT_EQ(GetPrivateProfileIntA("Game", "Name", 9, kIni), 0u) << "no number: zero";
    EXPECT_EQ(GetPrivateProfileIntA("Game", "empty", 9, kIni), 9u) << "empty: the default";
    EXPECT_EQ(GetPrivateProfileIntA("Game", "missing", 9, kIni), 9u);
    KNOWN_DIFFERENCE_WINE("GetPrivateProfileIntA function (winbase.h)",
                          "Wine gives a negative number as it is, not zero")
    {
        EXPECT_EQ(GetPrivateProfileIntA("Game", "neg", 9, kIni), 0u)
            << "less than zero: zero, as documented";
    }
}

TEST_F(Profile, WritesChangeOnlyTheirLinesAndKeepTheRest)
{
    // The order of these writes shapes the file compared below: a new key goes to the end of its
    // section's lines, and a new section to the end of the file.
    EXPECT_TRUE(WritePrivateProfileStringA("Game", "New", "v1", kIni));
    EXPECT_TRUE(WritePrivateProfileStringA("game", "level", "6", kIni));
    EXPECT_TRUE(WritePrivateProfileStringA("Fresh", "a", "1", kIni));
    EXPECT_TRUE(WritePrivateProfileStringA("Game", "Single", nullptr, kIni)) << "deletes the key";
    EXPECT_TRUE(WritePrivateProfileStringA("Other", nullptr, nullptr, kIni))
        << "deletes the section";
    EXPECT_TRUE(WritePrivateProfileStringA("Spaced", "k", " spaced ", kIni));
    EXPECT_FALSE(WritePrivateProfileStringA(nullptr, nullptr, nullptr, kIni))
        << "a flush gives FALSE, as documented";
    // The changed line keeps the key's old spelling, "Level", but loses its blanks. The second
    // [game] section is untouched, as writes go to the first match.
    EXPECT_EQ(Contents(), "; a comment\r\n[Game]\r\nLevel=6\r\nName=\"quoted value\"\r\n"
                          "hex=0x1F\r\nneg=-12abc\r\nempty=\r\nno equals sign\r\nNew=v1\r\n"
                          "[game]\r\nsecond=2\r\n[Fresh]\r\na=1\r\n[Spaced]\r\nk=spaced \r\n");
    // Writing dropped the blank before the value and kept the one after it; reading trims that
    // too. The length 7 takes in the literal's zero.
    EXPECT_EQ(Get("Spaced", "k"), std::string("spaced", 7));

    std::string fresh = g_ini + ".new.ini", upper = fresh;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // Creates the file under the upper-case name, so the read below succeeds only if file names
    // are matched without regard to case.
    EXPECT_TRUE(WritePrivateProfileStringA("New", "k", "v", upper.c_str()));
    EXPECT_EQ(Get("NEW", "K", "def", 64, fresh.c_str()), std::string("v", 2))
        << "a new file, found again without regard to case";

    SetLastError(0);
    EXPECT_FALSE(WritePrivateProfileStringA(nullptr, "k", "v", kIni));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_NOT_FOUND));
    SetLastError(0);
    // A missing file is created, as above, but a missing folder is not.
    EXPECT_FALSE(WritePrivateProfileStringA("S", "k", "v", ".\\no_such_folder\\x.ini"));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_PATH_NOT_FOUND));
}

}  // namespace
