// Tests of the DirectDraw object that need the platform's hooks or internals (the public
// behaviour is in ../conformance/, on both builds): armed failures, the video-memory budget,
// the primary chain's and the object's death, lost surfaces, refusals Wine cannot take without
// crashing, and presentation.
#include "ddraw_fixture.h"

#include "ddraw/ddraw_internal.h"
#include "sdl/surface_glue.h"
#include "sdl/video_glue.h"

#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

namespace {

// ---- the DirectDraw object --------------------------------------------------------------

TEST_F(DirectDrawTest, ArmedCreationFailsOnce)
{
    // The object pointer starts as a recognisable non-null value, which shows that a refused
    // creation clears it. CreatePalette, tested further down, leaves the caller's pointer alone
    // instead.
    platform_testing::FailCall("DirectDrawCreateEx", DDERR_NODIRECTDRAWHW);
    void* object = reinterpret_cast<void*>(1);
    EXPECT_HR(DDERR_NODIRECTDRAWHW,
              DirectDrawCreateEx(nullptr, &object, IID_IDirectDraw7, nullptr));
    EXPECT_EQ(object, nullptr);
    EXPECT_HR(DD_OK, DirectDrawCreateEx(nullptr, &object, IID_IDirectDraw7, nullptr))
        << "an armed failure fails once";
    ExpectLastRelease(static_cast<IDirectDraw7*>(object), "DirectDraw object");
    EXPECT_HR(DDERR_INVALIDPARAMS, DirectDrawCreateEx(nullptr, nullptr, IID_IDirectDraw7, nullptr))
        << "no place for the object";
}

TEST_F(DirectDrawTest, ArmedCooperativeLevelSetsNoLevel)
{
    // The object is created directly so that no cooperative level is set before the armed call.
    IDirectDraw7* dd = nullptr;
    ASSERT_HR(DD_OK, DirectDrawCreateEx(nullptr, reinterpret_cast<void**>(&dd), IID_IDirectDraw7,
                                        nullptr));
    platform_testing::FailCall("IDirectDraw7::SetCooperativeLevel", DDERR_GENERIC);
    EXPECT_HR(DDERR_GENERIC, dd->SetCooperativeLevel(window_, DDSCL_FULLSCREEN | DDSCL_EXCLUSIVE));
    // Creating a surface serves as the probe: it is refused until a level is set, so
    // DDERR_NOCOOPERATIVELEVELSET shows that the failed call left none behind.
    DDSURFACEDESC2 desc = OffscreenDesc(4, 4, kSystem);
    IDirectDrawSurface7* surface = nullptr;
    EXPECT_HR(DDERR_NOCOOPERATIVELEVELSET, dd->CreateSurface(&desc, &surface, nullptr))
        << "an armed failure sets no level";
    ExpectLastRelease(dd, "DirectDraw object");
}

// The primary's pitch is its row's bytes when no padding is armed.
TEST_F(DirectDrawTest, ArmedModeChangeLeavesTheMode)
{
    // Each depth gets a new object and a new primary. The plain product is expected with no
    // rounding, which holds as long as kModeWidth gives rows of a multiple of 8 bytes even at 8
    // bits.
    for (int bits : {8, 16, 32}) {
        IDirectDraw7* dd = Open(bits);
        IDirectDrawSurface7* primary = Make(dd, PrimaryDesc());
        ASSERT_NE(primary, nullptr);
        DDSURFACEDESC2 desc = Desc();
        primary->GetSurfaceDesc(&desc);
        EXPECT_EQ(desc.lPitch, LONG(kModeWidth * bits / 8));
        ExpectLastRelease(primary, "primary");
        ExpectLastRelease(dd, "DirectDraw object");
    }

    IDirectDraw7* dd = Open(16);
    platform_testing::FailCall("IDirectDraw7::SetDisplayMode", DDERR_UNSUPPORTED);
    EXPECT_HR(DDERR_UNSUPPORTED, dd->SetDisplayMode(kModeWidth, kModeHeight, 32, 0, 0));
    // An off-screen surface described without a pixel format takes that of the display mode, so
    // its bit count tells whether the refused change to 32 bits left the mode at 16.
    IDirectDrawSurface7* work = Make(dd, OffscreenDesc(4, 4, kSystem));
    DDSURFACEDESC2 desc = Desc();
    work->GetSurfaceDesc(&desc);
    EXPECT_EQ(desc.ddpfPixelFormat.dwRGBBitCount, 16u)
        << "an armed failure leaves the mode as it was";
    ExpectLastRelease(work, "work surface");
    ExpectLastRelease(dd, "DirectDraw object");
}

// ---- surface creation and the video-memory budget ------------------------------------------

// Refusals the conformance suite cannot check on Wine: sizes no machine holds, the video-memory
// budget, and armed failures.
TEST_F(DirectDrawTest, CreateSurfaceRefusals)
{
    IDirectDraw7* dd = Open(16);
    IDirectDrawSurface7* primary = Make(dd, PrimaryDesc());
    // The budget is set after the primary is made, so its buffers are not taken from it and each
    // refusal can be checked against exactly 100000 bytes.
    platform_testing::SetVideoMemoryFree(100000);

    DDSURFACEDESC2 badSize = OffscreenDesc(8, 8, kSystem);
    // The structure's size tells DirectDraw which version of the description it was given, so a
    // value 4 bytes short must be refused before the other fields are used.
    badSize.dwSize = sizeof badSize - 4;
    DDSURFACEDESC2 noWidth = OffscreenDesc(8, 8, kSystem);
    // The width itself is still 8. A field counts when its flag is set, so clearing the flag makes
    // the width missing.
    noWidth.dwFlags &= ~DDSD_WIDTH;
    // The large sizes aim at arithmetic: 65536 by 65536 is 2^32 pixels, which wraps to 0 in 32
    // bits, and 0xFFFFFFFF overflows as soon as it is rounded up or multiplied. The last case is a
    // plain shortage: 256 * 256 * 2 = 131072 bytes against a budget of 100000.
    const struct {
        const char* name;
        DDSURFACEDESC2 desc;
        HRESULT expected;
    } cases[] = {
        {"a second primary", PrimaryDesc(), DDERR_PRIMARYSURFACEALREADYEXISTS},
        {"wrong dwSize", badSize, DDERR_INVALIDPARAMS},
        {"no width", noWidth, DDERR_INVALIDPARAMS},
        {"width 0xFFFFFFFF", OffscreenDesc(0xFFFFFFFFu, 1, kSystem), DDERR_OUTOFMEMORY},
        {"65536 by 65536", OffscreenDesc(65536, 65536, kSystem), DDERR_OUTOFMEMORY},
        {"40000 by 40000 (4 GB in 16 bits)", OffscreenDesc(40000, 40000, kSystem),
         DDERR_OUTOFMEMORY},
        {"video and system memory", OffscreenDesc(8, 8, kVideo | DDSCAPS_SYSTEMMEMORY),
         DDERR_INVALIDCAPS},
        {"video memory over the budget", OffscreenDesc(256, 256, kVideo), DDERR_OUTOFVIDEOMEMORY},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DDSURFACEDESC2 desc = c.desc;
        // Started non-null so that the check below proves the refusal cleared it.
        IDirectDrawSurface7* surface = reinterpret_cast<IDirectDrawSurface7*>(1);
        EXPECT_HR(c.expected, dd->CreateSurface(&desc, &surface, nullptr));
        EXPECT_EQ(surface, nullptr);
        EXPECT_EQ(platform_testing::VideoMemoryFree(), 100000u)
            << "a refused surface spends no video memory";
    }

    // The n-th creation fails once when armed with a skip.
    platform_testing::FailCall("IDirectDraw7::CreateSurface", DDERR_OUTOFMEMORY, 1);
    // With a skip of 1 the first creation passes and uses up the skip, the second meets the
    // failure, and the third passes because the failure is spent.
    IDirectDrawSurface7* first = Make(dd, OffscreenDesc(4, 4, kSystem));
    DDSURFACEDESC2 desc = OffscreenDesc(4, 4, kSystem);
    IDirectDrawSurface7* second = nullptr;
    EXPECT_HR(DDERR_OUTOFMEMORY, dd->CreateSurface(&desc, &second, nullptr));
    IDirectDrawSurface7* third = Make(dd, OffscreenDesc(4, 4, kSystem));
    ExpectLastRelease(first, "first");
    ExpectLastRelease(third, "third");
    ExpectLastRelease(primary, "primary");
    ExpectLastRelease(dd, "DirectDraw object");
}

TEST_F(DirectDrawTest, VideoMemoryIsSpentAndReturned)
{
    // Bytes of one 16-bit screen without row padding. It is used at the end of the test, once
    // padding is off again.
    const size_t frame = size_t(kModeWidth) * kModeHeight * 2;
    const size_t paddedFrame = size_t(kModeWidth * 2 + 6) * kModeHeight;
    // One byte short of three padded screens. The primary and its back buffer take two, and what
    // is left cannot hold a third even before the small surface below is made.
    const size_t budget = 3 * paddedFrame - 1;
    IDirectDraw7* dd = Open(16);
    // Budget and padding are both set before the first surface, since each surface must be charged
    // for the padded rows it is created with.
    platform_testing::SetVideoMemoryFree(budget);
    platform_testing::SetRowPadding(6);

    IDirectDrawSurface7* primary = Make(dd, PrimaryDesc());
    ASSERT_NE(primary, nullptr);
    EXPECT_EQ(platform_testing::VideoMemoryFree(), budget - 2 * paddedFrame)
        << "the primary and its back buffer, padded rows included";

    // A row of 20 pixels is 40 bytes, already a multiple of 8, and 6 of padding make it 46. Ten
    // rows cost 460 bytes.
    IDirectDrawSurface7* video = Make(dd, OffscreenDesc(20, 10, kVideo));
    EXPECT_EQ(platform_testing::VideoMemoryFree(), budget - 2 * paddedFrame - (20 * 2 + 6) * 10);
    DDSCAPS2 caps = {};
    video->GetCaps(&caps);
    EXPECT_EQ(caps.dwCaps,
              DWORD(DDSCAPS_OFFSCREENPLAIN | DDSCAPS_VIDEOMEMORY | DDSCAPS_LOCALVIDMEM));

    // Too big for what is left: video memory alone fails, "either" falls back to system memory.
    DDSURFACEDESC2 big = OffscreenDesc(kModeWidth, kModeHeight, kVideo);
    IDirectDrawSurface7* refused = nullptr;
    size_t before = platform_testing::VideoMemoryFree();
    // Guards the premise of the next two creations: if a whole screen still fitted, the refusal
    // and the fallback would not be tested at all.
    ASSERT_LT(before, paddedFrame);
    EXPECT_HR(DDERR_OUTOFVIDEOMEMORY, dd->CreateSurface(&big, &refused, nullptr));
    // The same size as the refused surface, but with no demand for video memory. The caps read
    // below must name the memory it really got, not what was asked for.
    IDirectDrawSurface7* fallback = Make(dd, OffscreenDesc(kModeWidth, kModeHeight, kAnyMemory));
    ASSERT_NE(fallback, nullptr);
    fallback->GetCaps(&caps);
    EXPECT_EQ(caps.dwCaps, DWORD(DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY));
    EXPECT_EQ(platform_testing::VideoMemoryFree(), before) << "system memory is not counted";

    // Surfaces are released one at a time so that each refund can be checked by itself: first the
    // 460 bytes, then the two screens of the chain.
    ExpectLastRelease(video, "video surface");
    EXPECT_EQ(platform_testing::VideoMemoryFree(), budget - 2 * paddedFrame);
    ExpectLastRelease(primary, "primary");
    EXPECT_EQ(platform_testing::VideoMemoryFree(), budget) << "the chain returns both buffers";

    // A chain whose back buffer does not fit fails whole.
    platform_testing::SetRowPadding(0);
    // One and a half screens: the front buffer fits and the back buffer does not. The unchanged
    // budget afterwards shows that the part already charged for the front buffer was given back.
    platform_testing::SetVideoMemoryFree(frame + frame / 2);
    DDSURFACEDESC2 desc = PrimaryDesc();
    EXPECT_HR(DDERR_OUTOFVIDEOMEMORY, dd->CreateSurface(&desc, &primary, nullptr));
    EXPECT_EQ(platform_testing::VideoMemoryFree(), frame + frame / 2);

    ExpectLastRelease(fallback, "fallback surface");
    ExpectLastRelease(dd, "DirectDraw object");
}

// ---- the primary chain and the object's death ---------------------------------------------

TEST_F(DirectDrawTest, PrimaryChainLivesAndDiesWithThePrimary)
{
    IDirectDraw7* dd = Open(16);
    // Read after the device is opened and before the chain exists, so the same figure must return
    // once both buffers are gone.
    const size_t budget = platform_testing::VideoMemoryFree();
    IDirectDrawSurface7* primary = Make(dd, PrimaryDesc());
    ASSERT_NE(primary, nullptr);
    // GetAttachedSurface finds a surface by these caps. The pointer it gives carries a reference,
    // which the test keeps on purpose to hold the back buffer past the primary's death.
    DDSCAPS2 wanted = {DDSCAPS_BACKBUFFER, 0, 0, 0};
    IDirectDrawSurface7* back = nullptr;
    ASSERT_HR(DD_OK, primary->GetAttachedSurface(&wanted, &back));
    ASSERT_NE(back, nullptr);
    IDirectDrawSurface7* none = reinterpret_cast<IDirectDrawSurface7*>(1);
    EXPECT_HR(DDERR_INVALIDPARAMS, primary->GetAttachedSurface(nullptr, &none))
        << "Wine crashes on this";
    EXPECT_HR(DDERR_INVALIDPARAMS, primary->GetAttachedSurface(&wanted, nullptr))
        << "Wine crashes on this";
    // The arguments are valid this time, so the error can only come from the armed failure and not
    // from the argument checks above.
    platform_testing::FailCall("IDirectDrawSurface7::GetAttachedSurface", DDERR_GENERIC);
    EXPECT_HR(DDERR_GENERIC, primary->GetAttachedSurface(&wanted, &none));

    // Releasing the primary destroys the chain, whatever the back buffer's count.
    EXPECT_EQ(primary->Release(), 0u);
    EXPECT_EQ(platform_testing::VideoMemoryFree(), budget) << "both buffers return to the budget";
    DDBLTFX fx = FillFx(1);
    EXPECT_HR(DDERR_INVALIDOBJECT, back->IsLost());
    EXPECT_HR(DDERR_INVALIDOBJECT, back->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL, &fx));
    DDSURFACEDESC2 desc = Desc();
    EXPECT_HR(DDERR_INVALIDOBJECT, back->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr));
    ExpectLastRelease(back, "dead back buffer");

    // While a primary exists a second one is refused with DDERR_PRIMARYSURFACEALREADYEXISTS, so
    // this succeeds only if the device has forgotten the old one, even though its back buffer was
    // released later.
    primary = Make(dd, PrimaryDesc());
    EXPECT_NE(primary, nullptr) << "a new primary once the old one died";
    ExpectLastRelease(primary, "second primary");
    ExpectLastRelease(dd, "DirectDraw object");
}

