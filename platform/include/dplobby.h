// DirectPlay's lobby, declared for programs that use it: the platform serves no DirectPlay
// class (CoCreateInstance answers REGDB_E_CLASSNOTREG, as a system without DirectPlay does).
#ifndef PLATFORM_DPLOBBY_H
#define PLATFORM_DPLOBBY_H

#include <dplay.h>

// The lobby shares DirectPlay's facility and starts at 1000, clear of dplay.h, whose highest code
// is 360. 1000 is 0x3E8, so this result is 0x887703E8.
#define DPERR_BUFFERTOOLARGE MAKE_DPHRESULT(1000)
#define DPERR_CANTCREATEPROCESS MAKE_DPHRESULT(1010)
#define DPERR_APPNOTSTARTED MAKE_DPHRESULT(1020)
#define DPERR_INVALIDINTERFACE MAKE_DPHRESULT(1030)
#define DPERR_NOSERVICEPROVIDER MAKE_DPHRESULT(1040)
#define DPERR_UNKNOWNAPPLICATION MAKE_DPHRESULT(1050)
#define DPERR_NOTLOBBIED MAKE_DPHRESULT(1070)

// The lobby is a class of its own, separate from CLSID_DirectPlay, and the A identifier below asks
// for its ANSI form.
DEFINE_GUID(CLSID_DirectPlayLobby, 0x2FE8F810, 0xB2A5, 0x11D0, 0xA7, 0x87, 0x00, 0x00, 0xF8, 0x03,
            0xAB, 0xFC);
DEFINE_GUID(IID_IDirectPlayLobby3A, 0x2DB72491, 0x652C, 0x11D1, 0xA7, 0xA8, 0x00, 0x00, 0xF8, 0x03,
            0xAB, 0xFC);

// What RegisterApplication records about a program. guidApplication is the key:
// UnregisterApplication takes that GUID alone.
typedef struct {
    DWORD dwSize;
    DWORD dwFlags;
    LPSTR lpszApplicationNameA;
    GUID guidApplication;
    LPSTR lpszFilenameA;
    LPSTR lpszCommandLineA;
    LPSTR lpszPathA;
    LPSTR lpszCurrentDirectoryA;
    LPSTR lpszDescriptionA;
} DPAPPLICATIONDESC, *LPDPAPPLICATIONDESC;

// One part of an address. CreateCompoundAddress takes an array of them with a count, and
// dwDataSize is the length of lpData in bytes; a string has to include its terminator in it.
typedef struct {
    GUID guidDataType;
    DWORD dwDataSize;
    LPCVOID lpData;
} DPCOMPOUNDADDRESSELEMENT, *LPDPCOMPOUNDADDRESSELEMENT;
typedef const DPCOMPOUNDADDRESSELEMENT* LPCDPCOMPOUNDADDRESSELEMENT;

// Receives one part of an address per call, with data pointing to size bytes whose meaning type
// gives. Returning FALSE stops the walk.
typedef BOOL(CALLBACK* LPDPENUMADDRESSCALLBACK)(REFGUID type, DWORD size, LPCVOID data,
                                                LPVOID context);
typedef BOOL(CALLBACK* LPDPLENUMADDRESSTYPESCALLBACK)(REFGUID type, LPVOID context, DWORD flags);
// info is untyped here, so the callback casts it to the application record it expects.
typedef BOOL(CALLBACK* LPDPLENUMLOCALAPPLICATIONSCALLBACK)(const void* info, LPVOID context,
                                                           DWORD flags);

// IDirectPlay2 is just a name here, without methods. A pointer from Connect therefore has to be
// cast before use, while ConnectEx takes the wanted interface as riid.
typedef struct IDirectPlay2* LPDIRECTPLAY2A;
typedef struct IDirectPlayLobby3 IDirectPlayLobby3A, *LPDIRECTPLAYLOBBY3A;

