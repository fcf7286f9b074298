// Flipping chains through the public interface: chains of one to three back buffers, their
// ring of attachments, Flip moving the pixels round it, the GDI surface, and what cannot be
// attached or taken apart.
#include "ddraw_conformance.h"

namespace ddraw_conformance {
namespace {

// The count is the only field that differs from PrimaryDesc, so chains made by these tests vary in
// length alone.
DDSURFACEDESC2 ChainDesc(DWORD backBuffers)
{
    DDSURFACEDESC2 desc = PrimaryDesc();
    desc.dwBackBufferCount = backBuffers;
    return desc;
}

// The fills here are uniform, so the top left pixel stands for the whole buffer and tells which
// fill its memory holds. An empty read makes at() throw instead of giving a stray value.
uint32_t FirstPixel(IDirectDrawSurface7* surface) { return ReadPixels(surface).at(0); }

// Filled by CollectAttached, one entry in each vector per surface. The pointers carry no
// reference, so they serve for comparing while the chain is alive and must not be released.
struct Attachments {
    std::vector<IDirectDrawSurface7*> surfaces;
    std::vector<DWORD> caps;
};

// The enumeration hands over a reference with each surface, and giving it back here keeps the
// release counts at the end of the test right. Returning DDENUMRET_OK carries the enumeration on,
// so a second attachment would be recorded too.
HRESULT WINAPI CollectAttached(LPDIRECTDRAWSURFACE7 surface, LPDDSURFACEDESC2 desc, LPVOID context)
{
    auto* found = static_cast<Attachments*>(context);
    found->surfaces.push_back(surface);
    found->caps.push_back(desc->ddsCaps.dwCaps);
    surface->Release();
    return DDENUMRET_OK;
}

TEST_F(DirectDrawConformance, FlipChainsOfOneToThreeBackBuffers)
{
    for (DWORD count = 1; count <= 3; ++count) {
        SCOPED_TRACE("back buffers: " + std::to_string(count));
        // Each length gets its own DirectDraw object and primary, released at the end of the pass,
        // so no count carries over to the next.
        IDirectDraw7* dd = Open(16);
        ASSERT_NE(dd, nullptr);
        IDirectDrawSurface7* front = Make(dd, ChainDesc(count));
        ASSERT_NE(front, nullptr);
        DDSURFACEDESC2 desc = Desc();
        ASSERT_HR(DD_OK, front->GetSurfaceDesc(&desc));
        EXPECT_EQ(desc.dwBackBufferCount, count);

        // The ring: front, the back buffer, each further one attached to the one before, the
        // last to the front again.
        std::vector<IDirectDrawSurface7*> chain{front};
        DDSCAPS2 backCaps = {DDSCAPS_BACKBUFFER, 0, 0, 0};
        IDirectDrawSurface7* member = nullptr;
        // GetAttachedSurface adds a reference. Those on the back buffers are kept until the
        // release loop near the end, which relies on exactly one being held for each.
        ASSERT_HR(DD_OK, front->GetAttachedSurface(&backCaps, &member));
        chain.push_back(member);
        // The further back buffers lack DDSCAPS_BACKBUFFER, so the walk from the first one on has
        // to search by DDSCAPS_FLIP. With one back buffer the loop does not run.
        DDSCAPS2 flipCaps = {DDSCAPS_FLIP, 0, 0, 0};
        for (DWORD i = 1; i < count; ++i) {
            IDirectDrawSurface7* next = nullptr;
            ASSERT_HR(DD_OK, chain.back()->GetAttachedSurface(&flipCaps, &next));
            chain.push_back(next);
        }
        IDirectDrawSurface7* wrapped = nullptr;
        ASSERT_HR(DD_OK, chain.back()->GetAttachedSurface(&flipCaps, &wrapped));
        EXPECT_EQ(wrapped, front) << "the last back buffer leads to the front";
        // The walk came back to the front and took a second reference on it, which must go before
        // the front's last release is checked.
        wrapped->Release();
        for (size_t i = 1; i < chain.size(); ++i) {
            DDSCAPS2 caps = {};
            chain[i]->GetCaps(&caps);
            EXPECT_EQ((caps.dwCaps & DDSCAPS_BACKBUFFER) != 0, i == 1) << i;
            EXPECT_TRUE(caps.dwCaps & DDSCAPS_FLIP) << i;
            EXPECT_FALSE(caps.dwCaps & DDSCAPS_FRONTBUFFER) << i;
        }
        Attachments attached;
        ASSERT_HR(DD_OK, front->EnumAttachedSurfaces(&attached, CollectAttached));
        // The front lists only what is attached to it directly: one surface, even with three back
        // buffers, since the others hang on the one before them.
        ASSERT_EQ(attached.surfaces.size(), 1u);
        EXPECT_EQ(attached.surfaces[0], chain[1]);

        // Flip moves each back buffer's pixels one place towards the front.
        for (size_t i = 0; i < chain.size(); ++i) {
            // Each member gets a colour naming its place: 0x100 for the front, 0x101 for the first
            // back buffer and so on.
            DDBLTFX fx = FillFx(DWORD(0x100 + i));
            ASSERT_HR(DD_OK, chain[i]->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL, &fx));
        }
        ASSERT_HR(DD_OK, front->Flip(nullptr, DDFLIP_WAIT));
        // With two back buffers the colours 0x100, 0x101, 0x102 become 0x101, 0x102, 0x100: member
        // i now shows what i + 1 held, and the remainder sends the front's old pixels to the last.
        // The interface pointers stay in place while the pixels move.
        for (size_t i = 0; i < chain.size(); ++i)
            EXPECT_EQ(FirstPixel(chain[i]), 0x100 + (i + 1) % chain.size()) << "member " << i;
        // With a single back buffer, naming it would be the same as the plain flip. With two, the
        // first flip left 0x101, 0x102, 0x100, and swapping front with last gives 0x100, 0x102,
        // 0x101.
        if (count >= 2) {
            // A target swaps places with the front.
            ASSERT_HR(DD_OK, front->Flip(chain.back(), DDFLIP_WAIT));
            EXPECT_EQ(FirstPixel(front), 0x100u) << "the last back buffer held the old front";
            EXPECT_EQ(FirstPixel(chain.back()), 0x101u);
        }
        // Only the front may start a flip; a back buffer is refused although it carries
        // DDSCAPS_FLIP.
        EXPECT_HR(DDERR_NOTFLIPPABLE, chain[1]->Flip(nullptr, DDFLIP_WAIT));

        // Release returns the count left, so 1 means that the test's reference is gone and the
        // chain's own remains. The back buffers go before the front, whose last release takes the
        // chain down.
        for (size_t i = 1; i < chain.size(); ++i)
            EXPECT_EQ(chain[i]->Release(), 1u) << "the chain holds back buffer " << i;
        ExpectLastRelease(front, "front buffer");
        ExpectLastRelease(dd, "DirectDraw object");
    }
}

TEST_F(DirectDrawConformance, FlipRefusals)
{
    IDirectDraw7* dd = Open(16);
    ASSERT_NE(dd, nullptr);
    IDirectDrawSurface7* front = Make(dd, ChainDesc(1));
    IDirectDrawSurface7* plain = Make(dd, OffscreenDesc(8, 8, kSystem));
    ASSERT_TRUE(front && plain);
    EXPECT_HR(DDERR_NOTFLIPPABLE, plain->Flip(nullptr, DDFLIP_WAIT)) << "no chain";
    EXPECT_HR(DDERR_NOTFLIPPABLE, front->Flip(plain, DDFLIP_WAIT)) << "a target outside it";
    DDSURFACEDESC2 locked = Desc();
    DDSCAPS2 backCaps = {DDSCAPS_BACKBUFFER, 0, 0, 0};
    IDirectDrawSurface7* back = nullptr;
    ASSERT_HR(DD_OK, front->GetAttachedSurface(&backCaps, &back));
    // The lock is on the back buffer while the flip is asked of the front, so one locked member is
    // enough to hold up the whole chain.
    ASSERT_HR(DD_OK, back->Lock(nullptr, &locked, DDLOCK_WAIT, nullptr));
    EXPECT_HR(DDERR_SURFACEBUSY, front->Flip(nullptr, DDFLIP_WAIT)) << "a member is locked";
    back->Unlock(nullptr);
    // The same call succeeds once the lock is gone, which shows that the lock was the sole reason
    // for the refusal.
    EXPECT_HR(DD_OK, front->Flip(nullptr, DDFLIP_WAIT));
    back->Release();
    ExpectLastRelease(plain, "plain surface");
    ExpectLastRelease(front, "front buffer");
    ExpectLastRelease(dd, "DirectDraw object");
}

// Only the chain's own members are attached to each other, and they cannot be taken apart.
TEST_F(DirectDrawConformance, AttachmentRefusals)
{
    IDirectDraw7* dd = Open(16);
    ASSERT_NE(dd, nullptr);
    IDirectDrawSurface7* front = Make(dd, ChainDesc(1));
    IDirectDrawSurface7* plain = Make(dd, OffscreenDesc(8, 8, kSystem));
    IDirectDrawSurface7* other = Make(dd, OffscreenDesc(8, 8, kSystem));
    ASSERT_TRUE(front && plain && other);
    EXPECT_HR(DDERR_CANNOTATTACHSURFACE, plain->AddAttachedSurface(other));
    EXPECT_HR(DDERR_CANNOTATTACHSURFACE, front->AddAttachedSurface(plain));
    EXPECT_EQ(RefCount(plain), 1u) << "a refused attachment holds nothing";
    DDSCAPS2 backCaps = {DDSCAPS_BACKBUFFER, 0, 0, 0};
    IDirectDrawSurface7* back = nullptr;
    ASSERT_HR(DD_OK, front->GetAttachedSurface(&backCaps, &back));
    // The back buffer really is attached and plain is not, yet both calls give the same error.
    EXPECT_HR(DDERR_CANNOTDETACHSURFACE, front->DeleteAttachedSurface(0, back));
    EXPECT_HR(DDERR_CANNOTDETACHSURFACE, front->DeleteAttachedSurface(0, plain));
    DDSCAPS2 still = {DDSCAPS_BACKBUFFER, 0, 0, 0};
    IDirectDrawSurface7* again = nullptr;
    // A refused detach must leave the ring whole, so the same search has to find the same back
    // buffer again.
    EXPECT_HR(DD_OK, front->GetAttachedSurface(&still, &again));
    EXPECT_EQ(again, back);
    // The check above does not stop the test when it fails, so the pointer may still be null here.
    if (again) again->Release();
    back->Release();
    ExpectLastRelease(other, "other surface");
    ExpectLastRelease(plain, "plain surface");
    ExpectLastRelease(front, "front buffer");
    ExpectLastRelease(dd, "DirectDraw object");
}

TEST_F(DirectDrawConformance, TheGDISurfaceIsThePrimarysFirstMemory)
{
    IDirectDraw7* dd = Open(16);
    ASSERT_NE(dd, nullptr);
    IDirectDrawSurface7* front = Make(dd, ChainDesc(2));
    ASSERT_NE(front, nullptr);
    IDirectDrawSurface7* gdi = nullptr;
    ASSERT_HR(DD_OK, dd->GetGDISurface(&gdi));
    EXPECT_EQ(gdi, front) << "before any flip";
    gdi->Release();
    // The colour goes into the memory the front has before any flip, which is the GDI memory, and
    // so marks it for the steps below.
    DDBLTFX fx = FillFx(0x4321);
    ASSERT_HR(DD_OK, front->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL, &fx));
    // The flip sends the marked memory to the last back buffer, and the front shows that of the
    // first one instead.
    ASSERT_HR(DD_OK, front->Flip(nullptr, DDFLIP_WAIT));
    EXPECT_NE(FirstPixel(front), 0x4321u);
    ASSERT_HR(DD_OK, dd->FlipToGDISurface());
    EXPECT_EQ(FirstPixel(front), 0x4321u) << "the GDI memory is shown again";
    ASSERT_HR(DD_OK, dd->GetGDISurface(&gdi));
    // Flips exchange memory between the surfaces and not the objects themselves, so the GDI
    // surface is the same interface pointer as before.
    EXPECT_EQ(gdi, front);
    gdi->Release();
    ExpectLastRelease(front, "front buffer");
    ExpectLastRelease(dd, "DirectDraw object");
}

}  // namespace
}  // namespace ddraw_conformance