// Surfaces made through the first versions do not hold the object: it can die under them.
TEST_F(DirectDrawTest, ObjectsOutliveTheirDeviceAsDeadObjects)
{
    // Read before the device is opened, because it is compared with the figure after the device
    // has died.
    const size_t budget = platform_testing::VideoMemoryFree();
    IDirectDraw7* dd7 = Open(8);
    IDirectDraw2* dd = nullptr;
    ASSERT_HR(DD_OK, dd7->QueryInterface(IID_IDirectDraw2, reinterpret_cast<void**>(&dd)));
    // Each interface version keeps a count of its own. The version 7 count falls to 0 here, but
    // the object lives on through the version 2 pointer just obtained.
    EXPECT_EQ(dd7->Release(), 0u) << "version 2's count holds the object";
    // Makes a surface through version 2 from a version 7 description. The older structure has
    // another size and layout, so the fields these tests use are copied one by one and dwSize is
    // set to its own size. The result is null if the creation fails.
    auto make = [&](DDSURFACEDESC2 long_) {
        DDSURFACEDESC desc = {};
        desc.dwSize = sizeof desc;
        desc.dwFlags = long_.dwFlags;
        desc.dwWidth = long_.dwWidth;
        desc.dwHeight = long_.dwHeight;
        desc.dwBackBufferCount = long_.dwBackBufferCount;
        desc.ddsCaps.dwCaps = long_.ddsCaps.dwCaps;
        IDirectDrawSurface* first = nullptr;
        EXPECT_HR(DD_OK, dd->CreateSurface(&desc, &first, nullptr));
        IDirectDrawSurface7* seventh = nullptr;
        if (first) {
            // The version 7 pointer is taken before the first one is released, so the surface is
            // held throughout. The caller ends up with the version 7 reference alone.
            first->QueryInterface(IID_IDirectDrawSurface7, reinterpret_cast<void**>(&seventh));
            first->Release();
        }
        return seventh;
    };
    IDirectDrawSurface7* primary = make(PrimaryDesc());
    IDirectDrawSurface7* work = make(OffscreenDesc(16, 16, kVideo));
    ASSERT_TRUE(primary && work);
    DDSCAPS2 wanted = {DDSCAPS_BACKBUFFER, 0, 0, 0};
    IDirectDrawSurface7* back = nullptr;
    ASSERT_HR(DD_OK, primary->GetAttachedSurface(&wanted, &back));
    PALETTEENTRY entries[256] = {};
    IDirectDrawPalette* palette = nullptr;
    ASSERT_HR(DD_OK,
              dd->CreatePalette(DDPCAPS_8BIT | DDPCAPS_ALLOW256, entries, &palette, nullptr));
    // Attaching the palette ties it to a surface that is about to die with the device, so the
    // device's death has to deal with that link as well.
    ASSERT_HR(DD_OK, primary->SetPalette(palette));

    // Three surfaces and a palette are still held by the test, yet the count reaches 0: none of
    // them keeps the device alive.
    EXPECT_EQ(dd->Release(), 0u);
    EXPECT_EQ(platform_testing::VideoMemoryFree(), budget)
        << "the device's death frees every surface";
    DDBLTFX fx = FillFx(1);
    DDSURFACEDESC2 desc = Desc();
    // Restore is among the calls because a dead surface differs from a lost one: a lost surface
    // can come back, while a dead one must refuse even that.
    for (auto* s : {primary, work, back}) {
        EXPECT_HR(DDERR_INVALIDOBJECT, s->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL, &fx));
        EXPECT_HR(DDERR_INVALIDOBJECT, s->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr));
        EXPECT_HR(DDERR_INVALIDOBJECT, s->Restore());
    }
    EXPECT_HR(DDERR_INVALIDOBJECT, palette->SetEntries(0, 0, 1, entries));
    // These releases run after the device is gone, so the last Release of a dead surface or an
    // orphaned palette must work without it.
    ExpectLastRelease(primary, "dead primary");
    ExpectLastRelease(work, "dead work surface");
    ExpectLastRelease(back, "dead back buffer");
    ExpectLastRelease(palette, "orphaned palette");
}

