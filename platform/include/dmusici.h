// DirectMusic's performance layer, declared for programs that use it: the platform serves no
// DirectMusic class (CoCreateInstance answers REGDB_E_CLASSNOTREG, as a system without
// DirectMusic does).
#ifndef PLATFORM_DMUSICI_H
#define PLATFORM_DMUSICI_H

#include <dmusicc.h>

// The three lengths count 16-bit units, not bytes, and size the text arrays of DMUS_OBJECTDESC: 64
// units take 128 bytes and 260 take 520. The terminating zero has to fit within the count, so a
// name holds at most 63 units of text.
#define DMUS_MAX_NAME 64
#define DMUS_MAX_CATEGORY 64
#define DMUS_MAX_FILENAME 260

// Single-bit flags that are joined with | in the flags argument of PlaySegment and Stop:
// DMUS_SEGF_SECONDARY | DMUS_SEGF_QUEUE is 0x80 | 0x100, which is 0x180. DMUS_SEGF_REFTIME changes
// how the time argument is read, so the flag and the time must be chosen together.
#define DMUS_SEGF_REFTIME (1 << 6)
#define DMUS_SEGF_SECONDARY (1 << 7)
#define DMUS_SEGF_QUEUE (1 << 8)
#define DMUS_SEGF_CONTROL (1 << 9)
#define DMUS_SEGF_AFTERPREPARETIME (1 << 10)
#define DMUS_SEGF_GRID (1 << 11)
#define DMUS_SEGF_BEAT (1 << 12)
#define DMUS_SEGF_MEASURE (1 << 13)
#define DMUS_SEGF_DEFAULT (1 << 14)
// All 32 bits set, so it works as a marker for SetRepeats and not as a count to calculate with:
// adding one to it as a DWORD wraps to 0.
#define DMUS_SEG_REPEAT_INFINITE 0xFFFFFFFF

// Bits for dwValidData of DMUS_OBJECTDESC, each vouching for a part of the record. A description
// by class and file name carries DMUS_OBJ_CLASS | DMUS_OBJ_FILENAME, 0x02 | 0x10 = 0x12; a field
// filled in without its bit counts as absent.
#define DMUS_OBJ_OBJECT (1 << 0)
#define DMUS_OBJ_CLASS (1 << 1)
#define DMUS_OBJ_NAME (1 << 2)
#define DMUS_OBJ_CATEGORY (1 << 3)
#define DMUS_OBJ_FILENAME (1 << 4)
#define DMUS_OBJ_FULLPATH (1 << 5)
#define DMUS_OBJ_URL (1 << 6)
#define DMUS_OBJ_VERSION (1 << 7)
#define DMUS_OBJ_DATE (1 << 8)
#define DMUS_OBJ_LOADED (1 << 9)
// Vouches for two fields at once, pbMemData and llMemLength, so both must be set before this bit
// is.
#define DMUS_OBJ_MEMORY (1 << 10)

// Bits for dwFlags of DMUS_PMSG. The first two tell which of the message's two times holds a
// value; the TOOL bits concern when the message is delivered.
#define DMUS_PMSGF_REFTIME 1
#define DMUS_PMSGF_MUSICTIME 2
#define DMUS_PMSGF_TOOL_IMMEDIATE 4
#define DMUS_PMSGF_TOOL_QUEUE 8
#define DMUS_PMSGF_TOOL_ATTIME 16
#define DMUS_PMSGF_TOOL_FLUSH 32

// A four-part version number in two halves, the more significant one first. Comparing two versions
// means comparing dwVersionMS and looking at dwVersionLS when those are equal.
typedef struct _DMUS_VERSION {
    DWORD dwVersionMS;
    DWORD dwVersionLS;
} DMUS_VERSION, *LPDMUS_VERSION;

