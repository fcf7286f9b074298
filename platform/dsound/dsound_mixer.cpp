// The mixer: every playing voice resampled to the device rate by linear interpolation, scaled
// by its left and right gains, summed in 32 bits and saturated to 16. Hand-written rather than
// an SDL_AudioStream per voice: a stream's rate is fixed when it is made (a new frequency would
// mean a new stream, made and fed on the main thread), it buffers ahead so the end of a sound
// and a restart come late, and its conversion costs several times this loop for 64 voices
// (bench/mixer_bench.cpp measures both).
#include "dsound/dsound_internal.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace platform_dsound {

namespace {

// Device frames mixed per pass over the voices; the sums live on the stack.
constexpr size_t kChunkFrames = 256;

template <int Bits>
inline int32_t SampleAt(const uint8_t* frame, int channel)
{
    if (Bits == 8) return (static_cast<int32_t>(frame[channel]) - 128) * 256;
    int16_t sample;
    std::memcpy(&sample, frame + 2 * channel, sizeof(sample));
    return sample;
}

// 8- or 16-bit PCM in one or two channels: the formats games use, read without a downmix.
template <int Channels, int Bits>
struct PlainFrames {
    static size_t FrameBytes(const Voice&) { return Channels * Bits / 8; }
    static inline void Read(const Voice&, const uint8_t* frame, int32_t& left, int32_t& right)
    {
        left = SampleAt<Bits>(frame, 0);
        right = Channels == 2 ? SampleAt<Bits>(frame, 1) : left;
    }
};

// A float as a 16-bit sample: scaled, clamped, NaN as silence.
template <typename Float>
inline int32_t FromFloat(Float value)
{
    Float scaled = value * Float(32768);
    if (scaled >= Float(32767)) return 32767;
    if (scaled <= Float(-32768)) return -32768;
    if (scaled != scaled) return 0;
    return static_cast<int32_t>(scaled);
}

template <SampleKind Kind>
inline int32_t WideSampleAt(const uint8_t* sample, size_t bytes)
{
    switch (Kind) {
    case SampleKind::Pcm8: return (static_cast<int32_t>(sample[0]) - 128) * 256;
    case SampleKind::Pcm16:
    case SampleKind::PcmWide: {
        // Little-endian signed samples: the top two bytes are the 16 bits that count.
        int16_t top;
        std::memcpy(&top, sample + bytes - 2, sizeof(top));
        return top;
    }
    case SampleKind::Float32: {
        float value;
        std::memcpy(&value, sample, sizeof(value));
        return FromFloat(value);
    }
    case SampleKind::Float64: {
        double value;
        std::memcpy(&value, sample, sizeof(value));
        return FromFloat(value);
    }
    case SampleKind::Silent: break;
    }
    return 0;
}

// Wider PCM or floats in one or two channels on the usual speakers: no downmix either.
template <int Channels, SampleKind Kind>
struct WidePlainFrames {
    static size_t FrameBytes(const Voice& voice) { return voice.frameBytes; }
    static inline void Read(const Voice& voice, const uint8_t* frame, int32_t& left, int32_t& right)
    {
        const size_t bytes = voice.frameBytes / Channels;
        left = WideSampleAt<Kind>(frame, bytes);
        right = Channels == 2 ? WideSampleAt<Kind>(frame + bytes, bytes) : left;
    }
};

template <typename Frames>
void MixVoice(Voice& voice, int32_t* sums, size_t frames);

template <int Channels>
void MixWidePlain(Voice& voice, int32_t* sums, size_t frames)
{
    switch (voice.kind) {
    case SampleKind::Float32:
        MixVoice<WidePlainFrames<Channels, SampleKind::Float32>>(voice, sums, frames);
        break;
    case SampleKind::Float64:
        MixVoice<WidePlainFrames<Channels, SampleKind::Float64>>(voice, sums, frames);
        break;
    default: MixVoice<WidePlainFrames<Channels, SampleKind::PcmWide>>(voice, sums, frames); break;
    }
}

// Any other format: each channel's sample weighted onto the left and the right.
template <SampleKind Kind>
struct MixedDownFrames {
    static size_t FrameBytes(const Voice& voice) { return voice.frameBytes; }
    static inline void Read(const Voice& voice, const uint8_t* frame, int32_t& left, int32_t& right)
    {
        if (Kind == SampleKind::Silent) {
            left = right = 0;
            return;
        }
        const size_t bytes = voice.frameBytes / static_cast<size_t>(voice.channels);
        const int32_t* weights = voice.weights;
        int64_t sumLeft = 0, sumRight = 0;
        for (int c = 0; c < voice.channels; ++c) {
            int32_t sample = WideSampleAt<Kind>(frame + static_cast<size_t>(c) * bytes, bytes);
            sumLeft += static_cast<int64_t>(sample) * weights[2 * c];
            sumRight += static_cast<int64_t>(sample) * weights[2 * c + 1];
        }
        left = static_cast<int32_t>(sumLeft >> 15);
        right = static_cast<int32_t>(sumRight >> 15);
    }
};

// Adds `count` device frames of one voice to `sums`. The sample after each one is the next
// frame in memory, or, at the end of the buffer, the frame `next`.
template <typename Frames, bool AtEnd>
inline void AddFrames(const Voice& voice, uint64_t& position, int32_t* __restrict sums,
                      size_t count, const uint8_t* next)
{
    const size_t frameBytes = Frames::FrameBytes(voice);
    const uint8_t* data = voice.data;
    const uint64_t step = voice.step;
    const int32_t gainLeft = voice.gainLeft;
    const int32_t gainRight = voice.gainRight;
    uint64_t at = position;
#pragma GCC unroll 4
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* frame = data + static_cast<size_t>(at >> 32) * frameBytes;
        const uint8_t* after = AtEnd ? next : frame + frameBytes;
        int32_t fraction = static_cast<int32_t>(static_cast<uint32_t>(at) >> 17);  // 15 bits
        int32_t left0, right0, left1, right1;
        Frames::Read(voice, frame, left0, right0);
        Frames::Read(voice, after, left1, right1);
        int32_t left = left0 + (((left1 - left0) * fraction) >> 15);
        int32_t right = right0 + (((right1 - right0) * fraction) >> 15);
        sums[2 * i] += (left * gainLeft) >> 15;
        sums[2 * i + 1] += (right * gainRight) >> 15;
        at += step;
    }
    position = at;
}

