// Pixel routines of the DirectDraw surfaces, hand-written: DirectDraw copies raw values (SDL's
// blitters map 8-bit indices through the two surfaces' palettes), and the fill and the keyed
// sprite copy are the frame's hot path (see FillPixels and CopyKeyed).
#include "ddraw/ddraw_blit.h"

#include "common/cpu.h"

#include <cstring>
#include <cwchar>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace platform_ddraw {

namespace {

uint32_t LoadPixel(const uint8_t* p, int bytesPerPixel)
{
    switch (bytesPerPixel) {
    case 1: return *p;
    case 2: {
        uint16_t v;
        std::memcpy(&v, p, 2);
        return v;
    }
    case 3: return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16;
    default: {
        uint32_t v;
        std::memcpy(&v, p, 4);
        return v;
    }
    }
}

void StorePixel(uint8_t* p, uint32_t value, int bytesPerPixel)
{
    switch (bytesPerPixel) {
    case 1: *p = static_cast<uint8_t>(value); break;
    case 2: {
        uint16_t v = static_cast<uint16_t>(value);
        std::memcpy(p, &v, 2);
        break;
    }
    case 3:
        p[0] = uint8_t(value);
        p[1] = uint8_t(value >> 8);
        p[2] = uint8_t(value >> 16);
        break;
    default: std::memcpy(p, &value, 4); break;
    }
}

template <int Bytes>
void CopyKeyedRowPlain(uint8_t* d, const uint8_t* s, int width, uint32_t key, uint32_t colour)
{
    for (int x = 0; x < width; ++x) {
        uint32_t v = LoadPixel(s + x * Bytes, Bytes);
        if ((v & colour) != key) StorePixel(d + x * Bytes, v, Bytes);
    }
}

#if defined(__SSE2__)
// One vector of 16 bytes: destination keeps its pixels where the source's colour bits equal
// the key (at 1 byte every bit is colour).
template <int Bytes>
inline void CopyKeyedVector(uint8_t* d, const uint8_t* s, __m128i key, __m128i colour)
{
    __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
    __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d));
    __m128i keep;
    if (Bytes == 1)
        keep = _mm_cmpeq_epi8(sv, key);
    else if (Bytes == 2)
        keep = _mm_cmpeq_epi16(_mm_and_si128(sv, colour), key);
    else
        keep = _mm_cmpeq_epi32(_mm_and_si128(sv, colour), key);
    __m128i out = _mm_or_si128(_mm_and_si128(keep, dv), _mm_andnot_si128(keep, sv));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d), out);
}

// Rows of 16 bytes at a time. The last vector of a row is placed to end at the row's end and
// may go over pixels already done, which is harmless: a pixel done twice gets the same value,
// since source and destination do not overlap.
template <int Bytes>
void CopyKeyedSse2(const PixelArea& destination, const PixelArea& source, uint32_t key)
{
    constexpr int perVector = 16 / Bytes;
    const int width = source.width;
    if (width < perVector) {
        for (int y = 0; y < source.height; ++y)
            CopyKeyedRowPlain<Bytes>(destination.top + y * destination.pitch,
                                     source.top + y * source.pitch, width, key, ColourBits(source));
        return;
    }
    const __m128i k = Bytes == 1   ? _mm_set1_epi8(static_cast<char>(key))
                      : Bytes == 2 ? _mm_set1_epi16(static_cast<short>(key))
                                   : _mm_set1_epi32(static_cast<int>(key));
    const __m128i colour = Bytes == 2 ? _mm_set1_epi16(static_cast<short>(ColourBits(source)))
                                      : _mm_set1_epi32(static_cast<int>(ColourBits(source)));
    const int lastByte = (width - perVector) * Bytes;
    uint8_t* d = destination.top;
    const uint8_t* s = source.top;
    for (int y = 0; y < source.height; ++y, d += destination.pitch, s += source.pitch) {
        for (int x = 0; x < lastByte; x += 16) CopyKeyedVector<Bytes>(d + x, s + x, k, colour);
        CopyKeyedVector<Bytes>(d + lastByte, s + lastByte, k, colour);
    }
}
#endif

