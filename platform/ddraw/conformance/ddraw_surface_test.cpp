// Surface pixels through the public interface: locks, fills and copies at every depth, colour
// keys, stretching, DirectDraw's refusals, and device contexts.
#include "ddraw_conformance.h"

namespace ddraw_conformance {
namespace {

// ---- locks ------------------------------------------------------------------------------

TEST_F(DirectDrawConformance, LockGivesPitchAndRectangleAddress)
{
    // Each depth gets a DirectDraw object of its own, since the depth is fixed when it is opened;
    // both objects are released before the next round.
    for (int bits : {8, 16, 32}) {
        SCOPED_TRACE("bits " + std::to_string(bits));
        IDirectDraw7* dd = Open(bits);
        ASSERT_NE(dd, nullptr);
        IDirectDrawSurface7* surface = Make(dd, OffscreenDesc(13, 5, kSystem));
        ASSERT_NE(surface, nullptr);
        const int bytes = bits / 8;
        DDSURFACEDESC2 whole = Desc();
        ASSERT_HR(DD_OK, surface->Lock(nullptr, &whole, DDLOCK_WAIT, nullptr));
        // A row needs 13, 26 or 52 bytes at the three depths. The pitch may be larger because rows
        // can be padded, so callers must step by lPitch and not by the width.
        EXPECT_GE(whole.lPitch, 13 * bytes);
        EXPECT_EQ(whole.dwWidth, 13u);
        EXPECT_EQ(whole.dwHeight, 5u);
        EXPECT_EQ(whole.ddpfPixelFormat.dwRGBBitCount, DWORD(bits));
        EXPECT_TRUE(whole.ddsCaps.dwCaps & DDSCAPS_SYSTEMMEMORY);
        EXPECT_NE(whole.lpSurface, nullptr);
        ASSERT_HR(DD_OK, surface->Unlock(nullptr));

        // The right and bottom edges are exclusive, so a bottom of 5 is allowed on a surface 5
        // rows high.
        RECT r = {3, 2, 7, 5};
        DDSURFACEDESC2 part = Desc();
        ASSERT_HR(DD_OK, surface->Lock(&r, &part, DDLOCK_WAIT, nullptr));
        // A partial lock points at the rectangle's top-left pixel: two whole pitches down and
        // three pixels along, which at 16 bits is 2 * lPitch + 6. Comparing with the earlier
        // address also requires the pixels to stay at the same place between the two locks.
        EXPECT_EQ(part.lpSurface,
                  static_cast<uint8_t*>(whole.lpSurface) + 2 * whole.lPitch + 3 * bytes);
        ASSERT_HR(DD_OK, surface->Unlock(&r));
        ExpectLastRelease(surface, "surface");
        ExpectLastRelease(dd, "DirectDraw object");
    }
}

// Tries bad rectangles and bad descriptions on an 8 by 8 surface, then checks that the lock state
// is exact: refused locks leave nothing to unlock, and a refused second lock does not add to the
// first.
TEST_F(DirectDrawConformance, LockRefusals)
{
    IDirectDraw7* dd = Open(16);
    ASSERT_NE(dd, nullptr);
    IDirectDrawSurface7* surface = Make(dd, OffscreenDesc(8, 8, kSystem));
    ASSERT_NE(surface, nullptr);
    // Each rectangle has one fault. As the edges are exclusive, 8 is the largest right or bottom
    // allowed and 9 is the first one refused.
    const struct {
        const char* name;
        RECT rect;
    } rects[] = {
        {"past the right edge", {4, 4, 9, 6}},  {"past the bottom", {0, 4, 8, 9}},
        {"left of the surface", {-1, 0, 2, 2}}, {"inverted", {5, 2, 2, 4}},
        {"above the surface", {0, -1, 2, 2}},
    };
    for (const auto& r : rects) {
        RECT rect = r.rect;
        DDSURFACEDESC2 desc = Desc();
        EXPECT_HR(DDERR_INVALIDPARAMS, surface->Lock(&rect, &desc, DDLOCK_WAIT, nullptr)) << r.name;
    }
    // Left equals right, so the rectangle has no width. Lock accepts it, whereas the blits refuse
    // empty rectangles with DDERR_INVALIDRECT.
    RECT empty = {2, 2, 2, 4};
    DDSURFACEDESC2 emptyDesc = Desc();
    EXPECT_HR(DD_OK, surface->Lock(&empty, &emptyDesc, DDLOCK_WAIT, nullptr))
        << "an empty rectangle inside";
    EXPECT_HR(DD_OK, surface->Unlock(&empty));
    DDSURFACEDESC2 desc = Desc();
    desc.dwSize = sizeof desc - 1;
    EXPECT_HR(DDERR_INVALIDPARAMS, surface->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr))
        << "dwSize checked";
    EXPECT_HR(DDERR_INVALIDPARAMS, surface->Lock(nullptr, nullptr, DDLOCK_WAIT, nullptr))
        << "no description";
    // DDERR_NOTLOCKED here shows that none of the refused locks above left the surface locked.
    EXPECT_HR(DDERR_NOTLOCKED, surface->Unlock(nullptr));

    desc = Desc();
    ASSERT_HR(DD_OK, surface->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr));
    DDSURFACEDESC2 again = Desc();
    // Even with DDLOCK_WAIT the second lock returns at once; waiting for a lock that the same
    // thread holds would never end. One Unlock afterwards frees the surface, and the next finds
    // nothing to undo.
    EXPECT_HR(DDERR_SURFACEBUSY, surface->Lock(nullptr, &again, DDLOCK_WAIT, nullptr))
        << "locked twice";
    EXPECT_HR(DD_OK, surface->Unlock(nullptr));
    EXPECT_HR(DDERR_NOTLOCKED, surface->Unlock(nullptr));
    ExpectLastRelease(surface, "surface");
    ExpectLastRelease(dd, "DirectDraw object");
}

// ---- fills and copies ---------------------------------------------------------------------

class DirectDrawPixels : public DirectDrawConformance, public ::testing::WithParamInterface<int> {};

// Runs each TEST_P of this fixture at 8, 16 and 32 bits. GetParam gives the depth, which the tests
// pass to Open and to the helpers that need it.
INSTANTIATE_TEST_SUITE_P(Depths, DirectDrawPixels, ::testing::Values(8, 16, 32),
                         [](const ::testing::TestParamInfo<int>& param) {
                             // Names the runs bits8, bits16 and bits32, since a test name may hold
                             // only letters, digits and underscores.
                             return "bits" + std::to_string(param.param);
                         });

