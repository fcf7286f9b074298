// Creation rules through the public interface: what is checked first, what a refused call
// leaves in the caller's out pointer, the caps a primary takes, and the pitch surfaces get.
#include "ddraw_conformance.h"

namespace ddraw_conformance {
namespace {

IDirectDrawSurface7* const kUntouchedSurface = reinterpret_cast<IDirectDrawSurface7*>(0x1234);
IDirectDrawPalette* const kUntouchedPalette = reinterpret_cast<IDirectDrawPalette*>(0x1234);

// Before SetCooperativeLevel nothing is made, whatever else is wrong with the call, and the out
// pointer is left as it was.
TEST_F(DirectDrawConformance, NothingIsMadeBeforeTheCooperativeLevel)
{
    IDirectDraw7* dd = Create();
    ASSERT_NE(dd, nullptr);
    DDSURFACEDESC2 offscreen = OffscreenDesc(8, 8, kSystem);
    DDSURFACEDESC2 primary = PrimaryDesc();
    DDSURFACEDESC2 noSize = OffscreenDesc(8, 8, kSystem);
    noSize.dwSize = 0;
    const struct {
        const char* name;
        DDSURFACEDESC2* desc;
        bool out;
    } cases[] = {
        {"off-screen surface", &offscreen, true},
        {"primary chain", &primary, true},
        {"dwSize 0", &noSize, true},
        {"no description", nullptr, true},
        {"no out pointer", &offscreen, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        IDirectDrawSurface7* surface = kUntouchedSurface;
        EXPECT_HR(DDERR_NOCOOPERATIVELEVELSET,
                  dd->CreateSurface(c.desc, c.out ? &surface : nullptr, nullptr));
        EXPECT_EQ(surface, kUntouchedSurface);
    }
    PALETTEENTRY entries[256] = {};
    for (DWORD flags : {DWORD(DDPCAPS_8BIT), DWORD(0)}) {
        SCOPED_TRACE("palette flags " + std::to_string(flags));
        IDirectDrawPalette* palette = kUntouchedPalette;
        EXPECT_HR(DDERR_NOCOOPERATIVELEVELSET,
                  dd->CreatePalette(flags, entries, &palette, nullptr));
        EXPECT_EQ(palette, kUntouchedPalette);
    }
    ExpectLastRelease(dd, "DirectDraw object");
}

// Once the level is set, a refused surface or a lookup that finds nothing writes null; a refused
// palette and a second device context leave the caller's pointer as it was.
TEST_F(DirectDrawConformance, OutPointersOfRefusedCalls)
{
    IDirectDraw7* dd = Open(16);
    ASSERT_NE(dd, nullptr);
    IDirectDrawSurface7* surface = Make(dd, OffscreenDesc(8, 8, kSystem));
    ASSERT_NE(surface, nullptr);

    DDSURFACEDESC2 bad = OffscreenDesc(0, 8, kSystem);
    IDirectDrawSurface7* made = kUntouchedSurface;
    EXPECT_HR(DDERR_INVALIDPARAMS, dd->CreateSurface(&bad, &made, nullptr));
    EXPECT_EQ(made, nullptr) << "CreateSurface";
    PALETTEENTRY entries[256] = {};
    IDirectDrawPalette* palette = kUntouchedPalette;
    EXPECT_HR(DDERR_INVALIDPARAMS,
              dd->CreatePalette(DDPCAPS_8BIT | DDPCAPS_4BIT, entries, &palette, nullptr));
    EXPECT_EQ(palette, kUntouchedPalette) << "CreatePalette leaves it";
    palette = kUntouchedPalette;
    EXPECT_HR(DDERR_NOPALETTEATTACHED, surface->GetPalette(&palette));
    EXPECT_EQ(palette, nullptr) << "GetPalette";
    DDSCAPS2 caps = {DDSCAPS_BACKBUFFER, 0, 0, 0};
    IDirectDrawSurface7* attached = kUntouchedSurface;
    EXPECT_HR(DDERR_NOTFOUND, surface->GetAttachedSurface(&caps, &attached));
    EXPECT_EQ(attached, nullptr) << "GetAttachedSurface";

    HDC dc = nullptr;
    ASSERT_HR(DD_OK, surface->GetDC(&dc));
    HDC second = reinterpret_cast<HDC>(0x1234);
    EXPECT_HR(DDERR_DCALREADYCREATED, surface->GetDC(&second));
    EXPECT_EQ(second, reinterpret_cast<HDC>(0x1234)) << "GetDC";
    EXPECT_HR(DD_OK, surface->ReleaseDC(dc));
    ExpectLastRelease(surface, "surface");
    ExpectLastRelease(dd, "DirectDraw object");
}

// A primary takes the memory caps and DDSCAPS_OFFSCREENPLAIN; the caps of a flipping chain's
// members without DDSCAPS_FLIP and DDSCAPS_COMPLEX together are invalid caps.
TEST_F(DirectDrawConformance, PrimaryCaps)
{
    IDirectDraw7* dd = Open(16);
    ASSERT_NE(dd, nullptr);
    const struct {
        const char* name;
        DWORD caps;
        HRESULT expected;
    } cases[] = {
        {"off-screen plain", DDSCAPS_OFFSCREENPLAIN, DD_OK},
        {"system memory", DDSCAPS_SYSTEMMEMORY, DD_OK},
        {"palette", DDSCAPS_PALETTE, DD_OK},
        {"back buffer", DDSCAPS_BACKBUFFER, DDERR_INVALIDCAPS},
        {"front buffer", DDSCAPS_FRONTBUFFER, DDERR_INVALIDCAPS},
        {"complex alone", DDSCAPS_COMPLEX, DDERR_INVALIDCAPS},
        {"flip alone", DDSCAPS_FLIP, DDERR_INVALIDCAPS},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DDSURFACEDESC2 desc = Desc();
        desc.dwFlags = DDSD_CAPS;
        desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE | c.caps;
        IDirectDrawSurface7* surface = kUntouchedSurface;
        EXPECT_HR(c.expected, dd->CreateSurface(&desc, &surface, nullptr));
        if (c.expected == DD_OK) {
            ASSERT_NE(surface, kUntouchedSurface);
            ExpectLastRelease(surface, "primary");
        } else {
            EXPECT_EQ(surface, nullptr) << "a refused primary writes null";
        }
    }
    DDSURFACEDESC2 noBackBuffers = PrimaryDesc();
    noBackBuffers.dwBackBufferCount = 0;
    IDirectDrawSurface7* surface = nullptr;
    EXPECT_HR(DDERR_INVALIDCAPS, dd->CreateSurface(&noBackBuffers, &surface, nullptr));
    ExpectLastRelease(dd, "DirectDraw object");
}

// Rows start on 8-byte boundaries; a pitch asked for without memory of the caller's is ignored.
TEST_F(DirectDrawConformance, PitchIsAlignedToEightBytes)
{
    for (int bits : {8, 16, 32}) {
        SCOPED_TRACE("bits " + std::to_string(bits));
        IDirectDraw7* dd = Open(bits);
        ASSERT_NE(dd, nullptr);
        for (DWORD width : {1u, 3u, 9u, 17u, 63u, 100u, 129u}) {
            SCOPED_TRACE("width " + std::to_string(width));
            IDirectDrawSurface7* surface = Make(dd, OffscreenDesc(width, 2, kSystem, bits));
            ASSERT_NE(surface, nullptr);
            DDSURFACEDESC2 desc = Desc();
            ASSERT_HR(DD_OK, surface->GetSurfaceDesc(&desc));
            EXPECT_EQ(desc.lPitch, LONG((width * DWORD(bits) / 8 + 7) & ~7u));
            ExpectLastRelease(surface, "surface");
        }
        DDSURFACEDESC2 asked = OffscreenDesc(8, 8, kSystem, bits);
        asked.dwFlags |= DDSD_PITCH;
        asked.lPitch = 1024;
        IDirectDrawSurface7* surface = Make(dd, asked);
        ASSERT_NE(surface, nullptr);
        DDSURFACEDESC2 desc = Desc();
        ASSERT_HR(DD_OK, surface->GetSurfaceDesc(&desc));
        EXPECT_EQ(desc.lPitch, LONG(8 * bits / 8)) << "DDSD_PITCH alone is ignored";
        ExpectLastRelease(surface, "surface");
        ExpectLastRelease(dd, "DirectDraw object");
    }
}

// IDirectDrawSurface7::Lock also fills the 108-byte DDSURFACEDESC; other sizes are refused.
TEST_F(DirectDrawConformance, LockTakesBothDescriptionSizes)
{
    IDirectDraw7* dd = Open(16);
    ASSERT_NE(dd, nullptr);
    IDirectDrawSurface7* surface = Make(dd, OffscreenDesc(8, 4, kSystem));
    ASSERT_NE(surface, nullptr);
    const DWORD shortSize = DWORD(sizeof(DDSURFACEDESC));
    for (DWORD size : {shortSize, DWORD(sizeof(DDSURFACEDESC2))}) {
        SCOPED_TRACE("dwSize " + std::to_string(size));
        DDSURFACEDESC2 desc = {};
        desc.dwSize = size;
        desc.dwTextureStage = 0xAAAAAAAA;
        ASSERT_HR(DD_OK, surface->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr));
        EXPECT_EQ(desc.dwSize, size);
        EXPECT_NE(desc.lpSurface, nullptr);
        EXPECT_EQ(desc.dwWidth, 8u);
        EXPECT_EQ(desc.ddpfPixelFormat.dwRGBBitCount, 16u);
        EXPECT_EQ(desc.ddsCaps.dwCaps & DDSCAPS_SYSTEMMEMORY, DWORD(DDSCAPS_SYSTEMMEMORY));
        EXPECT_HR(DD_OK, surface->Unlock(nullptr));
    }
    for (DWORD size : {0u, 100u, 200u}) {
        SCOPED_TRACE("dwSize " + std::to_string(size));
        DDSURFACEDESC2 desc = {};
        desc.dwSize = size;
        EXPECT_HR(DDERR_INVALIDPARAMS, surface->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr));
        desc.dwSize = size;
        EXPECT_HR(DDERR_INVALIDPARAMS, surface->GetSurfaceDesc(&desc));
    }
    DDSURFACEDESC2 desc = {};
    desc.dwSize = shortSize;
    EXPECT_HR(DDERR_INVALIDPARAMS, surface->GetSurfaceDesc(&desc))
        << "GetSurfaceDesc of version 7 takes DDSURFACEDESC2 only";
    ExpectLastRelease(surface, "surface");
    ExpectLastRelease(dd, "DirectDraw object");
}

// A pixel format whose dwSize is 0 is read as if it were set.
TEST_F(DirectDrawConformance, PixelFormatSizeZeroIsTaken)
{
    for (int bits : {8, 16, 32}) {
        SCOPED_TRACE("bits " + std::to_string(bits));
        IDirectDraw7* dd = Open(16);
        ASSERT_NE(dd, nullptr);
        DDSURFACEDESC2 desc = OffscreenDesc(8, 8, kSystem, bits);
        desc.ddpfPixelFormat.dwSize = 0;
        IDirectDrawSurface7* surface = Make(dd, desc);
        ASSERT_NE(surface, nullptr);
        DDSURFACEDESC2 got = Desc();
        ASSERT_HR(DD_OK, surface->GetSurfaceDesc(&got));
        EXPECT_EQ(got.ddpfPixelFormat.dwRGBBitCount, DWORD(bits));
        ExpectLastRelease(surface, "surface");
        ExpectLastRelease(dd, "DirectDraw object");
    }
}

}  // namespace
}  // namespace ddraw_conformance
