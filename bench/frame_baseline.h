// The baselines every frame benchmark reports against: memset and memcpy of one 800x600
// frame at 16 bits, measured in the same run as BM_Memset and BM_Memcpy, and the report that
// gives each benchmark beside them.
#ifndef BENCH_FRAME_BASELINE_H
#define BENCH_FRAME_BASELINE_H

#include "timed_reporter.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

const size_t FrameBytes = 800 * 600 * 2;

void BM_Memset(benchmark::State& state)
{
    std::vector<unsigned char> frame(FrameBytes);
    int value = 0;
    for (auto _ : state) {
        std::memset(frame.data(), ++value, FrameBytes);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * FrameBytes));
}
BENCHMARK(BM_Memset);

void BM_Memcpy(benchmark::State& state)
{
    std::vector<unsigned char> from(FrameBytes, 1), to(FrameBytes);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), FrameBytes);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * FrameBytes));
}
BENCHMARK(BM_Memcpy);

// The console report, then each benchmark's time per iteration over memset's and memcpy's.
class RatioReporter : public TimedReporter {
public:
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        const double fill = seconds_["BM_Memset"], copy = seconds_["BM_Memcpy"];
        if (fill <= 0 || copy <= 0) return;
        std::printf("\n%-28s %12s %12s %12s\n", "per iteration", "us", "x memset", "x memcpy");
        for (const auto& entry : seconds_)
            std::printf("%-28s %12.2f %12.1f %12.1f\n", entry.first.c_str(), entry.second * 1e6,
                        entry.second / fill, entry.second / copy);
    }
    double Seconds(const std::string& name) { return seconds_[name]; }
};

}  // namespace

#endif