// ---- lost surfaces ------------------------------------------------------------------------

TEST_F(DirectDrawTest, MinimisingLosesThePrimaryChainAndVideoMemory)
{
    IDirectDraw7* dd = Open(16);
    IDirectDrawSurface7* primary = Make(dd, PrimaryDesc());
    DDSCAPS2 wanted = {DDSCAPS_BACKBUFFER, 0, 0, 0};
    IDirectDrawSurface7* back = nullptr;
    ASSERT_HR(DD_OK, primary->GetAttachedSurface(&wanted, &back));
    // One surface of each kind is needed: the chain, one in video memory and two in system memory.
    // The second system surface gives a copy in which neither side can be lost.
    IDirectDrawSurface7* video = Make(dd, OffscreenDesc(kModeWidth, kModeHeight, kVideo));
    IDirectDrawSurface7* system = Make(dd, OffscreenDesc(kModeWidth, kModeHeight, kSystem));
    IDirectDrawSurface7* system2 = Make(dd, OffscreenDesc(kModeWidth, kModeHeight, kSystem));

    // The event is only queued here. Pump lets the platform handle it, and the surfaces are lost
    // then.
    platform_testing::PushMinimized(true);
    Pump();
    const struct {
        const char* name;
        IDirectDrawSurface7* surface;
        HRESULT lost;
    } states[] = {
        {"primary", primary, DDERR_SURFACELOST},
        {"back buffer", back, DDERR_SURFACELOST},
        {"video memory", video, DDERR_SURFACELOST},
        {"system memory", system, DD_OK},
    };
    for (const auto& s : states) EXPECT_HR(s.lost, s.surface->IsLost()) << s.name;

    DDBLTFX fx = FillFx(7);
    DDSURFACEDESC2 desc = Desc();
    // A copy is refused when either side is lost: first the target is the lost one, then the
    // source.
    EXPECT_HR(DDERR_SURFACELOST, primary->BltFast(0, 0, system, nullptr, DDBLTFAST_WAIT));
    EXPECT_HR(DDERR_SURFACELOST, system->BltFast(0, 0, video, nullptr, DDBLTFAST_WAIT));
    EXPECT_HR(DDERR_SURFACELOST, video->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL, &fx));
    EXPECT_HR(DDERR_SURFACELOST, video->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr));
    EXPECT_HR(DD_OK, system->BltFast(0, 0, system2, nullptr, DDBLTFAST_WAIT))
        << "system memory goes on";

    // The surfaces cannot come back while the window is minimised. The failed attempt must also
    // leave the primary lost, or the program would go on drawing to a surface that is not shown.
    EXPECT_HR(DDERR_WRONGMODE, primary->Restore()) << "restored while still minimised";
    EXPECT_HR(DDERR_SURFACELOST, primary->IsLost());

    platform_testing::PushMinimized(false);
    Pump();
    EXPECT_HR(DDERR_SURFACELOST, primary->IsLost()) << "surfaces stay lost until restored";
    // The window is back, so an unarmed Restore would succeed. This separates the armed failure
    // from the refusal above and checks that the primary was not half restored.
    platform_testing::FailCall("IDirectDrawSurface7::Restore", DDERR_GENERIC);
    EXPECT_HR(DDERR_GENERIC, primary->Restore());
    EXPECT_HR(DDERR_SURFACELOST, primary->IsLost()) << "an armed Restore failure restores nothing";
    EXPECT_HR(DD_OK, primary->Restore());
    EXPECT_HR(DD_OK, primary->IsLost());
    EXPECT_HR(DD_OK, back->IsLost()) << "restoring the primary restores its chain";
    EXPECT_HR(DDERR_SURFACELOST, video->IsLost()) << "each other surface is restored by itself";
    EXPECT_HR(DD_OK, video->Restore());
    // A fill that was refused with DDERR_SURFACELOST earlier now succeeds, so the restored surface
    // can be drawn to and does not merely report itself as found.
    EXPECT_HR(DD_OK, video->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL, &fx));

    // This gives back the reference from GetAttachedSurface. The chain's own remains, so the
    // result is 1, and the back buffer goes when the primary is released.
    EXPECT_EQ(back->Release(), 1u) << "the chain holds its back buffer";
    for (auto* s : {video, system, system2}) ExpectLastRelease(s, "surface");
    ExpectLastRelease(primary, "primary");
    ExpectLastRelease(dd, "DirectDraw object");
}

