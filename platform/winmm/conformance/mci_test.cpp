// MCI's command strings for MIDI files: open, play, stop, seek, status and close; the errors
// for a missing or damaged file and for commands and names MCI does not know; MM_MCINOTIFY.
#include <windows.h>
#include <mmsystem.h>

#include "support/conformance.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Ticks as a variable-length quantity.
std::vector<unsigned char> Delta(unsigned ticks)
{
    // Builds the bytes from the last to the first: the lowest seven bits go in first, and each
    // later group is put in front with its top bit set. 96 gives the single byte 0x60; 192 gives
    // 0x40, then 0x81 before it, so 0x81 0x40.
    std::vector<unsigned char> delta;
    for (unsigned v = ticks;; v >>= 7) {
        delta.insert(delta.begin(),
                     static_cast<unsigned char>((v & 0x7F) | (delta.empty() ? 0 : 0x80)));
        // The test comes after the insert, so a delta of 0 still gives one byte, 0x00, which the
        // file format needs.
        if (v < 0x80) break;
    }
    return delta;
}

// A song of one track: a note held for `ticks` ticks at 96 a quarter note (120 a minute), and
// the end of the track `tail` ticks after it.
std::vector<unsigned char> Song(unsigned ticks, unsigned tail = 0)
{
    // A delta of 0, then a note on for key 0x3C. The matching note off follows after `ticks`.
    std::vector<unsigned char> track = {0x00, 0x90, 0x3C, 0x64};
    for (unsigned char b : Delta(ticks)) track.push_back(b);
    for (unsigned char b : {0x80, 0x3C, 0x00}) track.push_back(b);
    // Every event needs a delta before it, the end of the track too, so a tail of 0 still writes a
    // byte.
    for (unsigned char b : Delta(tail)) track.push_back(b);
    for (unsigned char b : {0xFF, 0x2F, 0x00}) track.push_back(b);
    // The header chunk is 6 bytes long: format 0, one track, 96 ticks a quarter note. The track's
    // length is a big-endian 32-bit number of which only the last byte is filled in, so a track
    // must stay below 256 bytes. The longest deltas take five bytes each, which makes 20 at most;
    // Song(96) makes 12.
    std::vector<unsigned char> file = {
        'M', 'T', 'h', 'd', 0,   0,   0,   6, 0, 0, 0,
        1,   0,   96,  'M', 'T', 'r', 'k', 0, 0, 0, static_cast<unsigned char>(track.size())};
    for (unsigned char b : track) file.push_back(b);
    return file;
}

void Write(const char* name, const std::vector<unsigned char>& bytes)
{
    // Binary mode matters: text mode on Windows would write a 0x0A byte as two bytes and shift
    // what follows.
    FILE* file = std::fopen(name, "wb");
    ASSERT_NE(file, nullptr);
    if (!bytes.empty()) {
        // ASSERT_ macros return from the function they stand in, which is why Write returns void.
        // They end Write only, not the test that called it.
        ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), file), bytes.size());
    }
    std::fclose(file);
}

// What one command gave: MCI's error code, 0 for success, and the text it answered.
struct Answer {
    MCIERROR error;
    std::string text;
};

Answer Send(const std::string& command, HWND window = nullptr)
{
    // The buffer starts with a text that no test expects, so an answer MCI never wrote cannot pass
    // for a right one.
    char text[128] = "unchanged";
    MCIERROR error = mciSendStringA(command.c_str(), text, sizeof text, window);
    return {error, text};
}

// Waits up to `tries` times 5 ms for the window's MM_MCINOTIFY.
bool WaitForNotify(HWND window, int tries, MSG* msg)
{
    // PeekMessage looks only at the calling thread's queue, so the wait must run on the thread
    // that made the window. PM_REMOVE takes the message out, and a later wait can then only find a
    // newer one.
    for (int i = 0; i < tries; ++i) {
        if (PeekMessageA(msg, window, MM_MCINOTIFY, MM_MCINOTIFY, PM_REMOVE)) return true;
        Sleep(5);
    }
    return false;
}

// Each test's files carry its name: ctest runs the tests at once in one folder.
class Mci : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The test's name has no spaces, so the file name can stand unquoted in a command string,
        // as in mci_OpenPlayStopSeekClose_song.mid.
        prefix_ =
            std::string("mci_") + ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // File() builds on prefix_, so the prefix has to be set first.
        song_ = File("song");
        Write(song_.c_str(), Song(96));  // half a second
    }
    void TearDown() override
    {
        // Closes what a test left open, also when an ASSERT_ ended it early. It comes before the
        // removal because Windows may refuse to delete a file that is still open, and it frees the
        // alias for the next test.
        mciSendStringA("close all", nullptr, 0, nullptr);
        // A test that writes another file must use one of these names, or the file stays behind.
        // Removing one that was never written just fails, and the result is ignored.
        for (const std::string& name : {song_, File("short"), File("not_midi")})
            std::remove(name.c_str());
    }
    std::string File(const char* what) const { return prefix_ + "_" + what + ".mid"; }
    std::string prefix_, song_;
};

