// GDI text on DirectDraw surfaces: colour conversion, context defaults, fonts and their faces,
// cell heights, monochrome and grey-level glyphs and how grey levels blend, clipping.
#include "gdi32_surfaces.h"

#include "support/conformance.h"

#include <climits>
#include <set>
#include <string>
#include <vector>

using namespace gdi32_conformance;

namespace {

struct TextStyle {
    int height = 20;
    int width = 0;
    const char* face = "Arial Cyr";
    int weight = FW_BOLD;
    DWORD quality = DEFAULT_QUALITY;
    DWORD charSet = ANSI_CHARSET;
    int mode = TRANSPARENT;
    COLORREF text = RGB(255, 255, 40);
    COLORREF background = RGB(0, 0, 128);
};

HFONT MakeFont(const TextStyle& style)
{
    return CreateFontA(style.height, style.width, 0, 0, style.weight, FALSE, FALSE, FALSE,
                       style.charSet, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, style.quality,
                       VARIABLE_PITCH, style.face);
}

// Draws as the game layer's PrintText does: a fresh font selected, drawn with, deleted.
void Print(const Surface& surface, int x, int y, const std::string& text,
           const TextStyle& style = {})
{
    HFONT font = MakeFont(style);
    ASSERT_NE(font, nullptr);
    {
        ScopedDC dc(surface);
        ASSERT_NE(dc.get(), nullptr);
        HGDIOBJ old = SelectObject(dc.get(), font);
        SetTextColor(dc.get(), style.text);
        SetBkColor(dc.get(), style.background);
        SetBkMode(dc.get(), style.mode);
        EXPECT_TRUE(TextOutA(dc.get(), x, y, text.data(), static_cast<int>(text.size())));
        SelectObject(dc.get(), old);
    }
    EXPECT_TRUE(DeleteObject(font));
}

SIZE Extent(const std::string& text, const TextStyle& style = {})
{
    Surface scratch(16, 1, 1);
    HFONT font = MakeFont(style);
    SIZE size{-1, -1};
    {
        ScopedDC dc(scratch);
        HGDIOBJ old = SelectObject(dc.get(), font);
        EXPECT_TRUE(
            GetTextExtentPoint32A(dc.get(), text.data(), static_cast<int>(text.size()), &size));
        SelectObject(dc.get(), old);
    }
    DeleteObject(font);
    return size;
}

// ---- colours, contexts and objects --------------------------------------------------------

// A palette where colour (15,0,0) lies as near entry 1 as entry 3, and (0,200,0) sits twice.
std::vector<Rgb> TiePalette()
{
    std::vector<Rgb> colors(256, Rgb{255, 255, 255});
    colors[0] = {0, 0, 0};
    colors[1] = {10, 0, 0};
    colors[2] = {30, 0, 0};
    colors[3] = {20, 0, 0};
    colors[4] = {0, 200, 0};
    colors[5] = {0, 200, 0};
    colors[200] = {250, 250, 250};
    return colors;
}

// What MakeColor relies on: a space drawn in the default OPAQUE mode paints pixel (0,0) in the
// background colour, converted as GDI converts it; at 8 bits the nearest entry, the first of
// equals.
TEST(Gdi32Text, OpaqueSpacePaintsTheBackgroundColour)
{
    const struct {
        int bits;
        COLORREF color;
        uint32_t expected;
    } cases[] = {
        {16, RGB(255, 0, 255), 0xF81F},
        {16, RGB(15, 15, 15), 0x0861},
        {16, RGB(0x12, 0x34, 0x56), 0x11AA},
        {16, RGB(255, 255, 255), 0xFFFF},
        {32, RGB(255, 0, 255), 0xFF00FF},
        {32, RGB(0x12, 0x34, 0x56), 0x123456},
        {32, RGB(1, 2, 3), 0x010203},
        {8, RGB(15, 0, 0), 1},
        {8, RGB(26, 0, 0), 2},
        {8, RGB(0, 200, 0), 4},
        {8, RGB(255, 255, 255), 6},
        {8, RGB(251, 251, 251), 200},
        {8, RGB(15, 15, 15), 1},
    };
    for (const auto& c : cases) {
        Surface surface(c.bits, 8, 8, TiePalette());
        ASSERT_TRUE(surface.ok());
        surface.Fill(0x5A);
        {
            ScopedDC dc(surface);
            SetBkColor(dc.get(), c.color);
            ASSERT_TRUE(TextOutA(dc.get(), 0, 0, " ", 1));
        }
        EXPECT_EQ(surface.Pixel(0, 0), c.expected) << c.bits << " bits, colour " << Hex(c.color);
    }
}

TEST(Gdi32Text, ContextStartsAsGdiDoesAndReturnsPreviousSettings)
{
    Surface surface(16, 4, 4);
    ScopedDC dc(surface);
    ASSERT_NE(dc.get(), nullptr);
    EXPECT_EQ(SetTextColor(dc.get(), RGB(1, 2, 3)), RGB(0, 0, 0));
    EXPECT_EQ(SetTextColor(dc.get(), RGB(4, 5, 6)), RGB(1, 2, 3));
    EXPECT_EQ(SetBkColor(dc.get(), RGB(7, 8, 9)), RGB(255, 255, 255));
    EXPECT_EQ(SetBkColor(dc.get(), RGB(0, 0, 0)), RGB(7, 8, 9));
    EXPECT_EQ(SetBkMode(dc.get(), TRANSPARENT), OPAQUE);
    EXPECT_EQ(SetBkMode(dc.get(), 7), 0) << "an unknown mode is refused";
    EXPECT_EQ(SetBkMode(dc.get(), OPAQUE), TRANSPARENT)
        << "a refused mode leaves the mode as it was";

    HDC bogus = reinterpret_cast<HDC>(0x1234);
    EXPECT_EQ(SetTextColor(bogus, 0), CLR_INVALID);
    EXPECT_EQ(SetBkColor(bogus, 0), CLR_INVALID);
    EXPECT_EQ(SetBkMode(bogus, OPAQUE), 0);
    EXPECT_FALSE(TextOutA(bogus, 0, 0, "a", 1));
}

const char kDeletesSelectedFonts[] = "Wine's DeleteObject deletes a font selected into a context "
                                     "and reports success; the font draws on "
                                     "until it is deselected, and then its handle is gone";

TEST(Gdi32Text, SelectObjectSwapsFontsAndStockObjectsStay)
{
    Surface surface(16, 4, 4);
    TextStyle style;
    HFONT font = MakeFont(style);
    ASSERT_NE(font, nullptr);
    HGDIOBJ systemFont = GetStockObject(SYSTEM_FONT);
    {
        ScopedDC dc(surface);
        EXPECT_EQ(SelectObject(dc.get(), font), systemFont)
            << "a new context holds the system font";
        EXPECT_EQ(SelectObject(dc.get(), systemFont), font);
        EXPECT_EQ(SelectObject(dc.get(), font), systemFont);
        EXPECT_TRUE(TextOutA(dc.get(), 0, 0, "x", 1));
        EXPECT_EQ(SelectObject(dc.get(), reinterpret_cast<HGDIOBJ>(0x4321)), nullptr);
        // The documentation: DeleteObject fails for an object selected into a context.
        KNOWN_DIFFERENCE_WINE("DeleteObject function (wingdi.h)", kDeletesSelectedFonts)
        EXPECT_FALSE(DeleteObject(font)) << "a font selected into a context is not deleted";
        EXPECT_TRUE(TextOutA(dc.get(), 0, 0, "x", 1)) << "and stays usable";
        EXPECT_EQ(SelectObject(dc.get(), GetStockObject(DEFAULT_GUI_FONT)), font);
    }
    KNOWN_DIFFERENCE_WINE("DeleteObject function (wingdi.h)", kDeletesSelectedFonts)
    EXPECT_TRUE(DeleteObject(font)) << "deselected, the font is deleted";
    EXPECT_FALSE(DeleteObject(font)) << "a deleted handle is no longer an object";
    EXPECT_TRUE(DeleteObject(systemFont)) << "deleting a stock object succeeds and does nothing";
    ScopedDC dc(surface);
    EXPECT_EQ(SelectObject(dc.get(), systemFont), systemFont);
    EXPECT_TRUE(TextOutA(dc.get(), 0, 0, "x", 1));
}

// ---- glyphs -------------------------------------------------------------------------------

// The ink of some text as rows of '#' and '.', on a 16-bit surface.
std::string Shape(const std::string& text, const TextStyle& style = {})
{
    Surface surface(16, 60, 40);
    surface.Fill(0);
    Print(surface, 5, 5, text, style);
    const std::vector<uint32_t> pixels = surface.Pixels();
    std::string shape;
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 60; ++x) shape += pixels[y * 60 + x] ? '#' : '.';
        shape += '\n';
    }
    return shape;
}

