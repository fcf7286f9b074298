// DirectInput devices: the system keyboard, the system mouse and joysticks behind one device
// class. Cooperative level and acquisition with the foreground rules, data formats mapped onto
// the device's objects, immediate and buffered data, properties, object and device information;
// the calls the devices here have no use for answer as Windows does for a device without them.
#include "dinput/dinput_internal.h"

#include "common/state.h"
#include "kernel32/kernel32_event.h"
#include "replay/replay.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace platform_dinput {

namespace {

constexpr uintptr_t kPropBufferSize = 1;
constexpr uintptr_t kPropAxisMode = 2;
constexpr uintptr_t kPropGranularity = 3;
constexpr uintptr_t kPropRange = 4;
constexpr uintptr_t kPropDeadZone = 5;
constexpr uintptr_t kPropSaturation = 6;
constexpr DWORD kFullScale = 10000;  // dead zone and saturation unit: ten-thousandths
constexpr DWORD kCentredPov = 0xFFFFFFFFu;
constexpr DWORD kWheelGranularity = 120;  // WHEEL_DELTA a notch

struct Devices_ {
    std::vector<Device*> all;
    DWORD sequence = 0;  // of buffered data, across every device
};

Devices_& State() { return platform_common::KeptState<Devices_>(); }

// Predefined properties are small numbers passed as GUID references; only the address counts.
// The address is read back through a volatile: clang takes a reference parameter as aligned
// to its type and would otherwise fold the low bits away (DIPROP_DEADZONE, 5, became 4).
__attribute__((no_sanitize("alignment", "null"))) uintptr_t PropertyId(REFGUID property)
{
    volatile uintptr_t address = reinterpret_cast<uintptr_t>(&property);
    return address;
}

uint32_t KindArgument(Kind kind) { return static_cast<uint32_t>(kind); }

}  // namespace

std::vector<Device*>& Devices() { return State().all; }

void LoseForeground(HWND hwnd)
{
    for (Device* device : Devices())
        if (!hwnd || (device->Foreground() && device->Window() == hwnd)) device->TakeAway();
    UpdatePointerHold();
}

Device::Device(DirectInput* owner, DWORD version) : owner_(owner), version_(version)
{
    owner_->AddRef();
    Devices().push_back(this);
}

Device::~Device()
{
    auto& devices = Devices();
    devices.erase(std::remove(devices.begin(), devices.end(), this), devices.end());
    platform_sdl::joystick::ClosePad(pad_);
    UpdatePointerHold();
    owner_->Release();
}

HRESULT Device::Bind(REFGUID instance)
{
    Kind kind;
    std::vector<Object> objects;
    platform_sdl::joystick::Pad* pad = nullptr;
    int slot = -1;
    if (instance == GUID_SysKeyboard) {
        kind = Kind::Keyboard;
        objects = KeyboardObjects();
    } else if (instance == GUID_SysMouse) {
        kind = Kind::Mouse;
        objects = MouseObjects();
    } else {
        kind = Kind::Joystick;
        platform_sdl::joystick::UpdateJoysticks();
        slot = platform_sdl::joystick::SlotOfGuid(instance);
        pad = slot < 0 ? nullptr : platform_sdl::joystick::OpenPad(slot);
        if (!pad) return DIERR_DEVICENOTREG;
        objects = JoystickObjects(platform_sdl::joystick::AxisCount(pad),
                                  platform_sdl::joystick::HatCount(pad),
                                  platform_sdl::joystick::ButtonCount(pad));
    }
    platform_sdl::joystick::ClosePad(pad_);
    kind_ = kind;
    instance_ = instance;
    pad_ = pad;
    slot_ = slot;
    objects_ = std::move(objects);
    values_.assign(objects_.size(), 0);
    for (size_t i = 0; i < objects_.size(); ++i)
        if (IsPov(objects_[i])) values_[i] = static_cast<LONG>(kCentredPov);
    mapping_ = Mapping{};
    formatSet_ = false;
    absolute_ = kind != Kind::Mouse;
    buffer_.clear();
    bound_ = true;
    return DI_OK;
}

HRESULT Device::Usable() const { return bound_ ? DI_OK : DIERR_NOTINITIALIZED; }

