// gdi32 of the Linux platform, StretchDIBits: an "F" in two colours at every depth into 8-, 16-
// and 32-bit surfaces, checked pixel by pixel; row order, stretching, mirroring, clipping,
// refused headers; RLE8 streams good and broken, read from buffers exactly biSizeImage long.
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
                const uint16_t v = static_cast<uint16_t>((c.r >> 3) << 10 | (c.g >> 3) << 5 | (c.b >> 3));
                std::memcpy(out + 2 * x, &v, 2);
                break;
            }
            case 24: out[3 * x] = c.b, out[3 * x + 1] = c.g, out[3 * x + 2] = c.r; break;
            default: out[4 * x] = c.b, out[4 * x + 1] = c.g, out[4 * x + 2] = c.r, out[4 * x + 3] = 0xFF; break;
            }
        }
    }
    return dib;
}

// Palette of 8-bit targets: ink and paper sit at 7 and 3, all else far from both.
std::vector<SDL_Color> DibPalette()
{
    std::vector<SDL_Color> colors(256, SDL_Color{128, 255, 0, 255});
    colors[7] = {kInk.r, kInk.g, kInk.b, 255};
    colors[3] = {kPaper.r, kPaper.g, kPaper.b, 255};
    return colors;
}

uint32_t Expected(Uint32 format, bool ink)
{
    const Rgb c = ink ? kInk : kPaper;
    switch (format) {
    case SDL_PIXELFORMAT_INDEX8: return ink ? 7 : 3;
    case SDL_PIXELFORMAT_RGB565: return To565(c.r, c.g, c.b);
    default: return To888(c.r, c.g, c.b);
    }
}

constexpr uint32_t kUntouched = 0x42;

std::unique_ptr<GuardedSurface> Target(Uint32 format, int width = 12, int height = 14)
{
    auto surface = std::make_unique<GuardedSurface>(width, height, format);
    if (format == SDL_PIXELFORMAT_INDEX8) surface->SetPalette(DibPalette());
    surface->Fill(kUntouched);
    return surface;
}

// Every pixel of the target: inside the destination rectangle [x0, x0+w) x [y0, y0+h) the
// colour of F at inkAt(dx, dy) with `fourthByte` above it, outside it untouched.
template <typename InkAt>
void ExpectImage(const GuardedSurface& surface, Uint32 format, int x0, int y0, int w, int h, InkAt inkAt,
                 const std::string& what, uint32_t fourthByte = 0)
{
    for (int y = 0; y < surface.height(); ++y)
        for (int x = 0; x < surface.width(); ++x) {
            const bool inside = x >= x0 && x < x0 + w && y >= y0 && y < y0 + h;
            const uint32_t expected =
                inside ? Expected(format, inkAt(x - x0, y - y0)) | fourthByte << 24 : kUntouched;
            ASSERT_EQ(surface.Pixel(x, y), expected) << what << ", pixel (" << x << ", " << y << "): expected "
                                                     << Hex(expected) << ", got " << Hex(surface.Pixel(x, y));
        }
    EXPECT_EQ(surface.DamagedGuard(), "") << what;
}

bool FInk(int x, int y) { return kF[y][x] == '#'; }

struct DepthCase {
    int bitCount;
    Uint32 format;
};

void PrintTo(const DepthCase& c, std::ostream* os)
{
    *os << c.bitCount << " bits into " << SDL_GetPixelFormatName(c.format);
}

class DibDepthTest : public Gdi32Test, public ::testing::WithParamInterface<DepthCase> {};

