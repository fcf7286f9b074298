// The present's scaler: the 800x600 frame (16 bits; 8 and 32 bits in the sharp mode; sharp
// also with SSE2 alone) into a 32-bit screen of 1024x768, 1920x1080 and 3840x2160 in
// each scaling mode, and SDL's two passes (convert, then SDL_BlitScaled) that it replaces; and
// the rescaling of only what changed in a star-field frame. Each beside memcpy of the bytes
// written (the box at 32 bits), measured in the same run.
#include "common/cpu.h"
#include "present/scale.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

using platform_present::scale::Scale;

struct Area {
    int w, h;
};
const Area kAreas[] = {{1024, 768}, {1920, 1080}, {3840, 2160}};
const Scale kModes[] = {Scale::Sharp, Scale::Integer, Scale::Nearest, Scale::Smooth,
                        Scale::Stretch};

std::string SizeName(const Area& a) { return std::to_string(a.w) + "x" + std::to_string(a.h); }

// An 800x600 image of noise at the given depth.
struct Frame {
    explicit Frame(int bytes) : pixels(800 * 600 * bytes)
    {
        std::mt19937 random(7);
        for (auto& b : pixels) b = static_cast<uint8_t>(random());
        for (auto& p : palette) p = random() & 0xFFFFFF;
        image.pixels = pixels.data();
        image.width = 800;
        image.height = 600;
        image.pitch = 800 * bytes;
        image.bytesPerPixel = bytes;
        if (bytes == 2) {
            image.rmask = 0xF800, image.gmask = 0x07E0, image.bmask = 0x001F;
        } else if (bytes == 4) {
            image.rmask = 0xFF0000, image.gmask = 0xFF00, image.bmask = 0xFF;
        } else {
            image.palette = palette;
        }
    }
    std::vector<uint8_t> pixels;
    uint32_t palette[256];
    platform_present::scale::Image image;
};

// A 32-bit screen of the given size.
struct Screen {
    explicit Screen(Area area) : bytes(static_cast<size_t>(area.w) * area.h * 4)
    {
        screen.pixels = bytes.data();
        screen.width = area.w;
        screen.height = area.h;
        screen.pitch = area.w * 4;
    }
    std::vector<uint8_t> bytes;
    platform_present::scale::Screen screen;
};

void Scaled(benchmark::State& state, Scale mode, int bytes, Area area, bool wide = true)
{
    const platform_common::cpu::Level level = platform_common::cpu::Current();
    if (!wide) platform_common::cpu::Use(platform_common::cpu::Level::Sse2);
    Frame frame(bytes);
    Screen target(area);
    const platform_present::scale::Screen& screen = target.screen;
    platform_present::scale::Box box =
        platform_present::scale::FitBox(mode, 800, 600, area.w, area.h);
    platform_present::scale::Scaler scaler;
    for (auto _ : state) {
        scaler.Scale(mode, frame.image, screen, box);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * box.w * box.h * 4);
    platform_common::cpu::Use(level);
}

// About what changes in a star-field frame at its peak (there some 160 changed areas, which
// reach some 80,000 pixels of a 1024x768 screen): 160 areas of 16x16 pixels at random.
std::vector<platform_present::scale::Box> StarChanges()
{
    std::mt19937 random(11);
    std::vector<platform_present::scale::Box> changed;
    for (int i = 0; i < 160; ++i)
        changed.push_back(platform_present::scale::Box{static_cast<int>(random() % 784),
                                                       static_cast<int>(random() % 584), 16, 16});
    return changed;
}

// Rescaling only those areas of the 16-bit frame; gives the bytes written once.
size_t Rescaled(benchmark::State* state, Scale mode, Area area)
{
    Frame frame(2);
    Screen target(area);
    const platform_present::scale::Screen& screen = target.screen;
    platform_present::scale::Box box =
        platform_present::scale::FitBox(mode, 800, 600, area.w, area.h);
    platform_present::scale::Scaler scaler;
    const std::vector<platform_present::scale::Box> changed = StarChanges();
    std::vector<platform_present::scale::Box> written;
    scaler.Rescale(mode, frame.image, screen, box, changed, &written);
    if (state)
        for (auto _ : *state) {
            scaler.Rescale(mode, frame.image, screen, box, changed, &written);
            benchmark::ClobberMemory();
        }
    size_t bytes = 0;
    for (const platform_present::scale::Box& w : written)
        bytes += static_cast<size_t>(w.w) * w.h * 4;
    return bytes;
}