HRESULT Device::QueryInterface(REFIID riid, void** object)
{
    if (!object) return E_POINTER;
    *object = Face(riid);
    if (!*object) return E_NOINTERFACE;
    AddRef();
    return S_OK;
}

// Every version's interfaces, A and W, whichever DirectInput made the device.
void* Device::Face(REFIID riid)
{
    if (riid == IID_IUnknown || riid == IID_IDirectInputDeviceA ||
        riid == IID_IDirectInputDevice2A || riid == IID_IDirectInputDevice7A)
        return static_cast<IDirectInputDevice7A*>(this);
    if (riid == IID_IDirectInputDeviceW || riid == IID_IDirectInputDevice2W ||
        riid == IID_IDirectInputDevice7W)
        return &wide_;
    if (riid == IID_IDirectInputDevice8A) return &eightA_;
    if (riid == IID_IDirectInputDevice8W) return &eightW_;
    return nullptr;
}

ULONG Device::AddRef() { return ++refs_; }

ULONG Device::Release()
{
    if (refs_ == 0) return 0;
    ULONG left = --refs_;
    if (left == 0) delete this;
    return left;
}

int Device::ObjectOf(bool (*kind)(const Object&), int source) const
{
    for (size_t i = 0; i < objects_.size(); ++i)
        if (objects_[i].source == source && kind(objects_[i])) return static_cast<int>(i);
    return -1;
}

void Device::Signal() const
{
    if (event_) platform_kernel32::event::Set(event_);
}

void Device::Report(int object, LONG value, DWORD time)
{
    size_t index = static_cast<size_t>(object);
    if (values_[index] == value) return;
    values_[index] = value;
    DWORD offset = formatSet_ ? mapping_.offsetOf[index] : Mapping::kUnmapped;
    if (bufferSize_ && offset != Mapping::kUnmapped) {
        if (buffer_.size() < bufferSize_)
            buffer_.push_back({offset, static_cast<DWORD>(value), time, ++State().sequence});
        else
            overflowed_ = true;  // the newest input is the one lost
    }
    Signal();
}

void Device::Move(int axis, LONG delta, DWORD time)
{
    motion_[axis] += delta;
    position_[axis] += delta;
    int object = ObjectOf(&IsAxis, axis);
    if (object < 0) return;
    DWORD offset = formatSet_ ? mapping_.offsetOf[static_cast<size_t>(object)] : Mapping::kUnmapped;
    if (bufferSize_ && offset != Mapping::kUnmapped) {
        LONG data = absolute_ ? position_[axis] : delta;
        if (buffer_.size() < bufferSize_)
            buffer_.push_back({offset, static_cast<DWORD>(data), time, ++State().sequence});
        else
            overflowed_ = true;
    }
    Signal();
}

void Device::TakeAway()
{
    if (!acquired_) return;
    acquired_ = false;
    lost_ = true;
}

bool Device::Attached()
{
    return kind_ != Kind::Joystick || platform_sdl::joystick::PadConnected(pad_);
}

void Device::CheckStillHeld()
{
    if (!acquired_) return;
    bool foreground = !Foreground() || GetActiveWindow() == hwnd_;
    if (!foreground || !Attached()) {
        TakeAway();
        UpdatePointerHold();
    }
}

void Device::SampleJoystick()
{
    if (kind_ != Kind::Joystick || !acquired_ || !platform_sdl::joystick::PadConnected(pad_))
        return;
    // A polled state has no time of its own: the data come as they are read.
    DWORD time = platform_sdl::joystick::Now();
    for (size_t i = 0; i < objects_.size(); ++i) {
        const Object& object = objects_[i];
        LONG value;
        if (IsAxis(object))
            value =
                ScaleAxis(platform_sdl::joystick::Axis(pad_, object.source), axes_[object.source]);
        else if (IsPov(object))
            value = static_cast<LONG>(platform_sdl::joystick::HatAngle(pad_, object.source));
        else
            value = platform_sdl::joystick::Button(pad_, object.source) ? 0x80 : 0;
        Report(static_cast<int>(i), value, time);
    }
}

LONG Device::ValueOf(int object) const
{
    const Object& o = objects_[static_cast<size_t>(object)];
    if (kind_ == Kind::Keyboard) return KeyDown(static_cast<unsigned>(o.source)) ? 0x80 : 0;
    if (kind_ == Kind::Mouse) {
        if (!IsAxis(o)) return MouseButtonDown(o.source) ? 0x80 : 0;
        return absolute_ ? position_[o.source] : motion_[o.source];
    }
    return values_[static_cast<size_t>(object)];
}

