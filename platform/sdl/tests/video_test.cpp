// Display modes and presentation of the Linux platform on SDL's dummy display (1024x768):
// full screen scales with the aspect kept and black bars, the windowed setting shows the
// image unscaled, 8-bit images go through their palette, warm presents allocate nothing.
#include "user32/tests/window_fixture.h"

#include "sdl/video_glue.h"

#include <SDL2/SDL.h>

#include <cstdlib>

namespace {

constexpr DWORD kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF, kWhite = 0xFFFFFF, kBlack = 0;

// Colours of 16-bit images come back through SDL's 5-6-5 expansion: equal within its precision.
::testing::AssertionResult Near(DWORD actual, DWORD expected)
{
    for (int shift : {0, 8, 16}) {
        int a = static_cast<int>(actual >> shift & 0xFF),
            e = static_cast<int>(expected >> shift & 0xFF);
        if (a - e > 7 || e - a > 7)
            return ::testing::AssertionFailure()
                   << std::hex << "0x" << actual << " is not near 0x" << expected;
    }
    return ::testing::AssertionSuccess();
}

class Presenting : public WindowTest {
protected:
    void TearDown() override
    {
        for (SDL_Surface* s : surfaces) SDL_FreeSurface(s);
        unsetenv("GAMELAYER_WINDOWED");
        WindowTest::TearDown();
    }
    SDL_Surface* Image(int width, int height, Uint32 format = SDL_PIXELFORMAT_RGB565)
    {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 0, format);
        surfaces.push_back(s);
        return s;
    }
    static void Fill(SDL_Surface* s, int x, int y, int w, int h, DWORD rgb)
    {
        SDL_Rect r{x, y, w, h};
        SDL_FillRect(s, &r, SDL_MapRGB(s->format, rgb >> 16 & 0xFF, rgb >> 8 & 0xFF, rgb & 0xFF));
    }
    // An image in four coloured quadrants: red, green / blue, white.
    SDL_Surface* Quadrants(int width, int height)
    {
        SDL_Surface* s = Image(width, height);
        Fill(s, 0, 0, width / 2, height / 2, kRed);
        Fill(s, width / 2, 0, width / 2, height / 2, kGreen);
        Fill(s, 0, height / 2, width / 2, height / 2, kBlue);
        Fill(s, width / 2, height / 2, width / 2, height / 2, kWhite);
        return s;
    }
    std::vector<SDL_Surface*> surfaces;
};

TEST_F(Presenting, FullScreenScalesTheImageToTheDisplay)
{
    HWND hwnd = MakeShownWindow(CS_DBLCLKS, 1024, 768);
    ASSERT_TRUE(platform_sdl::video::SetDisplayMode(hwnd, 800, 600));
    int width = 0, height = 0;
    platform_testing::WindowSize(&width, &height);
    EXPECT_EQ(width, 1024);
    EXPECT_EQ(height, 768);
    int before = platform_testing::PresentCount();
    platform_sdl::video::Present(hwnd, Quadrants(800, 600));
    EXPECT_EQ(platform_testing::PresentCount(), before + 1);
    struct Probe {
        int x, y;
        DWORD rgb;
    } probes[] = {{5, 5, kRed},    {508, 380, kRed},  {516, 5, kGreen},   {1018, 380, kGreen},
                  {5, 388, kBlue}, {508, 762, kBlue}, {516, 388, kWhite}, {1023, 767, kWhite}};
    for (const Probe& p : probes)
        EXPECT_TRUE(Near(platform_testing::PresentedPixel(p.x, p.y), p.rgb))
            << "at " << p.x << "," << p.y;
}

