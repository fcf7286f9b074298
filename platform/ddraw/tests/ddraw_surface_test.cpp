// Tests of surface pixels: locks, fills and copies at every depth, colour keys, stretching,
// DirectDraw's refusals, device contexts, and the hand-written pixel routines against plain ones.
#include "ddraw_fixture.h"

#include "ddraw/ddraw_blit.h"

#include <random>

namespace {

// ---- locks ------------------------------------------------------------------------------

TEST_F(DirectDrawTest, LockGivesPitchAndRectangleAddress)
{
    const struct {
        int bits;
        int padding;
    } cases[] = {{8, 0}, {8, 3}, {16, 0}, {16, 10}, {32, 0}, {32, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE("bits " + std::to_string(c.bits) + ", padding " + std::to_string(c.padding));
        platform_testing::SetRowPadding(c.padding);
        IDirectDraw7* dd = Open(c.bits);
        IDirectDrawSurface7* surface = Make(dd, OffscreenDesc(13, 5, kSystem));
        ASSERT_NE(surface, nullptr);
        const int bytes = c.bits / 8;
        DDSURFACEDESC2 whole = Desc();
        ASSERT_HR(DD_OK, surface->Lock(nullptr, &whole, DDLOCK_WAIT, nullptr));
        EXPECT_EQ(whole.lPitch, 13 * bytes + c.padding);
        EXPECT_EQ(whole.dwWidth, 13u);
        EXPECT_EQ(whole.dwHeight, 5u);
        EXPECT_EQ(whole.ddpfPixelFormat.dwRGBBitCount, DWORD(c.bits));
        EXPECT_TRUE(whole.ddsCaps.dwCaps & DDSCAPS_SYSTEMMEMORY);
        EXPECT_NE(whole.lpSurface, nullptr);
        ASSERT_HR(DD_OK, surface->Unlock(nullptr));

        RECT r = {3, 2, 7, 5};
        DDSURFACEDESC2 part = Desc();
        ASSERT_HR(DD_OK, surface->Lock(&r, &part, DDLOCK_WAIT, nullptr));
        EXPECT_EQ(part.lpSurface, static_cast<uint8_t*>(whole.lpSurface) + 2 * whole.lPitch + 3 * bytes);
        ASSERT_HR(DD_OK, surface->Unlock(nullptr));
        ExpectLastRelease(surface, "surface");
        ExpectLastRelease(dd, "DirectDraw object");
    }
}

TEST_F(DirectDrawTest, LockRefusals)
{
    IDirectDraw7* dd = Open(16);
    IDirectDrawSurface7* surface = Make(dd, OffscreenDesc(8, 8, kSystem));
    DDSURFACEDESC2 desc = Desc();
    desc.dwSize = sizeof desc - 1;
    EXPECT_HR(DDERR_INVALIDPARAMS, surface->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr)) << "dwSize checked";
    RECT outside = {4, 4, 9, 6};
    desc = Desc();
    EXPECT_HR(DDERR_INVALIDPARAMS, surface->Lock(&outside, &desc, DDLOCK_WAIT, nullptr));
    EXPECT_HR(DDERR_NOTLOCKED, surface->Unlock(nullptr));

    ASSERT_HR(DD_OK, surface->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr));
    DDSURFACEDESC2 again = Desc();
    EXPECT_HR(DDERR_SURFACEBUSY, surface->Lock(nullptr, &again, DDLOCK_WAIT, nullptr));
    EXPECT_HR(DD_OK, surface->Unlock(nullptr));
    EXPECT_HR(DDERR_NOTLOCKED, surface->Unlock(nullptr));

    platform_testing::FailCall("IDirectDrawSurface7::Lock", DDERR_SURFACELOST);
    EXPECT_HR(DDERR_SURFACELOST, surface->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr));
    EXPECT_HR(DDERR_NOTLOCKED, surface->Unlock(nullptr)) << "an armed failure leaves the surface unlocked";

    platform_testing::LoseSurface(surface);
    EXPECT_HR(DDERR_SURFACELOST, surface->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr));
    EXPECT_HR(DD_OK, surface->Restore());
    EXPECT_HR(DD_OK, surface->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr));
    surface->Unlock(nullptr);
    ExpectLastRelease(surface, "surface");
    ExpectLastRelease(dd, "DirectDraw object");
}

