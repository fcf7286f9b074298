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

// Adds `count` device frames of one voice to `sums`. The sample after each one is the next
// frame in memory, or, at the end of the buffer, the frame `next`.
template <int Channels, int Bits, bool AtEnd>
inline void AddFrames(const Voice& voice, uint64_t& position, int32_t* __restrict sums, size_t count,
                      const uint8_t* next)
{
    constexpr size_t kFrameBytes = Channels * Bits / 8;
    const uint8_t* data = voice.data;
    const uint64_t step = voice.step;
    const int32_t gainLeft = voice.gainLeft;
    const int32_t gainRight = voice.gainRight;
    uint64_t at = position;
#pragma GCC unroll 4
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* frame = data + static_cast<size_t>(at >> 32) * kFrameBytes;
        const uint8_t* after = AtEnd ? next : frame + kFrameBytes;
        int32_t fraction = static_cast<int32_t>(static_cast<uint32_t>(at) >> 17);  // 15 bits
        int32_t left0 = SampleAt<Bits>(frame, 0);
        int32_t left = left0 + (((SampleAt<Bits>(after, 0) - left0) * fraction) >> 15);
        int32_t right = left;
        if (Channels == 2) {
            int32_t right0 = SampleAt<Bits>(frame, 1);
            right = right0 + (((SampleAt<Bits>(after, 1) - right0) * fraction) >> 15);
        }
        sums[2 * i] += (left * gainLeft) >> 15;
        sums[2 * i + 1] += (right * gainRight) >> 15;
        at += step;
    }
    position = at;
}

template <int Channels, int Bits>
void MixVoice(Voice& voice, int32_t* sums, size_t frames)
{
    constexpr size_t kFrameBytes = Channels * Bits / 8;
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
            AddFrames<Channels, Bits, false>(voice, position, sums + 2 * done, run, nullptr);
        } else {
            // Within the last frame: toward the first when looping, else holding the last.
            run = 1;
            const uint8_t* next = voice.data + (voice.looping ? 0 : (voice.frames - 1) * kFrameBytes);
            AddFrames<Channels, Bits, true>(voice, position, sums + 2 * done, run, next);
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
    if (voice.channels == 2) {
        if (voice.bits == 8) MixVoice<2, 8>(voice, sums, frames);
        else MixVoice<2, 16>(voice, sums, frames);
    } else {
        if (voice.bits == 8) MixVoice<1, 8>(voice, sums, frames);
        else MixVoice<1, 16>(voice, sums, frames);
    }
}

inline int16_t Saturate(int32_t sum)
{
    return static_cast<int16_t>(std::min<int32_t>(std::max<int32_t>(sum, -32768), 32767));
}

}  // namespace

void MixVoices(Voice* const* voices, size_t count, int16_t* out, size_t frames)
{
    int32_t sums[kChunkFrames * kDeviceChannels];
    while (frames > 0) {
        size_t chunk = std::min(frames, kChunkFrames);
        std::fill(sums, sums + chunk * kDeviceChannels, 0);
        for (size_t v = 0; v < count; ++v)
            if (voices[v]->playing) MixOne(*voices[v], sums, chunk);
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

}  // namespace platform_dsound
