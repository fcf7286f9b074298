// midiOut and midiStream: the ports of the one MIDI output device (the synthesiser, also
// reached through MIDI_MAPPER). A stream's events are played by the audio thread as it
// renders, each at its own frame.
#include "winmm/midi_internal.h"

#include "common/hooks.h"
#include "common/state.h"
#include "sdl/audio_glue.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <deque>
#include <mutex>
#include <vector>

namespace platform_winmm::midi {
namespace {

// Plays queued MIDIEVENT buffers in step with the audio. A port is a heap object whose address is
// the handle given to the program; it is looked up in the list of open ports before use.
// midiStreamOut queues a prepared header, midiStreamRestart lets the stream run, and Sequence,
// called before each rendered piece, sends the events that are due and returns how long the next
// piece may be. Finished buffers and position callbacks are gathered as Pending while the lock is
// held and delivered after it is released.
constexpr DWORD kDefaultTempo = 500000;  // microseconds a quarter note: 120 a minute
constexpr DWORD kDefaultTimeDiv = 96;    // ticks a quarter note
constexpr size_t kEventHeader = 3 * sizeof(DWORD);

// Made by Open and deleted by Close. `callback` and `stream` are set before the port joins the
// list and stay as they are.
struct Port {
    Callback callback;
    bool stream = false;
    // Streams only, under the ports' lock.
    bool paused = true;  // a stream opens paused; midiStreamRestart plays it
    DWORD tempo = kDefaultTempo;
    DWORD timeDiv = kDefaultTimeDiv;
    // The headers belong to the program; each is lent from midiStreamOut until Finish marks it
    // done.
    std::deque<MIDIHDR*> queue;
    double wait = 0;          // frames until the event at the front buffer's offset
    bool waitLoaded = false;  // `wait` includes that event's delta time
    double played = 0;        // frames played since the stream last stopped
    double ticks = 0;         // ticks played since then, at the tempo of each piece
};

struct Ports {
    std::mutex lock;  // the list and the streams' state, shared with the audio thread
    std::vector<Port*> open;
};

Ports& State() { return platform_common::KeptState<Ports>(); }

// A notification to give once the lock is let go: callbacks may call back into winmm.
struct Pending {
    Callback callback;
    HMIDIOUT port;
    UINT message;
    DWORD_PTR param;
};

// The lock must be held. Only addresses are compared, so a closed or foreign handle is never
// dereferenced and gives nullptr.
Port* Find(const void* handle)
{
    for (Port* port : State().open)
        if (port == handle) return port;
    return nullptr;
}

// For callers without the lock: the mutex is not recursive, so code that already holds it must use
// Find instead.
Port* FindLocked(const void* handle)
{
    std::lock_guard<std::mutex> hold(State().lock);
    return Find(handle);
}

HMIDIOUT Handle(Port* port) { return reinterpret_cast<HMIDIOUT>(port); }

// 0 stands for a division that cannot be timed: Play then adds no wait for a delta, and Sequence
// counts no ticks.
double FramesPerTick(const Port& port)
{
    const double rate = platform_sdl::audio::kRate;
    // The sign of the second byte picks the format: 0xE728 gives -25 and 40, so 1000 ticks a
    // second; 96 has a second byte of 0 and counts ticks a quarter note.
    int8_t smpte = static_cast<int8_t>((port.timeDiv >> 8) & 0xFF);
    if (smpte < 0) {  // SMPTE: frames a second (negated) and ticks a frame
        double ticksPerSecond = double(-smpte) * double(port.timeDiv & 0xFF);
        return ticksPerSecond > 0 ? rate / ticksPerSecond : 0;
    }
    DWORD perQuarter = port.timeDiv & 0x7FFF;
    // With 48000 frames a second, a tempo of 500000 and 96 ticks a quarter note, a tick would last
    // 48000 * 500000 / 96000000 = 250 frames.
    return perQuarter ? rate * port.tempo / (1e6 * perQuarter) : 0;
}

// The size of the event at `offset` of a buffer holding `bytes`, 0 where none fits.
size_t EventSize(const MIDIHDR& header, DWORD bytes, DWORD offset)
{
    // Needs `offset` <= `bytes`, which Play checks first: the subtraction is unsigned and would
    // wrap.
    if (bytes - offset < kEventHeader) return 0;
    DWORD event;
    std::memcpy(&event, header.lpData + offset + 2 * sizeof(DWORD), sizeof event);
    if (!(event & MEVT_F_LONG)) return kEventHeader;
    // Long events are padded to a whole DWORD: a length of 5 takes 8 bytes after the header, 20 in
    // all. The padding has to lie in the buffer too, or the event does not fit.
    size_t length = (MEVT_EVENTPARM(event) + 3u) & ~size_t(3);
    return length <= bytes - offset - kEventHeader ? kEventHeader + length : 0;
}

// Call with the lock held and the header already off the queue: once MHDR_INQUEUE is cleared, the
// program may unprepare the header or queue it again.
void Finish(Port& port, MIDIHDR* header, std::vector<Pending>& pending)
{
    header->dwFlags = (header->dwFlags & ~DWORD(MHDR_INQUEUE)) | MHDR_DONE;
    pending.push_back(
        {port.callback, Handle(&port), MOM_DONE, reinterpret_cast<DWORD_PTR>(header)});
}

// Plays a stream's due events; gives the frames until its next one (`limit` when none is near).
size_t Play(Port& port, size_t limit, std::vector<Pending>& pending)
{
    while (!port.paused && !port.queue.empty()) {
        MIDIHDR* header = port.queue.front();
        DWORD bytes = std::min(header->dwBytesRecorded, header->dwBufferLength);
        size_t size = header->dwOffset <= bytes ? EventSize(*header, bytes, header->dwOffset) : 0;
        if (size == 0) {  // the buffer is played (a torn last event is dropped)
            // `wait` keeps its remainder, so the next buffer's first delta counts on from this
            // one's last event.
            port.queue.pop_front();
            port.waitLoaded = false;
            Finish(port, header, pending);
            continue;
        }
        const char* at = header->lpData + header->dwOffset;
        DWORD delta, event;
        std::memcpy(&delta, at, sizeof delta);
        std::memcpy(&event, at + 2 * sizeof(DWORD), sizeof event);
        // The same event is met again before every piece until it is due, so its delta must be
        // added once only. It is converted at the tempo of that moment; a tempo change by
        // midiStreamProperty acts on the waits from the next event on.
        if (!port.waitLoaded) {
            port.wait += delta * FramesPerTick(port);
            port.waitLoaded = true;
        }
        // Less than a frame left counts as due. The rounding is not lost: a wait of 250.4 gives a
        // piece of 251 frames and leaves -0.6, so a next delta of 250.4 waits 249.8.
        if (port.wait >= 1) return std::min(limit, static_cast<size_t>(std::ceil(port.wait)));
        DWORD parm = MEVT_EVENTPARM(event);
        // The callback flag sits in the byte that holds the type and is masked off; the long flag
        // stays, being part of MEVT_LONGMSG.
        switch (MEVT_EVENTTYPE(event & ~DWORD(MEVT_F_CALLBACK))) {
        case MEVT_SHORTMSG:
            if (!(event & MEVT_F_LONG)) Send(parm);
            break;
        case MEVT_TEMPO:
            if (!(event & MEVT_F_LONG)) port.tempo = parm;
            break;
        case MEVT_LONGMSG:
            if (event & MEVT_F_LONG)
                SendBytes(reinterpret_cast<const uint8_t*>(at + kEventHeader), parm);
            break;
        default: break;  // MEVT_NOP, MEVT_COMMENT, MEVT_VERSION
        }
        if (event & MEVT_F_CALLBACK)
            pending.push_back({port.callback, Handle(&port), MOM_POSITIONCB,
                               reinterpret_cast<DWORD_PTR>(header)});
        // The program's own header holds the play position, which midiStreamOut sets to 0.
        header->dwOffset += static_cast<DWORD>(size);
        port.waitLoaded = false;
    }
    return limit;
}

void Deliver(const std::vector<Pending>& pending)
{
    for (const Pending& p : pending) Notify(p.callback, p.port, p.message, p.param, 0);
}

// Two passes: the first sends what is due in every stream and finds the shortest time to a next
// event, the second moves all running streams on by that one piece. Cutting the piece there lets
// each event take effect at its frame.
size_t Sequence(size_t frames)
{
    std::vector<Pending> pending;
    size_t piece = frames;
    {
        std::lock_guard<std::mutex> hold(State().lock);
        for (Port* port : State().open)
            if (port->stream) piece = std::min(piece, Play(*port, frames, pending));
        piece = std::max<size_t>(piece, 1);
        // A stream with no buffer queued stands still, so the gap before the next buffer does not
        // count as played.
        for (Port* port : State().open)
            if (port->stream && !port->paused && !port->queue.empty()) {
                if (port->waitLoaded) port->wait -= double(piece);
                port->played += double(piece);
                double perTick = FramesPerTick(*port);
                // Summed piece by piece since the tempo may change between pieces; dividing the
                // total frames by the present tempo would give a wrong count.
                if (perTick > 0) port->ticks += double(piece) / perTick;
            }
    }
    Deliver(pending);
    return piece;
}

// Gives every queued buffer back, done, and rewinds the stream; it stays paused.
void StopLocked(Port& port, std::vector<Pending>& pending)
{
    // Tempo and time division are left alone: a restarted stream goes on with the last ones set.
    port.paused = true;
    port.played = 0;
    port.ticks = 0;
    port.wait = 0;
    port.waitLoaded = false;
    while (!port.queue.empty()) {
        MIDIHDR* header = port.queue.front();
        port.queue.pop_front();
        Finish(port, header, pending);
    }
}

MMRESULT Open(Port** out, UINT deviceId, DWORD_PTR callback, DWORD_PTR instance, DWORD flags,
              bool stream)
{
    if (deviceId != MIDI_MAPPER && deviceId >= midiOutGetNumDevs()) return MMSYSERR_BADDEVICEID;
    if (MMRESULT check = CheckCallback(flags, callback)) return check;
    // Comes after the checks, so that a refused open has no synthesiser to give back. Any failure
    // is told as MIDIERR_NODEVICE to a caller that asked for the mapper.
    if (MMRESULT started = Acquire()) return deviceId == MIDI_MAPPER ? MIDIERR_NODEVICE : started;
    auto* port = new Port;
    port->callback = {static_cast<DWORD>(flags & CALLBACK_TYPEMASK), callback, instance};
    port->stream = stream;
    {
        std::lock_guard<std::mutex> hold(State().lock);
        State().open.push_back(port);
    }
    SetSequencer(&Sequence);
    *out = port;
    // Given outside the lock, and before the program's handle variable is filled: a callback
    // function gets the handle as its argument.
    Notify(port->callback, Handle(port), MOM_OPEN, 0, 0);
    return MMSYSERR_NOERROR;
}

MMRESULT Close(const void* handle, bool stream)
{
    std::vector<Pending> pending;
    Port* port = nullptr;
    {
        std::lock_guard<std::mutex> hold(State().lock);
        port = Find(handle);
        if (!port || port->stream != stream) return MMSYSERR_INVALHANDLE;
        StopLocked(*port, pending);
        auto& open = State().open;
        // Off the list before the lock is let go, so the audio thread cannot reach the port that
        // is deleted below.
        open.erase(std::remove(open.begin(), open.end(), port), open.end());
    }
    Deliver(pending);
    Silence();
    Notify(port->callback, Handle(port), MOM_CLOSE, 0, 0);
    delete port;
    // Last, since Silence needs the synthesiser, and without the lock: closing the device waits
    // for its callback, which itself takes the lock in Sequence.
    Release();
    return MMSYSERR_NOERROR;
}

}  // namespace

DWORD PlayedMs(HMIDISTRM stream)
{
    std::lock_guard<std::mutex> hold(State().lock);
    Port* port = Find(stream);
    return port ? static_cast<DWORD>(port->played * 1000.0 / platform_sdl::audio::kRate) : 0;
}

}  // namespace platform_winmm::midi