void Device::FillState(void* data)
{
    auto* bytes = static_cast<unsigned char*>(data);
    std::memset(bytes, 0, mapping_.dataSize);
    for (DWORD offset : mapping_.povSlots) std::memcpy(bytes + offset, &kCentredPov, 4);
    for (size_t i = 0; i < objects_.size(); ++i) {
        DWORD offset = mapping_.offsetOf[i];
        if (offset == Mapping::kUnmapped) continue;
        LONG value = ValueOf(static_cast<int>(i));
        if (IsAxis(objects_[i]) || IsPov(objects_[i]))
            std::memcpy(bytes + offset, &value, 4);
        else
            bytes[offset] = static_cast<unsigned char>(value);
    }
    // Relative axes report the motion since the last read.
    for (LONG& motion : motion_) motion = 0;
}

HRESULT Device::SetCooperativeLevel(HWND hwnd, DWORD flags)
{
    HRESULT armed;
    if (Armed("IDirectInputDevice7A::SetCooperativeLevel", &armed)) return armed;
    HRESULT usable = Usable();
    if (FAILED(usable)) return usable;
    bool exclusive = flags & DISCL_EXCLUSIVE;
    bool foreground = flags & DISCL_FOREGROUND;
    if (flags & ~(DISCL_EXCLUSIVE | DISCL_NONEXCLUSIVE | DISCL_FOREGROUND | DISCL_BACKGROUND |
                  DISCL_NOWINKEY))
        return DIERR_INVALIDPARAM;
    if (exclusive == bool(flags & DISCL_NONEXCLUSIVE) ||
        foreground == bool(flags & DISCL_BACKGROUND))
        return DIERR_INVALIDPARAM;
    // The system keyboard and mouse are not taken from every other program at once.
    if (exclusive && !foreground && kind_ != Kind::Joystick) return DIERR_UNSUPPORTED;
    // Only a shared background device may do without a window.
    if (hwnd ? !IsWindow(hwnd) : (exclusive || foreground)) return E_HANDLE;
    if (acquired_) return DIERR_ACQUIRED;
    hwnd_ = hwnd;
    level_ = flags;
    return DI_OK;
}

HRESULT Device::SetDataFormat(LPCDIDATAFORMAT format)
{
    HRESULT armed;
    if (Armed("IDirectInputDevice7A::SetDataFormat", &armed)) return armed;
    HRESULT usable = Usable();
    if (FAILED(usable)) return usable;
    if (!format) return E_POINTER;
    if (acquired_) return DIERR_ACQUIRED;
    Mapping mapping;
    HRESULT mapped = MapFormat(format, objects_, &mapping);
    if (FAILED(mapped)) return mapped;
    mapping_ = std::move(mapping);
    formatSet_ = true;
    if (kind_ == Kind::Mouse) absolute_ = !mapping_.relative;
    buffer_.clear();
    return DI_OK;
}

int Device::FindObject(DWORD how, DWORD id) const
{
    for (size_t i = 0; i < objects_.size(); ++i) {
        const Object& object = objects_[i];
        if (how == DIPH_BYOFFSET) {
            if (formatSet_ && mapping_.offsetOf[i] == id) return static_cast<int>(i);
        } else if (how == DIPH_BYID) {
            if (DIDFT_GETINSTANCE(id) == DIDFT_GETINSTANCE(object.type) &&
                (DIDFT_GETTYPE(id) & DIDFT_GETTYPE(object.type)))
                return static_cast<int>(i);
        }
    }
    return -1;
}