// ---- fills and copies ---------------------------------------------------------------------

class PixelTest : public DirectDrawTest, public ::testing::WithParamInterface<int> {};

INSTANTIATE_TEST_SUITE_P(Depths, PixelTest, ::testing::Values(8, 16, 32),
                         [](const ::testing::TestParamInfo<int>& param) { return "bits" + std::to_string(param.param); });

TEST_P(PixelTest, FillWritesThePixelValueInsideTheRectangleOnly)
{
    const int bits = GetParam();
    IDirectDraw7* dd = Open(bits);
    IDirectDrawSurface7* surface = Make(dd, OffscreenDesc(9, 6, kSystem));
    PaintPattern(surface, bits, 1);
    std::vector<uint32_t> before = ReadPixels(surface);

    RECT r = {2, 1, 7, 4};
    DDBLTFX fx = FillFx(0x12345678);
    ASSERT_HR(DD_OK, surface->Blt(&r, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx));
    std::vector<uint32_t> after = ReadPixels(surface);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 9; ++x) {
            bool inside = x >= 2 && x < 7 && y >= 1 && y < 4;
            uint32_t expected = inside ? 0x12345678u & Mask(bits) : before[y * 9 + x];
            EXPECT_EQ(after[y * 9 + x], expected) << "pixel (" << x << ", " << y << ")";
        }

    fx = FillFx(0xA5);
    ASSERT_HR(DD_OK, surface->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx));
    for (uint32_t v : ReadPixels(surface)) ASSERT_EQ(v, 0xA5u) << "a null rectangle fills the whole surface";

    fx.dwSize = 99;
    fx.dwFillColor = 0x11;
    EXPECT_HR(DDERR_INVALIDPARAMS, surface->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL, &fx));
    EXPECT_HR(DDERR_INVALIDPARAMS, surface->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL, nullptr));
    for (uint32_t v : ReadPixels(surface)) ASSERT_EQ(v, 0xA5u) << "a refused fill draws nothing";
    ExpectLastRelease(surface, "surface");
    ExpectLastRelease(dd, "DirectDraw object");
}

TEST_P(PixelTest, CopiesArePixelExact)
{
    const int bits = GetParam();
    platform_testing::SetRowPadding(5);
    IDirectDraw7* dd = Open(bits);
    IDirectDrawSurface7* source = Make(dd, OffscreenDesc(7, 5, kSystem));
    IDirectDrawSurface7* target = Make(dd, OffscreenDesc(11, 9, kSystem));
    PaintPattern(source, bits, 2);
    PaintPattern(target, bits, 3);
    std::vector<uint32_t> from = ReadPixels(source);
    std::vector<uint32_t> before = ReadPixels(target);

    RECT in = {1, 1, 5, 4};
    ASSERT_HR(DD_OK, target->BltFast(6, 5, source, &in, DDBLTFAST_WAIT));
    RECT to = {0, 0, 4, 3};
    ASSERT_HR(DD_OK, target->Blt(&to, source, &in, DDBLT_WAIT, nullptr));
    std::vector<uint32_t> after = ReadPixels(target);
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 11; ++x) {
            uint32_t expected = before[y * 11 + x];
            if (x >= 6 && x < 10 && y >= 5 && y < 8) expected = from[(y - 5 + 1) * 7 + (x - 6 + 1)];
            if (x < 4 && y < 3) expected = from[(y + 1) * 7 + (x + 1)];
            EXPECT_EQ(after[y * 11 + x], expected) << "pixel (" << x << ", " << y << ")";
        }
    ExpectLastRelease(source, "source");
    ExpectLastRelease(target, "target");
    ExpectLastRelease(dd, "DirectDraw object");
}

