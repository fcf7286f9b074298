// BitBlt, StretchBlt and PatBlt between any two contexts (surfaces and memory contexts, 1 to 32
// bits) with every ternary raster operation, through each context's origins and the
// destination's clip region, and SetPixel and GetPixel. The raster operations
// and colour conversions are hand-written: SDL has no raster operations, and its conversions into
// 8-bit pixels do not pick GDI's nearest colours. Copies that need neither go through SDL.
#include "gdi32/gdi32_internal.h"
#include "gdi32/gdi32_object.h"

#include "common/state.h"

#include <algorithm>
#include <cstdlib>

namespace platform_gdi32 {

namespace {

struct Scratch {
    std::vector<uint32_t> pixels;
    std::vector<uint8_t> present;
};

Scratch& State() { return platform_common::KeptState<Scratch>(); }

uint8_t RopCode(DWORD rop) { return static_cast<uint8_t>(rop >> 16); }
bool UsesSource(uint8_t code) { return ((code >> 2) ^ code) & 0x33; }
bool UsesPattern(uint8_t code) { return ((code >> 4) ^ code) & 0x0F; }

// Bit i of the code is the result for pattern bit (i >> 2), source bit (i >> 1) & 1 and
// destination bit i & 1, applied to every bit of the pixel values at once.
uint32_t ApplyRop(uint8_t code, uint32_t p, uint32_t s, uint32_t d)
{
    switch (code) {
    case 0xCC: return s;
    case 0xF0: return p;
    case 0x88: return s & d;
    case 0xEE: return s | d;
    case 0x66: return s ^ d;
    default: break;
    }
    uint32_t result = 0;
    for (int i = 0; i < 8; ++i)
        if (code >> i & 1) result |= (i & 4 ? p : ~p) & (i & 2 ? s : ~s) & (i & 1 ? d : ~d);
    return result;
}

uint32_t PixelMask(int bits) { return bits >= 32 ? 0xFFFFFFFFu : (uint32_t{1} << bits) - 1; }

// The pattern: the context's brush. False for the null brush, which paints nothing.
bool PatternInk(const DeviceContext* context, const Canvas& canvas, Ink* ink)
{
    return BrushInk(context, context->brush, canvas.pixels.format, ink);
}

// Source pixel values to destination pixel values, as GDI converts between formats: a
// monochrome source takes the destination's text colour for 0 and background colour for 1; a
// monochrome destination takes 1 where the source shows its context's background colour.
class Converter {
public:
    Converter(const Canvas& from, const DeviceContext* fromContext, const Canvas& to,
              const DeviceContext* toContext)
        : from_(from), to_(to), mapper_(to.pixels.format)
    {
        const Format& f = from.pixels.format;
        const Format& t = to.pixels.format;
        if (to.bits == 1) {
            kind_ = Kind::kToMono;
            background_ = PixelOfColor(f, fromContext->bkColor);
        } else if (from.bits == 1) {
            kind_ = Kind::kTable;
            table_[0] = PixelOfColor(t, toContext->textColor);
            table_[1] = PixelOfColor(t, toContext->bkColor);
        } else if (from.bits == 8) {
            kind_ = Kind::kTable;
            bool same = to.bits == 8 && f.colours == t.colours;
            for (int i = 0; same && i < f.colours; ++i)
                same = f.palette[i].r == t.palette[i].r && f.palette[i].g == t.palette[i].g &&
                       f.palette[i].b == t.palette[i].b;
            for (uint32_t i = 0; i < 256; ++i) {
                const COLORREF c = ColorOfPixel(f, i);
                table_[i] = same ? i : PixelOfRgb(t, GetRValue(c), GetGValue(c), GetBValue(c));
            }
        } else if (from.bits == to.bits && f.rmask == t.rmask && f.gmask == t.gmask &&
                   f.bmask == t.bmask) {
            kind_ = Kind::kSame;
        } else {
            kind_ = Kind::kColor;
        }
    }

    // Whether SDL converts these pixels as GDI does: the same format, or 8-bit channels into
    // a direct-colour format (SDL widens 5- and 6-bit channels otherwise than GDI).
    bool DirectColors() const
    {
        const bool formats =
            kind_ == Kind::kSame ? from_.bits >= 16 : kind_ == Kind::kColor && from_.bits >= 24;
        return formats && to_.bits >= 16 && from_.surface && to_.surface;
    }

