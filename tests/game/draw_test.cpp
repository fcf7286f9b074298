// Drawing primitives at every depth: fills, frames, bevels, clipped fills and frames, sprites,
// opaque and stretched copies, and text, checked pixel by pixel on the work surface.
#include "app/shell.h"
#include "display/display.h"
#include "support/game_fixture.h"

#include <cstdlib>
#include <cstring>
#include <set>
#include <vector>

namespace {

class DrawTest : public GameTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        CopyDataFile("palette.bmp");
        ASSERT_TRUE(OpenDisplay(GetParam()));
        Clear(pWorkSurface);
    }
    void TearDown() override
    {
        for (auto* s : made_) s->Release();
        GameTest::TearDown();
    }

    static void Clear(LPDIRECTDRAWSURFACE7 s) { ASSERT_TRUE(ClearSurface(s)); }

    // A w x h system-memory surface whose pixel (x, y) is Value(x, y), with ColorKey at `keyed`.
    LPDIRECTDRAWSURFACE7 Source(int w, int h, POINT keyed = {-1, -1})
    {
        SurfaceMemory = 1;
        LPDIRECTDRAWSURFACE7 s = CreateOffscreenSurface(w, h);
        SurfaceMemory = 3;
        EXPECT_NE(s, nullptr);
        if (!s) return nullptr;
        made_.push_back(s);
        EXPECT_TRUE(SetSurfaceColorKey(s));
        int pitch = 0, rows = 0;
        EXPECT_TRUE(GetSurfacePitch(&pitch, &rows, s));
        BYTE* p = static_cast<BYTE*>(LockSurface(s));
        for (int y = 0; y < h && p; ++y)
            for (int x = 0; x < w; ++x)
                Put(p + y * pitch, x, x == keyed.x && y == keyed.y ? ColorKey : Value(x, y));
        if (p) s->Unlock(nullptr);
        return s;
    }
    // Distinct, non-zero and never the key at every depth.
    static DWORD Value(int x, int y) { return static_cast<DWORD>(1 + x + 16 * (y % 8)); }
    static void Put(BYTE* row, int x, DWORD v)
    {
        const int bytes = ScreenBits / 8;
        std::memcpy(row + x * bytes, &v, static_cast<size_t>(bytes));
    }

    // Every pixel of the work surface that is not 0, as (x, y) -> value.
    static std::vector<std::pair<POINT, DWORD>> Drawn()
    {
        std::vector<std::pair<POINT, DWORD>> drawn;
        int pitch = 0, rows = 0;
        EXPECT_TRUE(GetSurfacePitch(&pitch, &rows, pWorkSurface));
        const BYTE* p = static_cast<const BYTE*>(LockSurface(pWorkSurface));
        const int bytes = ScreenBits / 8;
        for (int y = 0; y < 600 && p; ++y)
            for (int x = 0; x < 800; ++x) {
                DWORD v = 0;
                std::memcpy(&v, p + y * pitch + x * bytes, static_cast<size_t>(bytes));
                if (v) drawn.push_back({POINT{x, y}, v});
            }
        if (p) pWorkSurface->Unlock(nullptr);
        return drawn;
    }
    static std::set<std::pair<int, int>> Points(const std::vector<std::pair<POINT, DWORD>>& drawn)
    {
        std::set<std::pair<int, int>> points;
        for (const auto& d : drawn) points.insert({d.first.x, d.first.y});
        return points;
    }
    static std::set<std::pair<int, int>> RectPoints(int x, int y, int w, int h)
    {
        std::set<std::pair<int, int>> points;
        for (int j = y; j < y + h; ++j)
            for (int i = x; i < x + w; ++i) points.insert({i, j});
        return points;
    }

    std::vector<LPDIRECTDRAWSURFACE7> made_;
};