// A fill stores the colour's bits of the pixel: at 32 bits the fourth byte stays 0.
TEST_P(DirectDrawPixels, FillWritesTheColourBitsInsideTheRectangleOnly)
{
    const int bits = GetParam();
    IDirectDraw7* dd = Open(bits);
    ASSERT_NE(dd, nullptr);
    IDirectDrawSurface7* surface = Make(dd, OffscreenDesc(9, 6, kSystem));
    ASSERT_NE(surface, nullptr);
    PaintPattern(surface, bits, 1);
    // The pattern is read back and kept, so pixels outside the fill are compared with what was
    // really stored there.
    std::vector<uint32_t> before = ReadPixels(surface);

    RECT r = {2, 1, 7, 4};
    // The colour has more bits than any of the depths keeps: 0x78 is left at 8 bits, 0x5678 at 16
    // and 0x00345678 at 32.
    DDBLTFX fx = FillFx(0x12345678);
    ASSERT_HR(DD_OK, surface->Blt(&r, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx));
    std::vector<uint32_t> after = ReadPixels(surface);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 9; ++x) {
            // The rectangle covers columns 2 to 6 and rows 1 to 3, with its right and bottom edges
            // left out, so a fill one pixel too large shows up as a changed neighbour.
            bool inside = x >= 2 && x < 7 && y >= 1 && y < 4;
            uint32_t expected = inside ? 0x12345678u & ColourMask(bits) : before[y * 9 + x];
            EXPECT_EQ(after[y * 9 + x], expected) << "pixel (" << x << ", " << y << ")";
        }

    // 0xFF000000 has nothing inside the colour bits and must store 0 at each depth. 0xA5 has to
    // stay last, because the refused fill below is checked against a surface full of it.
    for (uint32_t colour : {0xFFFFFFFFu, 0xFF000000u, 0xA5u}) {
        fx = FillFx(colour);
        ASSERT_HR(DD_OK,
                  surface->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx));
        for (uint32_t v : ReadPixels(surface))
            ASSERT_EQ(v, colour & ColourMask(bits))
                << "a null rectangle fills the whole surface with " << std::hex << colour;
    }
    EXPECT_HR(DDERR_INVALIDPARAMS,
              surface->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL, nullptr));
    for (uint32_t v : ReadPixels(surface)) ASSERT_EQ(v, 0xA5u) << "a refused fill draws nothing";
    ExpectLastRelease(surface, "surface");
    ExpectLastRelease(dd, "DirectDraw object");
}

// DDBLTFX.dwSize is not looked at by a colour fill.
TEST_P(DirectDrawPixels, FillTakesAnyEffectSize)
{
    const int bits = GetParam();
    IDirectDraw7* dd = Open(bits);
    ASSERT_NE(dd, nullptr);
    IDirectDrawSurface7* surface = Make(dd, OffscreenDesc(3, 2, kSystem));
    ASSERT_NE(surface, nullptr);
    for (DWORD size : {0u, 4u, 99u, 101u, 104u, 124u}) {
        // The second element puts valid memory behind the first, so that a dwSize larger than one
        // DDBLTFX still describes memory belonging to the array.
        DDBLTFX fx[2] = {FillFx(0x30 + size), FillFx(0)};
        fx[0].dwSize = size;
        EXPECT_HR(DD_OK, surface->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, fx))
            << "dwSize " << size;
        // The colour changes with the size, so a fill that was skipped would leave the previous
        // colour and be noticed. The largest, 0x30 + 124 = 0xAC, still fits in 8 bits.
        for (uint32_t v : ReadPixels(surface)) ASSERT_EQ(v, 0x30 + size) << "dwSize " << size;
    }
    ExpectLastRelease(surface, "surface");
    ExpectLastRelease(dd, "DirectDraw object");
}

// Copies one 4 by 3 source part to two separate places, by BltFast and by Blt, then moves a part
// of the target over itself. Comparing the whole target catches stray writes as well as wrong
// pixels.
TEST_P(DirectDrawPixels, CopiesArePixelExact)
{
    const int bits = GetParam();
    IDirectDraw7* dd = Open(bits);
    ASSERT_NE(dd, nullptr);
    IDirectDrawSurface7* source = Make(dd, OffscreenDesc(7, 5, kSystem));
    IDirectDrawSurface7* target = Make(dd, OffscreenDesc(11, 9, kSystem));
    ASSERT_TRUE(source && target);
    PaintPattern(source, bits, 2);
    PaintPattern(target, bits, 3);
    std::vector<uint32_t> from = ReadPixels(source);
    std::vector<uint32_t> before = ReadPixels(target);

    RECT in = {1, 1, 5, 4};
    // BltFast takes only a position; the size comes from the source rectangle, so this covers
    // columns 6 to 9 and rows 5 to 7, clear of the area Blt writes next.
    ASSERT_HR(DD_OK, target->BltFast(6, 5, source, &in, DDBLTFAST_WAIT));
    RECT to = {0, 0, 4, 3};
    ASSERT_HR(DD_OK, target->Blt(&to, source, &in, DDBLT_WAIT, nullptr));
    std::vector<uint32_t> after = ReadPixels(target);
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 11; ++x) {
            uint32_t expected = before[y * 11 + x];
            // Takes off the target position and adds the source rectangle's corner: target (6, 5)
            // comes from source (1, 1), which is from[8] in rows of 7.
            if (x >= 6 && x < 10 && y >= 5 && y < 8) expected = from[(y - 5 + 1) * 7 + (x - 6 + 1)];
            if (x < 4 && y < 3) expected = from[(y + 1) * 7 + (x + 1)];
            EXPECT_EQ(after[y * 11 + x], expected) << "pixel (" << x << ", " << y << ")";
        }

    // Onto itself, overlapping: as if the source were read first.
    ASSERT_HR(DD_OK, target->BltFast(2, 2, target, &in, DDBLTFAST_WAIT));
    std::vector<uint32_t> moved = ReadPixels(target);
    // The loop runs over source positions, and each pixel is looked up one column and one row
    // further on in the result.
    for (int y = 1; y < 4; ++y)
        for (int x = 1; x < 5; ++x)
            EXPECT_EQ(moved[(y + 1) * 11 + x + 1], after[y * 11 + x])
                << "moved pixel (" << x << ", " << y << ")";
    ExpectLastRelease(source, "source");
    ExpectLastRelease(target, "target");
    ExpectLastRelease(dd, "DirectDraw object");
}

