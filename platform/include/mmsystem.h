// winmm for the Linux build: the multimedia timer, the joystick calls, PlaySound, MIDI output
// and MCI's command strings for MIDI files.
#ifndef PLATFORM_MMSYSTEM_H
#define PLATFORM_MMSYSTEM_H

#include <windows.h>

// Gives C linkage to a Windows multimedia interface, so callers written against Win32 names and
// numbers can link to it. Status comes back as MMRESULT, BOOL or MCIERROR, while data returns
// through pointers the caller supplies. MIDI output follows a handle: an open call fills it in,
// the later calls take it, and a close call ends its use. Buffers travel as MIDIHDR blocks, which
// are prepared on a handle, queued, and unprepared once they are done. The numeric values and
// struct layouts are part of the contract with callers, so changing one means rebuilding
// everything that includes it.
EXTERN_C_START

typedef UINT MMRESULT;
#define TIMERR_NOERROR 0
#define TIMERR_NOCANDO 97

// Milliseconds of a monotonic clock; wraps at 2^32.
DWORD WINAPI timeGetTime(void);
// The timer resolution a program asks for (1 ms and up), and gives back with the same value.
MMRESULT WINAPI timeBeginPeriod(UINT period);
MMRESULT WINAPI timeEndPeriod(UINT period);

// ---- joysticks --------------------------------------------------------------------------
#define MMSYSERR_NOERROR 0
#define MMSYSERR_ERROR 1
#define MMSYSERR_BADDEVICEID 2
#define MMSYSERR_NODRIVER 6
#define MMSYSERR_INVALPARAM 11
// Success is zero in the timer, general and joystick groups alike, and the joystick failures (165
// to 167) do not overlap the general codes (1 to 11), so one MMRESULT can carry either.
#define JOYERR_NOERROR 0
#define JOYERR_PARMS 165
#define JOYERR_NOCANDO 166
#define JOYERR_UNPLUGGED 167
#define JOYSTICKID1 0
#define JOYSTICKID2 1

#define JOY_BUTTON1 0x0001u
#define JOY_BUTTON2 0x0002u
#define JOY_BUTTON3 0x0004u
#define JOY_BUTTON4 0x0008u
#define JOY_RETURNX 0x00000001u
#define JOY_RETURNY 0x00000002u
#define JOY_RETURNZ 0x00000004u
#define JOY_RETURNR 0x00000008u
#define JOY_RETURNU 0x00000010u
#define JOY_RETURNV 0x00000020u
#define JOY_RETURNPOV 0x00000040u
#define JOY_RETURNBUTTONS 0x00000080u
#define JOY_RETURNRAWDATA 0x00000100u
#define JOY_RETURNPOVCTS 0x00000200u
#define JOY_RETURNCENTERED 0x00000400u
// The eight flags add up to 0xFF. Raw data, POVCTS and CENTERED are modifiers outside this mask
// and must be requested separately.
#define JOY_RETURNALL                                                                              \
    (JOY_RETURNX | JOY_RETURNY | JOY_RETURNZ | JOY_RETURNR | JOY_RETURNU | JOY_RETURNV |           \
     JOY_RETURNPOV | JOY_RETURNBUTTONS)
// Zero already means forward, so the neutral position needs a value outside the angles. The WORD
// cast makes it 65535; stored in the DWORD dwPOV it must stay 0x0000FFFF, since a full-width -1
// would not compare equal.
#define JOY_POVCENTERED ((WORD)-1)
#define JOY_POVFORWARD 0
#define JOY_POVRIGHT 9000
#define JOY_POVBACKWARD 18000
#define JOY_POVLEFT 27000

typedef struct joyinfo_tag {
    UINT wXpos;
    UINT wYpos;
    UINT wZpos;
    UINT wButtons;
} JOYINFO, *PJOYINFO, *LPJOYINFO;

