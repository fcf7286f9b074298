// DirectMusic's core, declared for programs that use it: the platform serves no DirectMusic
// class (CoCreateInstance answers REGDB_E_CLASSNOTREG, as a system without DirectMusic does).
#ifndef PLATFORM_DMUSICC_H
#define PLATFORM_DMUSICC_H

#include <objbase.h>

#include <dsound.h>

#define MAKE_DMHRESULTSUCCESS(code) ((HRESULT)(0x08780000u | (code)))
#define MAKE_DMHRESULTERROR(code) ((HRESULT)(0x88780000u | (code)))

#define DMUS_S_PARTIALLOAD MAKE_DMHRESULTSUCCESS(0x091)
#define DMUS_E_DRIVER_FAILED MAKE_DMHRESULTERROR(0x0101)
#define DMUS_E_PORTS_OPEN MAKE_DMHRESULTERROR(0x0102)
#define DMUS_E_DEVICE_IN_USE MAKE_DMHRESULTERROR(0x0103)
#define DMUS_E_NOT_INIT MAKE_DMHRESULTERROR(0x0191)
#define DMUS_E_LOADER_NOCLASSID MAKE_DMHRESULTERROR(0x01E0)
#define DMUS_E_LOADER_BADPATH MAKE_DMHRESULTERROR(0x01E1)
#define DMUS_E_LOADER_FAILEDOPEN MAKE_DMHRESULTERROR(0x01E2)
#define DMUS_E_LOADER_FORMATNOTSUPPORTED MAKE_DMHRESULTERROR(0x01E3)
#define DMUS_E_LOADER_FAILEDCREATE MAKE_DMHRESULTERROR(0x01E4)
#define DMUS_E_LOADER_OBJECTNOTFOUND MAKE_DMHRESULTERROR(0x01E5)
#define DMUS_E_LOADER_NOFILENAME MAKE_DMHRESULTERROR(0x01E6)

typedef LONGLONG REFERENCE_TIME, *LPREFERENCE_TIME;
typedef LONG MUSIC_TIME;

#define DMUS_MAX_DESCRIPTION 128
#define DMUS_MAX_DRIVER 128

typedef struct _DMUS_PORTCAPS {
    DWORD dwSize;
    DWORD dwFlags;
    GUID guidPort;
    DWORD dwClass;
    DWORD dwType;
    DWORD dwMemorySize;
    DWORD dwMaxChannelGroups;
    DWORD dwMaxVoices;
    DWORD dwMaxAudioChannels;
    DWORD dwEffectFlags;
    USHORT wszDescription[DMUS_MAX_DESCRIPTION];
} DMUS_PORTCAPS, *LPDMUS_PORTCAPS;

typedef struct _DMUS_PORTPARAMS {
    DWORD dwSize;
    DWORD dwValidParams;
    DWORD dwVoices;
    DWORD dwChannelGroups;
    DWORD dwAudioChannels;
    DWORD dwSampleRate;
    DWORD dwEffectFlags;
    BOOL fShare;
} DMUS_PORTPARAMS, *LPDMUS_PORTPARAMS;

typedef struct _DMUS_BUFFERDESC {
    DWORD dwSize;
    DWORD dwFlags;
    GUID guidBufferFormat;
    DWORD cbBuffer;
} DMUS_BUFFERDESC, *LPDMUS_BUFFERDESC;

typedef struct _DMUS_CLOCKINFO {
    DWORD dwSize;
    DWORD ctType;
    GUID guidClock;
    USHORT wszDescription[DMUS_MAX_DESCRIPTION];
} DMUS_CLOCKINFO, *LPDMUS_CLOCKINFO;

DEFINE_GUID(CLSID_DirectMusic, 0x636B9F10, 0x0C7D, 0x11D1, 0x95, 0xB2, 0x00, 0x20, 0xAF, 0xDC, 0x74,
            0x21);
DEFINE_GUID(IID_IDirectMusic, 0x6536115A, 0x7B2D, 0x11D2, 0xBA, 0x18, 0x00, 0x00, 0xF8, 0x75, 0xAC,
            0x12);

typedef struct IDirectMusic* LPDIRECTMUSIC;
typedef struct IDirectMusicPort* LPDIRECTMUSICPORT;
typedef struct IDirectMusicBuffer* LPDIRECTMUSICBUFFER;
typedef struct IReferenceClock IReferenceClock;

#undef INTERFACE
#define INTERFACE IDirectMusic
DECLARE_INTERFACE_(IDirectMusic, IUnknown)
{
    STDMETHOD(QueryInterface)(THIS_ REFIID riid, void** object) PURE;
    STDMETHOD_(ULONG, AddRef)(THIS) PURE;
    STDMETHOD_(ULONG, Release)(THIS) PURE;
    STDMETHOD(EnumPort)(THIS_ DWORD index, LPDMUS_PORTCAPS caps) PURE;
    STDMETHOD(CreateMusicBuffer)
    (THIS_ LPDMUS_BUFFERDESC desc, LPDIRECTMUSICBUFFER * buffer, LPUNKNOWN outer) PURE;
    STDMETHOD(CreatePort)
    (THIS_ REFCLSID port, LPDMUS_PORTPARAMS params, LPDIRECTMUSICPORT * created, LPUNKNOWN outer)
        PURE;
    STDMETHOD(EnumMasterClock)(THIS_ DWORD index, LPDMUS_CLOCKINFO info) PURE;
    STDMETHOD(GetMasterClock)(THIS_ LPGUID guid, IReferenceClock * *clock) PURE;
    STDMETHOD(SetMasterClock)(THIS_ REFGUID guid) PURE;
    STDMETHOD(Activate)(THIS_ BOOL enable) PURE;
    STDMETHOD(GetDefaultPort)(THIS_ LPGUID port) PURE;
    STDMETHOD(SetDirectSound)(THIS_ LPDIRECTSOUND sound, HWND window) PURE;
};

#define IDirectMusic_QueryInterface(p, a, b) (p)->lpVtbl->QueryInterface(p, a, b)
#define IDirectMusic_AddRef(p) (p)->lpVtbl->AddRef(p)
#define IDirectMusic_Release(p) (p)->lpVtbl->Release(p)
#define IDirectMusic_Activate(p, a) (p)->lpVtbl->Activate(p, a)
#define IDirectMusic_SetDirectSound(p, a, b) (p)->lpVtbl->SetDirectSound(p, a, b)

#endif