// Has the layout of Windows' FILETIME, low half first. The 64-bit value is dwHighDateTime * 2^32 +
// dwLowDateTime, so a high half of 1 and a low half of 0 make 0x100000000.
typedef struct _FILETIME_DMUS {
    DWORD dwLowDateTime;
    DWORD dwHighDateTime;
} DMUS_FILETIME;

// Describes an object to the loader, or receives a description from it. The caller puts
// sizeof(DMUS_OBJECTDESC) in dwSize; the two pointers at the end make that size depend on the
// pointer width, so it must not be written as a number.
typedef struct _DMUS_OBJECTDESC {
    DWORD dwSize;
    DWORD dwValidData;
    GUID guidObject;
    GUID guidClass;
    DMUS_FILETIME ftDate;
    DMUS_VERSION vVersion;
    // USHORT keeps the text in 16-bit units, as on Windows. On Linux wchar_t is normally 32 bits
    // wide, so an L"" string cannot be copied in byte for byte; each character has to be
    // converted.
    USHORT wszName[DMUS_MAX_NAME];
    USHORT wszCategory[DMUS_MAX_CATEGORY];
    USHORT wszFileName[DMUS_MAX_FILENAME];
    LONGLONG llMemLength;
    BYTE* pbMemData;
    // Naming the type as a struct is enough for a pointer, so the record needs no full declaration
    // of IStream.
    struct IStream* pStream;
} DMUS_OBJECTDESC, *LPDMUS_OBJECTDESC;

// The common head of performance messages. AllocPMsg takes a size in bytes, so a message can be
// longer than this record and carry its own data after these fields; a new field here would shift
// the data of such messages.
typedef struct _DMUS_PMSG {
    DWORD dwSize;
    // The same moment on two clocks: rtTime in units of 100 nanoseconds, mtTime in musical ticks
    // that depend on the tempo. dwFlags says which of them is filled in.
    REFERENCE_TIME rtTime;
    MUSIC_TIME mtTime;
    DWORD dwFlags;
    DWORD dwPChannel;
    DWORD dwVirtualTrackID;
    struct IDirectMusicTool* pTool;
    struct IDirectMusicGraph* pGraph;
    DWORD dwType;
    DWORD dwVoiceID;
    DWORD dwGroupID;
    LPUNKNOWN punkUser;
} DMUS_PMSG;

// The three class identifiers differ in their first field alone, so one mistyped digit there names
// another class or none, and the compiler cannot notice.
DEFINE_GUID(CLSID_DirectMusicPerformance, 0xD2AC2881, 0xB39B, 0x11D1, 0x87, 0x04, 0x00, 0x60, 0x08,
            0x93, 0xB1, 0xBD);
DEFINE_GUID(CLSID_DirectMusicSegment, 0xD2AC2882, 0xB39B, 0x11D1, 0x87, 0x04, 0x00, 0x60, 0x08,
            0x93, 0xB1, 0xBD);
DEFINE_GUID(CLSID_DirectMusicLoader, 0xD2AC2892, 0xB39B, 0x11D1, 0x87, 0x04, 0x00, 0x60, 0x08, 0x93,
            0xB1, 0xBD);
// Interface identifiers, for the riid arguments. They are not interchangeable with the class
// identifiers above, although both are GUIDs and the compiler accepts either.
DEFINE_GUID(IID_IDirectMusicLoader, 0x2FFAACA2, 0x5DCA, 0x11D2, 0xAF, 0xA6, 0x00, 0xAA, 0x00, 0x24,
            0xD8, 0xB6);
DEFINE_GUID(IID_IDirectMusicSegment, 0xF96029A2, 0x4282, 0x11D2, 0x87, 0x17, 0x00, 0x60, 0x08, 0x93,
            0xB1, 0xBD);
DEFINE_GUID(IID_IDirectMusicPerformance, 0x07D43D03, 0x6523, 0x11D2, 0x87, 0x1D, 0x00, 0x60, 0x08,
            0x93, 0xB1, 0xBD);

