// The lstr* calls, MulDiv and the current directory.
#include <windows.h>

#include "support/conformance.h"

#include <cctype>
#include <cstring>
#include <string>

namespace {

// The comparisons promise only the sign of their result, not its size. Folding it to -1, 0 or 1
// lets one table hold the expected values: a result of -7 and one of -1 both count as -1.
int Sign(int value) { return value < 0 ? -1 : value > 0 ? 1 : 0; }

// lstrcmp sorts as the locale sorts words, not by byte: case second, hyphens and apostrophes
// last, symbols before digits before letters, Cyrillic after Latin.
TEST(Strings, CompareSortsAsWordsAndIgnoresCaseWhereAsked)
{
    // Hyphens and apostrophes are passed over at first and count only when the rest is equal. So
    // "ab" against "a-c" is decided as "ab" against "ac", giving -1, where a byte comparison would
    // put the hyphen before the b. "co-op" and "coop" have the same letters, so the hyphen breaks
    // the tie and gives 1.
    const struct {
        const char* first;
        const char* second;
        int compare, compareIgnoringCase;
    } cases[] = {
        {"abc", "abc", 0, 0},
        {"a", "B", -1, -1},  // by letter before case (strcmp says otherwise)
        {"A", "a", 1, 0},    // lower case first
        {"Ab", "aa", 1, 1},  // the letters decide before the case
        {"a", "ab", -1, -1},
        {"", "a", -1, -1},
        {"ab", "a-c", -1, -1},  // the hyphen counts last
        {"co-op", "coop", 1, 1},
        {"a'b", "ab", 1, 1},
        {"a-b", "a'b", 1, 1},
        {"a_b", "ab", -1, -1},  // other symbols count, before letters
        {"a b", "ab", -1, -1},
        {"a1", "a!", 1, 1},   // symbols before digits
        {"1", "a", -1, -1},   // digits before letters
        {"10", "9", -1, -1},  // digit by digit
        {"[", "a", -1, -1},
        {"Z", "\xe0", -1, -1},           // Latin before Cyrillic (а)
        {"\xe5", "\xb8", -1, -1},        // е before ё
        {"\xb8", "\xe6", -1, -1},        // ё before ж
        {"\xc0\xc1", "\xe0\xe1", 1, 0},  // АБ and аб
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << '"' << c.first << "\" and \"" << c.second << '"');
        EXPECT_EQ(Sign(lstrcmpA(c.first, c.second)), c.compare);
        // Swapping the arguments must turn the sign round, otherwise a sort built on the call
        // would have no steady order.
        EXPECT_EQ(Sign(lstrcmpA(c.second, c.first)), -c.compare);
        EXPECT_EQ(Sign(lstrcmpiA(c.first, c.second)), c.compareIgnoringCase);
    }
    EXPECT_LT(lstrcmpA(nullptr, "a"), 0) << "null sorts first";
    EXPECT_GT(lstrcmpA("a", nullptr), 0);
    EXPECT_EQ(lstrcmpA(nullptr, nullptr), 0);
    EXPECT_LT(lstrcmpiA(nullptr, "a"), 0);
}

TEST(Strings, CopiesAndConcatenationStopAtTheirLimitAndRefuseNull)
{
    // The checks below share this buffer, and each starts from what the one before left in it, so
    // their order matters. Sixteen bytes hold the longest result, "abcde" and its zero.
    char buffer[16] = "abcd";
    EXPECT_EQ(lstrcpynA(buffer, "xyz123", 3), buffer);
    EXPECT_STREQ(buffer, "xy") << "the length holds the zero";
    // A limit of 1 has room for the terminator alone, so the old text is emptied rather than kept.
    EXPECT_EQ(lstrcpynA(buffer, "abc", 1), buffer);
    EXPECT_STREQ(buffer, "");
    // Here the source ends before the limit, and the copy stops at its zero.
    EXPECT_EQ(lstrcpynA(buffer, "abc", 10), buffer);
    EXPECT_STREQ(buffer, "abc");
    EXPECT_EQ(lstrcatA(buffer, "de"), buffer);
    EXPECT_STREQ(buffer, "abcde");
    EXPECT_EQ(lstrcpyA(buffer, "fg"), buffer);
    EXPECT_STREQ(buffer, "fg");
    EXPECT_EQ(lstrlenA(buffer), 2);
    // A null destination is answered with null, and a null string has length 0, instead of
    // faulting.
    EXPECT_EQ(lstrcpyA(nullptr, "x"), nullptr);
    EXPECT_EQ(lstrcatA(nullptr, "x"), nullptr);
    EXPECT_EQ(lstrlenA(nullptr), 0);
}

