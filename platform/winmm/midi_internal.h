// winmm's MIDI inside: the software synthesiser behind the one MIDI output device, the ports
// (midiOut and midiStream handles) and their notifications.
#ifndef PLATFORM_WINMM_MIDI_INTERNAL_H
#define PLATFORM_WINMM_MIDI_INTERNAL_H

#include <windows.h>
#include <mmsystem.h>

#include <cstddef>
#include <cstdint>

namespace platform_winmm::midi {

// The synthesiser: FluidSynth with a General MIDI sound font, playing into the audio device
// DirectSound shares.
// True when the library loads and a sound font is found: the device exists.
bool Available();
// Starts the synthesiser for a port (the first loads the sound font and joins the audio
// device); MMSYSERR_NOERROR, or MMSYSERR_NODRIVER without a library, sound font or device.
MMRESULT Acquire();
void Release();  // the synthesiser stops with its last port
// Plays a message at once: a short message packed as midiOutShortMsg takes it, or a run of
// bytes (system exclusive messages, channel messages with running status).
void Send(DWORD message);
void SendBytes(const uint8_t* bytes, size_t size);
// Every note off, every controller back to its default, on all channels.
void Silence();
// Both channels' volume, 0 to 0xFFFF each, left in the low word.
void SetVolume(DWORD volume);
DWORD Volume();

// Called on the audio thread before each piece it renders: plays what is due now and gives how
// many frames may be rendered before the next event (at most `frames`, at least 1).
using Sequencer = size_t (*)(size_t frames);
void SetSequencer(Sequencer sequencer);

// Renders `frames` frames (stereo, 16-bit) into `out`, running the sequencer between pieces.
void Render(int16_t* out, size_t frames);

// A port's callback as midiOutOpen and midiStreamOpen took it.
struct Callback {
    DWORD type = CALLBACK_NULL;
    DWORD_PTR target = 0;
    DWORD_PTR instance = 0;
};
// Checks the open flags' callback; MMSYSERR_NOERROR or the error midiOutOpen gives.
MMRESULT CheckCallback(DWORD flags, DWORD_PTR target);
void Notify(const Callback& callback, HMIDIOUT port, UINT message, DWORD_PTR param1,
            DWORD_PTR param2);

// Milliseconds a stream has played since it last stopped (0 for a handle that is no stream).
DWORD PlayedMs(HMIDISTRM stream);

}  // namespace platform_winmm::midi

#endif
