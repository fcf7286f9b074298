// Private declarations of the DirectInput library: the DirectInput object, and devices (the
// system keyboard and mouse, fed from the glue's input events, and joysticks on the glue's pads)
// with their objects, data formats, buffered data and properties.
#ifndef PLATFORM_DINPUT_DINPUT_INTERNAL_H
#define PLATFORM_DINPUT_DINPUT_INTERNAL_H

#include <dinput.h>

#include "common/hooks.h"
#include "sdl/joystick_glue.h"

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace platform_dinput {

using platform_common::hooks::Armed;  // true when a test armed the call to fail

enum class Kind { Joystick = 0, Keyboard = 1, Mouse = 2 };

// The version a program asked for: checked as DirectInputCreate checks it, or as
// DirectInput8Create checks it (0x0800 only).
HRESULT CheckVersion(HINSTANCE instance, DWORD version);
HRESULT CheckVersion8(HINSTANCE instance, DWORD version);
// A device's type as a program of `version` sees it: from DirectInput 8 on, its own types.
DWORD DeviceTypeFor(DWORD version, DWORD type);

// The DIK_ code of a key by its PC scan code: the E0 prefix sets the high bit, except that
// Pause and Num Lock, which share a scan code, have their codes the other way round.
unsigned DikOf(unsigned scan, bool extended);

// One control of a device, as EnumObjects lists it.
struct Object {
    const GUID* guidType;
    DWORD type;          // DIDFT_ kind with its instance number
    DWORD flags;         // DIDOI_
    DWORD nativeOffset;  // its offset while no data format is set
    std::string name;
    int source;  // the key's DIK code, or the axis, hat or button number of its kind
};

// The objects of each kind of device (dinput_objects.cpp).
std::vector<Object> KeyboardObjects();
std::vector<Object> MouseObjects();
std::vector<Object> JoystickObjects(int axes, int hats, int buttons);
constexpr int kMouseAxes = 3;  // X, Y and the wheel
constexpr int kMouseButtons = 5;
constexpr int kJoystickAxes = 8;  // X, Y, Z, Rx, Ry, Rz and two sliders, in DIJOYSTATE's order
constexpr int kJoystickPovs = 4;
constexpr int kJoystickButtons = 128;

bool IsAxis(const Object& object);
bool IsPov(const Object& object);

// A joystick axis's properties: the range it reports and its dead zone and saturation in
// ten-thousandths of the half range around the centre.
struct AxisSettings {
    LONG min = 0;
    LONG max = 65535;
    DWORD deadZone = 0;
    DWORD saturation = 10000;
};

// The reading of a raw SDL axis position (-32768..32767) under an axis's settings.
LONG ScaleAxis(int raw, const AxisSettings& axis);

// Where a data format puts each object of a device.
struct Mapping {
    static constexpr DWORD kUnmapped = 0xFFFFFFFFu;
    std::vector<DWORD> offsetOf;  // by object
    std::vector<DWORD> povSlots;  // POV entries of the format no object fills: centred
    DWORD dataSize = 0;
    bool relative = false;  // the format asks for relative axes
};
// Maps a data format onto a device's objects as DirectInput does: each entry takes the first
// free object of its type, instance and GUID; an entry that finds none fails the format unless
// it is optional.
HRESULT MapFormat(LPCDIDATAFORMAT format, const std::vector<Object>& objects, Mapping* mapping);

class DirectInput;
class Device;

// Wide text from the A functions' Windows-1251 and back (a character the code page lacks
// becomes '?'), cut to `count` characters with the terminator.
void Widen(const char* text, WCHAR* out, size_t count);
std::string Narrow(const WCHAR* text);

// A device through its W interfaces: the same object, counted with its A interfaces, whose
// calls with text give and take wide characters (dinput_wide.cpp).
class DeviceWide final : public IDirectInputDevice7W {
public:
    explicit DeviceWide(Device* owner) : owner_(owner) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    HRESULT STDMETHODCALLTYPE GetCapabilities(LPDIDEVCAPS caps) override;
    HRESULT STDMETHODCALLTYPE EnumObjects(LPDIENUMDEVICEOBJECTSCALLBACKW callback, LPVOID context,
                                          DWORD flags) override;
    HRESULT STDMETHODCALLTYPE GetProperty(REFGUID property, LPDIPROPHEADER header) override;
    HRESULT STDMETHODCALLTYPE SetProperty(REFGUID property, LPCDIPROPHEADER header) override;
    HRESULT STDMETHODCALLTYPE Acquire() override;
    HRESULT STDMETHODCALLTYPE Unacquire() override;
    HRESULT STDMETHODCALLTYPE GetDeviceState(DWORD size, LPVOID data) override;
    HRESULT STDMETHODCALLTYPE GetDeviceData(DWORD objectSize, LPDIDEVICEOBJECTDATA data,
                                            LPDWORD inOut, DWORD flags) override;
    HRESULT STDMETHODCALLTYPE SetDataFormat(LPCDIDATAFORMAT format) override;
    HRESULT STDMETHODCALLTYPE SetEventNotification(HANDLE event) override;
    HRESULT STDMETHODCALLTYPE SetCooperativeLevel(HWND hwnd, DWORD flags) override;
    HRESULT STDMETHODCALLTYPE GetObjectInfo(LPDIDEVICEOBJECTINSTANCEW info, DWORD object,
                                            DWORD how) override;
    HRESULT STDMETHODCALLTYPE GetDeviceInfo(LPDIDEVICEINSTANCEW info) override;
    HRESULT STDMETHODCALLTYPE RunControlPanel(HWND owner, DWORD flags) override;
    HRESULT STDMETHODCALLTYPE Initialize(HINSTANCE instance, DWORD version, REFGUID rguid) override;
    HRESULT STDMETHODCALLTYPE CreateEffect(REFGUID rguid, LPCDIEFFECT effect,
                                           LPDIRECTINPUTEFFECT* created, LPUNKNOWN outer) override;
    HRESULT STDMETHODCALLTYPE EnumEffects(LPDIENUMEFFECTSCALLBACKW callback, LPVOID context,
                                          DWORD type) override;
    HRESULT STDMETHODCALLTYPE GetEffectInfo(LPDIEFFECTINFOW info, REFGUID rguid) override;
    HRESULT STDMETHODCALLTYPE GetForceFeedbackState(LPDWORD state) override;
    HRESULT STDMETHODCALLTYPE SendForceFeedbackCommand(DWORD command) override;
    HRESULT STDMETHODCALLTYPE EnumCreatedEffectObjects(
        LPDIENUMCREATEDEFFECTOBJECTSCALLBACK callback, LPVOID context, DWORD flags) override;
    HRESULT STDMETHODCALLTYPE Escape(LPDIEFFESCAPE escape) override;
    HRESULT STDMETHODCALLTYPE Poll() override;
    HRESULT STDMETHODCALLTYPE SendDeviceData(DWORD objectSize, LPCDIDEVICEOBJECTDATA data,
                                             LPDWORD inOut, DWORD flags) override;
    HRESULT STDMETHODCALLTYPE EnumEffectsInFile(LPCWSTR fileName,
                                                LPDIENUMEFFECTSINFILECALLBACK callback,
                                                LPVOID context, DWORD flags) override;
    HRESULT STDMETHODCALLTYPE WriteEffectToFile(LPCWSTR fileName, DWORD count,
                                                LPDIFILEEFFECT effects, DWORD flags) override;

private:
    Device* owner_;
};

// DirectInput 8's device interfaces over a device's A or W interface: the same calls, and action
// mapping, which the platform does not have (DIERR_UNSUPPORTED).
template <class Interface, class Target, class ObjectsCallback, class ObjectInfo, class DeviceInfo,
          class EffectsCallback, class EffectInfo, class Text, class ActionFormat, class ImageInfo>
class EightDevice final : public Interface {
public:
    explicit EightDevice(Target* target) : t_(target) {}
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override
    {
        return t_->QueryInterface(riid, object);
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return t_->AddRef(); }
    ULONG STDMETHODCALLTYPE Release() override { return t_->Release(); }
    HRESULT STDMETHODCALLTYPE GetCapabilities(LPDIDEVCAPS caps) override
    {
        return t_->GetCapabilities(caps);
    }
    HRESULT STDMETHODCALLTYPE EnumObjects(ObjectsCallback callback, LPVOID context,
                                          DWORD flags) override
    {
        return t_->EnumObjects(callback, context, flags);
    }
    HRESULT STDMETHODCALLTYPE GetProperty(REFGUID property, LPDIPROPHEADER header) override
    {
        return t_->GetProperty(property, header);
    }
    HRESULT STDMETHODCALLTYPE SetProperty(REFGUID property, LPCDIPROPHEADER header) override
    {
        return t_->SetProperty(property, header);
    }
    HRESULT STDMETHODCALLTYPE Acquire() override { return t_->Acquire(); }
    HRESULT STDMETHODCALLTYPE Unacquire() override { return t_->Unacquire(); }
    HRESULT STDMETHODCALLTYPE GetDeviceState(DWORD size, LPVOID data) override
    {
        return t_->GetDeviceState(size, data);
    }
    HRESULT STDMETHODCALLTYPE GetDeviceData(DWORD objectSize, LPDIDEVICEOBJECTDATA data,
                                            LPDWORD inOut, DWORD flags) override
    {
        return t_->GetDeviceData(objectSize, data, inOut, flags);
    }
    HRESULT STDMETHODCALLTYPE SetDataFormat(LPCDIDATAFORMAT format) override
    {
        return t_->SetDataFormat(format);
    }
    HRESULT STDMETHODCALLTYPE SetEventNotification(HANDLE event) override
    {
        return t_->SetEventNotification(event);
    }
    HRESULT STDMETHODCALLTYPE SetCooperativeLevel(HWND hwnd, DWORD flags) override
    {
        return t_->SetCooperativeLevel(hwnd, flags);
    }
    HRESULT STDMETHODCALLTYPE GetObjectInfo(ObjectInfo info, DWORD object, DWORD how) override
    {
        return t_->GetObjectInfo(info, object, how);
    }
    HRESULT STDMETHODCALLTYPE GetDeviceInfo(DeviceInfo info) override
    {
        return t_->GetDeviceInfo(info);
    }
    HRESULT STDMETHODCALLTYPE RunControlPanel(HWND owner, DWORD flags) override
    {
        return t_->RunControlPanel(owner, flags);
    }
    HRESULT STDMETHODCALLTYPE Initialize(HINSTANCE instance, DWORD version, REFGUID rguid) override
    {
        return t_->Initialize(instance, version, rguid);
    }
    HRESULT STDMETHODCALLTYPE CreateEffect(REFGUID rguid, LPCDIEFFECT effect,
                                           LPDIRECTINPUTEFFECT* created, LPUNKNOWN outer) override
    {
        return t_->CreateEffect(rguid, effect, created, outer);
    }
    HRESULT STDMETHODCALLTYPE EnumEffects(EffectsCallback callback, LPVOID context,
                                          DWORD type) override
    {
        return t_->EnumEffects(callback, context, type);
    }
    HRESULT STDMETHODCALLTYPE GetEffectInfo(EffectInfo info, REFGUID rguid) override
    {
        return t_->GetEffectInfo(info, rguid);
    }
    HRESULT STDMETHODCALLTYPE GetForceFeedbackState(LPDWORD state) override
    {
        return t_->GetForceFeedbackState(state);
    }
    HRESULT STDMETHODCALLTYPE SendForceFeedbackCommand(DWORD command) override
    {
        return t_->SendForceFeedbackCommand(command);
    }
    HRESULT STDMETHODCALLTYPE EnumCreatedEffectObjects(
        LPDIENUMCREATEDEFFECTOBJECTSCALLBACK callback, LPVOID context, DWORD flags) override
    {
        return t_->EnumCreatedEffectObjects(callback, context, flags);
    }
    HRESULT STDMETHODCALLTYPE Escape(LPDIEFFESCAPE escape) override { return t_->Escape(escape); }
    HRESULT STDMETHODCALLTYPE Poll() override { return t_->Poll(); }
    HRESULT STDMETHODCALLTYPE SendDeviceData(DWORD objectSize, LPCDIDEVICEOBJECTDATA data,
                                             LPDWORD inOut, DWORD flags) override
    {
        return t_->SendDeviceData(objectSize, data, inOut, flags);
    }
    HRESULT STDMETHODCALLTYPE EnumEffectsInFile(Text fileName,
                                                LPDIENUMEFFECTSINFILECALLBACK callback,
                                                LPVOID context, DWORD flags) override
    {
        return t_->EnumEffectsInFile(fileName, callback, context, flags);
    }
    HRESULT STDMETHODCALLTYPE WriteEffectToFile(Text fileName, DWORD count, LPDIFILEEFFECT effects,
                                                DWORD flags) override
    {
        return t_->WriteEffectToFile(fileName, count, effects, flags);
    }
    HRESULT STDMETHODCALLTYPE BuildActionMap(ActionFormat, Text, DWORD) override
    {
        return DIERR_UNSUPPORTED;
    }
    HRESULT STDMETHODCALLTYPE SetActionMap(ActionFormat, Text, DWORD) override
    {
        return DIERR_UNSUPPORTED;
    }
    HRESULT STDMETHODCALLTYPE GetImageInfo(ImageInfo) override { return DIERR_UNSUPPORTED; }

private:
    Target* t_;
};
using DeviceEightA =
    EightDevice<IDirectInputDevice8A, IDirectInputDevice7A, LPDIENUMDEVICEOBJECTSCALLBACKA,
                LPDIDEVICEOBJECTINSTANCEA, LPDIDEVICEINSTANCEA, LPDIENUMEFFECTSCALLBACKA,
                LPDIEFFECTINFOA, LPCSTR, LPDIACTIONFORMATA, LPDIDEVICEIMAGEINFOHEADERA>;
using DeviceEightW =
    EightDevice<IDirectInputDevice8W, IDirectInputDevice7W, LPDIENUMDEVICEOBJECTSCALLBACKW,
                LPDIDEVICEOBJECTINSTANCEW, LPDIDEVICEINSTANCEW, LPDIENUMEFFECTSCALLBACKW,
                LPDIEFFECTINFOW, LPCWSTR, LPDIACTIONFORMATW, LPDIDEVICEIMAGEINFOHEADERW>;

class Device final : public IDirectInputDevice7A {
public:
    // A device bound to an instance; `initialised` false makes the object COM's factory hands
    // out before Initialize.
    Device(DirectInput* owner, DWORD version);

    // Binds the device to the system keyboard, the system mouse or a joystick's instance.
    HRESULT Bind(REFGUID instance);

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    HRESULT STDMETHODCALLTYPE GetCapabilities(LPDIDEVCAPS caps) override;
    HRESULT STDMETHODCALLTYPE EnumObjects(LPDIENUMDEVICEOBJECTSCALLBACKA callback, LPVOID context,
                                          DWORD flags) override;
    HRESULT STDMETHODCALLTYPE GetProperty(REFGUID property, LPDIPROPHEADER header) override;
    HRESULT STDMETHODCALLTYPE SetProperty(REFGUID property, LPCDIPROPHEADER header) override;
    HRESULT STDMETHODCALLTYPE Acquire() override;
    HRESULT STDMETHODCALLTYPE Unacquire() override;
    HRESULT STDMETHODCALLTYPE GetDeviceState(DWORD size, LPVOID data) override;
    HRESULT STDMETHODCALLTYPE GetDeviceData(DWORD objectSize, LPDIDEVICEOBJECTDATA data,
                                            LPDWORD inOut, DWORD flags) override;
    HRESULT STDMETHODCALLTYPE SetDataFormat(LPCDIDATAFORMAT format) override;
    HRESULT STDMETHODCALLTYPE SetEventNotification(HANDLE event) override;
    HRESULT STDMETHODCALLTYPE SetCooperativeLevel(HWND hwnd, DWORD flags) override;
    HRESULT STDMETHODCALLTYPE GetObjectInfo(LPDIDEVICEOBJECTINSTANCEA info, DWORD object,
                                            DWORD how) override;
    HRESULT STDMETHODCALLTYPE GetDeviceInfo(LPDIDEVICEINSTANCEA info) override;
    HRESULT STDMETHODCALLTYPE RunControlPanel(HWND owner, DWORD flags) override;
    HRESULT STDMETHODCALLTYPE Initialize(HINSTANCE instance, DWORD version, REFGUID rguid) override;

    HRESULT STDMETHODCALLTYPE CreateEffect(REFGUID rguid, LPCDIEFFECT effect,
                                           LPDIRECTINPUTEFFECT* created, LPUNKNOWN outer) override;
    HRESULT STDMETHODCALLTYPE EnumEffects(LPDIENUMEFFECTSCALLBACKA callback, LPVOID context,
                                          DWORD type) override;
    HRESULT STDMETHODCALLTYPE GetEffectInfo(LPDIEFFECTINFOA info, REFGUID rguid) override;
    HRESULT STDMETHODCALLTYPE GetForceFeedbackState(LPDWORD state) override;
    HRESULT STDMETHODCALLTYPE SendForceFeedbackCommand(DWORD command) override;
    HRESULT STDMETHODCALLTYPE EnumCreatedEffectObjects(
        LPDIENUMCREATEDEFFECTOBJECTSCALLBACK callback, LPVOID context, DWORD flags) override;
    HRESULT STDMETHODCALLTYPE Escape(LPDIEFFESCAPE escape) override;
    HRESULT STDMETHODCALLTYPE Poll() override;
    HRESULT STDMETHODCALLTYPE SendDeviceData(DWORD objectSize, LPCDIDEVICEOBJECTDATA data,
                                             LPDWORD inOut, DWORD flags) override;

    HRESULT STDMETHODCALLTYPE EnumEffectsInFile(LPCSTR fileName,
                                                LPDIENUMEFFECTSINFILECALLBACK callback,
                                                LPVOID context, DWORD flags) override;
    HRESULT STDMETHODCALLTYPE WriteEffectToFile(LPCSTR fileName, DWORD count,
                                                LPDIFILEEFFECT effects, DWORD flags) override;

    // Takes the device away if it is acquired: the next read gives DIERR_INPUTLOST.
    void TakeAway();
    HWND Window() const { return hwnd_; }
    bool Foreground() const { return (level_ & DISCL_FOREGROUND) != 0; }
    bool Exclusive() const { return (level_ & DISCL_EXCLUSIVE) != 0; }
    Kind DeviceKind() const { return kind_; }
    bool Acquired() const { return acquired_; }
    // Input for an acquired device: the object's new value, and for relative axes its motion.
    void Report(int object, LONG value, DWORD time);
    void Move(int axis, LONG delta, DWORD time);
    // The object that reads a source (a key's DIK code, an axis, hat or button), or -1.
    int ObjectOf(bool (*kind)(const Object&), int source) const;
    // The interface `riid` names (A or W, of any version), or null for another.
    void* Face(REFIID riid);

private:
    ~Device();
    HRESULT Usable() const;  // DIERR_NOTINITIALIZED until the device is bound
    // Takes the device away when its window is no longer in the foreground or its joystick
    // was pulled out.
    void CheckStillHeld();
    bool Attached();
    // Reads the joystick and reports what changed since the last reading.
    void SampleJoystick();
    LONG ValueOf(int object) const;
    void FillState(void* data);
    int FindObject(DWORD how, DWORD id) const;
    void Describe(int object, DIDEVICEOBJECTINSTANCEA* info) const;
    void Signal() const;
    HRESULT LiveAcquire();
    DeviceWide wide_{this};
    DeviceEightA eightA_{this};
    DeviceEightW eightW_{&wide_};
    HRESULT LiveDeviceData(LPDIDEVICEOBJECTDATA data, LPDWORD inOut, bool peek);

    DirectInput* owner_;
    DWORD version_;
    ULONG refs_ = 1;
    bool bound_ = false;
    Kind kind_ = Kind::Keyboard;
    GUID instance_{};
    platform_sdl::joystick::Pad* pad_ = nullptr;
    int slot_ = -1;
    std::vector<Object> objects_;
    std::vector<LONG> values_;  // by object: keys and buttons 0 or 0x80, axes, POVs
    HWND hwnd_ = nullptr;
    DWORD level_ = DISCL_NONEXCLUSIVE | DISCL_BACKGROUND;
    Mapping mapping_;
    bool formatSet_ = false;
    bool absolute_ = false;  // axes report positions, not motion
    bool acquired_ = false;
    bool lost_ = false;               // taken away; the next read reports it
    LONG motion_[kMouseAxes] = {};    // relative mode: the mouse's motion since the last read
    LONG position_[kMouseAxes] = {};  // absolute mode: the sum of its motion since acquired
    AxisSettings axes_[kJoystickAxes];
    std::deque<DIDEVICEOBJECTDATA> buffer_;
    DWORD bufferSize_ = 0;
    bool overflowed_ = false;
    HANDLE event_ = nullptr;
};

// Every device alive, oldest first.
std::vector<Device*>& Devices();
// The glue's word that a window lost the foreground (null: every device loses its input).
void LoseForeground(HWND hwnd);
// Starts the keyboard and mouse feed once (dinput_feed.cpp); false when there are no events.
bool StartFeed();
// The keyboard as the feed tells it, by DIK code, and the mouse's buttons.
bool KeyDown(unsigned dik);
bool MouseButtonDown(int button);
// An exclusive mouse holds the pointer while it is acquired.
void UpdatePointerHold();

// The DirectInput object through its W interfaces: the same object, counted with its A ones.
class DirectInputWide final : public IDirectInput7W {
public:
    explicit DirectInputWide(DirectInput* owner) : owner_(owner) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    HRESULT STDMETHODCALLTYPE CreateDevice(REFGUID rguid, LPDIRECTINPUTDEVICEW* device,
                                           LPUNKNOWN outer) override;
    HRESULT STDMETHODCALLTYPE EnumDevices(DWORD devType, LPDIENUMDEVICESCALLBACKW callback,
                                          LPVOID context, DWORD flags) override;
    HRESULT STDMETHODCALLTYPE GetDeviceStatus(REFGUID rguidInstance) override;
    HRESULT STDMETHODCALLTYPE RunControlPanel(HWND owner, DWORD flags) override;
    HRESULT STDMETHODCALLTYPE Initialize(HINSTANCE instance, DWORD version) override;
    HRESULT STDMETHODCALLTYPE FindDevice(REFGUID rguidClass, LPCWSTR name,
                                         LPGUID instance) override;
    HRESULT STDMETHODCALLTYPE CreateDeviceEx(REFGUID rguid, REFIID riid, LPVOID* device,
                                             LPUNKNOWN outer) override;

private:
    DirectInput* owner_;
};

// DirectInput 8's interfaces over the object's A or W interface; a device is made as the
// interface `deviceIid` (IDirectInputDevice8A or IDirectInputDevice8W). Action mapping is not
// offered (DIERR_UNSUPPORTED).
template <class Interface, class Target, class Device8, class DevicesCallback, class Text,
          class SemanticsCallback, class ActionFormat, class ConfigureParams>
class EightInput final : public Interface {
public:
    EightInput(Target* target, const GUID* deviceIid) : t_(target), deviceIid_(deviceIid) {}
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override
    {
        return t_->QueryInterface(riid, object);
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return t_->AddRef(); }
    ULONG STDMETHODCALLTYPE Release() override { return t_->Release(); }
    HRESULT STDMETHODCALLTYPE CreateDevice(REFGUID rguid, Device8* device, LPUNKNOWN outer) override
    {
        return t_->CreateDeviceEx(rguid, *deviceIid_, reinterpret_cast<LPVOID*>(device), outer);
    }
    HRESULT STDMETHODCALLTYPE EnumDevices(DWORD devType, DevicesCallback callback, LPVOID context,
                                          DWORD flags) override
    {
        return t_->EnumDevices(devType, callback, context, flags);
    }
    HRESULT STDMETHODCALLTYPE GetDeviceStatus(REFGUID rguidInstance) override
    {
        return t_->GetDeviceStatus(rguidInstance);
    }
    HRESULT STDMETHODCALLTYPE RunControlPanel(HWND owner, DWORD flags) override
    {
        return t_->RunControlPanel(owner, flags);
    }
    HRESULT STDMETHODCALLTYPE Initialize(HINSTANCE instance, DWORD version) override
    {
        return t_->Initialize(instance, version);
    }
    HRESULT STDMETHODCALLTYPE FindDevice(REFGUID rguidClass, Text name, LPGUID instance) override
    {
        return t_->FindDevice(rguidClass, name, instance);
    }
    HRESULT STDMETHODCALLTYPE EnumDevicesBySemantics(Text, ActionFormat, SemanticsCallback, LPVOID,
                                                     DWORD) override
    {
        return DIERR_UNSUPPORTED;
    }
    HRESULT STDMETHODCALLTYPE ConfigureDevices(LPDICONFIGUREDEVICESCALLBACK, ConfigureParams, DWORD,
                                               LPVOID) override
    {
        return DIERR_UNSUPPORTED;
    }

private:
    Target* t_;
    const GUID* deviceIid_;
};
using InputEightA = EightInput<IDirectInput8A, IDirectInput7A, LPDIRECTINPUTDEVICE8A,
                               LPDIENUMDEVICESCALLBACKA, LPCSTR, LPDIENUMDEVICESBYSEMANTICSCBA,
                               LPDIACTIONFORMATA, LPDICONFIGUREDEVICESPARAMSA>;
using InputEightW = EightInput<IDirectInput8W, IDirectInput7W, LPDIRECTINPUTDEVICE8W,
                               LPDIENUMDEVICESCALLBACKW, LPCWSTR, LPDIENUMDEVICESBYSEMANTICSCBW,
                               LPDIACTIONFORMATW, LPDICONFIGUREDEVICESPARAMSW>;

// The interface IDs of the object, A and W; `wide` tells which.
bool IsDirectInputIid(REFIID riid, bool* wide = nullptr);
bool IsDeviceIid(REFIID riid);

// The DirectInput object of DirectInputCreate(Ex), or of DirectInput8Create (`eight`), which
// has DirectInput 8's interfaces instead of the older ones.
class DirectInput final : public IDirectInput7A {
public:
    explicit DirectInput(DWORD version, bool eight = false) : eight_(eight), version_(version) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    HRESULT STDMETHODCALLTYPE CreateDevice(REFGUID rguid, LPDIRECTINPUTDEVICEA* device,
                                           LPUNKNOWN outer) override;
    HRESULT STDMETHODCALLTYPE EnumDevices(DWORD devType, LPDIENUMDEVICESCALLBACKA callback,
                                          LPVOID context, DWORD flags) override;
    HRESULT STDMETHODCALLTYPE GetDeviceStatus(REFGUID rguidInstance) override;
    HRESULT STDMETHODCALLTYPE RunControlPanel(HWND owner, DWORD flags) override;
    HRESULT STDMETHODCALLTYPE Initialize(HINSTANCE instance, DWORD version) override;
    HRESULT STDMETHODCALLTYPE FindDevice(REFGUID rguidClass, LPCSTR name, LPGUID instance) override;
    HRESULT STDMETHODCALLTYPE CreateDeviceEx(REFGUID rguid, REFIID riid, LPVOID* device,
                                             LPUNKNOWN outer) override;

    DWORD Version() const { return version_; }
    // The interface `riid` names, or null for one this object does not have.
    void* Face(REFIID riid);

private:
    ~DirectInput() = default;
    DirectInputWide wide_{this};
    InputEightA eightA_{this, &IID_IDirectInputDevice8A};
    InputEightW eightW_{&wide_, &IID_IDirectInputDevice8W};
    const bool eight_;
    ULONG refs_ = 1;
    DWORD version_;  // 0 until Initialize for an object from COM's factory
};

// The instances EnumDevices lists, in its order: mouse, keyboard, then attached joysticks.
std::vector<DIDEVICEINSTANCEA> ListDevices(DWORD version);
// The description of one instance; false for an instance that is not there.
bool DescribeInstance(REFGUID instance, DWORD version, DIDEVICEINSTANCEA* out);

}  // namespace platform_dinput

#endif
