// The interface versions through the public interface: DirectDrawCreate and QueryInterface
// between IDirectDraw, 2, 4 and 7 and between the surface interfaces 1, 2, 3, 4 and 7, one object
// behind each with a count per interface, and each version's description sizes.
#include "ddraw_conformance.h"

namespace ddraw_conformance {
namespace {

// Every field not named in dwFlags stays zero. No pixel format is given, so DirectDraw gives the
// surface the display mode's format. Tests that need a wrong dwSize overwrite it afterwards, which
// leaves the size as the only thing wrong.
DDSURFACEDESC ShortDesc(DWORD width, DWORD height, DWORD caps)
{
    DDSURFACEDESC desc = {};
    desc.dwSize = sizeof desc;
    desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
    desc.dwWidth = width;
    desc.dwHeight = height;
    desc.ddsCaps.dwCaps = caps;
    return desc;
}

// The returned pointer carries the reference QueryInterface took, so the caller must release it. T
// and iid have to name the same interface, because the cast from void* checks nothing. A failed
// query is recorded but does not stop the test, so callers assert on the pointer before using it
// where a null would crash.
template <class T>
T* Query(IUnknown* object, REFIID iid, Caller caller = Caller::Here())
{
    CallerTrace trace(caller);
    void* out = nullptr;
    EXPECT_HR(DD_OK, object->QueryInterface(iid, &out));
    return static_cast<T*>(out);
}

// All three further versions are queried from dd1, yet dd1's count is expected to stay at 1,
// because each query counts on the interface it hands out and not on the one it was asked through.
TEST_F(DirectDrawConformance, EachDirectDrawVersionKeepsItsOwnCount)
{
    IDirectDraw* dd1 = nullptr;
    ASSERT_HR(DD_OK, DirectDrawCreate(nullptr, &dd1, nullptr));
    ASSERT_NE(dd1, nullptr);
    auto* dd2 = Query<IDirectDraw2>(dd1, IID_IDirectDraw2);
    auto* dd4 = Query<IDirectDraw4>(dd1, IID_IDirectDraw4);
    auto* dd7 = Query<IDirectDraw7>(dd1, IID_IDirectDraw7);
    ASSERT_TRUE(dd2 && dd4 && dd7);
    const void* pointers[] = {dd1, dd2, dd4, dd7};
    // Starting j at i + 1 compares each pair once, so four pointers give six comparisons.
    for (int i = 0; i < 4; ++i)
        for (int j = i + 1; j < 4; ++j) EXPECT_NE(pointers[i], pointers[j]) << i << " " << j;
    EXPECT_EQ(RefCount(dd1), 1u);
    EXPECT_EQ(RefCount(dd2), 1u);
    EXPECT_EQ(RefCount(dd4), 1u);
    EXPECT_EQ(RefCount(dd7), 1u);

    // Asked through version 2, the query must answer with version 7's pointer and raise version
    // 7's count to 2, leaving version 2's at 1.
    IUnknown* unknown = Query<IUnknown>(dd2, kIidUnknown);
    EXPECT_EQ(static_cast<void*>(unknown), static_cast<void*>(dd7))
        << "IUnknown is version 7's interface";
    EXPECT_EQ(RefCount(dd7), 2u);
    EXPECT_EQ(RefCount(dd2), 1u);
    unknown->Release();
    // Going back from version 7 has to find the very pointer DirectDrawCreate returned, with its
    // count raised from 1 to 2, and not a second version 1 interface.
    auto* again = Query<IDirectDraw>(dd7, IID_IDirectDraw);
    EXPECT_EQ(again, dd1);
    EXPECT_EQ(RefCount(dd1), 2u);
    again->Release();

    // Surfaces made through versions 4 and 7 hold the interface they were made through.
    ASSERT_HR(DD_OK, dd7->SetCooperativeLevel(window_, DDSCL_NORMAL));
    // Versions 4 and 7 both take the longer description, so one desc2 serves both CreateSurface
    // calls; versions 1 and 2 need the shorter one built below.
    DDSURFACEDESC2 desc2 = OffscreenDesc(8, 8, kSystem);
    IDirectDrawSurface7* s7 = nullptr;
    ASSERT_HR(DD_OK, dd7->CreateSurface(&desc2, &s7, nullptr));
    // One count is the test's own and the other is held by the new surface until its last release.
    EXPECT_EQ(RefCount(dd7), 2u);
    IDirectDrawSurface4* s4 = nullptr;
    ASSERT_HR(DD_OK, dd4->CreateSurface(&desc2, &s4, nullptr));
    EXPECT_EQ(RefCount(dd4), 2u);
    DDSURFACEDESC desc = ShortDesc(8, 8, kSystem);
    IDirectDrawSurface* s1 = nullptr;
    ASSERT_HR(DD_OK, dd1->CreateSurface(&desc, &s1, nullptr));
    IDirectDrawSurface* s2 = nullptr;
    ASSERT_HR(DD_OK, dd2->CreateSurface(&desc, &s2, nullptr));
    // Unlike versions 4 and 7, versions 1 and 2 gain no count from the surfaces made through them.
    EXPECT_EQ(RefCount(dd1), 1u);
    EXPECT_EQ(RefCount(dd2), 1u);

    void* ddi = nullptr;
    ASSERT_HR(DD_OK, s7->GetDDInterface(&ddi));
    EXPECT_EQ(ddi, static_cast<void*>(dd7)) << "GetDDInterface names the creating interface";
    // GetDDInterface hands out a counted reference. Without this release, dd7 would still stand at
    // 2 when the test later expects 1.
    static_cast<IUnknown*>(ddi)->Release();
    // GetDDInterface first appears in the version 2 surface interface, so s1 has to be queried for
    // it. The answer is still dd1, through which the surface was made, whichever surface version
    // asks.
    auto* s1as2 = Query<IDirectDrawSurface2>(s1, IID_IDirectDrawSurface2);
    ASSERT_HR(DD_OK, s1as2->GetDDInterface(&ddi));
    EXPECT_EQ(ddi, static_cast<void*>(dd1));
    static_cast<IUnknown*>(ddi)->Release();
    s1as2->Release();

    // The surface must go before dd7's count is read: its last release drops that count from 2 to
    // 1.
    ExpectLastRelease(s7, "version 7 surface");
    EXPECT_EQ(RefCount(dd7), 1u) << "the surface let go of its creator";
    ExpectLastRelease(s4, "version 4 surface");
    EXPECT_EQ(RefCount(dd4), 1u);
    ExpectLastRelease(s1, "version 1 surface");
    ExpectLastRelease(s2, "version 2 surface");
    // Released in an order other than made: the object lives while any count is held.
    EXPECT_EQ(dd4->Release(), 0u);
    // Release returns the count of the one interface it is called on, so each call reports 0 even
    // while other versions still keep the object alive.
    EXPECT_EQ(dd1->Release(), 0u);
    EXPECT_EQ(dd7->Release(), 0u);
    EXPECT_EQ(dd2->Release(), 0u);
}

TEST_F(DirectDrawConformance, EachSurfaceVersionKeepsItsOwnCount)
{
    // The 16 bit mode matters further down, where the fill value 0x1234 is read back as one
    // uint16_t pixel.
    IDirectDraw7* dd = Open(16);
    ASSERT_NE(dd, nullptr);
    IDirectDraw* dd1 = Query<IDirectDraw>(dd, IID_IDirectDraw);
    DDSURFACEDESC desc = ShortDesc(8, 4, kSystem);
    IDirectDrawSurface* s1 = nullptr;
    ASSERT_HR(DD_OK, dd1->CreateSurface(&desc, &s1, nullptr));
    auto* s2 = Query<IDirectDrawSurface2>(s1, IID_IDirectDrawSurface2);
    auto* s3 = Query<IDirectDrawSurface3>(s1, IID_IDirectDrawSurface3);
    auto* s4 = Query<IDirectDrawSurface4>(s1, IID_IDirectDrawSurface4);
    auto* s7 = Query<IDirectDrawSurface7>(s1, IID_IDirectDrawSurface7);
    ASSERT_TRUE(s2 && s3 && s4 && s7);
    const void* pointers[] = {s1, s2, s3, s4, s7};
    for (int i = 0; i < 5; ++i) {
        // The pointers are kept as void* so that addresses can be compared; going back to IUnknown
        // works because every COM interface begins with the IUnknown methods.
        EXPECT_EQ(RefCount(static_cast<IUnknown*>(const_cast<void*>(pointers[i]))), 1u) << i;
        for (int j = i + 1; j < 5; ++j) EXPECT_NE(pointers[i], pointers[j]) << i << " " << j;
    }
    // COM requires the same IUnknown pointer whichever interface is asked, so two different
    // starting points are tried. For surfaces it is version 1's pointer, whereas the DirectDraw
    // object answers with version 7's.
    for (IUnknown* from : {static_cast<IUnknown*>(s7), static_cast<IUnknown*>(s3)}) {
        IUnknown* unknown = Query<IUnknown>(from, kIidUnknown);
        EXPECT_EQ(static_cast<void*>(unknown), static_cast<void*>(s1))
            << "IUnknown is the first version's interface";
        // This brings s1's count back to 1; otherwise its release near the end of the test would
        // not return 0.
        unknown->Release();
    }

    // One object: a fill through version 7 is read through version 1.
    DDBLTFX fx = FillFx(0x1234);
    ASSERT_HR(DD_OK, s7->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL, &fx));
    DDSURFACEDESC locked = {};
    locked.dwSize = sizeof locked;
    ASSERT_HR(DD_OK, s1->Lock(nullptr, &locked, DDLOCK_WAIT, nullptr));
    EXPECT_EQ(*static_cast<uint16_t*>(locked.lpSurface), 0x1234);
    EXPECT_EQ(locked.dwWidth, 8u);
    // Version 1's Unlock takes the pointer Lock returned, not a rectangle.
    EXPECT_HR(DD_OK, s1->Unlock(locked.lpSurface));