// ---- palettes -----------------------------------------------------------------------------

// Refusals Wine crashes on, and an armed failure.
TEST_F(DirectDrawTest, PaletteCreationRefusalsAndArmedFailure)
{
    IDirectDraw7* dd = Open(8);
    PALETTEENTRY entries[256] = {};
    // A non-null marker again, here to show the opposite of CreateSurface: a refused CreatePalette
    // must leave the caller's pointer untouched.
    IDirectDrawPalette* palette = reinterpret_cast<IDirectDrawPalette*>(1);
    EXPECT_HR(DDERR_INVALIDPARAMS, dd->CreatePalette(DDPCAPS_8BIT, nullptr, &palette, nullptr))
        << "no entries";
    EXPECT_EQ(palette, reinterpret_cast<IDirectDrawPalette*>(1)) << "a refusal leaves the pointer";
    EXPECT_HR(DDERR_INVALIDPARAMS, dd->CreatePalette(DDPCAPS_8BIT, entries, nullptr, nullptr))
        << "no place";
    platform_testing::FailCall("IDirectDraw7::CreatePalette", DDERR_OUTOFMEMORY);
    EXPECT_HR(DDERR_OUTOFMEMORY,
              dd->CreatePalette(DDPCAPS_8BIT | DDPCAPS_ALLOW256, entries, &palette, nullptr));
    // The armed failure has to keep the same rule as the argument checks: an error, and no change
    // to the pointer.
    EXPECT_EQ(palette, reinterpret_cast<IDirectDrawPalette*>(1));
    ASSERT_HR(DD_OK,
              dd->CreatePalette(DDPCAPS_8BIT | DDPCAPS_ALLOW256, entries, &palette, nullptr));
    ExpectLastRelease(palette, "palette");
    ExpectLastRelease(dd, "DirectDraw object");
}

