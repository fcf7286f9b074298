// MCI's command strings for the sequencer: a standard MIDI file opened, played through a MIDI
// stream on the synthesiser, stopped, sought, its state told, closed; MM_MCINOTIFY to the
// window given with "notify". Times are in milliseconds (MCI's default time format).
#include "winmm/midi_file.h"
#include "winmm/midi_internal.h"

#include "common/hooks.h"
#include "common/state.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <strings.h>
#include <vector>

namespace platform_winmm::midi {
namespace {

// Takes MCI text commands, splits them into words and carries them out on a list of open MIDI
// devices, each holding a parsed song and, once played, a MIDI stream. A play copies the wanted
// part of the song into one buffer and queues it; the stream's callback, on another thread, marks
// the buffer's return and posts the notification. The command side learns of that end only when it
// calls Settle, so code that relies on the mode settles first. Halt has to run before the buffer
// is rebuilt or the stream closed, because the queued header points into that buffer.
constexpr DWORD kMaxFileBytes = 16u << 20;  // far beyond a game's song

enum class Mode { Stopped, Playing, Paused };

// The callback holds a raw pointer to this object and touches only `ended`, `notify` and `id`; the
// first two are atomic for that reason, and `id` is set before the stream is opened. The other
// fields belong to the command side. `mode` may still say Playing after the song has ended, until
// Settle runs.
struct Device {
    UINT id = 0;
    // The name commands use for the device; without "alias" it is the file name as it was given to
    // "open".
    std::string alias;
    bool autoOpened = false;  // opened by "play FILE"; closed once played
    Song song;
    HMIDISTRM stream = nullptr;
    std::vector<DWORD> buffer;  // what the stream plays, from `from`
    // Points into `buffer`, which must not change or move while this header is queued.
    MIDIHDR header{};
    Mode mode = Mode::Stopped;
    DWORD from = 0;                     // ms of the song where the buffer starts
    DWORD to = 0;                       // ms of the song where the play ends
    DWORD position = 0;                 // ms, while stopped or paused
    std::atomic<bool> ended{false};     // the stream gave the buffer back (audio thread)
    std::atomic<HWND> notify{nullptr};  // the window waiting for the end of the play
};

struct Devices {
    // Held by pointer, so a Device keeps its address when the list grows or shrinks; the stream's
    // callback was given that address.
    std::vector<std::unique_ptr<Device>> open;
    // Counts up in Open and is not turned back by a close, so a late notification does not name a
    // newer device.
    UINT nextId = 1;
};

Devices& State() { return platform_common::KeptState<Devices>(); }

// A null window means nobody waits. Callers can therefore pass on whatever
// `notify.exchange(nullptr)` gives without checking it.
void PostNotify(HWND window, UINT id, WPARAM flag)
{
    if (window) PostMessageA(window, MM_MCINOTIFY, flag, static_cast<LPARAM>(id));
}

// The stream's callback, on the audio thread: the buffer is back when the song has played, or
// was stopped (which takes the notification first).
void CALLBACK StreamDone(HMIDIOUT, UINT message, DWORD_PTR instance, DWORD_PTR, DWORD_PTR)
{
    // Stream opening and closing are reported here too; only a returned buffer matters.
    if (message != MOM_DONE) return;
    auto* device = reinterpret_cast<Device*>(instance);
    // Set before the message is posted, so a window that sends a command on getting it already
    // finds the play ended.
    device->ended = true;
    // The exchange lets just one side take the window: either this callback or Halt posts to it,
    // not both.
    PostNotify(device->notify.exchange(nullptr), device->id, MCI_NOTIFY_SUCCESSFUL);
}

// Aliases match without regard to case. The pointer is good until CloseDevice removes the device.
Device* Find(const std::string& name)
{
    for (auto& device : State().open)
        if (strcasecmp(device->alias.c_str(), name.c_str()) == 0) return device.get();
    return nullptr;
}

// A play that ended since the last command stops at the song's end.
void Settle(Device& device)
{
    // A paused device is left alone. For a finished play from 0 to 1500, the position becomes
    // 1500, the end of the play and not of the whole song.
    if (device.mode != Mode::Playing || !device.ended) return;
    device.mode = Mode::Stopped;
    device.position = device.to;
}

// While playing, the stream's clock counts from the start of the buffer, so `from` is added:
// started at 2000 and 700 ms played gives 2700. The result is capped at `to`, which the clock may
// pass before the end is noticed.
DWORD Position(Device& device)
{
    Settle(device);
    if (device.mode != Mode::Playing) return device.position;
    return std::min(device.to, device.from + PlayedMs(device.stream));
}

// Stops the stream, keeping the position; a waiting notification is aborted.
void Halt(Device& device, WPARAM why)
{
    // Taken before the stream stops, because stopping gives the buffer back and the callback would
    // otherwise report success for a play that was cut short.
    PostNotify(device.notify.exchange(nullptr), device.id, why);
    Settle(device);
    // Read while the mode is still Playing and the stream still runs; after either changes, the
    // clock no longer tells the position.
    if (device.mode != Mode::Stopped) device.position = Position(device);
    if (device.stream) {
        midiStreamStop(device.stream);
        midiOutUnprepareHeader(reinterpret_cast<HMIDIOUT>(device.stream), &device.header,
                               sizeof device.header);
    }
    device.mode = Mode::Stopped;
}

// Halt comes first because a stream with a buffer still queued does not close. The erase destroys
// the Device, so the caller's pointer is dead afterwards.
void CloseDevice(Device* device)
{
    Halt(*device, MCI_NOTIFY_ABORTED);
    if (device->stream) midiStreamClose(device->stream);
    auto& open = State().open;
    open.erase(std::remove_if(open.begin(), open.end(),
                              [device](const auto& d) { return d.get() == device; }),
               open.end());
}

// Devices "play FILE" opened close once their song has played.
void CloseAutoOpened()
{
    // Gathered first and closed afterwards, since CloseDevice erases from the list this loop
    // walks.
    std::vector<Device*> done;
    for (auto& device : State().open) {
        Settle(*device);
        // A paused device stays open, so it can still be resumed.
        if (device->autoOpened && device->mode == Mode::Stopped) done.push_back(device.get());
    }
    for (Device* device : done) CloseDevice(device);
}

// Plays from `from` to `to` ms: the song's events from there, after the controller, program and
// tempo events before it (notes before it are not played); a play that ends before the song's
// end stops its notes there.
MCIERROR Play(Device& device, DWORD from, DWORD to, HWND notify)
{
    // Also frees the old buffer from the stream before it is refilled below, and tells an earlier
    // waiting window that its play was superseded.
    Halt(device, MCI_NOTIFY_SUPERSEDED);
    // The stream is opened at the first play and kept for later ones, so the time division is set
    // just once, before anything is queued.
    if (!device.stream) {
        UINT id = MIDI_MAPPER;
        if (midiStreamOpen(&device.stream, &id, 1, reinterpret_cast<DWORD_PTR>(&StreamDone),
                           reinterpret_cast<DWORD_PTR>(&device),
                           CALLBACK_FUNCTION) != MMSYSERR_NOERROR) {
            // Halt and CloseDevice test this pointer, so it must stay null after a failed open.
            device.stream = nullptr;
            return MCIERR_SEQ_NOMIDIPRESENT;
        }
        MIDIPROPTIMEDIV division{sizeof division, device.song.timeDiv};
        midiStreamProperty(device.stream, reinterpret_cast<LPBYTE>(&division),
                           MIDIPROP_SET | MIDIPROP_TIMEDIV);
    }
    const Song& song = device.song;
    // A start past the end becomes the end itself.
    from = std::min(from, song.lengthMs);
    device.buffer.clear();
    size_t first = 0;
    // Events at exactly `from` are not skipped here; they belong to the part that is played.
    while (first < song.starts.size() && song.times[first] < from) {
        // `starts` holds indexes into `events`, in DWORDs. An event is its delta, a stream id, the
        // event word and, for long events, its data, hence `at + 2`.
        size_t at = song.starts[first];
        DWORD event = song.events[at + 2];
        // The low four bits of the status are the channel: 0x93 masks to 0x90, a note-on. Long
        // events are tested first because their low bytes are a length, not a status.
        bool note = !(event & MEVT_F_LONG) && MEVT_EVENTTYPE(event) == MEVT_SHORTMSG &&
                    ((event & 0xF0) == 0x80 || (event & 0xF0) == 0x90);
        if (!note) {
            // Long events differ in size, so an event's end is the next one's start, or the end of
            // the data for the last.
            size_t end =
                first + 1 < song.starts.size() ? song.starts[first + 1] : song.events.size();
            device.buffer.insert(device.buffer.end(), song.events.begin() + at,
                                 song.events.begin() + end);
            // The index is that of the copied event's delta: with 6 words in the buffer after
            // adding a 3-word event, it is word 3. A zero delta keeps skipped time out of the
            // buffer, so its clock starts at `from`.
            device.buffer[device.buffer.size() - (end - at)] = 0;  // at once
        }
        ++first;
    }
    to = std::max(from, std::min(to, song.lengthMs));
    // An event at exactly `to` is left out, except when `to` is the song's length: then the rest
    // is taken whole, with the events that fall on the last millisecond.
    size_t last = first;  // the first event not played
    while (last < song.starts.size() && (song.times[last] < to || to == song.lengthMs)) ++last;
    if (first < last) {
        size_t at = song.starts[first];
        size_t end = last < song.starts.size() ? song.starts[last] : song.events.size();
        size_t start = device.buffer.size();
        device.buffer.insert(device.buffer.end(), song.events.begin() + at,
                             song.events.begin() + end);
        // From the middle of the song, the first event there plays at once.
        if (from > 0) device.buffer[start] = 0;
    }
    if (last < song.starts.size()) {
        // The end falls between two events: the wait to it is the share of the next event's
        // delta that passes by then (the tempo is the same over that delta), then every
        // channel's notes stop.
        DWORD previous = last > 0 ? song.times[last - 1] : 0;
        // Time in the buffer starts at `from`, so a previous event that lies before it must not
        // lengthen the wait.
        DWORD before = std::max(from, previous);
        DWORD after = song.times[last];
        DWORD delta = song.events[song.starts[last]];
        // With events at 1000 and 2000 ms, a delta of 480 and `to` 1500, the wait is 480 * 500 /
        // 1000 = 240 ticks. Starting from 1200 it is 480 * 300 / 1000 = 144. The 64-bit product
        // avoids overflow, and two events at the same time would divide by zero.
        DWORD wait = after > previous
                         ? static_cast<DWORD>(uint64_t(delta) * (to - before) / (after - previous))
                         : 0;
        device.buffer.insert(device.buffer.end(), {wait, 0, DWORD(MEVT_NOP) << 24});
        // Controller 123 is MIDI's "all notes off"; it is sent on all 16 channels with no further
        // delay.
        for (DWORD channel = 0; channel < 16; ++channel)
            device.buffer.insert(device.buffer.end(), {0, 0, 0xB0 | channel | (123u << 8)});
    }
    // Happens when there is nothing to send, such as a song without events. One empty event still
    // gives the stream a buffer to return, so the play ends in the usual way.
    if (device.buffer.empty()) device.buffer.assign({0, 0, DWORD(MEVT_NOP) << 24});
    device.header = MIDIHDR{};
    device.header.lpData = reinterpret_cast<LPSTR>(device.buffer.data());
    // The header counts bytes, the vector DWORDs.
    device.header.dwBufferLength = device.header.dwBytesRecorded =
        static_cast<DWORD>(device.buffer.size() * sizeof(DWORD));
    // Cleared only now, because the stop in Halt may have returned the old buffer and set it; left
    // set, the new play would settle at once.
    device.ended = false;
    device.from = from;
    device.to = to;
    device.mode = Mode::Playing;
    device.notify = notify;  // before the stream starts: a short song may end at once
    HMIDIOUT out = reinterpret_cast<HMIDIOUT>(device.stream);
    // A newly opened stream is paused, so queuing the buffer is not enough: the restart sets it
    // going.
    if (midiOutPrepareHeader(out, &device.header, sizeof device.header) != MMSYSERR_NOERROR ||
        midiStreamOut(device.stream, &device.header, sizeof device.header) != MMSYSERR_NOERROR ||
        midiStreamRestart(device.stream) != MMSYSERR_NOERROR) {
        // The caller gets the error as the return value, so the window is dropped without a
        // message.
        device.notify = nullptr;
        device.mode = Mode::Stopped;
        return MCIERR_HARDWARE;
    }
    return 0;
}

// The words of a command; a quoted one may hold spaces.
bool Split(const char* command, std::vector<std::string>* words)
{
    // The loop has no step of its own; the branches move `at`. For example, open "my song.mid"
    // alias s gives four words, the second without its quotes.
    for (const char* at = command; *at;) {
        if (*at == ' ' || *at == '\t') {
            ++at;
            continue;
        }
        std::string word;
        if (*at == '"') {
            const char* close = std::strchr(at + 1, '"');
            if (!close) return false;
            // An empty pair of quotes still gives a word, an empty one.
            word.assign(at + 1, close);
            at = close + 1;
        } else {
            while (*at && *at != ' ' && *at != '\t') word += *at++;
        }
        words->push_back(word);
    }
    return true;
}

bool Is(const std::string& word, const char* keyword)
{
    return strcasecmp(word.c_str(), keyword) == 0;
}

bool IsSequencerFile(const std::string& name)
{
    // The last dot counts, so "intro.v2.MID" is taken by its "MID".
    size_t dot = name.rfind('.');
    if (dot == std::string::npos) return false;
    std::string extension = name.substr(dot + 1);
    return Is(extension, "mid") || Is(extension, "midi") || Is(extension, "rmi");
}

MCIERROR ReadFileInto(const std::string& path, Song* song)
{
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return MCIERR_FILE_NOT_FOUND;
    DWORD size = GetFileSize(file, nullptr);
    std::vector<uint8_t> bytes;
    DWORD read = 0;
    // Checked before the resize, so the file's size cannot ask for an unbounded amount of memory.
    bool ok = size != INVALID_FILE_SIZE && size <= kMaxFileBytes;
    if (ok) {
        bytes.resize(size);
        // An empty file skips the read and is left for ReadSong to judge. A short read counts as a
        // damaged file.
        ok = size == 0 || (ReadFile(file, bytes.data(), size, &read, nullptr) && read == size);
    }
    CloseHandle(file);
    if (!ok || !ReadSong(bytes.data(), bytes.size(), song)) return MCIERR_INVALID_FILE;
    return 0;
}

MCIERROR Reply(const std::string& text, LPSTR result, UINT size)
{
    // A caller who gives no buffer does not want the text, which is no error.
    if (!result || size == 0) return 0;
    // Room for the closing null is needed: "playing" takes 8 bytes, and with 7 nothing is copied.
    if (text.size() >= size) return MCIERR_PARAM_OVERFLOW;
    std::memcpy(result, text.c_str(), text.size() + 1);
    return 0;
}

// `words` is the whole command, verb included. The device joins the list only after its file has
// been read, so a failure up to there leaves the list as it was, uses up no id and does not set
// `*opened`.
MCIERROR Open(const std::vector<std::string>& words, LPSTR result, UINT size, bool autoOpened,
              Device** opened)
{
    if (words.size() < 2) return MCIERR_MISSING_DEVICE_NAME;
    std::string element = words[1], alias = words[1];
    bool typed = false;
    for (size_t i = 2; i < words.size(); ++i) {
        // A "type" or "alias" at the very end has no value, so it falls through to the
        // unrecognised keyword.
        if (Is(words[i], "type") && i + 1 < words.size()) {
            if (!Is(words[++i], "sequencer")) return MCIERR_INVALID_DEVICE_NAME;
            typed = true;
        } else if (Is(words[i], "alias") && i + 1 < words.size()) {
            alias = words[++i];
        } else if (!Is(words[i], "wait") && !Is(words[i], "shareable") && !Is(words[i], "notify")) {
            return MCIERR_UNRECOGNIZED_KEYWORD;
        }
    }
    // "type sequencer" lets a file with another extension be opened.
    if (!typed && !IsSequencerFile(element)) return MCIERR_EXTENSION_NOT_FOUND;
    if (Find(alias)) return MCIERR_DUPLICATE_ALIAS;
    auto device = std::make_unique<Device>();
    if (MCIERROR error = ReadFileInto(element, &device->song)) return error;
    device->alias = alias;
    device->id = State().nextId++;
    device->autoOpened = autoOpened;
    *opened = device.get();
    State().open.push_back(std::move(device));
    return autoOpened ? 0 : Reply(std::to_string((*opened)->id), result, size);
}

MCIERROR Status(Device& device, const std::vector<std::string>& words, LPSTR result, UINT size)
{
    if (words.size() < 3) return MCIERR_MISSING_PARAMETER;
    const std::string& item = words[2];
    std::string text;
    if (Is(item, "mode")) {
        // Without this a song that has played out would still be told as "playing".
        Settle(device);
        text = device.mode == Mode::Playing  ? "playing"
               : device.mode == Mode::Paused ? "paused"
                                             : "stopped";
    } else if (Is(item, "length")) {
        text = std::to_string(device.song.lengthMs);
    } else if (Is(item, "position")) {
        text = std::to_string(Position(device));
    } else if (Is(item, "ready")) {
        // A device is listed only once its song is loaded, so it is ready whenever it can be
        // found.
        text = "true";
    } else if (Is(item, "number") && words.size() > 4 && Is(words[4], "tracks")) {
        // Matches "status NAME number of tracks", where "tracks" is the fifth word.
        text = "1";
    } else if (Is(item, "time") && words.size() > 3 && Is(words[3], "format")) {
        text = "milliseconds";
    } else {
        return MCIERR_UNRECOGNIZED_COMMAND;
    }
    return Reply(text, result, size);
}

}  // namespace
}  // namespace platform_winmm::midi