    // Each version's GetSurfaceDesc and CreateSurface take that version's size only.
    DDSURFACEDESC shortDesc = {};
    shortDesc.dwSize = sizeof shortDesc;
    EXPECT_HR(DD_OK, s3->GetSurfaceDesc(&shortDesc));
    EXPECT_EQ(shortDesc.dwHeight, 4u);
    EXPECT_EQ(shortDesc.ddsCaps.dwCaps & DDSCAPS_SYSTEMMEMORY, DWORD(DDSCAPS_SYSTEMMEMORY));
    // Only the stated size changes while the storage stays short, so the call has to refuse before
    // it writes anything.
    shortDesc.dwSize = sizeof(DDSURFACEDESC2);
    EXPECT_HR(DDERR_INVALIDPARAMS, s1->GetSurfaceDesc(&shortDesc));
    DDSURFACEDESC2 longDesc = Desc();
    EXPECT_HR(DD_OK, s4->GetSurfaceDesc(&longDesc));
    EXPECT_EQ(longDesc.dwWidth, 8u);
    DDSURFACEDESC wrong = ShortDesc(8, 8, kSystem);
    wrong.dwSize = sizeof(DDSURFACEDESC2);
    IDirectDrawSurface* none = nullptr;
    EXPECT_HR(DDERR_INVALIDPARAMS, dd1->CreateSurface(&wrong, &none, nullptr));
    // The mirror case: a valid long description that states the short size, given to version 7.
    DDSURFACEDESC2 wrong2 = OffscreenDesc(8, 8, kSystem);
    wrong2.dwSize = sizeof(DDSURFACEDESC);
    IDirectDrawSurface7* none7 = nullptr;
    EXPECT_HR(DDERR_INVALIDPARAMS, dd->CreateSurface(&wrong2, &none7, nullptr));
    DDSCAPS caps = {};
    EXPECT_HR(DD_OK, s2->GetCaps(&caps));
    // Masking lets the surface report further caps, as long as all the requested ones are present.
    EXPECT_EQ(caps.dwCaps & kSystem, kSystem);