TEST_P(PixelTest, ColourKeyedCopiesSkipTheKey)
{
    const int bits = GetParam();
    const uint32_t key = 0xF81F & Mask(bits);
    IDirectDraw7* dd = Open(bits);
    IDirectDrawSurface7* sprite = Make(dd, OffscreenDesc(6, 4, kSystem));
    IDirectDrawSurface7* target = Make(dd, OffscreenDesc(6, 4, kSystem));
    // Every other pixel is the key; the others include key + 1, which a range would cover.
    auto spritePixel = [&](int x, int y) { return (x + y) % 2 ? key : (x == 0 ? key + 1 : Pattern(x, y, 4) & Mask(bits)); };
    WritePixels(sprite, spritePixel);

    DDCOLORKEY none = {};
    EXPECT_HR(DDERR_NOCOLORKEY, sprite->GetColorKey(DDCKEY_SRCBLT, &none));
    DDCOLORKEY range = {key, key + 5};
    ASSERT_HR(DD_OK, sprite->SetColorKey(DDCKEY_SRCBLT, &range));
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
        PaintPattern(target, bits, 5);
        std::vector<uint32_t> before = ReadPixels(target);
        ASSERT_HR(DD_OK, c.fast ? target->BltFast(0, 0, sprite, nullptr, c.flags)
                                : target->Blt(nullptr, sprite, nullptr, c.flags, nullptr));
        std::vector<uint32_t> after = ReadPixels(target);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 6; ++x) {
                uint32_t s = spritePixel(x, y);
                uint32_t expected = c.keyed && s == key ? before[y * 6 + x] : s;
                EXPECT_EQ(after[y * 6 + x], expected) << "pixel (" << x << ", " << y << ")";
            }
    }

    ASSERT_HR(DD_OK, sprite->SetColorKey(DDCKEY_SRCBLT, nullptr));
    EXPECT_HR(DDERR_NOCOLORKEY, sprite->GetColorKey(DDCKEY_SRCBLT, &got)) << "a null key removes it";
    PaintPattern(target, bits, 6);
    ASSERT_HR(DD_OK, target->BltFast(0, 0, sprite, nullptr, DDBLTFAST_SRCCOLORKEY));
    EXPECT_EQ(ReadPixels(target), ReadPixels(sprite)) << "with no key every pixel is copied";
    ExpectLastRelease(sprite, "sprite");
    ExpectLastRelease(target, "target");
    ExpectLastRelease(dd, "DirectDraw object");
}

TEST_P(PixelTest, StretchTakesTheNearestPixel)
{
    const int bits = GetParam();
    // Source pixel (x, y) holds 1 + x + 16 y; the lists give the source column of each
    // destination column and the source row of each destination row.
    const struct {
        int sw, sh, dw, dh;
        std::vector<int> columns, rows;
    } cases[] = {
        {3, 1, 6, 1, {0, 0, 1, 1, 2, 2}, {0}},
        {3, 1, 5, 1, {0, 0, 1, 2, 2}, {0}},
        {6, 1, 2, 1, {1, 4}, {0}},
        {5, 1, 2, 1, {1, 3}, {0}},
        {1, 3, 1, 5, {0}, {0, 0, 1, 2, 2}},
        {2, 2, 4, 6, {0, 0, 1, 1}, {0, 0, 0, 1, 1, 1}},
        {9, 6, 3, 2, {1, 4, 7}, {1, 4}},
    };
    IDirectDraw7* dd = Open(bits);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.sw) + "x" + std::to_string(c.sh) + " to " + std::to_string(c.dw) + "x" +
                     std::to_string(c.dh));
        IDirectDrawSurface7* source = Make(dd, OffscreenDesc(DWORD(c.sw + 2), DWORD(c.sh + 1), kSystem));
        IDirectDrawSurface7* target = Make(dd, OffscreenDesc(DWORD(c.dw + 1), DWORD(c.dh + 2), kSystem));
        WritePixels(source, [](int x, int y) { return uint32_t(1 + (x - 1) + 16 * y); });
        WritePixels(target, [](int, int) { return 0u; });
        RECT in = {1, 0, 1 + c.sw, c.sh};
        RECT to = {1, 2, 1 + c.dw, 2 + c.dh};
        ASSERT_HR(DD_OK, target->Blt(&to, source, &in, DDBLT_WAIT, nullptr));
        std::vector<uint32_t> after = ReadPixels(target);
        const int tw = c.dw + 1;
        for (int y = 0; y < c.dh + 2; ++y)
            for (int x = 0; x < tw; ++x) {
                bool inside = x >= 1 && y >= 2;
                uint32_t expected = inside ? uint32_t(1 + c.columns[x - 1] + 16 * c.rows[y - 2]) : 0u;
                EXPECT_EQ(after[y * tw + x], expected) << "pixel (" << x << ", " << y << ")";
            }
        ExpectLastRelease(source, "source");
        ExpectLastRelease(target, "target");
    }
    ExpectLastRelease(dd, "DirectDraw object");
}

