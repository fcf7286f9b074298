// The table of bitmaps, brushes, pens and palettes; CreateSolidBrush, CreatePen, CreatePalette,
// GetPaletteEntries, GetObjectA, GetObjectType and DeleteObject for every kind of object.
#include "gdi32/gdi32_object.h"

#include "common/hooks.h"
#include "common/state.h"
#include "gdi32/gdi32_font.h"
#include "gdi32/gdi32_internal.h"
#include "gdi32/gdi32_stock.h"
#include "sdl/surface_glue.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>
#include <new>

namespace platform_gdi32 {

namespace {

// Object handles: kObjectBase + slot, a range no other gdi32 handle uses.
constexpr uintptr_t kObjectBase = 0x0C000000;
// With this many slots the handles run from 0x0C000000 to 0x0C0FFFFF.
constexpr size_t kObjectSlots = 0x100000;
// Compared with stride times height in NewBitmap, so it bounds the pixel storage of one bitmap, 1
// GiB.
constexpr int64_t kBitmapBytesMax = int64_t{1} << 30;

// `kind` says which member holds the object; kNone marks a free slot. Bitmaps, palettes and
// regions sit behind pointers, so their addresses survive a move of the slot when the table grows;
// brushes and pens are stored by value and handed out as copies.
struct Object {
    ObjectKind kind = ObjectKind::kNone;
    std::unique_ptr<Bitmap> bitmap;
    Brush brush;
    Pen pen;
    std::unique_ptr<Palette> palette;
    std::unique_ptr<Region> region;
};

// Slots are not removed from the table: a deleted object's index goes to `freeSlots` and its
// handle value is given out again by a later NewObject.
struct Objects {
    std::vector<Object> slots;
    std::vector<size_t> freeSlots;
    // Null until StockBitmap is first called; the handle names an ordinary slot of this table.
    HBITMAP stockBitmap = nullptr;
};

Objects& State() { return platform_common::KeptState<Objects>(); }

// The lower bound is tested first because the subtraction is unsigned and would wrap. Handle
// 0x0C000005 is slot 5; a free slot gives null like a foreign handle. The pointer goes into the
// vector, so it must not be held across a NewObject, which may reallocate it.
Object* Lookup(HGDIOBJ handle)
{
    const uintptr_t value = reinterpret_cast<uintptr_t>(handle);
    auto& slots = State().slots;
    if (value < kObjectBase || value - kObjectBase >= slots.size()) return nullptr;
    Object* object = &slots[value - kObjectBase];
    return object->kind == ObjectKind::kNone ? nullptr : object;
}

// Reuses the slot freed last, else appends one; null once the table is at kObjectSlots with
// nothing free. In that case `made` has not been moved from and the caller still owns its
// contents, which NewBitmap relies on.
HGDIOBJ NewObject(Object&& made)
{
    Objects& state = State();
    size_t slot;
    if (!state.freeSlots.empty()) {
        slot = state.freeSlots.back();
        state.freeSlots.pop_back();
    } else {
        if (state.slots.size() >= kObjectSlots) return nullptr;
        slot = state.slots.size();
        state.slots.emplace_back();
    }
    state.slots[slot] = std::move(made);
    return reinterpret_cast<HGDIOBJ>(kObjectBase + slot);
}

Brush Look(UINT style, COLORREF color, int hatch = 0)
{
    Brush brush;
    brush.style = style;
    brush.color = color;
    brush.hatch = hatch;
    return brush;
}

// Releases only what was obtained from the surface layer; the Bitmap and its pixel storage belong
// to the unique_ptr in its slot. NewBitmap makes a surface from 8 bits up and a palette at 8 bits,
// so a bitmap may come here without one or both.
void FreeBitmap(Bitmap* bitmap)
{
    platform_sdl::surface::FreeSurface(bitmap->surface);
    platform_sdl::surface::FreePalette(bitmap->palette);
}

}  // namespace

// The table is asked before the stock objects. Fonts and device contexts are kept elsewhere and
// give kNone, which is why GetObjectType and DeleteObject ask FontOf separately.
ObjectKind KindOfObject(HGDIOBJ object)
{
    if (const Object* found = Lookup(object)) return found->kind;
    const int index = StockObjectIndex(object);
    // The stock indices are consecutive, brushes 0 to 5 and pens 6 to 8, with the DC brush and pen
    // apart from them. A handle that is not a stock object has a negative index and matches none
    // of the ranges.
    if ((index >= WHITE_BRUSH && index <= NULL_BRUSH) || index == DC_BRUSH)
        return ObjectKind::kBrush;
    if ((index >= WHITE_PEN && index <= NULL_PEN) || index == DC_PEN) return ObjectKind::kPen;
    if (index == DEFAULT_PALETTE) return ObjectKind::kPalette;
    return ObjectKind::kNone;
}

// The result stays valid while other objects are made, until this bitmap is deleted.
Bitmap* BitmapOf(HGDIOBJ object)
{
    Object* found = Lookup(object);
    return found && found->kind == ObjectKind::kBitmap ? found->bitmap.get() : nullptr;
}

// The default palette is not in the table but is one static instance, so a change made through the
// returned pointer is seen by all later callers.
Palette* PaletteOf(HGDIOBJ object)
{
    Object* found = Lookup(object);
    if (found && found->kind == ObjectKind::kPalette) return found->palette.get();
    if (StockObjectIndex(object) != DEFAULT_PALETTE) return nullptr;
    // The 20 reserved colours of the system palette.
    static Palette stock = [] {
        static const uint8_t kColors[20][3] = {
            {0, 0, 0},       {128, 0, 0},     {0, 128, 0},     {128, 128, 0},   {0, 0, 128},
            {128, 0, 128},   {0, 128, 128},   {192, 192, 192}, {192, 220, 192}, {166, 202, 240},
            {255, 251, 240}, {160, 160, 164}, {128, 128, 128}, {255, 0, 0},     {0, 255, 0},
            {255, 255, 0},   {0, 0, 255},     {255, 0, 255},   {0, 255, 255},   {255, 255, 255}};
        Palette made;
        for (const auto& c : kColors) made.entries.push_back({c[0], c[1], c[2], 0});
        return made;
    }();
    return &stock;
}

Region* RegionOf(HGDIOBJ object)
{
    Object* found = Lookup(object);
    return found && found->kind == ObjectKind::kRegion ? found->region.get() : nullptr;
}

// The rectangles are stored as given, without sorting, merging or a test for overlap.
HGDIOBJ NewRegion(std::vector<RECT> rects)
{
    Object object;
    object.kind = ObjectKind::kRegion;
    object.region = std::make_unique<Region>();
    object.region->rects = std::move(rects);
    return NewObject(std::move(object));
}

// Copies the brush out, so the result outlives the object. On false `*brush` is left untouched. A
// table object of another kind is refused at once, without trying the stock brushes.
bool BrushOf(HGDIOBJ object, Brush* brush)
{
    if (Object* found = Lookup(object)) {
        if (found->kind != ObjectKind::kBrush) return false;
        *brush = found->brush;
        return true;
    }
    // Indexed by the stock index itself, WHITE_BRUSH (0) to BLACK_BRUSH (4): LTGRAY_BRUSH is 1 and
    // gives RGB(192, 192, 192).
    static const BYTE kGrey[] = {255, 192, 128, 64, 0};
    const int index = StockObjectIndex(object);
    if (index >= WHITE_BRUSH && index <= BLACK_BRUSH) {
        *brush = Look(BS_SOLID, RGB(kGrey[index], kGrey[index], kGrey[index]));
        return true;
    }
    // The assignment binds tighter than the comma, so the brush is stored and the function then
    // returns true.
    if (index == NULL_BRUSH) return *brush = Look(BS_NULL, 0), true;
    if (index == DC_BRUSH) return *brush = Look(BS_SOLID, RGB(255, 255, 255)), true;
    return false;
}

// Works as BrushOf does: a copy on success, `*pen` untouched on false. DC_PEN answers black, as
// DC_BRUSH answers white there.
bool PenOf(HGDIOBJ object, Pen* pen)
{
    if (Object* found = Lookup(object)) {
        if (found->kind != ObjectKind::kPen) return false;
        *pen = found->pen;
        return true;
    }
    switch (StockObjectIndex(object)) {
    case WHITE_PEN: *pen = {PS_SOLID, 1, RGB(255, 255, 255)}; return true;
    case BLACK_PEN:
    case DC_PEN: *pen = {PS_SOLID, 1, RGB(0, 0, 0)}; return true;
    case NULL_PEN: *pen = {PS_NULL, 1, 0}; return true;
    default: return false;
    }
}

// Makes a zeroed bitmap and enters it in the table. Null comes back for an empty or oversized
// bitmap, for failed memory, surface or palette, and for a full table; each of these paths gives
// up what was made before it.
HBITMAP NewBitmap(int width, int height, int bits, bool dib, bool topDown, const DWORD* masks,
                  const RGBQUAD* colors, int colorCount)
{
    if (width <= 0 || height <= 0) return nullptr;
    // Rows of a DIB are padded to 4 bytes, those of other bitmaps to 2. Three pixels at 24 bits
    // are 72 bits: 103 / 32 * 4 = 12 bytes in a DIB, 87 / 16 * 2 = 10 otherwise.
    const int64_t stride =
        dib ? (int64_t{width} * bits + 31) / 32 * 4 : (int64_t{width} * bits + 15) / 16 * 2;
    if (stride * height > kBitmapBytesMax || stride > INT_MAX) return nullptr;
    auto bitmap = std::make_unique<Bitmap>();
    bitmap->width = width;
    bitmap->height = height;
    bitmap->bits = bits;
    bitmap->stride = stride;
    bitmap->dib = dib;
    bitmap->topDown = topDown;
    // Turns a failed allocation into a null handle, so that no exception leaves through the API
    // call that asked for the bitmap.
    try {
        bitmap->storage.assign(static_cast<size_t>(stride * height), 0);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    // The surface below is given this same pointer, so `storage` must not be resized while the
    // bitmap lives. Moving the unique_ptr into the table leaves the address unchanged.
    bitmap->memory = bitmap->storage.data();
    if (masks) std::memcpy(bitmap->masks, masks, sizeof(bitmap->masks));
    // Without masks from the caller 16-bit pixels are 5-5-5, red in bits 10 to 14, and 24- and
    // 32-bit ones have 8 bits a channel with red in bits 16 to 23.
    if (bits == 16 && !masks)
        bitmap->masks[0] = 0x7C00, bitmap->masks[1] = 0x03E0, bitmap->masks[2] = 0x1F;
    if (bits >= 24 && !masks)
        bitmap->masks[0] = 0xFF0000, bitmap->masks[1] = 0xFF00, bitmap->masks[2] = 0xFF;
    if (bits <= 8) {
        // A depth cannot use more colours than its pixel values can name: 2 at 1 bit, 16 at 4, 256
        // at 8. The count is set even when no colours are passed.
        bitmap->colorCount = std::min(colorCount, 1 << bits);
        if (colors) std::copy(colors, colors + bitmap->colorCount, bitmap->colors);
    }
    if (bits >= 8) {
        bitmap->surface = platform_sdl::surface::WrapBitmap(
            bitmap->memory, width, height, bits, static_cast<int>(stride), bitmap->masks[0],
            bitmap->masks[1], bitmap->masks[2]);
        if (!bitmap->surface) return nullptr;
        if (bits == 8) {
            bitmap->palette = platform_sdl::surface::NewPalette();
            if (!bitmap->palette) {
                // The surface already exists here and the unique_ptr would not release it through
                // this file's FreeBitmap by itself.
                FreeBitmap(bitmap.get());
                return nullptr;
            }
            SyncPalette(bitmap.get());
            platform_sdl::surface::UsePalette(bitmap->surface, bitmap->palette);
        }
    }
    Object object;
    object.kind = ObjectKind::kBitmap;
    // Kept because the unique_ptr is about to be moved. If NewObject fails, `object` still owns
    // the Bitmap, so `raw` is valid for FreeBitmap and the rest goes when `object` leaves scope.
    Bitmap* raw = bitmap.get();
    object.bitmap = std::move(bitmap);
    HGDIOBJ handle = NewObject(std::move(object));
    if (!handle) FreeBitmap(raw);
    return handle;
}

// Brings the surface's palette in line with `colors`, so it has to run again after those change.
// All 256 entries are written, those past `colorCount` as black. Does nothing for a bitmap without
// a palette.
void SyncPalette(Bitmap* bitmap)
{
    if (!bitmap->palette) return;
    PALETTEENTRY entries[256] = {};
    for (int i = 0; i < bitmap->colorCount; ++i)
        entries[i] = {bitmap->colors[i].rgbRed, bitmap->colors[i].rgbGreen,
                      bitmap->colors[i].rgbBlue, 0};
    platform_sdl::surface::SetPaletteColours(bitmap->palette, 0, 256, entries);
}

// Creates the 1 x 1 monochrome bitmap on first use and returns the same handle afterwards. If
// creation fails the handle stays null and the next call tries again. The `stock` flag is what
// makes DeleteObject leave it alone.
HBITMAP StockBitmap()
{
    Objects& state = State();
    if (!state.stockBitmap) {
        const RGBQUAD mono[2] = {{0, 0, 0, 0}, {255, 255, 255, 0}};
        state.stockBitmap = NewBitmap(1, 1, 1, false, true, nullptr, mono, 2);
        if (Bitmap* bitmap = BitmapOf(state.stockBitmap)) bitmap->stock = true;
    }
    return state.stockBitmap;
}

}  // namespace platform_gdi32

using namespace platform_gdi32;

HBRUSH WINAPI CreateSolidBrush(COLORREF color)
{
    Object object;
    object.kind = ObjectKind::kBrush;
    // The mask drops the high byte, which in a COLORREF marks palette-relative colours:
    // PALETTERGB(1, 2, 3), 0x02030201, is kept as 0x00030201.
    object.brush = Look(BS_SOLID, color & 0x00FFFFFF);
    return NewObject(std::move(object));
}

HBRUSH WINAPI CreateHatchBrush(int style, COLORREF color)
{
    if (style < HS_HORIZONTAL || style > HS_DIAGCROSS) return nullptr;
    Object object;
    object.kind = ObjectKind::kBrush;
    object.brush = Look(BS_HATCHED, color & 0x00FFFFFF, style);
    return NewObject(std::move(object));
}

// The brush keeps a copy of the bitmap, which may go afterwards.
HBRUSH WINAPI CreatePatternBrush(HBITMAP bitmap)
{
    const Bitmap* source = BitmapOf(bitmap);
    if (!source) return nullptr;
    auto pattern = std::make_shared<Pattern>();
    pattern->width = source->width;
    pattern->height = source->height;
    pattern->mono = source->bits == 1;
    // Reading through a canvas leaves the differences of depth and row order to ReadPixel and the
    // canvas's pitch.
    HDC dc = CreateBorrowingDC(bitmap);
    Canvas canvas;
    if (!dc || !OpenCanvas(LookupDC(dc), &canvas)) {
        DeleteBorrowingDC(dc);
        return nullptr;
    }
    // Pixels are appended row by row from the top, so (x, y) lands at y * width + x: in an
    // 8-pixel-wide pattern (3, 2) is element 19. A 1-bit source keeps its raw bits instead of
    // colours, so the brush does not fix what colours they show.
    for (int y = 0; y < source->height; ++y)
        for (int x = 0; x < source->width; ++x) {
            const uint32_t value = ReadPixel(canvas, x, y);
            if (pattern->mono)
                pattern->bits.push_back(static_cast<uint8_t>(value));
            else
                pattern->colors.push_back(ColorOfPixel(canvas.pixels.format, value));
        }
    CloseCanvas(canvas);
    DeleteBorrowingDC(dc);
    Object object;
    object.kind = ObjectKind::kBrush;
    object.brush.style = BS_PATTERN;
    // The pattern is shared: the copies BrushOf hands out refer to the same pixels and keep them
    // alive after the brush is deleted.
    object.brush.pattern = std::move(pattern);
    // Kept as a handle value for GetObjectA to report; the brush's pixels come from the copy
    // above.
    object.brush.bitmap = bitmap;
    return NewObject(std::move(object));
}

// Solid, null and hatched brushes; other styles are not made.
HBRUSH WINAPI CreateBrushIndirect(const LOGBRUSH* brush)
{
    if (!brush) return nullptr;
    switch (brush->lbStyle) {
    case BS_SOLID: return CreateSolidBrush(brush->lbColor);
    // This is the stock handle, not a new object; DeleteObject accepts it and does nothing.
    case BS_NULL: return GetStockObject(NULL_BRUSH);
    case BS_HATCHED: return CreateHatchBrush(static_cast<int>(brush->lbHatch), brush->lbColor);
    default: return nullptr;
    }
}

// Styles past PS_INSIDEFRAME (and the extended pen flags) are refused as Windows refuses them.
HPEN WINAPI CreatePen(int style, int width, COLORREF color)
{
    if (style < PS_SOLID || style > PS_INSIDEFRAME) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    Object object;
    object.kind = ObjectKind::kPen;
    // A negative width counts by its magnitude, -3 giving 3, and 0 is stored as 0.
    object.pen = {static_cast<UINT>(style), width < 0 ? -width : width, color & 0x00FFFFFF};
    return NewObject(std::move(object));
}

HPALETTE WINAPI CreatePalette(const LOGPALETTE* palette)
{
    if (!palette || palette->palVersion != 0x300) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    Object object;
    object.kind = ObjectKind::kPalette;
    object.palette = std::make_unique<Palette>();
    // `palPalEntry` is declared with one element but the structure is variable in length: the
    // caller must supply `palNumEntries` entries in memory.
    object.palette->entries.assign(palette->palPalEntry,
                                   palette->palPalEntry + palette->palNumEntries);
    return NewObject(std::move(object));
}

// With a null buffer the result is the palette's size, whatever `start` and `count` are. Otherwise
// the range is cut at the end: from 256 entries, start 250 and count 10 copy 6.
UINT WINAPI GetPaletteEntries(HPALETTE palette, UINT start, UINT count, LPPALETTEENTRY entries)
{
    Palette* found = PaletteOf(palette);
    if (!found) return 0;
    const UINT size = static_cast<UINT>(found->entries.size());
    if (!entries) return size;
    // Has to come before the subtraction below, which is unsigned and would wrap for a start past
    // the end.
    if (start >= size) return 0;
    count = std::min(count, size - start);
    std::copy(found->entries.begin() + start, found->entries.begin() + start + count, entries);
    return count;
}

DWORD WINAPI GetObjectType(HGDIOBJ object)
{
    switch (KindOfObject(object)) {
    case ObjectKind::kBitmap: return OBJ_BITMAP;
    case ObjectKind::kBrush: return OBJ_BRUSH;
    case ObjectKind::kPen: return OBJ_PEN;
    case ObjectKind::kPalette: return OBJ_PAL;
    case ObjectKind::kRegion: return OBJ_REGION;
    default: break;
    }
    if (FontOf(object)) return OBJ_FONT;
    if (const DeviceContext* context = LookupDC(reinterpret_cast<HDC>(object)))
        return context->memory ? OBJ_MEMDC : OBJ_DC;
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
}

// BITMAP for any bitmap; a DIB section fills a DIBSECTION when the buffer holds one. A null
// buffer asks for the size. Returns the bytes written, 0 for a bad handle or a short buffer.
int WINAPI GetObjectA(HGDIOBJ object, int size, LPVOID buffer)
{
    switch (KindOfObject(object)) {
    case ObjectKind::kBitmap: {
        const Bitmap* bitmap = BitmapOf(object);
        if (!buffer) return sizeof(BITMAP);  // a DIB section's size too, as Wine answers
        if (size < static_cast<int>(sizeof(BITMAP))) return 0;
        // Zeroed so that fields not set below read as 0. BITMAP is the first member of DIBSECTION,
        // so one structure serves both answers and `written` decides how much of it is copied.
        DIBSECTION section = {};
        section.dsBm.bmType = 0;
        section.dsBm.bmWidth = bitmap->width;
        section.dsBm.bmHeight = bitmap->height;
        section.dsBm.bmWidthBytes =
            bitmap->dib ? static_cast<LONG>(bitmap->stride)
                        : static_cast<LONG>((int64_t{bitmap->width} * bitmap->bits + 15) / 16 * 2);
        section.dsBm.bmPlanes = 1;
        section.dsBm.bmBitsPixel = static_cast<WORD>(bitmap->bits);
        // Only a DIB section gives its caller direct access to the pixels.
        section.dsBm.bmBits = bitmap->dib ? bitmap->memory : nullptr;
        int written = sizeof(BITMAP);
        if (bitmap->dib && size >= static_cast<int>(sizeof(DIBSECTION))) {
            BITMAPINFOHEADER& h = section.dsBmih;
            h.biSize = sizeof(BITMAPINFOHEADER);
            h.biWidth = bitmap->width;
            // A negative height is how a BITMAPINFOHEADER says that the first row in memory is the
            // top one: 48 top-down rows are reported as -48.
            h.biHeight = bitmap->topDown ? -bitmap->height : bitmap->height;
            h.biPlanes = 1;
            h.biBitCount = static_cast<WORD>(bitmap->bits);
            h.biCompression = bitmap->compression;
            h.biSizeImage = static_cast<DWORD>(bitmap->stride * bitmap->height);
            h.biClrUsed = bitmap->bits <= 8 ? static_cast<DWORD>(bitmap->colorCount) : 0;
            // NewBitmap stores masks but does not set `compression`; the masks are reported only
            // where that field says BI_BITFIELDS and stay 0 otherwise.
            if (bitmap->compression == BI_BITFIELDS)
                std::memcpy(section.dsBitfields, bitmap->masks, sizeof(section.dsBitfields));
            written = sizeof(DIBSECTION);
        }
        std::memcpy(buffer, &section, static_cast<size_t>(written));
        return written;
    }
    case ObjectKind::kBrush: {
        if (!buffer) return sizeof(LOGBRUSH);
        if (size < static_cast<int>(sizeof(LOGBRUSH))) return 0;
        Brush brush;
        BrushOf(object, &brush);
        // For a pattern brush `lbHatch` carries the handle of the bitmap it was made from, and the
        // colour is 0 as for a null brush.
        const LOGBRUSH out = {brush.style,
                              brush.style == BS_NULL || brush.style == BS_PATTERN ? 0 : brush.color,
                              brush.style == BS_PATTERN ? reinterpret_cast<ULONG_PTR>(brush.bitmap)
                                                        : static_cast<ULONG_PTR>(brush.hatch)};
        std::memcpy(buffer, &out, sizeof(out));
        return sizeof(LOGBRUSH);
    }
    case ObjectKind::kPen: {
        if (!buffer) return sizeof(LOGPEN);
        if (size < static_cast<int>(sizeof(LOGPEN))) return 0;
        Pen pen;
        PenOf(object, &pen);
        // LOGPEN holds the width in a POINT, of which only x is used.
        const LOGPEN out = {pen.style, {pen.width, 0}, pen.color};
        std::memcpy(buffer, &out, sizeof(out));
        return sizeof(LOGPEN);
    }
    case ObjectKind::kPalette: {
        if (!buffer) return sizeof(WORD);
        if (size < static_cast<int>(sizeof(WORD))) return 0;
        // The count is all that GetObjectA tells of a palette; the colours come from
        // GetPaletteEntries. PaletteOf cannot give null here, as KindOfObject has already found a
        // palette, created or stock.
        const WORD count = static_cast<WORD>(PaletteOf(object)->entries.size());
        std::memcpy(buffer, &count, sizeof(count));
        return sizeof(WORD);
    }
    default: break;
    }
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
}

// A bitmap selected into a context is not deleted (FALSE), as Windows refuses it; stock objects
// are never deleted and report success.
BOOL WINAPI DeleteObject(HGDIOBJ object)
{
    // Comes before the font test, so a stock font reports success here and does not reach
    // DeleteFontObject.
    if (StockObjectIndex(object) >= 0) return TRUE;
    if (FontOf(object)) return DeleteFontObject(object);
    Object* found = Lookup(object);
    if (!found) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (found->kind == ObjectKind::kBitmap) {
        // The stock bitmap lives in the table like a created one, so its own flag protects it.
        if (found->bitmap->stock) return TRUE;
        if (found->bitmap->selectedInto) return FALSE;
        // Must precede the reset of the slot, which destroys the Bitmap with its surface and
        // palette pointers and the storage the surface was made over.
        FreeBitmap(found->bitmap.get());
    }
    *found = Object{};
    // The slot is already kNone, so a second DeleteObject of the handle fails in Lookup and the
    // index cannot enter the free list twice.
    State().freeSlots.push_back(reinterpret_cast<uintptr_t>(object) - kObjectBase);
    return TRUE;
}
