// The screenshot writer at 8, 16 and 32 bits: headers, sizes, bottom-up rows and their padding,
// refused rectangles; ReadBitmapSize; the file helpers and their sharing. On Linux every file
// written is also decoded by an outside reader (Python's PIL) and must show the surface's pixels.
#include "app/shell.h"
#include "display/display.h"
#include "game/screenshot_files.h"
#include "game/screenshot_reader.h"
#include "support/game_fixture.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

DWORD Field(const Bytes& file, size_t offset, int size)
{
    DWORD v = 0;
    for (int i = size - 1; i >= 0; --i) v = v << 8 | file.at(offset + i);
    return v;
}

struct Rect {
    int x, y, w, h;
};

std::ostream& operator<<(std::ostream& out, const Rect& r)
{
    return out << "(" << r.x << ", " << r.y << ", " << r.w << ", " << r.h << ")";
}

class ScreenshotTest : public GameTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        CopyDataFile("palette.bmp");
        ASSERT_TRUE(OpenDisplay(GetParam()));
        Paint(0);
    }

    int Bpp() const { return GetParam() / 8; }

    // Fills the work surface with bytes that are never 0 and differ from row to row and
    // from one `seed` to the next.
    static void Paint(int seed)
    {
        int pitch = 0, rows = 0;
        ASSERT_TRUE(GetSurfacePitch(&pitch, &rows, pWorkSurface));
        BYTE* p = static_cast<BYTE*>(LockSurface(pWorkSurface));
        ASSERT_NE(p, nullptr);
        const int rowBytes = 800 * ScreenBits / 8;
        for (int y = 0; y < 600; ++y)
            for (int i = 0; i < rowBytes; ++i)
                p[y * pitch + i] = static_cast<BYTE>(1 + (i * 7 + y * 13 + seed * 29) % 255);
        pWorkSurface->Unlock(nullptr);
    }

    // The bytes of row y of the work surface, columns x to x + w - 1.
    static Bytes SurfaceRow(int x, int y, int w)
    {
        int pitch = 0, rows = 0;
        EXPECT_TRUE(GetSurfacePitch(&pitch, &rows, pWorkSurface));
        const BYTE* p = static_cast<const BYTE*>(LockSurface(pWorkSurface));
        const int bpp = ScreenBits / 8;
        Bytes row;
        if (p) row.assign(p + y * pitch + x * bpp, p + y * pitch + (x + w) * bpp);
        pWorkSurface->Unlock(nullptr);
        return row;
    }

    // Checks every header field, the colour table and the rows of a screenshot of r.
    void ExpectScreenshotOf(const Rect& r, const Bytes& file) const
    {
        const DWORD rowLength = (static_cast<DWORD>(r.w * Bpp()) + 3) / 4 * 4;
        const DWORD image = rowLength * r.h;
        const DWORD offset = GetParam() == 8 ? 1078 : 54;
        ASSERT_EQ(file.size(), offset + image);
        EXPECT_EQ(file[0], 'B');
        EXPECT_EQ(file[1], 'M');
        EXPECT_EQ(Field(file, 2, 4), offset + image) << "bfSize";
        EXPECT_EQ(Field(file, 6, 2), 0u) << "bfReserved1";
        EXPECT_EQ(Field(file, 8, 2), 0u) << "bfReserved2";
        EXPECT_EQ(Field(file, 10, 4), offset) << "bfOffBits";
        EXPECT_EQ(Field(file, 14, 4), 40u) << "biSize";
        EXPECT_EQ(Field(file, 18, 4), static_cast<DWORD>(r.w)) << "biWidth";
        EXPECT_EQ(Field(file, 22, 4), static_cast<DWORD>(r.h)) << "biHeight, positive: bottom-up";
        EXPECT_EQ(Field(file, 26, 2), 1u) << "biPlanes";
        EXPECT_EQ(Field(file, 28, 2), static_cast<DWORD>(GetParam())) << "biBitCount";
        EXPECT_EQ(Field(file, 30, 4), 0u) << "biCompression BI_RGB";
        EXPECT_EQ(Field(file, 34, 4), image) << "biSizeImage";
        for (size_t o = 38; o < 54; o += 4) EXPECT_EQ(Field(file, o, 4), 0u) << "offset " << o;
        if (GetParam() == 8)
            for (int i = 0; i < 256; ++i) {
                const PALETTEENTRY& e = PaletteEntries[i];
                const Bytes quad{e.peBlue, e.peGreen, e.peRed, e.peFlags};
                ASSERT_EQ(Bytes(file.begin() + 54 + 4 * i, file.begin() + 58 + 4 * i), quad)
                    << "colour " << i;
            }
        for (int k = 0; k < r.h; ++k) {
            const int y = r.y + r.h - 1 - k;  // the bottom row comes first
            const auto start = file.begin() + offset + k * rowLength;
            ASSERT_EQ(Bytes(start, start + r.w * Bpp()), SurfaceRow(r.x, y, r.w))
                << "file row " << k << " is surface row " << y;
            for (DWORD pad = r.w * Bpp(); pad < rowLength; ++pad)
                ASSERT_EQ(start[pad], 0) << "padding of file row " << k;
        }
    }

    // What an outside reader sees in the file must be the surface's pixels in r.
    void ExpectReaderSees(const Rect& r, const std::string& name) const
    {
#ifdef _WIN32
        // This build runs under Wine, which cannot start the Linux reader; the Linux build's
        // run of this suite has the same writer's files read by it.
        (void)r;
        (void)name;
#else
        const screenshot_reader::Decoded d = screenshot_reader::DecodeWithPil(name);
        ASSERT_EQ(d.width, r.w);
        ASSERT_EQ(d.height, r.h);
        const size_t n = static_cast<size_t>(r.w) * r.h;
        if (GetParam() == 8) {
            ASSERT_EQ(d.mode, "P");
            ASSERT_EQ(d.palette.size(), 768u);
            for (int i = 0; i < 256; ++i) {
                const PALETTEENTRY& e = PaletteEntries[i];
                const auto at = d.palette.begin() + 3 * i;
                ASSERT_EQ(Bytes(at, at + 3), (Bytes{e.peRed, e.peGreen, e.peBlue}))
                    << "palette entry " << i;
            }
        } else {
            ASSERT_EQ(d.mode, "RGB");
        }
        const size_t channels = GetParam() == 8 ? 1 : 3;
        ASSERT_EQ(d.pixels.size(), n * channels);
        for (int j = 0; j < r.h; ++j) {
            const Bytes row = SurfaceRow(r.x, r.y + j, r.w);
            Bytes expected(r.w * channels);
            for (int i = 0; i < r.w; ++i) {
                const unsigned char* s = &row[i * Bpp()];
                unsigned char* e = &expected[i * channels];
                if (GetParam() == 8) {
                    e[0] = s[0];
                } else if (GetParam() == 16) {
                    screenshot_reader::Decode555(static_cast<DWORD>(s[0] | s[1] << 8), e);
                } else {
                    e[0] = s[2];  // XRGB in memory: blue, green, red, unused
                    e[1] = s[1];
                    e[2] = s[0];
                }
            }
            const auto start = d.pixels.begin() + j * r.w * channels;
            ASSERT_EQ(Bytes(start, start + r.w * channels), expected)
                << "row " << j << " as the reader shows it";
        }
#endif
    }

    void SaveAndCheck(const Rect& r, const std::string& name)
    {
        ASSERT_TRUE(SaveScreenshot(r.x, r.y, r.w, r.h, pWorkSurface, name.c_str()));
        ExpectScreenshotOf(r, GetFile(name));
        ExpectReaderSees(r, name);
        EXPECT_EQ(screenshot_files::TemporariesIn(), std::vector<std::string>{})
            << "no temporary file is left";
    }
};

