// DirectPlay, declared for programs that use it: the platform serves no DirectPlay class
// (CoCreateInstance answers REGDB_E_CLASSNOTREG, as a system without DirectPlay does). ANSI
// only: the strings of the structures are the A ones.
#ifndef PLATFORM_DPLAY_H
#define PLATFORM_DPLAY_H

#include <objbase.h>

#define _FACDP 0x877
// 0x88770000 is the failure bit plus facility 0x877, and the code goes in the low 16 bits. The
// codes are decimal: 30 is 0x1E, so DPERR_BUFFERTOOSMALL is 0x8877001E. A code above 0xFFFF would
// alter the facility.
#define MAKE_DPHRESULT(code) ((HRESULT)(0x88770000u | (code)))

#define DP_OK S_OK
#define DPERR_ALREADYINITIALIZED MAKE_DPHRESULT(5)
#define DPERR_ACCESSDENIED MAKE_DPHRESULT(10)
#define DPERR_ACTIVEPLAYERS MAKE_DPHRESULT(20)
// Part of the usual two-step call: the first call reports the bytes needed through its size
// argument along with this result, and the second passes a buffer of that size.
#define DPERR_BUFFERTOOSMALL MAKE_DPHRESULT(30)
#define DPERR_CANTADDPLAYER MAKE_DPHRESULT(40)
#define DPERR_CANTCREATEGROUP MAKE_DPHRESULT(50)
#define DPERR_CANTCREATEPLAYER MAKE_DPHRESULT(60)
#define DPERR_CANTCREATESESSION MAKE_DPHRESULT(70)
#define DPERR_CAPSNOTAVAILABLE MAKE_DPHRESULT(80)
#define DPERR_EXCEPTION MAKE_DPHRESULT(90)
// Some results are general COM codes under a DirectPlay name, so they lie outside facility 0x877
// and a test on the facility misses them.
#define DPERR_GENERIC E_FAIL
#define DPERR_INVALIDFLAGS MAKE_DPHRESULT(120)
#define DPERR_INVALIDOBJECT MAKE_DPHRESULT(130)
#define DPERR_INVALIDPARAM E_INVALIDARG
// The same value under a second name. A switch with a case for both spellings does not compile;
// DPERR_OUTOFMEMORY and DPERR_NOMEMORY are such a pair too.
#define DPERR_INVALIDPARAMS DPERR_INVALIDPARAM
#define DPERR_INVALIDPLAYER MAKE_DPHRESULT(150)
#define DPERR_INVALIDGROUP MAKE_DPHRESULT(155)
#define DPERR_NOCAPS MAKE_DPHRESULT(160)
#define DPERR_NOCONNECTION MAKE_DPHRESULT(170)
#define DPERR_NOMEMORY E_OUTOFMEMORY
#define DPERR_OUTOFMEMORY DPERR_NOMEMORY
// The normal end of a loop around Receive, although FAILED is true for it. Such a loop has to
// single this value out before it treats a result as an error.
#define DPERR_NOMESSAGES MAKE_DPHRESULT(190)
#define DPERR_NONAMESERVERFOUND MAKE_DPHRESULT(200)
#define DPERR_NOPLAYERS MAKE_DPHRESULT(210)
#define DPERR_NOSESSIONS MAKE_DPHRESULT(220)
// Has the failure bit set although it reports work still under way, so FAILED alone cannot tell it
// from a real error.
#define DPERR_PENDING ((HRESULT)0x8000000A)
#define DPERR_SENDTOOBIG MAKE_DPHRESULT(230)
#define DPERR_TIMEOUT MAKE_DPHRESULT(240)
#define DPERR_UNAVAILABLE MAKE_DPHRESULT(250)
#define DPERR_UNSUPPORTED E_NOTIMPL
#define DPERR_BUSY MAKE_DPHRESULT(270)
#define DPERR_USERCANCEL MAKE_DPHRESULT(280)
#define DPERR_NOINTERFACE E_NOINTERFACE
#define DPERR_CANNOTCREATESERVER MAKE_DPHRESULT(290)
#define DPERR_PLAYERLOST MAKE_DPHRESULT(300)
#define DPERR_SESSIONLOST MAKE_DPHRESULT(310)
#define DPERR_UNINITIALIZED MAKE_DPHRESULT(320)
#define DPERR_NONEWPLAYERS MAKE_DPHRESULT(330)
#define DPERR_INVALIDPASSWORD MAKE_DPHRESULT(340)
#define DPERR_CONNECTING MAKE_DPHRESULT(350)
#define DPERR_CONNECTIONLOST MAKE_DPHRESULT(360)

