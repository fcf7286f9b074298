// Presentation in each scaling mode on SDL's dummy display (1024x768): where the image lands,
// the black bars, the mouse mapped through the same box, and warm presents that allocate nothing.
#include "user32/tests/window_fixture.h"

#include "sdl/video_glue.h"
#include "sdl/sdl_internal.h"

#include <SDL2/SDL.h>

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

// The operator new count of this test program (dsound_mixer_test.cpp replaces the operators).
long CountedAllocations();

namespace {

// These are 0x00RRGGBB values. PresentedPixel is compared against them directly, and the 32-bit
// test image is filled with them directly, so one set of constants serves both ends.
constexpr DWORD kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF, kWhite = 0xFFFFFF, kBlack = 0;

class ScaledPresent : public WindowTest {
protected:
    // The surfaces stay alive until here, so a test can present one image several times and to
    // several windows. The scaling variable belongs to the whole process; left set, it would carry
    // over into tests that run later.
    void TearDown() override
    {
        for (SDL_Surface* s : surfaces) SDL_FreeSurface(s);
        unsetenv("GAMELAYER_SCALE");
        WindowTest::TearDown();
    }
    // A display-mode window of 800x600 on the 1024x768 desktop, presenting in `mode`.
    HWND ModeWindow(const char* mode)
    {
        // The mode goes into the environment before Reset and before the window is made, so both
        // run with it already in place.
        setenv("GAMELAYER_SCALE", mode, 1);
        platform_testing::Reset();
        HWND hwnd = MakeShownWindow(CS_DBLCLKS, 1024, 768);
        // EXPECT and not ASSERT, because GoogleTest's fatal assertions only compile in functions
        // returning void.
        EXPECT_TRUE(platform_sdl::video::SetDisplayMode(hwnd, 800, 600));
        return hwnd;
    }
    // Four 32-bit quadrants, exact through every path: red, green / blue, white.
    SDL_Surface* Quadrants()
    {
        // RGB888 keeps red, green and blue in the low 24 bits of a 32-bit pixel, so the colour
        // constants need no SDL_MapRGB. Each call makes a new surface, which TearDown frees.
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 800, 600, 0, SDL_PIXELFORMAT_RGB888);
        surfaces.push_back(s);
        auto fill = [s](int x, int y, DWORD rgb) {
            SDL_Rect r{x, y, 400, 300};
            SDL_FillRect(s, &r, rgb);
        };
        fill(0, 0, kRed);
        fill(400, 0, kGreen);
        fill(0, 300, kBlue);
        fill(400, 300, kWhite);
        return s;
    }
    std::vector<SDL_Surface*> surfaces;
};

// The screen is 1.28 times the mode in both directions (1024/800 and 768/600), so the modes that
// scale freely fill it exactly. Integer scaling rounds 1.28 down to 1 and centres the image: (1024
// - 800) / 2 = 112 and (768 - 600) / 2 = 84.
struct ModeCase {
    const char* mode;
    int x, y, w, h;  // the box on the 1024x768 screen
};
const ModeCase kModeCases[] = {{"sharp", 0, 0, 1024, 768},
                               {"integer", 112, 84, 800, 600},
                               {"nearest", 0, 0, 1024, 768},
                               {"smooth", 0, 0, 1024, 768},
                               {"stretch", 0, 0, 1024, 768}};

