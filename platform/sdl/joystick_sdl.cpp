// The SDL side of DirectInput: SDL's joystick subsystem, the attached joysticks with their
// instance GUIDs and descriptions, loss of the foreground as SDL reports it, and the test
// hooks that attach virtual joysticks and drive them.
#include "sdl/start_sdl.h"
#include "sdl/joystick_glue.h"
#include "sdl/sdl_internal.h"
#include "sdl/video_glue.h"

#include "testing.h"
#include "common/codepage1251.h"
#include "common/state.h"
#include "common/hooks.h"

#include <dinput.h>

#include <SDL.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>

namespace {

void (*g_foregroundLoss)(HWND) = nullptr;

// Instance GUIDs are this one with the SDL instance id in Data1: a joystick keeps its GUID
// for as long as it stays attached, and one attached later never takes an earlier one's.
const GUID kInstanceBase = {0x00000000, 0x7a1c, 0x4e0b, {0x9d, 0x35, 'S', 'D', 'L', 'J', 'O', 'Y'}};

int DeviceIndexOf(int32_t id)
{
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
        if (SDL_JoystickGetDeviceInstanceID(i) == id) return i;
    return -1;
}

void CopyName(const char* utf8, CHAR* out, size_t size)
{
    std::string text = platform_common::codepage1251::FromUtf8(utf8 ? utf8 : "");
    std::snprintf(out, size, "%s", text.c_str());
}

// Windows takes devices away from a window as it loses the foreground; SDL tells of that as
// the event is queued, which catches a loss and regain between two reads.
int SDLCALL WatchForeground(void*, SDL_Event* event)
{
    if (event->type != SDL_WINDOWEVENT) return 0;
    Uint8 what = event->window.event;
    if (what != SDL_WINDOWEVENT_FOCUS_LOST && what != SDL_WINDOWEVENT_MINIMIZED &&
        what != SDL_WINDOWEVENT_HIDDEN)
        return 0;
    platform_sdl::video::SdlWindow* screen =
        platform_sdl::video::FindSdlWindowById(event->window.windowID);
    platform_sdl::video::WindowInfo window;
    if (!screen || !platform_sdl::video::Describe(screen->hwnd, &window)) return 0;
    if (g_foregroundLoss) g_foregroundLoss(screen->hwnd);
    return 0;
}

// Virtual joysticks the test hooks attached, by instance id, with the handle that drives them.
struct VirtualSticks {
    std::map<int32_t, SDL_Joystick*> byId;
};

std::map<int32_t, SDL_Joystick*>& Virtuals()
{
    return platform_common::KeptState<VirtualSticks>().byId;
}

SDL_Joystick* VirtualJoystick(int joystick)
{
    auto it = Virtuals().find(joystick);
    return it == Virtuals().end() ? nullptr : it->second;
}

void DetachVirtual(int32_t id, SDL_Joystick* joystick)
{
    SDL_JoystickClose(joystick);
    int index = DeviceIndexOf(id);
    if (index >= 0) SDL_JoystickDetachVirtual(index);
}

void ResetJoysticks()
{
    for (auto& [id, joystick] : Virtuals()) DetachVirtual(id, joystick);
    Virtuals().clear();
}

[[maybe_unused]] const bool kResetRegistered =
    (platform_common::hooks::OnReset(&ResetJoysticks), true);

}  // namespace

