// StretchDIBits onto DirectDraw surfaces: an "F" in two colours at every depth into 8-, 16- and
// 32-bit surfaces, headers of 40, 108 and 124 bytes, row order, stretching (growing takes the
// pixel under each centre, shrinking ANDs the pixels that meet), mirroring, clipping, refused
// headers, palette entries at 8 bits, RLE8 streams good and broken.
#include "gdi32_surfaces.h"

#include "support/conformance.h"

#include <climits>
#include <functional>
#include <string>
#include <utility>
#include <vector>

using namespace gdi32_conformance;

namespace {

// An "F", 3 by 5, top row first: '#' ink, '.' paper.
const char* const kF[] = {"###", "#..", "##.", "#..", "#.."};
constexpr int kFWidth = 3, kFHeight = 5;

// Both colours are exact in 5-5-5 and 5-6-5 (5-bit 16 widens to 132, 5-bit 30 and 6-bit 61 to
// 247), so every depth carries the same colours.
constexpr Rgb kInk{255, 0, 132};
constexpr Rgb kPaper{0, 247, 255};

// A DIB: the BITMAPINFO bytes (header, masks, colour table) and the pixel rows.
struct Dib {
    std::vector<uint8_t> info;
    std::vector<uint8_t> bits;
    const BITMAPINFO* Info() const { return reinterpret_cast<const BITMAPINFO*>(info.data()); }
    BITMAPINFOHEADER& Header() { return *reinterpret_cast<BITMAPINFOHEADER*>(info.data()); }
};

// The F at `bitCount` bits with a header of `headerSize` bytes (V4 and V5 headers hold the bit
// fields' masks themselves; a 40-byte header is followed by them). 32-bit pixels carry 0xFF in
// their fourth byte.
Dib MakeF(int bitCount, bool topDown, DWORD headerSize = 40, DWORD compression = BI_RGB)
{
    Dib dib;
    dib.info.assign(headerSize, 0);
    BITMAPINFOHEADER header{};
    header.biSize = headerSize;
    header.biWidth = kFWidth;
    header.biHeight = topDown ? -kFHeight : kFHeight;
    header.biPlanes = 1;
    header.biBitCount = static_cast<WORD>(bitCount);
    header.biCompression = compression;
    std::memcpy(dib.info.data(), &header, sizeof(header));
    const bool fields565 = compression == BI_BITFIELDS && bitCount == 16;
    if (compression == BI_BITFIELDS) {
        const DWORD masks[3] = {bitCount == 16 ? 0xF800u : 0xFF0000u,
                                bitCount == 16 ? 0x07E0u : 0x00FF00u,
                                bitCount == 16 ? 0x001Fu : 0x0000FFu};
        if (headerSize == 40) dib.info.resize(52);
        std::memcpy(dib.info.data() + 40, masks, sizeof(masks));
    }
    if (bitCount == 8) {
        // Only six entries: biClrUsed says so, and the pixel indices are 5 and 2.
        dib.Header().biClrUsed = 6;
        for (int i = 0; i < 6; ++i) {
            const Rgb c = i == 5 ? kInk : i == 2 ? kPaper : Rgb{9, 9, 9};
            const uint8_t quad[4] = {c.b, c.g, c.r, 0};
            dib.info.insert(dib.info.end(), quad, quad + 4);
        }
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
                    fields565
                        ? static_cast<uint16_t>(To565(c.r, c.g, c.b))
                        : static_cast<uint16_t>((c.r >> 3) << 10 | (c.g >> 3) << 5 | (c.b >> 3));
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
std::vector<Rgb> DibPalette()
{
    std::vector<Rgb> colors(256, Rgb{128, 255, 0});
    colors[7] = kInk;
    colors[3] = kPaper;
    return colors;
}

uint32_t Expected(int bits, bool ink)
{
    const Rgb c = ink ? kInk : kPaper;
    switch (bits) {
    case 8: return ink ? 7 : 3;
    case 16: return To565(c.r, c.g, c.b);
    default: return To888(c.r, c.g, c.b);
    }
}

constexpr uint32_t kUntouched = 0x42;
constexpr int kTargetWidth = 12, kTargetHeight = 14;

struct Target {
    explicit Target(int bits) : surface(bits, kTargetWidth, kTargetHeight, DibPalette())
    {
        surface.Fill(kUntouched);
    }
    Surface surface;
};

int Draw(const Surface& surface, const Dib& dib, int xd, int yd, int wd, int hd, int xs, int ys,
         int ws, int hs)
{
    ScopedDC dc(surface);
    return StretchDIBits(dc.get(), xd, yd, wd, hd, xs, ys, ws, hs, dib.bits.data(), dib.Info(),
                         DIB_RGB_COLORS, SRCCOPY);
}

// Source pixels [first, last) of one axis for a destination pixel; empty: the pixel is untouched.
using Span = std::function<std::pair<int, int>(int)>;
Span One(std::function<int(int)> source)
{
    return [source](int d) {
        const int s = source(d);
        return std::make_pair(s, s + 1);
    };
}

// Every pixel of the target: inside [x0, x0+w) x [y0, y0+h) the AND of the F's pixels the spans
// name (one pixel when nothing shrinks), outside it untouched.
void ExpectImage(const Surface& surface, int x0, int y0, int w, int h, const Span& across,
                 const Span& down, const std::string& what)
{
    const std::vector<uint32_t> pixels = surface.Pixels();
    ASSERT_EQ(pixels.size(), static_cast<size_t>(kTargetWidth * kTargetHeight)) << what;
    for (int y = 0; y < kTargetHeight; ++y)
        for (int x = 0; x < kTargetWidth; ++x) {
            uint32_t expected = kUntouched;
            if (x >= x0 && x < x0 + w && y >= y0 && y < y0 + h) {
                const auto cols = across(x - x0), rows = down(y - y0);
                bool any = false;
                for (int r = rows.first; r < rows.second; ++r)
                    for (int c = cols.first; c < cols.second; ++c) {
                        const uint32_t v = Expected(surface.bits(), kF[r][c] == '#');
                        expected = any ? expected & v : v;
                        any = true;
                    }
            }
            ASSERT_EQ(pixels[y * kTargetWidth + x], expected)
                << what << ", pixel (" << x << ", " << y << "): expected " << Hex(expected)
                << ", got " << Hex(pixels[y * kTargetWidth + x]);
        }
}

TEST(Gdi32Dib, CopiesAnImageOfEveryDepthAndHeaderInEitherRowOrder)
{
    const struct {
        int bitCount;
        DWORD compression;
    } formats[] = {{8, BI_RGB},  {16, BI_RGB}, {16, BI_BITFIELDS},
                   {24, BI_RGB}, {32, BI_RGB}, {32, BI_BITFIELDS}};
    for (const auto& f : formats)
        for (const DWORD headerSize : {40u, 108u, 124u})
            for (const int bits : {8, 16, 32})
                for (const bool topDown : {false, true}) {
                    const Dib dib = MakeF(f.bitCount, topDown, headerSize, f.compression);
                    Target target(bits);
                    const std::string what =
                        std::to_string(f.bitCount) + " bits" +
                        (f.compression == BI_BITFIELDS ? " in bit fields" : "") + ", " +
                        std::to_string(headerSize) + "-byte header, into " + std::to_string(bits) +
                        " bits" + (topDown ? ", top-down" : "");
                    EXPECT_EQ(
                        Draw(target.surface, dib, 2, 1, kFWidth, kFHeight, 0, 0, kFWidth, kFHeight),
                        kFHeight)
                        << what;
                    ExpectImage(target.surface, 2, 1, kFWidth, kFHeight,
                                One([](int x) { return x; }), One([](int y) { return y; }), what);
                }
}

// 1- and 4-bit images index their colour tables by bits and nibbles, high first; a core header
// (12 bytes) has 3-byte table entries and a 16-bit width and height.
TEST(Gdi32Dib, PaletteImagesOfOneAndFourBitsAndCoreHeaders)
{
    for (const bool core : {false, true})
        for (const int bitCount : {1, 4, 8}) {
            const int ink = bitCount == 1 ? 1 : 5, paper = bitCount == 1 ? 0 : 2;
            std::vector<uint8_t> info(core ? 12 : 40, 0);
            if (core) {
                const uint32_t size = 12;
                const uint16_t fields[4] = {kFWidth, kFHeight, 1, static_cast<uint16_t>(bitCount)};
                std::memcpy(info.data(), &size, 4);
                std::memcpy(info.data() + 4, fields, sizeof(fields));
            } else {
                BITMAPINFOHEADER header{};
                header.biSize = 40;
                header.biWidth = kFWidth;
                header.biHeight = kFHeight;
                header.biPlanes = 1;
                header.biBitCount = static_cast<WORD>(bitCount);
                std::memcpy(info.data(), &header, sizeof(header));
            }
            for (int i = 0; i < (1 << bitCount); ++i) {  // a full table: a core header has no count
                const Rgb c = i == ink ? kInk : i == paper ? kPaper : Rgb{9, 9, 9};
                const uint8_t entry[4] = {c.b, c.g, c.r, 0};
                info.insert(info.end(), entry, entry + (core ? 3 : 4));
            }
            const int stride = (kFWidth * bitCount + 31) / 32 * 4;
            std::vector<uint8_t> bits(static_cast<size_t>(stride) * kFHeight, 0);
            for (int row = 0; row < kFHeight; ++row)
                for (int x = 0; x < kFWidth; ++x) {
                    const int index = kF[row][x] == '#' ? ink : paper;
                    uint8_t* out = bits.data() + (kFHeight - 1 - row) * stride;
                    if (bitCount == 1)
                        out[x / 8] |= static_cast<uint8_t>(index << (7 - x % 8));
                    else if (bitCount == 4)
                        out[x / 2] |= static_cast<uint8_t>(index << (x % 2 ? 0 : 4));
                    else
                        out[x] = static_cast<uint8_t>(index);
                }
            for (const int bits8 : {8, 32}) {
                Target target(bits8);
                const std::string what = std::to_string(bitCount) + " bits" +
                                         (core ? ", core header" : "") + ", into " +
                                         std::to_string(bits8);
                {
                    ScopedDC dc(target.surface);
                    EXPECT_EQ(StretchDIBits(dc.get(), 2, 1, kFWidth, kFHeight, 0, 0, kFWidth,
                                            kFHeight, bits.data(),
                                            reinterpret_cast<const BITMAPINFO*>(info.data()),
                                            DIB_RGB_COLORS, SRCCOPY),
                              kFHeight)
                        << what;
                }
                ExpectImage(target.surface, 2, 1, kFWidth, kFHeight, One([](int x) { return x; }),
                            One([](int y) { return y; }), what);
            }
        }
}

// A 32-bit image in the 32-bit surface's own layout is copied whole, its fourth byte included.
TEST(Gdi32Dib, ThirtyTwoBitsIntoThirtyTwoBitsKeepTheFourthByte)
{
    for (const DWORD compression : {static_cast<DWORD>(BI_RGB), static_cast<DWORD>(BI_BITFIELDS)})
        for (const DWORD headerSize : {40u, 124u}) {
            const Dib dib = MakeF(32, false, headerSize, compression);
            Surface surface(32, 4, 6);
            surface.Fill(0);
            Draw(surface, dib, 0, 0, kFWidth, kFHeight, 0, 0, kFWidth, kFHeight);
            EXPECT_EQ(surface.Pixels(true)[0], 0xFF000000u | Expected(32, true))
                << "compression " << compression << ", " << headerSize << "-byte header";
        }
}

uint8_t Widen(int value, int bits)
{
    return static_cast<uint8_t>(bits == 5 ? value << 3 | value >> 2 : value << 2 | value >> 4);
}

// Channels of fewer than 8 bits widen by repeating their top bits, then lose what the target
// lacks. Plain 16-bit images are 5-5-5; bit fields give the masks after the header.
TEST(Gdi32Dib, NarrowChannelsWidenByRepeatingTheirBits)
{
    const uint16_t values[] = {0x0000, 0xFFFF, 0x0421, 0x4210, 0x2A95, 0x8000 | 0x03E0, 0x0820};
    const struct {
        const char* what;
        DWORD compression;
        int shifts[3], bits[3];
    } layouts[] = {{"5-5-5", BI_RGB, {10, 5, 0}, {5, 5, 5}},
                   {"5-6-5 bit fields", BI_BITFIELDS, {11, 5, 0}, {5, 6, 5}}};
    for (const auto& layout : layouts) {
        struct {
            BITMAPINFOHEADER header;
            DWORD masks[3];
        } info{};
        info.header.biSize = sizeof(info.header);
        info.header.biWidth = 7;
        info.header.biHeight = -1;
        info.header.biPlanes = 1;
        info.header.biBitCount = 16;
        info.header.biCompression = layout.compression;
        for (int i = 0; i < 3; ++i)
            info.masks[i] = ((1u << layout.bits[i]) - 1) << layout.shifts[i];
        for (const int bits : {16, 32}) {
            Surface surface(bits, 7, 1);
            {
                ScopedDC dc(surface);
                ASSERT_EQ(StretchDIBits(dc.get(), 0, 0, 7, 1, 0, 0, 7, 1, values,
                                        reinterpret_cast<const BITMAPINFO*>(&info), DIB_RGB_COLORS,
                                        SRCCOPY),
                          1);
            }
            const std::vector<uint32_t> pixels = surface.Pixels();
            for (int x = 0; x < 7; ++x) {
                uint8_t c[3];
                for (int i = 0; i < 3; ++i)
                    c[i] = Widen(values[x] >> layout.shifts[i] & ((1 << layout.bits[i]) - 1),
                                 layout.bits[i]);
                const uint32_t expected =
                    bits == 16 ? To565(c[0], c[1], c[2]) : To888(c[0], c[1], c[2]);
                EXPECT_EQ(pixels[x], expected)
                    << layout.what << " into " << bits << " bits, value " << Hex(values[x]);
            }
        }
    }
}

struct StretchCase {
    const char* what;
    int xDest, yDest, destWidth, destHeight, xSrc, ySrc, srcWidth, srcHeight;
    bool topDown;
    // The painted rectangle and the source pixels of each of its pixels (top-down rows of F).
    int x0, y0, w, h;
    Span across, down;
    int lines;
};

TEST(Gdi32Dib, StretchesMirrorsAndClips)
{
    const StretchCase cases[] = {
        {"twice the size", 1, 2, 6, 10, 0, 0, 3, 5, false, 1, 2, 6, 10,
         One([](int x) { return x / 2; }), One([](int y) { return y / 2; }), 5},
        // 5 rows to 2: source rows whose centres fall on a destination row meet there; a centre on
        // the boundary (row 2 of 5 onto 2) belongs to the upper row.
        {"half the height", 0, 0, 3, 2, 0, 0, 3, 5, true, 0, 0, 3, 2, One([](int x) { return x; }),
         [](int y) { return y == 0 ? std::make_pair(0, 3) : std::make_pair(3, 5); }, 5},
        // 3 columns to 2: columns 0 and 1 meet on the first, column 2 alone on the second.
        {"two thirds the width", 0, 0, 2, 5, 0, 0, 3, 5, false, 0, 0, 2, 5,
         [](int x) { return x == 0 ? std::make_pair(0, 2) : std::make_pair(2, 3); },
         One([](int y) { return y; }), 5},
        // 3 rows to 5: a destination centre on a source boundary takes the upper source row.
        {"five thirds the height", 0, 0, 3, 5, 0, 2, 3, 3, false, 0, 0, 3, 5,
         One([](int x) { return x; }), One([](int y) { return y < 2   ? 0
                                                              : y < 3 ? 1
                                                                      : 2; }), 5},
        // A negative destination extent covers (origin + extent, origin].
        {"mirrored across", 3, 0, -3, 5, 0, 0, 3, 5, false, 1, 0, 3, 5,
         One([](int x) { return 2 - x; }), One([](int y) { return y; }), 5},
        {"mirrored down", 0, 5, 3, -5, 0, 0, 3, 5, false, 0, 1, 3, 5, One([](int x) { return x; }),
         One([](int y) { return 4 - y; }), 5},
        {"mirrored by the source height", 0, 0, 3, 5, 0, 5, 3, -5, false, 0, 0, 3, 5,
         One([](int x) { return x; }), One([](int y) { return 4 - y; }), 5},
        // A negative source width covers (origin + width, origin]: column 3 is outside the image.
        {"mirrored by the source width", 0, 0, 3, 5, 3, 0, -3, 5, false, 1, 0, 2, 5,
         One([](int x) { return 2 - x; }), One([](int y) { return y; }), 5},
        // A bottom-up image counts source rows from its lower-left corner.
        {"bottom rows of a bottom-up image", 4, 4, 2, 2, 1, 0, 2, 2, false, 4, 4, 2, 2,
         One([](int x) { return x + 1; }), One([](int y) { return y + 3; }), 5},
        {"clipped at the top left", -1, -2, 3, 5, 0, 0, 3, 5, false, 0, 0, 2, 3,
         One([](int x) { return x + 1; }), One([](int y) { return y + 2; }), 5},
        {"clipped at the bottom right", 10, 11, 6, 10, 0, 0, 3, 5, false, 10, 11, 2, 3,
         One([](int x) { return x / 2; }), One([](int y) { return y / 2; }), 5},
        {"source partly outside the image", 0, 0, 5, 5, -2, 0, 5, 5, true, 2, 0, 3, 5,
         One([](int x) { return x; }), One([](int y) { return y; }), 5},
        {"wholly off the surface", -100, 0, 3, 5, 0, 0, 3, 5, false, 0, 0, 0, 0,
         One([](int x) { return x; }), One([](int y) { return y; }), 5},
        {"source wholly outside the image", 0, 0, 3, 5, 3, 0, 3, 5, false, 0, 0, 0, 0,
         One([](int x) { return x; }), One([](int y) { return y; }), 0},
    };
    const StretchCase topDown = {"top rows of a top-down image",
                                 4,
                                 4,
                                 2,
                                 2,
                                 1,
                                 0,
                                 2,
                                 2,
                                 true,
                                 4,
                                 4,
                                 2,
                                 2,
                                 One([](int x) { return x + 1; }),
                                 One([](int y) { return y; }),
                                 5};
    auto run = [](const StretchCase& c) {
        for (const int bitCount : {8, 24})
            for (const int bits : {8, 16, 32}) {
                const Dib dib = MakeF(bitCount, c.topDown);
                Target target(bits);
                const std::string what = std::string(c.what) + ", " + std::to_string(bitCount) +
                                         " bits into " + std::to_string(bits);
                EXPECT_EQ(Draw(target.surface, dib, c.xDest, c.yDest, c.destWidth, c.destHeight,
                               c.xSrc, c.ySrc, c.srcWidth, c.srcHeight),
                          c.lines)
                    << what;
                ExpectImage(target.surface, c.x0, c.y0, c.w, c.h, c.across, c.down, what);
            }
    };
    for (const StretchCase& c : cases) run(c);
    // The documentation puts the origin of a top-down image at its upper-left corner.
    KNOWN_DIFFERENCE_WINE(
        "BITMAPINFOHEADER structure (wingdi.h)",
        "Wine counts a top-down image's source rows from its bottom, as for a bottom-up one")
    run(topDown);
}

// An 8-bit target takes, for an image's direct colour, the palette entry nearest the centre of
// the colour's 5-5-5 cell; for a colour-table entry, the nearest entry itself.
TEST(Gdi32Dib, EightBitTargetsTakeWinesPaletteEntries)
{
    std::vector<Rgb> palette(256, Rgb{255, 255, 255});
    palette[0x20] = {10, 10, 10};
    palette[0x30] = {15, 15, 15};
    palette[0x40] = {112, 112, 112};
    palette[0x50] = {120, 120, 120};
    struct {
        BITMAPINFOHEADER header;
        RGBQUAD colors[2];
    } info{};
    info.header.biSize = sizeof(info.header);
    info.header.biWidth = 2;
    info.header.biHeight = 1;
    info.header.biPlanes = 1;
    info.header.biBitCount = 24;
    const uint8_t direct[8] = {15, 15, 15, 112, 112, 112, 0, 0};
    Surface surface(8, 2, 1, palette);
    {
        ScopedDC dc(surface);
        EXPECT_EQ(StretchDIBits(dc.get(), 0, 0, 2, 1, 0, 0, 2, 1, direct,
                                reinterpret_cast<const BITMAPINFO*>(&info), DIB_RGB_COLORS,
                                SRCCOPY),
                  1);
    }
    std::vector<uint32_t> pixels = surface.Pixels();
    EXPECT_EQ(pixels[0], 0x20u) << "RGB(15, 15, 15) is taken as (12, 12, 12)";
    EXPECT_EQ(pixels[1], 0x40u) << "RGB(112, 112, 112) as (116, 116, 116): a tie, the lower entry";

    info.header.biBitCount = 8;
    info.header.biClrUsed = 2;
    info.colors[0] = {15, 15, 15, 0};
    info.colors[1] = {112, 112, 112, 0};
    const uint8_t indices[4] = {0, 1, 0, 0};
    {
        ScopedDC dc(surface);
        StretchDIBits(dc.get(), 0, 0, 2, 1, 0, 0, 2, 1, indices,
                      reinterpret_cast<const BITMAPINFO*>(&info), DIB_RGB_COLORS, SRCCOPY);
    }
    pixels = surface.Pixels();
    EXPECT_EQ(pixels[0], 0x30u) << "a colour-table entry takes the exact palette entry";
    EXPECT_EQ(pixels[1], 0x40u);
}

// Shrinking ANDs the destination pixels that meet (BLACKONWHITE, the context's default mode).
TEST(Gdi32Dib, ShrinkingAndsThePixelsThatMeet)
{
    const uint32_t colours[4] = {0x00F0F0F0, 0x00CC33AA, 0x0012FE77, 0x00FF0F01};
    struct {
        BITMAPINFOHEADER header;
    } info{};
    info.header.biSize = sizeof(info.header);
    info.header.biWidth = 4;
    info.header.biHeight = -1;
    info.header.biPlanes = 1;
    info.header.biBitCount = 32;
    for (const int bits : {16, 32}) {
        Surface surface(bits, 4, 1);
        surface.Fill(0);
        {
            ScopedDC dc(surface);
            EXPECT_EQ(StretchDIBits(dc.get(), 0, 0, 2, 1, 0, 0, 4, 1, colours,
                                    reinterpret_cast<const BITMAPINFO*>(&info), DIB_RGB_COLORS,
                                    SRCCOPY),
                      1);
        }
        auto pixel = [bits](uint32_t c) {
            return bits == 32 ? c
                              : To565(static_cast<uint8_t>(c >> 16), static_cast<uint8_t>(c >> 8),
                                      static_cast<uint8_t>(c));
        };
        const std::vector<uint32_t> pixels = surface.Pixels();
        EXPECT_EQ(pixels[0], pixel(colours[0]) & pixel(colours[1])) << bits << " bits";
        EXPECT_EQ(pixels[1], pixel(colours[2]) & pixel(colours[3])) << bits << " bits";
        EXPECT_EQ(pixels[2], 0u);
    }
}

TEST(Gdi32Dib, RefusesWhatItCannotDraw)
{
    struct Case {
        const char* what;
        void (*spoil)(Dib* dib, HDC* dc, DWORD* rop, UINT* usage, bool* nullBits, bool* nullInfo);
    };
    const Case cases[] = {
        {"zero width", [](Dib* d, HDC*, DWORD*, UINT*, bool*, bool*) { d->Header().biWidth = 0; }},
        {"negative width",
         [](Dib* d, HDC*, DWORD*, UINT*, bool*, bool*) { d->Header().biWidth = -3; }},
        {"zero height",
         [](Dib* d, HDC*, DWORD*, UINT*, bool*, bool*) { d->Header().biHeight = 0; }},
        {"RLE8 without its size",
         [](Dib* d, HDC*, DWORD*, UINT*, bool*, bool*) { d->Header().biCompression = BI_RLE8; }},
        {"top-down RLE8",
         [](Dib* d, HDC*, DWORD*, UINT*, bool*, bool*) {
             d->Header().biCompression = BI_RLE8;
             d->Header().biSizeImage = 2;
             d->Header().biHeight = -kFHeight;
         }},
        {"unknown compression",
         [](Dib* d, HDC*, DWORD*, UINT*, bool*, bool*) { d->Header().biCompression = 9; }},
        {"no bits", [](Dib*, HDC*, DWORD*, UINT*, bool* nullBits, bool*) { *nullBits = true; }},
        {"no header", [](Dib*, HDC*, DWORD*, UINT*, bool*, bool* nullInfo) { *nullInfo = true; }},
        {"not a context",
         [](Dib*, HDC* dc, DWORD*, UINT*, bool*, bool*) { *dc = reinterpret_cast<HDC>(0x99); }},
    };
    for (const Case& c : cases) {
        Dib dib = MakeF(8, false);
        Target target(16);
        ScopedDC context(target.surface);
        HDC dc = context.get();
        DWORD rop = SRCCOPY;
        UINT usage = DIB_RGB_COLORS;
        bool nullBits = false, nullInfo = false;
        c.spoil(&dib, &dc, &rop, &usage, &nullBits, &nullInfo);
        EXPECT_EQ(StretchDIBits(dc, 0, 0, 3, 5, 0, 0, 3, 5, nullBits ? nullptr : dib.bits.data(),
                                nullInfo ? nullptr : dib.Info(), usage, rop),
                  0)
            << c.what;
    }
}

// Wine draws these; this platform refuses them (the game layer copies with SRCCOPY from
// DIB_RGB_COLORS images and needs none of them).
TEST(Gdi32Dib, WhatWineDrawsAndThisPlatformRefuses)
{
    const struct {
        const char* what;
        DWORD compression;
        DWORD rop;
        UINT usage;
    } cases[] = {
        {"RLE4", BI_RLE4, SRCCOPY, DIB_RGB_COLORS},
        {"another raster operation (SRCPAINT)", BI_RGB, 0x00EE0086, DIB_RGB_COLORS},
        {"palette indices (DIB_PAL_COLORS)", BI_RGB, SRCCOPY, DIB_PAL_COLORS},
    };
    for (const auto& c : cases) {
        Dib dib = MakeF(8, false);
        dib.Header().biCompression = c.compression;
        if (c.compression == BI_RLE4) {
            dib.Header().biBitCount = 4;
            dib.bits = {3, 0x52, 0, 0, 3, 0x52, 0, 0, 3, 0x52, 0, 0, 3, 0x52, 0, 0, 3, 0x52, 0, 1};
            dib.Header().biSizeImage = static_cast<DWORD>(dib.bits.size());
        }
        Target target(16);
        int lines;
        {
            ScopedDC dc(target.surface);
            lines = StretchDIBits(dc.get(), 0, 0, 3, 5, 0, 0, 3, 5, dib.bits.data(), dib.Info(),
                                  c.usage, c.rop);
        }
        KNOWN_DIFFERENCE_LINUX("refused here: 0 and nothing drawn")
        {
            EXPECT_EQ(lines, kFHeight) << c.what;
            EXPECT_NE(target.surface.Pixel(0, 0), kUntouched) << c.what;
        }
    }
}

// A side is no bar by itself: the end of a row of 2^20 + 8 pixels is drawn from where it lies.
TEST(Gdi32Dib, AVeryWideImageIsDrawn)
{
    Dib dib = MakeF(8, false);
    const LONG width = (1 << 20) + 8;
    dib.Header().biWidth = width;
    dib.Header().biHeight = 1;
    dib.bits.assign(static_cast<size_t>(width), 2);  // paper
    dib.bits.back() = 5;                             // ink
    Target target(16);
    {
        ScopedDC dc(target.surface);
        EXPECT_EQ(StretchDIBits(dc.get(), 0, 0, 3, 1, width - 3, 0, 3, 1, dib.bits.data(),
                                dib.Info(), DIB_RGB_COLORS, SRCCOPY),
                  1);
    }
    EXPECT_EQ(Hex(target.surface.Pixel(0, 0)), Hex(Expected(16, false)));
    EXPECT_EQ(Hex(target.surface.Pixel(1, 0)), Hex(Expected(16, false)));
    EXPECT_EQ(Hex(target.surface.Pixel(2, 0)), Hex(Expected(16, true)));
    EXPECT_EQ(Hex(target.surface.Pixel(3, 0)), Hex(kUntouched));
}

// ---- RLE8 ----------------------------------------------------------------------------------

// An 8-bit RLE image of F's size with the colours of MakeF's table (5 ink, 2 paper); the data
// lies in a buffer exactly biSizeImage long. Expected rows, top first: '#' ink, '.' paper, '-'
// untouched.
TEST(Gdi32Dib, Rle8DecodesWithinTheGivenBytes)
{
    const struct {
        const char* what;
        std::vector<uint8_t> data;
        const char* rows[kFHeight];
    } cases[] = {
        // Rows are encoded bottom first: F's rows 4, 3, 2, 1, 0 are "#..", "#..", "##.", "#..", "###".
        {"encoded runs and an absolute run",
         {1, 5, 2, 2, 0, 0, 1, 5, 2, 2, 0, 0, 2, 5, 1, 2, 0, 0, 0, 3, 5, 2, 2, 0, 0, 0, 3, 5, 0, 1},
         {"###", "#..", "##.", "#..", "#.."}},
        {"delta skips pixels, which keep the destination",
         {1, 5, 0, 2, 1, 1, 1, 2, 0, 0, 3, 5, 0, 1},
         {"---", "---", "###", "--.", "#--"}},
        {"a run past the end of its row is cut there",
         {9, 5, 0, 0, 1, 2, 0, 0, 0, 1},
         {"---", "---", "---", ".--", "###"}},
        {"rows past the top are dropped",
         {3, 5, 0, 0, 3, 2, 0, 0, 3, 5, 0, 0, 3, 2, 0, 0, 3, 5, 0, 0, 3, 2, 0, 0, 3, 5, 0, 1},
         {"###", "...", "###", "...", "###"}},
        {"delta past the top ends the image",
         {1, 2, 0, 2, 0, 200, 3, 5},
         {"---", "---", "---", "---", ".--"}},
        {"an absolute run cut short by the end of the data draws nothing",
         {0, 200, 5, 2},
         {"---", "---", "---", "---", "---"}},
        {"a delta cut short ends the image", {2, 5, 0, 2, 1}, {"---", "---", "---", "---", "##-"}},
        {"a lone byte", {7}, {"---", "---", "---", "---", "---"}},
        // Data that runs out before the image ends draws nothing of it.
        {"no end of bitmap", {3, 2}, {"---", "---", "---", "---", "---"}},
        {"no end of bitmap, a lone byte last",
         {3, 2, 1, 5, 0},
         {"---", "---", "---", "---", "---"}},
    };
    for (const auto& c : cases) {
        Dib dib = MakeF(8, false);
        dib.Header().biCompression = BI_RLE8;
        dib.Header().biSizeImage = static_cast<DWORD>(c.data.size());
        std::vector<uint8_t> data(c.data);  // exactly biSizeImage bytes on the heap
        for (const int bits : {8, 32}) {
            Target target(bits);
            {
                ScopedDC dc(target.surface);
                EXPECT_EQ(StretchDIBits(dc.get(), 1, 1, kFWidth, kFHeight, 0, 0, kFWidth, kFHeight,
                                        data.data(), dib.Info(), DIB_RGB_COLORS, SRCCOPY),
                          kFHeight)
                    << c.what;
            }
            const std::vector<uint32_t> pixels = target.surface.Pixels();
            for (int y = 0; y < kTargetHeight; ++y)
                for (int x = 0; x < kTargetWidth; ++x) {
                    const bool inside = x >= 1 && x < 1 + kFWidth && y >= 1 && y < 1 + kFHeight;
                    const char want = inside ? c.rows[y - 1][x - 1] : '-';
                    const uint32_t expected =
                        want == '-' ? kUntouched : Expected(bits, want == '#');
                    ASSERT_EQ(pixels[y * kTargetWidth + x], expected)
                        << c.what << ", " << bits << " bits, pixel (" << x << ", " << y << ")";
                }
        }
    }
}

}  // namespace
