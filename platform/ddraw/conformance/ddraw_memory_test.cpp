// Where surface memory lives: surfaces made on the caller's memory (DDSD_LPSURFACE), duplicates
// of a surface, and the surface a description can make (EnumSurfaces with
// DDENUMSURFACES_CANBECREATED).
#include "ddraw_conformance.h"

namespace ddraw_conformance {
namespace {

// Builds surface descriptions that bring their own pixels, pitch or format, and checks what
// CreateSurface, DuplicateSurface and EnumSurfaces make of them. Two small builders feed the
// tests; each test opens its own DirectDraw object and releases its surfaces before that object,
// so the final release check can hold. Placement of memory is proved in two ways: by the address
// Lock reports and by bytes or pixels read back after a fill. Enumeration reports through a
// callback that copies its arguments into a record on the test's stack, which the test reads once
// EnumSurfaces has returned.
DDPIXELFORMAT Rgb555()
{
    DDPIXELFORMAT pf = FormatOfDepth(16);
    // Red moves to bits 10 to 14 and green to bits 5 to 9. The blue mask and the bit count stay
    // those of the 16-bit format, so a 5-5-5 pixel still takes two bytes.
    pf.dwRBitMask = 0x7C00;
    pf.dwGBitMask = 0x03E0;
    return pf;
}

// Describes a surface 4 rows high on the given memory, which must therefore hold 4 pitches and
// outlive the surface. A bits value of 15 selects 5-5-5; other values go to FormatOfDepth.
DDSURFACEDESC2 OnMemory(void* memory, DWORD width, LONG pitch, DWORD caps, int bits)
{
    DDSURFACEDESC2 desc = OffscreenDesc(width, 4, caps);
    desc.dwFlags |= DDSD_LPSURFACE | DDSD_PITCH | DDSD_PIXELFORMAT;
    desc.lpSurface = memory;
    desc.lPitch = pitch;
    desc.ddpfPixelFormat = bits == 15 ? Rgb555() : FormatOfDepth(bits);
    return desc;
}

TEST_F(DirectDrawConformance, SurfacesOnTheCallersMemory)
{
    IDirectDraw7* dd = Open(16);
    ASSERT_NE(dd, nullptr);
    // The largest case uses 4 rows of 64 bytes, 256 in all, starting 8 bytes in. Being static, the
    // block outlives the surfaces made on it.
    static uint8_t memory[64 * 8 + 16];
    uint8_t* at = memory + 8;
    DDSURFACEDESC2 noPitch = OnMemory(at, 16, 64, kSystem, 15);
    // The field keeps its 64; with the flag cleared it counts as not given, which is what the
    // refusal rests on.
    noPitch.dwFlags &= ~DWORD(DDSD_PITCH);
    DDSURFACEDESC2 primary = Desc();
    // Address and pitch are both valid here, so the refusal comes from asking for a primary on the
    // caller's memory.
    primary.dwFlags = DDSD_CAPS | DDSD_LPSURFACE | DDSD_PITCH;
    primary.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
    primary.lpSurface = at;
    primary.lPitch = 64;
    DDSURFACEDESC2 noFormat = OnMemory(at, 16, 64, kSystem, 16);
    noFormat.dwFlags &= ~DWORD(DDSD_PIXELFORMAT);
    // A row of 16 pixels at 2 bytes needs 32 bytes: pitches 32, 36 and 64 pass, 30 is too short,
    // and 33 and 34 are long enough but no multiple of 4. At 8 bits, 5 pixels need 5 bytes: 8
    // passes and 6 fails for the same reason.
    const struct {
        const char* name;
        DDSURFACEDESC2 desc;
        HRESULT expected;
    } cases[] = {
        {"5-5-5 in system memory", OnMemory(at, 16, 64, kSystem, 15), DD_OK},
        {"the display's format", noFormat, DD_OK},
        {"no memory asked for", OnMemory(at, 16, 64, kAnyMemory, 15), DD_OK},
        {"the pitch of a row exactly", OnMemory(at, 16, 32, kSystem, 15), DD_OK},
        {"a pitch of 36", OnMemory(at, 16, 36, kSystem, 15), DD_OK},
        {"8 bits, 5 wide, pitch 8", OnMemory(at, 5, 8, kSystem, 8), DD_OK},
        {"no pitch", noPitch, DDERR_INVALIDPARAMS},
        {"video memory", OnMemory(at, 16, 64, kVideo, 15), DDERR_INVALIDCAPS},
        {"a pitch short of a row", OnMemory(at, 16, 30, kSystem, 15), DDERR_INVALIDPARAMS},
        {"a pitch of 34", OnMemory(at, 16, 34, kSystem, 15), DDERR_INVALIDPARAMS},
        {"a pitch of 33", OnMemory(at, 16, 33, kSystem, 15), DDERR_INVALIDPARAMS},
        {"a pitch of 0", OnMemory(at, 16, 0, kSystem, 15), DDERR_INVALIDPARAMS},
        {"8 bits, 5 wide, pitch 6", OnMemory(at, 5, 6, kSystem, 8), DDERR_INVALIDPARAMS},
        {"a null address", OnMemory(nullptr, 16, 64, kSystem, 15), DDERR_INVALIDPARAMS},
        {"a primary surface", primary, DDERR_INVALIDPARAMS},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The fill of an earlier case stays in the block, so it is cleared before the zero checks
        // below can mean anything.
        std::memset(memory, 0, sizeof memory);
        DDSURFACEDESC2 asked = c.desc;
        IDirectDrawSurface7* surface = nullptr;
        ASSERT_HR(c.expected, dd->CreateSurface(&asked, &surface, nullptr));
        if (c.expected != DD_OK) {
            EXPECT_EQ(surface, nullptr);
            continue;
        }
        DDSURFACEDESC2 desc = Desc();
        ASSERT_HR(DD_OK, surface->GetSurfaceDesc(&desc));
        EXPECT_EQ(desc.lPitch, c.desc.lPitch);
        // System memory is reported even for the case that named no memory, since the caller's
        // block is system memory.
        EXPECT_EQ(desc.ddsCaps.dwCaps, kSystem);
        // A description read without a lock carries no address; Lock below is what gives it.
        EXPECT_EQ(desc.dwFlags & DDSD_LPSURFACE, 0u);
        EXPECT_EQ(desc.lpSurface, nullptr);
        DDSURFACEDESC2 locked = Desc();
        ASSERT_HR(DD_OK, surface->Lock(nullptr, &locked, DDLOCK_WAIT, nullptr));
        EXPECT_EQ(locked.lpSurface, at);
        EXPECT_EQ(locked.lPitch, c.desc.lPitch);
        ASSERT_HR(DD_OK, surface->Unlock(nullptr));
        // A fill lands in the caller's rows.
        const int bytes = int(desc.ddpfPixelFormat.dwRGBBitCount / 8);
        // The low byte is 0x34 whether the pixel takes 8 bits or 16 in little-endian order, so one
        // expected value serves every case.
        DDBLTFX fx = FillFx(0x1234);
        // Right and bottom are exclusive, so this is the single pixel in column 1 of row 2.
        RECT r = {1, 2, 2, 3};
        ASSERT_HR(DD_OK, surface->Blt(&r, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx));
        // With a pitch of 64 and 2 bytes a pixel this is byte 130. The next two checks look at
        // byte 128, the pixel to the left, and byte 66, the pixel above, to show that the fill
        // spread to neither.
        EXPECT_EQ(at[2 * c.desc.lPitch + bytes], 0x34);
        EXPECT_EQ(at[2 * c.desc.lPitch], 0);
        EXPECT_EQ(at[c.desc.lPitch + bytes], 0);
        ExpectLastRelease(surface, "surface");
        EXPECT_EQ(at[2 * c.desc.lPitch + bytes], 0x34) << "the memory stays the caller's";
    }
    // Row 0 starts 192 bytes in and each later row lies 64 bytes lower, so row 3 ends up at the
    // start of the block and all four stay inside it.
    DDSURFACEDESC2 upward = OnMemory(at + 3 * 64, 16, -64, kSystem, 15);
    IDirectDrawSurface7* surface = nullptr;
    HRESULT hr = dd->CreateSurface(&upward, &surface, nullptr);
    KNOWN_DIFFERENCE_LINUX("surfaces here take no negative pitch (rows upward in memory)")
    {
        EXPECT_HR(DD_OK, hr);
    }
    // Released whichever way the creation went, or the surface could keep the DirectDraw object
    // from its last release.
    if (surface) surface->Release();
    ExpectLastRelease(dd, "DirectDraw object");
}

// A duplicate has the original's format, size and keys, and is documented to share its memory,
// which lasts until the last of them goes.
TEST_F(DirectDrawConformance, DuplicatesOfOffscreenSurfaces)
{
    IDirectDraw7* dd = Open(16);
    ASSERT_NE(dd, nullptr);
    for (int bits : {8, 15, 16, 32}) {
        SCOPED_TRACE("bits " + std::to_string(bits));
        DDSURFACEDESC2 asked = OffscreenDesc(6, 4, kSystem);
        asked.dwFlags |= DDSD_PIXELFORMAT | DDSD_CKSRCBLT;
        asked.ddpfPixelFormat = bits == 15 ? Rgb555() : FormatOfDepth(bits);
        // Low and high are equal: the key is one value, not a range.
        asked.ddckCKSrcBlt = DDCOLORKEY{5, 5};
        IDirectDrawSurface7* original = Make(dd, asked);
        ASSERT_NE(original, nullptr);
        IDirectDrawSurface7* duplicate = nullptr;
        ASSERT_HR(DD_OK, dd->DuplicateSurface(original, &duplicate));
        ASSERT_NE(duplicate, nullptr);
        EXPECT_NE(duplicate, original);
        DDSURFACEDESC2 a = Desc(), b = Desc();
        ASSERT_HR(DD_OK, original->GetSurfaceDesc(&a));
        ASSERT_HR(DD_OK, duplicate->GetSurfaceDesc(&b));
        EXPECT_EQ(b.dwWidth, a.dwWidth);
        EXPECT_EQ(b.dwHeight, a.dwHeight);
        EXPECT_EQ(b.lPitch, a.lPitch);
        EXPECT_EQ(b.ddsCaps.dwCaps, a.ddsCaps.dwCaps);
        // Compares the whole structure, so size, flags and bit count must agree as well as the
        // masks.
        EXPECT_EQ(std::memcmp(&b.ddpfPixelFormat, &a.ddpfPixelFormat, sizeof a.ddpfPixelFormat), 0);
        DDCOLORKEY key = {};
        EXPECT_HR(DD_OK, duplicate->GetColorKey(DDCKEY_SRCBLT, &key));
        EXPECT_EQ(key.dwColorSpaceLowValue, 5u);

        // The value fits in 8 bits, so the same number is expected back at each depth. It is
        // written through the original and read through the duplicate.
        DDBLTFX fx = FillFx(0x2A);
        ASSERT_HR(DD_OK,
                  original->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx));
        const std::vector<uint32_t> seen = ReadPixels(duplicate);
        // Each surface is unlocked before the other is locked. The addresses are kept for
        // comparison and not read through.
        DDSURFACEDESC2 lockA = Desc(), lockB = Desc();
        ASSERT_HR(DD_OK, original->Lock(nullptr, &lockA, DDLOCK_WAIT, nullptr));
        ASSERT_HR(DD_OK, original->Unlock(nullptr));
        ASSERT_HR(DD_OK, duplicate->Lock(nullptr, &lockB, DDLOCK_WAIT, nullptr));
        ASSERT_HR(DD_OK, duplicate->Unlock(nullptr));
        KNOWN_DIFFERENCE_WINE("IDirectDraw7::DuplicateSurface method (ddraw.h)",
                              "Wine's duplicate has memory of its own")
        {
            EXPECT_EQ(lockB.lpSurface, lockA.lpSurface);
            EXPECT_EQ(seen, std::vector<uint32_t>(6 * 4, 0x2A)) << "the original's fill";
        }
        ExpectLastRelease(original, "original");
        // The duplicate goes on alone.
        fx = FillFx(0x15);
        ASSERT_HR(DD_OK,
                  duplicate->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx));
        // 0x15 differs from the earlier 0x2A, so pixels left from the first fill cannot pass for
        // the new one.
        EXPECT_EQ(ReadPixels(duplicate), std::vector<uint32_t>(6 * 4, 0x15));
        ExpectLastRelease(duplicate, "duplicate");
    }

