// DirectSound for the Linux build, from C and C++: the DirectSound object, its primary and
// secondary buffers and their position notifications, with DirectSound's records, constants
// and results. Each interface lists its methods in DirectSound's order (the vtable's), and has
// the call macros IFace_Method(p, ...) of both languages.
#ifndef PLATFORM_DSOUND_H
#define PLATFORM_DSOUND_H

#include <windows.h>
#include <mmsystem.h>

// The format block of PCM sound (Windows declares it with the waveform audio of winmm).
#ifndef _WAVEFORMATEX_
#define _WAVEFORMATEX_
#pragma pack(push, 1)
// Packed to single bytes, so the record is 18 bytes; natural alignment would round it up to 20.
// Code that reads or writes the block as raw bytes, as in a WAVE file, depends on that size.
typedef struct tWAVEFORMATEX {
    WORD wFormatTag;
    WORD nChannels;
    DWORD nSamplesPerSec;
    // Must agree with the other fields: for 44,100 Hz, stereo, 16 bits, nBlockAlign is 2 * 16 / 8
    // = 4 and this is 44,100 * 4 = 176,400.
    DWORD nAvgBytesPerSec;
    WORD nBlockAlign;
    WORD wBitsPerSample;
    // Bytes of extra format data that follow this record, not the size of the record. Plain PCM
    // has none.
    WORD cbSize;
} WAVEFORMATEX, *PWAVEFORMATEX, *NPWAVEFORMATEX, *LPWAVEFORMATEX;
#pragma pack(pop)
typedef const WAVEFORMATEX* LPCWAVEFORMATEX;
#endif

#ifndef WAVE_FORMAT_PCM
// Guarded separately from the record, because a multimedia header may already define the constant.
#define WAVE_FORMAT_PCM 1
#endif

#define _FACDS 0x878
// Failure bit plus facility 0x878, with the code in the low 16 bits. The codes are decimal: 150 is
// 0x96, so DSERR_BUFFERLOST is 0x88780096.
#define MAKE_DSHRESULT(code) ((HRESULT)(0x88780000u | (code)))

#define DS_OK S_OK
// A success code, as its top bit is clear: SUCCEEDED is true for it and a comparison with DS_OK is
// not. It differs from DSERR_ALLOCATED, 0x8878000A, in that one bit.
#define DS_NO_VIRTUALIZATION ((HRESULT)0x0878000A)
// These are general COM codes under DirectSound names, so they do not carry facility 0x878.
#define DSERR_GENERIC E_FAIL
#define DSERR_INVALIDPARAM E_INVALIDARG
#define DSERR_OUTOFMEMORY E_OUTOFMEMORY
#define DSERR_UNSUPPORTED E_NOTIMPL
#define DSERR_NOINTERFACE E_NOINTERFACE
#define DSERR_ACCESSDENIED ((HRESULT)0x80070005)
// The answer to a non-null outer argument at creation: the object cannot be made part of another
// one.
#define DSERR_NOAGGREGATION ((HRESULT)0x80040110)
#define DSERR_ALLOCATED MAKE_DSHRESULT(10)
#define DSERR_CONTROLUNAVAIL MAKE_DSHRESULT(30)
#define DSERR_INVALIDCALL MAKE_DSHRESULT(50)
#define DSERR_PRIOLEVELNEEDED MAKE_DSHRESULT(70)
#define DSERR_BADFORMAT MAKE_DSHRESULT(100)
#define DSERR_NODRIVER MAKE_DSHRESULT(120)
#define DSERR_ALREADYINITIALIZED MAKE_DSHRESULT(130)
// The buffer's memory was taken away. The caller is expected to call Restore and write the sound
// again, since Restore brings back the memory and not its contents.
#define DSERR_BUFFERLOST MAKE_DSHRESULT(150)
#define DSERR_OTHERAPPHASPRIO MAKE_DSHRESULT(160)
#define DSERR_UNINITIALIZED MAKE_DSHRESULT(170)
#define DSERR_BUFFERTOOSMALL MAKE_DSHRESULT(180)
#define DSERR_DS8_REQUIRED MAKE_DSHRESULT(190)
#define DSERR_FXUNAVAILABLE MAKE_DSHRESULT(220)
// Far from the other codes but built the same way: 4449 is 0x1161, giving 0x88781161.
#define DSERR_OBJECTNOTFOUND MAKE_DSHRESULT(4449)

// Bits for dwFlags of DSCAPS, which describes the device. The DSBCAPS bits below describe a
// buffer, and the same values mean other things there.
#define DSCAPS_PRIMARYMONO 0x00000001u
#define DSCAPS_PRIMARYSTEREO 0x00000002u
#define DSCAPS_PRIMARY8BIT 0x00000004u
#define DSCAPS_PRIMARY16BIT 0x00000008u
#define DSCAPS_CONTINUOUSRATE 0x00000010u
#define DSCAPS_EMULDRIVER 0x00000020u
#define DSCAPS_CERTIFIED 0x00000040u
#define DSCAPS_SECONDARYMONO 0x00000100u
#define DSCAPS_SECONDARYSTEREO 0x00000200u
#define DSCAPS_SECONDARY8BIT 0x00000400u
#define DSCAPS_SECONDARY16BIT 0x00000800u

// Levels, not bits, although 3 equals 1 | 2: a level is compared with ==, since a test for
// DSSCL_PRIORITY with & would also accept DSSCL_EXCLUSIVE.
#define DSSCL_NORMAL 0x00000001u
#define DSSCL_PRIORITY 0x00000002u
#define DSSCL_EXCLUSIVE 0x00000003u
#define DSSCL_WRITEPRIMARY 0x00000004u

// The configuration is a number in the low byte, not a set of bits. The geometry values further
// down are angles in degrees, from 5 to 180, and travel in a separate byte.
#define DSSPEAKER_DIRECTOUT 0x00000000u
#define DSSPEAKER_HEADPHONE 0x00000001u
#define DSSPEAKER_MONO 0x00000002u
#define DSSPEAKER_QUAD 0x00000003u
#define DSSPEAKER_STEREO 0x00000004u
#define DSSPEAKER_SURROUND 0x00000005u
#define DSSPEAKER_5POINT1 0x00000006u
#define DSSPEAKER_7POINT1 0x00000007u
#define DSSPEAKER_GEOMETRY_MIN 0x00000005u
#define DSSPEAKER_GEOMETRY_NARROW 0x0000000Au
#define DSSPEAKER_GEOMETRY_WIDE 0x00000014u
#define DSSPEAKER_GEOMETRY_MAX 0x000000B4u
// Puts the configuration in bits 0 to 7 and the geometry in bits 16 to 23. DSSPEAKER_STEREO with
// DSSPEAKER_GEOMETRY_WIDE gives 4 | 0x14 << 16, which is 0x00140004, because the shift binds
// tighter than the |. The geometry is widened to DWORD before the shift.
#define DSSPEAKER_COMBINED(config, geometry)                                                       \
    ((DWORD)(((BYTE)(config)) | ((DWORD)((BYTE)(geometry))) << 16))
