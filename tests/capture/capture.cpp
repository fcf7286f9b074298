// The star field for a fixed number of frames: start-up as WinMain does it, then the main
// loop's steps until the frame count is reached, saving the work surface at chosen frames.
// The end-to-end comparison of the two builds, the soak test and the program benchmarks run it.
//
// Usage: capture FRAMES [--shot FRAME FILE]... [--timing] [--memory]
//                [--max-rss-growth-kb KB] [--max-heap-growth-kb KB]
//   --shot     save the frame FRAME as FILE (SaveScreenshot of the whole work surface)
//   --timing   print wall-clock times (ms since 1970) of start, display open and first frame,
//              the time each start-up step took, and the frame rate over frames 2 to FRAMES
//   --memory   print the resident size and the heap in use after every full cycle of the
//              scene, and the peak resident size (Linux)
//   --max-rss-growth-kb, --max-heap-growth-kb  fail (exit 1) when the resident size or the
//              heap in use after the last full cycle exceeds that after the first by more than KB
// Exit code 0 when every step and screenshot succeeded.
#include "app/scene.h"
#include "app/shell.h"
#include "display/display.h"
#include "support/main_window.h"
#include "input/joystick.h"
#include "sound/sound_bank.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#ifndef _WIN32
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
        if (std::strncmp(line, field, n) == 0 && line[n] == ':') kb = std::strtol(line + n + 1, nullptr, 10);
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
#elif defined(_WIN32)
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
        std::fprintf(stderr, "capture: the %s grew from %ld kB after the first cycle to %ld kB after the last\n",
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

}  // namespace

int main(int argc, char** argv)
{
    const long long startMs = WallMs();
    MarkStep("start");
    if (argc < 2 || std::atoi(argv[1]) < 1) {
        std::fprintf(stderr, "usage: capture FRAMES [--shot FRAME FILE]... [--timing] [--memory] "
                             "[--max-rss-growth-kb KB] [--max-heap-growth-kb KB]\n");
        return 2;
    }
    const int frames = std::atoi(argv[1]);
    std::map<int, std::vector<std::string>> shots;
    bool timing = false, memory = false;
    Growth rss{"resident size"}, heap{"heap in use"};
    for (int i = 2; i < argc; ++i) {
        if (std::strcmp(argv[i], "--shot") == 0 && i + 2 < argc) {
            shots[std::atoi(argv[i + 1])].push_back(argv[i + 2]);
            i += 2;
        } else if (std::strcmp(argv[i], "--timing") == 0) {
            timing = true;
        } else if (std::strcmp(argv[i], "--memory") == 0) {
            memory = true;
        } else if (std::strcmp(argv[i], "--max-rss-growth-kb") == 0 && i + 1 < argc) {
            rss.limit = std::atol(argv[++i]);
        } else if (std::strcmp(argv[i], "--max-heap-growth-kb") == 0 && i + 1 < argc) {
            heap.limit = std::atol(argv[++i]);
        } else {
            std::fprintf(stderr, "capture: unknown argument %s\n", argv[i]);
            return 2;
        }
    }

    if (!OpenMainWindow()) return Fail("the main window");
    UpdateWindow(hMainWnd);
    ShowCursor(FALSE);
    MarkStep("window");
    if (InitDirectInput(hMainWnd)) bJoystick = true;
    MarkStep("InitDirectInput");
    if (!InitDirectSound(hMainWnd)) return Fail("InitDirectSound");
    MarkStep("InitDirectSound");
    ScreenWidth = 800;
    ScreenHeight = 600;
    ScreenBits = 16;
    if (!InitDirectDraw(hMainWnd, ScreenBits)) return Fail("InitDirectDraw");
    const long long displayMs = WallMs();
    MarkStep("InitDirectDraw");
    InitScene();
    MarkStep("InitScene");
    if (!pStarImage) return Fail("loading data\\star.bmp");

    int done = 0, status = 0;
    long long firstFrameMs = 0;
    auto secondFrame = std::chrono::steady_clock::now();
    MSG msg;
    while (done < frames) {
        if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) return Fail("running to the last frame (the window closed)");
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        if (!bActive) continue;
        if (!RestoreSurfaces()) return Fail("RestoreSurfaces");
        RunFrame();
        ++done;
        if (done == 1) {
            firstFrameMs = WallMs();
            MarkStep("frame1");
            secondFrame = std::chrono::steady_clock::now();
        }
        const auto shot = shots.find(done);
        if (shot != shots.end())
            for (const std::string& file : shot->second)
                if (!SaveScreenshot(0, 0, ScreenWidth, ScreenHeight, pWorkSurface, file.c_str())) {
                    std::fprintf(stderr, "capture: saving frame %d as %s failed\n", done, file.c_str());
                    status = 1;
                }
        if (done % CycleFrames == 0) {
            rss.Sample(StatusKb("VmRSS"));
            heap.Sample(HeapKb());
            if (memory) std::printf("cycle %d rss_kb %ld heap_kb %ld\n", done / CycleFrames, rss.last, heap.last);
        }
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - secondFrame).count();

    if (timing) {
        std::printf("start_ms %lld\ndisplay_ms %lld\nfirst_frame_ms %lld\nsteps_ms", startMs, displayMs, firstFrameMs);
        for (size_t i = 1; i < Marks.size(); ++i)
            std::printf(" %s %.1f", Marks[i].step,
                        std::chrono::duration<double, std::milli>(Marks[i].at - Marks[i - 1].at).count());
        std::printf("\n");
        if (frames > 1)
            std::printf("frames %d seconds %.4f fps %.1f\n", frames - 1, seconds, (frames - 1) / seconds);
    }
    if (memory) std::printf("peak_rss_kb %ld\n", StatusKb("VmHWM"));
    if (!rss.Check()) status = 1;
    if (!heap.Check()) status = 1;
    std::fflush(stdout);

    // The star image is the scene's, not the display's: it goes before the display does.
    pStarImage->Release();
    pStarImage = nullptr;
    DestroyWindow(hMainWnd);
    while (!(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE) && msg.message == WM_QUIT)) {
    }
    return status;
}
