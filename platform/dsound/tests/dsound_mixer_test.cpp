// The mixer of the Linux platform's DirectSound: positions and where playing resumes, the
// interpolation across the loop seam, extreme rates, many voices, buffers released while they
// play, wide PCM, float and many-channel formats and their downmix, and a frame path that
// allocates nothing.
#include "dsound_fixture.h"

#include "support/counted_allocations.h"

#include <climits>
#include <cmath>
#include <initializer_list>
#include <utility>

namespace {

using MixerTest = DirectSoundTest;

// Keeps the even entries of an interleaved mix, the left side. A mono sound at centre pan is the
// same on both sides, so the tests of timing and interpolation look at this one only.
std::vector<int16_t> Left(const std::vector<int16_t>& mixed)
{
    std::vector<int16_t> left;
    for (size_t i = 0; i < mixed.size(); i += 2) left.push_back(mixed[i]);
    return left;
}

// The test's mixing hands each pass to the device as it starts playing it: the play cursor is at
// the pass's start, the write cursor at its end. Stop goes back to the play cursor.
TEST_F(MixerTest, PositionsStartTheirFrameAndStoppedSoundsResumeAtThePlayCursor)
{
    // Mono 16-bit at the fixture's default 44100 Hz: a frame is 2 bytes and each device frame
    // takes one sample unchanged. The mixed values therefore name the frames played, and a cursor
    // in bytes is twice the frame's index.
    LPDIRECTSOUNDBUFFER buffer = Make16({10, 20, 30, 40, 50, 60, 70, 80});
    ASSERT_EQ(buffer->SetCurrentPosition(5), DS_OK) << "byte 5 lies in frame 2";
    buffer->Play(0, 0, 0);
    EXPECT_EQ(Left(Mix(2)), (std::vector<int16_t>{30, 40}));
    EXPECT_EQ(Left(Mix(2)), (std::vector<int16_t>{50, 60}));
    DWORD play = 0, write = 0;
    ASSERT_EQ(buffer->GetCurrentPosition(&play, &write), DS_OK);
    EXPECT_EQ(play, 8u) << "the latest pass starts playing at frame 4";
    EXPECT_EQ(write, 12u) << "the next pass starts at frame 6";
    buffer->Stop();
    ASSERT_EQ(buffer->GetCurrentPosition(&play, &write), DS_OK);
    EXPECT_EQ(play, 8u);
    EXPECT_EQ(write, 8u) << "a stopped buffer has both cursors at its position";
    // Nothing sounds, and the stopped voice must not move either: the next Play has to find it
    // still at byte 8. So 50 and 60 are heard a second time.
    EXPECT_EQ(Left(Mix(2)), (std::vector<int16_t>{0, 0}));
    buffer->Play(0, 0, 0);
    EXPECT_EQ(Left(Mix(2)), (std::vector<int16_t>{50, 60})) << "Play goes on where Stop left it";
    // The buffer is already playing and stands at frame 6, so this Play only turns looping on: 70
    // and 80 are followed by 10 and 20 from the start.
    buffer->Play(0, 0, DSBPLAY_LOOPING);
    EXPECT_EQ(Left(Mix(4)), (std::vector<int16_t>{70, 80, 10, 20}))
        << "Play while playing does not rewind";
    // Turns looping off again without moving the position, now at frame 2. Six samples remain,
    // then MixVoice ends the voice and puts its position back to 0, which the cursors below show.
    buffer->Play(0, 0, 0);
    EXPECT_EQ(Left(Mix(8)), (std::vector<int16_t>{30, 40, 50, 60, 70, 80, 0, 0}));
    ASSERT_EQ(buffer->GetCurrentPosition(&play, &write), DS_OK);
    EXPECT_EQ(play, 0u) << "an ended sound is back at its start";
    EXPECT_EQ(write, 0u);
    buffer->Play(0, 0, 0);
    EXPECT_EQ(Left(Mix(1)), (std::vector<int16_t>{10}))
        << "a sound that ended starts from its beginning";
}

// At 22050 Hz the step is half a frame, so every second device frame falls midway between two
// samples. The case that matters is position 1.5, past the last sample: a loop blends toward the
// first, 1000 + (0 - 1000) / 2 = 500, while a sound played once blends the last with itself and
// stays at 1000.
TEST_F(MixerTest, InterpolationRunsAcrossTheLoopSeamAndHoldsAtTheEnd)
{
    LPDIRECTSOUNDBUFFER looping = Make16({0, 1000}, 22050);
    looping->Play(0, 0, DSBPLAY_LOOPING);
    EXPECT_EQ(Left(Mix(6)), (std::vector<int16_t>{0, 500, 1000, 500, 0, 500}));
    // Mix sums every playing voice, so the loop has to stop before the second sound is measured.
    looping->Stop();
    LPDIRECTSOUNDBUFFER once = Make16({0, 1000}, 22050);
    once->Play(0, 0, 0);
    EXPECT_EQ(Left(Mix(6)), (std::vector<int16_t>{0, 500, 1000, 1000, 0, 0}));
}

// Covers steps longer than the whole buffer. At 200000 Hz one device frame moves about 4.5 frames,
// so a loop of 1 or 3 frames can be passed more than once in a step, and the position has to wrap
// by remainder rather than by one subtraction. A one-frame buffer also has no frame before its
// last, so each of its reads takes the end-of-buffer branch.
TEST_F(MixerTest, ExtremeRatesOnTinyBuffersStayInside)
{
    const struct {
        DWORD rate;
        int frames;
        bool looping;
    } cases[] = {{200000, 1, true}, {200000, 3, true}, {100, 1, false}, {200000, 2, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rate << " Hz, " << c.frames << " frames");
        // Stereo: one 16-bit stereo frame is the smallest buffer there is.
        LPDIRECTSOUNDBUFFER buffer =
            Make16(std::vector<int16_t>(static_cast<size_t>(2 * c.frames), 777), c.rate, 2);
        buffer->Play(0, 0, c.looping ? DSBPLAY_LOOPING : 0);
        // All samples are 777, so interpolation gives 777 wherever the position falls. At 1000
        // frames the mix spans four chunks of 256 or fewer, so the position is also carried from
        // chunk to chunk.
        std::vector<int16_t> left = Left(Mix(1000));
        if (c.looping) {
            EXPECT_EQ(left, std::vector<int16_t>(1000, 777));
        } else {
            // Device frames the sound lasts, give or take the rounding of the step.
            size_t expected =
                static_cast<size_t>((uint64_t(c.frames) * 44100 + c.rate - 1) / c.rate);
            // Counts the leading run of sound; all after it must be silence. One frame at 100 Hz
            // should last 441 device frames, but StepOf rounds down, so after 441 steps the
            // position is still just inside the buffer and a 442nd is heard. Hence the allowance
            // of one.
            size_t sounding = 0;
            while (sounding < left.size() && left[sounding] == 777) ++sounding;
            EXPECT_GE(sounding, expected);
            EXPECT_LE(sounding, expected + 1);
            EXPECT_EQ(std::vector<int16_t>(left.begin() + static_cast<long>(sounding), left.end()),
                      std::vector<int16_t>(left.size() - sounding, 0));
        }
        buffer->Stop();
    }
}

// Half the voices are 16-bit mono at 100, half 8-bit stereo at 0x81, which is (129 - 128) * 256 =
// 256. The sum is 3200 + 8192 = 11392, well under saturation, so a lost or doubled voice would
// show. Constant samples keep the differing rates out of the result.
TEST_F(MixerTest, SixtyFourVoicesAddUp)
{
    std::vector<LPDIRECTSOUNDBUFFER> voices;
    for (int i = 0; i < 64; ++i) {
        LPDIRECTSOUNDBUFFER buffer =
            i % 2 ? Make16(std::vector<int16_t>(3000, 100), 22050)
                  : Make(Pcm(2, 11025, 8), std::vector<unsigned char>(3000, 0x81));
        buffer->Play(0, 0, DSBPLAY_LOOPING);
    }
    std::vector<int16_t> mixed = Mix(2048);
    // ASSERT rather than EXPECT: one wrong voice would otherwise report up to 4096 failures.
    for (size_t i = 0; i < mixed.size(); ++i) ASSERT_EQ(mixed[i], 32 * 100 + 32 * 256) << i;
}

TEST_F(MixerTest, ABufferReleasedWhilePlayingLeavesTheMix)
{
    LPDIRECTSOUNDBUFFER stays = Make16(std::vector<int16_t>(1000, 100));
    LPDIRECTSOUNDBUFFER goes = nullptr;
    WAVEFORMATEX format = Pcm(1, 44100, 16);
    ASSERT_EQ(Create(format, 2000, &goes), DS_OK);
    stays->Play(0, 0, DSBPLAY_LOOPING);
    goes->Play(0, 0, DSBPLAY_LOOPING);
    // Both voices have to be in the mix before one is released; otherwise the test would not cover
    // a buffer that goes away in mid-play.
    Mix(10);
    // A count of 0 means no reference is left, so the passes that follow must no longer reach this
    // buffer's voice or its samples.
    EXPECT_EQ(goes->Release(), 0u);
    EXPECT_EQ(Left(Mix(3)), (std::vector<int16_t>{100, 100, 100}));
}

// The lowest `bytes` bytes of `value`, least significant first, as PCM is stored; `bytes` may be
// at most 8. Le(0x123456, 3) gives 56 34 12, of which the mixer takes the last two as 0x1234.
std::vector<unsigned char> Le(uint64_t value, int bytes)
{
    std::vector<unsigned char> out;
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<unsigned char>(value >> (8 * i)));
    return out;
}

