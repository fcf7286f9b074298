// Win32 files of the Linux platform: creation dispositions and their last errors, sharing
// among handles, Win32 error codes, file pointers and sizes, handle validity, the last error.
#include <windows.h>

#include "testing.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

class Files : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform_testing::Reset();
        char pattern[] = "/tmp/kernel32_test_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
    }
    void TearDown() override
    {
        platform_testing::Reset();  // closes what a failed test left open
        std::string command = "rm -rf '" + dir + "'";
        EXPECT_EQ(std::system(command.c_str()), 0);
    }
    // A path in the test's folder, with a Windows separator.
    std::string Path(const std::string& name) const { return dir + "\\" + name; }
    std::string PosixPath(const std::string& name) const { return dir + "/" + name; }
    void WriteFile5(const std::string& name) const { std::ofstream(PosixPath(name)) << "12345"; }
    off_t SizeOf(const std::string& name) const
    {
        struct stat st{};
        return stat(PosixPath(name).c_str(), &st) == 0 ? st.st_size : -1;
    }
    HANDLE Open(const std::string& name, DWORD access, DWORD share, DWORD creation) const
    {
        return CreateFileA(Path(name).c_str(), access, share, nullptr, creation, FILE_ATTRIBUTE_NORMAL, nullptr);
    }
    std::string dir;
};

const DWORD RW = GENERIC_READ | GENERIC_WRITE;

TEST_F(Files, CreationDispositions)
{
    struct Case {
        const char* name;
        bool exists;
        DWORD creation;
        bool opens;
        DWORD error;
        off_t size;  // afterwards; -1: no file
    } cases[] = {
        {"CREATE_NEW, missing", false, CREATE_NEW, true, ERROR_SUCCESS, 0},
        {"CREATE_NEW, existing", true, CREATE_NEW, false, ERROR_FILE_EXISTS, 5},
        {"CREATE_ALWAYS, missing", false, CREATE_ALWAYS, true, ERROR_SUCCESS, 0},
        {"CREATE_ALWAYS, existing", true, CREATE_ALWAYS, true, ERROR_ALREADY_EXISTS, 0},
        {"OPEN_EXISTING, missing", false, OPEN_EXISTING, false, ERROR_FILE_NOT_FOUND, -1},
        {"OPEN_EXISTING, existing", true, OPEN_EXISTING, true, ERROR_SUCCESS, 5},
        {"OPEN_ALWAYS, missing", false, OPEN_ALWAYS, true, ERROR_SUCCESS, 0},
        {"OPEN_ALWAYS, existing", true, OPEN_ALWAYS, true, ERROR_ALREADY_EXISTS, 5},
        {"TRUNCATE_EXISTING, missing", false, TRUNCATE_EXISTING, false, ERROR_FILE_NOT_FOUND, -1},
        {"TRUNCATE_EXISTING, existing", true, TRUNCATE_EXISTING, true, ERROR_SUCCESS, 0},
        {"unknown disposition", true, 9, false, ERROR_INVALID_PARAMETER, 5},
    };
    int i = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string name = "file" + std::to_string(i++);
        if (c.exists) WriteFile5(name);
        SetLastError(12345);
        HANDLE h = Open(name, RW, 0, c.creation);
        EXPECT_EQ(h != INVALID_HANDLE_VALUE, c.opens);
        EXPECT_EQ(GetLastError(), c.error);
        if (h != INVALID_HANDLE_VALUE) {
            EXPECT_NE(h, nullptr);
            EXPECT_TRUE(CloseHandle(h));
        }
        EXPECT_EQ(SizeOf(name), c.size);
    }
}

TEST_F(Files, SharingAmongHandlesOfTheProcess)
{
    struct Case {
        DWORD firstAccess, firstShare, secondAccess, secondShare;
        bool secondOpens;
    } cases[] = {
        {GENERIC_READ, FILE_SHARE_READ, GENERIC_READ, FILE_SHARE_READ, true},
        {GENERIC_READ, 0, GENERIC_READ, FILE_SHARE_READ, false},
        {GENERIC_READ, FILE_SHARE_READ, GENERIC_WRITE, FILE_SHARE_READ, false},
        {GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, GENERIC_WRITE, FILE_SHARE_READ, true},
        {GENERIC_WRITE, FILE_SHARE_READ, GENERIC_READ, FILE_SHARE_READ, false},  // second must share writing
        {GENERIC_WRITE, FILE_SHARE_READ, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, true},
        {RW, FILE_SHARE_READ | FILE_SHARE_WRITE, RW, FILE_SHARE_READ | FILE_SHARE_WRITE, true},
        {0, 0, GENERIC_READ, FILE_SHARE_READ, true},  // no data access: nothing to share
        {GENERIC_READ, 0, 0, 0, true},
    };
    WriteFile5("shared");
    for (const Case& c : cases) {
        SCOPED_TRACE("first " + std::to_string(c.firstAccess) + "/" + std::to_string(c.firstShare) + ", second " +
                     std::to_string(c.secondAccess) + "/" + std::to_string(c.secondShare));
        HANDLE first = Open("shared", c.firstAccess, c.firstShare, OPEN_EXISTING);
        ASSERT_NE(first, INVALID_HANDLE_VALUE);
        SetLastError(0);
        HANDLE second = Open("shared", c.secondAccess, c.secondShare, OPEN_EXISTING);
        EXPECT_EQ(second != INVALID_HANDLE_VALUE, c.secondOpens);
        if (second != INVALID_HANDLE_VALUE)
            CloseHandle(second);
        else
            EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
        CloseHandle(first);
    }
}