    uint32_t Convert(uint32_t pixel)
    {
        switch (kind_) {
        case Kind::kSame: return pixel;
        case Kind::kTable: return table_[pixel & 0xFF];
        case Kind::kToMono: return pixel == background_ ? 1 : 0;
        default: {
            const COLORREF c = ColorOfPixel(from_.pixels.format, pixel);
            return mapper_.Map(GetRValue(c), GetGValue(c), GetBValue(c));
        }
        }
    }

private:
    enum class Kind { kSame, kTable, kToMono, kColor };
    const Canvas& from_;
    const Canvas& to_;
    Kind kind_ = Kind::kSame;
    uint32_t table_[256] = {};
    uint32_t background_ = 0;
    ColorMapper mapper_;
};

// Writes `count` destination pixels of one row from `values` (where `present` says so), within
// the clip region.
void WriteRow(const Canvas& canvas, int64_t x, int64_t y, const uint32_t* values,
              const uint8_t* present, size_t count, uint8_t code, const Ink& pattern)
{
    const uint32_t mask = PixelMask(canvas.bits);
    for (size_t i = 0; i < count; ++i) {
        if (present && !present[i]) continue;
        const int64_t column = x + static_cast<int64_t>(i);
        if (canvas.clipped && !Visible(canvas, column, y)) continue;
        uint32_t p = 0;
        if (UsesPattern(code) && !pattern.At(column, y, &p)) continue;
        const uint32_t d = code == 0xCC || code == 0xF0 ? 0 : ReadPixel(canvas, column, y);
        WritePixel(canvas, column, y, ApplyRop(code, p, values ? values[i] : 0, d) & mask);
    }
}

// A plain copy between direct-colour canvases: SDL converts the run of each row that lies
// within the source.
void CopyRows(const Canvas& source, const Canvas& target, const Axis& across, const Axis& down)
{
    size_t run = 0;
    while (run < across.begin.size() && across.begin[run] < 0) ++run;
    size_t runEnd = run;
    while (runEnd < across.begin.size() && across.begin[runEnd] >= 0) ++runEnd;
    if (runEnd == run) return;
    const int64_t inBytes = source.bits / 8, outBytes = target.bits / 8;
    for (size_t i = 0; i < down.begin.size(); ++i) {
        if (down.begin[i] < 0) continue;
        const uint8_t* in = source.Row(down.begin[i]) + across.begin[run] * inBytes;
        uint8_t* out = target.Row(down.first + static_cast<int64_t>(i)) +
                       (across.first + static_cast<int64_t>(run)) * outBytes;
        platform_sdl::surface::ConvertPixels(source.surface, in, static_cast<int>(runEnd - run),
                                             target.surface, out);
    }
}

bool PatternBlit(DeviceContext* context, int x, int y, int width, int height, DWORD rop)
{
    const uint8_t code = RopCode(rop);
    Canvas canvas;
    if (!OpenCanvas(context, &canvas)) return FALSE;
    context->drew = true;
    Ink pattern;
    if (UsesPattern(code) && !PatternInk(context, canvas, &pattern)) {
        CloseCanvas(canvas);
        return TRUE;
    }
    // A negative extent covers the pixels before the origin: (x + width, x].
    int64_t left = context->DeviceX(x), top = context->DeviceY(y), w = width, h = height;
    if (w < 0) left += w + 1, w = -w;
    if (h < 0) top += h + 1, h = -h;
    const uint32_t mask = PixelMask(canvas.bits);
    if ((code == 0xF0 && pattern.Plain()) || code == 0x00 || code == 0xFF) {
        const uint32_t fill = code == 0xF0 ? pattern.pixel : code == 0x00 ? 0 : mask;
        FillCanvas(canvas, left, top, w, h, fill & mask);
    } else {
        const int64_t y0 = std::max<int64_t>(top, 0),
                      y1 = std::min<int64_t>(top + h, canvas.pixels.height);
        for (int64_t row = y0; row < y1; ++row)
            ForEachSpan(canvas, row, left, left + w, [&](int64_t a, int64_t b) {
                for (int64_t column = a; column < b; ++column) {
                    uint32_t p = 0;
                    if (UsesPattern(code) && !pattern.At(column, row, &p)) continue;
                    WritePixel(canvas, column, row,
                               ApplyRop(code, p, 0, ReadPixel(canvas, column, row)) & mask);
                }
            });
    }
    CloseCanvas(canvas);
    return TRUE;
}

}  // namespace

}  // namespace platform_gdi32

using namespace platform_gdi32;

BOOL WINAPI PatBlt(HDC dc, int x, int y, int width, int height, DWORD rop)
{
    DeviceContext* context = LookupDC(dc);
    if (!context || UsesSource(RopCode(rop))) return FALSE;
    return PatternBlit(context, x, y, width, height, rop);
}

