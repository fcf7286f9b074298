// The MIDI output device: FluidSynth rendering General MIDI into the shared audio device.
//
// The library is loaded with dlopen at the first use rather than linked: the program's users
// need neither FluidSynth nor a sound font to start it, and without them MIDI is simply absent
// (no device), as on a Windows machine without a synthesiser.
#include "winmm/midi_internal.h"

#include "testing.h"
#include "common/hooks.h"
#include "common/settings.h"
#include "common/state.h"
#include "sdl/audio_glue.h"

#include <algorithm>
#include <atomic>
#include <dirent.h>
#include <dlfcn.h>
#include <mutex>
#include <string>
#include <unistd.h>
#include <vector>

#ifdef GAMELAYER_HAVE_FLUIDSYNTH
#include <fluidsynth.h>
#endif

namespace platform_winmm::midi {

namespace {

#ifdef GAMELAYER_HAVE_FLUIDSYNTH
// Keeps one FluidSynth synthesiser for all ports, counted by Synth::users. The first Acquire loads
// the library, picks a sound font, builds the synthesiser and opens the audio device; the last
// Release closes the device and deletes the synthesiser. Send and SendBytes translate MIDI
// messages into library calls, and the device's callback runs Render, which asks the sequencer to
// play what is due before each piece of samples it has the library write. Built without
// GAMELAYER_HAVE_FLUIDSYNTH, no device is reported, Acquire fails and Render writes silence.
constexpr const char* kSoundFontDir = "/usr/share/sounds/sf2";

// The library's entry points, typed from its own header.
struct Library {
    // Set at the first attempt, so a failed load is not tried again; `handle` stays null unless
    // every function was found.
    bool tried = false;
    void* handle = nullptr;
    decltype(&new_fluid_settings) newSettings = nullptr;
    decltype(&delete_fluid_settings) deleteSettings = nullptr;
    decltype(&fluid_settings_setnum) setNum = nullptr;
    decltype(&fluid_settings_setint) setInt = nullptr;
    decltype(&new_fluid_synth) newSynth = nullptr;
    decltype(&delete_fluid_synth) deleteSynth = nullptr;
    decltype(&fluid_synth_sfload) sfload = nullptr;
    decltype(&fluid_synth_write_s16) writeS16 = nullptr;
    decltype(&fluid_synth_noteon) noteOn = nullptr;
    decltype(&fluid_synth_noteoff) noteOff = nullptr;
    decltype(&fluid_synth_cc) cc = nullptr;
    decltype(&fluid_synth_program_change) program = nullptr;
    decltype(&fluid_synth_pitch_bend) pitchBend = nullptr;
    decltype(&fluid_synth_channel_pressure) channelPressure = nullptr;
    decltype(&fluid_synth_key_pressure) keyPressure = nullptr;
    decltype(&fluid_synth_sysex) sysex = nullptr;
    decltype(&fluid_synth_all_notes_off) allNotesOff = nullptr;
    decltype(&fluid_synth_all_sounds_off) allSoundsOff = nullptr;
    decltype(&fluid_set_log_function) setLog = nullptr;
};

// T comes from the member passed in, and the cast checks nothing: name and member must belong
// together.
template <typename T>
bool Bind(void* handle, const char* name, T* to)
{
    *to = reinterpret_cast<T>(dlsym(handle, name));
    return *to != nullptr;
}

// Loaded once and kept: unloading a library that may have started threads of its own is unsafe.
Library* LoadLibrary()
{
    Library& lib = platform_common::KeptState<Library>();
    if (lib.tried) return lib.handle ? &lib : nullptr;
    lib.tried = true;
    // RTLD_NOW makes a library with unresolved functions fail here instead of in the middle of
    // playing; RTLD_LOCAL keeps its symbols out of the lookups of other libraries.
    void* handle = dlopen("libfluidsynth.so.3", RTLD_NOW | RTLD_LOCAL);
    if (!handle) return nullptr;
    bool ok = Bind(handle, "new_fluid_settings", &lib.newSettings) &&
              Bind(handle, "delete_fluid_settings", &lib.deleteSettings) &&
              Bind(handle, "fluid_settings_setnum", &lib.setNum) &&
              Bind(handle, "fluid_settings_setint", &lib.setInt) &&
              Bind(handle, "new_fluid_synth", &lib.newSynth) &&
              Bind(handle, "delete_fluid_synth", &lib.deleteSynth) &&
              Bind(handle, "fluid_synth_sfload", &lib.sfload) &&
              Bind(handle, "fluid_synth_write_s16", &lib.writeS16) &&
              Bind(handle, "fluid_synth_noteon", &lib.noteOn) &&
              Bind(handle, "fluid_synth_noteoff", &lib.noteOff) &&
              Bind(handle, "fluid_synth_cc", &lib.cc) &&
              Bind(handle, "fluid_synth_program_change", &lib.program) &&
              Bind(handle, "fluid_synth_pitch_bend", &lib.pitchBend) &&
              Bind(handle, "fluid_synth_channel_pressure", &lib.channelPressure) &&
              Bind(handle, "fluid_synth_key_pressure", &lib.keyPressure) &&
              Bind(handle, "fluid_synth_sysex", &lib.sysex) &&
              Bind(handle, "fluid_synth_all_notes_off", &lib.allNotesOff) &&
              Bind(handle, "fluid_synth_all_sounds_off", &lib.allSoundsOff) &&
              Bind(handle, "fluid_set_log_function", &lib.setLog);
    if (!ok) {
        // It can be closed here because none of the functions looked up has been called yet.
        // Members bound before the missing one stay set, but the null `handle` keeps LoadLibrary
        // from giving them out.
        dlclose(handle);
        return nullptr;
    }
    // The library's warnings (a font's odd samples, say) are no business of the game's output.
    for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG})
        lib.setLog(level, nullptr, nullptr);
    lib.handle = handle;
    return &lib;
}
#endif

