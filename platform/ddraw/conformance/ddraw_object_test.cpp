// The DirectDraw object and what it makes, through the public interface: creation, reference
// counts, cooperative levels and modes, surface creation and its refusals, surface memory, the
// primary, a mode change, and palettes.
#include "ddraw_conformance.h"

namespace ddraw_conformance {
namespace {

TEST_F(DirectDrawConformance, CreateExGivesOnlyDirectDraw7)
{
    // (Wine leaves the object pointer as it was when it refuses an interface.)
    const struct {
        const char* name;
        const GUID* iid;
        bool outer;
        HRESULT expected;
    } cases[] = {
        {"IDirectDraw7", &IID_IDirectDraw7, false, DD_OK},
        {"surface interface", &IID_IDirectDrawSurface7, false, DDERR_INVALIDPARAMS},
        {"unknown interface", &kOtherIid, false, DDERR_INVALIDPARAMS},
        {"an outer object", &IID_IDirectDraw7, true, CLASS_E_NOAGGREGATION},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        void* object = nullptr;
        IUnknown* outer = reinterpret_cast<IUnknown*>(8);
        EXPECT_HR(c.expected,
                  DirectDrawCreateEx(nullptr, &object, *c.iid, c.outer ? outer : nullptr));
        if (c.expected == DD_OK)
            ExpectLastRelease(static_cast<IDirectDraw7*>(object), "DirectDraw object");
        else
            EXPECT_EQ(object, nullptr) << "a refused creation must give no object";
    }

    GUID driver = kOtherIid;
    void* object = nullptr;
    HRESULT hr = DirectDrawCreateEx(&driver, &object, IID_IDirectDraw7, nullptr);
    KNOWN_DIFFERENCE_WINE(
        "DirectDrawCreateEx function (ddraw.h)",
        "Wine takes any driver GUID for the display driver; DirectDrawCreateEx is "
        "documented to refuse an unknown one with DDERR_INVALIDDIRECTDRAWGUID")
    {
        EXPECT_HR(DDERR_INVALIDDIRECTDRAWGUID, hr);
    }
    if (hr == DD_OK)
        ExpectLastRelease(static_cast<IDirectDraw7*>(object), "DirectDraw object");
    else
        EXPECT_EQ(object, nullptr);
}

TEST_F(DirectDrawConformance, ReferenceCountsAndQueryInterface)
{
    IDirectDraw7* dd = Create();
    ASSERT_NE(dd, nullptr);
    EXPECT_EQ(dd->AddRef(), 2u);
    EXPECT_EQ(dd->AddRef(), 3u);
    EXPECT_EQ(dd->Release(), 2u);

    void* same = nullptr;
    EXPECT_HR(DD_OK, dd->QueryInterface(IID_IDirectDraw7, &same));
    EXPECT_EQ(same, static_cast<void*>(dd));
    EXPECT_EQ(RefCount(dd), 3u) << "a successful QueryInterface adds a reference";
    void* none = reinterpret_cast<void*>(1);
    EXPECT_HR(E_NOINTERFACE, dd->QueryInterface(IID_IDirectDrawSurface7, &none));
    EXPECT_EQ(none, nullptr);

    EXPECT_EQ(dd->Release(), 2u);
    EXPECT_EQ(dd->Release(), 1u);
    ExpectLastRelease(dd, "DirectDraw object");
}

TEST_F(DirectDrawConformance, CooperativeLevelRules)
{
    const struct {
        const char* name;
        bool window;
        DWORD flags;
        HRESULT expected;
    } cases[] = {
        {"exclusive full screen", true, DDSCL_FULLSCREEN | DDSCL_EXCLUSIVE, DD_OK},
        {"exclusive without a window", false, DDSCL_FULLSCREEN | DDSCL_EXCLUSIVE,
         DDERR_INVALIDPARAMS},
        {"exclusive without full screen", true, DDSCL_EXCLUSIVE, DDERR_INVALIDPARAMS},
        {"full screen without exclusive", true, DDSCL_FULLSCREEN, DDERR_INVALIDPARAMS},
        {"normal with a window", true, DDSCL_NORMAL, DD_OK},
        {"normal without a window", false, DDSCL_NORMAL, DD_OK},
        {"no level", true, 0, DDERR_INVALIDPARAMS},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        IDirectDraw7* dd = Create();
        ASSERT_NE(dd, nullptr);
        EXPECT_HR(c.expected, dd->SetCooperativeLevel(c.window ? window_ : nullptr, c.flags));
        ExpectLastRelease(dd, "DirectDraw object");
    }

    IDirectDraw7* dd = Create();
    ASSERT_NE(dd, nullptr);
    HRESULT hr =
        dd->SetCooperativeLevel(window_, DDSCL_NORMAL | DDSCL_FULLSCREEN | DDSCL_EXCLUSIVE);
    KNOWN_DIFFERENCE_WINE(
        "IDirectDraw7::SetCooperativeLevel method (ddraw.h)",
        "Wine takes DDSCL_NORMAL with DDSCL_EXCLUSIVE and DDSCL_FULLSCREEN; DirectDraw "
        "documents that DDSCL_NORMAL cannot be used with them")
    {
        EXPECT_HR(DDERR_INVALIDPARAMS, hr);
    }
    ExpectLastRelease(dd, "DirectDraw object");
}

TEST_F(DirectDrawConformance, DisplayModeDepthsAndTheirFormats)
{
    const struct {
        DWORD bpp;
        HRESULT expected;
        DWORD flags = 0, bitCount = 0, red = 0, green = 0, blue = 0;
    } cases[] = {
        {8, DD_OK, DDPF_PALETTEINDEXED8 | DDPF_RGB, 8, 0, 0, 0},
        {16, DD_OK, DDPF_RGB, 16, 0xF800, 0x07E0, 0x001F},
        {32, DD_OK, DDPF_RGB, 32, 0xFF0000, 0x00FF00, 0x0000FF},
        {0, DD_OK, DDPF_RGB, 32, 0xFF0000, 0x00FF00, 0x0000FF},  // the desktop's depth
        {24, DDERR_UNSUPPORTED},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("bpp " + std::to_string(c.bpp));
        IDirectDraw7* dd = Create();
        ASSERT_NE(dd, nullptr);
        ASSERT_HR(DD_OK, dd->SetCooperativeLevel(window_, DDSCL_FULLSCREEN | DDSCL_EXCLUSIVE));
        EXPECT_HR(c.expected, dd->SetDisplayMode(kModeWidth, kModeHeight, c.bpp, 0, 0));
        if (c.expected == DD_OK) {
            IDirectDrawSurface7* primary = Make(dd, PrimaryDesc());
            IDirectDrawSurface7* work = Make(dd, OffscreenDesc(10, 7, kSystem));
            ASSERT_TRUE(primary && work);
            for (auto* s : {primary, work}) {
                DDSURFACEDESC2 desc = Desc();
                ASSERT_HR(DD_OK, s->GetSurfaceDesc(&desc));
                const DDPIXELFORMAT& pf = desc.ddpfPixelFormat;
                EXPECT_EQ(pf.dwFlags, c.flags);
                EXPECT_EQ(pf.dwRGBBitCount, c.bitCount);
                EXPECT_EQ(pf.dwRBitMask, c.red);
                EXPECT_EQ(pf.dwGBitMask, c.green);
                EXPECT_EQ(pf.dwBBitMask, c.blue);
            }
            DDSURFACEDESC2 desc = Desc();
            primary->GetSurfaceDesc(&desc);
            EXPECT_EQ(desc.dwWidth, DWORD(kModeWidth)) << "the primary has the mode's size";
            EXPECT_EQ(desc.dwHeight, DWORD(kModeHeight));
            EXPECT_GE(desc.lPitch, LONG(kModeWidth * c.bpp / 8));
            EXPECT_EQ(desc.dwBackBufferCount, 1u);
            ExpectLastRelease(work, "work surface");
            ExpectLastRelease(primary, "primary");
        }
        ExpectLastRelease(dd, "DirectDraw object");
    }

    // A mode needs no cooperative level.
    IDirectDraw7* dd = Create();
    ASSERT_NE(dd, nullptr);
    EXPECT_HR(DD_OK, dd->SetDisplayMode(kModeWidth, kModeHeight, 16, 0, 0));
    EXPECT_HR(DD_OK, dd->RestoreDisplayMode());
    ASSERT_HR(DD_OK, dd->SetCooperativeLevel(window_, DDSCL_FULLSCREEN | DDSCL_EXCLUSIVE));
    HRESULT hr = dd->SetDisplayMode(kModeWidth, kModeHeight, 15, 0, 0);
    KNOWN_DIFFERENCE_LINUX(
        "surfaces here hold 8-bit indices, 5-6-5 and X8R8G8B8 pixels only, so the "
        "15-bit (5-5-5) mode Wine offers is refused")
    {
        EXPECT_HR(DD_OK, hr);
    }
    ExpectLastRelease(dd, "DirectDraw object");
}

TEST_F(DirectDrawConformance, SurfaceCreationRefusals)
{
    IDirectDraw7* dd = Open(16);
    ASSERT_NE(dd, nullptr);
    IDirectDrawSurface7* primary = Make(dd, PrimaryDesc());
    DDSURFACEDESC2 badSize = OffscreenDesc(8, 8, kSystem);
    badSize.dwSize = sizeof badSize + 4;
    DDSURFACEDESC2 noWidth = OffscreenDesc(8, 8, kSystem);
    noWidth.dwFlags &= ~DWORD(DDSD_WIDTH);
    DDSURFACEDESC2 keyRange = OffscreenDesc(8, 8, kSystem);
    keyRange.dwFlags |= DDSD_CKSRCBLT;
    keyRange.ddckCKSrcBlt = DDCOLORKEY{0x10, 0x20};
    const struct {
        const char* name;
        DDSURFACEDESC2 desc;
        HRESULT expected;
    } cases[] = {
        {"wrong dwSize", badSize, DDERR_INVALIDPARAMS},
        {"no width", noWidth, DDERR_INVALIDPARAMS},
        {"zero width", OffscreenDesc(0, 8, kSystem), DDERR_INVALIDPARAMS},
        {"zero height", OffscreenDesc(8, 0, kAnyMemory), DDERR_INVALIDPARAMS},
        {"video and system memory", OffscreenDesc(8, 8, kVideo | DDSCAPS_SYSTEMMEMORY),
         DDERR_INVALIDCAPS},
        {"a range of key values", keyRange, DDERR_NOCOLORKEYHW},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DDSURFACEDESC2 desc = c.desc;
        IDirectDrawSurface7* surface = nullptr;
        EXPECT_HR(c.expected, dd->CreateSurface(&desc, &surface, nullptr));
        EXPECT_EQ(surface, nullptr);
    }

    DDSURFACEDESC2 second = PrimaryDesc();
    IDirectDrawSurface7* surface = nullptr;
    HRESULT hr = dd->CreateSurface(&second, &surface, nullptr);
    KNOWN_DIFFERENCE_WINE(
        "IDirectDraw7::CreateSurface method (ddraw.h)",
        "Wine makes a second primary surface; CreateSurface is documented to refuse it "
        "with DDERR_PRIMARYSURFACEALREADYEXISTS")
    {
        EXPECT_HR(DDERR_PRIMARYSURFACEALREADYEXISTS, hr);
    }
    if (surface) surface->Release();
    DDSURFACEDESC2 desc = OffscreenDesc(8, 8, kSystem);
    EXPECT_HR(DDERR_INVALIDPARAMS, dd->CreateSurface(&desc, nullptr, nullptr))
        << "no place for the surface";
    EXPECT_HR(DDERR_INVALIDPARAMS, dd->CreateSurface(nullptr, &surface, nullptr))
        << "no description";
    ExpectLastRelease(primary, "primary");
    ExpectLastRelease(dd, "DirectDraw object");
}

// A side is no bar by itself: long thin surfaces are made (their size is small).
TEST_F(DirectDrawConformance, LongThinSurfaces)
{
    IDirectDraw7* dd = Open(16);
    ASSERT_NE(dd, nullptr);
    const DWORD sizes[][2] = {{32768, 1}, {40000, 2},  {1, 40000},
                              {65536, 1}, {200000, 1}, {1, 200000}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(std::to_string(size[0]) + " x " + std::to_string(size[1]));
        IDirectDrawSurface7* surface = Make(dd, OffscreenDesc(size[0], size[1], kSystem));
        if (!surface) continue;
        DDSURFACEDESC2 desc = Desc();
        ASSERT_HR(DD_OK, surface->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr));
        EXPECT_EQ(desc.dwWidth, size[0]);
        EXPECT_EQ(desc.dwHeight, size[1]);
        // The last pixel is there to write.
        auto* last =
            static_cast<uint8_t*>(desc.lpSurface) + (size[1] - 1) * desc.lPitch + (size[0] - 1) * 2;
        last[0] = last[1] = 0xAB;
        surface->Unlock(nullptr);
        ExpectLastRelease(surface, "surface");
    }
    ExpectLastRelease(dd, "DirectDraw object");
}

TEST_F(DirectDrawConformance, PrimaryNeedsLevelAndExclusiveMode)
{
    IDirectDraw7* dd = Create();
    ASSERT_NE(dd, nullptr);
    DDSURFACEDESC2 desc = PrimaryDesc();
    IDirectDrawSurface7* surface = nullptr;
    EXPECT_HR(DDERR_NOCOOPERATIVELEVELSET, dd->CreateSurface(&desc, &surface, nullptr));
    ASSERT_HR(DD_OK, dd->SetCooperativeLevel(window_, DDSCL_NORMAL));
    EXPECT_HR(DDERR_NOEXCLUSIVEMODE, dd->CreateSurface(&desc, &surface, nullptr))
        << "a flipping chain";
    EXPECT_EQ(surface, nullptr);

    DDSURFACEDESC2 plain = Desc();
    plain.dwFlags = DDSD_CAPS;
    plain.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
    surface = Make(dd, plain);
    ASSERT_NE(surface, nullptr) << "a plain primary needs no exclusive mode";
    DDSCAPS2 caps = {};
    EXPECT_HR(DD_OK, surface->GetCaps(&caps));
    EXPECT_TRUE(caps.dwCaps & DDSCAPS_PRIMARYSURFACE) << std::hex << caps.dwCaps;
    DDSCAPS2 back = {DDSCAPS_BACKBUFFER, 0, 0, 0};
    IDirectDrawSurface7* none = nullptr;
    EXPECT_HR(DDERR_NOTFOUND, surface->GetAttachedSurface(&back, &none));
    ExpectLastRelease(surface, "plain primary");
    ExpectLastRelease(dd, "DirectDraw object");
}

TEST_F(DirectDrawConformance, PrimaryChainAndItsCaps)
{
    IDirectDraw7* dd = Open(16);
    ASSERT_NE(dd, nullptr);
    IDirectDrawSurface7* primary = Make(dd, PrimaryDesc());
    ASSERT_NE(primary, nullptr);
    const DWORD chain = DDSCAPS_FLIP | DDSCAPS_COMPLEX;
    const DWORD memory = DDSCAPS_SYSTEMMEMORY | DDSCAPS_VIDEOMEMORY | DDSCAPS_LOCALVIDMEM;
    auto expectMemory = [&](DWORD caps) {
        KNOWN_DIFFERENCE_LINUX(
            "this platform has video memory (a finite budget), as a machine with a "
            "display adapter has; Wine on Xvfb has no 3D hardware and puts the primary "
            "chain in system memory")
        {
            EXPECT_EQ(caps & memory, DWORD(DDSCAPS_SYSTEMMEMORY)) << std::hex << caps;
        }
        if (!conformance::kWindowsBuild) {
            EXPECT_EQ(caps & memory, DWORD(DDSCAPS_VIDEOMEMORY | DDSCAPS_LOCALVIDMEM))
                << std::hex << caps;
        }
    };
    DDSCAPS2 caps = {};
    primary->GetCaps(&caps);
    EXPECT_EQ(caps.dwCaps & ~memory,
              DWORD(DDSCAPS_PRIMARYSURFACE | DDSCAPS_VISIBLE | DDSCAPS_FRONTBUFFER | chain))
        << std::hex << caps.dwCaps;
    expectMemory(caps.dwCaps);

    DDSCAPS2 wanted = {DDSCAPS_BACKBUFFER, 0, 0, 0};
    IDirectDrawSurface7* back = nullptr;
    ASSERT_HR(DD_OK, primary->GetAttachedSurface(&wanted, &back));
    ASSERT_NE(back, nullptr);
    ULONG held = RefCount(back);
    IDirectDrawSurface7* again = nullptr;
    ASSERT_HR(DD_OK, primary->GetAttachedSurface(&wanted, &again));
    EXPECT_EQ(again, back);
    EXPECT_EQ(RefCount(back), held + 1) << "GetAttachedSurface adds a reference";
    back->Release();
    back->GetCaps(&caps);
    EXPECT_EQ(caps.dwCaps & ~memory, DWORD(DDSCAPS_BACKBUFFER | chain)) << std::hex << caps.dwCaps;
    expectMemory(caps.dwCaps);
    DDSURFACEDESC2 desc = Desc();
    back->GetSurfaceDesc(&desc);
    EXPECT_EQ(desc.dwWidth, DWORD(kModeWidth));
    EXPECT_EQ(desc.dwHeight, DWORD(kModeHeight));

    DDSCAPS2 other = {DDSCAPS_OFFSCREENPLAIN, 0, 0, 0};
    IDirectDrawSurface7* none = reinterpret_cast<IDirectDrawSurface7*>(1);
    EXPECT_HR(DDERR_NOTFOUND, primary->GetAttachedSurface(&other, &none));
    EXPECT_EQ(none, nullptr);
    back->Release();
    ExpectLastRelease(primary, "primary");
    ExpectLastRelease(dd, "DirectDraw object");
}

// Off-screen surfaces asking for no memory go to video memory while there is room (as on a
// machine with a display adapter); Wine on Xvfb has no 3D hardware and so none.
TEST_F(DirectDrawConformance, OffscreenSurfaceMemory)
{
    IDirectDraw7* dd = Open(16);
    ASSERT_NE(dd, nullptr);
    const DWORD system = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
    const DWORD video = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_VIDEOMEMORY | DDSCAPS_LOCALVIDMEM;
    auto caps = [&](DWORD wanted, HRESULT* result) {
        DDSURFACEDESC2 desc = OffscreenDesc(32, 32, wanted);
        IDirectDrawSurface7* surface = nullptr;
        *result = dd->CreateSurface(&desc, &surface, nullptr);
        DDSCAPS2 got = {};
        if (surface) {
            surface->GetCaps(&got);
            ExpectLastRelease(surface, "surface");
        }
        return got.dwCaps;
    };
    HRESULT hr;
    EXPECT_EQ(caps(kSystem, &hr), system);
    EXPECT_HR(DD_OK, hr);
    DWORD any = caps(kAnyMemory, &hr);
    EXPECT_HR(DD_OK, hr);
    DWORD inVideo = caps(kVideo, &hr);
    KNOWN_DIFFERENCE_LINUX(
        "this platform has video memory (a finite budget), as a machine with a display "
        "adapter has; Wine on Xvfb has no 3D hardware and puts off-screen surfaces in "
        "system memory")
    {
        EXPECT_EQ(any, system) << std::hex << any;
        EXPECT_HR(DDERR_NODIRECTDRAWHW, hr);
    }
    if (!conformance::kWindowsBuild) {
        EXPECT_EQ(any, video) << std::hex << any;
        EXPECT_EQ(inVideo, video) << std::hex << inVideo;
    }
    ExpectLastRelease(dd, "DirectDraw object");
}

TEST_F(DirectDrawConformance, ChangingTheModeLosesThePrimary)
{
    IDirectDraw7* dd = Open(16);
    ASSERT_NE(dd, nullptr);
    IDirectDrawSurface7* primary = Make(dd, PrimaryDesc());
    IDirectDrawSurface7* system = Make(dd, OffscreenDesc(8, 8, kSystem));
    ASSERT_TRUE(primary && system);
    ASSERT_HR(DD_OK, dd->SetDisplayMode(800, 600, 16, 0, 0));
    EXPECT_HR(DDERR_SURFACELOST, primary->IsLost());
    EXPECT_HR(DD_OK, system->IsLost()) << "system memory is not lost";
    EXPECT_HR(DDERR_WRONGMODE, primary->Restore()) << "made in another mode";
    ExpectLastRelease(system, "system surface");
    ExpectLastRelease(primary, "primary");
    ExpectLastRelease(dd, "DirectDraw object");
}

TEST_F(DirectDrawConformance, PaletteEntriesAndAttachment)
{
    IDirectDraw7* dd = Open(8);
    ASSERT_NE(dd, nullptr);
    PALETTEENTRY entries[256];
    for (int i = 0; i < 256; ++i) entries[i] = PALETTEENTRY{BYTE(i), BYTE(255 - i), BYTE(i * 7), 0};
    IDirectDrawPalette* first = nullptr;
    IDirectDrawPalette* second = nullptr;
    ASSERT_HR(DD_OK, dd->CreatePalette(DDPCAPS_8BIT | DDPCAPS_ALLOW256, entries, &first, nullptr));
    ASSERT_HR(DD_OK, dd->CreatePalette(DDPCAPS_8BIT | DDPCAPS_ALLOW256, entries, &second, nullptr));

    PALETTEENTRY got[256] = {};
    ASSERT_HR(DD_OK, first->GetEntries(0, 0, 256, got));
    for (int i = 0; i < 256; ++i)
        EXPECT_TRUE(got[i].peRed == entries[i].peRed && got[i].peGreen == entries[i].peGreen &&
                    got[i].peBlue == entries[i].peBlue)
            << "entry " << i << " as given, 0 and 255 included";
    PALETTEENTRY changed[3] = {{1, 2, 3, 0}, {4, 5, 6, 0}, {7, 8, 9, 0}};
    ASSERT_HR(DD_OK, first->SetEntries(0, 254, 2, changed));
    ASSERT_HR(DD_OK, first->GetEntries(0, 253, 3, got));
    EXPECT_EQ(got[0].peRed, entries[253].peRed);
    EXPECT_EQ(got[1].peBlue, 3);
    EXPECT_EQ(got[2].peBlue, 6);
    EXPECT_HR(DDERR_INVALIDPARAMS, first->SetEntries(0, 0, 1, nullptr)) << "no entries";
    HRESULT past = first->GetEntries(0, 250, 7, got);
    KNOWN_DIFFERENCE_WINE("IDirectDrawPalette::GetEntries method (ddraw.h)",
                          "Wine answers entries past the palette's 256 with 0x8876086C, not one of "
                          "DirectDraw's codes; DDERR_INVALIDPARAMS is its code for a bad argument")
    {
        EXPECT_HR(DDERR_INVALIDPARAMS, past) << "past entry 255";
    }
    PALETTEENTRY more[8] = {};
    past = first->SetEntries(0, 250, 7, more);
    KNOWN_DIFFERENCE_WINE(
        "IDirectDrawPalette::SetEntries method (ddraw.h)",
        "Wine takes entries past the palette's 256; a palette has 256 entries and "
        "DDERR_INVALIDPARAMS is DirectDraw's code for a bad argument")
    {
        EXPECT_HR(DDERR_INVALIDPARAMS, past) << "past entry 255";
    }

    IDirectDrawSurface7* indexed = Make(dd, OffscreenDesc(4, 4, kSystem));
    IDirectDrawSurface7* rgb = Make(dd, OffscreenDesc(4, 4, kSystem, 16));
    ASSERT_TRUE(indexed && rgb);
    EXPECT_HR(DDERR_INVALIDPIXELFORMAT, rgb->SetPalette(first));
    EXPECT_EQ(RefCount(first), 1u) << "a refused SetPalette holds no reference";

    IDirectDrawPalette* attached = nullptr;
    EXPECT_HR(DDERR_NOPALETTEATTACHED, indexed->GetPalette(&attached));
    ASSERT_HR(DD_OK, indexed->SetPalette(first));
    EXPECT_EQ(RefCount(first), 2u) << "SetPalette adds a reference";
    ASSERT_HR(DD_OK, indexed->GetPalette(&attached));
    EXPECT_EQ(attached, first);
    EXPECT_EQ(RefCount(first), 3u) << "GetPalette adds a reference";
    attached->Release();
    ASSERT_HR(DD_OK, indexed->SetPalette(second));
    EXPECT_EQ(RefCount(first), 1u) << "the replaced palette is released";
    EXPECT_EQ(RefCount(second), 2u);
    ASSERT_HR(DD_OK, indexed->SetPalette(nullptr));
    EXPECT_EQ(RefCount(second), 1u) << "SetPalette(NULL) detaches";
    EXPECT_HR(DDERR_NOPALETTEATTACHED, indexed->GetPalette(&attached));
    EXPECT_EQ(attached, nullptr);

    ASSERT_HR(DD_OK, indexed->SetPalette(second));
    ExpectLastRelease(indexed, "8-bit surface");
    EXPECT_EQ(RefCount(second), 1u) << "a dying surface releases its palette";
    ExpectLastRelease(rgb, "16-bit surface");
    ExpectLastRelease(first, "first palette");
    ExpectLastRelease(second, "second palette");
    ExpectLastRelease(dd, "DirectDraw object");
}

TEST_F(DirectDrawConformance, PaletteCreationRefusals)
{
    IDirectDraw7* dd = Open(8);
    ASSERT_NE(dd, nullptr);
    PALETTEENTRY entries[256] = {};
    const struct {
        const char* name;
        DWORD flags;
        bool entries;
        HRESULT expected;
    } cases[] = {
        {"8 bits", DDPCAPS_8BIT, true, DD_OK},
        {"no size", 0, true, DDERR_INVALIDPARAMS},
        {"4 and 8 bits", DDPCAPS_8BIT | DDPCAPS_4BIT, true, DDERR_INVALIDPARAMS},
        // (Wine crashes on null entries or a null palette pointer: those refusals are tested on
        // Linux only.)
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        IDirectDrawPalette* palette = nullptr;
        EXPECT_HR(c.expected,
                  dd->CreatePalette(c.flags, c.entries ? entries : nullptr, &palette, nullptr));
        if (c.expected == DD_OK)
            ExpectLastRelease(palette, "palette");
        else
            EXPECT_EQ(palette, nullptr);
    }
    ExpectLastRelease(dd, "DirectDraw object");
}

TEST_F(DirectDrawConformance, QueryInterfaceOfSurfacesAndPalettes)
{
    IDirectDraw7* dd = Open(8);
    ASSERT_NE(dd, nullptr);
    IDirectDrawSurface7* surface = Make(dd, OffscreenDesc(4, 4, kSystem));
    PALETTEENTRY entries[256] = {};
    IDirectDrawPalette* palette = nullptr;
    ASSERT_HR(DD_OK,
              dd->CreatePalette(DDPCAPS_8BIT | DDPCAPS_ALLOW256, entries, &palette, nullptr));
    ASSERT_NE(surface, nullptr);

    void* got = nullptr;
    EXPECT_HR(DD_OK, surface->QueryInterface(IID_IDirectDrawSurface7, &got));
    EXPECT_EQ(got, static_cast<void*>(surface));
    EXPECT_EQ(RefCount(surface), 2u) << "a successful QueryInterface adds a reference";
    surface->Release();
    got = reinterpret_cast<void*>(1);
    EXPECT_HR(E_NOINTERFACE, surface->QueryInterface(IID_IDirectDraw7, &got));
    EXPECT_EQ(got, nullptr);
    got = reinterpret_cast<void*>(1);
    EXPECT_HR(E_NOINTERFACE, surface->QueryInterface(kOtherIid, &got));
    EXPECT_EQ(got, nullptr);

    EXPECT_HR(DD_OK, palette->QueryInterface(IID_IDirectDrawPalette, &got));
    EXPECT_EQ(got, static_cast<void*>(palette));
    EXPECT_EQ(RefCount(palette), 2u);
    palette->Release();
    EXPECT_HR(DD_OK, palette->QueryInterface(kIidUnknown, &got));
    EXPECT_EQ(got, static_cast<void*>(palette));
    palette->Release();
    got = reinterpret_cast<void*>(1);
    EXPECT_HR(E_NOINTERFACE, palette->QueryInterface(IID_IDirectDrawSurface7, &got));
    EXPECT_EQ(got, nullptr);

    EXPECT_HR(DD_OK, dd->QueryInterface(kIidUnknown, &got));
    EXPECT_NE(got, nullptr);
    if (got) static_cast<IUnknown*>(got)->Release();
    ExpectLastRelease(palette, "palette");
    ExpectLastRelease(surface, "surface");
    ExpectLastRelease(dd, "DirectDraw object");
}

// Without DDPCAPS_ALLOW256 the first and last entries stay the system's black and white.
TEST_F(DirectDrawConformance, PaletteKeepsTheSystemEntriesWithoutAllow256)
{
    IDirectDraw7* dd = Open(8);
    ASSERT_NE(dd, nullptr);
    PALETTEENTRY entries[256];
    for (int i = 0; i < 256; ++i) entries[i] = PALETTEENTRY{BYTE(i), BYTE(i), BYTE(i / 2), 0};
    IDirectDrawPalette* palette = nullptr;
    ASSERT_HR(DD_OK, dd->CreatePalette(DDPCAPS_8BIT, entries, &palette, nullptr));
    PALETTEENTRY got[256] = {};
    ASSERT_HR(DD_OK, palette->GetEntries(0, 0, 256, got));
    auto rgb = [](const PALETTEENTRY& e) {
        return uint32_t(e.peRed) << 16 | e.peGreen << 8 | e.peBlue;
    };
    EXPECT_EQ(rgb(got[0]), 0u);
    EXPECT_EQ(rgb(got[255]), 0xFFFFFFu);
    EXPECT_EQ(rgb(got[100]), 0x646432u);
    PALETTEENTRY red = {255, 0, 0, 0};
    ASSERT_HR(DD_OK, palette->SetEntries(0, 0, 1, &red));
    ASSERT_HR(DD_OK, palette->GetEntries(0, 0, 1, got));
    EXPECT_EQ(rgb(got[0]), 0u) << "SetEntries leaves entry 0 too";
    ExpectLastRelease(palette, "palette");
    ExpectLastRelease(dd, "DirectDraw object");
}

// SetPalette holds a reference of the primary's own; a palette released past it to 0 is detached
// from the primary, which then has none and lets go of nothing more.
TEST_F(DirectDrawConformance, APaletteReleasedToZeroLeavesThePrimary)
{
    IDirectDraw7* dd = Open(8);
    ASSERT_NE(dd, nullptr);
    IDirectDrawSurface7* primary = Make(dd, PrimaryDesc());
    ASSERT_NE(primary, nullptr);
    PALETTEENTRY entries[256] = {};
    IDirectDrawPalette* palette = nullptr;
    ASSERT_HR(DD_OK,
              dd->CreatePalette(DDPCAPS_8BIT | DDPCAPS_ALLOW256, entries, &palette, nullptr));
    ASSERT_HR(DD_OK, primary->SetPalette(palette));
    EXPECT_EQ(RefCount(palette), 2u) << "the caller's and the primary's";
    EXPECT_EQ(palette->Release(), 1u);
    EXPECT_EQ(palette->Release(), 0u) << "the primary's reference goes too";
    IDirectDrawPalette* attached = reinterpret_cast<IDirectDrawPalette*>(1);
    EXPECT_HR(DDERR_NOPALETTEATTACHED, primary->GetPalette(&attached));
    EXPECT_EQ(attached, nullptr);

    // The primary lives on with no palette: a new one attaches, and the primary and the mode it
    // was made in go as usual.
    IDirectDrawPalette* next = nullptr;
    ASSERT_HR(DD_OK, dd->CreatePalette(DDPCAPS_8BIT | DDPCAPS_ALLOW256, entries, &next, nullptr));
    ASSERT_HR(DD_OK, primary->SetPalette(next));
    ASSERT_HR(DD_OK, primary->GetPalette(&attached));
    EXPECT_EQ(attached, next);
    attached->Release();
    ExpectLastRelease(primary, "primary");
    EXPECT_EQ(RefCount(next), 1u) << "the primary let go of the palette it held";
    EXPECT_HR(DD_OK, dd->SetDisplayMode(800, 600, 8, 0, 0));
    ExpectLastRelease(next, "second palette");
    ExpectLastRelease(dd, "DirectDraw object");
}

// A mode change loses the primary; a lost surface refuses what needs its pixels.
TEST_F(DirectDrawConformance, LostSurfacesRefuseTheirPixels)
{
    IDirectDraw7* dd = Open(16);
    ASSERT_NE(dd, nullptr);
    IDirectDrawSurface7* primary = Make(dd, PrimaryDesc());
    IDirectDrawSurface7* system = Make(dd, OffscreenDesc(8, 8, kSystem));
    ASSERT_TRUE(primary && system);
    ASSERT_HR(DD_OK, dd->SetDisplayMode(800, 600, 16, 0, 0));
    ASSERT_HR(DDERR_SURFACELOST, primary->IsLost());
    DDBLTFX fx = FillFx(0x1234);
    DDSURFACEDESC2 desc = Desc();
    HDC dc = nullptr;
    RECT corner = {0, 0, 8, 8};
    HRESULT fill = primary->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx);
    HRESULT to = primary->BltFast(0, 0, system, nullptr, DDBLTFAST_WAIT);
    HRESULT from = system->BltFast(0, 0, primary, &corner, DDBLTFAST_WAIT);
    HRESULT stretched = system->Blt(nullptr, primary, nullptr, DDBLT_WAIT, nullptr);
    HRESULT locked = primary->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr);
    if (locked == DD_OK) primary->Unlock(nullptr);
    HRESULT context = primary->GetDC(&dc);
    if (context == DD_OK) primary->ReleaseDC(dc);
    KNOWN_DIFFERENCE_WINE(
        "IDirectDrawSurface7::IsLost method (ddraw.h)",
        "Wine goes on filling, copying, locking and giving device contexts on a lost "
        "surface; DirectDraw documents that a lost surface's methods give "
        "DDERR_SURFACELOST and do nothing else")
    {
        EXPECT_HR(DDERR_SURFACELOST, context);
        EXPECT_HR(DDERR_SURFACELOST, fill);
        EXPECT_HR(DDERR_SURFACELOST, to);
        EXPECT_HR(DDERR_SURFACELOST, from);
        EXPECT_HR(DDERR_SURFACELOST, stretched);
        EXPECT_HR(DDERR_SURFACELOST, locked);
    }
    DDSCAPS2 caps = {};
    EXPECT_HR(DD_OK, primary->GetCaps(&caps)) << "what needs no pixels goes on";
    EXPECT_HR(DD_OK, primary->GetSurfaceDesc(&desc));
    ExpectLastRelease(system, "system surface");
    ExpectLastRelease(primary, "primary");
    ExpectLastRelease(dd, "DirectDraw object");
}