TEST_P(ScreenshotTest, HeadersSizesAndBottomUpRows)
{
    const Rect cases[] = {
        {0, 0, 800, 600},                // the main loop's screenshot
        {10, 20, 4, 2},   {0, 0, 3, 5},  // rows of 3 pixels: padded at 8 and 16 bits
        {797, 597, 3, 3},                // the bottom right corner
        {0, 599, 800, 1}, {5, 0, 1, 600},
    };
    for (const Rect& r : cases) {
        SCOPED_TRACE(::testing::Message() << "rectangle " << r);
        SaveAndCheck(r, "shot.bmp");
    }
}

TEST_P(ScreenshotTest, TakesRows21Then20FromColumn10)
{
    ASSERT_TRUE(SaveScreenshot(10, 20, 4, 2, pWorkSurface, "small.bmp"));
    ExpectReaderSees({10, 20, 4, 2}, "small.bmp");
    const Bytes file = GetFile("small.bmp");
    const size_t offset = GetParam() == 8 ? 1078 : 54;
    const size_t rowLength = (4 * Bpp() + 3) / 4 * 4;
    ASSERT_EQ(file.size(), offset + 2 * rowLength);
    for (int k = 0; k < 2; ++k)
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(Field(file, offset + k * rowLength + i * Bpp(), Bpp()),
                      ReadPixel(10 + i, 21 - k))
                << "file row " << k << ", pixel " << i;
}

