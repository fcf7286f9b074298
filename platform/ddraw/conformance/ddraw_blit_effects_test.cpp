// Blit effects through the public interface, at each depth: DDBLT_KEYSRCOVERRIDE keying the value
// DDBLTFX gives whatever key the source has, and mirrored copies.
#include "ddraw_conformance.h"

namespace ddraw_conformance {
namespace {

// Both tests work the same way at 8, 16 and 32 bits: open a device, make two small system-memory
// surfaces of equal size, fill them with known pixels, blit, and compare each pixel read back with
// one worked out in the test. Pixels are masked with the depth's colour bits before comparing, so
// other bits do not count. The surfaces and the device are released at the end of each round, so
// that the next depth starts with a new device.
TEST_F(DirectDrawConformance, SourceKeyOverrideKeysTheEffectsValue)
{
    for (int bits : {8, 16, 32}) {
        SCOPED_TRACE("bits " + std::to_string(bits));
        const uint32_t colour = ColourMask(bits);
        const uint32_t overrideKey = 0x00A0B0C0 & colour;
        const uint32_t ownKey = 0x00102030 & colour;
        IDirectDraw7* dd = Open(bits);
        ASSERT_NE(dd, nullptr);
        IDirectDrawSurface7* sprite = Make(dd, OffscreenDesc(6, 3, kSystem));
        IDirectDrawSurface7* target = Make(dd, OffscreenDesc(6, 3, kSystem));
        ASSERT_TRUE(sprite && target);
        // Columns: the override's value, the source's own key, then a pattern.
        auto spritePixel = [&](int x, int y) -> uint32_t {
            if (x == 1) return overrideKey;
            if (x == 3) return ownKey;
            // The lowest bit keeps the pattern clear of both keys: 0xA0B0C0 and 0x102030 are even,
            // so a pixel with that bit set cannot match either and must be copied.
            return (Pattern(x, y, 9) & colour) | 1;
        };
        WritePixels(sprite, spritePixel);
        // The round without a key has to come first, because the key set in the second stays on
        // the surface.
        for (bool withOwnKey : {false, true}) {
            SCOPED_TRACE(withOwnKey ? "the source has a key of its own" : "the source has no key");
            if (withOwnKey) {
                // Low and high ends are the same, so the key is one value and not a range.
                DDCOLORKEY own = {ownKey, ownKey};
                ASSERT_HR(DD_OK, sprite->SetColorKey(DDCKEY_SRCBLT, &own));
            }
            // Painted again in each round; otherwise the second would start from the first one's
            // result, and a blit that did nothing could pass. The seed differs from the sprite's.
            PaintPattern(target, bits, 2);
            std::vector<uint32_t> before = ReadPixels(target);
            DDBLTFX fx = {};
            fx.dwSize = sizeof fx;
            fx.ddckSrcColorkey = DDCOLORKEY{overrideKey, overrideKey};
            ASSERT_HR(DD_OK, target->Blt(nullptr, sprite, nullptr,
                                         DDBLT_KEYSRCOVERRIDE | DDBLT_WAIT, &fx));
            std::vector<uint32_t> after = ReadPixels(target);
            for (int y = 0; y < 3; ++y)
                for (int x = 0; x < 6; ++x) {
                    // Only column 1 keeps the target's old pixels. Column 3 must be copied even in
                    // the second round, where it matches the source's own key, because the
                    // override takes that key's place.
                    uint32_t expected = x == 1 ? before[size_t(y * 6 + x)] : spritePixel(x, y);
                    EXPECT_EQ(after[size_t(y * 6 + x)] & colour, expected & colour)
                        << x << "," << y;
                }
        }
        ExpectLastRelease(target, "target");
        ExpectLastRelease(sprite, "sprite");
        ExpectLastRelease(dd, "DirectDraw object");
    }
}

// DDBLTFX_MIRRORLEFTRIGHT and DDBLTFX_MIRRORUPDOWN take the source's columns and rows from the
// other side, alone and together.
TEST_F(DirectDrawConformance, MirroredBlits)
{
    for (int bits : {8, 16, 32}) {
        SCOPED_TRACE("bits " + std::to_string(bits));
        const uint32_t colour = ColourMask(bits);
        IDirectDraw7* dd = Open(bits);
        ASSERT_NE(dd, nullptr);
        IDirectDrawSurface7* source = Make(dd, OffscreenDesc(5, 3, kSystem));
        IDirectDrawSurface7* target = Make(dd, OffscreenDesc(5, 3, kSystem));
        ASSERT_TRUE(source && target);
        PaintPattern(source, bits, 11);
        // The expected pixels are read back from the source, so the comparison uses what the
        // surface really holds at this depth.
        std::vector<uint32_t> pattern = ReadPixels(source);
        const struct {
            const char* name;
            DWORD ddfx;
        } cases[] = {
            {"left-right", DDBLTFX_MIRRORLEFTRIGHT},
            {"up-down", DDBLTFX_MIRRORUPDOWN},
            {"both", DDBLTFX_MIRRORLEFTRIGHT | DDBLTFX_MIRRORUPDOWN},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            DDBLTFX fx = {};
            fx.dwSize = sizeof fx;
            fx.dwDDFX = c.ddfx;
            // DDBLT_DDFX is what makes the blit look at dwDDFX. Null rectangles take both surfaces
            // whole, and as the sizes match nothing is stretched.
            ASSERT_HR(DD_OK, target->Blt(nullptr, source, nullptr, DDBLT_DDFX | DDBLT_WAIT, &fx));
            std::vector<uint32_t> after = ReadPixels(target);
            for (int y = 0; y < 3; ++y)
                for (int x = 0; x < 5; ++x) {
                    // In a row of 5 the last column is 4, so x 0 reads column 4 and x 2 reads
                    // itself; rows mirror about row 1 of 3. With both flags the target's first
                    // pixel comes from index 2 * 5 + 4 = 14, the last one.
                    int sx = (c.ddfx & DDBLTFX_MIRRORLEFTRIGHT) ? 4 - x : x;
                    int sy = (c.ddfx & DDBLTFX_MIRRORUPDOWN) ? 2 - y : y;
                    EXPECT_EQ(after[size_t(y * 5 + x)] & colour, pattern[size_t(sy * 5 + sx)])
                        << x << "," << y;
                }
        }
        ExpectLastRelease(target, "target");
        ExpectLastRelease(source, "source");
        ExpectLastRelease(dd, "DirectDraw object");
    }
}

}  // namespace
}  // namespace ddraw_conformance