#ifdef GAMELAYER_HAVE_FLUIDSYNTH
bool Readable(const std::string& path) { return !path.empty() && access(path.c_str(), R_OK) == 0; }

// The sound font: the setting's when one is set (only that one), else the system's default
// General MIDI font, else the first .sf2 file of the sound-font folder.
std::string FindSoundFont()
{
    const std::string& chosen = platform_common::settings::Current().soundfont;
    // An unreadable choice gives an empty path, and so no MIDI device, rather than another font.
    if (!chosen.empty()) return Readable(chosen) ? chosen : std::string();
    std::string path = std::string(kSoundFontDir) + "/default-GM.sf2";
    if (Readable(path)) return path;
    std::vector<std::string> names;
    if (DIR* dir = opendir(kSoundFontDir)) {
        while (dirent* entry = readdir(dir)) {
            std::string name = entry->d_name;
            if (name.size() > 4 && name.compare(name.size() - 4, 4, ".sf2") == 0)
                names.push_back(name);
        }
        closedir(dir);
    }
    // readdir gives no fixed order; sorting makes the choice the same on each run.
    std::sort(names.begin(), names.end());
    for (const std::string& name : names)
        if (Readable(std::string(kSoundFontDir) + "/" + name))
            return std::string(kSoundFontDir) + "/" + name;
    return {};
}
#endif

struct Synth {
    int users = 0;
    int client = 0;  // the audio device's
#ifdef GAMELAYER_HAVE_FLUIDSYNTH
    Library* lib = nullptr;
    fluid_settings_t* settings = nullptr;
    fluid_synth_t* synth = nullptr;
#endif
    // Atomic because the program's threads set it while the audio thread reads it; left and right
    // share one DWORD, so they change together.
    std::atomic<DWORD> volume{0xFFFFFFFF};
    std::atomic<Sequencer> sequencer{nullptr};
    bool testMixing = false;  // MixMidi renders instead of the device thread
};

Synth& State() { return platform_common::KeptState<Synth>(); }

void GiveBackDevice()
{
    Synth& s = State();
    // Undoes the pause MixMidi or Acquire put on the device, so the audio thread renders again.
    if (s.testMixing && s.client) platform_sdl::audio::PauseDevice(s.client, false);
    s.testMixing = false;
}

const int kRegistered = (platform_common::hooks::OnReset(GiveBackDevice), 0);

#ifdef GAMELAYER_HAVE_FLUIDSYNTH
void AudioCallback(void*, int16_t* out, size_t frames) { Render(out, frames); }
#endif

}  // namespace

bool Available()
{
#ifdef GAMELAYER_HAVE_FLUIDSYNTH
    // The library's result is remembered, but the font is looked for again on each call that gets
    // this far.
    return LoadLibrary() && !FindSoundFont().empty();
#else
    return false;
#endif
}

