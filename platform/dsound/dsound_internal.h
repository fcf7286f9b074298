// Private declarations of the DirectSound library: the DirectSound object on the SDL glue's
// audio device, its primary and secondary buffers with their notifications, and the mixer that
// turns the buffers' voices into the device's sound.
//
// Threads: every call may come from any thread of the game. What the mixer reads (the voices,
// the lists of buffers, a buffer's notifications) and what a buffer's calls change together
// (volume, pan, frequency, format) are changed with the device's audio lock held, which also
// keeps the mixer out; reference counts are atomic.
#ifndef PLATFORM_DSOUND_DSOUND_INTERNAL_H
#define PLATFORM_DSOUND_DSOUND_INTERNAL_H

#include <dsound.h>

#include "common/hooks.h"

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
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
// held, by the buffer's calls and by the mixer itself (position, and the end of a sound).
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
    uint64_t position = 0;     // the next source frame to mix, 32.32 fixed point
    uint64_t step = 0;         // source frames per device frame, 32.32 fixed point
    int32_t gainLeft = 32768;  // 1.0 is 32768
    int32_t gainRight = 32768;
    bool playing = false;
    bool looping = false;
    // Where the latest pass of the mixer over this voice began and how far it moved it (32.32;
    // 0 once a call set the position since), and whether it ended the sound. The play cursor
    // lies in between.
    uint64_t passStart = 0;
    uint64_t passMoved = 0;
    bool passEnded = false;
};

// The left and right weights (1.0 is 32768) of each of `channels` channels laid out on the
// speakers of `mask` (WAVEFORMATEXTENSIBLE's dwChannelMask; 0 for the default layout), two
// values per channel. Neither side's weights add up to more than 1.0, so the downmix never
// saturates on its own.
std::vector<int32_t> DownmixWeights(int channels, uint32_t mask);

// Mixes every playing voice into `frames` device frames at `out`, saturating at the limits of
// 16 bits; moves the voices on and stops those that reach their end without looping (their
// position goes back to 0), noting each pass in the voice. A voice with both gains 0 is moved
// on without being read. Allocates nothing: it runs on the audio thread.
void MixVoices(Voice* const* voices, size_t count, int16_t* out, size_t frames);

// The linear gain (1.0 is 32768) of an attenuation in hundredths of a decibel (0 to -10000).
int32_t GainOf(LONG hundredthsOfDb);
// The voice step of a buffer played at `frequency` samples per second.
uint64_t StepOf(DWORD frequency);

// The format checks CreateSoundBuffer and the primary buffer's SetFormat share.
HRESULT CheckFormat(const WAVEFORMATEX& format);

// The DirectSound object: a client of the audio device, whose callback mixes this object's
// buffers. Made by DirectSoundCreate, or uninitialised by the COM factory until Initialize.
// DirectSoundCreate8's object is also IDirectSound8; every secondary buffer is also
// IDirectSoundBuffer8.
class Device final : public IDirectSound8 {
public:
    static Device* NewUninitialised(bool eight = false);  // null without memory; one reference

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    HRESULT STDMETHODCALLTYPE CreateSoundBuffer(LPCDSBUFFERDESC desc, LPDIRECTSOUNDBUFFER* buffer,
                                                IUnknown* outer) override;
    HRESULT STDMETHODCALLTYPE GetCaps(LPDSCAPS caps) override;
    HRESULT STDMETHODCALLTYPE DuplicateSoundBuffer(LPDIRECTSOUNDBUFFER original,
                                                   LPDIRECTSOUNDBUFFER* duplicate) override;
    HRESULT STDMETHODCALLTYPE SetCooperativeLevel(HWND hwnd, DWORD level) override;
    HRESULT STDMETHODCALLTYPE Compact() override;
    HRESULT STDMETHODCALLTYPE GetSpeakerConfig(LPDWORD config) override;
    HRESULT STDMETHODCALLTYPE SetSpeakerConfig(DWORD config) override;
    HRESULT STDMETHODCALLTYPE Initialize(const GUID* device) override;
    HRESULT STDMETHODCALLTYPE VerifyCertification(LPDWORD certified) override;