TEST_P(DibDepthTest, CopiesAnImageInEitherRowOrder)
{
    const DepthCase& c = GetParam();
    for (const bool topDown : {false, true}) {
        const Dib dib = MakeF(c.bitCount, topDown);
        auto surface = Target(c.format);
        {
            ScopedDC dc(surface->get());
            EXPECT_EQ(StretchDIBits(dc.get(), 2, 1, kFWidth, kFHeight, 0, 0, kFWidth, kFHeight, dib.bits.data(),
                                    dib.Info(), DIB_RGB_COLORS, SRCCOPY),
                      kFHeight);
        }
        // 32 bits into 32 bits copies whole pixels, as GDI does: the image's fourth byte (0xFF) too.
        ExpectImage(*surface, c.format, 2, 1, kFWidth, kFHeight, FInk,
                    std::to_string(c.bitCount) + " bits into " + SDL_GetPixelFormatName(c.format) +
                        (topDown ? ", top-down" : ", bottom-up"),
                    c.bitCount == 32 && c.format == SDL_PIXELFORMAT_RGB888 ? 0xFF : 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Depths, DibDepthTest,
    ::testing::Values(DepthCase{8, SDL_PIXELFORMAT_INDEX8}, DepthCase{8, SDL_PIXELFORMAT_RGB565},
                      DepthCase{8, SDL_PIXELFORMAT_RGB888}, DepthCase{16, SDL_PIXELFORMAT_INDEX8},
                      DepthCase{16, SDL_PIXELFORMAT_RGB565}, DepthCase{16, SDL_PIXELFORMAT_RGB888},
                      DepthCase{24, SDL_PIXELFORMAT_INDEX8}, DepthCase{24, SDL_PIXELFORMAT_RGB565},
                      DepthCase{24, SDL_PIXELFORMAT_RGB888}, DepthCase{32, SDL_PIXELFORMAT_INDEX8},
                      DepthCase{32, SDL_PIXELFORMAT_RGB565}, DepthCase{32, SDL_PIXELFORMAT_RGB888}));

uint8_t Widen(int value, int bits)
{
    return static_cast<uint8_t>(bits == 5 ? value << 3 | value >> 2 : value << 2 | value >> 4);
}

// Channels of fewer than 8 bits widen by repeating their top bits, then lose what the target
// lacks. Plain 16-bit images are 5-5-5; bit fields give the masks after the header.
TEST_F(Gdi32Test, NarrowChannelsWidenByRepeatingTheirBits)
{
    const uint16_t values[] = {0x0000, 0xFFFF, 0x0421, 0x4210, 0x2A95, 0x8000 | 0x03E0, 0x0820};
    struct Layout {
        const char* what;
        DWORD compression;
        int shifts[3], bits[3];
    };
    const Layout layouts[] = {{"5-5-5", BI_RGB, {10, 5, 0}, {5, 5, 5}},
                              {"5-6-5 bit fields", BI_BITFIELDS, {11, 5, 0}, {5, 6, 5}}};
    for (const Layout& layout : layouts) {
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
        for (int i = 0; i < 3; ++i) info.masks[i] = ((1u << layout.bits[i]) - 1) << layout.shifts[i];
        for (const Uint32 format : {SDL_PIXELFORMAT_RGB565, SDL_PIXELFORMAT_RGB888}) {
            auto surface = Target(format, 7, 1);
            {
                ScopedDC dc(surface->get());
                ASSERT_EQ(StretchDIBits(dc.get(), 0, 0, 7, 1, 0, 0, 7, 1, values,
                                        reinterpret_cast<const BITMAPINFO*>(&info), DIB_RGB_COLORS, SRCCOPY),
                          1);
            }
            for (int x = 0; x < 7; ++x) {
                uint8_t c[3];
                for (int i = 0; i < 3; ++i)
                    c[i] = Widen(values[x] >> layout.shifts[i] & ((1 << layout.bits[i]) - 1), layout.bits[i]);
                const uint32_t expected =
                    format == SDL_PIXELFORMAT_RGB565 ? To565(c[0], c[1], c[2]) : To888(c[0], c[1], c[2]);
                EXPECT_EQ(surface->Pixel(x, 0), expected)
                    << layout.what << " into " << SDL_GetPixelFormatName(format) << ", value " << Hex(values[x])
                    << ": expected " << Hex(expected) << ", got " << Hex(surface->Pixel(x, 0));
            }
        }
    }
}

struct StretchCase {
    const char* what;
    int xDest, yDest, destWidth, destHeight, xSrc, ySrc, srcWidth, srcHeight;
    bool topDown;
    // The painted rectangle and the source pixel of each of its pixels (top-down rows of F).
    int x0, y0, w, h;
    int (*sourceX)(int dx);
    int (*sourceY)(int dy);
    int lines;
};

void PrintTo(const StretchCase& c, std::ostream* os) { *os << c.what; }

class DibStretchTest : public Gdi32Test, public ::testing::WithParamInterface<StretchCase> {};

TEST_P(DibStretchTest, MapsEachPixelToTheNearestSourcePixel)
{
    const StretchCase& c = GetParam();
    for (const int bitCount : {8, 24}) {
        for (const Uint32 format : {SDL_PIXELFORMAT_INDEX8, SDL_PIXELFORMAT_RGB565}) {
            const Dib dib = MakeF(bitCount, c.topDown);
            auto surface = Target(format);
            {
                ScopedDC dc(surface->get());
                EXPECT_EQ(StretchDIBits(dc.get(), c.xDest, c.yDest, c.destWidth, c.destHeight, c.xSrc, c.ySrc,
                                        c.srcWidth, c.srcHeight, dib.bits.data(), dib.Info(), DIB_RGB_COLORS,
                                        SRCCOPY),
                          c.lines)
                    << c.what;
            }
            ExpectImage(*surface, format, c.x0, c.y0, c.w, c.h,
                        [&](int dx, int dy) { return FInk(c.sourceX(dx), c.sourceY(dy)); },
                        std::string(c.what) + ", " + std::to_string(bitCount) + " bits into " +
                            SDL_GetPixelFormatName(format));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rectangles, DibStretchTest,
    ::testing::Values(
        StretchCase{"twice the size", 1, 2, 6, 10, 0, 0, 3, 5, false, 1, 2, 6, 10, [](int x) { return x / 2; },
                    [](int y) { return y / 2; }, 5},
        StretchCase{"half the height", 0, 0, 3, 2, 0, 0, 3, 5, true, 0, 0, 3, 2, [](int x) { return x; },
                    [](int y) { return y * 5 / 2 + 1; }, 5},
        StretchCase{"mirrored across", 3, 0, -3, 5, 0, 0, 3, 5, false, 0, 0, 3, 5, [](int x) { return 2 - x; },
                    [](int y) { return y; }, 5},
        StretchCase{"mirrored by the source", 0, 0, 3, 5, 0, 5, 3, -5, false, 0, 0, 3, 5,
                    [](int x) { return x; }, [](int y) { return 4 - y; }, 5},
        // A bottom-up image counts source rows from its lower-left corner.
        StretchCase{"bottom rows of a bottom-up image", 4, 4, 2, 2, 1, 0, 2, 2, false, 4, 4, 2, 2,
                    [](int x) { return x + 1; }, [](int y) { return y + 3; }, 2},
        StretchCase{"top rows of a top-down image", 4, 4, 2, 2, 1, 0, 2, 2, true, 4, 4, 2, 2,
                    [](int x) { return x + 1; }, [](int y) { return y; }, 2},
        StretchCase{"clipped at the top left", -1, -2, 3, 5, 0, 0, 3, 5, false, 0, 0, 2, 3,
                    [](int x) { return x + 1; }, [](int y) { return y + 2; }, 5},
        StretchCase{"clipped at the bottom right", 10, 11, 6, 10, 0, 0, 3, 5, false, 10, 11, 2, 3,
                    [](int x) { return x / 2; }, [](int y) { return y / 2; }, 5},
        StretchCase{"source partly outside the image", 0, 0, 5, 5, -2, 0, 5, 5, true, 2, 0, 3, 5,
                    [](int x) { return x; }, [](int y) { return y; }, 5},
        StretchCase{"wholly off the surface", -100, 0, 3, 5, 0, 0, 3, 5, false, 0, 0, 0, 0,
                    [](int x) { return x; }, [](int y) { return y; }, 5},
        StretchCase{"huge destination", INT_MIN, INT_MIN, INT_MAX, INT_MAX, 0, 0, 3, 5, false, 0, 0, 0, 0,
                    [](int x) { return x; }, [](int y) { return y; }, 5}));

TEST_F(Gdi32Test, StretchDIBitsRefusesWhatItCannotDraw)
{
    struct Case {
        const char* what;
        void (*spoil)(Dib* dib, HDC* dc, DWORD* rop, UINT* usage, bool* nullBits, bool* nullInfo);
    };
    const Case cases[] = {
        {"1 bit", [](Dib* d, HDC*, DWORD*, UINT*, bool*, bool*) { d->Header().biBitCount = 1; }},
        {"4 bits", [](Dib* d, HDC*, DWORD*, UINT*, bool*, bool*) { d->Header().biBitCount = 4; }},
        {"12-byte header", [](Dib* d, HDC*, DWORD*, UINT*, bool*, bool*) { d->Header().biSize = 12; }},
        {"zero width", [](Dib* d, HDC*, DWORD*, UINT*, bool*, bool*) { d->Header().biWidth = 0; }},
        {"negative width", [](Dib* d, HDC*, DWORD*, UINT*, bool*, bool*) { d->Header().biWidth = -3; }},
        {"zero height", [](Dib* d, HDC*, DWORD*, UINT*, bool*, bool*) { d->Header().biHeight = 0; }},
        {"RLE4", [](Dib* d, HDC*, DWORD*, UINT*, bool*, bool*) { d->Header().biCompression = BI_RLE4; }},
        {"RLE8 without its size", [](Dib* d, HDC*, DWORD*, UINT*, bool*, bool*) { d->Header().biCompression = BI_RLE8; }},
        {"top-down RLE8",
         [](Dib* d, HDC*, DWORD*, UINT*, bool*, bool*) {
             d->Header().biCompression = BI_RLE8;
             d->Header().biSizeImage = 2;
             d->Header().biHeight = -kFHeight;
         }},
        {"unknown compression", [](Dib* d, HDC*, DWORD*, UINT*, bool*, bool*) { d->Header().biCompression = 9; }},
        {"no bits", [](Dib*, HDC*, DWORD*, UINT*, bool* nullBits, bool*) { *nullBits = true; }},
        {"no header", [](Dib*, HDC*, DWORD*, UINT*, bool*, bool* nullInfo) { *nullInfo = true; }},
        {"not a context", [](Dib*, HDC* dc, DWORD*, UINT*, bool*, bool*) { *dc = reinterpret_cast<HDC>(0x99); }},
        {"other raster operation", [](Dib*, HDC*, DWORD* rop, UINT*, bool*, bool*) { *rop = 0x00EE0086; }},
        {"palette indices", [](Dib*, HDC*, DWORD*, UINT* usage, bool*, bool*) { *usage = DIB_PAL_COLORS; }},
    };
    for (const Case& c : cases) {
        Dib dib = MakeF(8, false);
        auto surface = Target(SDL_PIXELFORMAT_RGB565);
        ScopedDC context(surface->get());
        HDC dc = context.get();
        DWORD rop = SRCCOPY;
        UINT usage = DIB_RGB_COLORS;
        bool nullBits = false, nullInfo = false;
        c.spoil(&dib, &dc, &rop, &usage, &nullBits, &nullInfo);
        EXPECT_EQ(StretchDIBits(dc, 0, 0, 3, 5, 0, 0, 3, 5, nullBits ? nullptr : dib.bits.data(),
                                nullInfo ? nullptr : dib.Info(), usage, rop),
                  0)
            << c.what;
        ExpectImage(*surface, SDL_PIXELFORMAT_RGB565, 0, 0, 0, 0, FInk, c.what);
    }
}

// ---- RLE8 ----------------------------------------------------------------------------------

// An 8-bit RLE image of F's size with the two colours of MakeF's table (5 ink, 2 paper); the
// data lies in a buffer exactly biSizeImage long.
struct RleCase {
    const char* what;
    std::vector<uint8_t> data;
    // Expected rows, top first: '#' ink, '.' paper, '-' untouched.
    const char* rows[kFHeight];
};

void PrintTo(const RleCase& c, std::ostream* os) { *os << c.what; }

class Rle8Test : public Gdi32Test, public ::testing::WithParamInterface<RleCase> {};

TEST_P(Rle8Test, DecodesWithinTheGivenBytes)
{
    const RleCase& c = GetParam();
    Dib dib = MakeF(8, false);
    dib.Header().biCompression = BI_RLE8;
    dib.Header().biSizeImage = static_cast<DWORD>(c.data.size());
    std::vector<uint8_t> data(c.data);  // exactly biSizeImage bytes on the heap
    for (const Uint32 format : {SDL_PIXELFORMAT_INDEX8, SDL_PIXELFORMAT_RGB888}) {
        auto surface = Target(format);
        {
            ScopedDC dc(surface->get());
            EXPECT_EQ(StretchDIBits(dc.get(), 1, 1, kFWidth, kFHeight, 0, 0, kFWidth, kFHeight, data.data(),
                                    dib.Info(), DIB_RGB_COLORS, SRCCOPY),
                      kFHeight)
                << c.what;
        }
        for (int y = 0; y < surface->height(); ++y)
            for (int x = 0; x < surface->width(); ++x) {
                const bool inside = x >= 1 && x < 1 + kFWidth && y >= 1 && y < 1 + kFHeight;
                const char want = inside ? c.rows[y - 1][x - 1] : '-';
                const uint32_t expected = want == '-' ? kUntouched : Expected(format, want == '#');
                ASSERT_EQ(surface->Pixel(x, y), expected)
                    << c.what << ", " << SDL_GetPixelFormatName(format) << ", pixel (" << x << ", " << y << ")";
            }
        EXPECT_EQ(surface->DamagedGuard(), "") << c.what;
    }
}

// Rows are encoded bottom first: F's rows 4, 3, 2, 1, 0 are "#..", "#..", "##.", "#..", "###".
INSTANTIATE_TEST_SUITE_P(
    Streams, Rle8Test,
    ::testing::Values(
        RleCase{"encoded runs and an absolute run",
                {1, 5, 2, 2, 0, 0, 1, 5, 2, 2, 0, 0, 2, 5, 1, 2, 0, 0, 0, 3, 5, 2, 2, 0, 0, 0, 3, 5, 0, 1},
                {"###", "#..", "##.", "#..", "#.."}},
        RleCase{"delta skips pixels, which keep the destination",
                {1, 5, 0, 2, 1, 1, 1, 2, 0, 0, 3, 5, 0, 1},
                {"---", "---", "###", "--.", "#--"}},
        RleCase{"a run past the end of its row is cut there",
                {9, 5, 0, 0, 1, 2, 0, 0, 0, 1},
                {"---", "---", "---", ".--", "###"}},
        RleCase{"rows past the top are dropped",
                {3, 5, 0, 0, 3, 2, 0, 0, 3, 5, 0, 0, 3, 2, 0, 0, 3, 5, 0, 0, 3, 2, 0, 0, 3, 5, 0, 1},
                {"###", "...", "###", "...", "###"}},
        RleCase{"delta past the top ends the image", {1, 2, 0, 2, 0, 200, 3, 5}, {"---", "---", "---", "---", ".--"}},
        RleCase{"truncated absolute run draws what is there", {0, 200, 5, 2}, {"---", "---", "---", "---", "#.-"}},
        RleCase{"truncated delta", {2, 5, 0, 2, 1}, {"---", "---", "---", "---", "##-"}},
        RleCase{"a lone byte", {7}, {"---", "---", "---", "---", "---"}},
        RleCase{"no end of bitmap", {3, 2}, {"---", "---", "---", "---", "..."}}));

}  // namespace
