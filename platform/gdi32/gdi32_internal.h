// What the gdi32 sources share: device contexts as the drawing calls see them, and GDI's
// conversion of colours into the pixel format of a context's surface.
#ifndef PLATFORM_GDI32_GDI32_INTERNAL_H
#define PLATFORM_GDI32_GDI32_INTERNAL_H

#include <windows.h>

#include "sdl/surface_glue.h"

#include <cstdint>
#include <cstring>

namespace platform_gdi32 {

struct DeviceContext {
    SDL_Surface* surface = nullptr;
    COLORREF textColor = 0;
    COLORREF bkColor = 0;
    int bkMode = 0;
    HGDIOBJ font = nullptr;
    HGDIOBJ brush = nullptr;
    HGDIOBJ pen = nullptr;
    bool alive = false;
};

// The context behind a handle from CreateSurfaceDC, or null for any other handle.
DeviceContext* LookupDC(HDC dc);

// The pixel value GDI writes for a colour: at 8 bits the nearest palette entry (squared
// distance, the lowest index on a tie), otherwise the top bits of each channel.
using platform_sdl::surface::Format;
using platform_sdl::surface::Pixels;
uint32_t PixelOfRgb(const Format& format, uint8_t red, uint8_t green, uint8_t blue);
uint32_t PixelOfColor(const Format& format, COLORREF color);
int NearestPaletteIndex(const Format& format, uint8_t red, uint8_t green, uint8_t blue);

// Writes the low 1 to 4 bytes of `value` at `p`, as a pixel of that many bytes.
inline void StorePixel(uint8_t* p, uint32_t value, int bytesPerPixel)
{
    switch (bytesPerPixel) {
    case 1: *p = static_cast<uint8_t>(value); break;
    case 2: {
        const uint16_t v = static_cast<uint16_t>(value);
        std::memcpy(p, &v, 2);
        break;
    }
    case 3:
        p[0] = static_cast<uint8_t>(value), p[1] = static_cast<uint8_t>(value >> 8),
        p[2] = static_cast<uint8_t>(value >> 16);
        break;
    default: std::memcpy(p, &value, 4); break;
    }
}

}  // namespace platform_gdi32

#endif
