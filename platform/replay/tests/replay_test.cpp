// Record and replay in one process: a run recorded with input pushed through the event path,
// held keys and the live clock, then replayed with none of them; divergence, a cut file and
// files that are not recordings of this program; targets that cannot be written; the reader
// of the format as a stream.
#include "user32/tests/window_fixture.h"

#include "replay/replay.h"
#include "user32/user32_internal.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <iterator>
#include <regex>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

std::string TempPath(const char* name)
{
    return ::testing::TempDir() + name + std::to_string(getpid());
}

std::vector<char> ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<char>((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
}

void WriteAll(const std::string& path, const std::vector<char>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

class ReplayTest : public WindowTest {
protected:
    void TearDown() override
    {
        unsetenv("GAMELAYER_RECORD");
        unsetenv("GAMELAYER_REPLAY");
        WindowTest::TearDown();
        std::remove(path.c_str());
    }

    void StartRecording()
    {
        setenv("GAMELAYER_RECORD", path.c_str(), 1);
        platform_testing::Reset();
    }
    void StartReplay()
    {
        unsetenv("GAMELAYER_RECORD");
        setenv("GAMELAYER_REPLAY", path.c_str(), 1);
        platform_testing::Reset();
    }

    // A small game: five frames, each draining the queue and reading the clocks and a key.
    // `live` pushes input and holds a key; what the program saw comes back.
    // `atFrame`, where given, runs at the start of each frame.
    std::vector<uint64_t> Run(bool live, int frames = 5,
                              const std::function<void(int)>& atFrame = {})
    {
        HWND hwnd = MakeShownWindow();
        std::vector<uint64_t> seen;
        for (int frame = 0; frame < frames; ++frame) {
            if (atFrame) atFrame(frame);
            if (live && frame == 1) {
                platform_testing::PushKey(VK_SPACE, true);
                platform_testing::PushMouseMotion(30, 40);
                platform_testing::PushText("a");
            }
            if (live && frame == 2) platform_testing::HoldKey('A', true);
            if (live && frame == 3) platform_testing::PushMinimized(true);
            MSG msg;
            while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
                TranslateMessage(&msg);
                seen.insert(seen.end(),
                            {msg.message, msg.wParam, static_cast<uint64_t>(msg.lParam), msg.time,
                             static_cast<uint64_t>(msg.pt.x), static_cast<uint64_t>(msg.pt.y)});
            }
            seen.push_back(timeGetTime());
            seen.push_back(GetTickCount());
            LARGE_INTEGER counter{};
            QueryPerformanceCounter(&counter);
            seen.push_back(static_cast<uint64_t>(counter.QuadPart));
            SYSTEMTIME now{};
            GetLocalTime(&now);
            seen.push_back(now.wMilliseconds + 1000u * now.wSecond);
            seen.push_back(static_cast<uint16_t>(GetAsyncKeyState('A')));
            seen.push_back(static_cast<uint16_t>(GetKeyState(VK_SPACE)));
            POINT cursor{};
            GetCursorPos(&cursor);
            seen.insert(seen.end(),
                        {static_cast<uint64_t>(cursor.x), static_cast<uint64_t>(cursor.y)});
            seen.push_back(platform_user32::ActiveWindow() == hwnd);
        }
        platform_replay::Finish(0);
        return seen;
    }

    std::string path = TempPath("replay_test");
};

TEST_F(ReplayTest, AReplayAnswersEveryInputAsRecorded)
{
    StartRecording();
    std::vector<uint64_t> recorded = Run(true);
    platform_testing::Reset();

    StartReplay();
    platform_testing::SetClock(7);  // the machine's clock and keys are not looked at
    std::vector<uint64_t> replayed = Run(false);
    EXPECT_EQ(replayed, recorded);

    // The run saw what was pushed: a key press, its character, the pointer, the held key,
    // and the loss of activation on minimise.
    auto has = [&](uint64_t message) {
        for (size_t i = 0; i + 5 < recorded.size(); ++i)
            if (recorded[i] == message) return true;
        return false;
    };
    EXPECT_TRUE(has(WM_KEYDOWN));
    EXPECT_TRUE(has(WM_CHAR));
    EXPECT_TRUE(has(WM_MOUSEMOVE));
    EXPECT_TRUE(has(WM_ACTIVATE));
    EXPECT_NE(std::find(recorded.begin(), recorded.end(), 0x8000u), recorded.end())
        << "the held key";
}

TEST_F(ReplayTest, ARunThatLeavesTheRecordingStopsNamingTheFrameAndTheCall)
{
    StartRecording();
    Run(true);
    platform_testing::Reset();
    StartReplay();
    EXPECT_EXIT(
        {
            MakeShownWindow();
            MSG msg;
            PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE);
            GetAsyncKeyState(VK_SPACE);  // the recording has the clock here
            std::exit(0);
        },
        ::testing::ExitedWithCode(2),
        "^replay: frame 1: the program calls GetAsyncKeyState\\(0x20\\) where the recording has "
        "(timeGetTime|message|pass)");
}