using namespace platform_winmm::midi;

UINT WINAPI midiOutGetNumDevs(void) { return Available() ? 1 : 0; }

MMRESULT WINAPI midiOutGetDevCapsA(UINT_PTR deviceId, LPMIDIOUTCAPSA caps, UINT size)
{
    if (!caps) return MMSYSERR_INVALPARAM;
    // MIDI_MAPPER is a 32-bit -1; a pointer-sized -1 is taken for the mapper too.
    bool mapper = deviceId == MIDI_MAPPER || deviceId == static_cast<UINT_PTR>(-1);
    if (!mapper && deviceId >= midiOutGetNumDevs()) return MMSYSERR_BADDEVICEID;
    if (mapper && midiOutGetNumDevs() == 0) return MMSYSERR_BADDEVICEID;
    MIDIOUTCAPSA full{};
    full.wMid = 0xFFFF;  // no maker registered
    full.wPid = 0xFFFF;
    full.vDriverVersion = 0x0100;
    std::strncpy(full.szPname, mapper ? "MIDI Mapper" : "FluidSynth General MIDI", MAXPNAMELEN - 1);
    full.wTechnology = mapper ? MOD_MAPPER : MOD_SWSYNTH;
    full.wVoices = 256;
    full.wNotes = 256;
    full.wChannelMask = 0xFFFF;
    full.dwSupport = MIDICAPS_VOLUME | MIDICAPS_LRVOLUME | MIDICAPS_STREAM;
    // A shorter structure (an older program's) gets what fits.
    std::memcpy(caps, &full, std::min<size_t>(size, sizeof full));
    return MMSYSERR_NOERROR;
}