MMRESULT Acquire()
{
    Synth& s = State();
    if (s.users > 0) {
        ++s.users;
        return MMSYSERR_NOERROR;
    }
#ifdef GAMELAYER_HAVE_FLUIDSYNTH
    Library* lib = LoadLibrary();
    std::string font = lib ? FindSoundFont() : std::string();
    if (font.empty()) return MMSYSERR_NODRIVER;
    fluid_settings_t* settings = lib->newSettings();
    if (!settings) return MMSYSERR_NOMEM;
    // Rendering at another rate than the one the device plays and FramesPerTick counts by would
    // shift the pitch and the tempo.
    lib->setNum(settings, "synth.sample-rate", platform_sdl::audio::kRate);
    lib->setInt(settings, "synth.cpu-cores", 1);  // renders on the audio thread alone
    fluid_synth_t* synth = lib->newSynth(settings);
    if (!synth || lib->sfload(synth, font.c_str(), 1) == FLUID_FAILED) {
        if (synth) lib->deleteSynth(synth);
        // After the synthesiser, which uses the settings as long as it lives.
        lib->deleteSettings(settings);
        return MMSYSERR_NODRIVER;
    }
    s.lib = lib;
    s.settings = settings;
    s.synth = synth;
    s.volume = 0xFFFFFFFF;
    // Opened once the members above are set, since the callback may run from here on and Render
    // reads them.
    s.client = platform_sdl::audio::OpenDevice(&AudioCallback, nullptr);
    if (!s.client) {
        lib->deleteSynth(synth);
        lib->deleteSettings(settings);
        s.synth = nullptr;
        s.settings = nullptr;
        return MMSYSERR_NODRIVER;
    }
    // MixMidi was called before a port was open: the new device must not render beside it.
    if (s.testMixing) platform_sdl::audio::PauseDevice(s.client, true);
    s.users = 1;
    return MMSYSERR_NOERROR;
#else
    return MMSYSERR_NODRIVER;
#endif
}

void Release()
{
    Synth& s = State();
    if (s.users == 0 || --s.users > 0) return;
    // Closing waits for the device's callback: after it nothing renders.
    platform_sdl::audio::CloseDevice(s.client);
    s.client = 0;
#ifdef GAMELAYER_HAVE_FLUIDSYNTH
    s.lib->deleteSynth(s.synth);
    s.lib->deleteSettings(s.settings);
    s.synth = nullptr;
    s.settings = nullptr;
#endif
}

void Send(DWORD message)
{
#ifdef GAMELAYER_HAVE_FLUIDSYNTH
    Synth& s = State();
    if (!s.synth) return;
    int status = message & 0xFF, data1 = (message >> 8) & 0x7F, data2 = (message >> 16) & 0x7F;
    int channel = status & 0x0F;
    Library& lib = *s.lib;
    switch (status & 0xF0) {
    case 0x80: lib.noteOff(s.synth, channel, data1); break;
    case 0x90:
        // MIDI lets a note-on with velocity 0 stand for a note-off.
        if (data2 == 0)
            lib.noteOff(s.synth, channel, data1);
        else
            lib.noteOn(s.synth, channel, data1, data2);
        break;
    case 0xA0: lib.keyPressure(s.synth, channel, data1, data2); break;
    case 0xB0: lib.cc(s.synth, channel, data1, data2); break;
    case 0xC0: lib.program(s.synth, channel, data1); break;
    case 0xD0: lib.channelPressure(s.synth, channel, data1); break;
    // Two 7-bit halves, low one first: 0x00 and 0x40 give 0x2000, the centre.
    case 0xE0: lib.pitchBend(s.synth, channel, data1 | (data2 << 7)); break;
    default: break;  // system messages other than exclusive ones play nothing
    }
#else
    (void)message;
#endif
}

void SendBytes(const uint8_t* bytes, size_t size)
{
    // Lives for one call: data bytes at the start of a run find no status and are skipped.
    int running = 0;
    for (size_t at = 0; at < size;) {
        uint8_t byte = bytes[at];
        if (byte == 0xF0) {
            size_t end = at + 1;
            while (end < size && bytes[end] != 0xF7) ++end;
#ifdef GAMELAYER_HAVE_FLUIDSYNTH
            Synth& s = State();
            // The library takes the bytes between F0 and F7: for F0 7E 7F 09 01 F7, `end` is 5 and
            // 4 bytes are passed. A message without its F7 is not sent.
            if (s.synth && end < size)
                s.lib->sysex(s.synth, reinterpret_cast<const char*>(bytes + at + 1),
                             static_cast<int>(end - at - 1), nullptr, nullptr, nullptr, 0);
#endif
            at = end + 1;
            running = 0;
            continue;
        }
        int status = running;
        // A data byte is not consumed here, so that under running status it is read as the
        // message's first. 90 3C 64 40 64 thus plays two notes, 0x643C90 and 0x644090.
        if (byte & 0x80) {
            status = byte;
            ++at;
            if (status >= 0xF0) continue;  // real-time and common messages: nothing to play
        }
        if (!status) {
            ++at;  // data without a status: skipped
            continue;
        }
        running = status;
        int length = ((status & 0xF0) == 0xC0 || (status & 0xF0) == 0xD0) ? 1 : 2;
        // A message cut off by the end of the run is dropped, as reading on would leave the
        // buffer.
        if (at + length > size) break;
        DWORD message = static_cast<DWORD>(status) | static_cast<DWORD>(bytes[at]) << 8;
        if (length == 2) message |= static_cast<DWORD>(bytes[at + 1]) << 16;
        Send(message);
        at += length;
    }
}

