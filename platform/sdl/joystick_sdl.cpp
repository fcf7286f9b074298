// The SDL side of DirectInput's joysticks: SDL's joystick and game-controller subsystems, a slot
// for every pad seen (its instance GUID, kept across pulling it out and plugging it back in),
// the pads' controls raw or in the standard layout, loss of the foreground as SDL reports it,
// and the test hooks that attach virtual joysticks and drive them.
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

// Instance GUIDs are this one with the slot in Data1: a pad keeps its GUID while it is pulled
// out and takes it again when plugged back in; one plugged in later never takes another's.
const GUID kInstanceBase = {0x00000000, 0x7a1c, 0x4e0b, {0x9d, 0x35, 'S', 'D', 'L', 'J', 'O', 'Y'}};

// A pad seen since start: SDL's GUID of its model and, while it is plugged in, its instance id.
struct Slot {
    SDL_JoystickGUID model;
    SDL_JoystickID id;
};

struct Joysticks {
    std::vector<Slot> slots;
    std::map<int32_t, SDL_Joystick*> virtuals;  // attached by the test hooks, by instance id
};

Joysticks& State() { return platform_common::KeptState<Joysticks>(); }

int DeviceIndexOf(SDL_JoystickID id)
{
    if (id < 0) return -1;
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
        if (SDL_JoystickGetDeviceInstanceID(i) == id) return i;
    return -1;
}

// Brings the slots up to SDL's list: a pad pulled out leaves its slot free for the same model.
void SyncSlots()
{
    if (!SDL_WasInit(SDL_INIT_JOYSTICK)) return;
    std::vector<Slot>& slots = State().slots;
    for (Slot& slot : slots)
        if (DeviceIndexOf(slot.id) < 0) slot.id = -1;
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(i);
        if (id < 0) continue;
        bool known = false;
        for (const Slot& slot : slots) known = known || slot.id == id;
        if (known) continue;
        SDL_JoystickGUID model = SDL_JoystickGetDeviceGUID(i);
        Slot* free = nullptr;
        for (Slot& slot : slots)
            if (!free && slot.id < 0 && std::memcmp(&slot.model, &model, sizeof model) == 0)
                free = &slot;
        if (free)
            free->id = id;
        else
            slots.push_back({model, id});
    }
}

int IndexOfSlot(int slot)
{
    const std::vector<Slot>& slots = State().slots;
    if (slot < 0 || static_cast<size_t>(slot) >= slots.size()) return -1;
    return DeviceIndexOf(slots[static_cast<size_t>(slot)].id);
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

SDL_Joystick* VirtualJoystick(int joystick)
{
    auto it = State().virtuals.find(joystick);
    return it == State().virtuals.end() ? nullptr : it->second;
}

void DetachVirtual(int32_t id, SDL_Joystick* joystick)
{
    SDL_JoystickClose(joystick);
    int index = DeviceIndexOf(id);
    if (index >= 0) SDL_JoystickDetachVirtual(index);
}

void ResetJoysticks()
{
    for (auto& [id, joystick] : State().virtuals) DetachVirtual(id, joystick);
    State().virtuals.clear();
    State().slots.clear();
}

[[maybe_unused]] const bool kResetRegistered =
    (platform_common::hooks::OnReset(&ResetJoysticks), true);

// The standard layout's buttons, in DirectInput's order.
const SDL_GameControllerButton kPadButtons[] = {
    SDL_CONTROLLER_BUTTON_A,
    SDL_CONTROLLER_BUTTON_B,
    SDL_CONTROLLER_BUTTON_X,
    SDL_CONTROLLER_BUTTON_Y,
    SDL_CONTROLLER_BUTTON_LEFTSHOULDER,
    SDL_CONTROLLER_BUTTON_RIGHTSHOULDER,
    SDL_CONTROLLER_BUTTON_BACK,
    SDL_CONTROLLER_BUTTON_START,
    SDL_CONTROLLER_BUTTON_LEFTSTICK,
    SDL_CONTROLLER_BUTTON_RIGHTSTICK,
};
constexpr int kPadAxes = 5;  // X, Y, Z (the triggers), Rx, Ry

}  // namespace