TEST_F(Mci, OpenPlayStopSeekClose)
{
    Answer open = Send("open " + song_ + " type sequencer alias music");
    ASSERT_EQ(open.error, 0u);
    // atoi gives 0 for a text that is no number, so the prefilled "unchanged" fails here too.
    EXPECT_GT(std::atoi(open.text.c_str()), 0) << "the device's id: " << open.text;
    EXPECT_EQ(Send("status music mode").text, "stopped");
    // 96 ticks are one quarter note, and a MIDI file that sets no tempo runs at 120 a minute: 500
    // ms.
    EXPECT_EQ(Send("status music length").text, "500");
    EXPECT_EQ(Send("play music from 0").error, 0u);
    EXPECT_EQ(Send("status music mode").text, "playing");
    EXPECT_EQ(Send("stop music").error, 0u);
    EXPECT_EQ(Send("status music mode").text, "stopped");
    EXPECT_EQ(Send("seek music to start").error, 0u);
    EXPECT_EQ(Send("status music position").text, "0");
    EXPECT_EQ(Send("close music").error, 0u);
    EXPECT_EQ(Send("status music mode").error, MCIERR_EXTENSION_NOT_FOUND)
        << "closed: the name is taken for a file's";
}

TEST_F(Mci, RefusesWhatItCannotDo)
{
    std::string notMidi = File("not_midi");
    // The file exists but starts with RIFF where a MIDI file has MThd, so the failure comes from
    // its content and not from a missing file.
    Write(notMidi.c_str(), {'R', 'I', 'F', 'F', '1', '2', '3', '4', 'n', 'o', 't', 'm', 'i', 'd'});
    struct Case {
        std::string command;
        MCIERROR error;
    } cases[] = {
        {"open " + File("missing") + " type sequencer alias a", MCIERR_FILE_NOT_FOUND},
        {"open " + notMidi + " type sequencer alias b", MCIERR_INVALID_FILE},
        {"open " + song_ + " type sequencer alias music", MCIERR_DUPLICATE_ALIAS},
        {"frobnicate music", MCIERR_UNRECOGNIZED_COMMAND},
        {"", MCIERR_MISSING_COMMAND_STRING},
        {"play nosuch", MCIERR_EXTENSION_NOT_FOUND},
        {"status nosuch mode", MCIERR_EXTENSION_NOT_FOUND},
        {"status music bogus", MCIERR_UNRECOGNIZED_COMMAND},

    };
    // This has to succeed before the table runs: the duplicate alias needs "music" to be taken
    // already, and the bogus status item needs it to be open.
    ASSERT_EQ(Send("open " + song_ + " type sequencer alias music").error, 0u);
    for (const Case& c : cases) EXPECT_EQ(Send(c.command).error, c.error) << c.command;
    // Starts empty, so the check below shows that a message was written.
    char text[256] = "";
    EXPECT_TRUE(mciGetErrorStringA(MCIERR_INVALID_FILE, text, sizeof text));
    EXPECT_NE(text[0], '\0');
    EXPECT_FALSE(mciGetErrorStringA(9999, text, sizeof text));
}

TEST_F(Mci, TheLengthRunsToTheEndOfTheTrack)
{
    std::string tailed = File("short");
    // 96 and 48 ticks make one and a half quarter notes, 750 ms; counting only to the note off
    // would give 500.
    Write(tailed.c_str(), Song(96, 48));  // the end a quarter of a second after the note's
    ASSERT_EQ(Send("open " + tailed + " type sequencer alias music").error, 0u);
    EXPECT_EQ(Send("status music length").text, "750");
}

TEST_F(Mci, PlayFromToChecksItsRange)
{
    std::string longer = File("short");
    Write(longer.c_str(), Song(192));  // a second
    ASSERT_EQ(Send("open " + longer + " type sequencer alias music").error, 0u);
    EXPECT_EQ(Send("status music length").text, "1000");
    // The rows run in order on one open device and build on each other. The seek leaves the
    // position at 250, so "to 100" lies behind it and is refused without moving it, and "to 500"
    // then starts from there. A new row must fit the state the one before it leaves.
    struct Case {
        const char* command;
        MCIERROR error;
        const char* mode;      // after the command
        const char* position;  // after the command and a stop
    } cases[] = {
        {"play music from 100 to 300", 0, "playing", nullptr},
        {"play music from 300 to 100", MCIERR_OUTOFRANGE, "stopped", nullptr},
        {"play music to x", MCIERR_BAD_INTEGER, "stopped", nullptr},
        {"play music to", MCIERR_BAD_INTEGER, "stopped", nullptr},
        {"play music from 0 to 1000", 0, "playing", nullptr},
        {"seek music to 250", 0, "stopped", "250"},
        {"play music to 100", MCIERR_OUTOFRANGE, "stopped", "250"},
        {"play music to 500", 0, "playing", nullptr},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Send(c.command).error, c.error) << c.command;
        EXPECT_EQ(Send("status music mode").text, c.mode) << c.command;
        if (c.position) {
            EXPECT_EQ(Send("status music position").text, c.position) << c.command;
        }
        // The play starts where it was asked to, and the position stays inside its range.
        if (std::string(c.mode) == "playing") {
            int position = std::atoi(Send("status music position").text.c_str());
            // The number starts five characters after the match. Without a "from" the play goes on
            // from 250, where the seek row left the position.
            int from = std::strstr(c.command, "from ")
                           ? std::atoi(std::strstr(c.command, "from ") + 5)
                           : 250;
            // Every row that expects "playing" must contain "to ", since strstr would give null
            // otherwise.
            int to = std::atoi(std::strstr(c.command, "to ") + 3);
            EXPECT_GE(position, from) << c.command;
            EXPECT_LE(position, to) << c.command;
        }
        // Ends the play so that the next row starts from a stopped device. Rows with a position
        // are stopped already.
        if (!c.position) {
            EXPECT_EQ(Send("stop music").error, 0u);
        }
    }
}

