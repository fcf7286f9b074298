// The tracker of what changed between presents: every changed pixel is found, in areas that
// do not overlap and stay near the change; anything that alters how the bytes look (size,
// layout, palette) makes the next frame whole.
#include "present/damage.h"

#include "testing.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

using platform_present::damage::Box;
using platform_present::damage::Frame;
using platform_present::damage::Tracker;

// Owns the bytes, padding and palette that a test edits between calls to the tracker. Each row
// ends in 12 bytes of padding, so pitch and row length differ: 37 pixels of 2 bytes take 74 bytes
// in a pitch of 86.
struct Image {
    Image(int width, int height, int bytes)
        : width(width), height(height), bytes(bytes), pitch(width * bytes + 12)
    {
        // Padding and pixels alike start as 0x11, so in a paletted view each pixel shows colour
        // 0x11. The palette test relies on this.
        pixels.assign(static_cast<size_t>(pitch) * height, 0x11);
        for (int i = 0; i < 256; ++i) palette[i] = static_cast<uint32_t>(i * 0x010101);
    }
    // The frame points into this image and copies nothing: the image must outlive it, and later
    // edits of pixels or palette show through it. The 7 stands for some layout; it need only
    // differ from the 8 set in the first test.
    Frame View(bool paletted = false) const
    {
        return Frame{pixels.data(), width, height, pitch, bytes, 7u, paletted ? palette : nullptr};
    }
    // `b` picks a byte within the pixel. In a 37-pixel image of 2 bytes, At(36, 4, 1) is byte 4 *
    // 86 + 72 + 1 = 417, the last before the final row's padding.
    uint8_t& At(int x, int y, int b = 0)
    {
        return pixels[static_cast<size_t>(y) * pitch + x * bytes + b];
    }
    int width, height, bytes, pitch;
    std::vector<uint8_t> pixels;
    uint32_t palette[256];
};

// Runs each check at each level of vector instructions the processor has, plain included.
class Damage : public ::testing::TestWithParam<platform_common::cpu::Level> {
protected:
    // A fatal failure in SetUp skips the test body, so no check runs at a level other than the one
    // its name gives.
    void SetUp() override { ASSERT_EQ(platform_testing::SetCpuLevel(GetParam()), GetParam()); }
    void TearDown() override { platform_testing::Reset(); }
};

bool Inside(const Box& b, int x, int y)
{
    return x >= b.x && x < b.x + b.w && y >= b.y && y < b.y + b.h;
}

