// The screenshot writer under faults: a surface that cannot be locked, a failed write or a failed
// replace leaves the picture saved before as it was; rows are taken by the surface's pitch when
// it exceeds the row's bytes (the file as written and as an outside reader decodes it).
#include "app/shell.h"
#include "display/display.h"
#include "game/screenshot_files.h"
#include "game/screenshot_reader.h"
#include "hooked/hooked_fixture.h"

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/resource.h>
#include <unistd.h>

namespace {

class ScreenshotFaultTest : public HookedTest {
protected:
    bool OpenWithPalette(int bits)
    {
        CopyDataFile("palette.bmp");
        return OpenDisplay(bits);
    }
};

// A picture saved before; every failure below must leave it as it is.
class KeptPictureTest : public ScreenshotFaultTest {
protected:
    void SaveFirst(int bits)
    {
        ASSERT_TRUE(OpenWithPalette(bits));
        ASSERT_TRUE(ClearSurface(pWorkSurface));
        ASSERT_TRUE(SaveScreenshot(0, 0, 800, 600, pWorkSurface, "screen.bmp"));
        kept_ = GetFile("screen.bmp");
        FillRect(0, 0, 800, 600, MakeColor(255, 255, 255));
    }
    void ExpectKept()
    {
        EXPECT_EQ(GetFile("screen.bmp"), kept_) << "the picture saved before is as it was";
        EXPECT_EQ(screenshot_files::TemporariesIn(), std::vector<std::string>{})
            << "the temporary file is removed";
    }
    std::vector<unsigned char> kept_;
};

TEST_F(KeptPictureTest, ASurfaceThatCannotBeLocked)
{
    const struct {
        int bits;
        int skip;  // 0: the pitch query's lock fails, 1: the lock for the rows
    } cases[] = {{16, 0}, {16, 1}, {8, 0}, {32, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.bits << " bits, lock " << c.skip + 1 << " fails");
        SaveFirst(c.bits);
        platform_testing::FailCall("IDirectDrawSurface7::Lock", DDERR_SURFACEBUSY, c.skip);
        EXPECT_FALSE(SaveScreenshot(0, 0, 800, 600, pWorkSurface, "screen.bmp"));
        ExpectKept();
        EXPECT_TRUE(SaveScreenshot(0, 0, 800, 600, pWorkSurface, "screen.bmp"))
            << "the surface is not left locked";
        EXPECT_NE(GetFile("screen.bmp"), kept_);
        CloseGameWindow();
    }
}

TEST_F(KeptPictureTest, AFailedReplace)
{
    SaveFirst(16);
    platform_testing::FailCall("MoveFileExA", ERROR_ACCESS_DENIED);
    EXPECT_FALSE(SaveScreenshot(0, 0, 800, 600, pWorkSurface, "screen.bmp"));
    ExpectKept();
}

TEST_F(KeptPictureTest, NoFileIsLeftWhereThereWasNone)
{
    ASSERT_TRUE(OpenWithPalette(16));
    platform_testing::FailCall("MoveFileExA", ERROR_ACCESS_DENIED);
    EXPECT_FALSE(SaveScreenshot(0, 0, 800, 600, pWorkSurface, "screen.bmp"));
    EXPECT_FALSE(std::filesystem::exists("screen.bmp"));
    EXPECT_EQ(screenshot_files::TemporariesIn(), std::vector<std::string>{});
}

// Writes that fail part of the way, as on a full disk: the process may not make a file longer
// than the limit, so the write that would pass it comes up short.
TEST_F(KeptPictureTest, AWriteThatFails)
{
    const struct {
        int bits;
        rlim_t limit;
        const char* where;
    } cases[] = {{16, 20, "in the headers"},
                 {8, 600, "in the colour table"},
                 {16, 100000, "in the rows"},
                 {32, 54 + 800 * 600 * 4 - 1, "at the last byte"}};
    signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.bits << " bits, " << c.where);
        SaveFirst(c.bits);
        rlimit limited = old;
        limited.rlim_cur = c.limit;
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
        const bool saved = SaveScreenshot(0, 0, 800, 600, pWorkSurface, "screen.bmp");
        setrlimit(RLIMIT_FSIZE, &old);
        EXPECT_FALSE(saved);
        ExpectKept();
        CloseGameWindow();
    }
}

