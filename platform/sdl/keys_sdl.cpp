// Keys: the table between SDL scancodes, Win32 virtual-key codes and PC scan codes, the keys
// sent as SDL events (keybd_event, the test hooks) and GetAsyncKeyState's view of the keyboard.
#include "sdl/sdl_internal.h"
#include "sdl/video_glue.h"

#include "common/hooks.h"
#include "common/state.h"

#include <SDL.h>

#include <bitset>

namespace {

// Translates keys between SDL scancodes, virtual-key codes and PC scan codes, and keeps the state
// behind the questions "is it down" and "was it pressed". Letters, digits and the low function
// keys are computed from their ranges, and other keys are searched for in one table, from the top.
// A key being down is read from SDL's live keyboard or from the pushed set, while a press is
// recorded by an event watch, which works only once WatchKeyPresses has installed it. SendVk turns
// a virtual key into a scancode and hands it to SendKey.
struct Key {
    int vkey;  // as key messages carry it
    SDL_Scancode scancode;
    // 0 where the table gives no scan code, as for VK_HELP; ScanCodeOf also returns 0 for a key it
    // does not find.
    unsigned scan;  // PC (set 1) scan code
    // Tells apart keys that share a scan code: 0x1C is Return without it and keypad Enter with it.
    bool extended;
};

// Keys that are not letters, digits or function keys, which follow from their ranges.
const Key kKeys[] = {
    {VK_ESCAPE, SDL_SCANCODE_ESCAPE, 0x01, false},
    {VK_OEM_MINUS, SDL_SCANCODE_MINUS, 0x0C, false},
    {VK_OEM_PLUS, SDL_SCANCODE_EQUALS, 0x0D, false},
    {VK_BACK, SDL_SCANCODE_BACKSPACE, 0x0E, false},
    {VK_TAB, SDL_SCANCODE_TAB, 0x0F, false},
    {VK_OEM_4, SDL_SCANCODE_LEFTBRACKET, 0x1A, false},
    {VK_OEM_6, SDL_SCANCODE_RIGHTBRACKET, 0x1B, false},
    {VK_RETURN, SDL_SCANCODE_RETURN, 0x1C, false},
    {VK_CONTROL, SDL_SCANCODE_LCTRL, 0x1D, false},
    {VK_OEM_1, SDL_SCANCODE_SEMICOLON, 0x27, false},
    {VK_OEM_7, SDL_SCANCODE_APOSTROPHE, 0x28, false},
    {VK_OEM_3, SDL_SCANCODE_GRAVE, 0x29, false},
    {VK_SHIFT, SDL_SCANCODE_LSHIFT, 0x2A, false},
    {VK_OEM_5, SDL_SCANCODE_BACKSLASH, 0x2B, false},
    {VK_OEM_COMMA, SDL_SCANCODE_COMMA, 0x33, false},
    {VK_OEM_PERIOD, SDL_SCANCODE_PERIOD, 0x34, false},
    {VK_OEM_2, SDL_SCANCODE_SLASH, 0x35, false},
    {VK_SHIFT, SDL_SCANCODE_RSHIFT, 0x36, false},
    {VK_MULTIPLY, SDL_SCANCODE_KP_MULTIPLY, 0x37, false},
    {VK_MENU, SDL_SCANCODE_LALT, 0x38, false},
    {VK_SPACE, SDL_SCANCODE_SPACE, 0x39, false},
    {VK_CAPITAL, SDL_SCANCODE_CAPSLOCK, 0x3A, false},
    {VK_NUMLOCK, SDL_SCANCODE_NUMLOCKCLEAR, 0x45, true},
    {VK_SCROLL, SDL_SCANCODE_SCROLLLOCK, 0x46, false},
    {VK_NUMPAD7, SDL_SCANCODE_KP_7, 0x47, false},
    {VK_NUMPAD8, SDL_SCANCODE_KP_8, 0x48, false},
    {VK_NUMPAD9, SDL_SCANCODE_KP_9, 0x49, false},
    {VK_SUBTRACT, SDL_SCANCODE_KP_MINUS, 0x4A, false},
    {VK_NUMPAD4, SDL_SCANCODE_KP_4, 0x4B, false},
    {VK_NUMPAD5, SDL_SCANCODE_KP_5, 0x4C, false},
    {VK_NUMPAD6, SDL_SCANCODE_KP_6, 0x4D, false},
    {VK_ADD, SDL_SCANCODE_KP_PLUS, 0x4E, false},
    {VK_NUMPAD1, SDL_SCANCODE_KP_1, 0x4F, false},
    {VK_NUMPAD2, SDL_SCANCODE_KP_2, 0x50, false},
    {VK_NUMPAD3, SDL_SCANCODE_KP_3, 0x51, false},
    {VK_NUMPAD0, SDL_SCANCODE_KP_0, 0x52, false},
    {VK_DECIMAL, SDL_SCANCODE_KP_PERIOD, 0x53, false},
    {VK_OEM_102, SDL_SCANCODE_NONUSBACKSLASH, 0x56, false},
    {VK_F11, SDL_SCANCODE_F11, 0x57, false},
    {VK_F12, SDL_SCANCODE_F12, 0x58, false},
    {VK_RETURN, SDL_SCANCODE_KP_ENTER, 0x1C, true},
    {VK_CONTROL, SDL_SCANCODE_RCTRL, 0x1D, true},
    {VK_DIVIDE, SDL_SCANCODE_KP_DIVIDE, 0x35, true},
    {VK_SNAPSHOT, SDL_SCANCODE_PRINTSCREEN, 0x37, true},
    {VK_MENU, SDL_SCANCODE_RALT, 0x38, true},
    {VK_PAUSE, SDL_SCANCODE_PAUSE, 0x45, false},
    {VK_HOME, SDL_SCANCODE_HOME, 0x47, true},
    {VK_UP, SDL_SCANCODE_UP, 0x48, true},
    {VK_PRIOR, SDL_SCANCODE_PAGEUP, 0x49, true},
    {VK_LEFT, SDL_SCANCODE_LEFT, 0x4B, true},
    {VK_RIGHT, SDL_SCANCODE_RIGHT, 0x4D, true},
    {VK_END, SDL_SCANCODE_END, 0x4F, true},
    {VK_DOWN, SDL_SCANCODE_DOWN, 0x50, true},
    {VK_NEXT, SDL_SCANCODE_PAGEDOWN, 0x51, true},
    {VK_INSERT, SDL_SCANCODE_INSERT, 0x52, true},
    {VK_DELETE, SDL_SCANCODE_DELETE, 0x53, true},
    {VK_LWIN, SDL_SCANCODE_LGUI, 0x5B, true},
    {VK_RWIN, SDL_SCANCODE_RGUI, 0x5C, true},
    {VK_APPS, SDL_SCANCODE_APPLICATION, 0x5D, true},
    {VK_SLEEP, SDL_SCANCODE_SLEEP, 0x5F, true},
    {VK_HELP, SDL_SCANCODE_HELP, 0, false},
    {VK_SELECT, SDL_SCANCODE_SELECT, 0, false},
    {VK_EXECUTE, SDL_SCANCODE_EXECUTE, 0, false},
    {VK_F13, SDL_SCANCODE_F13, 0x64, false},
    {VK_F14, SDL_SCANCODE_F14, 0x65, false},
    {VK_F15, SDL_SCANCODE_F15, 0x66, false},
    {VK_F16, SDL_SCANCODE_F16, 0x67, false},
    {VK_F17, SDL_SCANCODE_F17, 0x68, false},
    {VK_F18, SDL_SCANCODE_F18, 0x69, false},
    {VK_F19, SDL_SCANCODE_F19, 0x6A, false},
    {VK_F20, SDL_SCANCODE_F20, 0x6B, false},
    {VK_F21, SDL_SCANCODE_F21, 0x6C, false},
    {VK_F22, SDL_SCANCODE_F22, 0x6D, false},
    {VK_F23, SDL_SCANCODE_F23, 0x6E, false},
    {VK_F24, SDL_SCANCODE_F24, 0x76, false},
};

// PC scan codes of the letters A..Z.
const unsigned char kLetterScan[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17,
                                       0x24, 0x25, 0x26, 0x32, 0x31, 0x18, 0x19, 0x10, 0x13,
                                       0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};

struct Keys {
    // Kept apart from SDL's keyboard state, which events queued with SDL_PushEvent do not change.
    std::bitset<SDL_NUM_SCANCODES> pushed;  // sent as events, by scancode
    std::bitset<256> pressed;               // went down since GetAsyncKeyState last asked, by vkey
};

Keys& State() { return platform_common::KeptState<Keys>(); }

// The comma expression registers the reset handler during static initialisation and then yields 0
// for the constant. The handler clears both sets, so no key stays down or pressed across a reset.
const int kRegistered = (platform_common::hooks::OnReset([] {
                             State().pushed.reset();
                             State().pressed.reset();
                         }),
                         0);

// The side's own code of a modifier (VK_LSHIFT ...), or 0.
int SidedVk(int scancode)
{
    // The table gives both sides of a modifier the same generic code, so the side has to be found
    // here.
    switch (scancode) {
    case SDL_SCANCODE_LSHIFT: return VK_LSHIFT;
    case SDL_SCANCODE_RSHIFT: return VK_RSHIFT;
    case SDL_SCANCODE_LCTRL: return VK_LCONTROL;
    case SDL_SCANCODE_RCTRL: return VK_RCONTROL;
    case SDL_SCANCODE_LALT: return VK_LMENU;
    case SDL_SCANCODE_RALT: return VK_RMENU;
    default: return 0;
    }
}

// Called by SDL for each event as it is queued: a key press marks its codes.
int NotePress(void*, SDL_Event* event)
{
    // SDL ignores what an event watch returns, so 0 drops nothing from the queue.
    if (event->type != SDL_KEYDOWN) return 0;
    int scancode = event->key.keysym.scancode;
    // Left Shift marks both VK_SHIFT and VK_LSHIFT; a letter marks one code, because SidedVk gives
    // 0 and the range check skips it.
    for (int vkey : {platform_sdl::video::VkFromScancode(scancode), SidedVk(scancode)})
        if (vkey > 0 && vkey < 256) State().pressed[static_cast<size_t>(vkey)] = true;
    return 0;
}

// The scancodes behind one GetAsyncKeyState code: both sides for the generic modifiers.
int ScancodesOfVk(int vkey, int out[2])
{
    switch (vkey) {
    case VK_SHIFT: out[0] = SDL_SCANCODE_LSHIFT, out[1] = SDL_SCANCODE_RSHIFT; return 2;
    case VK_CONTROL: out[0] = SDL_SCANCODE_LCTRL, out[1] = SDL_SCANCODE_RCTRL; return 2;
    case VK_MENU: out[0] = SDL_SCANCODE_LALT, out[1] = SDL_SCANCODE_RALT; return 2;
    case VK_LSHIFT: out[0] = SDL_SCANCODE_LSHIFT; return 1;
    case VK_RSHIFT: out[0] = SDL_SCANCODE_RSHIFT; return 1;
    case VK_LCONTROL: out[0] = SDL_SCANCODE_LCTRL; return 1;
    case VK_RCONTROL: out[0] = SDL_SCANCODE_RCTRL; return 1;
    case VK_LMENU: out[0] = SDL_SCANCODE_LALT; return 1;
    case VK_RMENU: out[0] = SDL_SCANCODE_RALT; return 1;
    // Both Enter keys share VK_RETURN, and ScancodeFromVk alone would find only the main one.
    case VK_RETURN: out[0] = SDL_SCANCODE_RETURN, out[1] = SDL_SCANCODE_KP_ENTER; return 2;
    default: break;
    }
    int scancode = platform_sdl::video::ScancodeFromVk(vkey);
    out[0] = scancode;
    // A count of 0 for an unknown code keeps IsVkDown from looking at any key.
    return scancode ? 1 : 0;
}

}  // namespace

