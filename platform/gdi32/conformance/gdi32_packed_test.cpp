// 1- and 4-bit DIB sections as drawing targets, read back from the section's memory against
// Wine's drawing: shapes with the pen and brush, FillRect, SetPixel, LineTo, TextOutA and
// StretchDIBits, each colour taking the nearest entry of the section's colour table.
#include "gdi32_bitmaps.h"

#include <string>
#include <vector>

using namespace gdi32_conformance;

namespace {

// Ends every row with a newline, the last one too, in the same form as Digits below, so the two
// texts can be compared whole.
std::string Lines(std::initializer_list<const char*> rows)
{
    std::string text;
    for (const char* row : rows) text += std::string(row) + "\n";
    return text;
}

// Entry i: red if bit 0, green if bit 1, blue if bit 2, each halved if bit 3; 1 bit: black and
// white.
std::vector<RGBQUAD> Colors(int bits)
{
    // Only indices 0 and 1 exist at this depth, so the digits in a 1-bit picture read directly as
    // black and white.
    if (bits == 1) return {Quad(0, 0, 0), Quad(255, 255, 255)};
    std::vector<RGBQUAD> colors;
    for (int i = 0; i < 16; ++i) {
        // Bit 3 halves the channels that are on: entry 12 (8 + 4) is (0, 0, 127) and entry 15 is
        // mid grey. Entry 8 has no channel on, so it is black again like entry 0.
        const uint8_t on = i & 8 ? 127 : 255;
        colors.push_back(Quad(i & 1 ? on : 0, i & 2 ? on : 0, i & 4 ? on : 0));
    }
    return colors;
}

std::string Digits(const DibSection& section)
{
    std::string text;
    for (int y = 0; y < section.height(); ++y) {
        // The pixel's value indexes a 16-character literal, so this only suits sections whose
        // values stay below 16.
        for (int x = 0; x < section.width(); ++x) text += "0123456789ABCDEF"[section.Pixel(x, y)];
        text += "\n";
    }
    return text;
}

TEST(Gdi32Packed, OneAndFourBitSectionsAreDrawnOn)
{
    // Digits are colour table indices. At 1 bit the red, green and blue of the shapes all lie
    // nearer black than white, so only the light pixels, the yellow glyphs and the white source
    // pixel show. At 4 bits the brush (0, 0, 170) is 43 from entry 12 and 85 from entry 4, hence
    // C.
    const struct {
        int bits;
        std::string picture;
    } cases[] = {
        {1,
         Lines({"000000000000000000000101", "000000000000000000000000", "000000000000000000000000",
                "000000000000000000000000", "000000000000000000000000", "000000000000000000000000",
                "000000000000000000001100", "000000000000000000000000", "001001001000000000000000",
                "001001001000000000000000", "001111001000000000000000",
                "001001001000000000000000"})},
        {4,
         Lines({"000000000000000000000FF7", "011111110001111000CCCC00", "012222210012222100CCCC00",
                "012222210122222210CCCC00", "012222210122222210000000", "011111110012222100112200",
                "000000000001111000447700", "004444444000000000000000", "113443443000000000000000",
                "003443443111000000000000", "003333443000111111110000",
                "003443443000000000001110"})},
    };
    for (const auto& c : cases) {
        DibSection section(c.bits, 24, 12, Colors(c.bits));
        ASSERT_TRUE(section.ok()) << c.bits;
        section.Fill(0);
        HDC dc = section.dc();
        HPEN pen = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
        HBRUSH green = CreateSolidBrush(RGB(0, 200, 0)), blue = CreateSolidBrush(RGB(0, 0, 170));
        HGDIOBJ oldPen = SelectObject(dc, pen), oldBrush = SelectObject(dc, green);
        EXPECT_TRUE(Rectangle(dc, 1, 1, 8, 6));
        EXPECT_TRUE(Ellipse(dc, 9, 1, 17, 7));
        MoveToEx(dc, 0, 8, nullptr);
        // Runs from (0, 8) towards (23, 11), whose own pixel stays 0. The text comes later and its
        // opaque cell overwrites columns 2 to 8, so the drawing order is part of the expected
        // picture.
        EXPECT_TRUE(LineTo(dc, 23, 11));
        const RECT box = {18, 1, 22, 4};
        EXPECT_NE(FillRect(dc, &box, blue), 0);
        // The three greys probe the nearest match: 250 gives 7, while 100 and 140 both give F at 4
        // bits. At 1 bit 140 turns white and 100 black.
        SetPixel(dc, 23, 0, RGB(250, 250, 250));
        SetPixel(dc, 22, 0, RGB(100, 100, 100));
        SetPixel(dc, 21, 0, RGB(140, 140, 140));
        SetTextColor(dc, RGB(255, 255, 0));
        SetBkColor(dc, RGB(0, 0, 255));
        SetBkMode(dc, OPAQUE);
        HFONT font = CreateFontA(8, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET,
                                 OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, NONANTIALIASED_QUALITY,
                                 DEFAULT_PITCH, "Arial");
        HGDIOBJ oldFont = SelectObject(dc, font);
        EXPECT_TRUE(TextOutA(dc, 2, 7, "Hi", 2)) << c.bits;
        const uint32_t pixels[4] = {0x00FF0000, 0x0000FF00, 0x000000FF, 0x00FFFFFF};
        // The negative height puts the top row first: red and green above blue and white.
        // Stretched from 2 to 4 columns, each source pixel covers two, giving 1122 over 4477.
        DibInfo info = MakeInfo(2, -2, 32);
        EXPECT_EQ(
            StretchDIBits(dc, 18, 5, 4, 2, 0, 0, 2, 2, pixels, info.get(), DIB_RGB_COLORS, SRCCOPY),
            2)
            << c.bits;
        // GDI may batch drawing calls, so they are flushed before the section's memory is read
        // directly.
        EXPECT_TRUE(GdiFlush());
        EXPECT_EQ(Digits(section), c.picture) << c.bits << " bits";
        // The old objects go back first, because an object still selected into a context should
        // not be deleted.
        SelectObject(dc, oldFont);
        SelectObject(dc, oldBrush);
        SelectObject(dc, oldPen);
        EXPECT_TRUE(DeleteObject(font));
        EXPECT_TRUE(DeleteObject(pen));
        EXPECT_TRUE(DeleteObject(green));
        EXPECT_TRUE(DeleteObject(blue));
    }
}

}  // namespace
