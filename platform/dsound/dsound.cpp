// DirectSound: DirectSoundCreate and DirectSoundEnumerateA, the DirectSound object (its caps,
// cooperative level, buffer creation and duplication, Initialize after the COM factory) as a
// client of the SDL glue's audio device, whose callback runs the mixer and signals
// notifications, and the test hook that mixes on the caller's thread. Buffers are in
// dsound_buffer.cpp, the mixer in dsound_mixer.cpp, the audio device in ../sdl/audio_sdl.cpp.
#include "dsound/dsound_internal.h"

#include "testing.h"
#include "common/hooks.h"
#include "common/state.h"
#include "dsound/dsound_com.h"
#include "sdl/audio_glue.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace platform_dsound {

static_assert(kDeviceRate == platform_sdl::audio::kRate &&
                  kDeviceChannels == platform_sdl::audio::kChannels &&
                  kDeviceFrames == platform_sdl::audio::kFrames,
              "the mixer makes the device's sound");

namespace {

// The live DirectSound objects, for the test hooks' reset. Kept to the end of the process: a
// game may release its object from an atexit handler or a static destructor.
struct LiveDevices {
    std::mutex mutex;
    std::vector<Device*> list;
};

LiveDevices& Devices() { return platform_common::KeptState<LiveDevices>(); }

void ResumeAllDevices()
{
    std::lock_guard<std::mutex> lock(Devices().mutex);
    for (Device* device : Devices().list) device->ResumeDevice();
}

[[maybe_unused]] const bool kResetRegistered =
    (platform_common::hooks::OnReset(&ResumeAllDevices), true);

// The playback device asked for: none (the default), or one of the default devices' GUIDs.
bool IsDefaultPlayback(const GUID* device)
{
    return !device || *device == DSDEVID_DefaultPlayback || *device == DSDEVID_DefaultVoicePlayback;
}

// The speakers reported: stereo, wide apart (as Wine reports them).
constexpr DWORD kSpeakers = DSSPEAKER_COMBINED(DSSPEAKER_STEREO, DSSPEAKER_GEOMETRY_WIDE);

}  // namespace

Device* Device::NewUninitialised(bool eight) { return new (std::nothrow) Device(eight); }

HRESULT Device::Initialize(const GUID* guid)
{
    std::lock_guard<std::mutex> lock(initialising_);
    if (Initialised()) return DSERR_ALREADYINITIALIZED;
    if (!IsDefaultPlayback(guid)) return DSERR_INVALIDPARAM;
    int audio = platform_sdl::audio::OpenDevice(&Device::Callback, this);
    if (audio == 0) return DSERR_NODRIVER;
    {
        std::lock_guard<std::mutex> devices(Devices().mutex);
        Devices().list.push_back(this);
    }
    audio_.store(audio, std::memory_order_release);
    return DS_OK;
}

Device::~Device()
{
    if (Initialised()) {
        // After this nothing mixes this object's buffers any more.
        platform_sdl::audio::CloseDevice(audio_.load());
        std::lock_guard<std::mutex> lock(Devices().mutex);
        auto& list = Devices().list;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }
    for (Buffer* buffer : buffers_) buffer->Orphan();
}

HRESULT Device::QueryInterface(REFIID riid, void** object)
{
    if (!object) return DSERR_INVALIDPARAM;
    if (riid == IID_IDirectSound || riid == IID_IUnknown || (eight_ && riid == IID_IDirectSound8)) {
        AddRef();
        *object = static_cast<IDirectSound8*>(this);
        return DS_OK;
    }
    *object = nullptr;
    return DSERR_NOINTERFACE;
}

// No driver here is certified: everything is mixed in software.
HRESULT Device::VerifyCertification(LPDWORD certified)
{
    if (!Initialised()) return DSERR_UNINITIALIZED;
    if (!certified) return DSERR_INVALIDPARAM;
    *certified = DS_UNCERTIFIED;
    return DS_OK;
}

ULONG Device::AddRef() { return refs_.fetch_add(1, std::memory_order_relaxed) + 1; }

ULONG Device::Release()
{
    ULONG left = refs_.fetch_sub(1, std::memory_order_acq_rel) - 1;
    if (left == 0) delete this;
    return left;
}

