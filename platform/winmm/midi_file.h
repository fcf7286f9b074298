// Standard MIDI files (formats 0, 1 and 2) read into one stream of midiStream events.
#ifndef PLATFORM_WINMM_MIDI_FILE_H
#define PLATFORM_WINMM_MIDI_FILE_H

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform_winmm::midi {

struct Song {
    DWORD timeDiv = 0;
    // MIDIEVENT records one after another (delta ticks, stream 0, event, parameters), the
    // tracks merged in time order; tempo changes as MEVT_TEMPO.
    std::vector<DWORD> events;
    // Where each event starts in `events` and when it is due, in milliseconds from the start.
    std::vector<size_t> starts;
    std::vector<DWORD> times;
    DWORD lengthMs = 0;
};

// False for anything that is not a well-formed file: every length and count is checked
// against the bytes there are.
bool ReadSong(const uint8_t* bytes, size_t size, Song* song);

}  // namespace platform_winmm::midi

#endif