// The cast to BYTE does the work by dropping the higher bits: 0x00140004 gives 4, while
// DSSPEAKER_GEOMETRY gives 0x14, or 20. Comparing the whole value with a DSSPEAKER constant fails
// once a geometry is present.
#define DSSPEAKER_CONFIG(value) ((BYTE)(value))
#define DSSPEAKER_GEOMETRY(value) ((BYTE)(((DWORD)(value) >> 16) & 0x00FF))

// Fixed when a buffer is created. The CTRL bits announce which controls will be used: SetVolume on
// a buffer made without DSBCAPS_CTRLVOLUME, for example, answers DSERR_CONTROLUNAVAIL.
#define DSBCAPS_PRIMARYBUFFER 0x00000001u
#define DSBCAPS_STATIC 0x00000002u
#define DSBCAPS_LOCHARDWARE 0x00000004u
#define DSBCAPS_LOCSOFTWARE 0x00000008u
#define DSBCAPS_CTRL3D 0x00000010u
#define DSBCAPS_CTRLFREQUENCY 0x00000020u
#define DSBCAPS_CTRLPAN 0x00000040u
#define DSBCAPS_CTRLVOLUME 0x00000080u
// Needed for position notifications: without it a buffer does not offer IDirectSoundNotify.
#define DSBCAPS_CTRLPOSITIONNOTIFY 0x00000100u
#define DSBCAPS_CTRLFX 0x00000200u
// The two focus bits decide whether a buffer is still heard when the program's window is not in
// front.
#define DSBCAPS_STICKYFOCUS 0x00004000u
#define DSBCAPS_GLOBALFOCUS 0x00008000u
#define DSBCAPS_GETCURRENTPOSITION2 0x00010000u
#define DSBCAPS_MUTE3DATMAXDISTANCE 0x00020000u
#define DSBCAPS_LOCDEFER 0x00040000u

// Flags for Play. They are not the values GetStatus reports: looping is 1 here and 4 there, and 4
// here asks for software mixing.
#define DSBPLAY_LOOPING 0x00000001u
#define DSBPLAY_LOCHARDWARE 0x00000002u
#define DSBPLAY_LOCSOFTWARE 0x00000004u
#define DSBPLAY_TERMINATEBY_TIME 0x00000008u
#define DSBPLAY_TERMINATEBY_DISTANCE 0x00000010u
#define DSBPLAY_TERMINATEBY_PRIORITY 0x00000020u

// Bits reported by GetStatus, several at a time: a looping buffer that is playing shows at least 1
// | 4 = 5. Test for DSBSTATUS_PLAYING with & and not with ==.
#define DSBSTATUS_PLAYING 0x00000001u
#define DSBSTATUS_BUFFERLOST 0x00000002u
#define DSBSTATUS_LOOPING 0x00000004u
#define DSBSTATUS_LOCHARDWARE 0x00000008u
#define DSBSTATUS_LOCSOFTWARE 0x00000010u
#define DSBSTATUS_TERMINATED 0x00000020u

// Each flag overrides an argument of Lock: this one replaces offset by the write cursor, and
// DSBLOCK_ENTIREBUFFER makes Lock ignore bytes.
#define DSBLOCK_FROMWRITECURSOR 0x00000001u
#define DSBLOCK_ENTIREBUFFER 0x00000002u

// Zero asks for the rate of the buffer's own format. It lies below DSBFREQUENCY_MIN, so a range
// check must let it through before comparing.
#define DSBFREQUENCY_ORIGINAL 0
#define DSBFREQUENCY_MIN 100
#define DSBFREQUENCY_MAX 200000
// In hundredths of a decibel, by which the opposite channel is lowered: DSBPAN_LEFT lowers the
// right one by 100 dB. The parentheses keep the minus sign together inside larger expressions.
#define DSBPAN_LEFT (-10000)
#define DSBPAN_CENTER 0
#define DSBPAN_RIGHT 10000
// Hundredths of a decibel below full level, so volume can be lowered and not raised: 0 is the
// sound as recorded, -600 is 6 dB down or about half the amplitude, and -10000 is practically
// silent. A linear slider needs a logarithm to map onto it.
#define DSBVOLUME_MIN (-10000)
#define DSBVOLUME_MAX 0
// Limits for dwBufferBytes of a secondary buffer, in bytes; the upper one is 268,435,455.
#define DSBSIZE_MIN 4
#define DSBSIZE_MAX 0x0FFFFFFF

// Takes the place of an offset in DSBPOSITIONNOTIFY to signal the event when the buffer stops. It
// is above DSBSIZE_MAX, so it cannot be mistaken for a position.
#define DSBPN_OFFSETSTOP 0xFFFFFFFFu

// Filled by GetCaps of IDirectSound. The caller sets dwSize first; with 24 DWORDs and no pointers
// the record is 96 bytes at either pointer width.
typedef struct _DSCAPS {
    DWORD dwSize;
    DWORD dwFlags;
    DWORD dwMinSecondarySampleRate;
    DWORD dwMaxSecondarySampleRate;
    DWORD dwPrimaryBuffers;
    DWORD dwMaxHwMixingAllBuffers;
    DWORD dwMaxHwMixingStaticBuffers;
    DWORD dwMaxHwMixingStreamingBuffers;
    DWORD dwFreeHwMixingAllBuffers;
    DWORD dwFreeHwMixingStaticBuffers;
    DWORD dwFreeHwMixingStreamingBuffers;
    DWORD dwMaxHw3DAllBuffers;
    DWORD dwMaxHw3DStaticBuffers;
    DWORD dwMaxHw3DStreamingBuffers;
    DWORD dwFreeHw3DAllBuffers;
    DWORD dwFreeHw3DStaticBuffers;
    DWORD dwFreeHw3DStreamingBuffers;
    DWORD dwTotalHwMemBytes;
    DWORD dwFreeHwMemBytes;
    DWORD dwMaxContigFreeHwMemBytes;
    DWORD dwUnlockTransferRateHwBuffers;
    DWORD dwPlayCpuOverheadSwBuffers;
    DWORD dwReserved1;
    DWORD dwReserved2;
} DSCAPS, *LPDSCAPS;
typedef const DSCAPS* LPCDSCAPS;

