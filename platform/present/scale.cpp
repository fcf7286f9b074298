// The present's scaler. Hand-written because SDL has no one-pass route: SDL_BlitScaled scales
// only between surfaces of one format, so a 16- or 8-bit image needs a converting pass into a
// second surface first, and SDL offers nearest and (in SDL_RenderCopy only) linear filtering,
// not the sharp mode.
#include "present/scale.h"

#include "common/cpu.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) || defined(__i386__)
#define SCALE_AVX2 1
#include <immintrin.h>
#endif

namespace platform_present::scale {

namespace {

using platform_common::cpu::Level;

constexpr int kWhole = 1 << kWeightBits;

Box Letterbox(int imageWidth, int imageHeight, int areaWidth, int areaHeight)
{
    Box box{0, 0, areaWidth, areaHeight};
    if (static_cast<int64_t>(areaWidth) * imageHeight <=
        static_cast<int64_t>(areaHeight) * imageWidth)
        box.h = static_cast<int>(static_cast<int64_t>(imageHeight) * areaWidth / imageWidth);
    else
        box.w = static_cast<int>(static_cast<int64_t>(imageWidth) * areaHeight / imageHeight);
    box.x = (areaWidth - box.w) / 2;
    box.y = (areaHeight - box.h) / 2;
    return box;
}

// Bilinear on the source first enlarged `k` times by repeating pixels: output pixel d's centre
// in the enlarged image's coordinates is q = (d + 1/2) * kS / D - 1/2, blending enlarged pixels
// floor(q) and floor(q) + 1, which are one source pixel unless they straddle an edge.
Tap EnlargedBilinearTap(int in, int out, int d, int k)
{
    const int64_t enlarged = static_cast<int64_t>(k) * in;
    const int64_t num = (2 * static_cast<int64_t>(d) + 1) * enlarged - out,
                  den = 2 * static_cast<int64_t>(out);
    if (num <= 0) return Tap{0, 0};
    const int64_t p = num / den, rem = num % den;
    if (p >= enlarged - 1) return Tap{in - 1, 0};
    if ((p + 1) % k != 0) return Tap{static_cast<int>(p / k), 0};
    const int weight = static_cast<int>((rem * kWhole + out) / den);
    if (weight >= kWhole) return Tap{static_cast<int>((p + 1) / k), 0};
    return Tap{static_cast<int>(p / k), weight};
}

int Lerp(int a, int b, int weight)
{
    return (a * (kWhole - weight) + b * weight + kWhole / 2) >> kWeightBits;
}

int Shift(uint32_t mask) { return mask ? __builtin_ctz(mask) : 0; }
int Bits(uint32_t mask) { return __builtin_popcount(mask); }

// A channel of `bits` (4 to 8) widened to 8 by repeating its top bits, as SDL widens it.
int Widen(uint32_t value, int bits)
{
    return bits >= 8 ? static_cast<int>(value)
                     : static_cast<int>(value << (8 - bits) | value >> (2 * bits - 8));
}

bool Contiguous(uint32_t mask)
{
    return mask && ((mask >> Shift(mask)) & ((mask >> Shift(mask)) + 1)) == 0;
}

// One source pixel as 0x00RRGGBB, the plain way.
uint32_t ReadRgb(const Image& image, int x, int y)
{
    const uint8_t* row = image.pixels + static_cast<std::ptrdiff_t>(y) * image.pitch;
    if (image.bytesPerPixel == 1) return image.palette[row[x]] & 0xFFFFFF;
    uint32_t p = 0;
    if (image.bytesPerPixel == 2) {
        uint16_t v;
        std::memcpy(&v, row + 2 * x, 2);
        p = v;
    } else {
        std::memcpy(&p, row + 4 * x, 4);
    }
    uint32_t rgb = 0;
    for (uint32_t mask : {image.rmask, image.gmask, image.bmask})
        rgb = rgb << 8 | static_cast<uint32_t>(Widen((p & mask) >> Shift(mask), Bits(mask)));
    return rgb;
}

uint32_t ToScreen(const Screen& screen, int r, int g, int b)
{
    return static_cast<uint32_t>(r) << screen.rshift | static_cast<uint32_t>(g) << screen.gshift |
           static_cast<uint32_t>(b) << screen.bshift | screen.amask;
}

#if defined(__SSE2__)
// Lerp on eight 16-bit lanes; the sum stays below 32768.
inline __m128i Blend16(__m128i a, __m128i b, __m128i weight, __m128i inverse)
{
    const __m128i half = _mm_set1_epi16(kWhole / 2);
    return _mm_srli_epi16(
        _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(a, inverse), _mm_mullo_epi16(b, weight)), half),
        kWeightBits);
}
#endif

#if SCALE_AVX2
// AVX2 routines for the hot loops, at the AVX2 level: each does what it can in whole steps
// and returns how many pixels it did; the SSE2 and plain loops do the rest. Blends use
// pmaddubsw on interleaved bytes of the two pixels and byte pairs (64 - w, w) of weights.