void Silence()
{
    for (DWORD channel = 0; channel < 16; ++channel) {
        Send(0xB0 | channel | (120u << 8));  // all sound off
        Send(0xB0 | channel | (121u << 8));  // reset all controllers
        Send(0xB0 | channel | (123u << 8));  // all notes off
    }
}

void SetVolume(DWORD volume) { State().volume = volume; }
DWORD Volume() { return State().volume; }

void SetSequencer(Sequencer sequencer) { State().sequencer = sequencer; }

void Render(int16_t* out, size_t frames)
{
    Synth& s = State();
#ifdef GAMELAYER_HAVE_FLUIDSYNTH
    if (!s.synth) {
        std::fill(out, out + frames * 2, int16_t(0));
        return;
    }
    for (size_t done = 0; done < frames;) {
        size_t piece = frames - done;
        // Run before the samples are written, so what is due sounds from the piece's first frame.
        // The clamp keeps a sequencer's answer from stalling the loop with 0 or overrunning `out`.
        if (Sequencer sequencer = s.sequencer.load())
            piece = std::clamp<size_t>(sequencer(piece), 1, piece);
        // Both channels go into one interleaved buffer: left from place 0, right from place 1,
        // each with a step of 2; a frame is two samples, hence done * 2.
        s.lib->writeS16(s.synth, static_cast<int>(piece), out + done * 2, 0, 2, out + done * 2, 1,
                        2);
        done += piece;
    }
    DWORD volume = s.volume;
    if (volume != 0xFFFFFFFF) {
        int32_t left = volume & 0xFFFF, right = volume >> 16;
        for (size_t i = 0; i < frames; ++i) {
            // The product fits: 32768 * 65535 is below 2^31. At 0x8000 a sample of 20000 becomes
            // 10000.
            out[2 * i] = static_cast<int16_t>(out[2 * i] * left / 0xFFFF);
            out[2 * i + 1] = static_cast<int16_t>(out[2 * i + 1] * right / 0xFFFF);
        }
    }
#else
    (void)s;
    std::fill(out, out + frames * 2, int16_t(0));
#endif
}

MMRESULT CheckCallback(DWORD flags, DWORD_PTR target)
{
    switch (flags & CALLBACK_TYPEMASK) {
    case CALLBACK_NULL: return MMSYSERR_NOERROR;
    case CALLBACK_FUNCTION:
    case CALLBACK_EVENT:
    case CALLBACK_WINDOW: return target ? MMSYSERR_NOERROR : MMSYSERR_INVALPARAM;
    case CALLBACK_THREAD: return MMSYSERR_NOTSUPPORTED;  // no thread messages here
    default: return MMSYSERR_INVALFLAG;
    }
}

void Notify(const Callback& callback, HMIDIOUT port, UINT message, DWORD_PTR param1,
            DWORD_PTR param2)
{
    // A callback function runs on the calling thread, which is the audio thread when Sequence
    // delivers from the device's callback, so the ports' lock must be free. A posted window
    // message carries the handle and param1; an event is signalled with no word of which message
    // it was.
    switch (callback.type) {
    case CALLBACK_FUNCTION:
        reinterpret_cast<LPMIDICALLBACK>(callback.target)(port, message, callback.instance, param1,
                                                          param2);
        break;
    case CALLBACK_WINDOW:
        PostMessageA(reinterpret_cast<HWND>(callback.target), message,
                     reinterpret_cast<WPARAM>(port), static_cast<LPARAM>(param1));
        break;
    case CALLBACK_EVENT: SetEvent(reinterpret_cast<HANDLE>(callback.target)); break;
    default: break;
    }
}

}  // namespace platform_winmm::midi

namespace platform_testing {

void MixMidi(short* out, int frames)
{
    using namespace platform_winmm::midi;
    Synth& s = State();
    // Pauses the device so that two threads do not render with one synthesiser. The flag keeps
    // later calls from pausing again, and makes Acquire pause a device opened afterwards.
    if (!s.testMixing && s.client) platform_sdl::audio::PauseDevice(s.client, true);
    s.testMixing = true;
    // Comes after the switch, so a call with no buffer or no frames only takes over from the
    // device.
    if (!out || frames <= 0) return;
    Render(out, static_cast<size_t>(frames));
}

}  // namespace platform_testing