// The 16.16 step from one destination pixel to the next along a side of `from` source and `to`
// destination pixels: floor(65536 * from / to).
inline int64_t StretchStep(int from, int to) { return (int64_t(from) << 16) / to; }

template <int Bytes>
void StretchFast(const PixelArea& destination, const PixelArea& source, bool keyed, uint32_t key)
{
    const uint32_t colour = ColourBits(source);
    const int64_t stepX = StretchStep(source.width, destination.width);
    const int64_t stepY = StretchStep(source.height, destination.height);
    int64_t fy = 0;
    for (int y = 0; y < destination.height; ++y, fy += stepY) {
        const uint8_t* s = source.top + (fy >> 16) * source.pitch;
        uint8_t* d = destination.top + y * destination.pitch;
        int64_t fx = 0;
        if (keyed) {
            for (int x = 0; x < destination.width; ++x, fx += stepX) {
                uint32_t v = LoadPixel(s + (fx >> 16) * Bytes, Bytes);
                if ((v & colour) != key) StorePixel(d + x * Bytes, v, Bytes);
            }
        } else {
            for (int x = 0; x < destination.width; ++x, fx += stepX)
                StorePixel(d + x * Bytes, LoadPixel(s + (fx >> 16) * Bytes, Bytes), Bytes);
        }
    }
}

}  // namespace

uint32_t ColourBits(int bytesPerPixel)
{
    return bytesPerPixel == 1 ? 0xFFu : bytesPerPixel == 2 ? 0xFFFFu : 0x00FFFFFFu;
}

bool Overlap(const PixelArea& a, const PixelArea& b)
{
    const uint8_t* aEnd = a.top + (a.height - 1) * a.pitch + a.width * a.bytesPerPixel;
    const uint8_t* bEnd = b.top + (b.height - 1) * b.pitch + b.width * b.bytesPerPixel;
    return a.top < bEnd && b.top < aEnd;
}

// Not SDL_FillRect: its SSE path uses non-temporal stores, which on the cache-warm 800x600 frame
// take about 2.5 times as long as memset and leave the frame out of the cache for the sprites
// drawn next (fill and 1001 sprites: 0.26 ms against 0.10 ms). Rows whose 32-bit units are
// aligned go to glibc's vectorised wmemset with the pixel repeated to 32 bits; others are stored
// 16 bytes at a time.
void FillPixels(const PixelArea& area, uint32_t value)
{
    static_assert(sizeof(wchar_t) == 4, "wmemset fills 32-bit units");
    const int bpp = area.bytesPerPixel;
    value &= ColourBits(area);
    const uint32_t pattern = bpp == 1   ? value * 0x01010101u
                             : bpp == 2 ? value * 0x00010001u
                                        : value;
    const size_t rowBytes = size_t(area.width) * bpp;
    const bool aligned = reinterpret_cast<uintptr_t>(area.top) % 4 == 0 && area.pitch % 4 == 0;
    if (aligned && rowBytes >= 4 && bpp != 3) {
        const size_t units = rowBytes / 4;
        const int tailPixels = int(rowBytes % 4) / bpp;
        for (int y = 0; y < area.height; ++y) {
            uint8_t* row = area.top + y * area.pitch;
            std::wmemset(reinterpret_cast<wchar_t*>(row), static_cast<wchar_t>(pattern), units);
            for (int x = 0; x < tailPixels; ++x) StorePixel(row + units * 4 + x * bpp, value, bpp);
        }
        return;
    }
#if defined(__SSE2__)
    if (rowBytes >= 16 && bpp != 3 &&
        platform_common::cpu::Current() >= platform_common::cpu::Level::Sse2) {
        const __m128i v = _mm_set1_epi32(static_cast<int>(pattern));
        const size_t last = rowBytes - 16;
        for (int y = 0; y < area.height; ++y) {
            uint8_t* row = area.top + y * area.pitch;
            for (size_t x = 0; x < last; x += 16)
                _mm_storeu_si128(reinterpret_cast<__m128i*>(row + x), v);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(row + last), v);
        }
        return;
    }
