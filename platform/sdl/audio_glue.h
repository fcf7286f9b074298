// The SDL glue's audio (audio_sdl.cpp): the default audio device, shared by every client that
// opens it. Its sound is 44.1 kHz, interleaved stereo, 16-bit signed, left first.
#ifndef PLATFORM_SDL_AUDIO_GLUE_H
#define PLATFORM_SDL_AUDIO_GLUE_H

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform_sdl::audio {

constexpr int kRate = 44100;
constexpr int kChannels = 2;
constexpr int kFrames = 1024;  // frames per callback: about 23 ms

// Writes `frames` frames of a client's sound to `out`, on SDL's audio thread.
using AudioCallback = void (*)(void* userdata, int16_t* out, size_t frames);

// Starts the default device for a client; its handle, or 0 without a device or while the
// process ends. At exit the device closes; clients may still end after that.
int OpenDevice(AudioCallback callback, void* userdata);
void LockDevice(int client);  // no callback runs until UnlockDevice
void UnlockDevice(int client);
void PauseDevice(int client, bool paused);  // a paused client's callback is not called
void CloseDevice(int client);  // the device closes with its last client, once no callback runs
// In the browser OpenDevice only takes the client in (when the page has Web Audio); the device
// opens here, after the first frame (browser.cpp).
void StartDeferredDevice();
// Under the sound_file setting: mixes a sixtieth of a second into the file (at each present).
void AdvanceFrame();

// A WAV file's sound (any format SDL reads) converted to the device's: kChannels interleaved
// 16-bit samples at kRate. False for data that is no WAV SDL can read (wave_sdl.cpp).
bool DecodeWave(const void* data, size_t size, std::vector<int16_t>* samples);

}  // namespace platform_sdl::audio

#endif