TEST(Gdi32Text, CyrillicBytesDrawTheirOwnGlyphs)
{
    const std::string zhe = Shape("\xE6");  // 'ж' in Windows-1251
    EXPECT_NE(zhe.find('#'), std::string::npos) << "'\xD0\xB6' draws ink";
    EXPECT_NE(zhe, Shape("x"));
    EXPECT_NE(zhe, Shape("?")) << "not drawn as a replacement character";
    EXPECT_NE(zhe, Shape("\x98")) << "not drawn as the missing-glyph box (0x98 has no character)";
    EXPECT_NE(zhe, Shape("\xC6")) << "the small letter differs from the capital";
}

// "Arial Cyr" is Arial with the Russian character set. Faces that are not installed fall back
// to the same face, and an ANSI_CHARSET font takes its bytes as Windows-1252.
TEST(Gdi32Text, FacesAndCharacterSets)
{
    auto styled = [](const char* face, DWORD charSet = ANSI_CHARSET) {
        TextStyle style;
        style.face = face;
        style.charSet = charSet;
        return style;
    };
    const std::string latin = Shape("Ag", styled("Arial Cyr"));
    for (const char* face : {"Arial", "", "Tahoma", "No Such Face", "Times New Roman Cyr"})
        EXPECT_EQ(Shape("Ag", styled(face)), latin) << "face '" << face << "'";
    EXPECT_NE(Shape("Ag", styled("DejaVu Serif")), latin) << "an installed family is itself";

    const std::string zhe = Shape("\xE6", styled("Arial Cyr"));
    EXPECT_EQ(Shape("\xE6", styled("Arial", RUSSIAN_CHARSET)), zhe);
    EXPECT_EQ(Shape("\xE6", styled("Arial", DEFAULT_CHARSET)), zhe)
        << "the system's code page is 1251";
    EXPECT_NE(Shape("\xE6", styled("Arial", ANSI_CHARSET)), zhe)
        << "0xE6 is '\xC3\xA6' in Windows-1252";
}