// Source keys are compared on the colour bits: at 32 bits a key pixel whose fourth byte is
// not 0 is keyed all the same. A key with bits outside the colour bits matches no pixel.
TEST_P(DirectDrawPixels, ColourKeyedCopiesSkipTheKey)
{
    const int bits = GetParam();
    const uint32_t colour = ColourMask(bits);
    // Gives 0xFE at 8 and 16 bits and 0x00FF00FE at 32. The lowest bit is clear, so key + 1 stays
    // within the colour bits at each depth.
    const uint32_t key = 0x00FF00FE & colour;
    IDirectDraw7* dd = Open(bits);
    ASSERT_NE(dd, nullptr);
    IDirectDrawSurface7* sprite = Make(dd, OffscreenDesc(6, 4, kSystem));
    IDirectDrawSurface7* target = Make(dd, OffscreenDesc(6, 4, kSystem));
    ASSERT_TRUE(sprite && target);
    // Every other pixel is the key (at 32 bits, some with a fourth byte); the others include key + 1.
    auto spritePixel = [&](int x, int y) -> uint32_t {
        // At 32 bits the key pixels in columns 0 to 2 carry 0xAB in the fourth byte and the rest
        // carry 0, so both forms of the key occur in one sprite.
        if ((x + y) % 2) return bits == 32 && x < 3 ? key | 0xAB000000u : key;
        // Column 0 holds key + 1, the nearest value above the key, which must still be copied.
        return x == 0 ? key + 1 : Pattern(x, y, 4) & colour;
    };
    WritePixels(sprite, spritePixel);
    auto keyed = [&](uint32_t pixel) { return (pixel & colour) == key; };

    DDCOLORKEY none = {};
    EXPECT_HR(DDERR_NOCOLORKEY, sprite->GetColorKey(DDCKEY_SRCBLT, &none));
    // The high value lies above the low one, but without DDCKEY_COLORSPACE just the low value
    // counts. Were it taken as a range, the key + 1 pixels would be skipped and the comparison
    // below would fail.
    DDCOLORKEY single = {key, key + 5};
    ASSERT_HR(DD_OK, sprite->SetColorKey(DDCKEY_SRCBLT, &single));
    DDCOLORKEY got = {};
    ASSERT_HR(DD_OK, sprite->GetColorKey(DDCKEY_SRCBLT, &got));
    EXPECT_EQ(got.dwColorSpaceLowValue, key);

    const struct {
        const char* name;
        bool fast;
        DWORD flags;
        bool keyed;
    } cases[] = {
        {"BltFast with the source key", true, DDBLTFAST_SRCCOLORKEY | DDBLTFAST_WAIT, true},
        {"BltFast without a key", true, DDBLTFAST_WAIT, false},
        {"Blt with the source key", false, DDBLT_KEYSRC | DDBLT_WAIT, true},
        {"Blt without a key", false, DDBLT_WAIT, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Repainting before each case keeps pixels left by an earlier copy from passing for an
        // untouched destination.
        PaintPattern(target, bits, 5);
        std::vector<uint32_t> before = ReadPixels(target);
        ASSERT_HR(DD_OK, c.fast ? target->BltFast(0, 0, sprite, nullptr, c.flags)
                                : target->Blt(nullptr, sprite, nullptr, c.flags, nullptr));
        std::vector<uint32_t> after = ReadPixels(target);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 6; ++x) {
                uint32_t s = spritePixel(x, y);
                // A copied pixel is expected whole, fourth byte included: an unkeyed copy at 32
                // bits must bring 0xAB000000 across, although the keyed comparison ignores it.
                uint32_t expected = c.keyed && keyed(s) ? before[y * 6 + x] : s;
                EXPECT_EQ(after[y * 6 + x], expected) << "pixel (" << x << ", " << y << ")";
            }
    }

    // A key with a bit above the colour bits keys nothing.
    const uint32_t above = bits == 32 ? 0x01000000u : Mask(bits) + 1;
    DDCOLORKEY high = {key | above, key | above};
    ASSERT_HR(DD_OK, sprite->SetColorKey(DDCKEY_SRCBLT, &high));
    ASSERT_HR(DD_OK, sprite->GetColorKey(DDCKEY_SRCBLT, &got));
    EXPECT_EQ(got.dwColorSpaceLowValue, key | above) << "the key is kept as given";
    PaintPattern(target, bits, 6);
    ASSERT_HR(DD_OK, target->BltFast(0, 0, sprite, nullptr, DDBLTFAST_SRCCOLORKEY));
    // Both surfaces are 6 by 4, so a copy in which no pixel is skipped makes them equal
    // throughout, former key pixels included.
    EXPECT_EQ(ReadPixels(target), ReadPixels(sprite)) << "a key with bits above the colour bits";
    ExpectLastRelease(sprite, "sprite");
    ExpectLastRelease(target, "target");
    ExpectLastRelease(dd, "DirectDraw object");
}

