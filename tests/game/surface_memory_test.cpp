// Surface memory and colours through the layer's interface: MakeColor without a display and
// at 8 bits, ReadPixel's bounds and rows, ClearSurface and GetSurfacePitch on the work surface.
#include "app/shell.h"
#include "display/display.h"
#include "support/game_fixture.h"

#include <climits>
#include <cstring>

namespace {

class SurfaceMemoryTest : public GameTest {
protected:
    void Open(int bits)
    {
        CopyDataFile("palette.bmp");
        ASSERT_TRUE(OpenDisplay(bits));
    }
    static void Store(BYTE* row, int x, DWORD value)
    {
        std::memcpy(row + x * (ScreenBits / 8), &value, ScreenBits / 8);
    }
};

class SurfaceDepthTest : public SurfaceMemoryTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override
    {
        SurfaceMemoryTest::SetUp();
        Open(GetParam());
    }
};

TEST_F(SurfaceMemoryTest, MakeColorIsZeroWithoutAProbeSurface)
{
    EXPECT_EQ(MakeColor(255, 255, 255), 0u) << "before the display opens";
    Open(16);
    EXPECT_EQ(MakeColor(255, 255, 255), 0xFFFFu);
    ReleaseDirectDraw();
    EXPECT_EQ(MakeColor(255, 255, 255), 0u) << "after it is released";
}

TEST_F(SurfaceMemoryTest, MakeColorAtEightBitsTakesTheNearestEntryTheLowestOnTies)
{
    Open(8);
    // data/palette.bmp holds (102, 102, 102) at 86 and again at 239, and (112, 112, 112) at 240.
    auto entry = [](int i) {
        return RGB(PaletteEntries[i].peRed, PaletteEntries[i].peGreen, PaletteEntries[i].peBlue);
    };
    ASSERT_EQ(entry(86), RGB(102, 102, 102));
    ASSERT_EQ(entry(239), RGB(102, 102, 102));
    ASSERT_EQ(entry(240), RGB(112, 112, 112));
    const struct {
        int r, g, b;
        DWORD index;
    } cases[] = {
        {107, 107, 107, 86},  // as near to 240 as to 86 and 239
        {0, 0, 25, 230},      // (10, 10, 10), nearer than black or (0, 0, 51)
        {250, 5, 250, 254},   // magenta, the key
        {200, 60, 10, 150},   // (204, 51, 0)
    };
    for (const auto& c : cases)
        EXPECT_EQ(MakeColor(c.r, c.g, c.b), c.index) << c.r << ", " << c.g << ", " << c.b;
}

TEST_P(SurfaceDepthTest, ReadPixelGivesZeroOutsideTheWorkSurface)
{
    const DWORD colour = MakeColor(200, 100, 50);
    ASSERT_NE(colour, 0u);
    FillRect(0, 0, 800, 600, colour);
    EXPECT_EQ(ReadPixel(0, 0), colour);
    EXPECT_EQ(ReadPixel(799, 599), colour);
    const POINT outside[] = {{-1, 0},    {800, 0},     {0, 600},    {0, -1},
                             {800, 600}, {INT_MIN, 0}, {0, INT_MAX}};
    for (const POINT& p : outside) EXPECT_EQ(ReadPixel(p.x, p.y), 0u) << p.x << ", " << p.y;
}

TEST_P(SurfaceDepthTest, ReadPixelFindsRowsByThePitch)
{
    int pitch = 0, height = 0;
    ASSERT_TRUE(GetSurfacePitch(&pitch, &height, pWorkSurface));
    EXPECT_GE(pitch, 800 * GetParam() / 8);
    EXPECT_EQ(height, 600);
    ASSERT_TRUE(ClearSurface(pWorkSurface));
    const struct {
        int x, y;
        DWORD value;
    } points[] = {{0, 1, 3}, {1, 0, 5}, {799, 0, 7}, {0, 599, 9}, {799, 599, 11}, {400, 300, 13}};
    BYTE* p = static_cast<BYTE*>(LockSurface(pWorkSurface));
    ASSERT_NE(p, nullptr);
    for (const auto& point : points) Store(p + point.y * pitch, point.x, point.value);
    pWorkSurface->Unlock(nullptr);
    for (const auto& point : points)
        EXPECT_EQ(ReadPixel(point.x, point.y), point.value) << point.x << ", " << point.y;
    EXPECT_EQ(ReadPixel(1, 1), 0u);
}

TEST_P(SurfaceDepthTest, ClearSurfaceZeroesEveryByteOfEveryRow)
{
    int pitch = 0, height = 0;
    ASSERT_TRUE(GetSurfacePitch(&pitch, &height, pWorkSurface));
    BYTE* p = static_cast<BYTE*>(LockSurface(pWorkSurface));
    ASSERT_NE(p, nullptr);
    std::memset(p, 0xA5, static_cast<size_t>(pitch) * height);
    pWorkSurface->Unlock(nullptr);

    ASSERT_TRUE(ClearSurface(pWorkSurface));
    p = static_cast<BYTE*>(LockSurface(pWorkSurface));
    ASSERT_NE(p, nullptr);
    size_t nonZero = 0;
    for (size_t i = 0; i < static_cast<size_t>(pitch) * height; ++i) nonZero += p[i] != 0;
    pWorkSurface->Unlock(nullptr);
    EXPECT_EQ(nonZero, 0u);
    EXPECT_EQ(ReadPixel(799, 599), 0u);
}

INSTANTIATE_TEST_SUITE_P(Depths, SurfaceDepthTest, ::testing::Values(8, 16, 32),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::to_string(info.param) + "bits";
                         });

}  // namespace
