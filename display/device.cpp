// The DirectDraw device: the exclusive 800x600 mode, the primary surface with its back buffer,
// the work and probe surfaces, the 8-bit palette, presentation and teardown.
#include "display/display.h"

#include "app/shell.h"
#include "image_table.h"

int ScreenWidth = 1024;
int ScreenHeight = 768;
WORD ScreenBits = 16;
int SurfaceMemory = 3;
DWORD ColorKey = 0;

LPDIRECTDRAW7 pDirectDraw = nullptr;
LPDIRECTDRAWSURFACE7 pPrimary = nullptr;
LPDIRECTDRAWSURFACE7 pBackBuffer = nullptr;
LPDIRECTDRAWSURFACE7 pWorkSurface = nullptr;
LPDIRECTDRAWSURFACE7 pProbeSurface = nullptr;
LPDIRECTDRAWPALETTE pPalette = nullptr;

LPDIRECTDRAWSURFACE7 ImageSurfaces[MaxImageSurfaces] = {};
char ImageFileNames[MaxImageSurfaces][MaxImageFileName] = {};
int ImageSurfaceCount = 0;
PALETTEENTRY PaletteEntries[256] = {};

namespace {

const int PaletteOffset = 54;  // the colour table of an 8-bit BMP with a 40-byte info header
const DWORD PaletteBytes = 1024;

template <typename T>
void ReleaseAndClear(T*& object)
{
    if (object) {
        object->Release();
        object = nullptr;
    }
}

bool Fail(HWND hwnd, const char* step)
{
    FatalError(hwnd, step);
    return false;
}

}  // namespace

bool InitDirectDraw(HWND hwnd, int bits)
{
    pPrimary = nullptr;
    pBackBuffer = nullptr;
    pWorkSurface = nullptr;
    pPalette = nullptr;

    if (DirectDrawCreateEx(nullptr, reinterpret_cast<LPVOID*>(&pDirectDraw), IID_IDirectDraw7,
                           nullptr) != DD_OK)
        return Fail(hwnd, "DirectDrawCreate");
    if (pDirectDraw->SetCooperativeLevel(hwnd, DDSCL_FULLSCREEN | DDSCL_EXCLUSIVE) != DD_OK)
        return Fail(hwnd, "SetCooperativeLevel");

    ScreenBits = static_cast<WORD>(bits == 8 || bits == 16 || bits == 32 ? bits : 16);
    ColorKey = ScreenBits == 8 ? 254u : ScreenBits == 16 ? 0xF81Fu : 0xFF00FFu;

    if (pDirectDraw->SetDisplayMode(ScreenWidth, ScreenHeight, ScreenBits, 0, 0) != DD_OK)
        return Fail(hwnd, "SetDisplayMode");
    if (!CreateMainSurfaces()) return Fail(hwnd, "CreateMainSurfaces");
    if (ScreenBits == 8) {
        pPalette = CreateDirectDrawPalette(pDirectDraw, "data\\palette.bmp");
        if (!pPalette) return Fail(hwnd, "CreateDirectDrawPalette");
        pPrimary->SetPalette(pPalette);
    }
    return true;
}

bool CreateMainSurfaces()
{
    if (!pDirectDraw) return false;
    DDSURFACEDESC2 desc = {};
    desc.dwSize = sizeof(desc);
    desc.dwFlags = DDSD_CAPS | DDSD_BACKBUFFERCOUNT;
    desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX;
    desc.dwBackBufferCount = 1;
    if (pDirectDraw->CreateSurface(&desc, &pPrimary, nullptr) != DD_OK) return false;

    DDSCAPS2 caps = {};
    caps.dwCaps = DDSCAPS_BACKBUFFER;
    if (pPrimary->GetAttachedSurface(&caps, &pBackBuffer) != DD_OK) return false;

    pWorkSurface = CreateOffscreenSurface(ScreenWidth, ScreenHeight);
    if (!pWorkSurface) return false;
    pProbeSurface = CreateOffscreenSurface(16, 16);
    return pProbeSurface != nullptr;
}

