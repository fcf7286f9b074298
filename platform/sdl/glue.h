// The SDL glue: the one place that knows SDL's video, events, audio and joysticks. The
// platform's libraries reach SDL through what this header declares.
#ifndef PLATFORM_SDL_GLUE_H
#define PLATFORM_SDL_GLUE_H

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "present/scale.h"
#include "user32/user32_internal.h"

struct SDL_Surface;
struct SDL_Window;

namespace platform_video {

// Exclusive full-screen mode of width x height for the window: a borderless full-screen
// window showing the image scaled to fit with its aspect kept (letterboxed), or, when the
// windowed setting is on, a window of exactly that size. False when the window is gone.
bool SetDisplayMode(HWND hwnd, int width, int height);
// Back to the window as it was before SetDisplayMode.
void RestoreDisplayMode(HWND hwnd);

// Shows `image` (the mode's size; an 8-bit image through its SDL palette) in the window at once.
// `changed`, where given, are the areas of the image that differ from the image last shown, so
// that they need not be found; the caller vouches for it (the image was what was last shown,
// then changed only there). True when the window now shows the image; false when nothing
// was shown (no window, minimised, gone, or no window surface).
bool Present(HWND hwnd, SDL_Surface* image, const std::vector<platform_scale::Box>* changed = nullptr);

// True while the window is minimised.
bool IsMinimized(HWND hwnd);

// Called when a window is minimised or restored, after its WM_ACTIVATE is queued.
void SetMinimizeHandler(void (*handler)(HWND hwnd, bool minimized));

}  // namespace platform_video

// The glue's side for user32 (video_sdl.cpp; the event path in events_sdl.cpp).
namespace platform_video_glue {

// Initialises SDL video once; false (with a line on standard error unless `quiet`) when
// there is no display.
bool EnsureVideo(bool quiet = false);
// True after EnsureVideo(false) found no display, until it finds one.
bool DisplayMissing();
// Initialises SDL's event queue alone, for test hooks used before any window exists.
void EnsureEvents();
// The SDL window behind `hwnd` (borderless for WS_POPUP; x INT32_MIN lets SDL place it).
bool CreateSdlWindow(HWND hwnd, DWORD style, const char* titleUtf8, int x, int y, int width,
                     int height, SDL_Surface* icon);
void DestroySdlWindow(HWND hwnd);
void ShowSdlWindow(HWND hwnd, bool visible, bool minimized);
// The window whose SDL window has SDL's id `id`, or null.
platform_user32::Window* FindWindowBySdlId(uint32_t id);
// The one event path: pumps SDL and turns every pending event into messages.
void PumpEvents();
// Waits up to `milliseconds` for the next SDL event, leaving it queued for PumpEvents.
void WaitForEvent(int milliseconds);
// Before a frame reaches the screen: waits for its deadline under the max_fps setting.
void PaceFrame();
// Lets SDL read its devices so that its keyboard and mouse state is current.
void PumpDevices();
bool IsScancodeDown(int scancode);
bool IsMouseButtonDown(int button);
void SetCursorVisible(bool visible);
// True where a message box can be shown to a user (a real display, not the dummy driver).
bool CanShowMessageBox();
SDL_Window* MessageBoxParent(HWND owner);
// The platform's own modal box (message_box_sdl.cpp), for where SDL's cannot open: the
// caption, the Windows-1251 text drawn by gdi32, one OK button. False when it cannot open.
bool ShowOwnMessageBox(SDL_Window* parent, const char* captionUtf8, const char* text1251);
// Tells the minimise handler set with platform_video::SetMinimizeHandler.
void NotifyMinimized(HWND hwnd, bool minimized);
// Switches a display-mode window between full screen and a window (Alt+Enter).
void ToggleFullscreen(HWND hwnd);
// A point in window pixels in the display mode's coordinates (through the letterbox scaling,
// clamped to the mode); unchanged while the window has no mode.
POINT MapToMode(HWND hwnd, int x, int y);
// X11 (video_x11.cpp): watches a window's X window for destruction from outside; notes
// DestroyNotify events; hands out, once each, the windows whose X window is gone.
void WatchX11Window(HWND hwnd, SDL_Window* window);
void NoteX11Event(const SDL_SysWMmsg* message);
HWND TakeGoneX11Window();
// 1 while a window manager runs on the window's X display, 0 while none does, -1 when the
// window is not on X11.
int X11WindowManagerRunning(SDL_Window* window);
// Presentation (present_sdl.cpp): drops what is kept for a window's presents, so the next
// one starts afresh (bars painted again); shows the last frame again after an expose; makes
// the next present paint the whole window (after a resize, whose window surface is new);
// forgets every window and the present count.
void ForgetPresent(SDL_Window* window);
void ShowLastFrame(SDL_Window* window);
void RepaintNextPresent(SDL_Window* window);
void ResetPresent();
// True where new windows should be OpenGL windows, as the GPU path may use them.
bool WantsGlWindow();
// For tests: whether the window presents through the GPU path, and the whole picture it
// shows as 0x00RRGGBB (read back from the renderer or the window surface).
bool GpuPresenting(HWND hwnd);
bool GrabPresented(HWND hwnd, std::vector<uint32_t>* rgb, int* width, int* height);
// Geometry, the pointer and input a program sends (cursor_sdl.cpp), in screen coordinates:
// the display mode's while a window shows one full screen. The screen's size; the window's
// client area and frame (false when it has no SDL window); moving and sizing it (either may
// be null); its title; the pointer warped to or confined in a rectangle (null frees it);
// keys, buttons (1 left, 2 middle, 3 right) and wheel turns (WHEEL_DELTA a notch) queued as
// SDL events for the event path; the bell.
void ScreenSize(int* width, int* height);
int DisplayCount();
bool WindowFrame(HWND hwnd, RECT* client, RECT* frame);
void MoveSdlWindow(HWND hwnd, const POINT* position, const SIZE* size);
void SetSdlWindowTitle(HWND hwnd, const char* titleUtf8);
void WarpPointer(POINT screen);
void ConfinePointer(const RECT* screen);
void SendKey(int scancode, bool down);
void SendMouseButton(int button, bool down, POINT screen);
void SendWheel(int delta, bool horizontal);
void Beep();
// Back to a fresh process's state, after the windows are gone.
void ResetScreen();
void ResetEvents();

}  // namespace platform_video_glue

