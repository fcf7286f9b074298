// Private data of surfaces, through the public interface: bytes kept under a tag, an interface
// pointer held by the surface until the data is replaced or freed or the surface is destroyed,
// and the sizes and refusals of the three calls.
#include "ddraw_conformance.h"

namespace ddraw_conformance {
namespace {

// The two tags differ in a single digit of the first field, 21 against 22, so a lookup that
// compared less than the whole GUID could take one for the other.
const GUID kTag = {0x3c8f7e21, 0x55aa, 0x4d6b, {0x91, 0x0e, 0x2f, 0x44, 0x6a, 0x17, 0xc3, 0x08}};
const GUID kOtherTag = {
    0x3c8f7e22, 0x55aa, 0x4d6b, {0x91, 0x0e, 0x2f, 0x44, 0x6a, 0x17, 0xc3, 0x08}};

// An object that counts its references and never goes away by itself.
class Counted final : public IUnknown {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override
    {
        // The comma expression clears the caller's pointer before it yields E_NOINTERFACE, so a
        // refused query leaves null behind.
        if (riid != kIidUnknown) return *object = nullptr, E_NOINTERFACE;
        AddRef();
        *object = this;
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++refs; }
    // Reaching 0 deletes nothing, which lets the object live on the test's stack and lets refs be
    // read after a surface has let go of it.
    ULONG STDMETHODCALLTYPE Release() override { return --refs; }
    // Starts at 1 for the test's own reference, so a surface holding the object under n tags shows
    // as 1 + n.
    ULONG refs = 1;
};

// Follows one tag through set, get, replace and free, with a second tag alongside to show that the
// entries are independent. The steps build on each other: later expectations depend on what
// earlier calls stored.
TEST_F(DirectDrawConformance, PrivateDataKeepsBytesUnderATag)
{
    IDirectDraw7* dd = Open(16);
    ASSERT_NE(dd, nullptr);
    IDirectDrawSurface7* surface = Make(dd, OffscreenDesc(4, 4, kSystem));
    ASSERT_NE(surface, nullptr);
    char data[8] = "abcdefg";
    char out[16] = {};
    // The size goes in as the buffer's capacity and comes out as the data's size, so it is set
    // afresh before a call that needs the full capacity again.
    DWORD size = sizeof out;
    // size is not reset after this refusal, so the successful get below also needs the refusal to
    // have left at least 8 in it.
    EXPECT_HR(DDERR_NOTFOUND, surface->GetPrivateData(kTag, out, &size)) << "nothing set yet";
    ASSERT_HR(DD_OK, surface->SetPrivateData(kTag, data, 8, 0));
    data[0] = 'x';  // the surface keeps a copy
    ASSERT_HR(DD_OK, surface->GetPrivateData(kTag, out, &size));
    EXPECT_EQ(size, 8u) << "the size of the data";
    // The 8 stored bytes are seven letters and the terminating zero, so out can be compared as a
    // string.
    EXPECT_STREQ(out, "abcdefg");

    // The size is judged before the buffer: 0 with no buffer asks how much is needed and gets
    // DDERR_MOREDATA with 8, while 16 with no buffer passes the size check, fails on the missing
    // pointer and leaves 16 as it was.
    const struct {
        const char* name;
        DWORD size;
        bool buffer;
        HRESULT expected;
        DWORD sizeAfter;
    } cases[] = {
        {"a buffer one byte short", 7, true, DDERR_MOREDATA, 8},
        {"a size of 0 and no buffer", 0, false, DDERR_MOREDATA, 8},
        {"no buffer for a size that would do", 16, false, DDERR_INVALIDPARAMS, 16},
        {"the exact size", 8, true, DD_OK, 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        size = c.size;
        EXPECT_HR(c.expected, surface->GetPrivateData(kTag, c.buffer ? out : nullptr, &size));
        EXPECT_EQ(size, c.sizeAfter);
    }
    EXPECT_HR(DDERR_INVALIDPARAMS, surface->GetPrivateData(kTag, out, nullptr)) << "no size";
    EXPECT_HR(DDERR_NOTFOUND, surface->GetPrivateData(kOtherTag, out, &size)) << "another tag";

    // Replacing, empty data, refusals, freeing.
    ASSERT_HR(DD_OK, surface->SetPrivateData(kTag, data, 3, 0));
    size = sizeof out;
    // The 0x55 filling makes a write beyond the data visible: three bytes come back as x, b, c and
    // the fourth must still be 0x55.
    std::memset(out, 0x55, sizeof out);
    ASSERT_HR(DD_OK, surface->GetPrivateData(kTag, out, &size));
    EXPECT_EQ(size, 3u);
    EXPECT_EQ(std::string(out, 4), std::string("xbc\x55", 4))
        << "only the data's bytes are written";
    // A valid pointer with size 0 stores an entry of no bytes, which a get finds. The null pointer
    // below is refused even with size 0.
    ASSERT_HR(DD_OK, surface->SetPrivateData(kOtherTag, data, 0, 0));
    size = sizeof out;
    EXPECT_HR(DD_OK, surface->GetPrivateData(kOtherTag, out, &size));
    EXPECT_EQ(size, 0u) << "empty data is data";
    EXPECT_HR(DDERR_INVALIDPARAMS, surface->SetPrivateData(kOtherTag, nullptr, 8, 0)) << "no data";
    EXPECT_HR(DDERR_INVALIDPARAMS, surface->SetPrivateData(kOtherTag, nullptr, 0, 0))
        << "no data, no size";
    EXPECT_HR(DD_OK, surface->FreePrivateData(kTag));
    EXPECT_HR(DDERR_NOTFOUND, surface->GetPrivateData(kTag, out, &size)) << "freed";
    EXPECT_HR(DDERR_NOTFOUND, surface->FreePrivateData(kTag)) << "freed twice";
    // Freeing succeeds because the two refused calls above left the empty entry under this tag in
    // place.
    EXPECT_HR(DD_OK, surface->FreePrivateData(kOtherTag));

    // A lost surface keeps its data.
    IDirectDrawSurface7* primary = Make(dd, PrimaryDesc());
    ASSERT_NE(primary, nullptr);
    ASSERT_HR(DD_OK, primary->SetPrivateData(kTag, data, 8, 0));
    ASSERT_HR(DD_OK, dd->SetDisplayMode(800, 600, 16, 0, 0));
    // Confirms that the mode change really lost the primary, without which the get below would
    // prove nothing about lost surfaces.
    ASSERT_HR(DDERR_SURFACELOST, primary->IsLost());
    size = sizeof out;
    EXPECT_HR(DD_OK, primary->GetPrivateData(kTag, out, &size));
    EXPECT_EQ(size, 8u);
    ExpectLastRelease(primary, "primary");
    ExpectLastRelease(surface, "surface");
    ExpectLastRelease(dd, "DirectDraw object");
}

// Uses the count in Counted to see when the surface takes and drops its reference: on set,
// replacement, freeing and destruction. Each step starts from the count the previous one left, so
// the order of the steps matters.
TEST_F(DirectDrawConformance, PrivateDataHoldsAnInterfaceUntilTheSurfaceGoes)
{
    IDirectDraw7* dd = Open(16);
    ASSERT_NE(dd, nullptr);
    IDirectDrawSurface7* surface = Make(dd, OffscreenDesc(4, 4, kSystem));
    ASSERT_NE(surface, nullptr);
    Counted object;
    EXPECT_HR(DDERR_INVALIDPARAMS,
              surface->SetPrivateData(kTag, &object, sizeof(IUnknown*) + 4, DDSPD_IUNKNOWNPOINTER))
        << "the size must be a pointer's";
    EXPECT_HR(DDERR_INVALIDPARAMS,
              surface->SetPrivateData(kTag, &object, 0, DDSPD_IUNKNOWNPOINTER));
    EXPECT_HR(DDERR_INVALIDPARAMS,
              surface->SetPrivateData(kTag, nullptr, sizeof(IUnknown*), DDSPD_IUNKNOWNPOINTER));
    EXPECT_EQ(object.refs, 1u) << "a refused call holds nothing";

    // The data is the interface itself, not a pointer to it.
    ASSERT_HR(DD_OK,
              surface->SetPrivateData(kTag, &object, sizeof(IUnknown*), DDSPD_IUNKNOWNPOINTER));
    EXPECT_EQ(object.refs, 2u) << "the surface holds a reference";
    // The second slot holds a marker value that is never dereferenced; it shows whether the get
    // wrote past one pointer although the buffer had room for two.
    IUnknown* got[2] = {nullptr, reinterpret_cast<IUnknown*>(1)};
    DWORD size = sizeof got;
    ASSERT_HR(DD_OK, surface->GetPrivateData(kTag, got, &size));
    EXPECT_EQ(size, DWORD(sizeof(IUnknown*)));
    EXPECT_EQ(got[0], &object);
    EXPECT_EQ(got[1], reinterpret_cast<IUnknown*>(1)) << "no more than the pointer is written";
    EXPECT_EQ(object.refs, 2u) << "getting it adds no reference";
    // Two bytes cannot hold a pointer, so the call reports the needed size just as it does for
    // plain bytes.
    size = 2;
    EXPECT_HR(DDERR_MOREDATA, surface->GetPrivateData(kTag, got, &size));
    EXPECT_EQ(size, DWORD(sizeof(IUnknown*)));

    ASSERT_HR(DD_OK,
              surface->SetPrivateData(kTag, &object, sizeof(IUnknown*), DDSPD_IUNKNOWNPOINTER));
    // The old reference goes and a new one comes, so 2 stays 2. A count of 3 would mean that the
    // replaced entry was never released.
    EXPECT_EQ(object.refs, 2u) << "replaced by itself: one reference still";
    char bytes[4] = {1, 2, 3, 4};
    ASSERT_HR(DD_OK, surface->SetPrivateData(kTag, bytes, sizeof bytes, 0));
    EXPECT_EQ(object.refs, 1u) << "replaced by bytes: released";
    ASSERT_HR(DD_OK,
              surface->SetPrivateData(kTag, &object, sizeof(IUnknown*), DDSPD_IUNKNOWNPOINTER));
    ASSERT_HR(DD_OK, surface->FreePrivateData(kTag));
    EXPECT_EQ(object.refs, 1u) << "freed: released";

    ASSERT_HR(DD_OK,
              surface->SetPrivateData(kTag, &object, sizeof(IUnknown*), DDSPD_IUNKNOWNPOINTER));
    ASSERT_HR(DD_OK, surface->SetPrivateData(kOtherTag, &object, sizeof(IUnknown*),
                                             DDSPD_IUNKNOWNPOINTER));
    // The same object under two tags is held twice: 1 for the test and 1 for each entry.
    EXPECT_EQ(object.refs, 3u) << "one reference for each tag";
    surface->AddRef();
    surface->Release();
    EXPECT_EQ(object.refs, 3u) << "a Release that leaves the surface alive releases nothing";
    ExpectLastRelease(surface, "surface");
    EXPECT_EQ(object.refs, 1u) << "the destroyed surface released both";

    // A surface that outlives its DirectDraw object holds its data until it goes.
    IDirectDrawSurface7* later = Make(dd, OffscreenDesc(4, 4, kSystem));
    ASSERT_NE(later, nullptr);
    ASSERT_HR(DD_OK,
              later->SetPrivateData(kTag, &object, sizeof(IUnknown*), DDSPD_IUNKNOWNPOINTER));
    // With the test's reference to the DirectDraw object given up, the count of 2 below shows that
    // the surface still holds its data.
    dd->Release();
    EXPECT_EQ(object.refs, 2u);
    EXPECT_EQ(later->Release(), 0u);
    EXPECT_EQ(object.refs, 1u);
}

// Volatile data lasts while the surface's pixels stay as they were.
TEST_F(DirectDrawConformance, VolatilePrivateDataExpiresWhenThePixelsChange)
{
    IDirectDraw7* dd = Open(16);
    ASSERT_NE(dd, nullptr);
    IDirectDrawSurface7* surface = Make(dd, OffscreenDesc(4, 4, kSystem));
    ASSERT_NE(surface, nullptr);
    char data[4] = "abc", out[4] = {};
    DWORD size = sizeof out;
    ASSERT_HR(DD_OK, surface->SetPrivateData(kTag, data, sizeof data, DDSPD_VOLATILE));
    EXPECT_HR(DD_OK, surface->GetPrivateData(kTag, out, &size)) << "unchanged";
    DDBLTFX fx = FillFx(3);
    ASSERT_HR(DD_OK, surface->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx));
    size = sizeof out;
    // The get is made before the known-difference block, so that block holds just the judgement of
    // its result and the call itself runs in any case.
    HRESULT afterFill = surface->GetPrivateData(kTag, out, &size);
    KNOWN_DIFFERENCE_WINE(
        "IDirectDrawSurface7::SetPrivateData method (ddraw.h)",
        "Wine keeps volatile private data whatever happens to the pixels; DirectDraw "
        "documents that it is valid only while the contents are unchanged and that "
        "GetPrivateData then gives DDERR_EXPIRED")
    {
        EXPECT_HR(DDERR_EXPIRED, afterFill);
    }
    // Setting the data again ties it to the pixels as they are now, after the fill, so it can be
    // read once more.
    ASSERT_HR(DD_OK, surface->SetPrivateData(kTag, data, sizeof data, DDSPD_VOLATILE));
    size = sizeof out;
    EXPECT_HR(DD_OK, surface->GetPrivateData(kTag, out, &size)) << "set again after the change";
    ExpectLastRelease(surface, "surface");
    ExpectLastRelease(dd, "DirectDraw object");
}

}  // namespace
}  // namespace ddraw_conformance