// A palette released to 0 while attached to an off-screen surface (Wine crashes there) leaves it
// as it leaves the primary: the surface has none, goes on being drawn and lets go of nothing more.
TEST_F(DirectDrawTest, APaletteReleasedToZeroLeavesAnOffscreenSurface)
{
    IDirectDraw7* dd = Open(8);
    IDirectDrawSurface7* surface = Make(dd, OffscreenDesc(4, 4, kSystem));
    PALETTEENTRY entries[256] = {};
    IDirectDrawPalette* palette = nullptr;
    ASSERT_HR(DD_OK,
              dd->CreatePalette(DDPCAPS_8BIT | DDPCAPS_ALLOW256, entries, &palette, nullptr));
    // The surface takes a reference of its own, so the palette now has two: the test's and the
    // surface's.
    ASSERT_HR(DD_OK, surface->SetPalette(palette));
    // The first Release gives back the test's reference, the second the one that belongs to the
    // surface. The palette is destroyed while still attached, so it must detach itself, or the
    // surface would keep a pointer to freed memory and release it again later.
    palette->Release();
    EXPECT_EQ(palette->Release(), 0u);
    IDirectDrawPalette* attached = nullptr;
    EXPECT_HR(DDERR_NOPALETTEATTACHED, surface->GetPalette(&attached));
    // The copy reads from the 8-bit surface that has lost its palette. It moves colour indices, so
    // it has to succeed without one.
    IDirectDrawSurface7* other = Make(dd, OffscreenDesc(4, 4, kSystem));
    EXPECT_HR(DD_OK, other->BltFast(0, 0, surface, nullptr, DDBLTFAST_WAIT));
    ExpectLastRelease(other, "other surface");
    ExpectLastRelease(surface, "surface");
    ExpectLastRelease(dd, "DirectDraw object");
}

// ---- presentation -------------------------------------------------------------------------

TEST_F(DirectDrawTest, ChangesToThePrimaryArePresentedAtOnce)
{
    IDirectDraw7* dd = Open(32);
    IDirectDrawSurface7* primary = Make(dd, PrimaryDesc());
    DDSCAPS2 wanted = {DDSCAPS_BACKBUFFER, 0, 0, 0};
    IDirectDrawSurface7* back = nullptr;
    ASSERT_HR(DD_OK, primary->GetAttachedSurface(&wanted, &back));
    IDirectDrawSurface7* work = Make(dd, OffscreenDesc(kModeWidth, kModeHeight, kAnyMemory));
    // The work surface is filled with one colour before counting starts, so the first copy puts a
    // known colour everywhere on the primary.
    DDBLTFX fx = FillFx(0x00204080);
    ASSERT_HR(DD_OK, work->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL, &fx));

    int count = platform_testing::PresentCount();
    RECT all = {0, 0, kModeWidth, kModeHeight};
    ASSERT_HR(DD_OK, primary->BltFast(0, 0, work, &all, DDBLTFAST_WAIT));
    EXPECT_EQ(platform_testing::PresentCount(), count + 1) << "BltFast onto the primary";
    // The window need not have the size of the mode, so its centre is worked out from its real
    // size. With the whole primary in one colour, scaling does not change what is expected there.
    int w = 0, h = 0;
    platform_testing::WindowSize(&w, &h);
    EXPECT_EQ(platform_testing::PresentedPixel(w / 2, h / 2), 0x204080u);

    // The number is how many presents each change may cause: one for a change to the primary, none
    // for other surfaces. The refused copy starts at column 1 with a picture as wide as the
    // screen, so it would end one column outside and is turned down whole.
    const struct {
        const char* name;
        std::function<HRESULT()> change;
        int presents;
    } cases[] = {
        {"fill on the primary",
         [&] { return primary->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL, &fx); }, 1},
        {"fill on the back buffer",
         [&] { return back->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL, &fx); }, 0},
        {"copy to the back buffer",
         [&] { return back->BltFast(0, 0, work, nullptr, DDBLTFAST_WAIT); }, 0},
        {"fill on the work surface",
         [&] { return work->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL, &fx); }, 0},
        {"refused copy to the primary",
         [&] { return primary->BltFast(1, 0, work, nullptr, DDBLTFAST_WAIT); }, 0},
        {"lock and unlock of the primary",
         [&] {
             // Lock by itself presents nothing, since the caller has yet to write. The one present
             // expected for the pair belongs to Unlock.
             DDSURFACEDESC2 desc = Desc();
             primary->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr);
             return primary->Unlock(nullptr);
         },
         1},
    };
    for (const auto& c : cases) {
        int before = platform_testing::PresentCount();
        // The result is not looked at, because one case is meant to fail. What counts is the
        // change in the number of presents, measured afresh for each case.
        c.change();
        EXPECT_EQ(platform_testing::PresentCount(), before + c.presents) << c.name;
    }
    EXPECT_EQ(back->Release(), 1u) << "the chain holds its back buffer";
    ExpectLastRelease(work, "surface");
    ExpectLastRelease(primary, "primary");
    ExpectLastRelease(dd, "DirectDraw object");
}