HRESULT Device::SetProperty(REFGUID property, LPCDIPROPHEADER header)
{
    HRESULT armed;
    if (Armed("IDirectInputDevice7A::SetProperty", &armed)) return armed;
    HRESULT usable = Usable();
    if (FAILED(usable)) return usable;
    if (!header || header->dwHeaderSize != sizeof(DIPROPHEADER)) return DIERR_INVALIDPARAM;
    uintptr_t id = PropertyId(property);
    if (id != kPropBufferSize && id != kPropAxisMode && id != kPropRange && id != kPropDeadZone &&
        id != kPropSaturation)
        return DIERR_UNSUPPORTED;
    if (header->dwSize != (id == kPropRange ? sizeof(DIPROPRANGE) : sizeof(DIPROPDWORD)))
        return DIERR_INVALIDPARAM;
    if (header->dwHow > DIPH_BYID || (header->dwHow == DIPH_DEVICE && header->dwObj != 0))
        return DIERR_INVALIDPARAM;
    DWORD value = reinterpret_cast<const DIPROPDWORD*>(header)->dwData;

    if (id == kPropBufferSize || id == kPropAxisMode) {
        // Properties of the whole device.
        if (header->dwHow != DIPH_DEVICE) return DIERR_INVALIDPARAM;
        if (id == kPropAxisMode && value != DIPROPAXISMODE_ABS && value != DIPROPAXISMODE_REL)
            return DIERR_INVALIDPARAM;
        if (acquired_) return DIERR_ACQUIRED;
        if (id == kPropBufferSize) {
            bufferSize_ = value;
            buffer_.clear();
            overflowed_ = false;
        } else {
            absolute_ = value == DIPROPAXISMODE_ABS;
        }
        return DI_OK;
    }

    // Axis properties: a joystick's axes.
    int first = 0, last = -1;
    if (header->dwHow == DIPH_DEVICE) {
        last = static_cast<int>(objects_.size()) - 1;
    } else {
        first = last = FindObject(header->dwHow, header->dwObj);
        if (first < 0 || !IsAxis(objects_[static_cast<size_t>(first)])) return DIERR_OBJECTNOTFOUND;
    }
    if (kind_ != Kind::Joystick) return DIERR_UNSUPPORTED;
    if (id == kPropRange) {
        const auto* range = reinterpret_cast<const DIPROPRANGE*>(header);
        if (range->lMin >= range->lMax) return DIERR_INVALIDPARAM;
    } else if (value > kFullScale) {
        return DIERR_INVALIDPARAM;
    }
    for (int i = first; i <= last; ++i) {
        const Object& object = objects_[static_cast<size_t>(i)];
        if (!IsAxis(object)) continue;
        AxisSettings& axis = axes_[object.source];
        if (id == kPropRange) {
            const auto* range = reinterpret_cast<const DIPROPRANGE*>(header);
            axis.min = range->lMin;
            axis.max = range->lMax;
        } else if (id == kPropDeadZone) {
            axis.deadZone = value;
        } else {
            axis.saturation = value;
        }
    }
    return DI_OK;
}

HRESULT Device::GetProperty(REFGUID property, LPDIPROPHEADER header)
{
    HRESULT usable = Usable();
    if (FAILED(usable)) return usable;
    if (!header || header->dwHeaderSize != sizeof(DIPROPHEADER)) return DIERR_INVALIDPARAM;
    uintptr_t id = PropertyId(property);
    if (id != kPropBufferSize && id != kPropGranularity && id != kPropRange &&
        id != kPropDeadZone && id != kPropSaturation)
        return DIERR_UNSUPPORTED;
    if (header->dwSize != (id == kPropRange ? sizeof(DIPROPRANGE) : sizeof(DIPROPDWORD)))
        return DIERR_INVALIDPARAM;
    if (header->dwHow > DIPH_BYID || (header->dwHow == DIPH_DEVICE && header->dwObj != 0))
        return DIERR_INVALIDPARAM;
    auto* dword = reinterpret_cast<DIPROPDWORD*>(header);
    if (id == kPropBufferSize) {
        if (header->dwHow != DIPH_DEVICE) return DIERR_INVALIDPARAM;
        dword->dwData = bufferSize_;
        return DI_OK;
    }
    // Axis properties are read from one axis.
    if (header->dwHow == DIPH_DEVICE) return DIERR_INVALIDPARAM;
    int index = FindObject(header->dwHow, header->dwObj);
    if (index < 0 || !IsAxis(objects_[static_cast<size_t>(index)])) return DIERR_OBJECTNOTFOUND;
    const Object& object = objects_[static_cast<size_t>(index)];
    if (id == kPropGranularity) {
        dword->dwData = kind_ == Kind::Mouse && object.source == 2 ? kWheelGranularity : 1;
        return DI_OK;
    }
    if (kind_ != Kind::Joystick) {
        // A mouse's axes have no range, dead zone or saturation.
        if (id != kPropRange) return DIERR_UNSUPPORTED;
        auto* range = reinterpret_cast<DIPROPRANGE*>(header);
        range->lMin = DIPROPRANGE_NOMIN;
        range->lMax = DIPROPRANGE_NOMAX;
        return DI_OK;
    }
    const AxisSettings& axis = axes_[object.source];
    if (id == kPropRange) {
        auto* range = reinterpret_cast<DIPROPRANGE*>(header);
        range->lMin = axis.min;
        range->lMax = axis.max;
    } else {
        dword->dwData = id == kPropDeadZone ? axis.deadZone : axis.saturation;
    }
    return DI_OK;
}

