// GDI's own objects besides fonts: bitmaps (device-dependent ones and DIB sections), brushes,
// pens and palettes, kept in one table of handles, and what the drawing calls read of them.
#ifndef PLATFORM_GDI32_GDI32_OBJECT_H
#define PLATFORM_GDI32_GDI32_OBJECT_H

#include <windows.h>

#include <cstdint>
#include <memory>
#include <vector>

struct SDL_Surface;
struct SDL_Palette;

namespace platform_gdi32 {

enum class ObjectKind { kNone, kBitmap, kBrush, kPen, kPalette, kRegion };

// Rows of `stride` bytes, `bits` per pixel (1, 8, 16, 24 or 32). A DIB section's rows are in
// its header's order (bottom row first unless `topDown`); a device-dependent bitmap is always
// top-down. Bitmaps of 8 bits and more have an SDL surface over the rows in memory order.
struct Bitmap {
    int width = 0;
    int height = 0;
    int bits = 0;
    int64_t stride = 0;
    bool dib = false;
    bool topDown = true;
    DWORD compression = BI_RGB;
    DWORD masks[3] = {};
    RGBQUAD colors[256] = {};
    int colorCount = 0;  // entries of the colour table (1 and 8 bits)
    uint8_t* memory = nullptr;
    std::vector<uint8_t> storage;
    SDL_Surface* surface = nullptr;
    SDL_Palette* palette = nullptr;  // the colour table, for SDL's 8-bit surfaces
    HDC selectedInto = nullptr;
    bool stock = false;  // the 1x1 monochrome bitmap of a new memory context

    // The first byte of image row `y` (0: top).
    uint8_t* Row(int64_t y) const { return memory + (topDown ? y : height - 1 - y) * stride; }
};

// A pattern brush's copy of its bitmap: each pixel's colour, or for a monochrome bitmap its
// bits (1: the background colour, 0: the text colour of the context drawn on).
struct Pattern {
    int width = 0, height = 0;
    bool mono = false;
    std::vector<COLORREF> colors;
    std::vector<uint8_t> bits;
};

struct Brush {
    UINT style = BS_SOLID;
    COLORREF color = 0;
    int hatch = 0;                           // HS_* of a BS_HATCHED brush
    std::shared_ptr<const Pattern> pattern;  // a BS_PATTERN brush's
    HGDIOBJ bitmap = nullptr;                // the bitmap it was made from
};

struct Pen {
    UINT style = PS_SOLID;
    int width = 1;
    COLORREF color = 0;
};

struct Palette {
    std::vector<PALETTEENTRY> entries;
};

// A region as rectangles that do not overlap, in bands of rows from the top; each band's
// rectangles left to right, touching ones merged, and bands alike in their columns merged.
struct Region {
    std::vector<RECT> rects;
};
// The combination of two regions (RGN_AND, RGN_OR, RGN_XOR, RGN_DIFF) in that form.
void CombineRects(const std::vector<RECT>& a, const std::vector<RECT>& b, int mode,
                  std::vector<RECT>* out);
RECT BoundsOf(const std::vector<RECT>& rects);

ObjectKind KindOfObject(HGDIOBJ object);  // stock objects included
Bitmap* BitmapOf(HGDIOBJ object);
Palette* PaletteOf(HGDIOBJ object);
Region* RegionOf(HGDIOBJ object);
HGDIOBJ NewRegion(std::vector<RECT> rects);
// A brush's or pen's look (stock ones too); false for any other handle.
bool BrushOf(HGDIOBJ object, Brush* brush);
bool PenOf(HGDIOBJ object, Pen* pen);

// A new bitmap object: `width` x `height` at `bits` (1, 8, 16, 24 or 32), over `memory` when
// given (a DIB section's, `stride` bytes a row), otherwise over zeroed storage of its own. Null
// when the size cannot be held.
HBITMAP NewBitmap(int width, int height, int bits, bool dib, bool topDown, const DWORD* masks,
                  const RGBQUAD* colors, int colorCount);
// The monochrome bitmap every memory context starts with; never deleted.
HBITMAP StockBitmap();
// Puts the colour table into the bitmap's SDL palette.
void SyncPalette(Bitmap* bitmap);

}  // namespace platform_gdi32

#endif