using namespace platform_winmm::midi;

MCIERROR WINAPI mciSendStringA(LPCSTR command, LPSTR result, UINT resultSize, HWND callback)
{
    // Done before any check, so a failing command leaves an empty string and not old text.
    if (result && resultSize) result[0] = '\0';
    if (!command) return MCIERR_MISSING_COMMAND_STRING;
    std::vector<std::string> words;
    if (!Split(command, &words)) return MCIERR_NO_CLOSING_QUOTE;
    if (words.empty()) return MCIERR_MISSING_COMMAND_STRING;
    // Runs ahead of the lookup below, so a finished "play FILE" does not answer to its name any
    // more.
    CloseAutoOpened();
    const std::string& verb = words[0];
    bool notify = false, wait = false;
    // Starts after the verb and the device name, so a device may itself be called "notify" or
    // "wait".
    for (size_t i = 2; i < words.size(); ++i) {
        notify = notify || Is(words[i], "notify");
        wait = wait || Is(words[i], "wait");
    }
    HWND window = notify ? callback : nullptr;
    bool known = false;
    for (const char* name :
         {"open", "play", "stop", "close", "status", "seek", "pause", "resume", "set"})
        known = known || Is(verb, name);
    // Comes before the device lookup, so a misspelt verb is reported as such even when the name is
    // wrong too.
    if (!known) return MCIERR_UNRECOGNIZED_COMMAND;

    Device* device = nullptr;
    if (Is(verb, "open")) {
        MCIERROR error = Open(words, result, resultSize, false, &device);
        if (!error) PostNotify(window, device->id, MCI_NOTIFY_SUCCESSFUL);
        return error;
    }
    if (words.size() < 2) return MCIERR_MISSING_DEVICE_NAME;
    if (Is(verb, "close") && Is(words[1], "all")) {
        while (!State().open.empty()) CloseDevice(State().open.back().get());
        return 0;
    }
    device = Find(words[1]);
    if (!device && Is(verb, "play")) {
        // "play FILE" opens the file for the play, and closes it after.
        if (!IsSequencerFile(words[1])) return MCIERR_EXTENSION_NOT_FOUND;
        // Refused before the file is opened, so nothing has to be closed again.
        if (notify) return MCIERR_NOTIFY_ON_AUTO_OPEN;
        // Open reads its words as a typed command, so one is made up for it. If the play's options
        // then prove wrong, the device is left stopped and the next command's CloseAutoOpened
        // removes it.
        std::vector<std::string> open = {"open", words[1]};
        if (MCIERROR error = Open(open, nullptr, 0, true, &device)) return error;
    }
    // A name that is no open device's is taken for a file's, known by its extension.
    if (!device)
        return IsSequencerFile(words[1]) ? MCIERR_INVALID_DEVICE_NAME : MCIERR_EXTENSION_NOT_FOUND;
    // Kept aside because "close" destroys the device before the notification at the end needs its
    // id.
    UINT id = device->id;

    MCIERROR error = 0;
    if (Is(verb, "play") || Is(verb, "resume")) {
        DWORD from = Position(*device), to = device->song.lengthMs;
        if (from >= device->song.lengthMs) from = 0;  // a played song starts again
        for (size_t i = 2; i < words.size(); ++i) {
            bool isFrom = Is(words[i], "from");
            if (isFrom || Is(words[i], "to")) {
                char* end = nullptr;
                const char* number = i + 1 < words.size() ? words[++i].c_str() : "";
                unsigned long value = std::strtoul(number, &end, 10);
                // Catches a missing number, an empty one and one with other characters after it,
                // such as "12x".
                if (!*number || !end || *end) return MCIERR_BAD_INTEGER;
                if (value > device->song.lengthMs) return MCIERR_OUTOFRANGE;
                (isFrom ? from : to) = static_cast<DWORD>(value);
            } else if (!Is(words[i], "notify") && !Is(words[i], "wait")) {
                return MCIERR_UNRECOGNIZED_KEYWORD;
            }
        }
        if (from > to) return MCIERR_OUTOFRANGE;
        // Only a paused stream can go on where it is, with its buffer still queued. In another
        // mode "resume" acts as "play" from the current position.
        if (Is(verb, "resume") && device->mode == Mode::Paused) {
            midiStreamRestart(device->stream);
            device->mode = Mode::Playing;
            // Without "notify" the window that was waiting before the pause keeps its place.
            if (window) device->notify = window;
            return 0;
        }
        error = Play(*device, from, to, window);
        if (error) {
            if (device->autoOpened) CloseDevice(device);
            return error;
        }
        // The callback sets only `ended`; Settle has to turn that into a change of mode, or this
        // loop would not finish.
        while (wait && device->mode == Mode::Playing) {
            Sleep(10);
            Settle(*device);
        }
        return 0;  // the play's notification comes at its end
    }
    if (Is(verb, "stop")) {
        Halt(*device, MCI_NOTIFY_ABORTED);
    } else if (Is(verb, "pause")) {
        // A song that ended just before must become stopped, not paused.
        Settle(*device);
        if (device->mode == Mode::Playing) {
            // Saved before the mode changes, since Position reads the stream's clock only while
            // playing.
            device->position = Position(*device);
            midiStreamPause(device->stream);
            device->mode = Mode::Paused;
        }
    } else if (Is(verb, "close")) {
        CloseDevice(device);
        device = nullptr;
    } else if (Is(verb, "seek")) {
        if (words.size() < 4 || !Is(words[2], "to")) return MCIERR_MISSING_PARAMETER;
        DWORD to = 0;
        if (Is(words[3], "end")) {
            to = device->song.lengthMs;
        } else if (!Is(words[3], "start")) {
            char* end = nullptr;
            unsigned long value = std::strtoul(words[3].c_str(), &end, 10);
            if (!end || *end) return MCIERR_BAD_INTEGER;
            if (value > device->song.lengthMs) return MCIERR_OUTOFRANGE;
            to = static_cast<DWORD>(value);
        }
        // Halt stores the old position, so the new one must be written after it. The device is
        // left stopped there until a "play".
        Halt(*device, MCI_NOTIFY_ABORTED);
        device->position = to;
    } else if (Is(verb, "status")) {
        error = Status(*device, words, result, resultSize);
    } else if (Is(verb, "set")) {
        bool ms = words.size() > 4 && Is(words[2], "time") && Is(words[3], "format") &&
                  (Is(words[4], "milliseconds") || Is(words[4], "ms"));
        // Milliseconds are already the only format, so accepting them changes nothing.
        if (!ms) return MCIERR_UNSUPPORTED_FUNCTION;
    }
    // These commands are finished by now, so success is posted at once. After "stop notify" this
    // follows any aborted message Halt sent for the earlier play.
    if (!error) PostNotify(window, id, MCI_NOTIFY_SUCCESSFUL);
    return error;
}