LPDIRECTDRAWSURFACE7 CreateOffscreenSurface(int width, int height)
{
    const DWORD videoMemory = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_VIDEOMEMORY;
    const DWORD systemMemory = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
    DWORD attempts[2];
    int count = 0;
    switch (SurfaceMemory) {
    case 1: attempts[count++] = systemMemory; break;
    case 2: attempts[count++] = videoMemory; break;
    case 3:
        attempts[count++] = videoMemory;
        attempts[count++] = systemMemory;
        break;
    default: return nullptr;
    }
    if (!pDirectDraw) return nullptr;

    DDSURFACEDESC2 desc = {};
    desc.dwSize = sizeof(desc);
    desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
    desc.dwWidth = static_cast<DWORD>(width);
    desc.dwHeight = static_cast<DWORD>(height);
    for (int i = 0; i < count; ++i) {
        desc.ddsCaps.dwCaps = attempts[i];
        LPDIRECTDRAWSURFACE7 surface = nullptr;
        if (pDirectDraw->CreateSurface(&desc, &surface, nullptr) >= 0) return surface;
    }
    return nullptr;
}

LPDIRECTDRAWPALETTE CreateDirectDrawPalette(LPDIRECTDRAW7 directDraw, const char* fileName)
{
    ReleaseAndClear(pPalette);
    if (!directDraw) return nullptr;

    HANDLE file =
        CreateFileA(fileName, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return nullptr;
    // A file shorter than the table leaves the rest of the buffer zero: black, not garbage.
    BYTE* buffer = new BYTE[PaletteBytes]();
    DWORD read = 0;
    SetFilePointer(file, PaletteOffset, nullptr, FILE_BEGIN);
    ReadFile(file, buffer, PaletteBytes, &read, nullptr);
    CloseHandle(file);

    for (int i = 0; i < 256; ++i) {
        PaletteEntries[i].peRed = buffer[4 * i + 2];
        PaletteEntries[i].peGreen = buffer[4 * i + 1];
        PaletteEntries[i].peBlue = buffer[4 * i];
    }
    LPDIRECTDRAWPALETTE palette = nullptr;
    if (directDraw->CreatePalette(DDPCAPS_8BIT | DDPCAPS_ALLOW256, PaletteEntries, &palette,
                                  nullptr) != DD_OK)
        palette = nullptr;
    delete[] buffer;
    return palette;
}

bool RestoreSurfaces()
{
    if (!pPrimary) return false;
    if (pPrimary->IsLost() != DD_OK) {
        pPrimary->Restore();
        if (pWorkSurface && pWorkSurface->IsLost() != DD_OK) pWorkSurface->Restore();
    }
    if (pProbeSurface && pProbeSurface->IsLost() != DD_OK) pProbeSurface->Restore();
    // Images come back blank; those loaded from a file get their pixels again. What cannot be
    // restored or reloaded stays as it is.
    for (int i = 0; i < ImageSurfaceCount; ++i) {
        LPDIRECTDRAWSURFACE7 image = ImageSurfaces[i];
        if (!image || image->IsLost() == DD_OK) continue;
        if (image->Restore() == DD_OK && ImageFileNames[i][0])
            ReloadBitmapSurface(image, ImageFileNames[i]);
    }
    return true;
}

void ShowFrame()
{
    if (!bActive || !pPrimary || !pWorkSurface) return;
    RECT source = {0, 0, ScreenWidth, ScreenHeight};
    pPrimary->BltFast(0, 0, pWorkSurface, &source, DDBLTFAST_WAIT);
}

void ReleaseDirectDraw()
{
    if (!pDirectDraw) return;
    ReleaseAndClear(pPrimary);
    ReleaseAndClear(pWorkSurface);
    ReleaseAndClear(pPalette);
    // Images LoadBitmapSurface recorded belong to their callers; the rest to the table.
    for (int i = 0; i < ImageSurfaceCount; ++i) {
        if (IsRecordedImage(i)) ForgetRecordedImage(i);
        ReleaseAndClear(ImageSurfaces[i]);
        ImageFileNames[i][0] = '\0';
    }
    ReleaseAndClear(pProbeSurface);
    ReleaseAndClear(pDirectDraw);
}
