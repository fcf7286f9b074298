// Private declarations of the DirectSound library: the DirectSound object on the SDL glue's
// audio device, static buffers, and the mixer that turns the buffers' voices into the device's
// sound.
#ifndef PLATFORM_DSOUND_DSOUND_INTERNAL_H
#define PLATFORM_DSOUND_DSOUND_INTERNAL_H

#include <dsound.h>

#include "common/hooks.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform_dsound {

class Buffer;

using platform_common::hooks::Armed;  // true when a test armed the call to fail

// The device's sound: 44.1 kHz, interleaved stereo, 16-bit signed samples, left first.
constexpr int kDeviceRate = 44100;
constexpr int kDeviceChannels = 2;
constexpr int kDeviceFrames = 1024;  // frames per SDL callback: about 23 ms

// How the mixer reads one sample: 8-bit unsigned or 16-bit signed PCM; wider signed PCM by
// its top 16 bits; 32- or 64-bit IEEE floats; or nothing (float widths without a meaning,
// which play as silence but keep their length).
enum class SampleKind : uint8_t { Pcm8, Pcm16, PcmWide, Float32, Float64, Silent };

// What the mixer reads and moves on of one buffer. Changed only with the device's audio lock
// held, by the main thread's calls and by the mixer itself (position, and the end of a sound).
struct Voice {
    const uint8_t* data = nullptr;
    uint32_t frames = 0;  // whole frames in the buffer, at least 1
    int channels = 1;     // 1 or more
    int bits = 16;        // bits of one sample
    SampleKind kind = SampleKind::Pcm16;
    uint32_t frameBytes = 2;
    // For other than 8- or 16-bit PCM in one or two channels: a left and a right weight per
    // channel (1.0 is 32768), the downmix to the device's stereo. Owned by the buffer.
    const int32_t* weights = nullptr;
    uint64_t position = 0;     // source frame, 32.32 fixed point
    uint64_t step = 0;         // source frames per device frame, 32.32 fixed point
    int32_t gainLeft = 32768;  // 1.0 is 32768
    int32_t gainRight = 32768;
    bool playing = false;
    bool looping = false;
};

// The left and right weights (1.0 is 32768) of each of `channels` channels laid out on the
// speakers of `mask` (WAVEFORMATEXTENSIBLE's dwChannelMask; 0 for the default layout), two
// values per channel. Neither side's weights add up to more than 1.0, so the downmix never
// saturates on its own.
std::vector<int32_t> DownmixWeights(int channels, uint32_t mask);

// Mixes every playing voice into `frames` device frames at `out`, saturating at the limits of
// 16 bits; moves the voices on and stops those that reach their end without looping (their
// position goes back to 0). Allocates nothing: it runs on the audio thread.
void MixVoices(Voice* const* voices, size_t count, int16_t* out, size_t frames);

// The linear gain (1.0 is 32768) of an attenuation in hundredths of a decibel (0 to -10000).
int32_t GainOf(LONG hundredthsOfDb);
// The voice step of a buffer played at `frequency` samples per second.
uint64_t StepOf(DWORD frequency);

// The DirectSound object: a client of the audio device, whose callback mixes this object's
// buffers.
class Device final : public IDirectSound {
public:
    // Opens the default audio device; DSERR_NODRIVER when there is none.
    static HRESULT Create(Device** device);

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    HRESULT STDMETHODCALLTYPE CreateSoundBuffer(LPCDSBUFFERDESC desc, LPDIRECTSOUNDBUFFER* buffer,
                                                IUnknown* outer) override;
    HRESULT STDMETHODCALLTYPE SetCooperativeLevel(HWND hwnd, DWORD level) override;

    // The audio lock: while it is held the mixer does not run.
    void LockAudio();
    void UnlockAudio();
    // For buffers, with the audio lock held.
    void Adopt(Buffer* buffer);
    void Forget(Buffer* buffer);

    // Test hooks: mix on the caller's thread, the device's own thread taking nothing while a
    // test does; and give the device its thread back.
    void MixForTest(int16_t* out, size_t frames);
    void ResumeDevice();

private:
    Device() = default;
    ~Device();
    static void Callback(void* device, int16_t* out, size_t frames);
    // Mixes this object's buffers; the audio lock is held.
    void Mix(int16_t* out, size_t frames);

    ULONG refs_ = 1;
    int audio_ = 0;  // the glue's handle of this object's share of the audio device
    bool testMixing_ = false;
    std::vector<Buffer*> buffers_;
    std::vector<Voice*> voices_;  // of buffers_, in the same order
};

// Holds a device's audio lock for a scope.
class AudioLock {
public:
    explicit AudioLock(Device* device) : device_(device) { device_->LockAudio(); }
    ~AudioLock() { device_->UnlockAudio(); }
    AudioLock(const AudioLock&) = delete;
    AudioLock& operator=(const AudioLock&) = delete;

private:
    Device* device_;
};

// A static secondary buffer: its samples in their own PCM format, and the voice the mixer
// plays them by. A buffer whose DirectSound object is gone is dead: it lives on until its own
// count reaches 0, and its calls but AddRef, Release and QueryInterface give DSERR_INVALIDCALL.
class Buffer final : public IDirectSoundBuffer {
public:
    static HRESULT Create(Device* device, const DSBUFFERDESC& desc, Buffer** buffer);

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    HRESULT STDMETHODCALLTYPE GetStatus(LPDWORD status) override;
    HRESULT STDMETHODCALLTYPE Lock(DWORD offset, DWORD bytes, LPVOID* part1, LPDWORD bytes1,
                                   LPVOID* part2, LPDWORD bytes2, DWORD flags) override;
    HRESULT STDMETHODCALLTYPE Play(DWORD reserved, DWORD priority, DWORD flags) override;
    HRESULT STDMETHODCALLTYPE SetCurrentPosition(DWORD position) override;
    HRESULT STDMETHODCALLTYPE SetFrequency(DWORD frequency) override;
    HRESULT STDMETHODCALLTYPE SetPan(LONG pan) override;
    HRESULT STDMETHODCALLTYPE SetVolume(LONG volume) override;
    HRESULT STDMETHODCALLTYPE Stop() override;
    HRESULT STDMETHODCALLTYPE Unlock(LPVOID part1, DWORD bytes1, LPVOID part2,
                                     DWORD bytes2) override;

    // For the device.
    Voice* PlayingVoice() { return &voice_; }
    void Orphan() { device_ = nullptr; }

private:
    Buffer(Device* device, DWORD flags, const WAVEFORMATEX& format, DWORD bytes);
    // Sets how the voice reads the format CreateSoundBuffer took.
    void DescribeSamples(const WAVEFORMATEX& format);
    ~Buffer();
    void UpdateGains();

    ULONG refs_ = 1;
    Device* device_;
    DWORD flags_;
    DWORD bytes_;
    DWORD blockAlign_;
    DWORD originalFrequency_;
    LONG volume_ = 0;
    LONG pan_ = 0;
    uint8_t* memory_ = nullptr;
    std::vector<int32_t> weights_;  // the voice's downmix, when it needs one
    Voice voice_;
};

}  // namespace platform_dsound

#endif