namespace platform_sdl::joystick {

struct Pad {
    int slot;
    SDL_JoystickID id = -1;
    SDL_Joystick* joystick = nullptr;
    SDL_GameController* controller = nullptr;  // set for pads in SDL's database
};

namespace {

bool OpenAt(Pad* pad, int index)
{
    if (SDL_IsGameController(index)) {
        pad->controller = SDL_GameControllerOpen(index);
        pad->joystick = pad->controller ? SDL_GameControllerGetJoystick(pad->controller) : nullptr;
    } else {
        pad->joystick = SDL_JoystickOpen(index);
    }
    pad->id = pad->joystick ? SDL_JoystickInstanceID(pad->joystick) : -1;
    return pad->joystick != nullptr;
}

void CloseHandles(Pad* pad)
{
    if (pad->controller)
        SDL_GameControllerClose(pad->controller);
    else if (pad->joystick)
        SDL_JoystickClose(pad->joystick);
    pad->controller = nullptr;
    pad->joystick = nullptr;
    pad->id = -1;
}

}  // namespace

bool EnsureJoysticks()
{
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER)) return true;
    platform_sdl::video::EnsureEvents();
    // SDL keeps joystick state still while no window of its own has the keyboard focus, which
    // is always so on the dummy driver.
    SDL_SetHintWithPriority(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1", SDL_HINT_OVERRIDE);
    if (platform_sdl::start::InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        std::fprintf(stderr, "platform: no joysticks: %s\n", SDL_GetError());
        return false;
    }
    // State is read by polling; joystick events would only fill the queue.
    SDL_JoystickEventState(SDL_IGNORE);
    SDL_GameControllerEventState(SDL_IGNORE);
    static bool watching = false;
    if (!watching) SDL_AddEventWatch(WatchForeground, nullptr);
    watching = true;
    return true;
}

void UpdateJoysticks()
{
    if (!SDL_WasInit(SDL_INIT_JOYSTICK)) return;
    SDL_JoystickUpdate();
    SyncSlots();
}

std::vector<int> AttachedSlots()
{
    SyncSlots();
    std::vector<int> attached;
    const std::vector<Slot>& slots = State().slots;
    for (size_t i = 0; i < slots.size(); ++i)
        if (slots[i].id >= 0) attached.push_back(static_cast<int>(i));
    return attached;
}

GUID InstanceGuidOf(int slot)
{
    GUID guid = kInstanceBase;
    guid.Data1 = static_cast<DWORD>(slot);
    return guid;
}

int SlotOfGuid(const GUID& guid)
{
    GUID base = guid;
    base.Data1 = 0;
    if (base != kInstanceBase || guid.Data1 >= State().slots.size()) return -1;
    return static_cast<int>(guid.Data1);
}

bool SlotAttached(int slot)
{
    SyncSlots();
    return IndexOfSlot(slot) >= 0;
}

void DescribeJoystick(int slot, DIDEVICEINSTANCEA* instance)
{
    *instance = DIDEVICEINSTANCEA{};
    instance->dwSize = sizeof(DIDEVICEINSTANCEA);
    instance->guidInstance = InstanceGuidOf(slot);
    int index = IndexOfSlot(slot);
    // Product GUIDs take DirectInput's form for USB devices: product and vendor, then "PIDVID".
    instance->guidProduct = GUID{static_cast<DWORD>(SDL_JoystickGetDeviceProduct(index)) << 16 |
                                     SDL_JoystickGetDeviceVendor(index),
                                 0,
                                 0,
                                 {0, 0, 'P', 'I', 'D', 'V', 'I', 'D'}};
    bool gamepad = index >= 0 && SDL_IsGameController(index);
    instance->dwDevType =
        DIDEVTYPE_JOYSTICK | (gamepad ? DIDEVTYPEJOYSTICK_GAMEPAD : DIDEVTYPEJOYSTICK_TRADITIONAL)
                                 << 8;
    const char* name =
        gamepad ? SDL_GameControllerNameForIndex(index) : SDL_JoystickNameForIndex(index);
    CopyName(name, instance->tszInstanceName, sizeof(instance->tszInstanceName));
    CopyName(name, instance->tszProductName, sizeof(instance->tszProductName));
}

Pad* OpenPad(int slot)
{
    SyncSlots();
    int index = IndexOfSlot(slot);
    if (index < 0) return nullptr;
    Pad* pad = new Pad{slot};
    if (!OpenAt(pad, index)) {
        delete pad;
        return nullptr;
    }
    return pad;
}

void ClosePad(Pad* pad)
{
    if (!pad) return;
    CloseHandles(pad);
    delete pad;
}

bool PadConnected(Pad* pad) { return pad->joystick && SDL_JoystickGetAttached(pad->joystick); }

bool Reconnect(Pad* pad)
{
    if (PadConnected(pad)) return true;
    SyncSlots();
    int index = IndexOfSlot(pad->slot);
    if (index < 0) return false;
    CloseHandles(pad);
    return OpenAt(pad, index);
}

