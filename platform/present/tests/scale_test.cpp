// The present's scaler: the box of each scaling mode, what each mode does to pixels, and the
// fast routine against the plain reference for every mode, depth and screen layout.
#include "present/scale.h"

#include "testing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

using platform_present::scale::Box;
using platform_present::scale::Scale;

const Scale kModes[] = {Scale::Sharp, Scale::Integer, Scale::Nearest, Scale::Smooth,
                        Scale::Stretch};

TEST(ScaleBox, EachModePlacesTheImageCentred)
{
    struct Case {
        Scale mode;
        int areaWidth, areaHeight;
        Box expected;
    } cases[] = {
        {Scale::Sharp, 1024, 768, {0, 0, 1024, 768}},
        {Scale::Sharp, 1280, 1024, {0, 32, 1280, 960}},
        {Scale::Sharp, 1920, 1080, {240, 0, 1440, 1080}},
        {Scale::Nearest, 1280, 1024, {0, 32, 1280, 960}},
        {Scale::Smooth, 1920, 1080, {240, 0, 1440, 1080}},
        {Scale::Integer, 1024, 768, {112, 84, 800, 600}},
        {Scale::Integer, 1920, 1080, {560, 240, 800, 600}},
        {Scale::Integer, 3840, 2160, {720, 180, 2400, 1800}},
        {Scale::Integer, 640, 480, {0, 0, 640, 480}},  // not even 1x fits: the letterbox
        {Scale::Stretch, 1920, 1080, {0, 0, 1920, 1080}},
        {Scale::Stretch, 800, 600, {0, 0, 800, 600}},
    };
    for (const Case& c : cases) {
        Box box = platform_present::scale::FitBox(c.mode, 800, 600, c.areaWidth, c.areaHeight);
        EXPECT_EQ(box, c.expected)
            << platform_common::settings::Name(c.mode) << " in " << c.areaWidth << "x"
            << c.areaHeight << ": got " << box.x << "," << box.y << " " << box.w << "x" << box.h;
    }
}

// A row of alternating black and white source pixels, scaled along one axis: the output's
// runs of pure (unblended) colour and the blended pixels between them.
struct Runs {
    std::vector<int> pure;  // lengths of runs of unblended output pixels
    int blended = 0;        // output pixels that mix two source pixels
    int maxBlendedRun = 0;
};

Runs Stripes(Scale mode, int in, int out)
{
    Runs runs;
    int run = 0, last = -1, blendedRun = 0;
    for (int d = 0; d < out; ++d) {
        platform_present::scale::Tap t = platform_present::scale::AxisTap(mode, in, out, d);
        EXPECT_GE(t.index, 0);
        EXPECT_LT(t.index, in);
        EXPECT_TRUE(t.weight == 0 || t.index + 1 < in) << "a blend past the last pixel at " << d;
        if (t.weight != 0) {
            ++runs.blended;
            runs.maxBlendedRun = std::max(runs.maxBlendedRun, ++blendedRun);
            if (run) runs.pure.push_back(run);
            run = 0;
            last = -1;
            continue;
        }
        blendedRun = 0;
        if (t.index != last && run) {
            runs.pure.push_back(run);
            run = 0;
        }
        last = t.index;
        ++run;
    }
    if (run) runs.pure.push_back(run);
    return runs;
}

