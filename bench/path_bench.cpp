// File names found without regard to case: the screenshot's save (the layer's own, and its
// file calls alone: a new temporary name, then a rename over screen.bmp), an open of a name in
// another case, and an open of a missing name, each in a folder of 100,000 entries beside the
// same in a folder of 10 measured in the same run; and paths of many folders written in another
// case beside the same paths as written.
#include "app/shell.h"
#include "display/display.h"
#include "support/main_window.h"

#include <windows.h>

#include "timed_reporter.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace {

namespace fs = std::filesystem;

// A scratch folder per size, made once for the whole run: entry0 ... entryN-1, screen.bmp.
std::string Folder(int entries)
{
    static std::map<int, std::string> made;
    auto found = made.find(entries);
    if (found != made.end()) return found->second;
    fs::path dir = fs::temp_directory_path() / ("path_bench_" + std::to_string(entries));
    fs::remove_all(dir);
    fs::create_directories(dir);
    for (int i = 0; i < entries; ++i) std::ofstream(dir / ("entry" + std::to_string(i)));
    std::ofstream(dir / "screen.bmp") << "old";
    return made[entries] = dir.string();
}

// A chain of `depth` folders d/d/.../d holding one file; as written and in capitals.
std::string Chain(int depth, bool capitals)
{
    fs::path dir = fs::temp_directory_path() / ("path_bench_chain_" + std::to_string(depth));
    std::string path = dir.string(), upper = dir.string();
    for (int i = 0; i < depth; ++i) {
        path += "/d";
        upper += "\\D";
    }
    if (!fs::exists(path + "/file")) {
        fs::create_directories(path);
        std::ofstream(path + "/file");
    }
    return capitals ? upper + "\\FILE" : path + "/file";
}

void SaveCycle(benchmark::State& state, bool uniqueName)
{
    const std::string dir = Folder(static_cast<int>(state.range(0)));
    const std::string target = dir + "\\screen.bmp";
    unsigned long n = 0;
    for (auto _ : state) {
        std::string temporary =
            uniqueName ? dir + "\\screen.bmp." + std::to_string(++n) + ".tmp" : target + ".tmp";
        HANDLE file =
            CreateFileA(temporary.c_str(), GENERIC_WRITE, 0, nullptr,
                        uniqueName ? CREATE_NEW : CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) {
            state.SkipWithError("CreateFileA failed");
            break;
        }
        DWORD written = 0;
        WriteFile(file, "BM", 2, &written, nullptr);
        CloseHandle(file);
        if (!MoveFileExA(temporary.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING)) {
            state.SkipWithError("MoveFileExA failed");
            break;
        }
    }
}

// CREATE_ALWAYS of screen.bmp.tmp, as the screenshot writer names its temporary file.
void BM_SaveFixedTemporary(benchmark::State& state) { SaveCycle(state, false); }
BENCHMARK(BM_SaveFixedTemporary)->Arg(10)->Arg(100000);

// CREATE_NEW of a name never used before.
void BM_SaveUniqueTemporary(benchmark::State& state) { SaveCycle(state, true); }
BENCHMARK(BM_SaveUniqueTemporary)->Arg(10)->Arg(100000);

// SaveScreenshot of the 800x600 work surface at 16 bits, headless.
void BM_SaveScreenshot(benchmark::State& state)
{
    static const bool opened = [] {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        ScreenWidth = 800;
        ScreenHeight = 600;
        ScreenBits = 16;
        return OpenMainWindow() && InitDirectDraw(hMainWnd, 16);
    }();
    if (!opened) {
        state.SkipWithError("no display");
        return;
    }
    const std::string target = Folder(static_cast<int>(state.range(0))) + "\\screen.bmp";
    for (auto _ : state) {
        if (!SaveScreenshot(0, 0, 800, 600, pWorkSurface, target.c_str())) {
            state.SkipWithError("SaveScreenshot failed");
            break;
        }
    }
}
BENCHMARK(BM_SaveScreenshot)->Arg(10)->Arg(100000);

void Open(benchmark::State& state, const std::string& name, bool opens)
{
    for (auto _ : state) {
        HANDLE file = CreateFileA(name.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                  OPEN_EXISTING, 0, nullptr);
        if ((file != INVALID_HANDLE_VALUE) != opens) {
            state.SkipWithError("the open did not do as expected");
            break;
        }
        if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
    }
}

void BM_OpenOtherCase(benchmark::State& state)
{
    Open(state, Folder(static_cast<int>(state.range(0))) + "\\ENTRY5", true);
}
BENCHMARK(BM_OpenOtherCase)->Arg(10)->Arg(100000);

void BM_OpenMissing(benchmark::State& state)
{
    Open(state, Folder(static_cast<int>(state.range(0))) + "\\missing.bmp", false);
}
BENCHMARK(BM_OpenMissing)->Arg(10)->Arg(100000);

void BM_ManyPartsAsWritten(benchmark::State& state)
{
    Open(state, Chain(static_cast<int>(state.range(0)), false), true);
}
BENCHMARK(BM_ManyPartsAsWritten)->Arg(8)->Arg(64)->Arg(512);

void BM_ManyPartsOtherCase(benchmark::State& state)
{
    Open(state, Chain(static_cast<int>(state.range(0)), true), true);
}
BENCHMARK(BM_ManyPartsOtherCase)->Arg(8)->Arg(64)->Arg(512);

// The console report, then each large case over its small twin of the same run: the 100,000
// entries over the 10, the other case over the path as written.
class RatioReporter : public TimedReporter {
public:
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::printf("\n%-36s %12s %12s %10s\n", "per iteration", "us", "baseline us", "ratio");
        const char* sized[] = {"BM_SaveScreenshot", "BM_SaveFixedTemporary",
                               "BM_SaveUniqueTemporary", "BM_OpenOtherCase", "BM_OpenMissing"};
        for (const char* name : sized)
            Line(std::string(name) + "/100000", std::string(name) + "/10");
        for (const char* depth : {"8", "64", "512"})
            Line(std::string("BM_ManyPartsOtherCase/") + depth,
                 std::string("BM_ManyPartsAsWritten/") + depth);
    }

private:
    void Line(const std::string& name, const std::string& baseline)
    {
        const double time = seconds_[name], base = seconds_[baseline];
        if (time <= 0 || base <= 0) return;
        std::printf("%-36s %12.2f %12.2f %10.1f\n", name.c_str(), time * 1e6, base * 1e6,
                    time / base);
    }
};

}  // namespace

// The layer's WinMain is linked beside the main window; no scene runs here.
void InitScene() {}
void RunFrame() {}

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const fs::path temporary = fs::temp_directory_path();
    for (int entries : {10, 100000})
        fs::remove_all(temporary / ("path_bench_" + std::to_string(entries)));
    for (int depth : {8, 64, 512})
        fs::remove_all(temporary / ("path_bench_chain_" + std::to_string(depth)));
    return 0;
}
