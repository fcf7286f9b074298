// The present's scaler: where each scaling mode puts the image on the screen, and one pass
// from an 8-, 16- or 32-bit image into a 32-bit screen format at the box's size. A plain
// per-pixel reference routine stands beside the fast one; the two give the same bytes.
#ifndef PLATFORM_PRESENT_SCALE_H
#define PLATFORM_PRESENT_SCALE_H

#include "common/box.h"
#include "common/settings.h"
#include "present/workers.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

namespace platform_present::scale {

using platform_common::settings::Scale;

using platform_common::Box;

// Where the image goes in an area of areaWidth x areaHeight, centred: sharp, nearest and smooth
// take the largest box of the image's aspect that fits; integer the largest whole multiple
// (the letterbox when not even 1x fits); stretch the whole area.
Box FitBox(Scale mode, int imageWidth, int imageHeight, int areaWidth, int areaHeight);

// One output pixel along an axis: the source pixel `index`, blended with the next one by
// weight / 2^kWeightBits (weight 0: `index` alone). A blend of a and b is
// (a * (64 - weight) + b * weight + 32) >> 6 per 8-bit channel, across first, then down.
constexpr int kWeightBits = 6;
struct Tap {
    int index = 0;
    int weight = 0;
};
// The tap of output pixel `d` of `outLength` for a source of `inLength`: nearest and integer
// take the pixel under the output pixel's centre; smooth is bilinear; sharp and stretch are
// bilinear on the image first enlarged by the largest whole multiple that fits, so that
// blends fall only on the edges between source pixels.
Tap AxisTap(Scale mode, int inLength, int outLength, int d);

// An image as it lies in memory. 16 and 32 bits: channel masks (alpha ignored; 16-bit
// channels of 4 to 8 bits). 8 bits: `palette` of 256 colours as 0x00RRGGBB.
struct Image {
    const uint8_t* pixels = nullptr;
    int width = 0, height = 0, pitch = 0;
    int bytesPerPixel = 0;
    uint32_t rmask = 0, gmask = 0, bmask = 0;
    const uint32_t* palette = nullptr;
};

// A 32-bit screen with 8-bit channels at the given bit offsets; `amask` is set in every pixel
// written (0 where the format has no alpha).
struct Screen {
    uint8_t* pixels = nullptr;
    int width = 0, height = 0, pitch = 0;
    int rshift = 16, gshift = 8, bshift = 0;
    uint32_t amask = 0;
};

// True when the scaler takes this image's layout (else the caller converts another way).
bool Supported(const Image& image);

// The plain routine: each pixel of the box from its taps, one at a time.
void ReferenceScale(Scale mode, const Image& image, const Screen& screen, const Box& box);

// The fast routine: the same bytes as ReferenceScale. Each source row is converted once into
// the screen's format and filtered across into a row of the box's width, a chunk of rows at a
// time; each output row is one of those or a blend of two, streamed to the screen. The tables
// and rows it keeps are reused, so once warm a call allocates nothing. Its vector
// instructions are those of platform_common::cpu::Current() at each call. A large area is
// shared out in bands of rows to threads the scaler keeps, each band with rows of its own.
class Scaler {
public:
    // `parts`: every area is shared out in that many bands (at most one a row), on that many
    // threads, the caller's included; 0: as suits the machine and the area's size.
    explicit Scaler(int parts = 0) : parts_(parts) {}
    void Scale(platform_common::settings::Scale mode, const Image& image, const Screen& screen,
               const Box& box);
    // Scales again only the output pixels that depend on the `changed` areas of the image (in
    // image pixels), which come out as Scale would make them; the rest of the screen is left
    // as it is. `written` receives the areas of the screen written, one for each changed area
    // that reaches any output pixel.
    void Rescale(platform_common::settings::Scale mode, const Image& image, const Screen& screen,
                 const Box& box, const std::vector<Box>& changed, std::vector<Box>* written);

private:
    void Prepare(platform_common::settings::Scale mode, const Image& image, const Screen& screen,
                 const Box& box);
    void PrepareFormats(const Image& image, const Screen& screen);
    void PrepareAcross();
    void PrepareBlocks();
    void PrepareDown();
    Box Area(const Box& changed) const;
    // The converted and filtered source rows of a chunk of output rows, one set per band.
    struct Rows {
        std::vector<uint32_t> converted, filtered;
    };
    void ScaleArea(const Image& image, const Screen& screen, const Box& box, const Box& area);
    void ScaleBand(const Image& image, const Screen& screen, const Box& box, const Box& area,
                   Rows& rows);
    int Bands(const Box& area) const;
    void ConvertRow(const Image& image, int y, int from, int to, uint32_t* out) const;
    void FilterRow(const uint32_t* in, int from, int to, uint32_t* out) const;
    // One past the last source pixel that output pixels before `to` read across.
    int SourceEnd(int to) const { return std::min(inWidth_, xIndex_[to - 1] + 2); }
    void MakeRows(const Image& image, const int* rows, const int* slots, int start, int count,
                  int from, int to, Rows& band) const;

    platform_common::cpu::Level level_ = platform_common::cpu::Level::Plain;
    platform_common::settings::Scale mode_ = platform_common::settings::Scale::Sharp;
    int inWidth_ = -1, inHeight_ = -1, outWidth_ = -1, outHeight_ = -1;
    bool identityX_ = false, identityY_ = false, blendsX_ = false;
    std::vector<int> xIndex_;
    std::vector<uint16_t> xWeight_, xInverse_;  // per output pixel: weight, 64 - weight, in 4 lanes
    std::vector<int8_t> xPairs_;                // per output pixel: (64 - weight, weight) 4 times
    std::vector<int> xBase_;                    // per 4 output pixels: their first source pixel
    std::vector<int32_t> xPerm_;                // and where their pairs lie from there
    bool near_ = false;           // every 4 output pixels' pairs within 8 source pixels
    std::vector<int> xPickBase_;  // without blends, per 8 output pixels: their first source pixel
    std::vector<int32_t> xPickPerm_;  // and where each lies from there
    bool pick_ = false;               // every 8 output pixels within 8 source pixels
    std::vector<Tap> yTaps_;
    std::vector<int> xFirst_,
        yFirst_;  // [s + 1]: the first output pixel whose first tap is s or later
    // The source rows of a chunk of output rows: converted into the screen's format (each row
    // its last pixel again, and padding), then filtered across to the box's width.
    static constexpr int kChunkRows = 32, kChunkBytes = 16 * 1024;
    int convertedPitch_ = 0;
    // Output pixels worth a band of their own: a few tens of microseconds of work, well above
    // what waking a thread costs.
    static constexpr int kBandPixels = 32 * 1024;
    static constexpr int kThreads = 4;  // the most an area is shared by
    int parts_ = 0;
    std::vector<Rows> bands_;
    std::unique_ptr<Workers> workers_;
    uint32_t palette_[256] = {};
    // Each source channel: its shift and width in the pixel, and its shift on the screen.
    struct Channel {
        int in = 0, bits = 0, out = 0;
    };
    Channel channels_[3];
    bool fast565_ = false;
    // 32 bits, channels in whole bytes: the shuffle into the screen's order, and whether that
    // order is the image's own (and which bits of a pixel its channels are).
    bool bytePick_ = false, sameLayout_ = false;
    uint8_t order_[16] = {};
    uint32_t channelMask_ = 0;
    int rshift_ = 16, gshift_ = 8, bshift_ = 0;
    uint32_t amask_ = 0;
};

}  // namespace platform_present::scale

#endif