#undef INTERFACE
#define INTERFACE IDirectPlayLobby3
// Slots follow the order of the lines, with the later generations appended: Connect is slot 3, and
// a new line in between would shift everything after it.
DECLARE_INTERFACE_(IDirectPlayLobby3, IUnknown)
{
    STDMETHOD(QueryInterface)(THIS_ REFIID riid, void** object) PURE;
    STDMETHOD_(ULONG, AddRef)(THIS) PURE;
    STDMETHOD_(ULONG, Release)(THIS) PURE;
    // IDirectPlayLobby
    STDMETHOD(Connect)(THIS_ DWORD flags, LPDIRECTPLAY2A * play, LPUNKNOWN outer) PURE;
    // Called twice as a rule: once to learn the length through addressSize, then with a buffer of
    // that length.
    STDMETHOD(CreateAddress)
    (THIS_ REFGUID sp, REFGUID dataType, LPCVOID data, DWORD dataSize, LPVOID address,
     LPDWORD addressSize) PURE;
    STDMETHOD(EnumAddress)
    (THIS_ LPDPENUMADDRESSCALLBACK callback, LPCVOID address, DWORD size, LPVOID context) PURE;
    STDMETHOD(EnumAddressTypes)
    (THIS_ LPDPLENUMADDRESSTYPESCALLBACK callback, REFGUID sp, LPVOID context, DWORD flags) PURE;
    STDMETHOD(EnumLocalApplications)
    (THIS_ LPDPLENUMLOCALAPPLICATIONSCALLBACK callback, LPVOID context, DWORD flags) PURE;
    // Yields a DPLCONNECTION with the data it points to behind it in the same buffer, so the size
    // must be asked for and the buffer kept as long as the pointers are used.
    STDMETHOD(GetConnectionSettings)(THIS_ DWORD appId, LPVOID data, LPDWORD size) PURE;
    STDMETHOD(ReceiveLobbyMessage)
    (THIS_ DWORD flags, DWORD appId, LPDWORD messageFlags, LPVOID data, LPDWORD size) PURE;
    // Writes the id of the started program to appId; the message and settings methods take that id
    // to say which program is meant.
    STDMETHOD(RunApplication)
    (THIS_ DWORD flags, LPDWORD appId, LPDPLCONNECTION connection, HANDLE event) PURE;
    STDMETHOD(SendLobbyMessage)(THIS_ DWORD flags, DWORD appId, LPVOID data, DWORD size) PURE;
    STDMETHOD(SetConnectionSettings)
    (THIS_ DWORD flags, DWORD appId, LPDPLCONNECTION connection) PURE;
    STDMETHOD(SetLobbyMessageEvent)(THIS_ DWORD flags, DWORD appId, HANDLE event) PURE;
    // IDirectPlayLobby2
    STDMETHOD(CreateCompoundAddress)
    (THIS_ LPCDPCOMPOUNDADDRESSELEMENT elements, DWORD count, LPVOID address, LPDWORD size) PURE;
    // IDirectPlayLobby3
    STDMETHOD(ConnectEx)(THIS_ DWORD flags, REFIID riid, LPVOID * play, LPUNKNOWN outer) PURE;
    STDMETHOD(RegisterApplication)(THIS_ DWORD flags, LPDPAPPLICATIONDESC desc) PURE;
    STDMETHOD(UnregisterApplication)(THIS_ DWORD flags, REFGUID application) PURE;
    STDMETHOD(WaitForConnectionSettings)(THIS_ DWORD flags) PURE;
};

// Named without the 3, but usable with any C lobby pointer, since the macros go by the method's
// name in lpVtbl.
#define IDirectPlayLobby_Release(p) (p)->lpVtbl->Release(p)
#define IDirectPlayLobby_GetConnectionSettings(p, a, b, c)                                         \
    (p)->lpVtbl->GetConnectionSettings(p, a, b, c)

#endif
