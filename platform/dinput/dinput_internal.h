// Private declarations of the DirectInput library: the DirectInput object and joystick devices
// on the SDL glue's joysticks.
#ifndef PLATFORM_DINPUT_DINPUT_INTERNAL_H
#define PLATFORM_DINPUT_DINPUT_INTERNAL_H

#include <dinput.h>

#include "common/hooks.h"
#include "sdl/joystick_glue.h"

#include <cstdint>
#include <vector>

namespace platform_dinput {

using platform_common::hooks::Armed;  // true when a test armed the call to fail

// The SDL joystick glue (../sdl/joystick_glue.h) these devices read through.
using platform_sdl::joystick::AttachedJoysticks;
using platform_sdl::joystick::CloseJoystick;
using platform_sdl::joystick::DescribeJoystick;
using platform_sdl::joystick::EnsureJoysticks;
using platform_sdl::joystick::InstanceGuidOf;
using platform_sdl::joystick::JoystickOfGuid;
using platform_sdl::joystick::OpenJoystick;
using platform_sdl::joystick::UpdateJoysticks;

// ---- devices (dinput_device.cpp) ----
class DirectInput;

// One axis's properties: the range it reports and its dead zone and saturation in
// ten-thousandths of the half range around the centre.
struct AxisSettings {
    LONG min = 0;
    LONG max = 65535;
    DWORD deadZone = 0;
    DWORD saturation = 10000;
};

// The reading of a raw SDL axis position (-32768..32767) under an axis's settings.
LONG ScaleAxis(int raw, const AxisSettings& axis);

constexpr int kAxes = 8;  // X, Y, Z, Rx, Ry, Rz and two sliders, in DIJOYSTATE's order

class Device final : public IDirectInputDevice7A {
public:
    Device(DirectInput* owner, int32_t joystickId, _SDL_Joystick* joystick);

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    HRESULT STDMETHODCALLTYPE Acquire() override;
    HRESULT STDMETHODCALLTYPE GetDeviceState(DWORD size, LPVOID data) override;
    HRESULT STDMETHODCALLTYPE Poll() override;
    HRESULT STDMETHODCALLTYPE SetCooperativeLevel(HWND hwnd, DWORD flags) override;
    HRESULT STDMETHODCALLTYPE SetDataFormat(LPCDIDATAFORMAT format) override;
    HRESULT STDMETHODCALLTYPE SetProperty(DIPROPGUID_& property, LPCDIPROPHEADER header) override;
    HRESULT STDMETHODCALLTYPE Unacquire() override;

    // Takes the device away if it is acquired: the next GetDeviceState gives DIERR_INPUTLOST.
    void TakeAway();
    HWND Window() const { return hwnd_; }
    bool Foreground() const { return (level_ & DISCL_FOREGROUND) != 0; }

private:
    ~Device();
    // Takes the device away when its window is no longer in the foreground or the joystick
    // was detached.
    void CheckStillHeld();
    bool HasAxis(int axis) const;
    void ReadState(DIJOYSTATE* state) const;

    DirectInput* owner_;
    int32_t joystickId_;
    _SDL_Joystick* joystick_;
    ULONG refs_ = 1;
    HWND hwnd_ = nullptr;
    DWORD level_ = DISCL_NONEXCLUSIVE | DISCL_BACKGROUND;
    bool formatSet_ = false;
    bool acquired_ = false;
    bool lost_ = false;  // taken away; the next GetDeviceState reports it
    AxisSettings axes_[kAxes];
};

// Every device alive, oldest first.
std::vector<Device*>& Devices();
// The glue's word that a window lost the foreground (null: every device loses its input).
void LoseForeground(HWND hwnd);

class DirectInput final : public IDirectInput7A {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    HRESULT STDMETHODCALLTYPE CreateDeviceEx(REFGUID instance, REFIID iid, LPVOID* device,
                                             LPUNKNOWN outer) override;
    HRESULT STDMETHODCALLTYPE EnumDevices(DWORD devType, LPDIENUMDEVICESCALLBACKA callback,
                                          LPVOID context, DWORD flags) override;

private:
    ~DirectInput() = default;
    ULONG refs_ = 1;
};

}  // namespace platform_dinput

#endif
