// Record and replay: with the record setting the platform writes every input the program
// could see (the messages it is given and when, key and pointer state, the joystick, the
// clocks, activation and minimise) to a file as it goes; with the replay setting it answers
// each of those calls from the file instead of the machine, and stops with one line naming
// the frame and the call where the program's calls leave the recording.
#ifndef PLATFORM_REPLAY_REPLAY_H
#define PLATFORM_REPLAY_REPLAY_H

#include <windows.h>

#include "replay/replay_format.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform_replay {

bool Recording();
bool Replaying();

// PeekMessageA's entry: a new pass of the message loop. While replaying, the input events
// recorded for this pass are delivered here; true when they were (the live event path must
// then not run).
bool Pass();

// The answer of a call: recorded and given back as it is, or read from the recording.
uint32_t Value(Call call, uint32_t argument, uint32_t live);
uint64_t Value64(Call call, uint32_t argument, uint64_t live);
// A call that fills `data` (`size` bytes) and gives a result: both recorded, or both read.
uint32_t Filled(Call call, uint32_t argument, uint32_t result, void* data, size_t size);

// Held while the live event path turns the machine's events into input: the effects below
// are recorded only then, and the calls they make are recorded inside them, so that a replay
// delivering the effect makes the same calls. The event path reaches recorded calls only
// through these effects.
struct LiveInput {
    LiveInput();
    ~LiveInput();
    LiveInput(const LiveInput&) = delete;
    LiveInput& operator=(const LiveInput&) = delete;
};

// Input events as the event path delivers them; recorded while recording.
void RecordInputMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
void RecordKeyText(const std::string& text);
void RecordMousePosition(POINT point);
void RecordMinimized(HWND hwnd, bool minimized);
void RecordActive(HWND hwnd);
void RecordSurfacesLost(HWND hwnd, bool lost);

// Where a replay delivers the input events it reads; the window library (user32) registers it.
struct InputSink {
    void (*message)(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    void (*keyText)(const std::string& text);
    void (*mousePosition)(POINT point);
    void (*minimized)(HWND hwnd, bool minimized);
    void (*active)(HWND hwnd);
    void (*surfacesLost)(HWND hwnd, bool lost);
};
void SetInputSink(const InputSink* sink);

// The program's end: recorded; while replaying, checked against the recorded end.
void Finish(int exitCode);

// Back to no recording or replay (for tests), closing the file.
void Stop();

}  // namespace platform_replay

#endif
