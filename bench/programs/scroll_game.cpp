// A game as a user might write it straight on Win32 and DirectDraw 7, built for both builds:
// a tiled background that scrolls one pixel a frame (every pixel of the frame changes), 200
// colour-keyed sprites and a line of text, drawn into an off-screen surface and copied onto the
// primary each frame. Timed for the program benchmarks (tools/bench-programs.sh).
//
// Usage: scroll_game BITS FRAMES      (BITS 8, 16 or 32)
// Prints one line: start_ms and first_frame_ms (wall-clock ms since 1970: entry to WinMain and
// the end of the first frame's present), frame_min_ms and frame_median_ms (frames 2 to FRAMES,
// each from the start of its drawing to the end of its present), and memcpy_min_ms and
// memcpy_median_ms (one memcpy of the frame's bytes, in the same run).
#include <windows.h>

#include <ddraw.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Width and Height serve both as the display mode and as the size of the back surface; the sprite
// bounds and the tile clipping below rest on them too.
const int Width = 800, Height = 600, Tile = 64, SpriteSize = 32, Sprites = 200;

// The division is done on integers, so the time is cut to a whole millisecond. It comes from the
// system clock so that another process can compare it with its own time.
double WallMs()
{
    using namespace std::chrono;
    return static_cast<double>(
        duration_cast<microseconds>(system_clock::now().time_since_epoch()).count() / 1000);
}