namespace platform_sdl::video {

// Returns the generic code for modifiers and 0 for a key without one. Letters count from 'A':
// SDL_SCANCODE_C is two past SDL_SCANCODE_A and gives 'C'.
int VkFromScancode(int scancode)
{
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z)
        return 'A' + scancode - SDL_SCANCODE_A;
    // SDL puts 0 after 9, while the character codes put '0' before '1', so zero needs its own
    // line.
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9)
        return '1' + scancode - SDL_SCANCODE_1;
    if (scancode == SDL_SCANCODE_0) return '0';
    // F13 to F24 come from the table, as their scancodes do not follow on from F12.
    if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F12)
        return VK_F1 + scancode - SDL_SCANCODE_F1;
    for (const Key& key : kKeys)
        if (key.scancode == scancode) return key.vkey;
    return 0;
}

// Not a full inverse of VkFromScancode: where several keys share a code, this picks one of them.
// Returns 0 when there is none.
int ScancodeFromVk(int vkey)
{
    if (vkey >= 'A' && vkey <= 'Z') return SDL_SCANCODE_A + vkey - 'A';
    if (vkey >= '1' && vkey <= '9') return SDL_SCANCODE_1 + vkey - '1';
    if (vkey == '0') return SDL_SCANCODE_0;
    if (vkey >= VK_F1 && vkey <= VK_F12) return SDL_SCANCODE_F1 + vkey - VK_F1;
    // The sided codes have no rows in the table.
    switch (vkey) {
    case VK_LSHIFT: return SDL_SCANCODE_LSHIFT;
    case VK_RSHIFT: return SDL_SCANCODE_RSHIFT;
    case VK_LCONTROL: return SDL_SCANCODE_LCTRL;
    case VK_RCONTROL: return SDL_SCANCODE_RCTRL;
    case VK_LMENU: return SDL_SCANCODE_LALT;
    case VK_RMENU: return SDL_SCANCODE_RALT;
    default: break;
    }
    // The first row wins, so row order matters: VK_SHIFT gives left Shift and VK_RETURN the main
    // Return key.
    for (const Key& key : kKeys)
        if (key.vkey == vkey) return key.scancode;
    return 0;
}

