// StretchDIBits: a device-independent bitmap (1-, 4- and 8-bit with a colour table, 8-bit also
// RLE8; 16-bit 5-5-5; 24-bit; 32-bit; 16 and 32 bits with bit fields; under a 40-byte, V4, V5 or
// core header) copied, stretched and clipped as Wine's GDI does, into the pixel format of a
// context's surface.
#include "gdi32/gdi32_internal.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace platform_gdi32 {

namespace {

constexpr DWORD kInfoHeaderSize = 40;
constexpr DWORD kCoreHeaderSize = 12;
constexpr int64_t kRlePixelsMax = 16 << 20;  // RLE images decode into a buffer of this many at most

// Where a 16- or 32-bit pixel value keeps one channel.
struct Channel {
    int shift = 0;
    int bits = 0;
};

struct Dib {
    const uint8_t* bits;
    int64_t width;
    int64_t height;
    bool bottomUp;
    int bitCount;
    bool rle;
    int64_t stride;
    Channel red, green, blue;  // for 16 and 32 bits
};

Channel ChannelOf(DWORD mask)
{
    Channel channel;
    if (mask == 0) return channel;
    while (!(mask & 1)) mask >>= 1, ++channel.shift;
    while (mask & 1) mask >>= 1, ++channel.bits;
    return channel;
}

// A channel widened to 8 bits by repeating its bits, as GDI widens 5-5-5 colours (5-bit 16
// gives 132). Hand-written: SDL widens by v * 255 / 31 truncated (16 gives 131).
uint8_t Widen(uint32_t value, const Channel& channel)
{
    if (channel.bits == 0) return 0;
    const uint32_t v = static_cast<uint32_t>((uint64_t{value} >> channel.shift) &
                                             ((uint64_t{1} << channel.bits) - 1));
    if (channel.bits >= 8) return static_cast<uint8_t>(v >> (channel.bits - 8));
    uint32_t out = 0;
    int filled = 0;
    for (; filled < 8; filled += channel.bits) out = out << channel.bits | v;
    return static_cast<uint8_t>(out >> (filled - 8));
}

}  // namespace

void MapAxis(int64_t destOrigin, int64_t destLength, int64_t srcLow, int64_t s, bool mirror,
             int64_t surfaceSize, int64_t imageSize, Axis* axis)
{
    const int64_t d = destLength < 0 ? -destLength : destLength;
    // A negative destination extent covers (origin + extent, origin].
    const int64_t destLow = destLength < 0 ? destOrigin + destLength + 1 : destOrigin;
    const int64_t begin = std::max<int64_t>(0, -destLow),
                  end = std::min<int64_t>(d, surfaceSize - destLow);
    axis->first = destLow + begin;
    axis->straight = d == s && !mirror;
    // The first source pixel whose centre falls on destination pixel k or after it.
    auto groupStart = [&](int64_t k) {
        const int64_t n = 2 * s * k - d + 1;
        return n <= 0 ? 0 : (n + 2 * d - 1) / (2 * d);
    };
    for (int64_t i = begin; i < end; ++i) {
        const int64_t k = mirror ? d - 1 - i : i;
        int64_t first, last;
        if (d >= s) {
            first = ((2 * k + 1) * s - 1) / (2 * d);
            last = first + 1;
        } else {
            first = groupStart(k);
            last = groupStart(k + 1);
        }
        first = std::max<int64_t>(srcLow + first, 0);
        last = std::min<int64_t>(srcLow + last, imageSize);
        axis->begin.push_back(first < last ? static_cast<int>(first) : -1);
        axis->end.push_back(first < last ? static_cast<int>(last) : -1);
    }
}