TEST_F(DirectDrawTest, PaletteChangesOnThePrimaryArePresented)
{
    IDirectDraw7* dd = Open(8);
    IDirectDrawSurface7* primary = Make(dd, PrimaryDesc());
    // At 8 bits the fill value is a palette index, so the whole primary holds index 7. Its colour
    // on the screen then depends on entry 7 alone.
    DDBLTFX fx = FillFx(7);
    ASSERT_HR(DD_OK, primary->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL, &fx));
    PALETTEENTRY entries[256] = {};
    entries[7] = PALETTEENTRY{0x10, 0x20, 0x30, 0};
    IDirectDrawPalette* palette = nullptr;
    IDirectDrawPalette* loose = nullptr;
    ASSERT_HR(DD_OK,
              dd->CreatePalette(DDPCAPS_8BIT | DDPCAPS_ALLOW256, entries, &palette, nullptr));
    // A second palette with the same entries that is attached to nothing. It shows that presenting
    // depends on the link to the primary, not on the change itself.
    ASSERT_HR(DD_OK, dd->CreatePalette(DDPCAPS_8BIT | DDPCAPS_ALLOW256, entries, &loose, nullptr));

    int count = platform_testing::PresentCount();
    ASSERT_HR(DD_OK, primary->SetPalette(palette));
    EXPECT_EQ(platform_testing::PresentCount(), count + 1) << "SetPalette on the primary presents";
    int w = 0, h = 0;
    platform_testing::WindowSize(&w, &h);
    // Entry 7 is red 0x10, green 0x20 and blue 0x30, which shows as 0x102030. The primary's
    // indices were not touched, so the new colour proves that the present used the new palette.
    EXPECT_EQ(platform_testing::PresentedPixel(w / 2, h / 2), 0x102030u);

    PALETTEENTRY seven = {0xA0, 0xB0, 0xC0, 0};
    // Replaces one entry, starting at index 7. Again no pixel changes, and the window must still
    // be redrawn with the new colour.
    ASSERT_HR(DD_OK, palette->SetEntries(0, 7, 1, &seven));
    EXPECT_EQ(platform_testing::PresentCount(), count + 2)
        << "SetEntries of the primary's palette presents";
    EXPECT_EQ(platform_testing::PresentedPixel(w / 2, h / 2), 0xA0B0C0u);
    ASSERT_HR(DD_OK, loose->SetEntries(0, 7, 1, &seven));
    EXPECT_EQ(platform_testing::PresentCount(), count + 2)
        << "a palette not on the primary presents nothing";

    // The primary goes first because it holds a reference to its palette. In the other order the
    // palette's count would not reach 0 where the helper expects it.
    ExpectLastRelease(primary, "primary");
    ExpectLastRelease(palette, "palette");
    ExpectLastRelease(loose, "loose palette");
    ExpectLastRelease(dd, "DirectDraw object");
}
}  // namespace

// ---- copies into the shown primary --------------------------------------------------------

namespace {

// Whether the window shows the primary's pixels, each one (the windowed setting shows them 1:1).
::testing::AssertionResult ShowsThePrimary(HWND hwnd, IDirectDrawSurface7* primary)
{
    std::vector<uint32_t> shown;
    int w = 0, h = 0;
    if (!platform_sdl::video::GrabPresented(hwnd, &shown, &w, &h))
        return ::testing::AssertionFailure() << "no grab";
    // The sizes must agree before the comparison, since the loops below use the window's width and
    // height to index both pictures.
    if (w != kModeWidth || h != kModeHeight)
        return ::testing::AssertionFailure() << "window " << w << "x" << h;
    // The pixels are read from the surface behind the interface. Going through the interface's
    // Lock and Unlock would present the primary again and so repair the very staleness this check
    // looks for.
    SDL_Surface* surface =
        platform_ddraw::SurfaceInterface<IDirectDrawSurface7>::Of(primary)->Pixels();
    platform_sdl::surface::Pixels pixels;
    if (!platform_sdl::surface::Lock(surface, &pixels))
        return ::testing::AssertionFailure() << "no lock";
    int differing = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Pixels are taken as 4 bytes each, so this works for a 32-bit primary alone. The top
            // byte holds no colour and is masked off, because Scribble writes noise there too.
            uint32_t p;
            std::memcpy(&p, pixels.pixels + y * pixels.pitch + 4 * x, 4);
            differing += (p & 0xFFFFFF) != shown[static_cast<size_t>(y) * w + x];
        }
    platform_sdl::surface::Unlock(surface);
    if (differing) return ::testing::AssertionFailure() << differing << " pixels differ";
    return ::testing::AssertionSuccess();
}