// The values' bytes as they lie in memory, the counterpart of the mixer's memcpy. Callers name T
// so that each sample has exactly the width its format declares; T must be a plain arithmetic
// type.
template <typename T>
std::vector<unsigned char> Raw(std::initializer_list<T> values)
{
    std::vector<unsigned char> out;
    for (T v : values) {
        const auto* p = reinterpret_cast<const unsigned char*>(&v);
        out.insert(out.end(), p, p + sizeof(v));
    }
    return out;
}

// One frame of each format, held for a few device frames (a rate of 44100 steps one frame each).
TEST_F(MixerTest, WideAndFloatSamplesMixAsTheir16BitValues)
{
    const double nan = std::nan("");
    // Integers keep their top 16 bits: 0xFF0000 in 24 bits becomes 0xFF00, or -256. Floats are
    // scaled by 32768 and clamped: 0.5 gives 16384, 2.0 gives 32767 and -3.0 gives -32768. The
    // last case has non-zero bytes on purpose, so its zeros show that the format is played as
    // silence and not read as PCM.
    const struct {
        const char* what;
        WAVEFORMATEX format;
        std::vector<unsigned char> frame;
        int16_t left, right;
    } cases[] = {
        {"24-bit mono", Pcm(1, 44100, 24), Le(0x123456, 3), 0x1234, 0x1234},
        {"24-bit negative", Pcm(1, 44100, 24), Le(0xFF0000, 3), -256, -256},
        {"32-bit stereo", Pcm(2, 44100, 32), Raw<int32_t>({0x7FFF0000, INT32_MIN}), 32767, -32768},
        {"64-bit mono", Pcm(1, 44100, 64), Le(0x0ABC000000000000ull, 8), 0x0ABC, 0x0ABC},
        {"float, a half", Pcm(1, 44100, 32, 3), Raw<float>({0.5f}), 16384, 16384},
        {"float stereo past full scale", Pcm(2, 44100, 32, 3), Raw<float>({2.0f, -3.0f}), 32767,
         -32768},
        {"float NaN", Pcm(1, 44100, 32, 3), Raw<float>({static_cast<float>(nan)}), 0, 0},
        {"double, a quarter", Pcm(1, 44100, 64, 3), Raw<double>({-0.25}), -8192, -8192},
        {"16-bit float, which has no meaning", Pcm(1, 44100, 16, 3), Le(0x3C00, 2), 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<unsigned char> bytes;
        for (int i = 0; i < 8; ++i) bytes.insert(bytes.end(), c.frame.begin(), c.frame.end());
        LPDIRECTSOUNDBUFFER buffer = Make(c.format, bytes);
        ASSERT_NE(buffer, nullptr);
        buffer->Play(0, 0, 0);
        std::vector<int16_t> mixed = Mix(4);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(mixed[2 * i], c.left) << "frame " << i;
            EXPECT_EQ(mixed[2 * i + 1], c.right) << "frame " << i;
        }
        // Plays out the four frames that remain and runs past the end. This also keeps the sound
        // out of the next case's mix.
        Mix(8);
        EXPECT_EQ(Status(buffer), 0u) << "it ends after its eight frames";
    }
}

