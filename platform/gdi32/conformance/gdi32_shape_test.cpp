// Shapes read back pixel by pixel: rectangles (the right column and bottom row left out), lines
// (the last point left out), ellipses, polygons and polygon sets with the pen and brush of the
// context, on 32-bit DIB sections; FillRect; the same shapes at 8 and 16 bits; bad input.
#include "gdi32_bitmaps.h"

#include "support/conformance.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

using namespace gdi32_conformance;

namespace {

constexpr COLORREF kPen = RGB(255, 0, 0);
constexpr COLORREF kBrush = RGB(0, 0, 255);
// The same colours as 32-bit pixels. A COLORREF keeps red in its low byte and a pixel keeps blue
// there, so the two forms are not interchangeable: the red pen is 0x0000FF as a COLORREF but
// 0xFF0000 in memory.
constexpr uint32_t kPenPixel = 0xFF0000, kBrushPixel = 0x0000FF, kPaper = 0x00FF00;

// A 10 x 8 canvas painted green, with a red pen and blue brush (or the null ones) selected.
class Canvas {
public:
    // Every depth is given the same four-entry table, but only the 8-bit pictures are read as
    // indices into it. Failures are not reported here, so a test asserts ok() before it draws.
    Canvas(bool pen, bool brush, int bits = 32, int width = 10, int height = 8)
        : section_(bits, width, height, Colors())
    {
        pen_ = pen ? CreatePen(PS_SOLID, 1, kPen) : GetStockObject(NULL_PEN);
        brush_ = brush ? CreateSolidBrush(kBrush) : GetStockObject(NULL_BRUSH);
        oldPen_ = SelectObject(section_.dc(), pen_);
        oldBrush_ = SelectObject(section_.dc(), brush_);
        // Paper is written as a raw pixel value: index 2 of Colors() at 8 bits, the middle five
        // bits of a 5-5-5 pixel at 16 bits, and X8R8G8B8 green at 32 bits.
        section_.Fill(bits == 8 ? 2 : bits == 16 ? 0x03E0 : kPaper);
    }
    // The objects found in the context are put back before the pen and brush are deleted. With a
    // null pen or brush the handle is a stock object, for which DeleteObject succeeds and does
    // nothing, so both cases share this path.
    ~Canvas()
    {
        SelectObject(section_.dc(), oldPen_);
        SelectObject(section_.dc(), oldBrush_);
        EXPECT_TRUE(DeleteObject(pen_));
        EXPECT_TRUE(DeleteObject(brush_));
    }
    // The order is tied to the constructor and to Picture(): index 1 is the pen, 2 the paper and 3
    // the brush. Moving an entry means changing the fill value and the 8-bit list there as well.
    static std::vector<RGBQUAD> Colors()
    {
        return {Quad(0, 0, 0), Quad(255, 0, 0), Quad(0, 255, 0), Quad(0, 0, 255)};
    }
    HDC dc() const { return section_.dc(); }
    // '#' pen, 'o' brush, '.' paper.
    std::string Picture() const
    {
        // Each list runs pen, brush, paper, in step with the characters "#o.". The 16-bit values
        // are 5-5-5, where red is 0x7C00, not the 0xF800 of a 5-6-5 pixel.
        switch (section_.bits()) {
        case 8: return section_.Picture({1, 3, 2}, "#o.");
        case 16: return section_.Picture({0x7C00, 0x001F, 0x03E0}, "#o.");
        default: return section_.Picture({kPenPixel, kBrushPixel, kPaper}, "#o.");
        }
    }
    bool ok() const { return section_.ok() && pen_ && brush_; }

private:
    DibSection section_;
    // What the context held before the constructor's selections, kept for the destructor.
    HGDIOBJ pen_, brush_, oldPen_ = nullptr, oldBrush_ = nullptr;
};

// Pictures end each row with a newline, so a mismatch prints as a readable grid. On the default
// canvas that means eight rows of ten characters.
std::string Lines(std::initializer_list<const char*> rows)
{
    std::string text;
    for (const char* row : rows) text += std::string(row) + "\n";
    return text;
}

TEST(Gdi32Shape, RectanglesLeaveOutTheirRightColumnAndBottomRow)
{
    // With a pen, the box 1, 1, 6, 5 covers columns 1 to 5 and rows 1 to 4. A null pen loses one
    // more column and row: 1, 1, 5, 4 fills only columns 1 to 3 and rows 1 to 2. A box two pixels
    // wide is all outline, and in the one past the edges the side columns fall off the canvas, so
    // row 7 is brush from end to end.
    const struct {
        const char* what;
        bool pen, brush;
        int left, top, right, bottom;
        std::string picture;
    } cases[] = {
        {"pen and brush", true, true, 1, 1, 6, 5,
         Lines({"..........", ".#####....", ".#ooo#....", ".#ooo#....", ".#####....", "..........",
                "..........", ".........."})},
        {"corners given the other way round", true, true, 6, 5, 1, 1,
         Lines({"..........", ".#####....", ".#ooo#....", ".#ooo#....", ".#####....", "..........",
                "..........", ".........."})},
        {"null brush", true, false, 0, 0, 4, 3,
         Lines({"####......", "#..#......", "####......", "..........", "..........", "..........",
                "..........", ".........."})},
        {"null pen", false, true, 1, 1, 5, 4,
         Lines({"..........", ".ooo......", ".ooo......", "..........", "..........", "..........",
                "..........", ".........."})},
        {"two pixels wide", true, true, 2, 2, 4, 6,
         Lines({"..........", "..........", "..##......", "..##......", "..##......", "..##......",
                "..........", ".........."})},
        {"past the edges", true, true, -2, 6, 12, 10,
         Lines({"..........", "..........", "..........", "..........", "..........", "..........",
                "##########", "oooooooooo"})},
    };
    for (const auto& c : cases) {
        // A new canvas for each case keeps one shape's pixels out of the next picture.
        Canvas canvas(c.pen, c.brush);
        ASSERT_TRUE(canvas.ok()) << c.what;
        EXPECT_TRUE(Rectangle(canvas.dc(), c.left, c.top, c.right, c.bottom)) << c.what;
        EXPECT_EQ(canvas.Picture(), c.picture) << c.what;
    }
}

TEST(Gdi32Shape, LinesLeaveOutTheirLastPointAndMoveThePosition)
{
    // The pairs named "back" swap the ends of a line. The pixels between the ends stay the same
    // and only the left-out end changes. In the ties the exact line passes halfway between two
    // pixels, and the smaller coordinate wins in either direction: from (0, 0) to (6, 3), x = 3
    // gives y = 1.5 and row 1 is painted, and from (0, 3) to (6, 0) the same x again gives 1.5 and
    // row 1.
    const struct {
        const char* what;
        int x0, y0, x1, y1;
        std::string picture;
    } cases[] = {
        {"across", 1, 1, 6, 1,
         Lines({"..........", ".#####....", "..........", "..........", "..........", "..........",
                "..........", ".........."})},
        {"back across", 6, 1, 1, 1,
         Lines({"..........", "..#####...", "..........", "..........", "..........", "..........",
                "..........", ".........."})},
        {"down", 2, 0, 2, 4,
         Lines({"..#.......", "..#.......", "..#.......", "..#.......", "..........", "..........",
                "..........", ".........."})},
        {"diagonal", 0, 0, 5, 5,
         Lines({"#.........", ".#........", "..#.......", "...#......", "....#.....", "..........",
                "..........", ".........."})},
        {"shallow", 0, 0, 8, 3,
         Lines({"##........", "..###.....", ".....##...", ".......#..", "..........", "..........",
                "..........", ".........."})},
        {"shallow back", 8, 3, 0, 0,
         Lines({".#........", "..###.....", ".....##...", ".......##.", "..........", "..........",
                "..........", ".........."})},
        {"steep", 1, 0, 3, 7,
         Lines({".#........", ".#........", "..#.......", "..#.......", "..#.......", "..#.......",
                "...#......", ".........."})},
        {"steep back", 3, 7, 1, 0,
         Lines({"..........", ".#........", "..#.......", "..#.......", "..#.......", "..#.......",
                "...#......", "...#......"})},
        {"shallow tie", 0, 0, 6, 3,
         Lines({"##........", "..##......", "....##....", "..........", "..........", "..........",
                "..........", ".........."})},
        {"shallow tie back", 6, 3, 0, 0,
         Lines({".#........", "..##......", "....##....", "......#...", "..........", "..........",
                "..........", ".........."})},
        {"shallow tie up", 0, 3, 6, 0,
         Lines({".....#....", "...##.....", ".##.......", "#.........", "..........", "..........",
                "..........", ".........."})},
        {"shallow tie up back", 6, 0, 0, 3,
         Lines({".....##...", "...##.....", ".##.......", "..........", "..........", "..........",
                "..........", ".........."})},
        {"steep tie", 0, 0, 3, 6,
         Lines({"#.........", "#.........", ".#........", ".#........", "..#.......", "..#.......",
                "..........", ".........."})},
        {"steep tie back", 3, 6, 0, 0,
         Lines({"..........", "#.........", ".#........", ".#........", "..#.......", "..#.......",
                "...#......", ".........."})},
        {"steep tie left", 3, 0, 0, 6,
         Lines({"...#......", "..#.......", "..#.......", ".#........", ".#........", "#.........",
                "..........", ".........."})},
        {"steep tie left back", 0, 6, 3, 0,
         Lines({"..........", "..#.......", "..#.......", ".#........", ".#........", "#.........",
                "#.........", ".........."})},
        {"one point", 4, 4, 4, 4,
         Lines({"..........", "..........", "..........", "..........", "..........", "..........",
                "..........", ".........."})},
        {"from outside", -3, 2, 3, 2,
         Lines({"..........", "..........", "###.......", "..........", "..........", "..........",
                "..........", ".........."})},
    };
    for (const auto& c : cases) {
        Canvas canvas(true, true);
        ASSERT_TRUE(canvas.ok()) << c.what;
        // Starts at a value the context cannot hold yet, so the zeros checked below must have been
        // written by MoveToEx. They are the position of a fresh context.
        POINT previous = {-1, -1};
        EXPECT_TRUE(MoveToEx(canvas.dc(), c.x0, c.y0, &previous)) << c.what;
        EXPECT_EQ(previous.x, 0) << c.what;
        EXPECT_EQ(previous.y, 0) << c.what;
        EXPECT_TRUE(LineTo(canvas.dc(), c.x1, c.y1)) << c.what;
        EXPECT_EQ(canvas.Picture(), c.picture) << c.what;
        // This second move only serves to read back the position LineTo left. It is the line's end
        // point, although that pixel was not painted, and it holds for the "one point" case too,
        // where nothing is drawn at all.
        EXPECT_TRUE(MoveToEx(canvas.dc(), 0, 0, &previous)) << c.what;
        EXPECT_EQ(previous.x, c.x1) << c.what;
        EXPECT_EQ(previous.y, c.y1) << c.what;
    }
}

TEST(Gdi32Shape, LineToJoinsSegmentsWithoutGaps)
{
    Canvas canvas(true, true);
    ASSERT_TRUE(canvas.ok());
    // Each segment leaves out its end, and the next one starts there and paints it. The last
    // segment ends on (1, 1), which the first has already painted, so the outline closes with
    // every corner present.
    MoveToEx(canvas.dc(), 1, 1, nullptr);
    LineTo(canvas.dc(), 5, 1);
    LineTo(canvas.dc(), 5, 4);
    LineTo(canvas.dc(), 1, 4);
    LineTo(canvas.dc(), 1, 1);
    EXPECT_EQ(canvas.Picture(), Lines({"..........", ".#####....", ".#...#....", ".#...#....",
                                       ".#####....", "..........", "..........", ".........."}));
}

TEST(Gdi32Shape, EllipsesFitTheirBox)
{
    // With the 8 by 6 box, a null pen gives the same silhouette, the brush taking over the
    // outline's pixels. Boxes two pixels wide or high behave differently: the pen fills them
    // completely, while without a pen the right column and bottom row are lost, so 1, 1, 6, 3
    // leaves only columns 1 to 4 of row 1. A one-pixel box draws nothing.
    const struct {
        const char* what;
        bool pen, brush;
        int left, top, right, bottom;
        std::string picture;
    } cases[] = {
        {"8 by 6", true, true, 1, 1, 9, 7,
         Lines({"..........", "...####...", "..#oooo#..", ".#oooooo#.", ".#oooooo#.", "..#oooo#..",
                "...####...", ".........."})},
        {"null pen", false, true, 1, 1, 9, 7,
         Lines({"..........", "...oooo...", "..oooooo..", ".oooooooo.", ".oooooooo.", "..oooooo..",
                "...oooo...", ".........."})},
        {"5 by 5, null brush", true, false, 0, 0, 5, 5,
         Lines({".###......", "#...#.....", "#...#.....", "#...#.....", ".###......", "..........",
                "..........", ".........."})},
        {"two pixels wide: the pen takes the box", true, true, 1, 1, 3, 6,
         Lines({"..........", ".##.......", ".##.......", ".##.......", ".##.......", ".##.......",
                "..........", ".........."})},
        {"one pixel high", true, true, 2, 3, 8, 4,
         Lines({"..........", "..........", "..........", "..######..", "..........", "..........",
                "..........", ".........."})},
        {"one pixel", true, true, 4, 4, 5, 5,
         Lines({"..........", "..........", "..........", "..........", "..........", "..........",
                "..........", ".........."})},
        {"two pixels high, null pen: less the right column and bottom row", false, true, 1, 1, 6, 3,
         Lines({"..........", ".oooo.....", "..........", "..........", "..........", "..........",
                "..........", ".........."})},
        {"two pixels wide, null pen", false, true, 1, 1, 3, 6,
         Lines({"..........", ".o........", ".o........", ".o........", ".o........", "..........",
                "..........", ".........."})},
    };
    for (const auto& c : cases) {
        Canvas canvas(c.pen, c.brush);
        ASSERT_TRUE(canvas.ok()) << c.what;
        EXPECT_TRUE(Ellipse(canvas.dc(), c.left, c.top, c.right, c.bottom)) << c.what;
        EXPECT_EQ(canvas.Picture(), c.picture) << c.what;
    }
}

// Wider boxes: the outline's rows as Wine steps them (the left half of each row of the top half,
// from its top row down, {-1, -1} for none; the rest mirrors it), which the period game's
// 60 x 60 ball shows.
TEST(Gdi32Shape, EllipseOutlinesStepAsWineDrawsThem)
{
    // Each pair holds the first and last pen column of the left half, counted from the box's left
    // edge. There are (height + 1) / 2 pairs, so an odd height such as 13 has 7, the last being
    // the middle row, which is its own mirror.
    const struct {
        int width, height;
        std::vector<std::pair<int, int>> runs;
    } cases[] = {
        {60, 60, {{25, 29}, {21, 24}, {18, 20}, {16, 17}, {14, 15}, {13, 13}, {12, 12}, {10, 11},
                  {9, 9},   {8, 8},   {7, 7},   {7, 7},   {6, 6},   {5, 5},   {4, 4},   {4, 4},
                  {3, 3},   {3, 3},   {2, 2},   {2, 2},   {2, 2},   {1, 1},   {1, 1},   {1, 1},
                  {1, 1},   {0, 0},   {0, 0},   {0, 0},   {0, 0},   {0, 0}}},
        {24,
         24,
         {{9, 11},
          {6, 8},
          {5, 5},
          {4, 4},
          {3, 3},
          {2, 2},
          {1, 1},
          {1, 1},
          {1, 1},
          {0, 0},
          {0, 0},
          {0, 0}}},
        {37,
         22,
         {{13, 18},
          {9, 12},
          {7, 8},
          {5, 6},
          {4, 4},
          {3, 3},
          {2, 2},
          {1, 1},
          {1, 1},
          {0, 0},
          {0, 0}}},
        {20, 13, {{6, 9}, {4, 5}, {2, 3}, {1, 1}, {1, 1}, {0, 0}, {0, 0}}},
        // Tall and thin: the outline stops short of the box's top and bottom rows.
        {6, 50, {{-1, -1}, {2, 2}, {2, 2}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1},
                 {1, 1},   {1, 1}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0},
                 {0, 0},   {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
    };
    for (int bits : {8, 16, 32})
        for (const auto& c : cases) {
            const std::string what = std::to_string(c.width) + " by " + std::to_string(c.height) +
                                     " at " + std::to_string(bits) + " bits";
            // The canvas is two pixels larger each way and the ellipse starts at (1, 1), which
            // leaves a one-pixel border of paper where any overrun would show.
            Canvas canvas(true, true, bits, c.width + 2, c.height + 2);
            ASSERT_TRUE(canvas.ok()) << what;
            EXPECT_TRUE(Ellipse(canvas.dc(), 1, 1, c.width + 1, c.height + 1)) << what;
            EXPECT_TRUE(GdiFlush());  // before the section's memory is read
            const std::string picture = canvas.Picture();
            // A row of the picture is the box's width, two border columns and the newline.
            const size_t line = static_cast<size_t>(c.width + 3);
            const std::string paper(static_cast<size_t>(c.width + 2), '.');
            // Rows -1 and height are the border above and below the box, and they must be pure
            // paper.
            for (int y = -1; y <= c.height; ++y) {
                const std::string got = picture.substr(static_cast<size_t>(y + 1) * line, line - 1);
                const bool inside = y >= 0 && y < c.height;
                // The bottom half reads the same pairs from the other end: with height 13, row 12
                // uses pair 0 and row 7 uses pair 5. Border rows take {-1, -1} without indexing
                // the table, where they would be out of range.
                const auto [first, last] =
                    inside ? c.runs[static_cast<size_t>(std::min(y, c.height - 1 - y))]
                           : std::pair<int, int>{-1, -1};
                std::string row = paper;
                // Builds the row from its pair. For width 20 and {4, 5}, x runs from 4 to 15: 4
                // and 5 are pen, 14 and 15 their mirror, and 6 to 13 brush. With {6, 9} the two
                // halves meet and the whole run is pen. A first of -1 skips the loop and leaves
                // plain paper.
                for (int x = first; first >= 0 && x < c.width - first; ++x)
                    row[static_cast<size_t>(x + 1)] =
                        x <= last || x >= c.width - 1 - last ? '#' : 'o';
                // Border rows and rows with an outline are compared on every platform. Only rows
                // inside the box that have no outline go on, which here means the top and bottom
                // rows of the 6 by 50 ellipse.
                if (first >= 0 || !inside) {
                    EXPECT_EQ(got, row) << what << ", row " << y;
                    continue;
                }
                // Wine's brush paints such a row at times, past the bounding rectangle (seen in
                // one run of this program and not in the next): what it paints there is no rule
                // to follow, so the row is checked on the Linux platform only.
                if (!conformance::kWindowsBuild) {
                    EXPECT_EQ(got, row) << what << ", row " << y;
                }
            }
        }
}

TEST(Gdi32Shape, PolygonsFillInsideTheirEdgesAndOutlineThem)
{
    // The slanted edge shows how the fill rounds. On row 2 it crosses at x = 8 - 7/6, about 6.8,
    // so columns 1 to 6 are filled; on row 1 it lies exactly at 8 and column 8 is left out. The
    // pen adds what the fill omits, column 8 and row 7, and also draws the closing edge from the
    // last point back to the first.
    const POINT triangle[] = {{1, 1}, {8, 1}, {1, 7}};
    const POINT square[] = {{1, 1}, {5, 1}, {5, 5}, {1, 5}};
    {
        Canvas canvas(true, true);
        ASSERT_TRUE(canvas.ok());
        EXPECT_TRUE(Polygon(canvas.dc(), triangle, 3));
        EXPECT_EQ(canvas.Picture(),
                  Lines({"..........", ".########.", ".#ooooo#..", ".#oooo#...", ".#oo##....",
                         ".#o#......", ".##.......", ".#........"}));
    }
    {
        Canvas canvas(false, true);
        ASSERT_TRUE(canvas.ok());
        EXPECT_TRUE(Polygon(canvas.dc(), triangle, 3));
        EXPECT_EQ(canvas.Picture(),
                  Lines({"..........", ".ooooooo..", ".oooooo...", ".ooooo....", ".oooo.....",
                         ".ooo......", ".oo.......", ".........."}));
        // Here the left edge slants too. On row 1 the edges cross at 2/7 and 3, so the fill starts
        // at the next whole column, 1, and stops before 3. On row 4 they cross at about 1.1 and
        // 7.25, which fills columns 2 to 7.
        const POINT other[] = {{0, 0}, {9, 3}, {2, 7}};
        Canvas second(false, true);
        EXPECT_TRUE(Polygon(second.dc(), other, 3));
        EXPECT_EQ(second.Picture(),
                  Lines({"..........", ".oo.......", ".ooooo....", ".oooooooo.", "..oooooo..",
                         "..oooo....", "..oo......", ".........."}));
    }
    {
        Canvas canvas(false, true);
        ASSERT_TRUE(canvas.ok());
        // Columns and rows 1 to 4 are filled, up to but not including 5. Unlike Rectangle with a
        // null pen, a polygon does not give up a further column and row.
        EXPECT_TRUE(Polygon(canvas.dc(), square, 4));
        EXPECT_EQ(canvas.Picture(),
                  Lines({"..........", ".oooo.....", ".oooo.....", ".oooo.....", ".oooo.....",
                         "..........", "..........", ".........."}));
    }
    {
        // Two squares, one inside the other: the even-odd rule leaves the inner one empty.
        const POINT both[] = {{0, 0}, {8, 0}, {8, 8}, {0, 8}, {2, 2}, {6, 2}, {6, 6}, {2, 6}};
        // Points of all the polygons lie in one array, and each count takes the next run of it:
        // the first four are the outer square, the other four the inner one.
        const INT counts[] = {4, 4};
        Canvas canvas(false, true);
        ASSERT_TRUE(canvas.ok());
        EXPECT_TRUE(PolyPolygon(canvas.dc(), both, counts, 2));
        EXPECT_EQ(canvas.Picture(),
                  Lines({"oooooooo..", "oooooooo..", "oo....oo..", "oo....oo..", "oo....oo..",
                         "oo....oo..", "oooooooo..", "oooooooo.."}));
    }
}

TEST(Gdi32Shape, FillRectPaintsWithTheBrushGivenNotTheSelectedOne)
{
    // The context holds a null brush, so any blue must come from the brush passed in. It also
    // holds a red pen, and the absence of '#' in the picture shows that FillRect draws no outline.
    Canvas canvas(true, false);
    ASSERT_TRUE(canvas.ok());
    HBRUSH brush = CreateSolidBrush(kBrush);
    const RECT rect = {2, 1, 5, 3};
    EXPECT_NE(FillRect(canvas.dc(), &rect, brush), 0);
    EXPECT_EQ(canvas.Picture(), Lines({"..........", "..ooo.....", "..ooo.....", "..........",
                                       "..........", "..........", "..........", ".........."}));
    // This brush was never selected into the context, so it can be deleted without putting another
    // back.
    EXPECT_TRUE(DeleteObject(brush));
}

TEST(Gdi32Shape, ShapesDrawTheSameAtEightAndSixteenBits)
{
    // Picture() translates each depth's own pixel values into the same characters, so one expected
    // picture serves both. The line on row 7 stops at column 8, short of its end point.
    for (int bits : {8, 16}) {
        Canvas canvas(true, true, bits);
        ASSERT_TRUE(canvas.ok()) << bits;
        Rectangle(canvas.dc(), 1, 1, 6, 5);
        MoveToEx(canvas.dc(), 0, 7, nullptr);
        LineTo(canvas.dc(), 9, 7);
        EXPECT_EQ(canvas.Picture(), Lines({"..........", ".#####....", ".#ooo#....", ".#ooo#....",
                                           ".#####....", "..........", "..........", "#########."}))
            << bits << " bits";
    }
}

TEST(Gdi32Shape, BadInputIsRefusedAndDrawsNothing)
{
    Canvas canvas(true, true);
    ASSERT_TRUE(canvas.ok());
    const POINT points[] = {{0, 0}, {5, 0}, {5, 5}};
    // The first count describes a valid triangle and the second a polygon of one point. The whole
    // call must fail, and the picture at the end shows that the valid triangle was not drawn
    // either.
    const INT badCounts[] = {3, 1};
    EXPECT_FALSE(Polygon(canvas.dc(), points, 1));
    EXPECT_FALSE(PolyPolygon(canvas.dc(), points, badCounts, 2));
    EXPECT_FALSE(Rectangle(nullptr, 0, 0, 4, 4));
    EXPECT_FALSE(Ellipse(nullptr, 0, 0, 4, 4));
    EXPECT_FALSE(LineTo(nullptr, 4, 4));
    EXPECT_FALSE(MoveToEx(nullptr, 4, 4, nullptr));
    EXPECT_EQ(canvas.Picture(), Lines({"..........", "..........", "..........", "..........",
                                       "..........", "..........", "..........", ".........."}));
}

}  // namespace