// A text longer than the buffer is cut to fit and still gives TRUE. An error not in the table
// gives FALSE and an empty string.
BOOL WINAPI mciGetErrorStringA(MCIERROR error, LPSTR text, UINT size)
{
    struct Text {
        MCIERROR error;
        const char* text;
    };
    static const Text kTexts[] = {
        {0, "The specified command was carried out."},
        {MCIERR_UNRECOGNIZED_KEYWORD, "An unknown keyword was given with the command."},
        {MCIERR_UNRECOGNIZED_COMMAND, "The driver cannot recognize the specified command."},
        {MCIERR_HARDWARE, "The device failed; check that it is working."},
        {MCIERR_INVALID_DEVICE_NAME, "The specified device is not open or is not recognized."},
        {MCIERR_MISSING_COMMAND_STRING, "No command was specified."},
        {MCIERR_PARAM_OVERFLOW, "The result does not fit in the buffer given for it."},
        {MCIERR_BAD_INTEGER, "A number in the command is not valid."},
        {MCIERR_MISSING_PARAMETER, "The command needs a parameter that was not given."},
        {MCIERR_UNSUPPORTED_FUNCTION, "The device cannot carry out this command."},
        {MCIERR_FILE_NOT_FOUND, "Cannot find the specified file."},
        {MCIERR_OUTOFRANGE, "The value is outside the range the device allows."},
        {MCIERR_EXTENSION_NOT_FOUND, "Cannot tell the device type from the file's extension."},
        {MCIERR_DUPLICATE_ALIAS, "The alias is already in use by this program."},
        {MCIERR_MISSING_DEVICE_NAME, "No device name was given."},
        {MCIERR_NO_CLOSING_QUOTE, "A quoted word has no closing quotation mark."},
        {MCIERR_INVALID_FILE, "The file is not a valid MIDI file or is damaged."},
        {MCIERR_NOTIFY_ON_AUTO_OPEN, "Notify cannot be used with a device opened by the command."},
        {MCIERR_SEQ_NOMIDIPRESENT, "There is no MIDI output device on this computer."},
    };
    if (!text || size == 0) return FALSE;
    for (const Text& entry : kTexts) {
        if (entry.error != error) continue;
        std::snprintf(text, size, "%s", entry.text);
        return TRUE;
    }
    text[0] = '\0';
    return FALSE;
}