// Six channels in the default order: front left and right, centre, low frequency, back left
// and right. Each speaker lands on its side, the centre on both, the low frequency on
// neither, and all of them at full scale do not saturate.
TEST_F(MixerTest, ManyChannelsAreMixedDownToStereo)
{
    // With no mask the channels take the first six speakers of DownmixWeights. Each side's shares
    // total 1 + 0.7071 + 0.7071 = 2.4142 and are scaled down to 1, so a front channel weighs 13572
    // of 32768 and the centre or a back one 9597. A front sample of 20000 comes out as 8283, a
    // centre one as 5857 on both sides.
    const WAVEFORMATEX six = Pcm(6, 44100, 16);
    // Plays one six-channel frame, repeated four times, and returns the first stereo frame mixed.
    // The repeats are equal, so interpolation changes nothing, and Mix(8) lets the sound end
    // before the next call measures its own.
    auto mixOne = [&](std::vector<int16_t> channels) {
        std::vector<int16_t> samples;
        for (int i = 0; i < 4; ++i) samples.insert(samples.end(), channels.begin(), channels.end());
        std::vector<unsigned char> bytes(samples.size() * 2);
        std::memcpy(bytes.data(), samples.data(), bytes.size());
        LPDIRECTSOUNDBUFFER buffer = Make(six, bytes);
        buffer->Play(0, 0, 0);
        std::vector<int16_t> mixed = Mix(1);
        Mix(8);
        return std::make_pair(mixed[0], mixed[1]);
    };
    auto fl = mixOne({20000, 0, 0, 0, 0, 0});
    EXPECT_GT(fl.first, 0);
    EXPECT_EQ(fl.second, 0);
    auto fr = mixOne({0, 20000, 0, 0, 0, 0});
    EXPECT_EQ(fr.first, 0);
    EXPECT_GT(fr.second, 0);
    EXPECT_EQ(fl.first, fr.second) << "the two sides are mirrors";
    auto centre = mixOne({0, 0, 20000, 0, 0, 0});
    EXPECT_GT(centre.first, 0);
    EXPECT_EQ(centre.first, centre.second);
    auto lfe = mixOne({0, 0, 0, 20000, 0, 0});
    EXPECT_EQ(lfe, std::make_pair(int16_t(0), int16_t(0)));
    auto back = mixOne({0, 0, 0, 0, -20000, 0});
    EXPECT_LT(back.first, 0);
    EXPECT_EQ(back.second, 0);
    // The weights are rounded down, so they add up to 32766 and not 32768: full scale on every
    // channel gives 32765. The lower bound leaves room for that rounding, while the upper one
    // cannot fail for a 16-bit value.
    auto full = mixOne({32767, 32767, 32767, 32767, 32767, 32767});
    EXPECT_GE(full.first, 32700) << "the downmix keeps full scale";
    EXPECT_LE(full.first, 32767);
    EXPECT_EQ(full.first, full.second);
}