    // A duplicate of a surface on the caller's memory.
    static uint8_t memory[32 * 4];
    // A row of 8 pixels at 16 bits takes 16 bytes; the pitch of 32 leaves a gap, and 4 rows fill
    // the 128 bytes.
    DDSURFACEDESC2 onMemory = OffscreenDesc(8, 4, kSystem);
    onMemory.dwFlags |= DDSD_LPSURFACE | DDSD_PITCH;
    onMemory.lpSurface = memory;
    onMemory.lPitch = 32;
    IDirectDrawSurface7* original = Make(dd, onMemory);
    ASSERT_NE(original, nullptr);
    IDirectDrawSurface7* duplicate = nullptr;
    ASSERT_HR(DD_OK, dd->DuplicateSurface(original, &duplicate));
    ExpectLastRelease(original, "original on the caller's memory");
    // The lock comes after the original has gone, so the address shows what the duplicate itself
    // still refers to.
    DDSURFACEDESC2 locked = Desc();
    ASSERT_HR(DD_OK, duplicate->Lock(nullptr, &locked, DDLOCK_WAIT, nullptr));
    ASSERT_HR(DD_OK, duplicate->Unlock(nullptr));
    KNOWN_DIFFERENCE_WINE("IDirectDraw7::DuplicateSurface method (ddraw.h)",
                          "Wine's duplicate has memory of its own")
    {
        EXPECT_EQ(locked.lpSurface, memory);
    }
    ExpectLastRelease(duplicate, "duplicate");
    ExpectLastRelease(dd, "DirectDraw object");
}

