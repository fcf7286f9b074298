// What the sound bank's sounds put out, mixed frame by frame through the platform's hook:
// restarts, volume and pan, frequency, looping and the end of a sound.
#include "app/shell.h"
#include "game/sound_wav.h"
#include "hooked/hooked_fixture.h"
#include "sound/sound_bank.h"

#include <cmath>

namespace {

class SoundOutputTest : public HookedTest {
protected:
    void SetUp() override
    {
        HookedTest::SetUp();
        ASSERT_NE(OpenGameWindow(), nullptr);
        ASSERT_TRUE(InitDirectSound(hMainWnd));
        // The test mixes from the start: otherwise the device's own thread may play a short
        // sound between its start and the test's first Mix (seen in a loaded run).
        Mix(1);
    }

    // Loads a 16-bit file of these samples (interleaved when stereo) and returns its number.
    static int Load(const std::vector<int16_t>& samples, DWORD rate = 44100, WORD channels = 1)
    {
        sound_wav::Format format;
        format.rate = rate;
        format.channels = channels;
        std::string name = "data/s" + std::to_string(NextSound) + ".wav";
        sound_wav::Write(name, sound_wav::Make(format, sound_wav::Bytes16(samples)));
        return AddSound(name.c_str());
    }
    static std::vector<int16_t> Ramp(int frames)
    {
        std::vector<int16_t> ramp(static_cast<size_t>(frames));
        for (int i = 0; i < frames; ++i)
            ramp[static_cast<size_t>(i)] = static_cast<int16_t>(100 + 10 * i);
        return ramp;
    }
    // The next frames of sound, interleaved left and right.
    static std::vector<int16_t> Mix(int frames)
    {
        std::vector<int16_t> out(static_cast<size_t>(frames) * 2, 12345);
        platform_testing::MixAudio(pDirectSound, out.data(), frames);
        return out;
    }
    static std::vector<int16_t> Left(const std::vector<int16_t>& mixed)
    {
        std::vector<int16_t> left;
        for (size_t i = 0; i < mixed.size(); i += 2) left.push_back(mixed[i]);
        return left;
    }
    // Frames mixed, one at a time, while IsSoundPlaying says the sound plays; each must be
    // sound, and after the last one there is silence.
    static int SoundingFrames(int number, int limit)
    {
        int frames = 0;
        while (frames < limit && IsSoundPlaying(number)) {
            if (Mix(1)[0] == 0) {
                ADD_FAILURE() << "silence at frame " << frames << " while the sound is playing";
                break;
            }
            ++frames;
        }
        EXPECT_EQ(Mix(4), std::vector<int16_t>(8, 0)) << "silent once it no longer plays";
        return frames;
    }
};

TEST_F(SoundOutputTest, StartingAPlayingSoundRestartsItFromItsBeginning)
{
    const std::vector<int16_t> ramp = Ramp(1000);
    int n = Load(ramp);
    ASSERT_EQ(n, 0);
    StartSound(0, 0, n);
    std::vector<int16_t> first = Left(Mix(300));
    EXPECT_EQ(first, std::vector<int16_t>(ramp.begin(), ramp.begin() + 300));
    StartSound(0, 0, n);
    EXPECT_EQ(Left(Mix(5)), std::vector<int16_t>(ramp.begin(), ramp.begin() + 5));
}

TEST_F(SoundOutputTest, VolumeAndPanAttenuateLeftAndRightInHundredthsOfADecibel)
{
    const struct {
        int volume;
        int pan;
        double leftDb;
        double rightDb;
    } cases[] = {
        {0, 0, 0, 0},
        {-600, 0, -6, -6},
        {0, -1000, 0, -10},  // to the left: the right side is attenuated
        {0, 1000, -10, 0},   // to the right: the left side
        {-300, 2000, -23, -3},
        {0, DSBPAN_LEFT, 0, -100},
        {DSBVOLUME_MIN, 0, -100, -100},
    };
    int n = Load(std::vector<int16_t>(4000, 16000));
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "volume " << c.volume << ", pan " << c.pan);
        StartSound(c.pan, c.volume, n);
        std::vector<int16_t> frame = Mix(1);
        double left = 16000 * std::pow(10.0, c.leftDb / 20);
        double right = 16000 * std::pow(10.0, c.rightDb / 20);
        EXPECT_NEAR(frame[0], left, 2.0);
        EXPECT_NEAR(frame[1], right, 2.0);
    }
}

TEST_F(SoundOutputTest, StereoSoundsKeepTheirSidesAndPanAttenuatesOne)
{
    std::vector<int16_t> samples;
    for (int i = 0; i < 100; ++i) {
        samples.push_back(12000);
        samples.push_back(-7000);
    }
    int n = Load(samples, 44100, 2);
    StartSound(0, 0, n);
    EXPECT_EQ(Mix(2), (std::vector<int16_t>{12000, -7000, 12000, -7000}));
    StartSound(2000, 0, n);
    std::vector<int16_t> panned = Mix(1);
    EXPECT_NEAR(panned[0], 1200, 1.0);
    EXPECT_EQ(panned[1], -7000);
}