TEST_F(DirectDrawConformance, SurfaceArgumentRefusals)
{
    IDirectDraw7* dd = Open(16);
    ASSERT_NE(dd, nullptr);
    IDirectDrawSurface7* primary = Make(dd, PrimaryDesc());
    IDirectDrawSurface7* surface = Make(dd, OffscreenDesc(4, 4, kSystem));
    ASSERT_TRUE(primary && surface);
    EXPECT_HR(DDERR_INVALIDPARAMS, surface->GetSurfaceDesc(nullptr));
    DDSURFACEDESC2 desc = Desc();
    desc.dwSize = 4;
    EXPECT_HR(DDERR_INVALIDPARAMS, surface->GetSurfaceDesc(&desc)) << "wrong dwSize";
    EXPECT_HR(DDERR_INVALIDPARAMS, surface->GetCaps(nullptr));
    IDirectDrawPalette* palette = nullptr;
    EXPECT_HR(DDERR_INVALIDPARAMS, surface->GetPalette(nullptr));
    EXPECT_HR(DDERR_NOPALETTEATTACHED, surface->GetPalette(&palette));
    DDSCAPS2 caps = {DDSCAPS_BACKBUFFER, 0, 0, 0};
    IDirectDrawSurface7* back = nullptr;
    // (Wine crashes on GetAttachedSurface with a null argument: tested on Linux only.)
    EXPECT_HR(DDERR_NOTFOUND, surface->GetAttachedSurface(&caps, &back));
    EXPECT_HR(DD_OK, surface->IsLost());
    EXPECT_HR(DD_OK, surface->Restore()) << "a surface that is not lost";
    ExpectLastRelease(surface, "surface");
    ExpectLastRelease(primary, "primary");
    ExpectLastRelease(dd, "DirectDraw object");
}

}  // namespace
}  // namespace ddraw_conformance
