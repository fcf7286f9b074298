// The SDL glue's keyboard and mouse for DirectInput (input_sdl.cpp): the SDL events the window's
// messages come from, handed on as SDL queues them, the keys the keyboard has, and the pointer
// held for an exclusive mouse.
#ifndef PLATFORM_SDL_INPUT_GLUE_H
#define PLATFORM_SDL_INPUT_GLUE_H

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace platform_sdl::input {

// What DirectInput registers to be told of input; `time` is SDL's milliseconds of the event.
struct Feed {
    // A key by its PC scan code (set 1) and the E0 prefix; key repeats are not passed on.
    void (*key)(unsigned scan, bool extended, bool down, uint32_t time);
    void (*motion)(int dx, int dy, uint32_t time);  // the mouse's own movement, unbounded
    // 0 left, 1 right, 2 middle, 3 and 4 the side buttons.
    void (*button)(int button, bool down, uint32_t time);
    void (*wheel)(int delta, uint32_t time);  // WHEEL_DELTA a notch, positive away from the user
};
// Starts SDL's events if they are not yet running; false when SDL cannot.
bool SetFeed(const Feed* feed);

struct KeyName {
    unsigned scan;
    bool extended;
    std::string name;  // SDL's name of the key, Windows-1251
};
// Every key the keyboard has a scan code for.
std::vector<KeyName> Keys();

// An exclusive mouse: the pointer hidden and held, its motion unbounded by the screen's edges.
void HoldPointer(bool hold);

}  // namespace platform_sdl::input

#endif