TEST(Gdi32Text, BoldIsWider)
{
    const std::string text = "Frame rate 60 \xCA\xE0\xE4\xF0";
    TextStyle regular;
    regular.weight = FW_NORMAL;
    const SIZE bold = Extent(text), normal = Extent(text, regular);
    EXPECT_GT(bold.cx, normal.cx) << "bold " << bold.cx << " px wide, regular " << normal.cx;
    EXPECT_NE(Shape("a", regular), Shape("a"));
}

// A width scales the glyphs across to that average character width; the cell keeps its height.
TEST(Gdi32Text, WidthScalesTheGlyphsAcross)
{
    const std::string text = "Frame rate 60 abcdefghij";
    const SIZE natural = Extent(text);
    const struct {
        int width;
        LONG wine;  // the extent Wine gives
    } cases[] = {{4, 84}, {8, 166}, {16, 319}};
    LONG previous = 0;
    for (const auto& c : cases) {
        TextStyle style;
        style.width = c.width;
        const SIZE size = Extent(text, style);
        EXPECT_EQ(size.cy, natural.cy) << c.width;
        EXPECT_GT(size.cx, previous) << c.width;
        // Twice the width, about twice the extent (whole-pixel advances aside).
        if (previous) {
            EXPECT_NEAR(size.cx, 2 * previous, previous / 5) << c.width;
        }
        previous = size.cx;
        KNOWN_DIFFERENCE_LINUX("the glyphs are scaled to the face's xAvgCharWidth; Wine's come out "
                               "about 5 per cent wider, by a rule not matched")
        {
            EXPECT_EQ(size.cx, c.wine) << c.width;
        }
    }
    TextStyle zero;
    zero.width = 0;
    EXPECT_EQ(Extent(text, zero).cx, natural.cx);
}

