// Clip regions, the origins of logical coordinates and the binary raster operations, read back
// pixel by pixel on 32-bit DIB sections against Wine's drawing: regions combined, selected,
// intersected and excluded; what each drawing call leaves outside the clip region; drawing
// through moved origins; the sixteen operations of SetROP2 on pens and brushes.
#include "gdi32_bitmaps.h"
#include "gdi32_surfaces.h"

#include "support/conformance.h"

#include <string>
#include <vector>

using namespace gdi32_conformance;

namespace {

// Checks drawing by what it leaves in memory: a test sets a context's clip region, origins or
// raster operation, draws through GDI, then compares the section's pixels with a picture in text
// or with single values. Paper joins a section with a red brush, so its FillAll marks where
// drawing gets through; Region owns the handles given to the calls; Lines and Text turn
// expectations and rectangles into strings. Clip region and origins stay in the context from step
// to step, while Clear resets just the pixels, so the order of calls within a test matters.
constexpr uint32_t kRed = 0xFF0000, kBlue = 0x0000FF, kGreen = 0x00FF00;

// Ends each row with a newline, the last one too, because DibSection::Picture does the same and
// the two strings are compared whole.
std::string Lines(std::initializer_list<const char*> rows)
{
    std::string text;
    for (const char* row : rows) text += std::string(row) + "\n";
    return text;
}

// Gives "left,top,right,bottom", so that one comparison covers four edges and a failure prints the
// whole rectangle.
std::string Text(const RECT& r)
{
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) +
           "," + std::to_string(r.bottom);
}

// A 24 x 16 section painted green with a red brush at hand: '#' red, 'o' blue, '0' black, '.'
// green.
class Paper {
public:
    Paper() : section_(32, 24, 16), red_(CreateSolidBrush(RGB(255, 0, 0))) { Clear(); }
    // The brush goes before the section and its context, since members are destroyed after this
    // body. A test that selects red() into dc() must therefore select the old brush back first.
    ~Paper() { EXPECT_TRUE(DeleteObject(red_)); }
    HDC dc() const { return section_.dc(); }
    bool ok() const { return section_.ok() && red_; }
    // Writes straight to the section's memory, so neither the clip region nor the origins limit
    // it: the whole section turns green whatever state the context is in.
    void Clear() { section_.Fill(kGreen); }
    // FillRect over the whole section (in logical coordinates: the origins move it).
    void FillAll()
    {
        // With both origins at zero this is the whole section. With the viewport origin at (3, 1)
        // it starts at pixel (3, 1), and columns 0 to 2 and row 0 stay unpainted.
        const RECT all = {0, 0, 24, 16};
        FillRect(dc(), &all, red_);
    }
    std::string Picture() const { return section_.Picture({kRed, kBlue, kGreen, 0}, "#o.0"); }
    uint32_t Pixel(int x, int y) const { return section_.Pixel(x, y); }
    HBRUSH red() const { return red_; }

private:
    DibSection section_;
    HBRUSH red_;
};

// Owns a rectangular region whose right and bottom edges are excluded. The handle may be deleted
// while a context clips to it, because SelectClipRgn takes a copy; the destructor expects the
// deletion to succeed, so a test must not delete the handle from get() itself.
class Region {
public:
    Region(int l, int t, int r, int b) : region_(CreateRectRgn(l, t, r, b)) {}
    ~Region() { EXPECT_TRUE(DeleteObject(region_)); }
    HRGN get() const { return region_; }

private:
    HRGN region_;
};

