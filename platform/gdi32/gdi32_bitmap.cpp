// Making bitmaps and moving pixels in and out of them: CreateDIBSection, CreateCompatibleBitmap,
// CreateBitmap, CreateDIBitmap, SetDIBits, GetDIBits, the DIB colour table calls, and BMP files
// read for LoadImageA.
#include "gdi32/gdi32_dc.h"
#include "gdi32/gdi32_internal.h"
#include "gdi32/gdi32_object.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace platform_gdi32 {

namespace {

constexpr DWORD kCoreSize = 12;
constexpr DWORD kInfoSize = 40;
constexpr int64_t kPixelsMax = int64_t{1} << 28;

// The format a DIB header asks for, checked: bit count, compression, sides, colours, masks.
struct DibFormat {
    int width = 0;
    int height = 0;
    bool topDown = false;
    int bits = 0;
    DWORD compression = BI_RGB;
    DWORD masks[3] = {};
    bool hasMasks = false;
    int colorCount = 0;
    RGBQUAD colors[256] = {};
};

// Reads the header and what follows it (masks, colour table) from `info`; `available` bounds
// those reads when the header comes from a file (0: a caller's structure, trusted as Windows
// trusts it). DIB_PAL_COLORS tables index `palette`.
bool ReadDibFormat(const BITMAPINFO* info, size_t available, UINT usage, const Palette* palette,
                   bool allowRle, DibFormat* out)
{
    if (!info) return false;
    const auto* bytes = reinterpret_cast<const uint8_t*>(info);
    DWORD size;
    std::memcpy(&size, bytes, 4);
    BITMAPINFOHEADER header = {};
    if (size == kCoreSize) {
        if (available && available < kCoreSize) return false;
        uint16_t fields[4];
        std::memcpy(fields, bytes + 4, sizeof(fields));
        header.biWidth = fields[0], header.biHeight = fields[1];
        header.biPlanes = fields[2], header.biBitCount = fields[3];
    } else {
        if (size < kInfoSize || (available && available < size)) return false;
        std::memcpy(&header, bytes, sizeof(header));
    }
    if (header.biPlanes != 1 || header.biWidth <= 0 || header.biHeight == 0 ||
        header.biHeight == INT32_MIN)
        return false;
    out->width = header.biWidth;
    out->topDown = header.biHeight < 0;
    out->height = out->topDown ? -header.biHeight : header.biHeight;
    if (int64_t{out->width} * out->height > kPixelsMax) return false;
    out->bits = header.biBitCount;
    out->compression = header.biCompression;
    switch (header.biCompression) {
    case BI_RGB:
        if (out->bits != 1 && out->bits != 4 && out->bits != 8 && out->bits != 16 &&
            out->bits != 24 && out->bits != 32)
            return false;
        break;
    case BI_BITFIELDS:
        if (out->bits != 16 && out->bits != 32) return false;
        out->hasMasks = true;
        break;
    case BI_RLE8:
        if (!allowRle || out->bits != 8 || out->topDown) return false;
        break;
    default: return false;
    }
    size_t offset = size;
    if (out->hasMasks) {
        // A 40-byte header is followed by the masks; larger ones hold them.
        if (available && available < kInfoSize + 12) return false;
        std::memcpy(out->masks, bytes + kInfoSize, 12);
        if (!out->masks[0] || !out->masks[1] || !out->masks[2]) return false;
        if (size == kInfoSize) offset += 12;
    }
    if (out->bits <= 8) {
        const DWORD full = DWORD{1} << out->bits;
        const DWORD used = size == kCoreSize || header.biClrUsed == 0 ? full : header.biClrUsed;
        if (used > full) return false;
        out->colorCount = static_cast<int>(used);
        const size_t entry = usage == DIB_PAL_COLORS ? 2 : size == kCoreSize ? 3 : 4;
        if (available && (available < offset || (available - offset) / entry < used)) return false;
        for (DWORD i = 0; i < used; ++i) {
            const uint8_t* e = bytes + offset + i * entry;
            if (usage == DIB_PAL_COLORS) {
                uint16_t index;
                std::memcpy(&index, e, 2);
                PALETTEENTRY c = {0, 0, 0, 0};
                if (palette && index < palette->entries.size()) c = palette->entries[index];
                out->colors[i] = {c.peBlue, c.peGreen, c.peRed, 0};
            } else {
                out->colors[i] = {e[0], e[1], e[2], 0};
            }
        }
    }
    return true;
}

int64_t DibStride(int width, int bits) { return (int64_t{width} * bits + 31) / 32 * 4; }

const Palette* SelectedPalette(HDC dc)
{
    const DeviceContext* context = LookupDC(dc);
    return context ? PaletteOf(context->palette) : nullptr;
}

// A memory context over a bitmap without selecting it, for the calls that draw into a bitmap
// by handle.
class BitmapDC {
public:
    explicit BitmapDC(HBITMAP bitmap) : dc_(CreateBorrowingDC(bitmap)) {}
    ~BitmapDC() { DeleteBorrowingDC(dc_); }
    BitmapDC(const BitmapDC&) = delete;
    BitmapDC& operator=(const BitmapDC&) = delete;
    HDC get() const { return dc_; }

private:
    HDC dc_;
};

// The format of the bitmaps compatible with a context: its selected bitmap's for a memory
// context, its surface's otherwise.
bool CompatibleFormat(HDC dc, DibFormat* format)
{
    const DeviceContext* context = LookupDC(dc);
    if (!context) return false;
    if (context->memory) {
        const Bitmap* bitmap = BitmapOf(context->bitmap);
        if (!bitmap) return false;
        format->bits = bitmap->bits;
        std::memcpy(format->masks, bitmap->masks, sizeof(format->masks));
        format->colorCount = bitmap->colorCount;
        std::copy(bitmap->colors, bitmap->colors + 256, format->colors);
        return true;
    }
    Canvas canvas;
    if (!OpenCanvas(context, &canvas)) return false;
    const Format& f = canvas.pixels.format;
    format->bits = canvas.bits;
    format->masks[0] = f.rmask, format->masks[1] = f.gmask, format->masks[2] = f.bmask;
    format->colorCount = f.colours;
    for (int i = 0; i < f.colours; ++i)
        format->colors[i] = {f.palette[i].b, f.palette[i].g, f.palette[i].r, 0};
    CloseCanvas(canvas);
    return true;
}

// The format of bitmaps compatible with the screen: 32-bit XRGB.
DibFormat ScreenFormat()
{
    DibFormat format;
    format.bits = 32;
    format.masks[0] = 0xFF0000, format.masks[1] = 0xFF00, format.masks[2] = 0xFF;
    return format;
}

HBITMAP NewCompatible(const DibFormat& format, int width, int height)
{
    return NewBitmap(width, height, format.bits, false, true,
                     format.bits >= 16 ? format.masks : nullptr, format.colors, format.colorCount);
}

}  // namespace

}  // namespace platform_gdi32

