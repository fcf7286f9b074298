// The fixture of the Linux-only DirectSound tests: that of both builds, from and back to a reset
// platform, on SDL's dummy audio driver, with buffers of 16-bit samples and sound the test
// mixes itself from the start (otherwise the device's own thread may mix a short sound between
// Play and the test's first Mix, as seen under load). A test of that thread asks to keep it.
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

class DirectSoundTest : public DirectSoundFixture {
protected:
    enum class Mixing { byTheTest, byTheDevice };
    explicit DirectSoundTest(Mixing mixing = Mixing::byTheTest) : mixing_(mixing) {}

    void SetUp() override
    {
        platform_testing::Reset();
        DirectSoundFixture::SetUp();
        if (sound && mixing_ == Mixing::byTheTest) Mix(1);
    }
    void TearDown() override
    {
        DirectSoundFixture::TearDown();
        platform_testing::Reset();
    }

    using DirectSoundFixture::Create;
    HRESULT Create(const WAVEFORMATEX& format, DWORD bytes, LPDIRECTSOUNDBUFFER* buffer,
                   DWORD flags = kBankFlags)
    {
        return Create(&format, bytes, buffer, flags);
    }

    LPDIRECTSOUNDBUFFER Make16(const std::vector<int16_t>& samples, DWORD rate = 44100,
                               WORD channels = 1, Caller caller = Caller::Here())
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

private:
    Mixing mixing_;
};

#endif