    // Released in another order than taken: the surface lives while any count is held.
    EXPECT_EQ(s1->Release(), 0u);
    EXPECT_EQ(s7->Release(), 0u);
    // Versions 1 and 7 have been released by now, including the interface the surface was created
    // through, yet versions 2, 3 and 4 still hold counts.
    EXPECT_HR(DD_OK, s3->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL, &fx))
        << "the surface lives on through its version 3 interface";
    EXPECT_EQ(s3->Release(), 0u);
    EXPECT_EQ(s2->Release(), 0u);
    EXPECT_EQ(s4->Release(), 0u);
    dd1->Release();
    ExpectLastRelease(dd, "DirectDraw object");
}

TEST_F(DirectDrawConformance, CapsOfTheDriverAndTheEmulation)
{
    IDirectDraw7* dd = Create();
    ASSERT_NE(dd, nullptr);
    DDCAPS driver = {};
    driver.dwSize = sizeof driver;
    DDCAPS emulation = {};
    emulation.dwSize = sizeof emulation;
    ASSERT_HR(DD_OK, dd->GetCaps(&driver, &emulation));
    // The driver and the emulation have to meet the same minimum; the masks allow either to offer
    // more.
    for (const DDCAPS* caps : {&driver, &emulation}) {
        const DWORD blits = DDCAPS_BLT | DDCAPS_BLTSTRETCH | DDCAPS_BLTCOLORFILL | DDCAPS_COLORKEY |
                            DDCAPS_PALETTE | DDCAPS_CANCLIP;
        EXPECT_EQ(caps->dwCaps & blits, blits) << std::hex << caps->dwCaps;
        EXPECT_TRUE(caps->dwCKeyCaps & DDCKEYCAPS_SRCBLT) << std::hex << caps->dwCKeyCaps;
        EXPECT_TRUE(caps->dwPalCaps & DDPCAPS_8BIT) << std::hex << caps->dwPalCaps;
        EXPECT_GT(caps->dwVidMemTotal, 0u);
        EXPECT_EQ(caps->dwSize, DWORD(sizeof(DDCAPS)));
    }
    // Earlier versions' shorter structures are filled as far as they reach.
    struct {
        DDCAPS caps;
        DWORD guard;
    } shorter;
    // The 0xAB pattern makes a stray write visible, both in the tail of caps and in the guard that
    // follows it.
    std::memset(&shorter, 0xAB, sizeof shorter);
    const DWORD dx5Size = 364;
    shorter.caps.dwSize = dx5Size;
    ASSERT_HR(DD_OK, dd->GetCaps(&shorter.caps, nullptr));
    EXPECT_EQ(shorter.caps.dwCaps, driver.dwCaps);
    const auto* bytes = reinterpret_cast<const uint8_t*>(&shorter.caps);
    // Bytes 0 to 363 lie within the stated size, so index 364 is the first one that must keep its
    // pattern.
    EXPECT_EQ(bytes[dx5Size], 0xAB) << "nothing past dwSize is written";
    EXPECT_EQ(shorter.guard, 0xABABABABu);
    // Either pointer may be null, but not both.
    EXPECT_HR(DD_OK, dd->GetCaps(nullptr, &emulation));
    EXPECT_HR(DDERR_INVALIDPARAMS, dd->GetCaps(nullptr, nullptr));
    ExpectLastRelease(dd, "DirectDraw object");
}