// The steady clock never runs backwards, so the difference of two calls is a sound duration; the
// value alone has no meaning as a date.
double NowMs()
{
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

// A pixel value of the surface's format for an RGB colour (8 bits: the palette index `index`).
struct Format {
    int bits = 0;
    DWORD rmask = 0, gmask = 0, bmask = 0;
    // At 16 or 32 bits each mask must have a bit set, or the search for its lowest bit would not
    // end, and at most 8 bits, since the colour is shifted right by 8 - width.
    DWORD Pixel(int r, int g, int b, int index) const
    {
        if (bits == 8) return static_cast<DWORD>(index);
        // Finds the mask's lowest bit and its run of ones, then keeps the colour's top bits. Mask
        // 0xF800 gives shift 11 and width 5, so 255 becomes 31 and then 0xF800.
        auto put = [](DWORD mask, int value) {
            int shift = 0, width = 0;
            while (!(mask >> shift & 1)) ++shift;
            while (mask >> (shift + width) & 1) ++width;
            return static_cast<DWORD>(value >> (8 - width)) << shift;
        };
        return put(rmask, r) | put(gmask, g) | put(bmask, b);
    }
};

// Copies the first bytes of the value, which are its low ones on little-endian Windows. Rows are
// stepped by lPitch, as a row may be longer than its pixels. The surface must be locked, with desc
// filled by that Lock.
void PutPixel(const DDSURFACEDESC2& desc, int bytes, int x, int y, DWORD value)
{
    std::memcpy(static_cast<BYTE*>(desc.lpSurface) + y * desc.lPitch + x * bytes, &value,
                static_cast<size_t>(bytes));
}

// No pixel format is asked for, so the surface takes that of the display mode; call it only after
// SetDisplayMode. Gives null on failure, and the caller owns the reference.
LPDIRECTDRAWSURFACE7 MakeSurface(LPDIRECTDRAW7 dd, int width, int height)
{
    DDSURFACEDESC2 desc = {};
    desc.dwSize = sizeof(desc);
    desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
    desc.dwWidth = static_cast<DWORD>(width);
    desc.dwHeight = static_cast<DWORD>(height);
    desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
    LPDIRECTDRAWSURFACE7 surface = nullptr;
    return dd->CreateSurface(&desc, &surface, nullptr) == DD_OK ? surface : nullptr;
}

int Fail(const char* what)
{
    std::fprintf(stderr, "scroll_game: %s failed\n", what);
    return 1;
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int)
{
    // Taken before any other work, so that the time to the first frame includes the window, the
    // mode change and the surfaces.
    const double startMs = WallMs();
    int bits = 16, frames = 300;
    // FRAMES may be left out and stays 300. At least 2 are needed because the first frame is not
    // put in frameMs, and the minimum and median need an element.
    if (std::sscanf(commandLine, "%d %d", &bits, &frames) < 1 ||
        (bits != 8 && bits != 16 && bits != 32) || frames < 2)
        return Fail("reading the command line (BITS FRAMES)");

    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = "ScrollGame";
    RegisterClassA(&windowClass);
    HWND hwnd = CreateWindowExA(0, "ScrollGame", "Scroll", WS_POPUP | WS_VISIBLE, 0, 0,
                                GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN),
                                nullptr, nullptr, instance, nullptr);
    if (!hwnd) return Fail("CreateWindowEx");
    ShowCursor(FALSE);

    LPDIRECTDRAW7 dd = nullptr;
    if (DirectDrawCreateEx(nullptr, reinterpret_cast<void**>(&dd), IID_IDirectDraw7, nullptr) !=
        DD_OK)
        return Fail("DirectDrawCreateEx");
    // SetDisplayMode needs the exclusive full-screen level, so this must come first.
    if (dd->SetCooperativeLevel(hwnd, DDSCL_FULLSCREEN | DDSCL_EXCLUSIVE) != DD_OK)
        return Fail("SetCooperativeLevel");
    if (dd->SetDisplayMode(Width, Height, static_cast<DWORD>(bits), 0, 0) != DD_OK)
        return Fail("SetDisplayMode");

    DDSURFACEDESC2 desc = {};
    desc.dwSize = sizeof(desc);
    desc.dwFlags = DDSD_CAPS;
    desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
    LPDIRECTDRAWSURFACE7 primary = nullptr;
    if (dd->CreateSurface(&desc, &primary, nullptr) != DD_OK) return Fail("the primary");
    LPDIRECTDRAWSURFACE7 back = MakeSurface(dd, Width, Height);
    LPDIRECTDRAWSURFACE7 tile = MakeSurface(dd, Tile, Tile);
    LPDIRECTDRAWSURFACE7 sprite = MakeSurface(dd, SpriteSize, SpriteSize);
    if (!back || !tile || !sprite) return Fail("the off-screen surfaces");

    // The masks are read back from a real surface instead of being assumed, as 16 bits may mean
    // 555 or 565.
    desc = {};
    desc.dwSize = sizeof(desc);
    if (back->GetSurfaceDesc(&desc) != DD_OK) return Fail("GetSurfaceDesc");
    const DDPIXELFORMAT& pf = desc.ddpfPixelFormat;
    const Format format{bits, pf.dwRBitMask, pf.dwGBitMask, pf.dwBBitMask};
    if (bits == 8) {
        // Index i: a colour of its own, so that the scrolled tile changes every pixel.
        PALETTEENTRY entries[256];
        // Red alone tells all 256 entries apart. Blue wraps in its byte: entry 40 has 280, stored
        // as 24.
        for (int i = 0; i < 256; ++i)
            entries[i] = PALETTEENTRY{static_cast<BYTE>(i), static_cast<BYTE>(255 - i),
                                      static_cast<BYTE>(i * 7), 0};
        LPDIRECTDRAWPALETTE palette = nullptr;
        if (dd->CreatePalette(DDPCAPS_8BIT | DDPCAPS_ALLOW256, entries, &palette, nullptr) != DD_OK)
            return Fail("CreatePalette");
        // Both surfaces share one palette, so an index copied from back to primary keeps its
        // colour.
        primary->SetPalette(palette);
        back->SetPalette(palette);
    }

    // The tile: a pattern in which each pixel differs from its left neighbour.
    const int bytes = bits / 8;
    // This clears what pf refers to; format already holds its own copy of the masks.
    desc = {};
    desc.dwSize = sizeof(desc);
    if (tile->Lock(nullptr, &desc, DDLOCK_WAIT | DDLOCK_WRITEONLY, nullptr) != DD_OK)
        return Fail("locking the tile");
    // Red steps by 8 with x and wraps after 32 pixels: x = 33 gives 264 & 0xF8 = 8. The seam
    // between two tiles differs as well, 248 beside 0. At 8 bits the index steps by 3 along the
    // row.
    for (int y = 0; y < Tile; ++y)
        for (int x = 0; x < Tile; ++x)
            PutPixel(desc, bytes, x, y,
                     format.Pixel(x * 8 & 0xF8, (x + y) * 4 & 0xFC, y * 8 & 0xF8,
                                  (x * 3 + y * 64) & 0xFF));
    tile->Unlock(nullptr);
    // The sprite: a disc on the key colour.
    const DWORD key = format.Pixel(255, 0, 255, 255);
    desc = {};
    desc.dwSize = sizeof(desc);
    if (sprite->Lock(nullptr, &desc, DDLOCK_WAIT | DDLOCK_WRITEONLY, nullptr) != DD_OK)
        return Fail("locking the sprite");
    for (int y = 0; y < SpriteSize; ++y)
        for (int x = 0; x < SpriteSize; ++x) {
            // Distances from the centre are doubled to stay whole, as the centre lies at 15.5. At
            // x = 0 dx is -31: with y = 12 the sum is 961 + 49 = 1010, inside 1024, and with y =
            // 11 it is 1042, outside.
            const int dx = 2 * x - SpriteSize + 1, dy = 2 * y - SpriteSize + 1;
            const bool inside = dx * dx + dy * dy < SpriteSize * SpriteSize;
            // The disc must not hold the key colour, or it would have holes. Its green runs from
            // 224 down to 38 while the key's is 0, and its indices are 200 to 207 while the key's
            // is 255.
            PutPixel(desc, bytes, x, y,
                     inside ? format.Pixel(255, 224 - 6 * y, 32 + 6 * x, 200 + y / 4) : key);
        }
    sprite->Unlock(nullptr);
    // Low and high ends are equal, so exactly one pixel value is transparent.
    DDCOLORKEY colorKey = {key, key};
    sprite->SetColorKey(DDCKEY_SRCBLT, &colorKey);

    struct Mover {
        int x, y, dx, dy;
    };
    std::vector<Mover> movers(Sprites);
    // Places and speeds follow from i, so each run draws the same scene. Sprite 10 starts at x =
    // 970 % 768 = 202, y = 610 % 568 = 42, with steps 2 and 1.
    for (int i = 0; i < Sprites; ++i)
        movers[i] = Mover{(i * 97) % (Width - SpriteSize), (i * 61) % (Height - SpriteSize),
                          1 + i % 3, 1 + i % 2};
    HFONT font = CreateFontA(20, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                             OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                             DEFAULT_PITCH | FF_SWISS, "Arial");

    std::vector<double> frameMs;
    double firstFrameMs = 0;
    RECT whole = {0, 0, Width, Height};
    for (int frame = 0; frame < frames; ++frame) {
        // Messages are handled before t0, which keeps them out of the frame's time.
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
        const double t0 = NowMs();
        const int offset = frame % Tile;
        for (int ty = 0; ty < Height; ty += Tile)
            for (int tx = -offset; tx < Width; tx += Tile) {
                // BltFast does not clip, so the source rectangle is cut to what fits. The last row
                // starts at 576 and shows 24 lines.
                RECT from = {0, 0, Tile, std::min(Tile, Height - ty)};
                int x = tx;
                // With offset 10 the first tile starts at -10: its columns from 10 on are drawn at
                // x = 0.
                if (x < 0) {
                    from.left = -x;
                    x = 0;
                }
                // With the same offset the last tile starts at 758 and gives only 42 columns.
                from.right = std::min<LONG>(Tile, from.left + (Width - x));
                back->BltFast(static_cast<DWORD>(x), static_cast<DWORD>(ty), tile, &from,
                              DDBLTFAST_NOCOLORKEY | DDBLTFAST_WAIT);
            }
        RECT spriteRect = {0, 0, SpriteSize, SpriteSize};
        for (Mover& m : movers) {
            back->BltFast(static_cast<DWORD>(m.x), static_cast<DWORD>(m.y), sprite, &spriteRect,
                          DDBLTFAST_SRCCOLORKEY | DDBLTFAST_WAIT);
            m.x += m.dx;
            m.y += m.dy;
            // A step out of range is undone and taken the other way: from 767 with step 3, x is
            // 770, then 770 - 6 = 764. The sprite thus stays wholly on the surface, as BltFast
            // requires.
            if (m.x < 0 || m.x > Width - SpriteSize) m.dx = -m.dx, m.x += 2 * m.dx;
            if (m.y < 0 || m.y > Height - SpriteSize) m.dy = -m.dy, m.y += 2 * m.dy;
        }
        HDC dc = nullptr;
        // The surface stays locked while the DC is held, so ReleaseDC must come before the copy to
        // the primary.
        if (back->GetDC(&dc) == DD_OK) {
            char text[64];
            const int length =
                std::snprintf(text, sizeof text, "Frame %d  Score %d", frame, frame * 10);
            SetBkMode(dc, TRANSPARENT);
            SetTextColor(dc, RGB(255, 255, 255));
            // The old font goes back before the DC is released, so that ours is not selected in it
            // when deleted at the end.
            HGDIOBJ old = SelectObject(dc, font);
            TextOutA(dc, 10, 10, text, length);
            SelectObject(dc, old);
            back->ReleaseDC(dc);
        }
        // The copy is the present and falls inside the measured time. After a loss nothing is
        // redrawn here, because the next frame paints all of back again.
        if (primary->BltFast(0, 0, back, &whole, DDBLTFAST_WAIT) == DDERR_SURFACELOST) {
            primary->Restore();
            back->Restore();
        }
        // The first frame is kept as a wall-clock moment to set against startMs, and its one-off
        // costs stay out of the minimum and median.
        if (frame == 0)
            firstFrameMs = WallMs();
        else
            frameMs.push_back(NowMs() - t0);
    }

    // One memcpy of the frame's bytes, as the baseline of the same run.
    std::vector<BYTE> a(static_cast<size_t>(Width) * Height * bytes, 1), b(a.size());
    std::vector<double> copyMs;
    for (int i = 0; i < 50; ++i) {
        // A byte changes on each pass and is checked in the copy, so the compiler can't drop the
        // memcpy as unused.
        a[static_cast<size_t>(i)] = static_cast<BYTE>(i);
        const double t0 = NowMs();
        std::memcpy(b.data(), a.data(), a.size());
        copyMs.push_back(NowMs() - t0);
        if (b[static_cast<size_t>(i)] != a[static_cast<size_t>(i)]) return Fail("memcpy");
    }
    // Sorts its own copy of the values. For an even count it takes the upper middle: of 50 copies,
    // the 26th smallest.
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    std::printf("start_ms %.0f first_frame_ms %.0f frame_min_ms %.4f frame_median_ms %.4f "
                "memcpy_min_ms %.4f memcpy_median_ms %.4f\n",
                startMs, firstFrameMs, *std::min_element(frameMs.begin(), frameMs.end()),
                median(frameMs), *std::min_element(copyMs.begin(), copyMs.end()), median(copyMs));
    std::fflush(stdout);
    DeleteObject(font);
    sprite->Release();
    tile->Release();
    back->Release();
    primary->Release();
    dd->Release();
    DestroyWindow(hwnd);
    return 0;
}