TEST_P(DrawTest, BevelCornersTakeTheFirstColourButTheBottomRight)
{
    const DWORD a = 5, b = 9;
    DrawBevel(10, 10, 5, 4, a, b);
    for (int x = 10; x <= 14; ++x) EXPECT_EQ(ReadPixel(x, 10), a) << "top row, x " << x;
    for (int y = 10; y <= 13; ++y) EXPECT_EQ(ReadPixel(10, y), a) << "left column, y " << y;
    for (int x = 11; x <= 14; ++x) EXPECT_EQ(ReadPixel(x, 13), b) << "bottom row, x " << x;
    for (int y = 11; y <= 13; ++y) EXPECT_EQ(ReadPixel(14, y), b) << "right column, y " << y;
    EXPECT_EQ(ReadPixel(12, 11), 0u) << "the inside stays";
    EXPECT_EQ(Points(Drawn()).size(), 14u);

    Clear(pWorkSurface);
    DrawBevel(100, 100, 6, 1, a, b);
    for (int x = 100; x < 106; ++x)
        EXPECT_EQ(ReadPixel(x, 100), a) << "a one-row bevel ends in the first colour";
}

TEST_P(DrawTest, FillsAreRefusedWholeWhenTheyReachPastTheSurface)
{
    FillRect(790, 10, 11, 5, 7);
    EXPECT_TRUE(Drawn().empty()) << "one pixel past the right edge draws nothing at all";
    FillRect(790, 10, 10, 5, 7);
    EXPECT_EQ(Points(Drawn()), RectPoints(790, 10, 10, 5));
    Clear(pWorkSurface);
    for (auto r :
         {RECT{-1, 0, 5, 5}, RECT{0, 596, 5, 5}, RECT{10, 10, 0, 5}, RECT{10, 10, 5, -2}}) {
        FillRect(r.left, r.top, r.right, r.bottom, 7);
        EXPECT_TRUE(Drawn().empty())
            << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom;
    }
}

TEST_P(DrawTest, FramePastAnEdgeDrawsItsInRangeFills)
{
    DrawFrame(780, 50, 30, 10, 3);
    EXPECT_EQ(Points(Drawn()), RectPoints(780, 50, 1, 10)) << "only the left column is inside";
    Clear(pWorkSurface);
    DrawFrame(100, -3, 20, 10, 3);
    auto expected = RectPoints(100, 6, 20, 1);  // bottom row
    EXPECT_EQ(Points(Drawn()), expected) << "only the bottom row lies inside";
}

TEST_P(DrawTest, ClippedFill)
{
    const struct {
        int x, y, w, h;
        std::set<std::pair<int, int>> expected;
    } cases[] = {
        {0, 0, 800, 600, RectPoints(100, 100, 50, 40)},  // covers the clip rectangle
        {90, 120, 30, 100, RectPoints(100, 120, 20, 20)},
        {140, 90, 30, 20, RectPoints(140, 100, 10, 10)},
        {300, 300, 10, 10, {}},  // wholly outside
        {10, 10, 20, 20, {}},
    };
    for (const auto& c : cases) {
        Clear(pWorkSurface);
        FillClippedRect(c.x, c.y, c.w, c.h, 100, 100, 50, 40, 4);
        EXPECT_EQ(Points(Drawn()), c.expected) << c.x << ", " << c.y << ", " << c.w << ", " << c.h;
    }
}

TEST_P(DrawTest, ClippedFrame)
{
    auto frame = [](int x, int y, int w, int h, bool top, bool bottom, bool left, bool right) {
        std::set<std::pair<int, int>> s;
        auto add = [&](std::set<std::pair<int, int>> r) { s.insert(r.begin(), r.end()); };
        if (top) add(RectPoints(x, y, w, 1));
        if (bottom) add(RectPoints(x, y + h - 1, w, 1));
        if (left) add(RectPoints(x, y, 1, h));
        if (right) add(RectPoints(x + w - 1, y, 1, h));
        return s;
    };
    const struct {
        int x, y, w, h;
        std::set<std::pair<int, int>> expected;
    } cases[] = {
        {100, 100, 50, 40, frame(100, 100, 50, 40, true, true, true, true)},  // equal to the clip
        {90, 90, 70, 60, {}},  // larger on every side
        {80, 110, 50, 20, frame(100, 110, 30, 20, true, true, false, true)},  // left edge outside
    };
    for (const auto& c : cases) {
        Clear(pWorkSurface);
        DrawClippedFrame(c.x, c.y, c.w, c.h, 100, 100, 50, 40, 6);
        EXPECT_EQ(Points(Drawn()), c.expected) << c.x << ", " << c.y << ", " << c.w << ", " << c.h;
    }
    Clear(pWorkSurface);
    DrawClippedFrame(-5, 20, 30, 10, -10, 0, 800, 600, 6);
    EXPECT_EQ(Points(Drawn()), frame(0, 20, 25, 10, true, true, true, true))
        << "cut at column 0 as well";
}