MMRESULT WINAPI midiOutOpen(LPHMIDIOUT out, UINT deviceId, DWORD_PTR callback, DWORD_PTR instance,
                            DWORD flags)
{
    if (!out) return MMSYSERR_INVALPARAM;
    Port* port = nullptr;
    MMRESULT result = Open(&port, deviceId, callback, instance, flags, false);
    *out = result == MMSYSERR_NOERROR ? Handle(port) : nullptr;
    return result;
}

MMRESULT WINAPI midiOutClose(HMIDIOUT out) { return Close(out, false); }

MMRESULT WINAPI midiOutShortMsg(HMIDIOUT out, DWORD message)
{
    Port* port = FindLocked(out);
    if (!port) return MMSYSERR_INVALHANDLE;
    // A stream's messages need their status byte: running status is for plain ports.
    if (port->stream && !(message & 0x80)) return MIDIERR_BADOPENMODE;
    Send(message);
    return MMSYSERR_NOERROR;
}

MMRESULT WINAPI midiOutPrepareHeader(HMIDIOUT out, LPMIDIHDR header, UINT size)
{
    if (!FindLocked(out)) return MMSYSERR_INVALHANDLE;
    if (!header || size < sizeof(MIDIHDR) || !header->lpData) return MMSYSERR_INVALPARAM;
    header->dwFlags = (header->dwFlags & ~DWORD(MHDR_DONE)) | MHDR_PREPARED;
    return MMSYSERR_NOERROR;
}

