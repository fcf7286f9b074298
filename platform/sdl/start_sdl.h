// Starting SDL's subsystems.
#ifndef PLATFORM_SDL_START_SDL_H
#define PLATFORM_SDL_START_SDL_H

#include <cstdint>

namespace platform_sdl::start {

// SDL_InitSubSystem(flags), without the session-bus autolaunch that is known to fail (below).
int InitSubSystem(uint32_t flags);

}  // namespace platform_sdl::start

#endif
