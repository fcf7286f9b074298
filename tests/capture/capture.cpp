// The star field for a fixed number of frames: the program's own WinMain (start-up and main
// loop) runs the scene, compiled here under other names (StarFieldInitScene,
// StarFieldRunFrame), behind an InitScene and RunFrame that count the frames, save the work
// surface at chosen frames and end the program after the last. The end-to-end comparison of
// the two builds, the soak test and the program benchmarks run it.
//
// Usage: capture FRAMES [--shot FRAME FILE]... [--timing] [--memory]
//                [--max-rss-growth-kb KB] [--max-heap-growth-kb KB]
//   --shot     save the frame FRAME as FILE (SaveScreenshot of the whole work surface)
//   --timing   print wall-clock times (ms since 1970) of start, display open and first frame,
//              the time WinMain's start-up and InitScene took, and the frame rate over
//              frames 2 to FRAMES
//   --memory   print the resident size and the heap in use after every full cycle of the
//              scene, and the peak resident size (Linux)
//   --max-rss-growth-kb, --max-heap-growth-kb  fail (exit 1) when the resident size or the
//              heap in use after the last full cycle exceeds that after the first by more than KB
// Exit code 0 when the program reached the last frame and every screenshot was saved.
#include "app/scene.h"
#include "app/shell.h"
#include "display/display.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#ifdef __GLIBC__
#include <malloc.h>
#endif
#if defined(__SANITIZE_ADDRESS__)
// AddressSanitizer's run-time library has it; GCC installs no header that declares it.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace {

const int CycleFrames = 2 * 1001;

long long WallMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// A field of /proc/self/status in kB, or -1 where there is none.
long StatusKb(const char* field)
{
#ifdef _WIN32
    (void)field;
    return -1;
#else
    FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return -1;
    char line[256];
    long kb = -1;
    const size_t n = std::strlen(field);
    while (std::fgets(line, sizeof(line), f))
        if (std::strncmp(line, field, n) == 0 && line[n] == ':')
            kb = std::strtol(line + n + 1, nullptr, 10);
    std::fclose(f);
    return kb;
#endif
}

// Bytes of heap the program holds, or -1 where that is not known. Under AddressSanitizer its
// allocator's count, which leaves out freed blocks it keeps in quarantine.
long HeapKb()
{
#if defined(__SANITIZE_ADDRESS__)
    return static_cast<long>(__sanitizer_get_current_allocated_bytes() / 1024);
#elif !defined(__GLIBC__)
    return -1;
#else
    const struct mallinfo2 info = mallinfo2();
    return static_cast<long>((info.uordblks + info.hblkhd) / 1024);
#endif
}

// Memory after the first and the last full cycle.
struct Growth {
    const char* what;
    long first = -1, last = -1;
    long limit = -1;  // kB; -1: not checked
    void Sample(long kb)
    {
        last = kb;
        if (first < 0) first = kb;
    }
    bool Check() const
    {
        if (limit < 0) return true;
        if (first < 0 || last < 0) {
            std::fprintf(stderr, "capture: no %s measured after two full cycles\n", what);
            return false;
        }
        if (last - first <= limit) return true;
        std::fprintf(
            stderr,
            "capture: the %s grew from %ld kB after the first cycle to %ld kB after the last\n",
            what, first, last);
        return false;
    }
};

// The start-up steps' ends, for --timing.
struct Mark {
    const char* step;
    std::chrono::steady_clock::time_point at;
};
std::vector<Mark> Marks;
void MarkStep(const char* step) { Marks.push_back({step, std::chrono::steady_clock::now()}); }

int Fail(const char* what)
{
    std::fprintf(stderr, "capture: %s failed\n", what);
    return 1;
}

// What the run is asked for and what it has seen, shared with InitScene and RunFrame.
struct Run {
    int frames = 0;
    std::map<int, std::vector<std::string>> shots;
    bool memory = false;
    Growth rss{"resident size"}, heap{"heap in use"};
    int done = 0, status = 0;
    bool started = false, imageMissing = false;
    long long displayMs = 0, firstFrameMs = 0;
    std::chrono::steady_clock::time_point secondFrame;
} R;

}  // namespace

void StarFieldInitScene();
void StarFieldRunFrame();

