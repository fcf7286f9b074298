// A window's clipper: its clip list is the window's visible region on the screen (the client
// area less the program's windows above it and the parts off the screen), read back as
// RGNDATA in bands from the top, following the windows as they move; blits to the primary
// of the windowed level draw only there.
#include "ddraw_conformance.h"

#include <algorithm>
#include <sstream>

namespace ddraw_conformance {
namespace {

// Names the one window class that SetUp registers, the windows are made from and TearDown
// unregisters.
constexpr const char* kClass = "ddraw_clip_list";
// Wine's clip list of a window is its client rectangle whatever covers it or lies off the
// screen, and its blits through it draw there too.
constexpr const char* kSetHWndPage = "IDirectDrawClipper::SetHWnd method (ddraw.h)";
// Given with each check whose expected list differs from the plain client rectangle. Where the two
// agree, the tests compare without it.
constexpr const char* kWineWholeClient =
    "Wine clips by the window's whole client rectangle, neither less the windows above it nor "
    "less the parts off the screen; a window's clipper is documented to clip by the window's "
    "visible region";

// A corner and a size, as CreateWindowExA takes them, whereas the clip lists hold edges: the box
// {100, 100, 200, 150} fills the RECT {100, 100, 300, 250}.
struct Box {
    int x, y, width, height;
};

// Lists are compared as text, so a failure prints both in full. The order counts as well: the same
// area cut into other bands, or listed in another order, does not match.
std::string Describe(const std::vector<RECT>& rects)
{
    std::ostringstream out;
    for (const RECT& r : rects)
        out << "(" << r.left << "," << r.top << "," << r.right << "," << r.bottom << ")";
    return out.str().empty() ? "none" : out.str();
}

// Owns the windows a test opens through Open and reads a clipper's list through Read. The windows
// live until TearDown unless the test destroys them itself and empties windows_.
class ClipList : public DirectDrawConformance {
protected:
    void SetUp() override
    {
        DirectDrawConformance::SetUp();
        WNDCLASSA wc = {};
        wc.lpfnWndProc = DefWindowProcA;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
        wc.lpszClassName = kClass;
        RegisterClassA(&wc);
        // The origin is 0, so right and bottom are also the screen's width and height, which the
        // blit test uses as its row length and row count.
        screen_ = RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    }

    void TearDown() override
    {
        // A class cannot be unregistered while windows of it exist, so the windows go first.
        // Children need no entry in windows_, as they are destroyed with their parent.
        for (HWND hwnd : windows_) DestroyWindow(hwnd);
        Pump();
        UnregisterClassA(kClass, GetModuleHandleA(nullptr));
        DirectDrawConformance::TearDown();
    }