TEST(ScaleTaps, SharpKeepsPixelsEvenWhereNearestDoesNot)
{
    // 800 to 1280 (1.6x): nearest makes pixels 1 or 2 wide.
    Runs nearest = Stripes(Scale::Nearest, 800, 1280);
    EXPECT_EQ(nearest.blended, 0);
    EXPECT_EQ(*std::min_element(nearest.pure.begin(), nearest.pure.end()), 1);
    EXPECT_EQ(*std::max_element(nearest.pure.begin(), nearest.pure.end()), 2);

    // Sharp at k whole times and a step of less than 2: every source pixel keeps k - 1 or
    // more pure output pixels, the widths differ by one at most, and only the one or two
    // output pixels over each edge are blended.
    struct Case {
        int in, out, minPure, maxPure;
    } cases[] = {{800, 2880, 2, 3},
                 {600, 2160, 2, 3},
                 {800, 1800, 1, 2},
                 {600, 1800, 3, 3},
                 {800, 2400, 3, 3}};
    for (const Case& c : cases) {
        Runs sharp = Stripes(Scale::Sharp, c.in, c.out);
        EXPECT_EQ(sharp.pure.size(), static_cast<size_t>(c.in))
            << c.in << " to " << c.out << ": every source pixel shows";
        EXPECT_EQ(*std::min_element(sharp.pure.begin(), sharp.pure.end()), c.minPure)
            << c.in << " to " << c.out;
        EXPECT_EQ(*std::max_element(sharp.pure.begin(), sharp.pure.end()), c.maxPure)
            << c.in << " to " << c.out;
        EXPECT_LE(sharp.maxBlendedRun, 2) << c.in << " to " << c.out;
    }
    // Smooth blends across the whole pixel instead.
    Runs smooth = Stripes(Scale::Smooth, 800, 2880);
    EXPECT_GT(smooth.blended, 2000);
    // Below 2x there is no whole multiple to keep: sharp is smooth.
    for (int d = 0; d < 1280; ++d) {
        platform_present::scale::Tap a = platform_present::scale::AxisTap(Scale::Sharp, 800, 1280,
                                                                          d),
                                     b = platform_present::scale::AxisTap(Scale::Smooth, 800, 1280,
                                                                          d);
        ASSERT_TRUE(a.index == b.index && a.weight == b.weight) << "at " << d;
    }
}

TEST(ScaleTaps, IntegerRepeatsEachPixelExactly)
{
    for (int k = 1; k <= 4; ++k)
        for (int d = 0; d < 600 * k; ++d) {
            platform_present::scale::Tap t =
                platform_present::scale::AxisTap(Scale::Integer, 600, 600 * k, d);
            ASSERT_EQ(t.index, d / k) << k << "x at " << d;
            ASSERT_EQ(t.weight, 0);
        }
}

TEST(ScaleTaps, SmoothBlendsHalfWayBetweenPixelsAtTwiceTheSize)
{
    // At 2x output pixel centres fall a quarter of the way between source centres.
    platform_present::scale::Tap t = platform_present::scale::AxisTap(Scale::Smooth, 4, 8, 1);
    EXPECT_EQ(t.index, 0);
    EXPECT_EQ(t.weight, 16);
    t = platform_present::scale::AxisTap(Scale::Smooth, 4, 8, 2);
    EXPECT_EQ(t.index, 0);
    EXPECT_EQ(t.weight, 48);
    t = platform_present::scale::AxisTap(Scale::Smooth, 4, 8,
                                         0);  // before the first centre: the edge pixel
    EXPECT_EQ(t.index, 0);
    EXPECT_EQ(t.weight, 0);
    t = platform_present::scale::AxisTap(Scale::Smooth, 4, 8, 7);
    EXPECT_EQ(t.index, 3);
    EXPECT_EQ(t.weight, 0);
}

// Images of each depth with random content, and screens of several layouts.
struct Depth {
    const char* name;
    int bytes;
    uint32_t rmask, gmask, bmask;
};
const Depth kDepths[] = {
    {"8-bit", 1, 0, 0, 0},
    {"RGB565", 2, 0xF800, 0x07E0, 0x001F},
    {"RGB555", 2, 0x7C00, 0x03E0, 0x001F},
    {"XRGB8888", 4, 0xFF0000, 0xFF00, 0xFF},
    {"XBGR8888", 4, 0xFF, 0xFF00, 0xFF0000},
};

struct Layout {
    const char* name;
    int rshift, gshift, bshift;
    uint32_t amask;
};
const Layout kLayouts[] = {
    {"XRGB", 16, 8, 0, 0}, {"ARGB", 16, 8, 0, 0xFF000000u}, {"BGRX", 8, 16, 24, 0}};

