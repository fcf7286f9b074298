// The tracker of changed areas. Hand-written: SDL keeps no record of what changed on a surface.
#include "present/damage.h"

#include "common/cpu.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace platform_present::damage {

namespace {

// Whether kTileBytes bytes differ.
inline bool TileDiffersPlain(const uint8_t* a, const uint8_t* b)
{
    return std::memcmp(a, b, kTileBytes) != 0;
}

#if defined(__SSE2__)
inline bool TileDiffersSse2(const uint8_t* a, const uint8_t* b)
{
    __m128i x = _mm_setzero_si128();
    for (int i = 0; i < kTileBytes; i += 16)
        x = _mm_or_si128(x,
                         _mm_xor_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(a + i)),
                                       _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i))));
    return _mm_movemask_epi8(_mm_cmpeq_epi8(x, _mm_setzero_si128())) != 0xFFFF;
}
#endif

// Compares a row of `n` bytes with its kept copy tile by tile: a tile that differs is marked
// in `dirty` and copied into the kept row. Gives the bytes it did (whole tiles).
template <bool (*Differs)(const uint8_t*, const uint8_t*)>
size_t CompareTiles(const uint8_t* now, uint8_t* kept, size_t n, uint8_t* dirty)
{
    size_t at = 0;
    for (; at + kTileBytes <= n; at += kTileBytes, ++dirty)
        if (Differs(now + at, kept + at)) {
            std::memcpy(kept + at, now + at, kTileBytes);
            *dirty = 1;
        }
    return at;
}

#if defined(__x86_64__) || defined(__i386__)
#define DAMAGE_AVX2 1
// The same with 32-byte steps: the compare is most of a present that changed little.
__attribute__((target("avx2"))) size_t CompareTilesAvx2(const uint8_t* now, uint8_t* kept, size_t n,
                                                        uint8_t* dirty)
{
    static_assert(kTileBytes % 32 == 0, "whole 32-byte steps a tile");
    size_t at = 0;
    for (; at + kTileBytes <= n; at += kTileBytes, ++dirty) {
        __m256i x = _mm256_setzero_si256();
        for (int i = 0; i < kTileBytes; i += 32)
            x = _mm256_or_si256(
                x, _mm256_xor_si256(
                       _mm256_loadu_si256(reinterpret_cast<const __m256i*>(now + at + i)),
                       _mm256_loadu_si256(reinterpret_cast<const __m256i*>(kept + at + i))));
        if (!_mm256_testz_si256(x, x)) {
            std::memcpy(kept + at, now + at, kTileBytes);
            *dirty = 1;
        }
    }
    return at;
}
#endif

using CompareTilesFn = size_t (*)(const uint8_t*, uint8_t*, size_t, uint8_t*);

CompareTilesFn CompareTilesAt(platform_common::cpu::Level level)
{
    switch (level) {
    case platform_common::cpu::Level::Avx2:
#if DAMAGE_AVX2
        return CompareTilesAvx2;
#endif
    case platform_common::cpu::Level::Sse2:
#if defined(__SSE2__)
        return CompareTiles<TileDiffersSse2>;
#endif
    case platform_common::cpu::Level::Plain: break;
    }
    return CompareTiles<TileDiffersPlain>;
}

void CompareRow(CompareTilesFn compareTiles, const uint8_t* now, uint8_t* kept, size_t n,
                uint8_t* dirty)
{
    const size_t at = compareTiles(now, kept, n, dirty);
    if (at < n && std::memcmp(now + at, kept + at, n - at) != 0) {
        std::memcpy(kept + at, now + at, n - at);
        dirty[at / kTileBytes] = 1;
    }
}

}  // namespace

bool Tracker::Same(const Frame& f) const
{
    if (!shaped_ || f.width != width_ || f.height != height_ || f.bytesPerPixel != bytesPerPixel_ ||
        f.layout != layout_ || (f.palette != nullptr) != paletted_)
        return false;
    return !f.palette || std::memcmp(f.palette, palette_, sizeof palette_) == 0;
}

void Tracker::Shape(const Frame& f)
{
    shaped_ = true;
    width_ = f.width;
    height_ = f.height;
    bytesPerPixel_ = f.bytesPerPixel;
    layout_ = f.layout;
    paletted_ = f.palette != nullptr;
    if (f.palette) std::memcpy(palette_, f.palette, sizeof palette_);
}

