// Clippers through the public interface: a window or a list of rectangles, their refusals, the
// list read back, a surface's reference on its clipper, and blits clipped by a list.
#include "ddraw_conformance.h"

namespace ddraw_conformance {
namespace {

// A region of rectangles, laid out as RGNDATA.
struct ClipList {
    // The rectangles must follow the header directly, because the struct is passed as RGNDATA,
    // whose buffer begins where the header ends.
    RGNDATAHEADER header;
    RECT rects[4];
};

// Takes at most four rectangles, the room in the struct, and keeps their order. The header's
// rcBound stays zero, and SetClipList is expected to accept the list that way.
ClipList MakeList(std::initializer_list<RECT> rects)
{
    ClipList list = {};
    list.header.dwSize = sizeof(RGNDATAHEADER);
    list.header.iType = RDH_RECTANGLES;
    list.header.nCount = DWORD(rects.size());
    list.header.nRgnSize = DWORD(rects.size() * sizeof(RECT));
    DWORD i = 0;
    for (const RECT& r : rects) list.rects[i++] = r;
    return list;
}

TEST_F(DirectDrawConformance, ClipperWindowAndListRules)
{
    IDirectDraw7* dd = Create();
    ASSERT_NE(dd, nullptr);
    IDirectDrawClipper* clipper = nullptr;
    ASSERT_HR(DD_OK, dd->CreateClipper(0, &clipper, nullptr)) << "no level is needed";
    // A value that is not null, so the null found after the call shows that GetHWnd wrote it.
    HWND window = reinterpret_cast<HWND>(1);
    EXPECT_HR(DD_OK, clipper->GetHWnd(&window));
    EXPECT_EQ(window, nullptr);
    DWORD size = 0;
    // Having no list is an error of its own, unlike a list that is empty.
    EXPECT_HR(DDERR_NOCLIPLIST, clipper->GetClipList(nullptr, nullptr, &size));

    // Rectangles in bands of rows of their own, as a region holds them.
    ClipList list = MakeList({RECT{0, 0, 4, 2}, RECT{6, 2, 8, 5}});
    ASSERT_HR(DD_OK, clipper->SetClipList(reinterpret_cast<RGNDATA*>(&list), 0));
    // Only the size is asked for: a header of 32 bytes and two rectangles of 16 make 64.
    ASSERT_HR(DD_OK, clipper->GetClipList(nullptr, nullptr, &size));
    EXPECT_EQ(size, DWORD(sizeof(RGNDATAHEADER) + 2 * sizeof(RECT)));
    ClipList back = {};
    // Room for the header alone, 32 of the 64 bytes needed.
    DWORD small = sizeof(RGNDATAHEADER);
    HRESULT hr = clipper->GetClipList(nullptr, reinterpret_cast<RGNDATA*>(&back), &small);
    KNOWN_DIFFERENCE_WINE("IDirectDrawClipper::GetClipList method (ddraw.h)",
                          "Wine answers DD_OK for a buffer too small for the list; "
                          "GetClipList is documented to answer DDERR_REGIONTOOSMALL")
    {
        EXPECT_HR(DDERR_REGIONTOOSMALL, hr);
    }
    // The whole struct is 96 bytes, more than the list needs, and a buffer that is too large is
    // accepted.
    DWORD enough = sizeof back;
    ASSERT_HR(DD_OK, clipper->GetClipList(nullptr, reinterpret_cast<RGNDATA*>(&back), &enough));
    EXPECT_EQ(back.header.nCount, 2u);
    // The second rectangle is the one to look at: finding its edges in place shows that both came
    // back apart and in order.
    EXPECT_EQ(back.rects[1].left, 6);
    EXPECT_EQ(back.rects[1].bottom, 5);

    ASSERT_HR(DD_OK, clipper->SetClipList(nullptr, 0)) << "a null list removes it";
    EXPECT_HR(DDERR_NOCLIPLIST, clipper->GetClipList(nullptr, nullptr, &size));
    ASSERT_HR(DD_OK, clipper->SetHWnd(0, window_));
    EXPECT_HR(DD_OK, clipper->GetHWnd(&window));
    EXPECT_EQ(window, window_);
    // The list was taken away before the window was set. While a window is set, the clipper
    // follows it and takes no list.
    EXPECT_HR(DDERR_CLIPPERISUSINGHWND, clipper->SetClipList(reinterpret_cast<RGNDATA*>(&list), 0));
    ASSERT_HR(DD_OK, clipper->GetClipList(nullptr, nullptr, &size)) << "the window's area";
    // One rectangle, so the fixture's window has to be uncovered while this runs.
    EXPECT_EQ(size, DWORD(sizeof(RGNDATAHEADER) + sizeof(RECT)));
    BOOL changed = TRUE;
    // Only the call's success is checked; the answer itself is left open.
    EXPECT_HR(DD_OK, clipper->IsClipListChanged(&changed));
    hr = clipper->Initialize(nullptr, 0);
    KNOWN_DIFFERENCE_WINE("IDirectDrawClipper::Initialize method (ddraw.h)",
                          "Wine initialises a clipper again; Initialize is documented to answer "
                          "DDERR_ALREADYINITIALIZED for one already initialised")
    {
        EXPECT_HR(DDERR_ALREADYINITIALIZED, hr);
    }
    ExpectLastRelease(clipper, "clipper");

    // DirectDrawCreateClipper needs no DirectDraw object, and the clipper it makes is counted on
    // its own.
    IDirectDrawClipper* alone = nullptr;
    ASSERT_HR(DD_OK, DirectDrawCreateClipper(0, &alone, nullptr));
    ExpectLastRelease(alone, "clipper made alone");
    ExpectLastRelease(dd, "DirectDraw object");
}

TEST_F(DirectDrawConformance, SurfacesHoldTheirClipper)
{
    IDirectDraw7* dd = Open(16);
    ASSERT_NE(dd, nullptr);
    IDirectDrawSurface7* surface = Make(dd, OffscreenDesc(8, 8, kSystem));
    IDirectDrawClipper* clipper = nullptr;
    ASSERT_HR(DD_OK, dd->CreateClipper(0, &clipper, nullptr));
    ASSERT_TRUE(surface && clipper);
    IDirectDrawClipper* got = reinterpret_cast<IDirectDrawClipper*>(1);
    EXPECT_HR(DDERR_NOCLIPPERATTACHED, surface->GetClipper(&got));
    ASSERT_HR(DD_OK, surface->SetClipper(clipper));
    // One reference is the test's and one the surface's. GetClipper then adds a third, which the
    // test has to release itself.
    EXPECT_EQ(RefCount(clipper), 2u);
    ASSERT_HR(DD_OK, surface->GetClipper(&got));
    EXPECT_EQ(got, clipper);
    EXPECT_EQ(RefCount(clipper), 3u) << "GetClipper adds a reference";
    got->Release();
    // A null clipper detaches the one set, and the count falls to the test's own reference.
    ASSERT_HR(DD_OK, surface->SetClipper(nullptr));
    EXPECT_EQ(RefCount(clipper), 1u) << "detaching lets go";
    ExpectLastRelease(clipper, "clipper");
    ExpectLastRelease(surface, "surface");
    ExpectLastRelease(dd, "DirectDraw object");
}

// A list clips fills and copies; a destination past the surface is refused all the same.
TEST_F(DirectDrawConformance, BlitsAreClippedByTheList)
{
    IDirectDraw7* dd = Open(16);
    ASSERT_NE(dd, nullptr);
    IDirectDrawSurface7* target = Make(dd, OffscreenDesc(8, 6, kSystem));
    IDirectDrawSurface7* source = Make(dd, OffscreenDesc(8, 6, kSystem));
    IDirectDrawClipper* clipper = nullptr;
    ASSERT_HR(DD_OK, dd->CreateClipper(0, &clipper, nullptr));
    ASSERT_TRUE(target && source && clipper);
    // The second rectangle runs to column 12 on a surface 8 wide. A list may reach past the
    // surface; the part outside simply draws nothing.
    ClipList list = MakeList({RECT{1, 1, 3, 3}, RECT{5, 2, 12, 4}});
    ASSERT_HR(DD_OK, clipper->SetClipList(reinterpret_cast<RGNDATA*>(&list), 0));
    ASSERT_HR(DD_OK, target->SetClipper(clipper));
    // The list as a test on one pixel, with the second rectangle stopped at the surface's edge. In
    // row 2 both rectangles apply: columns 1 and 2, then 5 to 7.
    auto inside = [](int x, int y) {
        return (x >= 1 && x < 3 && y >= 1 && y < 3) || (x >= 5 && x < 8 && y >= 2 && y < 4);
    };

    DDBLTFX fx = FillFx(0x7777);
    ASSERT_HR(DD_OK, target->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx));
    // Pixels outside the list must still read 0, which the test takes to be the content of a
    // surface just made.
    std::vector<uint32_t> filled = ReadPixels(target);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(filled[size_t(y * 8 + x)], inside(x, y) ? 0x7777u : 0u) << x << "," << y;