TEST_F(Presenting, AnotherAspectGetsBlackBars)
{
    HWND hwnd = MakeShownWindow(CS_DBLCLKS, 1024, 768);
    ASSERT_TRUE(
        platform_sdl::video::SetDisplayMode(hwnd, 640, 400));  // 1024x640 between 64-pixel bars
    SDL_Surface* image = Image(640, 400);
    Fill(image, 0, 0, 640, 400, kWhite);
    platform_sdl::video::Present(hwnd, image);
    struct Probe {
        int x, y;
        DWORD rgb;
    } probes[] = {{512, 0, kBlack},    {512, 63, kBlack},  {512, 64, kWhite}, {0, 384, kWhite},
                  {1023, 703, kWhite}, {512, 704, kBlack}, {512, 767, kBlack}};
    for (const Probe& p : probes)
        EXPECT_TRUE(Near(platform_testing::PresentedPixel(p.x, p.y), p.rgb))
            << "at " << p.x << "," << p.y;
}

TEST_F(Presenting, TheWindowedSettingShowsTheImageUnscaled)
{
    setenv("GAMELAYER_WINDOWED", "1", 1);
    HWND hwnd = MakeShownWindow(CS_DBLCLKS, 1024, 768);
    ASSERT_TRUE(platform_sdl::video::SetDisplayMode(hwnd, 800, 600));
    int width = 0, height = 0;
    platform_testing::WindowSize(&width, &height);
    EXPECT_EQ(width, 800);
    EXPECT_EQ(height, 600);
    SDL_Surface* image = Quadrants(800, 600);
    Fill(image, 399, 299, 1, 1, kBlack);  // single pixels land exactly where they are
    Fill(image, 799, 599, 1, 1, kBlue);
    platform_sdl::video::Present(hwnd, image);
    EXPECT_TRUE(Near(platform_testing::PresentedPixel(399, 299), kBlack));
    EXPECT_TRUE(Near(platform_testing::PresentedPixel(398, 299), kRed));
    EXPECT_TRUE(Near(platform_testing::PresentedPixel(400, 299), kGreen));
    EXPECT_TRUE(Near(platform_testing::PresentedPixel(799, 599), kBlue));
    EXPECT_TRUE(Near(platform_testing::PresentedPixel(798, 599), kWhite));
}

TEST_F(Presenting, EightBitImagesGoThroughTheirCurrentPalette)
{
    for (bool windowed : {false, true}) {
        SCOPED_TRACE(windowed ? "windowed" : "full screen");
        platform_testing::Reset();
        if (windowed)
            setenv("GAMELAYER_WINDOWED", "1", 1);
        else
            unsetenv("GAMELAYER_WINDOWED");
        HWND hwnd = MakeShownWindow(CS_DBLCLKS, 1024, 768);
        ASSERT_TRUE(platform_sdl::video::SetDisplayMode(hwnd, 800, 600));
        SDL_Surface* image = Image(800, 600, SDL_PIXELFORMAT_INDEX8);
        SDL_FillRect(image, nullptr, 5);
        SDL_Color first{10, 20, 30, 255}, second{200, 100, 50, 255};
        SDL_SetPaletteColors(image->format->palette, &first, 5, 1);
        platform_sdl::video::Present(hwnd, image);
        EXPECT_EQ(platform_testing::PresentedPixel(300, 300), 0x0A141Eu);
        SDL_SetPaletteColors(image->format->palette, &second, 5, 1);
        platform_sdl::video::Present(hwnd, image);
        EXPECT_EQ(platform_testing::PresentedPixel(300, 300), 0xC86432u)
            << "a palette change shows at the next present";
    }
}