// The stock fonts are the fallback faces at Wine's sizes: each measures as a created font of
// its pitch, height and weight does.
TEST(Gdi32Text, StockFontsAreTheFallbackFaces)
{
    const struct {
        int stock;
        int height;
        int weight;
        DWORD pitch;
    } cases[] = {{SYSTEM_FONT, 16, FW_BOLD, VARIABLE_PITCH},
                 {DEVICE_DEFAULT_FONT, 16, FW_BOLD, VARIABLE_PITCH},
                 {DEFAULT_GUI_FONT, -11, FW_NORMAL, VARIABLE_PITCH},
                 {ANSI_VAR_FONT, 12, FW_NORMAL, VARIABLE_PITCH},
                 {ANSI_FIXED_FONT, 12, FW_NORMAL, FIXED_PITCH},
                 {OEM_FIXED_FONT, 12, FW_NORMAL, FIXED_PITCH},
                 {SYSTEM_FIXED_FONT, 16, FW_NORMAL, FIXED_PITCH}};
    const std::string text = "Stock fonts 0123 WMil";
    Surface surface(16, 1, 1);
    for (const auto& c : cases) {
        HFONT made =
            CreateFontA(c.height, 0, 0, 0, c.weight, FALSE, FALSE, FALSE, ANSI_CHARSET,
                        OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, c.pitch, "");
        SIZE stock{}, created{};
        {
            ScopedDC dc(surface);
            HGDIOBJ old = SelectObject(dc.get(), GetStockObject(c.stock));
            EXPECT_TRUE(GetTextExtentPoint32A(dc.get(), text.data(), static_cast<int>(text.size()),
                                              &stock));
            SelectObject(dc.get(), made);
            EXPECT_TRUE(GetTextExtentPoint32A(dc.get(), text.data(), static_cast<int>(text.size()),
                                              &created));
            SelectObject(dc.get(), old);
        }
        DeleteObject(made);
        EXPECT_EQ(stock.cy, created.cy) << "stock font " << c.stock;
        if (c.stock == SYSTEM_FONT) {
            // Its average character width of 7 pixels makes it narrower.
            EXPECT_LT(stock.cx, created.cx) << "stock font " << c.stock;
        } else {
            EXPECT_EQ(stock.cx, created.cx) << "stock font " << c.stock;
        }
    }
}

// OPAQUE mode paints the whole cell row: exactly the cell's rows from y; in either mode nothing
// is drawn above or below the cell, descenders included (glyphs may overhang its sides). The cell is the
// face's rounded ascent plus descent at the size Wine picks for the height.
TEST(Gdi32Text, TheCellBoundsTheText)
{
    const struct {
        int height;
        int rows;
    } cases[] = {{20, 20}, {13, 14}, {0, 16}, {-20, 22}, {-11, 12}, {40, 41}, {33, 32}, {16, 16}};
    for (const auto& c : cases) {
        for (const int mode : {OPAQUE, TRANSPARENT}) {
            Surface surface(16, 260, 70);
            surface.Fill(0x1234);
            TextStyle style;
            style.height = c.height;
            style.mode = mode;
            const std::string text = " Wjgy \xE6\xD9";  // a space first: column 10 holds no ink
            const SIZE extent = Extent(text, style);
            EXPECT_EQ(extent.cy, c.rows) << "height " << c.height;
            Print(surface, 10, 7, text, style);
            const std::vector<uint32_t> pixels = surface.Pixels();
            int painted = 0, outside = 0;
            for (int y = 0; y < 70; ++y) painted += pixels[y * 260 + 10] == To565(0, 0, 128);
            for (int y = 0; y < 70; ++y)
                for (int x = 0; x < 260; ++x) {
                    const bool inRows = y >= 7 && y < 7 + c.rows;
                    if (!inRows && pixels[y * 260 + x] != 0x1234) ++outside;
                }
            EXPECT_EQ(painted, mode == OPAQUE ? c.rows : 0)
                << "height " << c.height << ", mode " << mode;
            EXPECT_EQ(outside, 0) << "pixels drawn outside the cell, height " << c.height
                                  << ", mode " << mode;
        }
    }
}

