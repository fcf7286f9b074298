// The scroll game's scene (scroll_game.cpp) written straight on SDL2 as its best user would:
// SDL surfaces, colour-keyed (RLE) blits, SDL_ttf, presented through the window surface with
// the accelerated framebuffer off (XShm), scaled with SDL_BlitScaled in full screen.
//
// Usage: scroll_sdl BITS FRAMES [--windowed]     (BITS 16 or 32)
// Prints the same line as scroll_game.
#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// The same values as in scroll_game.cpp; change them together, or the two programs no longer draw
// the same scene.
const int Width = 800, Height = 600, Tile = 64, SpriteSize = 32, Sprites = 200;

// Whole milliseconds, cut by the integer division, on the system clock so that a launcher's own
// time can be compared.
double WallMs()
{
    using namespace std::chrono;
    return static_cast<double>(
        duration_cast<microseconds>(system_clock::now().time_since_epoch()).count() / 1000);
}

// For differences only: the steady clock is not moved by changes of the system time.
double NowMs()
{
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

// SDL_ttf reports through SDL's error string as well, so SDL_GetError serves for both libraries.
int Fail(const char* what)
{
    std::fprintf(stderr, "scroll_sdl: %s failed: %s\n", what, SDL_GetError());
    return 1;
}

// Writes straight into the pixels without a lock, which is allowed only while the surface has no
// RLE encoding. The value must already be in the surface's own format.
void Put(SDL_Surface* s, int x, int y, Uint32 v)
{
    std::memcpy(static_cast<Uint8*>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel, &v,
                s->format->BytesPerPixel);
}

}  // namespace

