// Test hooks of the Linux platform: inject faults, drive input, watch what the platform did.
// Tests that use these run on the Linux build only; the Windows build has no such header.
#ifndef PLATFORM_TESTING_H
#define PLATFORM_TESTING_H

#include <windows.h>
#include <ddraw.h>
#include <dsound.h>

#include "common/cpu.h"

#include <string>
#include <vector>

namespace platform_testing {

// Puts the platform back as a fresh process has it: no windows, classes, timers or queued
// messages, no pending quit, no held keys, no armed failures (those that never fired are
// reported, see OnUnfiredFailure), message box list empty, clock running, no row padding,
// the default video-memory budget. Objects the test still holds (DirectDraw objects,
// surfaces) are not touched.
void Reset();

// Makes a later call of the named operation fail with `result`: the call after `skip`
// further successful ones fails, once. Names are "Interface::Method" for interface methods
// ("IDirectDraw7::SetDisplayMode", "IDirectDraw7::CreateSurface", "IDirectDrawSurface7::Restore",
// "IDirectDrawSurface7::Lock", "IDirectDrawSurface7::GetDC", "IDirectDrawSurface7::SetColorKey")
// and the bare name for functions ("DirectDrawCreateEx", "RegisterClassA", "CreateWindowExA").
// Sound and file mapping: "DirectSoundCreate", "IDirectSound::SetCooperativeLevel",
// "IDirectSound::CreateSoundBuffer", "IDirectSoundBuffer::Lock", "IDirectSoundBuffer::GetStatus",
// "CreateFileMappingA", "MapViewOfFile".
// Folder listings: "inotify_add_watch" (that lookup reads the folder without keeping it).
// DirectInput: "DirectInputCreateEx", "IDirectInput7A::EnumDevices",
// "IDirectInput7A::CreateDeviceEx", and "IDirectInputDevice7A::" with SetCooperativeLevel,
// SetDataFormat, SetProperty, Acquire, Poll, GetDeviceState, GetDeviceData (for every device and
// every interface version).
// The present's GPU path (which then falls back to software): "SDL_CreateRenderer",
// "SDL_CreateTexture", "SDL_UpdateTexture", "SDL_RenderCopy", "SDL_RenderPresent".
// For a Win32 function `result` becomes the thread's last error code.
void FailCall(const char* name, long result, int skip = 0);
// A failure armed by FailCall that has not fired by the next Reset (or ReportUnfiredFailures)
// means the test did not reach the call it meant to fail: each is given to `report` (the test
// support's reporter fails the test), or without one written to standard error. Either way the
// armed failures are then cleared.
void OnUnfiredFailure(void (*report)(const std::string& name));
void ReportUnfiredFailures();

// Video memory left for surfaces that ask for it; the default is 32 MiB per process.
void SetVideoMemoryFree(size_t bytes);
size_t VideoMemoryFree();

// Marks a surface lost, as when its memory is taken away.
void LoseSurface(IDirectDrawSurface7* surface);

// The vector instructions of the pixel routines (the present's compare and scaler, DirectDraw's
// fills and keyed copies): `level` from now on, or the best below it this processor has, until
// Reset goes back to the cpu setting. Gives the level in use.
platform_common::cpu::Level SetCpuLevel(platform_common::cpu::Level level);
// The levels this processor has, plain first: run a check of those routines at each.
const std::vector<platform_common::cpu::Level>& CpuLevels();

// Bytes added to every row of surfaces created from now on (0: rows are packed).
void SetRowPadding(int bytes);

// Freezes timeGetTime at `ms` until ReleaseClock.
void SetClock(DWORD ms);
void ReleaseClock();

// Holds or releases a key for GetAsyncKeyState, by virtual-key code.
void HoldKey(int vkey, bool down);

// Input as SDL delivers it to the window, in window pixels; it becomes messages in PeekMessageA.
void PushMouseMotion(int x, int y);
void PushMouseButton(int button /* 1 left, 2 middle, 3 right */, bool down, int clicks = 1);
void PushKey(int vkey, bool down);
void PushText(const char* utf8);
void PushCloseRequest();
void PushMinimized(bool minimized);

// Virtual joysticks (SDL's), listed by DirectInput after the joysticks attached before them.
// `axes` up to 8 are X, Y, Z, Rx, Ry, Rz and two sliders; `hats` up to 4 are the POVs.
// AttachJoystick gives the handle the calls below take, or -1; Reset detaches them all.
int AttachJoystick(int axes = 2, int buttons = 12, int hats = 0,
                   const char* name = "Virtual Joystick");
// A virtual pad SDL's game-controller database knows (the hook adds its entry): raw axes 0..5
// the left stick, the right stick and the left and right triggers; raw buttons 0..14 A, B, X,
// Y, Back, Guide, Start, the sticks' presses, the left and right shoulders, and the pad's up,
// down, left and right. Driven with the calls below by those raw numbers.
int AttachGamepad(const char* name = "Virtual Pad");
void DetachJoystick(int joystick);
// Raw positions as SDL reports them: axes -32768..32767 (0 centred), hats a mask of
// 1 up, 2 right, 4 down, 8 left. Devices see them at their next Poll or GetDeviceState.
void SetJoystickAxis(int joystick, int axis, int value);
void SetJoystickButton(int joystick, int button, bool down);
void SetJoystickHat(int joystick, int hat, int position);
// The instance GUID DirectInput lists the joystick under.
GUID JoystickInstanceGuid(int joystick);
// Takes every acquired DirectInput device away, as a loss of the foreground does: its next
// GetDeviceState gives DIERR_INPUTLOST, later ones DIERR_NOTACQUIRED until it is acquired again.
void LoseJoystickInput();

// Message boxes requested so far, oldest first; text and caption as passed (Windows-1251).
struct MessageBoxRecord {
    HWND owner;
    std::string text;
    std::string caption;
    UINT type;
    bool ownerVisible;  // the owner was a visible window when the box was asked for
};
const std::vector<MessageBoxRecord>& MessageBoxes();

// What the screen shows: the number of presentations so far, the window's size, and the
// colour (0xRRGGBB) of one window pixel as last presented.
int PresentCount();
void WindowSize(int* width, int* height);
// Stops SDL video; the next window starts it again, with the SDL_VIDEODRIVER of then.
void StopVideo();
DWORD PresentedPixel(int x, int y);

// Mixes the next `frames` frames of a DirectSound object's sound into `out` on the calling
// thread: 44.1 kHz, interleaved stereo, 16-bit signed, left first. From the first call on, the
// object's audio device takes no sound of its own, so only these calls move its buffers on;
// Reset gives the device back its thread.
void MixAudio(IDirectSound* sound, short* out, int frames);

// Renders the next `frames` frames of the MIDI synthesiser (the same format as MixAudio) on the
// calling thread, playing the MIDI streams' events as it goes. From the first call on (one with
// no frames only takes over), the audio device takes no MIDI of its own; Reset gives it back.
void MixMidi(short* out, int frames);

}  // namespace platform_testing

#endif
