// What the gdi32 sources share: device contexts as the drawing calls see them, and GDI's
// conversion of colours into the pixel format of a context's surface.
#ifndef PLATFORM_GDI32_GDI32_INTERNAL_H
#define PLATFORM_GDI32_GDI32_INTERNAL_H

#include <windows.h>

#include "sdl/surface_glue.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace platform_gdi32 {

// A surface's context draws on its SDL surface; a memory context on the bitmap selected into
// it (`surface` is then the bitmap's, null for a 1-bit one).
struct DeviceContext {
    SDL_Surface* surface = nullptr;
    bool memory = false;
    HGDIOBJ bitmap = nullptr;
    COLORREF textColor = 0;
    COLORREF bkColor = 0;
    int bkMode = 0;
    HGDIOBJ font = nullptr;
    HGDIOBJ brush = nullptr;
    HGDIOBJ pen = nullptr;
    HGDIOBJ palette = nullptr;
    POINT position = {0, 0};  // logical
    int rop2 = R2_COPYPEN;
    // Logical to device coordinates (MM_TEXT): device = logical - windowOrigin + viewportOrigin.
    POINT viewportOrigin = {0, 0};
    POINT windowOrigin = {0, 0};
    // The clip region in device pixels, rectangles that do not overlap; without one the whole
    // canvas is drawn on.
    bool clipped = false;
    std::vector<RECT> clip;
    bool drew = false;  // a drawing call has drawn on it since DrewOn last asked
    bool alive = false;

    int64_t DeviceX(int64_t x) const { return x - windowOrigin.x + viewportOrigin.x; }
    int64_t DeviceY(int64_t y) const { return y - windowOrigin.y + viewportOrigin.y; }
};

// The context behind a handle from CreateSurfaceDC or CreateCompatibleDC, or null.
DeviceContext* LookupDC(HDC dc);
// A memory context that draws on a bitmap without selecting it (the bitmap may be selected
// elsewhere), for the calls that take a bitmap by handle; null for a handle that is none.
HDC CreateBorrowingDC(HGDIOBJ bitmap);
void DeleteBorrowingDC(HDC dc);

using platform_sdl::surface::Format;
using platform_sdl::surface::Pixels;

// What a context draws on, locked: row y (0: top) starts at pixels.pixels + y * pixels.pitch
// (the pitch is negative over a bottom-up DIB section's rows). `bits` is 1, 8, 16, 24 or 32;
// 1- and 8-bit canvases carry their colours in pixels.format.palette.
// Drawing calls draw only inside the context's clip region, when it has one.
struct Canvas {
    Pixels pixels;
    int bits = 0;
    SDL_Surface* surface = nullptr;
    const RECT* clip = nullptr;
    size_t clipCount = 0;
    bool clipped = false;
    uint8_t* Row(int64_t y) const { return pixels.pixels + y * pixels.pitch; }
};
bool OpenCanvas(const DeviceContext* context, Canvas* canvas);
void CloseCanvas(const Canvas& canvas);
// Whether a drawing call may write the pixel: on the canvas and inside the clip region.
bool Visible(const Canvas& canvas, int64_t x, int64_t y);
// Calls f(x0, x1) for each run of row y's columns [x0, x1) that a drawing call may write.
template <class F>
void ForEachSpan(const Canvas& canvas, int64_t y, int64_t x0, int64_t x1, F&& f)
{
    if (y < 0 || y >= canvas.pixels.height) return;
    x0 = x0 < 0 ? 0 : x0;
    x1 = x1 > canvas.pixels.width ? canvas.pixels.width : x1;
    if (!canvas.clipped) {
        if (x0 < x1) f(x0, x1);
        return;
    }
    for (size_t i = 0; i < canvas.clipCount; ++i) {
        const RECT& r = canvas.clip[i];
        if (y < r.top || y >= r.bottom) continue;
        const int64_t a = x0 > r.left ? x0 : r.left, b = x1 < r.right ? x1 : r.right;
        if (a < b) f(a, b);
    }
}
// Fills the part of the rectangle that a drawing call may write with one pixel value.
void FillCanvas(const Canvas& canvas, int64_t x, int64_t y, int64_t width, int64_t height,
                uint32_t pixel);

// What a pen or a brush puts on the pixels it covers: one pixel value, or for a hatched brush
// the value where its 8 x 8 pattern (aligned to the device's pixels) is set and elsewhere the
// background colour in OPAQUE mode, nothing in TRANSPARENT mode; each combined with the pixel
// it covers by the binary raster operation (SetROP2).
struct Ink {
    uint32_t pixel = 0;
    uint32_t back = 0;
    bool opaque = true;
    const uint8_t* hatch = nullptr;  // 8 rows, bit 7 of each the leftmost column
    int rop2 = R2_COPYPEN;
    // A pattern brush's pixels in the canvas's format, rows of patternWidth, repeating from the
    // device's origin like hatches; empty for other brushes.
    std::vector<uint32_t> pattern;
    int64_t patternWidth = 0, patternHeight = 0;