// The class is one for both string widths; the interface identifier is what asks for the ANSI
// strings.
DEFINE_GUID(CLSID_DirectPlay, 0xD1EB6D20, 0x8923, 0x11D0, 0x9D, 0x97, 0x00, 0xA0, 0xC9, 0x0A, 0x43,
            0xCB);
DEFINE_GUID(IID_IDirectPlay4A, 0x0AB1C531, 0x4745, 0x11D1, 0xA7, 0xA1, 0x00, 0x00, 0xF8, 0x03, 0xAB,
            0xFC);

// Players and groups share this one id type, and it is a plain DWORD, so the compiler does not
// catch a group passed as a player or an id passed as flags.
typedef DWORD DPID, *LPDPID;
// Zero has two readings that depend on the direction: as the sender of a received message it marks
// a system message, and as the target of a send it means everyone.
#define DPID_SYSMSG 0
#define DPID_ALLPLAYERS 0
#define DPID_SERVERPLAYER 1
#define DPID_UNKNOWN 0xFFFFFFFF

// One of JOIN or CREATE says what Open does, and RETURNSTATUS can be added: DPOPEN_CREATE |
// DPOPEN_RETURNSTATUS is 0x82.
#define DPOPEN_JOIN 0x00000001
#define DPOPEN_CREATE 0x00000002
#define DPOPEN_RETURNSTATUS 0x00000080

// Bits for dwFlags of DPSESSIONDESC2. The values have gaps, for instance at 0x2 and 0x10, so the
// next one cannot be found by doubling the last.
#define DPSESSION_NEWPLAYERSDISABLED 0x00000001
#define DPSESSION_MIGRATEHOST 0x00000004
#define DPSESSION_NOMESSAGEID 0x00000008
#define DPSESSION_JOINDISABLED 0x00000020
#define DPSESSION_KEEPALIVE 0x00000040

// The send and receive flags overlap in value: this one and DPRECEIVE_ALL are both 1. Each set has
// meaning just for its own method.
#define DPSEND_GUARANTEED 0x00000001
#define DPRECEIVE_ALL 0x00000001
#define DPRECEIVE_TOPLAYER 0x00000002
#define DPRECEIVE_FROMPLAYER 0x00000004
// Leaves the message in the queue, so a loop that peeks without ever receiving gets the same
// message again and again.
#define DPRECEIVE_PEEK 0x00000008

#define DPENUMSESSIONS_AVAILABLE 0x00000001
#define DPENUMSESSIONS_ALL 0x00000002
#define DPENUMSESSIONS_ASYNC 0x00000010

// Message types, to be compared for equality with dwType of DPMSG_GENERIC. They are not bits:
// 0x0003 and 0x0005 have bit 0 in common, so a test with & would confuse them.
#define DPSYS_CREATEPLAYERORGROUP 0x0003
#define DPSYS_DESTROYPLAYERORGROUP 0x0005
#define DPSYS_SESSIONLOST 0x0031
#define DPSYS_HOST 0x0101

// Filled by GetCaps and GetPlayerCaps. The caller sets dwSize first, since it tells the callee how
// much it may write.
typedef struct {
    DWORD dwSize;
    DWORD dwFlags;
    DWORD dwMaxBufferSize;
    DWORD dwMaxQueueSize;
    DWORD dwMaxPlayers;
    // Bandwidth in units of 100 bits a second: 288 stands for 28,800.
    DWORD dwHundredBaud;
    DWORD dwLatency;
    DWORD dwMaxLocalPlayers;
    DWORD dwHeaderLength;
    DWORD dwTimeout;
} DPCAPS, *LPDPCAPS;

// Describes a session for opening, enumerating and changing it. guidApplication is the same for
// all sessions of one program, while guidInstance tells those sessions apart.
typedef struct {
    DWORD dwSize;
    DWORD dwFlags;
    GUID guidInstance;
    GUID guidApplication;
    DWORD dwMaxPlayers;
    DWORD dwCurrentPlayers;
    // The strings are pointers and not part of the record, so copying the structure copies no
    // text. In the buffer GetSessionDesc fills, they point into that same buffer: moving it by a
    // raw copy or freeing it leaves them dangling.
    LPSTR lpszSessionNameA;
    LPSTR lpszPasswordA;
    DWORD dwReserved1;
    DWORD dwReserved2;
    DWORD dwUser1;
    DWORD dwUser2;
    DWORD dwUser3;
    DWORD dwUser4;
} DPSESSIONDESC2, *LPDPSESSIONDESC2;
typedef const DPSESSIONDESC2* LPCDPSESSIONDESC2;