// Writes noise into areas of a surface through its lock.
void Scribble(IDirectDrawSurface7* surface, std::mt19937& random, int count, int size)
{
    // The surface must be 32 bits deep, and its size that of the mode. A failed assertion here
    // leaves this function but not the test that called it. On the primary, the Unlock at the end
    // also presents.
    DDSURFACEDESC2 desc = Desc();
    ASSERT_HR(DD_OK, surface->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr));
    for (int i = 0; i < count; ++i) {
        // The size must be smaller than both sides of the screen: an equal one would take a
        // remainder by 0. The largest start is kModeWidth - size - 1, so an area stays inside the
        // surface. Areas may overlap each other.
        const int x0 = static_cast<int>(random() % (kModeWidth - size)),
                  y0 = static_cast<int>(random() % (kModeHeight - size));
        for (int y = y0; y < y0 + size; ++y)
            for (int x = x0; x < x0 + size; ++x) {
                const uint32_t v = static_cast<uint32_t>(random());
                std::memcpy(static_cast<uint8_t*>(desc.lpSurface) + y * desc.lPitch + 4 * x, &v, 4);
            }
    }
    ASSERT_HR(DD_OK, surface->Unlock(nullptr));
}

// The windowed setting on, before the platform is reset and the window made.
class WindowedDirectDrawTest : public DirectDrawTest {
protected:
    void SetUp() override
    {
        // The last argument replaces a value already in the environment, so the test does not
        // depend on how it was started.
        setenv("GAMELAYER_WINDOWED", "1", 1);
        DirectDrawTest::SetUp();
    }
    void TearDown() override
    {
        // The variable is removed last, so the window is taken down under the setting it was made
        // with, and tests that follow do not inherit it.
        DirectDrawTest::TearDown();
        unsetenv("GAMELAYER_WINDOWED");
    }
};

}  // namespace

TEST_F(WindowedDirectDrawTest, CopiesIntoTheShownPrimaryShowWhatTheyCopied)
{
    // A plain copy into the primary while the window shows it finds what it changes as it
    // copies, and only that is presented; whatever else changed the primary (a lock, a fill,
    // a loss) makes the next copy compare as any present does. After each step the window
    // must show the primary exactly.
    IDirectDraw7* dd = Open(32);
    IDirectDrawSurface7* primary = Make(dd, PrimaryDesc());
    IDirectDrawSurface7* work = Make(dd, OffscreenDesc(kModeWidth, kModeHeight, kSystem));
    std::mt19937 random(3);
    RECT all = {0, 0, kModeWidth, kModeHeight};
    // Copies the whole work surface, so after each successful call the primary equals it. This is
    // the copy whose search for changes is being tested.
    auto copyAll = [&] { return primary->BltFast(0, 0, work, &all, DDBLTFAST_WAIT); };
    DDBLTFX fx = FillFx(0x00102030);

    // One large noisy square makes the first copy differ widely from the empty primary, before
    // smaller changes are tried.
    Scribble(work, random, 1, kModeWidth / 2);
    ASSERT_HR(DD_OK, copyAll());
    EXPECT_TRUE(ShowsThePrimary(window_, primary)) << "the first copy";
    for (int i = 0; i < 3; ++i) {
        // Thirty small squares leave most of the screen unchanged, much as moving sprites do. The
        // copy must find each of them, because a missed one would leave old pixels in the window.
        Scribble(work, random, 30, 16);
        ASSERT_HR(DD_OK, copyAll());
        EXPECT_TRUE(ShowsThePrimary(window_, primary)) << "sprites changed, copy " << i;
    }
    // With nothing changed there is nothing new to present, and the window must still hold the
    // complete picture from before.
    ASSERT_HR(DD_OK, copyAll());
    EXPECT_TRUE(ShowsThePrimary(window_, primary)) << "nothing changed";

    Scribble(work, random, 5, 16);
    // A 32 by 32 piece from (40, 40) lands on (300, 200) to (331, 231). The changes must be
    // recorded where they land in the primary, not where they were read.
    RECT piece = {40, 40, 72, 72};
    ASSERT_HR(DD_OK, primary->BltFast(300, 200, work, &piece, DDBLTFAST_WAIT));
    EXPECT_TRUE(ShowsThePrimary(window_, primary)) << "a piece copied elsewhere";

    // The primary is now changed behind the copy's back, and the work surface at other places.
    // Copying everything must undo the noise in the primary as well as bring over the new squares.
    Scribble(primary, random, 4, 16);
    Scribble(work, random, 4, 16);
    ASSERT_HR(DD_OK, copyAll());
    EXPECT_TRUE(ShowsThePrimary(window_, primary)) << "after a lock of the primary";

    // The fill changes every pixel of the primary, so anything remembered from earlier copies is
    // out of date and may not be used to leave areas out.
    ASSERT_HR(DD_OK, primary->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL, &fx));
    ASSERT_HR(DD_OK, copyAll());
    EXPECT_TRUE(ShowsThePrimary(window_, primary)) << "after a fill of the primary";

    platform_testing::PushMinimized(true);
    Pump();
    // The work surface is in system memory, so it can still be written while the primary is lost.
    // These changes reach the window with the copy after the restore.
    Scribble(work, random, 10, 16);
    EXPECT_HR(DDERR_SURFACELOST, copyAll());
    platform_testing::PushMinimized(false);
    Pump();
    // A copy is refused until the primary is restored, although the window is already back. What
    // the window showed before the loss can no longer be relied on for the comparison.
    ASSERT_HR(DD_OK, primary->Restore());
    ASSERT_HR(DD_OK, copyAll());
    EXPECT_TRUE(ShowsThePrimary(window_, primary)) << "after a minimise and a restore";

    ExpectLastRelease(work, "surface");
    ExpectLastRelease(primary, "primary");
    ExpectLastRelease(dd, "DirectDraw object");
}