TEST(Gdi32Region, CombinationsAndTheirKinds)
{
    // Expected results for two 10 x 10 squares that share the square from 5 to 10. The points
    // probe the edges: (9, 9) is the last pixel of that shared square, while (10, 9) is already
    // outside it.
    const struct {
        int mode;
        int kind;
        const char* box;
        std::vector<POINT> inside, outside;
    } cases[] = {
        {RGN_AND, SIMPLEREGION, "5,5,10,10", {{5, 5}, {9, 9}}, {{4, 5}, {10, 9}, {0, 0}}},
        {RGN_OR,
         COMPLEXREGION,
         "0,0,15,15",
         {{0, 0}, {14, 14}, {9, 12}},
         {{12, 2}, {2, 12}, {15, 5}}},
        {RGN_XOR, COMPLEXREGION, "0,0,15,15", {{0, 0}, {14, 14}}, {{5, 5}, {9, 9}, {12, 2}}},
        {RGN_DIFF, COMPLEXREGION, "0,0,10,10", {{0, 0}, {9, 4}, {4, 9}}, {{5, 5}, {9, 9}, {10, 0}}},
        {RGN_COPY, SIMPLEREGION, "0,0,10,10", {{0, 0}, {9, 9}}, {{10, 10}}},
    };
    // RGN_DIFF takes `b` out of `a` and leaves an L, whose box is still that of `a`; RGN_COPY
    // takes `a` and ignores `b`. Both sources are used again for the next case, so CombineRgn must
    // leave them unchanged.
    Region a(0, 0, 10, 10), b(5, 5, 15, 15);
    for (const auto& c : cases) {
        // A fresh empty destination for each mode, so nothing carries over from the case before.
        Region out(0, 0, 0, 0);
        EXPECT_EQ(CombineRgn(out.get(), a.get(), b.get(), c.mode), c.kind) << c.mode;
        RECT box;
        EXPECT_EQ(GetRgnBox(out.get(), &box), c.kind) << c.mode;
        EXPECT_EQ(Text(box), c.box) << c.mode;
        for (const POINT& p : c.inside) EXPECT_TRUE(PtInRegion(out.get(), p.x, p.y)) << c.mode;
        for (const POINT& p : c.outside) EXPECT_FALSE(PtInRegion(out.get(), p.x, p.y)) << c.mode;
    }
    // The two squares do not touch, so their intersection has no pixels, which is reported as
    // NULLREGION and not as an error.
    Region apart(20, 20, 30, 30), empty(0, 0, 0, 0);
    EXPECT_EQ(CombineRgn(empty.get(), a.get(), apart.get(), RGN_AND), NULLREGION);
    // Starts from values other than zero, so the zeros checked below must have been written by
    // GetRgnBox.
    RECT box = {9, 9, 9, 9};
    EXPECT_EQ(GetRgnBox(empty.get(), &box), NULLREGION);
    EXPECT_EQ(Text(box), "0,0,0,0");
    Region inverted(10, 10, 2, 2);
    EXPECT_EQ(GetRgnBox(inverted.get(), &box), SIMPLEREGION);
    EXPECT_EQ(Text(box), "2,2,10,10") << "corners given the other way round";
    // The destination may be a source; the result is the same region either way round.
    Region both(0, 0, 10, 10), other(5, 5, 15, 15);
    EXPECT_EQ(CombineRgn(both.get(), both.get(), other.get(), RGN_OR), COMPLEXREGION);
    // Built from the other square first, so EqualRgn compares two regions of the same shape that
    // were reached in a different order.
    Region again(5, 5, 15, 15);
    EXPECT_EQ(CombineRgn(again.get(), again.get(), a.get(), RGN_OR), COMPLEXREGION);
    EXPECT_TRUE(EqualRgn(both.get(), again.get()));
    // One pixel to the right keeps the shape and the kind but not the position, and EqualRgn must
    // notice.
    EXPECT_EQ(OffsetRgn(again.get(), 1, 0), COMPLEXREGION);
    EXPECT_FALSE(EqualRgn(both.get(), again.get()));
    // A plain handle and not a Region, whose destructor would delete it once more and fail its own
    // expectation.
    HRGN gone = CreateRectRgn(0, 0, 4, 4);
    EXPECT_EQ(GetObjectType(gone), static_cast<DWORD>(OBJ_REGION));
    EXPECT_TRUE(DeleteObject(gone));
    EXPECT_FALSE(DeleteObject(gone)) << "a region deleted twice";
    EXPECT_EQ(GetObjectType(gone), 0u);
}