HRESULT Device::LiveAcquire()
{
    HRESULT armed;
    if (Armed("IDirectInputDevice7A::Acquire", &armed)) return armed;
    HRESULT usable = Usable();
    if (FAILED(usable)) return usable;
    if (!formatSet_) return DIERR_INVALIDPARAM;
    CheckStillHeld();
    if (acquired_) return DI_NOEFFECT;
    // A pad pulled out is taken again once it is plugged back in.
    if (kind_ == Kind::Joystick && !platform_sdl::joystick::Reconnect(pad_)) return DIERR_INPUTLOST;
    if (Foreground() && GetActiveWindow() != hwnd_) return DIERR_OTHERAPPHASPRIO;
    if (Exclusive()) {
        for (Device* other : Devices()) {
            if (other == this || other->kind_ != kind_ || other->instance_ != instance_) continue;
            other->CheckStillHeld();
            if (other->acquired_ && other->Exclusive()) return DIERR_OTHERAPPHASPRIO;
        }
    }
    acquired_ = true;
    lost_ = false;
    for (LONG& motion : motion_) motion = 0;
    for (LONG& position : position_) position = 0;
    // The state from now on: a joystick's as it stands, without reporting it as input.
    if (kind_ == Kind::Joystick) {
        DWORD size = bufferSize_;
        bufferSize_ = 0;
        SampleJoystick();
        bufferSize_ = size;
    }
    UpdatePointerHold();
    return DI_OK;
}

HRESULT Device::Acquire()
{
    HRESULT live = LiveAcquire();
    return static_cast<HRESULT>(platform_replay::Value(
        platform_replay::Call::InputAcquire, KindArgument(kind_), static_cast<uint32_t>(live)));
}

HRESULT Device::Unacquire()
{
    HRESULT usable = Usable();
    if (FAILED(usable)) return usable;
    lost_ = false;
    if (!acquired_) return DI_NOEFFECT;
    acquired_ = false;
    UpdatePointerHold();
    return DI_OK;
}

HRESULT Device::Poll()
{
    HRESULT live = [&]() -> HRESULT {
        HRESULT armed;
        if (Armed("IDirectInputDevice7A::Poll", &armed)) return armed;
        HRESULT usable = Usable();
        if (FAILED(usable)) return usable;
        if (kind_ == Kind::Joystick) platform_sdl::joystick::UpdateJoysticks();
        CheckStillHeld();
        SampleJoystick();
        // A loss stays pending for GetDeviceState to report.
        if (lost_) return DIERR_INPUTLOST;
        if (!acquired_) return DIERR_NOTACQUIRED;
        // The keyboard and mouse report their input as it comes; they need no polling.
        return kind_ == Kind::Joystick ? DI_OK : DI_NOEFFECT;
    }();
    return static_cast<HRESULT>(platform_replay::Value(
        platform_replay::Call::InputPoll, KindArgument(kind_), static_cast<uint32_t>(live)));
}

