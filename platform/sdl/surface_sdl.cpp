// DirectDraw's pixel buffers as SDL surfaces, and their palettes (surface_glue.h).
#include "sdl/surface_glue.h"

#include <SDL.h>

namespace {

uint32_t FormatOfDepth(int bits)
{
    switch (bits) {
    case 8: return SDL_PIXELFORMAT_INDEX8;
    case 16: return SDL_PIXELFORMAT_RGB565;
    default: return SDL_PIXELFORMAT_RGB888;
    }
}

}  // namespace

namespace platform_surface_glue {

SDL_Surface* WrapPixels(void* pixels, int width, int height, int bits, int pitch)
{
    return SDL_CreateRGBSurfaceWithFormatFrom(pixels, width, height, bits, pitch, FormatOfDepth(bits));
}

void FreeSurface(SDL_Surface* surface) { SDL_FreeSurface(surface); }

SDL_Palette* NewPalette()
{
    SDL_Palette* palette = SDL_AllocPalette(256);
    if (!palette) return nullptr;
    SDL_Color black[256] = {};
    for (auto& c : black) c.a = SDL_ALPHA_OPAQUE;
    SDL_SetPaletteColors(palette, black, 0, 256);
    return palette;
}

void FreePalette(SDL_Palette* palette)
{
    if (palette) SDL_FreePalette(palette);
}

void SetPaletteColours(SDL_Palette* palette, int start, int count, const PALETTEENTRY* entries)
{
    SDL_Color colours[256];
    for (int i = 0; i < count && i < 256; ++i)
        colours[i] = SDL_Color{entries[i].peRed, entries[i].peGreen, entries[i].peBlue, SDL_ALPHA_OPAQUE};
    SDL_SetPaletteColors(palette, colours, start, count);
}

void UsePalette(SDL_Surface* surface, SDL_Palette* palette) { SDL_SetSurfacePalette(surface, palette); }

bool DesktopSize(int* width, int* height)
{
    SDL_DisplayMode desktop;
    if (!SDL_WasInit(SDL_INIT_VIDEO) || SDL_GetDesktopDisplayMode(0, &desktop) != 0) return false;
    *width = desktop.w;
    *height = desktop.h;
    return true;
}

}  // namespace platform_surface_glue
