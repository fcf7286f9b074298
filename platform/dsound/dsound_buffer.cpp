// DirectSound buffers: format checks at creation, the primary buffer and duplicates, Lock and
// Unlock of their memory, the cursors, the play, stop, position, frequency, volume and pan calls
// that set the voice the mixer plays, and the notifications signalled after the mixer's passes.
#include "dsound/dsound_internal.h"

#include "kernel32/kernel32_event.h"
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

// A 3D buffer plays as a plain one: nothing here positions sound, and no 3D interface is
// offered. Hardware mixing is not offered: everything is mixed in software.
constexpr DWORD kUnsupportedFlags = DSBCAPS_LOCHARDWARE;

// The primary buffer's size in bytes, as Windows' DirectSound (Wine's) gives it, cut to whole
// frames of its format.
constexpr DWORD kPrimaryBytes = 65536;

// The format block a buffer keeps: the 18 bytes of WAVEFORMATEX, and the cbSize bytes after
// them for formats other than plain PCM (whose cbSize means nothing and is kept as 0).
std::vector<uint8_t> FormatBlock(const WAVEFORMATEX& format)
{
    const auto* bytes = reinterpret_cast<const uint8_t*>(&format);
    size_t size = sizeof(WAVEFORMATEX);
    if (format.wFormatTag != WAVE_FORMAT_PCM) size += format.cbSize;
    std::vector<uint8_t> block(bytes, bytes + size);
    if (format.wFormatTag == WAVE_FORMAT_PCM) {
        WAVEFORMATEX* copy = reinterpret_cast<WAVEFORMATEX*>(block.data());
        copy->cbSize = 0;
    }
    return block;
}

// Zeroed pages come from the system as they are touched, so a buffer costs nothing before it
// is filled; only 8-bit PCM silence needs writing.
std::shared_ptr<Samples> NewSamples(const WAVEFORMATEX& format, DWORD bytes)
{
    auto* memory = static_cast<uint8_t*>(std::calloc(bytes, 1));
    if (!memory) return nullptr;
    const WORD tag = format.wFormatTag;
    const bool pcm =
        tag == WAVE_FORMAT_PCM ||
        (tag == kFormatExtensible && IsSubtype(TailOf(format).subFormat, WAVE_FORMAT_PCM));
    if (pcm && format.wBitsPerSample == 8) std::memset(memory, 0x80, bytes);
    try {
        return std::make_shared<Samples>(memory);
    } catch (const std::bad_alloc&) {
        std::free(memory);
        return nullptr;
    }
}

// Windows' default primary format: 22.05 kHz, 8 bits, stereo.
WAVEFORMATEX DefaultPrimaryFormat()
{
    WAVEFORMATEX format = {};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = 2;
    format.nSamplesPerSec = 22050;
    format.wBitsPerSample = 8;
    format.nBlockAlign = 2;
    format.nAvgBytesPerSec = 44100;
    return format;
}

}  // namespace

