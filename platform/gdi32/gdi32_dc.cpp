// Device contexts over the glue's surfaces and the GDI calls that draw text on them: SelectObject, the
// text and background colours and mode, TextOutA, GetTextExtentPoint32A; and GDI's conversion
// of colours into a surface's pixels. Contexts come from a free list: GetDC allocates once.
#include "gdi32/gdi32_dc.h"

#include "gdi32/gdi32_font.h"
#include "gdi32/gdi32_internal.h"
#include "gdi32/gdi32_object.h"
#include "gdi32/gdi32_stock.h"

#include "common/state.h"
#include "sdl/video_glue.h"

#include <algorithm>
#include <climits>
#include <vector>

namespace platform_gdi32 {

namespace {

// Context handles: kDcBase + slot, a range no other gdi32 handle uses.
constexpr uintptr_t kDcBase = 0x0DC00000;
constexpr size_t kDcSlots = 0x100000;

struct Contexts {
    std::vector<DeviceContext> slots;
    std::vector<size_t> freeSlots;
};

Contexts& State() { return platform_common::KeptState<Contexts>(); }

// The part of a glyph at (x, y) that lies in the area (on the surface and in the clip region)
// and within the rows [row0, row1) of the text's cells: columns [col0, col1), rows [row0, row1).
struct Clip {
    int64_t col0, col1, row0, row1;
};

Clip ClipGlyph(const RECT& area, const Glyph& glyph, int64_t x, int64_t y, int64_t top,
               int64_t bottom)
{
    top = std::max<int64_t>(top, area.top);
    bottom = std::min<int64_t>(bottom, area.bottom);
    return {std::max<int64_t>(0, area.left - x), std::min<int64_t>(glyph.width, area.right - x),
            std::max<int64_t>(0, top - y), std::min<int64_t>(glyph.rows, bottom - y)};
}

// Writes the ink of a monochrome glyph with its top-left pixel at (x, y), clipped to the surface.
template <int Bytes>
void DrawMonoGlyph(const Pixels& surface, const RECT& area, const uint8_t* bits, const Glyph& glyph,
                   int64_t x, int64_t y, const Clip& cell, uint32_t pixel)
{
    const Clip clip = ClipGlyph(area, glyph, x, y, cell.row0, cell.row1);
    uint8_t* pixels = surface.pixels;
    for (int64_t row = clip.row0; row < clip.row1; ++row) {
        const uint8_t* in = bits + row * glyph.width;
        uint8_t* line = pixels + (y + row) * surface.pitch;
        for (int64_t col = clip.col0; col < clip.col1; ++col)
            if (in[col]) StorePixel(line + (x + col) * Bytes, pixel, Bytes);
    }
}

void DrawMonoGlyph(const Pixels& surface, const RECT& area, const uint8_t* bits, const Glyph& glyph,
                   int64_t x, int64_t y, const Clip& cell, uint32_t pixel)
{
    switch (surface.format.bytesPerPixel) {
    case 1: DrawMonoGlyph<1>(surface, area, bits, glyph, x, y, cell, pixel); break;
    case 2: DrawMonoGlyph<2>(surface, area, bits, glyph, x, y, cell, pixel); break;
    case 3: DrawMonoGlyph<3>(surface, area, bits, glyph, x, y, cell, pixel); break;
    default: DrawMonoGlyph<4>(surface, area, bits, glyph, x, y, cell, pixel); break;
    }
}

// The same on a 1- or 4-bit canvas, pixel by pixel.
void DrawPackedGlyph(const Canvas& canvas, const RECT& area, const uint8_t* bits,
                     const Glyph& glyph, int64_t x, int64_t y, const Clip& cell, uint32_t pixel)
{
    const Clip clip = ClipGlyph(area, glyph, x, y, cell.row0, cell.row1);
    for (int64_t row = clip.row0; row < clip.row1; ++row) {
        const uint8_t* in = bits + row * glyph.width;
        for (int64_t col = clip.col0; col < clip.col1; ++col)
            if (in[col]) WritePixel(canvas, x + col, y + row, pixel);
    }
}

// How Wine's GDI puts a grey level over a pixel, found by drawing on its surfaces and reading
// them back (99,088 channel values at 32 bits and 468,000 pixels at 16 bits, all matched).
// Per channel, with the text's value t and the pixel's value b (both widened to 8 bits by
// repeating their top bits): level k reaches lo = t * g[k] / 255 over black and
// hi = t + (255 - t) * g[16 - k] / 255 over white, where g is a gamma ramp; a pixel darker than
// t moves from lo towards t in proportion to b, a lighter one from t towards hi, each quotient
// truncated. Level 16 is the text colour itself.
constexpr int kGamma[kFullLevel + 1] = {0,   77,  104, 124, 140, 154, 167, 178, 189,
                                        199, 208, 217, 225, 233, 240, 248, 255};

// floor(n / d) for n <= 255 * 255 by one multiplication: m = floor(2^32 / d) + 1 is exact there.
inline uint32_t Reciprocal(uint32_t d)
{
    return static_cast<uint32_t>((uint64_t{1} << 32) / d + 1);
}
inline uint32_t Divide(uint32_t n, uint32_t reciprocal)
{
    return static_cast<uint32_t>((uint64_t{n} * reciprocal) >> 32);
}

struct ChannelBlend {
    uint32_t mask = 0;
    int shift = 0;
    int loss = 0;
    uint32_t text = 0;
    uint32_t belowRecip = 0;              // of t
    uint32_t aboveRecip = 0;              // of 255 - t
    uint32_t below[kFullLevel + 1] = {};  // t - lo
    uint32_t above[kFullLevel + 1] = {};  // hi - t

