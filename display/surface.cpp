// Surface memory and colours: locking (restoring a lost surface), clearing and measuring
// surfaces, reading one pixel, and turning RGB colours into pixel values through GDI.
#include "display/display.h"

#include <cstring>

void* LockSurface(LPDIRECTDRAWSURFACE7 surface)
{
    if (!surface) return nullptr;
    DDSURFACEDESC2 desc = {};
    desc.dwSize = sizeof(desc);
    HRESULT result = surface->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr);
    while (result == DDERR_SURFACELOST) {
        if (surface->Restore() != DD_OK) return nullptr;
        result = surface->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr);
    }
    return result == DD_OK ? desc.lpSurface : nullptr;
}

bool GetSurfacePitch(int* pitch, int* height, LPDIRECTDRAWSURFACE7 surface)
{
    if (!surface) return false;
    DDSURFACEDESC2 desc = {};
    desc.dwSize = sizeof(desc);
    if (surface->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr) < 0) return false;
    *pitch = desc.lPitch;
    *height = static_cast<int>(desc.dwHeight);
    surface->Unlock(nullptr);
    return true;
}

bool ClearSurface(LPDIRECTDRAWSURFACE7 surface)
{
    if (!surface) return false;
    DDSURFACEDESC2 desc = {};
    desc.dwSize = sizeof(desc);
    if (surface->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr) < 0) return false;
    std::memset(desc.lpSurface, 0, static_cast<size_t>(desc.lPitch) * desc.dwHeight);
    surface->Unlock(nullptr);
    return true;
}

namespace {

// The pixel at `p` by the display's depth; 0 at any other depth.
DWORD PixelAt(const BYTE* p)
{
    switch (ScreenBits) {
    case 8: return *p;
    case 16: {
        WORD v;
        std::memcpy(&v, p, sizeof(v));
        return v;
    }
    case 32: {
        DWORD v;
        std::memcpy(&v, p, sizeof(v));
        return v;
    }
    }
    return 0;
}

}  // namespace

DWORD MakeColor(int red, int green, int blue)
{
    if (!pProbeSurface) return 0;
    HDC dc;
    if (pProbeSurface->GetDC(&dc) != DD_OK) return 0;
    SetBkColor(dc, RGB(red & 0xFF, green & 0xFF, blue & 0xFF));
    TextOutA(dc, 0, 0, " ", 1);
    pProbeSurface->ReleaseDC(dc);

    const BYTE* pixels = static_cast<const BYTE*>(LockSurface(pProbeSurface));
    if (!pixels) return 0;
    const DWORD value = PixelAt(pixels);
    pProbeSurface->Unlock(nullptr);
    return value;
}

DWORD ReadPixel(int x, int y)
{
    if (x < 0 || y < 0 || x >= ScreenWidth || y >= ScreenHeight) return 0;
    int pitch = 0, height = 0;
    if (!GetSurfacePitch(&pitch, &height, pWorkSurface)) return 0;
    const BYTE* pixels = static_cast<const BYTE*>(LockSurface(pWorkSurface));
    if (!pixels) return 0;
    const int bytes = ScreenBits == 8 ? 1 : ScreenBits == 16 ? 2 : 4;
    const DWORD value =
        PixelAt(pixels + static_cast<ptrdiff_t>(y) * pitch + static_cast<ptrdiff_t>(x) * bytes);
    pWorkSurface->Unlock(nullptr);
    return value;
}
