// What the DirectDraw object tells of the display and does to it beside the mode: capabilities,
// the modes it lists, the GDI surface, the vertical blank, restoring everything lost, the
// creation entry points (DirectDrawCreate, DirectDrawCreateClipper, DirectDrawEnumerateA) and
// the objects the COM factory makes before Initialize.
#include "ddraw/ddraw_internal.h"
#include "ddraw/ddraw_com.h"

#include "sdl/surface_glue.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <new>
#include <thread>

namespace platform_ddraw {

namespace {

// The display runs at 60 Hz as far as programs can tell: its vertical blank is the last
// twentieth of each 1/60 s (there is no beam to follow).
constexpr int64_t kFrameMicroseconds = 16667;
constexpr int64_t kBlankMicroseconds = kFrameMicroseconds / 20;

int64_t FramePosition()
{
    auto now = std::chrono::steady_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::microseconds>(now).count() % kFrameMicroseconds;
}

// The sizes EnumDisplayModes lists (those the desktop holds), each at 8, 16 and 32 bits.
constexpr struct {
    int width, height;
} kModeSizes[] = {{320, 200},  {320, 240},   {400, 300},   {512, 384},   {640, 400},
                  {640, 480},  {768, 576},   {800, 600},   {1024, 768},  {1152, 864},
                  {1280, 960}, {1280, 1024}, {1600, 1200}, {1920, 1080}, {1920, 1200}};

DDSURFACEDESC2 DescribeMode(int width, int height, int bits, DWORD refresh)
{
    DDSURFACEDESC2 desc = {};
    desc.dwSize = sizeof desc;
    desc.dwFlags = DDSD_WIDTH | DDSD_HEIGHT | DDSD_PITCH | DDSD_PIXELFORMAT | DDSD_REFRESHRATE;
    desc.dwWidth = DWORD(width);
    desc.dwHeight = DWORD(height);
    desc.lPitch = width * bits / 8;
    desc.dwRefreshRate = refresh;
    desc.ddpfPixelFormat = DescribeDepth(bits);
    return desc;
}

constexpr DWORD kSurfaceCaps = DDSCAPS_BACKBUFFER | DDSCAPS_COMPLEX | DDSCAPS_FLIP |
                               DDSCAPS_FRONTBUFFER | DDSCAPS_OFFSCREENPLAIN | DDSCAPS_PALETTE |
                               DDSCAPS_PRIMARYSURFACE | DDSCAPS_SYSTEMMEMORY | DDSCAPS_VIDEOMEMORY |
                               DDSCAPS_VISIBLE | DDSCAPS_LOCALVIDMEM;

void DescribeCaps(DDCAPS* caps)
{
    *caps = DDCAPS{};
    caps->dwSize = sizeof *caps;
    caps->dwCaps = DDCAPS_BLT | DDCAPS_BLTSTRETCH | DDCAPS_BLTCOLORFILL | DDCAPS_COLORKEY |
                   DDCAPS_PALETTE | DDCAPS_CANCLIP | DDCAPS_CANCLIPSTRETCHED | DDCAPS_CANBLTSYSMEM;
    caps->dwCKeyCaps = DDCKEYCAPS_SRCBLT | DDCKEYCAPS_DESTBLT;
    caps->dwFXCaps = DDFXCAPS_BLTMIRRORLEFTRIGHT | DDFXCAPS_BLTMIRRORUPDOWN | DDFXCAPS_BLTSHRINKX |
                     DDFXCAPS_BLTSHRINKY | DDFXCAPS_BLTSTRETCHX | DDFXCAPS_BLTSTRETCHY;
    caps->dwPalCaps = DDPCAPS_8BIT | DDPCAPS_PRIMARYSURFACE;
    caps->dwVidMemTotal = DWORD(VideoMemoryTotal());
    caps->dwVidMemFree = DWORD(VideoMemoryLeft());
    caps->ddsOldCaps.dwCaps = kSurfaceCaps;
    caps->ddsCaps.dwCaps = kSurfaceCaps;
}

}  // namespace

// Any dwSize is taken (earlier versions' structures are shorter); as much as it holds is filled.
HRESULT Device::GetCaps(LPDDCAPS driverCaps, LPDDCAPS emulationCaps)
{
    if (!driverCaps && !emulationCaps) return DDERR_INVALIDPARAMS;
    DDCAPS caps;
    DescribeCaps(&caps);
    for (DDCAPS* out : {driverCaps, emulationCaps}) {
        if (!out) continue;
        DWORD size = std::min<DWORD>(out->dwSize, sizeof caps);
        if (size < sizeof(DWORD)) continue;
        std::memcpy(reinterpret_cast<uint8_t*>(out) + sizeof(DWORD),
                    reinterpret_cast<const uint8_t*>(&caps) + sizeof(DWORD), size - sizeof(DWORD));
    }
    return DD_OK;
}

HRESULT Device::GetDisplayMode(LPDDSURFACEDESC2 desc)
{
    *desc = DescribeMode(mode_.width, mode_.height, mode_.bits, 60);
    return DD_OK;
}

// The sizes the desktop holds and the desktop's own, at 8, 16 and 32 bits; a filter keeps the
// modes whose size, depth and refresh rate it names.
std::vector<DDSURFACEDESC2> Device::DisplayModes(const DDSURFACEDESC2* filter) const
{
    int desktopWidth = 1024, desktopHeight = 768;
    platform_sdl::surface::DesktopSize(&desktopWidth, &desktopHeight);
    std::vector<std::pair<int, int>> sizes;
    for (const auto& size : kModeSizes)
        if (size.width <= desktopWidth && size.height <= desktopHeight)
            sizes.emplace_back(size.width, size.height);
    if (std::find(sizes.begin(), sizes.end(), std::make_pair(desktopWidth, desktopHeight)) ==
        sizes.end())
        sizes.emplace_back(desktopWidth, desktopHeight);
    std::vector<DDSURFACEDESC2> modes;
    for (const auto& size : sizes)
        for (int bits : {8, 16, 32}) {
            DDSURFACEDESC2 mode = DescribeMode(size.first, size.second, bits, 0);
            if (filter) {
                DWORD f = filter->dwFlags;
                if ((f & DDSD_WIDTH) && filter->dwWidth != mode.dwWidth) continue;
                if ((f & DDSD_HEIGHT) && filter->dwHeight != mode.dwHeight) continue;
                if ((f & DDSD_PIXELFORMAT) &&
                    filter->ddpfPixelFormat.dwRGBBitCount != mode.ddpfPixelFormat.dwRGBBitCount)
                    continue;
                if ((f & DDSD_REFRESHRATE) && filter->dwRefreshRate != 0) continue;
            }
            modes.push_back(mode);
        }
    return modes;
}

// The surface holding the memory GDI draws in: the primary, or the member of its chain that
// now holds the front's first pixels.
HRESULT Device::GetGDISurface(Surface** surface)
{
    if (!primary_) return DDERR_NOTFOUND;
    for (Surface* member : primary_->chain_)
        if (member->buffer_ == primary_->gdiBuffer_) {
            *surface = member;
            return DD_OK;
        }
    *surface = primary_;
    return DD_OK;
}

HRESULT Device::FlipToGDISurface()
{
    if (!primary_) return DDERR_NOTFOUND;
    const std::vector<Surface*>& chain = primary_->chain_;
    if (chain.empty() || primary_->buffer_ == primary_->gdiBuffer_) return DD_OK;
    for (Surface* member : chain) {
        HRESULT result = member->CheckUsable();
        if (result != DD_OK) return result;
    }
    while (primary_->buffer_ != primary_->gdiBuffer_) {
        std::vector<Surface*> order(chain.begin(), chain.end());
        std::rotate(order.begin(), order.begin() + 1, order.end());
        primary_->RotatePixels(order);
    }
    primary_->PresentIfPrimary();
    return DD_OK;
}

HRESULT Device::GetScanLine(LPDWORD line)
{
    if (!line) return DDERR_INVALIDPARAMS;
    int64_t position = FramePosition();
    if (position >= kFrameMicroseconds - kBlankMicroseconds) return DDERR_VERTICALBLANKINPROGRESS;
    *line = DWORD(position * mode_.height / (kFrameMicroseconds - kBlankMicroseconds));
    return DD_OK;
}

HRESULT Device::GetVerticalBlankStatus(LPBOOL inVerticalBlank)
{
    if (!inVerticalBlank) return DDERR_INVALIDPARAMS;
    *inVerticalBlank = FramePosition() >= kFrameMicroseconds - kBlankMicroseconds;
    return DD_OK;
}

// Waits for the next start (or end) of the vertical blank. An event to signal is not offered.
HRESULT Device::WaitForVerticalBlank(DWORD flags, HANDLE)
{
    if (flags & DDWAITVB_BLOCKBEGINEVENT) return DDERR_UNSUPPORTED;
    int64_t target =
        (flags & DDWAITVB_BLOCKEND) ? kFrameMicroseconds : kFrameMicroseconds - kBlankMicroseconds;
    int64_t position = FramePosition();
    int64_t wait = target - position;
    if (wait <= 0) wait += kFrameMicroseconds;
    std::this_thread::sleep_for(std::chrono::microseconds(wait));
    return DD_OK;
}

HRESULT Device::GetAvailableVidMem(const DDSCAPS2* caps, LPDWORD total, LPDWORD free)
{
    if (!total && !free) return DDERR_INVALIDPARAMS;
    if (caps->dwCaps & ~kSurfaceCaps) return DDERR_INVALIDCAPS;
    if (total) *total = DWORD(VideoMemoryTotal());
    if (free) *free = DWORD(VideoMemoryLeft());
    return DD_OK;
}

HRESULT Device::GetSurfaceFromDC(HDC dc, Surface** surface)
{
    if (!dc) return DDERR_INVALIDPARAMS;
    for (Surface* candidate : surfaces_)
        if (candidate->DeviceContext() == dc) {
            *surface = candidate;
            return DD_OK;
        }
    return DDERR_NOTFOUND;
}

// Restores every lost surface; the first refusal is the answer (the others are still tried).
HRESULT Device::RestoreAllSurfaces()
{
    HRESULT answer = DD_OK;
    std::vector<Surface*> surfaces = surfaces_;
    for (Surface* surface : surfaces) {
        if (surface->Kind() == SurfaceKind::BackBuffer || !surface->Lost()) continue;
        HRESULT result = surface->Restore();
        if (answer == DD_OK) answer = result;
    }
    return answer;
}

// An exclusive object whose window is minimised has lost the display to the desktop.
HRESULT Device::TestCooperativeLevel()
{
    if (Exclusive() && WindowMinimized()) return DDERR_NOEXCLUSIVEMODE;
    return DD_OK;
}

HRESULT Device::GetDeviceIdentifier(LPDDDEVICEIDENTIFIER2 identifier, DWORD flags)
{
    if (flags & ~DWORD(DDGDI_GETHOSTIDENTIFIER)) return DDERR_INVALIDPARAMS;
    *identifier = DDDEVICEIDENTIFIER2{};
    std::strncpy(identifier->szDriver, "display", sizeof identifier->szDriver - 1);
    std::strncpy(identifier->szDescription, "Display adapter",
                 sizeof identifier->szDescription - 1);
    return DD_OK;
}

HRESULT Device::CreateClipper(DWORD flags, LPDIRECTDRAWCLIPPER* clipper, IUnknown* outer)
{
    if (!clipper || flags) return DDERR_INVALIDPARAMS;
    if (outer) return CLASS_E_NOAGGREGATION;
    auto* made = new (std::nothrow) Clipper(true);
    if (!made) return DDERR_OUTOFMEMORY;
    *clipper = made;
    return DD_OK;
}

HRESULT CreateUninitialised(REFCLSID clsid, REFIID iid, void** object)
{
    if (!object) return E_POINTER;
    *object = nullptr;
    if (clsid == CLSID_DirectDrawClipper) {
        auto* clipper = new (std::nothrow) Clipper(false);
        if (!clipper) return E_OUTOFMEMORY;
        HRESULT result = clipper->QueryInterface(iid, object);
        clipper->Release();
        return result;
    }
    if (clsid != CLSID_DirectDraw && clsid != CLSID_DirectDraw7) return E_NOINTERFACE;
    auto* device = new (std::nothrow) Device(false);
    if (!device) return E_OUTOFMEMORY;
    HRESULT result = device->QueryInterface(iid, object);
    if (result != S_OK) {
        // Nothing holds it: the refused interface leaves it with no reference.
        device->Interface<IDirectDraw7>()->AddRef();
        device->Interface<IDirectDraw7>()->Release();
    }
    return result;
}

}  // namespace platform_ddraw