// WAVE_FORMAT_EXTENSIBLE: its speaker mask places the channels; a 1 MHz rate plays, and fast.
TEST_F(MixerTest, TheExtensibleSpeakerMaskPlacesTheChannels)
{
#pragma pack(push, 1)
    // Packed so that the fields after `format` follow it without padding, as in
    // WAVEFORMATEXTENSIBLE. They are 2 + 4 + 16 = 22 bytes, the cbSize set below, and are found
    // only by reading on from the address of `format`; a copy of that member alone would lose
    // them.
    struct {
        WAVEFORMATEX format;
        WORD validBits;
        DWORD channelMask;
        GUID subFormat;
    } extensible = {};
#pragma pack(pop)
    extensible.format = Pcm(2, 44100, 24, 0xFFFE);
    extensible.format.cbSize = 22;
    extensible.validBits = 20;
    // Channels take the mask's set bits from the lowest up, so the first is bit 3, low frequency,
    // and the second bit 9, side left. Taken in plain order they would be front left and right,
    // and the right side would not be silent.
    extensible.channelMask = 0x8 | 0x200;  // low frequency, side left
    extensible.subFormat = {
        0x00000001, 0x0000, 0x0010, {0x80, 0x00, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71}};
    std::vector<unsigned char> bytes;
    for (int i = 0; i < 4; ++i) {
        std::vector<unsigned char> low = Le(0x400000, 3), side = Le(0x200000, 3);
        bytes.insert(bytes.end(), low.begin(), low.end());
        bytes.insert(bytes.end(), side.begin(), side.end());
    }
    LPDIRECTSOUNDBUFFER buffer = Make(extensible.format, bytes);
    ASSERT_NE(buffer, nullptr);
    buffer->Play(0, 0, 0);
    // The side sample 0x200000 is 0x2000, or 8192, in 16 bits. Its weight is 23170, as a total
    // share below 1 is not scaled up, so the left side gets 5792.
    std::vector<int16_t> mixed = Mix(1);
    EXPECT_GT(mixed[0], 0) << "side left on the left";
    EXPECT_LT(mixed[0], 0x2000) << "and weaker than a front speaker";
    EXPECT_EQ(mixed[1], 0) << "the low-frequency channel nowhere";

    // The step is about 22.7 frames, so the 45th device frame reads near frame 998 and the next
    // would lie past the end. The masked buffer is still playing its last three frames here, but
    // it only adds to samples that are already above zero and does not change the count.
    LPDIRECTSOUNDBUFFER fast = Make(Pcm(1, 1000000, 16), std::vector<unsigned char>(2000, 0x10));
    fast->Play(0, 0, 0);
    std::vector<int16_t> left = Left(Mix(100));
    size_t sounding = 0;
    while (sounding < left.size() && left[sounding] != 0) ++sounding;
    EXPECT_GE(sounding, 44u) << "1000 frames at 1 MHz last 44.1 device frames";
    EXPECT_LE(sounding, 45u);
}

