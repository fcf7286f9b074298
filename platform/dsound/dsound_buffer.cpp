// Static DirectSound buffers: format checks at creation, Lock and Unlock of their memory, and
// the play, stop, position, frequency, volume and pan calls that set the voice the mixer plays.
#include "dsound/dsound_internal.h"

#include "replay/replay.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

namespace platform_dsound {

namespace {

const WORD kFormatFloat = 3;            // WAVE_FORMAT_IEEE_FLOAT
const WORD kFormatExtensible = 0xFFFE;  // WAVE_FORMAT_EXTENSIBLE

// WAVEFORMATEXTENSIBLE's fields after the format block (cbSize 22 or more): the valid bits at
// offset 18, the speaker mask at 20, the sample type's GUID at 24.
struct ExtensibleTail {
    WORD validBits;
    DWORD channelMask;
    GUID subFormat;
};
constexpr WORD kExtensibleBytes = 22;

// KSDATAFORMAT_SUBTYPE_PCM and _IEEE_FLOAT: the format tag in Data1 of this GUID.
bool IsSubtype(const GUID& guid, WORD tag)
{
    static const GUID base = {
        0x00000000, 0x0000, 0x0010, {0x80, 0x00, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71}};
    GUID expected = base;
    expected.Data1 = tag;
    return std::memcmp(&guid, &expected, sizeof(GUID)) == 0;
}

ExtensibleTail TailOf(const WAVEFORMATEX& format)
{
    const auto* block = reinterpret_cast<const uint8_t*>(&format);
    ExtensibleTail tail;
    std::memcpy(&tail.validBits, block + 18, sizeof(tail.validBits));
    std::memcpy(&tail.channelMask, block + 20, sizeof(tail.channelMask));
    std::memcpy(&tail.subFormat, block + 24, sizeof(tail.subFormat));
    return tail;
}

// The formats DirectSound takes, as Windows' DirectSound (Wine's) takes them: PCM and IEEE float
// of any whole number of bytes per sample, any number of channels and any rate, and
// WAVE_FORMAT_EXTENSIBLE holding one of those two. Records that describe no sample layout at
// all are invalid parameters; other format tags are not supported.
HRESULT CheckFormat(const WAVEFORMATEX& format)
{
    const WORD tag = format.wFormatTag;
    if (tag != WAVE_FORMAT_PCM && tag != kFormatFloat && tag != kFormatExtensible)
        return DSERR_UNSUPPORTED;
    if (format.nChannels == 0 || format.wBitsPerSample == 0 || format.wBitsPerSample % 8 != 0 ||
        format.nSamplesPerSec == 0 ||
        format.nBlockAlign != format.nChannels * (format.wBitsPerSample / 8))
        return DSERR_INVALIDPARAM;
    if (tag == kFormatExtensible) {
        if (format.cbSize < kExtensibleBytes) return DSERR_INVALIDPARAM;
        ExtensibleTail tail = TailOf(format);
        if (tail.validBits > format.wBitsPerSample) return DSERR_INVALIDPARAM;
        if (!IsSubtype(tail.subFormat, WAVE_FORMAT_PCM) && !IsSubtype(tail.subFormat, kFormatFloat))
            return DSERR_INVALIDPARAM;
    }
    return DS_OK;
}

// A 3D buffer plays as a plain one: nothing here positions sound, and no 3D interface is
// offered. The primary buffer is not offered: the device's format is fixed and only the mixer
// writes to the device.
constexpr DWORD kUnsupportedFlags = DSBCAPS_PRIMARYBUFFER;

}  // namespace

HRESULT Buffer::Create(Device* device, const DSBUFFERDESC& desc, Buffer** result)
{
    if (desc.dwFlags & kUnsupportedFlags) return DSERR_UNSUPPORTED;
    if (!desc.lpwfxFormat) return DSERR_INVALIDPARAM;
    HRESULT hr = CheckFormat(*desc.lpwfxFormat);
    if (hr != DS_OK) return hr;
    if (desc.dwBufferBytes < DSBSIZE_MIN || desc.dwBufferBytes > DSBSIZE_MAX)
        return DSERR_INVALIDPARAM;
    // A size that ends inside a frame is rounded up to whole frames, as in Windows' DirectSound
    // (Wine's): the buffer holds at least one frame, and the added bytes are silence. At most
    // DSBSIZE_MAX plus a 4080-byte frame, far from overflowing.
    const DWORD align = desc.lpwfxFormat->nBlockAlign;
    const DWORD bytes = (desc.dwBufferBytes + align - 1) / align * align;

    // Zeroed pages come from the system as they are touched, so a buffer costs nothing before
    // it is filled; only 8-bit PCM silence needs writing.
    auto* memory = static_cast<uint8_t*>(std::calloc(bytes, 1));
    if (!memory) return DSERR_OUTOFMEMORY;
    const WORD tag = desc.lpwfxFormat->wFormatTag;
    const bool pcm =
        tag == WAVE_FORMAT_PCM || (tag == kFormatExtensible &&
                                   IsSubtype(TailOf(*desc.lpwfxFormat).subFormat, WAVE_FORMAT_PCM));
    if (pcm && desc.lpwfxFormat->wBitsPerSample == 8) std::memset(memory, 0x80, bytes);
    Buffer* buffer = new (std::nothrow) Buffer(device, desc.dwFlags, *desc.lpwfxFormat, bytes);
    if (!buffer) {
        std::free(memory);
        return DSERR_OUTOFMEMORY;
    }
    buffer->memory_ = memory;
    buffer->voice_.data = memory;
    {
        AudioLock lock(device);
        device->Adopt(buffer);
    }
    *result = buffer;
    return DS_OK;
}

Buffer::Buffer(Device* device, DWORD flags, const WAVEFORMATEX& format, DWORD bytes)
    : device_(device),
      flags_(flags),
      bytes_(bytes),
      blockAlign_(format.nBlockAlign),
      originalFrequency_(format.nSamplesPerSec)
{
    voice_.frames = bytes / format.nBlockAlign;
    voice_.step = StepOf(format.nSamplesPerSec);
    DescribeSamples(format);
}

void Buffer::DescribeSamples(const WAVEFORMATEX& format)
{
    bool isFloat = format.wFormatTag == kFormatFloat;
    uint32_t mask = 0;
    if (format.wFormatTag == kFormatExtensible) {
        ExtensibleTail tail = TailOf(format);
        isFloat = IsSubtype(tail.subFormat, kFormatFloat);
        mask = tail.channelMask;
    }
    const int bits = format.wBitsPerSample;
    voice_.channels = format.nChannels;
    voice_.bits = bits;
    voice_.frameBytes = format.nBlockAlign;
    if (isFloat)
        voice_.kind = bits == 32   ? SampleKind::Float32
                      : bits == 64 ? SampleKind::Float64
                                   : SampleKind::Silent;
    else
        voice_.kind = bits == 8    ? SampleKind::Pcm8
                      : bits == 16 ? SampleKind::Pcm16
                                   : SampleKind::PcmWide;
    // One or two channels on the usual speakers (mono in the centre, stereo front left and
    // right) are read without a downmix.
    const bool usualSpeakers =
        mask == 0 || (voice_.channels == 1 && mask == 0x4) || (voice_.channels == 2 && mask == 0x3);
    const bool plain = voice_.channels <= 2 && usualSpeakers && voice_.kind != SampleKind::Silent;
    if (!plain) {
        weights_ = DownmixWeights(voice_.channels, mask);
        voice_.weights = weights_.data();
    }
}

Buffer::~Buffer() { std::free(memory_); }

HRESULT Buffer::QueryInterface(REFIID riid, void** object)
{
    if (!object) return DSERR_INVALIDPARAM;
    if (riid == IID_IDirectSoundBuffer || riid == IID_IUnknown) {
        AddRef();
        *object = static_cast<IDirectSoundBuffer*>(this);
        return DS_OK;
    }
    *object = nullptr;
    return DSERR_NOINTERFACE;
}

ULONG Buffer::AddRef() { return ++refs_; }

// A buffer released while it plays leaves the mixer before its memory goes.
ULONG Buffer::Release()
{
    ULONG left = --refs_;
    if (left == 0) {
        if (device_) {
            AudioLock lock(device_);
            device_->Forget(this);
        }
        delete this;
    }
    return left;
}

HRESULT Buffer::GetStatus(LPDWORD status)
{
    HRESULT armed;
    if (Armed("IDirectSoundBuffer::GetStatus", &armed)) return armed;
    if (!status) return DSERR_INVALIDPARAM;
    if (!device_) return DSERR_INVALIDCALL;
    {
        AudioLock lock(device_);
        *status = voice_.playing ? DSBSTATUS_PLAYING | (voice_.looping ? DSBSTATUS_LOOPING : 0) : 0;
    }
    // Whether a sound has ended depends on the audio thread's timing: a replay answers it.
    *status = platform_replay::Value(platform_replay::Call::SoundStatus, 0, *status);
    return DS_OK;
}

// The locked bytes start at `offset` and wrap to the start of the buffer into the second part;
// without a second part the lock ends at the end of the buffer.
HRESULT Buffer::Lock(DWORD offset, DWORD bytes, LPVOID* part1, LPDWORD bytes1, LPVOID* part2,
                     LPDWORD bytes2, DWORD flags)
{
    HRESULT armed;
    if (Armed("IDirectSoundBuffer::Lock", &armed)) return armed;
    if (!part1 || !bytes1) return DSERR_INVALIDPARAM;
    if (!device_) return DSERR_INVALIDCALL;
    if (flags & DSBLOCK_FROMWRITECURSOR) {
        AudioLock lock(device_);
        offset = static_cast<DWORD>(voice_.position >> 32) * blockAlign_;
    }
    if (flags & DSBLOCK_ENTIREBUFFER) bytes = bytes_;
    if (offset >= bytes_ || bytes > bytes_) return DSERR_INVALIDPARAM;
    DWORD first = std::min(bytes, bytes_ - offset);
    DWORD second = bytes - first;
    *part1 = memory_ + offset;
    *bytes1 = first;
    if (part2) *part2 = second ? memory_ : nullptr;
    if (bytes2) *bytes2 = part2 ? second : 0;
    return DS_OK;
}

// Only whether each part given lies inside the buffer is checked; the samples are already in
// the memory the mixer reads.
HRESULT Buffer::Unlock(LPVOID part1, DWORD bytes1, LPVOID part2, DWORD bytes2)
{
    if (!device_) return DSERR_INVALIDCALL;
    auto inside = [this](LPVOID part, DWORD bytes) {
        auto* p = static_cast<uint8_t*>(part);
        return !p || (p >= memory_ && p < memory_ + bytes_ &&
                      bytes <= bytes_ - static_cast<DWORD>(p - memory_));
    };
    if (!inside(part1, bytes1) || !inside(part2, bytes2)) return DSERR_INVALIDPARAM;
    return DS_OK;
}

// Only DSBPLAY_LOOPING means anything for a static buffer; Play on a playing buffer takes the
// new flags and goes on from where it is.
HRESULT Buffer::Play(DWORD, DWORD, DWORD flags)
{
    if (!device_) return DSERR_INVALIDCALL;
    AudioLock lock(device_);
    voice_.looping = (flags & DSBPLAY_LOOPING) != 0;
    voice_.playing = true;
    return DS_OK;
}

HRESULT Buffer::Stop()
{
    if (!device_) return DSERR_INVALIDCALL;
    AudioLock lock(device_);
    voice_.playing = false;
    return DS_OK;
}

// Positions are bytes, taken modulo the buffer's size; a position inside a frame starts that
// frame.
HRESULT Buffer::SetCurrentPosition(DWORD position)
{
    if (!device_) return DSERR_INVALIDCALL;
    position %= bytes_;
    AudioLock lock(device_);
    voice_.position = static_cast<uint64_t>(position / blockAlign_) << 32;
    return DS_OK;
}

HRESULT Buffer::SetFrequency(DWORD frequency)
{
    if (!device_) return DSERR_INVALIDCALL;
    if (!(flags_ & DSBCAPS_CTRLFREQUENCY)) return DSERR_CONTROLUNAVAIL;
    if (frequency == DSBFREQUENCY_ORIGINAL) frequency = originalFrequency_;
    if (frequency < DSBFREQUENCY_MIN || frequency > DSBFREQUENCY_MAX) return DSERR_INVALIDPARAM;
    AudioLock lock(device_);
    voice_.step = StepOf(frequency);
    return DS_OK;
}

HRESULT Buffer::SetPan(LONG pan)
{
    if (!device_) return DSERR_INVALIDCALL;
    if (!(flags_ & DSBCAPS_CTRLPAN)) return DSERR_CONTROLUNAVAIL;
    if (pan < DSBPAN_LEFT || pan > DSBPAN_RIGHT) return DSERR_INVALIDPARAM;
    pan_ = pan;
    UpdateGains();
    return DS_OK;
}

HRESULT Buffer::SetVolume(LONG volume)
{
    if (!device_) return DSERR_INVALIDCALL;
    if (!(flags_ & DSBCAPS_CTRLVOLUME)) return DSERR_CONTROLUNAVAIL;
    if (volume < DSBVOLUME_MIN || volume > DSBVOLUME_MAX) return DSERR_INVALIDPARAM;
    volume_ = volume;
    UpdateGains();
    return DS_OK;
}

// Pan attenuates one side: to the left (negative) the right channel, to the right the left.
void Buffer::UpdateGains()
{
    LONG left = volume_ - std::max<LONG>(pan_, 0);
    LONG right = volume_ + std::min<LONG>(pan_, 0);
    int32_t gainLeft = GainOf(std::max<LONG>(left, DSBVOLUME_MIN));
    int32_t gainRight = GainOf(std::max<LONG>(right, DSBVOLUME_MIN));
    AudioLock lock(device_);
    voice_.gainLeft = gainLeft;
    voice_.gainRight = gainRight;
}

}  // namespace platform_dsound