TEST_P(ScreenshotTest, ASecondCallReplacesTheFile)
{
    ASSERT_TRUE(SaveScreenshot(0, 0, 800, 600, pWorkSurface, "screen.bmp"));
    Paint(1);
    const Rect small{100, 200, 5, 3};
    SaveAndCheck(small, "screen.bmp");
}

TEST_P(ScreenshotTest, AFolderThatDoesNotExistGivesFalse)
{
    EXPECT_FALSE(SaveScreenshot(0, 0, 800, 600, pWorkSurface, "missing\\screen.bmp"));
    EXPECT_FALSE(std::filesystem::exists("missing"));
}

// The whole file is written before it takes the name: a name that cannot be replaced (a
// folder) gives false, and the file written meanwhile is removed.
TEST_P(ScreenshotTest, ANameThatCannotBeReplacedGivesFalseAndLeavesNothing)
{
    std::filesystem::create_directory("screen.bmp");
    PutFile("screen.bmp/inside", {'i'});
    EXPECT_FALSE(SaveScreenshot(0, 0, 800, 600, pWorkSurface, "screen.bmp"));
    EXPECT_TRUE(std::filesystem::is_directory("screen.bmp"));
    EXPECT_EQ(GetFile("screen.bmp/inside"), Bytes{'i'});
    EXPECT_EQ(screenshot_files::TemporariesIn(), std::vector<std::string>{});
}

// The temporary file is one no one else holds, made afresh beside the target: a user's files
// there are left alone, whatever their names.
TEST_P(ScreenshotTest, TheUsersFilesBesideTheTargetAreLeftAlone)
{
    const Bytes mine = {'m', 'i', 'n', 'e'};
    for (const char* name : {"screen.bmp.tmp", "screen.tmp", "screen.bmp.bak"}) PutFile(name, mine);
    ASSERT_TRUE(SaveScreenshot(0, 0, 800, 600, pWorkSurface, "screen.bmp"));
    ASSERT_TRUE(SaveScreenshot(0, 0, 800, 600, pWorkSurface, "screen.bmp"));
    for (const char* name : {"screen.bmp.tmp", "screen.tmp", "screen.bmp.bak"})
        EXPECT_EQ(GetFile(name), mine) << name;
    EXPECT_EQ(GetFile("screen.bmp").size(), (GetParam() == 8 ? 1078u : 54u) + 800u * 600 * Bpp());
}

