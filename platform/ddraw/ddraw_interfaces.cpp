// The interfaces of every DirectDraw version over the one Device and Surface objects: each turns
// its version's types into version 7's and back, and hands surfaces out through its own
// version's interface.
#include "ddraw/ddraw_internal.h"

#include <tuple>
#include <type_traits>

namespace platform_ddraw {

namespace {

// Version 7 has four caps words where the first versions have one, so the three that a short
// structure lacks are set to zero. The overload pairs down to StoreDesc let the templates below be
// written once: the argument's type picks the conversion at compile time, and for a version that
// already uses the long type it is a plain copy.
DDSCAPS2 LongCaps(const DDSCAPS& caps) { return DDSCAPS2{caps.dwCaps, 0, 0, 0}; }
DDSCAPS2 LongCaps(const DDSCAPS2& caps) { return caps; }
// Narrowing keeps the first caps word only. Whatever the object reports in the other three has no
// place in the short structure and is dropped.
void StoreCaps(const DDSCAPS2& caps, DDSCAPS* out) { out->dwCaps = caps.dwCaps; }
void StoreCaps(const DDSCAPS2& caps, DDSCAPS2* out) { *out = caps; }
// LongDesc and StoreDesc are used as a pair: a description coming in is widened before the object
// sees it, and the object's answer is narrowed on the way out. The objects behind the interfaces
// thus work with DDSURFACEDESC2, Lock being the exception.
DDSURFACEDESC2 LongDesc(const DDSURFACEDESC& desc) { return LongDescription(desc); }
DDSURFACEDESC2 LongDesc(const DDSURFACEDESC2& desc) { return desc; }
void StoreDesc(const DDSURFACEDESC2& desc, DDSURFACEDESC* out) { *out = ShortDescription(desc); }
void StoreDesc(const DDSURFACEDESC2& desc, DDSURFACEDESC2* out) { *out = desc; }

void StoreIdentifier(const DDDEVICEIDENTIFIER2& id, DDDEVICEIDENTIFIER2* out) { *out = id; }
// The older identifier is copied member by member because it is a different type without the WHQL
// level that ends the newer one; that level is left out.
void StoreIdentifier(const DDDEVICEIDENTIFIER2& id, DDDEVICEIDENTIFIER* out)
{
    // The copy loop takes its bound from the source array and writes into the destination, so the
    // two sizes must agree for it to stay within the older structure.
    static_assert(sizeof(out->szDriver) == sizeof(id.szDriver), "same strings");
    for (size_t i = 0; i < sizeof id.szDriver; ++i) out->szDriver[i] = id.szDriver[i];
    for (size_t i = 0; i < sizeof id.szDescription; ++i)
        out->szDescription[i] = id.szDescription[i];
    out->liDriverVersion = id.liDriverVersion;
    out->dwVendorId = id.dwVendorId;
    out->dwDeviceId = id.dwDeviceId;
    out->dwSubSysId = id.dwSubSysId;
    out->dwRevision = id.dwRevision;
    out->guidDeviceIdentifier = id.guidDeviceIdentifier;
}

// Left without a definition, so a callback type that does not fit the specialisation below stops
// the build instead of picking a wrong argument type.
template <class Function>
struct Arguments;
// Matches a pointer to a WINAPI function returning HRESULT and keeps its parameter types as a
// tuple, from which one can be taken by position.
template <class... A>
struct Arguments<HRESULT(WINAPI*)(A...)> {
    using Tuple = std::tuple<A...>;
};
// Element 0 of this tuple is the surface pointer type the version's callback declares, which
// EnumAttachedSurfaces needs for its cast.
template <class Iface>
using CallbackArguments = typename Arguments<typename SurfaceTypes<Iface>::Callback>::Tuple;

}  // namespace

// ---- Surfaces ----

template <class Iface>
HRESULT SurfaceInterface<Iface>::QueryInterface(REFIID riid, void** object)
{
    // The question goes to the object because an interface of another version is not something
    // this one can hand out itself.
    return owner_->QueryInterface(riid, object);
}

template <class Iface>
ULONG SurfaceInterface<Iface>::AddRef()
{
    // Counts references to this version's interface only. The owner is not told here; it hears of
    // a count only when Release lowers it.
    return ++refs_;
}

template <class Iface>
ULONG SurfaceInterface<Iface>::Release()
{
    // A release too many answers 0 and changes nothing: the count does not pass below zero and the
    // owner is not told a second time.
    if (refs_ == 0) return 0;
    // The new count is held in a local, so the value returned does not depend on what the owner
    // does with the object when it learns of the count. Nothing of this interface is read after
    // Counted.
    ULONG left = --refs_;
    owner_->Counted(left);
    return left;
}

template <class Iface>
HRESULT SurfaceInterface<Iface>::AddAttachedSurface(Iface* attached)
{
    // Of leads from the caller's interface pointer to the object behind it, which is what the
    // owner's methods work on. It is used wherever a surface comes in as an argument.
    return owner_->AddAttachedSurface(Of(attached));
}

template <class Iface>
HRESULT SurfaceInterface<Iface>::AddOverlayDirtyRect(LPRECT)
{
    // A failure of CheckAlive goes out ahead of the fixed refusal, so a caller learns first that
    // the surface itself is unusable. The other overlay methods, BltBatch and Initialize keep the
    // same order.
    HRESULT result = owner_->CheckAlive();
    return result != DD_OK ? result : DDERR_NOTAOVERLAYSURFACE;
}

template <class Iface>
HRESULT SurfaceInterface<Iface>::Blt(LPRECT destRect, Iface* source, LPRECT sourceRect, DWORD flags,
                                     LPDDBLTFX fx)
{
    // A colour fill has no source surface, so a null source is an ordinary argument here and goes
    // through Of like the others.
    return owner_->Blt(destRect, Of(source), sourceRect, flags, fx);
}

// Windows itself never carried out a batch of blits.
template <class Iface>
HRESULT SurfaceInterface<Iface>::BltBatch(LPDDBLTBATCH, DWORD, DWORD)
{
    HRESULT result = owner_->CheckAlive();
    return result != DD_OK ? result : DDERR_UNSUPPORTED;
}

template <class Iface>
HRESULT SurfaceInterface<Iface>::BltFast(DWORD x, DWORD y, Iface* source, LPRECT sourceRect,
                                         DWORD flags)
{
    return owner_->BltFast(x, y, Of(source), sourceRect, flags);
}

template <class Iface>
HRESULT SurfaceInterface<Iface>::DeleteAttachedSurface(DWORD flags, Iface* attached)
{
    return owner_->DeleteAttachedSurface(flags, Of(attached));
}

// Each surface reaches the callback with a reference of its own, which the callback releases.
template <class Iface>
HRESULT SurfaceInterface<Iface>::EnumAttachedSurfaces(LPVOID context,
                                                      typename Types::Callback callback)
{
    if (!callback) return DDERR_INVALIDPARAMS;
    // The list is gathered in a local vector before the first call, so a callback that attaches or
    // detaches surfaces does not alter the sequence the loop walks over.
    std::vector<Surface*> attached;
    HRESULT result = owner_->Attached(&attached);
    if (result != DD_OK) return result;
    for (Surface* surface : attached) {
        DDSURFACEDESC2 full = {};
        full.dwSize = sizeof full;
        surface->GetSurfaceDesc(&full);
        Desc desc;
        StoreDesc(full, &desc);
        // Versions 2 and 3 share the first version's callback type; the interface passed is the
        // caller's version all the same.
        auto* handed = reinterpret_cast<
            std::remove_pointer_t<std::tuple_element_t<0, CallbackArguments<Iface>>>*>(
            surface->Interface<Iface>()->Handed());
        // Only DDENUMRET_CANCEL ends the enumeration; other return values let it go on. Stopping
        // early is not an error, and the method still answers DD_OK.
        if (callback(handed, &desc, context) == DDENUMRET_CANCEL) break;
    }
    return DD_OK;
}

template <class Iface>
HRESULT SurfaceInterface<Iface>::EnumOverlayZOrders(DWORD, LPVOID, typename Types::Callback)
{
    HRESULT result = owner_->CheckAlive();
    return result != DD_OK ? result : DDERR_NOTAOVERLAYSURFACE;
}

template <class Iface>
HRESULT SurfaceInterface<Iface>::Flip(Iface* target, DWORD flags)
{
    return owner_->Flip(Of(target), flags);
}

// A refusal writes null.
template <class Iface>
HRESULT SurfaceInterface<Iface>::GetAttachedSurface(Caps* caps, Iface** attached)
{
    // Null arguments are refused before anything is written, so with null caps the caller's
    // pointer keeps its old value. Past this test it is null unless a surface is found.
    if (!caps || !attached) return DDERR_INVALIDPARAMS;
    *attached = nullptr;
    Surface* found = nullptr;
    // For a version with the short caps the widened request has zeros in its last three words, so
    // it asks for nothing beyond dwCaps.
    HRESULT result = owner_->GetAttachedSurface(LongCaps(*caps), &found);
    // Handed is used for a surface that already exists: the caller gets a reference of its own and
    // must release it.
    if (result == DD_OK) *attached = found->Interface<Iface>()->Handed();
    return result;
}

template <class Iface>
HRESULT SurfaceInterface<Iface>::GetBltStatus(DWORD flags)
{
    return owner_->GetBltStatus(flags);
}

template <class Iface>
HRESULT SurfaceInterface<Iface>::GetCaps(Caps* caps)
{
    if (!caps) return DDERR_INVALIDPARAMS;
    // The object fills a local version 7 structure, and the caller's is written only on success,
    // so a failure leaves it as it was.
    DDSCAPS2 full = {};
    HRESULT result = owner_->GetCaps(&full);
    if (result == DD_OK) StoreCaps(full, caps);
    return result;
}

template <class Iface>
HRESULT SurfaceInterface<Iface>::GetClipper(LPDIRECTDRAWCLIPPER* clipper)
{
    return owner_->GetClipper(clipper);
}

template <class Iface>
HRESULT SurfaceInterface<Iface>::GetColorKey(DWORD flags, LPDDCOLORKEY key)
{
    return owner_->GetColorKey(flags, key);
}

template <class Iface>
HRESULT SurfaceInterface<Iface>::GetDC(HDC* dc)
{
    return owner_->GetDC(dc);
}

template <class Iface>
HRESULT SurfaceInterface<Iface>::GetFlipStatus(DWORD flags)
{
    return owner_->GetFlipStatus(flags);
}

template <class Iface>
HRESULT SurfaceInterface<Iface>::GetOverlayPosition(LPLONG, LPLONG)
{
    HRESULT result = owner_->CheckAlive();
    return result != DD_OK ? result : DDERR_NOTAOVERLAYSURFACE;
}

template <class Iface>
HRESULT SurfaceInterface<Iface>::GetPalette(LPDIRECTDRAWPALETTE* palette)
{
    return owner_->GetPalette(palette);
}

template <class Iface>
HRESULT SurfaceInterface<Iface>::GetPixelFormat(LPDDPIXELFORMAT format)
{
    return owner_->GetPixelFormat(format);
}

// Each version takes its own description's size only.
template <class Iface>
HRESULT SurfaceInterface<Iface>::GetSurfaceDesc(Desc* desc)
{
    // On a 32-bit build the short description is 108 bytes and the long one 124. A version 7
    // caller with dwSize 108 is refused, and so is a version 1 caller with 124. GetDisplayMode and
    // Lock are laxer.
    if (!desc || desc->dwSize != sizeof(Desc)) return DDERR_INVALIDPARAMS;
    DDSURFACEDESC2 full = {};
    full.dwSize = sizeof full;
    HRESULT result = owner_->GetSurfaceDesc(&full);
    if (result == DD_OK) StoreDesc(full, desc);
    return result;
}

template <class Iface>
HRESULT SurfaceInterface<Iface>::Initialize(LPDIRECTDRAW, Desc*)
{
    // A surface is handed out already made, so there is nothing left to initialise, and a usable
    // one answers DDERR_ALREADYINITIALIZED.
    HRESULT result = owner_->CheckAlive();
    return result != DD_OK ? result : DDERR_ALREADYINITIALIZED;
}

template <class Iface>
HRESULT SurfaceInterface<Iface>::IsLost()
{
    return owner_->IsLost();
}

// Every version's Lock fills either description size (the object looks at dwSize).
template <class Iface>
HRESULT SurfaceInterface<Iface>::Lock(LPRECT rect, Desc* desc, DWORD flags, HANDLE event)
{
    // The cast changes the pointer's type only; nothing is converted or copied. For versions 1 to
    // 3 it may point at the short structure, so the object must go by dwSize before it touches a
    // member past the short one's end.
    return owner_->Lock(rect, reinterpret_cast<LPDDSURFACEDESC2>(desc), flags, event);
}

template <class Iface>
HRESULT SurfaceInterface<Iface>::ReleaseDC(HDC dc)
{
    return owner_->ReleaseDC(dc);
}

template <class Iface>
HRESULT SurfaceInterface<Iface>::Restore()
{
    return owner_->Restore();
}

template <class Iface>
HRESULT SurfaceInterface<Iface>::SetClipper(LPDIRECTDRAWCLIPPER clipper)
{
    return owner_->SetClipper(clipper);
}

template <class Iface>
HRESULT SurfaceInterface<Iface>::SetColorKey(DWORD flags, LPDDCOLORKEY key)
{
    return owner_->SetColorKey(flags, key);
}

template <class Iface>
HRESULT SurfaceInterface<Iface>::SetOverlayPosition(LONG, LONG)
{
    HRESULT result = owner_->CheckAlive();
    return result != DD_OK ? result : DDERR_NOTAOVERLAYSURFACE;
}

template <class Iface>
HRESULT SurfaceInterface<Iface>::SetPalette(LPDIRECTDRAWPALETTE palette)
{
    return owner_->SetPalette(palette);
}

// Versions 1 to 3 name the locked memory, which one lock at a time makes unambiguous.
template <class Iface>
HRESULT SurfaceInterface<Iface>::Unlock(LPVOID)
{
    // The argument is dropped and null passed on, because a memory address is not the rectangle
    // that the object's Unlock takes.
    return owner_->Unlock(nullptr);
}

// Versions 4 and 7 name the locked rectangle instead. Both overloads exist in every instantiation,
// and the one whose parameter type is that of the version's own Unlock implements it; the other is
// an extra member that the interface does not reach.
template <class Iface>
HRESULT SurfaceInterface<Iface>::Unlock(LPRECT rect)
{
    return owner_->Unlock(rect);
}

template <class Iface>
HRESULT SurfaceInterface<Iface>::UpdateOverlay(LPRECT, Iface*, LPRECT, DWORD, LPDDOVERLAYFX)
{
    HRESULT result = owner_->CheckAlive();
    return result != DD_OK ? result : DDERR_NOTAOVERLAYSURFACE;
}

template <class Iface>
HRESULT SurfaceInterface<Iface>::UpdateOverlayDisplay(DWORD)
{
    HRESULT result = owner_->CheckAlive();
    return result != DD_OK ? result : DDERR_NOTAOVERLAYSURFACE;
}

template <class Iface>
HRESULT SurfaceInterface<Iface>::UpdateOverlayZOrder(DWORD, Iface*)
{
    HRESULT result = owner_->CheckAlive();
    return result != DD_OK ? result : DDERR_NOTAOVERLAYSURFACE;
}

// The methods from here on were added by later versions: this one and the page locks by 2,
// SetSurfaceDesc by 3, private data and uniqueness values by 4, priorities and levels of detail by
// 7. For an earlier version they are compiled as extra members outside its interface.
template <class Iface>
HRESULT SurfaceInterface<Iface>::GetDDInterface(LPVOID* directDraw)
{
    return owner_->GetDDInterface(directDraw);
}

// Surface memory here is never moved or paged out: page locks are counted by nobody.
template <class Iface>
HRESULT SurfaceInterface<Iface>::PageLock(DWORD)
{
    // Nothing is locked, so the answer tells only whether the surface is usable. Locks and unlocks
    // need not balance.
    return owner_->CheckAlive();
}

template <class Iface>
HRESULT SurfaceInterface<Iface>::PageUnlock(DWORD)
{
    return owner_->CheckAlive();
}

template <class Iface>
HRESULT SurfaceInterface<Iface>::SetSurfaceDesc(Desc* desc, DWORD flags)
{
    // The size is tested before LongDesc reads the structure as a whole, so a description of the
    // other length is refused and not misread.
    if (!desc || desc->dwSize != sizeof(Desc)) return DDERR_INVALIDPARAMS;
    return owner_->SetSurfaceDesc(LongDesc(*desc), flags);
}

template <class Iface>
HRESULT SurfaceInterface<Iface>::SetPrivateData(REFGUID tag, LPVOID data, DWORD size, DWORD flags)
{
    // The data is handed to the object and not kept in this interface, so it belongs to the
    // surface and not to the version it was set through.
    return owner_->SetPrivateData(tag, data, size, flags);
}

template <class Iface>
HRESULT SurfaceInterface<Iface>::GetPrivateData(REFGUID tag, LPVOID buffer, LPDWORD size)
{
    return owner_->GetPrivateData(tag, buffer, size);
}

template <class Iface>
HRESULT SurfaceInterface<Iface>::FreePrivateData(REFGUID tag)
{
    return owner_->FreePrivateData(tag);
}

template <class Iface>
HRESULT SurfaceInterface<Iface>::GetUniquenessValue(LPDWORD value)
{
    return owner_->GetUniquenessValue(value);
}

template <class Iface>
HRESULT SurfaceInterface<Iface>::ChangeUniquenessValue()
{
    return owner_->ChangeUniquenessValue();
}

// Priorities and levels of detail belong to managed textures, which these surfaces never are.
template <class Iface>
HRESULT SurfaceInterface<Iface>::SetPriority(DWORD)
{
    // Unlike the overlay refusals, this one and the three after it do not ask CheckAlive: the
    // answer is the same whatever state the surface is in.
    return DDERR_INVALIDOBJECT;
}

template <class Iface>
HRESULT SurfaceInterface<Iface>::GetPriority(LPDWORD)
{
    return DDERR_INVALIDOBJECT;
}

template <class Iface>
HRESULT SurfaceInterface<Iface>::SetLOD(DWORD)
{
    return DDERR_INVALIDOBJECT;
}

template <class Iface>
HRESULT SurfaceInterface<Iface>::GetLOD(LPDWORD)
{
    return DDERR_INVALIDOBJECT;
}

// The member definitions are in this source file, so other files can link only to the versions
// instantiated here. Each line compiles every member for its version, including those the
// version's interface lacks, so each body must be valid for all five.
template class SurfaceInterface<IDirectDrawSurface>;
template class SurfaceInterface<IDirectDrawSurface2>;
template class SurfaceInterface<IDirectDrawSurface3>;
template class SurfaceInterface<IDirectDrawSurface4>;
template class SurfaceInterface<IDirectDrawSurface7>;

// ---- DirectDraw objects ----

// An object from the COM factory answers nothing but Initialize until it is initialised.
#define PLATFORM_DDRAW_NEEDS_INITIALISED                                                           \
    if (!owner_->Initialised()) return DDERR_NOTINITIALIZED

template <class Iface>
HRESULT DirectDrawInterface<Iface>::QueryInterface(REFIID riid, void** object)
{
    // QueryInterface, AddRef and Release go without the initialised test, so an object from the
    // factory can be counted, asked for another version and let go before Initialize.
    return owner_->QueryInterface(riid, object);
}

template <class Iface>
ULONG DirectDrawInterface<Iface>::AddRef()
{
    return ++refs_;
}

template <class Iface>
ULONG DirectDrawInterface<Iface>::Release()
{
    // As for surfaces, a release at zero is answered with 0 and not passed on to the owner.
    if (refs_ == 0) return 0;
    ULONG left = --refs_;
    owner_->Counted(left);
    return left;
}

template <class Iface>
HRESULT DirectDrawInterface<Iface>::Compact()
{
    // There is nothing to compact, so an initialised object simply reports success.
    PLATFORM_DDRAW_NEEDS_INITIALISED;
    return DD_OK;
}

template <class Iface>
HRESULT DirectDrawInterface<Iface>::CreateClipper(DWORD flags, LPDIRECTDRAWCLIPPER* clipper,
                                                  IUnknown* outer)
{
    PLATFORM_DDRAW_NEEDS_INITIALISED;
    return owner_->CreateClipper(flags, clipper, outer);
}

template <class Iface>
HRESULT DirectDrawInterface<Iface>::CreatePalette(DWORD flags, LPPALETTEENTRY entries,
                                                  LPDIRECTDRAWPALETTE* palette, IUnknown* outer)
{
    PLATFORM_DDRAW_NEEDS_INITIALISED;
    return owner_->CreatePalette(flags, entries, palette, outer);
}

// Nothing is looked at before the cooperative level is set; after it, a refused surface writes
// null.
template <class Iface>
HRESULT DirectDrawInterface<Iface>::CreateSurface(Desc* desc, SurfaceIface** surface,
                                                  IUnknown* outer)
{
    PLATFORM_DDRAW_NEEDS_INITIALISED;
    HRESULT result;
    // When Armed answers true, its result goes out at once, before the cooperative level or the
    // arguments are looked at. The name passed is version 7's in every instantiation, so one name
    // covers all versions.
    if (Armed("IDirectDraw7::CreateSurface", &result)) return result;
    // Until the level is set the caller's pointer is not touched, not even to write null.
    if (!owner_->LevelSet()) return DDERR_NOCOOPERATIVELEVELSET;
    if (!surface) return DDERR_INVALIDPARAMS;
    *surface = nullptr;
    // These tests come after the write of null, so a wrong size, a missing description or an outer
    // object (aggregation is not offered) leaves the caller with a null surface.
    if (!desc || desc->dwSize != sizeof(Desc) || outer) return DDERR_INVALIDPARAMS;
    Surface* made = nullptr;
    // kVersion tells the object which version is asking, so the new surface starts out with a
    // reference on the interface that belongs to it.
    result = owner_->CreateSurface(LongDesc(*desc), kVersion, &made);
    // No Handed here, unlike the lookups: the surface arrives with its first reference, and taking
    // another would leave it alive after the caller's last Release.
    if (result == DD_OK) *surface = made->Interface<SurfaceIface>();
    return result;
}

template <class Iface>
HRESULT DirectDrawInterface<Iface>::DuplicateSurface(SurfaceIface* original,
                                                     SurfaceIface** duplicate)
{
    PLATFORM_DDRAW_NEEDS_INITIALISED;
    // Both pointers are tested before the write, so a null original leaves the caller's duplicate
    // pointer unchanged.
    if (!original || !duplicate) return DDERR_INVALIDPARAMS;
    *duplicate = nullptr;
    Surface* made = nullptr;
    HRESULT result =
        owner_->DuplicateSurface(SurfaceInterface<SurfaceIface>::Of(original), kVersion, &made);
    // As in CreateSurface, the reference that comes with making the surface is the caller's.
    if (result == DD_OK) *duplicate = made->Interface<SurfaceIface>();
    return result;
}

template <class Iface>
HRESULT DirectDrawInterface<Iface>::EnumDisplayModes(DWORD, Desc* desc, LPVOID context,
                                                     typename Types::ModeCallback callback)
{
    PLATFORM_DDRAW_NEEDS_INITIALISED;
    if (!callback) return DDERR_INVALIDPARAMS;
    DDSURFACEDESC2 filter = {};
    if (desc) filter = LongDesc(*desc);
    // Without a description the object gets a null filter, not a filter of zeros, so "no
    // restriction" stays distinct from a description that happens to be empty. The flags argument
    // is not used.
    for (const DDSURFACEDESC2& mode : owner_->DisplayModes(desc ? &filter : nullptr)) {
        Desc out;
        StoreDesc(mode, &out);
        // Each mode is given to the callback in a local of the caller's version, so a callback
        // that writes into it does not affect the modes still to come.
        if (callback(&out, context) == DDENUMRET_CANCEL) break;
    }
    return DD_OK;
}

// The surfaces that exist, all or those that match (or do not match) the description's caps,
// size and pixel format; each reaches the callback with a reference of its own. Or the surface
// the description would make (DDENUMSURFACES_CANBECREATED, with DDENUMSURFACES_MATCH only): it
// is made and released, and its description reaches the callback without a surface, as Wine
// has it; when it cannot be made the callback is not called.
template <class Iface>
HRESULT DirectDrawInterface<Iface>::EnumSurfaces(DWORD flags, Desc* desc, LPVOID context,
                                                 typename Types::SurfaceCallback callback)
{
    PLATFORM_DDRAW_NEEDS_INITIALISED;
    if (!callback) return DDERR_INVALIDPARAMS;
    // The flags fall into two groups, which surfaces and how they are looked for, and exactly one
    // of each must be set. Comparing a whole group with one flag refuses combinations: 0x12 gives
    // which = 2 (MATCH) and how = 0x10 (DOESEXIST) and is accepted, while 0x13 gives which = 3 and
    // is refused.
    const DWORD which =
        flags & (DDENUMSURFACES_ALL | DDENUMSURFACES_MATCH | DDENUMSURFACES_NOMATCH);
    const DWORD how = flags & (DDENUMSURFACES_CANBECREATED | DDENUMSURFACES_DOESEXIST);
    if (how == DDENUMSURFACES_CANBECREATED) {
        if (which != DDENUMSURFACES_MATCH || !desc || desc->dwSize != sizeof(Desc))
            return DDERR_INVALIDPARAMS;
        Surface* made = nullptr;
        // The only way to learn whether the surface can be made is to make it. A failure is the
        // answer "no", not an error of the enumeration, hence DD_OK. The owner is called directly,
        // so the Armed and LevelSet tests of this interface's CreateSurface are not run.
        if (owner_->CreateSurface(LongDesc(*desc), kVersion, &made) != DD_OK) return DD_OK;
        DDSURFACEDESC2 full = {};
        full.dwSize = sizeof full;
        // The description is taken before the release, since the release gives up the only
        // reference and the surface must not be used after it.
        made->GetSurfaceDesc(&full);
        made->Interface<SurfaceIface>()->Release();
        Desc out;
        StoreDesc(full, &out);
        // There is only this one call, so the callback's return value has nothing to stop and is
        // ignored.
        callback(nullptr, &out, context);
        return DD_OK;
    }
    // With neither or both of the "how" flags set, the request ends here: 0x0A, for instance, was
    // dealt with above, but 0x1A gives how = 0x18, which equals neither flag. A description is
    // required for MATCH and NOMATCH only; with ALL it may be null and does not restrict anything.
    if (how != DDENUMSURFACES_DOESEXIST ||
        (which != DDENUMSURFACES_ALL && which != DDENUMSURFACES_MATCH &&
         which != DDENUMSURFACES_NOMATCH) ||
        (which != DDENUMSURFACES_ALL && !desc))
        return DDERR_INVALIDPARAMS;
    DDSURFACEDESC2 filter = {};
    if (desc) filter = LongDesc(*desc);
    // The list is copied before the first call, so surfaces a callback creates are not visited in
    // this enumeration.
    std::vector<Surface*> surfaces = owner_->Surfaces();
    for (Surface* surface : surfaces) {
        DDSURFACEDESC2 full = {};
        full.dwSize = sizeof full;
        surface->GetSurfaceDesc(&full);
        // A member counts only when its DDSD_ flag is set; with none of the four set every surface
        // matches, so MATCH passes all and NOMATCH none. Caps are a subset test: a filter of 0x40
        // matches a surface with 0x840, because 0x840 & 0x40 is 0x40. Pixel formats are compared
        // by bit count alone, so a 5-5-5 filter of 16 bits also matches a 5-6-5 surface.
        if (which != DDENUMSURFACES_ALL) {
            bool match =
                (!(filter.dwFlags & DDSD_CAPS) ||
                 (full.ddsCaps.dwCaps & filter.ddsCaps.dwCaps) == filter.ddsCaps.dwCaps) &&
                (!(filter.dwFlags & DDSD_WIDTH) || full.dwWidth == filter.dwWidth) &&
                (!(filter.dwFlags & DDSD_HEIGHT) || full.dwHeight == filter.dwHeight) &&
                (!(filter.dwFlags & DDSD_PIXELFORMAT) ||
                 full.ddpfPixelFormat.dwRGBBitCount == filter.ddpfPixelFormat.dwRGBBitCount);
            // One comparison serves both modes. For a matching surface under NOMATCH the right
            // side is false, true differs from false, and the surface is skipped; under MATCH both
            // are true and it is passed on.
            if (match != (which == DDENUMSURFACES_MATCH)) continue;
        }
        Desc out;
        StoreDesc(full, &out);
        if (callback(surface->Interface<SurfaceIface>()->Handed(), &out, context) ==
            DDENUMRET_CANCEL)
            break;
    }
    return DD_OK;
}

template <class Iface>
HRESULT DirectDrawInterface<Iface>::FlipToGDISurface()
{
    PLATFORM_DDRAW_NEEDS_INITIALISED;
    return owner_->FlipToGDISurface();
}

template <class Iface>
HRESULT DirectDrawInterface<Iface>::GetCaps(LPDDCAPS driverCaps, LPDDCAPS emulationCaps)
{
    PLATFORM_DDRAW_NEEDS_INITIALISED;
    return owner_->GetCaps(driverCaps, emulationCaps);
}

// Every version takes either description size; the first versions fill the shorter one.
template <class Iface>
HRESULT DirectDrawInterface<Iface>::GetDisplayMode(Desc* desc)
{
    PLATFORM_DDRAW_NEEDS_INITIALISED;
    // The size is accepted here in either length whatever the version, and the choice of what to
    // write is made below.
    if (!desc || (desc->dwSize != sizeof(DDSURFACEDESC) && desc->dwSize != sizeof(DDSURFACEDESC2)))
        return DDERR_INVALIDPARAMS;
    DDSURFACEDESC2 full = {};
    full.dwSize = sizeof full;
    HRESULT result = owner_->GetDisplayMode(&full);
    if (result != DD_OK) return result;
    // The long form needs both a version that has it and a caller who announced room for it. A
    // version 7 caller with the short size gets only the short description, so nothing past the
    // announced length is written. Both branches are compiled for every version, which is why both
    // pointers are cast.
    if (kVersion >= 4 && desc->dwSize == sizeof(DDSURFACEDESC2))
        *reinterpret_cast<DDSURFACEDESC2*>(desc) = full;
    else
        *reinterpret_cast<DDSURFACEDESC*>(desc) = ShortDescription(full);
    return DD_OK;
}

// No FourCC (YUV, compressed) formats are offered.
template <class Iface>
HRESULT DirectDrawInterface<Iface>::GetFourCCCodes(LPDWORD count, LPDWORD)
{
    PLATFORM_DDRAW_NEEDS_INITIALISED;
    // Only the count is required. The array for the codes is not touched, as there are none to
    // store.
    if (!count) return DDERR_INVALIDPARAMS;
    *count = 0;
    return DD_OK;
}

template <class Iface>
HRESULT DirectDrawInterface<Iface>::GetGDISurface(SurfaceIface** surface)
{
    PLATFORM_DDRAW_NEEDS_INITIALISED;
    // The caller's pointer is not cleared first, unlike in GetSurfaceFromDC: when the object finds
    // no GDI surface it keeps the value it had.
    if (!surface) return DDERR_INVALIDPARAMS;
    Surface* found = nullptr;
    HRESULT result = owner_->GetGDISurface(&found);
    if (result == DD_OK) *surface = found->Interface<SurfaceIface>()->Handed();
    return result;
}

// The present runs at the desktop's rate, taken as 60 Hz.
template <class Iface>
HRESULT DirectDrawInterface<Iface>::GetMonitorFrequency(LPDWORD frequency)
{
    PLATFORM_DDRAW_NEEDS_INITIALISED;
    // The answer does not depend on the mode; a refresh rate given to SetDisplayMode does not
    // change it.
    if (!frequency) return DDERR_INVALIDPARAMS;
    *frequency = 60;
    return DD_OK;
}

template <class Iface>
HRESULT DirectDrawInterface<Iface>::GetScanLine(LPDWORD line)
{
    PLATFORM_DDRAW_NEEDS_INITIALISED;
    return owner_->GetScanLine(line);
}

template <class Iface>
HRESULT DirectDrawInterface<Iface>::GetVerticalBlankStatus(LPBOOL inVerticalBlank)
{
    PLATFORM_DDRAW_NEEDS_INITIALISED;
    return owner_->GetVerticalBlankStatus(inVerticalBlank);
}

template <class Iface>
HRESULT DirectDrawInterface<Iface>::Initialize(GUID* driver)
{
    // The one working call without the initialised test, since it is what brings a factory object
    // into use. What a repeated call answers is left to the owner.
    return owner_->Initialize(driver);
}

template <class Iface>
HRESULT DirectDrawInterface<Iface>::RestoreDisplayMode()
{
    PLATFORM_DDRAW_NEEDS_INITIALISED;
    return owner_->RestoreDisplayMode();
}

template <class Iface>
HRESULT DirectDrawInterface<Iface>::SetCooperativeLevel(HWND window, DWORD flags)
{
    PLATFORM_DDRAW_NEEDS_INITIALISED;
    return owner_->SetCooperativeLevel(window, flags);
}

template <class Iface>
HRESULT DirectDrawInterface<Iface>::SetDisplayMode(DWORD width, DWORD height, DWORD bpp)
{
    PLATFORM_DDRAW_NEEDS_INITIALISED;
    // Version 1 has only these three arguments. Zeros stand in for the refresh rate and flags that
    // version 2 added, so both forms end in the same call on the object.
    return owner_->SetDisplayMode(width, height, bpp, 0, 0);
}

template <class Iface>
HRESULT DirectDrawInterface<Iface>::SetDisplayMode(DWORD width, DWORD height, DWORD bpp,
                                                   DWORD refreshRate, DWORD flags)
{
    PLATFORM_DDRAW_NEEDS_INITIALISED;
    return owner_->SetDisplayMode(width, height, bpp, refreshRate, flags);
}

template <class Iface>
HRESULT DirectDrawInterface<Iface>::WaitForVerticalBlank(DWORD flags, HANDLE event)
{
    PLATFORM_DDRAW_NEEDS_INITIALISED;
    return owner_->WaitForVerticalBlank(flags, event);
}

template <class Iface>
HRESULT DirectDrawInterface<Iface>::GetAvailableVidMem(Caps* caps, LPDWORD total, LPDWORD free)
{
    PLATFORM_DDRAW_NEEDS_INITIALISED;
    if (!caps) return DDERR_INVALIDPARAMS;
    // The widened caps are a local copy, so whatever the object does to them does not come back to
    // the caller. The two result pointers are passed on untested.
    DDSCAPS2 full = LongCaps(*caps);
    return owner_->GetAvailableVidMem(&full, total, free);
}

template <class Iface>
HRESULT DirectDrawInterface<Iface>::GetSurfaceFromDC(HDC dc, SurfaceIface** surface)
{
    PLATFORM_DDRAW_NEEDS_INITIALISED;
    if (!surface) return DDERR_INVALIDPARAMS;
    *surface = nullptr;
    Surface* found = nullptr;
    HRESULT result = owner_->GetSurfaceFromDC(dc, &found);
    // The caller did not own this surface through the DC, so it is given a reference of its own to
    // release.
    if (result == DD_OK) *surface = found->Interface<SurfaceIface>()->Handed();
    return result;
}

template <class Iface>
HRESULT DirectDrawInterface<Iface>::RestoreAllSurfaces()
{
    PLATFORM_DDRAW_NEEDS_INITIALISED;
    return owner_->RestoreAllSurfaces();
}

template <class Iface>
HRESULT DirectDrawInterface<Iface>::TestCooperativeLevel()
{
    PLATFORM_DDRAW_NEEDS_INITIALISED;
    return owner_->TestCooperativeLevel();
}

template <class Iface>
HRESULT DirectDrawInterface<Iface>::GetDeviceIdentifier(typename Types::Identifier* identifier,
                                                        DWORD flags)
{
    PLATFORM_DDRAW_NEEDS_INITIALISED;
    if (!identifier) return DDERR_INVALIDPARAMS;
    DDDEVICEIDENTIFIER2 full = {};
    HRESULT result = owner_->GetDeviceIdentifier(&full, flags);
    // The identifier's type picks the overload: version 4 receives the older structure member by
    // member, version 7 a whole copy. On failure the caller's structure is not written.
    if (result == DD_OK) StoreIdentifier(full, identifier);
    return result;
}

// Mode tests ask the monitor which modes it shows; this display has no monitor to ask.
template <class Iface>
HRESULT DirectDrawInterface<Iface>::StartModeTest(LPSIZE, DWORD, DWORD)
{
    // An object not yet initialised says so first; only after that does the fixed refusal apply,
    // here and in EvaluateMode.
    PLATFORM_DDRAW_NEEDS_INITIALISED;
    return DDERR_NOMONITORINFORMATION;
}

template <class Iface>
HRESULT DirectDrawInterface<Iface>::EvaluateMode(DWORD, DWORD*)
{
    PLATFORM_DDRAW_NEEDS_INITIALISED;
    return DDERR_NOMONITORINFORMATION;
}

#undef PLATFORM_DDRAW_NEEDS_INITIALISED

// As with the surfaces, a further version needs a line here to link. None of these four hands out
// surface versions 2 or 3 from CreateSurface; a caller gets those through a surface's
// QueryInterface.
template class DirectDrawInterface<IDirectDraw>;
template class DirectDrawInterface<IDirectDraw2>;
template class DirectDrawInterface<IDirectDraw4>;
template class DirectDrawInterface<IDirectDraw7>;

}  // namespace platform_ddraw
