// What a window shows: the image scaled into its box on a 32-bit screen, kept between
// presents so that after the first only what changed in the image is scaled and sent again.
#ifndef PLATFORM_PRESENT_VIEW_H
#define PLATFORM_PRESENT_VIEW_H

#include "common/box.h"
#include "common/settings.h"
#include "present/damage.h"
#include "present/scale.h"

#include <cstdint>
#include <vector>

namespace platform_present {

class View {
public:
    // Starts a present of an image of imageWidth x imageHeight onto `screen` (any value naming
    // the screen's memory) of the given size; `box` receives where the image goes. True when
    // the screen is to be painted whole first, bars included: a new screen, size, box or mode,
    // or after Repaint.
    bool Begin(const void* screen, int screenWidth, int screenHeight,
               platform_common::settings::Scale mode, int imageWidth, int imageHeight,
               platform_common::Box* box);
    // Scales the image into the box: only what changed since the image last shown where that
    // is known (`known`, vouched for by the caller) or found by comparing; else whole. True
    // when only Written() is to be sent; false when the whole box is.
    bool Show(const platform_present::scale::Image& image, uint32_t layout,
              const platform_present::scale::Screen& screen,
              const std::vector<platform_common::Box>* known);
    // The image went to the screen another way: the next Show scales it whole.
    void Forget() { damage_.Forget(); }
    // The next Begin paints the whole screen (its memory was made anew, maybe where it was).
    void Repaint() { screen_ = nullptr; }
    // True while the screen still holds the last image shown.
    bool Holds(const void* screen) const { return screen_ && screen_ == screen; }
    // The areas of the screen the last partial Show wrote.
    const std::vector<platform_common::Box>& Written() const { return written_; }

private:
    const void* screen_ = nullptr;
    int screenWidth_ = 0, screenHeight_ = 0;
    platform_common::Box box_;
    platform_common::settings::Scale mode_ = platform_common::settings::Scale::Sharp;
    platform_present::scale::Scaler scaler_;
    platform_present::damage::Tracker damage_;
    std::vector<platform_common::Box> changed_, written_;
};

}  // namespace platform_present

#endif
