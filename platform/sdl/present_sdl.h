// What the present's software and GPU paths share.
#ifndef PLATFORM_SDL_PRESENT_SDL_H
#define PLATFORM_SDL_PRESENT_SDL_H

#include "present/scale.h"

#include <cstdint>

struct SDL_Surface;

namespace platform_sdl::video {

// The scaler's view of an SDL surface, or false where it does not take the surface's layout;
// an 8-bit surface's palette is written into `palette` (256 entries).
bool DescribeImage(SDL_Surface* image, uint32_t* palette, platform_present::scale::Image* out);

}  // namespace platform_sdl::video

#endif