TEST(Strings, MulDivRoundsHalfAwayFromZeroAndGivesMinusOneOnOverflow)
{
    // The product is taken in 64 bits and only the quotient must fit 32. 0x40000000 * 4 / 2 is
    // 2^31, one too many, and gives -1. For -1 * 1 / 2 the exact value is -0.5, which rounds to a
    // genuine -1, so a caller cannot tell that answer from the error by the result alone.
    const struct {
        int number, numerator, denominator, expected;
    } cases[] = {
        {5, 3, 2, 8},  // 7.5
        {-5, 3, 2, -8},         {5, -3, 2, -8},
        {7, 1, -2, -4},         {-7, 1, -2, 4},
        {3, 1, 2, 2},           {-1, 1, 2, -1},
        {1, 1, 3, 0},           {0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF},  // 64-bit product
        {0x40000000, 4, 2, -1},                                                    // too large
        {0x7FFFFFFF, 2, 1, -1}, {-0x7FFFFFFF - 1, 1, 1, -1},  // -2^31 counts as overflow
        {1, 1, 0, -1},                                        // no denominator
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.number << " * " << c.numerator << " / " << c.denominator);
        EXPECT_EQ(MulDiv(c.number, c.numerator, c.denominator), c.expected);
    }
}

TEST(Strings, CopyZeroAndFillMemory)
{
    // Five letters and the terminator. Comparing all 6 bytes with memcmp looks past the zeros
    // written in the middle, where a string comparison would stop.
    char bytes[6] = "abcde";
    ZeroMemory(bytes + 1, 2);
    EXPECT_EQ(std::memcmp(bytes, "a\0\0de", 6), 0);
    CopyMemory(bytes, "XY", 2);
    EXPECT_EQ(std::memcmp(bytes, "XY\0de", 6), 0);
    // The length comes before the fill value, the reverse of memset.
    FillMemory(bytes, 3, 'z');
    EXPECT_EQ(std::memcmp(bytes, "zzzde", 6), 0);
    // Bytes 0 to 2 go to 1 to 3. The ranges overlap, which MoveMemory allows; the visible change
    // is the d at index 3 becoming z.
    MoveMemory(bytes + 1, bytes, 3);
    EXPECT_EQ(std::memcmp(bytes, "zzzze", 6), 0);
}

// The current directory belongs to the whole process, so the fixture notes it before each test and
// puts it back afterwards. It also makes a folder below it for the test to enter.
class CurrentDirectory : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A size of 0 asks for the room needed, terminator included; the second call returns the
        // length without it. For a path of 10 characters that is 11, then 10.
        DWORD size = GetCurrentDirectoryA(0, nullptr);
        ASSERT_GT(size, 1u);
        start.resize(size);
        ASSERT_EQ(GetCurrentDirectoryA(size, &start[0]), size - 1) << "the length without zero";
        // Drops the terminator from the string, so that start.size() is the length of the path.
        start.resize(size - 1);
        // Each test's folder is its own: ctest runs the tests side by side in one folder.
        folder = std::string("current_directory_") +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name();
        upper = folder;
        // The cast to unsigned char is needed because toupper is undefined for negative values,
        // which a plain char may hold.
        for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        // The result is not checked: a folder left by an interrupted run serves as well.
        CreateDirectoryA(folder.c_str(), nullptr);
    }
    void TearDown() override
    {
        // Leaving comes first, because a process's current directory cannot be removed and the
        // folder's name is relative to the start. This runs after a failed assertion too.
        SetCurrentDirectoryA(start.c_str());
        RemoveDirectoryA(folder.c_str());
    }
    // The original directory, this test's folder relative to it, and the folder's name in
    // capitals.
    std::string start, folder, upper;
};

