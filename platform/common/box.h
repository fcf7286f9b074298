// A rectangle of pixels by its top-left corner and size: the image areas the present, the
// scaler and DirectDraw's primary pass between them.
#ifndef PLATFORM_COMMON_BOX_H
#define PLATFORM_COMMON_BOX_H

namespace platform_common {

struct Box {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const Box& o) const { return x == o.x && y == o.y && w == o.w && h == o.h; }
    bool operator!=(const Box& o) const { return !(*this == o); }
};

}  // namespace platform_common

#endif