struct TestImage {
    TestImage(const Depth& depth, int width, int height, unsigned seed)
    {
        std::mt19937 random(seed);
        pitch = width * depth.bytes + 3 * depth.bytes;  // rows padded, as surfaces may be
        bytes.resize(static_cast<size_t>(pitch) * height);
        for (auto& b : bytes) b = static_cast<uint8_t>(random());
        for (auto& p : palette) p = random() & 0xFFFFFF;
        image.pixels = bytes.data();
        image.width = width;
        image.height = height;
        image.pitch = pitch;
        image.bytesPerPixel = depth.bytes;
        image.rmask = depth.rmask;
        image.gmask = depth.gmask;
        image.bmask = depth.bmask;
        image.palette = depth.bytes == 1 ? palette : nullptr;
    }
    int pitch;
    std::vector<uint8_t> bytes;
    uint32_t palette[256];
    platform_present::scale::Image image;
};

struct TestScreen {
    TestScreen(const Layout& layout, int width, int height)
        : pixels(static_cast<size_t>(width + 5) * height * 4, 0xA5)
    {
        screen.pixels = pixels.data();
        screen.width = width;
        screen.height = height;
        screen.pitch = (width + 5) * 4;
        screen.rshift = layout.rshift;
        screen.gshift = layout.gshift;
        screen.bshift = layout.bshift;
        screen.amask = layout.amask;
    }
    std::vector<uint8_t> pixels;
    platform_present::scale::Screen screen;
};

// Runs the check at each level of vector instructions the processor has, plain included.
class Vectors : public ::testing::TestWithParam<platform_common::cpu::Level> {
protected:
    void SetUp() override { ASSERT_EQ(platform_testing::SetCpuLevel(GetParam()), GetParam()); }
    void TearDown() override { platform_testing::Reset(); }
};

TEST_P(Vectors, TheFastRoutineGivesTheReferenceBytes)
{
    // Small sizes, each depth into each layout: odd widths and heights (the vector loops' tails),
    // the image's own size, one pixel, shrinking, enlarging far more down than across, and
    // boxes 256 pixels wide and more (rows streamed to the screen).
    struct Size {
        int imageWidth, imageHeight, areaWidth, areaHeight;
    } sizes[] = {{13, 7, 61, 45}, {5, 3, 5, 3},      {37, 21, 1000, 17}, {64, 48, 30, 20},
                 {1, 1, 9, 9},    {3, 11, 200, 250}, {97, 13, 301, 41}};
    int compared = 0;
    for (const Depth& depth : kDepths)
        for (const Layout& layout : kLayouts)
            for (const Size& size : sizes)
                for (Scale mode : kModes) {
                    TestImage image(depth, size.imageWidth, size.imageHeight, 1234 + compared);
                    TestScreen reference(layout, size.areaWidth, size.areaHeight);
                    TestScreen fast(layout, size.areaWidth, size.areaHeight);
                    Box box = platform_present::scale::FitBox(
                        mode, size.imageWidth, size.imageHeight, size.areaWidth, size.areaHeight);
                    platform_present::scale::ReferenceScale(mode, image.image, reference.screen,
                                                            box);
                    platform_present::scale::Scaler scaler;
                    scaler.Scale(mode, image.image, fast.screen, box);
                    ASSERT_EQ(fast.pixels, reference.pixels)
                        << depth.name << " to " << layout.name << ", "
                        << platform_common::settings::Name(mode) << ", " << size.imageWidth << "x"
                        << size.imageHeight << " in " << size.areaWidth << "x" << size.areaHeight;
                    ++compared;
                }
    EXPECT_EQ(compared, 5 * 3 * 7 * 5);
    // The frame's own size at the game's depths, once per mode.
    for (const Depth& depth : {kDepths[0], kDepths[1]})
        for (Scale mode : kModes) {
            TestImage image(depth, 800, 600, 77);
            TestScreen reference(kLayouts[0], 1024, 768), fast(kLayouts[0], 1024, 768);
            Box box = platform_present::scale::FitBox(mode, 800, 600, 1024, 768);
            platform_present::scale::ReferenceScale(mode, image.image, reference.screen, box);
            platform_present::scale::Scaler scaler;
            scaler.Scale(mode, image.image, fast.screen, box);
            ASSERT_EQ(fast.pixels, reference.pixels)
                << depth.name << ", " << platform_common::settings::Name(mode)
                << ", 800x600 in 1024x768";
        }
}

