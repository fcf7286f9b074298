// GUIDs, the interface-declaration macros and IUnknown, for C and C++.
//
// An interface is declared the same way in both languages:
//
//     #undef INTERFACE
//     #define INTERFACE IFoo
//     DECLARE_INTERFACE_(IFoo, IUnknown)
//     {
//         STDMETHOD(QueryInterface)(THIS_ REFIID riid, void** object) PURE;
//         STDMETHOD_(ULONG, AddRef)(THIS) PURE;
//         STDMETHOD_(ULONG, Release)(THIS) PURE;
//         STDMETHOD(Bar)(THIS_ DWORD flags) PURE;
//     };
//
// listing the methods of every base first, in the order of their declaration. In C++ this is a
// struct of pure virtual methods deriving from its base (implementations derive from it and
// `override` them); in C it is `struct IFoo { const struct IFooVtbl* lpVtbl; }` with IFooVtbl a
// struct of function pointers taking `This` first, laid out as the C++ vtable. DECLARE_INTERFACE
// typedefs the bare name in C; refer to an interface before its declaration as `struct IFoo*`
// (or through a pointer typedef, `typedef struct IFoo* LPFOO;`). Calls from C go through
// macros in the interface's header: `#define IFoo_Bar(p, a) (p)->lpVtbl->Bar(p, a)`.
#ifndef PLATFORM_UNKNWN_H
#define PLATFORM_UNKNWN_H

#include <windef.h>
#include <winerror.h>

typedef struct _GUID {
    DWORD Data1;
    WORD Data2;
    WORD Data3;
    BYTE Data4[8];
} GUID, *LPGUID;
typedef GUID IID, *LPIID;
typedef GUID CLSID, *LPCLSID;

#ifdef __cplusplus
#define REFGUID const GUID&
#define REFIID const IID&
#define REFCLSID const CLSID&
inline int IsEqualGUID(REFGUID a, REFGUID b) { return !memcmp(&a, &b, sizeof(GUID)); }
inline bool operator==(REFGUID a, REFGUID b) { return IsEqualGUID(a, b) != 0; }
inline bool operator!=(REFGUID a, REFGUID b) { return !IsEqualGUID(a, b); }
#else
#define REFGUID const GUID*
#define REFIID const IID*
#define REFCLSID const CLSID*
#define IsEqualGUID(a, b) (!memcmp((a), (b), sizeof(GUID)))
#endif
#define IsEqualIID(a, b) IsEqualGUID(a, b)
#define IsEqualCLSID(a, b) IsEqualGUID(a, b)

// DEFINE_GUID declares the GUID; with INITGUID defined before the include it also defines it,
// weakly, so a program's copy and the platform's own resolve to one at link time.
#ifdef INITGUID
#ifdef __cplusplus
#define GUID_DEFINITION_ extern "C" const GUID
#else
#define GUID_DEFINITION_ const GUID
#endif
#define DEFINE_GUID(name, l, w1, w2, b1, b2, b3, b4, b5, b6, b7, b8)                               \
    GUID_DEFINITION_ name __attribute__((weak)) = {l, w1, w2, {b1, b2, b3, b4, b5, b6, b7, b8}}
#else
#define DEFINE_GUID(name, l, w1, w2, b1, b2, b3, b4, b5, b6, b7, b8) EXTERN_C const GUID name
#endif

#define interface struct
#ifdef __cplusplus
#define STDMETHOD(method) virtual HRESULT STDMETHODCALLTYPE method
#define STDMETHOD_(type, method) virtual type STDMETHODCALLTYPE method
#define PURE = 0
#define THIS_
#define THIS void
#define DECLARE_INTERFACE(iface) interface iface
#define DECLARE_INTERFACE_(iface, base) interface iface : public base
#else
#define STDMETHOD(method) HRESULT(STDMETHODCALLTYPE* method)
#define STDMETHOD_(type, method) type(STDMETHODCALLTYPE* method)
#define PURE
#define THIS_ INTERFACE *This,
#define THIS INTERFACE* This
#define DECLARE_INTERFACE(iface)                                                                   \
    typedef interface iface {                                                                      \
        const struct iface##Vtbl* lpVtbl;                                                          \
    } iface;                                                                                       \
    typedef struct iface##Vtbl iface##Vtbl;                                                        \
    struct iface##Vtbl
#define DECLARE_INTERFACE_(iface, base) DECLARE_INTERFACE(iface)
#endif

#define STDMETHODIMP HRESULT STDMETHODCALLTYPE
#define STDMETHODIMP_(type) type STDMETHODCALLTYPE
#define STDAPI EXTERN_C HRESULT STDAPICALLTYPE
#define STDAPI_(type) EXTERN_C type STDAPICALLTYPE

DEFINE_GUID(IID_IUnknown, 0x00000000, 0x0000, 0x0000, 0xc0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
            0x46);

#undef INTERFACE
#define INTERFACE IUnknown
DECLARE_INTERFACE(IUnknown)
{
    STDMETHOD(QueryInterface)(THIS_ REFIID riid, void** object) PURE;
    STDMETHOD_(ULONG, AddRef)(THIS) PURE;
    STDMETHOD_(ULONG, Release)(THIS) PURE;
};
#undef INTERFACE
typedef IUnknown* LPUNKNOWN;

#ifdef __cplusplus
#define IUnknown_QueryInterface(p, a, b) (p)->QueryInterface(a, b)
#define IUnknown_AddRef(p) (p)->AddRef()
#define IUnknown_Release(p) (p)->Release()
#else
#define IUnknown_QueryInterface(p, a, b) (p)->lpVtbl->QueryInterface(p, a, b)
#define IUnknown_AddRef(p) (p)->lpVtbl->AddRef(p)
#define IUnknown_Release(p) (p)->lpVtbl->Release(p)
#endif

#endif