TEST_F(DirectDrawConformance, DisplayModeAsSetAndAsListed)
{
    for (int bits : {8, 16, 32}) {
        SCOPED_TRACE("bits " + std::to_string(bits));
        IDirectDraw7* dd = Open(bits);
        ASSERT_NE(dd, nullptr);
        DDSURFACEDESC2 mode = Desc();
        ASSERT_HR(DD_OK, dd->GetDisplayMode(&mode));
        const DWORD named = DDSD_WIDTH | DDSD_HEIGHT | DDSD_PITCH | DDSD_PIXELFORMAT;
        EXPECT_EQ(mode.dwFlags & named, named) << std::hex << mode.dwFlags;
        EXPECT_EQ(mode.dwWidth, DWORD(kModeWidth));
        EXPECT_EQ(mode.dwHeight, DWORD(kModeHeight));
        EXPECT_EQ(mode.ddpfPixelFormat.dwRGBBitCount, DWORD(bits));
        // Rows are expected without padding: a width of 640 at 16 bits would give 640 * 16 / 8 =
        // 1280 bytes.
        EXPECT_EQ(mode.lPitch, LONG(kModeWidth * bits / 8));
        EXPECT_EQ((mode.ddpfPixelFormat.dwFlags & DDPF_PALETTEINDEXED8) != 0, bits == 8);
        IDirectDraw* dd1 = Query<IDirectDraw>(dd, IID_IDirectDraw);
        DDSURFACEDESC shortMode = {};
        shortMode.dwSize = sizeof shortMode;
        EXPECT_HR(DD_OK, dd1->GetDisplayMode(&shortMode));
        EXPECT_EQ(shortMode.dwWidth, DWORD(kModeWidth));
        // Every version takes either size, no other; the first fills the shorter one.
        DDSURFACEDESC2 longMode = Desc();
        EXPECT_HR(DD_OK, dd1->GetDisplayMode(reinterpret_cast<DDSURFACEDESC*>(&longMode)));
        // The size went in as the longer structure's and comes back as the shorter one's, showing
        // which layout version 1 filled in.
        EXPECT_EQ(longMode.dwSize, DWORD(sizeof(DDSURFACEDESC)));
        EXPECT_EQ(longMode.dwHeight, DWORD(kModeHeight));
        // Clearing the structure ensures that the height checked next comes from version 7's call
        // and not from the earlier one.
        shortMode = {};
        shortMode.dwSize = sizeof shortMode;
        EXPECT_HR(DD_OK, dd->GetDisplayMode(reinterpret_cast<DDSURFACEDESC2*>(&shortMode)));
        EXPECT_EQ(shortMode.dwHeight, DWORD(kModeHeight));
        // 100 matches neither structure's size.
        shortMode.dwSize = 100;
        EXPECT_HR(DDERR_INVALIDPARAMS, dd1->GetDisplayMode(&shortMode));
        EXPECT_HR(DDERR_INVALIDPARAMS, dd->GetDisplayMode(nullptr));
        dd1->Release();
        ExpectLastRelease(dd, "DirectDraw object");
    }
}

