// The frame's raster work at 800x600x16 on SDL's dummy driver: the full-screen fill, 1001 keyed
// 16x16 star sprites at the generator's positions, the status line and the full-screen copy,
// each and all four together, beside memset and memcpy of the 960,000-byte frame in the same run.
#include "app/shell.h"
#include "app/utility.h"
#include "display/display.h"
#include "support/main_window.h"

#include "frame_baseline.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

// WinMain lives in the game layer and asks for these; the benchmark never calls it.
void InitScene() {}
void RunFrame() {}

namespace {

const int Stars = 1001;
const char StatusLine[] = "Fps - 060 \xE7\xE2\xE5\xE7\xE4: 1001";

struct Star {
    int x, y, frame, row;
};
std::vector<Star> g_stars;
LPDIRECTDRAWSURFACE7 g_sheet = nullptr;
LPDIRECTDRAWSURFACE7 g_copy = nullptr;  // another 800x600 surface, target of the full-screen copy
DWORD g_background = 0;

// Opens the display as WinMain does, loads the sprite sheet and places the stars as the scene
// does: x, y and row drawn from the program's generator per star.
bool Open()
{
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    const auto dir = std::filesystem::temp_directory_path() / "raster_bench";
    std::filesystem::create_directories(dir / "data");
    std::filesystem::copy_file(std::filesystem::path(GAMELAYER_DATA_DIR) / "star.bmp",
                               dir / "data" / "star.bmp",
                               std::filesystem::copy_options::overwrite_existing);
    std::filesystem::current_path(dir);

    if (!OpenMainWindow()) return false;
    ScreenWidth = 800;
    ScreenHeight = 600;
    if (!InitDirectDraw(hMainWnd, 16)) return false;
    g_sheet = LoadBitmapSurface("data\\star.bmp");
    g_copy = CreateOffscreenSurface(800, 600);
    g_background = MakeColor(15, 15, 15);
    for (int i = 0; i < Stars; ++i) {
        Star star;
        star.x = RandomInt(0, ScreenWidth);
        star.y = RandomInt(0, ScreenHeight);
        star.frame = i % 3;
        star.row = RandomInt(0, 4);
        g_stars.push_back(star);
    }
    return g_sheet && g_copy && bActive;
}

// Pixels of the work surface in [x0, x1) x [y0, y1) that are not the background.
int Drawn(int x0, int y0, int x1, int y1)
{
    int drawn = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) drawn += ReadPixel(x, y) != g_background;
    return drawn;
}

void Fill();
void Sprites();
void Text();

// Each part really draws: what is timed is not a refused call.
bool PartsDraw()
{
    Fill();
    Text();
    const int text = Drawn(60, 30, 400, 50);
    Fill();
    Sprites();
    return text > 0 && Drawn(0, 0, 800, 600) > Stars;
}

void Fill() { FillRect(0, 0, ScreenWidth, ScreenHeight, g_background); }
void Sprites()
{
    for (const Star& s : g_stars) DrawSprite(s.x, s.y, s.frame * 16, s.row * 16, 16, 16, g_sheet);
}
void Text() { PrintText(60, 30, 20, 0x0028FFFF, StatusLine); }
void Copy()
{
    RECT whole = {0, 0, ScreenWidth, ScreenHeight};
    g_copy->BltFast(0, 0, pWorkSurface, &whole, DDBLTFAST_WAIT);
}

void BM_FillRect(benchmark::State& state)
{
    for (auto _ : state) Fill();
}
BENCHMARK(BM_FillRect);

void BM_Sprites1001(benchmark::State& state)
{
    Fill();
    for (auto _ : state) Sprites();
}
BENCHMARK(BM_Sprites1001);

void BM_PrintText(benchmark::State& state)
{
    for (auto _ : state) Text();
}
BENCHMARK(BM_PrintText);

void BM_BltFastFull(benchmark::State& state)
{
    for (auto _ : state) Copy();
}
BENCHMARK(BM_BltFastFull);

// The four in the frame's order.
void BM_AllFour(benchmark::State& state)
{
    for (auto _ : state) {
        Fill();
        Sprites();
        Text();
        Copy();
    }
}
BENCHMARK(BM_AllFour);

// For comparison: the copy onto the primary, which also presents on the dummy driver.
void BM_ShowFrame(benchmark::State& state)
{
    for (auto _ : state) ShowFrame();
}
BENCHMARK(BM_ShowFrame);

// The shared report, then the four parts against the target of 6 memcpys.
class PartsReporter : public RatioReporter {
public:
    void Finalize() override
    {
        RatioReporter::Finalize();
        const double copy = Seconds("BM_Memcpy");
        if (copy <= 0) return;
        const double parts = Seconds("BM_FillRect") + Seconds("BM_Sprites1001") +
                             Seconds("BM_PrintText") + Seconds("BM_BltFastFull");
        std::printf(
            "\nsum of the four parts: %.2f us = %.2f x memcpy; all four in one loop: %.2f x memcpy "
            "(target: at most 6)\n",
            parts * 1e6, parts / copy, Seconds("BM_AllFour") / copy);
    }
};

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (!Open() || !PartsDraw()) {
        std::fprintf(stderr, "raster_bench: the display, the sprite sheet or the drawing failed\n");
        return 1;
    }
    PartsReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    g_copy->Release();
    g_sheet->Release();
    ReleaseDirectDraw();
    return 0;
}
