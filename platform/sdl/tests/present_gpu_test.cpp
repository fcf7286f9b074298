// The present's GPU path: forced onto Mesa's llvmpipe on the X server the tests run under, it
// shows the same pixels as the software path in the integer and nearest modes; a GPU path
// that fails at any step falls back to software with one line on standard error.
#include "user32/tests/window_fixture.h"

#include "sdl/video_glue.h"

#include <SDL2/SDL.h>

#include <cstdlib>
#include <random>
#include <string>

namespace {

// Presenting on SDL's X11 driver instead of the dummy one the other tests use.
class GpuPresent : public WindowTest {
protected:
    void SetUp() override
    {
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display) GTEST_SKIP() << "needs an X server (tools/with-xvfb.sh)";
#if defined(__SANITIZE_ADDRESS__)
        // Mesa's GL driver is unloaded with SDL video and leaves allocations behind that
        // LeakSanitizer can no longer name, so no suppression can hold them.
        GTEST_SKIP() << "Mesa's unloaded GL driver defeats the leak check";
#endif
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        setenv("SDL_VIDEODRIVER", "x11", 1);
        WindowTest::SetUp();
    }
    void TearDown() override
    {
        for (SDL_Surface* s : surfaces) SDL_FreeSurface(s);
        surfaces.clear();
        WindowTest::TearDown();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        unsetenv("GAMELAYER_SCALE");
        unsetenv("GAMELAYER_RENDERER");
        platform_testing::Reset();
    }
    // A display-mode window of 800x600 under the given settings.
    HWND ModeWindow(const char* scale, const char* renderer)
    {
        setenv("GAMELAYER_SCALE", scale, 1);
        setenv("GAMELAYER_RENDERER", renderer, 1);
        platform_testing::Reset();
        HWND hwnd = MakeShownWindow(CS_DBLCLKS, 1024, 768);
        EXPECT_TRUE(platform_sdl::video::SetDisplayMode(hwnd, 800, 600));
        return hwnd;
    }
    // An 800x600 image of random blocks of 1 to 7 pixels, so that every column and row edge
    // lands somewhere different; 8 bits go through a random palette.
    SDL_Surface* Pattern(Uint32 format)
    {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 800, 600, 0, format);
        surfaces.push_back(s);
        std::mt19937 random(42);
        if (s->format->palette) {
            SDL_Color colors[256];
            for (SDL_Color& c : colors)
                c = SDL_Color{Uint8(random()), Uint8(random()), Uint8(random()), 255};
            SDL_SetPaletteColors(s->format->palette, colors, 0, 256);
        }
        for (int y = 0; y < 600; y += 1 + random() % 7)
            for (int x = 0; x < 800; x += 1 + random() % 7) {
                SDL_Rect r{x, y, 1 + int(random() % 7), 1 + int(random() % 7)};
                SDL_FillRect(s, &r, random());
            }
        return s;
    }
    std::vector<SDL_Surface*> surfaces;
};

TEST_F(GpuPresent, ForcedOnLlvmpipeItShowsWhatSoftwareShows)
{
    for (const char* scale : {"integer", "nearest"})
        for (Uint32 format :
             {SDL_PIXELFORMAT_RGB565, SDL_PIXELFORMAT_INDEX8, SDL_PIXELFORMAT_RGB888}) {
            SCOPED_TRACE(std::string(scale) + " " + SDL_GetPixelFormatName(format));
            std::vector<uint32_t> pictures[2];
            int widths[2] = {}, heights[2] = {};
            for (int gpu = 0; gpu < 2; ++gpu) {
                HWND hwnd = ModeWindow(scale, gpu ? "gpu" : "software");
                platform_sdl::video::Present(hwnd, Pattern(format));
                ASSERT_EQ(platform_sdl::video::GpuPresenting(hwnd), gpu == 1);
                ASSERT_TRUE(platform_sdl::video::GrabPresented(hwnd, &pictures[gpu], &widths[gpu],
                                                               &heights[gpu]));
            }
            ASSERT_EQ(widths[0], widths[1]);
            ASSERT_EQ(heights[0], heights[1]);
            size_t differing = 0, first = 0;
            for (size_t i = 0; i < pictures[0].size(); ++i)
                if (pictures[0][i] != pictures[1][i] && differing++ == 0) first = i;
            EXPECT_EQ(differing, 0u)
                << "first at " << first % widths[0] << "," << first / widths[0] << ": software 0x"
                << std::hex << pictures[0][first] << ", gpu 0x" << pictures[1][first];
        }
}