TEST_F(MixerTest, MixingAllocatesNothing)
{
    if (!CountsAllocations()) GTEST_SKIP() << "allocations are counted only without sanitizers";
    // Rates run from 8000 to 197000 Hz, in mono and stereo. Every third voice is played once and
    // ends within the second mixed below, so the end of a sound is covered as well as the loop.
    for (int i = 0; i < 64; ++i) {
        LPDIRECTSOUNDBUFFER buffer =
            Make16(std::vector<int16_t>(500, 10), 8000 + 3000 * i, i % 2 ? 2 : 1);
        buffer->Play(0, 0, i % 3 ? DSBPLAY_LOOPING : 0);
    }
    // And the formats that need a downmix.
    for (WORD bits : {WORD(24), WORD(32)}) {
        LPDIRECTSOUNDBUFFER buffer =
            Make(Pcm(6, 48000, bits, bits == 32 ? 3 : 1), std::vector<unsigned char>(6000, 0x21));
        buffer->Play(0, 0, DSBPLAY_LOOPING);
    }
    // The output is made before the count is taken, and MixAudio is called directly, because the
    // fixture's Mix allocates a vector of its own.
    std::vector<int16_t> out(2 * 44100);
    long before = CountedAllocations();
    platform_testing::MixAudio(sound, out.data(), 44100);
    EXPECT_EQ(CountedAllocations() - before, 0);
    // Without this the test would also pass if nothing had been playing.
    EXPECT_NE(out[0], 0) << "the voices were mixed";
}

}  // namespace