// A real full disk: TEST_SMALL_DISK names a folder on a small file system of its own
// (small_disk.sh mounts one for the test command); without it the test is skipped.
TEST_F(KeptPictureTest, AFullDisk)
{
    const char* folder = std::getenv("TEST_SMALL_DISK");
    if (!folder) GTEST_SKIP() << "no small file system to fill (TEST_SMALL_DISK is not set)";
    const std::string shot = std::string(folder) + "/screen.bmp",
                      filler = std::string(folder) + "/filler";
    ASSERT_TRUE(OpenWithPalette(16));
    ASSERT_TRUE(ClearSurface(pWorkSurface));
    ASSERT_TRUE(SaveScreenshot(0, 0, 800, 600, pWorkSurface, shot.c_str()));
    const auto kept = GetFile(shot);
    ASSERT_EQ(kept.size(), 54u + 800 * 600 * 2);

    // Fill the file system to its last byte.
    const int fd = open(filler.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(fd, 0);
    static const char block[65536] = {};
    for (size_t size = sizeof(block); size > 0; size /= 2)
        while (write(fd, block, size) == static_cast<ssize_t>(size)) {}
    close(fd);

    FillRect(0, 0, 800, 600, MakeColor(255, 255, 255));
    EXPECT_FALSE(SaveScreenshot(0, 0, 800, 600, pWorkSurface, shot.c_str())) << "the disk is full";
    EXPECT_EQ(GetFile(shot), kept) << "the picture saved before is as it was";
    EXPECT_EQ(screenshot_files::TemporariesIn(folder), std::vector<std::string>{})
        << "the temporary file is removed";

    std::filesystem::remove(filler);
    EXPECT_TRUE(SaveScreenshot(0, 0, 800, 600, pWorkSurface, shot.c_str())) << "room again";
    EXPECT_NE(GetFile(shot), kept);
}

TEST_F(ScreenshotFaultTest, RowsAreTakenByThePitch)
{
    platform_testing::SetRowPadding(12);
    ASSERT_TRUE(OpenWithPalette(16));
    int pitch = 0, rows = 0;
    ASSERT_TRUE(GetSurfacePitch(&pitch, &rows, pWorkSurface));
    ASSERT_GT(pitch, 800 * 2) << "the hook pads the rows";
    BYTE* p = static_cast<BYTE*>(LockSurface(pWorkSurface));
    ASSERT_NE(p, nullptr);
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x) {
            const WORD v = static_cast<WORD>(y * 800 + x);
            std::memcpy(p + y * pitch + 2 * x, &v, 2);
        }
    pWorkSurface->Unlock(nullptr);

    ASSERT_TRUE(SaveScreenshot(3, 5, 7, 4, pWorkSurface, "pitch.bmp"));
    const auto file = GetFile("pitch.bmp");
    ASSERT_EQ(file.size(), 54u + 16 * 4);
    for (int k = 0; k < 4; ++k)
        for (int i = 0; i < 7; ++i) {
            const size_t at = 54 + 16 * k + 2 * i;
            EXPECT_EQ(file[at] | file[at + 1] << 8, (8 - k) * 800 + 3 + i)
                << "file row " << k << ", pixel " << i;
        }
    const screenshot_reader::Decoded d = screenshot_reader::DecodeWithPil("pitch.bmp");
    ASSERT_EQ(d.pixels.size(), 7u * 4 * 3);
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 7; ++i) {
            unsigned char rgb[3];
            screenshot_reader::Decode555(static_cast<DWORD>((5 + j) * 800 + 3 + i), rgb);
            const auto at = d.pixels.begin() + 3 * (7 * j + i);
            EXPECT_EQ(screenshot_reader::Bytes(at, at + 3), screenshot_reader::Bytes(rgb, rgb + 3))
                << "row " << j << ", pixel " << i << " as the reader shows it";
        }
}

}  // namespace
