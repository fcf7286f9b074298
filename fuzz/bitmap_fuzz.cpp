// libFuzzer target for LoadBitmapSurface: each input is written to a file, loaded into the
// 800x600x16 display opened once on SDL's dummy video driver, drawn as a sprite and released.
#include "input_file.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    OpenDisplay();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    LPDIRECTDRAWSURFACE7 surface = LoadBitmapSurface(WriteInput("bitmap_fuzz.bmp", data, size));
    if (surface) {
        DDSURFACEDESC2 desc = {};
        desc.dwSize = sizeof(desc);
        surface->GetSurfaceDesc(&desc);
        DrawSprite(-3, 590, 0, 0, static_cast<int>(desc.dwWidth), static_cast<int>(desc.dwHeight),
                   surface);
        DrawSprite(10, 10, 0, 0, static_cast<int>(desc.dwWidth), static_cast<int>(desc.dwHeight),
                   surface);
        surface->Release();
    }
    return 0;
}