namespace platform_sdl::joystick {

bool EnsureJoysticks()
{
    if (SDL_WasInit(SDL_INIT_JOYSTICK)) return true;
    platform_sdl::video::EnsureEvents();
    // SDL keeps joystick state still while no window of its own has the keyboard focus, which
    // is always so on the dummy driver.
    SDL_SetHintWithPriority(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1", SDL_HINT_OVERRIDE);
    if (platform_sdl::start::InitSubSystem(SDL_INIT_JOYSTICK) != 0) {
        std::fprintf(stderr, "platform: no joysticks: %s\n", SDL_GetError());
        return false;
    }
    // State is read by polling; joystick events would only fill the queue.
    SDL_JoystickEventState(SDL_IGNORE);
    static bool watching = false;
    if (!watching) SDL_AddEventWatch(WatchForeground, nullptr);
    watching = true;
    return true;
}

void UpdateJoysticks()
{
    if (SDL_WasInit(SDL_INIT_JOYSTICK)) SDL_JoystickUpdate();
}

std::vector<int32_t> AttachedJoysticks()
{
    std::vector<int32_t> ids;
    if (!SDL_WasInit(SDL_INIT_JOYSTICK)) return ids;
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(i);
        if (id >= 0) ids.push_back(id);
    }
    return ids;
}

GUID InstanceGuidOf(int32_t id)
{
    GUID guid = kInstanceBase;
    guid.Data1 = static_cast<DWORD>(id);
    return guid;
}

int32_t JoystickOfGuid(const GUID& guid)
{
    GUID base = guid;
    base.Data1 = 0;
    if (base != kInstanceBase) return -1;
    for (int32_t id : AttachedJoysticks())
        if (static_cast<DWORD>(id) == guid.Data1) return id;
    return -1;
}

void DescribeJoystick(int32_t id, DIDEVICEINSTANCEA* instance)
{
    *instance = DIDEVICEINSTANCEA{};
    instance->dwSize = sizeof(DIDEVICEINSTANCEA);
    instance->guidInstance = InstanceGuidOf(id);
    // Product GUIDs take DirectInput's form for USB devices: product and vendor, then "PIDVID".
    int index = DeviceIndexOf(id);
    instance->guidProduct = GUID{static_cast<DWORD>(SDL_JoystickGetDeviceProduct(index)) << 16 |
                                     SDL_JoystickGetDeviceVendor(index),
                                 0,
                                 0,
                                 {0, 0, 'P', 'I', 'D', 'V', 'I', 'D'}};
    instance->dwDevType = DIDEVTYPE_JOYSTICK | DIDEVTYPEJOYSTICK_TRADITIONAL << 8;
    const char* name = SDL_JoystickNameForIndex(index);
    CopyName(name, instance->tszInstanceName, sizeof(instance->tszInstanceName));
    CopyName(name, instance->tszProductName, sizeof(instance->tszProductName));
}

_SDL_Joystick* OpenJoystick(int32_t id)
{
    int index = DeviceIndexOf(id);
    return index < 0 ? nullptr : SDL_JoystickOpen(index);
}

void CloseJoystick(_SDL_Joystick* joystick) { SDL_JoystickClose(joystick); }

bool IsAttached(_SDL_Joystick* joystick) { return SDL_JoystickGetAttached(joystick); }

int AxisCount(_SDL_Joystick* joystick) { return SDL_JoystickNumAxes(joystick); }

int HatCount(_SDL_Joystick* joystick) { return SDL_JoystickNumHats(joystick); }

int ButtonCount(_SDL_Joystick* joystick) { return SDL_JoystickNumButtons(joystick); }

int Axis(_SDL_Joystick* joystick, int axis) { return SDL_JoystickGetAxis(joystick, axis); }

long HatAngle(_SDL_Joystick* joystick, int hat)
{
    switch (SDL_JoystickGetHat(joystick, hat)) {
    case SDL_HAT_UP: return 0;
    case SDL_HAT_RIGHTUP: return 4500;
    case SDL_HAT_RIGHT: return 9000;
    case SDL_HAT_RIGHTDOWN: return 13500;
    case SDL_HAT_DOWN: return 18000;
    case SDL_HAT_LEFTDOWN: return 22500;
    case SDL_HAT_LEFT: return 27000;
    case SDL_HAT_LEFTUP: return 31500;
    default: return -1;
    }
}

bool Button(_SDL_Joystick* joystick, int button)
{
    return SDL_JoystickGetButton(joystick, button) != 0;
}

void SetForegroundLossHandler(void (*handler)(HWND hwnd)) { g_foregroundLoss = handler; }

}  // namespace platform_sdl::joystick

namespace platform_testing {

int AttachJoystick(int axes, int buttons, int hats, const char* name)
{
    if (!platform_sdl::joystick::EnsureJoysticks()) return -1;
    SDL_VirtualJoystickDesc desc;
    std::memset(&desc, 0, sizeof desc);
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_UNKNOWN;
    desc.naxes = static_cast<Uint16>(axes);
    desc.nbuttons = static_cast<Uint16>(buttons);
    desc.nhats = static_cast<Uint16>(hats);
    desc.name = name;
    int index = SDL_JoystickAttachVirtualEx(&desc);
    if (index < 0) return -1;
    SDL_Joystick* joystick = SDL_JoystickOpen(index);
    if (!joystick) {
        SDL_JoystickDetachVirtual(index);
        return -1;
    }
    int32_t id = SDL_JoystickInstanceID(joystick);
    Virtuals()[id] = joystick;
    return id;
}

void DetachJoystick(int joystick)
{
    auto it = Virtuals().find(joystick);
    if (it == Virtuals().end()) return;
    DetachVirtual(it->first, it->second);
    Virtuals().erase(it);
}

void SetJoystickAxis(int joystick, int axis, int value)
{
    if (SDL_Joystick* virt = VirtualJoystick(joystick))
        SDL_JoystickSetVirtualAxis(virt, axis,
                                   static_cast<Sint16>(SDL_clamp(value, -32768, 32767)));
}

void SetJoystickButton(int joystick, int button, bool down)
{
    if (SDL_Joystick* virt = VirtualJoystick(joystick))
        SDL_JoystickSetVirtualButton(virt, button, down ? SDL_PRESSED : SDL_RELEASED);
}

void SetJoystickHat(int joystick, int hat, int position)
{
    if (SDL_Joystick* virt = VirtualJoystick(joystick))
        SDL_JoystickSetVirtualHat(virt, hat, static_cast<Uint8>(position));
}

GUID JoystickInstanceGuid(int joystick) { return platform_sdl::joystick::InstanceGuidOf(joystick); }

void LoseJoystickInput()
{
    if (g_foregroundLoss) g_foregroundLoss(nullptr);
}

}  // namespace platform_testing