// A killed save leaves its temporary file; the next save removes it. A temporary file that a
// save still writing holds open is left to it, and the next name is taken.
TEST_P(ScreenshotTest, LeftoversOfKilledSavesGoAndSavesStillWritingAreLeftAlone)
{
    const Bytes partial = {'B', 'M', 1, 2, 3};
    PutFile("screen.bmp.~shot0.tmp", partial);
    SaveAndCheck({0, 0, 800, 600}, "screen.bmp");

    HANDLE writing = CreateFileA("screen.bmp.~shot0.tmp", GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                 CREATE_NEW, 0, nullptr);
    ASSERT_NE(writing, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    ASSERT_TRUE(
        WriteFile(writing, partial.data(), static_cast<DWORD>(partial.size()), &written, nullptr));
    Paint(1);
    ASSERT_TRUE(SaveScreenshot(10, 20, 30, 40, pWorkSurface, "screen.bmp"));
    ExpectScreenshotOf({10, 20, 30, 40}, GetFile("screen.bmp"));
    EXPECT_EQ(GetFile("screen.bmp.~shot0.tmp"), partial) << "the file of a save still writing";
    EXPECT_EQ(screenshot_files::TemporariesIn(), std::vector<std::string>{"screen.bmp.~shot0.tmp"});
    CloseHandle(writing);
    SaveAndCheck({0, 0, 800, 600}, "screen.bmp");
}

// With every temporary name held by saves still writing, the save gives false and keeps the
// picture saved before.
TEST_P(ScreenshotTest, NoFreeTemporaryNameGivesFalse)
{
    ASSERT_TRUE(SaveScreenshot(0, 0, 800, 600, pWorkSurface, "screen.bmp"));
    const Bytes kept = GetFile("screen.bmp");
    std::vector<HANDLE> held;
    for (int k = 0; k < 8; ++k) {
        const std::string name = "screen.bmp.~shot" + std::to_string(k) + ".tmp";
        held.push_back(CreateFileA(name.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                   CREATE_NEW, 0, nullptr));
        ASSERT_NE(held.back(), INVALID_HANDLE_VALUE) << name;
    }
    Paint(2);
    EXPECT_FALSE(SaveScreenshot(0, 0, 800, 600, pWorkSurface, "screen.bmp"));
    EXPECT_EQ(GetFile("screen.bmp"), kept);
    for (HANDLE h : held) CloseHandle(h);
    EXPECT_TRUE(SaveScreenshot(0, 0, 800, 600, pWorkSurface, "screen.bmp"))
        << "their files are leftovers now";
    EXPECT_EQ(screenshot_files::TemporariesIn(), std::vector<std::string>{});
}

TEST_P(ScreenshotTest, RectanglesNotWithinTheSurfaceAreRefusedAndTheFileKept)
{
    const Rect cases[] = {
        {-1, 0, 4, 4},      {0, -1, 4, 4},      {797, 0, 4, 1},       {0, 598, 1, 3},
        {0, 0, 801, 1},     {0, 0, 1, 601},     {0, 0, 0, 1},         {0, 0, 1, 0},
        {0, 0, -1, 1},      {10, 10, 5, -2},    {800, 0, 1, 1},       {0, 600, 1, 1},
        {1, 0, INT_MAX, 1}, {0, 1, 1, INT_MAX}, {INT_MIN, 0, 10, 10}, {INT_MAX, INT_MAX, 1, 1},
    };
    const Bytes kept{'k', 'e', 'p', 't'};
    PutFile("kept.bmp", kept);
    for (const Rect& r : cases) {
        SCOPED_TRACE(::testing::Message() << "rectangle " << r);
        EXPECT_FALSE(SaveScreenshot(r.x, r.y, r.w, r.h, pWorkSurface, "kept.bmp"));
        EXPECT_EQ(GetFile("kept.bmp"), kept);
        EXPECT_FALSE(SaveScreenshot(r.x, r.y, r.w, r.h, pWorkSurface, "new.bmp"));
        EXPECT_FALSE(std::filesystem::exists("new.bmp"));
    }
}

TEST_P(ScreenshotTest, ReadBitmapSizeGivesBackTheRectanglesSize)
{
    for (const Rect& r : {Rect{0, 0, 800, 600}, Rect{10, 20, 4, 2}, Rect{799, 0, 1, 600}}) {
        SCOPED_TRACE(::testing::Message() << "rectangle " << r);
        ASSERT_TRUE(SaveScreenshot(r.x, r.y, r.w, r.h, pWorkSurface, "size.bmp"));
        ExpectReaderSees(r, "size.bmp");
        int w = -1, h = -1;
        EXPECT_TRUE(ReadBitmapSize(&w, &h, "size.bmp"));
        EXPECT_EQ(w, r.w);
        EXPECT_EQ(h, r.h);
    }
}

INSTANTIATE_TEST_SUITE_P(Depths, ScreenshotTest, ::testing::Values(8, 16, 32),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::to_string(info.param) + "bits";
                         });

// ReadBitmapSize and the file helpers need no display.
class BitmapFileTest : public GameTest {};

TEST_F(BitmapFileTest, ReadBitmapSizeOfAMissingFileLeavesTheOutputsAlone)
{
    int w = 1234, h = 5678;
    EXPECT_FALSE(ReadBitmapSize(&w, &h, "absent.bmp"));
    EXPECT_FALSE(ReadBitmapSize(&w, &h, "absent\\absent.bmp"));
    EXPECT_EQ(w, 1234);
    EXPECT_EQ(h, 5678);
}

TEST_F(BitmapFileTest, ReadBitmapSizeTakesTheFieldsAsTheyAre)
{
    // Nothing is checked: no "BM", any biSize, a negative (top-down) height.
    Bytes file(40, 0xEE);
    const int width = 0x01020304, height = -5;
    std::memcpy(&file[18], &width, 4);
    std::memcpy(&file[22], &height, 4);
    PutFile("odd.bmp", file);
    int w = 0, h = 0;
    EXPECT_TRUE(ReadBitmapSize(&w, &h, "odd.bmp"));
    EXPECT_EQ(w, width);
    EXPECT_EQ(h, height);
}