TEST_F(ReplayTest, ACutRecordingRunsUpToTheCutAndStops)
{
    StartRecording();
    std::vector<uint64_t> recorded = Run(true);
    platform_testing::Reset();
    std::vector<char> bytes = ReadAll(path);
    ASSERT_GT(bytes.size(), 200u);
    for (size_t cut : {bytes.size() - 1, bytes.size() / 2, size_t{40}}) {
        SCOPED_TRACE(cut);
        WriteAll(path, std::vector<char>(bytes.begin(), bytes.begin() + static_cast<long>(cut)));
        StartReplay();
        EXPECT_EXIT(Run(false), ::testing::ExitedWithCode(3),
                    "^replay: .* ends at frame [0-9]+, cut short or damaged");
        unsetenv("GAMELAYER_REPLAY");
        platform_testing::Reset();
    }
}

TEST_F(ReplayTest, ARunThatGoesOnPastTheRecordedEndStops)
{
    StartRecording();
    Run(true, 3);
    platform_testing::Reset();
    StartReplay();
    EXPECT_EXIT(Run(false, 4), ::testing::ExitedWithCode(2), "where the recorded run ended");
}

TEST_F(ReplayTest, FilesThatAreNotRecordingsOfThisProgramAreRefused)
{
    StartRecording();
    Run(true, 1);
    platform_testing::Reset();
    std::vector<char> good = ReadAll(path);
    std::vector<char> otherVersion = good;
    otherVersion[8] = 2;
    std::vector<char> otherProgram = good;
    otherProgram[14] ^= 0x20;
    const struct {
        const char* name;
        std::vector<char> bytes;
        const char* message;
    } cases[] = {
        {"empty", {}, "is not a recording; refused"},
        {"text", std::vector<char>(100, 'x'), "is not a recording; refused"},
        {"other version", otherVersion,
         "is a recording of format version 2, this program reads version 1; refused"},
        {"other program", otherProgram, "records the program \".*\", not \".*\"; refused"},
        {"cut header", std::vector<char>(good.begin(), good.begin() + 16),
         "header is cut short; refused"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteAll(path, c.bytes);
        StartReplay();
        EXPECT_EXIT(Run(false, 1), ::testing::ExitedWithCode(2), c.message);
        unsetenv("GAMELAYER_REPLAY");
        platform_testing::Reset();
    }
}

TEST_F(ReplayTest, AnUnwritableRecordingIsNamedOnceAndTheProgramRunsOn)
{
    setenv("GAMELAYER_RECORD", "/nonexistent-folder/run.rec", 1);
    platform_testing::Reset();
    ::testing::internal::CaptureStderr();
    std::vector<uint64_t> seen = Run(true, 3);
    std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, "record: cannot write /nonexistent-folder/run.rec (No such file or directory); "
                   "running without recording\n");
    EXPECT_FALSE(platform_replay::Recording());
    EXPECT_FALSE(seen.empty());
}