// At least 8 pixels. Whole rows are streamed to the screen (from the first 32-byte boundary
// on, after one plain step); short runs are stored plainly, their last step ending at the last
// pixel (redoing a few).
__attribute__((target("avx2"))) inline __m256i Blend8Avx2(const uint32_t* top,
                                                          const uint32_t* bottom, __m256i pairs)
{
    const __m256i half = _mm256_set1_epi16(kWhole / 2);
    __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(top));
    __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bottom));
    __m256i lo = _mm256_maddubs_epi16(_mm256_unpacklo_epi8(a, b), pairs);
    __m256i hi = _mm256_maddubs_epi16(_mm256_unpackhi_epi8(a, b), pairs);
    lo = _mm256_srli_epi16(_mm256_add_epi16(lo, half), kWeightBits);
    hi = _mm256_srli_epi16(_mm256_add_epi16(hi, half), kWeightBits);
    return _mm256_packus_epi16(lo, hi);
}

template <bool Stream>
__attribute__((target("avx2"))) void BlendRowsAvx2(const uint32_t* top, const uint32_t* bottom,
                                                   int weight, uint32_t* out, int n)
{
    const __m256i pairs = _mm256_set1_epi16(static_cast<short>(weight << 8 | (kWhole - weight)));
    int x = 0;
    if (Stream) {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), Blend8Avx2(top, bottom, pairs));
        x = static_cast<int>((32 - (reinterpret_cast<uintptr_t>(out) & 31)) & 31) / 4;
        for (; x + 8 <= n; x += 8)
            _mm256_stream_si256(reinterpret_cast<__m256i*>(out + x),
                                Blend8Avx2(top + x, bottom + x, pairs));
    } else {
        for (; x + 8 <= n; x += 8)
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x),
                                Blend8Avx2(top + x, bottom + x, pairs));
    }
    if (x < n)
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + n - 8),
                            Blend8Avx2(top + n - 8, bottom + n - 8, pairs));
}

// `pairs`: 8 bytes per output pixel, (64 - w, w) four times.
__attribute__((target("avx2"))) int FilterRowAvx2(const uint32_t* in, const int* index,
                                                  const int8_t* pairs, uint32_t* out, int n)
{
    const __m256i interleave =
        _mm256_setr_epi8(0, 4, 1, 5, 2, 6, 3, 7, 8, 12, 9, 13, 10, 14, 11, 15, 0, 4, 1, 5, 2, 6, 3,
                         7, 8, 12, 9, 13, 10, 14, 11, 15);
    const __m256i half = _mm256_set1_epi16(kWhole / 2);
    auto two = [in](int i0, int i1) {  // pixels i0, i0 + 1, i1, i1 + 1
        __m128d low = _mm_castsi128_pd(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(in + i0)));
        return _mm_castpd_si128(_mm_loadh_pd(low, reinterpret_cast<const double*>(in + i1)));
    };
    int x = 0;
    for (; x + 8 <= n; x += 8) {
        const int* i = index + x;
        __m256i r[2];
        for (int half4 = 0; half4 < 2; ++half4) {
            const int* j = i + 4 * half4;
            __m256i p = _mm256_inserti128_si256(_mm256_castsi128_si256(two(j[0], j[1])),
                                                two(j[2], j[3]), 1);
            __m256i w =
                _mm256_loadu_si256(reinterpret_cast<const __m256i*>(pairs + 8 * (x + 4 * half4)));
            r[half4] = _mm256_srli_epi16(
                _mm256_add_epi16(_mm256_maddubs_epi16(_mm256_shuffle_epi8(p, interleave), w), half),
                kWeightBits);
        }
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x),
                            _mm256_permute4x64_epi64(_mm256_packus_epi16(r[0], r[1]), 0xD8));
    }
    return x;
}

// The same where each four output pixels take their pairs from eight source pixels from
// `base[block]` on: one load and one permutation (`perm`, 8 lanes a block) instead of four loads.
__attribute__((target("avx2"))) int FilterRowNearAvx2(const uint32_t* in, const int* base,
                                                      const int32_t* perm, const int8_t* pairs,
                                                      uint32_t* out, int n)
{
    const __m256i interleave =
        _mm256_setr_epi8(0, 4, 1, 5, 2, 6, 3, 7, 8, 12, 9, 13, 10, 14, 11, 15, 0, 4, 1, 5, 2, 6, 3,
                         7, 8, 12, 9, 13, 10, 14, 11, 15);
    const __m256i half = _mm256_set1_epi16(kWhole / 2);
    int x = 0;
    for (; x + 8 <= n; x += 8) {
        __m256i r[2];
        for (int q = 0; q < 2; ++q) {
            const int block = x / 4 + q;
            __m256i p = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + base[block]));
            p = _mm256_permutevar8x32_epi32(
                p, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(perm + 8 * block)));
            __m256i w =
                _mm256_loadu_si256(reinterpret_cast<const __m256i*>(pairs + 8 * (x + 4 * q)));
            r[q] = _mm256_srli_epi16(
                _mm256_add_epi16(_mm256_maddubs_epi16(_mm256_shuffle_epi8(p, interleave), w), half),
                kWeightBits);
        }
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x),
                            _mm256_permute4x64_epi64(_mm256_packus_epi16(r[0], r[1]), 0xD8));
    }
    return x;
}

