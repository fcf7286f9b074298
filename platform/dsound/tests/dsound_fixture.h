// Helpers of the Linux-only DirectSound tests: those of both builds, buffers filled through
// Lock, and a fixture holding a DirectSound object on SDL's dummy audio driver whose sound
// the test mixes itself.
#ifndef TESTS_PLATFORM_DSOUND_FIXTURE_H
#define TESTS_PLATFORM_DSOUND_FIXTURE_H

#include <windows.h>
#include <dsound.h>

#include "dsound/conformance/dsound_conformance.h"
#include "testing.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

constexpr DWORD kBankFlags = DSBCAPS_STATIC | DSBCAPS_CTRLFREQUENCY | DSBCAPS_CTRLPAN | DSBCAPS_CTRLVOLUME;

class DirectSoundTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform_testing::Reset();
        ASSERT_EQ(DirectSoundCreate(nullptr, &sound, nullptr), DS_OK);
        ASSERT_NE(sound, nullptr);
    }
    void TearDown() override
    {
        for (LPDIRECTSOUNDBUFFER buffer : buffers) ExpectLastRelease(buffer, "a sound buffer");
        ExpectLastRelease(sound, "the DirectSound object");
        platform_testing::Reset();
    }

    HRESULT Create(const WAVEFORMATEX& format, DWORD bytes, LPDIRECTSOUNDBUFFER* buffer, DWORD flags = kBankFlags)
    {
        DSBUFFERDESC desc = {};
        desc.dwSize = sizeof(desc);
        desc.dwFlags = flags;
        desc.dwBufferBytes = bytes;
        desc.lpwfxFormat = const_cast<WAVEFORMATEX*>(&format);
        return sound->CreateSoundBuffer(&desc, buffer, nullptr);
    }

    // A buffer holding these bytes, released by the fixture.
    LPDIRECTSOUNDBUFFER Make(const WAVEFORMATEX& format, const std::vector<unsigned char>& bytes,
                             DWORD flags = kBankFlags, Caller caller = Caller::Here())
    {
        CallerTrace trace(caller);
        LPDIRECTSOUNDBUFFER buffer = nullptr;
        HRESULT hr = Create(format, static_cast<DWORD>(bytes.size()), &buffer, flags);
        EXPECT_HR(DS_OK, hr);
        if (hr != DS_OK) return nullptr;
        buffers.push_back(buffer);
        void* part1 = nullptr;
        DWORD bytes1 = 0;
        EXPECT_EQ(buffer->Lock(0, static_cast<DWORD>(bytes.size()), &part1, &bytes1, nullptr, nullptr, 0), DS_OK);
        std::memcpy(part1, bytes.data(), bytes1);
        EXPECT_EQ(buffer->Unlock(part1, bytes1, nullptr, 0), DS_OK);
        return buffer;
    }
    LPDIRECTSOUNDBUFFER Make16(const std::vector<int16_t>& samples, DWORD rate = 44100, WORD channels = 1,
                               Caller caller = Caller::Here())
    {
        std::vector<unsigned char> bytes(samples.size() * 2);
        std::memcpy(bytes.data(), samples.data(), bytes.size());
        return Make(Pcm(channels, rate, 16), bytes, kBankFlags, caller);
    }

    // The next frames of sound, interleaved left and right.
    std::vector<int16_t> Mix(int frames)
    {
        std::vector<int16_t> out(static_cast<size_t>(frames) * 2, 12345);
        platform_testing::MixAudio(sound, out.data(), frames);
        return out;
    }
    static DWORD Status(LPDIRECTSOUNDBUFFER buffer, Caller caller = Caller::Here())
    {
        CallerTrace trace(caller);
        DWORD status = 0xDEAD;
        EXPECT_EQ(buffer->GetStatus(&status), DS_OK);
        return status;
    }

    LPDIRECTSOUND sound = nullptr;
    std::vector<LPDIRECTSOUNDBUFFER> buffers;
};

#endif