TEST(Gdi32Text, EmptyTextDrawsNothing)
{
    Surface surface(16, 20, 20);
    surface.Fill(0x1234);
    {
        ScopedDC dc(surface);
        EXPECT_TRUE(TextOutA(dc.get(), 0, 0, "", 0));
        EXPECT_TRUE(TextOutA(dc.get(), 0, 0, nullptr, 0));
        EXPECT_FALSE(TextOutA(dc.get(), 0, 0, "abc", -1));
    }
    for (uint32_t pixel : surface.Pixels()) ASSERT_EQ(pixel, 0x1234u);
}

// ---- grey levels --------------------------------------------------------------------------

// Wine's ramp of the 17 coverage levels, as white text draws them over black.
const int kRamp[17] = {0,   77,  104, 124, 140, 154, 167, 178, 189,
                       199, 208, 217, 225, 233, 240, 248, 255};

// Which pixels are pure ink and which a blend: monochrome text writes only the text colour;
// grey text also writes values between the text and the background colour.
TEST(Gdi32Text, SmoothingFollowsTheDepthAndTheQuality)
{
    const struct {
        int bits;
        DWORD quality;
        bool grey;
    } cases[] = {
        {8, DEFAULT_QUALITY, false},         {8, ANTIALIASED_QUALITY, false},
        {16, DEFAULT_QUALITY, true},         {16, ANTIALIASED_QUALITY, true},
        {16, NONANTIALIASED_QUALITY, false}, {32, DEFAULT_QUALITY, true},
        {32, ANTIALIASED_QUALITY, true},     {32, NONANTIALIASED_QUALITY, false},
        {32, CLEARTYPE_QUALITY, true},
    };
    std::vector<Rgb> palette(256, Rgb{0, 0, 0});
    palette[9] = {255, 255, 255};
    for (const auto& c : cases) {
        Surface surface(c.bits, 120, 30, palette);
        surface.Fill(0);
        TextStyle style;
        style.quality = c.quality;
        style.text = RGB(255, 255, 255);
        Print(surface, 2, 3, "Frame 60 \xEC\xE8\xF0", style);
        const uint32_t ink = c.bits == 8 ? 9 : c.bits == 16 ? 0xFFFF : 0xFFFFFF;
        int inked = 0, blended = 0;
        for (uint32_t pixel : surface.Pixels()) {
            if (pixel == ink)
                ++inked;
            else if (pixel != 0)
                ++blended;
        }
        EXPECT_GT(inked, 100) << c.bits << " bits, quality " << c.quality;
        if (c.grey)
            EXPECT_GT(blended, 50)
                << c.bits << " bits, quality " << c.quality << ": smoothed edges";
        else
            EXPECT_EQ(blended, 0) << c.bits << " bits, quality " << c.quality << ": monochrome";
    }
}