TEST_P(DrawTest, SpriteClipsAtEveryEdge)
{
    LPDIRECTDRAWSURFACE7 src = Source(16, 16, POINT{8, 3});
    ASSERT_NE(src, nullptr);
    const struct {
        int x, y;
        int firstSourceColumn, columns, firstSourceRow, rows;
    } cases[] = {
        {-5, 100, 5, 11, 0, 16},  // source columns 5..15 to screen columns 0..10
        {796, 100, 0, 4, 0, 16},  // ScreenWidth - 4: source columns 0..3
        {200, -7, 0, 16, 7, 9},  {200, 590, 0, 16, 0, 10},
        {-16, 100, 0, 0, 0, 0},  // touches the edge from outside
        {800, 100, 0, 0, 0, 0},  {200, -16, 0, 0, 0, 0},
        {200, 600, 0, 0, 0, 0},  {-30, 100, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        Clear(pWorkSurface);
        DrawSprite(c.x, c.y, 0, 0, 16, 16, src);
        const int left = c.x < 0 ? 0 : c.x, top = c.y < 0 ? 0 : c.y;
        std::set<std::pair<int, int>> expected;
        for (int j = 0; j < c.rows; ++j)
            for (int i = 0; i < c.columns; ++i) {
                const int sx = c.firstSourceColumn + i, sy = c.firstSourceRow + j;
                if (sx == 8 && sy == 3) continue;  // the key pixel is left out
                expected.insert({left + i, top + j});
                EXPECT_EQ(ReadPixel(left + i, top + j), Value(sx, sy))
                    << "sprite at " << c.x << ", " << c.y;
            }
        EXPECT_EQ(Points(Drawn()), expected) << "sprite at " << c.x << ", " << c.y;
    }
}

TEST_P(DrawTest, SpriteOnASmallerTargetClipsToTheScreenNotTheTarget)
{
    LPDIRECTDRAWSURFACE7 src = Source(16, 16);
    LPDIRECTDRAWSURFACE7 small = Source(40, 40);
    ASSERT_TRUE(src && small);
    Clear(small);
    DrawSpriteOn(30, 10, 0, 0, 16, 16, src, small);
    const BYTE* p = static_cast<const BYTE*>(LockSurface(small));
    ASSERT_NE(p, nullptr);
    int pitch = 0;
    DDSURFACEDESC2 desc = {};
    desc.dwSize = sizeof(desc);
    small->Unlock(nullptr);
    ASSERT_EQ(small->GetSurfaceDesc(&desc), DD_OK);
    pitch = desc.lPitch;
    p = static_cast<const BYTE*>(LockSurface(small));
    bool any = false;
    for (int i = 0; i < pitch * 40; ++i) any = any || p[i];
    small->Unlock(nullptr);
    EXPECT_FALSE(any) << "the copy reaches past the 40x40 target and is refused whole";
}

TEST_P(DrawTest, ImageCopiesEveryPixelIncludingTheKey)
{
    LPDIRECTDRAWSURFACE7 src = Source(16, 16, POINT{2, 2});
    DrawImage(50, 60, 1, 1, 4, 3, src);
    EXPECT_EQ(Points(Drawn()), RectPoints(50, 60, 4, 3));
    EXPECT_EQ(ReadPixel(51, 61), ColorKey) << "no colour key in an opaque copy";
    EXPECT_EQ(ReadPixel(50, 60), Value(1, 1));
}

TEST_P(DrawTest, ScaledCopyStretchesAndShrinks)
{
    LPDIRECTDRAWSURFACE7 src = Source(8, 8);
    // Whole ratios: every way of picking the nearest source pixel agrees on them.
    DrawScaled(100, 100, 0, 0, 8, 8, 16, 32, src);
    EXPECT_EQ(Points(Drawn()), RectPoints(100, 100, 16, 32));
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 16; ++x)
            ASSERT_EQ(ReadPixel(100 + x, 100 + y), Value(x / 2, y / 4))
                << "stretched pixel " << x << ", " << y;

    Clear(pWorkSurface);
    DrawScaled(10, 10, 0, 0, 8, 8, 4, 4, src);
    EXPECT_EQ(Points(Drawn()), RectPoints(10, 10, 4, 4));
    std::set<DWORD> values;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) values.insert(ReadPixel(10 + x, 10 + y));
    EXPECT_EQ(values.size(), 16u)
        << "every pixel of a halved copy comes from a different source pixel";
}

