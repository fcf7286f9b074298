// What changed in the image between two presents, so that only that is scaled and sent to the
// display again. Games redraw their whole frame each time (the star field fills it before it
// draws), so the calls that drew it cannot tell; the image is compared instead with a copy of
// what was last presented, in tiles of a few rows by a cache line or two of bytes.
#ifndef PLATFORM_PRESENT_DAMAGE_H
#define PLATFORM_PRESENT_DAMAGE_H

#include "common/box.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform_present::damage {

using platform_common::Box;

// Tile size: rows, and bytes of a row.
constexpr int kTileRows = 8;
constexpr int kTileBytes = 32;

// An image as the tracker compares it: its rows' bytes, and what else decides how they look
// (for 8 bits the palette; otherwise `palette` is null), and a word naming its pixel layout.
struct Frame {
    const uint8_t* pixels = nullptr;
    int width = 0, height = 0, pitch = 0, bytesPerPixel = 0;
    uint32_t layout = 0;
    const uint32_t* palette = nullptr;  // 256 entries
};

// The compare itself: `now` against `kept` (`height` rows of `width` pixels, each buffer's rows
// its pitch apart) tile by tile; each tile that differs is copied from `now` into `kept`, so
// that `kept` then holds `now`. The changed areas, none overlapping, go to `changed`. Keeps its
// working rows between calls.
class Comparer {
public:
    void CompareInto(const uint8_t* now, int nowPitch, uint8_t* kept, int keptPitch, int width,
                     int height, int bytesPerPixel, std::vector<Box>* changed);

private:
    std::vector<uint8_t> dirty_;  // per tile across, in the band being compared
    std::vector<size_t> open_, next_;
};

class Tracker {
public:
    // Compares the frame with the kept copy, which then holds the frame. False when there is
    // nothing to compare with: the first frame, or one of another size, layout or palette
    // (the caller presents it whole). Else true, with the changed areas in image pixels,
    // none overlapping, in `changed` (empty when nothing changed).
    bool Find(const Frame& frame, std::vector<Box>* changed);
    // For a frame whose changes since the last the caller knows: true where those can be
    // presented alone, false where the frame is to be presented whole (where Find would give
    // false). The kept copy is then out of date: the next Find gives false.
    bool Accept(const Frame& frame);
    // The next Find gives false.
    void Forget();

private:
    bool Same(const Frame& frame) const;
    void Shape(const Frame& frame);
    void Keep(const Frame& frame);

    bool shaped_ = false;  // the last frame's shape (size, layout, palette) is known
    bool held_ = false;    // and kept_ holds that frame
    std::vector<uint8_t> kept_;
    int width_ = 0, height_ = 0, bytesPerPixel_ = 0;
    uint32_t layout_ = 0;
    bool paletted_ = false;
    uint32_t palette_[256] = {};
    Comparer comparer_;
};

}  // namespace platform_present::damage

#endif