    // The audio lock: while it is held the mixer does not run. Recursive.
    void LockAudio();
    void UnlockAudio();
    // For buffers, with the audio lock held.
    void Adopt(Buffer* buffer);
    void Forget(Buffer* buffer);
    void Notifying(Buffer* buffer, bool notifying);  // whether the mixer signals its events
    DWORD Level() const { return level_; }
    // Device frames of the latest pass the device has played since it began: less than the
    // pass (its last frame is still to come), 0 while a test mixes.
    uint64_t PlayedFrames() const;

    // Test hooks: mix on the caller's thread, the device's own thread taking nothing while a
    // test does; and give the device its thread back.
    void MixForTest(int16_t* out, size_t frames);
    void ResumeDevice();

private:
    explicit Device(bool eight) : eight_(eight) {}
    ~Device();
    bool Initialised() const { return audio_.load(std::memory_order_acquire) != 0; }
    static void Callback(void* device, int16_t* out, size_t frames);
    // Mixes this object's buffers and signals their notifications; the audio lock is held.
    void Mix(int16_t* out, size_t frames);

    std::atomic<ULONG> refs_{1};
    const bool eight_;
    std::mutex initialising_;    // one Initialize at a time
    std::atomic<int> audio_{0};  // the glue's handle of this object's share of the device
    // With the audio lock held:
    DWORD level_ = 0;
    Buffer* primary_ = nullptr;  // while the game holds it
    bool testMixing_ = false;
    std::chrono::steady_clock::time_point passTime_{};
    size_t passFrames_ = 0;
    std::vector<Buffer*> buffers_;
    std::vector<Voice*> voices_;  // of buffers_, in the same order
    std::vector<Buffer*> notifying_;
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

// A buffer's sample memory, shared by the buffer and its duplicates.
struct Samples {
    explicit Samples(uint8_t* memory) : memory(memory) {}
    ~Samples();
    Samples(const Samples&) = delete;
    Samples& operator=(const Samples&) = delete;
    uint8_t* memory;
};

// A secondary buffer (its samples in their own format, and the voice the mixer plays them by)
// or the primary buffer (the device's format, written by the game only at the write-primary
// level, when its voice is heard). A buffer whose DirectSound object is gone is dead: it lives
// on until its counts reach 0, and its calls but AddRef, Release and QueryInterface give
// DSERR_INVALIDCALL. IDirectSoundNotify is an interface of the same object with a count of its
// own.
class Buffer final : public IDirectSoundBuffer8 {
public:
    static HRESULT Create(Device* device, const DSBUFFERDESC& desc, Buffer** buffer);
    static HRESULT CreatePrimary(Device* device, DWORD flags, Buffer** buffer);
    HRESULT Duplicate(Buffer** copy);

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    HRESULT STDMETHODCALLTYPE GetCaps(LPDSBCAPS caps) override;
    HRESULT STDMETHODCALLTYPE GetCurrentPosition(LPDWORD play, LPDWORD write) override;
    HRESULT STDMETHODCALLTYPE GetFormat(LPWAVEFORMATEX format, DWORD bytes,
                                        LPDWORD written) override;
    HRESULT STDMETHODCALLTYPE GetVolume(LPLONG volume) override;
    HRESULT STDMETHODCALLTYPE GetPan(LPLONG pan) override;
    HRESULT STDMETHODCALLTYPE GetFrequency(LPDWORD frequency) override;
    HRESULT STDMETHODCALLTYPE GetStatus(LPDWORD status) override;
    HRESULT STDMETHODCALLTYPE Initialize(LPDIRECTSOUND sound, LPCDSBUFFERDESC desc) override;
    HRESULT STDMETHODCALLTYPE Lock(DWORD offset, DWORD bytes, LPVOID* part1, LPDWORD bytes1,
                                   LPVOID* part2, LPDWORD bytes2, DWORD flags) override;
    HRESULT STDMETHODCALLTYPE Play(DWORD reserved, DWORD priority, DWORD flags) override;
    HRESULT STDMETHODCALLTYPE SetCurrentPosition(DWORD position) override;
    HRESULT STDMETHODCALLTYPE SetFormat(LPCWAVEFORMATEX format) override;
    HRESULT STDMETHODCALLTYPE SetVolume(LONG volume) override;
    HRESULT STDMETHODCALLTYPE SetPan(LONG pan) override;
    HRESULT STDMETHODCALLTYPE SetFrequency(DWORD frequency) override;
    HRESULT STDMETHODCALLTYPE Stop() override;
    HRESULT STDMETHODCALLTYPE Unlock(LPVOID part1, DWORD bytes1, LPVOID part2,
                                     DWORD bytes2) override;
    HRESULT STDMETHODCALLTYPE Restore() override;
    // Effects are not offered: a buffer made with DSBCAPS_CTRLFX takes no effect (as on a
    // system without the effects' modules); one made without has no effect chain at all.
    HRESULT STDMETHODCALLTYPE SetFX(DWORD count, LPDSEFFECTDESC effects, LPDWORD results) override;
    HRESULT STDMETHODCALLTYPE AcquireResources(DWORD flags, DWORD count, LPDWORD results) override;
    HRESULT STDMETHODCALLTYPE GetObjectInPath(REFGUID object, DWORD index, REFGUID iid,
                                              LPVOID* found) override;