// Without a key, DDBLTFAST_SRCCOLORKEY keys the value 0 and DDBLT_KEYSRC is refused.
TEST_P(DirectDrawPixels, KeyedCopiesOfASurfaceWithoutAKey)
{
    const int bits = GetParam();
    IDirectDraw7* dd = Open(bits);
    ASSERT_NE(dd, nullptr);
    IDirectDrawSurface7* sprite = Make(dd, OffscreenDesc(4, 2, kSystem));
    IDirectDrawSurface7* target = Make(dd, OffscreenDesc(4, 2, kSystem));
    ASSERT_TRUE(sprite && target);
    // Half the pixels are 0 and the others run from 1 to 8, so 0x77 in the target can only mean
    // that nothing was written there.
    auto spritePixel = [](int x, int y) { return uint32_t((x + y) % 2 ? 0 : 1 + x + 4 * y); };
    // The round without a key must come first, because it needs a sprite on which SetColorKey has
    // never been called.
    for (bool removed : {false, true}) {
        SCOPED_TRACE(removed ? "key removed" : "key never set");
        if (removed) {
            // 1 is the value of sprite pixel (0, 0). If the removed key still applied, that pixel
            // would be skipped and the zeros copied, the opposite of what check expects.
            DDCOLORKEY key = {1, 1};
            ASSERT_HR(DD_OK, sprite->SetColorKey(DDCKEY_SRCBLT, &key));
            ASSERT_HR(DD_OK, sprite->SetColorKey(DDCKEY_SRCBLT, nullptr));
            DDCOLORKEY got = {};
            EXPECT_HR(DDERR_NOCOLORKEY, sprite->GetColorKey(DDCKEY_SRCBLT, &got));
        }
        WritePixels(sprite, spritePixel);
        WritePixels(target, [](int, int) { return 0x77u; });
        ASSERT_HR(DD_OK,
                  target->BltFast(0, 0, sprite, nullptr, DDBLTFAST_SRCCOLORKEY | DDBLTFAST_WAIT));
        std::vector<uint32_t> after = ReadPixels(target);
        // The comparison is a lambda so that the same expectations can run under the known
        // difference when a key was removed and unconditionally when none was ever set.
        auto check = [&] {
            for (int y = 0; y < 2; ++y)
                for (int x = 0; x < 4; ++x) {
                    uint32_t s = spritePixel(x, y);
                    EXPECT_EQ(after[y * 4 + x], s == 0 ? 0x77u : s)
                        << "pixel (" << x << ", " << y << ")";
                }
        };
        if (removed) {
            KNOWN_DIFFERENCE_WINE(
                "IDirectDrawSurface7::SetColorKey method (ddraw.h)",
                "Wine goes on keying the removed key in BltFast; SetColorKey with NULL is "
                "documented to remove the key")
            check();
        } else {
            check();
        }
        // The target is made uniform again so that anything drawn by the refused Blt would show.
        WritePixels(target, [](int, int) { return 0x77u; });
        EXPECT_HR(DDERR_INVALIDPARAMS,
                  target->Blt(nullptr, sprite, nullptr, DDBLT_KEYSRC | DDBLT_WAIT, nullptr));
        for (uint32_t v : ReadPixels(target)) ASSERT_EQ(v, 0x77u) << "a refused copy draws nothing";
    }
    ExpectLastRelease(sprite, "sprite");
    ExpectLastRelease(target, "target");
    ExpectLastRelease(dd, "DirectDraw object");
}

// For destination column d of D the source column of S is (d * floor(65536 * S / D)) >> 16,
// counted from the rectangle's top-left; rows likewise.
TEST_P(DirectDrawPixels, StretchStepsFromTheTopLeft)
{
    const int bits = GetParam();
    // Source pixel (x, y) holds 1 + x + 16 y; the lists give the source column of each
    // destination column and the source row of each destination row.
    const struct {
        // These are the sizes of the rectangles; the surfaces are made larger. For 11 to 7 columns
        // the step is floor(65536 * 11 / 7) = 102985, so column 3 reads 308955 >> 16 = 4 and
        // column 6 reads 617910 >> 16 = 9.
        int sw, sh, dw, dh;
        std::vector<int> columns, rows;
    } cases[] = {
        {8, 1, 4, 1, {0, 2, 4, 6}, {0}},
        {3, 1, 6, 1, {0, 0, 1, 1, 2, 2}, {0}},
        {3, 1, 5, 1, {0, 0, 1, 1, 2}, {0}},
        {6, 1, 2, 1, {0, 3}, {0}},
        {5, 1, 2, 1, {0, 2}, {0}},
        {1, 3, 1, 5, {0}, {0, 0, 1, 1, 2}},
        {2, 2, 4, 6, {0, 0, 1, 1}, {0, 0, 0, 0, 1, 1}},  // 3 * 21845 >> 16 is 0
        {9, 6, 3, 2, {0, 3, 6}, {0, 3}},
        {11, 7, 7, 3, {0, 1, 3, 4, 6, 7, 9}, {0, 2, 4}},
        {11, 7, 4, 3, {0, 2, 5, 8}, {0, 2, 4}},
    };
    IDirectDraw7* dd = Open(bits);
    ASSERT_NE(dd, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.sw) + "x" + std::to_string(c.sh) + " to " +
                     std::to_string(c.dw) + "x" + std::to_string(c.dh));
        // The margins put the rectangles away from the surfaces' corners: the source rectangle
        // starts at column 1, the target one at column 1 and row 2. Steps counted from the surface
        // instead of the rectangle would give other pixels.
        IDirectDrawSurface7* source =
            Make(dd, OffscreenDesc(DWORD(c.sw + 2), DWORD(c.sh + 1), kSystem));
        IDirectDrawSurface7* target =
            Make(dd, OffscreenDesc(DWORD(c.dw + 1), DWORD(c.dh + 2), kSystem));
        ASSERT_TRUE(source && target);
        // x - 1 makes the numbering start at the rectangle's left edge. The largest value, in the
        // margin of the 11 by 7 case, is 1 + 11 + 16 * 7 = 124, so the values stay distinct from a
        // wrapped one even at 8 bits.
        WritePixels(source, [](int x, int y) { return uint32_t(1 + (x - 1) + 16 * y); });
        WritePixels(target, [](int, int) { return 0u; });
        RECT in = {1, 0, 1 + c.sw, c.sh};
        RECT to = {1, 2, 1 + c.dw, 2 + c.dh};
        ASSERT_HR(DD_OK, target->Blt(&to, source, &in, DDBLT_WAIT, nullptr));
        std::vector<uint32_t> after = ReadPixels(target);
        const int tw = c.dw + 1;
        for (int y = 0; y < c.dh + 2; ++y)
            for (int x = 0; x < tw; ++x) {
                // The target rectangle reaches the right and bottom edges of its surface, so the
                // lower bounds are enough. The left column and the two top rows must stay 0.
                bool inside = x >= 1 && y >= 2;
                uint32_t expected =
                    inside ? uint32_t(1 + c.columns[x - 1] + 16 * c.rows[y - 2]) : 0u;
                EXPECT_EQ(after[y * tw + x], expected) << "pixel (" << x << ", " << y << ")";
            }
        ExpectLastRelease(source, "source");
        ExpectLastRelease(target, "target");
    }
    ExpectLastRelease(dd, "DirectDraw object");
}