// Nearest and integer across: each 8 output pixels picked from the 8 source pixels from
// `base[block]` on by one permutation (`perm`, 8 lanes a block); for enlarging, where each
// block's pixels lie that close.
__attribute__((target("avx2"))) int PickRowAvx2(const uint32_t* in, const int* base,
                                                const int32_t* perm, uint32_t* out, int n)
{
    int x = 0;
    for (; x + 8 <= n; x += 8) {
        const int block = x / 8;
        __m256i p = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + base[block]));
        p = _mm256_permutevar8x32_epi32(
            p, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(perm + 8 * block)));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x), p);
    }
    return x;
}

// RGB565 to red at bit 16, green at 8, blue at 0, the channels widened by multiplying the
// masked field so that its top bits repeat below it (as Widen does).
__attribute__((target("avx2"))) int Convert565Avx2(const uint8_t* row, uint32_t* out, int n,
                                                   uint32_t amask)
{
    const __m256i rMask = _mm256_set1_epi16(static_cast<short>(0xF800)),
                  gMask = _mm256_set1_epi16(0x07E0);
    const __m256i five = _mm256_set1_epi16(0x0108), six = _mm256_set1_epi16(0x2080);
    const __m256i alpha = _mm256_set1_epi16(static_cast<short>(amask >> 16));
    int x = 0;
    for (; x + 16 <= n; x += 16) {
        __m256i p = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + 2 * x));
        p = _mm256_permute4x64_epi64(p, 0xD8);  // so that the unpacks below keep the order
        __m256i r = _mm256_mulhi_epu16(_mm256_and_si256(p, rMask), five);
        __m256i g = _mm256_mulhi_epu16(_mm256_and_si256(p, gMask), six);
        __m256i b = _mm256_mulhi_epu16(_mm256_slli_epi16(p, 11), five);
        __m256i gb = _mm256_or_si256(_mm256_slli_epi16(g, 8), b), ar = _mm256_or_si256(r, alpha);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x), _mm256_unpacklo_epi16(gb, ar));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x + 8), _mm256_unpackhi_epi16(gb, ar));
    }
    return x;
}

// 32-bit pixels whose channels are whole bytes: one shuffle puts each channel's byte where the
// screen wants it (`pick`, the same for each pixel), then the alpha mask is set.
__attribute__((target("avx2"))) int Shuffle32Avx2(const uint8_t* row, uint32_t* out, int n,
                                                  const uint8_t* pick, uint32_t amask)
{
    const __m256i order =
        _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(pick)));
    const __m256i alpha = _mm256_set1_epi32(static_cast<int>(amask));
    int x = 0;
    for (; x + 8 <= n; x += 8) {
        __m256i p = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + 4 * x));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x),
                            _mm256_or_si256(_mm256_shuffle_epi8(p, order), alpha));
    }
    return x;
}

#endif

// Rows at least this wide are streamed to the screen with stores that go around the cache:
// the screen is written once and read by the display, not by us. Shorter runs (the changed
// areas of a frame) are stored plainly.
constexpr int kStreamWidth = 256;

void StreamRow([[maybe_unused]] Level level, const uint32_t* in, uint32_t* out, int n)
{
    int x = 0;
#if defined(__SSE2__)
    auto copy4 = [in, out](int at, bool stream) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + at));
        if (stream)
            _mm_stream_si128(reinterpret_cast<__m128i*>(out + at), v);
        else
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + at), v);
    };
    if (level < Level::Sse2) {
    } else if (n >= kStreamWidth) {
        for (; x < n && (reinterpret_cast<uintptr_t>(out + x) & 15) != 0; ++x) out[x] = in[x];
        for (; x + 4 <= n; x += 4) copy4(x, true);
    } else if (n >= 4) {
        // A short run (most are): vectors, the last one ending at the run's end. A library
        // call would cost more than the copy.
        for (; x + 4 <= n; x += 4) copy4(x, false);
        if (x < n) copy4(n - 4, false);
        return;
    }
#endif
    for (; x < n; ++x) out[x] = in[x];
}

// Rows blended down: Lerp(top, bottom, w) per channel, for `n` pixels.
void BlendRows([[maybe_unused]] Level level, const uint32_t* top, const uint32_t* bottom,
               int weight, uint32_t* out, int n)
{
    auto plain = [&](int from, int to) {
        for (int x = from; x < to; ++x) {
            uint32_t a = top[x], b = bottom[x], v = 0;
            for (int s = 0; s < 32; s += 8)
                v |= static_cast<uint32_t>(Lerp(a >> s & 0xFF, b >> s & 0xFF, weight)) << s;
            out[x] = v;
        }
    };
#if SCALE_AVX2
    if (level == Level::Avx2 && n >= 8) {
        if (n >= kStreamWidth)
            BlendRowsAvx2<true>(top, bottom, weight, out, n);
        else
            BlendRowsAvx2<false>(top, bottom, weight, out, n);
        return;
    }
#endif
    int x = 0;
#if defined(__SSE2__)
    if (level < Level::Sse2) {
        plain(0, n);
        return;
    }
    if (n >= kStreamWidth)
        x = std::min(n, static_cast<int>((16 - (reinterpret_cast<uintptr_t>(out) & 15)) & 15) / 4);
    plain(0, x);
    const __m128i zero = _mm_setzero_si128(), w = _mm_set1_epi16(static_cast<short>(weight)),
                  iw = _mm_set1_epi16(static_cast<short>(kWhole - weight));
    for (; x + 4 <= n; x += 4) {
        __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(top + x));
        __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bottom + x));
        __m128i lo = Blend16(_mm_unpacklo_epi8(a, zero), _mm_unpacklo_epi8(b, zero), w, iw);
        __m128i hi = Blend16(_mm_unpackhi_epi8(a, zero), _mm_unpackhi_epi8(b, zero), w, iw);
        __m128i v = _mm_packus_epi16(lo, hi);
        if (n >= kStreamWidth)
            _mm_stream_si128(reinterpret_cast<__m128i*>(out + x), v);
        else
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), v);
    }