// Follows the pattern of the session record. GetPlayerName and GetGroupName take an untyped buffer
// and a size because the text follows the structure in it, so sizeof(DPNAME) is too small.
typedef struct {
    DWORD dwSize;
    DWORD dwFlags;
    LPSTR lpszShortNameA;
    LPSTR lpszLongNameA;
} DPNAME, *LPDPNAME;
typedef const DPNAME* LPCDPNAME;

// Who is logging on, for SecureOpen. The password is plain text in the caller's memory, and its
// lifetime is the caller's concern.
typedef struct {
    DWORD dwSize;
    DWORD dwFlags;
    LPSTR lpszUsernameA;
    LPSTR lpszPasswordA;
    LPSTR lpszDomainA;
} DPCREDENTIALS, *LPDPCREDENTIALS;
typedef const DPCREDENTIALS* LPCDPCREDENTIALS;

// Which security providers SecureOpen is to use, apart from who logs on, which DPCREDENTIALS says.
typedef struct {
    DWORD dwSize;
    DWORD dwFlags;
    LPSTR lpszSSPIProviderA;
    LPSTR lpszCAPIProviderA;
    DWORD dwCAPIProviderType;
    DWORD dwEncryptionAlgorithm;
} DPSECURITYDESC, *LPDPSECURITYDESC;
typedef const DPSECURITYDESC* LPCDPSECURITYDESC;

typedef struct {
    DWORD dwSize;
    DWORD dwFlags;
    LPSTR lpszMessageA;
} DPCHAT, *LPDPCHAT;

typedef struct {
    DWORD dwSize;
    DWORD dwFlags;
    LPSTR lpszAccountIDA;
} DPACCOUNTDESC, *LPDPACCOUNTDESC;

// All that is needed to enter a session without asking the user: the session, the player's name,
// the service provider and its address. It comes after DPSESSIONDESC2 and DPNAME because it points
// to both.
typedef struct {
    DWORD dwSize;
    DWORD dwFlags;
    LPDPSESSIONDESC2 lpSessionDesc;
    LPDPNAME lpPlayerName;
    GUID guidSP;
    // The address has no type of its own and may contain zero bytes, so dwAddressSize is the one
    // measure of its length.
    LPVOID lpAddress;
    DWORD dwAddressSize;
} DPLCONNECTION, *LPDPLCONNECTION;

// The start shared by system messages. A receiver casts to this type to read dwType and then casts
// again to the record for that type, once it knows the sender was DPID_SYSMSG.
typedef struct {
    DWORD dwType;
} DPMSG_GENERIC, *LPDPMSG_GENERIC;

// Returning FALSE ends the enumeration. The name belongs to the caller and is to be copied if it
// is needed after the callback returns.
typedef BOOL(CALLBACK* LPDPENUMPLAYERSCALLBACK2)(DPID id, DWORD playerType, LPCDPNAME name,
                                                 DWORD flags, LPVOID context);
// desc is NULL when the call reports that the waiting time ran out, so it must be checked before
// use. timeout is a pointer so that the callback can set a new time and go on waiting.
typedef BOOL(CALLBACK* LPDPENUMSESSIONSCALLBACK2)(LPCDPSESSIONDESC2 desc, LPDWORD timeout,
                                                  DWORD flags, LPVOID context);
// connection is a block of connectionSize bytes that InitializeConnection accepts later. It has to
// be copied by that size to outlive the callback.
typedef BOOL(CALLBACK* LPDPENUMCONNECTIONSCALLBACK)(const GUID* sp, LPVOID connection,
                                                    DWORD connectionSize, LPCDPNAME name,
                                                    DWORD flags, LPVOID context);

// The A name is the same C type as IDirectPlay4. The compiler therefore sees no difference between
// string widths; the IID used to obtain the object decides.
typedef struct IDirectPlay4 IDirectPlay4A, *LPDIRECTPLAY4A;