// Combines the stretch steps with a source key: a target pixel is skipped when the source pixel
// chosen for it is the key, so a key column that is sampled twice leaves two target columns
// untouched.
TEST_P(DirectDrawPixels, StretchedCopiesKeepTheSourceKey)
{
    const int bits = GetParam();
    const uint32_t key = 0x3C;
    IDirectDraw7* dd = Open(bits);
    ASSERT_NE(dd, nullptr);
    IDirectDrawSurface7* source = Make(dd, OffscreenDesc(8, 2, kSystem));
    IDirectDrawSurface7* target = Make(dd, OffscreenDesc(12, 3, kSystem));
    ASSERT_TRUE(source && target);
    // Columns 1, 4 and 7 hold the key. The other values go no higher than 1 + 6 + 16 = 23, below
    // both the key 0x3C and the background 0x77, so the three kinds of pixel cannot be confused.
    auto sourcePixel = [&](int x, int y) { return x % 3 == 1 ? key : uint32_t(1 + x + 16 * y); };
    WritePixels(source, sourcePixel);
    WritePixels(target, [](int, int) { return 0x77u; });
    DDCOLORKEY ck = {key, key};
    ASSERT_HR(DD_OK, source->SetColorKey(DDCKEY_SRCBLT, &ck));
    ASSERT_HR(DD_OK, target->Blt(nullptr, source, nullptr, DDBLT_KEYSRC | DDBLT_WAIT, nullptr));
    // 8 to 12 columns: 0 0 1 1 2 3 3 4 5 5 6 7; 2 to 3 rows: 0 0 1.
    const int columns[] = {0, 0, 1, 1, 2, 3, 3, 4, 5, 5, 6, 7};
    // The step is 43690 both ways. Target column 3 gives 131070 >> 16 = 1, just short of 2, and
    // target row 2 gives 87380 >> 16 = 1.
    const int rows[] = {0, 0, 1};
    std::vector<uint32_t> after = ReadPixels(target);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 12; ++x) {
            uint32_t s = sourcePixel(columns[x], rows[y]);
            EXPECT_EQ(after[y * 12 + x], s == key ? 0x77u : s)
                << "pixel (" << x << ", " << y << ")";
        }
    ExpectLastRelease(source, "source");
    ExpectLastRelease(target, "target");
    ExpectLastRelease(dd, "DirectDraw object");
}

// ---- DirectDraw's refusals ----------------------------------------------------------------

TEST_F(DirectDrawConformance, BlitRectangleRefusalsDrawNothing)
{
    // Selects which call a case makes: a colour fill, a Blt from the source, or a BltFast.
    enum Op { Fill, Copy, Fast };
    const struct {
        const char* name;
        Op op;
        RECT dest;
        // Fills leave out the source and the position, and Blt cases leave out the position; those
        // members then stay zero and are not used. The BltFast cases give an empty dest, which is
        // ignored in the same way.
        RECT source = {};
        DWORD x = 0, y = 0;
    } cases[] = {
        {"empty fill", Fill, {2, 2, 2, 5}},
        {"inverted fill", Fill, {5, 2, 2, 4}},
        {"fill one past the right edge", Fill, {0, 0, 17, 1}},
        {"fill one past the bottom", Fill, {3, 3, 4, 13}},
        {"fill left of the surface", Fill, {-1, 0, 3, 3}},
        {"fill above the surface", Fill, {0, -1, 3, 3}},
        {"copy to a rectangle past the edge", Copy, {14, 0, 18, 2}, {0, 0, 4, 2}},
        {"copy from a rectangle past the source", Copy, {0, 0, 5, 2}, {4, 0, 9, 2}},
        {"copy from an inverted source", Copy, {0, 0, 4, 2}, {4, 0, 0, 2}},
        {"copy to an empty rectangle", Copy, {3, 3, 3, 3}, {0, 0, 4, 2}},
        {"BltFast reaching past the right edge", Fast, {}, {0, 0, 8, 4}, 9, 0},
        {"BltFast reaching past the bottom", Fast, {}, {0, 0, 8, 4}, 0, 9},
        {"BltFast at x = -1", Fast, {}, {0, 0, 8, 4}, 0xFFFFFFFFu, 0},
        {"BltFast of an empty source", Fast, {}, {2, 2, 2, 4}, 0, 0},
        {"BltFast from past the source", Fast, {}, {1, 0, 9, 4}, 0, 0},
    };
    IDirectDraw7* dd = Open(16);
    ASSERT_NE(dd, nullptr);
    // The edge cases rest on these sizes: 16 by 12 for the target and 8 by 4 for the source.
    // BltFast at x = 9 would end at 17, and at y = 9 it would end at 13, each one past the edge.
    IDirectDrawSurface7* target = Make(dd, OffscreenDesc(16, 12, kSystem));
    IDirectDrawSurface7* source = Make(dd, OffscreenDesc(8, 4, kSystem));
    ASSERT_TRUE(source && target);
    PaintPattern(target, 16, 7);
    PaintPattern(source, 16, 8);
    // Taken once for the whole table. The target is never repainted, so a case that drew something
    // would also make the cases after it fail.
    const std::vector<uint32_t> before = ReadPixels(target);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RECT dest = c.dest, src = c.source;
        DDBLTFX fx = FillFx(0x1234);
        // BltFast takes unsigned positions, so x = -1 arrives as 0xFFFFFFFF. Adding the width 8
        // wraps round to 7 in 32 bits, so a check of that sum alone would let the case through.
        HRESULT hr = c.op == Fill
                         ? target->Blt(&dest, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx)
                     : c.op == Copy ? target->Blt(&dest, source, &src, DDBLT_WAIT, nullptr)
                                    : target->BltFast(c.x, c.y, source, &src, DDBLTFAST_WAIT);
        // A bad rectangle gives DDERR_INVALIDRECT here, where Lock answers one with
        // DDERR_INVALIDPARAMS.
        EXPECT_HR(DDERR_INVALIDRECT, hr);
        EXPECT_EQ(ReadPixels(target), before) << "a refused blit draws nothing";
    }
    ExpectLastRelease(source, "source");
    ExpectLastRelease(target, "target");
    ExpectLastRelease(dd, "DirectDraw object");
}