// These names come before the interfaces because the interfaces refer to one another: InitPlay of
// the segment takes a performance, which is declared after it. A pointer to a type without a
// method table in scope can be passed along, but no method can be called through it, Release
// included.
typedef struct IDirectMusicLoader* LPDIRECTMUSICLOADER;
typedef struct IDirectMusicSegment* LPDIRECTMUSICSEGMENT;
typedef struct IDirectMusicPerformance* LPDIRECTMUSICPERFORMANCE;
typedef struct IDirectMusicSegmentState* LPDIRECTMUSICSEGMENTSTATE;
typedef struct IDirectMusicGraph* LPDIRECTMUSICGRAPH;
typedef struct IDirectMusicTrack* LPDIRECTMUSICTRACK;
typedef struct IDirectMusicInstrument* LPDIRECTMUSICINSTRUMENT;
typedef struct IDirectMusicDownloadedInstrument* LPDIRECTMUSICDOWNLOADEDINSTRUMENT;
typedef struct IDirectMusicObject* LPDIRECTMUSICOBJECT;

#undef INTERFACE
// The interface macros read INTERFACE to give THIS and THIS_ their type in C, so it must name the
// interface that follows. It is undefined first because redefining a macro with another value is
// an error.
#define INTERFACE IDirectMusicLoader
// The order of the methods is the binary contract: a call goes through a slot number, with
// QueryInterface at 0 and GetObject at 3. Inserting, removing or moving a line makes callers reach
// the wrong method without any compile error.
DECLARE_INTERFACE_(IDirectMusicLoader, IUnknown)
{
    STDMETHOD(QueryInterface)(THIS_ REFIID riid, void** object) PURE;
    STDMETHOD_(ULONG, AddRef)(THIS) PURE;
    STDMETHOD_(ULONG, Release)(THIS) PURE;
    // The description selects the object and riid selects the interface returned through object.
    // By COM's rule the caller owns the reference it gets and must release it.
    STDMETHOD(GetObject)(THIS_ LPDMUS_OBJECTDESC desc, REFIID riid, LPVOID * object) PURE;
    STDMETHOD(SetObject)(THIS_ LPDMUS_OBJECTDESC desc) PURE;
    STDMETHOD(SetSearchDirectory)(THIS_ REFGUID classId, const USHORT* path, BOOL clear) PURE;
    STDMETHOD(ScanDirectory)
    (THIS_ REFGUID classId, const USHORT* extension, const USHORT* scanFile) PURE;
    STDMETHOD(CacheObject)(THIS_ LPDIRECTMUSICOBJECT object) PURE;
    // Drops an object from the loader's cache. It is unrelated to Release above, which gives up a
    // reference to the loader itself.
    STDMETHOD(ReleaseObject)(THIS_ LPDIRECTMUSICOBJECT object) PURE;
    STDMETHOD(ClearCache)(THIS_ REFGUID classId) PURE;
    STDMETHOD(EnableCache)(THIS_ REFGUID classId, BOOL enable) PURE;
    // Enumerates by position: the caller raises index from 0 until the answer is S_FALSE. That is
    // a success code, so the loop has to test for S_OK and not use SUCCEEDED.
    STDMETHOD(EnumObject)(THIS_ REFGUID classId, DWORD index, LPDMUS_OBJECTDESC desc) PURE;
};