HRESULT Device::GetDeviceState(DWORD size, LPVOID data)
{
    HRESULT live = [&]() -> HRESULT {
        HRESULT armed;
        if (Armed("IDirectInputDevice7A::GetDeviceState", &armed)) return armed;
        HRESULT usable = Usable();
        if (FAILED(usable)) return usable;
        if (kind_ == Kind::Joystick) platform_sdl::joystick::UpdateJoysticks();
        CheckStillHeld();
        SampleJoystick();
        if (lost_) {
            lost_ = false;
            return DIERR_INPUTLOST;
        }
        if (!acquired_) return DIERR_NOTACQUIRED;
        if (!data || size != mapping_.dataSize) return DIERR_INVALIDPARAM;
        FillState(data);
        return DI_OK;
    }();
    // Recorded whole, zeros where the call failed; the caller's buffer changes only on success.
    if (!data || size == 0 || size > 0xFFFF - 4 ||
        !(platform_replay::Recording() || platform_replay::Replaying()))
        return live;
    std::vector<unsigned char> state(size);
    if (SUCCEEDED(live)) std::memcpy(state.data(), data, size);
    auto result = static_cast<HRESULT>(
        platform_replay::Filled(platform_replay::Call::InputState, KindArgument(kind_) << 24 | size,
                                static_cast<uint32_t>(live), state.data(), size));
    if (SUCCEEDED(result)) std::memcpy(data, state.data(), size);
    return result;
}

HRESULT Device::LiveDeviceData(LPDIDEVICEOBJECTDATA data, LPDWORD inOut, bool peek)
{
    HRESULT armed;
    if (Armed("IDirectInputDevice7A::GetDeviceData", &armed)) return armed;
    HRESULT usable = Usable();
    if (FAILED(usable)) return usable;
    if (bufferSize_ == 0) return DIERR_NOTBUFFERED;
    if (kind_ == Kind::Joystick) platform_sdl::joystick::UpdateJoysticks();
    CheckStillHeld();
    SampleJoystick();
    if (lost_) {
        lost_ = false;
        return DIERR_INPUTLOST;
    }
    if (!acquired_) return DIERR_NOTACQUIRED;
    DWORD count = std::min<DWORD>(*inOut, static_cast<DWORD>(buffer_.size()));
    if (data) std::copy_n(buffer_.begin(), count, data);
    if (!peek) buffer_.erase(buffer_.begin(), buffer_.begin() + count);
    *inOut = count;
    HRESULT result = overflowed_ ? DI_BUFFEROVERFLOW : DI_OK;
    if (!peek) overflowed_ = false;
    return result;
}

HRESULT Device::GetDeviceData(DWORD objectSize, LPDIDEVICEOBJECTDATA data, LPDWORD inOut,
                              DWORD flags)
{
    // DirectInput 8's larger entry (with the application's own value) is taken too.
    constexpr DWORD kLargeEntry = sizeof(DIDEVICEOBJECTDATA) + sizeof(UINT_PTR);
    if (!inOut || (objectSize != sizeof(DIDEVICEOBJECTDATA) && objectSize != kLargeEntry))
        return DIERR_INVALIDPARAM;
    DWORD wanted = *inOut;
    std::vector<DIDEVICEOBJECTDATA> entries;
    if (data) entries.resize(std::min<DWORD>(wanted, std::max<DWORD>(bufferSize_, 1)));
    DWORD count = wanted;
    HRESULT live = LiveDeviceData(data ? entries.data() : nullptr, &count, flags & DIGDD_PEEK);
    if (FAILED(live)) count = 0;
    // Recorded as the count, then the entries given.
    count =
        platform_replay::Value(platform_replay::Call::InputDataCount, KindArgument(kind_), count);
    constexpr DWORD kMostRecorded = (0xFFFF - 4) / sizeof(DIDEVICEOBJECTDATA);
    if (entries.size() < count) entries.resize(data ? count : 0);
    auto result = static_cast<HRESULT>(platform_replay::Filled(
        platform_replay::Call::InputData, std::min(count, kMostRecorded),
        static_cast<uint32_t>(live), entries.data(),
        (data ? std::min(count, kMostRecorded) : 0) * sizeof(DIDEVICEOBJECTDATA)));
    if (FAILED(result)) return result;
    count = std::min(count, wanted);
    if (data) {
        auto* out = reinterpret_cast<unsigned char*>(data);
        for (DWORD i = 0; i < count; ++i) {
            std::memset(out + i * objectSize, 0, objectSize);
            std::memcpy(out + i * objectSize, &entries[i], sizeof(DIDEVICEOBJECTDATA));
        }
    }
    *inOut = count;
    return result;
}