TEST(Gdi32Clip, DrawingStaysInsideTheClipRegion)
{
    Paper paper;
    ASSERT_TRUE(paper.ok());
    RECT box;
    EXPECT_EQ(GetClipBox(paper.dc(), &box), SIMPLEREGION);
    EXPECT_EQ(Text(box), "0,0,24,16") << "without a clip region, the whole section";
    // The union is a stair: columns 2 to 9 in rows 2 and 3, columns 2 to 13 in rows 4 to 7 and
    // columns 6 to 13 in rows 8 to 11. Its box, 2,2,14,12, also takes in two corners that stay
    // green.
    Region first(2, 2, 10, 8), second(6, 4, 14, 12);
    EXPECT_EQ(CombineRgn(first.get(), first.get(), second.get(), RGN_OR), COMPLEXREGION);
    EXPECT_EQ(SelectClipRgn(paper.dc(), first.get()), COMPLEXREGION);
    EXPECT_EQ(GetClipBox(paper.dc(), &box), COMPLEXREGION);
    EXPECT_EQ(Text(box), "2,2,14,12");
    paper.FillAll();
    EXPECT_EQ(
        paper.Picture(),
        Lines({"........................", "........................", "..########..............",
               "..########..............", "..############..........", "..############..........",
               "..############..........", "..############..........", "......########..........",
               "......########..........", "......########..........", "......########..........",
               "........................", "........................", "........................",
               "........................"}));
    // Both calls change the clip region already selected, one after the other: first a 2 x 2 hole
    // at (3, 3) is cut, then what lies right of column 11 or below row 9 is dropped.
    EXPECT_EQ(ExcludeClipRect(paper.dc(), 3, 3, 5, 5), COMPLEXREGION);
    EXPECT_EQ(IntersectClipRect(paper.dc(), 0, 0, 12, 10), COMPLEXREGION);
    // The red of the first fill has to go, or pixels now clipped away would still look painted.
    paper.Clear();
    paper.FillAll();
    EXPECT_EQ(
        paper.Picture(),
        Lines({"........................", "........................", "..########..............",
               "..#..#####..............", "..#..#######............", "..##########............",
               "..##########............", "..##########............", "......######............",
               "......######............", "........................", "........................",
               "........................", "........................", "........................",
               "........................"}));
    // The region selected was copied: changing it afterwards changes nothing.
    EXPECT_TRUE(SetRectRgn(first.get(), 0, 0, 24, 16));
    paper.Clear();
    paper.FillAll();
    EXPECT_EQ(
        paper.Picture(),
        Lines({"........................", "........................", "..########..............",
               "..#..#####..............", "..#..#######............", "..##########............",
               "..##########............", "..##########............", "......######............",
               "......######............", "........................", "........................",
               "........................", "........................", "........................",
               "........................"}));
    Region copy(0, 0, 0, 0);
    // GetClipRgn returns 1 when there is a clip region and copies it into the handle given, which
    // must already exist; without one it returns 0, as checked after the null selection below.
    EXPECT_EQ(GetClipRgn(paper.dc(), copy.get()), 1);
    EXPECT_EQ(GetRgnBox(copy.get(), &box), COMPLEXREGION);
    EXPECT_EQ(Text(box), "2,2,12,10");
    EXPECT_EQ(SelectClipRgn(paper.dc(), nullptr), SIMPLEREGION);
    EXPECT_EQ(GetClipRgn(paper.dc(), copy.get()), 0) << "no clip region";
}

// The region is in device pixels and stays put when the viewport moves; the rectangles of
// IntersectClipRect and ExcludeClipRect, and GetClipBox's answer, are logical.
TEST(Gdi32Clip, RegionsAreInDevicePixelsRectanglesLogical)
{
    Paper paper;
    ASSERT_TRUE(paper.ok());
    // Builds the same clip region as the test before, with its box at 2,2,12,10 in device pixels,
    // while the origins are still at zero and logical and device coordinates agree.
    Region first(2, 2, 10, 8), second(6, 4, 14, 12);
    CombineRgn(first.get(), first.get(), second.get(), RGN_OR);
    SelectClipRgn(paper.dc(), first.get());
    ExcludeClipRect(paper.dc(), 3, 3, 5, 5);
    IntersectClipRect(paper.dc(), 0, 0, 12, 10);
    // From here logical is device minus (3, 1), so the unchanged region's box 2,2,12,10 is
    // answered as -1,1,9,9.
    EXPECT_TRUE(SetViewportOrgEx(paper.dc(), 3, 1, nullptr));
    RECT box;
    EXPECT_EQ(GetClipBox(paper.dc(), &box), COMPLEXREGION);
    EXPECT_EQ(Text(box), "-1,1,9,9");
    // The fill now starts at pixel (3, 1). Column 2 stays green although the clip region includes
    // it, and the hole at columns 3 and 4 has not moved.
    paper.FillAll();
    EXPECT_EQ(
        paper.Picture(),
        Lines({"........................", "........................", "...#######..............",
               ".....#####..............", ".....#######............", "...#########............",
               "...#########............", "...#########............", "......######............",
               "......######............", "........................", "........................",
               "........................", "........................", "........................",
               "........................"}));
    // The logical rectangle 0,0,6,20 is 3,1,9,21 in device pixels, so the region loses its columns
    // 9 to 11.
    EXPECT_EQ(IntersectClipRect(paper.dc(), 0, 0, 6, 20), COMPLEXREGION);
    paper.Clear();
    paper.FillAll();
    EXPECT_EQ(
        paper.Picture(),
        Lines({"........................", "........................", "...######...............",
               ".....####...............", ".....####...............", "...######...............",
               "...######...............", "...######...............", "......###...............",
               "......###...............", "........................", "........................",
               "........................", "........................", "........................",
               "........................"}));
}

