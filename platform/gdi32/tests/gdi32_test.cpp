// gdi32 of the Linux platform, device contexts and text: colour conversion as GDI does it,
// context defaults, fonts through CreateFontA, SelectObject and DeleteObject, TextOutA.
#include "gdi32_fixture.h"

#include <climits>
#include <ostream>
#include <string>
#include <vector>

using namespace gdi32_testing;

namespace {

HFONT MakeFont(int height, const char* face = "Arial Cyr", int weight = FW_BOLD)
{
    return CreateFontA(height, 0, 0, 0, weight, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, VARIABLE_PITCH, face);
}

struct TextStyle {
    int height = 20;
    const char* face = "Arial Cyr";
    int weight = FW_BOLD;
    int mode = TRANSPARENT;
    COLORREF text = RGB(255, 255, 40);
    COLORREF background = RGB(0, 0, 128);
};

// Draws as the game layer's PrintText does: a fresh font selected, drawn with, deleted.
void Print(SDL_Surface* surface, int x, int y, const std::string& text, const TextStyle& style = {})
{
    HFONT font = MakeFont(style.height, style.face, style.weight);
    ASSERT_NE(font, nullptr);
    {
        ScopedDC dc(surface);
        SelectObject(dc.get(), font);
        SetTextColor(dc.get(), style.text);
        SetBkColor(dc.get(), style.background);
        SetBkMode(dc.get(), style.mode);
        EXPECT_TRUE(TextOutA(dc.get(), x, y, text.data(), static_cast<int>(text.size())));
    }
    EXPECT_TRUE(DeleteObject(font));
}

SIZE Extent(const std::string& text, const TextStyle& style = {})
{
    GuardedSurface scratch(1, 1, SDL_PIXELFORMAT_RGB565);
    HFONT font = MakeFont(style.height, style.face, style.weight);
    SIZE size{-1, -1};
    {
        ScopedDC dc(scratch.get());
        SelectObject(dc.get(), font);
        EXPECT_TRUE(GetTextExtentPoint32A(dc.get(), text.data(), static_cast<int>(text.size()), &size));
    }
    DeleteObject(font);
    return size;
}

// ---- colours, contexts and objects --------------------------------------------------------

// A palette where colour (15,0,0) lies as near entry 1 as entry 3, and (0,200,0) sits twice.
std::vector<SDL_Color> TiePalette()
{
    std::vector<SDL_Color> colors(256, SDL_Color{255, 255, 255, 255});
    colors[0] = {0, 0, 0, 255};
    colors[1] = {10, 0, 0, 255};
    colors[2] = {30, 0, 0, 255};
    colors[3] = {20, 0, 0, 255};
    colors[4] = {0, 200, 0, 255};
    colors[5] = {0, 200, 0, 255};
    colors[200] = {250, 250, 250, 255};
    return colors;
}

struct ColorCase {
    Uint32 format;
    COLORREF color;
    uint32_t expected;
};

void PrintTo(const ColorCase& c, std::ostream* os)
{
    *os << SDL_GetPixelFormatName(c.format) << " " << Hex(c.color);
}

class ColorConversionTest : public Gdi32Test, public ::testing::WithParamInterface<ColorCase> {};

// What MakeColor relies on: a space drawn in the default OPAQUE mode paints pixel (0,0) in the
// background colour, converted as GDI converts it.
TEST_P(ColorConversionTest, OpaqueSpacePaintsTheBackgroundColour)
{
    const ColorCase& c = GetParam();
    GuardedSurface surface(8, 8, c.format);
    if (c.format == SDL_PIXELFORMAT_INDEX8) surface.SetPalette(TiePalette());
    surface.Fill(0x5A);
    {
        ScopedDC dc(surface.get());
        SetBkColor(dc.get(), c.color);
        ASSERT_TRUE(TextOutA(dc.get(), 0, 0, " ", 1));
    }
    EXPECT_EQ(surface.Pixel(0, 0), c.expected)
        << "colour " << Hex(c.color) << ": expected " << Hex(c.expected) << ", got " << Hex(surface.Pixel(0, 0));
    EXPECT_EQ(surface.DamagedGuard(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Depths, ColorConversionTest,
    ::testing::Values(ColorCase{SDL_PIXELFORMAT_RGB565, RGB(255, 0, 255), 0xF81F},
                      ColorCase{SDL_PIXELFORMAT_RGB565, RGB(15, 15, 15), 0x0861},
                      ColorCase{SDL_PIXELFORMAT_RGB565, RGB(0x12, 0x34, 0x56), 0x11AA},
                      ColorCase{SDL_PIXELFORMAT_RGB565, RGB(255, 255, 255), 0xFFFF},
                      ColorCase{SDL_PIXELFORMAT_RGB888, RGB(255, 0, 255), 0xFF00FF},
                      ColorCase{SDL_PIXELFORMAT_RGB888, RGB(0x12, 0x34, 0x56), 0x123456},
                      ColorCase{SDL_PIXELFORMAT_RGB888, RGB(1, 2, 3), 0x010203},
                      ColorCase{SDL_PIXELFORMAT_INDEX8, RGB(15, 0, 0), 1},     // tie: the lower index
                      ColorCase{SDL_PIXELFORMAT_INDEX8, RGB(26, 0, 0), 2},     // nearer the later entry
                      ColorCase{SDL_PIXELFORMAT_INDEX8, RGB(0, 200, 0), 4},    // exact twice: the first
                      ColorCase{SDL_PIXELFORMAT_INDEX8, RGB(255, 255, 255), 6},  // first of many whites
                      ColorCase{SDL_PIXELFORMAT_INDEX8, RGB(251, 251, 251), 200}));

TEST_F(Gdi32Test, ContextStartsAsGdiDoesAndReturnsPreviousSettings)
{
    GuardedSurface surface(4, 4, SDL_PIXELFORMAT_RGB565);
    ScopedDC dc(surface.get());
    EXPECT_EQ(SetTextColor(dc.get(), RGB(1, 2, 3)), RGB(0, 0, 0));
    EXPECT_EQ(SetTextColor(dc.get(), RGB(4, 5, 6)), RGB(1, 2, 3));
    EXPECT_EQ(SetBkColor(dc.get(), RGB(7, 8, 9)), RGB(255, 255, 255));
    EXPECT_EQ(SetBkColor(dc.get(), RGB(0, 0, 0)), RGB(7, 8, 9));
    EXPECT_EQ(SetBkMode(dc.get(), TRANSPARENT), OPAQUE);
    EXPECT_EQ(SetBkMode(dc.get(), 7), 0) << "an unknown mode is refused";
    EXPECT_EQ(SetBkMode(dc.get(), OPAQUE), TRANSPARENT) << "a refused mode leaves the mode as it was";

    HDC bogus = reinterpret_cast<HDC>(0x1234);
    EXPECT_EQ(SetTextColor(bogus, 0), CLR_INVALID);
    EXPECT_EQ(SetBkColor(bogus, 0), CLR_INVALID);
    EXPECT_EQ(SetBkMode(bogus, OPAQUE), 0);
    EXPECT_FALSE(TextOutA(bogus, 0, 0, "a", 1));
    EXPECT_EQ(platform_gdi::CreateSurfaceDC(nullptr), nullptr);
}

TEST_F(Gdi32Test, SelectObjectSwapsFontsAndDeleteObjectRefusesASelectedOne)
{
    GuardedSurface surface(4, 4, SDL_PIXELFORMAT_RGB565);
    HFONT font = MakeFont(20);
    ASSERT_NE(font, nullptr);
    HGDIOBJ systemFont = GetStockObject(SYSTEM_FONT);
    {
        ScopedDC dc(surface.get());
        EXPECT_EQ(SelectObject(dc.get(), font), systemFont) << "a new context holds the system font";
        EXPECT_EQ(SelectObject(dc.get(), systemFont), font);
        EXPECT_EQ(SelectObject(dc.get(), font), systemFont);
        EXPECT_FALSE(DeleteObject(font)) << "a font selected into a context is not deleted";
        EXPECT_TRUE(TextOutA(dc.get(), 0, 0, "x", 1)) << "and stays usable";
        EXPECT_EQ(SelectObject(dc.get(), reinterpret_cast<HGDIOBJ>(0x4321)), nullptr);
        EXPECT_EQ(SelectObject(dc.get(), GetStockObject(DEFAULT_GUI_FONT)), font);
    }
    EXPECT_TRUE(DeleteObject(font)) << "deselected, the font is deleted";
    EXPECT_FALSE(DeleteObject(font)) << "a deleted handle is no longer an object";

    // Selection ends with the context, too.
    HFONT second = MakeFont(20);
    {
        ScopedDC dc(surface.get());
        SelectObject(dc.get(), second);
    }
    EXPECT_TRUE(DeleteObject(second));

    EXPECT_TRUE(DeleteObject(systemFont)) << "deleting a stock object succeeds and does nothing";
    ScopedDC dc(surface.get());
    EXPECT_EQ(SelectObject(dc.get(), systemFont), systemFont);
    EXPECT_TRUE(TextOutA(dc.get(), 0, 0, "x", 1));
}

TEST_F(Gdi32Test, ArmedCreateFontFailureReturnsNull)
{
    platform_testing::FailCall("CreateFontA", ERROR_NOT_ENOUGH_MEMORY);
    EXPECT_EQ(MakeFont(20), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_ENOUGH_MEMORY));
    HFONT font = MakeFont(20);
    EXPECT_NE(font, nullptr) << "the failure is armed once";
    DeleteObject(font);
}

// ---- text -----------------------------------------------------------------------------------

struct TextCase {
    Uint32 format;
    uint32_t ink;  // RGB(255, 255, 40) in the format
};

void PrintTo(const TextCase& c, std::ostream* os) { *os << SDL_GetPixelFormatName(c.format); }

class TransparentTextTest : public Gdi32Test, public ::testing::WithParamInterface<TextCase> {};

TEST_P(TransparentTextTest, WritesOnlyTextColourPixels)
{
    const TextCase& c = GetParam();
    GuardedSurface surface(120, 30, c.format);
    if (c.format == SDL_PIXELFORMAT_INDEX8) {
        std::vector<SDL_Color> colors(256, SDL_Color{0, 0, 0, 255});
        colors[9] = {255, 255, 40, 255};
        surface.SetPalette(colors);
    }
    const uint32_t sentinel = 0x21;
    surface.Fill(sentinel);
    Print(surface.get(), 2, 3, "Frame 60 \xEC\xE8\xF0");  // "мир"
    int changed = 0;
    for (int y = 0; y < surface.height(); ++y)
        for (int x = 0; x < surface.width(); ++x) {
            const uint32_t pixel = surface.Pixel(x, y);
            if (pixel == sentinel) continue;
            ++changed;
            ASSERT_EQ(pixel, c.ink) << "pixel (" << x << ", " << y << "): expected " << Hex(c.ink) << ", got "
                                    << Hex(pixel);
        }
    EXPECT_GT(changed, 100) << "the text draws ink";
    EXPECT_EQ(surface.DamagedGuard(), "");
}

INSTANTIATE_TEST_SUITE_P(Depths, TransparentTextTest,
                         ::testing::Values(TextCase{SDL_PIXELFORMAT_INDEX8, 9},
                                           TextCase{SDL_PIXELFORMAT_RGB565, 0xFFE5},
                                           TextCase{SDL_PIXELFORMAT_RGB888, 0xFFFF28}));

// The ink of one character as rows of '#' and '.'.
std::string Shape(const std::string& text, const TextStyle& style = {})
{
    GuardedSurface surface(40, 40, SDL_PIXELFORMAT_RGB565);
    surface.Fill(0);
    Print(surface.get(), 5, 5, text, style);
    std::string shape;
    for (int y = 0; y < surface.height(); ++y) {
        for (int x = 0; x < surface.width(); ++x) shape += surface.Pixel(x, y) ? '#' : '.';
        shape += '\n';
    }
    return shape;
}

TEST_F(Gdi32Test, CyrillicBytesDrawTheirOwnGlyphs)
{
    const std::string zhe = Shape("\xE6");  // 'ж' in Windows-1251
    EXPECT_NE(zhe.find('#'), std::string::npos) << "'\xD0\xB6' draws ink";
    EXPECT_NE(zhe, Shape("x"));
    EXPECT_NE(zhe, Shape("?")) << "not drawn as a replacement character";
    EXPECT_NE(zhe, Shape("\x98")) << "not drawn as the missing-glyph box (0x98 has no character)";
    EXPECT_NE(zhe, Shape("\xC6")) << "the small letter differs from the capital";
}

TEST_F(Gdi32Test, ArialCyrIsArialAndBoldIsWider)
{
    const std::string text = "Frame rate 60 \xCA\xE0\xE4\xF0";
    TextStyle arialCyr, arial, liberation;
    arial.face = "Arial";
    liberation.face = "Liberation Sans";
    EXPECT_EQ(Shape("Ag\xE6", arialCyr), Shape("Ag\xE6", liberation)) << "\"Arial Cyr\" is drawn as Arial's metric twin";
    EXPECT_EQ(Shape("Ag\xE6", arial), Shape("Ag\xE6", liberation));

    TextStyle regular;
    regular.weight = FW_NORMAL;
    const SIZE bold = Extent(text), normal = Extent(text, regular);
    EXPECT_GT(bold.cx, normal.cx) << "bold " << bold.cx << " px wide, regular " << normal.cx;
    EXPECT_NE(Shape("a", regular), Shape("a"));
}

struct CellCase {
    int height;
    int rows;  // the cell height in pixels
};

void PrintTo(const CellCase& c, std::ostream* os) { *os << "height " << c.height; }

class CellHeightTest : public Gdi32Test, public ::testing::WithParamInterface<CellCase> {};

// OPAQUE mode paints the whole cell row: exactly `rows` rows from y, as wide as the text.
TEST_P(CellHeightTest, OpaqueModePaintsTheCell)
{
    const CellCase& c = GetParam();
    GuardedSurface surface(200, 60, SDL_PIXELFORMAT_RGB565);
    surface.Fill(0x1234);
    TextStyle style;
    style.height = c.height;
    style.mode = OPAQUE;
    const std::string text = " Wy \xE6";  // a space first: column 10 holds no ink
    const SIZE extent = Extent(text, style);
    EXPECT_EQ(extent.cy, c.rows);
    Print(surface.get(), 10, 7, text, style);
    const uint32_t background = To565(0, 0, 128);
    int painted = 0;
    for (int y = 0; y < surface.height(); ++y) painted += surface.Pixel(10, y) == background;
    EXPECT_EQ(painted, c.rows) << "rows of background in the first column";
    for (int y = 0; y < surface.height(); ++y)
        for (int x = 0; x < surface.width(); ++x) {
            const bool inCell = x >= 10 && x < 10 + extent.cx && y >= 7 && y < 7 + c.rows;
            ASSERT_EQ(surface.Pixel(x, y) != 0x1234, inCell) << "pixel (" << x << ", " << y << ")";
        }
}

// Liberation Sans: usWinAscent + usWinDescent = 2288 units of a 2048-unit em.
INSTANTIATE_TEST_SUITE_P(Heights, CellHeightTest,
                         ::testing::Values(CellCase{20, 20}, CellCase{13, 13}, CellCase{0, 16},
                                           CellCase{-20, 22}, CellCase{-11, 12}));

TEST_F(Gdi32Test, EmptyTextDrawsNothing)
{
    GuardedSurface surface(20, 20, SDL_PIXELFORMAT_RGB565);
    surface.Fill(0x1234);
    ScopedDC dc(surface.get());
    EXPECT_TRUE(TextOutA(dc.get(), 0, 0, "", 0));
    EXPECT_TRUE(TextOutA(dc.get(), 0, 0, nullptr, 0));
    EXPECT_FALSE(TextOutA(dc.get(), 0, 0, "abc", -1));
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) ASSERT_EQ(surface.Pixel(x, y), 0x1234u);
}

struct Position {
    int x;
    int y;
};

void PrintTo(const Position& p, std::ostream* os) { *os << "(" << p.x << ", " << p.y << ")"; }

class TextClippingTest : public Gdi32Test, public ::testing::WithParamInterface<Position> {};

// Text partly or wholly off the surface draws exactly the part of it that lies on the surface,
// and nothing outside the surface's pixels.
TEST_P(TextClippingTest, DrawsTheVisiblePartOnly)
{
    const Position at = GetParam();
    const std::string text = "Jg\xE6W 0";
    for (const Uint32 format : {SDL_PIXELFORMAT_INDEX8, SDL_PIXELFORMAT_RGB565, SDL_PIXELFORMAT_RGB888}) {
        for (const int mode : {OPAQUE, TRANSPARENT}) {
            constexpr int kMargin = 120;
            GuardedSurface small(30, 12, format), large(30 + 2 * kMargin, 12 + 2 * kMargin, format);
            small.Fill(3);
            large.Fill(3);
            TextStyle style;
            style.mode = mode;
            Print(small.get(), at.x, at.y, text, style);
            const bool nearby = at.x > -kMargin && at.x < kMargin && at.y > -kMargin && at.y < kMargin;
            if (nearby) Print(large.get(), at.x + kMargin, at.y + kMargin, text, style);
            for (int y = 0; y < small.height(); ++y)
                for (int x = 0; x < small.width(); ++x) {
                    const uint32_t expected = nearby ? large.Pixel(x + kMargin, y + kMargin) : 3;
                    ASSERT_EQ(small.Pixel(x, y), expected)
                        << "format " << SDL_GetPixelFormatName(format) << ", mode " << mode << ", pixel (" << x
                        << ", " << y << ")";
                }
            EXPECT_EQ(small.DamagedGuard(), "") << SDL_GetPixelFormatName(format) << ", mode " << mode;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Edges, TextClippingTest,
                         ::testing::Values(Position{-7, 2}, Position{22, -3}, Position{-5, -9}, Position{25, 4},
                                           Position{3, 8}, Position{28, 10}, Position{-60, 0}, Position{0, 11},
                                           Position{INT_MIN, INT_MIN}, Position{INT_MAX - 5, 0},
                                           Position{0, INT_MAX}, Position{-10, INT_MIN + 3}));

}  // namespace