struct ListedModes {
    std::vector<DDSURFACEDESC2> modes;
    // The list is never empty when this is compared, so -1 never matches and every mode is listed.
    // With 2, the second call stores its mode and then cancels, leaving two entries.
    int stopAfter = -1;
};

// The description is copied because the tests read the list after the enumeration has returned.
HRESULT WINAPI ListMode(LPDDSURFACEDESC2 desc, LPVOID context)
{
    auto* listed = static_cast<ListedModes*>(context);
    listed->modes.push_back(*desc);
    return int(listed->modes.size()) == listed->stopAfter ? DDENUMRET_CANCEL : DDENUMRET_OK;
}

// Descriptions of another size are passed over without stopping, so a single wrong one leaves the
// count below the number of modes version 7 listed.
HRESULT WINAPI CountShortMode(LPDDSURFACEDESC desc, LPVOID context)
{
    if (desc->dwSize == sizeof(DDSURFACEDESC)) ++*static_cast<int*>(context);
    return DDENUMRET_OK;
}

TEST_F(DirectDrawConformance, EnumDisplayModesListsEachDepthAndStopsWhenAsked)
{
    IDirectDraw7* dd = Create();
    ASSERT_NE(dd, nullptr);
    ListedModes all;
    ASSERT_HR(DD_OK, dd->EnumDisplayModes(0, nullptr, &all, ListMode));
    for (int bits : {8, 16, 32}) {
        int found = 0;
        for (const DDSURFACEDESC2& m : all.modes) {
            EXPECT_EQ(m.dwSize, DWORD(sizeof(DDSURFACEDESC2)));
            const DWORD named = DDSD_WIDTH | DDSD_HEIGHT | DDSD_PITCH | DDSD_PIXELFORMAT;
            EXPECT_EQ(m.dwFlags & named, named);
            EXPECT_EQ(m.lPitch, LONG(m.dwWidth * m.ddpfPixelFormat.dwRGBBitCount / 8));
            // Each match adds 1, so the check for exactly one fails on a repeated mode as well as
            // on a missing one.
            found += m.dwWidth == 640 && m.dwHeight == 480 &&
                     m.ddpfPixelFormat.dwRGBBitCount == DWORD(bits);
        }
        EXPECT_EQ(found, 1) << "640x480 at " << bits << " bits";
    }

    DDSURFACEDESC2 filter = Desc();
    // The flags choose which fields a mode has to match; with width, height and pixel format all
    // named, one mode is left.
    filter.dwFlags = DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
    filter.dwWidth = 800;
    filter.dwHeight = 600;
    filter.ddpfPixelFormat = FormatOfDepth(16);
    ListedModes one;
    ASSERT_HR(DD_OK, dd->EnumDisplayModes(0, &filter, &one, ListMode));
    ASSERT_EQ(one.modes.size(), 1u);
    EXPECT_EQ(one.modes[0].dwWidth, 800u);
    EXPECT_EQ(one.modes[0].ddpfPixelFormat.dwRGBBitCount, 16u);

    ListedModes stopped;
    stopped.stopAfter = 2;
    // Cancelling is not an error: the enumeration still returns DD_OK.
    ASSERT_HR(DD_OK, dd->EnumDisplayModes(0, nullptr, &stopped, ListMode));
    EXPECT_EQ(stopped.modes.size(), 2u) << "DDENUMRET_CANCEL ends the listing";
    EXPECT_HR(DDERR_INVALIDPARAMS, dd->EnumDisplayModes(0, nullptr, nullptr, nullptr));

    IDirectDraw* dd1 = Query<IDirectDraw>(dd, IID_IDirectDraw);
    int shortOnes = 0;
    ASSERT_HR(DD_OK, dd1->EnumDisplayModes(0, nullptr, &shortOnes, CountShortMode));
    EXPECT_EQ(size_t(shortOnes), all.modes.size()) << "version 1 lists the shorter descriptions";
    dd1->Release();
    ExpectLastRelease(dd, "DirectDraw object");
}