    // The value at a device pixel; false where a hatch's background is transparent.
    bool At(int64_t x, int64_t y, uint32_t* value) const
    {
        if (!pattern.empty()) {
            *value =
                pattern[static_cast<size_t>((y % patternHeight) * patternWidth + x % patternWidth)];
            return true;
        }
        if (!hatch) {
            *value = pixel;
            return true;
        }
        const bool set = hatch[y & 7] & (0x80 >> (x & 7));
        *value = set ? pixel : back;
        return set || opaque;
    }
    bool Plain() const { return !hatch && pattern.empty(); }
};
// The brush's ink in a context; false for the null brush or a handle that is no brush.
bool BrushInk(const DeviceContext* context, HGDIOBJ brush, const Format& format, Ink* ink);
// Row y's columns [x0, x1) in the ink, clipped.
void PaintSpan(const Canvas& canvas, int64_t y, int64_t x0, int64_t x1, const Ink& ink);
// One pixel of `pixel` through the raster operation, clipped.
void PaintPixel(const Canvas& canvas, int64_t x, int64_t y, uint32_t pixel, int rop2);
// The binary raster operation (1 to 16) of a pen or brush value over a pixel value.
inline uint32_t ApplyRop2(int rop2, uint32_t pen, uint32_t pixel)
{
    const unsigned code = static_cast<unsigned>(rop2 - 1);
    uint32_t result = 0;
    if (code & 1) result |= ~pen & ~pixel;
    if (code & 2) result |= ~pen & pixel;
    if (code & 4) result |= pen & ~pixel;
    if (code & 8) result |= pen & pixel;
    return result;
}
uint32_t ReadPixel(const Canvas& canvas, int64_t x, int64_t y);
void WritePixel(const Canvas& canvas, int64_t x, int64_t y, uint32_t pixel);
// The colour a pixel value shows: its palette entry, or its channels widened by repeating
// their top bits.
COLORREF ColorOfPixel(const Format& format, uint32_t pixel);

// The pixel value GDI writes for a colour: at 8 bits the nearest palette entry (squared
// distance, the lowest index on a tie), otherwise the top bits of each channel.
uint32_t PixelOfRgb(const Format& format, uint8_t red, uint8_t green, uint8_t blue);
uint32_t PixelOfColor(const Format& format, COLORREF color);
int NearestPaletteIndex(const Format& format, uint8_t red, uint8_t green, uint8_t blue);

// One axis of the copy: the destination pixels [first, first + begin.size()) that lie on the
// surface and, for each, the source pixels [begin, end) it takes, within the image (begin -1:
// none). Wine's rule, probed: growing, destination pixel k takes the source pixel its centre
// falls on, a centre on a boundary taking the lower pixel; shrinking, source pixel j goes to
// the destination pixel its centre falls on, likewise, and the pixels that meet there are
// combined (the context's default stretch mode, BLACKONWHITE, ANDs them).
struct Axis {
    int64_t first = 0;
    std::vector<int> begin, end;
    bool straight = false;  // same size, not mirrored: source pixels follow one another
};

// `srcLow` is the image coordinate of the source span's first pixel (top or left), `s` its
// length; `mirror` reverses the span across the destination.
void MapAxis(int64_t destOrigin, int64_t destLength, int64_t srcLow, int64_t s, bool mirror,
             int64_t surfaceSize, int64_t imageSize, Axis* axis);

// Colours to destination pixels. At 8 bits an image's colour goes to the palette entry nearest
// to the centre of its 5-5-5 cell, (c & 0xF8) | 4 in each channel, as Wine's GDI maps it (so
// RGB(15, 15, 15) takes an entry at (10, 10, 10) over one at (15, 15, 15); checked on 4,096
// colours). Every colour costs a palette search, so results are kept in a small direct-mapped
// cache.
class ColorMapper {
public:
    explicit ColorMapper(const Format& format) : format_(format)
    {
        if (format.colours) cache_.assign(kCacheSize, 0);
    }
    uint32_t Map(uint8_t r, uint8_t g, uint8_t b)
    {
        if (!format_.colours) return PixelOfRgb(format_, r, g, b);
        const uint32_t rgb = (static_cast<uint32_t>(r) << 16) | (g << 8) | b;
        uint64_t& slot = cache_[(rgb * 2654435761u) >> (32 - kCacheBits)];
        if ((slot >> 32) != rgb + 1)
            slot = (static_cast<uint64_t>(rgb + 1) << 32) |
                   PixelOfRgb(format_, (r & 0xF8) | 4, (g & 0xF8) | 4, (b & 0xF8) | 4);
        return static_cast<uint32_t>(slot);
    }

private:
    static constexpr int kCacheBits = 12;
    static constexpr size_t kCacheSize = size_t{1} << kCacheBits;
    const Format& format_;
    std::vector<uint64_t> cache_;  // (colour + 1) << 32 | pixel; 0 is empty
};

// Writes the low 1 to 4 bytes of `value` at `p`, as a pixel of that many bytes.
inline void StorePixel(uint8_t* p, uint32_t value, int bytesPerPixel)
{
    switch (bytesPerPixel) {
    case 1: *p = static_cast<uint8_t>(value); break;
    case 2: {
        const uint16_t v = static_cast<uint16_t>(value);
        std::memcpy(p, &v, 2);
        break;
    }
    case 3:
        p[0] = static_cast<uint8_t>(value), p[1] = static_cast<uint8_t>(value >> 8),
        p[2] = static_cast<uint8_t>(value >> 16);
        break;
    default: std::memcpy(p, &value, 4); break;
    }
}

}  // namespace platform_gdi32

#endif
