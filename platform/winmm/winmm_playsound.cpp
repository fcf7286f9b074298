// PlaySound: one sound at a time from a WAV file or from memory, decoded and converted by the
// glue, played on the shared audio device; a new sound replaces the one playing, null or
// SND_PURGE stops it. Synchronous sounds return once they have played.
#include <mmsystem.h>

#include "common/hooks.h"
#include "common/state.h"
#include "sdl/audio_glue.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <vector>

namespace {

namespace audio = platform_sdl::audio;

// A file larger than this is no sound a game plays through PlaySound.
constexpr DWORD kMaxWaveFile = 64u << 20;

struct Player {
    std::mutex mutex;  // the calls' own; the callback runs with the device locked instead
    int client = 0;
    std::vector<int16_t> samples;
    size_t position = 0;  // in samples
    bool loop = false;
    std::atomic<bool> playing{false};
};

Player& State() { return platform_common::KeptState<Player>(); }

void Play(void*, int16_t* out, size_t frames)
{
    Player& player = State();
    size_t wanted = frames * audio::kChannels, done = 0;
    while (done < wanted && player.playing.load(std::memory_order_relaxed)) {
        size_t left = player.samples.size() - player.position;
        if (left == 0) {
            if (!player.loop || player.samples.empty()) {
                player.playing.store(false);
                break;
            }
            player.position = 0;
            continue;
        }
        size_t piece = std::min(left, wanted - done);
        std::memcpy(out + done, player.samples.data() + player.position, piece * sizeof(int16_t));
        player.position += piece;
        done += piece;
    }
    std::fill(out + done, out + wanted, int16_t(0));
}

// Stops what plays. Caller holds State().mutex.
void Stop()
{
    Player& player = State();
    if (!player.client) return;
    audio::LockDevice(player.client);
    player.playing.store(false);
    audio::UnlockDevice(player.client);
}

void CloseAtReset()
{
    std::lock_guard<std::mutex> lock(State().mutex);
    Stop();
    if (State().client) audio::CloseDevice(State().client);
    State().client = 0;
}

const int kRegistered = (platform_common::hooks::OnReset(&CloseAtReset), 0);

// The bytes of a WAV file, found as the file calls find it; empty when it cannot be read.
std::vector<char> ReadFileBytes(LPCSTR name)
{
    std::vector<char> bytes;
    HANDLE file = CreateFileA(name, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return bytes;
    DWORD high = 0, size = GetFileSize(file, &high);
    if (size != INVALID_FILE_SIZE && high == 0 && size <= kMaxWaveFile) {
        bytes.resize(size);
        DWORD read = 0;
        if (!ReadFile(file, bytes.data(), size, &read, nullptr) || read != size) bytes.clear();
    }
    CloseHandle(file);
    return bytes;
}

// A WAV image in memory: its size is the RIFF chunk's, from its header.
size_t MemoryWaveSize(const void* data)
{
    const auto* bytes = static_cast<const unsigned char*>(data);
    if (std::memcmp(bytes, "RIFF", 4) != 0) return 0;
    uint32_t chunk = bytes[4] | bytes[5] << 8 | bytes[6] << 16 | uint32_t(bytes[7]) << 24;
    return chunk > kMaxWaveFile ? 0 : chunk + 8;
}

}  // namespace

BOOL WINAPI PlaySoundA(LPCSTR sound, HMODULE, DWORD flags)
{
    Player& player = State();
    std::unique_lock<std::mutex> lock(player.mutex);
    if (!sound || (flags & SND_PURGE)) {
        Stop();
        return TRUE;
    }
    if ((flags & SND_NOSTOP) && player.playing.load()) return FALSE;
    // System sounds by alias and sounds in resources are not here.
    if ((flags & SND_ALIAS) || (flags & SND_RESOURCE) == SND_RESOURCE) return FALSE;
    bool async = flags & (SND_ASYNC | SND_LOOP);  // a loop is played asynchronously only
    std::vector<int16_t> samples;
    bool decoded;
    if (flags & SND_MEMORY) {
        decoded = audio::DecodeWave(sound, MemoryWaveSize(sound), &samples);
    } else {
        std::vector<char> bytes = ReadFileBytes(sound);
        decoded = audio::DecodeWave(bytes.data(), bytes.size(), &samples);
    }
    Stop();
    if (!decoded) return async;  // an asynchronous call cannot say what became of its sound
    if (!player.client) player.client = audio::OpenDevice(&Play, nullptr);
    if (!player.client) return async;
    audio::LockDevice(player.client);
    player.samples = std::move(samples);
    player.position = 0;
    player.loop = (flags & SND_LOOP) != 0;
    player.playing.store(true);
    audio::UnlockDevice(player.client);
    if (async) return TRUE;
    lock.unlock();
    while (player.playing.load()) Sleep(5);
    return TRUE;
}

BOOL WINAPI sndPlaySoundA(LPCSTR sound, UINT flags)
{
    DWORD kept = SND_ASYNC | SND_NODEFAULT | SND_MEMORY | SND_LOOP | SND_NOSTOP;
    return PlaySoundA(sound, nullptr, (flags & kept) | (flags & SND_MEMORY ? 0 : SND_FILENAME));
}