TEST_F(SoundOutputTest, FrequencyDecidesHowManyFramesASoundLasts)
{
    const struct {
        DWORD fileRate;
        DWORD frequency;  // 0: the file's own
        int frames;
    } cases[] = {
        {44100, 0, 1000}, {44100, 22050, 2000}, {44100, 88200, 500},
        {22050, 0, 2000}, {22050, 44100, 1000}, {11025, 0, 4000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fileRate << " Hz file at " << c.frequency);
        int n = Load(std::vector<int16_t>(1000, 5000), c.fileRate);
        ASSERT_GE(n, 0);
        if (c.frequency) SetSoundFrequency(n, c.frequency);
        StartSound(0, 0, n);
        EXPECT_NEAR(SoundingFrames(n, 10000), c.frames, 1);
    }
}

TEST_F(SoundOutputTest, ALowerRateIsInterpolatedBetweenSamples)
{
    int n = Load({0, 1000, 2000, 3000, 4000}, 22050);
    StartSound(0, 0, n);
    EXPECT_EQ(Left(Mix(8)), (std::vector<int16_t>{0, 500, 1000, 1500, 2000, 2500, 3000, 3500}));
}

TEST_F(SoundOutputTest, ALoopingSoundRepeatsUntilStopped)
{
    const std::vector<int16_t> ramp = Ramp(100);
    int n = Load(ramp);
    StartSoundEx(0, 0, DSBPLAY_LOOPING, n);
    std::vector<int16_t> left = Left(Mix(350));
    for (size_t i = 0; i < left.size(); ++i) ASSERT_EQ(left[i], ramp[i % 100]) << "frame " << i;
    EXPECT_TRUE(IsSoundPlaying(n));
    StopSound(n);
    EXPECT_FALSE(IsSoundPlaying(n));
    EXPECT_EQ(Mix(100), std::vector<int16_t>(200, 0));
    StartSound(0, 0, n);
    EXPECT_EQ(SoundingFrames(n, 1000), 100) << "started again without looping it plays once";
}

// Data that ends inside a frame is played up to a whole frame, the rest of it silence: a
// 6-channel sound of 4 bytes is one frame, 5 bytes of 16-bit mono are three.
TEST_F(SoundOutputTest, DataEndingInsideAFrameEndsInAFrameOfSilence)
{
    sound_wav::Format six;
    six.channels = 6;
    six.rate = 44100;
    sound_wav::Write("data/six.wav", sound_wav::Make(six, sound_wav::Bytes16({12000, 12000})));
    const int n = AddSound("data\\six.wav");
    ASSERT_EQ(n, 0);
    StartSoundEx(0, 0, DSBPLAY_LOOPING, n);
    const std::vector<int16_t> looped = Mix(300);
    ASSERT_NE(looped[0], 0);
    for (size_t i = 0; i < looped.size(); ++i) ASSERT_EQ(looped[i], looped[0]) << "sample " << i;
    EXPECT_TRUE(IsSoundPlaying(n));
    StopSound(n);
    StartSound(0, 0, n);
    EXPECT_EQ(SoundingFrames(n, 100), 1) << "played once it is one frame";

    sound_wav::Format mono;
    mono.rate = 44100;
    sound_wav::Write("data/odd.wav", sound_wav::Make(mono, {0x10, 0x00, 0x20, 0x00, 0x30}));
    const int odd = AddSound("data\\odd.wav");
    ASSERT_EQ(odd, 1);
    StartSoundEx(0, 0, DSBPLAY_LOOPING, odd);
    EXPECT_EQ(Left(Mix(6)), (std::vector<int16_t>{16, 32, 48, 16, 32, 48}));
}

TEST_F(SoundOutputTest, LoudSoundsTogetherSaturateInsteadOfWrapping)
{
    int up = Load(std::vector<int16_t>(100, 30000));
    int up2 = Load(std::vector<int16_t>(100, 30000));
    int down = Load(std::vector<int16_t>(100, -30000));
    int down2 = Load(std::vector<int16_t>(100, -30000));
    StartSound(0, 0, up);
    StartSound(0, 0, up2);
    EXPECT_EQ(Mix(1), (std::vector<int16_t>{32767, 32767}));
    StopSound(up);
    StopSound(up2);
    StartSound(0, 0, down);
    StartSound(0, 0, down2);
    EXPECT_EQ(Mix(1), (std::vector<int16_t>{-32768, -32768}));
}

TEST_F(SoundOutputTest, EightBitSamplesAreUnsigned)
{
    sound_wav::Format format;
    format.bits = 8;
    format.rate = 44100;
    sound_wav::Write("data/8.wav", sound_wav::Make(format, {0xC0, 0x40, 0x80, 0xFF, 0x00}));
    int n = AddSound("data\\8.wav");
    ASSERT_EQ(n, 0);
    StartSound(0, 0, n);
    EXPECT_EQ(Left(Mix(5)), (std::vector<int16_t>{16384, -16384, 0, 32512, -32768}));
}

}  // namespace