    // For the device, with the audio lock held.
    Voice* PlayingVoice() { return &voice_; }
    void Orphan() { device_.store(nullptr, std::memory_order_release); }
    bool IsPrimary() const { return primary_; }
    void UpdateGains();
    // Before and after a pass of the mixer: signals the events of the positions it went past,
    // and of the stop when it ended the sound.
    void BeforePass() { wasPlaying_ = voice_.playing; }
    void AfterPass();

private:
    class Notify final : public IDirectSoundNotify {
    public:
        explicit Notify(Buffer* owner) : owner_(owner) {}
        HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override;
        ULONG STDMETHODCALLTYPE AddRef() override;
        ULONG STDMETHODCALLTYPE Release() override;
        HRESULT STDMETHODCALLTYPE SetNotificationPositions(DWORD count,
                                                           LPCDSBPOSITIONNOTIFY positions) override;
        std::atomic<ULONG> refs{0};

    private:
        Buffer* owner_;
    };

    Buffer(Device* device, DWORD flags, bool primary);
    ~Buffer() = default;
    // Takes the format (already checked) and the samples for the voice; the audio lock is held
    // where the voice may play.
    void Describe(const WAVEFORMATEX& format, std::shared_ptr<Samples> samples, DWORD bytes);
    void AddLife() { lives_.fetch_add(1, std::memory_order_relaxed); }
    void EndLife();
    // The cursors in bytes; the audio lock is held.
    DWORD PlayCursor() const;
    DWORD WriteCursor() const;
    void SignalStop();  // the events of DSBPN_OFFSETSTOP; the audio lock is held
    Device* Owner() const { return device_.load(std::memory_order_acquire); }

    std::atomic<ULONG> refs_{1};
    std::atomic<ULONG> lives_{1};  // references of both interfaces
    std::atomic<Device*> device_;
    const DWORD flags_;
    const bool primary_;
    // With the audio lock held where the voice may play:
    std::vector<uint8_t> format_;  // the format block as GetFormat gives it
    DWORD bytes_ = 0;
    DWORD blockAlign_ = 1;
    DWORD frequency_ = 0;
    DWORD originalFrequency_ = 0;
    LONG volume_ = 0;
    LONG pan_ = 0;
    bool wasPlaying_ = false;
    std::shared_ptr<Samples> samples_;
    std::vector<int32_t> weights_;  // the voice's downmix, when it needs one
    std::vector<DSBPOSITIONNOTIFY> notifications_;
    Voice voice_;
    Notify notify_{this};
};

}  // namespace platform_dsound

#endif