typedef struct joyinfoex_tag {
    // By Win32 convention the caller sets this to sizeof(JOYINFOEX) and picks the wanted fields in
    // dwFlags before calling joyGetPosEx. JOYINFO has neither field, so joyGetPos has no such
    // setup.
    DWORD dwSize;
    DWORD dwFlags;
    DWORD dwXpos;
    DWORD dwYpos;
    DWORD dwZpos;
    DWORD dwRpos;
    DWORD dwUpos;
    DWORD dwVpos;
    DWORD dwButtons;
    DWORD dwButtonNumber;
    DWORD dwPOV;
    DWORD dwReserved1;
    DWORD dwReserved2;
} JOYINFOEX, *PJOYINFOEX, *LPJOYINFOEX;

// How many joysticks the driver takes (16); the attached ones are the first.
UINT WINAPI joyGetNumDevs(void);
// Positions 0..65535 with the centre at 32768; POV in hundredths of a degree.
MMRESULT WINAPI joyGetPosEx(UINT joystick, LPJOYINFOEX info);
MMRESULT WINAPI joyGetPos(UINT joystick, LPJOYINFO info);

// ---- PlaySound ---------------------------------------------------------------------------
#define SND_SYNC 0x00000000u
#define SND_ASYNC 0x00000001u
#define SND_NODEFAULT 0x00000002u
#define SND_MEMORY 0x00000004u
#define SND_LOOP 0x00000008u
#define SND_NOSTOP 0x00000010u
#define SND_NOWAIT 0x00002000u
#define SND_ALIAS 0x00010000u
#define SND_FILENAME 0x00020000u
// Contains the SND_MEMORY bit (0x4) as well as 0x40000, so a plain test for SND_MEMORY also
// matches resources. Compare against the whole mask to tell them apart.
#define SND_RESOURCE 0x00040004u
#define SND_PURGE 0x00000040u
#define SND_APPLICATION 0x00000080u

// A WAV file (SND_FILENAME) or one in memory (SND_MEMORY), once or looped (SND_ASYNC |
// SND_LOOP); null stops what plays.
BOOL WINAPI PlaySoundA(LPCSTR sound, HMODULE module, DWORD flags);
BOOL WINAPI sndPlaySoundA(LPCSTR sound, UINT flags);
// A macro rather than a function, so it also renames any other identifier spelled PlaySound in
// code that includes this header.
#define PlaySound PlaySoundA
#define sndPlaySound sndPlaySoundA

// ---- MIDI output, MIDI streams and the MCI command strings --------------------------

#define MAXPNAMELEN 32
typedef UINT MMVERSION;

// These values fill the gaps left by the general codes defined above the joystick section; the two
// lists share one numbering and must not collide.
#define MMSYSERR_NOTENABLED 3
#define MMSYSERR_ALLOCATED 4
#define MMSYSERR_INVALHANDLE 5
#define MMSYSERR_NOMEM 7
#define MMSYSERR_NOTSUPPORTED 8
#define MMSYSERR_BADERRNUM 9
#define MMSYSERR_INVALFLAG 10

#define MIDIERR_UNPREPARED 64
#define MIDIERR_STILLPLAYING 65
#define MIDIERR_NOMAP 66
#define MIDIERR_NOTREADY 67
#define MIDIERR_NODEVICE 68
#define MIDIERR_INVALIDSETUP 69
#define MIDIERR_BADOPENMODE 70

// All bits set in a UINT, so it cannot be mistaken for a small device index. Where UINT_PTR is
// wider, passing it to midiOutGetDevCapsA zero-extends it, so it does not equal (UINT_PTR)-1.
#define MIDI_MAPPER ((UINT)-1)

// The callback kinds are values within this field, not independent bits: CALLBACK_FUNCTION
// (0x30000) equals WINDOW and TASK combined. Mask first, then compare for equality. MIDI_IO_STATUS
// lies outside the mask and can be added to a kind.
#define CALLBACK_TYPEMASK 0x00070000L
#define CALLBACK_NULL 0x00000000L
#define CALLBACK_WINDOW 0x00010000L
#define CALLBACK_TASK 0x00020000L
#define CALLBACK_THREAD CALLBACK_TASK
#define CALLBACK_FUNCTION 0x00030000L
#define CALLBACK_EVENT 0x00050000L
#define MIDI_IO_STATUS 0x00000020L