TEST_F(CurrentDirectory, FollowsSetCurrentDirectoryAndReportsTheSizeItNeeds)
{
    // Three characters and a zero fit here, so the check needs a starting path of at least four
    // characters.
    char small[4] = "zzz";
    EXPECT_EQ(GetCurrentDirectoryA(sizeof small, small), start.size() + 1)
        << "too small: the size with the zero";
    EXPECT_STREQ(small, "zzz") << "and nothing written";
    std::string exact(start.size() + 1, 'z');
    // The size passed is one short of the string's real room. A result larger than the size passed
    // means failure, while a smaller one is the length written.
    EXPECT_EQ(GetCurrentDirectoryA(static_cast<DWORD>(start.size()), &exact[0]), start.size() + 1)
        << "no room for the zero";
    EXPECT_EQ(GetCurrentDirectoryA(static_cast<DWORD>(exact.size()), &exact[0]), start.size());
    // c_str() stops the comparison at the terminator, which the string itself holds as an extra
    // character.
    EXPECT_EQ(exact.c_str(), start);

    ASSERT_TRUE(SetCurrentDirectoryA(upper.c_str())) << "found without regard to case";
    char now[MAX_PATH * 4] = {};
    DWORD length = GetCurrentDirectoryA(sizeof now, now);
    ASSERT_GT(length, 0u);
    std::string path(now, length);
    const std::string tail = "\\" + folder;
    // Guards the subtraction below, which would wrap round for a path shorter than the tail.
    ASSERT_GE(path.size(), tail.size());
    EXPECT_EQ(path.substr(0, start.size()), start);
    // The start must match exactly, but the last part may come back in capitals as it was asked
    // for or as it is on disk, so it is compared without case.
    EXPECT_EQ(lstrcmpiA(path.substr(path.size() - tail.size()).c_str(), tail.c_str()), 0) << path;
    // The step up is relative, so it returns to the start only because the folder was entered
    // above.
    EXPECT_TRUE(SetCurrentDirectoryA(".."));
    length = GetCurrentDirectoryA(sizeof now, now);
    EXPECT_EQ(std::string(now, length), start);
}

TEST_F(CurrentDirectory, RefusesWhatIsNoFolder)
{
    // The file lies beside the folder, not in it, so TearDown can still remove an empty folder.
    // Its name carries the test's name and so stays apart from tests run alongside.
    const std::string file = folder + "_file";
    HANDLE handle = CreateFileA(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(handle, INVALID_HANDLE_VALUE);
    // It was opened with no sharing, so the handle is closed before the path is tried.
    CloseHandle(handle);
    const struct {
        const char* path;
        DWORD error;
    } cases[] = {
        {"no_such_folder_here", ERROR_FILE_NOT_FOUND},
        {file.c_str(), ERROR_DIRECTORY},
        {"", ERROR_INVALID_NAME},
        {nullptr, ERROR_INVALID_NAME},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path ? c.path : "null");
        SetLastError(0);
        EXPECT_FALSE(SetCurrentDirectoryA(c.path));
        EXPECT_EQ(GetLastError(), c.error);
    }
    char now[MAX_PATH * 4] = {};
    DWORD length = GetCurrentDirectoryA(sizeof now, now);
    EXPECT_EQ(std::string(now, length), start) << "unchanged";
    // TearDown removes only the folder, so the file is deleted here.
    DeleteFileA(file.c_str());
}

}  // namespace
