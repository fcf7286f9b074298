// WAV data decoded by SDL and converted by its audio stream to the device's format, for
// winmm's PlaySound.
#include "sdl/audio_glue.h"

#include <SDL.h>

namespace platform_sdl::audio {

bool DecodeWave(const void* data, size_t size, std::vector<int16_t>* samples)
{
    samples->clear();
    if (!data || size == 0 || size > 0x7FFFFFFF) return false;
    SDL_RWops* source = SDL_RWFromConstMem(data, static_cast<int>(size));
    if (!source) return false;
    SDL_AudioSpec wave{};
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV_RW(source, 1, &wave, &buffer, &length)) return false;
    SDL_AudioStream* stream =
        SDL_NewAudioStream(wave.format, wave.channels, wave.freq, AUDIO_S16SYS, kChannels, kRate);
    bool done = stream && SDL_AudioStreamPut(stream, buffer, static_cast<int>(length)) == 0 &&
                SDL_AudioStreamFlush(stream) == 0;
    if (done) {
        samples->resize(static_cast<size_t>(SDL_AudioStreamAvailable(stream)) / sizeof(int16_t));
        int got = SDL_AudioStreamGet(stream, samples->data(),
                                     static_cast<int>(samples->size() * sizeof(int16_t)));
        done = got >= 0;
        samples->resize(done ? static_cast<size_t>(got) / sizeof(int16_t) : 0);
    }
    if (stream) SDL_FreeAudioStream(stream);
    SDL_FreeWAV(buffer);
    return done;
}

}  // namespace platform_sdl::audio