namespace {

// Flipping presents the new front buffer at once; copies into it afterwards show as any do.
TEST_F(WindowedDirectDrawTest, FlippingShowsTheNewFrontBuffer)
{
    IDirectDraw7* dd = Open(32);
    DDSURFACEDESC2 desc = PrimaryDesc();
    // Two back buffers make a chain of three, so two flips in a row can each bring forward a
    // picture that was drawn beforehand.
    desc.dwBackBufferCount = 2;
    IDirectDrawSurface7* front = Make(dd, desc);
    ASSERT_NE(front, nullptr);
    DDSCAPS2 backCaps = {DDSCAPS_BACKBUFFER, 0, 0, 0};
    DDSCAPS2 flipCaps = {DDSCAPS_FLIP, 0, 0, 0};
    IDirectDrawSurface7* back = nullptr;
    IDirectDrawSurface7* third = nullptr;
    ASSERT_HR(DD_OK, front->GetAttachedSurface(&backCaps, &back));
    // The third buffer is reached from the second, not from the front: each buffer leads to the
    // next in the chain.
    ASSERT_HR(DD_OK, back->GetAttachedSurface(&flipCaps, &third));
    // The colours are in the order of appearance. The second buffer gets 0x112233 and comes to the
    // front with the first flip; the third gets 0x445566, moves up one place and comes to the
    // front with the second.
    const DWORD colours[] = {0x00112233, 0x00445566};
    DDBLTFX fx = FillFx(colours[0]);
    ASSERT_HR(DD_OK, back->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL, &fx));
    fx = FillFx(colours[1]);
    ASSERT_HR(DD_OK, third->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL, &fx));
    for (DWORD colour : colours) {
        // The pictures move and the interfaces keep their places: the same front pointer refers to
        // the new front picture after each flip.
        ASSERT_HR(DD_OK, front->Flip(nullptr, DDFLIP_WAIT));
        // Before any lock, whose Unlock would present the primary again.
        EXPECT_TRUE(ShowsThePrimary(window_, front)) << "after a flip to " << std::hex << colour;
        // Read after the window was compared, to show that the front holds the expected colour.
        // Without it a flip that changed neither the surface nor the window would pass.
        EXPECT_EQ(ReadPixels(front).at(0), colour);
    }
    // A small copy after the flips checks that tracking of changes follows the new front buffer
    // and does not compare with the picture that was in front before.
    IDirectDrawSurface7* work = Make(dd, OffscreenDesc(64, 64, kSystem));
    fx = FillFx(0x00ABCDEF);
    ASSERT_HR(DD_OK, work->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL, &fx));
    ASSERT_HR(DD_OK, front->BltFast(10, 10, work, nullptr, DDBLTFAST_WAIT));
    EXPECT_TRUE(ShowsThePrimary(window_, front)) << "a copy into the flipped front";
    ExpectLastRelease(work, "work surface");
    // Both references came from GetAttachedSurface. The count of 1 left on each is the chain's own
    // and goes with the front buffer.
    EXPECT_EQ(third->Release(), 1u);
    EXPECT_EQ(back->Release(), 1u);
    ExpectLastRelease(front, "front buffer");
    ExpectLastRelease(dd, "DirectDraw object");
}

}  // namespace

namespace {

// At the windowed level the window shows the primary's part under its client area, pixel for
// pixel: here a window whose left and right halves were filled apart, the screen round it
// filled with a third colour.
TEST_F(DirectDrawTest, AWindowAtTheWindowedLevelShowsThePrimaryUnderIt)
{
    // A popup window has no frame, so its client area is the full 200 by 150 pixels at (100, 80),
    // and screen positions follow from the client ones by adding 100 and 80.
    HWND hwnd = CreateWindowExA(0, "ddraw_conformance", "windowed", WS_POPUP, 100, 80, 200, 150,
                                nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(hwnd, nullptr);
    ShowWindow(hwnd, SW_SHOWNORMAL);
    Pump();
    IDirectDraw7* dd = Create();
    ASSERT_NE(dd, nullptr);
    ASSERT_HR(DD_OK, dd->SetCooperativeLevel(hwnd, DDSCL_NORMAL));
    // Only the caps are given: at the normal level this test asks for a single primary without
    // back buffers, and its size comes from the screen.
    DDSURFACEDESC2 desc = Desc();
    desc.dwFlags = DDSD_CAPS;
    desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
    IDirectDrawSurface7* primary = Make(dd, desc);
    ASSERT_NE(primary, nullptr);
    // This colour goes everywhere first. If the window showed the primary from its corner, or at a
    // wrong offset, some of it would appear inside.
    DDBLTFX fx = FillFx(0x00102030);
    ASSERT_HR(DD_OK, primary->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL, &fx));
    // Together the two areas cover columns 100 to 299 and rows 80 to 229, exactly the window. They
    // meet at column 200, so a shift of a single column shows as well.
    RECT left{100, 80, 200, 230}, right{200, 80, 300, 230};
    fx = FillFx(0x00A0B0C0);
    ASSERT_HR(DD_OK, primary->Blt(&left, nullptr, nullptr, DDBLT_COLORFILL, &fx));
    fx = FillFx(0x00405060);
    ASSERT_HR(DD_OK, primary->Blt(&right, nullptr, nullptr, DDBLT_COLORFILL, &fx));
    std::vector<uint32_t> shown;
    int w = 0, h = 0;
    ASSERT_TRUE(platform_sdl::video::GrabPresented(hwnd, &shown, &w, &h));
    ASSERT_EQ(w, 200);
    ASSERT_EQ(h, 150);
    int wrong = 0;
    // Client column 99 is screen column 199, the last of the left half, and column 100 is screen
    // column 200, the first of the right. Wrong pixels are counted so that a failure gives one
    // number and not thousands of messages.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            wrong += shown[size_t(y * w + x)] != (x < 100 ? 0xA0B0C0u : 0x405060u);
    EXPECT_EQ(wrong, 0) << "pixels not showing the primary under the window";
    ExpectLastRelease(primary, "primary");
    ExpectLastRelease(dd, "DirectDraw object");
    // The window is destroyed after the DirectDraw object that was bound to it, and Pump then
    // handles the messages this leaves behind.
    DestroyWindow(hwnd);
    Pump();
}

}  // namespace
