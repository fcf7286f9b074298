// DirectSound under record and replay: a game that streams into a looping buffer by its play
// cursor, recorded and then replayed, reads the same cursors and so writes the same sound, even
// where the device plays at another pace in the replay.
#include "dsound_fixture.h"

#include <cstdlib>
#include <unistd.h>

namespace {

// What the streaming game saw and did, and what the device played.
struct Stream {
    std::vector<DWORD> cursors;    // play and write cursor at each step
    std::vector<int16_t> written;  // every sample the game wrote, in order
    std::vector<DWORD> locks;      // where each of its writes began in the buffer, and its size
    std::vector<int16_t> mixed;    // the device's sound
};

class ReplayTest : public DirectSoundTest {
protected:
    void TearDown() override
    {
        DirectSoundTest::TearDown();
        unsetenv("GAMELAYER_RECORD");
        unsetenv("GAMELAYER_REPLAY");
        platform_testing::Reset();
        std::remove(path.c_str());
    }

    static void Restart(const char* setting, const char* value)
    {
        unsetenv("GAMELAYER_RECORD");
        unsetenv("GAMELAYER_REPLAY");
        if (setting) setenv(setting, value, 1);
        platform_testing::Reset();
    }

    // A game streaming a rising sample count into a 2048-frame looping buffer: at each step the
    // device plays the step's frames, then the game reads the cursors and fills what was played
    // since its last write, up to the play cursor; every third step it also writes a few frames
    // from the write cursor.
    Stream Play(const std::vector<int>& steps)
    {
        Stream stream;
        Mix(1);  // the test mixes from here on, not the device's thread
        const DWORD bytes = 2048 * 2;
        LPDIRECTSOUNDBUFFER buffer = nullptr;
        EXPECT_HR(DS_OK, Create(Pcm(1, 44100, 16), bytes, &buffer,
                                DSBCAPS_CTRLVOLUME | DSBCAPS_GETCURRENTPOSITION2));
        if (!buffer) return stream;
        buffers.push_back(buffer);
        void* base = nullptr;
        DWORD whole = 0;
        EXPECT_HR(DS_OK, buffer->Lock(0, 0, &base, &whole, nullptr, nullptr, DSBLOCK_ENTIREBUFFER));
        EXPECT_HR(DS_OK, buffer->Unlock(base, whole, nullptr, 0));
        EXPECT_HR(DS_OK, buffer->Play(0, 0, DSBPLAY_LOOPING));
        DWORD next = 0;
        int16_t sample = 0;
        auto fill = [&](void* part, DWORD size) {
            stream.locks.push_back(
                static_cast<DWORD>(static_cast<uint8_t*>(part) - static_cast<uint8_t*>(base)));
            stream.locks.push_back(size);
            auto* samples = static_cast<int16_t*>(part);
            for (DWORD i = 0; i < size / 2; ++i) {
                samples[i] = sample;
                stream.written.push_back(sample);
                sample = static_cast<int16_t>(sample + 37);
            }
        };
        for (size_t step = 0; step < steps.size(); ++step) {
            std::vector<int16_t> out = Mix(steps[step]);
            stream.mixed.insert(stream.mixed.end(), out.begin(), out.end());
            DWORD play = 0, write = 0;
            EXPECT_HR(DS_OK, buffer->GetCurrentPosition(&play, &write));
            stream.cursors.push_back(play);
            stream.cursors.push_back(write);
            DWORD size = (play + bytes - next) % bytes;
            void *part1 = nullptr, *part2 = nullptr;
            DWORD bytes1 = 0, bytes2 = 0;
            if (size) {
                EXPECT_HR(DS_OK, buffer->Lock(next, size, &part1, &bytes1, &part2, &bytes2, 0));
                fill(part1, bytes1);
                if (part2) fill(part2, bytes2);
                EXPECT_HR(DS_OK, buffer->Unlock(part1, bytes1, part2, bytes2));
                next = play;
            }
            if (step % 3 == 2) {
                EXPECT_HR(DS_OK, buffer->Lock(0, 64, &part1, &bytes1, &part2, &bytes2,
                                              DSBLOCK_FROMWRITECURSOR));
                fill(part1, bytes1);
                if (part2) fill(part2, bytes2);
                EXPECT_HR(DS_OK, buffer->Unlock(part1, bytes1, part2, bytes2));
            }
        }
        EXPECT_HR(DS_OK, buffer->Stop());
        return stream;
    }

    std::string path = ::testing::TempDir() + "dsound_replay" + std::to_string(getpid());
};

TEST_F(ReplayTest, AStreamByThePlayCursorReplaysAsRecorded)
{
    const std::vector<int> recordedPace = {300, 512, 700, 128, 1024, 333, 900, 64, 1500, 256};
    ExpectLastRelease(sound, "the fixture's DirectSound object");
    sound = nullptr;
    Restart("GAMELAYER_RECORD", path.c_str());
    ASSERT_TRUE(DirectSoundCreate(nullptr, &sound, nullptr) == DS_OK);
    Stream recorded = Play(recordedPace);
    ASSERT_EQ(recorded.cursors.size(), 2 * recordedPace.size());
    for (LPDIRECTSOUNDBUFFER buffer : buffers) ExpectLastRelease(buffer, "the stream's buffer");
    buffers.clear();
    ExpectLastRelease(sound, "the DirectSound object");
    sound = nullptr;

    const struct {
        const char* what;
        std::vector<int> pace;
        bool sameSound;  // the device played at the recorded pace: the same sound comes out
    } replays[] = {
        {"at the recorded pace", recordedPace, true},
        {"at another pace", {256, 256, 256, 256, 256, 256, 256, 256, 256, 256}, false},
    };
    for (const auto& replay : replays) {
        SCOPED_TRACE(replay.what);
        Restart("GAMELAYER_REPLAY", path.c_str());
        ASSERT_TRUE(DirectSoundCreate(nullptr, &sound, nullptr) == DS_OK);
        Stream replayed = Play(replay.pace);
        EXPECT_EQ(replayed.cursors, recorded.cursors) << "the cursors as recorded";
        EXPECT_EQ(replayed.locks, recorded.locks) << "written where it was";
        EXPECT_EQ(replayed.written, recorded.written) << "the same sound written";
        if (replay.sameSound) {
            EXPECT_EQ(replayed.mixed, recorded.mixed);
        }
        for (LPDIRECTSOUNDBUFFER buffer : buffers) ExpectLastRelease(buffer, "the stream's buffer");
        buffers.clear();
        ExpectLastRelease(sound, "the DirectSound object");
        sound = nullptr;
    }
}

}  // namespace
