// Helpers of the DirectSound tests of both builds: PCM formats and a fixture holding a
// DirectSound object and its buffers.
#ifndef PLATFORM_DSOUND_CONFORMANCE_DSOUND_CONFORMANCE_H
#define PLATFORM_DSOUND_CONFORMANCE_DSOUND_CONFORMANCE_H

#include <windows.h>
#include <mmsystem.h>
#include <dsound.h>

#include "support/caller.h"
#include "support/hresult.h"
#include "support/last_release.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

inline WAVEFORMATEX Pcm(WORD channels, DWORD rate, WORD bits, WORD tag = WAVE_FORMAT_PCM)
{
    WAVEFORMATEX format = {};
    format.wFormatTag = tag;
    format.nChannels = channels;
    format.nSamplesPerSec = rate;
    format.wBitsPerSample = bits;
    format.nBlockAlign = static_cast<WORD>(channels * bits / 8);
    format.nAvgBytesPerSec = rate * format.nBlockAlign;
    return format;
}

constexpr DWORD kBankFlags =
    DSBCAPS_STATIC | DSBCAPS_CTRLFREQUENCY | DSBCAPS_CTRLPAN | DSBCAPS_CTRLVOLUME;

// A DirectSound object on the default device, and the buffers a test makes from it, each of
// whose release by the fixture must be its last.
class DirectSoundFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_HR(DS_OK, DirectSoundCreate(nullptr, &sound, nullptr));
        ASSERT_NE(sound, nullptr);
    }
    void TearDown() override
    {
        for (LPDIRECTSOUNDBUFFER buffer : buffers) ExpectLastRelease(buffer, "a sound buffer");
        ExpectLastRelease(sound, "the DirectSound object");
    }

    HRESULT Create(const WAVEFORMATEX* format, DWORD bytes, LPDIRECTSOUNDBUFFER* buffer,
                   DWORD flags = kBankFlags, DWORD size = sizeof(DSBUFFERDESC))
    {
        DSBUFFERDESC desc = {};
        desc.dwSize = size;
        desc.dwFlags = flags;
        desc.dwBufferBytes = bytes;
        desc.lpwfxFormat = const_cast<WAVEFORMATEX*>(format);
        return sound->CreateSoundBuffer(&desc, buffer, nullptr);
    }

    // A buffer holding these bytes, released by the fixture.
    LPDIRECTSOUNDBUFFER Make(const WAVEFORMATEX& format, const std::vector<unsigned char>& bytes,
                             DWORD flags = kBankFlags, Caller caller = Caller::Here())
    {
        CallerTrace trace(caller);
        LPDIRECTSOUNDBUFFER buffer = nullptr;
        HRESULT hr = Create(&format, static_cast<DWORD>(bytes.size()), &buffer, flags);
        EXPECT_HR(DS_OK, hr);
        if (hr != DS_OK) return nullptr;
        buffers.push_back(buffer);
        void* part1 = nullptr;
        DWORD bytes1 = 0;
        EXPECT_EQ(
            buffer->Lock(0, static_cast<DWORD>(bytes.size()), &part1, &bytes1, nullptr, nullptr, 0),
            DS_OK);
        std::memcpy(part1, bytes.data(), bytes1);
        EXPECT_EQ(buffer->Unlock(part1, bytes1, nullptr, 0), DS_OK);
        return buffer;
    }

    static DWORD Status(LPDIRECTSOUNDBUFFER buffer, Caller caller = Caller::Here())
    {
        CallerTrace trace(caller);
        DWORD status = 0xDEAD;
        EXPECT_EQ(buffer->GetStatus(&status), DS_OK);
        return status;
    }

    // Waits up to `ms` for the buffer to stop by itself; true when it did.
    static bool WaitForStop(LPDIRECTSOUNDBUFFER buffer, DWORD ms)
    {
        for (DWORD waited = 0; waited < ms; waited += 5) {
            DWORD status = 0;
            if (buffer->GetStatus(&status) != DS_OK) return false;
            if (!(status & DSBSTATUS_PLAYING)) return true;
            Sleep(5);
        }
        return false;
    }

    LPDIRECTSOUND sound = nullptr;
    std::vector<LPDIRECTSOUNDBUFFER> buffers;
};

#endif
