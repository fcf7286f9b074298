// Device contexts of DirectDraw surfaces: what the ddraw module asks of gdi32 for GetDC and
// ReleaseDC. A context draws straight into the surface's pixels.
#ifndef PLATFORM_GDI32_GDI32_DC_H
#define PLATFORM_GDI32_GDI32_DC_H

#include <windows.h>

#include <cstddef>
#include <cstdint>

struct SDL_Surface;

namespace platform_gdi32 {

// A new device context over `surface` (8-bit surfaces carry their SDL palette, used for
// nearest-colour conversion). Defaults as GDI's: OPAQUE background mode, white background
// colour, black text colour, the system font, TA_TOP|TA_LEFT alignment.
HDC CreateSurfaceDC(SDL_Surface* surface);
// Ends a context made by CreateSurfaceDC; objects selected into it stay alive.
void DeleteSurfaceDC(HDC dc);

// Whether a drawing call drew through the context since the last time this was asked.
bool DrewOn(HDC dc);

// What user32 asks of gdi32 for FillRect and LoadImageA: fills the rectangle (right column and
// bottom row excluded) with a brush without selecting it; false for a bad context or brush.
bool FillWithBrush(HDC dc, const RECT& rect, HGDIOBJ brush);
// A bitmap from a BMP file's bytes (a DIB section or a bitmap of the screen's format), every
// header field checked first; null with ERROR_INVALID_DATA for a file it does not read.
HBITMAP LoadBitmapFile(const uint8_t* data, size_t size, bool dibSection);

}  // namespace platform_gdi32

#endif