// Filled by GetCaps of a buffer, after the caller has set dwSize to its 20 bytes. It is a
// different record from DSCAPS, although both methods have the same name.
typedef struct _DSBCAPS {
    DWORD dwSize;
    DWORD dwFlags;
    DWORD dwBufferBytes;
    DWORD dwUnlockTransferRate;
    DWORD dwPlayCpuOverhead;
} DSBCAPS, *LPDSBCAPS;
typedef const DSBCAPS* LPCDSBCAPS;

// On 32-bit Windows this record is 36 bytes; here the pointer makes it larger, and
// CreateSoundBuffer takes either size. DSBUFFERDESC1 is DirectX 3's record (20 bytes there).
typedef struct _DSBUFFERDESC {
    // Tells CreateSoundBuffer which record it was given, so it must be set. With 8-byte pointers
    // the sizes are 16 + 8 + 16 = 40 bytes here and 16 + 8 = 24 for DSBUFFERDESC1.
    DWORD dwSize;
    DWORD dwFlags;
    // Zero for the primary buffer, whose size is not the caller's choice. For a secondary buffer
    // it should be a whole number of nBlockAlign blocks.
    DWORD dwBufferBytes;
    DWORD dwReserved;
    // NULL for the primary buffer, which gets its format through SetFormat; a secondary buffer
    // needs one here.
    LPWAVEFORMATEX lpwfxFormat;
    GUID guid3DAlgorithm;
} DSBUFFERDESC, *LPDSBUFFERDESC;
typedef const DSBUFFERDESC* LPCDSBUFFERDESC;

// Has the same fields in the same order as the start of DSBUFFERDESC. A pointer to it can
// therefore be cast for CreateSoundBuffer, as long as dwSize is the smaller size and
// guid3DAlgorithm is left unread.
typedef struct _DSBUFFERDESC1 {
    DWORD dwSize;
    DWORD dwFlags;
    DWORD dwBufferBytes;
    DWORD dwReserved;
    LPWAVEFORMATEX lpwfxFormat;
} DSBUFFERDESC1, *LPDSBUFFERDESC1;
typedef const DSBUFFERDESC1* LPCDSBUFFERDESC1;

// An offset in bytes from the start of the buffer and the event to signal when playback reaches
// it. SetNotificationPositions takes an array of these.
typedef struct _DSBPOSITIONNOTIFY {
    DWORD dwOffset;
    HANDLE hEventNotify;
} DSBPOSITIONNOTIFY, *LPDSBPOSITIONNOTIFY;
typedef const DSBPOSITIONNOTIFY* LPCDSBPOSITIONNOTIFY;

// Declared ahead of the interfaces, since they name each other: Initialize of a buffer takes an
// IDirectSound, and CreateSoundBuffer returns a buffer.
typedef struct IDirectSound* LPDIRECTSOUND;
typedef struct IDirectSoundBuffer* LPDIRECTSOUNDBUFFER;
typedef struct IDirectSoundNotify* LPDIRECTSOUNDNOTIFY;
typedef LPDIRECTSOUND* LPLPDIRECTSOUND;
typedef LPDIRECTSOUNDBUFFER* LPLPDIRECTSOUNDBUFFER;
typedef struct IDirectSound8* LPDIRECTSOUND8;
typedef struct IDirectSoundBuffer8* LPDIRECTSOUNDBUFFER8;
typedef LPDIRECTSOUND8* LPLPDIRECTSOUND8;

// VerifyCertification's answers.
#define DS_CERTIFIED 0x00000000u
// VerifyCertification writes this to its argument; it is not the HRESULT, where 1 would be
// S_FALSE.
#define DS_UNCERTIFIED 0x00000001u

// One effect SetFX asks for.
typedef struct _DSEFFECTDESC {
    // Size of this record. The two reserved fields are as wide as a pointer, so the size differs
    // between 32-bit and 64-bit programs and has to come from sizeof.
    DWORD dwSize;
    DWORD dwFlags;
    GUID guidDSFXClass;
    DWORD_PTR dwReserved1;
    DWORD_PTR dwReserved2;
} DSEFFECTDESC, *LPDSEFFECTDESC;
typedef const DSEFFECTDESC* LPCDSEFFECTDESC;
// What SetFX tells of each effect asked for.
#define DSFXR_PRESENT 0
// SetFX writes one of these per effect, in the order of the effects passed. They are consecutive
// numbers, so 3 is DSFXR_UNALLOCATED and not a mix of 1 and 2.
#define DSFXR_LOCHARDWARE 1
#define DSFXR_LOCSOFTWARE 2
#define DSFXR_UNALLOCATED 3
#define DSFXR_FAILED 4
#define DSFXR_UNKNOWN 5
#define DSFXR_SENDLOOP 6

// The first four interfaces of this family differ in the last digit of the first field: 83 is
// DirectSound, 84 the listener, 85 the buffer and 86 the 3D buffer.
DEFINE_GUID(IID_IDirectSound, 0x279afa83, 0x4981, 0x11ce, 0xa5, 0x21, 0x00, 0x20, 0xaf, 0x0b, 0xe5,
            0x60);
DEFINE_GUID(IID_IDirectSoundBuffer, 0x279afa85, 0x4981, 0x11ce, 0xa5, 0x21, 0x00, 0x20, 0xaf, 0x0b,
            0xe5, 0x60);
DEFINE_GUID(IID_IDirectSoundNotify, 0xb0210783, 0x89cd, 0x11d0, 0xaf, 0x08, 0x00, 0xa0, 0xc9, 0x25,
            0xcd, 0x16);
// The version 8 interfaces have unrelated identifiers. A pointer of the older type is turned into
// one of these through QueryInterface, not by a cast.
DEFINE_GUID(IID_IDirectSound8, 0xc50a7e93, 0xf395, 0x4834, 0x9e, 0xf6, 0x7f, 0xa9, 0x9d, 0xe5, 0x09,
            0x66);