TEST_P(Vectors, AKeptScalerFollowsChangesOfImageModeAndBox)
{
    // One scaler through a sequence of calls, each checked against the reference: new
    // content in the same image, another size, another mode.
    platform_present::scale::Scaler scaler;
    const Layout& layout = kLayouts[0];
    struct Step {
        int depth, width, height;
        Scale mode;
    } steps[] = {{1, 80, 60, Scale::Sharp},   {1, 80, 60, Scale::Sharp},
                 {1, 80, 60, Scale::Smooth},  {0, 80, 60, Scale::Smooth},
                 {3, 40, 30, Scale::Nearest}, {1, 80, 60, Scale::Stretch}};
    unsigned seed = 99;
    for (const Step& step : steps) {
        TestImage image(kDepths[step.depth], step.width, step.height, ++seed);
        TestScreen reference(layout, 203, 151), fast(layout, 203, 151);
        Box box = platform_present::scale::FitBox(step.mode, step.width, step.height, 203, 151);
        platform_present::scale::ReferenceScale(step.mode, image.image, reference.screen, box);
        scaler.Scale(step.mode, image.image, fast.screen, box);
        ASSERT_EQ(fast.pixels, reference.pixels) << "step with seed " << seed;
    }
}

TEST_P(Vectors, RescalingChangedAreasGivesTheWholeScalesBytes)
{
    // The screen holds the scale of one image; areas of the image then change, and only they
    // are scaled again. The screen must then hold the whole scale of the changed image.
    struct Size {
        int imageWidth, imageHeight, areaWidth, areaHeight;
    } sizes[] = {{800, 600, 1024, 768}, {800, 600, 1280, 1024}, {61, 45, 13, 7},
                 {37, 21, 1000, 17},    {40, 30, 40, 30},       {40, 30, 120, 90},
                 {17, 9, 203, 151}};
    std::mt19937 random(4321);
    for (const Depth& depth : kDepths)
        for (const Size& size : sizes)
            for (Scale mode : kModes) {
                // The frame's own sizes at its depth only: the other depths differ in the
                // conversion alone, which the small sizes cover.
                if (size.imageWidth == 800 && &depth != &kDepths[1]) continue;
                TestImage image(depth, size.imageWidth, size.imageHeight, random());
                TestScreen reference(kLayouts[1], size.areaWidth, size.areaHeight);
                TestScreen fast(kLayouts[1], size.areaWidth, size.areaHeight);
                Box box = platform_present::scale::FitBox(mode, size.imageWidth, size.imageHeight,
                                                          size.areaWidth, size.areaHeight);
                platform_present::scale::Scaler scaler;
                scaler.Scale(mode, image.image, fast.screen, box);
                // Changed areas: random ones, one at each corner, one pixel, one row.
                std::vector<Box> changed;
                const int w = size.imageWidth, h = size.imageHeight;
                for (int i = 0; i < 6; ++i) {
                    int x = static_cast<int>(random() % w), y = static_cast<int>(random() % h);
                    changed.push_back(Box{x, y, 1 + static_cast<int>(random() % (w - x)),
                                          1 + static_cast<int>(random() % std::min(9, h - y))});
                }
                for (Box corner : {Box{0, 0, 2, 2}, Box{w - 1, 0, 1, 1}, Box{0, h - 1, 3, 1},
                                   Box{w - 2, h - 2, 2, 2}})
                    changed.push_back(corner);
                changed.push_back(Box{w / 2, h / 3, 1, 1});
                changed.push_back(Box{0, h / 2, w, 1});
                for (const Box& c : changed)
                    for (int y = c.y; y < c.y + c.h; ++y)
                        for (int b = 0; b < c.w * depth.bytes; ++b)
                            image.bytes[static_cast<size_t>(y) * image.pitch + c.x * depth.bytes +
                                        b] ^= static_cast<uint8_t>(1 + random() % 255);
                std::vector<Box> written;
                scaler.Rescale(mode, image.image, fast.screen, box, changed, &written);
                platform_present::scale::ReferenceScale(mode, image.image, reference.screen, box);
                ASSERT_EQ(fast.pixels, reference.pixels)
                    << depth.name << ", " << platform_common::settings::Name(mode) << ", " << w
                    << "x" << h << " in " << size.areaWidth << "x" << size.areaHeight;
                ASSERT_LE(written.size(), changed.size());
                ASSERT_FALSE(written.empty());
                for (const Box& area : written)
                    EXPECT_TRUE(area.x >= box.x && area.y >= box.y &&
                                area.x + area.w <= box.x + box.w &&
                                area.y + area.h <= box.y + box.h && area.w > 0 && area.h > 0);
            }
}