#endif
    for (int y = 0; y < area.height; ++y)
        for (int x = 0; x < area.width; ++x)
            StorePixel(area.top + y * area.pitch + x * bpp, value, bpp);
}

void CopyPixels(const PixelArea& destination, const PixelArea& source)
{
    size_t rowBytes = static_cast<size_t>(source.width) * source.bytesPerPixel;
    if (destination.top > source.top) {
        // Bottom-up, so that an overlapping source row is read before it is overwritten.
        for (int y = source.height - 1; y >= 0; --y)
            std::memmove(destination.top + y * destination.pitch, source.top + y * source.pitch,
                         rowBytes);
    } else {
        for (int y = 0; y < source.height; ++y)
            std::memmove(destination.top + y * destination.pitch, source.top + y * source.pitch,
                         rowBytes);
    }
}

void CopyKeyedPlain(const PixelArea& destination, const PixelArea& source, uint32_t key)
{
    for (int y = 0; y < source.height; ++y) {
        uint8_t* d = destination.top + y * destination.pitch;
        const uint8_t* s = source.top + y * source.pitch;
        const uint32_t colour = ColourBits(source);
        switch (source.bytesPerPixel) {
        case 1: CopyKeyedRowPlain<1>(d, s, source.width, key, colour); break;
        case 2: CopyKeyedRowPlain<2>(d, s, source.width, key, colour); break;
        case 3: CopyKeyedRowPlain<3>(d, s, source.width, key, colour); break;
        default: CopyKeyedRowPlain<4>(d, s, source.width, key, colour); break;
        }
    }
}

// Hand-written because SDL's colour-keyed blit costs about five times as much for the layer's
// 16x16 sprites (per-call blit setup and a pixel-at-a-time loop); SSE2 compares and blends 16
// bytes (8 pixels at 16 bits) per step, at the SSE2 level and above.
void CopyKeyed(const PixelArea& destination, const PixelArea& source, uint32_t key)
{
    if (key & ~ColourBits(source)) {
        CopyPixels(destination, source);  // no pixel matches
        return;
    }
#if defined(__SSE2__)
    if (source.bytesPerPixel != 3 &&
        platform_common::cpu::Current() >= platform_common::cpu::Level::Sse2) {
        switch (source.bytesPerPixel) {
        case 1: CopyKeyedSse2<1>(destination, source, key); break;
        case 2: CopyKeyedSse2<2>(destination, source, key); break;
        default: CopyKeyedSse2<4>(destination, source, key); break;
        }
        return;
    }
#endif
    CopyKeyedPlain(destination, source, key);
}

void CopyDestinationKeyed(const PixelArea& destination, const PixelArea& source,
                          uint32_t destinationKey, bool sourceKeyed, uint32_t sourceKey)
{
    const int bpp = source.bytesPerPixel;
    const uint32_t colour = ColourBits(source);
    for (int y = 0; y < source.height; ++y)
        for (int x = 0; x < source.width; ++x) {
            uint8_t* d = destination.top + y * destination.pitch + x * bpp;
            if ((LoadPixel(d, bpp) & colour) != destinationKey) continue;
            uint32_t v = LoadPixel(source.top + y * source.pitch + x * bpp, bpp);
            if (!sourceKeyed || (v & colour) != sourceKey) StorePixel(d, v, bpp);
        }
}