HRESULT Device::GetCaps(LPDSCAPS caps)
{
    if (!Initialised()) return DSERR_UNINITIALIZED;
    if (!caps || caps->dwSize < sizeof(DSCAPS)) return DSERR_INVALIDPARAM;
    // Everything is mixed in software, at any rate in range: no hardware buffers or memory.
    std::memset(reinterpret_cast<char*>(caps) + sizeof(DWORD), 0, sizeof(DSCAPS) - sizeof(DWORD));
    caps->dwFlags = DSCAPS_PRIMARYMONO | DSCAPS_PRIMARYSTEREO | DSCAPS_PRIMARY8BIT |
                    DSCAPS_PRIMARY16BIT | DSCAPS_CONTINUOUSRATE | DSCAPS_SECONDARYMONO |
                    DSCAPS_SECONDARYSTEREO | DSCAPS_SECONDARY8BIT | DSCAPS_SECONDARY16BIT;
    caps->dwMinSecondarySampleRate = DSBFREQUENCY_MIN;
    caps->dwMaxSecondarySampleRate = DSBFREQUENCY_MAX;
    caps->dwPrimaryBuffers = 1;
    return DS_OK;
}

// Every level mixes the same way here; write-primary also lets the game's own samples in the
// primary buffer be heard. Like Windows' DirectSound (Wine's), values outside the four levels
// are taken too.
HRESULT Device::SetCooperativeLevel(HWND, DWORD level)
{
    if (!Initialised()) return DSERR_UNINITIALIZED;
    HRESULT armed;
    if (Armed("IDirectSound::SetCooperativeLevel", &armed)) return armed;
    AudioLock lock(this);
    level_ = level;
    if (primary_) primary_->UpdateGains();
    return DS_OK;
}

HRESULT Device::Compact()
{
    if (!Initialised()) return DSERR_UNINITIALIZED;
    AudioLock lock(this);
    return level_ >= DSSCL_PRIORITY ? DS_OK : DSERR_PRIOLEVELNEEDED;
}

HRESULT Device::GetSpeakerConfig(LPDWORD config)
{
    if (!Initialised()) return DSERR_UNINITIALIZED;
    if (!config) return DSERR_INVALIDPARAM;
    *config = kSpeakers;
    return DS_OK;
}

// The speakers are the system's: as in Windows' DirectSound (Wine's), a new configuration is
// taken and changes nothing.
HRESULT Device::SetSpeakerConfig(DWORD)
{
    if (!Initialised()) return DSERR_UNINITIALIZED;
    return DS_OK;
}

HRESULT Device::CreateSoundBuffer(LPCDSBUFFERDESC desc, LPDIRECTSOUNDBUFFER* result,
                                  IUnknown* outer)
{
    if (!Initialised()) return DSERR_UNINITIALIZED;
    if (!result) return DSERR_INVALIDPARAM;
    *result = nullptr;
    HRESULT armed;
    if (Armed("IDirectSound::CreateSoundBuffer", &armed)) return armed;
    if (outer) return DSERR_NOAGGREGATION;
    // 36 is the record's size on 32-bit Windows, which callers may write as a number; 20 is
    // DirectX 3's record, without the 3D algorithm.
    if (!desc || (desc->dwSize != 20 && desc->dwSize != 36 && desc->dwSize != sizeof(DSBUFFERDESC)))
        return DSERR_INVALIDPARAM;
    if (desc->dwFlags & DSBCAPS_PRIMARYBUFFER) {
        // There is one primary buffer: asked for again, the same one (with its first flags).
        if (desc->lpwfxFormat) return DSERR_INVALIDPARAM;
        AudioLock lock(this);
        if (primary_) {
            primary_->AddRef();
            *result = primary_;
            return DS_OK;
        }
        Buffer* primary = nullptr;
        HRESULT hr = Buffer::CreatePrimary(this, desc->dwFlags, &primary);
        if (hr != DS_OK) return hr;
        primary_ = primary;
        *result = primary;
        return DS_OK;
    }
    Buffer* buffer = nullptr;
    HRESULT hr = Buffer::Create(this, *desc, &buffer);
    if (hr != DS_OK) return hr;
    *result = buffer;
    return DS_OK;
}

HRESULT Device::DuplicateSoundBuffer(LPDIRECTSOUNDBUFFER original, LPDIRECTSOUNDBUFFER* result)
{
    if (!Initialised()) return DSERR_UNINITIALIZED;
    if (!result) return DSERR_INVALIDPARAM;
    *result = nullptr;
    if (!original) return DSERR_INVALIDPARAM;
    auto* buffer = static_cast<Buffer*>(original);
    if (buffer->IsPrimary()) return DSERR_INVALIDCALL;
    Buffer* copy = nullptr;
    HRESULT hr = buffer->Duplicate(&copy);
    if (hr != DS_OK) return hr;
    *result = copy;
    return DS_OK;
}

void Device::LockAudio() { platform_sdl::audio::LockDevice(audio_.load()); }

void Device::UnlockAudio() { platform_sdl::audio::UnlockDevice(audio_.load()); }

void Device::Adopt(Buffer* buffer)
{
    buffers_.push_back(buffer);
    voices_.push_back(buffer->PlayingVoice());
}