TEST(Gdi32Clip, ModesWithoutAClipRegionCombineWithTheWholeSurface)
{
    Paper paper;
    ASSERT_TRUE(paper.ok());
    Region part(6, 4, 14, 12);
    RECT box;
    // With no clip region selected, the 24 x 16 surface is what `part` is taken from. That leaves
    // a frame around a hole of 8 x 8 pixels, and the box is still the whole surface.
    EXPECT_EQ(ExtSelectClipRgn(paper.dc(), part.get(), RGN_DIFF), COMPLEXREGION);
    EXPECT_EQ(GetClipBox(paper.dc(), &box), COMPLEXREGION);
    EXPECT_EQ(Text(box), "0,0,24,16");
    paper.FillAll();
    EXPECT_EQ(
        paper.Picture(),
        Lines({"########################", "########################", "########################",
               "########################", "######........##########", "######........##########",
               "######........##########", "######........##########", "######........##########",
               "######........##########", "######........##########", "######........##########",
               "########################", "########################", "########################",
               "########################"}));
    SelectClipRgn(paper.dc(), nullptr);
    // The union with the whole surface adds nothing, so the result is one rectangle again.
    EXPECT_EQ(ExtSelectClipRgn(paper.dc(), part.get(), RGN_OR), SIMPLEREGION);
    EXPECT_EQ(GetClipBox(paper.dc(), &box), SIMPLEREGION);
    EXPECT_EQ(Text(box), "0,0,24,16");
    // A null region with RGN_COPY takes the clip region away, as SelectClipRgn does with null.
    EXPECT_EQ(ExtSelectClipRgn(paper.dc(), nullptr, RGN_COPY), SIMPLEREGION);
    EXPECT_EQ(ExtSelectClipRgn(paper.dc(), nullptr, RGN_AND), ERROR) << "a null region copies only";
    // The answer is the rectangle itself, so the refused call above has left no clip region
    // behind.
    EXPECT_EQ(IntersectClipRect(paper.dc(), 4, 4, 8, 8), SIMPLEREGION);
    EXPECT_EQ(GetClipBox(paper.dc(), &box), SIMPLEREGION);
    EXPECT_EQ(Text(box), "4,4,8,8");
    // The rectangle does not meet the 4,4,8,8 region. An empty clip region results, which is not
    // the same as none: it blocks drawing, whereas none lets the whole surface through.
    EXPECT_EQ(IntersectClipRect(paper.dc(), 20, 20, 30, 30), NULLREGION);
    EXPECT_EQ(GetClipBox(paper.dc(), &box), NULLREGION);
    EXPECT_EQ(Text(box), "0,0,0,0");
    paper.Clear();
    paper.FillAll();
    EXPECT_EQ(paper.Picture().find('#'), std::string::npos) << "an empty clip region draws nothing";
    SelectClipRgn(paper.dc(), nullptr);
    // Reaches past the surface on all four sides; the box is cut back to 0,0,24,16.
    Region beyond(-5, -5, 100, 100);
    EXPECT_EQ(SelectClipRgn(paper.dc(), beyond.get()), SIMPLEREGION);
    EXPECT_EQ(GetClipBox(paper.dc(), &box), SIMPLEREGION);
    EXPECT_EQ(Text(box), "0,0,24,16") << "the clip box lies on the surface";
}