// `extended` must not be null; it is written on every path, and only table rows can set it.
unsigned ScanCodeOf(int scancode, bool* extended)
{
    *extended = false;
    // Letter scan codes follow the keyboard's rows rather than the alphabet, hence the lookup
    // array.
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z)
        return kLetterScan[scancode - SDL_SCANCODE_A];
    // Here 0 can stay in the range, as it follows 9 in both numberings: 5 gives 0x06 and 0 gives
    // 0x0B.
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_0)
        return 0x02 + static_cast<unsigned>(scancode - SDL_SCANCODE_1);
    // Stops at F10 (0x44); F11 and F12 jump to 0x57 and 0x58 and are read from the table.
    if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F10)
        return 0x3B + static_cast<unsigned>(scancode - SDL_SCANCODE_F1);
    for (const Key& key : kKeys) {
        if (key.scancode == scancode) {
            *extended = key.extended;
            return key.scan;
        }
    }
    return 0;
}

// Does not look at Num Lock itself, so the caller decides when it applies. Other keys get their
// `vkey` back unchanged.
int KeypadNavigationVk(int scancode, int vkey)
{
    switch (scancode) {
    case SDL_SCANCODE_KP_7: return VK_HOME;
    case SDL_SCANCODE_KP_8: return VK_UP;
    case SDL_SCANCODE_KP_9: return VK_PRIOR;
    case SDL_SCANCODE_KP_4: return VK_LEFT;
    case SDL_SCANCODE_KP_5: return VK_CLEAR;
    case SDL_SCANCODE_KP_6: return VK_RIGHT;
    case SDL_SCANCODE_KP_1: return VK_END;
    case SDL_SCANCODE_KP_2: return VK_DOWN;
    case SDL_SCANCODE_KP_3: return VK_NEXT;
    case SDL_SCANCODE_KP_0: return VK_INSERT;
    case SDL_SCANCODE_KP_PERIOD: return VK_DELETE;
    default: return vkey;
    }
}

