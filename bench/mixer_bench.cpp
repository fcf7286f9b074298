// The DirectSound mixer of the Linux platform: 64 voices of mixed formats and rates mixed to
// 44.1 kHz stereo (8- and 16-bit ones; and wide, float and six-channel ones, mixed down), as the
// fraction of one core a second of sound costs, beside memcpy of the bytes those voices read
// and beside the same voices through SDL_AudioStream; and LoadSound of a 10 MB file beside one
// memcpy of its samples.
#include "app/shell.h"
#include "platform/testing.h"
#include "sound/sound_bank.h"

#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <vector>

namespace {

const int kVoices = 64;
const int kFramesPerSecond = 44100;

struct VoiceShape {
    WORD channels;
    WORD bits;
    DWORD rate;       // the buffer's own
    DWORD frequency;  // what it plays at
};

// Formats and rates cycling through 8/16 bits, mono/stereo and eight rates, some re-pitched.
VoiceShape ShapeOf(int i)
{
    static const DWORD rates[] = {8000, 11025, 16000, 22050, 32000, 44100, 48000, 96000};
    VoiceShape voice;
    voice.channels = static_cast<WORD>(1 + i % 2);
    voice.bits = static_cast<WORD>(i % 4 < 2 ? 16 : 8);
    voice.rate = rates[i % 8];
    voice.frequency = i % 5 == 0 ? voice.rate * 3 / 2 : voice.rate;
    return voice;
}

// The bank's DirectSound object with 64 looping voices, shared by the benchmarks (SDL's
// dummy driver opens one device at a time).
struct Voices {
    std::vector<LPDIRECTSOUNDBUFFER> buffers;
    std::vector<std::vector<unsigned char>> samples;
    size_t bytesPerSecond = 0;  // what the voices read in a second of sound