// Every drawing call keeps to the clip region: a left column 0..4 of an 8-wide band.
TEST(Gdi32Clip, EveryDrawingCallIsClipped)
{
    struct Source {
        DibSection section{32, 8, 8};
        // Blue differs from the green target and from the red pen and brush, and blue XOR green is
        // 0x00FFFF, so the SRCINVERT case changes pixels too.
        Source() { section.Fill(kBlue); }
    };
    // The lambdas capture nothing, so they convert to plain function pointers; what a call needs
    // comes in through the two contexts.
    const struct {
        const char* what;
        void (*draw)(HDC dc, HDC source);
    } cases[] = {
        {"Rectangle", [](HDC dc, HDC) { Rectangle(dc, 0, 0, 8, 8); }},
        {"Ellipse", [](HDC dc, HDC) { Ellipse(dc, 0, 0, 8, 8); }},
        {"LineTo",
         [](HDC dc, HDC) {
             MoveToEx(dc, 0, 3, nullptr);
             // The end point is not drawn, so x = 8 gives pixels 0 to 7 of row 3, the full width
             // of the target.
             LineTo(dc, 8, 3);
         }},
        {"Polygon",
         [](HDC dc, HDC) {
             const POINT points[] = {{0, 0}, {8, 0}, {8, 8}, {0, 8}};
             Polygon(dc, points, 4);
         }},
        {"PatBlt", [](HDC dc, HDC) { PatBlt(dc, 0, 0, 8, 8, PATCOPY); }},
        {"BitBlt", [](HDC dc, HDC source) { BitBlt(dc, 0, 0, 8, 8, source, 0, 0, SRCCOPY); }},
        {"StretchBlt",
         [](HDC dc, HDC source) { StretchBlt(dc, 0, 0, 8, 8, source, 0, 0, 4, 4, SRCCOPY); }},
        {"BitBlt SRCINVERT",
         [](HDC dc, HDC source) { BitBlt(dc, 0, 0, 8, 8, source, 0, 0, SRCINVERT); }},
        {"StretchDIBits",
         [](HDC dc, HDC) {
             // A positive height means bottom-up rows, but with four equal pixels the order makes
             // no difference.
             DibInfo info = MakeInfo(2, 2, 32);
             const uint32_t bits[4] = {kRed, kRed, kRed, kRed};
             StretchDIBits(dc, 0, 0, 8, 8, 0, 0, 2, 2, bits, info.get(), DIB_RGB_COLORS, SRCCOPY);
         }},
        {"TextOutA",
         [](HDC dc, HDC) {
             // The opaque red background fills the text's cells, so the case does not depend on
             // which pixels the font sets.
             SetBkMode(dc, OPAQUE);
             SetBkColor(dc, RGB(255, 0, 0));
             TextOutA(dc, 0, 0, "WW", 2);
         }},
        {"SetPixel",
         [](HDC dc, HDC) {
             // Tries pixels on both sides of the clip edge and ignores the answers; the return
             // value outside the region has a test of its own.
             for (int y = 0; y < 8; ++y)
                 for (int x = 0; x < 8; ++x) SetPixel(dc, x, y, RGB(255, 0, 0));
         }},
    };
    for (const auto& c : cases) {
        DibSection target(32, 8, 8);
        target.Fill(kGreen);
        Source source;
        HPEN pen = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
        HBRUSH brush = CreateSolidBrush(RGB(255, 0, 0));
        // Pen and brush are both red, so outlines and insides alike stand out from the green
        // target.
        HGDIOBJ oldPen = SelectObject(target.dc(), pen),
                oldBrush = SelectObject(target.dc(), brush);
        Region left(0, 0, 4, 8);
        SelectClipRgn(target.dc(), left.get());
        c.draw(target.dc(), source.section.dc());
        // A call that draws nothing would pass the check on the right half, so at least one pixel
        // in columns 0 to 3 must have changed.
        bool drewInside = false;
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) {
                if (x < 4) {
                    drewInside = drewInside || target.Pixel(x, y) != kGreen;
                    continue;
                }
                EXPECT_EQ(target.Pixel(x, y), kGreen) << c.what << " at " << x << "," << y;
            }
        EXPECT_TRUE(drewInside) << c.what << " drew nothing at all";
        // Pen and brush are taken out of the context before they are deleted, as GDI requires of
        // selected objects.
        SelectObject(target.dc(), oldPen);
        SelectObject(target.dc(), oldBrush);
        EXPECT_TRUE(DeleteObject(pen));
        EXPECT_TRUE(DeleteObject(brush));
    }
}

