// BitBlt, StretchBlt and PatBlt between memory contexts and surface contexts: every pair of
// depths (8, 16, 24, 32), the raster operations on known pixels, monochrome conversions both
// ways, stretching, clipping, copies within one bitmap, and refused calls.
#include "gdi32_bitmaps.h"
#include "gdi32_surfaces.h"

#include "support/conformance.h"

#include <string>
#include <vector>

using namespace gdi32_conformance;

namespace {

// Colours exact at 5-5-5 and 5-6-5, as the StretchDIBits tests choose them.
constexpr Rgb kInk{255, 0, 132};
// Both colours come back unchanged from 5 or 6 bits a channel when the high bits are repeated
// below: 247 >> 3 is 30 and 30 << 3 | 30 >> 2 is 247; 247 >> 2 is 61 and 61 << 2 | 61 >> 4 is 247.
constexpr Rgb kPaper{0, 247, 255};

// Indices 5 and 2 must agree with what PixelOf returns at 8 bits. The filler differs from both
// colours, so ink and paper have one exact match apiece, and index 0, the background of an 8-bit
// target, is neither.
std::vector<RGBQUAD> InkTable()
{
    std::vector<RGBQUAD> table(16, Quad(128, 255, 0));
    table[5] = Quad(kInk.r, kInk.g, kInk.b);
    table[2] = Quad(kPaper.r, kPaper.g, kPaper.b);
    return table;
}

// At 8 bits the value is an InkTable index and `ink` alone decides it. A 16-bit section made with
// BI_RGB holds 5-5-5, so kInk is 31 << 10 | 16 = 0x7C10 and kPaper 30 << 5 | 31 = 0x03DF.
uint32_t PixelOf(int bits, const Rgb& c, bool ink)
{
    switch (bits) {
    case 8: return ink ? 5 : 2;
    case 16: return static_cast<uint32_t>((c.r >> 3) << 10 | (c.g >> 3) << 5 | (c.b >> 3));
    default: return To888(c.r, c.g, c.b);
    }
}

// A 3 x 2 picture: ink on the diagonal-ish, paper elsewhere ("#..", ".#.").
void PaintF(DibSection* dib)
{
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) {
            // Ink falls on (0, 0) and (1, 1); turned upside down it would fall on (0, 1) and (1,
            // 0), so a copy that mixes up the row order is noticed.
            const bool ink = x == y;
            dib->SetPixelValue(x, y, PixelOf(dib->bits(), ink ? kInk : kPaper, ink));
        }
}

TEST(Gdi32Blit, CopiesBetweenEveryPairOfDepths)
{
    for (int from : {8, 16, 24, 32})
        for (int to : {8, 16, 24, 32})
            for (bool bottomUp : {false, true}) {
                const std::string what = std::to_string(from) + " to " + std::to_string(to) +
                                         (bottomUp ? " bottom-up" : "");
                DibSection source(from, 3, 2, InkTable(), bottomUp);
                // The target has the opposite row order, so the copy must reverse the rows in
                // memory. Row hides this from the checks, which count y from the top on both
                // sides.
                DibSection target(to, 5, 4, InkTable(), !bottomUp);
                ASSERT_TRUE(source.ok() && target.ok()) << what;
                PaintF(&source);
                // Neither value stands for ink or paper at its depth, so a pixel left alone can be
                // told from one that was written.
                target.Fill(to == 8 ? 0 : 0x1234);
                EXPECT_TRUE(BitBlt(target.dc(), 1, 1, 3, 2, source.dc(), 0, 0, SRCCOPY)) << what;
                for (int y = 0; y < 4; ++y)
                    for (int x = 0; x < 5; ++x) {
                        // The copy covers x 1 to 3 and y 1 to 2 of a 5 x 4 target, which leaves a
                        // frame one pixel wide on all four sides to show an overrun.
                        const bool inside = x >= 1 && x < 4 && y >= 1 && y < 3;
                        const bool ink = inside && x - 1 == y - 1;
                        const uint32_t expected = !inside ? (to == 8 ? 0u : 0x1234u)
                                                          : PixelOf(to, ink ? kInk : kPaper, ink);
                        EXPECT_EQ(target.Pixel(x, y), expected)
                            << what << ", pixel (" << x << ", " << y << ")";
                    }
            }
}