TEST_F(Mci, APlayToAPositionStopsThere)
{
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "MciPlayToTest";
    RegisterClassA(&wc);
    // MCI posts the notification to a window, so one is needed; without WS_VISIBLE it never shows.
    HWND window = CreateWindowExA(0, "MciPlayToTest", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                  wc.hInstance, nullptr);
    ASSERT_NE(window, nullptr);
    Answer open = Send("open " + song_ + " type sequencer alias music");
    ASSERT_EQ(open.error, 0u);
    ASSERT_EQ(Send("play music from 100 to 200 notify", window).error, 0u);
    MSG msg{};
    // The wait stands before the Wine block, whose checks then use its result.
    bool got = WaitForNotify(window, 1000, &msg);
    KNOWN_DIFFERENCE_WINE("play command",
                          "Wine's sequencer without a MIDI device on this machine never "
                          "reaches the end of the play")
    {
        ASSERT_TRUE(got) << "MM_MCINOTIFY within 5 s";
        EXPECT_EQ(msg.wParam, WPARAM(MCI_NOTIFY_SUCCESSFUL));
        EXPECT_EQ(Send("status music mode").text, "stopped");
        EXPECT_EQ(Send("status music position").text, "200") << "not the song's end, 500";
        // A play without a range goes on from there to the end.
        ASSERT_EQ(Send("play music notify", window).error, 0u);
        // Only a lower bound holds here, as the play is already moving on from 200.
        EXPECT_GE(std::atoi(Send("status music position").text.c_str()), 200);
        ASSERT_TRUE(WaitForNotify(window, 1000, &msg));
        EXPECT_EQ(Send("status music position").text, "500");
    }
    Send("close music");
    DestroyWindow(window);
}

TEST_F(Mci, NotifyPostsTheEndOfThePlayToTheWindow)
{
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "MciNotifyTest";
    RegisterClassA(&wc);
    HWND window = CreateWindowExA(0, "MciNotifyTest", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                  wc.hInstance, nullptr);
    ASSERT_NE(window, nullptr);
    std::string jingle = File("short");
    // 10 of 96 ticks at 500 ms a quarter note are about 52 ms.
    Write(jingle.c_str(), Song(10));  // about 50 ms
    Answer open = Send("open " + jingle + " type sequencer alias jingle");
    ASSERT_EQ(open.error, 0u);
    ASSERT_EQ(Send("play jingle notify", window).error, 0u);
    MSG msg{};
    bool got = WaitForNotify(window, 1000, &msg);
    KNOWN_DIFFERENCE_WINE("MM_MCINOTIFY message",
                          "Wine's sequencer without a MIDI device on this machine never "
                          "reaches the end of the play, so its notification never comes")
    {
        ASSERT_TRUE(got) << "MM_MCINOTIFY within 5 s";
        EXPECT_EQ(msg.wParam, WPARAM(MCI_NOTIFY_SUCCESSFUL));
        // The notification carries the device's id in lParam, the same number that "open" answered
        // as text.
        EXPECT_EQ(msg.lParam, LPARAM(std::atoi(open.text.c_str())));
        EXPECT_EQ(Send("status jingle mode").text, "stopped");
    }
    Send("close jingle");
    // A play stopped before its end is aborted.
    ASSERT_EQ(Send("open " + song_ + " type sequencer alias music").error, 0u);
    ASSERT_EQ(Send("play music notify", window).error, 0u);
    // The stop comes right after the start of a 500 ms song, so the play is cut off well before
    // its end.
    ASSERT_EQ(Send("stop music").error, 0u);
    bool aborted = WaitForNotify(window, 200, &msg);
    ASSERT_TRUE(aborted);
    EXPECT_EQ(msg.wParam, WPARAM(MCI_NOTIFY_ABORTED));
    DestroyWindow(window);
}

}  // namespace