void Device::Forget(Buffer* buffer)
{
    if (buffer == primary_) primary_ = nullptr;
    Notifying(buffer, false);
    auto it = std::find(buffers_.begin(), buffers_.end(), buffer);
    if (it == buffers_.end()) return;
    voices_.erase(voices_.begin() + (it - buffers_.begin()));
    buffers_.erase(it);
}

void Device::Notifying(Buffer* buffer, bool notifying)
{
    auto it = std::find(notifying_.begin(), notifying_.end(), buffer);
    if (notifying && it == notifying_.end()) notifying_.push_back(buffer);
    if (!notifying && it != notifying_.end()) notifying_.erase(it);
}

uint64_t Device::PlayedFrames() const
{
    if (testMixing_ || passFrames_ == 0) return 0;
    auto elapsed = std::chrono::steady_clock::now() - passTime_;
    uint64_t frames = static_cast<uint64_t>(
                          std::chrono::duration_cast<std::chrono::microseconds>(elapsed).count()) *
                      kDeviceRate / 1000000;
    return std::min<uint64_t>(frames, passFrames_ - 1);
}

void Device::Callback(void* device, int16_t* out, size_t frames)
{
    auto* self = static_cast<Device*>(device);
    if (self->testMixing_) {
        std::fill(out, out + frames * kDeviceChannels, int16_t(0));
        return;
    }
    self->passTime_ = std::chrono::steady_clock::now();
    self->Mix(out, frames);
}

void Device::Mix(int16_t* out, size_t frames)
{
    passFrames_ = frames;
    for (Buffer* buffer : notifying_) buffer->BeforePass();
    MixVoices(voices_.data(), voices_.size(), out, frames);
    for (Buffer* buffer : notifying_) buffer->AfterPass();
}

void Device::MixForTest(int16_t* out, size_t frames)
{
    AudioLock lock(this);
    if (!testMixing_) {
        testMixing_ = true;
        platform_sdl::audio::PauseDevice(audio_.load(), true);
    }
    Mix(out, frames);
}

void Device::ResumeDevice()
{
    AudioLock lock(this);
    if (!testMixing_) return;
    testMixing_ = false;
    passFrames_ = 0;
    platform_sdl::audio::PauseDevice(audio_.load(), false);
}

HRESULT NewObject(REFIID riid, void** object, bool eight)
{
    if (!object) return E_POINTER;
    *object = nullptr;
    Device* device = Device::NewUninitialised(eight);
    if (!device) return E_OUTOFMEMORY;
    HRESULT hr = device->QueryInterface(riid, object);
    device->Release();
    return hr;
}

}  // namespace platform_dsound

namespace {

HRESULT CreateDevice(const GUID* deviceGuid, bool eight, platform_dsound::Device** sound,
                     LPUNKNOWN outer)
{
    if (!sound) return DSERR_INVALIDPARAM;
    *sound = nullptr;
    HRESULT armed;
    if (platform_dsound::Armed("DirectSoundCreate", &armed)) return armed;
    // Neither aggregates; DirectSound 8 calls that an invalid parameter (as Wine does).
    if (outer) return eight ? DSERR_INVALIDPARAM : DSERR_NOAGGREGATION;
    platform_dsound::Device* device = platform_dsound::Device::NewUninitialised(eight);
    if (!device) return DSERR_OUTOFMEMORY;
    // Only the default playback device is offered; another is an invalid parameter, as in
    // Windows' DirectSound (Wine's).
    HRESULT hr = device->Initialize(deviceGuid);
    if (hr != DS_OK) {
        device->Release();
        return hr;
    }
    *sound = device;
    return DS_OK;
}

}  // namespace

HRESULT WINAPI DirectSoundCreate(const GUID* deviceGuid, LPDIRECTSOUND* sound, LPUNKNOWN outer)
{
    platform_dsound::Device* device = nullptr;
    HRESULT hr = CreateDevice(deviceGuid, false, sound ? &device : nullptr, outer);
    if (sound) *sound = device;
    return hr;
}

HRESULT WINAPI DirectSoundCreate8(const GUID* deviceGuid, LPDIRECTSOUND8* sound, LPUNKNOWN outer)
{
    platform_dsound::Device* device = nullptr;
    HRESULT hr = CreateDevice(deviceGuid, true, sound ? &device : nullptr, outer);
    if (sound) *sound = device;
    return hr;
}

HRESULT WINAPI DirectSoundEnumerateA(LPDSENUMCALLBACKA callback, LPVOID context)
{
    if (!callback) return DSERR_INVALIDPARAM;
    callback(nullptr, "Primary Sound Driver", "", context);
    return DS_OK;
}

namespace platform_testing {

void MixAudio(IDirectSound* sound, short* out, int frames)
{
    if (!sound || !out || frames <= 0) return;
    static_cast<platform_dsound::Device*>(sound)->MixForTest(out, static_cast<size_t>(frames));
}

}  // namespace platform_testing