#define MM_MCINOTIFY 0x3B9
#define MM_MOM_OPEN 0x3C7
#define MM_MOM_CLOSE 0x3C8
#define MM_MOM_DONE 0x3C9
#define MM_MOM_POSITIONCB 0x3CA
#define MOM_OPEN MM_MOM_OPEN
#define MOM_CLOSE MM_MOM_CLOSE
#define MOM_DONE MM_MOM_DONE
#define MOM_POSITIONCB MM_MOM_POSITIONCB

DECLARE_HANDLE(HMIDIOUT);
// Streams have their own handle type, yet header preparation takes an HMIDIOUT, so Win32 code
// casts the stream handle for those calls.
DECLARE_HANDLE(HMIDISTRM);
typedef HMIDIOUT* LPHMIDIOUT;
typedef HMIDISTRM* LPHMIDISTRM;
typedef UINT* LPUINT;

typedef void(CALLBACK* LPMIDICALLBACK)(HMIDIOUT, UINT, DWORD_PTR, DWORD_PTR, DWORD_PTR);

typedef struct tagMIDIOUTCAPSA {
    WORD wMid;
    WORD wPid;
    MMVERSION vDriverVersion;
    // The length includes the terminating null, leaving at most 31 characters for the name.
    CHAR szPname[MAXPNAMELEN];
    WORD wTechnology;
    WORD wVoices;
    WORD wNotes;
    WORD wChannelMask;
    DWORD dwSupport;
} MIDIOUTCAPSA, *LPMIDIOUTCAPSA;
typedef MIDIOUTCAPSA MIDIOUTCAPS;
typedef LPMIDIOUTCAPSA LPMIDIOUTCAPS;

#define MOD_MIDIPORT 1
#define MOD_SYNTH 2
#define MOD_SQSYNTH 3
#define MOD_FMSYNTH 4
#define MOD_MAPPER 5
#define MOD_WAVETABLE 6
#define MOD_SWSYNTH 7

#define MIDICAPS_VOLUME 0x0001
#define MIDICAPS_LRVOLUME 0x0002
#define MIDICAPS_CACHE 0x0004
#define MIDICAPS_STREAM 0x0008

// The caller owns both this header and the data it points to, and must keep them alive and in
// place while queued. The Win32 order is prepare, send, wait for MHDR_DONE, then unprepare;
// unpreparing too early is what MIDIERR_STILLPLAYING reports.
typedef struct midihdr_tag {
    LPSTR lpData;
    DWORD dwBufferLength;
    // For stream output this is the number of bytes of events actually in the buffer, while
    // dwBufferLength is its capacity.
    DWORD dwBytesRecorded;
    DWORD_PTR dwUser;
    DWORD dwFlags;
    struct midihdr_tag* lpNext;
    DWORD_PTR reserved;
    DWORD dwOffset;
    DWORD_PTR dwReserved[8];
} MIDIHDR, *LPMIDIHDR;

#define MHDR_DONE 0x00000001
#define MHDR_PREPARED 0x00000002
#define MHDR_INQUEUE 0x00000004
#define MHDR_ISSTRM 0x00000008

// A stream buffer holds these one after another; dwParms only for MEVT_F_LONG events.
typedef struct midievent_tag {
    DWORD dwDeltaTime;
    DWORD dwStreamID;
    DWORD dwEvent;
    // Declared with one element but variable in length. A short event occupies only the first
    // three DWORDs, 12 bytes, so stepping through a buffer by sizeof(MIDIEVENT), 16 bytes, would
    // lose alignment with the events. Long data is padded to a whole DWORD: 5 bytes take 8, for a
    // 20-byte event.
    DWORD dwParms[1];
} MIDIEVENT;

#define MEVT_F_SHORT 0x00000000L
#define MEVT_F_LONG 0x80000000L
#define MEVT_F_CALLBACK 0x40000000L
// Returns the whole top byte, flags included. 0x0107A120 gives type 0x01 (tempo) and parameter
// 500000, but with MEVT_F_CALLBACK set the type reads 0x41, so clear that bit before comparing
// with the MEVT_ types.
#define MEVT_EVENTTYPE(x) ((BYTE)(((x) >> 24) & 0xFF))
#define MEVT_EVENTPARM(x) ((DWORD)((x)&0x00FFFFFFL))
#define MEVT_SHORTMSG ((BYTE)0x00)
#define MEVT_TEMPO ((BYTE)0x01)
#define MEVT_NOP ((BYTE)0x02)
#define MEVT_LONGMSG ((BYTE)0x80)
#define MEVT_COMMENT ((BYTE)0x82)
#define MEVT_VERSION ((BYTE)0x84)

