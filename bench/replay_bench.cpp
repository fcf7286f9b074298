// What recording costs: a pass of the main loop with the star field's frame (PeekMessageA,
// the Escape and F12 polls, RunFrame at 1001 stars) headless, without and with recording,
// beside memset and memcpy of the frame in the same run; then the recording's size per
// frame and per minute.
#include "common/settings.h"
#include "replay/replay.h"

#include "frame_baseline.h"
#include "star_field.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace {

const std::filesystem::path kRecording =
    std::filesystem::temp_directory_path() / "replay_bench.rec";
long g_passes = 0;

void Pass()
{
    MSG msg;
    if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    benchmark::DoNotOptimize(GetAsyncKeyState(VK_ESCAPE));
    benchmark::DoNotOptimize(GetAsyncKeyState(VK_F12));
    RunFrame();
    StarList.pop_back();
    bSpawn = true;
}

void BM_LoopPass(benchmark::State& state)
{
    for (auto _ : state) Pass();
}
BENCHMARK(BM_LoopPass);

void BM_LoopPassRecorded(benchmark::State& state)
{
    g_passes = 0;
    setenv("GAMELAYER_RECORD", kRecording.c_str(), 1);
    platform_replay::Stop();
    platform_common::settings::Forget();
    for (auto _ : state) {
        Pass();
        ++g_passes;
    }
    platform_replay::Finish(0);
    platform_replay::Stop();
    unsetenv("GAMELAYER_RECORD");
    platform_common::settings::Forget();
}
BENCHMARK(BM_LoopPassRecorded);

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    setenv("GAMELAYER_WINDOWED", "1", 0);
    if (!OpenStarField("replay_bench")) {
        std::fprintf(stderr, "replay_bench: the display or the scene did not open\n");
        return 1;
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // The file holds the last run of BM_LoopPassRecorded, as g_passes counts it.
    std::error_code error;
    auto bytes = std::filesystem::file_size(kRecording, error);
    double plain = reporter.Seconds("BM_LoopPass"),
           recorded = reporter.Seconds("BM_LoopPassRecorded");
    if (!error && plain > 0 && recorded > 0) {
        double perPass = static_cast<double>(bytes) / static_cast<double>(g_passes ? g_passes : 1);
        std::printf(
            "\nrecording: %.2fx the pass without it; about %.0f bytes a frame (last run), %.1f KiB "
            "a "
            "minute at 60 frames a second, %.1f MiB a minute unpaced (%.0f frames a second)\n",
            recorded / plain, perPass, perPass * 3600 / 1024, perPass * 60 / recorded / (1 << 20),
            1 / recorded);
    }
    std::filesystem::remove(kRecording, error);
    return 0;
}