// What a lock or a device context out refuses: copies to and from the surface and further locks;
// colour fills go on, and a locked surface gives a device context.
TEST_F(DirectDrawConformance, LockedSurfacesAndDeviceContexts)
{
    IDirectDraw7* dd = Open(16);
    ASSERT_NE(dd, nullptr);
    IDirectDrawSurface7* target = Make(dd, OffscreenDesc(8, 8, kSystem));
    IDirectDrawSurface7* source = Make(dd, OffscreenDesc(8, 8, kSystem));
    ASSERT_TRUE(target && source);
    PaintPattern(source, 16, 10);
    DDBLTFX fx = FillFx(0x4321);
    DDSURFACEDESC2 desc = Desc();

    // The expected results below are given by position, so the order of these members must match
    // those lists.
    struct Results {
        HRESULT fast, blt, fill, lock, dc;
    };
    // Tries each operation while held is locked or has a context out. Copies run from source to
    // target and fills go to target, whichever surface is held; the lock and the context are tried
    // on held itself.
    auto tryAll = [&](IDirectDrawSurface7* held) {
        Results r;
        r.fast = target->BltFast(0, 0, source, nullptr, DDBLTFAST_WAIT);
        r.blt = target->Blt(nullptr, source, nullptr, DDBLT_WAIT, nullptr);
        r.fill = target->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL, &fx);
        DDSURFACEDESC2 d = Desc();
        r.lock = held->Lock(nullptr, &d, DDLOCK_WAIT, nullptr);
        // A lock that succeeds is undone at once. Otherwise it would remain beside the caller's
        // own hold and change the results that follow.
        if (r.lock == DD_OK) held->Unlock(nullptr);
        HDC dc = nullptr;
        r.dc = held->GetDC(&dc);
        // A locked surface does give a context, so it must be handed back here before the caller
        // unlocks and the next case begins.
        if (r.dc == DD_OK) held->ReleaseDC(dc);
        return r;
    };
    auto expect = [](const Results& got, const Results& wanted) {
        EXPECT_HR(wanted.fast, got.fast) << "BltFast";
        EXPECT_HR(wanted.blt, got.blt) << "Blt";
        EXPECT_HR(wanted.fill, got.fill) << "colour fill";
        EXPECT_HR(wanted.lock, got.lock) << "Lock";
        EXPECT_HR(wanted.dc, got.dc) << "GetDC";
    };

    {
        SCOPED_TRACE("destination locked");
        ASSERT_HR(DD_OK, target->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr));
        // The copies ask to wait and still come back as busy, because the lock is held by this
        // same thread and would not go away while they waited.
        expect(tryAll(target),
               {DDERR_SURFACEBUSY, DDERR_SURFACEBUSY, DD_OK, DDERR_SURFACEBUSY, DD_OK});
        target->Unlock(nullptr);
    }
    {
        SCOPED_TRACE("source locked");
        ASSERT_HR(DD_OK, source->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr));
        // Here the fill goes to the target, which is not held; the copies are refused because the
        // surface they read from is locked.
        expect(tryAll(source),
               {DDERR_SURFACEBUSY, DDERR_SURFACEBUSY, DD_OK, DDERR_SURFACEBUSY, DD_OK});
        source->Unlock(nullptr);
    }
    {
        SCOPED_TRACE("device context out on the destination");
        HDC dc = nullptr;
        ASSERT_HR(DD_OK, target->GetDC(&dc));
        expect(tryAll(target), {DDERR_SURFACEBUSY, DDERR_SURFACEBUSY, DD_OK, DDERR_SURFACEBUSY,
                                DDERR_DCALREADYCREATED});
        // Success shows that the refused second GetDC left the first context valid and still the
        // surface's own.
        EXPECT_HR(DD_OK, target->ReleaseDC(dc));
    }
    {
        SCOPED_TRACE("device context out on the source");
        HDC dc = nullptr;
        ASSERT_HR(DD_OK, source->GetDC(&dc));
        // The outcome is the same as for a context on the destination: the copies need both of
        // their surfaces free.
        expect(tryAll(source), {DDERR_SURFACEBUSY, DDERR_SURFACEBUSY, DD_OK, DDERR_SURFACEBUSY,
                                DDERR_DCALREADYCREATED});
        EXPECT_HR(DD_OK, source->ReleaseDC(dc));
    }
    ExpectLastRelease(source, "source");
    ExpectLastRelease(target, "target");
    ExpectLastRelease(dd, "DirectDraw object");
}

// Draws through GDI on a surface and reads the result back as pixels, with the refusals of GetDC
// and ReleaseDC checked on the way.
TEST_F(DirectDrawConformance, DeviceContextsDrawOnTheSurface)
{
    IDirectDraw7* dd = Open(16);
    ASSERT_NE(dd, nullptr);
    IDirectDrawSurface7* probe = Make(dd, OffscreenDesc(16, 16, kSystem));
    ASSERT_NE(probe, nullptr);
    EXPECT_HR(DDERR_INVALIDPARAMS, probe->GetDC(nullptr));
    HDC dc = nullptr;
    ASSERT_HR(DD_OK, probe->GetDC(&dc));
    ASSERT_NE(dc, nullptr);
    HDC second = nullptr;
    EXPECT_HR(DDERR_DCALREADYCREATED, probe->GetDC(&second)) << "one context at a time";
    // GDI's default background mode is opaque, so a single space paints its cell in the background
    // colour, and pixel (0, 0) gets that colour without depending on the shape of any glyph.
    SetBkColor(dc, RGB(255, 0, 255));
    TextOutA(dc, 0, 0, " ", 1);
    // The altered handle stands for a context that the surface did not give out. The call must
    // leave the real one in place, since the ReleaseDC further down still has to succeed.
    HRESULT other = probe->ReleaseDC(reinterpret_cast<HDC>(uintptr_t(dc) + 4));
    KNOWN_DIFFERENCE_WINE(
        "IDirectDrawSurface7::ReleaseDC method (ddraw.h)",
        "Wine answers a context that is not the surface's with 0x8876086C, not one "
        "of DirectDraw's codes; DDERR_INVALIDPARAMS is its code for a bad argument")
    {
        EXPECT_HR(DDERR_INVALIDPARAMS, other);
    }
    ASSERT_HR(DD_OK, probe->ReleaseDC(dc));
    EXPECT_HR(DDERR_NODC, probe->ReleaseDC(dc)) << "released twice";
    // Full red and full blue without green are 0xF800 and 0x001F in a 5-6-5 pixel, together
    // 0xF81F. The pixel is read after the context has been released, because a surface with a
    // context out refuses locks.
    EXPECT_EQ(ReadPixels(probe)[0], 0xF81Fu) << "GDI painted the surface's own pixels";
    ExpectLastRelease(probe, "probe");
    ExpectLastRelease(dd, "DirectDraw object");
}

