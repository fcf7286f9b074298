// DirectDraw 7 on SDL2: DirectDrawCreateEx, the DirectDraw object (cooperative level, display
// mode, surface and palette creation), the video-memory budget, and the test hooks that reach
// them. Surfaces are in ddraw_surface.cpp, palettes in ddraw_palette.cpp.
#include "ddraw/ddraw_internal.h"

#include "testing.h"
#include "common/hooks.h"
#include "common/state.h"
#include "sdl/surface_glue.h"
#include "sdl/video_glue.h"

#include <algorithm>
#include <new>

const GUID CLSID_DirectDraw = {
    0xD7B70EE0, 0x4340, 0x11CF, {0xB0, 0x63, 0x00, 0x20, 0xAF, 0xC2, 0xCD, 0x35}};
const GUID CLSID_DirectDraw7 = {
    0x3C305196, 0x50DB, 0x11D3, {0x9C, 0xFE, 0x00, 0xC0, 0x4F, 0xD9, 0x30, 0xC5}};
const GUID CLSID_DirectDrawClipper = {
    0x593817A0, 0x7DB3, 0x11CF, {0xA2, 0xDE, 0x00, 0xAA, 0x00, 0xB9, 0x33, 0x56}};
const GUID IID_IDirectDraw = {
    0x6C14DB80, 0xA733, 0x11CE, {0xA5, 0x21, 0x00, 0x20, 0xAF, 0x0B, 0xE5, 0x60}};
const GUID IID_IDirectDraw2 = {
    0xB3A6F3E0, 0x2B43, 0x11CF, {0xA2, 0xDE, 0x00, 0xAA, 0x00, 0xB9, 0x33, 0x56}};
const GUID IID_IDirectDraw4 = {
    0x9C59509A, 0x39BD, 0x11D1, {0x8C, 0x4A, 0x00, 0xC0, 0x4F, 0xD9, 0x30, 0xC5}};
const GUID IID_IDirectDraw7 = {
    0x15E65EC0, 0x3B9C, 0x11D2, {0xB9, 0x2F, 0x00, 0x60, 0x97, 0x97, 0xEA, 0x5B}};
const GUID IID_IDirectDrawSurface = {
    0x6C14DB81, 0xA733, 0x11CE, {0xA5, 0x21, 0x00, 0x20, 0xAF, 0x0B, 0xE5, 0x60}};
const GUID IID_IDirectDrawSurface2 = {
    0x57805885, 0x6EEC, 0x11CF, {0x94, 0x41, 0xA8, 0x23, 0x03, 0xC1, 0x0E, 0x27}};
const GUID IID_IDirectDrawSurface3 = {
    0xDA044E00, 0x69B2, 0x11D0, {0xA1, 0xD5, 0x00, 0xAA, 0x00, 0xB8, 0xDF, 0xBB}};
const GUID IID_IDirectDrawSurface4 = {
    0x0B2B8630, 0xAD35, 0x11D0, {0x8E, 0xA6, 0x00, 0x60, 0x97, 0x97, 0xEA, 0x5B}};
const GUID IID_IDirectDrawSurface7 = {
    0x06675A80, 0x3B9B, 0x11D2, {0xB9, 0x2F, 0x00, 0x60, 0x97, 0x97, 0xEA, 0x5B}};
const GUID IID_IDirectDrawPalette = {
    0x6C14DB84, 0xA733, 0x11CE, {0xA5, 0x21, 0x00, 0x20, 0xAF, 0x0B, 0xE5, 0x60}};
const GUID IID_IDirectDrawClipper = {
    0x6C14DB85, 0xA733, 0x11CE, {0xA5, 0x21, 0x00, 0x20, 0xAF, 0x0B, 0xE5, 0x60}};