TEST_F(Files, ARefusedCreateAlwaysLeavesTheFileAlone)
{
    WriteFile5("kept");
    HANDLE reader = Open("kept", GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING);
    ASSERT_NE(reader, INVALID_HANDLE_VALUE);
    EXPECT_EQ(Open("kept", GENERIC_WRITE, FILE_SHARE_READ, CREATE_ALWAYS), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    EXPECT_EQ(SizeOf("kept"), 5) << "not truncated";
    CloseHandle(reader);
    HANDLE writer = Open("kept", GENERIC_WRITE, 0, CREATE_ALWAYS);
    EXPECT_NE(writer, INVALID_HANDLE_VALUE) << "free once the reader is closed";
    CloseHandle(writer);
}

TEST_F(Files, ErrorCodesOfFailedOpens)
{
    mkdir(PosixPath("folder").c_str(), 0755);
    struct Case {
        std::string path;
        DWORD access, creation, error;
    } cases[] = {
        {Path("missing.txt"), GENERIC_READ, OPEN_EXISTING, ERROR_FILE_NOT_FOUND},
        {Path("nofolder\\file.txt"), GENERIC_READ, OPEN_EXISTING, ERROR_PATH_NOT_FOUND},
        {Path("nofolder\\file.txt"), GENERIC_WRITE, CREATE_ALWAYS, ERROR_PATH_NOT_FOUND},
        {Path("folder"), GENERIC_READ, OPEN_EXISTING, ERROR_ACCESS_DENIED},
        {Path("folder"), GENERIC_WRITE, CREATE_ALWAYS, ERROR_ACCESS_DENIED},
        {"", GENERIC_READ, OPEN_EXISTING, ERROR_PATH_NOT_FOUND},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        SetLastError(0);
        EXPECT_EQ(CreateFileA(c.path.c_str(), c.access, 0, nullptr, c.creation, 0, nullptr), INVALID_HANDLE_VALUE);
        EXPECT_EQ(GetLastError(), c.error);
    }
}

TEST_F(Files, AReadOnlyFileRefusesWriting)
{
    if (geteuid() == 0) GTEST_SKIP() << "root writes read-only files";
    WriteFile5("ro");
    chmod(PosixPath("ro").c_str(), 0444);
    EXPECT_EQ(Open("ro", GENERIC_WRITE, 0, OPEN_EXISTING), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
}

TEST_F(Files, BackslashesAndWindows1251NamesReachTheFileSystem)
{
    mkdir(PosixPath("sub").c_str(), 0755);
    HANDLE h = Open("sub\\\xE6.txt", GENERIC_WRITE, 0, CREATE_NEW);  // "ж.txt"
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    CloseHandle(h);
    EXPECT_EQ(SizeOf("sub/ж.txt"), 0);
}

TEST_F(Files, ReadWriteAndFilePointers)
{
    HANDLE h = Open("data", RW, 0, CREATE_ALWAYS);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    DWORD done = 0;
    ASSERT_TRUE(WriteFile(h, "0123456789", 10, &done, nullptr));
    EXPECT_EQ(done, 10u);
    DWORD high = 77;
    EXPECT_EQ(GetFileSize(h, &high), 10u);
    EXPECT_EQ(high, 0u);

    struct Seek {
        LONG distance;
        DWORD method;
        DWORD position;  // INVALID_SET_FILE_POINTER: refused, position kept
        char next;       // the byte read there
    } seeks[] = {
        {2, FILE_BEGIN, 2, '2'},
        {3, FILE_CURRENT, 6, '6'},   // after reading '2' the pointer was at 3
        {-4, FILE_END, 6, '6'},
        {-2, FILE_CURRENT, 5, '5'},  // from 7 after the read
        {-7, FILE_CURRENT, INVALID_SET_FILE_POINTER, '6'},
        {-1, FILE_BEGIN, INVALID_SET_FILE_POINTER, '7'},
    };
    for (const Seek& s : seeks) {
        SCOPED_TRACE(std::to_string(s.distance) + " from " + std::to_string(s.method));
        SetLastError(0);
        EXPECT_EQ(SetFilePointer(h, s.distance, nullptr, s.method), s.position);
        EXPECT_EQ(GetLastError(), s.position == INVALID_SET_FILE_POINTER ? static_cast<DWORD>(ERROR_NEGATIVE_SEEK) : 0u);
        char c = 0;
        ASSERT_TRUE(ReadFile(h, &c, 1, &done, nullptr));
        EXPECT_EQ(done, 1u);
        EXPECT_EQ(c, s.next);
    }

    char rest[32];
    SetFilePointer(h, 8, nullptr, FILE_BEGIN);
    ASSERT_TRUE(ReadFile(h, rest, sizeof rest, &done, nullptr));
    EXPECT_EQ(done, 2u) << "a short read at the end";
    ASSERT_TRUE(ReadFile(h, rest, sizeof rest, &done, nullptr));
    EXPECT_EQ(done, 0u) << "at the end: success with nothing read";
    CloseHandle(h);
}

TEST_F(Files, HighWordsOfPositionsAndSizes)
{
    HANDLE h = Open("big", RW, 0, CREATE_ALWAYS);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    LONG high = 1;
    EXPECT_EQ(SetFilePointer(h, 0x10, &high, FILE_BEGIN), 0x10u);
    EXPECT_EQ(high, 1);
    DWORD done = 0;
    ASSERT_TRUE(WriteFile(h, "z", 1, &done, nullptr));  // a sparse file of 4 GiB + 17 bytes
    DWORD sizeHigh = 0;
    EXPECT_EQ(GetFileSize(h, &sizeHigh), 0x11u);
    EXPECT_EQ(sizeHigh, 1u);
    high = -2;  // with the low word: -(4 GiB + 17)
    EXPECT_EQ(SetFilePointer(h, -0x11, &high, FILE_CURRENT), 0u) << "back by 4 GiB + 17";
    EXPECT_EQ(high, 0);
    CloseHandle(h);
}

TEST_F(Files, AccessModesAreEnforced)
{
    WriteFile5("modes");
    HANDLE reader = Open("modes", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING);
    HANDLE writer = Open("modes", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING);
    ASSERT_NE(reader, INVALID_HANDLE_VALUE);
    ASSERT_NE(writer, INVALID_HANDLE_VALUE);
    char c;
    DWORD done = 9;
    EXPECT_FALSE(WriteFile(reader, "x", 1, &done, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_EQ(done, 0u);
    EXPECT_FALSE(ReadFile(writer, &c, 1, &done, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    CloseHandle(reader);
    CloseHandle(writer);
}

TEST_F(Files, ClosedAndBogusHandlesAreInvalid)
{
    HANDLE h = Open("x", RW, 0, CREATE_ALWAYS);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    ASSERT_TRUE(CloseHandle(h));
    for (HANDLE bad : {h, reinterpret_cast<HANDLE>(0x12345), INVALID_HANDLE_VALUE, static_cast<HANDLE>(nullptr)}) {
        SCOPED_TRACE(bad);
        char c;
        DWORD done;
        SetLastError(0);
        EXPECT_FALSE(ReadFile(bad, &c, 1, &done, nullptr));
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
        SetLastError(0);
        EXPECT_FALSE(WriteFile(bad, "x", 1, &done, nullptr));
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
        EXPECT_EQ(SetFilePointer(bad, 0, nullptr, FILE_BEGIN), INVALID_SET_FILE_POINTER);
        EXPECT_EQ(GetFileSize(bad, nullptr), INVALID_FILE_SIZE);
        SetLastError(0);
        EXPECT_FALSE(CloseHandle(bad));
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    }
    HANDLE next = Open("y", RW, 0, CREATE_ALWAYS);
    EXPECT_NE(next, h) << "a closed handle's value is not handed out again";
    CloseHandle(next);
}

TEST_F(Files, DeleteFileHonoursTheShareDeleteFlag)
{
    SetLastError(0);
    EXPECT_FALSE(DeleteFileA(Path("missing").c_str()));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    WriteFile5("del");
    HANDLE h = Open("del", GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING);
    EXPECT_FALSE(DeleteFileA(Path("del").c_str()));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    CloseHandle(h);
    h = Open("del", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, OPEN_EXISTING);
    EXPECT_TRUE(DeleteFileA(Path("del").c_str()));
    CloseHandle(h);
    EXPECT_EQ(SizeOf("del"), -1);
}

TEST_F(Files, AnArmedFailureAndReset)
{
    platform_testing::FailCall("CreateFileA", ERROR_TOO_MANY_OPEN_FILES);
    EXPECT_EQ(Open("a", RW, 0, CREATE_ALWAYS), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_TOO_MANY_OPEN_FILES));
    EXPECT_EQ(SizeOf("a"), -1) << "the failed call touched nothing";

    HANDLE h = Open("a", RW, 0, CREATE_ALWAYS);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    platform_testing::Reset();
    EXPECT_FALSE(CloseHandle(h)) << "Reset closes every file";
    HANDLE again = Open("a", RW, 0, OPEN_EXISTING);
    EXPECT_NE(again, INVALID_HANDLE_VALUE) << "and frees its sharing";
    CloseHandle(again);
}

TEST(LastError, BelongsToEachThread)
{
    SetLastError(11);
    DWORD inThread = 0;
    std::thread([&] {
        inThread = GetLastError();
        SetLastError(22);
    }).join();
    EXPECT_EQ(inThread, 0u);
    EXPECT_EQ(GetLastError(), 11u);
}

}  // namespace