void StretchPixelsPlain(const PixelArea& destination, const PixelArea& source, bool keyed,
                        uint32_t key)
{
    const int bpp = source.bytesPerPixel;
    const uint32_t colour = ColourBits(source);
    const int64_t stepX = StretchStep(source.width, destination.width);
    const int64_t stepY = StretchStep(source.height, destination.height);
    for (int y = 0; y < destination.height; ++y) {
        int64_t sy = (y * stepY) >> 16;
        for (int x = 0; x < destination.width; ++x) {
            int64_t sx = (x * stepX) >> 16;
            uint32_t v = LoadPixel(source.top + sy * source.pitch + sx * bpp, bpp);
            if (!keyed || (v & colour) != key)
                StorePixel(destination.top + y * destination.pitch + x * bpp, v, bpp);
        }
    }
}

void MirrorPixels(const PixelArea& destination, const PixelArea& source, bool leftRight,
                  bool upDown, bool keyed, uint32_t key)
{
    const int bpp = source.bytesPerPixel;
    const uint32_t colour = ColourBits(source);
    const int64_t stepX = StretchStep(source.width, destination.width);
    const int64_t stepY = StretchStep(source.height, destination.height);
    for (int y = 0; y < destination.height; ++y) {
        int64_t sy = (y * stepY) >> 16;
        if (upDown) sy = source.height - 1 - sy;
        for (int x = 0; x < destination.width; ++x) {
            int64_t sx = (x * stepX) >> 16;
            if (leftRight) sx = source.width - 1 - sx;
            uint32_t v = LoadPixel(source.top + sy * source.pitch + sx * bpp, bpp);
            if (!keyed || (v & colour) != key)
                StorePixel(destination.top + y * destination.pitch + x * bpp, v, bpp);
        }
    }
}

// Steps through the source with 16.16 accumulators and one loop per pixel size; a keyed copy
// with a key outside the colour bits is a plain one.
void StretchPixels(const PixelArea& destination, const PixelArea& source, bool keyed, uint32_t key)
{
    if (keyed && (key & ~ColourBits(source))) keyed = false;
    switch (source.bytesPerPixel) {
    case 1: StretchFast<1>(destination, source, keyed, key); break;
    case 2: StretchFast<2>(destination, source, keyed, key); break;
    case 3: StretchFast<3>(destination, source, keyed, key); break;
    default: StretchFast<4>(destination, source, keyed, key); break;
    }
}

// Hand-written: SDL's 5-6-5 conversion widens through tables that differ from Wine's rounding
// (green 63 becomes 0xFE, red 25 0xCD), and from 32 bits it keeps the fourth byte.
void CopyConverting(const PixelArea& destination, const PixelArea& source, bool keyed, uint32_t key,
                    const uint32_t* destinationKey, bool leftRight, bool upDown)
{
    auto widen = [](uint32_t channel, uint32_t max) { return (channel * 255 + max / 2) / max; };
    const int inBytes = source.bytesPerPixel;
    const uint32_t colour = ColourBits(source), destinationColour = ColourBits(destination);
    const int64_t stepX = StretchStep(source.width, destination.width);
    const int64_t stepY = StretchStep(source.height, destination.height);
    for (int y = 0; y < destination.height; ++y) {
        int64_t sy = (y * stepY) >> 16;
        if (upDown) sy = source.height - 1 - sy;
        const uint8_t* row = source.top + sy * source.pitch;
        uint8_t* out = destination.top + y * destination.pitch;
        for (int x = 0; x < destination.width; ++x) {
            int64_t sx = (x * stepX) >> 16;
            if (leftRight) sx = source.width - 1 - sx;
            const uint32_t v = LoadPixel(row + sx * inBytes, inBytes);
            if (keyed && (v & colour) == key) continue;
            if (destinationKey &&
                (LoadPixel(out + x * 4, 4) & destinationColour) != *destinationKey)
                continue;
            const uint32_t rgb = inBytes == 2
                                     ? widen(v >> 11, 31) << 16 | widen((v >> 5) & 0x3F, 63) << 8 |
                                           widen(v & 0x1F, 31)
                                     : v & 0x00FFFFFFu;
            StorePixel(out + x * 4, 0xFF000000u | rgb, 4);
        }
    }
}

}  // namespace platform_ddraw
