// Tests of surfaces that need the platform's hooks or internals (the public behaviour is in
// ../conformance/, on both builds): padded rows, armed failures, lost surfaces, refusals Wine
// cannot take without crashing, presentation of the primary's context, and the hand-written
// pixel routines against plain ones.
#include "ddraw_fixture.h"

#include "ddraw/ddraw_blit.h"

#include <random>

namespace {

// ---- locks ------------------------------------------------------------------------------

TEST_F(DirectDrawTest, LockGivesThePaddedPitch)
{
    const struct {
        int bits;
        int padding;
    } cases[] = {{8, 0}, {8, 3}, {16, 10}, {32, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE("bits " + std::to_string(c.bits) + ", padding " + std::to_string(c.padding));
        platform_testing::SetRowPadding(c.padding);
        IDirectDraw7* dd = Open(c.bits);
        IDirectDrawSurface7* surface = Make(dd, OffscreenDesc(13, 5, kSystem));
        ASSERT_NE(surface, nullptr);
        const int bytes = c.bits / 8;
        DDSURFACEDESC2 whole = Desc();
        ASSERT_HR(DD_OK, surface->Lock(nullptr, &whole, DDLOCK_WAIT, nullptr));
        EXPECT_EQ(whole.lPitch, ((13 * bytes + 7) & ~7) + c.padding) << "8-byte rows, then padding";
        EXPECT_EQ(whole.dwWidth, 13u);
        EXPECT_EQ(whole.dwHeight, 5u);
        EXPECT_EQ(whole.ddpfPixelFormat.dwRGBBitCount, DWORD(c.bits));
        EXPECT_TRUE(whole.ddsCaps.dwCaps & DDSCAPS_SYSTEMMEMORY);
        EXPECT_NE(whole.lpSurface, nullptr);
        ASSERT_HR(DD_OK, surface->Unlock(nullptr));

        RECT r = {3, 2, 7, 5};
        DDSURFACEDESC2 part = Desc();
        ASSERT_HR(DD_OK, surface->Lock(&r, &part, DDLOCK_WAIT, nullptr));
        EXPECT_EQ(part.lpSurface,
                  static_cast<uint8_t*>(whole.lpSurface) + 2 * whole.lPitch + 3 * bytes);
        ASSERT_HR(DD_OK, surface->Unlock(nullptr));
        ExpectLastRelease(surface, "surface");
        ExpectLastRelease(dd, "DirectDraw object");
    }
}

TEST_F(DirectDrawTest, ArmedAndLostLocks)
{
    IDirectDraw7* dd = Open(16);
    IDirectDrawSurface7* surface = Make(dd, OffscreenDesc(8, 8, kSystem));
    DDSURFACEDESC2 desc = Desc();
    platform_testing::FailCall("IDirectDrawSurface7::Lock", DDERR_SURFACELOST);
    EXPECT_HR(DDERR_SURFACELOST, surface->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr));
    EXPECT_HR(DDERR_NOTLOCKED, surface->Unlock(nullptr))
        << "an armed failure leaves the surface unlocked";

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
                         [](const ::testing::TestParamInfo<int>& param) {
                             return "bits" + std::to_string(param.param);
                         });

// Copies between surfaces whose rows are padded.
TEST_P(PixelTest, CopiesOverPaddedRowsArePixelExact)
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

// ---- DirectDraw's refusals ----------------------------------------------------------------

TEST_F(DirectDrawTest, LostSurfacesAndMissingSourcesRefuseBlits)
{
    IDirectDraw7* dd = Open(16);
    IDirectDrawSurface7* target = Make(dd, OffscreenDesc(8, 8, kSystem));
    IDirectDrawSurface7* source = Make(dd, OffscreenDesc(8, 8, kSystem));
    PaintPattern(target, 16, 9);
    PaintPattern(source, 16, 10);
    const std::vector<uint32_t> before = ReadPixels(target);
    DDBLTFX fx = FillFx(0x4321);

    auto tryAll = [&](const char* name, HRESULT copyResult, HRESULT fillResult) {
        SCOPED_TRACE(name);
        EXPECT_HR(copyResult, target->BltFast(0, 0, source, nullptr, DDBLTFAST_WAIT));
        EXPECT_HR(copyResult, target->BltFast(0, 0, source, nullptr, DDBLTFAST_SRCCOLORKEY));
        EXPECT_HR(copyResult, target->Blt(nullptr, source, nullptr, DDBLT_WAIT, nullptr));
        EXPECT_HR(fillResult, target->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL, &fx));
    };
    platform_testing::LoseSurface(source);
    tryAll("source lost", DDERR_SURFACELOST, DD_OK);
    source->Restore();
    WritePixels(target, [&](int x, int y) { return before[y * 8 + x]; });
    platform_testing::LoseSurface(target);
    tryAll("destination lost", DDERR_SURFACELOST, DDERR_SURFACELOST);
    HDC dc = nullptr;
    EXPECT_HR(DDERR_SURFACELOST, target->GetDC(&dc));
    target->Restore();
    EXPECT_EQ(ReadPixels(target), before) << "refused blits draw nothing";