// GDI converts colours through a surface's palette; an off-screen surface without one of its own
// uses the primary's, as MakeColor at 8 bits relies on.
TEST_F(DirectDrawConformance, EightBitSurfacesWithoutAPaletteUseThePrimarys)
{
    IDirectDraw7* dd = Open(8);
    ASSERT_NE(dd, nullptr);
    IDirectDrawSurface7* primary = Make(dd, PrimaryDesc());
    IDirectDrawSurface7* probe = Make(dd, OffscreenDesc(16, 16, kSystem));
    ASSERT_TRUE(primary && probe);
    PALETTEENTRY entries[256] = {};
    // Each entry mixes red and blue and has no green at all, so entry 77, replaced below, is the
    // only one with any green and the only close match for the colour drawn.
    for (int i = 0; i < 256; ++i) entries[i] = PALETTEENTRY{BYTE(i), 0, BYTE(255 - i), 0};
    entries[77] = PALETTEENTRY{10, 200, 30, 0};
    IDirectDrawPalette* palette = nullptr;
    ASSERT_HR(DD_OK,
              dd->CreatePalette(DDPCAPS_8BIT | DDPCAPS_ALLOW256, entries, &palette, nullptr));
    // The palette goes to the primary alone and before the probe gives out its context, so any
    // conversion with these entries must have come by way of the primary.
    ASSERT_HR(DD_OK, primary->SetPalette(palette));

    HDC dc = nullptr;
    ASSERT_HR(DD_OK, probe->GetDC(&dc));
    SetBkColor(dc, RGB(10, 200, 30));
    TextOutA(dc, 0, 0, " ", 1);
    probe->ReleaseDC(dc);
    // The drawn colour equals entry 77 exactly. What the surface stores is the index, 77, and not
    // the colour.
    EXPECT_EQ(ReadPixels(probe)[0], 77u) << "the nearest entry of the primary's palette";
    ExpectLastRelease(probe, "probe");
    ExpectLastRelease(primary, "primary");
    // SetPalette gave the primary a reference to the palette, so the primary has to be released
    // first for this release to be the last one.
    ExpectLastRelease(palette, "palette");
    ExpectLastRelease(dd, "DirectDraw object");
}

// Checks which flags and values SetColorKey accepts, and that a refusal leaves the keys as they
// were. A single value given as a range counts as an ordinary key.
TEST_F(DirectDrawConformance, ColourKeyRefusals)
{
    IDirectDraw7* dd = Open(16);
    ASSERT_NE(dd, nullptr);
    IDirectDrawSurface7* surface = Make(dd, OffscreenDesc(4, 4, kSystem));
    ASSERT_NE(surface, nullptr);
    DDCOLORKEY range = {0x10, 0x20};
    // Low and high differ and DDCKEY_COLORSPACE asks for the range between them, which is refused.
    // Without that flag a differing high value is accepted, as the destination key below shows.
    EXPECT_HR(DDERR_NOCOLORKEYHW, surface->SetColorKey(DDCKEY_SRCBLT | DDCKEY_COLORSPACE, &range))
        << "a colour range";
    DDCOLORKEY got = {};
    EXPECT_HR(DDERR_NOCOLORKEY, surface->GetColorKey(DDCKEY_SRCBLT, &got))
        << "a refused range sets no key";
    DDCOLORKEY one = {0x10, 0x10};
    EXPECT_HR(DD_OK, surface->SetColorKey(DDCKEY_SRCBLT | DDCKEY_COLORSPACE, &one))
        << "a range of one value";
    EXPECT_HR(DD_OK, surface->GetColorKey(DDCKEY_SRCBLT, &got));
    EXPECT_EQ(got.dwColorSpaceLowValue, 0x10u);
    EXPECT_HR(DDERR_INVALIDPARAMS, surface->SetColorKey(0, &range)) << "no kind of key";
    EXPECT_HR(DDERR_INVALIDPARAMS, surface->SetColorKey(DDCKEY_SRCBLT | DDCKEY_DESTBLT, &range))
        << "two kinds";
    EXPECT_HR(DDERR_INVALIDPARAMS, surface->GetColorKey(DDCKEY_SRCBLT, nullptr))
        << "no place for the key";

    // A destination key is kept apart from the source key.
    DDCOLORKEY dest = {0x33, 0x44};
    EXPECT_HR(DD_OK, surface->SetColorKey(DDCKEY_DESTBLT, &dest));
    EXPECT_HR(DD_OK, surface->GetColorKey(DDCKEY_DESTBLT, &got));
    EXPECT_EQ(got.dwColorSpaceLowValue, 0x33u);
    // got still holds the destination key from the call before, so reading 0x10 here shows that
    // the source key was fetched afresh and not overwritten.
    EXPECT_HR(DD_OK, surface->GetColorKey(DDCKEY_SRCBLT, &got));
    EXPECT_EQ(got.dwColorSpaceLowValue, 0x10u);
    ExpectLastRelease(surface, "surface");
    ExpectLastRelease(dd, "DirectDraw object");
}

// Source rectangles and positions away from the corners, keyed and not.
TEST_P(DirectDrawPixels, KeyedCopiesOfPartsLandWhereAsked)
{
    const int bits = GetParam();
    const uint32_t key = 0x2A;
    IDirectDraw7* dd = Open(bits);
    ASSERT_NE(dd, nullptr);
    IDirectDrawSurface7* sprite = Make(dd, OffscreenDesc(7, 5, kSystem));
    IDirectDrawSurface7* target = Make(dd, OffscreenDesc(9, 8, kSystem));
    ASSERT_TRUE(sprite && target);
    // The key falls where x * y leaves 1 on division by 3. The other values end at 1 + 6 + 32 =
    // 39, below the key 0x2A, which is 42, so no ordinary pixel is skipped by accident.
    auto spritePixel = [&](int x, int y) {
        return (x * y) % 3 == 1 ? key : uint32_t(1 + x + 8 * y);
    };
    WritePixels(sprite, spritePixel);
    DDCOLORKEY ck = {key, key};
    ASSERT_HR(DD_OK, sprite->SetColorKey(DDCKEY_SRCBLT, &ck));
    RECT in = {2, 1, 6, 4};
    // Both calls get the same part, key and position and must give the same picture; the target is
    // repainted for each so that the second cannot pass on the first one's pixels.
    for (bool fast : {true, false}) {
        SCOPED_TRACE(fast ? "BltFast" : "Blt");
        WritePixels(target, [](int, int) { return 0x77u; });
        RECT to = {5, 4, 9, 7};
        ASSERT_HR(DD_OK,
                  fast ? target->BltFast(5, 4, sprite, &in, DDBLTFAST_SRCCOLORKEY | DDBLTFAST_WAIT)
                       : target->Blt(&to, sprite, &in, DDBLT_KEYSRC | DDBLT_WAIT, nullptr));
        std::vector<uint32_t> after = ReadPixels(target);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 9; ++x) {
                bool inside = x >= 5 && y >= 4 && y < 7;
                // Outside the rectangle s is set to the key, so one comparison covers both reasons
                // for an untouched pixel. Inside, target (6, 5) takes sprite (3, 2), value 20,
                // while target (7, 4) takes sprite (4, 1), which is the key and stays 0x77.
                uint32_t s = inside ? spritePixel(x - 5 + 2, y - 4 + 1) : key;
                EXPECT_EQ(after[y * 9 + x], s == key ? 0x77u : s)
                    << "pixel (" << x << ", " << y << ")";
            }
    }
    ExpectLastRelease(sprite, "sprite");
    ExpectLastRelease(target, "target");
    ExpectLastRelease(dd, "DirectDraw object");
}

