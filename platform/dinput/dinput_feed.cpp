// The system keyboard and mouse as DirectInput sees them: the glue's input events (the ones the
// window's messages come from) kept as the keyboard's and the mouse buttons' state and handed
// to the acquired keyboard and mouse devices; the pointer held while an exclusive mouse is.
#include "dinput/dinput_internal.h"

#include "common/state.h"
#include "sdl/input_glue.h"

#include <bitset>

namespace platform_dinput {

namespace {

struct Feed {
    std::bitset<256> keys;  // by DIK code
    std::bitset<kMouseButtons> buttons;
    bool started = false;
    bool holding = false;
};

Feed& State() { return platform_common::KeptState<Feed>(); }

template <typename F>
void ForAcquired(Kind kind, F&& f)
{
    for (Device* device : Devices())
        if (device->DeviceKind() == kind && device->Acquired()) f(device);
}

void OnKey(unsigned scan, bool extended, bool down, uint32_t time)
{
    unsigned dik = DikOf(scan, extended);
    if (State().keys[dik] == down) return;
    State().keys[dik] = down;
    ForAcquired(Kind::Keyboard, [&](Device* device) {
        int object = device->ObjectOf([](const Object&) { return true; }, static_cast<int>(dik));
        if (object >= 0) device->Report(object, down ? 0x80 : 0, time);
    });
}

void OnMotion(int dx, int dy, uint32_t time)
{
    ForAcquired(Kind::Mouse, [&](Device* device) {
        if (dx) device->Move(0, dx, time);
        if (dy) device->Move(1, dy, time);
    });
}

void OnButton(int button, bool down, uint32_t time)
{
    if (button < 0 || button >= kMouseButtons || State().buttons[button] == down) return;
    State().buttons[button] = down;
    ForAcquired(Kind::Mouse, [&](Device* device) {
        int object = device->ObjectOf([](const Object& o) { return !IsAxis(o); }, button);
        if (object >= 0) device->Report(object, down ? 0x80 : 0, time);
    });
}

void OnWheel(int delta, uint32_t time)
{
    ForAcquired(Kind::Mouse, [&](Device* device) { device->Move(2, delta, time); });
}

const platform_sdl::input::Feed kFeed = {&OnKey, &OnMotion, &OnButton, &OnWheel};

// A fresh platform's keyboard and mouse have nothing held.
void ResetFeed()
{
    State().keys.reset();
    State().buttons.reset();
}

[[maybe_unused]] const bool kResetRegistered = (platform_common::hooks::OnReset(&ResetFeed), true);

}  // namespace

bool StartFeed()
{
    platform_sdl::joystick::SetForegroundLossHandler(&LoseForeground);
    if (State().started) return true;
    State().started = platform_sdl::input::SetFeed(&kFeed);
    return State().started;
}

bool KeyDown(unsigned dik) { return dik < 256 && State().keys[dik]; }

bool MouseButtonDown(int button)
{
    return button >= 0 && button < kMouseButtons && State().buttons[button];
}

void UpdatePointerHold()
{
    bool hold = false;
    for (Device* device : Devices())
        hold = hold ||
               (device->DeviceKind() == Kind::Mouse && device->Acquired() && device->Exclusive());
    if (hold == State().holding) return;
    State().holding = hold;
    platform_sdl::input::HoldPointer(hold);
}

}  // namespace platform_dinput
