// Hatched brushes and dashed pens read back pixel by pixel on 32-bit DIB sections, against
// pictures of Wine's drawing: the six hatch styles under FillRect (OPAQUE) and a shape's brush
// (TRANSPARENT), PatBlt's pattern, and the four dash styles along lines, rectangles and
// polygons with the background mode deciding the gaps.
#include "gdi32_bitmaps.h"

#include <string>
#include <vector>

using namespace gdi32_conformance;

namespace {

// Draws on small in-memory bitmaps through GDI and compares the result, as text with one character
// per pixel, with pictures written into the tests. A Paper owns the bitmap and its device context.
// A test selects a brush or pen into that context, draws, turns the pixels into text and compares,
// while Lines puts the expected rows into the same form. Colours stand for roles: the drawing
// colour, the background colour and the untouched paper, so a painted gap and a skipped gap read
// differently. Background mode and selected objects are state of the context, so the order of the
// calls decides each picture.
constexpr uint32_t kRed = 0xFF0000, kBlue = 0x0000FF, kGreen = 0x00FF00;

// Ends each row, the last one included, with a newline, the layout Picture() has to return for the
// strings to compare equal. A 24 by 16 picture is therefore 16 * 25 = 400 characters long.
std::string Lines(std::initializer_list<const char*> rows)
{
    std::string text;
    for (const char* row : rows) text += std::string(row) + "\n";
    return text;
}

// A 32-bit section painted green: '#' red (pen, brush or hatch), 'o' blue (the background
// colour), '.' green. In an expected picture '*' matches any pixel.
class Paper {
public:
    // The size is in pixels and sets the length of the text that Picture() returns, so the
    // expected rows must match it exactly. The constructor reports no failure itself; ok() tells
    // whether the section can be used.
    Paper(int width, int height) : section_(32, width, height)
    {
        // Fill takes a pixel value, where red is the high byte of 0xRRGGBB, while the GDI calls
        // take a COLORREF, where red is the low byte. Blue is thus 0x0000FF in kBlue but 0xFF0000
        // as RGB(0, 0, 255); passing one form for the other would swap red and blue.
        section_.Fill(kGreen);
        // Only the background colour is set here. The background mode stays at the default of a
        // new device context, OPAQUE, until a test changes it.
        SetBkColor(section_.dc(), RGB(0, 0, 255));
    }
    HDC dc() const { return section_.dc(); }
    bool ok() const { return section_.ok(); }
    // The two lists pair up by position: red gives '#', blue 'o' and green '.'. Reordering one
    // list without the other would change the meaning of every expected picture.
    std::string Picture() const { return section_.Picture({kRed, kBlue, kGreen}, "#o."); }

private:
    DibSection section_;
};

// Compares like EXPECT_EQ, but lets the expected picture leave pixels open. The assertion on the
// size returns from this helper alone, so the calling test still goes on to restore and delete its
// objects.
void ExpectPicture(const std::string& got, const std::string& expected, const std::string& what)
{
    // The sizes must agree before the loop, which uses positions in expected to write into the
    // copy of got.
    ASSERT_EQ(got.size(), expected.size()) << what;
    // The wildcard is copied into the drawn text rather than taken out of the expected one, so
    // both keep their length and a failure message still shows two aligned pictures.
    std::string masked = got;
    for (size_t i = 0; i < expected.size(); ++i)
        if (expected[i] == '*') masked[i] = '*';
    EXPECT_EQ(masked, expected) << what;
}

// Two fills that meet at row 11 share one picture per style. The lines carry on across the seam
// only if both calls take the pattern's phase from the device origin and not from their own
// corner.
TEST(Gdi32Hatch, SixStylesRepeatFromTheDeviceOrigin)
{
    // The index is the HS_ value, from HS_HORIZONTAL (0) to HS_DIAGCROSS (5), so the order of the
    // pictures matters. The pattern is 8 pixels square: the horizontal line lies in row 3 and
    // again in row 11, the vertical one in columns 4 and 12, and the first diagonal where x and y
    // are equal modulo 8.
    const std::string pictures[] = {
        Lines({"........................", ".oooooooooooooooooo.....", ".oooooooooooooooooo.....",
               ".##################.....", ".oooooooooooooooooo.....", ".oooooooooooooooooo.....",
               ".oooooooooooooooooo.....", ".oooooooooooooooooo.....", ".oooooooooooooooooo.....",
               ".oooooooooooooooooo.....", ".oooooooooooooooooo.....", ".###################....",
               "........................", "........................", "........................",
               "........................"}),
        Lines({"........................", ".ooo#ooooooo#oooooo.....", ".ooo#ooooooo#oooooo.....",
               ".ooo#ooooooo#oooooo.....", ".ooo#ooooooo#oooooo.....", ".ooo#ooooooo#oooooo.....",
               ".ooo#ooooooo#oooooo.....", ".ooo#ooooooo#oooooo.....", ".ooo#ooooooo#oooooo.....",
               ".ooo#ooooooo#oooooo.....", ".ooo#ooooooo#oooooo.....", "....#.......#...........",
               "....#.......#...........", "....#.......#...........", "....#.......#...........",
               "........................"}),
        Lines({"........................", ".#ooooooo#ooooooo#o.....", ".o#ooooooo#ooooooo#.....",
               ".oo#ooooooo#ooooooo.....", ".ooo#ooooooo#oooooo.....", ".oooo#ooooooo#ooooo.....",
               ".ooooo#ooooooo#oooo.....", ".oooooo#ooooooo#ooo.....", ".ooooooo#ooooooo#oo.....",
               ".#ooooooo#ooooooo#o.....", ".o#ooooooo#ooooooo#.....", "...#.......#.......#....",
               "....#.......#...........", ".....#.......#..........", "......#.......#.........",
               "........................"}),
        Lines({"........................", ".ooooo#ooooooo#oooo.....", ".oooo#ooooooo#ooooo.....",
               ".ooo#ooooooo#oooooo.....", ".oo#ooooooo#ooooooo.....", ".o#ooooooo#ooooooo#.....",
               ".#ooooooo#ooooooo#o.....", ".ooooooo#ooooooo#oo.....", ".oooooo#ooooooo#ooo.....",
               ".ooooo#ooooooo#oooo.....", ".oooo#ooooooo#ooooo.....", "....#.......#...........",
               "...#.......#.......#....", "..#.......#.......#.....", ".#.......#.......#......",
               "........................"}),
        Lines({"........................", ".ooo#ooooooo#oooooo.....", ".ooo#ooooooo#oooooo.....",
               ".##################.....", ".ooo#ooooooo#oooooo.....", ".ooo#ooooooo#oooooo.....",
               ".ooo#ooooooo#oooooo.....", ".ooo#ooooooo#oooooo.....", ".ooo#ooooooo#oooooo.....",
               ".ooo#ooooooo#oooooo.....", ".ooo#ooooooo#oooooo.....", ".###################....",
               "....#.......#...........", "....#.......#...........", "....#.......#...........",
               "........................"}),
        Lines({"........................", ".#oooo#oo#oooo#oo#o.....", ".o#oo#oooo#oo#oooo#.....",
               ".oo##oooooo##oooooo.....", ".oo##oooooo##oooooo.....", ".o#oo#oooo#oo#oooo#.....",
               ".#oooo#oo#oooo#oo#o.....", ".oooooo##oooooo##oo.....", ".oooooo##oooooo##oo.....",
               ".#oooo#oo#oooo#oo#o.....", ".o#oo#oooo#oo#oooo#.....", "...##......##......#....",
               "...##......##......#....", "..#..#....#..#....#.....", ".#....#..#....#..#......",
               "........................"}),
    };
    for (int style = HS_HORIZONTAL; style <= HS_DIAGCROSS; ++style) {
        const std::string what = "style " + std::to_string(style);
        Paper paper(24, 16);
        ASSERT_TRUE(paper.ok());
        HBRUSH brush = CreateHatchBrush(style, RGB(255, 0, 0));
        ASSERT_NE(brush, nullptr) << what;
        // FillRect in OPAQUE mode paints the gaps in the background colour...
        SetBkMode(paper.dc(), OPAQUE);
        // Right and bottom are exclusive, so this covers columns 1 to 18 and rows 1 to 10. Both
        // sides exceed 8 pixels, which makes the pattern start again inside the box.
        const RECT box = {1, 1, 19, 11};
        EXPECT_NE(FillRect(paper.dc(), &box, brush), 0) << what;
        // ...a shape's brush in TRANSPARENT mode leaves them.
        SetBkMode(paper.dc(), TRANSPARENT);
        HGDIOBJ oldBrush = SelectObject(paper.dc(), brush);
        // Without an outline the brush alone decides the pixels. It also makes the shape one pixel
        // smaller at the right and bottom: Rectangle(1, 11, 21, 16) fills columns 1 to 19 and rows
        // 11 to 14, and row 15 stays green.
        HGDIOBJ oldPen = SelectObject(paper.dc(), GetStockObject(NULL_PEN));
        EXPECT_TRUE(Rectangle(paper.dc(), 1, 11, 21, 16)) << what;
        EXPECT_EQ(paper.Picture(), pictures[style]) << what;
        LOGBRUSH look = {};
        // GetObjectA returns the number of bytes it stored, so a result equal to the size of
        // LOGBRUSH means the whole structure was filled in. For a BS_HATCHED brush lbHatch holds
        // the HS_ style.
        EXPECT_EQ(GetObjectA(brush, sizeof(look), &look), static_cast<int>(sizeof(look)));
        EXPECT_EQ(look.lbStyle, static_cast<UINT>(BS_HATCHED)) << what;
        EXPECT_EQ(look.lbHatch, static_cast<ULONG_PTR>(style)) << what;
        // Both old objects go back before the brush is deleted, because a GDI object must not be
        // deleted while it is selected into a device context. The stock pen needs no deletion.
        SelectObject(paper.dc(), oldPen);
        SelectObject(paper.dc(), oldBrush);
        EXPECT_TRUE(DeleteObject(brush));
    }
}

// Four separate blits build one picture of a cross hatch, so the pieces fit together only when
// they share one origin. Both cases use PATCOPY; the background mode is the only difference.
TEST(Gdi32Hatch, PatBltPaintsThePatternAndKeepsTransparentGaps)
{
    const struct {
        int mode;
        DWORD rop;
        std::string picture;
    } cases[] = {
        {OPAQUE, PATCOPY,
         Lines({"...o#...", "...o#...", "...o#...", "...##...", "oooo#ooo", "...o#...", "...o#...",
                "...o#..."})},
        {TRANSPARENT, PATCOPY,
         Lines({"....#...", "....#...", "....#...", "...##...", "....#...", "....#...", "....#...",
                "....#..."})},
    };
    for (const auto& c : cases) {
        Paper paper(8, 8);
        ASSERT_TRUE(paper.ok());
        HBRUSH brush = CreateHatchBrush(HS_CROSS, RGB(255, 0, 0));
        HGDIOBJ old = SelectObject(paper.dc(), brush);
        SetBkMode(paper.dc(), c.mode);
        // The pattern repeats from the device's origin, not from the rectangle's corner.
        EXPECT_TRUE(PatBlt(paper.dc(), 3, 4, 2, 4, c.rop));
        EXPECT_TRUE(PatBlt(paper.dc(), 3, 0, 2, 4, c.rop));
        // This and the next blit fill the rest of row 4, one row below the horizontal line. They
        // hold gaps only: blue in OPAQUE mode, still green in TRANSPARENT mode.
        EXPECT_TRUE(PatBlt(paper.dc(), 0, 4, 3, 1, c.rop));
        EXPECT_TRUE(PatBlt(paper.dc(), 5, 4, 3, 1, c.rop));
        EXPECT_EQ(paper.Picture(), c.picture) << (c.mode == OPAQUE ? "opaque" : "transparent");
        SelectObject(paper.dc(), old);
        EXPECT_TRUE(DeleteObject(brush));
    }
}

// A pattern brush repeats its bitmap from the device's origin and keeps a copy of it: the
// bitmap may go first. A monochrome bitmap's 0 bits take the text colour, its 1 bits the
// background colour, whatever the background mode.
TEST(Gdi32Pattern, BrushesRepeatACopyOfTheirBitmap)
{
    // The tile is 5 by 3 pixels with 15 different values, 0x100 to 0x10E. A shift in either
    // direction therefore changes the result, and no value equals the 0 that marks untouched
    // target pixels.
    DibSection source(32, 5, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            source.SetPixelValue(x, y, 0x100u + static_cast<uint32_t>(y * 5 + x));
    HBRUSH brush = CreatePatternBrush(source.bitmap());
    ASSERT_NE(brush, nullptr);
    LOGBRUSH look = {};
    EXPECT_EQ(GetObjectA(brush, sizeof(look), &look), static_cast<int>(sizeof(look)));
    EXPECT_EQ(look.lbStyle, static_cast<UINT>(BS_PATTERN));
    {
        // The bitmap gets no initial bits, so its contents are undefined and the picture is not
        // compared. The check below is only that no green pixel is left, which shows that the
        // brush still paints after the bitmap is gone.
        HBITMAP copy = CreateBitmap(2, 2, 1, 32, nullptr);
        HBRUSH other = CreatePatternBrush(copy);
        EXPECT_TRUE(DeleteObject(copy)) << "a bitmap goes before its brush";
        Paper paper(4, 4);
        const RECT all = {0, 0, 4, 4};
        EXPECT_NE(FillRect(paper.dc(), &all, other), 0);
        EXPECT_EQ(paper.Picture().find('.'), std::string::npos) << "the brush drew on";
        EXPECT_TRUE(DeleteObject(other));
    }
    DibSection target(32, 24, 12);
    target.Fill(0);
    // The box starts at (3, 2), which is not a multiple of the 5 by 3 tile, so counting from the
    // box and counting from the device give different pixels.
    const RECT box = {3, 2, 19, 10};
    EXPECT_NE(FillRect(target.dc(), &box, brush), 0);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 24; ++x) {
            const bool inside = x >= 3 && x < 19 && y >= 2 && y < 10;
            // The remainders are taken from device coordinates. At (3, 2) this expects 0x100 + 2 *
            // 5 + 3 = 0x10D, where a pattern begun at the box's corner would give 0x100. Outside
            // the box the target must still be 0.
            const uint32_t expected =
                inside ? 0x100u + static_cast<uint32_t>((y % 3) * 5 + x % 5) : 0;
            EXPECT_EQ(target.Pixel(x, y), expected) << x << "," << y;
        }
    EXPECT_TRUE(DeleteObject(brush));

    // CreateBitmap takes monochrome rows padded to 16 bits, so each WORD is one row of the 8 by 8
    // bitmap. Its low byte comes first in memory and holds the eight pixels; a BYTE array would
    // not have this layout.
    static const WORD rows[8] = {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01};
    HBITMAP mono = CreateBitmap(8, 8, 1, 1, rows);
    HBRUSH monoBrush = CreatePatternBrush(mono);
    Paper paper(12, 12);
    // The text colour is set to red because Picture() has a character for it; the default text
    // colour, black, is not among the three colours it is given.
    SetTextColor(paper.dc(), RGB(255, 0, 0));
    SetBkMode(paper.dc(), TRANSPARENT);
    const RECT square = {1, 1, 11, 11};
    EXPECT_NE(FillRect(paper.dc(), &square, monoBrush), 0);
    // The blue pixels stand where x and y are equal modulo 8, as at (1, 1) and (9, 1), so this
    // tile too is counted from the device origin. They are painted although the mode is
    // TRANSPARENT, unlike the gaps of a hatched brush.
    EXPECT_EQ(paper.Picture(),
              Lines({"............", ".o#######o#.", ".#o#######o.", ".##o#######.", ".###o######.",
                     ".####o#####.", ".#####o####.", ".######o###.", ".#######o##.", ".o#######o#.",
                     ".#o#######o.", "............"}));
    EXPECT_TRUE(DeleteObject(monoBrush));
    EXPECT_TRUE(DeleteObject(mono));
}

// Each LineTo starts the pattern afresh; a rectangle's outline runs one pattern round from its
// top right corner, leftwards first; OPAQUE paints the gaps in the background colour.
TEST(Gdi32Dash, StylesAlongLinesAndRectangles)
{
    // The first row of each picture shows one full period of 24 pixels, or four periods for the
    // dotted pen: dash 18 on and 6 off; dot 3 on and 3 off; dash-dot 9, 6, 3, 6; dash-dot-dot 9,
    // 3, 3, 3, 3, 3.
    const std::string pictures[] = {
        Lines({"##################oooooo", "########################", "##########..............",
               "..........##############", "##################......", "......##################",
               "##......................", "..###...................", "..##################....",
               "..o....###.........o....", "..o.......###......o....", "..o..........##....#....",
               "..o............###.#....", "..oo################....", "........................",
               "........................"}),
        Lines({"###ooo###ooo###ooo###ooo", "###ooo####ooo###ooo###oo", "###ooo###o..............",
               "..........###ooo###ooo##", "###...###...###...###...", "...###...###...###...###",
               "##......................", "..#.....................", "..ooo###ooo###ooo###....",
               "..#....##..........#....", "..#.........#......#....", "..#..........##....o....",
               "..o................o....", "..oo###ooo###ooo###o#...", "........................",
               "........................"}),
        Lines({"#########oooooo###oooooo", "################oooooo##", "#########o..............",
               "..........#########ooooo", "#########......###......", "......###......#########",
               "##......................", "..###...................", "..###oooooo#########....",
               "..o....##..........o....", "..o................o....", "..o................#....",
               "..o............###.#....", "..oo#########oooooo#....", "........................",
               "........................"}),
        Lines({"#########ooo###ooo###ooo", "################ooo###oo", "#########o..............",
               "..........#########ooo##", "#########...###...###...", "...###...###...#########",
               "##......................", "..###...................", "..ooo###ooo#########....",
               "..#....##..........#....", "..#.........#......#....", "..#..........##....o....",
               "..o................o....", "..oo#########ooo###o#...", "........................",
               "........................"}),
    };
    // The loop runs from PS_DASH (1) to PS_DASHDOTDOT (4). PS_SOLID is 0 and has no picture, hence
    // the subtraction when the array is indexed.
    for (int style = PS_DASH; style <= PS_DASHDOTDOT; ++style) {
        const std::string what = "style " + std::to_string(style);
        Paper paper(24, 16);
        ASSERT_TRUE(paper.ok());
        HDC dc = paper.dc();
        // The width must stay 1, since CreatePen gives these styles their gaps only for pens no
        // wider than one device unit.
        HPEN pen = CreatePen(style, 1, RGB(255, 0, 0));
        HGDIOBJ oldPen = SelectObject(dc, pen);
        // The rectangle drawn later must not fill its inside, or it would cover the part of the
        // slanted line that runs through it.
        HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
        SetBkMode(dc, OPAQUE);
        MoveToEx(dc, 0, 0, nullptr);
        LineTo(dc, 24, 0);
        MoveToEx(dc, 0, 1, nullptr);
        // Row 1 is drawn in two pieces. With PS_DASH the first gives 7 red pixels and the second
        // 17 more, both within an 18 pixel dash, so the row is all red. A pattern carried over the
        // joint would show a gap from column 18.
        LineTo(dc, 7, 1);
        LineTo(dc, 24, 1);
        MoveToEx(dc, 0, 2, nullptr);
        // LineTo leaves out its end point, so this paints columns 0 to 9. The line in row 3 then
        // starts its own pattern at column 10.
        LineTo(dc, 10, 2);
        MoveToEx(dc, 10, 3, nullptr);
        LineTo(dc, 24, 3);
        SetBkMode(dc, TRANSPARENT);
        MoveToEx(dc, 0, 4, nullptr);
        LineTo(dc, 24, 4);
        MoveToEx(dc, 23, 5, nullptr);
        // Drawn from right to left, the pattern starts at column 23, so with PS_DASH the gap lies
        // in columns 0 to 5. The end at -1 is needed to reach column 0, as the end point itself is
        // not painted.
        LineTo(dc, -1, 5);
        MoveToEx(dc, 0, 6, nullptr);
        // On a slanted line the pattern advances by one for each pixel along the longer axis, here
        // x. With PS_DASH columns 0 to 17 are red and the rest is a gap, however many rows the
        // line crosses.
        LineTo(dc, 24, 15);
        SetBkMode(dc, OPAQUE);
        // The outline is drawn last and replaces the slanted line where they cross. With PS_DASH
        // the top edge, columns 19 down to 2, uses up the 18 red pixels; the 6 gap pixels are rows
        // 9 to 13 of the left edge and (3, 13). The next dash takes 16 pixels of the bottom edge
        // and 2 of the right.
        EXPECT_TRUE(Rectangle(dc, 2, 8, 20, 14)) << what;
        EXPECT_EQ(paper.Picture(), pictures[style - PS_DASH]) << what;
        SelectObject(dc, oldBrush);
        SelectObject(dc, oldPen);
        EXPECT_TRUE(DeleteObject(pen));
    }
}

// A polygon's outline runs one pattern from its first point; two rectangles of other shapes.
TEST(Gdi32Dash, PolygonsAndPolylines)
{
    // The stars fill the ellipse's whole bounding box, columns 20 to 31 and rows 16 to 22. They
    // also hide the lower part of the steep line that ends at (28, 20), so of that line only the
    // start in row 15 is compared.
    const std::string pictures[] = {
        Lines({"##################oooooo################",
               "........................................",
               ".######oooooo##################..#####..",
               ".#............................o..#...o..",
               ".#............................o..#...o..",
               ".#............................o..#...o..",
               ".#............................o..#...o..",
               ".#............................#..#...o..",
               ".#######oooooo#################..#...o..",
               ".................................#...#..",
               ".................................#...#..",
               ".##################oooooo######..#...#..",
               ".o.........................##....#...#..",
               ".o...######.............###......#...#..",
               ".o.........#############.........#...#..",
               ".#.................####oo#.......#...#..",
               ".#..............oo#.************.o...#..",
               ".#...........ooo....************.o...#..",
               ".#.........#o.......************.o...#..",
               ".#......###.........************.o...#..",
               ".#...###............************.o...#..",
               ".#.##...............************.o...#..",
               ".##.................************.#####..",
               "........................................"}),
        Lines({"###ooo###ooo###ooo###ooo###ooo###ooo###o",
               "........................................",
               ".ooo###ooo###ooo###ooo###ooo###..oo###..",
               ".#............................o..o...o..",
               ".#............................#..#...o..",
               ".#............................#..#...o..",
               ".o............................#..#...#..",
               ".o............................o..o...#..",
               ".o###ooo###ooo###ooo###ooo###oo..o...#..",
               ".................................o...o..",
               ".................................#...o..",
               ".###ooo###ooo###ooo###ooo###o#o..#...o..",
               ".#.........................##....#...#..",
               ".#...###ooo.............ooo......o...#..",
               ".#.........###ooo###o###.........o...#..",
               ".o.................oooo###.......o...o..",
               ".o..............##o.************.#...o..",
               ".o...........oo#....************.#...o..",
               ".#.........#o.......************.#...#..",
               ".#......o##.........************.o...#..",
               ".#...#oo............************.o...#..",
               ".o.##...............************.o...o..",
               ".oo.................************.###oo..",
               "........................................"}),
        Lines({"#########oooooo###oooooo#########oooooo#",
               "........................................",
               ".######oooooo###oooooo#########..#####..",
               ".#............................o..#...o..",
               ".#............................o..#...o..",
               ".#............................o..#...o..",
               ".o............................o..#...o..",
               ".o............................#..o...o..",
               ".oooo###oooooo#########oooooo##..o...o..",
               ".................................o...#..",
               ".................................o...#..",
               ".#########oooooo###oooooo######..o...#..",
               ".o.........................##....o...o..",
               ".o...######.............ooo......#...o..",
               ".o.........###oooooo#ooo.........#...o..",
               ".#.................####oo#.......#...o..",
               ".#..............oo#.************.o...o..",
               ".#...........ooo....************.o...o..",
               ".o.........#o.......************.o...#..",
               ".o......###.........************.o...#..",
               ".o...###............************.o...#..",
               ".o.##...............************.o...#..",
               ".oo.................************.#####..",
               "........................................"}),
        Lines({"#########ooo###ooo###ooo#########ooo###o",
               "........................................",
               ".######ooo###ooo###ooo#########..#####..",
               ".#............................o..#...o..",
               ".#............................#..#...o..",
               ".#............................#..#...o..",
               ".o............................#..#...#..",
               ".o............................o..o...#..",
               ".o###ooo###ooo#########ooo###oo..o...#..",
               ".................................o...o..",
               ".................................#...o..",
               ".#########ooo###ooo###ooo######..#...o..",
               ".#.........................##....#...#..",
               ".#...######.............ooo......o...#..",
               ".#.........###ooo###o###.........o...#..",
               ".o.................oooo###.......o...o..",
               ".o..............##o.************.#...o..",
               ".o...........oo#....************.#...o..",
               ".#.........#o.......************.#...#..",
               ".#......###.........************.o...#..",
               ".#...###............************.o...#..",
               ".o.##...............************.o...#..",
               ".oo.................************.#####..",
               "........................................"}),
    };
    for (int style = PS_DASH; style <= PS_DASHDOTDOT; ++style) {
        const std::string what = "style " + std::to_string(style);
        Paper paper(40, 24);
        ASSERT_TRUE(paper.ok());
        HDC dc = paper.dc();
        HPEN pen = CreatePen(style, 1, RGB(255, 0, 0));
        HGDIOBJ oldPen = SelectObject(dc, pen);
        HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
        // The background mode is not set in this test, so the gaps are blue through the default
        // OPAQUE mode.
        MoveToEx(dc, 0, 0, nullptr);
        LineTo(dc, 40, 0);
        // The top edge is 30 pixels wide, longer than a dash. Counted leftwards from column 30,
        // PS_DASH gives red in columns 30 to 13, a gap in 12 to 7 and red again from column 6,
        // running on round the corner.
        EXPECT_TRUE(Rectangle(dc, 1, 2, 31, 9));
        // Here the top edge has only 5 pixels, so the first dash of PS_DASH goes on down the left
        // edge to row 15 and the gap takes rows 16 to 21.
        EXPECT_TRUE(Rectangle(dc, 33, 2, 38, 23));
        const POINT triangle[] = {{1, 11}, {30, 11}, {1, 22}};
        // Polygon closes the outline back to its first point, and the corners do not restart the
        // pattern. With PS_DASH the dash that begins at column 25 of the top edge has 6 pixels
        // there and 12 on the slanted side, down to column 18.
        EXPECT_TRUE(Polygon(dc, triangle, 3));
        MoveToEx(dc, 5, 13, nullptr);
        LineTo(dc, 25, 15);
        // Unlike the polygon's corners, this joint starts a new dash. With PS_DASH the line before
        // it ends in two gap pixels, columns 23 and 24 of row 15, and column 25 is red again.
        LineTo(dc, 28, 20);
        // '*' where Wine's dashed ellipse (below) steps its pattern round the outline: the
        // Linux platform draws a dashed pen's ellipse solid.
        Ellipse(dc, 20, 16, 32, 23);
        // The masked comparison is needed for the ellipse alone; outside the stars every pixel
        // must match.
        ExpectPicture(paper.Picture(), pictures[style - PS_DASH], what);
        // As in the other tests, the pen leaves the device context before it is deleted. The new
        // Paper in the next round starts again with default settings, so no mode or position
        // carries over between styles.
        SelectObject(dc, oldBrush);
        SelectObject(dc, oldPen);
        EXPECT_TRUE(DeleteObject(pen));
    }
}

}  // namespace