void Tracker::Keep(const Frame& f)
{
    Shape(f);
    held_ = true;
    const size_t rowBytes = static_cast<size_t>(f.width) * f.bytesPerPixel;
    kept_.resize(rowBytes * f.height);
    for (int y = 0; y < f.height; ++y)
        std::memcpy(kept_.data() + rowBytes * y,
                    f.pixels + static_cast<std::ptrdiff_t>(y) * f.pitch, rowBytes);
}

void Tracker::Forget()
{
    shaped_ = held_ = false;
    kept_.clear();
    kept_.shrink_to_fit();
}

void Comparer::CompareInto(const uint8_t* now, int nowPitch, uint8_t* kept, int keptPitch,
                           int width, int height, int bytesPerPixel, std::vector<Box>* changed)
{
    changed->clear();
    const size_t rowBytes = static_cast<size_t>(width) * bytesPerPixel;
    const int tilesAcross = static_cast<int>((rowBytes + kTileBytes - 1) / kTileBytes);
    dirty_.resize(tilesAcross);
    // Runs of changed tiles, band by band; a run as wide as one that reached the bottom of the
    // band above lengthens it. `open_` holds those, left to right, as indices into `changed`.
    open_.clear();
    const CompareTilesFn compareTiles = CompareTilesAt(platform_common::cpu::Current());
    bool allChanged = true;
    for (int top = 0; top < height; top += kTileRows) {
        const int rows = std::min(kTileRows, height - top);
        std::fill(dirty_.begin(), dirty_.end(), 0);
        for (int y = top; y < top + rows; ++y)
            CompareRow(compareTiles, now + static_cast<std::ptrdiff_t>(y) * nowPitch,
                       kept + static_cast<std::ptrdiff_t>(y) * keptPitch, rowBytes, dirty_.data());
        // Where every tile of the first quarter changed, the rest is taken as changed too
        // (a scrolling or redrawn frame): copied without comparing, the whole one area.
        allChanged = allChanged && std::find(dirty_.begin(), dirty_.end(), 0) == dirty_.end();
        if (allChanged && top + rows < height && 4 * (top + rows) >= height) {
            for (int y = top + rows; y < height; ++y)
                std::memcpy(kept + static_cast<std::ptrdiff_t>(y) * keptPitch,
                            now + static_cast<std::ptrdiff_t>(y) * nowPitch, rowBytes);
            changed->assign(1, Box{0, 0, width, height});
            return;
        }
        next_.clear();
        size_t above = 0;
        for (int t = 0; t < tilesAcross;) {
            if (!dirty_[t]) {
                ++t;
                continue;
            }
            int end = t;
            while (end < tilesAcross && dirty_[end]) ++end;
            const int x0 = t * kTileBytes / bytesPerPixel;
            const int x1 = std::min(width, end * kTileBytes / bytesPerPixel);
            t = end;
            while (above < open_.size() && (*changed)[open_[above]].x < x0) ++above;
            if (above < open_.size() && (*changed)[open_[above]].x == x0 &&
                (*changed)[open_[above]].w == x1 - x0) {
                (*changed)[open_[above]].h += rows;
                next_.push_back(open_[above]);
            } else {
                next_.push_back(changed->size());
                changed->push_back(Box{x0, top, x1 - x0, rows});
            }
        }
        open_.swap(next_);
    }
}

bool Tracker::Find(const Frame& f, std::vector<Box>* changed)
{
    changed->clear();
    if (!f.pixels || f.width <= 0 || f.height <= 0) return false;
    if (!Same(f) || !held_) {
        Keep(f);
        return false;
    }
    const int rowBytes = f.width * f.bytesPerPixel;
    comparer_.CompareInto(f.pixels, f.pitch, kept_.data(), rowBytes, f.width, f.height,
                          f.bytesPerPixel, changed);
    return true;
}

bool Tracker::Accept(const Frame& f)
{
    if (!f.pixels || f.width <= 0 || f.height <= 0) return false;
    // The caller knows what changed, so the copy is not brought up to date (that would copy
    // every changed pixel a second time); a Find after this finds it out of date and keeps
    // the frame whole.
    held_ = false;
    if (!Same(f)) {
        Shape(f);
        return false;
    }
    return true;
}

}  // namespace platform_present::damage