TEST_P(DrawTest, ScaledCopyAcrossTheEdges)
{
    LPDIRECTDRAWSURFACE7 src = Source(8, 8);
    // A copy whose destination lies within the screen goes to DirectDraw as it is; any other
    // copy is cut to the screen with its scale kept. The destination decides, not the source:
    // a stretch whose source would fit at its place is cut all the same.
    const struct {
        int x, y, destW, destH;
        bool drawn;
    } cases[] = {
        {-6, 50, 16, 16, true},   {795, 50, 16, 16, true},  {50, -9, 16, 16, true},
        {50, 595, 16, 16, true},  {-4, -4, 16, 16, true},   {790, 50, 16, 16, true},
        {50, 590, 16, 16, true},  {780, 50, 32, 32, true},  {50, 580, 32, 32, true},
        {785, 590, 32, 32, true}, {768, 568, 32, 32, true}, {796, 50, 4, 4, true},
        {-20, 50, 16, 16, false}, {800, 50, 16, 16, false}, {50, 600, 32, 32, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "8x8 onto " << c.destW << "x" << c.destH << " at " << c.x << ", " << c.y);
        Clear(pWorkSurface);
        DrawScaled(c.x, c.y, 0, 0, 8, 8, c.destW, c.destH, src);
        if (!c.drawn) {
            EXPECT_TRUE(Drawn().empty());
            continue;
        }
        const int left = std::max(c.x, 0), top = std::max(c.y, 0);
        const int right = std::min(c.x + c.destW, 800), bottom = std::min(c.y + c.destH, 600);
        EXPECT_EQ(Points(Drawn()), RectPoints(left, top, right - left, bottom - top));
        // Integer rectangles cannot always keep a fraction of a source pixel: each pixel comes
        // from the source pixel the uncut copy shows there, or a neighbour of it.
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x) {
                const DWORD v = ReadPixel(x, y);
                const int sx = static_cast<int>(v - 1) % 16, sy = static_cast<int>(v - 1) / 16;
                ASSERT_LE(std::abs(sx - (x - c.x) * 8 / c.destW), 1) << "pixel " << x << ", " << y;
                ASSERT_LE(std::abs(sy - (y - c.y) * 8 / c.destH), 1) << "pixel " << x << ", " << y;
            }
    }
}