#endif
    plain(x, n);
}

}  // namespace

Box FitBox(Scale mode, int imageWidth, int imageHeight, int areaWidth, int areaHeight)
{
    if (imageWidth <= 0 || imageHeight <= 0 || mode == Scale::Stretch)
        return Box{0, 0, areaWidth, areaHeight};
    if (mode == Scale::Integer) {
        int k = std::min(areaWidth / imageWidth, areaHeight / imageHeight);
        if (k >= 1)
            return Box{(areaWidth - k * imageWidth) / 2, (areaHeight - k * imageHeight) / 2,
                       k * imageWidth, k * imageHeight};
    }
    return Letterbox(imageWidth, imageHeight, areaWidth, areaHeight);
}

Tap AxisTap(Scale mode, int in, int out, int d)
{
    if (in <= 0 || out <= 0) return Tap{0, 0};
    switch (mode) {
    case Scale::Nearest:
    case Scale::Integer: {
        int64_t i = (2 * static_cast<int64_t>(d) + 1) * in / (2 * static_cast<int64_t>(out));
        return Tap{static_cast<int>(std::min<int64_t>(i, in - 1)), 0};
    }
    case Scale::Smooth: return EnlargedBilinearTap(in, out, d, 1);
    case Scale::Sharp:
    case Scale::Stretch: break;
    }
    return EnlargedBilinearTap(in, out, d, std::max(1, out / in));
}

bool Supported(const Image& image)
{
    if (!image.pixels || image.width <= 0 || image.height <= 0) return false;
    switch (image.bytesPerPixel) {
    case 1: return image.palette != nullptr;
    case 2:
    case 4:
        for (uint32_t mask : {image.rmask, image.gmask, image.bmask}) {
            if (!Contiguous(mask)) return false;
            int bits = Bits(mask);
            if (image.bytesPerPixel == 2 ? bits < 4 || bits > 8 || Shift(mask) + bits > 16
                                         : bits != 8)
                return false;
        }
        return true;
    default: return false;
    }
}

void ReferenceScale(Scale mode, const Image& image, const Screen& screen, const Box& box)
{
    for (int by = 0; by < box.h; ++by) {
        Tap ty = AxisTap(mode, image.height, box.h, by);
        int y1 = std::min(ty.index + 1, image.height - 1);
        uint8_t* row = screen.pixels + static_cast<std::ptrdiff_t>(box.y + by) * screen.pitch +
                       4 * static_cast<std::ptrdiff_t>(box.x);
        for (int bx = 0; bx < box.w; ++bx) {
            Tap tx = AxisTap(mode, image.width, box.w, bx);
            int x1 = std::min(tx.index + 1, image.width - 1);
            uint32_t p00 = ReadRgb(image, tx.index, ty.index), p01 = ReadRgb(image, x1, ty.index),
                     p10 = ReadRgb(image, tx.index, y1), p11 = ReadRgb(image, x1, y1);
            int c[3];
            for (int i = 0; i < 3; ++i) {
                int s = 16 - 8 * i;
                int top = Lerp(p00 >> s & 0xFF, p01 >> s & 0xFF, tx.weight);
                int bottom = Lerp(p10 >> s & 0xFF, p11 >> s & 0xFF, tx.weight);
                c[i] = Lerp(top, bottom, ty.weight);
            }
            uint32_t pixel = ToScreen(screen, c[0], c[1], c[2]);
            std::memcpy(row + 4 * bx, &pixel, 4);
        }
    }
}

void Scaler::Prepare(platform_common::settings::Scale mode, const Image& image,
                     const Screen& screen, const Box& box)
{
    level_ = platform_common::cpu::Current();
    PrepareFormats(image, screen);
    if (mode == mode_ && image.width == inWidth_ && image.height == inHeight_ &&
        box.w == outWidth_ && box.h == outHeight_)
        return;
    mode_ = mode;
    inWidth_ = image.width;
    inHeight_ = image.height;
    outWidth_ = box.w;
    outHeight_ = box.h;
    PrepareAcross();
    PrepareBlocks();
    PrepareDown();
}