TEST_F(GpuPresent, TheModesBoxesAndBarsAreTheSoftwarePaths)
{
    // Smooth, sharp and stretch filter on the GPU in its own arithmetic; where the image is
    // and where the bars are is the same.
    for (const char* scale : {"sharp", "smooth", "stretch", "integer"}) {
        SCOPED_TRACE(scale);
        HWND hwnd = ModeWindow(scale, "gpu");
        SDL_Surface* white = Pattern(SDL_PIXELFORMAT_RGB565);
        SDL_FillRect(white, nullptr, 0xFFFF);
        platform_sdl::video::Present(hwnd, white);
        ASSERT_TRUE(platform_sdl::video::GpuPresenting(hwnd));
        std::vector<uint32_t> picture;
        int width = 0, height = 0;
        ASSERT_TRUE(platform_sdl::video::GrabPresented(hwnd, &picture, &width, &height));
        int left = width, right = -1, top = height, bottom = -1;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                uint32_t p = picture[static_cast<size_t>(y) * width + x];
                if (p == 0) continue;
                EXPECT_EQ(p, 0xFFFFFFu) << "at " << x << "," << y;
                left = std::min(left, x), right = std::max(right, x), top = std::min(top, y),
                bottom = std::max(bottom, y);
            }
        // The same box the software path and the mouse use (the window is the screen's size).
        int expectedWidth = 0, expectedHeight = 0;
        std::string mode = scale;
        if (mode == "integer") {
            int k = std::max(1, std::min(width / 800, height / 600));
            expectedWidth = 800 * k, expectedHeight = 600 * k;
        } else if (mode == "stretch") {
            expectedWidth = width, expectedHeight = height;
        } else if (int64_t(width) * 600 <= int64_t(height) * 800) {
            expectedWidth = width, expectedHeight = 600 * width / 800;
        } else {
            expectedWidth = 800 * height / 600, expectedHeight = height;
        }
        EXPECT_EQ(right - left + 1, expectedWidth);
        EXPECT_EQ(bottom - top + 1, expectedHeight);
        EXPECT_EQ(left, (width - expectedWidth) / 2);
        EXPECT_EQ(top, (height - expectedHeight) / 2);
        DestroyWindow(hwnd);
    }
}

TEST_F(GpuPresent, AFailingStepFallsBackToSoftwareWithOneLine)
{
    for (const char* step : {"SDL_CreateRenderer", "SDL_CreateTexture", "SDL_UpdateTexture",
                             "SDL_RenderCopy", "SDL_RenderPresent"}) {
        SCOPED_TRACE(step);
        HWND hwnd = ModeWindow("integer", "gpu");
        platform_testing::FailCall(step, 0);
        SDL_Surface* image = Pattern(SDL_PIXELFORMAT_RGB565);
        SDL_Rect corner{0, 0, 1, 1};
        SDL_FillRect(image, &corner, 0xF800);
        ::testing::internal::CaptureStderr();
        platform_sdl::video::Present(hwnd, image);
        platform_sdl::video::Present(hwnd, image);
        std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_FALSE(platform_sdl::video::GpuPresenting(hwnd));
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        EXPECT_NE(said.find(step), std::string::npos) << said;
        EXPECT_NE(said.find("software"), std::string::npos) << said;
        // Not a black screen: the frame is there, at the integer box's corner.
        int width = 0, height = 0;
        platform_testing::WindowSize(&width, &height);
        EXPECT_EQ(platform_testing::PresentedPixel((width - 800) / 2, (height - 600) / 2),
                  0xFF0000u);
        DestroyWindow(hwnd);
    }
}

}  // namespace