namespace {

// The layout of sources with 8-bit channels, which the glue converts as GDI does; none for the
// others.
platform_sdl::surface::Layout ConvertibleLayout(const BITMAPINFOHEADER& header)
{
    using platform_sdl::surface::Layout;
    if (header.biCompression != BI_RGB) return Layout::None;
    if (header.biBitCount == 24) return Layout::Bgr24;
    if (header.biBitCount == 32) return Layout::Xrgb32;
    return Layout::None;
}

// Decodes RLE8 into one index per pixel, bottom row first, and marks the pixels it sets:
// pixels skipped by end-of-line, delta or end-of-bitmap keep the destination's. Reads stay
// within `size` bytes; runs past a row's end or the last row are dropped. Returns whether the
// image ended (end-of-bitmap, a delta or end-of-line past the last row, a delta cut short)
// before the data did: Wine draws nothing of an image whose data runs out first.
bool DecodeRle8(const uint8_t* data, size_t size, int64_t width, int64_t height,
                std::vector<uint8_t>* indices, std::vector<uint8_t>* set)
{
    indices->assign(static_cast<size_t>(width * height), 0);
    set->assign(indices->size(), 0);
    int64_t x = 0, y = 0;
    size_t p = 0;
    auto put = [&](uint8_t index) {
        if (x < width) {
            (*indices)[static_cast<size_t>(y * width + x)] = index;
            (*set)[static_cast<size_t>(y * width + x)] = 1;
            ++x;
        }
    };
    while (p + 2 <= size && y < height) {
        const uint8_t count = data[p], value = data[p + 1];
        p += 2;
        if (count > 0) {
            for (int i = 0; i < count; ++i) put(value);
        } else if (value == 0) {
            x = 0;
            ++y;
        } else if (value == 1) {
            return true;
        } else if (value == 2) {
            if (p + 2 > size) return true;
            x = std::min<int64_t>(x + data[p], width);
            y += data[p + 1];
            p += 2;
        } else {
            if (value > size - p) return false;
            for (size_t i = 0; i < value; ++i) put(data[p + i]);
            p += value + (value & 1);  // absolute runs are padded to a 16-bit boundary
        }
    }
    return y >= height;
}

bool ReadHeader(const BITMAPINFO* info, const void* bits, BITMAPINFOHEADER* header, Dib* dib)
{
    if (info->bmiHeader.biSize == kCoreHeaderSize) {
        // BITMAPCOREHEADER: 16-bit width and height (the height always positive: bottom-up),
        // planes and bit count; its colour table holds 3-byte entries.
        const auto* core = reinterpret_cast<const uint8_t*>(info);
        uint16_t fields[4];
        std::memcpy(fields, core + 4, sizeof(fields));
        *header = BITMAPINFOHEADER{};
        header->biSize = kCoreHeaderSize;
        header->biWidth = fields[0];
        header->biHeight = fields[1];
        header->biPlanes = fields[2];
        header->biBitCount = fields[3];
        header->biCompression = BI_RGB;
    } else {
        std::memcpy(header, &info->bmiHeader, sizeof(*header));
        if (header->biSize < kInfoHeaderSize) return false;
    }
    if (header->biWidth <= 0 || header->biHeight == 0) return false;
    dib->bits = static_cast<const uint8_t*>(bits);
    dib->width = header->biWidth;
    dib->height = header->biHeight < 0 ? -static_cast<int64_t>(header->biHeight) : header->biHeight;
    dib->bottomUp = header->biHeight > 0;
    dib->bitCount = header->biBitCount;
    dib->rle = header->biCompression == BI_RLE8;
    if (dib->height > INT32_MAX) return false;  // a height of INT32_MIN: no count of rows
    switch (header->biCompression) {
    case BI_RGB:
        if (dib->bitCount != 1 && dib->bitCount != 4 && dib->bitCount != 8 && dib->bitCount != 16 &&
            dib->bitCount != 24 && dib->bitCount != 32)
            return false;
        break;
    case BI_RLE8:
        // Compressed images are bottom-up and carry their size, which bounds the decoder.
        if (dib->bitCount != 8 || !dib->bottomUp || header->biSizeImage == 0) return false;
        if (dib->width * dib->height > kRlePixelsMax) return false;
        break;
    case BI_BITFIELDS:
        if (dib->bitCount != 16 && dib->bitCount != 32) return false;
        break;
    default: return false;
    }
    DWORD masks[3] = {0x7C00, 0x03E0, 0x001F};  // 16 bits: 5-5-5
    if (header->biCompression == BI_BITFIELDS)
        std::memcpy(masks, reinterpret_cast<const uint8_t*>(info) + kInfoHeaderSize, sizeof(masks));
    else if (dib->bitCount == 32)
        masks[0] = 0xFF0000, masks[1] = 0x00FF00, masks[2] = 0x0000FF;
    dib->red = ChannelOf(masks[0]);
    dib->green = ChannelOf(masks[1]);
    dib->blue = ChannelOf(masks[2]);
    dib->stride = (dib->width * dib->bitCount + 31) / 32 * 4;
    // SDL takes a row's bytes as a signed 32-bit pitch.
    return dib->stride <= INT32_MAX;
}

// The source span of each axis in the image's own coordinates, top row first. A negative
// width covers (x + width, x]; a negative height of a bottom-up image [y + height, y)
// counted from the bottom (both probed on Wine). False when the span misses the image.
bool SourceSpan(const Dib& dib, int xSrc, int ySrc, int srcWidth, int srcHeight, int64_t* left,
                int64_t* top)
{
    const int64_t sw = std::abs(static_cast<int64_t>(srcWidth)),
                  sh = std::abs(static_cast<int64_t>(srcHeight));
    *left = srcWidth < 0 ? static_cast<int64_t>(xSrc) + srcWidth + 1 : xSrc;
    if (dib.bottomUp)
        *top = dib.height - (srcHeight < 0 ? static_cast<int64_t>(ySrc) + srcHeight : ySrc) - sh;
    else
        *top = srcHeight < 0 ? static_cast<int64_t>(ySrc) + srcHeight + 1 : ySrc;
    return *left<dib.width&& * left + sw> 0 && *top<dib.height&& * top + sh> 0;
}

// An image's pixels as pixels of the target format.
class SourcePixels {
public:
    SourcePixels(const Dib& dib, const BITMAPINFOHEADER& header, const BITMAPINFO* info,
                 const Format& target)
        : dib_(dib), mapper_(target)
    {
        // A 32-bit image in a 32-bit surface's own layout (BI_RGB, or bit fields of the same
        // masks): GDI copies its pixels whole, the fourth byte included, as a bitwise copy does.
        const bool ownLayout = header.biCompression == BI_RGB ||
                               (dib.red.shift == 16 && dib.red.bits == 8 && dib.green.shift == 8 &&
                                dib.green.bits == 8 && dib.blue.shift == 0 && dib.blue.bits == 8);
        wholePixels_ = dib.bitCount == 32 && ownLayout && target.xrgb;
        if (dib.bitCount > 8) return;
        // Colour-table entries go to the nearest palette entry itself, unlike direct colours.
        const DWORD full = DWORD{1} << dib.bitCount;
        const DWORD colors =
            header.biClrUsed == 0 || header.biClrUsed > full ? full : header.biClrUsed;
        const bool core = header.biSize == kCoreHeaderSize;
        const uint8_t* entries = reinterpret_cast<const uint8_t*>(info) + header.biSize;
        for (DWORD i = 0; i < 256; ++i) {
            const uint8_t* e = entries + i * (core ? 3 : 4);  // blue, green, red
            table_[i] =
                i < colors ? PixelOfRgb(target, e[2], e[1], e[0]) : PixelOfRgb(target, 0, 0, 0);
        }
    }