// Copies within one surface whose rectangles overlap: a plain same-size copy moves the pixels as
// if the source were read first; keyed and stretched ones run in place, left to right, so a
// copy to the right repeats what it has just written.
TEST_P(DirectDrawPixels, CopiesWithinOneSurface)
{
    const int bits = GetParam();
    IDirectDraw7* dd = Open(bits);
    ASSERT_NE(dd, nullptr);
    IDirectDrawSurface7* row = Make(dd, OffscreenDesc(6, 1, kSystem));
    ASSERT_NE(row, nullptr);
    // 0x13 does not occur in the row, whose values are 1 to 6. Keyed copies therefore skip
    // nothing, and any difference from a plain copy comes from the order of reading and writing.
    DDCOLORKEY unused = {0x13, 0x13};
    ASSERT_HR(DD_OK, row->SetColorKey(DDCKEY_SRCBLT, &unused));
    // Keyed to the right, the first 1 is written to column 1, read from there for column 2 and so
    // on, giving six ones. Stretching 2 to 4 reads columns 0, 0, 1, 1, but column 1 is already
    // overwritten with 1. Shrinking 6 to 3 reads columns 0, 2, 4, ahead of the writes, and gives
    // 1, 3, 5.
    const struct {
        const char* name;
        RECT from, to;
        DWORD flags;
        std::vector<uint32_t> expected;
    } cases[] = {
        {"plain, right by 1", {0, 0, 5, 1}, {1, 0, 6, 1}, 0, {1, 1, 2, 3, 4, 5}},
        {"keyed, right by 1", {0, 0, 5, 1}, {1, 0, 6, 1}, DDBLT_KEYSRC, {1, 1, 1, 1, 1, 1}},
        {"keyed, left by 1", {1, 0, 6, 1}, {0, 0, 5, 1}, DDBLT_KEYSRC, {2, 3, 4, 5, 6, 6}},
        {"stretched from the corner", {0, 0, 2, 1}, {0, 0, 4, 1}, 0, {1, 1, 1, 1, 5, 6}},
        {"shrunk onto the corner", {0, 0, 6, 1}, {0, 0, 3, 1}, 0, {1, 3, 5, 4, 5, 6}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each copy overwrites the row it reads from, so the values 1 to 6 are written again
        // before every copy.
        WritePixels(row, [](int x, int) { return uint32_t(1 + x); });
        RECT from = c.from, to = c.to;
        ASSERT_HR(DD_OK, row->Blt(&to, row, &from, c.flags | DDBLT_WAIT, nullptr));
        EXPECT_EQ(ReadPixels(row), c.expected);
        // BltFast cannot stretch, so only the cases with equal widths are repeated with it.
        if (c.from.right - c.from.left == c.to.right - c.to.left) {
            WritePixels(row, [](int x, int) { return uint32_t(1 + x); });
            // The table's flags are either 0 or DDBLT_KEYSRC, so a nonzero value is enough to
            // choose the keyed form of BltFast.
            DWORD fast = c.flags ? DDBLTFAST_SRCCOLORKEY : DDBLTFAST_NOCOLORKEY;
            ASSERT_HR(DD_OK, row->BltFast(DWORD(c.to.left), 0, row, &from, fast | DDBLTFAST_WAIT));
            EXPECT_EQ(ReadPixels(row), c.expected) << "BltFast";
        }
    }
    ExpectLastRelease(row, "row");
    ExpectLastRelease(dd, "DirectDraw object");
}

// DDBLTFAST_DESTCOLORKEY writes only onto the destination pixels equal to its destination key.
TEST_P(DirectDrawPixels, DestinationKeyedBltFast)
{
    const int bits = GetParam();
    const uint32_t key = 0x15;
    IDirectDraw7* dd = Open(bits);
    ASSERT_NE(dd, nullptr);
    IDirectDrawSurface7* source = Make(dd, OffscreenDesc(5, 3, kSystem));
    IDirectDrawSurface7* target = Make(dd, OffscreenDesc(5, 3, kSystem));
    ASSERT_TRUE(source && target);
    auto sourcePixel = [](int x, int y) { return uint32_t(0x40 + x + 8 * y); };
    // Odd positions hold the key and even ones 0x20 to 0x24. Source values start at 0x40, so a
    // written pixel can be told from an untouched one of either kind.
    auto targetPixel = [&](int x, int y) { return (x + y) % 2 ? key : uint32_t(0x20 + x); };
    WritePixels(source, sourcePixel);
    DDCOLORKEY ck = {key, key};
    // The key is set on the surface being written to, since it is the pixels already there that
    // are compared.
    ASSERT_HR(DD_OK, target->SetColorKey(DDCKEY_DESTBLT, &ck));
    WritePixels(target, targetPixel);
    ASSERT_HR(DD_OK,
              target->BltFast(0, 0, source, nullptr, DDBLTFAST_DESTCOLORKEY | DDBLTFAST_WAIT));
    std::vector<uint32_t> after = ReadPixels(target);
    KNOWN_DIFFERENCE_WINE(
        "IDirectDrawSurface7::BltFast method (ddraw.h)",
        "Wine takes DDBLTFAST_DESTCOLORKEY and leaves the destination as it was; "
        "DirectDraw documents a transparent blit onto the pixels of the destination key")
    {
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 5; ++x) {
                // The value the target held before the copy decides: a key pixel takes the source
                // pixel at the same position, and any other keeps its value.
                uint32_t t = targetPixel(x, y);
                EXPECT_EQ(after[y * 5 + x], t == key ? sourcePixel(x, y) : t)
                    << "pixel (" << x << ", " << y << ")";
            }
    }
    ExpectLastRelease(source, "source");
    ExpectLastRelease(target, "target");
    ExpectLastRelease(dd, "DirectDraw object");
}

}  // namespace
}  // namespace ddraw_conformance