// ---- DirectDraw's refusals ----------------------------------------------------------------

TEST_F(DirectDrawTest, BlitRectangleRefusalsDrawNothing)
{
    enum Op { Fill, Copy, Fast };
    const struct {
        const char* name;
        Op op;
        RECT dest;
        RECT source = {};
        DWORD x = 0, y = 0;
    } cases[] = {
        {"empty fill", Fill, {2, 2, 2, 5}},
        {"inverted fill", Fill, {5, 2, 2, 4}},
        {"fill one past the right edge", Fill, {0, 0, 17, 1}},
        {"fill one past the bottom", Fill, {3, 3, 4, 13}},
        {"fill left of the surface", Fill, {-1, 0, 3, 3}},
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
    IDirectDrawSurface7* target = Make(dd, OffscreenDesc(16, 12, kSystem));
    IDirectDrawSurface7* source = Make(dd, OffscreenDesc(8, 4, kSystem));
    PaintPattern(target, 16, 7);
    PaintPattern(source, 16, 8);
    const std::vector<uint32_t> before = ReadPixels(target);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RECT dest = c.dest, src = c.source;
        DDBLTFX fx = FillFx(0x1234);
        HRESULT hr = c.op == Fill   ? target->Blt(&dest, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx)
                     : c.op == Copy ? target->Blt(&dest, source, &src, DDBLT_WAIT, nullptr)
                                    : target->BltFast(c.x, c.y, source, &src, DDBLTFAST_WAIT);
        EXPECT_HR(DDERR_INVALIDRECT, hr);
        EXPECT_EQ(ReadPixels(target), before) << "a refused blit draws nothing";
    }
    ExpectLastRelease(source, "source");
    ExpectLastRelease(target, "target");
    ExpectLastRelease(dd, "DirectDraw object");
}

TEST_F(DirectDrawTest, BlitStateRefusals)
{
    IDirectDraw7* dd = Open(16);
    IDirectDrawSurface7* target = Make(dd, OffscreenDesc(8, 8, kSystem));
    IDirectDrawSurface7* source = Make(dd, OffscreenDesc(8, 8, kSystem));
    IDirectDrawSurface7* wide = Make(dd, OffscreenDesc(8, 8, kSystem, 32));
    PaintPattern(target, 16, 9);
    PaintPattern(source, 16, 10);
    const std::vector<uint32_t> before = ReadPixels(target);
    DDBLTFX fx = FillFx(0x4321);
    DDSURFACEDESC2 desc = Desc();

    auto tryAll = [&](const char* name, HRESULT copyResult, HRESULT fillResult) {
        SCOPED_TRACE(name);
        EXPECT_HR(copyResult, target->BltFast(0, 0, source, nullptr, DDBLTFAST_WAIT));
        EXPECT_HR(copyResult, target->BltFast(0, 0, source, nullptr, DDBLTFAST_SRCCOLORKEY));
        EXPECT_HR(copyResult, target->Blt(nullptr, source, nullptr, DDBLT_WAIT, nullptr));
        EXPECT_HR(fillResult, target->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL, &fx));
    };
    ASSERT_HR(DD_OK, target->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr));
    tryAll("destination locked", DDERR_SURFACEBUSY, DDERR_SURFACEBUSY);
    target->Unlock(nullptr);
    ASSERT_HR(DD_OK, source->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr));
    tryAll("source locked", DDERR_SURFACEBUSY, DD_OK);
    source->Unlock(nullptr);
    WritePixels(target, [&](int x, int y) { return before[y * 8 + x]; });

    HDC dc = nullptr;
    ASSERT_HR(DD_OK, target->GetDC(&dc));
    tryAll("device context out", DDERR_SURFACEBUSY, DDERR_SURFACEBUSY);
    EXPECT_HR(DDERR_SURFACEBUSY, target->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr));
    EXPECT_HR(DD_OK, target->ReleaseDC(dc));

    platform_testing::LoseSurface(source);
    tryAll("source lost", DDERR_SURFACELOST, DD_OK);
    source->Restore();
    WritePixels(target, [&](int x, int y) { return before[y * 8 + x]; });
    platform_testing::LoseSurface(target);
    tryAll("destination lost", DDERR_SURFACELOST, DDERR_SURFACELOST);
    target->Restore();
    EXPECT_EQ(ReadPixels(target), before) << "refused blits draw nothing";

    EXPECT_HR(DDERR_INVALIDPIXELFORMAT, target->BltFast(0, 0, wide, nullptr, DDBLTFAST_WAIT));
    EXPECT_HR(DDERR_INVALIDPIXELFORMAT, target->Blt(nullptr, wide, nullptr, DDBLT_WAIT, nullptr));
    EXPECT_HR(DDERR_INVALIDPIXELFORMAT, wide->BltFast(0, 0, target, nullptr, DDBLTFAST_WAIT));
    EXPECT_EQ(ReadPixels(target), before) << "a copy between formats draws nothing";
    ExpectLastRelease(wide, "32-bit surface");
    ExpectLastRelease(source, "source");
    ExpectLastRelease(target, "target");
    ExpectLastRelease(dd, "DirectDraw object");
}

