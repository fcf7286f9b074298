// The interfaces of DirectDraw's versions over one object each: IDirectDraw, 2, 4 and 7 over a
// Device, IDirectDrawSurface, 2, 3, 4 and 7 over a Surface. Each interface keeps its own
// reference count, as Windows keeps them; the object lives while any of them is held. The
// methods translate the version's types (the shorter surface description and caps of the
// first versions, the surface interface of the version) and call the object.
#ifndef PLATFORM_DDRAW_DDRAW_INTERFACES_H
#define PLATFORM_DDRAW_DDRAW_INTERFACES_H

#include <ddraw.h>

namespace platform_ddraw {

// Two class templates put COM faces on the library's own objects, and a traits struct for each
// interface version supplies the types that differ. A Surface or Device holds one face per version
// as a member, built with a pointer back to itself. Interface pointers coming in as arguments
// become objects through Of, and objects going out become counted pointers through Handed. Counts
// start at zero, so an object must be handed out before a program can hold it. The two owner
// classes are only declared here, because their own definitions contain these templates by value.
class Device;
class Surface;

// Left undefined on purpose: using an interface with no specialisation below stops the build
// instead of picking wrong types.
template <class Iface>
struct SurfaceTypes;
template <>
struct SurfaceTypes<IDirectDrawSurface> {
    using Desc = DDSURFACEDESC;
    using Caps = DDSCAPS;
    using Callback = LPDDENUMSURFACESCALLBACK;
    static constexpr int kVersion = 1;
};
template <>
struct SurfaceTypes<IDirectDrawSurface2> {
    using Desc = DDSURFACEDESC;
    using Caps = DDSCAPS;
    using Callback = LPDDENUMSURFACESCALLBACK;
    // Versions 2 and 3 share version 1's callback type, whose parameter is a version 1 surface
    // pointer, so enumeration has to pass that interface and not its own.
    static constexpr int kVersion = 2;
};
template <>
struct SurfaceTypes<IDirectDrawSurface3> {
    using Desc = DDSURFACEDESC;
    using Caps = DDSCAPS;
    using Callback = LPDDENUMSURFACESCALLBACK;
    static constexpr int kVersion = 3;
};
template <>
struct SurfaceTypes<IDirectDrawSurface4> {
    using Desc = DDSURFACEDESC2;
    using Caps = DDSCAPS2;
    using Callback = LPDDENUMSURFACESCALLBACK2;
    // From here on the longer structures apply. Versions 4 and 7 share them but not the callback,
    // since each callback receives its own version's surface pointer.
    static constexpr int kVersion = 4;
};
template <>
struct SurfaceTypes<IDirectDrawSurface7> {
    using Desc = DDSURFACEDESC2;
    using Caps = DDSCAPS2;
    using Callback = LPDDENUMSURFACESCALLBACK7;
    static constexpr int kVersion = 7;
};

// One version's surface interface. Methods the version lacks are plain members, never called.
template <class Iface>
class SurfaceInterface final : public Iface {
public:
    using Types = SurfaceTypes<Iface>;
    using Desc = typename Types::Desc;
    using Caps = typename Types::Caps;
    static constexpr int kVersion = Types::kVersion;

    explicit SurfaceInterface(Surface* owner) : owner_(owner) {}
    // A copy would carry a second count for the same owner, and programs hold this member's
    // address, so it must stay one object in one place.
    SurfaceInterface(const SurfaceInterface&) = delete;
    SurfaceInterface& operator=(const SurfaceInterface&) = delete;

    // The object behind an interface pointer of this version, or null.
    static Surface* Of(Iface* iface)
    {
        // The cast is unchecked: a pointer that some other implementation of the interface made
        // would yield a garbage owner. Null passes through, which suits optional arguments such as
        // Blt's source in a colour fill.
        return iface ? static_cast<SurfaceInterface*>(iface)->owner_ : nullptr;
    }
    // One version's share only. A surface held once through version 1 and twice through version 7
    // reports 1 and 2 here, so neither number alone says whether the object is still held.
    ULONG Count() const { return refs_; }
    // Gives up a reference the object held on itself, without ending it.
    void Drop()
    {
        // The count is unsigned, so going below zero would wrap to a huge value and make the
        // interface look held. A count of 1 becomes 0, and 0 stays 0.
        if (refs_) --refs_;
    }
    // The reference a new object or a found one hands out through this interface.
    Iface* Handed()
    {
        // The first hand-out takes the count from 0 to 1. Whoever receives the pointer owes one
        // Release for it.
        AddRef();
        return this;
    }

