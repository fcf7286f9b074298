// The star field: the 1001-star cycle, the order of its random draws, the status line and
// the clipping of stars at the screen's edges, on whatever display the build runs on.
#include "app/scene.h"
#include "app/shell.h"
#include "app/utility.h"
#include "display/display.h"
#include "support/game_fixture.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

// An independent model of the run-time library's generator, from its first value.
struct Generator {
    DWORD state = 1;
    int Next()
    {
        state = state * 214013u + 2531011u;
        return static_cast<int>(state >> 16 & 0x7FFF);
    }
    int Int(int low, int high) { return low + Next() % (high - low); }
};

class SceneTest : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        CopyDataFile("star.bmp");
        CopyDataFile("palette.bmp");
        ASSERT_NE(OpenGameWindow(), nullptr);
        ScreenWidth = 800;
        ScreenHeight = 600;
        ASSERT_TRUE(InitDirectDraw(hMainWnd, 16));
        InitScene();
        ASSERT_NE(pStarImage, nullptr) << "data\\star.bmp loads";
    }
    void TearDown() override
    {
        if (pStarImage) pStarImage->Release();
        pStarImage = nullptr;
        StarList.clear();
        bSpawn = true;
        GameTest::TearDown();
    }

    // The work surface's pixels, row by row.
    static std::vector<WORD> Frame()
    {
        int pitch = 0, height = 0;
        EXPECT_TRUE(GetSurfacePitch(&pitch, &height, pWorkSurface));
        std::vector<WORD> pixels(800 * 600);
        const BYTE* p = static_cast<const BYTE*>(LockSurface(pWorkSurface));
        if (!p) return pixels;
        for (int y = 0; y < 600; ++y) std::memcpy(&pixels[y * 800], p + y * pitch, 800 * 2);
        pWorkSurface->Unlock(nullptr);
        return pixels;
    }

    // What a frame must show: the background, the stars as they stand, the status line.
    static std::vector<WORD> Expected(const std::string& fps, size_t count)
    {
        FillRect(0, 0, ScreenWidth, ScreenHeight, ColorBackground);
        for (const Star& s : StarList)
            DrawSprite(s.x, s.y, s.frame * 16, s.row * 16, 16, 16, pStarImage);
        const std::string line = "Fps - " + fps + " \xE7\xE2\xE5\xE7\xE4: " + std::to_string(count);
        PrintText(60, 30, 20, 0x0028FFFF, line.c_str());
        return Frame();
    }

    // The rate the last frame printed, with at least three digits.
    static std::string ShownRate()
    {
        std::string fps = std::to_string(FpsValue);
        return std::string(fps.size() < 3 ? 3 - fps.size() : 0, '0') + fps;
    }

    static bool FrameIs(const std::string& fps, size_t count)
    {
        const std::vector<WORD> shown = Frame();
        return shown == Expected(fps, count);
    }
};

TEST_F(SceneTest, ColoursAreMadeAtTheDisplaysDepth)
{
    EXPECT_EQ(ColorBackground, 0x0861u);
    EXPECT_EQ(ColorWhite, 0xFFFFu);
    EXPECT_EQ(ColorBlue, 0x001Fu);
    EXPECT_EQ(ColorRed, static_cast<DWORD>((200 >> 3) << 11));
    EXPECT_EQ(ColorOrange, static_cast<DWORD>((251 >> 3) << 11 | (103 >> 2) << 5 | 4 >> 3));
    EXPECT_EQ(ColorYellow, static_cast<DWORD>(31 << 11 | 63 << 5 | 40 >> 3));
    EXPECT_EQ(ColorDarkRed, static_cast<DWORD>(16 << 11));
    EXPECT_EQ(ColorGreen, static_cast<DWORD>(63 << 5));
    EXPECT_EQ(ColorPurple, static_cast<DWORD>((180 >> 3) << 11 | 180 >> 3));
    EXPECT_EQ(ColorOlive, static_cast<DWORD>((156 >> 3) << 11 | (168 >> 2) << 5 | 100 >> 3));
    EXPECT_EQ(ColorGray, static_cast<DWORD>((120 >> 3) << 11 | (120 >> 2) << 5 | 120 >> 3));
    EXPECT_EQ(ColorLightGray, static_cast<DWORD>((192 >> 3) << 11 | (192 >> 2) << 5 | 192 >> 3));
    EXPECT_EQ(ColorSlate, static_cast<DWORD>((152 >> 3) << 11 | (168 >> 2) << 5 | 168 >> 3));
}