TEST_P(Vectors, BandsOnSeveralThreadsGiveTheReferenceBytes)
{
    // An area shared out in bands: each band starts and ends on rows that blend two source
    // rows, or repeat one, or read a source row the band before also read.
    struct Size {
        int imageWidth, imageHeight, areaWidth, areaHeight;
    } sizes[] = {{800, 600, 1024, 768}, {37, 21, 61, 45}, {13, 40, 30, 17}, {9, 9, 9, 9}};
    unsigned seed = 7;
    for (int parts : {2, 3, 5, 16})
        for (const Depth& depth : {kDepths[0], kDepths[1], kDepths[3]})
            for (const Size& size : sizes)
                for (Scale mode : {Scale::Sharp, Scale::Smooth, Scale::Nearest}) {
                    if (size.imageWidth == 800 && (parts != 3 || mode != Scale::Sharp)) continue;
                    TestImage image(depth, size.imageWidth, size.imageHeight, ++seed);
                    TestScreen reference(kLayouts[0], size.areaWidth, size.areaHeight);
                    TestScreen fast(kLayouts[0], size.areaWidth, size.areaHeight);
                    Box box = platform_present::scale::FitBox(
                        mode, size.imageWidth, size.imageHeight, size.areaWidth, size.areaHeight);
                    platform_present::scale::ReferenceScale(mode, image.image, reference.screen,
                                                            box);
                    platform_present::scale::Scaler scaler(parts);
                    scaler.Scale(mode, image.image, fast.screen, box);
                    ASSERT_EQ(fast.pixels, reference.pixels)
                        << depth.name << ", " << platform_common::settings::Name(mode) << ", "
                        << parts << " bands, " << size.imageWidth << "x" << size.imageHeight
                        << " in " << size.areaWidth << "x" << size.areaHeight;
                    // Then one area changed, rescaled in bands of its own.
                    const Box changed{size.imageWidth / 4, size.imageHeight / 5,
                                      size.imageWidth / 2 + 1, size.imageHeight / 2 + 1};
                    for (int y = changed.y; y < changed.y + changed.h; ++y)
                        for (int b = 0; b < changed.w * depth.bytes; ++b)
                            image.bytes[static_cast<size_t>(y) * image.pitch +
                                        changed.x * depth.bytes + b] ^= 0x5A;
                    std::vector<Box> written;
                    scaler.Rescale(mode, image.image, fast.screen, box, {changed}, &written);
                    platform_present::scale::ReferenceScale(mode, image.image, reference.screen,
                                                            box);
                    ASSERT_EQ(fast.pixels, reference.pixels)
                        << "rescaled: " << depth.name << ", "
                        << platform_common::settings::Name(mode) << ", " << parts << " bands";
                }
}

TEST(Scaler, RescalingASmallChangeWritesASmallArea)
{
    // One changed pixel of 800x600 shown at 1024x768 reaches at most the 8-pixel block it
    // widens to across and three rows down; nothing changed writes nothing.
    TestImage image(kDepths[1], 800, 600, 3);
    TestScreen screen(kLayouts[0], 1024, 768);
    Box box = platform_present::scale::FitBox(Scale::Sharp, 800, 600, 1024, 768);
    platform_present::scale::Scaler scaler;
    std::vector<Box> written;
    scaler.Rescale(Scale::Sharp, image.image, screen.screen, box, {Box{400, 300, 1, 1}}, &written);
    ASSERT_EQ(written.size(), 1u);
    EXPECT_LE(written[0].w, 16);
    EXPECT_LE(written[0].h, 3);
    EXPECT_LE(written[0].x, 512);
    EXPECT_GE(written[0].x + written[0].w, 513);
    scaler.Rescale(Scale::Sharp, image.image, screen.screen, box, {Box{900, 0, 5, 5}}, &written);
    EXPECT_TRUE(written.empty());
}

