// Pixel routines of the DirectDraw surfaces: fills and plain, colour-keyed and stretched copies over raw
// rows of 1, 2, 3 or 4 bytes per pixel. Values are copied as they are, never converted (the
// surface converts between formats before). Fills and keys work on an area's colour bits: by
// default all of them at 1, 2 and 3 bytes, the low 24 at 4 bytes (X8R8G8B8: the fourth byte is
// no colour).
#ifndef PLATFORM_DDRAW_DDRAW_BLIT_H
#define PLATFORM_DDRAW_DDRAW_BLIT_H

#include <cstddef>
#include <cstdint>

namespace platform_ddraw {

// A rectangle of pixels: the address of its top-left pixel, the distance in bytes between rows,
// its size in pixels, the bytes of one pixel (1, 2, 3 or 4) and the bits a key compares or a fill
// stores (0: ColourBits of the pixel's size).
struct PixelArea {
    uint8_t* top;
    ptrdiff_t pitch;
    int width;
    int height;
    int bytesPerPixel;
    uint32_t colour = 0;
};

// True when the memory spans of the two areas intersect (rows of one surface interleave, so
// two areas side by side on the same surface count as overlapping).
bool Overlap(const PixelArea& a, const PixelArea& b);

// The colour bits of a pixel of 1, 2, 3 or 4 bytes, and those of an area.
uint32_t ColourBits(int bytesPerPixel);
inline uint32_t ColourBits(const PixelArea& area)
{
    return area.colour ? area.colour : ColourBits(area.bytesPerPixel);
}

// Sets every pixel of the area to `value`'s colour bits.
void FillPixels(const PixelArea& area, uint32_t value);

// Same-size copy; source and destination may overlap.
void CopyPixels(const PixelArea& destination, const PixelArea& source);

// Same-size copy of the source pixels whose colour bits differ from `key`; a key with bits
// outside the colour bits matches no pixel. The plain routine is the reference and works in
// place (rows from the top, pixels from the left, each read just before its write); the fast
// one must give the same result and needs source and destination apart.
void CopyKeyedPlain(const PixelArea& destination, const PixelArea& source, uint32_t key);
void CopyKeyed(const PixelArea& destination, const PixelArea& source, uint32_t key);

// Same-size copy onto the destination pixels whose colour bits equal `destinationKey`, skipping
// with `sourceKeyed` the source pixels whose colour bits equal `sourceKey`, in place as
// CopyKeyedPlain does. Plain only: destination keys are off the frame's path.
void CopyDestinationKeyed(const PixelArea& destination, const PixelArea& source,
                          uint32_t destinationKey, bool sourceKeyed, uint32_t sourceKey);

// Stretches or shrinks source onto destination as DirectDraw's software blitter does: for
// destination column d of D the source column of S is (d * floor(65536 * S / D)) >> 16,
// counted from the top-left, rows likewise. With `keyed`, source pixels whose colour bits
// equal `key` are skipped. The plain routine is the reference and works in place as
// CopyKeyedPlain does; the fast one must give the same result and needs source and
// destination apart.
void StretchPixelsPlain(const PixelArea& destination, const PixelArea& source, bool keyed,
                        uint32_t key);
void StretchPixels(const PixelArea& destination, const PixelArea& source, bool keyed, uint32_t key);

// Stretches as StretchPixelsPlain does, taking the source columns right to left
// (`leftRight`) and its rows bottom to top (`upDown`). Plain only: mirrored copies are off the
// frame's path. Source and destination must be apart.
void MirrorPixels(const PixelArea& destination, const PixelArea& source, bool leftRight,
                  bool upDown, bool keyed, uint32_t key);

// A copy that converts a source of 5-6-5 (2 bytes a pixel) or of 32 bits into 32-bit pixels
// whose fourth byte is 0xFF, as Wine's DirectDraw converts: channels widened to the nearest
// 8-bit value, the source's fourth byte not read. Source pixels are taken (stretched and
// mirrored) as MirrorPixels takes them; with `keyed`, those whose colour bits equal `key` are
// skipped, and with `destinationKey` the destination pixels whose colour bits differ from it
// are kept. Source and destination must be apart.
void CopyConverting(const PixelArea& destination, const PixelArea& source, bool keyed, uint32_t key,
                    const uint32_t* destinationKey, bool leftRight, bool upDown);

}  // namespace platform_ddraw

#endif
