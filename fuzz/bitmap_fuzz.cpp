// libFuzzer target for LoadBitmapSurface: each input is written to a file, loaded into the
// 800x600x16 display opened once on SDL's dummy video driver, drawn as a sprite and released.
#include "app/shell.h"
#include "display/display.h"
#include "support/main_window.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

// WinMain lives in the game layer and asks for these; the fuzzer never calls it.
void InitScene() {}
void RunFrame() {}

namespace {

std::string g_path;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    if (!OpenMainWindow()) std::abort();
    ScreenWidth = 800;
    ScreenHeight = 600;
    if (!InitDirectDraw(hMainWnd, 16) || !bActive) std::abort();
    const char* dir = std::getenv("TMPDIR");
    g_path = std::string(dir && *dir ? dir : "/tmp") + "/bitmap_fuzz." + std::to_string(getpid()) + ".bmp";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FILE* file = std::fopen(g_path.c_str(), "wb");
    if (!file) std::abort();
    if (size && std::fwrite(data, 1, size, file) != size) std::abort();
    std::fclose(file);

    LPDIRECTDRAWSURFACE7 surface = LoadBitmapSurface(g_path.c_str());
    if (surface) {
        DDSURFACEDESC2 desc = {};
        desc.dwSize = sizeof(desc);
        surface->GetSurfaceDesc(&desc);
        DrawSprite(-3, 590, 0, 0, static_cast<int>(desc.dwWidth), static_cast<int>(desc.dwHeight), surface);
        DrawSprite(10, 10, 0, 0, static_cast<int>(desc.dwWidth), static_cast<int>(desc.dwHeight), surface);
        surface->Release();
    }
    return 0;
}