TEST(Gdi32Blit, CopiesOntoAndFromSurfaceContexts)
{
    std::vector<Rgb> palette(256, Rgb{128, 255, 0});
    // Ink and paper sit at other indices than in InkTable, and the source is 32-bit, so an 8-bit
    // surface gets 7 and 3 only by a search of its own palette.
    palette[7] = kInk;
    palette[3] = kPaper;
    for (int bits : {8, 16, 32}) {
        Surface surface(bits, 6, 4, palette);
        ASSERT_TRUE(surface.ok()) << bits;
        surface.Fill(bits == 8 ? 0 : 0x42);
        DibSection source(32, 3, 2);
        ASSERT_TRUE(source.ok());
        PaintF(&source);
        {
            // The context has a block of its own so that it is gone before Pixel reads the
            // surface.
            ScopedDC dc(surface);
            ASSERT_NE(dc.get(), nullptr);
            EXPECT_TRUE(BitBlt(dc.get(), 2, 1, 3, 2, source.dc(), 0, 0, SRCCOPY)) << bits;
        }
        // A 16-bit surface is expected in 5-6-5, unlike the 5-5-5 of a 16-bit section: kPaper is
        // 61 << 5 | 31 = 0x07BF here, not 0x03DF.
        const uint32_t ink = bits == 8    ? 7
                             : bits == 16 ? To565(kInk.r, kInk.g, kInk.b)
                                          : To888(kInk.r, kInk.g, kInk.b);
        const uint32_t paper = bits == 8    ? 3
                               : bits == 16 ? To565(kPaper.r, kPaper.g, kPaper.b)
                                            : To888(kPaper.r, kPaper.g, kPaper.b);
        // Source pixels (0, 0), (1, 0) and (1, 1) land on (2, 1), (3, 1) and (3, 2). Columns 1 and
        // 5 lie just outside the copy.
        EXPECT_EQ(surface.Pixel(2, 1), ink) << bits;
        EXPECT_EQ(surface.Pixel(3, 1), paper) << bits;
        EXPECT_EQ(surface.Pixel(3, 2), ink) << bits;
        EXPECT_EQ(surface.Pixel(1, 1), bits == 8 ? 0u : 0x42u) << bits;
        EXPECT_EQ(surface.Pixel(5, 1), bits == 8 ? 0u : 0x42u) << bits;
        // And back: the surface's pixels into a 32-bit DIB section.
        DibSection back(32, 6, 4);
        ASSERT_TRUE(back.ok());
        {
            ScopedDC dc(surface);
            EXPECT_TRUE(BitBlt(back.dc(), 0, 0, 6, 4, dc.get(), 0, 0, SRCCOPY)) << bits;
        }
        // Equality holds even after 16 bits because of the chosen colours: the blue of kInk, 132,
        // is stored as 16 and widens to 132 again.
        EXPECT_EQ(back.Pixel(2, 1), To888(kInk.r, kInk.g, kInk.b)) << bits;
        EXPECT_EQ(back.Pixel(3, 1), To888(kPaper.r, kPaper.g, kPaper.b)) << bits;
    }
}