    // Decodes an RLE image; false when Wine draws nothing of it.
    bool Decode(DWORD size)
    {
        return !dib_.rle || DecodeRle8(dib_.bits, size, dib_.width, dib_.height, &indices_, &set_);
    }

    // The pixels of rows [rowBegin, rowEnd) and columns [columnBegin, columnEnd) combined as the
    // default stretch mode combines them; false where an RLE image sets none of them.
    bool Combined(int rowBegin, int rowEnd, int columnBegin, int columnEnd, uint32_t* combined)
    {
        bool any = false;
        for (int row = rowBegin; row < rowEnd; ++row)
            for (int column = columnBegin; column < columnEnd; ++column) {
                uint32_t pixel;
                if (!At(row, column, &pixel)) continue;
                *combined = any ? *combined & pixel : pixel;
                any = true;
            }
        return any;
    }

private:
    // The pixel at (row, column), top row first; false where an RLE image sets none.
    bool At(int64_t row, int column, uint32_t* pixel)
    {
        const int64_t stored = dib_.bottomUp ? dib_.height - 1 - row : row;
        const uint8_t* in =
            dib_.rle ? indices_.data() + stored * dib_.width : dib_.bits + stored * dib_.stride;
        switch (dib_.bitCount) {
        case 1: *pixel = table_[(in[column >> 3] >> (7 - (column & 7))) & 1]; return true;
        case 4: *pixel = table_[(in[column >> 1] >> (column & 1 ? 0 : 4)) & 0xF]; return true;
        case 8:
            if (dib_.rle && !set_[stored * dib_.width + column]) return false;
            *pixel = table_[in[column]];
            return true;
        case 24: {
            const uint8_t* p = in + column * 3;
            *pixel = mapper_.Map(p[2], p[1], p[0]);
            return true;
        }
        default: {
            uint32_t value = 0;  // little-endian, as DIBs store their pixels
            std::memcpy(&value, in + column * (dib_.bitCount / 8), dib_.bitCount / 8);
            *pixel = wholePixels_ ? value
                                  : mapper_.Map(Widen(value, dib_.red), Widen(value, dib_.green),
                                                Widen(value, dib_.blue));
            return true;
        }
        }
    }