// What the present did before: the 16-bit frame converted into a kept 32-bit surface, then
// SDL_BlitScaled into the letterbox.
void SdlTwoPasses(benchmark::State& state, Area area)
{
    SDL_Surface* image = SDL_CreateRGBSurfaceWithFormat(0, 800, 600, 16, SDL_PIXELFORMAT_RGB565);
    SDL_Surface* converted =
        SDL_CreateRGBSurfaceWithFormat(0, 800, 600, 32, SDL_PIXELFORMAT_RGB888);
    SDL_Surface* screen =
        SDL_CreateRGBSurfaceWithFormat(0, area.w, area.h, 32, SDL_PIXELFORMAT_RGB888);
    platform_present::scale::Box box =
        platform_present::scale::FitBox(Scale::Nearest, 800, 600, area.w, area.h);
    for (auto _ : state) {
        SDL_BlitSurface(image, nullptr, converted, nullptr);
        SDL_Rect where{box.x, box.y, box.w, box.h};
        SDL_BlitScaled(converted, nullptr, screen, &where);
        benchmark::ClobberMemory();
    }
    SDL_FreeSurface(screen);
    SDL_FreeSurface(converted);
    SDL_FreeSurface(image);
}

void Memcpy(benchmark::State& state, size_t bytes)
{
    std::vector<unsigned char> from(bytes, 1), to(bytes);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}

// The name of the memcpy of a box's bytes.
std::string MemcpyName(size_t bytes) { return "memcpy/" + std::to_string(bytes); }

std::map<std::string, std::string> g_baselineOf;  // benchmark -> its memcpy

void Register()
{
    std::map<size_t, bool> copies;
    auto add = [&](const std::string& name, size_t bytes, auto&& fn) {
        benchmark::RegisterBenchmark(name.c_str(), fn);
        g_baselineOf[name] = MemcpyName(bytes);
        if (!copies[bytes]) {
            copies[bytes] = true;
            benchmark::RegisterBenchmark(MemcpyName(bytes).c_str(),
                                         [bytes](benchmark::State& s) { Memcpy(s, bytes); });
        }
    };
    for (const Area& area : kAreas) {
        for (Scale mode : kModes) {
            platform_present::scale::Box box =
                platform_present::scale::FitBox(mode, 800, 600, area.w, area.h);
            size_t bytes = static_cast<size_t>(box.w) * box.h * 4;
            add(std::string(platform_common::settings::Name(mode)) + "/16/" + SizeName(area), bytes,
                [mode, area](benchmark::State& s) { Scaled(s, mode, 2, area); });
        }
        platform_present::scale::Box box =
            platform_present::scale::FitBox(Scale::Sharp, 800, 600, area.w, area.h);
        size_t bytes = static_cast<size_t>(box.w) * box.h * 4;
        for (int depth : {1, 4})
            add("sharp/" + std::to_string(8 * depth) + "/" + SizeName(area), bytes,
                [depth, area](benchmark::State& s) { Scaled(s, Scale::Sharp, depth, area); });
        add("sdl-two-passes/16/" + SizeName(area), bytes,
            [area](benchmark::State& s) { SdlTwoPasses(s, area); });
        for (Scale mode : {Scale::Sharp, Scale::Nearest})
            add(std::string("rescale-160/") + platform_common::settings::Name(mode) + "/16/" +
                    SizeName(area),
                Rescaled(nullptr, mode, area),
                [mode, area](benchmark::State& s) { Rescaled(&s, mode, area); });
        // SSE2 alone, for comparison with AVX2 where the processor has it.
        add("sharp/16/" + SizeName(area) + "/sse2", bytes,
            [area](benchmark::State& s) { Scaled(s, Scale::Sharp, 2, area, false); });
    }
}

// The console report, then each benchmark's time beside the memcpy of its bytes.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && run.iterations > 0) {
                seconds_[run.benchmark_name()] =
                    run.real_accumulated_time / static_cast<double>(run.iterations);
                order_.push_back(run.benchmark_name());
            }
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::printf("\n%-28s %10s %12s %10s\n", "mode/bits/screen", "us", "memcpy us", "x memcpy");
        for (const std::string& name : order_) {
            auto base = g_baselineOf.find(name);
            if (base == g_baselineOf.end() || !seconds_.count(base->second)) continue;
            double copy = seconds_[base->second];
            std::printf("%-28s %10.1f %12.1f %10.2f\n", name.c_str(), seconds_[name] * 1e6,
                        copy * 1e6, seconds_[name] / copy);
        }
    }

private:
    std::map<std::string, double> seconds_;
    std::vector<std::string> order_;
};

}  // namespace

int main(int argc, char** argv)
{
    Register();
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
