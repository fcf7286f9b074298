// The baselines every frame benchmark reports against: memset and memcpy of one 800x600
// frame at 16 bits, measured in the same run as BM_Memset and BM_Memcpy.
#ifndef BENCH_FRAME_BASELINE_H
#define BENCH_FRAME_BASELINE_H

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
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

}  // namespace

#endif