namespace platform_ddraw {

namespace {

constexpr size_t kDefaultVideoMemory = size_t(32) << 20;

// The generation tells which budget a block was taken from. If 100 bytes are taken in generation 1
// and a reset starts generation 2 at the full default, returning them with generation 1 changes
// nothing, so free cannot grow past what the new budget began with.
struct Budget {
    size_t free = kDefaultVideoMemory;
    unsigned generation = 1;
};

struct Module {
    Budget budget;
    int padding = 0;
    std::vector<Device*> devices;
};

Module& State() { return platform_common::KeptState<Module>(); }

Budget& VideoBudget() { return State().budget; }

int& Padding() { return State().padding; }

std::vector<Device*>& Devices() { return State().devices; }

void ResetDirectDraw()
{
    Budget& budget = VideoBudget();
    budget.free = kDefaultVideoMemory;
    ++budget.generation;
    Padding() = 0;
}

[[maybe_unused]] const bool kResetRegistered =
    (platform_common::hooks::OnReset(&ResetDirectDraw), true);

// Acts on the way down only. Coming back from minimised restores nothing here, and devices that
// are not exclusive or use another window keep their surfaces.
void OnMinimize(HWND hwnd, bool minimized)
{
    if (!minimized) return;
    for (Device* device : Devices())
        if (device->Exclusive() && device->Window() == hwnd) device->LoseVideoSurfaces();
}

// The mode in force before SetDisplayMode: the desktop's size as SDL reports it, at 32 bits.
Mode DesktopMode()
{
    Mode mode{1024, 768, 32};
    int width = 0, height = 0;
    if (platform_sdl::surface::DesktopSize(&width, &height)) {
        mode.width = width;
        mode.height = height;
    }
    return mode;
}

}  // namespace

// The fields the 108-byte and the 124-byte descriptions share, from one into the other.
template <class To, class From>
To Described(const From& desc)
{
    To out = {};
    out.dwSize = sizeof out;
    out.dwFlags = desc.dwFlags;
    out.dwHeight = desc.dwHeight;
    out.dwWidth = desc.dwWidth;
    out.lPitch = desc.lPitch;
    out.dwBackBufferCount = desc.dwBackBufferCount;
    out.dwRefreshRate = desc.dwRefreshRate;
    out.dwAlphaBitDepth = desc.dwAlphaBitDepth;
    out.dwReserved = desc.dwReserved;
    out.lpSurface = desc.lpSurface;
    out.ddckCKDestOverlay = desc.ddckCKDestOverlay;
    out.ddckCKDestBlt = desc.ddckCKDestBlt;
    out.ddckCKSrcOverlay = desc.ddckCKSrcOverlay;
    out.ddckCKSrcBlt = desc.ddckCKSrcBlt;
    out.ddpfPixelFormat = desc.ddpfPixelFormat;
    out.ddsCaps.dwCaps = desc.ddsCaps.dwCaps;
    return out;
}

DDSURFACEDESC ShortDescription(const DDSURFACEDESC2& desc)
{
    return Described<DDSURFACEDESC>(desc);
}

DDSURFACEDESC2 LongDescription(const DDSURFACEDESC& desc)
{
    return Described<DDSURFACEDESC2>(desc);
}

bool TakeVideoMemory(size_t bytes, unsigned* generation)
{
    Budget& budget = VideoBudget();
    // Comparing before subtracting keeps the unsigned count from wrapping. A request for exactly
    // the free amount succeeds and leaves 0; a refused one leaves the budget and the caller's
    // generation untouched.
    if (bytes > budget.free) return false;
    budget.free -= bytes;
    *generation = budget.generation;
    return true;
}

size_t VideoMemoryTotal() { return std::max(kDefaultVideoMemory, VideoBudget().free); }

size_t VideoMemoryLeft() { return VideoBudget().free; }

void ReturnVideoMemory(size_t bytes, unsigned generation)
{
    Budget& budget = VideoBudget();
    if (generation == budget.generation) budget.free += bytes;
}

int RowPadding() { return Padding(); }

Device::Device(bool initialised) : initialised_(initialised), mode_(DesktopMode())
{
    Devices().push_back(this);
}

// Surfaces and palettes the program still holds outlive the object as dead ones (see Surface).
Device::~Device()
{
    dying_ = true;
    if (primary_) Surface::Retire(primary_);
    while (!surfaces_.empty()) Surface::Retire(surfaces_.back());
    for (Palette* palette : palettes_) palette->Orphan();
    palettes_.clear();
    if (modeSet_ && hwnd_) platform_sdl::video::RestoreDisplayMode(hwnd_);
    auto& devices = Devices();
    devices.erase(std::remove(devices.begin(), devices.end(), this), devices.end());
}

template <>
DirectDrawInterface<IDirectDraw>* Device::Interface()
{
    return &v1_;
}
template <>
DirectDrawInterface<IDirectDraw2>* Device::Interface()
{
    return &v2_;
}
template <>
DirectDrawInterface<IDirectDraw4>* Device::Interface()
{
    return &v4_;
}
template <>
DirectDrawInterface<IDirectDraw7>* Device::Interface()
{
    return &v7_;
}

// IUnknown is version 7's interface, whichever version asks.
HRESULT Device::QueryInterface(REFIID riid, void** object)
{
    if (!object) return E_POINTER;
    if (riid == IID_IDirectDraw7 || riid == IID_IUnknown)
        *object = v7_.Handed();
    else if (riid == IID_IDirectDraw4)
        *object = v4_.Handed();
    else if (riid == IID_IDirectDraw2)
        *object = v2_.Handed();
    else if (riid == IID_IDirectDraw)
        *object = v1_.Handed();
    else {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    return S_OK;
}

// The object ends with its interfaces' last reference. A Release that reaches it while it dies
// (from a window procedure run by the mode restore) does nothing more.
ULONG Device::Counted(ULONG left)
{
    if (dying_) return 0;
    if (v1_.Count() + v2_.Count() + v4_.Count() + v7_.Count() == 0) delete this;
    return left;
}

HRESULT Device::Initialize(GUID* driver)
{
    if (initialised_) return DDERR_ALREADYINITIALIZED;
    if (driver && *driver != GUID{}) return DDERR_INVALIDDIRECTDRAWGUID;
    initialised_ = true;
    return DD_OK;
}

HRESULT Device::SetCooperativeLevel(HWND hwnd, DWORD flags)
{
    HRESULT armed;
    if (Armed("IDirectDraw7::SetCooperativeLevel", &armed)) return armed;
    bool normal = flags & DDSCL_NORMAL;
    bool fullscreen = flags & DDSCL_FULLSCREEN;
    bool exclusive = flags & DDSCL_EXCLUSIVE;
    if (normal ? (fullscreen || exclusive) : !(fullscreen && exclusive)) return DDERR_INVALIDPARAMS;
    if (exclusive && !hwnd) return DDERR_INVALIDPARAMS;
    if (Exclusive() && !exclusive && modeSet_) RestoreDisplayMode();
    hwnd_ = hwnd;
    level_ = flags;
    platform_sdl::video::SetMinimizeHandler(&OnMinimize);
    return DD_OK;
}

// A depth of 0 is the desktop's; 24 bits are not offered. The display shows only 8-bit indices,
// 5-6-5 and X8R8G8B8, so a 15-bit (5-5-5) mode is refused too.
HRESULT Device::SetDisplayMode(DWORD width, DWORD height, DWORD bpp, DWORD, DWORD)
{
    HRESULT armed;
    if (Armed("IDirectDraw7::SetDisplayMode", &armed)) return armed;
    if (bpp == 0) bpp = DWORD(DesktopMode().bits);
    if (bpp == 24) return DDERR_UNSUPPORTED;
    if (bpp != 8 && bpp != 16 && bpp != 32) return DDERR_INVALIDMODE;
    if (width == 0 || height == 0 || width > kMaxModeSide || height > kMaxModeSide)
        return DDERR_INVALIDMODE;
    // The window procedure may run inside the switch and release this object.
    v7_.AddRef();
    bool switched = !hwnd_ || platform_sdl::video::SetDisplayMode(hwnd_, static_cast<int>(width),
                                                                  static_cast<int>(height));
    if (switched) {
        ChangeMode(Mode{static_cast<int>(width), static_cast<int>(height), static_cast<int>(bpp)});
        modeSet_ = true;
    }
    v7_.Release();
    return switched ? DD_OK : DDERR_GENERIC;
}

HRESULT Device::RestoreDisplayMode()
{
    if (!modeSet_) return DD_OK;
    v7_.AddRef();
    if (hwnd_) platform_sdl::video::RestoreDisplayMode(hwnd_);
    modeSet_ = false;
    ChangeMode(DesktopMode());
    v7_.Release();
    return DD_OK;
}

// A new mode loses the video-memory surfaces; those made in the old mode cannot be restored.
void Device::ChangeMode(const Mode& mode)
{
    // Setting the same mode again, say 640x480 at 16 bits twice, returns here and the surfaces
    // keep their contents.
    if (mode.width == mode_.width && mode.height == mode_.height && mode.bits == mode_.bits) return;
    mode_ = mode;
    ++modeSerial_;
    LoseVideoSurfaces();
}

// The interface checked the level, the out pointer and the description's size.
HRESULT Device::CreateSurface(const DDSURFACEDESC2& desc, int version, Surface** surface)
{
    if (!(desc.dwFlags & DDSD_CAPS)) return DDERR_INVALIDPARAMS;
    HRESULT result = (desc.ddsCaps.dwCaps & DDSCAPS_PRIMARYSURFACE)
                         ? CreatePrimary(desc, version, surface)
                         : CreateOffscreen(desc, version, surface);
    if (result == DD_OK) HoldCreator(*surface, version);
    return result;
}

// Surfaces made through versions 4 and 7 hold the interface they were made through.
void Device::HoldCreator(Surface* surface, int version)
{
    if (version == 4) surface->creator_ = v4_.Handed();
    if (version == 7) surface->creator_ = v7_.Handed();
}

// Primary surfaces and the back buffers of a chain cannot be duplicated.
HRESULT Device::DuplicateSurface(Surface* original, int version, Surface** surface)
{
    if (!original->Alive()) return DDERR_INVALIDOBJECT;
    if (original->Kind() != SurfaceKind::Offscreen) return DDERR_CANTDUPLICATE;
    if (original->Lost()) return DDERR_SURFACELOST;
    HRESULT result = Surface::Duplicate(original, version, surface);
    if (result == DD_OK) HoldCreator(*surface, version);
    return result;
}

// A primary may say where its memory is and that it is plain; the caps of a chain's members
// are invalid on it unless DDSCAPS_FLIP and DDSCAPS_COMPLEX ask for a chain of back buffers.
HRESULT Device::CreatePrimary(const DDSURFACEDESC2& desc, int version, Surface** surface)
{
    DWORD caps = desc.ddsCaps.dwCaps;
    if (caps & (DDSCAPS_BACKBUFFER | DDSCAPS_FRONTBUFFER)) return DDERR_INVALIDCAPS;
    if (desc.dwFlags & (DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT | DDSD_LPSURFACE))
        return DDERR_INVALIDPARAMS;
    bool flipping = caps & (DDSCAPS_FLIP | DDSCAPS_COMPLEX);
    bool counted = desc.dwFlags & DDSD_BACKBUFFERCOUNT;
    if (flipping) {
        if ((caps & (DDSCAPS_FLIP | DDSCAPS_COMPLEX)) != (DDSCAPS_FLIP | DDSCAPS_COMPLEX) ||
            !counted || desc.dwBackBufferCount == 0)
            return DDERR_INVALIDCAPS;
        if (!Exclusive()) return DDERR_NOEXCLUSIVEMODE;
    } else if (counted) {
        return DDERR_INVALIDPARAMS;
    }
    if (primary_) return DDERR_PRIMARYSURFACEALREADYEXISTS;
    bool video = !(caps & DDSCAPS_SYSTEMMEMORY);
    int backBuffers = flipping ? static_cast<int>(std::min<DWORD>(desc.dwBackBufferCount, 64)) : 0;
    HRESULT result = Surface::Create(this, SurfaceKind::Primary, backBuffers, mode_,
                                     FormatOfDepth(mode_.bits), Placement{video}, version, surface);
    if (result == DD_OK) primary_ = *surface;
    return result;
}

HRESULT Device::CreateOffscreen(const DDSURFACEDESC2& desc, int version, Surface** surface)
{
    DWORD caps = desc.ddsCaps.dwCaps;
    if (caps & (DDSCAPS_FLIP | DDSCAPS_COMPLEX | DDSCAPS_BACKBUFFER | DDSCAPS_FRONTBUFFER))
        return DDERR_INVALIDPARAMS;
    if (desc.dwFlags & DDSD_BACKBUFFERCOUNT) return DDERR_INVALIDPARAMS;
    if ((desc.dwFlags & (DDSD_WIDTH | DDSD_HEIGHT)) != (DDSD_WIDTH | DDSD_HEIGHT))
        return DDERR_INVALIDPARAMS;
    bool video = caps & DDSCAPS_VIDEOMEMORY;
    bool system = caps & DDSCAPS_SYSTEMMEMORY;
    if (video && system) return DDERR_INVALIDCAPS;
    if (desc.dwWidth == 0 || desc.dwHeight == 0) return DDERR_INVALIDPARAMS;
    if (desc.dwWidth > INT32_MAX || desc.dwHeight > INT32_MAX) return DDERR_OUTOFMEMORY;
    if ((desc.dwFlags & DDSD_CKSRCBLT) &&
        desc.ddckCKSrcBlt.dwColorSpaceLowValue != desc.ddckCKSrcBlt.dwColorSpaceHighValue)
        return DDERR_NOCOLORKEYHW;
    PixelFormat format = FormatOfDepth(mode_.bits);
    if ((desc.dwFlags & DDSD_PIXELFORMAT) && !FormatOf(desc.ddpfPixelFormat, &format))
        return DDERR_INVALIDPIXELFORMAT;
    // A format other than the display's goes to system memory unless video memory is asked
    // for, as Wine places it.
    if (!video && format != FormatOfDepth(mode_.bits)) system = true;
    // Memory of the caller's (system memory) comes with its pitch; without memory a pitch is
    // ignored.
    Placement placement{!system};
    if (desc.dwFlags & DDSD_LPSURFACE) {
        if (video) return DDERR_INVALIDCAPS;
        if (!(desc.dwFlags & DDSD_PITCH) || !desc.lpSurface ||
            !PitchFits(int(desc.dwWidth), BitsOf(format), desc.lPitch))
            return DDERR_INVALIDPARAMS;
        placement = Placement{false, static_cast<uint8_t*>(desc.lpSurface), int(desc.lPitch)};
    }
    Mode size{static_cast<int>(desc.dwWidth), static_cast<int>(desc.dwHeight), BitsOf(format)};
    HRESULT result =
        Surface::Create(this, SurfaceKind::Offscreen, 0, size, format, placement, version, surface);
    if (result == DDERR_OUTOFVIDEOMEMORY && !video && !system)
        result = Surface::Create(this, SurfaceKind::Offscreen, 0, size, format, Placement{},
                                 version, surface);
    if (result == DD_OK && (desc.dwFlags & DDSD_CKSRCBLT)) {
        DDCOLORKEY key = desc.ddckCKSrcBlt;
        (*surface)->SetColorKey(DDCKEY_SRCBLT, &key);
    }
    return result;
}

// A refused palette leaves the caller's pointer as it was.
HRESULT Device::CreatePalette(DWORD flags, LPPALETTEENTRY entries, LPDIRECTDRAWPALETTE* palette,
                              IUnknown* outer)
{
    HRESULT armed;
    if (Armed("IDirectDraw7::CreatePalette", &armed)) return armed;
    if (!level_) return DDERR_NOCOOPERATIVELEVELSET;
    if (!palette || !entries || outer) return DDERR_INVALIDPARAMS;
    Palette* made = nullptr;
    HRESULT result = Palette::Create(this, flags, entries, &made);
    if (result == DD_OK) *palette = made;
    return result;
}

bool Device::WindowMinimized() const { return hwnd_ && platform_sdl::video::IsMinimized(hwnd_); }

SDL_Palette* Device::PrimaryColours() const
{
    return primary_ && primary_->AttachedPalette() ? primary_->AttachedPalette()->Colours()
                                                   : nullptr;
}

// At the windowed level the primary is the screen, and the window shows the part of it under
// its client area (the whole primary where that part is not all on the screen).
bool Device::Present(const std::vector<platform_common::Box>* changed)
{
    if (!primary_ || !primary_->Alive() || primary_->Lost() || !hwnd_) return false;
    RECT client;
    POINT origin{0, 0};
    SDL_Surface* part = nullptr;
    if (!Exclusive() && GetClientRect(hwnd_, &client) && ClientToScreen(hwnd_, &origin))
        part = platform_sdl::surface::WrapPart(primary_->Pixels(), origin.x, origin.y, client.right,
                                               client.bottom);
    if (!part) return platform_sdl::video::Present(hwnd_, primary_->Pixels(), changed);
    const bool shown = platform_sdl::video::Present(hwnd_, part);
    platform_sdl::surface::FreeSurface(part);
    return shown;
}

void Device::Adopt(Surface* surface) { surfaces_.push_back(surface); }

void Device::Forget(Surface* surface)
{
    surfaces_.erase(std::remove(surfaces_.begin(), surfaces_.end(), surface), surfaces_.end());
    if (surface == primary_) {
        // Cleared before the notice goes out, so PrimaryColours already gives null when the
        // remaining surfaces look for colours to follow. The departing surface has left the list
        // and is not called.
        primary_ = nullptr;
        PrimaryPaletteChanged();
    }
}

void Device::Adopt(Palette* palette) { palettes_.push_back(palette); }

void Device::Forget(Palette* palette)
{
    palettes_.erase(std::remove(palettes_.begin(), palettes_.end(), palette), palettes_.end());
    for (Surface* surface : surfaces_) surface->DetachPalette(palette);
}

void Device::PrimaryPaletteChanged()
{
    for (Surface* surface : surfaces_) surface->FollowPalette();
}

void Device::LoseVideoSurfaces()
{
    for (Surface* surface : surfaces_)
        if (surface->InVideoMemory()) surface->MarkLost();
}

}  // namespace platform_ddraw

// Only the active display driver (no GUID) exists here; the object comes through version 7.
HRESULT WINAPI DirectDrawCreateEx(GUID* driver, LPVOID* directDraw, REFIID iid, IUnknown* outer)
{
    long armed = 0;
    if (directDraw) *directDraw = nullptr;
    if (platform_common::hooks::ShouldFail("DirectDrawCreateEx", &armed))
        return static_cast<HRESULT>(armed);
    if (!directDraw || iid != IID_IDirectDraw7) return DDERR_INVALIDPARAMS;
    if (outer) return CLASS_E_NOAGGREGATION;
    if (driver) return DDERR_INVALIDDIRECTDRAWGUID;
    auto* device = new (std::nothrow) platform_ddraw::Device();
    if (!device) return DDERR_OUTOFMEMORY;
    *directDraw = device->Interface<IDirectDraw7>()->Handed();
    return DD_OK;
}

namespace platform_testing {

void SetVideoMemoryFree(size_t bytes)
{
    auto& budget = platform_ddraw::VideoBudget();
    budget.free = bytes;
    // Starts a new generation, so memory taken earlier does not come back to the amount a test has
    // set: with free set to 1000, releasing an older surface leaves it at 1000.
    ++budget.generation;
}

size_t VideoMemoryFree() { return platform_ddraw::VideoBudget().free; }

// Negative padding counts as none; more than 4096 bytes as 4096.
void SetRowPadding(int bytes) { platform_ddraw::Padding() = bytes > 0 ? std::min(bytes, 4096) : 0; }

void LoseSurface(IDirectDrawSurface7* surface)
{
    platform_ddraw::Surface* lost =
        platform_ddraw::SurfaceInterface<IDirectDrawSurface7>::Of(surface);
    if (lost) lost->MarkLost();
}

}  // namespace platform_testing