TEST_F(DirectDrawConformance, PrimaryAndBackBuffersAreNotDuplicated)
{
    IDirectDraw7* dd = Open(16);
    ASSERT_NE(dd, nullptr);
    IDirectDrawSurface7* primary = Make(dd, PrimaryDesc());
    ASSERT_NE(primary, nullptr);
    DDSCAPS2 caps = {DDSCAPS_BACKBUFFER, 0, 0, {0}};
    IDirectDrawSurface7* back = nullptr;
    ASSERT_HR(DD_OK, primary->GetAttachedSurface(&caps, &back));
    IDirectDrawSurface7* duplicate = nullptr;
    HRESULT ofPrimary = dd->DuplicateSurface(primary, &duplicate);
    // Where a duplicate is made after all, it is released and the pointer cleared, so the second
    // attempt cannot release it again.
    if (duplicate) duplicate->Release();
    duplicate = nullptr;
    HRESULT ofBack = dd->DuplicateSurface(back, &duplicate);
    if (duplicate) duplicate->Release();
    KNOWN_DIFFERENCE_WINE("IDirectDraw7::DuplicateSurface method (ddraw.h)",
                          "Wine duplicates the primary surface")
    {
        EXPECT_HR(DDERR_CANTDUPLICATE, ofPrimary);
        EXPECT_HR(DDERR_CANTDUPLICATE, ofBack);
    }
    // Gives back the reference GetAttachedSurface added, before the primary's own last release is
    // checked.
    back->Release();
    ExpectLastRelease(primary, "primary");
    ExpectLastRelease(dd, "DirectDraw object");
}

