// The SDL glue's pixel surfaces (surface_sdl.cpp): DirectDraw's pixel buffers as SDL surfaces,
// the form the present and GDI's device contexts take, and the 256-colour palettes 8-bit
// surfaces show their indices through. The libraries hold both as handles.
#ifndef PLATFORM_SDL_SURFACE_GLUE_H
#define PLATFORM_SDL_SURFACE_GLUE_H

#include <windows.h>

struct SDL_Surface;
struct SDL_Palette;

namespace platform_surface_glue {

// A surface over `pixels`: width x height, `pitch` bytes a row, at 8 bits (palette indices),
// 16 (RGB 5-6-5) or 32 (XRGB 8-8-8-8). Null when SDL cannot make it.
SDL_Surface* WrapPixels(void* pixels, int width, int height, int bits, int pitch);
void FreeSurface(SDL_Surface* surface);  // the pixels stay the caller's
SDL_Palette* NewPalette();               // 256 colours, all black; null when out of memory
void FreePalette(SDL_Palette* palette);
// Colours [start, start + count) from `entries`, opaque.
void SetPaletteColours(SDL_Palette* palette, int start, int count, const PALETTEENTRY* entries);
void UsePalette(SDL_Surface* surface, SDL_Palette* palette);  // an 8-bit surface's colours
bool DesktopSize(int* width, int* height);  // false before video starts

}  // namespace platform_surface_glue

#endif