int main(int argc, char** argv)
{
    const double startMs = WallMs();
    // Text that is not a number becomes 0, which the check below refuses for both arguments.
    const int bits = argc > 1 ? std::atoi(argv[1]) : 16;
    const int frames = argc > 2 ? std::atoi(argv[2]) : 300;
    const bool windowed = argc > 3 && std::strcmp(argv[3], "--windowed") == 0;
    if ((bits != 16 && bits != 32) || frames < 2) return Fail("reading BITS FRAMES");
    // Must be set before the window surface is first asked for, as SDL reads the hint when it
    // creates it.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return Fail("SDL_Init");
    if (TTF_Init() != 0) return Fail("TTF_Init");
    // The windowed form has the frame's own size and so takes the plain blit when presenting.
    // Full-screen desktop keeps the desktop's resolution, which usually leads to the scaled path.
    SDL_Window* window =
        windowed ? SDL_CreateWindow("Scroll", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, Width,
                                    Height, 0)
                 : SDL_CreateWindow("Scroll", 0, 0, Width, Height, SDL_WINDOW_FULLSCREEN_DESKTOP);
    if (!window) return Fail("SDL_CreateWindow");
    SDL_ShowCursor(SDL_DISABLE);
    const Uint32 format = bits == 16 ? SDL_PIXELFORMAT_RGB565 : SDL_PIXELFORMAT_XRGB8888;
    SDL_Surface* back = SDL_CreateRGBSurfaceWithFormat(0, Width, Height, bits, format);
    SDL_Surface* tile = SDL_CreateRGBSurfaceWithFormat(0, Tile, Tile, bits, format);
    SDL_Surface* sprite = SDL_CreateRGBSurfaceWithFormat(0, SpriteSize, SpriteSize, bits, format);
    if (!back || !tile || !sprite) return Fail("SDL_CreateRGBSurfaceWithFormat");
    // Neighbours in a row differ in red by 8, which survives the cut to 5 bits at 16 bits, so a
    // scroll of one pixel changes every pixel of the background.
    for (int y = 0; y < Tile; ++y)
        for (int x = 0; x < Tile; ++x)
            Put(tile, x, y,
                SDL_MapRGB(tile->format, x * 8 & 0xF8, (x + y) * 4 & 0xFC, y * 8 & 0xF8));
    const Uint32 key = SDL_MapRGB(sprite->format, 255, 0, 255);
    for (int y = 0; y < SpriteSize; ++y)
        for (int x = 0; x < SpriteSize; ++x) {
            // Twice the distance from the centre at 15.5, in whole numbers: a corner gives 961 +
            // 961 = 1922, beyond 1024, and takes the key.
            const int dx = 2 * x - SpriteSize + 1, dy = 2 * y - SpriteSize + 1;
            const bool inside = dx * dx + dy * dy < SpriteSize * SpriteSize;
            // Green is at least 224 - 186 = 38 inside the disc and 0 in the key, so no pixel of
            // the disc turns transparent.
            Put(sprite, x, y,
                inside ? SDL_MapRGB(sprite->format, 255, static_cast<Uint8>(224 - 6 * y),
                                    static_cast<Uint8>(32 + 6 * x))
                       : key);
        }
    // Comes after the last Put, since an RLE surface must be locked before its pixels are touched.
    SDL_SetColorKey(sprite, SDL_TRUE | SDL_RLEACCEL, key);
    // Opened once, outside the timed loop; without a font at this path the program stops.
    TTF_Font* font =
        TTF_OpenFont("/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf", 16);
    if (!font) return Fail("TTF_OpenFont");

    struct Mover {
        int x, y, dx, dy;
    };
    std::vector<Mover> movers(Sprites);
    // The start places stay below 768 and 568, so each sprite begins wholly inside the frame.
    for (int i = 0; i < Sprites; ++i)
        movers[i] = Mover{(i * 97) % (Width - SpriteSize), (i * 61) % (Height - SpriteSize),
                          1 + i % 3, 1 + i % 2};
    std::vector<double> frameMs;
    double firstFrameMs = 0;
    bool quit = false;
    // The frame in the screen's format, made when scaling first needs it and then kept, so that
    // later frames pay for no allocation.
    SDL_Surface* same = nullptr;
    for (int frame = 0; frame < frames && !quit; ++frame) {
        SDL_Event event;
        while (SDL_PollEvent(&event))
            if (event.type == SDL_QUIT) quit = true;
        // Starts after the events are handled, so they are not part of the frame's time.
        const double t0 = NowMs();
        const int offset = frame % Tile;
        for (int ty = 0; ty < Height; ty += Tile)
            for (int tx = -offset; tx < Width; tx += Tile) {
                // SDL clips the tiles that stick out at the edges, so a negative tx may be passed.
                // It also writes the clipped rectangle back into at, which is why at is built anew
                // for each blit.
                SDL_Rect at{tx, ty, Tile, Tile};
                SDL_BlitSurface(tile, nullptr, back, &at);
            }
        for (Mover& m : movers) {
            SDL_Rect at{m.x, m.y, SpriteSize, SpriteSize};
            SDL_BlitSurface(sprite, nullptr, back, &at);
            m.x += m.dx;
            m.y += m.dy;
            if (m.x < 0 || m.x > Width - SpriteSize) m.dx = -m.dx, m.x += 2 * m.dx;
            // Turns back by undoing the step and taking it in reverse: from 567 with step 2, y is
            // 569, then 569 - 4 = 565.
            if (m.y < 0 || m.y > Height - SpriteSize) m.dy = -m.dy, m.y += 2 * m.dy;
        }
        char text[64];
        std::snprintf(text, sizeof text, "Frame %d  Score %d", frame, frame * 10);
        // The line is rendered afresh each frame because its numbers change, so that cost is timed
        // too. If rendering fails, the frame goes out without text.
        if (SDL_Surface* line = TTF_RenderText_Blended(font, text, SDL_Color{255, 255, 255, 255})) {
            SDL_Rect at{10, 10, line->w, line->h};
            SDL_BlitSurface(line, nullptr, back, &at);
            SDL_FreeSurface(line);
        }
        // Asked for each frame because a change of the window's size makes the old pointer
        // invalid. The surface belongs to the window and must not be freed here.
        SDL_Surface* screen = SDL_GetWindowSurface(window);
        if (!screen) return Fail("SDL_GetWindowSurface");
        if (screen->w == Width && screen->h == Height) {
            SDL_BlitSurface(back, nullptr, screen, nullptr);
        } else {
            // SDL_BlitScaled is fast only between surfaces of one format: the frame is
            // converted into one of the screen's first.
            if (!same || same->format->format != screen->format->format) {
                // Null on the first pass, which SDL_FreeSurface accepts.
                SDL_FreeSurface(same);
                same = SDL_ConvertSurface(back, screen->format, 0);
                if (!same) return Fail("SDL_ConvertSurface");
            }
            // When the formats already agree the conversion is skipped and back is scaled
            // directly.
            SDL_Surface* from = back;
            if (back->format->format != screen->format->format) {
                SDL_BlitSurface(back, nullptr, same, nullptr);
                from = same;
            }
            // The largest box of the image's aspect, centred.
            SDL_Rect box{0, 0, screen->w, screen->w * Height / Width};
            // On 1920x1080 the full width would need 1440 lines, so the height decides: 1080 * 800
            // / 600 = 1440 wide, with 240 pixels left on each side.
            if (box.h > screen->h) box = SDL_Rect{0, 0, screen->h * Width / Height, screen->h};
            box.x = (screen->w - box.w) / 2;
            box.y = (screen->h - box.h) / 2;
            SDL_BlitScaled(from, nullptr, screen, &box);
        }
        SDL_UpdateWindowSurface(window);
        // The first frame gives a moment for the start-up time; only the later ones give
        // durations.
        if (frame == 0)
            firstFrameMs = WallMs();
        else
            frameMs.push_back(NowMs() - t0);
    }
    std::vector<Uint8> a(static_cast<size_t>(Width) * Height * (bits / 8), 1), b(a.size());
    std::vector<double> copyMs;
    for (int i = 0; i < 50; ++i) {
        // The changed byte, checked after the copy, keeps the memcpy from being optimised away.
        a[static_cast<size_t>(i)] = static_cast<Uint8>(i);
        const double t0 = NowMs();
        std::memcpy(b.data(), a.data(), a.size());
        copyMs.push_back(NowMs() - t0);
        if (b[static_cast<size_t>(i)] != a[static_cast<size_t>(i)]) return Fail("memcpy");
    }
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    // The field names and their order match scroll_game's line, so one parser can read both.
    std::printf("start_ms %.0f first_frame_ms %.0f frame_min_ms %.4f frame_median_ms %.4f "
                "memcpy_min_ms %.4f memcpy_median_ms %.4f\n",
                startMs, firstFrameMs, *std::min_element(frameMs.begin(), frameMs.end()),
                median(frameMs), *std::min_element(copyMs.begin(), copyMs.end()), median(copyMs));
    // May still be null if no frame was scaled. The font must be closed before TTF_Quit, and the
    // surfaces and window go before SDL_Quit.
    SDL_FreeSurface(same);
    TTF_CloseFont(font);
    SDL_FreeSurface(sprite);
    SDL_FreeSurface(tile);
    SDL_FreeSurface(back);
    SDL_DestroyWindow(window);
    TTF_Quit();
    SDL_Quit();
    return 0;
}