// The pointer starts at 1, so a null found later was written by the callback and is not just the
// initial value.
struct Enumerated {
    int calls = 0;
    IDirectDrawSurface7* surface = reinterpret_cast<IDirectDrawSurface7*>(1);
    DDSURFACEDESC2 desc = {};
};

// Copies the description, because the pointer belongs to the enumeration, and gives back the
// reference that comes with a surface. The stored pointer is thus for comparing, not for use.
// Returning DDENUMRET_OK asks for further matches, so the count covers them all.
HRESULT WINAPI Remember(IDirectDrawSurface7* surface, DDSURFACEDESC2* desc, void* context)
{
    auto* seen = static_cast<Enumerated*>(context);
    ++seen->calls;
    seen->surface = surface;
    seen->desc = *desc;
    if (surface) surface->Release();
    return DDENUMRET_OK;
}

TEST_F(DirectDrawConformance, EnumeratingTheSurfaceADescriptionCanMake)
{
    IDirectDraw7* dd = Open(16);
    ASSERT_NE(dd, nullptr);
    const DWORD canMake = DDENUMSURFACES_CANBECREATED | DDENUMSURFACES_MATCH;
    DDSURFACEDESC2 desc = OffscreenDesc(8, 4, kSystem);
    desc.dwFlags |= DDSD_PIXELFORMAT;
    desc.ddpfPixelFormat = Rgb555();
    Enumerated seen;
    ASSERT_HR(DD_OK, dd->EnumSurfaces(canMake, &desc, &seen, Remember));
    EXPECT_EQ(seen.calls, 1);
    EXPECT_EQ(seen.surface, nullptr) << "no surface is handed out";
    EXPECT_EQ(seen.desc.dwWidth, 8u);
    EXPECT_EQ(seen.desc.dwHeight, 4u);
    // 8 pixels of 2 bytes; the request gave no pitch, so this one was worked out for the surface.
    EXPECT_EQ(seen.desc.lPitch, 16);
    EXPECT_EQ(seen.desc.ddsCaps.dwCaps, kSystem);
    EXPECT_EQ(seen.desc.ddpfPixelFormat.dwRBitMask, 0x7C00u);
    EXPECT_EQ(seen.desc.dwFlags &
                  (DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PITCH | DDSD_PIXELFORMAT),
              DWORD(DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PITCH | DDSD_PIXELFORMAT));

    Enumerated existing;
    ASSERT_HR(DD_OK, dd->EnumSurfaces(DDENUMSURFACES_DOESEXIST | DDENUMSURFACES_ALL, nullptr,
                                      &existing, Remember));
    EXPECT_EQ(existing.calls, 0) << "the surface made to see is gone";

    DDSURFACEDESC2 refused = desc;
    refused.ddpfPixelFormat = FormatOfDepth(16);  // B5G6R5 is no format surfaces hold
    // Exchanges the red and blue masks and leaves green alone.
    refused.ddpfPixelFormat.dwRBitMask = 0x001F;
    refused.ddpfPixelFormat.dwBBitMask = 0xF800;
    Enumerated none;
    ASSERT_HR(DD_OK, dd->EnumSurfaces(canMake, &refused, &none, Remember));
    // A format that cannot be made is no error here: the call succeeds and the callback is simply
    // not run.
    EXPECT_EQ(none.calls, 0);

    // The can-be-created search is accepted above with MATCH; joined to either of these it is
    // refused before any callback.
    for (DWORD which : {DWORD(DDENUMSURFACES_ALL), DWORD(DDENUMSURFACES_NOMATCH)}) {
        Enumerated other;
        EXPECT_HR(DDERR_INVALIDPARAMS,
                  dd->EnumSurfaces(DDENUMSURFACES_CANBECREATED | which, &desc, &other, Remember))
            << which;
        EXPECT_EQ(other.calls, 0);
    }
    ExpectLastRelease(dd, "DirectDraw object");
}

}  // namespace
}  // namespace ddraw_conformance