using namespace platform_gdi32;

// The section's memory is the bitmap's own; a file-mapping section is not taken.
HBITMAP WINAPI CreateDIBSection(HDC dc, const BITMAPINFO* info, UINT usage, void** bits,
                                HANDLE section, DWORD offset)
{
    (void)offset;
    if (bits) *bits = nullptr;
    DibFormat format;
    if ((usage != DIB_RGB_COLORS && usage != DIB_PAL_COLORS) || section ||
        !ReadDibFormat(info, 0, usage, SelectedPalette(dc), false, &format)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (usage == DIB_PAL_COLORS && !LookupDC(dc)) return nullptr;
    // The table holds every entry the depth has; those the header does not give are black.
    HBITMAP made = NewBitmap(format.width, format.height, format.bits, true, format.topDown,
                             format.hasMasks ? format.masks : nullptr, format.colors,
                             format.bits <= 8 ? 1 << format.bits : 0);
    if (!made) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    Bitmap* bitmap = BitmapOf(made);
    bitmap->compression = format.compression;
    if (bits) *bits = bitmap->memory;
    return made;
}

HBITMAP WINAPI CreateCompatibleBitmap(HDC dc, int width, int height)
{
    DibFormat format;
    if (width < 0 || height < 0 || !CompatibleFormat(dc, &format)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (width == 0 || height == 0) return StockBitmap();
    HBITMAP made = NewCompatible(format, width, height);
    if (!made) SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return made;
}

// Rows of `bits` are word-aligned, as device-dependent bitmaps keep them.
HBITMAP WINAPI CreateBitmap(int width, int height, UINT planes, UINT bitCount, const void* bits)
{
    if (width < 0 || height < 0 || planes != 1 ||
        (bitCount != 1 && bitCount != 8 && bitCount != 16 && bitCount != 24 && bitCount != 32)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (width == 0 || height == 0) return StockBitmap();
    DibFormat format = bitCount == 32 ? ScreenFormat() : DibFormat{};
    format.bits = static_cast<int>(bitCount);
    if (bitCount == 16) format.masks[0] = 0xF800, format.masks[1] = 0x07E0, format.masks[2] = 0x1F;
    if (bitCount == 24)
        format.masks[0] = 0xFF0000, format.masks[1] = 0xFF00, format.masks[2] = 0xFF;
    if (bitCount == 1) {
        format.colorCount = 2;
        format.colors[1] = {255, 255, 255, 0};
    }
    if (bitCount == 8) {
        // The system palette: its 20 reserved colours at both ends.
        const Palette* system = PaletteOf(GetStockObject(DEFAULT_PALETTE));
        format.colorCount = 256;
        for (int i = 0; i < 20; ++i) {
            const PALETTEENTRY& c = system->entries[static_cast<size_t>(i)];
            format.colors[i < 10 ? i : 236 + i] = {c.peBlue, c.peGreen, c.peRed, 0};
        }
    }
    HBITMAP made = NewCompatible(format, width, height);
    if (!made) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    if (bits) {
        Bitmap* bitmap = BitmapOf(made);
        std::memcpy(bitmap->memory, bits, static_cast<size_t>(bitmap->stride * height));
    }
    return made;
}

HBITMAP WINAPI CreateDIBitmap(HDC dc, const BITMAPINFOHEADER* header, DWORD init, const void* bits,
                              const BITMAPINFO* info, UINT usage)
{
    if (!header || header->biWidth < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    DibFormat format;
    if (dc ? !CompatibleFormat(dc, &format) : false) return nullptr;
    if (!dc) format = ScreenFormat();
    const int width = header->biWidth;
    const int height = header->biHeight < 0 ? -header->biHeight : header->biHeight;
    HBITMAP made = width == 0 || height == 0 ? StockBitmap() : NewCompatible(format, width, height);
    if (!made) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    if ((init & CBM_INIT) && bits && info &&
        SetDIBits(dc, made, 0, static_cast<UINT>(height), bits, info, usage) == 0) {
        DeleteObject(made);
        return nullptr;
    }
    return made;
}

// Scan lines count from the image's first row in memory: the bottom one of a bottom-up DIB.
int WINAPI SetDIBits(HDC dc, HBITMAP bitmap, UINT start, UINT lines, const void* bits,
                     const BITMAPINFO* info, UINT usage)
{
    Bitmap* target = BitmapOf(bitmap);
    DibFormat format;
    if (!target || !bits || !ReadDibFormat(info, 0, usage, SelectedPalette(dc), true, &format))
        return 0;
    if (start >= static_cast<UINT>(format.height)) return 0;
    lines = std::min<UINT>(lines, static_cast<UINT>(format.height) - start);
    if (lines == 0) return 0;
    // The lines given as an image of their own (colours as RGB quads, a table of palette
    // indices resolved), drawn where they fall in the bitmap.
    std::vector<uint8_t> rebuilt(kInfoSize + 12 + 256 * 4, 0);
    BITMAPINFOHEADER header = {};
    header.biSize = kInfoSize;
    header.biWidth = format.width;
    header.biHeight = format.topDown ? -static_cast<LONG>(lines) : static_cast<LONG>(lines);
    header.biPlanes = 1;
    header.biBitCount = static_cast<WORD>(format.bits);
    header.biCompression = format.compression;
    header.biSizeImage = format.compression == BI_RLE8 ? info->bmiHeader.biSizeImage : 0;
    header.biClrUsed = static_cast<DWORD>(format.colorCount);
    std::memcpy(rebuilt.data(), &header, sizeof(header));
    size_t at = kInfoSize;
    if (format.hasMasks) {
        std::memcpy(rebuilt.data() + at, format.masks, 12);
        at += 12;
    }
    std::memcpy(rebuilt.data() + at, format.colors, 4 * static_cast<size_t>(format.colorCount));
    const auto* part = reinterpret_cast<const BITMAPINFO*>(rebuilt.data());
    const int bitmapTop = format.topDown
                              ? static_cast<int>(start)
                              : target->height - static_cast<int>(start) - static_cast<int>(lines);
    BitmapDC borrowed(bitmap);
    if (!borrowed.get()) return 0;
    if (target->bits < 8) {
        // The lines are drawn on a 32-bit bitmap, then each pixel takes the entry of the
        // bitmap's colours nearest to its exact colour.
        HBITMAP wide =
            NewBitmap(format.width, static_cast<int>(lines), 32, false, true, nullptr, nullptr, 0);
        if (!wide) return 0;
        int drawn;
        {
            BitmapDC over(wide);
            drawn = StretchDIBits(over.get(), 0, 0, format.width, static_cast<int>(lines), 0, 0,
                                  format.width, static_cast<int>(lines), bits, part, DIB_RGB_COLORS,
                                  SRCCOPY);
            Canvas from, to;
            if (drawn && OpenCanvas(LookupDC(over.get()), &from)) {
                if (OpenCanvas(LookupDC(borrowed.get()), &to)) {
                    for (int y = 0; y < static_cast<int>(lines); ++y)
                        for (int x = 0; x < format.width && x < target->width; ++x) {
                            const COLORREF c =
                                ColorOfPixel(from.pixels.format, ReadPixel(from, x, y));
                            if (bitmapTop + y >= 0 && bitmapTop + y < target->height)
                                WritePixel(to, x, bitmapTop + y,
                                           PixelOfRgb(to.pixels.format, GetRValue(c), GetGValue(c),
                                                      GetBValue(c)));
                        }
                    CloseCanvas(to);
                }
                CloseCanvas(from);
            }
        }
        DeleteObject(wide);
        return drawn ? static_cast<int>(lines) : 0;
    }
    const int drawn =
        StretchDIBits(borrowed.get(), 0, bitmapTop, format.width, static_cast<int>(lines), 0, 0,
                      format.width, static_cast<int>(lines), bits, part, DIB_RGB_COLORS, SRCCOPY);
    return drawn ? static_cast<int>(lines) : 0;
}

// With `bits` null and a bit count of 0, describes the bitmap in the header; with a bit count,
// fills in the image size (and colour table). With `bits`, copies scan lines out in the format
// asked for (1, 4 and 8 bits from a bitmap of that many bits and its colour table; 16, 24 and
// 32 bits from any). Hand-written: the rows are read through the canvas at any depth, 1 bit
// included, which SDL's converters do not read.
int WINAPI GetDIBits(HDC dc, HBITMAP bitmap, UINT start, UINT lines, void* bits, BITMAPINFO* info,
                     UINT usage)
{
    Bitmap* source = BitmapOf(bitmap);
    if (!source || !info || !LookupDC(dc) || usage != DIB_RGB_COLORS ||
        info->bmiHeader.biSize < kInfoSize)
        return 0;
    BITMAPINFOHEADER& header = info->bmiHeader;
    if (header.biBitCount == 0) {
        if (bits) return 0;
        header.biWidth = source->width;
        header.biHeight = source->dib && source->topDown ? -source->height : source->height;
        header.biPlanes = 1;
        header.biBitCount = static_cast<WORD>(source->bits);
        header.biCompression =
            source->bits == 16 && source->masks[1] == 0x07E0 ? BI_BITFIELDS : BI_RGB;
        header.biSizeImage =
            static_cast<DWORD>(DibStride(source->width, source->bits) * source->height);
        header.biClrUsed = 0;
        if (header.biCompression == BI_BITFIELDS)
            std::memcpy(reinterpret_cast<uint8_t*>(info) + kInfoSize, source->masks, 12);
        return 1;
    }
    const int outBits = header.biBitCount;
    if (header.biWidth <= 0 || header.biHeight == 0 || header.biPlanes != 1) return 0;
    const bool indexed = outBits == 1 || outBits == 4 || outBits == 8;
    if (indexed ? outBits != source->bits : outBits != 16 && outBits != 24 && outBits != 32)
        return 0;
    if (header.biCompression != BI_RGB &&
        !(header.biCompression == BI_BITFIELDS && (outBits == 16 || outBits == 32)))
        return 0;
    const bool topDown = header.biHeight < 0;
    header.biWidth = source->width;
    header.biHeight = topDown ? -source->height : source->height;
    header.biSizeImage = static_cast<DWORD>(DibStride(source->width, outBits) * source->height);
    if (indexed) {
        for (int i = 0; i < (1 << outBits); ++i)
            info->bmiColors[i] = i < source->colorCount ? source->colors[i] : RGBQUAD{0, 0, 0, 0};
    }
    DWORD masks[3] = {0x7C00, 0x03E0, 0x1F};
    if (outBits != 16) masks[0] = 0xFF0000, masks[1] = 0xFF00, masks[2] = 0xFF;
    if (header.biCompression == BI_BITFIELDS) {
        if (source->bits == outBits && source->masks[0])
            std::memcpy(masks, source->masks, sizeof(masks));
        std::memcpy(reinterpret_cast<uint8_t*>(info) + kInfoSize, masks, 12);
    }
    if (!bits) return 1;
    if (start >= static_cast<UINT>(source->height)) return 0;
    lines = std::min<UINT>(lines, static_cast<UINT>(source->height) - start);
    BitmapDC borrowed(bitmap);
    const DeviceContext* context = LookupDC(borrowed.get());
    Canvas canvas;
    if (!context || !OpenCanvas(context, &canvas)) return 0;
    const int64_t stride = DibStride(source->width, outBits);
    auto shiftOf = [](DWORD mask) {
        int shift = 0;
        while (mask && !(mask & 1)) mask >>= 1, ++shift;
        return shift;
    };
    auto widthOf = [](DWORD mask) {
        int count = 0;
        for (; mask; mask >>= 1) count += mask & 1;
        return count;
    };
    auto* out = static_cast<uint8_t*>(bits);
    for (UINT line = 0; line < lines; ++line) {
        const int64_t stored = start + line;  // row of the output in memory order
        const int64_t imageRow = topDown ? stored : source->height - 1 - stored;
        uint8_t* row = out + (stored - start) * stride;
        std::memset(row, 0, static_cast<size_t>(stride));
        for (int64_t x = 0; x < source->width; ++x) {
            const uint32_t pixel = ReadPixel(canvas, x, imageRow);
            if (indexed) {
                if (outBits == 8)
                    row[x] = static_cast<uint8_t>(pixel);
                else if (outBits == 4)
                    row[x >> 1] |= static_cast<uint8_t>(pixel << (x & 1 ? 0 : 4));
                else
                    row[x >> 3] |= static_cast<uint8_t>(pixel << (7 - (x & 7)));
                continue;
            }
            const COLORREF c = ColorOfPixel(canvas.pixels.format, pixel);
            if (outBits == 24) {
                row[x * 3] = GetBValue(c), row[x * 3 + 1] = GetGValue(c),
                        row[x * 3 + 2] = GetRValue(c);
                continue;
            }
            uint32_t value = 0;
            const uint8_t channel[3] = {GetRValue(c), GetGValue(c), GetBValue(c)};
            for (int i = 0; i < 3; ++i) {
                const int w = widthOf(masks[i]);
                value |=
                    (w >= 8 ? uint32_t{channel[i]} << (w - 8) : uint32_t{channel[i]} >> (8 - w))
                    << shiftOf(masks[i]);
            }
            if (outBits == 32 && canvas.bits == 32 && header.biCompression == BI_RGB)
                value = pixel;  // the fourth byte comes along, as GDI copies 32-bit pixels
            std::memcpy(row + x * (outBits / 8), &value, static_cast<size_t>(outBits / 8));
        }
    }
    CloseCanvas(canvas);
    return static_cast<int>(lines);
}

UINT WINAPI GetDIBColorTable(HDC dc, UINT start, UINT count, RGBQUAD* colors)
{
    const DeviceContext* context = LookupDC(dc);
    const Bitmap* bitmap = context && context->memory ? BitmapOf(context->bitmap) : nullptr;
    if (!bitmap || !bitmap->dib || bitmap->bits > 8 || !colors) return 0;
    if (start >= static_cast<UINT>(bitmap->colorCount)) return 0;
    count = std::min<UINT>(count, static_cast<UINT>(bitmap->colorCount) - start);
    std::copy(bitmap->colors + start, bitmap->colors + start + count, colors);
    return count;
}

UINT WINAPI SetDIBColorTable(HDC dc, UINT start, UINT count, const RGBQUAD* colors)
{
    const DeviceContext* context = LookupDC(dc);
    Bitmap* bitmap = context && context->memory ? BitmapOf(context->bitmap) : nullptr;
    if (!bitmap || !bitmap->dib || bitmap->bits > 8 || !colors) return 0;
    if (start >= static_cast<UINT>(bitmap->colorCount)) return 0;
    count = std::min<UINT>(count, static_cast<UINT>(bitmap->colorCount) - start);
    std::copy(colors, colors + count, bitmap->colors + start);
    SyncPalette(bitmap);
    return count;
}

namespace platform_gdi32 {

// Every field is checked against the file's size before a pixel is read: the file header's
// signature and offset, the info header's size, the format (ReadDibFormat), the colour table
// within the bytes before the pixels, and the rows (or an RLE stream's stated size) within the
// file.
HBITMAP LoadBitmapFile(const uint8_t* data, size_t size, bool dibSection)
{
    constexpr size_t kFileHeader = 14;
    auto refuse = [] {
        SetLastError(ERROR_INVALID_DATA);
        return static_cast<HBITMAP>(nullptr);
    };
    if (!data || size < kFileHeader + kCoreSize || data[0] != 'B' || data[1] != 'M')
        return refuse();
    DWORD offBits;
    std::memcpy(&offBits, data + 10, 4);
    if (offBits < kFileHeader + kCoreSize || offBits > size) return refuse();
    const auto* info = reinterpret_cast<const BITMAPINFO*>(data + kFileHeader);
    DibFormat format;
    // The header and its table lie before the pixels.
    if (!ReadDibFormat(info, offBits - kFileHeader, DIB_RGB_COLORS, nullptr, true, &format))
        return refuse();
    const size_t pixelBytes = size - offBits;
    if (format.compression == BI_RLE8) {
        DWORD sizeImage;
        std::memcpy(&sizeImage, data + kFileHeader + 20, 4);
        if (sizeImage == 0 || sizeImage > pixelBytes) return refuse();
    } else if (static_cast<uint64_t>(DibStride(format.width, format.bits)) * format.height >
               pixelBytes) {
        return refuse();
    }
    // The pixels are drawn through SetDIBits from a header of the caller's kind, rebuilt here so
    // that nothing past the checked bytes is read.
    std::vector<uint8_t> header(kInfoSize + 12 + 256 * 4, 0);
    BITMAPINFOHEADER h = {};
    h.biSize = kInfoSize;
    h.biWidth = format.width;
    h.biHeight = format.topDown ? -format.height : format.height;
    h.biPlanes = 1;
    h.biBitCount = static_cast<WORD>(format.bits);
    h.biCompression = format.compression;
    if (format.compression == BI_RLE8) std::memcpy(&h.biSizeImage, data + kFileHeader + 20, 4);
    h.biClrUsed = static_cast<DWORD>(format.colorCount);
    std::memcpy(header.data(), &h, sizeof(h));
    size_t at = kInfoSize;
    if (format.hasMasks) {
        std::memcpy(header.data() + at, format.masks, 12);
        at += 12;
    }
    std::memcpy(header.data() + at, format.colors, 4 * static_cast<size_t>(format.colorCount));
    const auto* rebuilt = reinterpret_cast<const BITMAPINFO*>(header.data());
    HBITMAP made;
    if (dibSection) {
        BITMAPINFOHEADER plain = h;
        if (plain.biCompression == BI_RLE8) plain.biCompression = BI_RGB, plain.biSizeImage = 0;
        std::vector<uint8_t> sectionInfo(header);
        std::memcpy(sectionInfo.data(), &plain, sizeof(plain));
        made = CreateDIBSection(nullptr, reinterpret_cast<const BITMAPINFO*>(sectionInfo.data()),
                                DIB_RGB_COLORS, nullptr, nullptr, 0);
    } else {
        made = NewCompatible(ScreenFormat(), format.width, format.height);
    }
    if (!made) return nullptr;
    if (SetDIBits(nullptr, made, 0, static_cast<UINT>(format.height), data + offBits, rebuilt,
                  DIB_RGB_COLORS) == 0) {
        DeleteObject(made);
        return refuse();
    }
    return made;
}

}  // namespace platform_gdi32