TEST_P(DrawTest, NothingIsDrawnWhileInactive)
{
    LPDIRECTDRAWSURFACE7 src = Source(16, 16);
    LPDIRECTDRAWSURFACE7 other = Source(32, 32);
    Clear(other);
    bActive = false;
    FillRect(0, 0, 10, 10, 1);
    FillRectOn(0, 0, 10, 10, 1, other);
    DrawFrame(0, 0, 10, 10, 1);
    DrawFrameOn(0, 0, 10, 10, 1, other);
    DrawBevel(0, 0, 10, 10, 1, 2);
    DrawBevelOn(0, 0, 10, 10, 1, 2, other);
    FillClippedRect(0, 0, 10, 10, 0, 0, 5, 5, 1);
    FillClippedRectOn(0, 0, 10, 10, 0, 0, 5, 5, 1, other);
    DrawClippedFrame(0, 0, 10, 10, 0, 0, 50, 50, 1);
    DrawClippedFrameOn(0, 0, 10, 10, 0, 0, 50, 50, 1, other);
    DrawImage(0, 0, 0, 0, 16, 16, src);
    DrawSprite(0, 0, 0, 0, 16, 16, src);
    DrawSpriteOn(0, 0, 0, 0, 16, 16, src, other);
    DrawScaled(0, 0, 0, 0, 16, 16, 32, 32, src);
    PrintText(0, 0, 20, RGB(255, 255, 255), "Text");
    bActive = true;
    EXPECT_TRUE(Drawn().empty());
    const BYTE* p = static_cast<const BYTE*>(LockSurface(other));
    ASSERT_NE(p, nullptr);
    bool any = false;
    for (int i = 0; i < 32 * ScreenBits / 8; ++i) any = any || p[i];
    other->Unlock(nullptr);
    EXPECT_FALSE(any) << "the On forms are gated too";
}

TEST_P(DrawTest, TextDrawsOnlyTextColouredPixels)
{
    const DWORD textColour = MakeColor(255, 255, 40);
    PrintText(60, 30, 20, 0x0028FFFF, "Fps - 000 \xE7\xE2\xE5\xE7\xE4: 1");
    const auto latin = Drawn();
    ASSERT_FALSE(latin.empty());
    int inTextColour = 0;
    for (const auto& d : latin) {
        // Glyph edges drawn at DEFAULT_QUALITY are smoothed at 16 and 32 bits.
        inTextColour += d.second == textColour;
        EXPECT_GE(d.first.x, 60);
        EXPECT_GE(d.first.y, 30);
        EXPECT_LT(d.first.y, 30 + 20) << "within the 20-pixel cell";
    }
    EXPECT_GT(inTextColour, static_cast<int>(latin.size()) / 3)
        << "most glyph pixels are the text colour";

    Clear(pWorkSurface);
    PrintText(60, 30, 20, 0x0028FFFF, "");
    EXPECT_TRUE(Drawn().empty()) << "an empty string draws nothing";

    // Cyrillic bytes draw glyphs of their own: "ж" differs from "x" and from nothing.
    PrintText(10, 10, 20, 0x00FFFFFF, "\xE6");
    const auto zhe = Points(Drawn());
    Clear(pWorkSurface);
    PrintText(10, 10, 20, 0x00FFFFFF, "x");
    const auto ex = Points(Drawn());
    EXPECT_FALSE(zhe.empty());
    EXPECT_NE(zhe, ex);
}

TEST_P(DrawTest, MakeColorAtTheDepth)
{
    const DWORD magenta = MakeColor(255, 0, 255);
    EXPECT_EQ(magenta, ColorKey) << "full red and blue is the transparent colour at every depth";
    if (ScreenBits == 16) {
        EXPECT_EQ(MakeColor(15, 15, 15), 0x0861u);
        EXPECT_EQ(MakeColor(0x1FF, 0x100, 0x107), 0xF800u | 0x0000u | 0x0000u)
            << "low 8 bits of each are used";
    }
    if (ScreenBits == 32) {
        EXPECT_EQ(MakeColor(1, 2, 3), 0x010203u);
    }
    if (ScreenBits == 8) {
        // The first palette entry holding exactly the colour.
        for (auto c : {RGB(255, 255, 255), RGB(15, 15, 15), RGB(251, 103, 4), RGB(0, 0, 0)}) {
            int first = -1;
            for (int i = 0; i < 256 && first < 0; ++i)
                if (RGB(PaletteEntries[i].peRed, PaletteEntries[i].peGreen,
                        PaletteEntries[i].peBlue) == c)
                    first = i;
            ASSERT_GE(first, 0);
            EXPECT_EQ(MakeColor(c & 0xFF, c >> 8 & 0xFF, c >> 16 & 0xFF), static_cast<DWORD>(first))
                << "colour " << std::hex << c;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Depths, DrawTest, ::testing::Values(8, 16, 32),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::to_string(info.param) + "bits";
                         });

}  // namespace