// The image's channels and palette in the screen's format.
void Scaler::PrepareFormats(const Image& image, const Screen& screen)
{
    rshift_ = screen.rshift;
    gshift_ = screen.gshift;
    bshift_ = screen.bshift;
    amask_ = screen.amask;
    const uint32_t masks[3] = {image.rmask, image.gmask, image.bmask};
    const int shifts[3] = {rshift_, gshift_, bshift_};
    for (int c = 0; c < 3; ++c) channels_[c] = Channel{Shift(masks[c]), Bits(masks[c]), shifts[c]};
    fast565_ = image.bytesPerPixel == 2 && image.rmask == 0xF800 && image.gmask == 0x07E0 &&
               image.bmask == 0x001F && rshift_ == 16 && gshift_ == 8 && bshift_ == 0 &&
               (amask_ == 0 || amask_ == 0xFF000000u);
    // 32 bits with each channel a whole byte: where each of the screen's bytes comes from.
    bytePick_ = image.bytesPerPixel == 4;
    for (int c = 0; c < 3; ++c) bytePick_ = bytePick_ && channels_[c].in % 8 == 0;
    sameLayout_ = bytePick_;
    channelMask_ = 0;
    if (bytePick_) {
        uint8_t from[4] = {0x80, 0x80, 0x80, 0x80};  // 0x80: a zero byte
        for (const Channel& c : channels_) {
            from[c.out / 8] = static_cast<uint8_t>(c.in / 8);
            sameLayout_ = sameLayout_ && c.in == c.out;
            channelMask_ |= 0xFFu << c.out;
        }
        for (int i = 0; i < 16; ++i)
            order_[i] = from[i % 4] == 0x80 ? 0x80 : static_cast<uint8_t>(from[i % 4] + i / 4 * 4);
    }
    if (image.bytesPerPixel == 1)
        for (int i = 0; i < 256; ++i) {
            uint32_t rgb = image.palette[i];
            palette_[i] = ToScreen(screen, rgb >> 16 & 0xFF, rgb >> 8 & 0xFF, rgb & 0xFF);
        }
}

// Each output column's tap, and its weights as the vector routines take them.
void Scaler::PrepareAcross()
{
    const platform_common::settings::Scale mode = mode_;
    xIndex_.resize(outWidth_);
    xWeight_.resize(4 * static_cast<size_t>(outWidth_));
    xInverse_.resize(4 * static_cast<size_t>(outWidth_));
    xPairs_.resize(8 * static_cast<size_t>(outWidth_));
    identityX_ = outWidth_ == inWidth_;
    blendsX_ = false;
    for (int x = 0; x < outWidth_; ++x) {
        Tap t = AxisTap(mode, inWidth_, outWidth_, x);
        xIndex_[x] = t.index;
        for (int lane = 0; lane < 4; ++lane) {
            xWeight_[4 * x + lane] = static_cast<uint16_t>(t.weight);
            xInverse_[4 * x + lane] = static_cast<uint16_t>(kWhole - t.weight);
            xPairs_[8 * x + 2 * lane] = static_cast<int8_t>(kWhole - t.weight);
            xPairs_[8 * x + 2 * lane + 1] = static_cast<int8_t>(t.weight);
        }
        identityX_ = identityX_ && t.index == x && t.weight == 0;
        blendsX_ = blendsX_ || t.weight != 0;
    }
}

void Scaler::PrepareBlocks()
{
    // Blocks of four output pixels whose pairs lie within eight source pixels (all of them
    // when enlarging).
    const int blocks = outWidth_ / 4;
    xBase_.resize(blocks);
    xPerm_.resize(8 * static_cast<size_t>(blocks));
    near_ = true;
    for (int b = 0; b < blocks; ++b) {
        const int* i = &xIndex_[4 * b];
        xBase_[b] = i[0];
        near_ = near_ && i[3] + 1 - i[0] <= 7;
        for (int k = 0; k < 4; ++k) {
            xPerm_[8 * b + 2 * k] = std::min(7, i[k] - i[0]);
            xPerm_[8 * b + 2 * k + 1] = std::min(7, i[k] + 1 - i[0]);
        }
    }
    // Blocks of eight output pixels that pick from eight source pixels (all of them when
    // enlarging without blending).
    xPickBase_.resize(outWidth_ / 8);
    xPickPerm_.resize(8 * static_cast<size_t>(outWidth_ / 8));
    pick_ = !blendsX_;
    for (int b = 0; b < outWidth_ / 8; ++b) {
        const int* i = &xIndex_[8 * b];
        xPickBase_[b] = i[0];
        pick_ = pick_ && i[7] - i[0] <= 7;
        for (int k = 0; k < 8; ++k) xPickPerm_[8 * b + k] = std::min(7, i[k] - i[0]);
    }
}

// Each output row's tap, where each source pixel's output begins, and the chunk's rows.
void Scaler::PrepareDown()
{
    const platform_common::settings::Scale mode = mode_;
    yTaps_.resize(outHeight_);
    std::vector<int> yIndex(outHeight_);
    identityY_ = outHeight_ == inHeight_;
    for (int y = 0; y < outHeight_; ++y) {
        yTaps_[y] = AxisTap(mode, inHeight_, outHeight_, y);
        yIndex[y] = yTaps_[y].index;
        identityY_ = identityY_ && yTaps_[y].index == y && yTaps_[y].weight == 0;
    }
    // For each source index s from -1 on, the first output pixel whose first tap is s or later.
    auto firsts = [](const std::vector<int>& index, int in, std::vector<int>* first) {
        first->resize(in + 2);
        for (int s = -1; s <= in; ++s)
            (*first)[s + 1] =
                static_cast<int>(std::lower_bound(index.begin(), index.end(), s) - index.begin());
    };
    firsts(xIndex_, inWidth_, &xFirst_);
    firsts(yIndex, inHeight_, &yFirst_);
    convertedPitch_ =
        inWidth_ + 8;  // the last pixel again, and room for an 8-pixel load from any pixel
}