DEFINE_GUID(IID_IDirectSoundBuffer8, 0x6825a449, 0x7524, 0x4d82, 0x92, 0x0f, 0x50, 0xe3, 0x6a, 0xb3,
            0xab, 0x1e);
// The 3D interfaces: no buffer or listener of the platform has them (E_NOINTERFACE).
DEFINE_GUID(IID_IDirectSound3DListener, 0x279afa84, 0x4981, 0x11ce, 0xa5, 0x21, 0x00, 0x20, 0xaf,
            0x0b, 0xe5, 0x60);
DEFINE_GUID(IID_IDirectSound3DBuffer, 0x279afa86, 0x4981, 0x11ce, 0xa5, 0x21, 0x00, 0x20, 0xaf,
            0x0b, 0xe5, 0x60);
// Every object of a buffer's effect chain, for GetObjectInPath.
DEFINE_GUID(GUID_All_Objects, 0xaa114de5, 0xc262, 0x4169, 0xa1, 0xc8, 0x23, 0xd6, 0x98, 0xcc, 0x73,
            0xb5);
// Class identifiers, for creating the object through COM instead of DirectSoundCreate. They are
// not valid as the device argument, which takes the DSDEVID values.
DEFINE_GUID(CLSID_DirectSound8, 0x3901cc3f, 0x84b5, 0x4fa4, 0xba, 0x35, 0xaa, 0x81, 0x72, 0xb8,
            0xa0, 0x9b);
DEFINE_GUID(CLSID_DirectSound, 0x47d4d946, 0x62e8, 0x11cf, 0x93, 0xbc, 0x44, 0x45, 0x53, 0x54, 0x00,
            0x00);
// The two playback identifiers differ in one digit of the first field, def00000 against def00002.
DEFINE_GUID(DSDEVID_DefaultPlayback, 0xdef00000, 0x9c6d, 0x47ed, 0xaa, 0xf1, 0x4d, 0xda, 0x8f, 0x2b,
            0x5c, 0x03);
DEFINE_GUID(DSDEVID_DefaultVoicePlayback, 0xdef00002, 0x9c6d, 0x47ed, 0xaa, 0xf1, 0x4d, 0xda, 0x8f,
            0x2b, 0x5c, 0x03);

#undef INTERFACE
#define INTERFACE IDirectSound
// The order of the methods is the vtable's: CreateSoundBuffer is slot 3 and Initialize slot 10.
// The methods of IUnknown are listed again because in C the table is a plain struct that inherits
// nothing; in C++ the repetition overrides and adds no slots.
DECLARE_INTERFACE_(IDirectSound, IUnknown)
{
    STDMETHOD(QueryInterface)(THIS_ REFIID riid, void** object) PURE;
    STDMETHOD_(ULONG, AddRef)(THIS) PURE;
    STDMETHOD_(ULONG, Release)(THIS) PURE;
    // buffer receives a new reference that the caller releases. outer is for COM aggregation and
    // is passed as NULL.
    STDMETHOD(CreateSoundBuffer)
    (THIS_ LPCDSBUFFERDESC desc, LPDIRECTSOUNDBUFFER * buffer, LPUNKNOWN outer) PURE;
    STDMETHOD(GetCaps)(THIS_ LPDSCAPS caps) PURE;
    // The duplicate plays independently but shares the sound data with the original, so writing to
    // one changes what both play.
    STDMETHOD(DuplicateSoundBuffer)
    (THIS_ LPDIRECTSOUNDBUFFER original, LPDIRECTSOUNDBUFFER * duplicate) PURE;
    // Comes right after creation, before buffers are played. Changing the primary buffer's format
    // needs DSSCL_PRIORITY or higher, otherwise the answer is DSERR_PRIOLEVELNEEDED.
    STDMETHOD(SetCooperativeLevel)(THIS_ HWND window, DWORD level) PURE;
    STDMETHOD(Compact)(THIS) PURE;
    // The value may be packed by DSSPEAKER_COMBINED, so it is taken apart with DSSPEAKER_CONFIG
    // and DSSPEAKER_GEOMETRY before it is compared.
    STDMETHOD(GetSpeakerConfig)(THIS_ LPDWORD config) PURE;
    STDMETHOD(SetSpeakerConfig)(THIS_ DWORD config) PURE;
    // For an object made through COM, which starts without a device. DirectSoundCreate has already
    // done this, and a second call answers DSERR_ALREADYINITIALIZED.
    STDMETHOD(Initialize)(THIS_ const GUID* device) PURE;
};
#undef INTERFACE

#undef INTERFACE
#define INTERFACE IDirectSoundBuffer
// A ring of sound data with a play and a write cursor. Streaming follows a cycle:
// GetCurrentPosition tells what has been played, Lock gives access to that part, the program fills
// it and Unlock hands it back. Slots run from QueryInterface at 0 to Restore at 20.
DECLARE_INTERFACE_(IDirectSoundBuffer, IUnknown)
{
    STDMETHOD(QueryInterface)(THIS_ REFIID riid, void** object) PURE;
    STDMETHOD_(ULONG, AddRef)(THIS) PURE;
    STDMETHOD_(ULONG, Release)(THIS) PURE;
    STDMETHOD(GetCaps)(THIS_ LPDSBCAPS caps) PURE;
    // Both cursors are byte offsets. The data from the play cursor up to the write cursor is
    // already committed to the device, so new data belongs at or after the write cursor.
    STDMETHOD(GetCurrentPosition)(THIS_ LPDWORD play, LPDWORD write) PURE;
    // Format blocks vary in length, so bytes gives the capacity of format and written the length.
    // With a NULL format the call reports just the length needed.
    STDMETHOD(GetFormat)(THIS_ LPWAVEFORMATEX format, DWORD bytes, LPDWORD written) PURE;
    STDMETHOD(GetVolume)(THIS_ LPLONG volume) PURE;
    STDMETHOD(GetPan)(THIS_ LPLONG pan) PURE;
    STDMETHOD(GetFrequency)(THIS_ LPDWORD frequency) PURE;
    STDMETHOD(GetStatus)(THIS_ LPDWORD status) PURE;
    STDMETHOD(Initialize)(THIS_ LPDIRECTSOUND sound, LPCDSBUFFERDESC desc) PURE;
    // Returns two parts because the range may run past the end of the ring. In a 1000-byte buffer,
    // offset 900 with 300 bytes gives 100 bytes at 900 as part1 and 200 bytes at the start as
    // part2. Without a wrap part2 is NULL, and it must be checked before writing.
    STDMETHOD(Lock)
    (THIS_ DWORD offset, DWORD bytes, LPVOID * part1, LPDWORD bytes1, LPVOID * part2,
     LPDWORD bytes2, DWORD flags) PURE;
    // reserved is passed as 0. Without DSBPLAY_LOOPING the sound stops at the end of the buffer,
    // so a streaming buffer needs that flag.
    STDMETHOD(Play)(THIS_ DWORD reserved, DWORD priority, DWORD flags) PURE;
    STDMETHOD(SetCurrentPosition)(THIS_ DWORD position) PURE;
    // For the primary buffer; a secondary buffer keeps the format it was created with.
    STDMETHOD(SetFormat)(THIS_ LPCWAVEFORMATEX format) PURE;
    STDMETHOD(SetVolume)(THIS_ LONG volume) PURE;
    STDMETHOD(SetPan)(THIS_ LONG pan) PURE;
    // Changes the playing rate and not the data, so pitch and duration change together: 44,100 Hz
    // data played at 22,050 lasts twice as long and sounds an octave lower.
    STDMETHOD(SetFrequency)(THIS_ DWORD frequency) PURE;
    // Leaves the play cursor where it is, so the next Play continues from there. Starting over
    // needs SetCurrentPosition(0) as well.
    STDMETHOD(Stop)(THIS) PURE;
    // Takes the pointers that Lock returned, with the bytes really written to each part, which may
    // be fewer than were locked.
    STDMETHOD(Unlock)(THIS_ LPVOID part1, DWORD bytes1, LPVOID part2, DWORD bytes2) PURE;
    // Answers a lost buffer. It can fail again while the cause persists, and after a success the
    // program has to write the sound data anew.
    STDMETHOD(Restore)(THIS) PURE;
};
#undef INTERFACE