// The glue's side for DirectSound (audio_sdl.cpp): the default audio device, shared by every
// client that opens it. Its sound is 44.1 kHz, interleaved stereo, 16-bit signed, left first.
namespace platform_audio_glue {

constexpr int kRate = 44100;
constexpr int kChannels = 2;
constexpr int kFrames = 1024;  // frames per callback: about 23 ms

// Writes `frames` frames of a client's sound to `out`, on SDL's audio thread.
using AudioCallback = void (*)(void* userdata, int16_t* out, size_t frames);

// Starts the default device for a client whose callback gives its sound; the client's handle,
// or 0 when there is no device or the process is ending. At exit the device closes and its
// thread stops; clients may still end after that (from statics made before the device).
int OpenDevice(AudioCallback callback, void* userdata);
// While the device is locked no callback runs.
void LockDevice(int client);
void UnlockDevice(int client);
// A paused client's callback is not called.
void PauseDevice(int client, bool paused);
// Ends the client; the device closes with its last client, once no callback runs.
void CloseDevice(int client);

}  // namespace platform_audio_glue

// The glue's side for DirectInput (joystick_sdl.cpp): SDL's joysticks.
struct _SDL_Joystick;
struct DIDEVICEINSTANCEA;
namespace platform_joystick_glue {

// Starts SDL's joystick subsystem once, with background events on: the foreground rules are
// applied by DirectInput, not by SDL. False when SDL cannot start it.
bool EnsureJoysticks();
// Lets SDL read its joysticks and notice attached and detached ones.
void UpdateJoysticks();
// The attached joysticks in SDL's order, by SDL instance id.
std::vector<int32_t> AttachedJoysticks();
// The instance GUID DirectInput lists a joystick under, and back (-1 when none matches).
GUID InstanceGuidOf(int32_t id);
int32_t JoystickOfGuid(const GUID& guid);
// Fills a device instance record for a joystick.
void DescribeJoystick(int32_t id, DIDEVICEINSTANCEA* instance);
// Opens a joystick for a device; null when it is no longer attached.
_SDL_Joystick* OpenJoystick(int32_t id);
void CloseJoystick(_SDL_Joystick* joystick);

}  // namespace platform_joystick_glue

#endif