    // Wine crashes on these; DirectDraw's code for a missing argument is DDERR_INVALIDPARAMS.
    EXPECT_HR(DDERR_INVALIDPARAMS, target->Blt(nullptr, nullptr, nullptr, DDBLT_WAIT, nullptr));
    EXPECT_HR(DDERR_INVALIDPARAMS, target->BltFast(0, 0, nullptr, nullptr, DDBLTFAST_WAIT));
    EXPECT_EQ(ReadPixels(target), before);
    ExpectLastRelease(source, "source");
    ExpectLastRelease(target, "target");
    ExpectLastRelease(dd, "DirectDraw object");
}

TEST_F(DirectDrawTest, ArmedAndLostDeviceContextsAndThePrimarys)
{
    IDirectDraw7* dd = Open(16);
    IDirectDrawSurface7* primary = Make(dd, PrimaryDesc());
    IDirectDrawSurface7* probe = Make(dd, OffscreenDesc(16, 16, kSystem));
    HDC dc = reinterpret_cast<HDC>(1);
    platform_testing::FailCall("IDirectDrawSurface7::GetDC", DDERR_GENERIC);
    EXPECT_HR(DDERR_GENERIC, probe->GetDC(&dc));
    EXPECT_EQ(dc, reinterpret_cast<HDC>(1)) << "a refused context leaves the handle";
    ASSERT_HR(DD_OK, probe->GetDC(&dc)) << "an armed failure fails once";
    ASSERT_HR(DD_OK, probe->ReleaseDC(dc));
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

// ---- the pixel routines on every width and alignment ------------------------------------------

// The routines at each level of vector instructions the processor has, plain included.
class PixelRoutines : public ::testing::TestWithParam<platform_common::cpu::Level> {
protected:
    void SetUp() override { ASSERT_EQ(platform_testing::SetCpuLevel(GetParam()), GetParam()); }
    void TearDown() override { platform_testing::Reset(); }
};

TEST_P(PixelRoutines, FillFillsExactlyTheAreaAtEveryWidthAndAlignment)
{
    using platform_ddraw::PixelArea;
    for (int bytes : {1, 2, 3, 4}) {
        // The given value has bits above the colour bits (at 4 bytes, the fourth byte), which
        // must not be stored.
        const uint32_t given = 0xAB34F85Au;
        const uint32_t value = given & platform_ddraw::ColourBits(bytes);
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
                        uint8_t expected =
                            inside ? uint8_t(value >> (8 * ((at % pitch) % bytes))) : uint8_t(0xEE);
                        ASSERT_EQ(memory[i], expected)
                            << bytes << " bytes per pixel, width " << width << ", offset " << offset
                            << ", pitch " << pitch << ": byte " << i;
                    }
                }
    }
}