TEST_F(ScaledPresent, EachModeFillsItsBoxBetweenBlackBars)
{
    for (const ModeCase& c : kModeCases) {
        SCOPED_TRACE(c.mode);
        HWND hwnd = ModeWindow(c.mode);
        platform_sdl::video::Present(hwnd, Quadrants());
        // The last column and row inside the box, so the corner probes catch a box that is one
        // pixel off. For integer they are 112 + 800 - 1 = 911 and 84 + 600 - 1 = 683.
        const int right = c.x + c.w - 1, bottom = c.y + c.h - 1;
        struct Probe {
            int x, y;
            DWORD rgb;
        } probes[] = {{c.x, c.y, kRed},
                      {right, c.y, kGreen},
                      {c.x, bottom, kBlue},
                      {right, bottom, kWhite},
                      {c.x + c.w / 4, c.y + c.h / 4, kRed},
                      {c.x + 3 * c.w / 4, c.y + 3 * c.h / 4, kWhite}};
        for (const Probe& p : probes)
            EXPECT_EQ(platform_testing::PresentedPixel(p.x, p.y), p.rgb)
                << "at " << p.x << "," << p.y;
        // Only a box with a margin has bars; for a box at 0 the probe would read column -1. For
        // integer the probes are columns 111 and 912, the first ones outside the box, at rows that
        // lie within its height.
        if (c.x > 0) {
            EXPECT_EQ(platform_testing::PresentedPixel(c.x - 1, c.y + 10), kBlack);
            EXPECT_EQ(platform_testing::PresentedPixel(right + 1, bottom - 10), kBlack);
        }
        if (c.y > 0) {
            EXPECT_EQ(platform_testing::PresentedPixel(c.x + 10, c.y - 1), kBlack);
            EXPECT_EQ(platform_testing::PresentedPixel(right - 10, bottom + 1), kBlack);
        }
        DestroyWindow(hwnd);
    }
}

// Without filtering the edge stays hard: nearest takes screen column 511 from image column 399
// (511 / 1.28 = 399.2) and 512 from 400, while integer subtracts its margin of 112 and gets the
// same two columns. Smooth at 511 has its pixel centre between image columns 399 and 400, so it
// mixes red and green.
TEST_F(ScaledPresent, SmoothBlendsTheEdgeWhereNearestAndIntegerDoNot)
{
    // The red/green edge sits at image column 400: screen x 512 in the full-width modes.
    struct Case {
        const char* mode;
        int x;
        bool blended;
    } cases[] = {{"nearest", 511, false}, {"nearest", 512, false}, {"integer", 511, false},
                 {"integer", 512, false}, {"smooth", 511, true},   {"sharp", 512, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " at " + std::to_string(c.x));
        HWND hwnd = ModeWindow(c.mode);
        platform_sdl::video::Present(hwnd, Quadrants());
        // Row 100 lies in the upper quadrants in these modes (image row 78 at full height, 16 for
        // integer), so only red and green can contribute and the blue byte must stay zero.
        DWORD pixel = platform_testing::PresentedPixel(c.x, 100);
        bool pure = pixel == kRed || pixel == kGreen;
        EXPECT_EQ(!pure, c.blended) << std::hex << "got 0x" << pixel;
        EXPECT_EQ(pixel & 0xFF, 0u) << "no blue in a red/green blend";
        DestroyWindow(hwnd);
    }
}

TEST_F(ScaledPresent, TheMouseMapsThroughEachModesBox)
{
    for (const ModeCase& c : kModeCases) {
        SCOPED_TRACE(c.mode);
        HWND hwnd = ModeWindow(c.mode);
        // Empties the queue of what creating the window left there, so that the single message
        // expected below can only come from the motion.
        Drain();
        // The expected values are the screen position less the box origin, divided by the scale,
        // rounded down and clamped to the image. In a full-screen box 1023 / 1.28 = 799.2 gives
        // 799. For integer, (107, 79) and (1023, 767) both lie on bars and clamp to (0, 0) and
        // (799, 599).
        struct Point {
            int x, y, modeX, modeY;
        } points[] = {
            {c.x, c.y, 0, 0},
            {c.x + c.w - 1, c.y + c.h - 1, 799, 599},
            {c.x + c.w / 2, c.y + c.h / 2, 400, 300},
            {c.x > 0 ? c.x - 5 : 0, c.y > 0 ? c.y - 5 : 0, 0, 0},  // on a bar: the nearest edge
            {1023, 767, 799, 599}};
        for (const Point& p : points) {
            platform_testing::PushMouseMotion(p.x, p.y);
            std::vector<MSG> messages = Drain();
            // Fatal, because messages[0] is read next and an empty vector has no first element.
            ASSERT_EQ(messages.size(), 1u);
            EXPECT_EQ(messages[0].lParam, MAKELPARAM(p.modeX, p.modeY))
                << "screen " << p.x << "," << p.y << " gave " << LOWORD(messages[0].lParam) << ","
                << HIWORD(messages[0].lParam);
        }
        DestroyWindow(hwnd);
    }
}

