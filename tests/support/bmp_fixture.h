// The BMP files of tests/fixtures/make_bmp_fixtures.sh and the picture they hold: how a test
// gets one into its working directory, what each pixel should become at the display's depth,
// and the pixels of a loaded surface.
#ifndef TESTS_SUPPORT_BMP_FIXTURE_H
#define TESTS_SUPPORT_BMP_FIXTURE_H

#include "display/display.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace bmp_fixture {

// The "F", top row first: '.' background, 'S' stroke, 'R' bar.
constexpr int Width = 7, Height = 9;
inline const char* const Rows[Height] = {".......", ".SSSSS.", ".S.....", ".S.....", ".SRRR..",
                                         ".S.....", ".S.....", ".S.....", "......."};

// The colour of a picture character; `background` for '.' (the key files use magenta there).
inline COLORREF ColourOf(char c, COLORREF background = RGB(33, 99, 206))
{
    return c == 'S' ? RGB(247, 140, 66) : c == 'R' ? RGB(66, 214, 107) : background;
}

// The bytes of a fixture file.
inline std::vector<unsigned char> Bytes(const std::string& name)
{
    std::ifstream in(std::filesystem::path(BMP_FIXTURE_DIR) / name, std::ios::binary);
    EXPECT_TRUE(in.good()) << "missing fixture " << name << " (run the fixtures.bmp test)";
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in),
                                      std::istreambuf_iterator<char>());
}

// The pixel value GDI gives an RGB colour at the display's depth: the nearest palette entry,
// lowest index on ties, at 8 bits; the top 5-6-5 bits at 16; the colour itself at 32.
inline DWORD Expected(COLORREF c)
{
    const int r = c & 0xFF, g = c >> 8 & 0xFF, b = c >> 16 & 0xFF;
    if (ScreenBits == 16) return static_cast<DWORD>((r >> 3) << 11 | (g >> 2) << 5 | b >> 3);
    if (ScreenBits == 32) return static_cast<DWORD>(r << 16 | g << 8 | b);
    int best = 0, bestDistance = 1 << 30;
    for (int i = 0; i < 256; ++i) {
        const int dr = PaletteEntries[i].peRed - r, dg = PaletteEntries[i].peGreen - g,
                  db = PaletteEntries[i].peBlue - b;
        const int d = dr * dr + dg * dg + db * db;
        if (d < bestDistance) best = i, bestDistance = d;
    }
    return static_cast<DWORD>(best);
}

// The w x h top-left pixels of a surface, row by row; empty when it cannot be locked.
inline std::vector<DWORD> Pixels(LPDIRECTDRAWSURFACE7 surface, int w, int h)
{
    std::vector<DWORD> pixels;
    int pitch = 0, rows = 0;
    if (!GetSurfacePitch(&pitch, &rows, surface)) return pixels;
    const BYTE* p = static_cast<const BYTE*>(LockSurface(surface));
    if (!p) return pixels;
    const int bytes = ScreenBits / 8;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            DWORD v = 0;
            std::memcpy(&v, p + y * pitch + x * bytes, static_cast<size_t>(bytes));
            pixels.push_back(v);
        }
    surface->Unlock(nullptr);
    return pixels;
}

// What a surface holding the picture should read, as Pixels gives it.
inline std::vector<DWORD> ExpectedPicture(COLORREF background = RGB(33, 99, 206))
{
    std::vector<DWORD> pixels;
    for (const char* row : Rows)
        for (int x = 0; x < Width; ++x) pixels.push_back(Expected(ColourOf(row[x], background)));
    return pixels;
}

}  // namespace bmp_fixture

#endif