TEST(Scaler, ChannelsArriveWhereTheScreenWantsThem)
{
    // One known pixel of each depth, shown 1:1: the reference itself is checked here.
    struct Case {
        int depth;
        uint32_t value;
        uint32_t rgb;
    } cases[] = {{1, 0xF800, 0xFF0000},   {1, 0x07E0, 0x00FF00},  {1, 0x001F, 0x0000FF},
                 {1, 0x8410, 0x848284},   {2, 0x7C00, 0xFF0000},  {2, 0x4210, 0x848484},
                 {3, 0x123456, 0x123456}, {4, 0x123456, 0x563412}};
    for (const Case& c : cases)
        for (const Layout& layout : kLayouts) {
            TestImage image(kDepths[c.depth], 1, 1, 1);
            std::memcpy(image.bytes.data(), &c.value, kDepths[c.depth].bytes);
            TestScreen screen(layout, 1, 1);
            platform_present::scale::ReferenceScale(Scale::Sharp, image.image, screen.screen,
                                                    Box{0, 0, 1, 1});
            uint32_t pixel;
            std::memcpy(&pixel, screen.pixels.data(), 4);
            uint32_t expected = (c.rgb >> 16 & 0xFF) << layout.rshift |
                                (c.rgb >> 8 & 0xFF) << layout.gshift |
                                (c.rgb & 0xFF) << layout.bshift | layout.amask;
            EXPECT_EQ(pixel, expected)
                << kDepths[c.depth].name << " " << std::hex << c.value << " to " << layout.name;
        }
    TestImage image(kDepths[0], 1, 1, 1);
    image.bytes[0] = 7;
    image.palette[7] = 0xABCDEF;
    TestScreen screen(kLayouts[0], 1, 1);
    platform_present::scale::Scaler scaler;
    scaler.Scale(Scale::Sharp, image.image, screen.screen, Box{0, 0, 1, 1});
    uint32_t pixel;
    std::memcpy(&pixel, screen.pixels.data(), 4);
    EXPECT_EQ(pixel, 0xABCDEFu) << "8-bit through the palette";
}

TEST_P(Vectors, NothingOutsideTheBoxIsTouched)
{
    TestImage image(kDepths[1], 10, 10, 5);
    TestScreen screen(kLayouts[0], 40, 30);
    Box box{7, 3, 20, 20};
    platform_present::scale::Scaler scaler;
    scaler.Scale(Scale::Smooth, image.image, screen.screen, box);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 45; ++x) {
            bool inside = x >= box.x && x < box.x + box.w && y >= box.y && y < box.y + box.h;
            if (inside) continue;
            const uint8_t* p = screen.pixels.data() + y * screen.screen.pitch + 4 * x;
            ASSERT_TRUE(p[0] == 0xA5 && p[1] == 0xA5 && p[2] == 0xA5 && p[3] == 0xA5)
                << "at " << x << "," << y;
        }
}

TEST(Scaler, LayoutsItDoesNotTakeAreRefused)
{
    TestImage image(kDepths[1], 4, 4, 1);
    EXPECT_TRUE(platform_present::scale::Supported(image.image));
    platform_present::scale::Image odd = image.image;
    odd.bytesPerPixel = 3;
    EXPECT_FALSE(platform_present::scale::Supported(odd));
    odd = image.image;
    odd.rmask = 0xA000;  // not one run of bits
    EXPECT_FALSE(platform_present::scale::Supported(odd));
    odd.rmask = 0xE000;  // 3 bits
    EXPECT_FALSE(platform_present::scale::Supported(odd));
    odd = image.image;
    odd.bytesPerPixel = 1;
    odd.palette = nullptr;
    EXPECT_FALSE(platform_present::scale::Supported(odd));
}

INSTANTIATE_TEST_SUITE_P(Scaler, Vectors, ::testing::ValuesIn(platform_testing::CpuLevels()),
                         [](const auto& info) {
                             return std::string(platform_common::cpu::Name(info.param));
                         });

}  // namespace
