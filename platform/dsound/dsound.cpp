// DirectSound: DirectSoundCreate, the DirectSound object (cooperative level, buffer creation)
// as a client of the SDL glue's audio device, whose callback runs the mixer, and the test hook
// that mixes on the caller's thread. Buffers are in dsound_buffer.cpp, the mixer in
// dsound_mixer.cpp, the audio device in ../sdl/audio_sdl.cpp.
#include "dsound/dsound_internal.h"

#include "testing.h"
#include "common/hooks.h"
#include "common/state.h"
#include "sdl/audio_glue.h"

#include <algorithm>
#include <new>

const GUID IID_IDirectSound = {
    0x279afa83, 0x4981, 0x11ce, {0xa5, 0x21, 0x00, 0x20, 0xaf, 0x0b, 0xe5, 0x60}};
const GUID IID_IDirectSoundBuffer = {
    0x279afa85, 0x4981, 0x11ce, {0xa5, 0x21, 0x00, 0x20, 0xaf, 0x0b, 0xe5, 0x60}};

namespace platform_dsound {

static_assert(kDeviceRate == platform_sdl::audio::kRate &&
                  kDeviceChannels == platform_sdl::audio::kChannels &&
                  kDeviceFrames == platform_sdl::audio::kFrames,
              "the mixer makes the device's sound");

namespace {

// The live DirectSound objects; used by the main thread only. Kept to the end of the process:
// a game may release its object from an atexit handler or a static destructor.
struct LiveDevices {
    std::vector<Device*> list;
};

std::vector<Device*>& Devices() { return platform_common::KeptState<LiveDevices>().list; }

void ResumeAllDevices()
{
    for (Device* device : Devices()) device->ResumeDevice();
}

[[maybe_unused]] const bool kResetRegistered =
    (platform_common::hooks::OnReset(&ResumeAllDevices), true);

}  // namespace

HRESULT Device::Create(Device** result)
{
    *result = nullptr;
    Device* device = new (std::nothrow) Device;
    if (!device) return DSERR_OUTOFMEMORY;
    device->audio_ = platform_sdl::audio::OpenDevice(&Device::Callback, device);
    if (device->audio_ == 0) {
        delete device;
        return DSERR_NODRIVER;
    }
    Devices().push_back(device);
    *result = device;
    return DS_OK;
}

Device::~Device()
{
    if (audio_ != 0) {
        // After this nothing mixes this object's buffers any more.
        platform_sdl::audio::CloseDevice(audio_);
        auto& devices = Devices();
        devices.erase(std::remove(devices.begin(), devices.end(), this), devices.end());
    }
    for (Buffer* buffer : buffers_) buffer->Orphan();
}

HRESULT Device::QueryInterface(REFIID riid, void** object)
{
    if (!object) return DSERR_INVALIDPARAM;
    if (riid == IID_IDirectSound || riid == IID_IUnknown) {
        AddRef();
        *object = static_cast<IDirectSound*>(this);
        return DS_OK;
    }
    *object = nullptr;
    return DSERR_NOINTERFACE;
}

ULONG Device::AddRef() { return ++refs_; }

ULONG Device::Release()
{
    ULONG left = --refs_;
    if (left == 0) delete this;
    return left;
}

HRESULT Device::SetCooperativeLevel(HWND, DWORD level)
{
    HRESULT armed;
    if (Armed("IDirectSound::SetCooperativeLevel", &armed)) return armed;
    // Every level mixes the same way here: the device's format is fixed. Like Windows'
    // DirectSound (Wine's), values outside the four levels are taken too.
    (void)level;
    return DS_OK;
}

HRESULT Device::CreateSoundBuffer(LPCDSBUFFERDESC desc, LPDIRECTSOUNDBUFFER* result,
                                  IUnknown* outer)
{
    if (!result) return DSERR_INVALIDPARAM;
    *result = nullptr;
    HRESULT armed;
    if (Armed("IDirectSound::CreateSoundBuffer", &armed)) return armed;
    if (outer) return DSERR_NOAGGREGATION;
    // 36 is the record's size on 32-bit Windows, which callers may write as a number; 20 is
    // DirectX 3's record, without the 3D algorithm.
    if (!desc || (desc->dwSize != 20 && desc->dwSize != 36 && desc->dwSize != sizeof(DSBUFFERDESC)))
        return DSERR_INVALIDPARAM;
    Buffer* buffer = nullptr;
    HRESULT hr = Buffer::Create(this, *desc, &buffer);
    if (hr != DS_OK) return hr;
    *result = buffer;
    return DS_OK;
}

void Device::LockAudio() { platform_sdl::audio::LockDevice(audio_); }

void Device::UnlockAudio() { platform_sdl::audio::UnlockDevice(audio_); }

void Device::Adopt(Buffer* buffer)
{
    buffers_.push_back(buffer);
    voices_.push_back(buffer->PlayingVoice());
}

void Device::Forget(Buffer* buffer)
{
    auto it = std::find(buffers_.begin(), buffers_.end(), buffer);
    if (it == buffers_.end()) return;
    voices_.erase(voices_.begin() + (it - buffers_.begin()));
    buffers_.erase(it);
}

void Device::Callback(void* device, int16_t* out, size_t frames)
{
    auto* self = static_cast<Device*>(device);
    if (self->testMixing_) {
        std::fill(out, out + frames * kDeviceChannels, int16_t(0));
        return;
    }
    self->Mix(out, frames);
}

void Device::Mix(int16_t* out, size_t frames)
{
    MixVoices(voices_.data(), voices_.size(), out, frames);
}

void Device::MixForTest(int16_t* out, size_t frames)
{
    AudioLock lock(this);
    if (!testMixing_) {
        testMixing_ = true;
        platform_sdl::audio::PauseDevice(audio_, true);
    }
    Mix(out, frames);
}

void Device::ResumeDevice()
{
    AudioLock lock(this);
    if (!testMixing_) return;
    testMixing_ = false;
    platform_sdl::audio::PauseDevice(audio_, false);
}

}  // namespace platform_dsound

HRESULT WINAPI DirectSoundCreate(const GUID* deviceGuid, LPDIRECTSOUND* sound, LPUNKNOWN outer)
{
    if (!sound) return DSERR_INVALIDPARAM;
    *sound = nullptr;
    HRESULT armed;
    if (platform_dsound::Armed("DirectSoundCreate", &armed)) return armed;
    if (outer) return DSERR_NOAGGREGATION;
    // Only the default playback device is offered; another is an invalid parameter, as in
    // Windows' DirectSound (Wine's).
    if (deviceGuid) return DSERR_INVALIDPARAM;
    platform_dsound::Device* device = nullptr;
    HRESULT hr = platform_dsound::Device::Create(&device);
    if (hr != DS_OK) return hr;
    *sound = device;
    return DS_OK;
}

namespace platform_testing {

void MixAudio(IDirectSound* sound, short* out, int frames)
{
    if (!sound || !out || frames <= 0) return;
    static_cast<platform_dsound::Device*>(sound)->MixForTest(out, static_cast<size_t>(frames));
}

}  // namespace platform_testing
