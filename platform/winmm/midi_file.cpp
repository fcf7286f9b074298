// The reader of standard MIDI files. Every read is bounded by the chunk it is in; a file that
// breaks a rule of the format is refused whole.
#include "winmm/midi_file.h"

#include <mmsystem.h>

#include <algorithm>
#include <cstring>

namespace platform_winmm::midi {
namespace {

// Turns the bytes of a MIDI file into one stream of timed events. ReadSong checks the header,
// walks the chunks and hands each track to ReadTrack, which appends its events, stamped with their
// ticks from the start, to one list shared by all tracks. A stable sort by tick merges them, and a
// last pass writes MIDIEVENT records with delta times and follows the tempo to get milliseconds.
// The caller's Song is written only when all of that succeeded.
constexpr size_t kMaxTracks = 256;
constexpr size_t kMaxEvents = 1 << 20;  // far beyond any game's song; bounds the memory
constexpr DWORD kDefaultTempo = 500000;

// Failure is sticky: a read past the end clears `ok`, gives 0 and does not move `at`, so a caller
// may make several reads and test `ok` once after them.
struct Reader {
    const uint8_t* at;
    const uint8_t* end;
    bool ok = true;

    size_t Left() const { return static_cast<size_t>(end - at); }
    uint32_t Byte()
    {
        if (at >= end) return ok = false, 0;
        return *at++;
    }
    uint32_t Big(int bytes)
    {
        uint32_t value = 0;
        for (int i = 0; i < bytes; ++i) value = value << 8 | Byte();
        return value;
    }
    // A variable-length quantity: at most four bytes.
    uint32_t Variable()
    {
        // Seven bits a byte, high group first, the top bit telling that more follow: 0x81 0x48
        // gives 1 << 7 | 0x48, which is 200.
        uint32_t value = 0;
        for (int i = 0; i < 4; ++i) {
            uint32_t byte = Byte();
            value = value << 7 | (byte & 0x7F);
            if (!(byte & 0x80)) return value;
        }
        return ok = false, 0;
    }
};

struct Timed {
    uint64_t tick;
    size_t order;  // keeps events of one tick in their file order
    DWORD event;
    std::vector<uint8_t> data;  // a system exclusive message, F0 to F7
};

// Takes the reader by value, so the caller's position stays put. On false, `out` may already hold
// some of the track's events; ReadSong then drops the whole list.
bool ReadTrack(Reader track, std::vector<Timed>& out)
{
    uint64_t tick = 0;
    uint32_t running = 0;
    while (track.ok && track.Left() > 0) {
        // Added for skipped meta events too, or all that follows them in the track would come
        // early.
        tick += track.Variable();
        uint32_t status = track.Byte();
        if (!track.ok) return false;
        if (status == 0xFF) {
            uint32_t type = track.Byte(), length = track.Variable();
            if (!track.ok || length > track.Left()) return false;
            if (type == 0x2F) {  // the end of the track: the song lasts to it
                out.push_back({tick, out.size(), DWORD(MEVT_NOP) << 24, {}});
                return true;
            }
            if (type == 0x51) {
                if (length != 3) return false;
                DWORD tempo = static_cast<DWORD>(track.Big(3));
                out.push_back({tick, out.size(), (DWORD(MEVT_TEMPO) << 24) | tempo, {}});
            } else {
                track.at += length;
            }
            running = 0;
        } else if (status == 0xF0 || status == 0xF7) {
            uint32_t length = track.Variable();
            if (!track.ok || length > track.Left()) return false;
            Timed sysex{tick, out.size(), 0, {}};
            size_t prefix = status == 0xF0 ? 1 : 0;
            // The file leaves out the F0 that opens a message, so it is put back here; the fill
            // value matters for that first byte only, the copy overwriting the rest. An F7 event's
            // bytes are taken as they stand.
            sysex.data.assign(prefix + length, 0xF0);
            if (length) std::memcpy(sysex.data.data() + prefix, track.at, length);
            track.at += length;
            sysex.event = MEVT_F_LONG | (DWORD(MEVT_LONGMSG) << 24) | DWORD(sysex.data.size());
            if (!sysex.data.empty()) out.push_back(std::move(sysex));
            running = 0;
        } else {
            uint32_t first;
            if (status & 0x80) {
                if (status > 0xEF) return false;  // no other system messages in a file
                running = status;
                first = track.Byte();
            } else {
                if (!running) return false;  // data with no status before it
                first = status;
                status = running;
            }
            uint32_t kind = status & 0xF0;
            uint32_t second = (kind == 0xC0 || kind == 0xD0) ? 0 : track.Byte();
            if (!track.ok || (first | second) & 0x80) return false;
            // Packed as midiOutShortMsg takes it: 90 3C 64 becomes 0x00643C90, and the zero top
            // byte is MEVT_SHORTMSG.
            out.push_back({tick, out.size(), status | first << 8 | second << 16, {}});
        }
        if (out.size() > kMaxEvents) return false;
    }
    return false;  // a track must end with its end-of-track event
}

}  // namespace

bool ReadSong(const uint8_t* bytes, size_t size, Song* song)
{
    Reader file{bytes, bytes + size};
    if (size < 14 || file.Big(4) != 0x4D546864) return false;  // "MThd"
    uint32_t headerLength = file.Big(4);
    if (headerLength < 6 || headerLength > file.Left()) return false;
    uint32_t format = file.Big(2), tracks = file.Big(2), division = file.Big(2);
    file.at += headerLength - 6;
    if (format > 2 || tracks == 0 || tracks > kMaxTracks || division == 0) return false;
    if ((division & 0x8000) == 0 && (division & 0x7FFF) == 0) return false;

    std::vector<Timed> timed;
    // Counts track chunks only, so a foreign chunk does not use up one of the declared tracks.
    for (uint32_t read = 0; read < tracks;) {
        if (file.Left() < 8) return false;
        uint32_t id = file.Big(4), length = file.Big(4);
        if (length > file.Left()) return false;
        Reader chunk{file.at, file.at + length};
        file.at += length;
        if (id != 0x4D54726B) continue;  // chunks other than "MTrk" are skipped
        if (!ReadTrack(chunk, timed)) return false;
        ++read;
    }
    std::stable_sort(timed.begin(), timed.end(),
                     [](const Timed& a, const Timed& b) { return a.tick < b.tick; });

    Song result;
    result.timeDiv = division;
    uint64_t previous = 0;
    double ms = 0;
    DWORD tempo = kDefaultTempo;
    auto msPerTick = [&]() {
        // SMPTE division: 0xE728 has a high byte of -25 and a low byte of 40, so 1000 ticks a
        // second and 1 ms a tick.
        if (division & 0x8000) {
            int fps = -static_cast<int8_t>(division >> 8);
            return 1000.0 / (double(fps) * double(division & 0xFF));
        }
        return tempo / 1000.0 / double(division);
    };
    for (const Timed& event : timed) {
        uint64_t delta = event.tick - previous;
        if (delta > 0xFFFFFFFFu) return false;
        ms += double(delta) * msPerTick();
        previous = event.tick;
        result.starts.push_back(result.events.size());
        result.times.push_back(static_cast<DWORD>(ms));
        result.events.push_back(static_cast<DWORD>(delta));
        result.events.push_back(0);
        result.events.push_back(event.event);
        if (!event.data.empty()) {
            // The length in the event excludes the padding: 5 bytes take 2 words, the last 3 bytes
            // zero.
            size_t words = (event.data.size() + 3) / 4;
            size_t at = result.events.size();
            result.events.resize(at + words, 0);
            std::memcpy(result.events.data() + at, event.data.data(), event.data.size());
        }
        // Changed after the event's own delta was timed, since that delta passed at the old tempo.
        if (MEVT_EVENTTYPE(event.event) == MEVT_TEMPO && !(event.event & MEVT_F_LONG))
            tempo = MEVT_EVENTPARM(event.event);
    }
    result.lengthMs = static_cast<DWORD>(ms + 0.5);
    *song = std::move(result);
    return true;
}

}  // namespace platform_winmm::midi