// Counts SDL's allocations while installed over its own allocator.
struct SdlAllocationCounter {
    SdlAllocationCounter()
    {
        // The current functions are saved before the wrappers replace them, since the wrappers
        // forward to them. Only one counter may exist at a time: a second would save the wrappers
        // themselves as the originals, and they would then call themselves without end.
        SDL_GetMemoryFunctions(&malloc_, &calloc_, &realloc_, &free_);
        count = 0;
        // The free function is passed on unwrapped. The wrappers hand out blocks from the original
        // allocator, so blocks from before, during and after the counting can all be freed by it.
        SDL_SetMemoryFunctions(Malloc, Calloc, Realloc, free_);
    }
    ~SdlAllocationCounter() { SDL_SetMemoryFunctions(malloc_, calloc_, realloc_, free_); }
    static void* Malloc(size_t n) { return ++count, malloc_(n); }
    static void* Calloc(size_t n, size_t s) { return ++count, calloc_(n, s); }
    static void* Realloc(void* p, size_t n) { return ++count, realloc_(p, n); }
    // Static because SDL takes plain function pointers with no user data, which leaves the
    // wrappers no object to reach.
    static inline SDL_malloc_func malloc_;
    static inline SDL_calloc_func calloc_;
    static inline SDL_realloc_func realloc_;
    static inline SDL_free_func free_;
    static inline int count = 0;
};

// What the window shows, grabbed whole, or a failed test.
std::vector<uint32_t> Shown(HWND hwnd)
{
    std::vector<uint32_t> rgb;
    int width = 0, height = 0;
    EXPECT_TRUE(platform_sdl::video::GrabPresented(hwnd, &rgb, &width, &height));
    EXPECT_EQ(width, 1024);
    EXPECT_EQ(height, 768);
    return rgb;
}

TEST_F(ScaledPresent, AFrameThatChangedInPlacesShowsWhatAWholePresentShows)
{
    // Presents after the first scale only what changed; the window must then show what a
    // window presenting the last frame alone shows, in every mode and depth, also after a
    // palette change and a frame that changed nowhere.
    std::mt19937 random(8);
    // The fixed seed makes the images the same in every run. The generator is shared by all cases,
    // so adding or reordering cases changes the images of those after.
    for (const ModeCase& c : kModeCases)
        for (Uint32 format :
             {SDL_PIXELFORMAT_INDEX8, SDL_PIXELFORMAT_RGB565, SDL_PIXELFORMAT_RGB888}) {
            SCOPED_TRACE(std::string(c.mode) + " " + SDL_GetPixelFormatName(format));
            SDL_Surface* image = SDL_CreateRGBSurfaceWithFormat(0, 800, 600, 0, format);
            surfaces.push_back(image);
            auto* bytes = static_cast<uint8_t*>(image->pixels);
            for (int i = 0; i < image->pitch * image->h; ++i)
                bytes[i] = static_cast<uint8_t>(random());
            if (image->format->palette) {
                SDL_Color colors[256];
                for (SDL_Color& color : colors)
                    color = SDL_Color{static_cast<Uint8>(random()), static_cast<Uint8>(random()),
                                      static_cast<Uint8>(random()), 255};
                SDL_SetPaletteColors(image->format->palette, colors, 0, 256);
            }
            HWND kept = ModeWindow(c.mode);
            platform_sdl::video::Present(kept, image);
            // Steps 0 and 1 draw, step 2 changes the palette or draws again if the format has
            // none, and step 3 leaves the image alone.
            for (int step = 0; step < 4; ++step) {
                if (step == 2 && image->format->palette) {
                    SDL_Color color{1, 2, 3, 255};
                    // Replaces the palette entry that the top left pixel uses, so the change is
                    // sure to be visible although no pixel byte differs.
                    SDL_SetPaletteColors(image->format->palette, &color, bytes[0], 1);
                } else if (step != 3) {
                    for (int i = 0; i < 40; ++i) {  // sprites and single pixels
                        // A rectangle may start near the right or bottom edge and reach past it;
                        // SDL_FillRect clips it to the surface.
                        SDL_Rect r{static_cast<int>(random() % 800),
                                   static_cast<int>(random() % 600), i % 2 ? 1 : 16,
                                   i % 2 ? 1 : 16};
                        SDL_FillRect(image, &r, static_cast<Uint32>(random()));
                    }
                }
                platform_sdl::video::Present(kept, image);
                // Grabbed before the window goes, as the comparison needs its picture after the
                // new window has presented the same image.
                std::vector<uint32_t> shown = Shown(kept);
                DestroyWindow(kept);
                HWND fresh = ModeWindow(c.mode);
                platform_sdl::video::Present(fresh, image);
                ASSERT_EQ(shown, Shown(fresh)) << "step " << step;
                DestroyWindow(fresh);
                // A new window is given the current image first, so that the next step's present
                // is again a second one, with an earlier frame to differ from.
                kept = ModeWindow(c.mode);
                platform_sdl::video::Present(kept, image);
            }
            DestroyWindow(kept);
        }
}

