// What a context draws on: a surface's pixels or a memory context's bitmap, seen top row first
// whatever the order of the rows in memory, and single pixels read and written at every depth.
#include "gdi32/gdi32_internal.h"
#include "gdi32/gdi32_object.h"

#include <algorithm>

namespace platform_gdi32 {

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
        if (bitmap && bitmap->bits == 8) canvas->pixels.format.colours = bitmap->colorCount;
    }
    if (bitmap) {
        canvas->pixels.pixels = bitmap->Row(0);
        canvas->pixels.pitch = static_cast<int>(bitmap->topDown ? bitmap->stride : -bitmap->stride);
    }
    return true;
}

void CloseCanvas(const Canvas& canvas)
{
    if (canvas.surface) platform_sdl::surface::Unlock(canvas.surface);
}

uint32_t ReadPixel(const Canvas& canvas, int64_t x, int64_t y)
{
    const uint8_t* row = canvas.Row(y);
    if (canvas.bits == 1) return (row[x >> 3] >> (7 - (x & 7))) & 1;
    if (canvas.bits == 4) return (row[x >> 1] >> (x & 1 ? 0 : 4)) & 0xF;
    uint32_t value = 0;
    std::memcpy(&value, row + x * (canvas.bits / 8), static_cast<size_t>(canvas.bits / 8));
    return value;
}

void WritePixel(const Canvas& canvas, int64_t x, int64_t y, uint32_t pixel)
{
    uint8_t* row = canvas.Row(y);
    if (canvas.bits == 1) {
        const uint8_t bit = static_cast<uint8_t>(0x80 >> (x & 7));
        row[x >> 3] = static_cast<uint8_t>(pixel & 1 ? row[x >> 3] | bit : row[x >> 3] & ~bit);
        return;
    }
    if (canvas.bits == 4) {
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
    const Pixels& p = canvas.pixels;
    const int64_t left = std::max<int64_t>(x, 0), right = std::min<int64_t>(x + width, p.width);
    const int64_t top = std::max<int64_t>(y, 0), bottom = std::min<int64_t>(y + height, p.height);
    if (left >= right || top >= bottom) return;
    if (canvas.surface) {
        // SDL fills in the rows' memory order: a bottom-up bitmap's image row y is row
        // height - 1 - y of the surface.
        const bool flipped = p.pitch < 0;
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
        if (pixel >= static_cast<uint32_t>(std::max(format.colours, 0))) return RGB(0, 0, 0);
        const auto& c = format.palette[pixel];
        return RGB(c.r, c.g, c.b);
    }
    auto widen = [pixel](uint32_t mask, int shift, int loss) {
        const uint32_t raw = (pixel & mask) >> shift;
        if (loss == 0) return raw;
        return (raw << loss | raw >> (8 - 2 * loss)) & 0xFF;
    };
    return RGB(widen(format.rmask, format.rshift, format.rloss),
               widen(format.gmask, format.gshift, format.gloss),
               widen(format.bmask, format.bshift, format.bloss));
}

}  // namespace platform_gdi32