#undef INTERFACE
#define INTERFACE IDirectSound8
// Repeats the whole of IDirectSound and adds one method in slot 11. The repeated part must stay
// identical to the base, line for line: a signature that differs would add a slot in C++ instead
// of overriding, and C and C++ would then disagree on the layout.
DECLARE_INTERFACE_(IDirectSound8, IDirectSound)
{
    STDMETHOD(QueryInterface)(THIS_ REFIID riid, void** object) PURE;
    STDMETHOD_(ULONG, AddRef)(THIS) PURE;
    STDMETHOD_(ULONG, Release)(THIS) PURE;
    STDMETHOD(CreateSoundBuffer)
    (THIS_ LPCDSBUFFERDESC desc, LPDIRECTSOUNDBUFFER * buffer, LPUNKNOWN outer) PURE;
    STDMETHOD(GetCaps)(THIS_ LPDSCAPS caps) PURE;
    STDMETHOD(DuplicateSoundBuffer)
    (THIS_ LPDIRECTSOUNDBUFFER original, LPDIRECTSOUNDBUFFER * duplicate) PURE;
    STDMETHOD(SetCooperativeLevel)(THIS_ HWND window, DWORD level) PURE;
    STDMETHOD(Compact)(THIS) PURE;
    STDMETHOD(GetSpeakerConfig)(THIS_ LPDWORD config) PURE;
    STDMETHOD(SetSpeakerConfig)(THIS_ DWORD config) PURE;
    STDMETHOD(Initialize)(THIS_ const GUID* device) PURE;
    STDMETHOD(VerifyCertification)(THIS_ LPDWORD certified) PURE;
};
#undef INTERFACE

#undef INTERFACE
#define INTERFACE IDirectSoundBuffer8
// The 21 methods of IDirectSoundBuffer in their order, then the effect methods in slots 21 to 23.
// An edit to the base interface has to be repeated here.
DECLARE_INTERFACE_(IDirectSoundBuffer8, IDirectSoundBuffer)
{
    STDMETHOD(QueryInterface)(THIS_ REFIID riid, void** object) PURE;
    STDMETHOD_(ULONG, AddRef)(THIS) PURE;
    STDMETHOD_(ULONG, Release)(THIS) PURE;
    STDMETHOD(GetCaps)(THIS_ LPDSBCAPS caps) PURE;
    STDMETHOD(GetCurrentPosition)(THIS_ LPDWORD play, LPDWORD write) PURE;
    STDMETHOD(GetFormat)(THIS_ LPWAVEFORMATEX format, DWORD bytes, LPDWORD written) PURE;
    STDMETHOD(GetVolume)(THIS_ LPLONG volume) PURE;
    STDMETHOD(GetPan)(THIS_ LPLONG pan) PURE;
    STDMETHOD(GetFrequency)(THIS_ LPDWORD frequency) PURE;
    STDMETHOD(GetStatus)(THIS_ LPDWORD status) PURE;
    STDMETHOD(Initialize)(THIS_ LPDIRECTSOUND sound, LPCDSBUFFERDESC desc) PURE;
    STDMETHOD(Lock)
    (THIS_ DWORD offset, DWORD bytes, LPVOID * part1, LPDWORD bytes1, LPVOID * part2,
     LPDWORD bytes2, DWORD flags) PURE;
    STDMETHOD(Play)(THIS_ DWORD reserved, DWORD priority, DWORD flags) PURE;
    STDMETHOD(SetCurrentPosition)(THIS_ DWORD position) PURE;
    STDMETHOD(SetFormat)(THIS_ LPCWAVEFORMATEX format) PURE;
    STDMETHOD(SetVolume)(THIS_ LONG volume) PURE;
    STDMETHOD(SetPan)(THIS_ LONG pan) PURE;
    STDMETHOD(SetFrequency)(THIS_ DWORD frequency) PURE;
    STDMETHOD(Stop)(THIS) PURE;
    STDMETHOD(Unlock)(THIS_ LPVOID part1, DWORD bytes1, LPVOID part2, DWORD bytes2) PURE;
    STDMETHOD(Restore)(THIS) PURE;
    // effects and results are parallel arrays of count entries. The buffer must have been created
    // with DSBCAPS_CTRLFX and be stopped when the chain changes; a count of 0 with NULL arrays
    // removes the effects.
    STDMETHOD(SetFX)(THIS_ DWORD count, LPDSEFFECTDESC effects, LPDWORD results) PURE;
    // results again has count entries, one for each effect set by SetFX, and takes the DSFXR
    // values.
    STDMETHOD(AcquireResources)(THIS_ DWORD flags, DWORD count, LPDWORD results) PURE;
    // object selects the kind and index counts among the matches from 0; with GUID_All_Objects the
    // index runs over the whole chain. iid chooses the interface returned, whose reference the
    // caller releases.
    STDMETHOD(GetObjectInPath)
    (THIS_ REFGUID object, DWORD index, REFGUID iid, LPVOID * found) PURE;
};
#undef INTERFACE

