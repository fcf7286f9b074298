// Stand-ins for DirectInput's interfaces in the hooked tests: every method answers
// DIERR_UNSUPPORTED and counts nothing, so a test overrides only the calls it watches.
#ifndef TESTS_HOOKED_STAND_IN_DINPUT_H
#define TESTS_HOOKED_STAND_IN_DINPUT_H

#include <windows.h>
#include <dinput.h>

struct StandInDirectInput : IDirectInput7A {
    // Unlike a real QueryInterface, this leaves the out pointer unwritten, so a caller has to go
    // by the result and not test the pointer.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    // AddRef and Release answer constants, so the count never reaches zero however often they are
    // called. A test that cares about balanced references has to override both and count for
    // itself.
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    // Fails without writing the device pointer. A test that wants a device overrides this to hand
    // out its own StandInDevice; CreateDeviceEx is a separate method and keeps failing unless it
    // is overridden too.
    HRESULT STDMETHODCALLTYPE CreateDevice(REFGUID, LPDIRECTINPUTDEVICEA*, LPUNKNOWN) override
    {
        return DIERR_UNSUPPORTED;
    }
    // The callback is not called and the result is a failure, which differs from a real
    // enumeration that finds nothing: that one succeeds without calling back.
    HRESULT STDMETHODCALLTYPE EnumDevices(DWORD, LPDIENUMDEVICESCALLBACKA, LPVOID, DWORD) override
    {
        return DIERR_UNSUPPORTED;
    }
    HRESULT STDMETHODCALLTYPE GetDeviceStatus(REFGUID) override { return DIERR_UNSUPPORTED; }
    HRESULT STDMETHODCALLTYPE RunControlPanel(HWND, DWORD) override { return DIERR_UNSUPPORTED; }
    HRESULT STDMETHODCALLTYPE Initialize(HINSTANCE, DWORD) override { return DIERR_UNSUPPORTED; }
    HRESULT STDMETHODCALLTYPE FindDevice(REFGUID, LPCSTR, LPGUID) override
    {
        return DIERR_UNSUPPORTED;
    }
    HRESULT STDMETHODCALLTYPE CreateDeviceEx(REFGUID, REFIID, LPVOID*, LPUNKNOWN) override
    {
        return DIERR_UNSUPPORTED;
    }
};

// The device counterpart of StandInDirectInput, with the same ownership rule: Release leaves the
// object alone, so its declarer must keep it alive for as long as the code under test holds the
// pointer.
struct StandInDevice : IDirectInputDevice7A {
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE GetCapabilities(LPDIDEVCAPS) override { return DIERR_UNSUPPORTED; }
    HRESULT STDMETHODCALLTYPE EnumObjects(LPDIENUMDEVICEOBJECTSCALLBACKA, LPVOID, DWORD) override
    {
        return DIERR_UNSUPPORTED;
    }
    HRESULT STDMETHODCALLTYPE GetProperty(REFGUID, LPDIPROPHEADER) override
    {
        return DIERR_UNSUPPORTED;
    }
    HRESULT STDMETHODCALLTYPE SetProperty(REFGUID, LPCDIPROPHEADER) override
    {
        return DIERR_UNSUPPORTED;
    }
    // DIERR_UNSUPPORTED is neither DIERR_INPUTLOST nor DIERR_NOTACQUIRED, so code that reacquires
    // on those two codes does not take that path here. Override this method and the reading ones
    // to play out a lost device.
    HRESULT STDMETHODCALLTYPE Acquire() override { return DIERR_UNSUPPORTED; }
    HRESULT STDMETHODCALLTYPE Unacquire() override { return DIERR_UNSUPPORTED; }
    // The caller's buffer is left as it was, so whatever state it held before the call is still
    // there afterwards.
    HRESULT STDMETHODCALLTYPE GetDeviceState(DWORD, LPVOID) override { return DIERR_UNSUPPORTED; }
    // The in/out count is not set to zero: a caller that ignores the result would still see the
    // count it passed in.
    HRESULT STDMETHODCALLTYPE GetDeviceData(DWORD, LPDIDEVICEOBJECTDATA, LPDWORD, DWORD) override
    {
        return DIERR_UNSUPPORTED;
    }
    HRESULT STDMETHODCALLTYPE SetDataFormat(LPCDIDATAFORMAT) override { return DIERR_UNSUPPORTED; }
    HRESULT STDMETHODCALLTYPE SetEventNotification(HANDLE) override { return DIERR_UNSUPPORTED; }
    HRESULT STDMETHODCALLTYPE SetCooperativeLevel(HWND, DWORD) override
    {
        return DIERR_UNSUPPORTED;
    }
    HRESULT STDMETHODCALLTYPE GetObjectInfo(LPDIDEVICEOBJECTINSTANCEA, DWORD, DWORD) override
    {
        return DIERR_UNSUPPORTED;
    }
    HRESULT STDMETHODCALLTYPE GetDeviceInfo(LPDIDEVICEINSTANCEA) override
    {
        return DIERR_UNSUPPORTED;
    }
    HRESULT STDMETHODCALLTYPE RunControlPanel(HWND, DWORD) override { return DIERR_UNSUPPORTED; }
    HRESULT STDMETHODCALLTYPE Initialize(HINSTANCE, DWORD, REFGUID) override
    {
        return DIERR_UNSUPPORTED;
    }
    HRESULT STDMETHODCALLTYPE CreateEffect(REFGUID, LPCDIEFFECT, LPDIRECTINPUTEFFECT*,
                                           LPUNKNOWN) override
    {
        return DIERR_UNSUPPORTED;
    }
    HRESULT STDMETHODCALLTYPE EnumEffects(LPDIENUMEFFECTSCALLBACKA, LPVOID, DWORD) override
    {
        return DIERR_UNSUPPORTED;
    }
    HRESULT STDMETHODCALLTYPE GetEffectInfo(LPDIEFFECTINFOA, REFGUID) override
    {
        return DIERR_UNSUPPORTED;
    }
    HRESULT STDMETHODCALLTYPE GetForceFeedbackState(LPDWORD) override { return DIERR_UNSUPPORTED; }
    HRESULT STDMETHODCALLTYPE SendForceFeedbackCommand(DWORD) override { return DIERR_UNSUPPORTED; }
    HRESULT STDMETHODCALLTYPE EnumCreatedEffectObjects(LPDIENUMCREATEDEFFECTOBJECTSCALLBACK, LPVOID,
                                                       DWORD) override
    {
        return DIERR_UNSUPPORTED;
    }
    HRESULT STDMETHODCALLTYPE Escape(LPDIEFFESCAPE) override { return DIERR_UNSUPPORTED; }
    // A failure here differs from the DI_NOEFFECT, a success code, that real devices without a
    // need for polling return. Code that gives up on a failed Poll never gets to GetDeviceState
    // unless a test overrides this.
    HRESULT STDMETHODCALLTYPE Poll() override { return DIERR_UNSUPPORTED; }
    HRESULT STDMETHODCALLTYPE SendDeviceData(DWORD, LPCDIDEVICEOBJECTDATA, LPDWORD, DWORD) override
    {
        return DIERR_UNSUPPORTED;
    }
    HRESULT STDMETHODCALLTYPE EnumEffectsInFile(LPCSTR, LPDIENUMEFFECTSINFILECALLBACK, LPVOID,
                                                DWORD) override
    {
        return DIERR_UNSUPPORTED;
    }
    HRESULT STDMETHODCALLTYPE WriteEffectToFile(LPCSTR, DWORD, LPDIFILEEFFECT, DWORD) override
    {
        return DIERR_UNSUPPORTED;
    }
};

#endif