TEST(Gdi32Blit, RasterOperationsCombinePatternSourceAndDestination)
{
    // In the top byte, 0xF0, 0xAA and 0x33 line up so that its eight bits show the eight
    // combinations of source, destination and pattern. Two different raster operations therefore
    // cannot give the same byte there.
    constexpr uint32_t s = 0x00F0CC0F, d = 0x00AA55FF, p = 0x00336699;
    const struct {
        const char* name;
        DWORD rop;
        uint32_t expected;
    } cases[] = {
        {"SRCCOPY", SRCCOPY, s},
        {"SRCPAINT", SRCPAINT, s | d},
        {"SRCAND", SRCAND, s & d},
        {"SRCINVERT", SRCINVERT, s ^ d},
        {"SRCERASE", SRCERASE, s & ~d},
        {"NOTSRCCOPY", NOTSRCCOPY, ~s},
        {"NOTSRCERASE", NOTSRCERASE, ~(s | d)},
        {"MERGECOPY", MERGECOPY, p & s},
        {"MERGEPAINT", MERGEPAINT, ~s | d},
        {"PATCOPY", PATCOPY, p},
        {"PATPAINT", PATPAINT, p | ~s | d},
        {"PATINVERT", PATINVERT, p ^ d},
        {"DSTINVERT", DSTINVERT, ~d},
        {"BLACKNESS", BLACKNESS, 0},
        {"WHITENESS", WHITENESS, 0xFFFFFF},
    };
    for (const auto& c : cases) {
        DibSection source(32, 2, 2), target(32, 2, 2);
        ASSERT_TRUE(source.ok() && target.ok()) << c.name;
        source.Fill(s);
        target.Fill(d);
        // A COLORREF has red in its low byte and a DIB pixel has blue there, so this brush paints
        // 0x00336699, the value of `p`.
        HBRUSH brush = CreateSolidBrush(RGB(0x33, 0x66, 0x99));
        HGDIOBJ old = SelectObject(target.dc(), brush);
        // One column of two is drawn; the check at (1, 0) wants the other unchanged in all 32
        // bits.
        EXPECT_TRUE(BitBlt(target.dc(), 0, 0, 1, 2, source.dc(), 0, 0, c.rop)) << c.name;
        SelectObject(target.dc(), old);
        EXPECT_TRUE(DeleteObject(brush));
        // Complements such as ~s set the top byte of the expected value, so the comparison is cut
        // to the 24 colour bits.
        EXPECT_EQ(target.Pixel(0, 0) & 0xFFFFFF, c.expected & 0xFFFFFF)
            << c.name << ": got " << Hex(target.Pixel(0, 0));
        EXPECT_EQ(target.Pixel(0, 1) & 0xFFFFFF, c.expected & 0xFFFFFF) << c.name;
        EXPECT_EQ(target.Pixel(1, 0), d) << c.name;
    }
}

TEST(Gdi32Blit, PatBltPaintsWithTheBrushAndRefusesSourceOperations)
{
    DibSection target(32, 4, 3);
    ASSERT_TRUE(target.ok());
    target.Fill(0x111111);
    HBRUSH brush = CreateSolidBrush(RGB(0x10, 0x20, 0x30));
    HGDIOBJ old = SelectObject(target.dc(), brush);
    EXPECT_TRUE(PatBlt(target.dc(), 1, 0, 2, 2, PATCOPY));
    // SRCCOPY needs a source, which PatBlt has none of. The picture at the end also shows that the
    // refused call painted nothing.
    EXPECT_FALSE(PatBlt(target.dc(), 0, 0, 4, 3, SRCCOPY));
    EXPECT_TRUE(PatBlt(target.dc(), 3, 2, -2, -1, DSTINVERT));  // covers (1, 3] x (1, 2]
    SelectObject(target.dc(), old);
    EXPECT_TRUE(DeleteObject(brush));
    // Every bit of the pixel is inverted, the fourth byte's too.
    EXPECT_EQ(target.Picture({0x111111, 0x102030, 0xFFEEEEEE}, ".oi"), ".oo.\n.oo.\n..ii\n");
}