TEST_F(ScaledPresent, AfterAResizeTheWholeWindowIsPaintedAgain)
{
    // SDL gives a resized window a new surface, which may lie where the old one did; the
    // present that follows must paint all of it, not only what changed in the image.
    HWND hwnd = ModeWindow("sharp");
    SDL_Surface* image = Quadrants();
    platform_sdl::video::Present(hwnd, image);
    const std::vector<uint32_t> whole = Shown(hwnd);
    ASSERT_NE(platform_sdl::video::FindSdlWindow(hwnd), nullptr);
    SDL_Window* window = platform_sdl::video::FindSdlWindow(hwnd)->sdl;
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    ASSERT_NE(surface, nullptr);
    // None of the four quadrants has this colour, so a spot that the next present leaves out shows
    // up in the comparison.
    SDL_FillRect(surface, nullptr,
                 SDL_MapRGB(surface->format, 1, 2, 3));  // what a new surface may hold
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    event.window.windowID = SDL_GetWindowID(window);
    // The size is the one the window already has. Only the notification is simulated, so the
    // surface painted above is still in place when the event is handled.
    event.window.data1 = 1024;
    event.window.data2 = 768;
    SDL_PushEvent(&event);
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    // The image is the one presented before, unchanged. A present that went by image changes alone
    // would find nothing to do and leave the fill colour showing.
    platform_sdl::video::Present(hwnd, image);
    EXPECT_EQ(Shown(hwnd), whole);
    DestroyWindow(hwnd);
}

TEST_F(ScaledPresent, WarmPresentsAllocateNothingInAnyModeOrDepth)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the sanitizers' allocators are not counted";
#endif
    for (const ModeCase& c : kModeCases)
        for (Uint32 format :
             {SDL_PIXELFORMAT_INDEX8, SDL_PIXELFORMAT_RGB565, SDL_PIXELFORMAT_RGB888}) {
            SCOPED_TRACE(std::string(c.mode) + " " + SDL_GetPixelFormatName(format));
            HWND hwnd = ModeWindow(c.mode);
            SDL_Surface* image = SDL_CreateRGBSurfaceWithFormat(0, 800, 600, 0, format);
            surfaces.push_back(image);
            // A sprite's worth changes in two places between presents, so that only that is
            // presented again.
            auto change = [image](int i) {
                for (SDL_Rect r : {SDL_Rect{100, 100, 16, 16}, SDL_Rect{600, 400, 16, 16}})
                    SDL_FillRect(image, &r, i % 2 ? 0xFFFFFFu : 0u);
            };
            // The warm-up lets first-time buffers be set up before counting starts, and draws both
            // colours, so neither kind of update is new afterwards.
            for (int i = 0; i < 3; ++i) {
                change(i);
                platform_sdl::video::Present(hwnd, image);
            }
            long before = CountedAllocations();
            // Installed after the warm-up, with its count starting at zero. SDL's allocations and
            // operator new are counted separately, so both need a check.
            SdlAllocationCounter counter;
            for (int i = 0; i < 5; ++i) {
                // The first round repeats the black squares the warm-up ended on, so that present
                // finds no change; the four after it alternate white and black and do.
                change(i);
                platform_sdl::video::Present(hwnd, image);
            }
            // Both counts are checked before DestroyWindow, so that taking the window down cannot
            // add to them.
            EXPECT_EQ(SdlAllocationCounter::count, 0);
            EXPECT_EQ(CountedAllocations() - before, 0);
            DestroyWindow(hwnd);
        }
}

}  // namespace