TEST_F(BitmapFileTest, ReadBitmapSizeOfAShortFileGivesTheBytesPresentAndZeros)
{
    // File bytes are 0x11, 0x12, ...: the width field starts at 18, the height at 22.
    const struct {
        size_t length;
        int width, height;
    } cases[] = {
        {0, 0, 0},
        {10, 0, 0},
        {18, 0, 0},
        {20, 0x2423, 0},
        {22, 0x26252423, 0},
        {25, 0x26252423, 0x292827},
        {26, 0x26252423, 0x2A292827},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.length << " bytes");
        Bytes file(c.length);
        for (size_t i = 0; i < c.length; ++i) file[i] = static_cast<unsigned char>(0x11 + i);
        PutFile("short.bmp", file);
        int w = -1, h = -1;
        EXPECT_TRUE(ReadBitmapSize(&w, &h, "short.bmp"));
        EXPECT_EQ(w, c.width);
        EXPECT_EQ(h, c.height);
    }
}

TEST_F(BitmapFileTest, HelpersWriteSeekReadAndMeasure)
{
    PutFile("data.bin", Bytes(100, 'x'));
    HANDLE out = CreateForWrite("data.bin");
    ASSERT_NE(out, INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetFileLength(out), 0u) << "an existing file is emptied";
    EXPECT_EQ(WriteBytes(out, "0123456789", 10), 10u);
    unsigned char buffer[16] = {};
    EXPECT_EQ(ReadBytes(out, buffer, 4), 0u) << "a write-only handle reads nothing";
    EXPECT_NE(CloseFile(out), 0);

    HANDLE in = OpenForRead("data.bin");
    ASSERT_NE(in, INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetFileLength(in), 10u);
    EXPECT_EQ(SeekFile(in, 6), 6u);
    EXPECT_EQ(ReadBytes(in, buffer, sizeof(buffer)), 4u);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), 4), "6789");
    EXPECT_EQ(ReadBytes(in, buffer, sizeof(buffer)), 0u) << "at the end";
    EXPECT_EQ(WriteBytes(in, "ab", 2), 0u) << "a read-only handle writes nothing";
    EXPECT_NE(CloseFile(in), 0);
    EXPECT_EQ(GetFile("data.bin"), (Bytes{'0', '1', '2', '3', '4', '5', '6', '7', '8', '9'}));
}

TEST_F(BitmapFileTest, OpenForReadClearsTheLastErrorAndReportsFailures)
{
    PutFile("here.bin", Bytes{1, 2, 3});
    SetLastError(ERROR_ACCESS_DENIED);
    HANDLE in = OpenForRead("here.bin");
    ASSERT_NE(in, INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetFileError(), 0u);
    CloseFile(in);

    EXPECT_EQ(OpenForRead("gone.bin"), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetFileError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(OpenForRead("gone\\gone.bin"), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetFileError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
    EXPECT_EQ(CreateForWrite("gone\\gone.bin"), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetFileError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
}

TEST_F(BitmapFileTest, AFileBeingWrittenCanBeReadMeanwhile)
{
    HANDLE out = CreateForWrite("open.bin");
    ASSERT_NE(out, INVALID_HANDLE_VALUE);
    EXPECT_EQ(WriteBytes(out, "abc", 3), 3u);

    // A reader that lets the writer go on opens it and sees what is written so far.
    HANDLE reader = CreateFileA("open.bin", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(reader, INVALID_HANDLE_VALUE) << "error " << GetLastError();
    char buffer[8] = {};
    EXPECT_EQ(ReadBytes(reader, buffer, sizeof(buffer)), 3u);
    EXPECT_EQ(std::string(buffer, 3), "abc");
    // So does a second writer.
    HANDLE writer = CreateFileA("open.bin", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                nullptr, OPEN_EXISTING, 0, nullptr);
    EXPECT_NE(writer, INVALID_HANDLE_VALUE) << "error " << GetLastError();
    if (writer != INVALID_HANDLE_VALUE) CloseFile(writer);
    // OpenForRead shares reading only, which the open writer rules out.
    EXPECT_EQ(OpenForRead("open.bin"), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetFileError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    CloseFile(reader);
    CloseFile(out);
}

TEST_F(BitmapFileTest, AFileBeingReadCanBeReadButNotWrittenMeanwhile)
{
    PutFile("read.bin", Bytes{'r', 'e', 'a', 'd'});
    HANDLE first = OpenForRead("read.bin");
    ASSERT_NE(first, INVALID_HANDLE_VALUE);
    HANDLE second = OpenForRead("read.bin");
    EXPECT_NE(second, INVALID_HANDLE_VALUE) << "error " << GetFileError();
    if (second != INVALID_HANDLE_VALUE) CloseFile(second);
    EXPECT_EQ(CreateForWrite("read.bin"), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetFileError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    CloseFile(first);
    EXPECT_EQ(GetFile("read.bin"), (Bytes{'r', 'e', 'a', 'd'}))
        << "the refused create emptied nothing";
}

}  // namespace