TEST_F(ReplayTest, ARecordingEndsEachPassOnDiskSoACrashKeepsItUpToTheCrash)
{
    StartRecording();
    MakeShownWindow();
    MSG msg;
    PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE);
    timeGetTime();
    PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE);  // writes what came before this pass
    int fd = open(path.c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    platform_replay::Record record;
    auto reader = std::make_unique<platform_replay::Reader>(fd);
    std::string program, error;
    ASSERT_TRUE(reader->ReadHeader(&program, &error)) << error;
    int passes = 0, calls = 0;
    while (reader->Next(&record) == platform_replay::Reader::Status::Record) {
        passes += record.tag == platform_replay::kPass;
        calls += record.tag == platform_replay::kCall;
    }
    close(fd);
    EXPECT_EQ(passes, 1);
    EXPECT_GE(calls, 1);
}

// A recording is read as a stream, whatever its size: a file past 1 GiB (sparse beyond the
// recorded end, which the replay never reaches) replays as a small one does.
TEST_F(ReplayTest, ARecordingOfAnySizeReplays)
{
    StartRecording();
    std::vector<uint64_t> recorded = Run(true);
    platform_testing::Reset();
    ASSERT_EQ(truncate(path.c_str(), (off_t{1} << 30) + 4096), 0);
    StartReplay();
    EXPECT_EQ(Run(false), recorded);
}

