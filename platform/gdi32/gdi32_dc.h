// Device contexts of DirectDraw surfaces: what the ddraw module asks of gdi32 for GetDC and
// ReleaseDC. A context draws straight into the surface's pixels.
#ifndef PLATFORM_GDI32_GDI32_DC_H
#define PLATFORM_GDI32_GDI32_DC_H

#include <windows.h>

struct SDL_Surface;

namespace platform_gdi32 {

// A new device context over `surface` (8-bit surfaces carry their SDL palette, used for
// nearest-colour conversion). Defaults as GDI's: OPAQUE background mode, white background
// colour, black text colour, the system font, TA_TOP|TA_LEFT alignment.
HDC CreateSurfaceDC(SDL_Surface* surface);
// Ends a context made by CreateSurfaceDC; objects selected into it stay alive.
void DeleteSurfaceDC(HDC dc);

}  // namespace platform_gdi32

#endif