TEST_F(SceneTest, FirstFrameShowsOneStarAndZeroRate)
{
    RunFrame();
    ASSERT_EQ(StarList.size(), 1u);
    EXPECT_TRUE(FrameIs("000", 1)) << "background, one star and \"Fps - 000 ...: 1\"";
}

TEST_F(SceneTest, CycleOf1001StarsFollowsTheGeneratorsDraws)
{
    Generator g;
    struct Model {
        int x, y, countdown, frame, row;
    };
    std::vector<Model> model;
    bool spawn = true;
    for (int frame = 1; frame <= 2 * 1001 + 2; ++frame) {
        RunFrame();
        if (spawn) {
            Model m;
            m.x = g.Int(0, 800);
            m.y = g.Int(0, 600);
            m.countdown = 5;
            m.frame = 0;
            m.row = g.Int(0, 4);
            model.push_back(m);
        } else {
            model.erase(model.begin());
        }
        if (model.size() > 1000) spawn = false;
        if (model.empty()) spawn = true;
        for (Model& m : model)
            if (m.countdown-- < 0) {
                m.countdown = g.Int(2, 15);
                if (++m.frame > 2) m.frame = 0;
            }

        ASSERT_EQ(StarList.size(), model.size()) << "frame " << frame;
        ASSERT_EQ(FpsFrames, frame % 10)
            << "one reading of the frame-rate meter per frame, frame " << frame;
        ASSERT_EQ(bSpawn, spawn) << "frame " << frame;
        size_t i = 0;
        for (const Star& s : StarList) {
            const Model& m = model[i++];
            ASSERT_TRUE(s.x == m.x && s.y == m.y && s.countdown == m.countdown &&
                        s.frame == m.frame && s.row == m.row)
                << "frame " << frame << ", star " << i - 1;
        }
        if (frame == 1001) {
            EXPECT_FALSE(bSpawn) << "spawning stops at 1001 stars";
            EXPECT_TRUE(FrameIs(ShownRate(), 1001)) << "frame 1001 prints 1001";
        }
        if (frame == 1002) {
            EXPECT_EQ(StarList.size(), 1000u);
            EXPECT_TRUE(FrameIs(ShownRate(), 1000)) << "frame 1002 prints 1000";
        }
        if (frame == 2002) {
            EXPECT_TRUE(StarList.empty());
            EXPECT_TRUE(FrameIs(ShownRate(), 0))
                << "the empty frame shows only the background and the status line";
        }
        if (frame == 2003) {
            EXPECT_EQ(StarList.size(), 1u);
        }
    }
}

TEST_F(SceneTest, StarsAtTheLastColumnAndRowAreOnePixelWideOrHigh)
{
    // Frame 2's long cross reaches the cell's column 0 at row 7 and its row 0 at column 7.
    const struct {
        int x, y;
        POINT drawn;
    } cases[] = {{799, 100, {799, 107}}, {300, 599, {307, 599}}};
    for (const auto& c : cases) {
        FillRect(0, 0, 800, 600, ColorBackground);
        const std::vector<WORD> before = Frame();
        StarList.assign(1, Star{c.x, c.y, 100, 2, 0});
        DrawStars();
        const std::vector<WORD> after = Frame();
        int changed = 0;
        for (size_t i = 0; i < after.size(); ++i) {
            if (after[i] == before[i]) continue;
            ++changed;
            const int x = static_cast<int>(i % 800), y = static_cast<int>(i / 800);
            EXPECT_TRUE(c.x == 799 ? x == 799 : y == 599) << "pixel changed at " << x << ", " << y;
        }
        EXPECT_NE(after[c.drawn.y * 800 + c.drawn.x], before[c.drawn.y * 800 + c.drawn.x]);
        EXPECT_GT(changed, 0);
        EXPECT_LE(changed, 16);
    }
}

}  // namespace