    // The versions are separate members at separate addresses, so a pointer cast cannot replace
    // this call when another version is wanted.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object);
    // No method from here on is marked override, because some versions lack some of them. A
    // signature that drifts from the header therefore becomes an extra member and leaves the real
    // one pure, which shows up as an abstract class where the owner declares its members.
    ULONG STDMETHODCALLTYPE AddRef();
    ULONG STDMETHODCALLTYPE Release();
    HRESULT STDMETHODCALLTYPE AddAttachedSurface(Iface* attached);
    // Surface has no overlay methods, so this and the other overlay calls have no object method to
    // forward to.
    HRESULT STDMETHODCALLTYPE AddOverlayDirtyRect(LPRECT rect);
    HRESULT STDMETHODCALLTYPE Blt(LPRECT destRect, Iface* source, LPRECT sourceRect, DWORD flags,
                                  LPDDBLTFX fx);
    HRESULT STDMETHODCALLTYPE BltBatch(LPDDBLTBATCH batch, DWORD count, DWORD flags);
    HRESULT STDMETHODCALLTYPE BltFast(DWORD x, DWORD y, Iface* source, LPRECT sourceRect,
                                      DWORD flags);
    HRESULT STDMETHODCALLTYPE DeleteAttachedSurface(DWORD flags, Iface* attached);
    // Surface only fills a vector through Attached. The callback's type varies by version, so
    // calling it is left to this side.
    HRESULT STDMETHODCALLTYPE EnumAttachedSurfaces(LPVOID context,
                                                   typename Types::Callback callback);
    HRESULT STDMETHODCALLTYPE EnumOverlayZOrders(DWORD flags, LPVOID context,
                                                 typename Types::Callback callback);
    HRESULT STDMETHODCALLTYPE Flip(Iface* target, DWORD flags);
    // Surface takes the caps by reference, so a null pointer has to be caught before the call.
    HRESULT STDMETHODCALLTYPE GetAttachedSurface(Caps* caps, Iface** attached);
    HRESULT STDMETHODCALLTYPE GetBltStatus(DWORD flags);
    // DDSCAPS is 4 bytes and DDSCAPS2 is 16. Letting the object write straight into a short
    // caller's structure would overrun it by 12 bytes.
    HRESULT STDMETHODCALLTYPE GetCaps(Caps* caps);
    HRESULT STDMETHODCALLTYPE GetClipper(LPDIRECTDRAWCLIPPER* clipper);
    HRESULT STDMETHODCALLTYPE GetColorKey(DWORD flags, LPDDCOLORKEY key);
    HRESULT STDMETHODCALLTYPE GetDC(HDC* dc);
    HRESULT STDMETHODCALLTYPE GetFlipStatus(DWORD flags);
    HRESULT STDMETHODCALLTYPE GetOverlayPosition(LPLONG x, LPLONG y);
    HRESULT STDMETHODCALLTYPE GetPalette(LPDIRECTDRAWPALETTE* palette);
    HRESULT STDMETHODCALLTYPE GetPixelFormat(LPDDPIXELFORMAT format);
    // The object fills a DDSURFACEDESC2. On 32-bit Windows that is 124 bytes against 108 for the
    // short form, so versions 1 to 3 need a temporary and ShortDescription.
    HRESULT STDMETHODCALLTYPE GetSurfaceDesc(Desc* desc);
    HRESULT STDMETHODCALLTYPE Initialize(LPDIRECTDRAW directDraw, Desc* desc);
    HRESULT STDMETHODCALLTYPE IsLost();
    HRESULT STDMETHODCALLTYPE Lock(LPRECT rect, Desc* desc, DWORD flags, HANDLE event);
    HRESULT STDMETHODCALLTYPE ReleaseDC(HDC dc);
    HRESULT STDMETHODCALLTYPE Restore();
    HRESULT STDMETHODCALLTYPE SetClipper(LPDIRECTDRAWCLIPPER clipper);
    HRESULT STDMETHODCALLTYPE SetColorKey(DWORD flags, LPDDCOLORKEY key);
    HRESULT STDMETHODCALLTYPE SetOverlayPosition(LONG x, LONG y);
    HRESULT STDMETHODCALLTYPE SetPalette(LPDIRECTDRAWPALETTE palette);
    // Versions 1 to 3 declare this form and versions 4 and 7 the LPRECT one. Each instantiation
    // overrides one of the pair, and the other is a plain overload.
    HRESULT STDMETHODCALLTYPE Unlock(LPVOID pixels);
    HRESULT STDMETHODCALLTYPE Unlock(LPRECT rect);
    HRESULT STDMETHODCALLTYPE UpdateOverlay(LPRECT sourceRect, Iface* destination, LPRECT destRect,
                                            DWORD flags, LPDDOVERLAYFX fx);
    HRESULT STDMETHODCALLTYPE UpdateOverlayDisplay(DWORD flags);
    HRESULT STDMETHODCALLTYPE UpdateOverlayZOrder(DWORD flags, Iface* reference);
    HRESULT STDMETHODCALLTYPE GetDDInterface(LPVOID* directDraw);
    HRESULT STDMETHODCALLTYPE PageLock(DWORD flags);
    HRESULT STDMETHODCALLTYPE PageUnlock(DWORD flags);
    // Version 3 introduced this call with the short description, so its argument needs widening
    // before it reaches the object.
    HRESULT STDMETHODCALLTYPE SetSurfaceDesc(Desc* desc, DWORD flags);
    HRESULT STDMETHODCALLTYPE SetPrivateData(REFGUID tag, LPVOID data, DWORD size, DWORD flags);
    HRESULT STDMETHODCALLTYPE GetPrivateData(REFGUID tag, LPVOID buffer, LPDWORD size);
    HRESULT STDMETHODCALLTYPE FreePrivateData(REFGUID tag);
    HRESULT STDMETHODCALLTYPE GetUniquenessValue(LPDWORD value);
    HRESULT STDMETHODCALLTYPE ChangeUniquenessValue();
    // Priority and level of detail exist in version 7 alone, and Surface has no counterpart for
    // them.
    HRESULT STDMETHODCALLTYPE SetPriority(DWORD priority);
    HRESULT STDMETHODCALLTYPE GetPriority(LPDWORD priority);
    HRESULT STDMETHODCALLTYPE SetLOD(DWORD lod);
    HRESULT STDMETHODCALLTYPE GetLOD(LPDWORD lod);

private:
    // Not counted: the interface is a member of this object and so cannot outlive it.
    Surface* owner_;
    // Starts at 0, unlike Palette and Clipper, which start at 1, because a new object is held
    // through just one of its versions.
    ULONG refs_ = 0;
};

template <class Iface>
struct DirectDrawTypes;
template <>
struct DirectDrawTypes<IDirectDraw> {
    using Surface = IDirectDrawSurface;
    using Desc = DDSURFACEDESC;
    using Caps = DDSCAPS;
    using ModeCallback = LPDDENUMMODESCALLBACK;
    using SurfaceCallback = LPDDENUMSURFACESCALLBACK;
    using Identifier = DDDEVICEIDENTIFIER;
    static constexpr int kVersion = 1;
};
template <>
struct DirectDrawTypes<IDirectDraw2> {
    using Surface = IDirectDrawSurface;
    using Desc = DDSURFACEDESC;
    using Caps = DDSCAPS;
    using ModeCallback = LPDDENUMMODESCALLBACK;
    using SurfaceCallback = LPDDENUMSURFACESCALLBACK;
    using Identifier = DDDEVICEIDENTIFIER;
    // The DirectDraw version is not always the surface version: IDirectDraw2 is 2 here but makes
    // IDirectDrawSurface, which is version 1.
    static constexpr int kVersion = 2;
};
template <>
struct DirectDrawTypes<IDirectDraw4> {
    using Surface = IDirectDrawSurface4;
    using Desc = DDSURFACEDESC2;
    using Caps = DDSCAPS2;
    using ModeCallback = LPDDENUMMODESCALLBACK2;
    using SurfaceCallback = LPDDENUMSURFACESCALLBACK2;
    using Identifier = DDDEVICEIDENTIFIER;
    static constexpr int kVersion = 4;
};
template <>
struct DirectDrawTypes<IDirectDraw7> {
    using Surface = IDirectDrawSurface7;
    using Desc = DDSURFACEDESC2;
    using Caps = DDSCAPS2;
    using ModeCallback = LPDDENUMMODESCALLBACK2;
    using SurfaceCallback = LPDDENUMSURFACESCALLBACK7;
    using Identifier = DDDEVICEIDENTIFIER2;
    // Only version 7 uses the longer identifier; the mode callback stays the one version 4 has.
    static constexpr int kVersion = 7;
};

// One version's DirectDraw interface.
template <class Iface>
class DirectDrawInterface final : public Iface {
public:
    using Types = DirectDrawTypes<Iface>;
    using SurfaceIface = typename Types::Surface;
    using Desc = typename Types::Desc;
    using Caps = typename Types::Caps;
    static constexpr int kVersion = Types::kVersion;