// Right and bottom edges are exclusive, so tiles that merely touch do not overlap: with spans 0 to
// 32 and 32 to 64, 32 < 32 is false.
bool Overlap(const Box& a, const Box& b)
{
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// Find returns false when the frame must be taken whole, and true when it could compare, with the
// differences in `changed`. A true result with an empty list therefore means nothing changed.
TEST_P(Damage, TheFirstFrameAndAnyOfAnotherShapeAreWhole)
{
    Tracker tracker;
    Image image(100, 50, 2);
    std::vector<Box> changed;
    EXPECT_FALSE(tracker.Find(image.View(), &changed)) << "nothing to compare with yet";
    EXPECT_TRUE(tracker.Find(image.View(), &changed));
    EXPECT_TRUE(changed.empty()) << "the same bytes again";

    struct Case {
        const char* what;
        Frame frame;
    };
    // These hold the same 0x11 bytes as `image`, so the shape is what must make the tracker give
    // up comparing.
    Image wider(101, 50, 2), taller(100, 51, 2), deeper(100, 50, 4);
    // Shares the pixels, size and pitch of `image`; the layout value alone differs.
    Frame otherLayout = image.View();
    otherLayout.layout = 8;
    const Case cases[] = {{"another width", wider.View()},
                          {"another height", taller.View()},
                          {"another depth", deeper.View()},
                          {"another pixel layout", otherLayout}};
    for (const Case& c : cases) {
        ASSERT_TRUE(tracker.Find(image.View(), &changed)) << c.what;
        EXPECT_FALSE(tracker.Find(c.frame, &changed)) << c.what;
        EXPECT_TRUE(tracker.Find(c.frame, &changed)) << c.what << ", kept after";
        EXPECT_TRUE(changed.empty()) << c.what;
        // Going back is a change of shape too. It also leaves `image` as the kept frame, which the
        // ASSERT_TRUE at the start of the next round needs.
        EXPECT_FALSE(tracker.Find(image.View(), &changed)) << c.what << ", and back";
    }
    tracker.Forget();
    EXPECT_FALSE(tracker.Find(image.View(), &changed)) << "after Forget";
}

TEST_P(Damage, APaletteChangeMakesTheFrameWhole)
{
    Tracker tracker;
    Image image(64, 16, 1);
    std::vector<Box> changed;
    tracker.Find(image.View(true), &changed);
    ASSERT_TRUE(tracker.Find(image.View(true), &changed));
    // No pixel byte changes here, so a compare of the bytes alone would report an unchanged frame.
    image.palette[0x11] = 0xFF0000;  // the colour every pixel shows
    EXPECT_FALSE(tracker.Find(image.View(true), &changed));
    EXPECT_TRUE(tracker.Find(image.View(true), &changed));
    EXPECT_FALSE(tracker.Find(image.View(false), &changed)) << "a palette no longer given";
}

// The tile holding pixel x, y of an image of the given width, height and depth.
Box TileOf(int x, int y, int width, int height, int bytes)
{
    // A tile is a fixed number of bytes wide, so it spans fewer pixels the deeper the image: a
    // quarter as many at 4 bytes as at 1.
    const int across = platform_present::damage::kTileBytes / bytes,
              down = platform_present::damage::kTileRows;
    // Integer division rounds down to the tile's corner: with tiles 16 pixels across, say, x = 17
    // gives left = 16. The width and height are then cut where the image ends.
    const int left = x / across * across, top = y / down * down;
    return Box{left, top, std::min(across, width - left), std::min(down, height - top)};
}

TEST_P(Damage, OneChangedPixelGivesOneTileAroundIt)
{
    struct Case {
        // The pixels include the first and last corners, where a tile starts at 0 or may be cut by
        // the image's edge, and each depth appears at least once.
        int bytes, x, y;
    } cases[] = {{2, 0, 0}, {2, 799, 599}, {2, 40, 13}, {1, 100, 3}, {4, 17, 9}, {4, 799, 0}};
    for (const Case& c : cases) {
        Image image(800, 600, c.bytes);
        Tracker tracker;
        std::vector<Box> changed;
        tracker.Find(image.View(), &changed);
        // Flips the top bit of the pixel's last byte (0x11 becomes 0x91), so a compare that misses
        // part of a pixel would fail.
        image.At(c.x, c.y, c.bytes - 1) ^= 0x80;
        ASSERT_TRUE(tracker.Find(image.View(), &changed));
        ASSERT_EQ(changed.size(), 1u) << c.bytes << " bytes at " << c.x << "," << c.y;
        const Box tile = TileOf(c.x, c.y, 800, 600, c.bytes);
        EXPECT_EQ(changed[0], tile)
            << c.bytes << " bytes at " << c.x << "," << c.y << ": " << changed[0].x << ","
            << changed[0].y << " " << changed[0].w << "x" << changed[0].h;
        EXPECT_TRUE(tracker.Find(image.View(), &changed));
        EXPECT_TRUE(changed.empty()) << "the change is kept";
    }
}

TEST_P(Damage, AnOddWidthsLastBytesAreCompared)
{
    // 37 pixels of 2 bytes: the row's last bytes are no whole tile.
    static_assert(74 % platform_present::damage::kTileBytes != 0,
                  "a width that leaves part of a tile");
    Image image(37, 5, 2);
    Tracker tracker;
    std::vector<Box> changed;
    tracker.Find(image.View(), &changed);
    image.At(36, 4, 1) ^= 1;
    ASSERT_TRUE(tracker.Find(image.View(), &changed));
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_EQ(changed[0], TileOf(36, 4, 37, 5, 2));
    // This is byte 85 of row 0, whose pixels end at byte 73. A compare over the full pitch would
    // report it.
    image.pixels[static_cast<size_t>(image.pitch) - 1] ^=
        1;  // padding beyond the row: not part of the image
    EXPECT_TRUE(tracker.Find(image.View(), &changed));
    EXPECT_TRUE(changed.empty());
}

TEST_P(Damage, ATallChangeIsOneAreaAndSeparateChangesAreSeparate)
{
    Image image(800, 600, 2);
    Tracker tracker;
    std::vector<Box> changed;
    tracker.Find(image.View(), &changed);
    for (int y = 100; y < 140; ++y) image.At(5, y) ^= 1;  // a line down across several bands
    image.At(500, 300) ^= 1;
    ASSERT_TRUE(tracker.Find(image.View(), &changed));
    ASSERT_EQ(changed.size(), 2u);
    Box line = TileOf(5, 100, 800, 600, 2);
    const Box end = TileOf(5, 139, 800, 600, 2);
    // The expected area runs from the top of the tile holding row 100 to the bottom of the one
    // holding row 139. With tiles of 8 rows, say, that is 96 to 144, a height of 48.
    line.h = end.y + end.h - line.y;
    const Box dot = TileOf(500, 300, 800, 600, 2);
    // The order of the areas is not part of what is checked, so either one may come first.
    EXPECT_TRUE((changed[0] == line && changed[1] == dot) ||
                (changed[1] == line && changed[0] == dot))
        << changed[0].x << "," << changed[0].y << " " << changed[0].w << "x" << changed[0].h;
}

TEST_P(Damage, EveryChangedPixelLiesInExactlyOneArea)
{
    // The seed is fixed, so a failing round comes out the same when run again.
    std::mt19937 random(5);
    for (int bytes : {1, 2, 4})
        for (int round = 0; round < 20; ++round) {
            // Size shrinks each round, down to 743 x 581, so rows and columns end at varying
            // places within a tile.
            Image image(800 - 3 * round, 600 - round, bytes);
            Tracker tracker;
            std::vector<Box> changed;
            tracker.Find(image.View(), &changed);
            // Find brings the tracker's own copy up to date, so the test keeps the old bytes
            // itself to work out which pixels differ.
            const std::vector<uint8_t> before = image.pixels;
            const int count = 1 + static_cast<int>(random() % 300);
            for (int i = 0; i < count; ++i) {
                // Sprite-sized blocks and single pixels.
                const int x = static_cast<int>(random() % image.width),
                          y = static_cast<int>(random() % image.height);
                const int w = random() % 2 ? 1 : 16, h = random() % 2 ? 1 : 16;
                for (int yy = y; yy < std::min(image.height, y + h); ++yy)
                    for (int xx = x; xx < std::min(image.width, x + w); ++xx)
                        image.At(xx, yy, static_cast<int>(random() % bytes)) ^=
                            static_cast<uint8_t>(1 + random() % 255);
            }
            ASSERT_TRUE(tracker.Find(image.View(), &changed));
            for (size_t i = 0; i < changed.size(); ++i) {
                const Box& a = changed[i];
                ASSERT_TRUE(a.w > 0 && a.h > 0 && a.x >= 0 && a.y >= 0 &&
                            a.x + a.w <= image.width && a.y + a.h <= image.height);
                for (size_t j = i + 1; j < changed.size(); ++j)
                    ASSERT_FALSE(Overlap(a, changed[j]));
            }
            int differing = 0;
            for (int y = 0; y < image.height; ++y)
                for (int x = 0; x < image.width; ++x) {
                    const size_t at = static_cast<size_t>(y) * image.pitch + x * bytes;
                    if (std::memcmp(&before[at], &image.pixels[at], bytes) == 0) continue;
                    ++differing;
                    int in = 0;
                    // Each area holding the pixel adds 1: a sum of 0 is a missed change, 2 or more
                    // an overlap.
                    for (const Box& a : changed) in += Inside(a, x, y);
                    ASSERT_EQ(in, 1)
                        << bytes << " bytes, round " << round << ": pixel " << x << "," << y;
                }
            // Had the writes cancelled out, the loop above would have checked nothing.
            ASSERT_GT(differing, 0);
            ASSERT_TRUE(tracker.Find(image.View(), &changed));
            ASSERT_TRUE(changed.empty());
        }
}

// Frames whose changes the caller gave are not compared, so the kept copy is left behind: a
// Find after them must not compare with it. Here the pixel changes in the given frame and
// changes back, which a compare with the copy from before would call unchanged.
TEST_P(Damage, AFindAfterGivenChangesIsWhole)
{
    Tracker tracker;
    Image image(96, 40, 2);
    std::vector<Box> changed;
    tracker.Find(image.View(), &changed);
    ASSERT_TRUE(tracker.Find(image.View(), &changed));
    image.At(50, 20) ^= 0xFF;
    // Accept returns true when the frame's shape and palette match the last ones, so the caller's
    // own list of changes can be used.
    EXPECT_TRUE(tracker.Accept(image.View())) << "given changes of a frame of the same shape";
    image.At(50, 20) ^= 0xFF;
    // The pixel is 0x11 again, as in the copy from before Accept. True with an empty list would
    // leave the accepted frame's 0xEE on show, so the frame must be whole.
    EXPECT_FALSE(tracker.Find(image.View(), &changed));
    EXPECT_TRUE(tracker.Find(image.View(), &changed));
    EXPECT_TRUE(changed.empty());

    Image paletted(64, 16, 1);
    tracker.Find(paletted.View(true), &changed);
    EXPECT_TRUE(tracker.Accept(paletted.View(true)));
    paletted.palette[0x11] = 0x00FF00;
    EXPECT_FALSE(tracker.Accept(paletted.View(true))) << "a palette change";
    // The last frame was the 64 x 16 paletted one; this is 96 x 40 with 2 bytes a pixel and no
    // palette.
    EXPECT_FALSE(tracker.Accept(image.View())) << "another shape";
}

// A frame whose first quarter changed everywhere is taken whole without comparing the rest;
// the copy still takes every byte of it.
TEST_P(Damage, AFrameChangedAllOverIsWholeAndKeptWhole)
{
    for (int bytes : {1, 2, 4}) {
        Tracker tracker;
        Image image(203, 97, bytes);
        std::vector<Box> changed;
        tracker.Find(image.View(), &changed);
        // For 97 rows this is 24 + 8 = 32, so the change runs past the first quarter and covers
        // any row of tiles that straddles its end.
        for (int y = 0; y < image.height / 4 + 8; ++y)
            for (int x = 0; x < image.width; ++x) image.At(x, y) ^= 0x5A;
        // Row 96 lies far below the changed rows. If the copy stopped where comparing stopped, the
        // next Find would report this pixel.
        image.At(image.width - 1, image.height - 1, bytes - 1) ^= 0x01;
        ASSERT_TRUE(tracker.Find(image.View(), &changed)) << bytes;
        ASSERT_EQ(changed.size(), 1u) << bytes;
        // Here the whole frame comes as one box with a true result, unlike the false given when
        // there is nothing to compare with.
        EXPECT_EQ(changed[0], (Box{0, 0, image.width, image.height})) << bytes;
        EXPECT_TRUE(tracker.Find(image.View(), &changed)) << bytes;
        EXPECT_TRUE(changed.empty()) << bytes << ": the last pixel was kept";
        // A change of the top quarter alone stays partial.
        for (int y = 0; y < image.height / 8; ++y) image.At(0, y) ^= 0x5A;
        ASSERT_TRUE(tracker.Find(image.View(), &changed)) << bytes;
        // Rows 0 to 11 changed, and an area may reach on to the end of its tile, so the limit is
        // 12 + 8 = 20.
        for (const Box& b : changed) EXPECT_LE(b.y + b.h, image.height / 8 + 8) << bytes;
    }
}

// Each test runs once per level listed, and the level's name becomes the last part of the test's
// name, so a failure shows which instructions were in use. The test library needs these names to
// be unique.
INSTANTIATE_TEST_SUITE_P(Tracker, Damage, ::testing::ValuesIn(platform_testing::CpuLevels()),
                         [](const auto& info) {
                             return std::string(platform_common::cpu::Name(info.param));
                         });

}  // namespace