TEST(Gdi32Blit, MonochromeConvertsThroughTheContextsColours)
{
    // Colour to monochrome: the source context's background colour gives 1, all else 0.
    DibSection colour(32, 4, 1);
    ASSERT_TRUE(colour.ok());
    colour.SetPixelValue(0, 0, 0xFF0000);
    colour.SetPixelValue(1, 0, 0x00FF00);
    colour.SetPixelValue(2, 0, 0xFF0000);
    // White is not the background colour, so it must give 0: the conversion goes by equality with
    // that colour, not by brightness.
    colour.SetPixelValue(3, 0, 0xFFFFFF);
    HDC monoDC = CreateCompatibleDC(nullptr);
    HBITMAP mono = CreateBitmap(4, 1, 1, 1, nullptr);
    ASSERT_NE(mono, nullptr);
    HGDIOBJ old = SelectObject(monoDC, mono);
    SetBkColor(colour.dc(), RGB(255, 0, 0));
    EXPECT_TRUE(BitBlt(monoDC, 0, 0, 4, 1, colour.dc(), 0, 0, SRCCOPY));
    // GetPixel on the monochrome bitmap answers white for a 1 bit and black for a 0 bit.
    for (int x = 0; x < 4; ++x)
        EXPECT_EQ(GetPixel(monoDC, x, 0), x == 0 || x == 2 ? RGB(255, 255, 255) : RGB(0, 0, 0))
            << x;
    // Monochrome to colour: 0 takes the target's text colour, 1 its background colour.
    DibSection target(32, 4, 1);
    ASSERT_TRUE(target.ok());
    SetTextColor(target.dc(), RGB(1, 2, 3));
    SetBkColor(target.dc(), RGB(4, 5, 6));
    EXPECT_TRUE(BitBlt(target.dc(), 0, 0, 4, 1, monoDC, 0, 0, SRCCOPY));
    EXPECT_EQ(target.Picture({0x010203, 0x040506}, "01"), "1010\n");
    // The bitmap has to leave the context before it is deleted, hence the order: old bitmap back,
    // context deleted, then the bitmap.
    SelectObject(monoDC, old);
    EXPECT_TRUE(DeleteDC(monoDC));
    EXPECT_TRUE(DeleteObject(mono));
}

TEST(Gdi32Blit, StretchesGrowingAndShrinking)
{
    DibSection source(32, 2, 2);
    ASSERT_TRUE(source.ok());
    source.SetPixelValue(0, 0, 0x000001);
    source.SetPixelValue(1, 0, 0x000002);
    source.SetPixelValue(0, 1, 0x000003);
    source.SetPixelValue(1, 1, 0x000004);
    DibSection grown(32, 4, 4);
    ASSERT_TRUE(grown.ok());
    EXPECT_TRUE(StretchBlt(grown.dc(), 0, 0, 4, 4, source.dc(), 0, 0, 2, 2, SRCCOPY));
    EXPECT_EQ(grown.Picture({1, 2, 3, 4}, "abcd"), "aabb\naabb\nccdd\nccdd\n");
    DibSection mirrored(32, 2, 2);
    ASSERT_TRUE(mirrored.ok());
    // A width of -2 from x = 1 covers columns 1 and 0, so source column 0 lands in column 1 and
    // the rows come out mirrored.
    EXPECT_TRUE(StretchBlt(mirrored.dc(), 1, 0, -2, 2, source.dc(), 0, 0, 2, 2, SRCCOPY));
    EXPECT_EQ(mirrored.Picture({1, 2, 3, 4}, "abcd"), "ba\ndc\n");
    // Shrinking in the default stretch mode ANDs the pixels that meet: 4 to 3 pixels keeps the
    // first and last and ANDs the two between; 8 bits AND their indices.
    DibSection row(32, 4, 1);
    ASSERT_TRUE(row.ok());
    // The values 1, 2, 4 and 8 share no bits, so two pixels that meet leave 0: the middle one of
    // three is 2 & 4.
    for (int x = 0; x < 4; ++x) row.SetPixelValue(x, 0, 1u << x);
    DibSection shrunk(32, 3, 1);
    ASSERT_TRUE(shrunk.ok());
    EXPECT_TRUE(StretchBlt(shrunk.dc(), 0, 0, 3, 1, row.dc(), 0, 0, 4, 1, SRCCOPY));
    EXPECT_EQ(shrunk.Picture({1, 0, 8}, "a0d"), "a0d\n");
    // The last two colours tell the ways of combining apart: ANDed as colours they give (0, 0, 2),
    // which is nearest to black at index 0, while their indices give 2 & 3 = 2.
    const std::vector<RGBQUAD> table = {Quad(0, 0, 0), Quad(255, 255, 255), Quad(1, 2, 3),
                                        Quad(4, 5, 6)};
    DibSection indices(8, 4, 1, table), halved(8, 2, 1, table);
    ASSERT_TRUE(indices.ok() && halved.ok());
    for (int x = 0; x < 4; ++x) indices.SetPixelValue(x, 0, static_cast<uint32_t>(x));
    EXPECT_TRUE(StretchBlt(halved.dc(), 0, 0, 2, 1, indices.dc(), 0, 0, 4, 1, SRCCOPY));
    EXPECT_EQ(halved.Pixel(0, 0), 0u);
    EXPECT_EQ(halved.Pixel(1, 0), 2u);
    DibSection single(32, 1, 1);
    ASSERT_TRUE(single.ok());
    // Pixels 1 and 2 meet here: ANDing them would give 0, keeping the first gives 1.
    EXPECT_TRUE(StretchBlt(single.dc(), 0, 0, 1, 1, row.dc(), 0, 0, 2, 1, SRCCOPY));
    KNOWN_DIFFERENCE_LINUX("Wine shrinks two pixels into one by keeping the first, unlike every "
                           "other shrink it ANDs; not matched")
    {
        EXPECT_EQ(single.Pixel(0, 0), 1u);
    }
}