#undef INTERFACE
#define INTERFACE IDirectMusicSegment
// A piece of music made of tracks. Its positions and lengths are MUSIC_TIME, so they stay the same
// when the tempo changes.
DECLARE_INTERFACE_(IDirectMusicSegment, IUnknown)
{
    STDMETHOD(QueryInterface)(THIS_ REFIID riid, void** object) PURE;
    STDMETHOD_(ULONG, AddRef)(THIS) PURE;
    STDMETHOD_(ULONG, Release)(THIS) PURE;
    STDMETHOD(GetLength)(THIS_ MUSIC_TIME * length) PURE;
    STDMETHOD(SetLength)(THIS_ MUSIC_TIME length) PURE;
    STDMETHOD(GetRepeats)(THIS_ DWORD * repeats) PURE;
    // Counts the extra passes, not all of them: 0 plays the segment once and 2 plays the looped
    // part three times.
    STDMETHOD(SetRepeats)(THIS_ DWORD repeats) PURE;
    STDMETHOD(GetDefaultResolution)(THIS_ DWORD * resolution) PURE;
    STDMETHOD(SetDefaultResolution)(THIS_ DWORD resolution) PURE;
    // type and group narrow the search and index counts among the tracks that match, from 0. The
    // track comes back with a reference the caller must release.
    STDMETHOD(GetTrack)
    (THIS_ REFGUID type, DWORD group, DWORD index, LPDIRECTMUSICTRACK * track) PURE;
    STDMETHOD(GetTrackGroup)(THIS_ LPDIRECTMUSICTRACK track, DWORD * group) PURE;
    STDMETHOD(InsertTrack)(THIS_ LPDIRECTMUSICTRACK track, DWORD group) PURE;
    STDMETHOD(RemoveTrack)(THIS_ LPDIRECTMUSICTRACK track) PURE;
    STDMETHOD(InitPlay)
    (THIS_ LPDIRECTMUSICSEGMENTSTATE * state, LPDIRECTMUSICPERFORMANCE performance, DWORD flags)
        PURE;
    STDMETHOD(GetGraph)(THIS_ LPDIRECTMUSICGRAPH * graph) PURE;
    STDMETHOD(SetGraph)(THIS_ LPDIRECTMUSICGRAPH graph) PURE;
    STDMETHOD(AddNotificationType)(THIS_ REFGUID type) PURE;
    STDMETHOD(RemoveNotificationType)(THIS_ REFGUID type) PURE;
    // The GUID in type decides what param points to. No size is passed, so the buffer must be the
    // structure that belongs to that GUID; the compiler cannot check it.
    STDMETHOD(GetParam)
    (THIS_ REFGUID type, DWORD group, DWORD index, MUSIC_TIME time, MUSIC_TIME * next, void* param)
        PURE;
    STDMETHOD(SetParam)
    (THIS_ REFGUID type, DWORD group, DWORD index, MUSIC_TIME time, void* param) PURE;
    STDMETHOD(Clone)(THIS_ MUSIC_TIME start, MUSIC_TIME end, LPDIRECTMUSICSEGMENT * clone) PURE;
    STDMETHOD(SetStartPoint)(THIS_ MUSIC_TIME start) PURE;
    STDMETHOD(GetStartPoint)(THIS_ MUSIC_TIME * start) PURE;
    // Bounds the part that SetRepeats repeats; what lies before start and after end is outside the
    // loop.
    STDMETHOD(SetLoopPoints)(THIS_ MUSIC_TIME start, MUSIC_TIME end) PURE;
    STDMETHOD(GetLoopPoints)(THIS_ MUSIC_TIME * start, MUSIC_TIME * end) PURE;
    STDMETHOD(SetPChannelsUsed)(THIS_ DWORD count, DWORD * channels) PURE;
};