HRESULT Device::SetEventNotification(HANDLE event)
{
    HRESULT usable = Usable();
    if (FAILED(usable)) return usable;
    if (event && !platform_kernel32::event::IsEvent(event)) return DIERR_INVALIDPARAM;
    if (acquired_) return DIERR_ACQUIRED;
    event_ = event;
    return DI_OK;
}

void Device::Describe(int object, DIDEVICEOBJECTINSTANCEA* info) const
{
    const Object& o = objects_[static_cast<size_t>(object)];
    DWORD size = info->dwSize;
    std::memset(info, 0, size);
    info->dwSize = size;
    info->guidType = *o.guidType;
    DWORD mapped = formatSet_ ? mapping_.offsetOf[static_cast<size_t>(object)] : Mapping::kUnmapped;
    info->dwOfs = mapped != Mapping::kUnmapped ? mapped : o.nativeOffset;
    info->dwType = o.type;
    info->dwFlags = o.flags;
    std::snprintf(info->tszName, sizeof info->tszName, "%s", o.name.c_str());
}

HRESULT Device::EnumObjects(LPDIENUMDEVICEOBJECTSCALLBACKA callback, LPVOID context, DWORD flags)
{
    HRESULT usable = Usable();
    if (FAILED(usable)) return usable;
    if (!callback) return DIERR_INVALIDPARAM;
    DWORD kinds = DIDFT_GETTYPE(flags) & (DIDFT_AXIS | DIDFT_BUTTON | DIDFT_POV);
    for (size_t i = 0; i < objects_.size(); ++i) {
        if (kinds && !(DIDFT_GETTYPE(objects_[i].type) & kinds)) continue;
        DIDEVICEOBJECTINSTANCEA info;
        info.dwSize = version_ < 0x0500 ? sizeof(DIDEVICEOBJECTINSTANCE_DX3A)
                                        : sizeof(DIDEVICEOBJECTINSTANCEA);
        Describe(static_cast<int>(i), &info);
        if (callback(&info, context) == DIENUM_STOP) break;
    }
    return DI_OK;
}

HRESULT Device::GetObjectInfo(LPDIDEVICEOBJECTINSTANCEA info, DWORD object, DWORD how)
{
    HRESULT usable = Usable();
    if (FAILED(usable)) return usable;
    if (!info) return E_POINTER;
    if ((info->dwSize != sizeof(DIDEVICEOBJECTINSTANCE_DX3A) &&
         info->dwSize != sizeof(DIDEVICEOBJECTINSTANCEA)) ||
        (how != DIPH_BYOFFSET && how != DIPH_BYID))
        return DIERR_INVALIDPARAM;
    int index = FindObject(how, object);
    if (index < 0) return DIERR_OBJECTNOTFOUND;
    Describe(index, info);
    return DI_OK;
}

HRESULT Device::GetDeviceInfo(LPDIDEVICEINSTANCEA info)
{
    HRESULT usable = Usable();
    if (FAILED(usable)) return usable;
    if (!info) return E_POINTER;
    DWORD size = info->dwSize;
    if (size != sizeof(DIDEVICEINSTANCE_DX3A) && size != sizeof(DIDEVICEINSTANCEA))
        return DIERR_INVALIDPARAM;
    DIDEVICEINSTANCEA full;
    if (kind_ == Kind::Joystick) {
        platform_sdl::joystick::DescribeJoystick(slot_, &full);
        full.dwDevType = DeviceTypeFor(version_, full.dwDevType);
    } else if (!DescribeInstance(instance_, version_, &full)) {
        return DIERR_GENERIC;
    }
    std::memcpy(info, &full, size);
    info->dwSize = size;
    return DI_OK;
}

HRESULT Device::GetCapabilities(LPDIDEVCAPS caps)
{
    HRESULT usable = Usable();
    if (FAILED(usable)) return usable;
    if (!caps) return E_POINTER;
    DWORD size = caps->dwSize;
    if (size != sizeof(DIDEVCAPS_DX3) && size != sizeof(DIDEVCAPS)) return DIERR_INVALIDPARAM;
    DIDEVCAPS full{};
    full.dwSize = size;
    DIDEVICEINSTANCEA instance;
    instance.dwSize = sizeof instance;
    GetDeviceInfo(&instance);
    full.dwDevType = instance.dwDevType;
    if (kind_ == Kind::Joystick)
        full.dwFlags = Attached() ? DIDC_ATTACHED : 0;
    else
        full.dwFlags = DIDC_ATTACHED | DIDC_EMULATED;  // served from the window system's input
    for (const Object& object : objects_) {
        if (IsAxis(object))
            ++full.dwAxes;
        else if (IsPov(object))
            ++full.dwPOVs;
        else
            ++full.dwButtons;
    }
    std::memcpy(caps, &full, size);
    return DI_OK;
}

