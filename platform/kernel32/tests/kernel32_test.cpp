// Win32 files of the Linux platform beyond what the conformance suite sees: only regular files
// open (a FIFO, a device or a folder is refused at once), handle values are never handed out
// twice, armed failures, Reset, folders read once while their names change (and each time where
// they cannot be watched), and debug output on standard error.
#include <windows.h>

#include "testing.h"
#include "kernel32/kernel32_internal.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class HostFiles : public ::testing::Test {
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
    std::string Path(const std::string& name) const { return dir + "\\" + name; }
    std::string PosixPath(const std::string& name) const { return dir + "/" + name; }
    off_t SizeOf(const std::string& name) const
    {
        struct stat st {};
        return stat(PosixPath(name).c_str(), &st) == 0 ? st.st_size : -1;
    }
    HANDLE Open(const std::string& name, DWORD access, DWORD share, DWORD creation) const
    {
        return CreateFileA(Path(name).c_str(), access, share, nullptr, creation,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    }
    std::string dir;
};

const DWORD RW = GENERIC_READ | GENERIC_WRITE;

// A FIFO would block open() until its other end opens; a device is no file. Both are refused
// before anything waits, with the error Windows gives for a folder. (The test's timeout
// catches an open that blocks.)
TEST_F(HostFiles, OnlyRegularFilesOpenAndNothingWaits)
{
    ASSERT_EQ(mkfifo(PosixPath("fifo").c_str(), 0644), 0);
    ASSERT_EQ(mkdir(PosixPath("folder").c_str(), 0755), 0);
    ASSERT_EQ(symlink(PosixPath("fifo").c_str(), PosixPath("link").c_str()), 0);
    struct Case {
        std::string path;
        DWORD access, creation;
    } cases[] = {
        {Path("fifo"), GENERIC_READ, OPEN_EXISTING},
        {Path("FIFO"), GENERIC_READ, OPEN_EXISTING},
        {Path("fifo"), GENERIC_WRITE, OPEN_EXISTING},
        {Path("fifo"), GENERIC_WRITE, CREATE_ALWAYS},
        {Path("fifo"), RW, OPEN_ALWAYS},
        {Path("link"), GENERIC_READ, OPEN_EXISTING},
        {Path("folder"), GENERIC_READ, OPEN_EXISTING},
        {"\\dev\\null", GENERIC_READ, OPEN_EXISTING},
        {"\\dev\\zero", GENERIC_READ, OPEN_EXISTING},
        {"\\dev\\tty", RW, OPEN_EXISTING},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path + " access " + std::to_string(c.access) + " creation " +
                     std::to_string(c.creation));
        SetLastError(0);
        HANDLE h =
            CreateFileA(c.path.c_str(), c.access, FILE_SHARE_READ, nullptr, c.creation, 0, nullptr);
        EXPECT_EQ(h, INVALID_HANDLE_VALUE);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
        if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
    }
    struct stat st {};
    ASSERT_EQ(stat(PosixPath("fifo").c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode)) << "left as it was";
}

TEST_F(HostFiles, ClosedHandleValuesAreNotHandedOutAgain)
{
    HANDLE h = Open("x", RW, 0, CREATE_ALWAYS);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    ASSERT_TRUE(CloseHandle(h));
    char c;
    DWORD done;
    EXPECT_FALSE(ReadFile(h, &c, 1, &done, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_FALSE(CloseHandle(h));
    HANDLE next = Open("y", RW, 0, CREATE_ALWAYS);
    EXPECT_NE(next, h);
    CloseHandle(next);
    EXPECT_FALSE(ReadFile(INVALID_HANDLE_VALUE, &c, 1, &done, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_FALSE(CloseHandle(INVALID_HANDLE_VALUE)) << "no process pseudo-handle here";
}

TEST_F(HostFiles, AnArmedFailureAndReset)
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

// A folder's names are read once and then follow what changes in it: saves as the screenshot
// makes them (a new name, then a rename over the picture) and files made or removed by other
// means read the folder no more, each still found in another case at once.
TEST_F(HostFiles, AFolderIsReadOnceWhileItsNamesChange)
{
    HANDLE first = Open("shot0.tmp", RW, 0, CREATE_NEW);
    ASSERT_NE(first, INVALID_HANDLE_VALUE);
    CloseHandle(first);
    const size_t reads = platform_kernel32::FolderReads();
    for (int i = 1; i <= 20; ++i) {
        SCOPED_TRACE(i);
        const std::string shot = "shot" + std::to_string(i) + ".tmp";
        HANDLE h = Open(shot, RW, 0, CREATE_NEW);
        ASSERT_NE(h, INVALID_HANDLE_VALUE);
        CloseHandle(h);
        EXPECT_TRUE(
            MoveFileExA(Path(shot).c_str(), Path("Screen.bmp").c_str(), MOVEFILE_REPLACE_EXISTING));
        std::ofstream(PosixPath("Other" + std::to_string(i)));
        if (i > 1) {
            EXPECT_EQ(unlink(PosixPath("Other" + std::to_string(i - 1)).c_str()), 0);
        }
        HANDLE other = Open("OTHER" + std::to_string(i), GENERIC_READ, 0, OPEN_EXISTING);
        EXPECT_NE(other, INVALID_HANDLE_VALUE);
        CloseHandle(other);
        EXPECT_EQ(Open("other" + std::to_string(i - 1), GENERIC_READ, 0, OPEN_EXISTING),
                  INVALID_HANDLE_VALUE);
        HANDLE screen = Open("SCREEN.BMP", GENERIC_READ, 0, OPEN_EXISTING);
        EXPECT_NE(screen, INVALID_HANDLE_VALUE);
        CloseHandle(screen);
    }
    EXPECT_EQ(platform_kernel32::FolderReads(), reads);
}

// A folder that cannot be watched is read at each lookup, and kept once it can be.
TEST_F(HostFiles, AFolderThatCannotBeWatchedIsReadEachTime)
{
    std::ofstream(PosixPath("Star.bmp")) << "12345";
    const size_t reads = platform_kernel32::FolderReads();
    const size_t readsAfter[] = {1, 2, 3, 3};  // unwatched twice, then watched and kept
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        if (i < 2) platform_testing::FailCall("inotify_add_watch", 0);
        HANDLE h = Open("STAR.BMP", GENERIC_READ, 0, OPEN_EXISTING);
        EXPECT_NE(h, INVALID_HANDLE_VALUE);
        EXPECT_EQ(GetFileSize(h, nullptr), 5u);
        CloseHandle(h);
        EXPECT_EQ(platform_kernel32::FolderReads(), reads + readsAfter[i]);
    }
}

// No debugger listens on Linux: the text goes to standard error as UTF-8.
TEST(DebugOutput, GoesToStandardError)
{
    ::testing::internal::CaptureStderr();
    OutputDebugStringA("frame 12: \xEE\xF8\xE8\xE1\xEA\xE0\n");  // "ошибка"
    OutputDebugStringA(nullptr);
    OutputDebugStringA("no newline");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "frame 12: ошибка\nno newline");
}

}  // namespace