namespace {

using MixerTest = DirectSoundTest;

// A voice at the lowest volume adds nothing and is moved on without being read: it ends, loops
// and keeps its cursors as an audible one does.
TEST_F(MixerTest, AMutedVoiceKeepsTimeAsAnAudibleOne)
{
    // Ten frames at 22050 Hz last 20 device frames: 25 passes go past the end of a sound played
    // once, and 45 take a loop through its seam twice.
    const struct {
        const char* what;
        bool looping;
        int frames;
    } cases[] = {{"played once", false, 25}, {"looping", true, 45}};  // it lasts 20 frames
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LPDIRECTSOUNDBUFFER audible = Make16(std::vector<int16_t>(10, 1000), 22050);
        LPDIRECTSOUNDBUFFER muted = Make16(std::vector<int16_t>(10, 1000), 22050);
        // At DSBVOLUME_MIN, -10000, GainOf gives 32768 / 100000, which rounds to 0. With both
        // gains 0 MixVoices calls MoveOn in place of MixOne, and the passes below compare the two.
        ASSERT_EQ(muted->SetVolume(DSBVOLUME_MIN), DS_OK);
        audible->Play(0, 0, c.looping ? DSBPLAY_LOOPING : 0);
        muted->Play(0, 0, c.looping ? DSBPLAY_LOOPING : 0);
        // Passes of a single frame compare the cursors after each step, so a difference of one
        // frame at the end or the seam is caught where it arises.
        for (int pass = 0; pass < c.frames; ++pass) {
            Mix(1);
            // The two pairs start out different, so cursors that were never written would not
            // compare equal.
            DWORD audiblePlay = 0, audibleWrite = 0, mutedPlay = 1, mutedWrite = 1;
            ASSERT_EQ(audible->GetCurrentPosition(&audiblePlay, &audibleWrite), DS_OK);
            ASSERT_EQ(muted->GetCurrentPosition(&mutedPlay, &mutedWrite), DS_OK);
            EXPECT_EQ(mutedPlay, audiblePlay) << "pass " << pass;
            EXPECT_EQ(mutedWrite, audibleWrite) << "pass " << pass;
            EXPECT_EQ(Status(muted), Status(audible)) << "pass " << pass;
        }
        EXPECT_EQ(Status(muted), c.looping ? DSBSTATUS_PLAYING | DSBSTATUS_LOOPING : 0u);
        audible->Stop();
        muted->Stop();
    }
}

// The primary buffer's own samples are heard at the write-primary level only.
TEST_F(MixerTest, ThePrimaryBufferIsHeardAtTheWritePrimaryLevel)
{
    LPDIRECTSOUNDBUFFER primary = nullptr;
    // Set before the buffer is locked and played, since DirectSound lets an application write to
    // the primary buffer only at this level.
    ASSERT_EQ(sound->SetCooperativeLevel(nullptr, DSSCL_WRITEPRIMARY), DS_OK);
    ASSERT_EQ(Create(nullptr, 0, &primary, DSBCAPS_PRIMARYBUFFER), DS_OK);
    buffers.push_back(primary);
    WAVEFORMATEX format = Pcm(2, 44100, 16);
    ASSERT_EQ(primary->SetFormat(&format), DS_OK);
    void* part1 = nullptr;
    DWORD bytes1 = 0;
    // With DSBLOCK_ENTIREBUFFER the size passed is ignored; the test did not choose the primary
    // buffer's size and learns it from bytes1.
    ASSERT_EQ(primary->Lock(0, 0, &part1, &bytes1, nullptr, nullptr, DSBLOCK_ENTIREBUFFER), DS_OK);
    auto* samples = static_cast<int16_t*>(part1);
    // Opposite signs, so that swapped or merged sides would show.
    for (DWORD i = 0; i < bytes1 / 2; ++i) samples[i] = i % 2 ? -700 : 700;  // left, right
    ASSERT_EQ(primary->Unlock(part1, bytes1, nullptr, 0), DS_OK);
    ASSERT_EQ(primary->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
    EXPECT_EQ(Mix(2), (std::vector<int16_t>{700, -700, 700, -700}));
    ASSERT_EQ(sound->SetCooperativeLevel(nullptr, DSSCL_PRIORITY), DS_OK);
    EXPECT_EQ(Mix(2), std::vector<int16_t>(4, 0)) << "not below it";
    DWORD play = 0, write = 0;
    ASSERT_EQ(primary->GetCurrentPosition(&play, &write), DS_OK);
    // Each pass is 2 frames of 4 bytes. The silent second pass runs from byte 8 to byte 16, so the
    // lower level must mute the samples without holding back the position.
    EXPECT_EQ(play, 8u) << "yet it plays on";
    EXPECT_EQ(write, 16u);
}

}  // namespace