void SetPushedKey(int scancode, bool down)
{
    // The bitset's index operator is unchecked, so the range test must come first; 0 is SDL's
    // unknown key.
    if (scancode > 0 && scancode < SDL_NUM_SCANCODES)
        State().pushed[static_cast<size_t>(scancode)] = down;
}

bool IsPushedKeyDown(int scancode)
{
    return scancode > 0 && scancode < SDL_NUM_SCANCODES &&
           State().pushed[static_cast<size_t>(scancode)];
}

// One side is enough: with only right Shift held, VK_SHIFT finds left Shift up, then returns true
// on the second pass.
bool IsVkDown(int vkey)
{
    int scancodes[2] = {0, 0};
    int count = ScancodesOfVk(vkey, scancodes);
    for (int i = 0; i < count; ++i) {
        int scancode = scancodes[i];
        // SDL's keyboard array is read only while video is initialised; pushed keys count either
        // way.
        bool live = scancode > 0 && scancode < SDL_NUM_SCANCODES && SDL_WasInit(SDL_INIT_VIDEO) &&
                    SDL_GetKeyboardState(nullptr)[scancode] != 0;
        if (live || IsPushedKeyDown(scancode)) return true;
    }
    return false;
}

// Reading clears the mark, so a second call returns false until another key-down event. Generic
// and sided codes are separate marks: taking VK_SHIFT leaves VK_LSHIFT set.
bool TakeVkPressed(int vkey)
{
    if (vkey <= 0 || vkey >= 256) return false;
    bool pressed = State().pressed[static_cast<size_t>(vkey)];
    State().pressed[static_cast<size_t>(vkey)] = false;
    return pressed;
}

void WatchKeyPresses()
{
    // Removing first keeps a repeated call from stacking a second watch. SDL matches callback and
    // user data, so both calls must pass the same pair.
    SDL_DelEventWatch(NotePress, nullptr);
    SDL_AddEventWatch(NotePress, nullptr);
}

void SendVk(int vkey, bool extended, bool down)
{
    int scancode = ScancodeFromVk(vkey);
    // ScancodeFromVk gives the left or main key for these three codes, and the extended flag
    // selects the right or keypad one. For other codes the flag changes nothing.
    if (extended) {
        if (vkey == VK_CONTROL) scancode = SDL_SCANCODE_RCTRL;
        if (vkey == VK_MENU) scancode = SDL_SCANCODE_RALT;
        if (vkey == VK_RETURN) scancode = SDL_SCANCODE_KP_ENTER;
    }
    SendKey(scancode, down);
}

}  // namespace platform_sdl::video
