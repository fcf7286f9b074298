// The mixer of the Linux platform's DirectSound: positions and where playing resumes, the
// interpolation across the loop seam, extreme rates, many voices, buffers released while they
// play, and a frame path that allocates nothing.
#include "dsound_fixture.h"

#include <atomic>
#include <cstdlib>
#include <new>

// The sanitizers bring allocators of their own, which a partial replacement would mix with.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define COUNTS_ALLOCATIONS 0
#else
#define COUNTS_ALLOCATIONS 1
#endif

namespace {

std::atomic<long> g_allocations{0};

}  // namespace

#if COUNTS_ALLOCATIONS
// Counts the allocations of the test program, to show the mixer makes none. The replaced
// operators pair malloc with free by design, which GCC cannot tell at the inlined calls.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void* operator new(std::size_t size)
{
    ++g_allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return ::operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
#endif

// The count for the other allocation checks of this test program (0 where nothing is counted).
long CountedAllocations() { return g_allocations; }

namespace {

using MixerTest = DirectSoundTest;

std::vector<int16_t> Left(const std::vector<int16_t>& mixed)
{
    std::vector<int16_t> left;
    for (size_t i = 0; i < mixed.size(); i += 2) left.push_back(mixed[i]);
    return left;
}

TEST_F(MixerTest, PositionsStartTheirFrameAndStoppedSoundsResumeWhereTheyWere)
{
    LPDIRECTSOUNDBUFFER buffer = Make16({10, 20, 30, 40, 50, 60, 70, 80});
    ASSERT_EQ(buffer->SetCurrentPosition(5), DS_OK) << "byte 5 lies in frame 2";
    buffer->Play(0, 0, 0);
    EXPECT_EQ(Left(Mix(2)), (std::vector<int16_t>{30, 40}));
    buffer->Stop();
    EXPECT_EQ(Left(Mix(2)), (std::vector<int16_t>{0, 0}));
    buffer->Play(0, 0, 0);
    EXPECT_EQ(Left(Mix(2)), (std::vector<int16_t>{50, 60})) << "Play goes on where Stop left it";
    buffer->Play(0, 0, DSBPLAY_LOOPING);
    EXPECT_EQ(Left(Mix(4)), (std::vector<int16_t>{70, 80, 10, 20})) << "Play while playing does not rewind";
    buffer->Play(0, 0, 0);
    EXPECT_EQ(Left(Mix(8)), (std::vector<int16_t>{30, 40, 50, 60, 70, 80, 0, 0}));
    buffer->Play(0, 0, 0);
    EXPECT_EQ(Left(Mix(1)), (std::vector<int16_t>{10})) << "a sound that ended starts from its beginning";
}

TEST_F(MixerTest, InterpolationRunsAcrossTheLoopSeamAndHoldsAtTheEnd)
{
    LPDIRECTSOUNDBUFFER looping = Make16({0, 1000}, 22050);
    looping->Play(0, 0, DSBPLAY_LOOPING);
    EXPECT_EQ(Left(Mix(6)), (std::vector<int16_t>{0, 500, 1000, 500, 0, 500}));
    looping->Stop();
    LPDIRECTSOUNDBUFFER once = Make16({0, 1000}, 22050);
    once->Play(0, 0, 0);
    EXPECT_EQ(Left(Mix(6)), (std::vector<int16_t>{0, 500, 1000, 1000, 0, 0}));
}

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
        LPDIRECTSOUNDBUFFER buffer = Make16(std::vector<int16_t>(static_cast<size_t>(2 * c.frames), 777), c.rate, 2);
        buffer->Play(0, 0, c.looping ? DSBPLAY_LOOPING : 0);
        std::vector<int16_t> left = Left(Mix(1000));
        if (c.looping) {
            EXPECT_EQ(left, std::vector<int16_t>(1000, 777));
        } else {
            // Device frames the sound lasts, give or take the rounding of the step.
            size_t expected = static_cast<size_t>((uint64_t(c.frames) * 44100 + c.rate - 1) / c.rate);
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

TEST_F(MixerTest, SixtyFourVoicesAddUp)
{
    std::vector<LPDIRECTSOUNDBUFFER> voices;
    for (int i = 0; i < 64; ++i) {
        LPDIRECTSOUNDBUFFER buffer = i % 2 ? Make16(std::vector<int16_t>(3000, 100), 22050)
                                           : Make(Pcm(2, 11025, 8), std::vector<unsigned char>(3000, 0x81));
        buffer->Play(0, 0, DSBPLAY_LOOPING);
    }
    std::vector<int16_t> mixed = Mix(2048);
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
    Mix(10);
    EXPECT_EQ(goes->Release(), 0u);
    EXPECT_EQ(Left(Mix(3)), (std::vector<int16_t>{100, 100, 100}));
}

TEST_F(MixerTest, MixingAllocatesNothing)
{
#if !COUNTS_ALLOCATIONS
    GTEST_SKIP() << "allocations are counted only without sanitizers";
#endif
    for (int i = 0; i < 64; ++i) {
        LPDIRECTSOUNDBUFFER buffer = Make16(std::vector<int16_t>(500, 10), 8000 + 3000 * i, i % 2 ? 2 : 1);
        buffer->Play(0, 0, i % 3 ? DSBPLAY_LOOPING : 0);
    }
    std::vector<int16_t> out(2 * 44100);
    Mix(1);  // the first call takes the device over from its thread
    long before = g_allocations;
    platform_testing::MixAudio(sound, out.data(), 44100);
    EXPECT_EQ(g_allocations - before, 0);
    EXPECT_NE(out[0], 0) << "the voices were mixed";
}

}  // namespace