    explicit DirectDrawInterface(Device* owner) : owner_(owner) {}
    DirectDrawInterface(const DirectDrawInterface&) = delete;
    DirectDrawInterface& operator=(const DirectDrawInterface&) = delete;

    ULONG Count() const { return refs_; }
    void Drop()
    {
        // Same guard against wrapping below zero as in SurfaceInterface.
        if (refs_) --refs_;
    }
    Iface* Handed()
    {
        AddRef();
        return this;
    }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object);
    ULONG STDMETHODCALLTYPE AddRef();
    ULONG STDMETHODCALLTYPE Release();
    HRESULT STDMETHODCALLTYPE Compact();
    HRESULT STDMETHODCALLTYPE CreateClipper(DWORD flags, LPDIRECTDRAWCLIPPER* clipper,
                                            IUnknown* outer);
    HRESULT STDMETHODCALLTYPE CreatePalette(DWORD flags, LPPALETTEENTRY entries,
                                            LPDIRECTDRAWPALETTE* palette, IUnknown* outer);
    // Device takes the description by reference and leaves the dwSize check to its caller, so null
    // and a wrong size must be dealt with before the call.
    HRESULT STDMETHODCALLTYPE CreateSurface(Desc* desc, SurfaceIface** surface, IUnknown* outer);
    HRESULT STDMETHODCALLTYPE DuplicateSurface(SurfaceIface* original, SurfaceIface** duplicate);
    HRESULT STDMETHODCALLTYPE EnumDisplayModes(DWORD flags, Desc* desc, LPVOID context,
                                               typename Types::ModeCallback callback);
    // Device::Surfaces returns a reference to the live list, not a copy, so a walk over it must
    // allow for a callback that makes or releases surfaces.
    HRESULT STDMETHODCALLTYPE EnumSurfaces(DWORD flags, Desc* desc, LPVOID context,
                                           typename Types::SurfaceCallback callback);
    HRESULT STDMETHODCALLTYPE FlipToGDISurface();
    HRESULT STDMETHODCALLTYPE GetCaps(LPDDCAPS driverCaps, LPDDCAPS emulationCaps);
    HRESULT STDMETHODCALLTYPE GetDisplayMode(Desc* desc);
    HRESULT STDMETHODCALLTYPE GetFourCCCodes(LPDWORD count, LPDWORD codes);
    HRESULT STDMETHODCALLTYPE GetGDISurface(SurfaceIface** surface);
    HRESULT STDMETHODCALLTYPE GetMonitorFrequency(LPDWORD frequency);
    HRESULT STDMETHODCALLTYPE GetScanLine(LPDWORD line);
    HRESULT STDMETHODCALLTYPE GetVerticalBlankStatus(LPBOOL inVerticalBlank);
    HRESULT STDMETHODCALLTYPE Initialize(GUID* driver);
    HRESULT STDMETHODCALLTYPE RestoreDisplayMode();
    HRESULT STDMETHODCALLTYPE SetCooperativeLevel(HWND window, DWORD flags);
    // Version 1 declares this three-argument form and later versions the five-argument one. Device
    // has only the longer, so this one must supply a refresh rate and flags.
    HRESULT STDMETHODCALLTYPE SetDisplayMode(DWORD width, DWORD height, DWORD bpp);
    HRESULT STDMETHODCALLTYPE SetDisplayMode(DWORD width, DWORD height, DWORD bpp,
                                             DWORD refreshRate, DWORD flags);
    HRESULT STDMETHODCALLTYPE WaitForVerticalBlank(DWORD flags, HANDLE event);
    // Device expects DDSCAPS2, so version 2's 4-byte caps have to be widened first; passed as they
    // are, 12 bytes beyond them would be read.
    HRESULT STDMETHODCALLTYPE GetAvailableVidMem(Caps* caps, LPDWORD total, LPDWORD free);
    HRESULT STDMETHODCALLTYPE GetSurfaceFromDC(HDC dc, SurfaceIface** surface);
    HRESULT STDMETHODCALLTYPE RestoreAllSurfaces();
    HRESULT STDMETHODCALLTYPE TestCooperativeLevel();
    // Device fills the version 7 structure, which has a field more than version 4's, so version 4
    // cannot pass its buffer straight on.
    HRESULT STDMETHODCALLTYPE GetDeviceIdentifier(typename Types::Identifier* identifier,
                                                  DWORD flags);
    HRESULT STDMETHODCALLTYPE StartModeTest(LPSIZE modes, DWORD count, DWORD flags);
    HRESULT STDMETHODCALLTYPE EvaluateMode(DWORD flags, DWORD* secondsUntilTimeout);

private:
    Device* owner_;
    ULONG refs_ = 0;
};

}  // namespace platform_ddraw

#endif