TEST(Gdi32Clip, SetPixelOutsideTheClipRegionFailsAndGetPixelStillReads)
{
    DibSection target(32, 8, 8);
    target.Fill(kBlue);
    Region left(0, 0, 4, 8);
    SelectClipRgn(target.dc(), left.get());
    EXPECT_EQ(SetPixel(target.dc(), 1, 1, RGB(0, 255, 0)), RGB(0, 255, 0));
    // The answer is kept so that the drawing and the return value can be checked apart: the pixel
    // must stay blue whichever value comes back.
    const COLORREF outside = SetPixel(target.dc(), 6, 6, RGB(255, 0, 0));
    EXPECT_EQ(target.Pixel(6, 6), kBlue) << "nothing drawn outside";
    KNOWN_DIFFERENCE_WINE("SetPixel function (wingdi.h)",
                          "Wine answers the colour for a pixel outside the clip region, not -1")
    {
        EXPECT_EQ(outside, CLR_INVALID);
    }
    // The blue of Fill still stands at (6, 6), so reading is not limited to the region as drawing
    // is.
    EXPECT_EQ(GetPixel(target.dc(), 6, 6), RGB(0, 0, 255)) << "GetPixel reads past the clip region";
}

TEST(Gdi32Origin, LogicalCoordinatesMoveWithBothOrigins)
{
    Paper paper;
    ASSERT_TRUE(paper.ok());
    HDC dc = paper.dc();
    // Starts at 9 so that the zeros checked next are known to come from the call.
    POINT previous = {9, 9};
    EXPECT_TRUE(SetViewportOrgEx(dc, 5, 3, &previous));
    EXPECT_EQ(previous.x, 0);
    EXPECT_EQ(previous.y, 0);
    EXPECT_TRUE(SetWindowOrgEx(dc, 2, 1, &previous));
    // Adds to the viewport origin, (5, 3) to (6, 4), and hands back the one before; the window
    // origin set in between plays no part in either.
    EXPECT_TRUE(OffsetViewportOrgEx(dc, 1, 1, &previous));
    EXPECT_EQ(previous.x, 5);
    EXPECT_EQ(previous.y, 3);
    POINT origin;
    EXPECT_TRUE(GetViewportOrgEx(dc, &origin));
    EXPECT_EQ(origin.x, 6);
    EXPECT_EQ(origin.y, 4);
    EXPECT_TRUE(GetWindowOrgEx(dc, &origin));
    EXPECT_EQ(origin.x, 2);
    EXPECT_EQ(origin.y, 1);
    // Device is logical minus window origin plus viewport origin: 0 - 2 + 6 = 4 across and 0 - 1 +
    // 4 = 3 down. The point (10, 10) goes to (14, 13) and DPtoLP brings it back.
    POINT points[2] = {{0, 0}, {10, 10}};
    EXPECT_TRUE(LPtoDP(dc, points, 2));
    EXPECT_EQ(points[0].x, 4);
    EXPECT_EQ(points[0].y, 3);
    EXPECT_TRUE(DPtoLP(dc, points, 2));
    EXPECT_EQ(points[1].x, 10);
    EXPECT_EQ(points[1].y, 10);
    EXPECT_EQ(GetMapMode(dc), MM_TEXT);
    HGDIOBJ oldBrush = SelectObject(dc, paper.red());
    HGDIOBJ oldPen = SelectObject(dc, GetStockObject(BLACK_PEN));
    // Covers pixels 4 to 7 across and 3 to 5 down. The black pen takes the border, which leaves
    // two red pixels inside, at (5, 4) and (6, 4).
    Rectangle(dc, 0, 0, 4, 3);
    SetPixel(dc, 10, 0, RGB(0, 0, 255));
    const RECT rect = {10, 5, 12, 7};
    FillRect(dc, &rect, paper.red());
    MoveToEx(dc, 0, 10, nullptr);
    // Row 10 is pixel row 13; the line runs from pixel 4 to pixel 8, its end point at 9 left out.
    LineTo(dc, 5, 10);
    EXPECT_EQ(
        paper.Picture(),
        Lines({"........................", "........................", "........................",
               "....0000......o.........", "....0##0................", "....0000................",
               "........................", "........................", "..............##........",
               "..............##........", "........................", "........................",
               "........................", "....00000...............", "........................",
               "........................"}));
    EXPECT_EQ(GetPixel(dc, 10, 0), RGB(0, 0, 255)) << "GetPixel reads logical coordinates";
    // The red brush must leave the context here, because Paper deletes it while that context still
    // exists.
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
}