#undef INTERFACE
#define INTERFACE IDirectSoundNotify
// Obtained from a buffer through QueryInterface and not created by itself. It is a separate
// interface pointer with a reference of its own to release.
DECLARE_INTERFACE_(IDirectSoundNotify, IUnknown)
{
    STDMETHOD(QueryInterface)(THIS_ REFIID riid, void** object) PURE;
    STDMETHOD_(ULONG, AddRef)(THIS) PURE;
    STDMETHOD_(ULONG, Release)(THIS) PURE;
    // Replaces the whole set of positions, so all of them go in one call. The buffer should be
    // stopped at the time, and the events must stay open while they are registered.
    STDMETHOD(SetNotificationPositions)(THIS_ DWORD count, LPCDSBPOSITIONNOTIFY positions) PURE;
};
#undef INTERFACE

#ifdef __cplusplus
// In C++ the macros become ordinary virtual calls with p evaluated once. They have the same names
// and arguments as the C versions below, so that one source compiles as either language.
#define IDirectSound_QueryInterface(p, a, b) (p)->QueryInterface(a, b)
#define IDirectSound_AddRef(p) (p)->AddRef()
#define IDirectSound_Release(p) (p)->Release()
#define IDirectSound_CreateSoundBuffer(p, a, b, c) (p)->CreateSoundBuffer(a, b, c)
#define IDirectSound_GetCaps(p, a) (p)->GetCaps(a)
#define IDirectSound_DuplicateSoundBuffer(p, a, b) (p)->DuplicateSoundBuffer(a, b)
#define IDirectSound_SetCooperativeLevel(p, a, b) (p)->SetCooperativeLevel(a, b)
#define IDirectSound_Compact(p) (p)->Compact()
#define IDirectSound_GetSpeakerConfig(p, a) (p)->GetSpeakerConfig(a)
#define IDirectSound_SetSpeakerConfig(p, a) (p)->SetSpeakerConfig(a)
#define IDirectSound_Initialize(p, a) (p)->Initialize(a)
// The version 8 names repeat those of the base, so a program can use the macro that matches its
// pointer's declared type.
#define IDirectSound8_QueryInterface(p, a, b) (p)->QueryInterface(a, b)
#define IDirectSound8_AddRef(p) (p)->AddRef()
#define IDirectSound8_Release(p) (p)->Release()
#define IDirectSound8_CreateSoundBuffer(p, a, b, c) (p)->CreateSoundBuffer(a, b, c)
#define IDirectSound8_GetCaps(p, a) (p)->GetCaps(a)
#define IDirectSound8_DuplicateSoundBuffer(p, a, b) (p)->DuplicateSoundBuffer(a, b)
#define IDirectSound8_SetCooperativeLevel(p, a, b) (p)->SetCooperativeLevel(a, b)
#define IDirectSound8_Compact(p) (p)->Compact()
#define IDirectSound8_GetSpeakerConfig(p, a) (p)->GetSpeakerConfig(a)
#define IDirectSound8_SetSpeakerConfig(p, a) (p)->SetSpeakerConfig(a)
#define IDirectSound8_Initialize(p, a) (p)->Initialize(a)
#define IDirectSoundBuffer_QueryInterface(p, a, b) (p)->QueryInterface(a, b)
#define IDirectSoundBuffer_AddRef(p) (p)->AddRef()
#define IDirectSoundBuffer_Release(p) (p)->Release()
#define IDirectSoundBuffer_GetCaps(p, a) (p)->GetCaps(a)
#define IDirectSoundBuffer_GetCurrentPosition(p, a, b) (p)->GetCurrentPosition(a, b)
#define IDirectSoundBuffer_GetFormat(p, a, b, c) (p)->GetFormat(a, b, c)
#define IDirectSoundBuffer_GetVolume(p, a) (p)->GetVolume(a)
#define IDirectSoundBuffer_GetPan(p, a) (p)->GetPan(a)
#define IDirectSoundBuffer_GetFrequency(p, a) (p)->GetFrequency(a)
#define IDirectSoundBuffer_GetStatus(p, a) (p)->GetStatus(a)
#define IDirectSoundBuffer_Initialize(p, a, b) (p)->Initialize(a, b)
// Takes seven arguments after the object, in the method's order; the two parts and their lengths
// are addresses that Lock writes to.
#define IDirectSoundBuffer_Lock(p, a, b, c, d, e, f, g) (p)->Lock(a, b, c, d, e, f, g)
#define IDirectSoundBuffer_Play(p, a, b, c) (p)->Play(a, b, c)
#define IDirectSoundBuffer_SetCurrentPosition(p, a) (p)->SetCurrentPosition(a)
#define IDirectSoundBuffer_SetFormat(p, a) (p)->SetFormat(a)
#define IDirectSoundBuffer_SetVolume(p, a) (p)->SetVolume(a)
#define IDirectSoundBuffer_SetPan(p, a) (p)->SetPan(a)
#define IDirectSoundBuffer_SetFrequency(p, a) (p)->SetFrequency(a)
#define IDirectSoundBuffer_Stop(p) (p)->Stop()
#define IDirectSoundBuffer_Unlock(p, a, b, c, d) (p)->Unlock(a, b, c, d)
#define IDirectSoundBuffer_Restore(p) (p)->Restore()
// The same methods again under the version 8 name. A method added to the buffer interfaces needs
// its macro here and in the C half too.
#define IDirectSoundBuffer8_QueryInterface(p, a, b) (p)->QueryInterface(a, b)
#define IDirectSoundBuffer8_AddRef(p) (p)->AddRef()
#define IDirectSoundBuffer8_Release(p) (p)->Release()
#define IDirectSoundBuffer8_GetCaps(p, a) (p)->GetCaps(a)
#define IDirectSoundBuffer8_GetCurrentPosition(p, a, b) (p)->GetCurrentPosition(a, b)
#define IDirectSoundBuffer8_GetFormat(p, a, b, c) (p)->GetFormat(a, b, c)
#define IDirectSoundBuffer8_GetVolume(p, a) (p)->GetVolume(a)
#define IDirectSoundBuffer8_GetPan(p, a) (p)->GetPan(a)
#define IDirectSoundBuffer8_GetFrequency(p, a) (p)->GetFrequency(a)
#define IDirectSoundBuffer8_GetStatus(p, a) (p)->GetStatus(a)
#define IDirectSoundBuffer8_Initialize(p, a, b) (p)->Initialize(a, b)
#define IDirectSoundBuffer8_Lock(p, a, b, c, d, e, f, g) (p)->Lock(a, b, c, d, e, f, g)
#define IDirectSoundBuffer8_Play(p, a, b, c) (p)->Play(a, b, c)
#define IDirectSoundBuffer8_SetCurrentPosition(p, a) (p)->SetCurrentPosition(a)
#define IDirectSoundBuffer8_SetFormat(p, a) (p)->SetFormat(a)
#define IDirectSoundBuffer8_SetVolume(p, a) (p)->SetVolume(a)
#define IDirectSoundBuffer8_SetPan(p, a) (p)->SetPan(a)
#define IDirectSoundBuffer8_SetFrequency(p, a) (p)->SetFrequency(a)
#define IDirectSoundBuffer8_Stop(p) (p)->Stop()
#define IDirectSoundBuffer8_Unlock(p, a, b, c, d) (p)->Unlock(a, b, c, d)
#define IDirectSoundBuffer8_Restore(p) (p)->Restore()
// From here on come the methods that the version 8 interfaces add, so these have no counterpart
// under the older names.
#define IDirectSound8_VerifyCertification(p, a) (p)->VerifyCertification(a)
#define IDirectSoundBuffer8_SetFX(p, a, b, c) (p)->SetFX(a, b, c)
#define IDirectSoundBuffer8_AcquireResources(p, a, b, c) (p)->AcquireResources(a, b, c)
#define IDirectSoundBuffer8_GetObjectInPath(p, a, b, c, d) (p)->GetObjectInPath(a, b, c, d)
#define IDirectSoundNotify_QueryInterface(p, a, b) (p)->QueryInterface(a, b)
#define IDirectSoundNotify_AddRef(p) (p)->AddRef()
#define IDirectSoundNotify_Release(p) (p)->Release()
#define IDirectSoundNotify_SetNotificationPositions(p, a, b) (p)->SetNotificationPositions(a, b)
#else
// In C an object is a struct whose lpVtbl points to the method table, and the object itself is
// passed as the first argument. p therefore appears twice: a call such as f() in its place would
// run twice, though it runs once in C++.
#define IDirectSound_QueryInterface(p, a, b) (p)->lpVtbl->QueryInterface(p, a, b)
#define IDirectSound_AddRef(p) (p)->lpVtbl->AddRef(p)
#define IDirectSound_Release(p) (p)->lpVtbl->Release(p)
#define IDirectSound_CreateSoundBuffer(p, a, b, c) (p)->lpVtbl->CreateSoundBuffer(p, a, b, c)
#define IDirectSound_GetCaps(p, a) (p)->lpVtbl->GetCaps(p, a)
#define IDirectSound_DuplicateSoundBuffer(p, a, b) (p)->lpVtbl->DuplicateSoundBuffer(p, a, b)
#define IDirectSound_SetCooperativeLevel(p, a, b) (p)->lpVtbl->SetCooperativeLevel(p, a, b)
#define IDirectSound_Compact(p) (p)->lpVtbl->Compact(p)
#define IDirectSound_GetSpeakerConfig(p, a) (p)->lpVtbl->GetSpeakerConfig(p, a)
#define IDirectSound_SetSpeakerConfig(p, a) (p)->lpVtbl->SetSpeakerConfig(p, a)
#define IDirectSound_Initialize(p, a) (p)->lpVtbl->Initialize(p, a)
#define IDirectSound8_QueryInterface(p, a, b) (p)->lpVtbl->QueryInterface(p, a, b)
#define IDirectSound8_AddRef(p) (p)->lpVtbl->AddRef(p)
#define IDirectSound8_Release(p) (p)->lpVtbl->Release(p)
#define IDirectSound8_CreateSoundBuffer(p, a, b, c) (p)->lpVtbl->CreateSoundBuffer(p, a, b, c)
#define IDirectSound8_GetCaps(p, a) (p)->lpVtbl->GetCaps(p, a)
#define IDirectSound8_DuplicateSoundBuffer(p, a, b) (p)->lpVtbl->DuplicateSoundBuffer(p, a, b)
#define IDirectSound8_SetCooperativeLevel(p, a, b) (p)->lpVtbl->SetCooperativeLevel(p, a, b)
#define IDirectSound8_Compact(p) (p)->lpVtbl->Compact(p)
#define IDirectSound8_GetSpeakerConfig(p, a) (p)->lpVtbl->GetSpeakerConfig(p, a)
#define IDirectSound8_SetSpeakerConfig(p, a) (p)->lpVtbl->SetSpeakerConfig(p, a)
#define IDirectSound8_Initialize(p, a) (p)->lpVtbl->Initialize(p, a)
// The macros do not check the type of p: any struct pointer whose table has a method of that name
// is accepted, and a buffer pointer of version 8 works with these as well.
#define IDirectSoundBuffer_QueryInterface(p, a, b) (p)->lpVtbl->QueryInterface(p, a, b)
#define IDirectSoundBuffer_AddRef(p) (p)->lpVtbl->AddRef(p)
#define IDirectSoundBuffer_Release(p) (p)->lpVtbl->Release(p)
#define IDirectSoundBuffer_GetCaps(p, a) (p)->lpVtbl->GetCaps(p, a)
#define IDirectSoundBuffer_GetCurrentPosition(p, a, b) (p)->lpVtbl->GetCurrentPosition(p, a, b)
#define IDirectSoundBuffer_GetFormat(p, a, b, c) (p)->lpVtbl->GetFormat(p, a, b, c)
#define IDirectSoundBuffer_GetVolume(p, a) (p)->lpVtbl->GetVolume(p, a)
#define IDirectSoundBuffer_GetPan(p, a) (p)->lpVtbl->GetPan(p, a)
#define IDirectSoundBuffer_GetFrequency(p, a) (p)->lpVtbl->GetFrequency(p, a)
#define IDirectSoundBuffer_GetStatus(p, a) (p)->lpVtbl->GetStatus(p, a)
#define IDirectSoundBuffer_Initialize(p, a, b) (p)->lpVtbl->Initialize(p, a, b)
// The object makes this eight arguments in the C call, against seven in C++.
#define IDirectSoundBuffer_Lock(p, a, b, c, d, e, f, g) (p)->lpVtbl->Lock(p, a, b, c, d, e, f, g)
#define IDirectSoundBuffer_Play(p, a, b, c) (p)->lpVtbl->Play(p, a, b, c)
#define IDirectSoundBuffer_SetCurrentPosition(p, a) (p)->lpVtbl->SetCurrentPosition(p, a)
#define IDirectSoundBuffer_SetFormat(p, a) (p)->lpVtbl->SetFormat(p, a)
#define IDirectSoundBuffer_SetVolume(p, a) (p)->lpVtbl->SetVolume(p, a)
#define IDirectSoundBuffer_SetPan(p, a) (p)->lpVtbl->SetPan(p, a)
#define IDirectSoundBuffer_SetFrequency(p, a) (p)->lpVtbl->SetFrequency(p, a)
#define IDirectSoundBuffer_Stop(p) (p)->lpVtbl->Stop(p)
#define IDirectSoundBuffer_Unlock(p, a, b, c, d) (p)->lpVtbl->Unlock(p, a, b, c, d)
#define IDirectSoundBuffer_Restore(p) (p)->lpVtbl->Restore(p)
// Needed as separate names in C too, where the version 8 buffer is a struct unrelated to the older
// one and not a type derived from it.
#define IDirectSoundBuffer8_QueryInterface(p, a, b) (p)->lpVtbl->QueryInterface(p, a, b)
#define IDirectSoundBuffer8_AddRef(p) (p)->lpVtbl->AddRef(p)
#define IDirectSoundBuffer8_Release(p) (p)->lpVtbl->Release(p)
#define IDirectSoundBuffer8_GetCaps(p, a) (p)->lpVtbl->GetCaps(p, a)
#define IDirectSoundBuffer8_GetCurrentPosition(p, a, b) (p)->lpVtbl->GetCurrentPosition(p, a, b)
#define IDirectSoundBuffer8_GetFormat(p, a, b, c) (p)->lpVtbl->GetFormat(p, a, b, c)
#define IDirectSoundBuffer8_GetVolume(p, a) (p)->lpVtbl->GetVolume(p, a)
#define IDirectSoundBuffer8_GetPan(p, a) (p)->lpVtbl->GetPan(p, a)
#define IDirectSoundBuffer8_GetFrequency(p, a) (p)->lpVtbl->GetFrequency(p, a)
#define IDirectSoundBuffer8_GetStatus(p, a) (p)->lpVtbl->GetStatus(p, a)
#define IDirectSoundBuffer8_Initialize(p, a, b) (p)->lpVtbl->Initialize(p, a, b)
#define IDirectSoundBuffer8_Lock(p, a, b, c, d, e, f, g) (p)->lpVtbl->Lock(p, a, b, c, d, e, f, g)
#define IDirectSoundBuffer8_Play(p, a, b, c) (p)->lpVtbl->Play(p, a, b, c)
#define IDirectSoundBuffer8_SetCurrentPosition(p, a) (p)->lpVtbl->SetCurrentPosition(p, a)
#define IDirectSoundBuffer8_SetFormat(p, a) (p)->lpVtbl->SetFormat(p, a)
#define IDirectSoundBuffer8_SetVolume(p, a) (p)->lpVtbl->SetVolume(p, a)
#define IDirectSoundBuffer8_SetPan(p, a) (p)->lpVtbl->SetPan(p, a)
#define IDirectSoundBuffer8_SetFrequency(p, a) (p)->lpVtbl->SetFrequency(p, a)
#define IDirectSoundBuffer8_Stop(p) (p)->lpVtbl->Stop(p)
#define IDirectSoundBuffer8_Unlock(p, a, b, c, d) (p)->lpVtbl->Unlock(p, a, b, c, d)
#define IDirectSoundBuffer8_Restore(p) (p)->lpVtbl->Restore(p)
// The methods added by version 8, which exist in the longer tables alone: used with a pointer of
// the older type, these do not compile.
#define IDirectSound8_VerifyCertification(p, a) (p)->lpVtbl->VerifyCertification(p, a)
#define IDirectSoundBuffer8_SetFX(p, a, b, c) (p)->lpVtbl->SetFX(p, a, b, c)
#define IDirectSoundBuffer8_AcquireResources(p, a, b, c) (p)->lpVtbl->AcquireResources(p, a, b, c)
#define IDirectSoundBuffer8_GetObjectInPath(p, a, b, c, d)                                         \
    (p)->lpVtbl->GetObjectInPath(p, a, b, c, d)