// Both routines against the pixels worked out here (at the plain level CopyKeyed is the plain one).
TEST_P(PixelRoutines, KeyedCopiesSkipExactlyTheKeyedPixels)
{
    using platform_ddraw::PixelArea;
    std::mt19937 random(12345);
    // Pixel sizes with their colour bits: by default, and those of formats with alpha bits.
    const struct {
        int bytes;
        uint32_t colour;  // 0: all the size's colour bits
        uint32_t colourKey;
    } kinds[] = {{1, 0, 0xFE},        {2, 0, 0xF81F},   {2, 0x7FFF, 0x7C1F},
                 {2, 0x0FFF, 0x0F0F}, {3, 0, 0xFF00FF}, {4, 0, 0xFF00FF}};
    for (const auto& kind : kinds) {
        const int bytes = kind.bytes;
        const uint32_t colourKey = kind.colourKey;
        const uint32_t colour = kind.colour ? kind.colour : platform_ddraw::ColourBits(bytes);
        const uint32_t above = (colour + 1) & ~colour;  // the lowest bit above the colour bits
        const uint32_t others = (bytes == 4 ? 0xFFFFFFFFu : (1u << (8 * bytes)) - 1) & ~colour;
        // The key, and one with a bit above the colour bits (which matches nothing).
        for (uint32_t key : {colourKey, colourKey | above})
            for (int width = 1; width <= 40; ++width)
                for (int offset = 0; offset < 4; ++offset) {
                    const int height = 3;
                    const int pitch = width * bytes + 7;
                    std::vector<uint8_t> source(size_t(pitch) * height + 8), plain(source.size()),
                        fast(source.size());
                    // Pixels are the key (with any bits above the colour bits), a value one bit off
                    // it, or random.
                    for (int y = 0; y < height; ++y)
                        for (int x = 0; x < width; ++x) {
                            uint32_t r = uint32_t(random());
                            uint32_t v = r % 3 == 0   ? colourKey | (r & others)
                                         : r % 3 == 1 ? colourKey ^ (1u << (r >> 8) % (8 * bytes))
                                                      : r >> 4;
                            std::memcpy(&source[offset + y * pitch + x * bytes], &v, bytes);
                        }
                    for (size_t i = 0; i < plain.size(); ++i)
                        plain[i] = fast[i] = uint8_t(random());
                    std::vector<uint8_t> expected = plain;
                    for (int y = 0; y < height; ++y)
                        for (int x = 0; x < width; ++x) {
                            uint32_t v = 0;
                            std::memcpy(&v, &source[offset + y * pitch + x * bytes], bytes);
                            if ((v & colour) != key)
                                std::memcpy(&expected[(offset ^ 1) + y * pitch + x * bytes], &v,
                                            bytes);
                        }
                    PixelArea from{source.data() + offset, pitch, width, height, bytes, colour};
                    PixelArea toPlain{plain.data() + (offset ^ 1), pitch, width, height, bytes};
                    PixelArea toFast{fast.data() + (offset ^ 1), pitch, width, height, bytes};
                    platform_ddraw::CopyKeyedPlain(toPlain, from, key);
                    platform_ddraw::CopyKeyed(toFast, from, key);
                    ASSERT_EQ(plain, expected)
                        << "plain: " << bytes << " bytes per pixel, colour " << std::hex << colour
                        << ", key " << std::hex << key << std::dec << ", width " << width
                        << ", offset " << offset;
                    ASSERT_EQ(fast, expected)
                        << bytes << " bytes per pixel, colour " << std::hex << colour << ", key "
                        << key << std::dec << ", width " << width << ", offset " << offset;
                }
    }
}

INSTANTIATE_TEST_SUITE_P(Ddraw, PixelRoutines, ::testing::ValuesIn(platform_testing::CpuLevels()),
                         [](const auto& info) {
                             return std::string(platform_common::cpu::Name(info.param));
                         });

}  // namespace
TEST(StretchRoutines, FastAgreesWithPlainOnEverySizeUpTo24)
{
    using platform_ddraw::PixelArea;
    std::mt19937 random(54321);
    for (int bytes : {1, 2, 3, 4}) {
        const uint32_t key = bytes == 1 ? 0x3C : bytes == 2 ? 0x3C3C : 0x3C3C3C;
        std::vector<uint8_t> source(size_t(24 * bytes + 3) * 24);
        for (auto& b : source) b = random() % 4 == 0 ? 0x3C : uint8_t(random());
        for (int sw = 1; sw <= 24; ++sw)
            for (int dw = 1; dw <= 24; ++dw) {
                const int sh = 1 + (sw * 7 + dw) % 24, dh = 1 + (dw * 5 + sw) % 24;
                const int pitch = 24 * bytes + 3;
                PixelArea from{source.data(), pitch, sw, sh, bytes};
                for (bool keyed : {false, true}) {
                    std::vector<uint8_t> plain(size_t(pitch) * 24, 0x55), fast(plain);
                    PixelArea toPlain{plain.data(), pitch, dw, dh, bytes};
                    PixelArea toFast{fast.data(), pitch, dw, dh, bytes};
                    platform_ddraw::StretchPixelsPlain(toPlain, from, keyed, key);
                    platform_ddraw::StretchPixels(toFast, from, keyed, key);
                    ASSERT_EQ(plain, fast) << bytes << " bytes per pixel, " << sw << "x" << sh
                                           << " to " << dw << "x" << dh << (keyed ? ", keyed" : "");
                }
            }
    }
}