    PaintPattern(source, 16, 5);
    std::vector<uint32_t> pattern = ReadPixels(source);
    fx = FillFx(0);
    // The clipper comes off for the clearing fill, so that it reaches the whole surface and the
    // copy starts from zeros everywhere.
    ASSERT_HR(DD_OK, target->SetClipper(nullptr));
    ASSERT_HR(DD_OK, target->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL, &fx));
    ASSERT_HR(DD_OK, target->SetClipper(clipper));
    // Both rectangles are 6 by 6, so nothing is stretched and each pixel comes from two columns to
    // its left in the source.
    RECT to{2, 0, 8, 6};
    RECT from{0, 0, 6, 6};
    ASSERT_HR(DD_OK, target->Blt(&to, source, &from, DDBLT_WAIT, nullptr));
    std::vector<uint32_t> copied = ReadPixels(target);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x) {
            // Clipping drops pixels without shifting the rest: (5, 2) still takes the source's (3,
            // 2), index 19. Pixel (1, 1) is in the list but left of the destination, so it stays
            // 0.
            uint32_t expected = inside(x, y) && x >= 2 ? pattern[size_t(y * 8 + x - 2)] : 0u;
            EXPECT_EQ(copied[size_t(y * 8 + x)], expected) << x << "," << y;
        }
    // It ends at column 10, past the width of 8. The clip list would drop those columns, yet the
    // call is refused as a whole. Source and destination are equal in size, so stretching plays no
    // part.
    RECT past{2, 0, 10, 6};
    RECT wide{0, 0, 8, 6};
    EXPECT_HR(DDERR_INVALIDRECT, target->Blt(&past, source, &wide, DDBLT_WAIT, nullptr));
    // The left edge lies to the right of the right one, which is refused too instead of being
    // taken as a mirrored or empty copy.
    RECT inverted{4, 0, 2, 6};
    EXPECT_HR(DDERR_INVALIDRECT, target->Blt(&inverted, source, &wide, DDBLT_WAIT, nullptr));

    ExpectLastRelease(source, "source");
    // The target still has the clipper attached, so it must go before the clipper's last release
    // is checked.
    ExpectLastRelease(target, "target");
    ExpectLastRelease(clipper, "clipper");
    ExpectLastRelease(dd, "DirectDraw object");
}

}  // namespace
}  // namespace ddraw_conformance
