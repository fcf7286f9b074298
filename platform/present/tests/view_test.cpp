// What a view shows after a run of presents, partial and whole, compared or with changes the
// caller gave: each time the bytes the plain reference routine makes of the whole image.
#include "present/view.h"

#include "testing.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

using platform_common::settings::Scale;
using platform_present::scale::Box;

// An image format the test runs. The 8-bit entry has zero masks because its colours come from the
// palette, which is set on the image only when a pixel is one byte.
struct Depth {
    const char* name;
    int bytes;
    uint32_t rmask, gmask, bmask;
};

class ViewSteps : public ::testing::TestWithParam<platform_common::cpu::Level> {
protected:
    // The level that comes back must equal the one asked for, or the steps would run at another
    // level under this one's name. TearDown undoes the forced level so that it doesn't carry into
    // later tests.
    void SetUp() override { ASSERT_EQ(platform_testing::SetCpuLevel(GetParam()), GetParam()); }
    void TearDown() override { platform_testing::Reset(); }
};

TEST_P(ViewSteps, EachPresentShowsTheReferenceBytes)
{
    const Depth depths[] = {{"8-bit", 1, 0, 0, 0},
                            {"RGB565", 2, 0xF800, 0x07E0, 0x001F},
                            {"XRGB8888", 4, 0xFF0000, 0xFF00, 0xFF},
                            {"XBGR8888", 4, 0xFF, 0xFF00, 0xFF0000}};
    // At 203x170 the width limits the fit: 203/160 is about 1.27 and 170/120 about 1.42, so the
    // box is roughly 152 rows high and bars remain above and below it.
    const int width = 160, height = 120, screenWidth = 203, screenHeight = 170;
    for (const Depth& depth : depths)
        for (Scale mode : {Scale::Sharp, Scale::Nearest}) {
            std::mt19937 random(11);
            // Eight spare bytes end each row, so code that takes the pitch to be width times bytes
            // fails: an RGB565 row holds 320 bytes but the next starts at 328.
            const int pitch = width * depth.bytes + 8;
            std::vector<uint8_t> pixels(static_cast<size_t>(pitch) * height);
            for (auto& b : pixels) b = static_cast<uint8_t>(random());
            uint32_t palette[256];
            for (auto& p : palette) p = random() & 0xFFFFFF;
            platform_present::scale::Image image;
            image.pixels = pixels.data();
            image.width = width;
            image.height = height;
            image.pitch = pitch;
            image.bytesPerPixel = depth.bytes;
            image.rmask = depth.rmask;
            image.gmask = depth.gmask;
            image.bmask = depth.bmask;
            image.palette = depth.bytes == 1 ? palette : nullptr;

            // Both buffers start as zeros, so the bars, which no step paints, match unless a scale
            // writes outside its box.
            std::vector<uint8_t> shown(static_cast<size_t>(screenWidth) * screenHeight * 4, 0),
                expected = shown;
            platform_present::scale::Screen screen;
            screen.pixels = shown.data();
            screen.width = screenWidth;
            screen.height = screenHeight;
            screen.pitch = screenWidth * 4;
            // One view lives through all the steps of a depth and mode, so each step also checks
            // the state the earlier ones left.
            platform_present::View view;
            // Columns are counted in bytes: at RGB565, x0 40 and w 16 rewrite bytes 80 to 111 of
            // each row.
            auto change = [&](int x0, int y0, int w, int h) {
                for (int y = y0; y < y0 + h; ++y)
                    for (int x = x0 * depth.bytes; x < (x0 + w) * depth.bytes; ++x)
                        pixels[static_cast<size_t>(y) * pitch + x] = static_cast<uint8_t>(random());
            };
            // Each step changes the image (or its palette) and presents it, by comparing or
            // with the changed area given.
            struct Step {
                const char* what;
                Box area;  // changed; empty: none
                bool given, newPalette;
            };
            // The order matters. A compared step after a given one shows whether the view took in
            // the given change, and a given 8x8 area with a new palette must still recolour 8-bit
            // pixels everywhere. Depths without a palette see only the area change.
            const Step steps[] = {
                {"the first frame", {}, false, false},
                {"a sprite, compared", {40, 30, 16, 16}, false, false},
                {"nothing", {}, false, false},
                {"a sprite, given", {100, 70, 20, 9}, true, false},
                {"a sprite after given ones, compared", {3, 100, 5, 5}, false, false},
                {"every pixel, compared", {0, 0, width, height}, false, false},
                {"every pixel, given", {0, 0, width, height}, true, false},
                {"a palette change, given", {8, 8, 8, 8}, true, true},
                {"a palette change, compared", {}, false, true},
                {"a sprite, compared again", {77, 1, 30, 30}, false, false},
            };
            for (const Step& step : steps) {
                if (step.area.w) change(step.area.x, step.area.y, step.area.w, step.area.h);
                // Draws may repeat, so at most 128 of the 256 entries change.
                if (step.newPalette)
                    for (int i = 0; i < 128; ++i) palette[random() % 256] = random() & 0xFFFFFF;
                Box box;
                view.Begin(shown.data(), screenWidth, screenHeight, mode, width, height, &box);
                const std::vector<Box> given = {step.area};
                // The layout stays 1 throughout, so it never differs between presents.
                view.Show(image, 1, screen, step.given ? &given : nullptr);
                // The copy keeps the size, pitch and channel layout and swaps only the memory, so
                // the two results can be compared byte for byte.
                platform_present::scale::Screen reference = screen;
                reference.pixels = expected.data();
                platform_present::scale::ReferenceScale(mode, image, reference, box);
                ASSERT_EQ(shown, expected)
                    << depth.name << ", " << platform_common::settings::Name(mode) << ": "
                    << step.what;
            }
        }
}

INSTANTIATE_TEST_SUITE_P(View, ViewSteps, ::testing::ValuesIn(platform_testing::CpuLevels()),
                         [](const auto& info) {
                             return std::string(platform_common::cpu::Name(info.param));
                         });

}  // namespace
