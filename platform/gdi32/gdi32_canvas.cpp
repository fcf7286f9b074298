// What a context draws on: a surface's pixels or a memory context's bitmap, seen top row first
// whatever the order of the rows in memory, and single pixels read and written at every depth.
#include "gdi32/gdi32_internal.h"
#include "gdi32/gdi32_object.h"

#include <algorithm>

namespace platform_gdi32 {

// Fills in a view of the context's pixels that the reads, writes and fills below all work through.
// Surfaces and bitmaps of 8 bits or more are locked through SDL, so each successful open needs a
// matching CloseCanvas; when this returns false, nothing is left locked.
bool OpenCanvas(const DeviceContext* context, Canvas* canvas)
{
    *canvas = Canvas{};
    const Bitmap* bitmap = context->memory ? BitmapOf(context->bitmap) : nullptr;
    if (context->memory && !bitmap) return false;
    if (bitmap && bitmap->bits < 8) {
        // No SDL surface holds 1- or 4-bit pixels as a target: these rows are GDI's own.
        Pixels& pixels = canvas->pixels;
        pixels.width = bitmap->width;
        pixels.height = bitmap->height;
        // The canvas keeps a null surface on this branch. That null is what makes CloseCanvas skip
        // the unlock and FillCanvas write pixel by pixel.
        pixels.format.indexed = true;
        pixels.format.colours = bitmap->colorCount;
        for (int i = 0; i < bitmap->colorCount; ++i)
            pixels.format.palette[i] = {bitmap->colors[i].rgbRed, bitmap->colors[i].rgbGreen,
                                        bitmap->colors[i].rgbBlue};
        canvas->bits = bitmap->bits;
    } else {
        if (!context->surface || !platform_sdl::surface::Lock(context->surface, &canvas->pixels))
            return false;
        canvas->surface = context->surface;
        canvas->bits = canvas->pixels.format.bytesPerPixel * 8;
        // The bitmap's own colour count replaces the locked format's, so ColorOfPixel shows
        // indices past it as black.
        if (bitmap && bitmap->bits == 8) canvas->pixels.format.colours = bitmap->colorCount;
    }
    if (bitmap) {
        // Start and pitch are replaced together so that row 0 is the image's top. With a bottom-up
        // stride of 8 the pitch is -8, and each image row down lies 8 bytes earlier in memory.
        canvas->pixels.pixels = bitmap->Row(0);
        canvas->pixels.pitch = static_cast<int>(bitmap->topDown ? bitmap->stride : -bitmap->stride);
    }
    canvas->clipped = context->clipped;
    // The rectangles are borrowed, not copied: the context and its clip list must stay unchanged
    // while the canvas is in use.
    canvas->clip = context->clip.data();
    canvas->clipCount = context->clip.size();
    return true;
}

bool Visible(const Canvas& canvas, int64_t x, int64_t y)
{
    if (x < 0 || y < 0 || x >= canvas.pixels.width || y >= canvas.pixels.height) return false;
    if (!canvas.clipped) return true;
    // The right and bottom edges are exclusive. A clipped canvas with an empty list shows nothing.
    for (size_t i = 0; i < canvas.clipCount; ++i) {
        const RECT& r = canvas.clip[i];
        if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return true;
    }
    return false;
}

void CloseCanvas(const Canvas& canvas)
{
    if (canvas.surface) platform_sdl::surface::Unlock(canvas.surface);
}

// Checks neither bounds nor clip; the caller must pass a position inside the canvas.
uint32_t ReadPixel(const Canvas& canvas, int64_t x, int64_t y)
{
    const uint8_t* row = canvas.Row(y);
    // The leftmost pixel is the highest bit: x = 10 reads byte 1 shifted right by 5.
    if (canvas.bits == 1) return (row[x >> 3] >> (7 - (x & 7))) & 1;
    if (canvas.bits == 4) return (row[x >> 1] >> (x & 1 ? 0 : 4)) & 0xF;
    uint32_t value = 0;
    // Copies only the pixel's own bytes, so a 24-bit pixel leaves the top byte of the value zero,
    // and the address need not be aligned.
    std::memcpy(&value, row + x * (canvas.bits / 8), static_cast<size_t>(canvas.bits / 8));
    return value;
}

// Like ReadPixel, trusts the position. Below 8 bits the neighbours share the byte, so it is read,
// changed in one place and written back.
void WritePixel(const Canvas& canvas, int64_t x, int64_t y, uint32_t pixel)
{
    uint8_t* row = canvas.Row(y);
    if (canvas.bits == 1) {
        const uint8_t bit = static_cast<uint8_t>(0x80 >> (x & 7));
        row[x >> 3] = static_cast<uint8_t>(pixel & 1 ? row[x >> 3] | bit : row[x >> 3] & ~bit);
        return;
    }
    if (canvas.bits == 4) {
        // Even columns take the high half of the byte: x = 3 changes the low half of byte 1.
        const int shift = x & 1 ? 0 : 4;
        row[x >> 1] =
            static_cast<uint8_t>((row[x >> 1] & ~(0xF << shift)) | (pixel & 0xF) << shift);
        return;
    }
    StorePixel(row + x * (canvas.bits / 8), pixel, canvas.bits / 8);
}

void FillCanvas(const Canvas& canvas, int64_t x, int64_t y, int64_t width, int64_t height,
                uint32_t pixel)
{
    if (canvas.clipped) {
        Canvas whole = canvas;
        // The copy is marked unclipped so that the nested call goes straight to the bounds check
        // and fill. Overlapping rectangles do no harm, as each writes the same value.
        whole.clipped = false;
        for (size_t i = 0; i < canvas.clipCount; ++i) {
            const RECT& r = canvas.clip[i];
            const int64_t left = std::max<int64_t>(x, r.left), top = std::max<int64_t>(y, r.top);
            const int64_t right = std::min<int64_t>(x + width, r.right),
                          bottom = std::min<int64_t>(y + height, r.bottom);
            if (left < right && top < bottom)
                FillCanvas(whole, left, top, right - left, bottom - top, pixel);
        }
        return;
    }
    const Pixels& p = canvas.pixels;
    const int64_t left = std::max<int64_t>(x, 0), right = std::min<int64_t>(x + width, p.width);
    const int64_t top = std::max<int64_t>(y, 0), bottom = std::min<int64_t>(y + height, p.height);
    // Also catches zero and negative extents.
    if (left >= right || top >= bottom) return;
    if (canvas.surface) {
        // SDL fills in the rows' memory order: a bottom-up bitmap's image row y is row
        // height - 1 - y of the surface.
        const bool flipped = p.pitch < 0;
        // With height 10, image rows 2 to 4 (top 2, bottom 5) become surface rows 5 to 7, so the
        // fill starts at 5.
        const int64_t first = flipped ? p.height - bottom : top;
        platform_sdl::surface::Fill(canvas.surface, static_cast<int>(left), static_cast<int>(first),
                                    static_cast<int>(right - left), static_cast<int>(bottom - top),
                                    pixel);
        return;
    }
    for (int64_t row = top; row < bottom; ++row)
        for (int64_t column = left; column < right; ++column)
            WritePixel(canvas, column, row, pixel);
}

COLORREF ColorOfPixel(const Format& format, uint32_t pixel)
{
    if (format.indexed) {
        // The count is raised to at least 0 before the cast, since a negative one would turn into
        // a huge unsigned limit.
        if (pixel >= static_cast<uint32_t>(std::max(format.colours, 0))) return RGB(0, 0, 0);
        const auto& c = format.palette[pixel];
        return RGB(c.r, c.g, c.b);
    }
    auto widen = [pixel](uint32_t mask, int shift, int loss) {
        const uint32_t raw = (pixel & mask) >> shift;
        if (loss == 0) return raw;
        // Repeats the channel's top bits in the freed low bits so that full intensity stays full:
        // a 5-bit 31 (loss 3) gives 248 | 7 = 255, and 16 gives 128 | 4 = 132.
        return (raw << loss | raw >> (8 - 2 * loss)) & 0xFF;
    };
    return RGB(widen(format.rmask, format.rshift, format.rloss),
               widen(format.gmask, format.gshift, format.gloss),
               widen(format.bmask, format.bshift, format.bloss));
}

namespace {

// The hatch patterns as Wine draws them, by HS_* style: rows of 8 pixels, bit 7 the leftmost,
// repeating from the device's origin.
constexpr uint8_t kHatches[6][8] = {
    {0x00, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00, 0x00},  // HS_HORIZONTAL
    {0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08},  // HS_VERTICAL
    {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01},  // HS_FDIAGONAL
    {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80},  // HS_BDIAGONAL
    {0x08, 0x08, 0x08, 0xFF, 0x08, 0x08, 0x08, 0x08},  // HS_CROSS
    {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81},  // HS_DIAGCROSS
};

// 32 bits need their own case because shifting a 32-bit value by 32 is undefined.
uint32_t PixelMaskOf(int bits) { return bits >= 32 ? 0xFFFFFFFFu : (uint32_t{1} << bits) - 1; }

}  // namespace

// Resolves a brush to pixel values of one format, so the ink suits only canvases of that format.
// False means there is nothing to paint with, and the ink is left untouched.
bool BrushInk(const DeviceContext* context, HGDIOBJ object, const Format& format, Ink* ink)
{
    Brush brush;
    if (!BrushOf(object, &brush) || brush.style == BS_NULL) return false;
    *ink = Ink{};
    ink->pixel = PixelOfColor(format, brush.color);
    ink->rop2 = context->rop2;
    if (brush.style == BS_HATCHED) {
        ink->hatch = kHatches[brush.hatch];
        ink->back = PixelOfColor(format, context->bkColor);
        ink->opaque = context->bkMode == OPAQUE;
    }
    if (brush.style == BS_PATTERN && brush.pattern) {
        const Pattern& source = *brush.pattern;
        ink->patternWidth = source.width;
        ink->patternHeight = source.height;
        const uint32_t text = PixelOfColor(format, context->textColor),
                       back = PixelOfColor(format, context->bkColor);
        ink->pattern.resize(static_cast<size_t>(source.width) * source.height);
        // Colours are converted once here instead of at each painted pixel. In a mono pattern set
        // bits take the background colour and clear bits the text colour.
        for (size_t i = 0; i < ink->pattern.size(); ++i)
            ink->pattern[i] = source.mono ? (source.bits[i] ? back : text)
                                          : PixelOfColor(format, source.colors[i]);
    }
    return true;
}

void PaintSpan(const Canvas& canvas, int64_t y, int64_t x0, int64_t x1, const Ink& ink)
{
    // FillCanvas applies the clip and bounds itself, so a plain copy needs no walk over spans.
    if (ink.Plain() && ink.rop2 == R2_COPYPEN) {
        if (x1 > x0) FillCanvas(canvas, x0, y, x1 - x0, 1, ink.pixel);
        return;
    }
    const uint32_t mask = PixelMaskOf(canvas.bits);
    ForEachSpan(canvas, y, x0, x1, [&](int64_t a, int64_t b) {
        for (int64_t x = a; x < b; ++x) {
            uint32_t value;
            // Where the ink has no value, the destination pixel stays as it was.
            if (!ink.At(x, y, &value)) continue;
            const uint32_t out = ink.rop2 == R2_COPYPEN
                                     ? value
                                     : ApplyRop2(ink.rop2, value, ReadPixel(canvas, x, y));
            // A raster operation can set bits above the depth: inverting a 4-bit 3 gives
            // 0xFFFFFFFC, which the mask cuts to 0xC.
            WritePixel(canvas, x, y, out & mask);
        }
    });
}

void PaintPixel(const Canvas& canvas, int64_t x, int64_t y, uint32_t pixel, int rop2)
{
    // Must come before the read and write below, which check nothing themselves.
    if (!Visible(canvas, x, y)) return;
    const uint32_t out =
        rop2 == R2_COPYPEN ? pixel : ApplyRop2(rop2, pixel, ReadPixel(canvas, x, y));
    WritePixel(canvas, x, y, out & PixelMaskOf(canvas.bits));
}

}  // namespace platform_gdi32
