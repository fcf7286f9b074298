// DirectInput joystick devices: cooperative level and acquisition with the foreground rules,
// the predefined joystick format, axis properties (range, dead zone, saturation) and the
// DIJOYSTATE read from SDL's joystick state.
#include "dinput/dinput_internal.h"

#include "replay/replay.h"

#include <algorithm>
#include <cmath>

namespace platform_dinput {

namespace {

constexpr uintptr_t kPropRange = 4;
constexpr uintptr_t kPropDeadZone = 5;
constexpr uintptr_t kPropSaturation = 6;
constexpr DWORD kFullScale = 10000;  // dead zone and saturation unit: ten-thousandths
constexpr DWORD kCentredPov = 0xFFFFFFFFu;
constexpr int kPovs = 4;
constexpr int kButtons = 32;

// The predefined joystick format, also when the caller passes a copy of it.
bool IsJoystickFormat(LPCDIDATAFORMAT format)
{
    const DIDATAFORMAT& known = c_dfDIJoystick;
    if (!format) return false;
    if (format == &known) return true;
    if (format->dwSize != known.dwSize || format->dwObjSize != known.dwObjSize ||
        format->dwFlags != known.dwFlags || format->dwDataSize != known.dwDataSize ||
        format->dwNumObjs != known.dwNumObjs || !format->rgodf)
        return false;
    for (DWORD i = 0; i < known.dwNumObjs; ++i) {
        const DIOBJECTDATAFORMAT& a = format->rgodf[i];
        const DIOBJECTDATAFORMAT& b = known.rgodf[i];
        if (a.pguid != b.pguid || a.dwOfs != b.dwOfs || a.dwType != b.dwType ||
            a.dwFlags != b.dwFlags)
            return false;
    }
    return true;
}

// The axis at a data offset of DIJOYSTATE, or -1 when the offset holds none.
int AxisAtOffset(DWORD offset)
{
    if (offset % sizeof(LONG) != 0 || offset >= kAxes * sizeof(LONG)) return -1;
    return static_cast<int>(offset / sizeof(LONG));
}

// A hat's angle from the glue, or centred.
DWORD PovOf(long angle) { return angle < 0 ? kCentredPov : static_cast<DWORD>(angle); }

}  // namespace

LONG ScaleAxis(int raw, const AxisSettings& axis)
{
    // SDL's range is one step longer below its centre 0 than above it.
    double deflection = raw < 0 ? raw / 32768.0 : raw / 32767.0;
    double magnitude = std::fabs(deflection);
    double deadZone = static_cast<double>(axis.deadZone) / kFullScale;
    double saturation = static_cast<double>(axis.saturation) / kFullScale;
    double scaled;
    if (magnitude <= deadZone)
        scaled = 0;
    else if (magnitude >= saturation)
        scaled = 1;
    else
        scaled = (magnitude - deadZone) / (saturation - deadZone);
    if (deflection < 0) scaled = -scaled;
    double half = (static_cast<double>(axis.max) - axis.min) / 2;
    return static_cast<LONG>(std::floor(axis.min + half + scaled * half + 0.5));
}

std::vector<Device*>& Devices()
{
    static std::vector<Device*> devices;
    return devices;
}

Device::Device(DirectInput* owner, int32_t joystickId, _SDL_Joystick* joystick)
    : owner_(owner), joystickId_(joystickId), joystick_(joystick)
{
    owner_->AddRef();
    Devices().push_back(this);
}

void LoseForeground(HWND hwnd)
{
    for (Device* device : Devices())
        if (!hwnd || (device->Foreground() && device->Window() == hwnd)) device->TakeAway();
}

Device::~Device()
{
    auto& devices = Devices();
    devices.erase(std::remove(devices.begin(), devices.end(), this), devices.end());
    CloseJoystick(joystick_);
    owner_->Release();
}

HRESULT Device::QueryInterface(REFIID riid, void** object)
{
    if (!object) return E_POINTER;
    if (riid == IID_IDirectInputDevice7A || riid == IID_IUnknown) {
        AddRef();
        *object = static_cast<IDirectInputDevice7A*>(this);
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG Device::AddRef() { return ++refs_; }

ULONG Device::Release()
{
    if (refs_ == 0) return 0;
    ULONG left = --refs_;
    if (left == 0) delete this;
    return left;
}

void Device::TakeAway()
{
    if (!acquired_) return;
    acquired_ = false;
    lost_ = true;
}

void Device::CheckStillHeld()
{
    if (!acquired_) return;
    bool foreground = !Foreground() || GetActiveWindow() == hwnd_;
    if (!foreground || !platform_sdl::joystick::IsAttached(joystick_)) TakeAway();
}

bool Device::HasAxis(int axis) const
{
    return axis >= 0 && axis < platform_sdl::joystick::AxisCount(joystick_);
}

HRESULT Device::SetCooperativeLevel(HWND hwnd, DWORD flags)
{
    HRESULT armed;
    if (Armed("IDirectInputDevice7A::SetCooperativeLevel", &armed)) return armed;
    bool exclusive = flags & DISCL_EXCLUSIVE;
    bool foreground = flags & DISCL_FOREGROUND;
    if (flags & ~(DISCL_EXCLUSIVE | DISCL_NONEXCLUSIVE | DISCL_FOREGROUND | DISCL_BACKGROUND))
        return DIERR_INVALIDPARAM;
    if (exclusive == bool(flags & DISCL_NONEXCLUSIVE) ||
        foreground == bool(flags & DISCL_BACKGROUND))
        return DIERR_INVALIDPARAM;
    // Only a shared background device may do without a window.
    if (hwnd ? !IsWindow(hwnd) : (exclusive || foreground)) return DIERR_INVALIDPARAM;
    if (acquired_) return DIERR_ACQUIRED;
    hwnd_ = hwnd;
    level_ = flags;
    return DI_OK;
}

HRESULT Device::SetDataFormat(LPCDIDATAFORMAT format)
{
    HRESULT armed;
    if (Armed("IDirectInputDevice7A::SetDataFormat", &armed)) return armed;
    if (acquired_) return DIERR_ACQUIRED;
    // Only the predefined joystick format is offered.
    if (!IsJoystickFormat(format)) return DIERR_INVALIDPARAM;
    formatSet_ = true;
    return DI_OK;
}

HRESULT Device::SetProperty(DIPROPGUID_& property, LPCDIPROPHEADER header)
{
    HRESULT armed;
    if (Armed("IDirectInputDevice7A::SetProperty", &armed)) return armed;
    if (!header || header->dwHeaderSize != sizeof(DIPROPHEADER)) return DIERR_INVALIDPARAM;
    uintptr_t id = reinterpret_cast<uintptr_t>(&property);
    if (id != kPropRange && id != kPropDeadZone && id != kPropSaturation) return DIERR_UNSUPPORTED;
    if (header->dwSize != (id == kPropRange ? sizeof(DIPROPRANGE) : sizeof(DIPROPDWORD)))
        return DIERR_INVALIDPARAM;

    int first = 0, last = std::min(platform_sdl::joystick::AxisCount(joystick_), kAxes) - 1;
    if (header->dwHow == DIPH_BYOFFSET) {
        // Offsets name objects of the data format in force.
        int axis = formatSet_ ? AxisAtOffset(header->dwObj) : -1;
        if (!HasAxis(axis)) return DIERR_OBJECTNOTFOUND;
        first = last = axis;
    } else if (header->dwHow == DIPH_DEVICE) {
        if (header->dwObj != 0) return DIERR_INVALIDPARAM;
    } else if (header->dwHow == DIPH_BYID) {
        return DIERR_OBJECTNOTFOUND;  // no object identifiers are handed out
    } else {
        return DIERR_INVALIDPARAM;
    }

    if (id == kPropRange) {
        const auto* range = reinterpret_cast<const DIPROPRANGE*>(header);
        if (range->lMin >= range->lMax) return DIERR_INVALIDPARAM;
        for (int axis = first; axis <= last; ++axis) {
            axes_[axis].min = range->lMin;
            axes_[axis].max = range->lMax;
        }
        return DI_OK;
    }
    DWORD value = reinterpret_cast<const DIPROPDWORD*>(header)->dwData;
    if (value > kFullScale) return DIERR_INVALIDPARAM;
    for (int axis = first; axis <= last; ++axis) {
        if (id == kPropDeadZone)
            axes_[axis].deadZone = value;
        else
            axes_[axis].saturation = value;
    }
    return DI_OK;
}

HRESULT Device::Acquire()
{
    HRESULT live = [&]() -> HRESULT {
        HRESULT armed;
        if (Armed("IDirectInputDevice7A::Acquire", &armed)) return armed;
        if (!formatSet_) return DIERR_INVALIDPARAM;
        CheckStillHeld();
        if (acquired_) return DI_NOEFFECT;
        if (!platform_sdl::joystick::IsAttached(joystick_)) return DIERR_INPUTLOST;
        if (Foreground() && GetActiveWindow() != hwnd_) return DIERR_OTHERAPPHASPRIO;
        if (level_ & DISCL_EXCLUSIVE) {
            for (Device* other : Devices()) {
                if (other == this || other->joystickId_ != joystickId_) continue;
                other->CheckStillHeld();
                if (other->acquired_ && (other->level_ & DISCL_EXCLUSIVE))
                    return DIERR_OTHERAPPHASPRIO;
            }
        }
        acquired_ = true;
        lost_ = false;
        return DI_OK;
    }();
    return static_cast<HRESULT>(platform_replay::Value(platform_replay::Call::JoystickAcquire, 0,
                                                       static_cast<uint32_t>(live)));
}

HRESULT Device::Unacquire()
{
    lost_ = false;
    if (!acquired_) return DI_NOEFFECT;
    acquired_ = false;
    return DI_OK;
}

HRESULT Device::Poll()
{
    HRESULT live = [&]() -> HRESULT {
        HRESULT armed;
        if (Armed("IDirectInputDevice7A::Poll", &armed)) return armed;
        UpdateJoysticks();
        CheckStillHeld();
        // A loss stays pending for GetDeviceState to report.
        if (lost_) return DIERR_INPUTLOST;
        return acquired_ ? DI_OK : DIERR_NOTACQUIRED;
    }();
    return static_cast<HRESULT>(platform_replay::Value(platform_replay::Call::JoystickPoll, 0,
                                                       static_cast<uint32_t>(live)));
}

HRESULT Device::GetDeviceState(DWORD size, LPVOID data)
{
    HRESULT live = [&]() -> HRESULT {
        HRESULT armed;
        if (Armed("IDirectInputDevice7A::GetDeviceState", &armed)) return armed;
        if (!data) return DIERR_INVALIDPARAM;
        UpdateJoysticks();
        CheckStillHeld();
        if (lost_) {
            lost_ = false;
            return DIERR_INPUTLOST;
        }
        if (!acquired_) return DIERR_NOTACQUIRED;
        if (size != sizeof(DIJOYSTATE)) return DIERR_INVALIDPARAM;
        ReadState(static_cast<DIJOYSTATE*>(data));
        return DI_OK;
    }();
    // Recorded whole, zeros where the call failed; the caller's buffer changes only on success.
    if (!data || size != sizeof(DIJOYSTATE) ||
        !(platform_replay::Recording() || platform_replay::Replaying()))
        return live;
    DIJOYSTATE state = SUCCEEDED(live) ? *static_cast<DIJOYSTATE*>(data) : DIJOYSTATE{};
    auto result = static_cast<HRESULT>(platform_replay::Filled(platform_replay::Call::JoystickState,
                                                               size, static_cast<uint32_t>(live),
                                                               &state, sizeof state));
    if (SUCCEEDED(result)) *static_cast<DIJOYSTATE*>(data) = state;
    return result;
}

void Device::ReadState(DIJOYSTATE* state) const
{
    *state = DIJOYSTATE{};
    LONG* slots[kAxes] = {&state->lX,  &state->lY,  &state->lZ,           &state->lRx,
                          &state->lRy, &state->lRz, &state->rglSlider[0], &state->rglSlider[1]};
    int axes = std::min(platform_sdl::joystick::AxisCount(joystick_), kAxes);
    for (int i = 0; i < axes; ++i)
        *slots[i] = ScaleAxis(platform_sdl::joystick::Axis(joystick_, i), axes_[i]);
    int hats = platform_sdl::joystick::HatCount(joystick_);
    for (int i = 0; i < kPovs; ++i)
        state->rgdwPOV[i] =
            i < hats ? PovOf(platform_sdl::joystick::HatAngle(joystick_, i)) : kCentredPov;
    int buttons = std::min(platform_sdl::joystick::ButtonCount(joystick_), kButtons);
    for (int i = 0; i < buttons; ++i)
        state->rgbButtons[i] = platform_sdl::joystick::Button(joystick_, i) ? 0x80 : 0;
}

}  // namespace platform_dinput