// The source rectangle is taken through the same mapping as StretchDIBits' (growing takes the
// pixel under each centre, shrinking ANDs the pixels that meet); destination pixels whose source
// lies outside the source's bitmap are left as they were. The source is read whole before the
// destination is written, so a copy within one context may overlap itself.
BOOL WINAPI StretchBlt(HDC dest, int x, int y, int width, int height, HDC src, int xSrc, int ySrc,
                       int srcWidth, int srcHeight, DWORD rop)
{
    DeviceContext* to = LookupDC(dest);
    if (!to) return FALSE;
    const uint8_t code = RopCode(rop);
    if (!UsesSource(code)) return PatternBlit(to, x, y, width, height, rop);
    DeviceContext* from = LookupDC(src);
    if (!from) return FALSE;
    if (width == 0 || height == 0 || srcWidth == 0 || srcHeight == 0) return TRUE;

    Canvas target, source;
    if (!OpenCanvas(to, &target)) return FALSE;
    to->drew = true;
    const bool sameSurface = from == to;
    if (sameSurface) {
        source = target;
    } else if (!OpenCanvas(from, &source)) {
        CloseCanvas(target);
        return FALSE;
    }
    auto close = [&] {
        if (!sameSurface) CloseCanvas(source);
        CloseCanvas(target);
    };
    Ink pattern;
    if (UsesPattern(code) && !PatternInk(to, target, &pattern)) {
        close();
        return TRUE;
    }
    const int64_t sw = std::abs(static_cast<int64_t>(srcWidth)),
                  sh = std::abs(static_cast<int64_t>(srcHeight));
    const int64_t srcX = from->DeviceX(xSrc), srcY = from->DeviceY(ySrc);
    const int64_t srcLeft = srcWidth < 0 ? srcX + srcWidth + 1 : srcX;
    const int64_t srcTop = srcHeight < 0 ? srcY + srcHeight + 1 : srcY;
    Axis across, down;
    MapAxis(to->DeviceX(x), width, srcLeft, sw, (width < 0) != (srcWidth < 0), target.pixels.width,
            source.pixels.width, &across);
    MapAxis(to->DeviceY(y), height, srcTop, sh, (height < 0) != (srcHeight < 0),
            target.pixels.height, source.pixels.height, &down);
    const size_t columns = across.begin.size(), rows = down.begin.size();
    if (columns == 0 || rows == 0) {
        close();
        return TRUE;
    }

    Converter converter(source, from, target, to);
    const bool straight = across.straight && down.straight;
    if (straight && code == 0xCC && !sameSurface && !target.clipped && converter.DirectColors()) {
        CopyRows(source, target, across, down);
        close();
        return TRUE;
    }
    Scratch& scratch = State();
    scratch.pixels.resize(columns * rows);
    scratch.present.resize(columns * rows);
    for (size_t i = 0; i < rows; ++i) {
        uint32_t* out = scratch.pixels.data() + i * columns;
        uint8_t* present = scratch.present.data() + i * columns;
        for (size_t j = 0; j < columns; ++j) {
            present[j] = down.begin[i] >= 0 && across.begin[j] >= 0;
            if (!present[j]) continue;
            if (straight) {
                out[j] = converter.Convert(ReadPixel(source, across.begin[j], down.begin[i]));
                continue;
            }
            // The default stretch mode, BLACKONWHITE, ANDs the pixels that meet.
            uint32_t combined = 0xFFFFFFFFu;
            for (int row = down.begin[i]; row < down.end[i]; ++row)
                for (int column = across.begin[j]; column < across.end[j]; ++column)
                    combined &= converter.Convert(ReadPixel(source, column, row));
            out[j] = combined;
        }
    }
    for (size_t i = 0; i < rows; ++i)
        WriteRow(target, across.first, down.first + static_cast<int64_t>(i),
                 scratch.pixels.data() + i * columns, scratch.present.data() + i * columns, columns,
                 code, pattern);
    close();
    return TRUE;
}

BOOL WINAPI BitBlt(HDC dest, int x, int y, int width, int height, HDC src, int xSrc, int ySrc,
                   DWORD rop)
{
    return StretchBlt(dest, x, y, width, height, src, xSrc, ySrc, width, height, rop);
}

// The colour the pixel shows after the nearest value for `color` is written; CLR_INVALID off
// the canvas or outside the clip region.
COLORREF WINAPI SetPixel(HDC dc, int x, int y, COLORREF color)
{
    DeviceContext* context = LookupDC(dc);
    Canvas canvas;
    if (!context || !OpenCanvas(context, &canvas)) return CLR_INVALID;
    COLORREF shown = CLR_INVALID;
    const int64_t dx = context->DeviceX(x), dy = context->DeviceY(y);
    if (Visible(canvas, dx, dy)) {
        context->drew = true;
        const uint32_t pixel = PixelOfColor(canvas.pixels.format, color);
        WritePixel(canvas, dx, dy, pixel);
        shown = ColorOfPixel(canvas.pixels.format, pixel);
    }
    CloseCanvas(canvas);
    return shown;
}

COLORREF WINAPI GetPixel(HDC dc, int x, int y)
{
    DeviceContext* context = LookupDC(dc);
    Canvas canvas;
    if (!context || !OpenCanvas(context, &canvas)) return CLR_INVALID;
    COLORREF color = CLR_INVALID;
    const int64_t dx = context->DeviceX(x), dy = context->DeviceY(y);
    if (dx >= 0 && dy >= 0 && dx < canvas.pixels.width && dy < canvas.pixels.height)
        color = ColorOfPixel(canvas.pixels.format, ReadPixel(canvas, dx, dy));
    CloseCanvas(canvas);
    return color;
}
