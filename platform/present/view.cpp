// What a window shows, kept between presents (view.h).
#include "present/view.h"

namespace platform_present {

bool View::Begin(const void* screen, int screenWidth, int screenHeight,
                 platform_common::settings::Scale mode, int imageWidth, int imageHeight,
                 platform_common::Box* box)
{
    *box =
        platform_present::scale::FitBox(mode, imageWidth, imageHeight, screenWidth, screenHeight);
    // The image's size counts here only through the box it gives. After Repaint screen_ is null,
    // so any real screen pointer differs.
    bool fresh = screen != screen_ || screenWidth != screenWidth_ ||
                 screenHeight != screenHeight_ || *box != box_ || mode != mode_;
    if (fresh) {
        screen_ = screen;
        screenWidth_ = screenWidth;
        screenHeight_ = screenHeight;
        box_ = *box;
        mode_ = mode;
        // What was recorded describes pixels on the former screen or box, so a partial Show would
        // leave the rest unpainted.
        damage_.Forget();
    }
    return fresh;
}

bool View::Show(const platform_present::scale::Image& image, uint32_t layout,
                const platform_present::scale::Screen& screen,
                const std::vector<platform_common::Box>* known)
{
    const platform_present::damage::Frame frame{image.pixels, image.width,         image.height,
                                                image.pitch,  image.bytesPerPixel, layout,
                                                image.palette};
    // With known areas no comparison is asked for, yet a false from Accept still leads to a whole
    // scale.
    bool partial = known ? damage_.Accept(frame) : damage_.Find(frame, &changed_);
    // Uses the box and mode the last Begin stored. Only Rescale receives written_, so after a
    // whole scale it still holds older areas.
    if (partial)
        scaler_.Rescale(mode_, image, screen, box_, known ? *known : changed_, &written_);
    else
        scaler_.Scale(mode_, image, screen, box_);
    return partial;
}

}  // namespace platform_present