template <typename Frames>
void MixVoice(Voice& voice, int32_t* sums, size_t frames)
{
    const size_t frameBytes = Frames::FrameBytes(voice);
    const uint64_t end = static_cast<uint64_t>(voice.frames) << 32;
    const uint64_t last = end - (uint64_t(1) << 32);
    uint64_t position = voice.position;
    size_t done = 0;
    while (done < frames) {
        if (position >= end) {
            if (!voice.looping) {
                voice.playing = false;
                position = 0;
                break;
            }
            position %= end;
        }
        size_t run;
        if (position < last) {
            // Frames before the interpolation reaches past the last sample.
            uint64_t safe = (last - position + voice.step - 1) / voice.step;
            run = static_cast<size_t>(std::min<uint64_t>(safe, frames - done));
            AddFrames<Frames, false>(voice, position, sums + 2 * done, run, nullptr);
        } else {
            // Within the last frame: toward the first when looping, else holding the last.
            run = 1;
            const uint8_t* next =
                voice.data + (voice.looping ? 0 : (voice.frames - 1) * frameBytes);
            AddFrames<Frames, true>(voice, position, sums + 2 * done, run, next);
        }
        done += run;
    }
    // A sound whose last frame was just mixed has ended now, not at the next pass.
    if (voice.playing && position >= end) {
        if (voice.looping) {
            position %= end;
        } else {
            voice.playing = false;
            position = 0;
        }
    }
    voice.position = position;
}

void MixOne(Voice& voice, int32_t* sums, size_t frames)
{
    if (!voice.weights && voice.kind != SampleKind::Pcm8 && voice.kind != SampleKind::Pcm16) {
        if (voice.channels == 2)
            MixWidePlain<2>(voice, sums, frames);
        else
            MixWidePlain<1>(voice, sums, frames);
        return;
    }
    if (!voice.weights) {
        if (voice.channels == 2) {
            if (voice.bits == 8)
                MixVoice<PlainFrames<2, 8>>(voice, sums, frames);
            else
                MixVoice<PlainFrames<2, 16>>(voice, sums, frames);
        } else {
            if (voice.bits == 8)
                MixVoice<PlainFrames<1, 8>>(voice, sums, frames);
            else
                MixVoice<PlainFrames<1, 16>>(voice, sums, frames);
        }
        return;
    }
    switch (voice.kind) {
    case SampleKind::Pcm8: MixVoice<MixedDownFrames<SampleKind::Pcm8>>(voice, sums, frames); break;
    case SampleKind::Pcm16:
    case SampleKind::PcmWide:
        MixVoice<MixedDownFrames<SampleKind::PcmWide>>(voice, sums, frames);
        break;
    case SampleKind::Float32:
        MixVoice<MixedDownFrames<SampleKind::Float32>>(voice, sums, frames);
        break;
    case SampleKind::Float64:
        MixVoice<MixedDownFrames<SampleKind::Float64>>(voice, sums, frames);
        break;
    case SampleKind::Silent:
        MixVoice<MixedDownFrames<SampleKind::Silent>>(voice, sums, frames);
        break;
    }
}