void Scaler::ConvertRow(const Image& image, int y, int from, int to, uint32_t* out) const
{
    const uint8_t* row = image.pixels + static_cast<std::ptrdiff_t>(y) * image.pitch +
                         static_cast<std::ptrdiff_t>(from) * image.bytesPerPixel;
    const int n = to - from;
    out += from;
    int x = 0;
    if (image.bytesPerPixel == 1) {
        // One load from the palette a pixel: AVX2's gather measured slower than this on the
        // processors at hand (0.22 against 0.17 ms for 800x600 on AMD EPYC).
        for (; x < n; ++x) out[x] = palette_[row[x]];
        return;
    }
#if SCALE_AVX2
    if (bytePick_ && level_ == Level::Avx2) x = Shuffle32Avx2(row, out, n, order_, amask_);
#endif
#if defined(__SSE2__)
    if (sameLayout_ && level_ >= Level::Sse2) {
        // The image's layout is the screen's: a copy that clears the other byte and sets alpha.
        const __m128i keep = _mm_set1_epi32(static_cast<int>(channelMask_)),
                      alpha = _mm_set1_epi32(static_cast<int>(amask_));
        for (; x + 4 <= n; x += 4) {
            __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + 4 * x));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x),
                             _mm_or_si128(_mm_and_si128(p, keep), alpha));
        }
    }
#endif
#if SCALE_AVX2
    if (fast565_ && level_ == Level::Avx2 && n >= 16) {
        // Whole steps, then one more that ends at the last pixel (redoing a few).
        x = Convert565Avx2(row, out, n, amask_);
        if (x < n) Convert565Avx2(row + 2 * (n - 16), out + n - 16, 16, amask_);
        return;
    }
#endif
    const Channel* channels = channels_;
#if defined(__SSE2__)
    if (level_ >= Level::Sse2) {
        __m128i down[3], mask[3], widenUp[3], widenDown[3], up[3];
        for (int c = 0; c < 3; ++c) {
            down[c] = _mm_cvtsi32_si128(channels[c].in);
            mask[c] = _mm_set1_epi32((1 << channels[c].bits) - 1);
            widenUp[c] = _mm_cvtsi32_si128(8 - channels[c].bits);
            widenDown[c] = _mm_cvtsi32_si128(channels[c].bits >= 8 ? 32 : 2 * channels[c].bits - 8);
            up[c] = _mm_cvtsi32_si128(channels[c].out);
        }
        const __m128i alpha = _mm_set1_epi32(static_cast<int>(amask_)), zero = _mm_setzero_si128();
        auto convert4 = [&](__m128i p) {
            __m128i v = alpha;
            for (int c = 0; c < 3; ++c) {
                __m128i value = _mm_and_si128(_mm_srl_epi32(p, down[c]), mask[c]);
                value = _mm_or_si128(_mm_sll_epi32(value, widenUp[c]),
                                     _mm_srl_epi32(value, widenDown[c]));
                v = _mm_or_si128(v, _mm_sll_epi32(value, up[c]));
            }
            return v;
        };
        if (image.bytesPerPixel == 2) {
            for (; x + 8 <= n; x += 8) {
                __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + 2 * x));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x),
                                 convert4(_mm_unpacklo_epi16(p, zero)));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x + 4),
                                 convert4(_mm_unpackhi_epi16(p, zero)));
            }
        } else {
            for (; x + 4 <= n; x += 4)
                _mm_storeu_si128(
                    reinterpret_cast<__m128i*>(out + x),
                    convert4(_mm_loadu_si128(reinterpret_cast<const __m128i*>(row + 4 * x))));
        }
    }
#endif
    for (; x < n; ++x) {
        uint32_t p = 0;
        if (image.bytesPerPixel == 2) {
            uint16_t v;
            std::memcpy(&v, row + 2 * x, 2);
            p = v;
        } else {
            std::memcpy(&p, row + 4 * x, 4);
        }
        uint32_t v = amask_;
        for (int i = 0; i < 3; ++i) {
            const Channel& c = channels[i];
            v |= static_cast<uint32_t>(Widen(p >> c.in & ((1u << c.bits) - 1), c.bits)) << c.out;
        }
        out[x] = v;
    }
}

