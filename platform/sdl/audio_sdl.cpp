// The SDL side of DirectSound: the default SDL audio device, opened once and shared by every
// client (DirectSound object) that asks for it. SDL's dummy driver, and ALSA without a mixing
// plug-in, open one device at a time, while Windows lets a program hold several DirectSound
// objects; so each client gets a slot on one device, whose callback adds the clients' sound
// together, saturating at the limits of 16 bits.
//
// At exit the device is closed, and its thread with it, by an atexit handler registered when
// the device first opens. The state here is never destroyed: the audio thread may still run
// while statics made after the handler are destroyed, and a game's own atexit handler or
// static destructor (made before it) may release DirectSound after the device is closed, as
// Windows' system libraries outlive the game's statics.
//
// Under the sound_file setting the device is no SDL device: nothing is played, and each
// presented frame mixes a sixtieth of a second of the clients' sound into the file, on the
// presenting thread (AdvanceFrame). The sound then follows the frames, not the wall clock, so a
// replay, whose frames are the recorded run's, mixes the same sound however fast it runs.
#include "sdl/start_sdl.h"
#include "sdl/audio_glue.h"
#include "sdl/video_glue.h"

#include "common/settings.h"
#include "common/state.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace platform_sdl::audio {

namespace {

struct Client {
    int id;
    AudioCallback callback;
    void* userdata;
    bool paused;
};

struct Shared {
    std::mutex opening;  // opening and closing the device, from any thread
    std::atomic<SDL_AudioDeviceID> device{0};
    size_t frames = 0;             // per callback, as SDL asked for
    std::vector<Client> clients;   // changed with the device locked
    std::vector<int16_t> scratch;  // a second client's sound before it is added
    int nextId = 1;
    bool exitRegistered = false;
    bool exiting = false;  // the process is ending: the device is closed for good
    // The sound_file device: once chosen (toFile) it stays the device; its file, open from the
    // first client to the end of the process, is used under the lock that stands for SDL's
    // device lock.
    std::atomic<bool> toFile{false};
    std::FILE* file = nullptr;
    std::recursive_mutex fileLock;
    std::vector<int16_t> frame;  // a frame's sound before it is written
    bool deferred = false;       // the browser's device: clients wait for StartDeferredDevice
};

// Opened and closed under `opening`; what the callback reads is changed with the device locked by
// SDL too. Made on first use and kept to the end of the process (see above).
Shared& State() { return platform_common::KeptState<Shared>(); }

// Closes the device at exit: its thread stops before the process goes on ending.
void CloseAtExit()
{
    Shared& shared = State();
    std::lock_guard<std::mutex> lock(shared.opening);
    shared.exiting = true;
    if (shared.toFile) {
        std::lock_guard<std::recursive_mutex> hold(shared.fileLock);
        if (shared.file) std::fclose(shared.file);
        shared.file = nullptr;
        shared.clients.clear();
    }
    if (shared.device == 0) return;
    SDL_CloseAudioDevice(shared.device);
    shared.device = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void Callback(void*, Uint8* stream, int bytes)
{
    Shared& shared = State();
    auto* out = reinterpret_cast<int16_t*>(stream);
    const size_t samples = static_cast<size_t>(bytes) / sizeof(int16_t);
    const size_t frames = samples / kChannels;
    std::fill(out, out + samples, int16_t(0));
    bool first = true;
    for (const Client& client : shared.clients) {
        if (client.paused) continue;
        if (first) {
            client.callback(client.userdata, out, frames);
            first = false;
            continue;
        }
        // The scratch buffer was sized for SDL's callback at open; a larger request (never
        // seen) is mixed in pieces.
        for (size_t done = 0; done < frames;) {
            size_t piece = std::min(frames - done, shared.scratch.size() / kChannels);
            client.callback(client.userdata, shared.scratch.data(), piece);
            int16_t* to = out + done * kChannels;
            for (size_t i = 0; i < piece * kChannels; ++i)
                to[i] = static_cast<int16_t>(
                    std::clamp<int32_t>(int32_t(to[i]) + shared.scratch[i], -32768, 32767));
            done += piece;
        }
    }
}

Client* Find(int id)
{
    for (Client& client : State().clients)
        if (client.id == id) return &client;
    return nullptr;
}

// SDL's audio is started with the device and stopped with it: a client opened on another
// thread while the device is open calls SDL for nothing but the lock.
bool StartDevice(Shared& shared)
{
    if (platform_sdl::start::InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    SDL_AudioSpec want{};
    want.freq = kRate;
    want.format = AUDIO_S16SYS;
    want.channels = kChannels;
    want.samples = kFrames;
    want.callback = &Callback;
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts to whatever the hardware takes, the callback always
    // gets the format above.
    shared.device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (shared.device == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    shared.frames = have.samples ? have.samples : kFrames;
    shared.scratch.assign(shared.frames * kChannels, 0);
    SDL_PauseAudioDevice(shared.device, 0);
    return true;
}

}  // namespace

int OpenDevice(AudioCallback callback, void* userdata)
{
    Shared& shared = State();
    std::lock_guard<std::mutex> lock(shared.opening);
    if (shared.exiting) return 0;
    if (!shared.exitRegistered) {
        if (std::atexit(&CloseAtExit) != 0) return 0;
        shared.exitRegistered = true;
    }
    const std::string& soundFile = platform_common::settings::Current().soundFile;
    if (!soundFile.empty() && !shared.toFile) {
        std::FILE* file = std::fopen(soundFile.c_str(), "wb");
        if (!file) {
            std::fprintf(stderr, "platform: the sound file %s cannot be written\n",
                         soundFile.c_str());
            return 0;
        }
        shared.file = file;
        shared.scratch.assign(kFrames * kChannels, 0);
        shared.toFile = true;
    }
    if (shared.toFile) {
        std::lock_guard<std::recursive_mutex> hold(shared.fileLock);
        int id = shared.nextId++;
        shared.clients.push_back({id, callback, userdata, false});
        return id;
    }
    // In the browser the device opens once the program's first frame is on the screen: the
    // page's first audio context starts the browser's audio service, which holds the page for
    // a long moment (80 to 280 ms measured), and its sound waits for the first key or click
    // anyway. Without Web Audio there is none.
    if (shared.device == 0 && platform_sdl::video::InBrowser()) {
        if (!shared.deferred && !platform_sdl::video::BrowserHasAudio()) return 0;
        shared.deferred = true;
        int id = shared.nextId++;
        shared.clients.push_back({id, callback, userdata, false});
        return id;
    }
    if (shared.device == 0 && !StartDevice(shared)) return 0;
    int id = shared.nextId++;
    SDL_LockAudioDevice(shared.device);
    shared.clients.push_back({id, callback, userdata, false});
    SDL_UnlockAudioDevice(shared.device);
    return id;
}

void StartDeferredDevice()
{
    Shared& shared = State();
    std::lock_guard<std::mutex> lock(shared.opening);
    if (!shared.deferred || shared.exiting) return;
    shared.deferred = false;
    if (shared.device == 0 && !shared.clients.empty() && !StartDevice(shared))
        std::fprintf(stderr, "platform: the sound device cannot be opened: %s\n", SDL_GetError());
}

// After the device closed at exit, clients are only taken off the list.
void CloseDevice(int id)
{
    Shared& shared = State();
    std::lock_guard<std::mutex> lock(shared.opening);
    if (!Find(id)) return;
    LockDevice(id);
    shared.clients.erase(std::remove_if(shared.clients.begin(), shared.clients.end(),
                                        [id](const Client& client) { return client.id == id; }),
                         shared.clients.end());
    UnlockDevice(id);
    if (shared.clients.empty() && shared.device != 0) {
        // Closing waits for the callback to finish; after it nothing mixes any more.
        SDL_CloseAudioDevice(shared.device);
        shared.device = 0;
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

void LockDevice(int)
{
    if (State().toFile) State().fileLock.lock();
    if (SDL_AudioDeviceID device = State().device) SDL_LockAudioDevice(device);
}

void UnlockDevice(int)
{
    if (SDL_AudioDeviceID device = State().device) SDL_UnlockAudioDevice(device);
    if (State().toFile) State().fileLock.unlock();
}

void AdvanceFrame()
{
    Shared& shared = State();
    if (!shared.toFile) return;
    std::lock_guard<std::recursive_mutex> hold(shared.fileLock);
    if (!shared.file) return;  // closed at exit meanwhile
    constexpr size_t kFrameSamples = kRate / 60 * kChannels;
    shared.frame.resize(kFrameSamples);
    Callback(nullptr, reinterpret_cast<Uint8*>(shared.frame.data()),
             static_cast<int>(kFrameSamples * sizeof(int16_t)));
    std::fwrite(shared.frame.data(), sizeof(int16_t), kFrameSamples, shared.file);
    std::fflush(shared.file);
}

// A paused client's callback is not called; the device goes on for the others. Called with the
// device locked or not.
void PauseDevice(int id, bool paused)
{
    LockDevice(id);
    if (Client* client = Find(id)) client->paused = paused;
    UnlockDevice(id);
}

}  // namespace platform_sdl::audio