int AxisCount(Pad* pad)
{
    if (pad->controller) return kPadAxes;
    return pad->joystick ? SDL_JoystickNumAxes(pad->joystick) : 0;
}

int HatCount(Pad* pad)
{
    if (pad->controller) return 1;
    return pad->joystick ? SDL_JoystickNumHats(pad->joystick) : 0;
}

int ButtonCount(Pad* pad)
{
    if (pad->controller) return static_cast<int>(sizeof kPadButtons / sizeof kPadButtons[0]);
    return pad->joystick ? SDL_JoystickNumButtons(pad->joystick) : 0;
}

int Axis(Pad* pad, int axis)
{
    if (!pad->controller) return pad->joystick ? SDL_JoystickGetAxis(pad->joystick, axis) : 0;
    SDL_GameController* c = pad->controller;
    switch (axis) {
    case 0: return SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTX);
    case 1: return SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTY);
    case 2: {
        // Both triggers on one axis, as Windows reports an Xbox pad's: each 0..32767.
        int left = SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_TRIGGERLEFT);
        int right = SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_TRIGGERRIGHT);
        // The right trigger all the way is the axis's far end, as SDL's own low end is.
        int z = left - right;
        return z <= -32767 ? -32768 : z;
    }
    case 3: return SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_RIGHTX);
    case 4: return SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_RIGHTY);
    default: return 0;
    }
}

long HatAngle(Pad* pad, int hat)
{
    Uint8 position;
    if (pad->controller) {
        SDL_GameController* c = pad->controller;
        position = static_cast<Uint8>(
            (SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_DPAD_UP) ? SDL_HAT_UP : 0) |
            (SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_DPAD_RIGHT) ? SDL_HAT_RIGHT : 0) |
            (SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_DPAD_DOWN) ? SDL_HAT_DOWN : 0) |
            (SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_DPAD_LEFT) ? SDL_HAT_LEFT : 0));
    } else {
        position = pad->joystick ? SDL_JoystickGetHat(pad->joystick, hat) : SDL_HAT_CENTERED;
    }
    switch (position) {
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

bool Button(Pad* pad, int button)
{
    if (pad->controller)
        return button >= 0 && button < ButtonCount(pad) &&
               SDL_GameControllerGetButton(pad->controller, kPadButtons[button]) != 0;
    return pad->joystick && SDL_JoystickGetButton(pad->joystick, button) != 0;
}

uint32_t Now() { return SDL_GetTicks(); }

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
    State().virtuals[id] = joystick;
    return id;
}

int AttachGamepad(const char* name)
{
    if (!platform_sdl::joystick::EnsureJoysticks()) return -1;
    SDL_VirtualJoystickDesc desc;
    std::memset(&desc, 0, sizeof desc);
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = 6;
    desc.nbuttons = 15;
    desc.name = name;
    int index = SDL_JoystickAttachVirtualEx(&desc);
    if (index < 0) return -1;
    // The entry a game-controller database has for such a pad, whether or not SDL made one.
    char guid[64];
    SDL_JoystickGetGUIDString(SDL_JoystickGetDeviceGUID(index), guid, sizeof guid);
    std::string mapping = std::string(guid) + "," + name +
                          ",a:b0,b:b1,x:b2,y:b3,back:b4,guide:b5,start:b6,leftstick:b7,"
                          "rightstick:b8,leftshoulder:b9,rightshoulder:b10,dpup:b11,dpdown:b12,"
                          "dpleft:b13,dpright:b14,leftx:a0,lefty:a1,rightx:a2,righty:a3,"
                          "lefttrigger:a4,righttrigger:a5,";
    SDL_GameControllerAddMapping(mapping.c_str());
    SDL_Joystick* joystick = SDL_JoystickOpen(index);
    if (!joystick) {
        SDL_JoystickDetachVirtual(index);
        return -1;
    }
    int32_t id = SDL_JoystickInstanceID(joystick);
    State().virtuals[id] = joystick;
    return id;
}

void DetachJoystick(int joystick)
{
    auto it = State().virtuals.find(joystick);
    if (it == State().virtuals.end()) return;
    DetachVirtual(it->first, it->second);
    State().virtuals.erase(it);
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

GUID JoystickInstanceGuid(int joystick)
{
    SyncSlots();
    const std::vector<Slot>& slots = State().slots;
    for (size_t i = 0; i < slots.size(); ++i)
        if (slots[i].id == joystick)
            return platform_sdl::joystick::InstanceGuidOf(static_cast<int>(i));
    return GUID{};
}

void LoseJoystickInput()
{
    if (g_foregroundLoss) g_foregroundLoss(nullptr);
}

}  // namespace platform_testing