TEST_F(DirectDrawTest, DeviceContextsDrawOnTheSurface)
{
    IDirectDraw7* dd = Open(16);
    IDirectDrawSurface7* primary = Make(dd, PrimaryDesc());
    IDirectDrawSurface7* probe = Make(dd, OffscreenDesc(16, 16, kSystem));
    HDC dc = nullptr;
    ASSERT_HR(DD_OK, probe->GetDC(&dc));
    ASSERT_NE(dc, nullptr);
    HDC second = nullptr;
    EXPECT_HR(DDERR_SURFACEBUSY, probe->GetDC(&second)) << "one context at a time";
    SetBkColor(dc, RGB(255, 0, 255));
    TextOutA(dc, 0, 0, " ", 1);
    EXPECT_HR(DDERR_INVALIDPARAMS, probe->ReleaseDC(reinterpret_cast<HDC>(uintptr_t(dc) + 1)));
    ASSERT_HR(DD_OK, probe->ReleaseDC(dc));
    EXPECT_HR(DDERR_INVALIDPARAMS, probe->ReleaseDC(dc)) << "released twice";
    EXPECT_EQ(ReadPixels(probe)[0], 0xF81Fu) << "GDI painted the surface's own pixels";

    platform_testing::FailCall("IDirectDrawSurface7::GetDC", DDERR_GENERIC);
    EXPECT_HR(DDERR_GENERIC, probe->GetDC(&dc));
    EXPECT_EQ(dc, nullptr);
    platform_testing::LoseSurface(probe);
    EXPECT_HR(DDERR_SURFACELOST, probe->GetDC(&dc));

    int count = platform_testing::PresentCount();
    ASSERT_HR(DD_OK, primary->GetDC(&dc));
    EXPECT_EQ(platform_testing::PresentCount(), count);
    ASSERT_HR(DD_OK, primary->ReleaseDC(dc));
    EXPECT_EQ(platform_testing::PresentCount(), count + 1) << "ReleaseDC on the primary presents";
    ExpectLastRelease(probe, "probe");
    ExpectLastRelease(primary, "primary");
    ExpectLastRelease(dd, "DirectDraw object");
}