    const Dib& dib_;
    ColorMapper mapper_;
    bool wholePixels_ = false;
    uint32_t table_[256] = {};
    std::vector<uint8_t> indices_, set_;  // an RLE image decoded, and which pixels it sets
};

// Same size, not mirrored, 8-bit channels into another direct-colour format: SDL converts the
// run of each row that lies within the image.
void ConvertRows(const Dib& dib, platform_sdl::surface::Layout layout, const Axis& across,
                 const Axis& down, SDL_Surface* target, const Pixels& surface)
{
    const int bytes = surface.format.bytesPerPixel;
    size_t run = 0;
    while (run < across.begin.size() && across.begin[run] < 0) ++run;
    size_t runEnd = run;
    while (runEnd < across.begin.size() && across.begin[runEnd] >= 0) ++runEnd;
    if (runEnd == run) return;
    for (size_t i = 0; i < down.begin.size(); ++i) {
        if (down.begin[i] < 0) continue;
        uint8_t* out = surface.pixels + (down.first + static_cast<int64_t>(i)) * surface.pitch +
                       (across.first + static_cast<int64_t>(run)) * bytes;
        const int64_t stored = dib.bottomUp ? dib.height - 1 - down.begin[i] : down.begin[i];
        platform_sdl::surface::ConvertRow(
            layout,
            dib.bits + stored * dib.stride +
                static_cast<int64_t>(across.begin[run]) * (dib.bitCount / 8),
            static_cast<int>(dib.stride), static_cast<int>(runEnd - run), target, out);
    }
}

// Any other copy: each destination pixel within the clip region takes the source pixels the
// axes give it.
void StretchPixels(SourcePixels* source, const Axis& across, const Axis& down, const Canvas& canvas)
{
    const Pixels& surface = canvas.pixels;
    const int bytes = surface.format.bytesPerPixel;
    for (size_t i = 0; i < down.begin.size(); ++i) {
        if (down.begin[i] < 0) continue;
        const int64_t y = down.first + static_cast<int64_t>(i);
        uint8_t* out = surface.pixels + y * surface.pitch + across.first * bytes;
        for (size_t j = 0; j < across.begin.size(); ++j) {
            uint32_t pixel = 0;
            if (canvas.clipped && !Visible(canvas, across.first + static_cast<int64_t>(j), y))
                continue;
            if (across.begin[j] < 0 || !source->Combined(down.begin[i], down.end[i],
                                                         across.begin[j], across.end[j], &pixel))
                continue;
            if (canvas.bits < 8)
                WritePixel(canvas, across.first + static_cast<int64_t>(j), y, pixel);
            else
                StorePixel(out + j * bytes, pixel, bytes);
        }
    }
}

}  // namespace

}  // namespace platform_gdi32

using namespace platform_gdi32;

// The origin of a bottom-up image is its lower-left corner, of a top-down one its upper-left
// corner. A width or height whose sign differs between source and destination mirrors the
// image along that axis. Returns the image's height in rows when the source rectangle meets
// the image (as Wine does, whatever part of it is drawn), 0 when it does not or on an error.
int WINAPI StretchDIBits(HDC dc, int xDest, int yDest, int destWidth, int destHeight, int xSrc,
                         int ySrc, int srcWidth, int srcHeight, const void* bits,
                         const BITMAPINFO* info, UINT usage, DWORD rop)
{
    DeviceContext* context = LookupDC(dc);
    if (!context || !bits || !info || usage != DIB_RGB_COLORS || rop != SRCCOPY) return 0;
    BITMAPINFOHEADER header;
    Dib dib;
    if (!ReadHeader(info, bits, &header, &dib)) return 0;
    if (destWidth == 0 || destHeight == 0 || srcWidth == 0 || srcHeight == 0) return 0;
    int64_t srcLeft, srcTop;
    if (!SourceSpan(dib, xSrc, ySrc, srcWidth, srcHeight, &srcLeft, &srcTop)) return 0;
    const int lines = static_cast<int>(dib.height);

    Canvas canvas;
    if (!OpenCanvas(context, &canvas)) return 0;
    context->drew = true;
    Axis across, down;
    MapAxis(context->DeviceX(xDest), destWidth, srcLeft, std::abs(static_cast<int64_t>(srcWidth)),
            (destWidth < 0) != (srcWidth < 0), canvas.pixels.width, dib.width, &across);
    MapAxis(context->DeviceY(yDest), destHeight, srcTop, std::abs(static_cast<int64_t>(srcHeight)),
            (destHeight < 0) != (srcHeight < 0), canvas.pixels.height, dib.height, &down);
    if (across.begin.empty() || down.begin.empty()) {  // all off the surface
        CloseCanvas(canvas);
        return lines;
    }
    const Pixels& surface = canvas.pixels;
    SourcePixels source(dib, header, info, surface.format);
    if (!source.Decode(header.biSizeImage)) {
        CloseCanvas(canvas);
        return lines;
    }
    using platform_sdl::surface::Layout;
    const Layout layout = ConvertibleLayout(header);
    const Format& format = surface.format;
    if (across.straight && down.straight && layout != Layout::None && canvas.bits >= 8 &&
        !format.colours && !format.indexed && !(layout == Layout::Xrgb32 && format.xrgb) &&
        !canvas.clipped)
        ConvertRows(dib, layout, across, down, canvas.surface, surface);
    else
        StretchPixels(&source, across, down, canvas);
    CloseCanvas(canvas);
    return lines;
}
