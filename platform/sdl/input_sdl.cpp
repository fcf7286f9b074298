// The SDL side of DirectInput's keyboard and mouse: an event watch that hands the keys, the
// mouse's motion, buttons and wheel on as SDL queues them (so a press and release between two
// reads is still seen), the keyboard's keys with their names, and relative mouse mode for an
// exclusive mouse.
#include "sdl/input_glue.h"
#include "sdl/sdl_internal.h"
#include "sdl/video_glue.h"

#include "common/codepage1251.h"
#include "common/state.h"

#include <SDL.h>

#include <cmath>

namespace {

struct Input {
    const platform_sdl::input::Feed* feed = nullptr;
    bool watching = false;
};

Input& State() { return platform_common::KeptState<Input>(); }

int SDLCALL WatchInput(void*, SDL_Event* event)
{
    const platform_sdl::input::Feed* feed = State().feed;
    if (!feed) return 0;
    switch (event->type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        if (event->key.repeat) break;
        bool extended = false;
        unsigned scan = platform_sdl::video::ScanCodeOf(event->key.keysym.scancode, &extended);
        if (scan) feed->key(scan, extended, event->type == SDL_KEYDOWN, event->key.timestamp);
        break;
    }
    case SDL_MOUSEMOTION:
        if (event->motion.xrel || event->motion.yrel)
            feed->motion(event->motion.xrel, event->motion.yrel, event->motion.timestamp);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        // SDL counts left, middle, right, then the side buttons; DirectInput left, right, middle.
        static const int kButtons[] = {-1, 0, 2, 1, 3, 4};
        Uint8 b = event->button.button;
        if (b < sizeof kButtons / sizeof kButtons[0] && kButtons[b] >= 0)
            feed->button(kButtons[b], event->type == SDL_MOUSEBUTTONDOWN, event->button.timestamp);
        break;
    }
    case SDL_MOUSEWHEEL: {
        float sign = event->wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
        int delta = static_cast<int>(std::lround(sign * event->wheel.preciseY * WHEEL_DELTA));
        if (delta) feed->wheel(delta, event->wheel.timestamp);
        break;
    }
    default: break;
    }
    return 0;
}

}  // namespace

namespace platform_sdl::input {

bool SetFeed(const Feed* feed)
{
    platform_sdl::video::EnsureEvents();
    if (!SDL_WasInit(SDL_INIT_EVENTS)) return false;
    State().feed = feed;
    if (!State().watching) SDL_AddEventWatch(WatchInput, nullptr);
    State().watching = true;
    return true;
}

std::vector<KeyName> Keys()
{
    std::vector<KeyName> keys;
    for (int scancode = 0; scancode < SDL_NUM_SCANCODES; ++scancode) {
        bool extended = false;
        unsigned scan = platform_sdl::video::ScanCodeOf(scancode, &extended);
        if (!scan) continue;
        const char* name = SDL_GetScancodeName(static_cast<SDL_Scancode>(scancode));
        keys.push_back({scan, extended, platform_common::codepage1251::FromUtf8(name ? name : "")});
    }
    return keys;
}

void HoldPointer(bool hold) { SDL_SetRelativeMouseMode(hold ? SDL_TRUE : SDL_FALSE); }

}  // namespace platform_sdl::input