    uint32_t Widen(uint32_t pixel) const
    {
        const uint32_t raw = (pixel & mask) >> shift;
        if (loss == 0) return raw;
        return raw << loss | raw >> (8 - 2 * loss);
    }
    uint32_t Blend(uint32_t pixel, int level) const
    {
        const uint32_t b = Widen(pixel);
        uint32_t o = text;
        if (b < text)
            o = text - Divide((text - b) * below[level], belowRecip);
        else if (b > text)
            o = text + Divide((b - text) * above[level], aboveRecip);
        return (o >> loss) << shift;
    }
};

// The three channels, and for each level the last pixel blended and its result: text is mostly
// drawn over a plain background, so most blends repeat the one before.
struct GreyBlend {
    ChannelBlend channels[3];
    uint32_t lastIn[kFullLevel + 1];
    uint32_t lastOut[kFullLevel + 1];
    bool lastValid[kFullLevel + 1] = {};

    uint32_t Blend(uint32_t pixel, int level)
    {
        if (lastValid[level] && lastIn[level] == pixel) return lastOut[level];
        const uint32_t out = channels[0].Blend(pixel, level) | channels[1].Blend(pixel, level) |
                             channels[2].Blend(pixel, level);
        lastValid[level] = true;
        lastIn[level] = pixel;
        lastOut[level] = out;
        return out;
    }
};

void MakeChannel(ChannelBlend* channel, uint32_t mask, int shift, int loss, uint32_t ink)
{
    channel->mask = mask;
    channel->shift = shift;
    channel->loss = loss;
    const uint32_t t = channel->Widen(ink);
    channel->text = t;
    channel->belowRecip = t > 0 ? Reciprocal(t) : 0;
    channel->aboveRecip = t < 255 ? Reciprocal(255 - t) : 0;
    for (int k = 0; k <= kFullLevel; ++k) {
        channel->below[k] = t - t * kGamma[k] / 255;
        channel->above[k] = (255 - t) * kGamma[kFullLevel - k] / 255;
    }
}

void MakeGreyBlend(GreyBlend* blend, const Format& format, uint32_t ink)
{
    MakeChannel(&blend->channels[0], format.rmask, format.rshift, format.rloss, ink);
    MakeChannel(&blend->channels[1], format.gmask, format.gshift, format.gloss, ink);
    MakeChannel(&blend->channels[2], format.bmask, format.bshift, format.bloss, ink);
}

template <int Bytes>
void DrawGreyGlyph(const Pixels& surface, const RECT& area, const uint8_t* bits, const Glyph& glyph,
                   int64_t x, int64_t y, const Clip& cell, GreyBlend& blend, uint32_t ink)
{
    const Clip clip = ClipGlyph(area, glyph, x, y, cell.row0, cell.row1);
    uint8_t* pixels = surface.pixels;
    for (int64_t row = clip.row0; row < clip.row1; ++row) {
        const uint8_t* in = bits + row * glyph.width;
        uint8_t* line = pixels + (y + row) * surface.pitch;
        for (int64_t col = clip.col0; col < clip.col1; ++col) {
            const int level = in[col];
            if (level == 0) continue;
            uint8_t* p = line + (x + col) * Bytes;
            if (level == kFullLevel) {
                StorePixel(p, ink, Bytes);
                continue;
            }
            uint32_t pixel = 0;
            std::memcpy(&pixel, p, Bytes);
            StorePixel(p, blend.Blend(pixel, level), Bytes);
        }
    }
}

void DrawGreyGlyph(const Pixels& surface, const RECT& area, const uint8_t* bits, const Glyph& glyph,
                   int64_t x, int64_t y, const Clip& cell, GreyBlend& blend, uint32_t ink)
{
    switch (surface.format.bytesPerPixel) {
    case 2: DrawGreyGlyph<2>(surface, area, bits, glyph, x, y, cell, blend, ink); break;
    case 3: DrawGreyGlyph<3>(surface, area, bits, glyph, x, y, cell, blend, ink); break;
    default: DrawGreyGlyph<4>(surface, area, bits, glyph, x, y, cell, blend, ink); break;
    }
}

int64_t TextWidth(Font* font, const char* text, int length)
{
    int64_t width = 0;
    for (int i = 0; i < length; ++i) width += font->Advance(static_cast<unsigned char>(text[i]));
    return width;
}

// A context in a free slot, with GDI's defaults; null when the table is full.
HDC NewContext(SDL_Surface* surface, bool memory)
{
    Contexts& state = State();
    size_t slot;
    if (!state.freeSlots.empty()) {
        slot = state.freeSlots.back();
        state.freeSlots.pop_back();
    } else {
        if (state.slots.size() >= kDcSlots) return nullptr;
        slot = state.slots.size();
        state.slots.emplace_back();
        state.freeSlots.reserve(state.slots.capacity());
    }
    DeviceContext& context = state.slots[slot];
    context = DeviceContext{};
    context.surface = surface;
    context.memory = memory;
    context.textColor = RGB(0, 0, 0);
    context.bkColor = RGB(255, 255, 255);
    context.bkMode = OPAQUE;
    context.font = GetStockObject(SYSTEM_FONT);
    context.brush = GetStockObject(WHITE_BRUSH);
    context.pen = GetStockObject(BLACK_PEN);
    context.palette = GetStockObject(DEFAULT_PALETTE);
    context.alive = true;
    return reinterpret_cast<HDC>(kDcBase + slot);
}

void FreeContext(HDC dc, DeviceContext* context)
{
    AddFontSelection(context->font, -1);
    Bitmap* bitmap = BitmapOf(context->bitmap);
    if (bitmap && bitmap->selectedInto == dc) bitmap->selectedInto = nullptr;
    *context = DeviceContext{};
    State().freeSlots.push_back(reinterpret_cast<uintptr_t>(dc) - kDcBase);
}

}  // namespace

HDC CreateSurfaceDC(SDL_Surface* surface)
{
    if (!surface) return nullptr;
    return NewContext(surface, false);
}

void DeleteSurfaceDC(HDC dc)
{
    DeviceContext* context = LookupDC(dc);
    if (!context || context->memory) return;
    FreeContext(dc, context);
}

HDC CreateBorrowingDC(HGDIOBJ bitmap)
{
    Bitmap* found = BitmapOf(bitmap);
    if (!found) return nullptr;
    HDC made = NewContext(found->surface, true);
    if (made) LookupDC(made)->bitmap = bitmap;
    return made;
}

void DeleteBorrowingDC(HDC dc)
{
    if (DeviceContext* context = LookupDC(dc)) FreeContext(dc, context);
}

bool DrewOn(HDC dc)
{
    DeviceContext* context = LookupDC(dc);
    if (!context) return false;
    const bool drew = context->drew;
    context->drew = false;
    return drew;
}

DeviceContext* LookupDC(HDC dc)
{
    const uintptr_t value = reinterpret_cast<uintptr_t>(dc);
    auto& slots = State().slots;
    if (value < kDcBase || value - kDcBase >= slots.size()) return nullptr;
    DeviceContext* context = &slots[value - kDcBase];
    return context->alive ? context : nullptr;
}

int NearestPaletteIndex(const Format& format, uint8_t red, uint8_t green, uint8_t blue)
{
    int best = 0;
    int bestDistance = INT_MAX;
    for (int i = 0; i < format.colours; ++i) {
        const platform_sdl::surface::Colour& c = format.palette[i];
        const int dr = c.r - red, dg = c.g - green, db = c.b - blue;
        const int distance = dr * dr + dg * dg + db * db;
        if (distance < bestDistance) {
            best = i;
            bestDistance = distance;
            if (distance == 0) break;
        }
    }
    return best;
}

uint32_t PixelOfRgb(const Format& format, uint8_t red, uint8_t green, uint8_t blue)
{
    if (format.colours) return static_cast<uint32_t>(NearestPaletteIndex(format, red, green, blue));
    if (format.indexed) return 0;
    return platform_sdl::surface::MapRgb(format, red, green,
                                         blue);  // the top bits, as GDI keeps them
}

uint32_t PixelOfColor(const Format& format, COLORREF color)
{
    return PixelOfRgb(format, color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

}  // namespace platform_gdi32

using namespace platform_gdi32;

// A bitmap goes only into a memory context and into one context at a time.
HGDIOBJ WINAPI SelectObject(HDC dc, HGDIOBJ object)
{
    DeviceContext* context = LookupDC(dc);
    if (!context || !object) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    HGDIOBJ previous;
    if (FontOf(object)) {
        previous = context->font;
        AddFontSelection(object, 1);
        AddFontSelection(previous, -1);
        context->font = object;
        return previous;
    }
    switch (KindOfObject(object)) {
    case ObjectKind::kBrush:
        previous = context->brush;
        context->brush = object;
        return previous;
    case ObjectKind::kPen:
        previous = context->pen;
        context->pen = object;
        return previous;
    case ObjectKind::kBitmap: {
        Bitmap* bitmap = BitmapOf(object);
        if (!context->memory || (bitmap->selectedInto && bitmap->selectedInto != dc))
            return nullptr;
        previous = context->bitmap;
        if (Bitmap* old = BitmapOf(previous)) old->selectedInto = nullptr;
        bitmap->selectedInto = dc;
        context->bitmap = object;
        context->surface = bitmap->surface;
        return previous;
    }
    default: SetLastError(ERROR_INVALID_HANDLE); return nullptr;
    }
}

// A memory context compatible with the screen (or with `dc`'s device); it starts with the 1x1
// monochrome bitmap selected.
HDC WINAPI CreateCompatibleDC(HDC dc)
{
    if (dc && !LookupDC(dc)) return nullptr;
    HBITMAP stock = StockBitmap();
    if (!stock) return nullptr;
    HDC made = NewContext(nullptr, true);
    if (!made) return nullptr;
    LookupDC(made)->bitmap = stock;
    return made;
}

// Only memory contexts are deleted here; a surface's context is given back with ReleaseDC.
// The selected bitmap is free again afterwards.
BOOL WINAPI DeleteDC(HDC dc)
{
    DeviceContext* context = LookupDC(dc);
    if (!context || !context->memory) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    FreeContext(dc, context);
    return TRUE;
}

HGDIOBJ WINAPI GetCurrentObject(HDC dc, UINT type)
{
    const DeviceContext* context = LookupDC(dc);
    if (!context) return nullptr;
    switch (type) {
    case OBJ_PEN: return context->pen;
    case OBJ_BRUSH: return context->brush;
    case OBJ_PAL: return context->palette;
    case OBJ_FONT: return context->font;
    case OBJ_BITMAP: return context->memory ? context->bitmap : nullptr;
    default: return nullptr;
    }
}

HPALETTE WINAPI SelectPalette(HDC dc, HPALETTE palette, BOOL background)
{
    (void)background;
    DeviceContext* context = LookupDC(dc);
    if (!context || !PaletteOf(palette)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    HPALETTE previous = context->palette;
    context->palette = palette;
    return previous;
}

// Contexts here are never on a palette device: realising maps no entries into a system palette.
UINT WINAPI RealizePalette(HDC dc)
{
    if (!LookupDC(dc)) return GDI_ERROR;
    return 0;
}

COLORREF WINAPI SetTextColor(HDC dc, COLORREF color)
{
    DeviceContext* context = LookupDC(dc);
    if (!context) return CLR_INVALID;
    const COLORREF previous = context->textColor;
    context->textColor = color;
    return previous;
}

COLORREF WINAPI SetBkColor(HDC dc, COLORREF color)
{
    DeviceContext* context = LookupDC(dc);
    if (!context) return CLR_INVALID;
    const COLORREF previous = context->bkColor;
    context->bkColor = color;
    return previous;
}

int WINAPI GetBkMode(HDC dc)
{
    const DeviceContext* context = LookupDC(dc);
    return context ? context->bkMode : 0;
}

COLORREF WINAPI GetBkColor(HDC dc)
{
    const DeviceContext* context = LookupDC(dc);
    return context ? context->bkColor : CLR_INVALID;
}

COLORREF WINAPI GetTextColor(HDC dc)
{
    const DeviceContext* context = LookupDC(dc);
    return context ? context->textColor : CLR_INVALID;
}

int WINAPI SetROP2(HDC dc, int rop2)
{
    DeviceContext* context = LookupDC(dc);
    if (!context || rop2 < R2_BLACK || rop2 > R2_WHITE) return 0;
    const int previous = context->rop2;
    context->rop2 = rop2;
    return previous;
}

int WINAPI GetROP2(HDC dc)
{
    const DeviceContext* context = LookupDC(dc);
    return context ? context->rop2 : 0;
}

// Only MM_TEXT, one logical unit a device pixel, is kept: other mapping modes are refused.
int WINAPI SetMapMode(HDC dc, int mode)
{
    if (!LookupDC(dc) || mode != MM_TEXT) return 0;
    return MM_TEXT;
}

int WINAPI GetMapMode(HDC dc) { return LookupDC(dc) ? MM_TEXT : 0; }

namespace {

BOOL MoveOrigin(HDC dc, bool viewport, bool relative, int x, int y, LPPOINT previous)
{
    DeviceContext* context = LookupDC(dc);
    if (!context) return FALSE;
    POINT& origin = viewport ? context->viewportOrigin : context->windowOrigin;
    if (previous) *previous = origin;
    origin = relative ? POINT{origin.x + x, origin.y + y} : POINT{x, y};
    return TRUE;
}

}  // namespace

BOOL WINAPI SetViewportOrgEx(HDC dc, int x, int y, LPPOINT previous)
{
    return MoveOrigin(dc, true, false, x, y, previous);
}

BOOL WINAPI SetWindowOrgEx(HDC dc, int x, int y, LPPOINT previous)
{
    return MoveOrigin(dc, false, false, x, y, previous);
}

BOOL WINAPI OffsetViewportOrgEx(HDC dc, int x, int y, LPPOINT previous)
{
    return MoveOrigin(dc, true, true, x, y, previous);
}

BOOL WINAPI OffsetWindowOrgEx(HDC dc, int x, int y, LPPOINT previous)
{
    return MoveOrigin(dc, false, true, x, y, previous);
}

BOOL WINAPI GetViewportOrgEx(HDC dc, LPPOINT origin)
{
    const DeviceContext* context = LookupDC(dc);
    if (!context || !origin) return FALSE;
    *origin = context->viewportOrigin;
    return TRUE;
}

BOOL WINAPI GetWindowOrgEx(HDC dc, LPPOINT origin)
{
    const DeviceContext* context = LookupDC(dc);
    if (!context || !origin) return FALSE;
    *origin = context->windowOrigin;
    return TRUE;
}

BOOL WINAPI LPtoDP(HDC dc, LPPOINT points, int count)
{
    const DeviceContext* context = LookupDC(dc);
    if (!context || (count > 0 && !points)) return FALSE;
    for (int i = 0; i < count; ++i)
        points[i] = POINT{static_cast<LONG>(context->DeviceX(points[i].x)),
                          static_cast<LONG>(context->DeviceY(points[i].y))};
    return TRUE;
}

BOOL WINAPI DPtoLP(HDC dc, LPPOINT points, int count)
{
    const DeviceContext* context = LookupDC(dc);
    if (!context || (count > 0 && !points)) return FALSE;
    const int64_t dx = context->DeviceX(0), dy = context->DeviceY(0);
    for (int i = 0; i < count; ++i)
        points[i] = POINT{static_cast<LONG>(points[i].x - dx), static_cast<LONG>(points[i].y - dy)};
    return TRUE;
}

int WINAPI SetBkMode(HDC dc, int mode)
{
    DeviceContext* context = LookupDC(dc);
    if (!context || (mode != TRANSPARENT && mode != OPAQUE)) return 0;
    const int previous = context->bkMode;
    context->bkMode = mode;
    return previous;
}

// (x, y) is the top-left corner of the first character cell (TA_TOP | TA_LEFT), in logical
// coordinates; glyphs and cells are drawn within the clip region. In OPAQUE mode
// the cells are painted in the background colour first. Glyphs are drawn one after another, so
// where two overlap the second is put over the first, and only within the rows of the cells
// (Wine cuts descenders that reach below them). Grey levels need a surface of 16 bits or
// more, a font not made with NONANTIALIASED_QUALITY and a size the face draws in grey.
BOOL WINAPI TextOutA(HDC dc, int x, int y, LPCSTR text, int length)
{
    DeviceContext* context = LookupDC(dc);
    if (!context || length < 0 || (length > 0 && !text)) return FALSE;
    if (length == 0) return TRUE;
    Font* font = FontOf(context->font);
    if (!font) return FALSE;
    Canvas canvas;
    if (!OpenCanvas(context, &canvas)) return FALSE;
    context->drew = true;
    const Pixels& surface = canvas.pixels;
    const int64_t left = context->DeviceX(x), top = context->DeviceY(y);
    if (context->bkMode == OPAQUE)
        FillCanvas(canvas, left, top, TextWidth(font, text, length), font->CellHeight(),
                   PixelOfColor(surface.format, context->bkColor));
    // The areas glyphs may be drawn in: the canvas, or each rectangle of the clip region on it.
    const RECT whole{0, 0, surface.width, surface.height};
    const RECT* areas = canvas.clipped ? canvas.clip : &whole;
    const size_t areaCount = canvas.clipped ? canvas.clipCount : 1;
    const uint32_t ink = PixelOfColor(surface.format, context->textColor);
    const bool grey = surface.format.bytesPerPixel >= 2 && !surface.format.colours &&
                      SmoothQuality(context->font) && font->GreyAllowed();
    GreyBlend blend;
    if (grey) MakeGreyBlend(&blend, surface.format, ink);
    const int64_t baseline = top + font->Ascent();
    const Clip cell{0, 0, top, top + font->CellHeight()};
    int64_t pen = left;
    for (int i = 0; i < length; ++i) {
        const Glyph& glyph = font->GlyphOf(static_cast<unsigned char>(text[i]), grey);
        if (glyph.width > 0 && glyph.rows > 0) {
            const int64_t gx = pen + glyph.left, gy = baseline - glyph.top;
            for (size_t a = 0; a < areaCount; ++a) {
                RECT area = areas[a];
                area.left = std::max<LONG>(area.left, 0), area.top = std::max<LONG>(area.top, 0);
                area.right = std::min<LONG>(area.right, surface.width);
                area.bottom = std::min<LONG>(area.bottom, surface.height);
                if (canvas.bits < 8)
                    DrawPackedGlyph(canvas, area, font->Bits(glyph), glyph, gx, gy, cell, ink);
                else if (grey)
                    DrawGreyGlyph(surface, area, font->Bits(glyph), glyph, gx, gy, cell, blend,
                                  ink);
                else
                    DrawMonoGlyph(surface, area, font->Bits(glyph), glyph, gx, gy, cell, ink);
            }
        }
        pen += glyph.advance;
    }
    CloseCanvas(canvas);
    return TRUE;
}

BOOL WINAPI GetTextExtentPoint32A(HDC dc, LPCSTR text, int length, LPSIZE size)
{
    DeviceContext* context = LookupDC(dc);
    if (!context || !size || length < 0 || (length > 0 && !text)) return FALSE;
    Font* font = FontOf(context->font);
    if (!font) return FALSE;
    const int64_t width = TextWidth(font, text, length);
    size->cx = static_cast<LONG>(std::min<int64_t>(width, INT32_MAX));
    size->cy = font->CellHeight();
    return TRUE;
}

// Every context answers for the screen it stands on, as Wine's do on a 32-bit X display: the
// desktop's size at 96 pixels an inch, 32 bits a pixel, no palette; raster, curve, line,
// polygon, text and clip capabilities as Wine reports them.
int WINAPI GetDeviceCaps(HDC dc, int index)
{
    if (!LookupDC(dc)) return 0;
    int width = 0, height = 0;
    platform_sdl::video::ScreenSize(&width, &height);
    // Millimetres at 96 dots an inch, rounded.
    auto millimetres = [](int pixels) { return (pixels * 254 + 480) / 960; };
    switch (index) {
    case DRIVERVERSION: return 0x4000;
    case TECHNOLOGY: return DT_RASDISPLAY;
    case HORZSIZE: return millimetres(width);
    case VERTSIZE: return millimetres(height);
    case HORZRES:
    case DESKTOPHORZRES: return width;
    case VERTRES:
    case DESKTOPVERTRES: return height;
    case BITSPIXEL: return 32;
    case PLANES: return 1;
    case NUMBRUSHES:
    case NUMPENS:
    case NUMCOLORS: return -1;
    case ASPECTX:
    case ASPECTY: return 36;
    case ASPECTXY: return 51;
    case LOGPIXELSX:
    case LOGPIXELSY: return 96;
    case NUMRESERVED: return 20;
    case COLORRES: return 24;
    case RASTERCAPS: return 48793;
    case CURVECAPS: return 511;
    case LINECAPS: return 254;
    case POLYGONALCAPS: return 255;
    case TEXTCAPS: return 31223;
    case CLIPCAPS: return 1;
    case VREFRESH: return 60;
    default: return 0;
    }
}

// Every drawing call here has drawn when it returns: nothing is batched.
BOOL WINAPI GdiFlush(void) { return TRUE; }