typedef struct midiproptimediv_tag {
    DWORD cbStruct;
    // Ticks per quarter note in the usual form. With 480 here and a dwTempo of 500000 microseconds
    // per quarter note, one tick lasts about 1042 microseconds.
    DWORD dwTimeDiv;
} MIDIPROPTIMEDIV, *LPMIDIPROPTIMEDIV;
typedef struct midiproptempo_tag {
    DWORD cbStruct;
    DWORD dwTempo;
} MIDIPROPTEMPO, *LPMIDIPROPTEMPO;

// Combined with one property: 0x80000001 sets the time division. Both property structs are two
// DWORDs, so cbStruct cannot tell them apart; only the property bits say which one the byte
// pointer refers to.
#define MIDIPROP_SET 0x80000000L
#define MIDIPROP_GET 0x40000000L
#define MIDIPROP_TIMEDIV 0x00000001L
#define MIDIPROP_TEMPO 0x00000002L

typedef struct mmtime_tag {
    // Names the union member in use. Under Win32 the caller requests a format here and checks it
    // again afterwards, because the device may answer in a different one.
    UINT wType;
    union {
        DWORD ms;
        DWORD sample;
        DWORD cb;
        DWORD ticks;
        struct {
            BYTE hour;
            BYTE min;
            BYTE sec;
            BYTE frame;
            BYTE fps;
            BYTE dummy;
            BYTE pad[2];
        } smpte;
        struct {
            DWORD songptrpos;
        } midi;
    } u;
} MMTIME, *PMMTIME, *LPMMTIME;

#define TIME_MS 0x0001
#define TIME_SAMPLES 0x0002
#define TIME_BYTES 0x0004
#define TIME_SMPTE 0x0008
#define TIME_MIDI 0x0010
#define TIME_TICKS 0x0020

UINT WINAPI midiOutGetNumDevs(void);
MMRESULT WINAPI midiOutGetDevCapsA(UINT_PTR deviceId, LPMIDIOUTCAPSA caps, UINT size);
MMRESULT WINAPI midiOutOpen(LPHMIDIOUT out, UINT deviceId, DWORD_PTR callback, DWORD_PTR instance,
                            DWORD flags);
MMRESULT WINAPI midiOutClose(HMIDIOUT out);
MMRESULT WINAPI midiOutShortMsg(HMIDIOUT out, DWORD message);
MMRESULT WINAPI midiOutLongMsg(HMIDIOUT out, LPMIDIHDR header, UINT size);
MMRESULT WINAPI midiOutPrepareHeader(HMIDIOUT out, LPMIDIHDR header, UINT size);
MMRESULT WINAPI midiOutUnprepareHeader(HMIDIOUT out, LPMIDIHDR header, UINT size);
MMRESULT WINAPI midiOutReset(HMIDIOUT out);
// Win32 puts the left level in the low word and the right in the high word: 0x8000FFFF is full
// left and about half right.
MMRESULT WINAPI midiOutSetVolume(HMIDIOUT out, DWORD volume);
MMRESULT WINAPI midiOutGetVolume(HMIDIOUT out, LPDWORD volume);

// Unlike midiOutOpen, the device id is passed by pointer. A Win32 stream opens paused, so queued
// buffers stay silent until midiStreamRestart.
MMRESULT WINAPI midiStreamOpen(LPHMIDISTRM stream, LPUINT deviceId, DWORD count, DWORD_PTR callback,
                               DWORD_PTR instance, DWORD flags);