void Scaler::FilterRow(const uint32_t* in, int from, int to, uint32_t* out) const
{
    const int* index = xIndex_.data();
    if (!blendsX_) {
        int x = from;
#if SCALE_AVX2
        if (level_ == Level::Avx2 && pick_) {
            for (; x < to && x % 8 != 0; ++x) out[x] = in[index[x]];
            x += PickRowAvx2(in, xPickBase_.data() + x / 8, xPickPerm_.data() + x, out + x, to - x);
        }
#endif
        for (; x < to; ++x) out[x] = in[index[x]];
        return;
    }
    int x = from;  // a multiple of 4 unless it is the start of the row
#if SCALE_AVX2
    if (level_ == Level::Avx2 && from % 4 == 0)
        x += near_ ? FilterRowNearAvx2(in, xBase_.data() + from / 4, xPerm_.data() + 2 * from,
                                       xPairs_.data() + 8 * from, out + from, to - from)
                   : FilterRowAvx2(in, index + from, xPairs_.data() + 8 * from, out + from,
                                   to - from);
#endif
#if defined(__SSE2__)
    if (level_ >= Level::Sse2) {
        const __m128i zero = _mm_setzero_si128();
        for (; x + 4 <= to; x += 4) {
            const int* i = index + x;
            __m128i a = _mm_setr_epi32(static_cast<int>(in[i[0]]), static_cast<int>(in[i[1]]),
                                       static_cast<int>(in[i[2]]), static_cast<int>(in[i[3]]));
            __m128i b =
                _mm_setr_epi32(static_cast<int>(in[i[0] + 1]), static_cast<int>(in[i[1] + 1]),
                               static_cast<int>(in[i[2] + 1]), static_cast<int>(in[i[3] + 1]));
            const __m128i* w = reinterpret_cast<const __m128i*>(xWeight_.data() + 4 * x);
            const __m128i* iw = reinterpret_cast<const __m128i*>(xInverse_.data() + 4 * x);
            __m128i lo = Blend16(_mm_unpacklo_epi8(a, zero), _mm_unpacklo_epi8(b, zero),
                                 _mm_loadu_si128(w), _mm_loadu_si128(iw));
            __m128i hi = Blend16(_mm_unpackhi_epi8(a, zero), _mm_unpackhi_epi8(b, zero),
                                 _mm_loadu_si128(w + 1), _mm_loadu_si128(iw + 1));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_packus_epi16(lo, hi));
        }
    }
#endif
    for (; x < to; ++x) {
        uint32_t a = in[index[x]], b = in[index[x] + 1], v = 0;
        int weight = xWeight_[4 * x];
        for (int s = 0; s < 32; s += 8)
            v |= static_cast<uint32_t>(Lerp(a >> s & 0xFF, b >> s & 0xFF, weight)) << s;
        out[x] = v;
    }
}

// Output pixels [from, to) of the chunk's source rows rows[start..count) into their slots of
// the band's filtered rows: each converted, then filtered across (or converted straight into its slot where
// the width is kept). The stages run row after row, not each row through both, so that a
// row's stores have reached the cache before the next stage loads them at other alignments.
void Scaler::MakeRows(const Image& image, const int* rows, const int* slots, int start, int count,
                      int from, int to, Rows& band) const
{
    auto slot = [&](int k) {
        return band.filtered.data() + static_cast<size_t>(slots[k]) * outWidth_;
    };
    if (identityX_) {
        for (int k = start; k < count; ++k) ConvertRow(image, rows[k], from, to, slot(k));
        return;
    }
    const int first = xIndex_[from], last = SourceEnd(to);
    for (int k = start; k < count; ++k) {
        uint32_t* converted = band.converted.data() + static_cast<size_t>(k) * convertedPitch_;
        ConvertRow(image, rows[k], first, last, converted);
        if (last == inWidth_) converted[inWidth_] = converted[inWidth_ - 1];
    }
    for (int k = start; k < count; ++k)
        FilterRow(band.converted.data() + static_cast<size_t>(k) * convertedPitch_, from, to,
                  slot(k));
}

// The output pixels (relative to the box) that read any source pixel of `changed`: those whose
// first tap lies from one pixel before it to its last pixel, across widened to whole blocks of
// four output pixels, as the vector routines take them. Empty where `changed` lies outside the image.
Box Scaler::Area(const Box& changed) const
{
    const int x0 = std::max(0, changed.x), x1 = std::min(inWidth_, changed.x + changed.w);
    const int y0 = std::max(0, changed.y), y1 = std::min(inHeight_, changed.y + changed.h);
    if (x0 >= x1 || y0 >= y1) return Box{};
    // From the first output pixel whose first tap is x0 - 1 or later to the last whose first
    // tap is before x1 (the tables hold index s at s + 1).
    Box area;
    area.x = xFirst_[x0] & ~3;
    area.w = std::min(outWidth_, (xFirst_[x1 + 1] + 3) & ~3) - area.x;
    area.y = yFirst_[y0];
    area.h = yFirst_[y1 + 1] - area.y;
    if (area.w <= 0 || area.h <= 0) return Box{};
    return area;
}

// How many bands `area` is shared out in: explicit parts as many as asked; else, for an area
// large enough, a few bands for each thread the machine offers, so that the threads that wake
// first take over the bands of any that wake late.
int Scaler::Bands(const Box& area) const
{
    if (parts_ > 0) return std::clamp(area.h, 1, parts_);
    // A copy at the image's own size is held by the memory's speed, not the processor's: one
    // thread does it as fast (measured in a window on Xvfb at 16 and 32 bits).
    if (identityX_ && identityY_) return 1;
    const int64_t pixels = static_cast<int64_t>(area.w) * area.h;
    static const int threads = Workers::HelpersFor(kThreads) + 1;
    if (threads == 1 || pixels < 2 * kBandPixels) return 1;
    return static_cast<int>(std::min<int64_t>({4 * threads, pixels / kBandPixels, area.h / 8}));
}

