// gdi32 of the Linux platform, StretchDIBits at the edges of surfaces whose memory has guard
// bytes around it and after every row: clipped, mirrored, shrunk and huge rectangles and RLE8
// streams write only the surface's own pixels.
#include "gdi32_fixture.h"

#include <climits>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

using namespace gdi32_testing;

namespace {

// An "F", 3 by 5, top row first: '#' ink, '.' paper.
const char* const kF[] = {"###", "#..", "##.", "#..", "#.."};
constexpr int kFWidth = 3, kFHeight = 5;

struct Rgb {
    uint8_t r, g, b;
};
// Both colours are exact in 5-5-5 (5-bit 31, 16 and 0 widen to 255, 132 and 0), so every depth
// carries the same colours; 132 loses different bits at 5 and 6 bits.
constexpr Rgb kInk{255, 0, 132};
constexpr Rgb kPaper{0, 132, 255};

// A DIB: the BITMAPINFO bytes (header and colour table) and the pixel rows.
struct Dib {
    std::vector<uint8_t> info;
    std::vector<uint8_t> bits;
    const BITMAPINFO* Info() const { return reinterpret_cast<const BITMAPINFO*>(info.data()); }
    BITMAPINFOHEADER& Header() { return *reinterpret_cast<BITMAPINFOHEADER*>(info.data()); }
};

Dib MakeF(int bitCount, bool topDown)
{
    Dib dib;
    BITMAPINFOHEADER header{};
    header.biSize = sizeof(header);
    header.biWidth = kFWidth;
    header.biHeight = topDown ? -kFHeight : kFHeight;
    header.biPlanes = 1;
    header.biBitCount = static_cast<WORD>(bitCount);
    header.biCompression = BI_RGB;
    dib.info.resize(sizeof(header));
    std::memcpy(dib.info.data(), &header, sizeof(header));
    if (bitCount == 8) {
        // Only two entries: biClrUsed says so, and the pixel indices are 5 and 2.
        dib.Header().biClrUsed = 6;
        std::vector<RGBQUAD> table(6, RGBQUAD{9, 9, 9, 0});
        table[5] = {kInk.b, kInk.g, kInk.r, 0};
        table[2] = {kPaper.b, kPaper.g, kPaper.r, 0};
        const auto* bytes = reinterpret_cast<const uint8_t*>(table.data());
        dib.info.insert(dib.info.end(), bytes, bytes + table.size() * sizeof(RGBQUAD));
    }
    const int stride = (kFWidth * bitCount + 31) / 32 * 4;
    dib.bits.assign(static_cast<size_t>(stride) * kFHeight, 0xEE);  // padding bytes carry junk
    for (int row = 0; row < kFHeight; ++row) {
        const int stored = topDown ? row : kFHeight - 1 - row;
        uint8_t* out = dib.bits.data() + stored * stride;
        for (int x = 0; x < kFWidth; ++x) {
            const bool ink = kF[row][x] == '#';
            const Rgb c = ink ? kInk : kPaper;
            switch (bitCount) {
            case 8: out[x] = ink ? 5 : 2; break;
            case 16: {
                const uint16_t v =
                    static_cast<uint16_t>((c.r >> 3) << 10 | (c.g >> 3) << 5 | (c.b >> 3));
                std::memcpy(out + 2 * x, &v, 2);
                break;
            }
            case 24: out[3 * x] = c.b, out[3 * x + 1] = c.g, out[3 * x + 2] = c.r; break;
            default:
                out[4 * x] = c.b, out[4 * x + 1] = c.g, out[4 * x + 2] = c.r, out[4 * x + 3] = 0xFF;
                break;
            }
        }
    }
    return dib;
}

// Palette of 8-bit targets: ink and paper sit at 7 and 3, all else far from both.
std::vector<PALETTEENTRY> DibPalette()
{
    std::vector<PALETTEENTRY> colors(256, PALETTEENTRY{128, 255, 0, 0});
    colors[7] = {kInk.r, kInk.g, kInk.b, 0};
    colors[3] = {kPaper.r, kPaper.g, kPaper.b, 0};
    return colors;
}

constexpr uint32_t kUntouched = 0x42;

std::unique_ptr<GuardedSurface> Target(int bits, int width = 12, int height = 14)
{
    auto surface = std::make_unique<GuardedSurface>(width, height, bits);
    if (bits == 8) surface->SetPalette(DibPalette());
    surface->Fill(kUntouched);
    return surface;
}

TEST_F(Gdi32Test, ImagesNeverWriteOutsideTheSurface)
{
    const struct {
        int xDest, yDest, destWidth, destHeight, xSrc, ySrc, srcWidth, srcHeight;
    } rects[] = {
        {-1, -2, 3, 5, 0, 0, 3, 5},
        {10, 11, 6, 10, 0, 0, 3, 5},
        {3, 0, -3, 5, 0, 0, 3, 5},
        {0, 5, 3, -5, 0, 0, 3, 5},
        {11, 13, -12, -14, 0, 0, 3, 5},
        {0, 0, 12, 14, 3, 5, -3, -5},
        {-100, 0, 3, 5, 0, 0, 3, 5},
        {INT_MIN, INT_MIN, INT_MAX, INT_MAX, 0, 0, 3, 5},
        {INT_MAX, INT_MAX, -3, -5, 0, 0, 3, 5},
        {5, 5, 2, 2, 0, 0, 3, 5},
        {-3, -4, 30, 30, -2, -2, 7, 9},
        {0, 0, 12, 14, INT_MIN, INT_MIN, 3, 5},
    };
    for (const int bitCount : {8, 24, 32})
        for (const bool topDown : {false, true})
            for (const int bits : {8, 16, 32})
                for (const auto& r : rects) {
                    const Dib dib = MakeF(bitCount, topDown);
                    auto surface = Target(bits);
                    {
                        ScopedDC dc(surface->get());
                        StretchDIBits(dc.get(), r.xDest, r.yDest, r.destWidth, r.destHeight, r.xSrc,
                                      r.ySrc, r.srcWidth, r.srcHeight, dib.bits.data(), dib.Info(),
                                      DIB_RGB_COLORS, SRCCOPY);
                    }
                    EXPECT_EQ(surface->DamagedGuard(), "")
                        << bitCount << " bits" << (topDown ? " top-down" : "") << " into " << bits
                        << " bits, destination (" << r.xDest << ", " << r.yDest << ", "
                        << r.destWidth << ", " << r.destHeight << ")";
                }
    // RLE8 runs, deltas and absolute runs that reach past rows and the image.
    const std::vector<std::vector<uint8_t>> streams = {
        {9, 5, 0, 0, 1, 2, 0, 0, 0, 1},
        {0, 2, 255, 255, 0, 5, 5, 5, 5, 5, 5, 0, 0, 1},
        {200, 5, 0, 0, 200, 2, 0, 1}};
    for (const auto& stream : streams) {
        Dib dib = MakeF(8, false);
        dib.Header().biCompression = BI_RLE8;
        dib.Header().biSizeImage = static_cast<DWORD>(stream.size());
        auto surface = Target(16);
        {
            ScopedDC dc(surface->get());
            StretchDIBits(dc.get(), 10, 12, kFWidth, kFHeight, 0, 0, kFWidth, kFHeight,
                          stream.data(), dib.Info(), DIB_RGB_COLORS, SRCCOPY);
        }
        EXPECT_EQ(surface->DamagedGuard(), "");
    }
}

}  // namespace
