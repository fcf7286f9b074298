// The sound_file setting: the audio device writes its clients' mixed sound to the file, a
// sixtieth of a second at each AdvanceFrame (each present), instead of playing it.
#include "sdl/audio_glue.h"

#include "testing.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>
#include <vector>

namespace {

using namespace platform_sdl::audio;

constexpr size_t kFrameSamples = kRate / 60;

// A client whose left channel counts up from `next`, the right channel the same negated.
struct Ramp {
    int next;
};

void RampSound(void* userdata, int16_t* out, size_t frames)
{
    auto* ramp = static_cast<Ramp*>(userdata);
    for (size_t i = 0; i < frames; ++i, ++ramp->next) {
        out[2 * i] = static_cast<int16_t>(ramp->next);
        out[2 * i + 1] = static_cast<int16_t>(-ramp->next);
    }
}

TEST(SoundFile, EachFrameWritesASixtiethOfASecondOfTheClientsMix)
{
    char path[] = "/tmp/sound_file_test_XXXXXX";
    int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    close(fd);
    setenv("GAMELAYER_SOUND_FILE", path, 1);
    platform_testing::Reset();

    Ramp first{0}, second{10000};
    int one = OpenDevice(&RampSound, &first);
    ASSERT_NE(one, 0);
    EXPECT_EQ(first.next, 0) << "nothing mixed before a frame";
    AdvanceFrame();
    int two = OpenDevice(&RampSound, &second);
    ASSERT_NE(two, 0);
    AdvanceFrame();
    PauseDevice(one, true);
    AdvanceFrame();
    CloseDevice(two);
    CloseDevice(one);
    AdvanceFrame();  // no client: silence

    std::FILE* file = std::fopen(path, "rb");
    ASSERT_NE(file, nullptr);
    std::vector<int16_t> sound(4 * kFrameSamples * kChannels + 1);
    size_t read = std::fread(sound.data(), sizeof(int16_t), sound.size(), file);
    std::fclose(file);
    std::remove(path);
    unsetenv("GAMELAYER_SOUND_FILE");
    platform_testing::Reset();
    ASSERT_EQ(read, 4 * kFrameSamples * kChannels) << "four frames of stereo samples";

    // The expected left sample of each frame's i-th sample: the clients playing, added.
    auto left = [&](size_t frame, size_t i) {
        int n = static_cast<int>(frame * kFrameSamples + i);
        switch (frame) {
        case 0: return n;                                            // the first alone
        case 1: return n + 10000 + static_cast<int>(i);              // both
        case 2: return 10000 + static_cast<int>(kFrameSamples + i);  // the second, paused first
        default: return 0;
        }
    };
    for (size_t frame = 0; frame < 4; ++frame) {
        for (size_t i = 0; i < kFrameSamples; ++i) {
            const int16_t* at = &sound[(frame * kFrameSamples + i) * kChannels];
            ASSERT_EQ(at[0], left(frame, i)) << "frame " << frame << " sample " << i;
            ASSERT_EQ(at[1], -left(frame, i)) << "frame " << frame << " sample " << i;
        }
    }
}

}  // namespace