MMRESULT WINAPI midiOutUnprepareHeader(HMIDIOUT out, LPMIDIHDR header, UINT size)
{
    if (!FindLocked(out)) return MMSYSERR_INVALHANDLE;
    if (!header || size < sizeof(MIDIHDR)) return MMSYSERR_INVALPARAM;
    // The audio thread clears MHDR_INQUEUE in Finish, so the flags are read and changed under the
    // lock. FindLocked has let it go by now.
    std::lock_guard<std::mutex> hold(State().lock);
    if (header->dwFlags & MHDR_INQUEUE) return MIDIERR_STILLPLAYING;
    header->dwFlags &= ~DWORD(MHDR_PREPARED);
    return MMSYSERR_NOERROR;
}

MMRESULT WINAPI midiOutLongMsg(HMIDIOUT out, LPMIDIHDR header, UINT size)
{
    Port* port = FindLocked(out);
    if (!port) return MMSYSERR_INVALHANDLE;
    if (!header || size < sizeof(MIDIHDR) || !header->lpData) return MMSYSERR_INVALPARAM;
    if (!(header->dwFlags & MHDR_PREPARED)) return MIDIERR_UNPREPARED;
    if (header->dwFlags & MHDR_INQUEUE) return MIDIERR_STILLPLAYING;
    header->dwFlags &= ~DWORD(MHDR_DONE);
    // Played before the call returns, so MOM_DONE is given on the caller's own thread; the length
    // is dwBufferLength, not dwBytesRecorded.
    SendBytes(reinterpret_cast<const uint8_t*>(header->lpData), header->dwBufferLength);
    header->dwFlags |= MHDR_DONE;
    Notify(port->callback, out, MOM_DONE, reinterpret_cast<DWORD_PTR>(header), 0);
    return MMSYSERR_NOERROR;
}