TEST_F(Presenting, TheImagesColourKeyAndBlendingDoNotReachTheScreen)
{
    HWND hwnd = MakeShownWindow(CS_DBLCLKS, 1024, 768);
    ASSERT_TRUE(platform_sdl::video::SetDisplayMode(hwnd, 800, 600));
    SDL_Surface* image = Image(800, 600, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(image, nullptr, 0x0000FF00);  // green with zero alpha
    SDL_SetColorKey(image, SDL_TRUE, 0x0000FF00);
    platform_sdl::video::Present(hwnd, image);
    EXPECT_EQ(platform_testing::PresentedPixel(100, 100), kGreen);
    Uint32 key = 0;
    EXPECT_EQ(SDL_GetColorKey(image, &key), 0) << "the image keeps its key";
    EXPECT_EQ(key, 0x0000FF00u);
    SDL_BlendMode blend = SDL_BLENDMODE_NONE;
    SDL_GetSurfaceBlendMode(image, &blend);
    EXPECT_EQ(blend, SDL_BLENDMODE_BLEND) << "and its blend mode";
}

// Counts SDL's allocations while installed over its own allocator.
struct AllocationCounter {
    AllocationCounter()
    {
        SDL_GetMemoryFunctions(&malloc_, &calloc_, &realloc_, &free_);
        count = 0;
        SDL_SetMemoryFunctions(Malloc, Calloc, Realloc, free_);
    }
    ~AllocationCounter() { SDL_SetMemoryFunctions(malloc_, calloc_, realloc_, free_); }
    static void* Malloc(size_t n) { return ++count, malloc_(n); }
    static void* Calloc(size_t n, size_t s) { return ++count, calloc_(n, s); }
    static void* Realloc(void* p, size_t n) { return ++count, realloc_(p, n); }
    static inline SDL_malloc_func malloc_;
    static inline SDL_calloc_func calloc_;
    static inline SDL_realloc_func realloc_;
    static inline SDL_free_func free_;
    static inline int count = 0;
};

TEST_F(Presenting, WarmPresentsAllocateNothing)
{
    for (bool windowed : {false, true}) {
        SCOPED_TRACE(windowed ? "windowed" : "full screen");
        platform_testing::Reset();
        if (windowed)
            setenv("GAMELAYER_WINDOWED", "1", 1);
        else
            unsetenv("GAMELAYER_WINDOWED");
        HWND hwnd = MakeShownWindow(CS_DBLCLKS, 1024, 768);
        ASSERT_TRUE(platform_sdl::video::SetDisplayMode(hwnd, 800, 600));
        SDL_Surface* image = Quadrants(800, 600);
        platform_sdl::video::Present(hwnd, image);
        platform_sdl::video::Present(hwnd, image);
        AllocationCounter counter;
        for (int i = 0; i < 10; ++i) platform_sdl::video::Present(hwnd, image);
        EXPECT_EQ(AllocationCounter::count, 0);
    }
}

TEST_F(Presenting, NothingIsPresentedForAMinimisedOrMissingWindow)
{
    HWND hwnd = MakeShownWindow(CS_DBLCLKS, 1024, 768);
    ASSERT_TRUE(platform_sdl::video::SetDisplayMode(hwnd, 800, 600));
    SDL_Surface* image = Quadrants(800, 600);
    int before = platform_testing::PresentCount();
    ShowWindow(hwnd, SW_MINIMIZE);
    platform_sdl::video::Present(hwnd, image);
    platform_sdl::video::Present(reinterpret_cast<HWND>(0x777), image);
    EXPECT_EQ(platform_testing::PresentCount(), before);
    EXPECT_FALSE(platform_sdl::video::SetDisplayMode(reinterpret_cast<HWND>(0x777), 800, 600));
    DestroyWindow(hwnd);
    platform_sdl::video::Present(hwnd, image);
    EXPECT_EQ(platform_testing::PresentCount(), before);
}

TEST_F(Presenting, RestoreDisplayModeBringsTheWindowBack)
{
    HWND hwnd = MakeShownWindow(CS_DBLCLKS, 640, 480);
    ASSERT_TRUE(platform_sdl::video::SetDisplayMode(hwnd, 800, 600));
    int width = 0, height = 0;
    platform_testing::WindowSize(&width, &height);
    EXPECT_EQ(width, 1024);
    platform_sdl::video::RestoreDisplayMode(hwnd);
    platform_testing::WindowSize(&width, &height);
    EXPECT_EQ(width, 640);
    EXPECT_EQ(height, 480);
    platform_testing::PushMouseMotion(630, 470);
    std::vector<MSG> messages = Drain();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].lParam, MAKELPARAM(630, 470)) << "window pixels again";
}

}  // namespace