// A voice that adds nothing to the sound moves on as the mixer would move it.
void MoveOn(Voice& voice, size_t frames)
{
    const uint64_t end = static_cast<uint64_t>(voice.frames) << 32;
    uint64_t position = voice.position + voice.step * frames;
    if (position >= end) {
        if (voice.looping) {
            position %= end;
        } else {
            voice.playing = false;
            position = 0;
        }
    }
    voice.position = position;
}

inline int16_t Saturate(int32_t sum)
{
    return static_cast<int16_t>(std::min<int32_t>(std::max<int32_t>(sum, -32768), 32767));
}

}  // namespace

void MixVoices(Voice* const* voices, size_t count, int16_t* out, size_t frames)
{
    int32_t sums[kChunkFrames * kDeviceChannels];
    bool first = true;
    while (frames > 0) {
        size_t chunk = std::min(frames, kChunkFrames);
        std::fill(sums, sums + chunk * kDeviceChannels, 0);
        for (size_t v = 0; v < count; ++v) {
            Voice& voice = *voices[v];
            if (!voice.playing) continue;
            if (first) {
                voice.passStart = voice.position;
                voice.passMoved = 0;
            }
            const uint64_t before = voice.position;
            if (voice.gainLeft == 0 && voice.gainRight == 0)
                MoveOn(voice, chunk);
            else
                MixOne(voice, sums, chunk);
            if (voice.playing) {
                voice.passMoved += voice.step * chunk;
            } else {
                // Ended in this chunk: it moved to the end of the buffer.
                voice.passMoved += (static_cast<uint64_t>(voice.frames) << 32) - before;
                voice.passEnded = true;
            }
        }
        first = false;
        for (size_t i = 0; i < chunk * kDeviceChannels; ++i) out[i] = Saturate(sums[i]);
        out += chunk * kDeviceChannels;
        frames -= chunk;
    }
}

int32_t GainOf(LONG hundredthsOfDb)
{
    if (hundredthsOfDb >= 0) return 32768;
    return static_cast<int32_t>(std::lround(32768.0 * std::pow(10.0, hundredthsOfDb / 2000.0)));
}

uint64_t StepOf(DWORD frequency) { return (static_cast<uint64_t>(frequency) << 32) / kDeviceRate; }

// Speakers in the order of dwChannelMask's bits: each one's left and right share.
std::vector<int32_t> DownmixWeights(int channels, uint32_t mask)
{
    constexpr double kHalfPower = 0.70710678;  // a centre or a side speaker on each of two
    struct Share {
        double left, right;
    };
    static const Share kSpeakers[] = {
        {1, 0},                    // front left
        {0, 1},                    // front right
        {kHalfPower, kHalfPower},  // front centre
        {0, 0},                    // low frequency: left out, as downmixes do
        {kHalfPower, 0},           // back left
        {0, kHalfPower},           // back right
        {1, 0},                    // front left of centre
        {0, 1},                    // front right of centre
        {kHalfPower, kHalfPower},  // back centre
        {kHalfPower, 0},           // side left
        {0, kHalfPower},           // side right
        {kHalfPower, kHalfPower},  // top centre
        {kHalfPower, 0},           // top front left
        {kHalfPower, kHalfPower},  // top front centre
        {0, kHalfPower},           // top front right
        {kHalfPower, 0},           // top back left
        {kHalfPower, kHalfPower},  // top back centre
        {0, kHalfPower},           // top back right
    };
    constexpr int kKnown = sizeof(kSpeakers) / sizeof(kSpeakers[0]);
    std::vector<Share> shares(static_cast<size_t>(channels));
    if (channels == 1 && mask == 0) {
        shares[0] = {1, 1};
    } else {
        // Without a mask the channels take the speakers in order; channels past the mask's
        // speakers go to both sides.
        if (mask == 0) mask = channels >= 32 ? 0xFFFFFFFFu : (1u << channels) - 1;
        int speaker = 0;
        for (int c = 0; c < channels; ++c) {
            while (speaker < 32 && !(mask & (1u << speaker))) ++speaker;
            if (speaker < kKnown)
                shares[static_cast<size_t>(c)] = kSpeakers[speaker];
            else
                shares[static_cast<size_t>(c)] = {kHalfPower, kHalfPower};
            ++speaker;
        }
    }
    double totalLeft = 0, totalRight = 0;
    for (const Share& share : shares) {
        totalLeft += share.left;
        totalRight += share.right;
    }
    const double scaleLeft = totalLeft > 1 ? 1 / totalLeft : 1;
    const double scaleRight = totalRight > 1 ? 1 / totalRight : 1;
    std::vector<int32_t> weights;
    weights.reserve(2 * shares.size());
    for (const Share& share : shares) {
        weights.push_back(static_cast<int32_t>(std::floor(32768 * share.left * scaleLeft)));
        weights.push_back(static_cast<int32_t>(std::floor(32768 * share.right * scaleRight)));
    }
    return weights;
}

}  // namespace platform_dsound