MMRESULT WINAPI midiStreamClose(HMIDISTRM stream);
MMRESULT WINAPI midiStreamOut(HMIDISTRM stream, LPMIDIHDR header, UINT size);
MMRESULT WINAPI midiStreamRestart(HMIDISTRM stream);
MMRESULT WINAPI midiStreamPause(HMIDISTRM stream);
// In Win32, stopping hands queued buffers back as done, whereas pausing keeps them and the
// position for a later restart.
MMRESULT WINAPI midiStreamStop(HMIDISTRM stream);
MMRESULT WINAPI midiStreamProperty(HMIDISTRM stream, LPBYTE data, DWORD property);
MMRESULT WINAPI midiStreamPosition(HMIDISTRM stream, LPMMTIME time, UINT size);

typedef DWORD MCIERROR;

// Starting at 256 keeps MCI codes clear of the MMRESULT values above; MCIERR_SEQ_NOMIDIPRESENT,
// for example, is 343. The offsets have gaps, so do not renumber them in sequence.
#define MCIERR_BASE 256
#define MCIERR_INVALID_DEVICE_ID (MCIERR_BASE + 1)
#define MCIERR_UNRECOGNIZED_KEYWORD (MCIERR_BASE + 3)
#define MCIERR_UNRECOGNIZED_COMMAND (MCIERR_BASE + 5)
#define MCIERR_HARDWARE (MCIERR_BASE + 6)
#define MCIERR_INVALID_DEVICE_NAME (MCIERR_BASE + 7)
#define MCIERR_OUT_OF_MEMORY (MCIERR_BASE + 8)
#define MCIERR_DEVICE_OPEN (MCIERR_BASE + 9)
#define MCIERR_CANNOT_LOAD_DRIVER (MCIERR_BASE + 10)
#define MCIERR_MISSING_COMMAND_STRING (MCIERR_BASE + 11)
#define MCIERR_PARAM_OVERFLOW (MCIERR_BASE + 12)
#define MCIERR_MISSING_STRING_ARGUMENT (MCIERR_BASE + 13)
#define MCIERR_BAD_INTEGER (MCIERR_BASE + 14)
#define MCIERR_MISSING_PARAMETER (MCIERR_BASE + 17)
#define MCIERR_UNSUPPORTED_FUNCTION (MCIERR_BASE + 18)
#define MCIERR_FILE_NOT_FOUND (MCIERR_BASE + 19)
#define MCIERR_DEVICE_NOT_READY (MCIERR_BASE + 20)
#define MCIERR_INTERNAL (MCIERR_BASE + 21)
#define MCIERR_EXTENSION_NOT_FOUND (MCIERR_BASE + 25)
#define MCIERR_OUTOFRANGE (MCIERR_BASE + 26)
#define MCIERR_DEVICE_TYPE_REQUIRED (MCIERR_BASE + 31)
#define MCIERR_DUPLICATE_ALIAS (MCIERR_BASE + 33)
#define MCIERR_BAD_CONSTANT (MCIERR_BASE + 34)
#define MCIERR_MISSING_DEVICE_NAME (MCIERR_BASE + 36)
#define MCIERR_NO_CLOSING_QUOTE (MCIERR_BASE + 38)
#define MCIERR_INVALID_FILE (MCIERR_BASE + 40)
#define MCIERR_NOTIFY_ON_AUTO_OPEN (MCIERR_BASE + 44)
#define MCIERR_EXTRA_CHARACTERS (MCIERR_BASE + 49)
#define MCIERR_SEQ_NOMIDIPRESENT (MCIERR_BASE + 87)

// Sent as the wParam of MM_MCINOTIFY to the window given to mciSendStringA, when the command
// string asks for notify.
#define MCI_NOTIFY_SUCCESSFUL 0x0001
#define MCI_NOTIFY_SUPERSEDED 0x0002
#define MCI_NOTIFY_ABORTED 0x0004
#define MCI_NOTIFY_FAILURE 0x0008

MCIERROR WINAPI mciSendStringA(LPCSTR command, LPSTR result, UINT resultSize, HWND callback);
BOOL WINAPI mciGetErrorStringA(MCIERROR error, LPSTR text, UINT size);
#define midiOutGetDevCaps midiOutGetDevCapsA
#define mciSendString mciSendStringA
#define mciGetErrorString mciGetErrorStringA

EXTERN_C_END

#endif