void Scaler::ScaleArea(const Image& image, const Screen& screen, const Box& box, const Box& area)
{
    const int count = Bands(area);
    if (static_cast<int>(bands_.size()) < count) bands_.resize(count);
    for (int i = 0; i < count; ++i) {
        bands_[i].converted.resize(static_cast<size_t>(kChunkRows) * convertedPitch_);
        bands_[i].filtered.resize(static_cast<size_t>(kChunkRows) * outWidth_);
    }
    if (count == 1) {
        ScaleBand(image, screen, box, area, bands_[0]);
        return;
    }
    if (!workers_) {
        const int helpers = parts_ > 0 ? parts_ - 1 : Workers::HelpersFor(kThreads);
        workers_ = std::make_unique<Workers>(helpers);
    }
    // Each band its own output rows: the bytes are those of one pass over the whole area.
    workers_->Run(count, [&](int i) {
        const int y0 = area.y + static_cast<int>(static_cast<int64_t>(area.h) * i / count);
        const int y1 = area.y + static_cast<int>(static_cast<int64_t>(area.h) * (i + 1) / count);
        ScaleBand(image, screen, box, Box{area.x, y0, area.w, y1 - y0}, bands_[i]);
    });
}

void Scaler::ScaleBand(const Image& image, const Screen& screen, const Box& box, const Box& area,
                       Rows& band)
{
    const int from = area.x, to = area.x + area.w, end = area.y + area.h;
    if (identityX_ && identityY_) {
        // The image's own size: each row converted straight onto the screen.
        for (int y = area.y; y < end; ++y)
            ConvertRow(image, y, from, to,
                       reinterpret_cast<uint32_t*>(
                           screen.pixels + static_cast<std::ptrdiff_t>(box.y + y) * screen.pitch +
                           4 * static_cast<std::ptrdiff_t>(box.x)));
        return;
    }
    // Rows per chunk: as many as keep its converted and filtered rows within about half the
    // first-level cache (two for whole rows of a large box), and at least the two a blend reads.
    const int sourceSpan = identityX_ ? 0 : SourceEnd(to) - xIndex_[from];
    const int limit = std::clamp(kChunkBytes / (4 * (sourceSpan + area.w)), 2, kChunkRows);
    int rows[kChunkRows], slots[kChunkRows];
    for (int k = 0; k < kChunkRows; ++k) slots[k] = k;
    int count = 0;
    for (int chunkStart = area.y; chunkStart < end;) {
        // The chunk: output rows from chunkStart on while the source rows they read, in order,
        // fit in `limit`. The last row of the chunk before, where this one reads it again, is
        // kept in its slot.
        int kept = 0;
        if (count > 0 && yTaps_[chunkStart].index == rows[count - 1]) {
            std::swap(slots[0], slots[count - 1]);
            rows[0] = rows[count - 1];
            kept = 1;
        }
        count = kept;
        int chunkEnd = chunkStart;
        for (; chunkEnd < end; ++chunkEnd) {
            const Tap& t = yTaps_[chunkEnd];
            const int last = count ? rows[count - 1] : -1;
            const int more = (t.index > last) + (t.weight != 0 && t.index + 1 > last);
            if (count + more > limit) break;
            if (t.index > last) rows[count++] = t.index;
            if (t.weight != 0 && t.index + 1 > rows[count - 1]) rows[count++] = t.index + 1;
        }
        MakeRows(image, rows, slots, kept, count, from, to, band);
        // Each output row from its one or two filtered rows, streamed out to the screen.
        int k = 0;
        for (int by = chunkStart; by < chunkEnd; ++by) {
            auto* out = reinterpret_cast<uint32_t*>(
                screen.pixels + static_cast<std::ptrdiff_t>(box.y + by) * screen.pitch +
                4 * static_cast<std::ptrdiff_t>(box.x));
            const Tap& t = yTaps_[by];
            while (rows[k] < t.index) ++k;
            const uint32_t* top = band.filtered.data() + static_cast<size_t>(slots[k]) * outWidth_;
            if (t.weight == 0) {
                StreamRow(level_, top + from, out + from, area.w);
            } else {
                const uint32_t* bottom =
                    band.filtered.data() + static_cast<size_t>(slots[k + 1]) * outWidth_;
                BlendRows(level_, top + from, bottom + from, t.weight, out + from, area.w);
            }
        }
        chunkStart = chunkEnd;
    }
#if defined(__SSE2__)
    _mm_sfence();
#endif
}

void Scaler::Scale(platform_common::settings::Scale mode, const Image& image, const Screen& screen,
                   const Box& box)
{
    if (box.w <= 0 || box.h <= 0 || !Supported(image)) return;
    Prepare(mode, image, screen, box);
    ScaleArea(image, screen, box, Box{0, 0, box.w, box.h});
}

void Scaler::Rescale(platform_common::settings::Scale mode, const Image& image,
                     const Screen& screen, const Box& box, const std::vector<Box>& changed,
                     std::vector<Box>* written)
{
    written->clear();
    if (box.w <= 0 || box.h <= 0 || !Supported(image)) return;
    Prepare(mode, image, screen, box);
    for (const Box& c : changed) {
        Box area = Area(c);
        if (area.w <= 0) continue;
        ScaleArea(image, screen, box, area);
        written->push_back(Box{box.x + area.x, box.y + area.y, area.w, area.h});
    }
}

}  // namespace platform_present::scale