    // A borderless window (its client area is its frame), shown unless told otherwise.
    HWND Open(const Box& box, bool shown = true, Caller caller = Caller::Here())
    {
        CallerTrace trace(caller);
        HWND hwnd =
            CreateWindowExA(0, kClass, kClass, WS_POPUP, box.x, box.y, box.width, box.height,
                            nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
        EXPECT_NE(hwnd, nullptr);
        if (!hwnd) return nullptr;
        // Recorded before it is shown, so a window left hidden is destroyed in TearDown too.
        windows_.push_back(hwnd);
        // Showing it this way also activates it, which puts it above the windows opened earlier.
        // The tests rely on this: the order of the Open calls is the order from bottom to top.
        if (shown) ShowWindow(hwnd, SW_SHOWNORMAL);
        Pump();
        return hwnd;
    }

    // The clip list through the size query and a buffer of that size, its header checked.
    static std::vector<RECT> Read(IDirectDrawClipper* clipper, RECT* cut = nullptr,
                                  Caller caller = Caller::Here())
    {
        CallerTrace trace(caller);
        std::vector<RECT> rects;
        DWORD size = 0;
        // With no buffer the call only reports the bytes needed. The same cutting rectangle goes
        // to both calls, since it changes how many rectangles there are.
        EXPECT_HR(DD_OK, clipper->GetClipList(cut, nullptr, &size));
        // The checks below read a whole header, so a smaller size ends the reading here with an
        // empty list.
        if (size < sizeof(RGNDATAHEADER)) {
            ADD_FAILURE() << "size " << size;
            return rects;
        }
        // DWORD elements keep the header aligned, and the one added covers a size that is not a
        // multiple of four. The filling is not zero, so a header field the call leaves unwritten
        // does not pass for an empty one.
        std::vector<DWORD> buffer(size / sizeof(DWORD) + 1, 0xCDCDCDCDu);
        auto* data = reinterpret_cast<RGNDATA*>(buffer.data());
        DWORD given = size;
        EXPECT_HR(DD_OK, clipper->GetClipList(cut, data, &given));
        EXPECT_EQ(given, size);
        EXPECT_EQ(data->rdh.dwSize, DWORD(sizeof(RGNDATAHEADER)));
        EXPECT_EQ(data->rdh.iType, DWORD(RDH_RECTANGLES));
        // The size must be exact: two rectangles take 32 + 2 * 16 = 64 bytes, of which nRgnSize
        // counts only the last 32.
        EXPECT_EQ(size, DWORD(sizeof(RGNDATAHEADER) + data->rdh.nCount * sizeof(RECT)));
        EXPECT_EQ(data->rdh.nRgnSize, DWORD(data->rdh.nCount * sizeof(RECT)));
        const RECT* list = reinterpret_cast<const RECT*>(data->Buffer);
        rects.assign(list, list + data->rdh.nCount);
        RECT bound = data->rdh.rcBound;
        // The bound must be the smallest box round all the rectangles: {100, 100, 300, 200} and
        // {100, 200, 250, 250} give {100, 100, 300, 250}. For an empty list it is not checked.
        if (!rects.empty()) {
            RECT box = rects.front();
            for (const RECT& r : rects) {
                box.left = std::min(box.left, r.left), box.top = std::min(box.top, r.top);
                box.right = std::max(box.right, r.right);
                box.bottom = std::max(box.bottom, r.bottom);
            }
            EXPECT_TRUE(EqualRect(&bound, &box)) << "bound " << Describe({bound});
        }
        return rects;
    }

    // The top-level windows still to be destroyed. Whoever destroys one earlier must take it out,
    // or TearDown would destroy its handle a second time.
    std::vector<HWND> windows_;
    RECT screen_{};
};

// One arrangement of windows and the list it must give. The expected rectangles stand in bands
// from the top, and within a band from left to right.
struct ClipCase {
    const char* name;
    Box window;
    std::vector<Box> above;  // the program's windows over it, in the order they open
    std::vector<RECT> expected;
};

// The fixture's own window lies under every window here, and does not clip them.
TEST_F(ClipList, IsTheWindowsVisibleRegionInBands)
{
    // A new band starts at each row where the visible columns change. With two windows over it,
    // the first covers columns up to 140 down to row 140 and the second those from 260 in rows 120
    // to 180, so the bands break at 120, 140 and 180. Off the screen, the window from -50 to 150
    // and from -40 to 110 keeps what lies from 0 on.
    const std::vector<ClipCase> cases = {
        {"alone", {100, 100, 200, 150}, {}, {{100, 100, 300, 250}}},
        {"covered in a corner",
         {100, 100, 200, 150},
         {{250, 200, 100, 100}},
         {{100, 100, 300, 200}, {100, 200, 250, 250}}},
        {"covered across the middle",
         {100, 100, 200, 150},
         {{180, 50, 40, 300}},
         {{100, 100, 180, 250}, {220, 100, 300, 250}}},
        {"covered along the middle",
         {100, 100, 200, 150},
         {{50, 150, 300, 40}},
         {{100, 100, 300, 150}, {100, 190, 300, 250}}},
        {"a hole in the middle",
         {100, 100, 200, 150},
         {{150, 130, 50, 40}},
         {{100, 100, 300, 130}, {100, 130, 150, 170}, {200, 130, 300, 170}, {100, 170, 300, 250}}},
        {"two windows over it",
         {100, 100, 200, 150},
         {{80, 80, 60, 60}, {260, 120, 100, 60}},
         {{140, 100, 300, 120}, {140, 120, 260, 140}, {100, 140, 260, 180}, {100, 180, 300, 250}}},
        {"partly off the screen", {-50, -40, 200, 150}, {}, {{0, 0, 150, 110}}},
        {"off the screen and covered",
         {-50, -40, 200, 150},
         {{100, 50, 100, 100}},
         {{0, 0, 150, 50}, {0, 50, 100, 110}}},
        {"wholly covered", {100, 100, 200, 150}, {{50, 50, 400, 300}}, {}},
    };
    IDirectDraw7* dd = Create();
    ASSERT_NE(dd, nullptr);
    for (const ClipCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The target opens first, so each window of c.above lands over it and over those listed
        // before.
        HWND target = Open(c.window);
        for (const Box& box : c.above) Open(box);
        IDirectDrawClipper* clipper = nullptr;
        ASSERT_HR(DD_OK, dd->CreateClipper(0, &clipper, nullptr));
        ASSERT_HR(DD_OK, clipper->SetHWnd(0, target));
        std::vector<RECT> got = Read(clipper);
        // A window that is uncovered and wholly on the screen has its client rectangle as its
        // visible region, so here the lists must match on Wine too. Only the left and top edges
        // are tested, as no case reaches past the right or bottom.
        if (c.above.empty() && c.window.x >= 0 && c.window.y >= 0) {
            EXPECT_EQ(Describe(got), Describe(c.expected));
        } else {
            KNOWN_DIFFERENCE_WINE(kSetHWndPage, kWineWholeClient)
            {
                EXPECT_EQ(Describe(got), Describe(c.expected));
            }
        }
        ExpectLastRelease(clipper, "clipper");
        // The windows of one case would cover those of the next, so they go now; clearing the list
        // keeps TearDown from destroying them again.
        for (HWND hwnd : windows_) DestroyWindow(hwnd);
        windows_.clear();
        Pump();
    }
    ExpectLastRelease(dd, "DirectDraw object");
}

// Only shown windows above it cut the region: one hidden, or one beneath, does not.
TEST_F(ClipList, LeavesOutHiddenWindowsAndThoseBeneath)
{
    IDirectDraw7* dd = Create();
    ASSERT_NE(dd, nullptr);
    // Opened first and so beneath, though it overlaps the target from 150 to 250 across and down.
    // If windows beneath counted, the first list would have a hole.
    HWND beneath = Open({150, 150, 100, 100});
    HWND target = Open({100, 100, 200, 150});
    // Made after the target and so above it in order, but not shown. Once it is, it covers 120 to
    // 170 both ways and the single rectangle breaks into four.
    HWND hidden = Open({120, 120, 50, 50}, false);
    ASSERT_TRUE(beneath && target && hidden);
    IDirectDrawClipper* clipper = nullptr;
    ASSERT_HR(DD_OK, dd->CreateClipper(0, &clipper, nullptr));
    ASSERT_HR(DD_OK, clipper->SetHWnd(0, target));
    EXPECT_EQ(Describe(Read(clipper)), Describe({{100, 100, 300, 250}}));
    // SW_SHOWNA shows the window without activating it; it already stands above the target, having
    // been made later.
    ShowWindow(hidden, SW_SHOWNA);
    Pump();
    std::vector<RECT> shown = Read(clipper);
    KNOWN_DIFFERENCE_WINE(kSetHWndPage, kWineWholeClient)
    {
        EXPECT_EQ(Describe(shown), Describe({{100, 100, 300, 120},
                                             {100, 120, 120, 170},
                                             {170, 120, 300, 170},
                                             {100, 170, 300, 250}}))
            << "shown, it cuts";
    }
    ExpectLastRelease(clipper, "clipper");
    ExpectLastRelease(dd, "DirectDraw object");
}

// A hidden window shows nothing; a child shows inside its parent's client area.
TEST_F(ClipList, AHiddenWindowHasNoneAndAChildOnlyItsParentsPart)
{
    IDirectDraw7* dd = Create();
    ASSERT_NE(dd, nullptr);
    HWND hidden = Open({100, 100, 200, 150}, false);
    HWND parent = Open({300, 200, 200, 150});
    ASSERT_TRUE(hidden && parent);
    // Made directly because Open makes only top-level windows. Its place counts from the parent's
    // client area: 300 + 150 and 200 + 100 put it at 450, 300 on the screen, reaching to 550, 400.
    // The parent ends at 500, 350, which cuts it to {450, 300, 500, 350}.
    HWND child = CreateWindowExA(0, kClass, "child", WS_CHILD | WS_VISIBLE, 150, 100, 100, 100,
                                 parent, nullptr, GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(child, nullptr);
    IDirectDrawClipper* clipper = nullptr;
    ASSERT_HR(DD_OK, dd->CreateClipper(0, &clipper, nullptr));
    ASSERT_HR(DD_OK, clipper->SetHWnd(0, hidden));
    // A hidden window still has a list, an empty one: Read expects DD_OK and a header counting no
    // rectangles, not DDERR_NOCLIPLIST.
    EXPECT_EQ(Describe(Read(clipper)), "none") << "hidden";
    // One clipper can be given another window directly, without taking the first away, and its
    // list is then the new window's.
    ASSERT_HR(DD_OK, clipper->SetHWnd(0, child));
    EXPECT_EQ(Describe(Read(clipper)), Describe({{450, 300, 500, 350}})) << "the child";
    ShowWindow(hidden, SW_SHOWNA);
    ASSERT_HR(DD_OK, clipper->SetHWnd(0, hidden));
    EXPECT_EQ(Describe(Read(clipper)), Describe({{100, 100, 300, 250}})) << "shown";
    ExpectLastRelease(clipper, "clipper");
    ExpectLastRelease(dd, "DirectDraw object");
}

// A rectangle given to GetClipList cuts the region as regions combine: bands whose columns
// become alike merge.
TEST_F(ClipList, ARectangleCutsTheRegion)
{
    IDirectDraw7* dd = Create();
    ASSERT_NE(dd, nullptr);
    HWND target = Open({100, 100, 200, 150});
    HWND cover = Open({250, 200, 100, 100});
    ASSERT_TRUE(target && cover);
    IDirectDrawClipper* clipper = nullptr;
    ASSERT_HR(DD_OK, dd->CreateClipper(0, &clipper, nullptr));
    ASSERT_HR(DD_OK, clipper->SetHWnd(0, target));
    // Screen coordinates, like the list itself. The bands {100, 100, 300, 200} and {100, 200, 250,
    // 250} both shrink to columns 100 to 200, so they must come back as one rectangle. The cover
    // lies to the right of the cut, so Wine's whole client area gives the same answer.
    RECT left{0, 0, 200, 400};
    EXPECT_EQ(Describe(Read(clipper, &left)), Describe({{100, 100, 200, 250}}))
        << "the bands' left parts are alike";
    // This cut keeps part of the covered corner. The upper band reaches 280 and the lower one
    // stops at 250, where the cover begins, so the two stay apart.
    RECT middle{150, 150, 280, 230};
    std::vector<RECT> cut = Read(clipper, &middle);
    KNOWN_DIFFERENCE_WINE(kSetHWndPage, kWineWholeClient)
    {
        EXPECT_EQ(Describe(cut), Describe({{150, 150, 280, 200}, {150, 200, 250, 230}}));
    }
    ExpectLastRelease(clipper, "clipper");
    ExpectLastRelease(dd, "DirectDraw object");
}

// The list follows the windows: one moved over it, away again, the window itself moved, and
// the window raised above the other.
TEST_F(ClipList, FollowsTheWindowsAsTheyMove)
{
    IDirectDraw7* dd = Create();
    ASSERT_NE(dd, nullptr);
    HWND target = Open({100, 100, 200, 150});
    HWND other = Open({500, 100, 100, 100});
    ASSERT_TRUE(target && other);
    IDirectDrawClipper* clipper = nullptr;
    ASSERT_HR(DD_OK, dd->CreateClipper(0, &clipper, nullptr));
    ASSERT_HR(DD_OK, clipper->SetHWnd(0, target));
    EXPECT_EQ(Describe(Read(clipper)), Describe({{100, 100, 300, 250}}));
    // Set to the opposite of the expected answer before the call, so a call that writes nothing
    // fails the check. The list has just been read, hence no change is expected.
    BOOL changed = TRUE;
    EXPECT_HR(DD_OK, clipper->IsClipListChanged(&changed));
    EXPECT_FALSE(changed);

    // The size and order flags make SetWindowPos ignore the zero size and the null window passed
    // below. The other window therefore stays above the target as it moves, and nothing is
    // activated.
    const UINT keep = SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE;
    // The other window now covers 250 to 350 across and 200 to 300 down, the target's lower right
    // corner.
    ASSERT_TRUE(SetWindowPos(other, nullptr, 250, 200, 0, 0, keep));
    Pump();
    changed = FALSE;
    EXPECT_HR(DD_OK, clipper->IsClipListChanged(&changed));
    KNOWN_DIFFERENCE_WINE("IDirectDrawClipper::IsClipListChanged method (ddraw.h)",
                          "Wine always answers FALSE; the call is documented to tell whether "
                          "the clip list has changed")
    {
        EXPECT_TRUE(changed) << "a window moved over it";
    }
    std::vector<RECT> covered = Read(clipper);
    KNOWN_DIFFERENCE_WINE(kSetHWndPage, kWineWholeClient)
    {
        EXPECT_EQ(Describe(covered), Describe({{100, 100, 300, 200}, {100, 200, 250, 250}}))
            << "moved over its corner";
    }
    // The answer tells of changes since the list was last read, so the read above must set it back
    // to FALSE.
    EXPECT_HR(DD_OK, clipper->IsClipListChanged(&changed));
    EXPECT_FALSE(changed) << "read since";

    ASSERT_TRUE(SetWindowPos(other, nullptr, 500, 100, 0, 0, keep));
    Pump();
    EXPECT_EQ(Describe(Read(clipper)), Describe({{100, 100, 300, 250}})) << "moved away";

    // The target now spans 450 to 650 by 150 to 300, under the other window at 500 to 600 by 100
    // to 200. Down to row 200 a piece shows on either side of it, and below that the full width.
    ASSERT_TRUE(SetWindowPos(target, nullptr, 450, 150, 0, 0, keep));
    Pump();
    std::vector<RECT> under = Read(clipper);
    KNOWN_DIFFERENCE_WINE(kSetHWndPage, kWineWholeClient)
    {
        EXPECT_EQ(Describe(under),
                  Describe({{450, 150, 500, 200}, {600, 150, 650, 200}, {450, 200, 650, 300}}))
            << "the window moved under the other";
    }

    // Here the order changes and nothing else: SWP_NOMOVE and SWP_NOSIZE keep the place and size,
    // and the zeros are ignored.
    ASSERT_TRUE(SetWindowPos(target, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE));
    Pump();
    EXPECT_EQ(Describe(Read(clipper)), Describe({{450, 150, 650, 300}})) << "raised above it";
    ExpectLastRelease(clipper, "clipper");
    ExpectLastRelease(dd, "DirectDraw object");
}

// At the windowed level the primary is the screen: a fill through the window's clipper lands
// on the window's visible part alone, and the pixels under the window over it keep theirs.
TEST_F(ClipList, BlitsToThePrimaryDrawOnlyWhereTheWindowShows)
{
    HWND target = Open({100, 100, 200, 150});
    HWND cover = Open({250, 200, 100, 100});
    ASSERT_TRUE(target && cover);
    IDirectDraw7* dd = Create();
    ASSERT_NE(dd, nullptr);
    ASSERT_HR(DD_OK, dd->SetCooperativeLevel(target, DDSCL_NORMAL));
    DDSURFACEDESC2 desc = Desc();
    // Only the caps are given, since a primary takes its size and pixel format from the display.
    desc.dwFlags = DDSD_CAPS;
    desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
    IDirectDrawSurface7* primary = Make(dd, desc);
    ASSERT_NE(primary, nullptr);
    DDSURFACEDESC2 got = Desc();
    ASSERT_HR(DD_OK, primary->GetSurfaceDesc(&got));
    // The pixel loops index the surface by the size of the screen, so a primary of another size
    // has to stop the test here.
    ASSERT_EQ(LONG(got.dwWidth), screen_.right);
    ASSERT_EQ(LONG(got.dwHeight), screen_.bottom);
    const int bits = int(got.ddpfPixelFormat.dwRGBBitCount);
    IDirectDrawClipper* clipper = nullptr;
    ASSERT_HR(DD_OK, dd->CreateClipper(0, &clipper, nullptr));
    ASSERT_HR(DD_OK, clipper->SetHWnd(0, target));
    ASSERT_HR(DD_OK, primary->SetClipper(clipper));

    const std::vector<uint32_t> before = ReadPixels(primary);
    // Cut to the bits the surface's depth can hold, as the pixels read back are too; otherwise the
    // comparison could fail on bits that are not stored.
    const uint32_t colour = 0x00A5C3E1u & ColourMask(bits);
    DDBLTFX fx = FillFx(colour);
    // The whole client area in screen coordinates, the covered corner included, so only the
    // clipper can keep the fill off the covering window.
    RECT client{100, 100, 300, 250};
    ASSERT_HR(DD_OK, primary->Blt(&client, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx));
    const std::vector<uint32_t> after = ReadPixels(primary);
    ASSERT_EQ(after.size(), before.size());
    // The visible region written as a test on one pixel: the client area less the corner from 250,
    // 200 on.
    auto shows = [](LONG x, LONG y) {
        return x >= 100 && x < 300 && y >= 100 && y < 250 && !(x >= 250 && y >= 200);
    };
    // Counted and checked once at the end, since a check for each pixel of the screen could bury
    // the result in failures. The second count takes the rest of the screen to stay unchanged
    // between the two reads.
    int wrongInside = 0, changedOutside = 0;
    for (LONG y = 0; y < screen_.bottom; ++y)
        for (LONG x = 0; x < screen_.right; ++x) {
            const size_t at = size_t(y) * size_t(screen_.right) + size_t(x);
            const uint32_t value = after[at] & ColourMask(bits);
            if (shows(x, y))
                wrongInside += value != colour;
            else
                changedOutside += value != (before[at] & ColourMask(bits));
        }
    // Checked on Wine as well: a fill of the whole client area also fills the visible part, and
    // the difference lies only in what is drawn beyond it.
    EXPECT_EQ(wrongInside, 0) << "pixels of the visible part not filled";
    KNOWN_DIFFERENCE_WINE(kSetHWndPage, kWineWholeClient)
    {
        EXPECT_EQ(changedOutside, 0) << "pixels changed outside the visible part";
    }
    // The primary holds a reference on its clipper, and detaching gives it back.
    ASSERT_HR(DD_OK, primary->SetClipper(nullptr));
    ExpectLastRelease(primary, "primary");
    ExpectLastRelease(clipper, "clipper");
    ExpectLastRelease(dd, "DirectDraw object");
}

}  // namespace
}  // namespace ddraw_conformance