// At 32 bits white over black gives the levels themselves; the same glyphs in other colours
// blend channel by channel: a pixel darker than the text moves from lo = t * g / 255 (the level
// over black) towards t in proportion to its value, a lighter one from t towards
// hi = t + (255 - t) * g' / 255 (the level over white, g' the ramp of the opposite level). At
// 16 bits the channels widen from 5 and 6 bits first and are cut back after.
TEST(Gdi32Text, GreyLevelsBlendAsWineBlendsThem)
{
    const std::string text = "Wag \xE6";
    Surface reference(32, 80, 30);
    reference.Fill(0);
    TextStyle white;
    white.text = RGB(255, 255, 255);
    Print(reference, 2, 2, text, white);
    std::vector<int> levels;
    for (uint32_t pixel : reference.Pixels()) {
        int level = -1;
        for (int k = 0; k < 17; ++k)
            if (pixel == static_cast<uint32_t>(kRamp[k]) * 0x010101u) level = k;
        ASSERT_GE(level, 0) << "white over black gives a level of the ramp, not " << Hex(pixel);
        levels.push_back(level);
    }
    auto blend = [](int t, int b, int k) {
        const int lo = t * kRamp[k] / 255, hi = t + (255 - t) * kRamp[16 - k] / 255;
        if (b < t) return t - (t - b) * (t - lo) / t;
        if (b > t) return t + (b - t) * (hi - t) / (255 - t);
        return t;
    };
    const struct {
        Rgb text, background;
    } cases[] = {{{128, 128, 128}, {64, 64, 64}},
                 {{0, 0, 0}, {255, 255, 255}},
                 {{255, 0, 132}, {0, 132, 255}},
                 {{200, 30, 90}, {17, 250, 91}},
                 {{90, 90, 90}, {90, 10, 200}}};
    for (const int bits : {32, 16}) {
        for (const auto& c : cases) {
            Surface surface(bits, 80, 30);
            const Rgb bg = c.background;
            surface.Fill(bits == 32 ? To888(bg.r, bg.g, bg.b) : To565(bg.r, bg.g, bg.b));
            TextStyle style;
            style.text = RGB(c.text.r, c.text.g, c.text.b);
            Print(surface, 2, 2, text, style);
            const std::vector<uint32_t> pixels = surface.Pixels();
            int wrong = 0;
            std::string first;
            for (size_t i = 0; i < pixels.size(); ++i) {
                const int k = levels[i];
                uint32_t expected = 0;
                const int t[3] = {c.text.r, c.text.g, c.text.b}, b[3] = {bg.r, bg.g, bg.b};
                for (int ch = 0; ch < 3; ++ch) {
                    const int bitsOf = bits == 32 ? 8 : ch == 1 ? 6 : 5;
                    auto widen = [&](int v) {
                        const int raw = v >> (8 - bitsOf);
                        return bitsOf == 8 ? raw : raw << (8 - bitsOf) | raw >> (2 * bitsOf - 8);
                    };
                    const int tw = widen(t[ch]), bw = widen(b[ch]);
                    const int o = k < 2 ? bw : blend(tw, bw, k);
                    const int shift = bits == 32 ? 16 - 8 * ch : ch == 0 ? 11 : ch == 1 ? 5 : 0;
                    expected |= static_cast<uint32_t>(o >> (8 - bitsOf)) << shift;
                }
                if (pixels[i] != expected && wrong++ == 0)
                    first = "pixel " + std::to_string(i % 80) + "," + std::to_string(i / 80) +
                            " level " + std::to_string(k) + ": expected " + Hex(expected) +
                            ", got " + Hex(pixels[i]);
            }
            EXPECT_EQ(wrong, 0) << bits << " bits, text " << int(c.text.r) << "," << int(c.text.g)
                                << "," << int(c.text.b) << " over " << int(bg.r) << "," << int(bg.g)
                                << "," << int(bg.b) << ": " << first;
        }
    }
}

// Text partly or wholly off the surface draws exactly the part of it that lies on the surface.
TEST(Gdi32Text, DrawsTheVisiblePartOnly)
{
    const struct {
        int x, y;
    } positions[] = {{-7, 2},  {22, -3}, {-5, -9}, {25, 4},     {3, 8},
                     {28, 10}, {-60, 0}, {0, 11},  {-200, -200}};
    const std::string text = "Jg\xE6W 0";
    constexpr int kMargin = 120;
    for (const int bits : {8, 16, 32}) {
        for (const int mode : {OPAQUE, TRANSPARENT}) {
            for (const auto& at : positions) {
                Surface small(bits, 30, 12, TiePalette()),
                    large(bits, 30 + 2 * kMargin, 12 + 2 * kMargin, TiePalette());
                small.Fill(3);
                large.Fill(3);
                TextStyle style;
                style.mode = mode;
                Print(small, at.x, at.y, text, style);
                Print(large, at.x + kMargin, at.y + kMargin, text, style);
                const std::vector<uint32_t> a = small.Pixels(), b = large.Pixels();
                int wrong = 0;
                for (int y = 0; y < 12; ++y)
                    for (int x = 0; x < 30; ++x)
                        wrong +=
                            a[y * 30 + x] != b[(y + kMargin) * (30 + 2 * kMargin) + x + kMargin];
                EXPECT_EQ(wrong, 0)
                    << bits << " bits, mode " << mode << ", at (" << at.x << ", " << at.y << ")";
            }
        }
    }
}

}  // namespace