#undef INTERFACE
#define INTERFACE IDirectPlay4
// Methods are grouped by the interface generation that added them, each appended to the last, so
// an older layout is the beginning of this one. Counting from 0, Send is slot 26 and
// AddGroupToGroup, the first of the later methods, is slot 32.
DECLARE_INTERFACE_(IDirectPlay4, IUnknown)
{
    STDMETHOD(QueryInterface)(THIS_ REFIID riid, void** object) PURE;
    STDMETHOD_(ULONG, AddRef)(THIS) PURE;
    STDMETHOD_(ULONG, Release)(THIS) PURE;
    // IDirectPlay2
    STDMETHOD(AddPlayerToGroup)(THIS_ DPID group, DPID player) PURE;
    STDMETHOD(Close)(THIS) PURE;
    STDMETHOD(CreateGroup)
    (THIS_ LPDPID group, LPDPNAME name, LPVOID data, DWORD size, DWORD flags) PURE;
    // event, when given, is signalled as messages for this player arrive, so a thread can wait on
    // it; with a null event the program polls Receive.
    STDMETHOD(CreatePlayer)
    (THIS_ LPDPID player, LPDPNAME name, HANDLE event, LPVOID data, DWORD size, DWORD flags) PURE;
    STDMETHOD(DeletePlayerFromGroup)(THIS_ DPID group, DPID player) PURE;
    STDMETHOD(DestroyGroup)(THIS_ DPID group) PURE;
    STDMETHOD(DestroyPlayer)(THIS_ DPID player) PURE;
    STDMETHOD(EnumGroupPlayers)
    (THIS_ DPID group, LPGUID instance, LPDPENUMPLAYERSCALLBACK2 callback, LPVOID context,
     DWORD flags) PURE;
    STDMETHOD(EnumGroups)
    (THIS_ LPGUID instance, LPDPENUMPLAYERSCALLBACK2 callback, LPVOID context, DWORD flags) PURE;
    STDMETHOD(EnumPlayers)
    (THIS_ LPGUID instance, LPDPENUMPLAYERSCALLBACK2 callback, LPVOID context, DWORD flags) PURE;
    // desc works as a filter, chiefly through guidApplication, and timeout is in milliseconds. The
    // sessions arrive one by one through the callback.
    STDMETHOD(EnumSessions)
    (THIS_ LPDPSESSIONDESC2 desc, DWORD timeout, LPDPENUMSESSIONSCALLBACK2 callback, LPVOID context,
     DWORD flags) PURE;
    STDMETHOD(GetCaps)(THIS_ LPDPCAPS caps, DWORD flags) PURE;
    // size goes both ways: the capacity of data on entry and the bytes used or needed on return.
    // It must be set again before each call.
    STDMETHOD(GetGroupData)(THIS_ DPID group, LPVOID data, LPDWORD size, DWORD flags) PURE;
    STDMETHOD(GetGroupName)(THIS_ DPID group, LPVOID data, LPDWORD size) PURE;
    STDMETHOD(GetMessageCount)(THIS_ DPID player, LPDWORD count) PURE;
    STDMETHOD(GetPlayerAddress)(THIS_ DPID player, LPVOID data, LPDWORD size) PURE;
    STDMETHOD(GetPlayerCaps)(THIS_ DPID player, LPDPCAPS caps, DWORD flags) PURE;
    STDMETHOD(GetPlayerData)(THIS_ DPID player, LPVOID data, LPDWORD size, DWORD flags) PURE;
    STDMETHOD(GetPlayerName)(THIS_ DPID player, LPVOID data, LPDWORD size) PURE;
    STDMETHOD(GetSessionDesc)(THIS_ LPVOID data, LPDWORD size) PURE;
    STDMETHOD(Initialize)(THIS_ LPGUID guid) PURE;
    STDMETHOD(Open)(THIS_ LPDPSESSIONDESC2 desc, DWORD flags) PURE;
    // from and to are pointers because they report who sent the message and to whom. With
    // DPRECEIVE_FROMPLAYER or DPRECEIVE_TOPLAYER they are inputs too, and must hold an id before
    // the call.
    STDMETHOD(Receive)(THIS_ LPDPID from, LPDPID to, DWORD flags, LPVOID data, LPDWORD size) PURE;
    STDMETHOD(Send)(THIS_ DPID from, DPID to, DWORD flags, LPVOID data, DWORD size) PURE;
    STDMETHOD(SetGroupData)(THIS_ DPID group, LPVOID data, DWORD size, DWORD flags) PURE;
    STDMETHOD(SetGroupName)(THIS_ DPID group, LPDPNAME name, DWORD flags) PURE;
    STDMETHOD(SetPlayerData)(THIS_ DPID player, LPVOID data, DWORD size, DWORD flags) PURE;
    STDMETHOD(SetPlayerName)(THIS_ DPID player, LPDPNAME name, DWORD flags) PURE;
    STDMETHOD(SetSessionDesc)(THIS_ LPDPSESSIONDESC2 desc, DWORD flags) PURE;
    // IDirectPlay3
    STDMETHOD(AddGroupToGroup)(THIS_ DPID parent, DPID group) PURE;
    STDMETHOD(CreateGroupInGroup)
    (THIS_ DPID parent, LPDPID group, LPDPNAME name, LPVOID data, DWORD size, DWORD flags) PURE;
    STDMETHOD(DeleteGroupFromGroup)(THIS_ DPID parent, DPID group) PURE;
    // Comes first when connecting: the callback supplies a connection, InitializeConnection
    // selects it, and after that EnumSessions and Open have a provider to work with.
    STDMETHOD(EnumConnections)
    (THIS_ const GUID* application, LPDPENUMCONNECTIONSCALLBACK callback, LPVOID context,
     DWORD flags) PURE;
    STDMETHOD(EnumGroupsInGroup)
    (THIS_ DPID group, LPGUID instance, LPDPENUMPLAYERSCALLBACK2 callback, LPVOID context,
     DWORD flags) PURE;
    // flags come before the group here, the reverse of GetGroupData. Both are DWORDs, so swapped
    // arguments compile without a warning.
    STDMETHOD(GetGroupConnectionSettings)
    (THIS_ DWORD flags, DPID group, LPVOID data, LPDWORD size) PURE;
    STDMETHOD(InitializeConnection)(THIS_ LPVOID connection, DWORD flags) PURE;
    STDMETHOD(SecureOpen)
    (THIS_ LPCDPSESSIONDESC2 desc, DWORD flags, LPCDPSECURITYDESC security,
     LPCDPCREDENTIALS credentials) PURE;
    STDMETHOD(SendChatMessage)(THIS_ DPID from, DPID to, DWORD flags, LPDPCHAT message) PURE;
    STDMETHOD(SetGroupConnectionSettings)
    (THIS_ DWORD flags, DPID group, LPDPLCONNECTION connection) PURE;
    STDMETHOD(StartSession)(THIS_ DWORD flags, DPID group) PURE;
    STDMETHOD(GetGroupFlags)(THIS_ DPID group, LPDWORD flags) PURE;
    STDMETHOD(GetGroupParent)(THIS_ DPID group, LPDPID parent) PURE;
    STDMETHOD(GetPlayerAccount)(THIS_ DPID player, DWORD flags, LPVOID data, LPDWORD size) PURE;
    STDMETHOD(GetPlayerFlags)(THIS_ DPID player, LPDWORD flags) PURE;
    // IDirectPlay4
    STDMETHOD(GetGroupOwner)(THIS_ DPID group, LPDPID owner) PURE;
    STDMETHOD(SetGroupOwner)(THIS_ DPID group, DPID owner) PURE;
    // Adds priority, timeout and a message id to Send. The id written to messageId is what
    // CancelMessage takes to withdraw a message that is still queued.
    STDMETHOD(SendEx)
    (THIS_ DPID from, DPID to, DWORD flags, LPVOID data, DWORD size, DWORD priority, DWORD timeout,
     LPVOID context, LPDWORD messageId) PURE;
    // Counts what is waiting, in messages and in bytes, so that a sender can slow down before its
    // queue grows.
    STDMETHOD(GetMessageQueue)
    (THIS_ DPID from, DPID to, DWORD flags, LPDWORD messages, LPDWORD bytes) PURE;
    STDMETHOD(CancelMessage)(THIS_ DWORD messageId, DWORD flags) PURE;
    STDMETHOD(CancelPriority)(THIS_ DWORD minPriority, DWORD maxPriority, DWORD flags) PURE;
};