MMRESULT WINAPI midiOutReset(HMIDIOUT out)
{
    std::vector<Pending> pending;
    {
        std::lock_guard<std::mutex> hold(State().lock);
        Port* port = Find(out);
        if (!port) return MMSYSERR_INVALHANDLE;
        if (port->stream) StopLocked(*port, pending);
    }
    Deliver(pending);
    Silence();
    return MMSYSERR_NOERROR;
}

MMRESULT WINAPI midiOutSetVolume(HMIDIOUT out, DWORD volume)
{
    if (!FindLocked(out)) return MMSYSERR_INVALHANDLE;
    SetVolume(volume);
    return MMSYSERR_NOERROR;
}

MMRESULT WINAPI midiOutGetVolume(HMIDIOUT out, LPDWORD volume)
{
    if (!FindLocked(out)) return MMSYSERR_INVALHANDLE;
    if (!volume) return MMSYSERR_INVALPARAM;
    *volume = Volume();
    return MMSYSERR_NOERROR;
}

MMRESULT WINAPI midiStreamOpen(LPHMIDISTRM stream, LPUINT deviceId, DWORD count, DWORD_PTR callback,
                               DWORD_PTR instance, DWORD flags)
{
    if (!stream || !deviceId || count != 1) return MMSYSERR_INVALPARAM;
    *stream = nullptr;
    Port* port = nullptr;
    MMRESULT result = Open(&port, *deviceId, callback, instance, flags, true);
    if (result == MMSYSERR_NOERROR) *stream = reinterpret_cast<HMIDISTRM>(port);
    return result;
}

MMRESULT WINAPI midiStreamClose(HMIDISTRM stream) { return Close(stream, true); }

MMRESULT WINAPI midiStreamOut(HMIDISTRM stream, LPMIDIHDR header, UINT size)
{
    // The header is checked before the handle, as winmm checks them.
    if (!header || size < sizeof(MIDIHDR) || !header->lpData) return MMSYSERR_INVALPARAM;
    std::lock_guard<std::mutex> hold(State().lock);
    Port* port = Find(stream);
    if (!port || !port->stream) return MMSYSERR_INVALHANDLE;
    if (!(header->dwFlags & MHDR_PREPARED)) return MIDIERR_UNPREPARED;
    if (header->dwFlags & MHDR_INQUEUE) return MIDIERR_STILLPLAYING;
    header->dwFlags = (header->dwFlags & ~DWORD(MHDR_DONE)) | MHDR_INQUEUE | MHDR_ISSTRM;
    header->dwOffset = 0;
    port->queue.push_back(header);
    return MMSYSERR_NOERROR;
}

MMRESULT WINAPI midiStreamRestart(HMIDISTRM stream)
{
    std::lock_guard<std::mutex> hold(State().lock);
    Port* port = Find(stream);
    if (!port || !port->stream) return MMSYSERR_INVALHANDLE;
    port->paused = false;
    return MMSYSERR_NOERROR;
}