#define IDirectSoundNotify_QueryInterface(p, a, b) (p)->lpVtbl->QueryInterface(p, a, b)
#define IDirectSoundNotify_AddRef(p) (p)->lpVtbl->AddRef(p)
#define IDirectSoundNotify_Release(p) (p)->lpVtbl->Release(p)
#define IDirectSoundNotify_SetNotificationPositions(p, a, b)                                       \
    (p)->lpVtbl->SetNotificationPositions(p, a, b)
#endif

// Called once per device. guid is NULL for the primary device, so the callback must not read it
// unchecked; that NULL can be handed to DirectSoundCreate, which takes it as the default device.
// Returning FALSE ends the enumeration.
typedef BOOL(CALLBACK* LPDSENUMCALLBACKA)(LPGUID guid, LPCSTR description, LPCSTR module,
                                          LPVOID context);

// Opens the default playback device (no device GUID, or DSDEVID_DefaultPlayback or
// DSDEVID_DefaultVoicePlayback); DSERR_NODRIVER when none can be opened.
EXTERN_C HRESULT WINAPI DirectSoundCreate(const GUID* device, LPDIRECTSOUND* sound,
                                          LPUNKNOWN outer);
// DirectSoundCreate's object as IDirectSound8: its secondary buffers are IDirectSoundBuffer8 too.
EXTERN_C HRESULT WINAPI DirectSoundCreate8(const GUID* device, LPDIRECTSOUND8* sound,
                                           LPUNKNOWN outer);
// Names the one playback device: "Primary Sound Driver", without a GUID.
EXTERN_C HRESULT WINAPI DirectSoundEnumerateA(LPDSENUMCALLBACKA callback, LPVOID context);

#endif