TEST_F(DirectDrawConformance, LevelVerticalBlankAndMonitorAnswers)
{
    IDirectDraw7* dd = Create();
    ASSERT_NE(dd, nullptr);
    EXPECT_HR(DD_OK, dd->TestCooperativeLevel()) << "no level set";
    ASSERT_HR(DD_OK, dd->SetCooperativeLevel(window_, DDSCL_FULLSCREEN | DDSCL_EXCLUSIVE));
    EXPECT_HR(DD_OK, dd->TestCooperativeLevel());
    EXPECT_HR(DD_OK, dd->WaitForVerticalBlank(DDWAITVB_BLOCKBEGIN, nullptr));
    EXPECT_HR(DD_OK, dd->WaitForVerticalBlank(DDWAITVB_BLOCKEND, nullptr));
    EXPECT_HR(DDERR_UNSUPPORTED, dd->WaitForVerticalBlank(DDWAITVB_BLOCKBEGINEVENT, nullptr));
    // 7 is neither TRUE nor FALSE, so the check below passes only if the call wrote an answer.
    BOOL blank = 7;
    EXPECT_HR(DD_OK, dd->GetVerticalBlankStatus(&blank));
    EXPECT_TRUE(blank == TRUE || blank == FALSE);
    DWORD frequency = 0;
    EXPECT_HR(DD_OK, dd->GetMonitorFrequency(&frequency));
    EXPECT_GT(frequency, 0u);
    DWORD codes = 5;
    // With no array to fill, the call has to succeed; the count it reports is not checked.
    EXPECT_HR(DD_OK, dd->GetFourCCCodes(&codes, nullptr));
    DWORD total = 0, free = 0;
    DDSCAPS2 video = {DDSCAPS_VIDEOMEMORY, 0, 0, 0};
    EXPECT_HR(DD_OK, dd->GetAvailableVidMem(&video, &total, &free));
    // The amounts depend on the machine, so only their relation is tested.
    EXPECT_GE(total, free);
    IDirectDrawSurface7* gdi = nullptr;
    EXPECT_HR(DDERR_NOTFOUND, dd->GetGDISurface(&gdi)) << "no primary yet";
    EXPECT_HR(DDERR_NOTFOUND, dd->FlipToGDISurface());
    // The object was already initialised when it was created, so a second Initialize is refused.
    EXPECT_HR(DDERR_ALREADYINITIALIZED, dd->Initialize(nullptr));
    ExpectLastRelease(dd, "DirectDraw object");
}

}  // namespace
}  // namespace ddraw_conformance
