// The star-field frame at its peak of 1001 stars at 800x600x16, headless on SDL's dummy driver,
// and its parts (fill, stars, status line, presentation), each reported beside memset and memcpy
// of the 960,000-byte frame measured in the same run; presentation of a frame that did not change
// and of one that changed everywhere. Presentation is full screen (scaled to the
// dummy desktop's 1024x768) unless GAMELAYER_WINDOWED=1 asks for the unscaled window.
#include "frame_baseline.h"
#include "star_field.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

// RunFrame with 1000 stars and spawning on: it adds the 1001st and draws them all; the
// newest star is then taken back so that every iteration runs at the peak.
void BM_RunFrame(benchmark::State& state)
{
    for (auto _ : state) {
        RunFrame();
        state.PauseTiming();
        StarList.pop_back();
        bSpawn = true;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_RunFrame);

void BM_FillBackground(benchmark::State& state)
{
    for (auto _ : state) FillRect(0, 0, ScreenWidth, ScreenHeight, ColorBackground);
}
BENCHMARK(BM_FillBackground);

// The 1001 stars' animation step and colour-keyed sprites.
void BM_DrawStars(benchmark::State& state)
{
    StarList.push_back(StarList.back());
    for (auto _ : state) DrawStars();
    StarList.pop_back();
}
BENCHMARK(BM_DrawStars);

void BM_StatusLine(benchmark::State& state)
{
    char line[100];
    wsprintfA(line, "Fps - %03d \xE7\xE2\xE5\xE7\xE4: %d", 123, 1001);
    for (auto _ : state) PrintText(60, 30, 20, 0x0028FFFF, line);
}
BENCHMARK(BM_StatusLine);

// Presenting a frame that did not change (the present compares it with the last and sends
// nothing) and one that changed everywhere (scaled and sent whole).
void BM_ShowFrameUnchanged(benchmark::State& state)
{
    for (auto _ : state) ShowFrame();
}
BENCHMARK(BM_ShowFrameUnchanged);

void BM_ShowFrameAllChanged(benchmark::State& state)
{
    int i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        FillRect(0, 0, ScreenWidth, ScreenHeight, ++i % 2 ? ColorBackground : ColorBlue);
        state.ResumeTiming();
        ShowFrame();
    }
}
BENCHMARK(BM_ShowFrameAllChanged);

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (!OpenStarField("frame_bench")) {
        std::fprintf(stderr, "frame_bench: the display or the scene did not open\n");
        return 1;
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