// Only a regular file is replayed; anything else is refused at once, without waiting for a
// FIFO's writer or reading a device that never ends.
TEST_F(ReplayTest, WhatIsNotARegularFileIsRefusedAsARecording)
{
    const struct {
        const char* name;
        void (*make)(const std::string& path);
    } cases[] = {
        {"a FIFO with no writer",
         [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }},
        {"a link to /dev/zero",
         [](const std::string& p) { ASSERT_EQ(symlink("/dev/zero", p.c_str()), 0); }},
        {"a folder", [](const std::string& p) { ASSERT_EQ(mkdir(p.c_str(), 0700), 0); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.make(path);
        StartReplay();
        EXPECT_EXIT(Run(false, 1), ::testing::ExitedWithCode(2),
                    "^replay: .* is not a regular file; refused\n$");
        unsetenv("GAMELAYER_REPLAY");
        std::remove(path.c_str());
        rmdir(path.c_str());
    }
}

// A FIFO with no reader cannot hold up the start: it is named and the run goes on without
// recording. A FIFO with a reader is a use of its own: the reader gets the whole recording.
TEST_F(ReplayTest, ARecordingIntoAFifoNeedsItsReader)
{
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    StartRecording();
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(Run(true, 2).empty());
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "record: " + path + " is a FIFO with no reader; running without recording\n");
    EXPECT_FALSE(platform_replay::Recording());
    platform_testing::Reset();

    int reader = open(path.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    StartRecording();
    Run(true, 2);
    platform_testing::Reset();  // closes the recording
    ASSERT_EQ(fcntl(reader, F_SETFL, fcntl(reader, F_GETFL) & ~O_NONBLOCK), 0);
    auto stream = std::make_unique<platform_replay::Reader>(reader);
    std::string program, error;
    ASSERT_TRUE(stream->ReadHeader(&program, &error)) << error;
    platform_replay::Record record;
    platform_replay::Reader::Status status;
    int passes = 0;
    while ((status = stream->Next(&record)) == platform_replay::Reader::Status::Record)
        passes += record.tag == platform_replay::kPass;
    close(reader);
    EXPECT_EQ(status, platform_replay::Reader::Status::End);
    EXPECT_EQ(record.tag, platform_replay::kEnd);
    EXPECT_GE(passes, 2);
}

// SIGTERM is an input: recorded as the WM_CLOSE it becomes, which the replay delivers in the
// same pass without any signal; a replay leaves the signal at its default.
TEST_F(ReplayTest, ATerminationSignalIsRecordedAsTheCloseItBecomes)
{
    StartRecording();
    std::vector<uint64_t> recorded = Run(true, 5, [](int frame) {
        if (frame == 2) raise(SIGTERM);
    });
    platform_testing::Reset();
    EXPECT_NE(std::find(recorded.begin(), recorded.end(), uint64_t{WM_CLOSE}), recorded.end());
    StartReplay();
    std::vector<uint64_t> replayed = Run(false, 5, [](int frame) {
        struct sigaction now {};
        sigaction(SIGTERM, nullptr, &now);
        if (frame == 0) {
            EXPECT_EQ(now.sa_handler, SIG_DFL);
        }
    });
    EXPECT_EQ(replayed, recorded);
}

int g_gamePipeSignals = 0;

// A write of the recording that fails, at the start or later, is named once on standard
// error and the run goes on without recording; neither a reader that left a pipe (SIGPIPE)
// nor the file size limit (SIGXFSZ) ends the program, and a game's own SIGPIPE handler is
// not called for the platform's write.
TEST_F(ReplayTest, AFailedWriteOfTheRecordingIsNamedOnceAndTheRunGoesOn)
{
    int reader = -1;
    rlimit oldLimit{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &oldLimit), 0);
    const struct {
        const char* name;
        std::string target;
        std::function<void()> before;      // before the run
        std::function<void(int)> atFrame;  // at the start of each frame
        std::string named;  // the one line after "record: cannot write TARGET ", a regex
        bool gameHandler;
    } cases[] = {
        {"a device that is full",
         "/dev/full",
         {},
         {},
         "\\(No space left on device\\); running without recording",
         false},
        {"the file size limit reached at frame 2",
         path,
         {},
         [&](int frame) {
             if (frame != 2) return;
             struct stat info {};
             stat(path.c_str(), &info);
             rlimit limit = oldLimit;
             limit.rlim_cur = static_cast<rlim_t>(info.st_size);
             setrlimit(RLIMIT_FSIZE, &limit);
         },
         "\\(File too large\\) at frame [0-9]+; running on without recording",
         false},
        {"a pipe whose reader leaves at frame 2", path,
         [&] {
             mkfifo(path.c_str(), 0600);
             reader = open(path.c_str(), O_RDONLY | O_NONBLOCK);
         },
         [&](int frame) {
             if (frame == 2) close(reader);
         },
         "\\(Broken pipe\\) at frame [0-9]+; running on without recording", false},
        {"the same with a SIGPIPE handler of the game's own", path,
         [&] {
             mkfifo(path.c_str(), 0600);
             reader = open(path.c_str(), O_RDONLY | O_NONBLOCK);
         },
         [&](int frame) {
             if (frame == 2) close(reader);
         },
         "\\(Broken pipe\\) at frame [0-9]+; running on without recording", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        g_gamePipeSignals = 0;
        if (c.gameHandler) std::signal(SIGPIPE, [](int) { ++g_gamePipeSignals; });
        if (c.before) c.before();
        setenv("GAMELAYER_RECORD", c.target.c_str(), 1);
        platform_testing::Reset();
        ::testing::internal::CaptureStderr();
        std::vector<uint64_t> seen = Run(true, 5, c.atFrame);
        std::string err = ::testing::internal::GetCapturedStderr();
        setrlimit(RLIMIT_FSIZE, &oldLimit);
        EXPECT_TRUE(std::regex_match(
            err, std::regex("record: cannot write " + c.target + " " + c.named + "\n")))
            << err;
        EXPECT_FALSE(platform_replay::Recording());
        EXPECT_FALSE(seen.empty());
        sigset_t pending;
        sigpending(&pending);
        EXPECT_FALSE(sigismember(&pending, SIGPIPE)) << "no SIGPIPE is left for the game";
        EXPECT_EQ(g_gamePipeSignals, 0);
        struct sigaction now {};
        sigaction(SIGPIPE, nullptr, &now);
        EXPECT_EQ(now.sa_handler == SIG_DFL, !c.gameHandler) << "the disposition is the game's";
        std::signal(SIGPIPE, SIG_DFL);
        unsetenv("GAMELAYER_RECORD");
        platform_testing::Reset();
        std::remove(path.c_str());
    }
}

}  // namespace