TEST(Gdi32Blit, ClipsToBothBitmapsAndCopiesWithinOneBitmap)
{
    DibSection dib(32, 4, 1);
    ASSERT_TRUE(dib.ok());
    for (int x = 0; x < 4; ++x) dib.SetPixelValue(x, 0, static_cast<uint32_t>(x + 1));
    // Overlapping copy to the right: the source is read before it is overwritten.
    EXPECT_TRUE(BitBlt(dib.dc(), 1, 0, 3, 1, dib.dc(), 0, 0, SRCCOPY));
    // Copying in place from left to right would read pixels already written and end as "aaaa".
    EXPECT_EQ(dib.Picture({1, 2, 3, 4}, "abcd"), "aabc\n");
    // A source rectangle reaching past the bitmap leaves those target pixels alone.
    DibSection target(32, 4, 1);
    ASSERT_TRUE(target.ok());
    // The value 9 does not occur in `dib`, which now holds 1, 1, 2, 3. From x = 2 there are two
    // pixels to copy, 2 and 3, and the other two targets must still read 9.
    target.Fill(9);
    EXPECT_TRUE(BitBlt(target.dc(), 0, 0, 4, 1, dib.dc(), 2, 0, SRCCOPY));
    EXPECT_EQ(target.Picture({1, 2, 3, 4, 9}, "abcd."), "bc..\n");
}

TEST(Gdi32Blit, RefusesBadContexts)
{
    DibSection dib(32, 2, 2);
    ASSERT_TRUE(dib.ok());
    dib.Fill(5);
    EXPECT_FALSE(BitBlt(nullptr, 0, 0, 2, 2, dib.dc(), 0, 0, SRCCOPY));
    EXPECT_FALSE(BitBlt(dib.dc(), 0, 0, 2, 2, nullptr, 0, 0, SRCCOPY));
    // The handle of a deleted context is tried below both as source and as target.
    HDC gone = CreateCompatibleDC(nullptr);
    ASSERT_TRUE(DeleteDC(gone));
    EXPECT_FALSE(BitBlt(dib.dc(), 0, 0, 2, 2, gone, 0, 0, SRCCOPY));
    EXPECT_FALSE(StretchBlt(gone, 0, 0, 2, 2, dib.dc(), 0, 0, 1, 1, SRCCOPY));
    EXPECT_FALSE(PatBlt(gone, 0, 0, 2, 2, BLACKNESS));
    // The calls that named `dib` as their target were refused, so its pixels must still be 5.
    EXPECT_EQ(dib.Picture({5}, "."), "..\n..\n");
}

}  // namespace