TEST(Gdi32Origin, BlitsTakeEachContextsOrigin)
{
    DibSection source(32, 8, 8), target(32, 8, 8);
    source.Fill(kBlue);
    // A single red pixel among blue ones, so a source origin applied wrongly would bring over
    // blue.
    source.SetPixelValue(5, 6, kRed);
    target.Fill(kGreen);
    SetViewportOrgEx(source.dc(), -4, -4, nullptr);  // logical (9, 10) is pixel (5, 6)
    SetWindowOrgEx(target.dc(), 0, 2, nullptr);      // logical (1, 3) is pixel (1, 1)
    EXPECT_TRUE(BitBlt(target.dc(), 1, 3, 1, 1, source.dc(), 9, 10, SRCCOPY));
    EXPECT_EQ(target.Pixel(1, 1), kRed);
    // This is where the pixel would have landed had the target's window origin been ignored.
    EXPECT_EQ(target.Pixel(1, 3), kGreen);
}

TEST(Gdi32Rop2, EachOperationCombinesPenAndPixel)
{
    // Over 0x12345678 with a pen of RGB(255, 0, 240), read from Wine's drawing: the operations
    // work on every bit of the 32-bit pixel.
    const uint32_t expected[16] = {0x00000000, 0xED00A907, 0x12005608, 0xFF00FF0F,
                                   0x00CB0080, 0xEDCBA987, 0x12CB5688, 0xFFCBFF8F,
                                   0x00340070, 0xED34A977, 0x12345678, 0xFF34FF7F,
                                   0x00FF00F0, 0xEDFFA9F7, 0x12FF56F8, 0xFFFFFFFF};
    DibSection section(32, 4, 1);
    // The pen's colour is 0x00FF00F0 as a pixel. R2_XORPEN, the seventh operation, gives
    // 0x12345678 ^ 0x00FF00F0 = 0x12CB5688, the seventh entry of the table.
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(255, 0, 240));
    HGDIOBJ old = SelectObject(section.dc(), pen);
    EXPECT_EQ(GetROP2(section.dc()), R2_COPYPEN);
    // The operations run from 1 to 16 without a gap, hence `rop - 1` as the index. The pixels are
    // filled afresh for each one, since the result depends on what was there.
    for (int rop = R2_BLACK; rop <= R2_WHITE; ++rop) {
        section.Fill(0x12345678);
        // SetROP2 answers the operation that was set before, or 0 when it refuses.
        EXPECT_NE(SetROP2(section.dc(), rop), 0);
        EXPECT_EQ(GetROP2(section.dc()), rop);
        MoveToEx(section.dc(), 0, 0, nullptr);
        // Draws pixels 0 and 1; pixel 2 is the end point, which must keep its old value.
        LineTo(section.dc(), 2, 0);
        EXPECT_EQ(Hex(section.Pixel(0, 0)), Hex(expected[rop - 1])) << "R2 " << rop;
        EXPECT_EQ(Hex(section.Pixel(2, 0)), Hex(0x12345678)) << "past the line, R2 " << rop;
    }
    // 0 and 17 lie just outside the range. R2_WHITE, the last one set by the loop, has to remain.
    EXPECT_EQ(SetROP2(section.dc(), 0), 0);
    EXPECT_EQ(SetROP2(section.dc(), 17), 0);
    EXPECT_EQ(GetROP2(section.dc()), R2_WHITE) << "a refused operation changes nothing";
    SelectObject(section.dc(), old);
    EXPECT_TRUE(DeleteObject(pen));
}

