// DirectDraw's pixel buffers as SDL surfaces, and their palettes (surface_glue.h).
#include "sdl/surface_glue.h"

#include <SDL.h>

namespace {

// Puts SDL surfaces over pixel memory the caller owns, without copying it, and offers the
// palettes, locking, fills and row conversions that go with them. The Wrap functions choose an SDL
// pixel format and hand over the caller's pointer and pitch, so the memory must outlive the
// surface. Drawing goes through Lock, which copies a surface's geometry and format into a Pixels,
// then Unlock. The Format in it still points at the surface's own SDL format, which MapRgb reads,
// so it must not be used once the surface is freed.
uint32_t FormatOfDepth(int bits)
{
    switch (bits) {
    case 8: return SDL_PIXELFORMAT_INDEX8;
    case 16: return SDL_PIXELFORMAT_RGB565;
    default: return SDL_PIXELFORMAT_RGB888;
    }
}

}  // namespace

namespace platform_sdl::surface {

namespace {

uint32_t SdlFormat(PixelLayout layout)
{
    switch (layout) {
    case PixelLayout::Index8: return SDL_PIXELFORMAT_INDEX8;
    case PixelLayout::Rgb332: return SDL_PIXELFORMAT_RGB332;
    case PixelLayout::Xrgb4444: return SDL_PIXELFORMAT_RGB444;
    case PixelLayout::Xrgb1555: return SDL_PIXELFORMAT_RGB555;
    case PixelLayout::Rgb565: return SDL_PIXELFORMAT_RGB565;
    case PixelLayout::Rgb24: return SDL_PIXELFORMAT_BGR24;  // bytes blue, green, red
    case PixelLayout::Xrgb8888: return SDL_PIXELFORMAT_RGB888;
    }
    // Reached only by a value outside the enum; with no default above, a compiler can warn when a
    // new layout has no case.
    return SDL_PIXELFORMAT_UNKNOWN;
}

}  // namespace

SDL_Surface* WrapLayout(void* pixels, int width, int height, PixelLayout layout, int pitch)
{
    const uint32_t format = SdlFormat(layout);
    // The format, not the depth, settles the layout: SDL_BITSPERPIXEL gives 24 for RGB888, though
    // each pixel takes 4 bytes.
    return SDL_CreateRGBSurfaceWithFormatFrom(pixels, width, height, SDL_BITSPERPIXEL(format),
                                              pitch, format);
}

SDL_Surface* WrapPixels(void* pixels, int width, int height, int bits, int pitch)
{
    return SDL_CreateRGBSurfaceWithFormatFrom(pixels, width, height, bits, pitch,
                                              FormatOfDepth(bits));
}

SDL_Surface* WrapBitmap(void* pixels, int width, int height, int bits, int pitch, uint32_t rmask,
                        uint32_t gmask, uint32_t bmask)
{
    // Indexed pixels have no channels, so the masks are ignored here.
    if (bits == 8)
        return SDL_CreateRGBSurfaceWithFormatFrom(pixels, width, height, 8, pitch,
                                                  SDL_PIXELFORMAT_INDEX8);
    // The zero alpha mask makes the surface opaque whatever the bitmap's spare bits hold.
    return SDL_CreateRGBSurfaceFrom(pixels, width, height, bits, pitch, rmask, gmask, bmask, 0);
}

SDL_Surface* WrapPart(SDL_Surface* surface, int x, int y, int width, int height)
{
    // Subtracting keeps the bounds test from overflowing as x + width could. In a 640-wide surface
    // a part 100 wide may start at x 540, but not 541; a part wider than the surface makes the
    // right side negative and is refused too.
    if (!surface || SDL_MUSTLOCK(surface) || x < 0 || y < 0 || width <= 0 || height <= 0 ||
        x > surface->w - width || y > surface->h - height)
        return nullptr;
    // With a pitch of 1280 and 2 bytes a pixel, (10, 3) lies 3 * 1280 + 10 * 2 = 3860 bytes in.
    // The part keeps the whole surface's pitch, so its rows step over the pixels beside it.
    auto* pixels = static_cast<uint8_t*>(surface->pixels) + int64_t(y) * surface->pitch +
                   int64_t(x) * surface->format->BytesPerPixel;
    SDL_Surface* part =
        SDL_CreateRGBSurfaceWithFormatFrom(pixels, width, height, surface->format->BitsPerPixel,
                                           surface->pitch, surface->format->format);
    // The palette is shared, not copied: later colour changes show in both surfaces.
    if (part && surface->format->palette) SDL_SetSurfacePalette(part, surface->format->palette);
    return part;
}

void FreeSurface(SDL_Surface* surface) { SDL_FreeSurface(surface); }

SDL_Palette* NewPalette()
{
    SDL_Palette* palette = SDL_AllocPalette(256);
    if (!palette) return nullptr;
    // SDL_AllocPalette starts with white entries, so black has to be written.
    SDL_Color black[256] = {};
    for (auto& c : black) c.a = SDL_ALPHA_OPAQUE;
    SDL_SetPaletteColors(palette, black, 0, 256);
    return palette;
}

void FreePalette(SDL_Palette* palette)
{
    // Palettes are reference-counted, so a surface still using this one keeps it alive.
    if (palette) SDL_FreePalette(palette);
}

// The first entry goes to colour `start`: start 10 and count 3 set colours 10 to 12 from entries 0
// to 2.
void SetPaletteColours(SDL_Palette* palette, int start, int count, const PALETTEENTRY* entries)
{
    SDL_Color colours[256];
    for (int i = 0; i < count && i < 256; ++i)
        colours[i] =
            SDL_Color{entries[i].peRed, entries[i].peGreen, entries[i].peBlue, SDL_ALPHA_OPAQUE};
    SDL_SetPaletteColors(palette, colours, start, count);
}

void UsePalette(SDL_Surface* surface, SDL_Palette* palette)
{
    SDL_SetSurfacePalette(surface, palette);
}

bool Lock(SDL_Surface* surface, Pixels* out)
{
    // On failure `out` is left untouched and there is nothing to unlock.
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return false;
    const SDL_PixelFormat* f = surface->format;
    out->pixels = static_cast<uint8_t*>(surface->pixels);
    out->width = surface->w;
    out->height = surface->h;
    out->pitch = surface->pitch;
    Format& format = out->format;
    format.bytesPerPixel = f->BytesPerPixel;
    format.indexed = SDL_ISPIXELFORMAT_INDEXED(f->format);
    format.xrgb = f->format == SDL_PIXELFORMAT_RGB888;
    format.colours = f->palette ? f->palette->ncolors : 0;
    for (int i = 0; i < format.colours && i < 256; ++i)
        format.palette[i] =
            Colour{f->palette->colors[i].r, f->palette->colors[i].g, f->palette->colors[i].b};
    format.rmask = f->Rmask, format.gmask = f->Gmask, format.bmask = f->Bmask;
    format.rshift = f->Rshift, format.gshift = f->Gshift, format.bshift = f->Bshift;
    // For RGB 5-6-5 the losses are 3, 2 and 3.
    format.rloss = f->Rloss, format.gloss = f->Gloss, format.bloss = f->Bloss;
    format.sdl = f;
    return true;
}

void Unlock(SDL_Surface* surface)
{
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
}

int Width(SDL_Surface* surface) { return surface->w; }

int Height(SDL_Surface* surface) { return surface->h; }

uint32_t MapRgb(const Format& format, uint8_t red, uint8_t green, uint8_t blue)
{
    // In RGB 5-6-5, (255, 128, 0) gives 31 << 11 | 32 << 5, or 0xFC00.
    return SDL_MapRGB(format.sdl, red, green, blue);
}

void Fill(SDL_Surface* surface, int x, int y, int width, int height, uint32_t pixel)
{
    SDL_Rect rect{x, y, width, height};
    // `pixel` is already in the surface's format; SDL clips the rectangle to the surface's clip
    // area.
    SDL_FillRect(surface, &rect, pixel);
}

void ConvertRow(Layout from, const void* in, int inPitch, int count, SDL_Surface* to, void* out)
{
    const uint32_t format = from == Layout::Bgr24 ? SDL_PIXELFORMAT_BGR24 : SDL_PIXELFORMAT_RGB888;
    // A height of 1 converts a single row, so `in` and `out` point at the first pixel wanted.
    SDL_ConvertPixels(count, 1, format, in, inPitch, to->format->format, out, to->pitch);
}

void ConvertPixels(SDL_Surface* from, const void* in, int count, SDL_Surface* to, void* out)
{
    SDL_ConvertPixels(count, 1, from->format->format, in, from->pitch, to->format->format, out,
                      to->pitch);
}

bool DesktopSize(int* width, int* height)
{
    SDL_DisplayMode desktop;
    // Display 0 is asked; on failure neither output is written.
    if (!SDL_WasInit(SDL_INIT_VIDEO) || SDL_GetDesktopDisplayMode(0, &desktop) != 0) return false;
    *width = desktop.w;
    *height = desktop.h;
    return true;
}

}  // namespace platform_sdl::surface