// GDI converts colours through a surface's palette; an off-screen surface without one of its own
// uses the primary's, as MakeColor at 8 bits relies on.
TEST_F(DirectDrawTest, EightBitSurfacesWithoutAPaletteUseThePrimarys)
{
    IDirectDraw7* dd = Open(8);
    IDirectDrawSurface7* primary = Make(dd, PrimaryDesc());
    IDirectDrawSurface7* probe = Make(dd, OffscreenDesc(16, 16, kSystem));
    PALETTEENTRY entries[256] = {};
    for (int i = 0; i < 256; ++i) entries[i] = PALETTEENTRY{BYTE(i), 0, BYTE(255 - i), 0};
    entries[77] = PALETTEENTRY{10, 200, 30, 0};
    IDirectDrawPalette* palette = nullptr;
    ASSERT_HR(DD_OK, dd->CreatePalette(DDPCAPS_8BIT | DDPCAPS_ALLOW256, entries, &palette, nullptr));
    ASSERT_HR(DD_OK, primary->SetPalette(palette));

    HDC dc = nullptr;
    ASSERT_HR(DD_OK, probe->GetDC(&dc));
    SetBkColor(dc, RGB(10, 200, 30));
    TextOutA(dc, 0, 0, " ", 1);
    probe->ReleaseDC(dc);
    EXPECT_EQ(ReadPixels(probe)[0], 77u) << "the nearest entry of the primary's palette";
    ExpectLastRelease(probe, "probe");
    ExpectLastRelease(primary, "primary");
    ExpectLastRelease(palette, "palette");
    ExpectLastRelease(dd, "DirectDraw object");
}

// ---- the pixel routines on every width and alignment ------------------------------------------

TEST(FillRoutine, FillsExactlyTheAreaAtEveryWidthAndAlignment)
{
    using platform_ddraw::PixelArea;
    for (int bytes : {1, 2, 4}) {
        // The given value has bits above the pixel's width, which must not be stored.
        const uint32_t given = 0xAB34F85Au;
        const uint32_t value = given & Mask(8 * bytes);
        for (int width = 1; width <= 40; ++width)
            for (int offset = 0; offset < 4; ++offset)
                for (int extra : {0, 1, 2, 4}) {
                    const int height = 3;
                    const int pitch = width * bytes + extra;
                    std::vector<uint8_t> memory(size_t(pitch) * (height + 1) + 8, 0xEE);
                    PixelArea area{memory.data() + 4 + offset, pitch, width, height, bytes};
                    platform_ddraw::FillPixels(area, given);
                    for (size_t i = 0; i < memory.size(); ++i) {
                        ptrdiff_t at = ptrdiff_t(i) - 4 - offset;
                        bool inside = at >= 0 && at / pitch < height && at % pitch < width * bytes;
                        uint8_t expected = inside ? uint8_t(value >> (8 * ((at % pitch) % bytes))) : uint8_t(0xEE);
                        ASSERT_EQ(memory[i], expected)
                            << bytes << " bytes per pixel, width " << width << ", offset " << offset << ", pitch "
                            << pitch << ": byte " << i;
                    }
                }
    }
}

TEST(KeyedCopyRoutines, FastAgreesWithPlainOnRandomData)
{
    using platform_ddraw::PixelArea;
    std::mt19937 random(12345);
    for (int bytes : {1, 2, 4}) {
        const uint32_t key = bytes == 1 ? 0xFE : bytes == 2 ? 0xF81F : 0xFF00FF;
        for (int width = 1; width <= 40; ++width)
            for (int offset = 0; offset < 4; ++offset) {
                const int height = 3;
                const int pitch = width * bytes + 7;
                std::vector<uint8_t> source(size_t(pitch) * height + 8), plain(source.size()), fast(source.size());
                // Pixels are the key, a value one bit off it, or random.
                for (int y = 0; y < height; ++y)
                    for (int x = 0; x < width; ++x) {
                        uint32_t r = uint32_t(random());
                        uint32_t v = r % 3 == 0 ? key : r % 3 == 1 ? key ^ (1u << (r >> 8) % (8 * bytes)) : r >> 4;
                        std::memcpy(&source[offset + y * pitch + x * bytes], &v, bytes);
                    }
                for (size_t i = 0; i < plain.size(); ++i) plain[i] = fast[i] = uint8_t(random());
                PixelArea from{source.data() + offset, pitch, width, height, bytes};
                PixelArea toPlain{plain.data() + (offset ^ 1), pitch, width, height, bytes};
                PixelArea toFast{fast.data() + (offset ^ 1), pitch, width, height, bytes};
                platform_ddraw::CopyKeyedPlain(toPlain, from, key);
                platform_ddraw::CopyKeyed(toFast, from, key);
                ASSERT_EQ(plain, fast) << bytes << " bytes per pixel, width " << width << ", offset " << offset;
            }
    }
}

}  // namespace