MMRESULT WINAPI midiStreamPause(HMIDISTRM stream)
{
    {
        std::lock_guard<std::mutex> hold(State().lock);
        Port* port = Find(stream);
        if (!port || !port->stream) return MMSYSERR_INVALHANDLE;
        // The queue, `wait` and dwOffset are kept, so midiStreamRestart resumes inside the
        // interrupted wait. Controllers are not reset either, as midiStreamStop does through
        // Silence.
        port->paused = true;
    }
    // The notes sounding stop; the position is kept.
    for (DWORD channel = 0; channel < 16; ++channel) Send(0xB0 | channel | (123u << 8));
    return MMSYSERR_NOERROR;
}

MMRESULT WINAPI midiStreamStop(HMIDISTRM stream)
{
    std::vector<Pending> pending;
    {
        std::lock_guard<std::mutex> hold(State().lock);
        Port* port = Find(stream);
        if (!port || !port->stream) return MMSYSERR_INVALHANDLE;
        StopLocked(*port, pending);
    }
    Deliver(pending);
    Silence();
    return MMSYSERR_NOERROR;
}

MMRESULT WINAPI midiStreamProperty(HMIDISTRM stream, LPBYTE data, DWORD property)
{
    std::lock_guard<std::mutex> hold(State().lock);
    Port* port = Find(stream);
    if (!port || !port->stream) return MMSYSERR_INVALHANDLE;
    bool set = property & MIDIPROP_SET, get = property & MIDIPROP_GET;
    // Exactly one of the two flags must be given: neither or both makes `set` equal `get`.
    if (set == get || !data) return MMSYSERR_INVALPARAM;
    DWORD which = property & ~DWORD(MIDIPROP_SET | MIDIPROP_GET);
    DWORD* value = nullptr;
    if (which == MIDIPROP_TEMPO)
        value = &port->tempo;
    else if (which == MIDIPROP_TIMEDIV)
        value = &port->timeDiv;
    else
        return MMSYSERR_INVALPARAM;
    // Both property structures are a size and a value.
    DWORD sizeAndValue[2];
    std::memcpy(sizeAndValue, data, sizeof sizeAndValue);
    // The caller fills in the size for a get as well; the one test serves both structures, as they
    // are equal in size.
    if (sizeAndValue[0] != sizeof(MIDIPROPTEMPO)) return MMSYSERR_INVALPARAM;
    if (set) {
        *value = sizeAndValue[1];
    } else {
        std::memcpy(data + sizeof(DWORD), value, sizeof(DWORD));
    }
    return MMSYSERR_NOERROR;
}

// Milliseconds and ticks played since the stream last stopped; the song position pointer
// (sixteenth notes) where the time division counts ticks a quarter note. Any other format is
// answered in milliseconds.
MMRESULT WINAPI midiStreamPosition(HMIDISTRM stream, LPMMTIME time, UINT size)
{
    std::lock_guard<std::mutex> hold(State().lock);
    Port* port = Find(stream);
    if (!port || !port->stream) return MMSYSERR_INVALHANDLE;
    if (!time || size < sizeof(MMTIME)) return MMSYSERR_INVALPARAM;
    // 0 for an SMPTE division, which sends TIME_MIDI to the milliseconds below. With 96, a
    // sixteenth note is 24 ticks, so 240 ticks give position 10.
    DWORD perQuarter = port->timeDiv & 0x8000 ? 0 : port->timeDiv & 0x7FFF;
    if (time->wType == TIME_TICKS) {
        time->u.ticks = static_cast<DWORD>(port->ticks);
    } else if (time->wType == TIME_MIDI && perQuarter >= 4) {
        time->u.midi.songptrpos = static_cast<DWORD>(port->ticks / (perQuarter / 4.0));
    } else {
        time->wType = TIME_MS;
        time->u.ms = static_cast<DWORD>(port->played * 1000.0 / platform_sdl::audio::kRate);
    }
    return MMSYSERR_NOERROR;
}