#undef INTERFACE
#define INTERFACE IDirectMusicPerformance
// The player of segments. Init comes before the other calls and CloseDown before the last Release,
// since CloseDown is what ends playback and lets go of the ports.
DECLARE_INTERFACE_(IDirectMusicPerformance, IUnknown)
{
    STDMETHOD(QueryInterface)(THIS_ REFIID riid, void** object) PURE;
    STDMETHOD_(ULONG, AddRef)(THIS) PURE;
    STDMETHOD_(ULONG, Release)(THIS) PURE;
    STDMETHOD(Init)(THIS_ LPDIRECTMUSIC * music, LPDIRECTSOUND sound, HWND window) PURE;
    // start is 64 bits wide so that it can hold either clock: it is read as music time unless
    // flags contain DMUS_SEGF_REFTIME. The state returned identifies this one playing of the
    // segment, which matters when the same segment plays twice at once.
    STDMETHOD(PlaySegment)
    (THIS_ LPDIRECTMUSICSEGMENT segment, DWORD flags, REFERENCE_TIME start,
     LPDIRECTMUSICSEGMENTSTATE * state) PURE;
    // Unlike PlaySegment, the time here is a MUSIC_TIME, so a 64-bit reference time passed to it
    // would be cut short.
    STDMETHOD(Stop)
    (THIS_ LPDIRECTMUSICSEGMENT segment, LPDIRECTMUSICSEGMENTSTATE state, MUSIC_TIME time,
     DWORD flags) PURE;
    STDMETHOD(GetSegmentState)(THIS_ LPDIRECTMUSICSEGMENTSTATE * state, MUSIC_TIME time) PURE;
    STDMETHOD(SetPrepareTime)(THIS_ DWORD milliseconds) PURE;
    STDMETHOD(GetPrepareTime)(THIS_ DWORD * milliseconds) PURE;
    STDMETHOD(SetBumperLength)(THIS_ DWORD milliseconds) PURE;
    STDMETHOD(GetBumperLength)(THIS_ DWORD * milliseconds) PURE;
    // A message sent successfully belongs to the performance, and the sender must not free or
    // reuse it. FreePMsg is for messages that were not sent or that were received.
    STDMETHOD(SendPMsg)(THIS_ DMUS_PMSG * message) PURE;
    // Converts through the tempo in force. At 120 beats a minute a quarter note lasts half a
    // second: 768 ticks of music time correspond to 5,000,000 units of reference time.
    STDMETHOD(MusicToReferenceTime)(THIS_ MUSIC_TIME music, REFERENCE_TIME * reference) PURE;
    STDMETHOD(ReferenceToMusicTime)(THIS_ REFERENCE_TIME reference, MUSIC_TIME * music) PURE;
    // Answers with an HRESULT and not a BOOL: S_OK, which is 0, means playing and S_FALSE means
    // not playing. Used directly as a condition, it would give the reverse.
    STDMETHOD(IsPlaying)(THIS_ LPDIRECTMUSICSEGMENT segment, LPDIRECTMUSICSEGMENTSTATE state) PURE;
    STDMETHOD(GetTime)(THIS_ REFERENCE_TIME * reference, MUSIC_TIME * music) PURE;
    STDMETHOD(AllocPMsg)(THIS_ ULONG size, DMUS_PMSG * *message) PURE;
    STDMETHOD(FreePMsg)(THIS_ DMUS_PMSG * message) PURE;
    STDMETHOD(GetGraph)(THIS_ LPDIRECTMUSICGRAPH * graph) PURE;
    STDMETHOD(SetGraph)(THIS_ LPDIRECTMUSICGRAPH graph) PURE;
    STDMETHOD(SetNotificationHandle)(THIS_ HANDLE notification, REFERENCE_TIME minimum) PURE;
    // The caller takes one message per call until S_FALSE, and gives each back with FreePMsg. The
    // pointer is untyped here, so the caller casts it.
    STDMETHOD(GetNotificationPMsg)(THIS_ void** message) PURE;
    STDMETHOD(AddNotificationType)(THIS_ REFGUID type) PURE;
    STDMETHOD(RemoveNotificationType)(THIS_ REFGUID type) PURE;
    STDMETHOD(AddPort)(THIS_ LPDIRECTMUSICPORT port) PURE;
    STDMETHOD(RemovePort)(THIS_ LPDIRECTMUSICPORT port) PURE;
    // Maps sixteen performance channels at once: block 0 covers channels 0 to 15 and block 1
    // covers 16 to 31. AssignPChannel maps a single one.
    STDMETHOD(AssignPChannelBlock)(THIS_ DWORD block, LPDIRECTMUSICPORT port, DWORD group) PURE;
    STDMETHOD(AssignPChannel)
    (THIS_ DWORD pchannel, LPDIRECTMUSICPORT port, DWORD group, DWORD channel) PURE;
    STDMETHOD(PChannelInfo)
    (THIS_ DWORD pchannel, LPDIRECTMUSICPORT * port, DWORD * group, DWORD * channel) PURE;
    STDMETHOD(DownloadInstrument)
    (THIS_ LPDIRECTMUSICINSTRUMENT instrument, DWORD pchannel,
     LPDIRECTMUSICDOWNLOADEDINSTRUMENT * downloaded, void* noteRanges, DWORD rangeCount,
     LPDIRECTMUSICPORT* port, DWORD* group, DWORD* channel) PURE;
    STDMETHOD(Invalidate)(THIS_ MUSIC_TIME time, DWORD flags) PURE;
    STDMETHOD(GetParam)
    (THIS_ REFGUID type, DWORD group, DWORD index, MUSIC_TIME time, MUSIC_TIME * next, void* param)
        PURE;
    STDMETHOD(SetParam)
    (THIS_ REFGUID type, DWORD group, DWORD index, MUSIC_TIME time, void* param) PURE;
    // Takes the size of param in bytes, unlike GetParam, so the size has to match the value stored
    // under that GUID.
    STDMETHOD(GetGlobalParam)(THIS_ REFGUID type, void* param, DWORD size) PURE;
    STDMETHOD(SetGlobalParam)(THIS_ REFGUID type, void* param, DWORD size) PURE;
    STDMETHOD(GetLatencyTime)(THIS_ REFERENCE_TIME * time) PURE;
    STDMETHOD(GetQueueTime)(THIS_ REFERENCE_TIME * time) PURE;
    STDMETHOD(AdjustTime)(THIS_ REFERENCE_TIME amount) PURE;
    STDMETHOD(CloseDown)(THIS) PURE;
    STDMETHOD(GetResolvedTime)
    (THIS_ REFERENCE_TIME time, REFERENCE_TIME * resolved, DWORD flags) PURE;
    STDMETHOD(MIDIToMusic)
    (THIS_ BYTE value, void* chord, BYTE playMode, BYTE subChordLevel, WORD* music) PURE;
    STDMETHOD(MusicToMIDI)
    (THIS_ WORD music, void* chord, BYTE playMode, BYTE subChordLevel, BYTE* value) PURE;
    // Splits a time into measure, beat, grid and a signed remainder. RhythmToTime puts the parts
    // together again, which gives the same time only with the same signature.
    STDMETHOD(TimeToRhythm)
    (THIS_ MUSIC_TIME time, void* signature, WORD* measure, BYTE* beat, BYTE* grid, short* offset)
        PURE;
    STDMETHOD(RhythmToTime)
    (THIS_ WORD measure, BYTE beat, BYTE grid, short offset, void* signature, MUSIC_TIME* time)
        PURE;
};

// Call macros for C: they go through lpVtbl, a member C++ classes do not have. The object is
// evaluated twice, once to find the method and once as its argument, so p must be an expression
// without side effects.
#define IDirectMusicLoader_GetObject(p, a, b, c) (p)->lpVtbl->GetObject(p, a, b, c)
#define IDirectMusicLoader_Release(p) (p)->lpVtbl->Release(p)
#define IDirectMusicSegment_Release(p) (p)->lpVtbl->Release(p)
#define IDirectMusicPerformance_Init(p, a, b, c) (p)->lpVtbl->Init(p, a, b, c)
#define IDirectMusicPerformance_PlaySegment(p, a, b, c, d) (p)->lpVtbl->PlaySegment(p, a, b, c, d)
#define IDirectMusicPerformance_Stop(p, a, b, c, d) (p)->lpVtbl->Stop(p, a, b, c, d)
#define IDirectMusicPerformance_CloseDown(p) (p)->lpVtbl->CloseDown(p)
#define IDirectMusicPerformance_Release(p) (p)->lpVtbl->Release(p)

#endif
