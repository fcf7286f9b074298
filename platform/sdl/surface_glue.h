// The SDL glue's pixel surfaces (surface_sdl.cpp): DirectDraw's pixel buffers as SDL surfaces,
// the form the present and GDI's device contexts take, and the 256-colour palettes 8-bit
// surfaces show their indices through. The libraries hold both as handles.
#ifndef PLATFORM_SDL_SURFACE_GLUE_H
#define PLATFORM_SDL_SURFACE_GLUE_H

#include <windows.h>

#include <cstdint>

struct SDL_Surface;
struct SDL_Palette;
struct SDL_PixelFormat;

namespace platform_sdl::surface {

// A surface over `pixels`: width x height, `pitch` bytes a row, at 8 bits (palette indices),
// 16 (RGB 5-6-5) or 32 (XRGB 8-8-8-8). Null when SDL cannot make it.
SDL_Surface* WrapPixels(void* pixels, int width, int height, int bits, int pitch);
// The layouts of DirectDraw's pixel formats. A format with alpha takes the layout without it, so
// GDI draws into it leaving the alpha bits 0 (as Windows' GDI does).
enum class PixelLayout { Index8, Rgb332, Xrgb4444, Xrgb1555, Rgb565, Rgb24, Xrgb8888 };
// A surface over `pixels` in one of those layouts. Null when SDL cannot make it.
SDL_Surface* WrapLayout(void* pixels, int width, int height, PixelLayout layout, int pitch);
// A surface over a GDI bitmap's rows: 8 bits (indices), or 16, 24 or 32 bits with these channel
// masks. Null when SDL cannot make it.
SDL_Surface* WrapBitmap(void* pixels, int width, int height, int bits, int pitch, uint32_t rmask,
                        uint32_t gmask, uint32_t bmask);
// A surface over the part of `surface` at (x, y), width x height: the same pixels, format and
// palette. Null when the part does not lie inside it.
SDL_Surface* WrapPart(SDL_Surface* surface, int x, int y, int width, int height);
void FreeSurface(SDL_Surface* surface);  // the pixels stay the caller's
SDL_Palette* NewPalette();               // 256 colours, all black; null when out of memory
void FreePalette(SDL_Palette* palette);
// Colours [start, start + count) from `entries`, opaque.
void SetPaletteColours(SDL_Palette* palette, int start, int count, const PALETTEENTRY* entries);
void UsePalette(SDL_Surface* surface, SDL_Palette* palette);  // an 8-bit surface's colours
bool DesktopSize(int* width, int* height);                    // false before video starts

// ---- a surface's pixels as GDI draws into them ----
struct Colour {
    uint8_t r = 0, g = 0, b = 0;
};
struct Format {
    int bytesPerPixel = 0;
    bool indexed = false;  // pixels are palette indices
    bool xrgb = false;     // 32-bit XRGB 8-8-8-8
    int colours = 0;       // the palette's, when it has one
    Colour palette[256];
    uint32_t rmask = 0, gmask = 0, bmask = 0;
    int rshift = 0, gshift = 0, bshift = 0;
    int rloss = 0, gloss = 0, bloss = 0;  // bits each 8-bit channel loses
    const SDL_PixelFormat* sdl = nullptr;
};
struct Pixels {
    uint8_t* pixels = nullptr;
    int width = 0, height = 0, pitch = 0;
    Format format;
};
// Locks the surface where SDL needs it and describes it; false when it cannot be locked.
bool Lock(SDL_Surface* surface, Pixels* out);
void Unlock(SDL_Surface* surface);
int Width(SDL_Surface* surface);
int Height(SDL_Surface* surface);
// The pixel of an 8-bit-channel colour in a direct-colour format: the top bits of each channel.
uint32_t MapRgb(const Format& format, uint8_t red, uint8_t green, uint8_t blue);
void Fill(SDL_Surface* surface, int x, int y, int width, int height, uint32_t pixel);
// Rows of a DIB with 8-bit channels converted into a direct-colour surface's pixels, as GDI
// converts them.
enum class Layout { None, Bgr24, Xrgb32 };
void ConvertRow(Layout from, const void* in, int inPitch, int count, SDL_Surface* to, void* out);
// `count` pixels of one direct-colour surface's format converted into another's.
void ConvertPixels(SDL_Surface* from, const void* in, int count, SDL_Surface* to, void* out);

}  // namespace platform_sdl::surface

#endif