HRESULT Device::RunControlPanel(HWND owner, DWORD flags)
{
    HRESULT usable = Usable();
    if (FAILED(usable)) return usable;
    if (flags != 0 || (owner && !IsWindow(owner))) return DIERR_INVALIDPARAM;
    return DI_OK;  // there is no control panel to show
}

HRESULT Device::Initialize(HINSTANCE instance, DWORD version, REFGUID rguid)
{
    HRESULT checked = CheckVersion(instance, version);
    if (FAILED(checked)) return checked;
    if (acquired_) return DIERR_ACQUIRED;
    if (bound_ && instance_ == rguid) return S_FALSE;
    version_ = version;
    return Bind(rguid);
}

// ---- force feedback: no device here has an actuator ----

HRESULT Device::CreateEffect(REFGUID, LPCDIEFFECT, LPDIRECTINPUTEFFECT* created, LPUNKNOWN)
{
    if (!created) return E_POINTER;
    *created = nullptr;
    HRESULT usable = Usable();
    if (FAILED(usable)) return usable;
    return DIERR_UNSUPPORTED;
}

HRESULT Device::EnumEffects(LPDIENUMEFFECTSCALLBACKA callback, LPVOID, DWORD)
{
    HRESULT usable = Usable();
    if (FAILED(usable)) return usable;
    return callback ? DI_OK : DIERR_INVALIDPARAM;
}

HRESULT Device::GetEffectInfo(LPDIEFFECTINFOA info, REFGUID)
{
    HRESULT usable = Usable();
    if (FAILED(usable)) return usable;
    if (!info) return E_POINTER;
    return DIERR_DEVICENOTREG;  // no effect is known to this device
}

HRESULT Device::GetForceFeedbackState(LPDWORD state)
{
    HRESULT usable = Usable();
    if (FAILED(usable)) return usable;
    if (!state) return E_POINTER;
    return DIERR_UNSUPPORTED;
}

HRESULT Device::SendForceFeedbackCommand(DWORD)
{
    HRESULT usable = Usable();
    if (FAILED(usable)) return usable;
    return DIERR_UNSUPPORTED;
}

HRESULT Device::EnumCreatedEffectObjects(LPDIENUMCREATEDEFFECTOBJECTSCALLBACK callback, LPVOID,
                                         DWORD flags)
{
    HRESULT usable = Usable();
    if (FAILED(usable)) return usable;
    return callback && flags == 0 ? DI_OK : DIERR_INVALIDPARAM;
}

HRESULT Device::Escape(LPDIEFFESCAPE)
{
    HRESULT usable = Usable();
    if (FAILED(usable)) return usable;
    return DIERR_UNSUPPORTED;  // no driver here takes commands of its own
}

HRESULT Device::SendDeviceData(DWORD objectSize, LPCDIDEVICEOBJECTDATA, LPDWORD inOut, DWORD)
{
    HRESULT usable = Usable();
    if (FAILED(usable)) return usable;
    if (!inOut || objectSize != sizeof(DIDEVICEOBJECTDATA)) return DIERR_INVALIDPARAM;
    if (!acquired_) return DIERR_NOTACQUIRED;
    // No object here takes output: nothing is sent.
    if (*inOut == 0) return DI_OK;
    *inOut = 0;
    return DIERR_UNSUPPORTED;
}

HRESULT Device::EnumEffectsInFile(LPCSTR fileName, LPDIENUMEFFECTSINFILECALLBACK callback, LPVOID,
                                  DWORD)
{
    if (!fileName || !callback) return DIERR_INVALIDPARAM;
    return DIERR_UNSUPPORTED;
}

HRESULT Device::WriteEffectToFile(LPCSTR fileName, DWORD, LPDIFILEEFFECT, DWORD)
{
    if (!fileName) return DIERR_INVALIDPARAM;
    return DIERR_UNSUPPORTED;
}

}  // namespace platform_dinput
