// The SDL side of DirectSound: the default SDL audio device, opened once and shared by every
// client (DirectSound object) that asks for it. SDL's dummy driver, and ALSA without a mixing
// plug-in, open one device at a time, while Windows lets a program hold several DirectSound
// objects; so each client gets a slot on one device, whose callback adds the clients' sound
// together, saturating at the limits of 16 bits.
#include "sdl/glue.h"

#include <SDL.h>

#include <algorithm>
#include <mutex>
#include <vector>

namespace platform_audio_glue {

namespace {

struct Client {
    int id;
    AudioCallback callback;
    void* userdata;
    bool paused;
};

struct Shared {
    SDL_AudioDeviceID device = 0;
    size_t frames = 0;            // per callback, as SDL asked for
    std::vector<Client> clients;  // changed with the device locked
    std::vector<int16_t> scratch; // a second client's sound before it is added
    int nextId = 1;
};

// Main thread only, except what the callback reads with the device locked by SDL.
Shared& State()
{
    static Shared shared;
    return shared;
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
                to[i] = static_cast<int16_t>(std::clamp<int32_t>(int32_t(to[i]) + shared.scratch[i], -32768, 32767));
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

}  // namespace

int OpenDevice(AudioCallback callback, void* userdata)
{
    Shared& shared = State();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return 0;
    if (shared.device == 0) {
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
            return 0;
        }
        shared.frames = have.samples ? have.samples : kFrames;
        shared.scratch.assign(shared.frames * kChannels, 0);
        SDL_PauseAudioDevice(shared.device, 0);
    }
    int id = shared.nextId++;
    SDL_LockAudioDevice(shared.device);
    shared.clients.push_back({id, callback, userdata, false});
    SDL_UnlockAudioDevice(shared.device);
    return id;
}

void CloseDevice(int id)
{
    Shared& shared = State();
    if (!Find(id)) return;
    SDL_LockAudioDevice(shared.device);
    shared.clients.erase(std::remove_if(shared.clients.begin(), shared.clients.end(),
                                        [id](const Client& client) { return client.id == id; }),
                         shared.clients.end());
    SDL_UnlockAudioDevice(shared.device);
    if (shared.clients.empty()) {
        // Closing waits for the callback to finish; after it nothing mixes any more.
        SDL_CloseAudioDevice(shared.device);
        shared.device = 0;
    }
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void LockDevice(int) { SDL_LockAudioDevice(State().device); }

void UnlockDevice(int) { SDL_UnlockAudioDevice(State().device); }

// A paused client's callback is not called; the device goes on for the others. Called with the
// device locked or not.
void PauseDevice(int id, bool paused)
{
    Shared& shared = State();
    SDL_LockAudioDevice(shared.device);
    if (Client* client = Find(id)) client->paused = paused;
    SDL_UnlockAudioDevice(shared.device);
}

}  // namespace platform_audio_glue