namespace {

// The driver GUIDs DirectDrawCreate takes: none (the active display), or the emulation and
// hardware-only values.
bool KnownDriver(const GUID* driver)
{
    auto value = reinterpret_cast<uintptr_t>(driver);
    return !driver || value == DDCREATE_EMULATIONONLY || value == DDCREATE_HARDWAREONLY;
}

}  // namespace

HRESULT WINAPI DirectDrawCreate(GUID* driver, LPDIRECTDRAW* directDraw, IUnknown* outer)
{
    long armed = 0;
    if (platform_common::hooks::ShouldFail("DirectDrawCreate", &armed))
        return static_cast<HRESULT>(armed);
    if (!directDraw) return DDERR_INVALIDPARAMS;
    if (outer) return CLASS_E_NOAGGREGATION;
    if (!KnownDriver(driver)) return DDERR_INVALIDDIRECTDRAWGUID;
    auto* device = new (std::nothrow) platform_ddraw::Device();
    if (!device) return DDERR_OUTOFMEMORY;
    *directDraw = device->Interface<IDirectDraw>()->Handed();
    return DD_OK;
}

HRESULT WINAPI DirectDrawCreateClipper(DWORD flags, LPDIRECTDRAWCLIPPER* clipper, IUnknown* outer)
{
    if (!clipper || flags) return DDERR_INVALIDPARAMS;
    if (outer) return CLASS_E_NOAGGREGATION;
    auto* made = new (std::nothrow) platform_ddraw::Clipper(true);
    if (!made) return DDERR_OUTOFMEMORY;
    *clipper = made;
    return DD_OK;
}

// One display driver: the primary display, named by no GUID.
HRESULT WINAPI DirectDrawEnumerateA(LPDDENUMCALLBACKA callback, LPVOID context)
{
    if (!callback) return DDERR_INVALIDPARAMS;
    char description[] = "Primary Display Driver";
    char name[] = "display";
    callback(nullptr, description, name, context);
    return DD_OK;
}