// The formats DirectSound takes, as Windows' DirectSound (Wine's) takes them: PCM and IEEE float
// of any whole number of bytes per sample, any number of channels and any rate, and
// WAVE_FORMAT_EXTENSIBLE holding one of those two. Records that describe no sample layout at
// all, or no byte rate, are invalid parameters; other format tags are not supported.
HRESULT CheckFormat(const WAVEFORMATEX& format)
{
    const WORD tag = format.wFormatTag;
    if (tag != WAVE_FORMAT_PCM && tag != kFormatFloat && tag != kFormatExtensible)
        return DSERR_UNSUPPORTED;
    if (format.nChannels == 0 || format.wBitsPerSample == 0 || format.wBitsPerSample % 8 != 0 ||
        format.nSamplesPerSec == 0 || format.nAvgBytesPerSec == 0 ||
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

Samples::~Samples() { std::free(memory); }

Buffer::Buffer(Device* device, DWORD flags, bool primary)
    : device_(device), flags_(flags), primary_(primary)
{}

HRESULT Buffer::Create(Device* device, const DSBUFFERDESC& desc, Buffer** result)
{
    if (desc.dwFlags & kUnsupportedFlags) return DSERR_UNSUPPORTED;
    if (!desc.lpwfxFormat) return DSERR_INVALIDPARAM;
    const WAVEFORMATEX& format = *desc.lpwfxFormat;
    HRESULT hr = CheckFormat(format);
    if (hr != DS_OK) return hr;
    if (desc.dwBufferBytes < DSBSIZE_MIN || desc.dwBufferBytes > DSBSIZE_MAX)
        return DSERR_INVALIDPARAM;
    // A size that ends inside a frame is rounded up to whole frames, as in Windows' DirectSound
    // (Wine's): the buffer holds at least one frame, and the added bytes are silence. At most
    // DSBSIZE_MAX plus a 4080-byte frame, far from overflowing.
    const DWORD align = format.nBlockAlign;
    const DWORD bytes = (desc.dwBufferBytes + align - 1) / align * align;
    std::shared_ptr<Samples> samples = NewSamples(format, bytes);
    if (!samples) return DSERR_OUTOFMEMORY;
    Buffer* buffer = new (std::nothrow) Buffer(device, desc.dwFlags, false);
    if (!buffer) return DSERR_OUTOFMEMORY;
    buffer->Describe(format, std::move(samples), bytes);
    {
        AudioLock lock(device);
        device->Adopt(buffer);
    }
    *result = buffer;
    return DS_OK;
}

// The caller holds the audio lock.
HRESULT Buffer::CreatePrimary(Device* device, DWORD flags, Buffer** result)
{
    const WAVEFORMATEX format = DefaultPrimaryFormat();
    const DWORD bytes = kPrimaryBytes / format.nBlockAlign * format.nBlockAlign;
    std::shared_ptr<Samples> samples = NewSamples(format, bytes);
    if (!samples) return DSERR_OUTOFMEMORY;
    Buffer* buffer = new (std::nothrow) Buffer(device, flags, true);
    if (!buffer) return DSERR_OUTOFMEMORY;
    buffer->Describe(format, std::move(samples), bytes);
    buffer->voice_.looping = true;
    buffer->UpdateGains();
    device->Adopt(buffer);
    *result = buffer;
    return DS_OK;
}

// The duplicate shares the samples and starts stopped at the start, with the original's
// format, flags, volume, pan and frequency; it has no notifications.
HRESULT Buffer::Duplicate(Buffer** result)
{
    Device* device = Owner();
    if (!device) return DSERR_INVALIDCALL;
    Buffer* copy = new (std::nothrow) Buffer(device, flags_, false);
    if (!copy) return DSERR_OUTOFMEMORY;
    AudioLock lock(device);
    copy->Describe(*reinterpret_cast<const WAVEFORMATEX*>(format_.data()), samples_, bytes_);
    copy->volume_ = volume_;
    copy->pan_ = pan_;
    copy->frequency_ = frequency_;
    copy->voice_.step = voice_.step;
    copy->UpdateGains();
    device->Adopt(copy);
    *result = copy;
    return DS_OK;
}

void Buffer::Describe(const WAVEFORMATEX& format, std::shared_ptr<Samples> samples, DWORD bytes)
{
    format_ = FormatBlock(format);
    samples_ = std::move(samples);
    bytes_ = bytes;
    blockAlign_ = format.nBlockAlign;
    originalFrequency_ = frequency_ = format.nSamplesPerSec;

    bool isFloat = format.wFormatTag == kFormatFloat;
    uint32_t mask = 0;
    if (format.wFormatTag == kFormatExtensible) {
        ExtensibleTail tail = TailOf(format);
        isFloat = IsSubtype(tail.subFormat, kFormatFloat);
        mask = tail.channelMask;
    }
    const int bits = format.wBitsPerSample;
    voice_.data = samples_->memory;
    voice_.frames = bytes / format.nBlockAlign;
    voice_.step = StepOf(format.nSamplesPerSec);
    voice_.position = voice_.passStart = voice_.passMoved = 0;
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
    weights_.clear();
    voice_.weights = nullptr;
    if (!plain) {
        weights_ = DownmixWeights(voice_.channels, mask);
        voice_.weights = weights_.data();
    }
}

HRESULT Buffer::QueryInterface(REFIID riid, void** object)
{
    if (!object) return DSERR_INVALIDPARAM;
    // Every secondary buffer is an IDirectSoundBuffer8, whichever object made it (as in Wine).
    if (riid == IID_IDirectSoundBuffer || riid == IID_IUnknown ||
        (!primary_ && riid == IID_IDirectSoundBuffer8)) {
        AddRef();
        *object = static_cast<IDirectSoundBuffer8*>(this);
        return DS_OK;
    }
    if (riid == IID_IDirectSoundNotify && !primary_ && (flags_ & DSBCAPS_CTRLPOSITIONNOTIFY)) {
        notify_.AddRef();
        *object = static_cast<IDirectSoundNotify*>(&notify_);
        return DS_OK;
    }
    *object = nullptr;
    return DSERR_NOINTERFACE;
}

ULONG Buffer::AddRef()
{
    AddLife();
    return refs_.fetch_add(1, std::memory_order_relaxed) + 1;
}

ULONG Buffer::Release()
{
    ULONG left = refs_.fetch_sub(1, std::memory_order_acq_rel) - 1;
    EndLife();
    return left;
}

// A buffer released while it plays leaves the mixer before its memory goes.
void Buffer::EndLife()
{
    if (lives_.fetch_sub(1, std::memory_order_acq_rel) != 1) return;
    if (Device* device = Owner()) {
        AudioLock lock(device);
        device->Forget(this);
    }
    delete this;
}

HRESULT Buffer::SetFX(DWORD count, LPDSEFFECTDESC effects, LPDWORD results)
{
    Device* device = Owner();
    if (!device) return DSERR_INVALIDCALL;
    if (!(flags_ & DSBCAPS_CTRLFX)) return DSERR_CONTROLUNAVAIL;
    if (count && !effects) return DSERR_INVALIDPARAM;
    AudioLock lock(device);
    if (voice_.playing) return DSERR_INVALIDCALL;
    if (count == 0) return DS_OK;  // no effects: what the buffer already has
    // No effect is installed here, as on a system without the effect's module.
    if (results)
        for (DWORD i = 0; i < count; ++i) results[i] = DSFXR_UNKNOWN;
    return DSERR_FXUNAVAILABLE;
}

// Deferred or not, a buffer is mixed in software: there is nothing to acquire.
HRESULT Buffer::AcquireResources(DWORD, DWORD, LPDWORD)
{
    return Owner() ? DS_OK : DSERR_INVALIDCALL;
}

HRESULT Buffer::GetObjectInPath(REFGUID, DWORD, REFGUID, LPVOID* found)
{
    if (!Owner()) return DSERR_INVALIDCALL;
    if (!found) return DSERR_INVALIDPARAM;
    *found = nullptr;
    return DSERR_OBJECTNOTFOUND;  // the chain holds no effect
}

HRESULT Buffer::Notify::QueryInterface(REFIID riid, void** object)
{
    return owner_->QueryInterface(riid, object);
}

ULONG Buffer::Notify::AddRef()
{
    owner_->AddLife();
    return refs.fetch_add(1, std::memory_order_relaxed) + 1;
}

ULONG Buffer::Notify::Release()
{
    ULONG left = refs.fetch_sub(1, std::memory_order_acq_rel) - 1;
    owner_->EndLife();
    return left;
}

// Offsets are bytes inside the buffer, or DSBPN_OFFSETSTOP; they replace those set before, in
// any order, while the buffer plays or not.
HRESULT Buffer::Notify::SetNotificationPositions(DWORD count, LPCDSBPOSITIONNOTIFY positions)
{
    Device* device = owner_->Owner();
    if (!device) return DSERR_INVALIDCALL;
    if (count > 0 && !positions) return DSERR_INVALIDPARAM;
    std::vector<DSBPOSITIONNOTIFY> list;
    if (count > 0) {
        // More offsets than the buffer has bytes, and a stop, mean a list made in error.
        if (count > owner_->bytes_ + 1u) return DSERR_INVALIDPARAM;
        for (DWORD i = 0; i < count; ++i)
            if (positions[i].dwOffset != DSBPN_OFFSETSTOP &&
                positions[i].dwOffset >= owner_->bytes_)
                return DSERR_INVALIDPARAM;
        try {
            list.assign(positions, positions + count);
        } catch (const std::bad_alloc&) {
            return DSERR_OUTOFMEMORY;
        }
    }
    AudioLock lock(device);
    owner_->notifications_.swap(list);
    try {
        device->Notifying(owner_, !owner_->notifications_.empty());
    } catch (const std::bad_alloc&) {
        owner_->notifications_.clear();
        return DSERR_OUTOFMEMORY;
    }
    return DS_OK;
}

void Buffer::AfterPass()
{
    const bool ended = voice_.passEnded;
    voice_.passEnded = false;
    if (!wasPlaying_) return;
    const uint64_t length = static_cast<uint64_t>(voice_.frames) << 32;
    for (const DSBPOSITIONNOTIFY& notification : notifications_) {
        if (notification.dwOffset == DSBPN_OFFSETSTOP) {
            if (ended) platform_kernel32::event::Set(notification.hEventNotify);
            continue;
        }
        // The pass read the frames from its start for as far as it moved the voice: an offset
        // in them has been played past.
        const uint64_t at = static_cast<uint64_t>(notification.dwOffset / blockAlign_) << 32;
        const uint64_t from = voice_.passStart;
        bool passed;
        if (ended)
            passed = at >= (from & ~uint64_t(0xFFFFFFFF));
        else if (voice_.passMoved >= length)
            passed = true;
        else
            passed = (at + length - (from & ~uint64_t(0xFFFFFFFF))) % length < voice_.passMoved;
        if (passed) platform_kernel32::event::Set(notification.hEventNotify);
    }
}

void Buffer::SignalStop()
{
    for (const DSBPOSITIONNOTIFY& notification : notifications_)
        if (notification.dwOffset == DSBPN_OFFSETSTOP)
            platform_kernel32::event::Set(notification.hEventNotify);
}

HRESULT Buffer::GetCaps(LPDSBCAPS caps)
{
    if (!caps || caps->dwSize != sizeof(DSBCAPS)) return DSERR_INVALIDPARAM;
    Device* device = Owner();
    if (!device) return DSERR_INVALIDCALL;
    AudioLock lock(device);
    caps->dwFlags = flags_ | DSBCAPS_LOCSOFTWARE;
    caps->dwBufferBytes = bytes_;
    caps->dwUnlockTransferRate = 0;
    caps->dwPlayCpuOverhead = 0;
    return DS_OK;
}

// The play cursor is where the device plays: in the latest pass, as far as the device has
// played it (all of it but its last frame at most); the write cursor is where the next pass
// starts. A stopped buffer has both at its position.
DWORD Buffer::PlayCursor() const
{
    uint64_t position = voice_.position;
    if (voice_.playing) {
        Device* device = Owner();
        uint64_t played = device->PlayedFrames() * voice_.step;
        position = voice_.passStart + std::min(played, voice_.passMoved);
        position %= static_cast<uint64_t>(voice_.frames) << 32;
    }
    return static_cast<DWORD>(position >> 32) * blockAlign_;
}

DWORD Buffer::WriteCursor() const
{
    return static_cast<DWORD>(voice_.position >> 32) * blockAlign_;
}

// The cursors move with the audio device's own clock, which no replayed clock drives: a replay
// answers them as recorded, so a game that streams by them writes the same sound.
HRESULT Buffer::GetCurrentPosition(LPDWORD play, LPDWORD write)
{
    Device* device = Owner();
    if (!device) return DSERR_INVALIDCALL;
    DWORD cursors[2];
    {
        AudioLock lock(device);
        cursors[0] = PlayCursor();
        cursors[1] = WriteCursor();
    }
    platform_replay::Filled(platform_replay::Call::SoundPosition, 0, 0, cursors, sizeof cursors);
    if (play) *play = cursors[0];
    if (write) *write = cursors[1];
    return DS_OK;
}

HRESULT Buffer::GetFormat(LPWAVEFORMATEX format, DWORD bytes, LPDWORD written)
{
    if (!format && !written) return DSERR_INVALIDPARAM;
    Device* device = Owner();
    if (!device) return DSERR_INVALIDCALL;
    AudioLock lock(device);
    const DWORD size = static_cast<DWORD>(format_.size());
    if (!format) {
        *written = size;
        return DS_OK;
    }
    if (bytes < size) return DSERR_INVALIDPARAM;
    std::memcpy(format, format_.data(), size);
    if (written) *written = size;
    return DS_OK;
}

HRESULT Buffer::GetVolume(LPLONG volume)
{
    if (!volume) return DSERR_INVALIDPARAM;
    Device* device = Owner();
    if (!device) return DSERR_INVALIDCALL;
    if (!(flags_ & DSBCAPS_CTRLVOLUME)) return DSERR_CONTROLUNAVAIL;
    AudioLock lock(device);
    *volume = volume_;
    return DS_OK;
}

HRESULT Buffer::GetPan(LPLONG pan)
{
    if (!pan) return DSERR_INVALIDPARAM;
    Device* device = Owner();
    if (!device) return DSERR_INVALIDCALL;
    if (!(flags_ & DSBCAPS_CTRLPAN)) return DSERR_CONTROLUNAVAIL;
    AudioLock lock(device);
    *pan = pan_;
    return DS_OK;
}

HRESULT Buffer::GetFrequency(LPDWORD frequency)
{
    if (!frequency) return DSERR_INVALIDPARAM;
    Device* device = Owner();
    if (!device) return DSERR_INVALIDCALL;
    if (primary_ || !(flags_ & DSBCAPS_CTRLFREQUENCY)) return DSERR_CONTROLUNAVAIL;
    AudioLock lock(device);
    *frequency = frequency_;
    return DS_OK;
}

HRESULT Buffer::GetStatus(LPDWORD status)
{
    HRESULT armed;
    if (Armed("IDirectSoundBuffer::GetStatus", &armed)) return armed;
    if (!status) return DSERR_INVALIDPARAM;
    Device* device = Owner();
    if (!device) return DSERR_INVALIDCALL;
    {
        AudioLock lock(device);
        *status = voice_.playing ? DSBSTATUS_PLAYING | (voice_.looping ? DSBSTATUS_LOOPING : 0) : 0;
    }
    // Whether a sound has ended depends on the audio thread's timing: a replay answers it.
    *status = platform_replay::Value(platform_replay::Call::SoundStatus, 0, *status);
    return DS_OK;
}

// Every buffer CreateSoundBuffer and DuplicateSoundBuffer make is initialised.
HRESULT Buffer::Initialize(LPDIRECTSOUND, LPCDSBUFFERDESC)
{
    if (!Owner()) return DSERR_INVALIDCALL;
    return DSERR_ALREADYINITIALIZED;
}

// The locked bytes start at `offset` (or the write cursor) and wrap to the start of the buffer
// into the second part; without a second part the lock ends at the end of the buffer.
HRESULT Buffer::Lock(DWORD offset, DWORD bytes, LPVOID* part1, LPDWORD bytes1, LPVOID* part2,
                     LPDWORD bytes2, DWORD flags)
{
    HRESULT armed;
    if (Armed("IDirectSoundBuffer::Lock", &armed)) return armed;
    if (!part1 || !bytes1) return DSERR_INVALIDPARAM;
    Device* device = Owner();
    if (!device) return DSERR_INVALIDCALL;
    if (flags & DSBLOCK_FROMWRITECURSOR) {
        DWORD live;
        {
            AudioLock lock(device);
            live = WriteCursor();
        }
        offset = platform_replay::Value(platform_replay::Call::SoundWriteCursor, 0, live);
    }
    AudioLock lock(device);
    if (primary_ && device->Level() != DSSCL_WRITEPRIMARY) return DSERR_PRIOLEVELNEEDED;
    if (flags & DSBLOCK_ENTIREBUFFER) bytes = bytes_;
    if (offset >= bytes_ || bytes > bytes_) return DSERR_INVALIDPARAM;
    DWORD first = std::min(bytes, bytes_ - offset);
    DWORD second = bytes - first;
    uint8_t* memory = samples_->memory;
    *part1 = memory + offset;
    *bytes1 = first;
    if (part2) *part2 = second ? memory : nullptr;
    if (bytes2) *bytes2 = part2 ? second : 0;
    return DS_OK;
}

// Only whether each part given lies inside the buffer is checked; the samples are already in
// the memory the mixer reads.
HRESULT Buffer::Unlock(LPVOID part1, DWORD bytes1, LPVOID part2, DWORD bytes2)
{
    Device* device = Owner();
    if (!device) return DSERR_INVALIDCALL;
    AudioLock lock(device);
    const uint8_t* memory = samples_->memory;
    auto inside = [&](LPVOID part, DWORD bytes) {
        auto* p = static_cast<uint8_t*>(part);
        return !p || (p >= memory && p < memory + bytes_ &&
                      bytes <= bytes_ - static_cast<DWORD>(p - memory));
    };
    if (!inside(part1, bytes1) || !inside(part2, bytes2)) return DSERR_INVALIDPARAM;
    return DS_OK;
}

// Only DSBPLAY_LOOPING means anything here; Play on a playing buffer takes the new flags and
// goes on from where it is. The primary buffer plays only looping.
HRESULT Buffer::Play(DWORD, DWORD, DWORD flags)
{
    Device* device = Owner();
    if (!device) return DSERR_INVALIDCALL;
    if (primary_ && !(flags & DSBPLAY_LOOPING)) return DSERR_INVALIDPARAM;
    AudioLock lock(device);
    voice_.looping = (flags & DSBPLAY_LOOPING) != 0;
    if (!voice_.playing) {
        voice_.passStart = voice_.position;
        voice_.passMoved = 0;
    }
    voice_.playing = true;
    return DS_OK;
}

// A playing buffer stops at its play cursor, where Play goes on, and signals its stop.
HRESULT Buffer::Stop()
{
    Device* device = Owner();
    if (!device) return DSERR_INVALIDCALL;
    AudioLock lock(device);
    if (!voice_.playing) return DS_OK;
    uint64_t at = static_cast<uint64_t>(PlayCursor() / blockAlign_) << 32;
    voice_.playing = false;
    voice_.position = voice_.passStart = at;
    voice_.passMoved = 0;
    SignalStop();
    return DS_OK;
}

// Positions are bytes, taken modulo the buffer's size; a position inside a frame starts that
// frame. The primary buffer's position is the device's.
HRESULT Buffer::SetCurrentPosition(DWORD position)
{
    Device* device = Owner();
    if (!device) return DSERR_INVALIDCALL;
    if (primary_) return DSERR_INVALIDCALL;
    AudioLock lock(device);
    position %= bytes_;
    voice_.position = voice_.passStart = static_cast<uint64_t>(position / blockAlign_) << 32;
    voice_.passMoved = 0;
    return DS_OK;
}

// Only the primary buffer has its format set, from the priority level on; its samples start
// again as silence in the new format.
HRESULT Buffer::SetFormat(LPCWAVEFORMATEX format)
{
    Device* device = Owner();
    if (!device) return DSERR_INVALIDCALL;
    if (!primary_) return DSERR_INVALIDCALL;
    AudioLock lock(device);
    if (device->Level() < DSSCL_PRIORITY) return DSERR_PRIOLEVELNEEDED;
    if (!format) return DSERR_INVALIDPARAM;
    HRESULT hr = CheckFormat(*format);
    if (hr != DS_OK) return hr;
    const DWORD bytes =
        std::max<DWORD>(kPrimaryBytes / format->nBlockAlign, 1) * format->nBlockAlign;
    std::shared_ptr<Samples> samples = NewSamples(*format, bytes);
    if (!samples) return DSERR_OUTOFMEMORY;
    const bool playing = voice_.playing;
    Describe(*format, std::move(samples), bytes);
    voice_.playing = playing;
    UpdateGains();
    return DS_OK;
}

HRESULT Buffer::SetFrequency(DWORD frequency)
{
    Device* device = Owner();
    if (!device) return DSERR_INVALIDCALL;
    if (primary_ || !(flags_ & DSBCAPS_CTRLFREQUENCY)) return DSERR_CONTROLUNAVAIL;
    if (frequency == DSBFREQUENCY_ORIGINAL) frequency = originalFrequency_;
    if (frequency < DSBFREQUENCY_MIN || frequency > DSBFREQUENCY_MAX) return DSERR_INVALIDPARAM;
    AudioLock lock(device);
    frequency_ = frequency;
    voice_.step = StepOf(frequency);
    return DS_OK;
}

HRESULT Buffer::SetPan(LONG pan)
{
    Device* device = Owner();
    if (!device) return DSERR_INVALIDCALL;
    if (!(flags_ & DSBCAPS_CTRLPAN)) return DSERR_CONTROLUNAVAIL;
    if (pan < DSBPAN_LEFT || pan > DSBPAN_RIGHT) return DSERR_INVALIDPARAM;
    AudioLock lock(device);
    pan_ = pan;
    UpdateGains();
    return DS_OK;
}

HRESULT Buffer::SetVolume(LONG volume)
{
    Device* device = Owner();
    if (!device) return DSERR_INVALIDCALL;
    if (!(flags_ & DSBCAPS_CTRLVOLUME)) return DSERR_CONTROLUNAVAIL;
    if (volume < DSBVOLUME_MIN || volume > DSBVOLUME_MAX) return DSERR_INVALIDPARAM;
    AudioLock lock(device);
    volume_ = volume;
    UpdateGains();
    return DS_OK;
}

// Memory is never lost here.
HRESULT Buffer::Restore()
{
    if (!Owner()) return DSERR_INVALIDCALL;
    return DS_OK;
}

// Pan attenuates one side: to the left (negative) the right channel, to the right the left.
// The primary buffer's own samples are heard only at the write-primary level. The audio lock
// is held.
void Buffer::UpdateGains()
{
    LONG left = volume_ - std::max<LONG>(pan_, 0);
    LONG right = volume_ + std::min<LONG>(pan_, 0);
    const bool heard = !primary_ || Owner()->Level() == DSSCL_WRITEPRIMARY;
    voice_.gainLeft = heard ? GainOf(std::max<LONG>(left, DSBVOLUME_MIN)) : 0;
    voice_.gainRight = heard ? GainOf(std::max<LONG>(right, DSBVOLUME_MIN)) : 0;
}

}  // namespace platform_dsound