void InitScene()
{
    R.started = true;
    R.displayMs = WallMs();
    MarkStep("WinMain");
    StarFieldInitScene();
    MarkStep("InitScene");
    R.imageMissing = !pStarImage;
}

void RunFrame()
{
    if (R.imageMissing) {
        bQuit = true;
        return;
    }
    StarFieldRunFrame();
    ++R.done;
    if (R.done == 1) {
        R.firstFrameMs = WallMs();
        MarkStep("frame1");
        R.secondFrame = std::chrono::steady_clock::now();
    }
    const auto shot = R.shots.find(R.done);
    if (shot != R.shots.end())
        for (const std::string& file : shot->second)
            if (!SaveScreenshot(0, 0, ScreenWidth, ScreenHeight, pWorkSurface, file.c_str())) {
                std::fprintf(stderr, "capture: saving frame %d as %s failed\n", R.done,
                             file.c_str());
                R.status = 1;
            }
    if (R.done % CycleFrames == 0) {
        R.rss.Sample(StatusKb("VmRSS"));
        R.heap.Sample(HeapKb());
        if (R.memory)
            std::printf("cycle %d rss_kb %ld heap_kb %ld\n", R.done / CycleFrames, R.rss.last,
                        R.heap.last);
    }
    if (R.done == R.frames) {
        // The star image is the scene's, not the display's: it goes before the display does.
        pStarImage->Release();
        pStarImage = nullptr;
        bQuit = true;
    }
}

namespace {

int Run(int argc, char** argv)
{
    const long long startMs = WallMs();
    MarkStep("start");
    if (argc < 2 || std::atoi(argv[1]) < 1) {
        std::fprintf(stderr, "usage: capture FRAMES [--shot FRAME FILE]... [--timing] [--memory] "
                             "[--max-rss-growth-kb KB] [--max-heap-growth-kb KB]\n");
        return 2;
    }
    R.frames = std::atoi(argv[1]);
    bool timing = false;
    for (int i = 2; i < argc; ++i) {
        if (std::strcmp(argv[i], "--shot") == 0 && i + 2 < argc) {
            R.shots[std::atoi(argv[i + 1])].push_back(argv[i + 2]);
            i += 2;
        } else if (std::strcmp(argv[i], "--timing") == 0) {
            timing = true;
        } else if (std::strcmp(argv[i], "--memory") == 0) {
            R.memory = true;
        } else if (std::strcmp(argv[i], "--max-rss-growth-kb") == 0 && i + 1 < argc) {
            R.rss.limit = std::atol(argv[++i]);
        } else if (std::strcmp(argv[i], "--max-heap-growth-kb") == 0 && i + 1 < argc) {
            R.heap.limit = std::atol(argv[++i]);
        } else {
            std::fprintf(stderr, "capture: unknown argument %s\n", argv[i]);
            return 2;
        }
    }

    WinMain(GetModuleHandleA(nullptr), nullptr, const_cast<LPSTR>(""), SW_SHOWNORMAL);
    // WinMain gives 0 whatever happened; its fatal box has named a failed step.
    if (!R.started) return Fail("the start-up (WinMain ended before InitScene)");
    if (R.imageMissing) return Fail("loading data\\star.bmp");
    if (R.done < R.frames) return Fail("running to the last frame (the window closed)");
    const int frames = R.frames;
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - R.secondFrame).count();

    if (timing) {
        std::printf("start_ms %lld\ndisplay_ms %lld\nfirst_frame_ms %lld\nsteps_ms", startMs,
                    R.displayMs, R.firstFrameMs);
        for (size_t i = 1; i < Marks.size(); ++i)
            std::printf(
                " %s %.1f", Marks[i].step,
                std::chrono::duration<double, std::milli>(Marks[i].at - Marks[i - 1].at).count());
        std::printf("\n");
        if (frames > 1)
            std::printf("frames %d seconds %.4f fps %.1f\n", frames - 1, seconds,
                        (frames - 1) / seconds);
    }
    if (R.memory) std::printf("peak_rss_kb %ld\n", StatusKb("VmHWM"));
    int status = R.status;
    if (!R.rss.Check()) status = 1;
    if (!R.heap.Check()) status = 1;
    std::fflush(stdout);
    return status;
}

}  // namespace

// exit(), not a return: in the browser build, once the program has given the page control,
// main's return would end nothing.
int main(int argc, char** argv) { std::exit(Run(argc, argv)); }