// The X in these names stands for no particular version: the macros suit any C interface pointer
// with such a method. They use lpVtbl and evaluate p twice, so p must have no side effects.
#define IDirectPlayX_QueryInterface(p, a, b) (p)->lpVtbl->QueryInterface(p, a, b)
#define IDirectPlayX_AddRef(p) (p)->lpVtbl->AddRef(p)
#define IDirectPlayX_Release(p) (p)->lpVtbl->Release(p)
#define IDirectPlayX_Close(p) (p)->lpVtbl->Close(p)
#define IDirectPlayX_CreatePlayer(p, a, b, c, d, e, f)                                             \
    (p)->lpVtbl->CreatePlayer(p, a, b, c, d, e, f)
#define IDirectPlayX_EnumSessions(p, a, b, c, d, e) (p)->lpVtbl->EnumSessions(p, a, b, c, d, e)
#define IDirectPlayX_Open(p, a, b) (p)->lpVtbl->Open(p, a, b)
#define IDirectPlayX_Receive(p, a, b, c, d, e) (p)->lpVtbl->Receive(p, a, b, c, d, e)
#define IDirectPlayX_Send(p, a, b, c, d, e) (p)->lpVtbl->Send(p, a, b, c, d, e)
#define IDirectPlayX_InitializeConnection(p, a, b) (p)->lpVtbl->InitializeConnection(p, a, b)

#endif