    Voices()
    {
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        if (!InitDirectSound(nullptr)) {
            std::fprintf(stderr, "mixer_bench: DirectSound did not open\n");
            std::exit(1);
        }
        for (int i = 0; i < kVoices; ++i) {
            VoiceShape voice = ShapeOf(i);
            WAVEFORMATEX format = {};
            format.wFormatTag = WAVE_FORMAT_PCM;
            format.nChannels = voice.channels;
            format.nSamplesPerSec = voice.rate;
            format.wBitsPerSample = voice.bits;
            format.nBlockAlign = static_cast<WORD>(voice.channels * voice.bits / 8);
            format.nAvgBytesPerSec = voice.rate * format.nBlockAlign;
            // Two seconds of noise-like samples.
            std::vector<unsigned char> bytes(format.nAvgBytesPerSec * 2);
            uint32_t seed = 12345u + static_cast<uint32_t>(i);
            for (auto& b : bytes)
                b = static_cast<unsigned char>((seed = seed * 1103515245u + 12345u) >> 24);
            DSBUFFERDESC desc = {};
            desc.dwSize = sizeof(desc);
            desc.dwFlags =
                DSBCAPS_STATIC | DSBCAPS_CTRLFREQUENCY | DSBCAPS_CTRLPAN | DSBCAPS_CTRLVOLUME;
            desc.dwBufferBytes = static_cast<DWORD>(bytes.size());
            desc.lpwfxFormat = &format;
            LPDIRECTSOUNDBUFFER buffer = nullptr;
            if (pDirectSound->CreateSoundBuffer(&desc, &buffer, nullptr) != DS_OK) std::exit(1);
            void* part1 = nullptr;
            DWORD bytes1 = 0;
            buffer->Lock(0, desc.dwBufferBytes, &part1, &bytes1, nullptr, nullptr, 0);
            std::memcpy(part1, bytes.data(), bytes1);
            buffer->Unlock(part1, bytes1, nullptr, 0);
            buffer->SetFrequency(voice.frequency);
            buffer->SetVolume(-(i * 37) % 1500);
            buffer->SetPan((i * 613) % 4000 - 2000);
            buffer->Play(0, 0, DSBPLAY_LOOPING);
            buffers.push_back(buffer);
            samples.push_back(bytes);
            bytesPerSecond += voice.frequency * format.nBlockAlign;
        }
    }
};

Voices& TheVoices()
{
    static Voices voices;
    return voices;
}

// Seconds of CPU per second of sound: the iteration is one second of sound.
void CountSecondsOfSound(benchmark::State& state)
{
    state.counters["core_per_s_of_sound"] =
        benchmark::Counter(static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_Mixer64Voices(benchmark::State& state)
{
    Voices& voices = TheVoices();
    (void)voices;
    std::vector<short> out(2 * kFramesPerSecond);
    for (auto _ : state) {
        platform_testing::MixAudio(pDirectSound, out.data(), kFramesPerSecond);
        benchmark::DoNotOptimize(out.data());
    }
    CountSecondsOfSound(state);
}
BENCHMARK(BM_Mixer64Voices)->Unit(benchmark::kMillisecond);

// The formats that need the downmix path: 64 voices cycling through 24-bit stereo, 32-bit float
// mono and 16-bit six-channel at the same rates, in place of the 8- and 16-bit ones.
void BM_Mixer64WideVoices(benchmark::State& state)
{
    Voices& voices = TheVoices();
    for (LPDIRECTSOUNDBUFFER buffer : voices.buffers) buffer->Stop();
    std::vector<LPDIRECTSOUNDBUFFER> wide;
    for (int i = 0; i < kVoices; ++i) {
        VoiceShape voice = ShapeOf(i);
        WAVEFORMATEX format = {};
        format.wFormatTag = i % 3 == 1 ? 3 : WAVE_FORMAT_PCM;  // IEEE float
        format.nChannels = static_cast<WORD>(i % 3 == 0 ? 2 : i % 3 == 1 ? 1 : 6);
        format.wBitsPerSample = static_cast<WORD>(i % 3 == 0 ? 24 : i % 3 == 1 ? 32 : 16);
        format.nSamplesPerSec = voice.rate;
        format.nBlockAlign = static_cast<WORD>(format.nChannels * format.wBitsPerSample / 8);
        format.nAvgBytesPerSec = voice.rate * format.nBlockAlign;
        std::vector<unsigned char> bytes(format.nAvgBytesPerSec * 2);
        uint32_t seed = 777u + static_cast<uint32_t>(i);
        for (auto& b : bytes)
            b = static_cast<unsigned char>((seed = seed * 1103515245u + 12345u) >> 24);
        if (format.wFormatTag == 3) {
            // Floats within full scale.
            for (size_t at = 0; at + 4 <= bytes.size(); at += 4) {
                float value = static_cast<float>(bytes[at]) / 128.0f - 1.0f;
                std::memcpy(&bytes[at], &value, sizeof(value));
            }
        }
        DSBUFFERDESC desc = {};
        desc.dwSize = sizeof(desc);
        desc.dwFlags =
            DSBCAPS_STATIC | DSBCAPS_CTRLFREQUENCY | DSBCAPS_CTRLPAN | DSBCAPS_CTRLVOLUME;
        desc.dwBufferBytes = static_cast<DWORD>(bytes.size());
        desc.lpwfxFormat = &format;
        LPDIRECTSOUNDBUFFER buffer = nullptr;
        if (pDirectSound->CreateSoundBuffer(&desc, &buffer, nullptr) != DS_OK) {
            state.SkipWithError("CreateSoundBuffer refused a wide format");
            break;
        }
        void* part1 = nullptr;
        DWORD bytes1 = 0;
        buffer->Lock(0, desc.dwBufferBytes, &part1, &bytes1, nullptr, nullptr, 0);
        std::memcpy(part1, bytes.data(), bytes1);
        buffer->Unlock(part1, bytes1, nullptr, 0);
        buffer->SetFrequency(voice.frequency);
        buffer->Play(0, 0, DSBPLAY_LOOPING);
        wide.push_back(buffer);
    }
    std::vector<short> out(2 * kFramesPerSecond);
    for (auto _ : state) {
        platform_testing::MixAudio(pDirectSound, out.data(), kFramesPerSecond);
        benchmark::DoNotOptimize(out.data());
    }
    for (LPDIRECTSOUNDBUFFER buffer : wide) buffer->Release();
    for (LPDIRECTSOUNDBUFFER buffer : voices.buffers) buffer->Play(0, 0, DSBPLAY_LOOPING);
    CountSecondsOfSound(state);
}
BENCHMARK(BM_Mixer64WideVoices)->Unit(benchmark::kMillisecond);

void BM_MemcpyOfTheVoicesBytes(benchmark::State& state)
{
    size_t bytes = TheVoices().bytesPerSecond;
    std::vector<unsigned char> from(bytes, 1), to(bytes);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.counters["bytes"] = static_cast<double>(bytes);
    CountSecondsOfSound(state);
}
BENCHMARK(BM_MemcpyOfTheVoicesBytes)->Unit(benchmark::kMillisecond);

// The library's way: one SDL_AudioStream per voice converting and resampling to the device
// format, the results summed with saturation.
void BM_SdlAudioStream64Voices(benchmark::State& state)
{
    Voices& voices = TheVoices();
    std::vector<SDL_AudioStream*> streams;
    std::vector<size_t> inBytes;
    for (int i = 0; i < kVoices; ++i) {
        VoiceShape voice = ShapeOf(i);
        streams.push_back(SDL_NewAudioStream(
            voice.bits == 8 ? AUDIO_U8 : AUDIO_S16SYS, static_cast<Uint8>(voice.channels),
            static_cast<int>(voice.frequency), AUDIO_S16SYS, 2, kFramesPerSecond));
        inBytes.push_back(voice.frequency * voice.channels * voice.bits / 8);
    }
    std::vector<int16_t> voice(2 * kFramesPerSecond);
    std::vector<int32_t> sums(2 * kFramesPerSecond);
    std::vector<int16_t> out(2 * kFramesPerSecond);
    for (auto _ : state) {
        std::fill(sums.begin(), sums.end(), 0);
        for (int i = 0; i < kVoices; ++i) {
            SDL_AudioStreamPut(streams[i], voices.samples[i].data(), static_cast<int>(inBytes[i]));
            int got =
                SDL_AudioStreamGet(streams[i], voice.data(), static_cast<int>(voice.size() * 2));
            for (int s = 0; s < got / 2; ++s) sums[s] += voice[s];
        }
        for (size_t s = 0; s < out.size(); ++s)
            out[s] = static_cast<int16_t>(std::min(32767, std::max(-32768, sums[s])));
        benchmark::DoNotOptimize(out.data());
    }
    for (SDL_AudioStream* stream : streams) SDL_FreeAudioStream(stream);
    CountSecondsOfSound(state);
}
BENCHMARK(BM_SdlAudioStream64Voices)->Unit(benchmark::kMillisecond);

const DWORD kBigSamples = 10u << 20;

const char* BigWave()
{
    static const char* name = [] {
        const char* path = "/tmp/mixer_bench_10mb.wav";
        std::vector<unsigned char> file(44 + kBigSamples, 0x40);
        const unsigned char header[44] = {
            'R', 'I', 'F', 'F', 0,  0, 0,   0,   'W', 'A',  'V',  'E', 'f',  'm',  't',
            ' ', 16,  0,   0,   0,  1, 0,   2,   0,   0x44, 0xAC, 0,   0,    0x10, 0xB1,
            2,   0,   4,   0,   16, 0, 'd', 'a', 't', 'a',  0,    0,   0xA0, 0};
        std::memcpy(file.data(), header, sizeof(header));
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(file.data()),
                   static_cast<std::streamsize>(file.size()));
        return path;
    }();
    return name;
}

void BM_LoadSound10MB(benchmark::State& state)
{
    TheVoices();
    const char* name = BigWave();
    for (auto _ : state) {
        int n = 0;
        if (!LoadSound(n, name)) state.SkipWithError("LoadSound failed");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kBigSamples);
}
BENCHMARK(BM_LoadSound10MB)->Unit(benchmark::kMillisecond);

// One copy of the samples into memory that is new each time, as a loaded buffer is.
void BM_MemcpyOf10MBIntoNewMemory(benchmark::State& state)
{
    std::vector<unsigned char> from(kBigSamples, 0x40);
    for (auto _ : state) {
        auto* to = static_cast<unsigned char*>(std::calloc(kBigSamples, 1));
        std::memcpy(to, from.data(), kBigSamples);
        benchmark::DoNotOptimize(to);
        std::free(to);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kBigSamples);
}
BENCHMARK(BM_MemcpyOf10MBIntoNewMemory)->Unit(benchmark::kMillisecond);

void BM_MemcpyOf10MB(benchmark::State& state)
{
    std::vector<unsigned char> from(kBigSamples, 0x40), to(kBigSamples);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), kBigSamples);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kBigSamples);
}
BENCHMARK(BM_MemcpyOf10MB)->Unit(benchmark::kMillisecond);

}  // namespace

// The game's two entry points; the bank's FatalError brings WinMain along, which names them.
void InitScene() {}
void RunFrame() {}

BENCHMARK_MAIN();