// Each pixel of a shape is drawn once: a shape drawn twice in R2_XORPEN (or R2_NOT) leaves the
// picture as it was, and once it inverts exactly the shape. FillRect keeps to PATCOPY.
TEST(Gdi32Rop2, ShapesDrawEachPixelOnce)
{
    // The narrow shapes are the hard ones: a rectangle one pixel wide has its left and right edges
    // in the same column, and in an ellipse two pixels high the upper and lower outlines lie on
    // neighbouring rows.
    const struct {
        const char* what;
        void (*draw)(HDC dc);
    } cases[] = {
        {"Rectangle", [](HDC dc) { Rectangle(dc, 1, 1, 9, 7); }},
        {"thin Rectangle", [](HDC dc) { Rectangle(dc, 2, 1, 3, 7); }},
        {"Ellipse", [](HDC dc) { Ellipse(dc, 0, 0, 10, 8); }},
        {"flat Ellipse", [](HDC dc) { Ellipse(dc, 0, 2, 10, 4); }},
        {"Polygon",
         [](HDC dc) {
             const POINT points[] = {{1, 1}, {8, 2}, {4, 7}};
             Polygon(dc, points, 3);
         }},
        {"LineTo",
         [](HDC dc) {
             MoveToEx(dc, 0, 0, nullptr);
             // The first line leaves out (9, 5) and the second starts there, so the joint is drawn
             // once.
             LineTo(dc, 9, 5);
             LineTo(dc, 2, 7);
         }},
    };
    for (int rop : {R2_XORPEN, R2_NOT})
        for (const auto& c : cases) {
            const std::string what =
                std::string(c.what) + (rop == R2_NOT ? ", R2_NOT" : ", R2_XORPEN");
            DibSection section(32, 10, 8);
            section.Fill(kGreen);
            HPEN pen = CreatePen(PS_SOLID, 1, RGB(255, 255, 255));
            HBRUSH brush = CreateSolidBrush(RGB(0, 0, 255));
            HGDIOBJ oldPen = SelectObject(section.dc(), pen);
            HGDIOBJ oldBrush = SelectObject(section.dc(), brush);
            SetROP2(section.dc(), rop);
            c.draw(section.dc());
            // Counts the changed pixels, because a shape that draws nothing would also leave the
            // picture as it was after two passes.
            int changed = 0;
            for (int y = 0; y < 8; ++y)
                for (int x = 0; x < 10; ++x) {
                    const uint32_t v = section.Pixel(x, y);
                    if (v == kGreen) continue;
                    ++changed;
                    // White pen XOR green gives magenta, blue brush XOR green cyan, both (a
                    // polygon's outline over its inside) red; R2_NOT inverts: green to magenta
                    // with its fourth byte set.
                    if (rop == R2_XORPEN)
                        EXPECT_TRUE(v == 0xFF00FF || v == 0x00FFFF || v == 0xFF0000)
                            << what << ": " << Hex(v);
                    else
                        EXPECT_EQ(Hex(v), Hex(0xFFFF00FF)) << what;
                }
            EXPECT_GT(changed, 0) << what;
            // The same shape again: the LineTo case starts with MoveToEx, so it does not go on
            // from where the first pass ended. XOR with the same colour, or inverting, twice over
            // brings back green.
            c.draw(section.dc());
            for (int y = 0; y < 8; ++y)
                for (int x = 0; x < 10; ++x)
                    EXPECT_EQ(Hex(section.Pixel(x, y)), Hex(kGreen))
                        << what << " at " << x << "," << y;
            const RECT rect = {0, 0, 10, 8};
            // The picture is green again and the raster operation is still set. Plain blue proves
            // it unused: XOR would give 0x00FFFF and R2_NOT 0xFFFF00FF.
            FillRect(section.dc(), &rect, brush);
            EXPECT_EQ(Hex(section.Pixel(5, 5)), Hex(kBlue)) << "FillRect ignores " << what;
            SelectObject(section.dc(), oldPen);
            SelectObject(section.dc(), oldBrush);
            EXPECT_TRUE(DeleteObject(pen));
            EXPECT_TRUE(DeleteObject(brush));
        }
}

}  // namespace
