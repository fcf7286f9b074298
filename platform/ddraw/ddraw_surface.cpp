// DirectDraw surfaces: pixels in a buffer of their own (wrapped by the glue for the present and
// GDI), locks, device
// contexts (drawn by gdi32), colour keys, palettes, lost state, the primary's flipping chain, and
// blits with DirectDraw's refusals (no clipper is ever attached, so a rectangle that reaches past
// its surface is refused whole).
#include "ddraw/ddraw_blit.h"
#include "ddraw/ddraw_internal.h"
#include "gdi32/gdi32_dc.h"
#include "sdl/surface_glue.h"

#include "common/state.h"

#include <algorithm>
#include <new>

namespace platform_ddraw {

namespace {

// Surfaces that died (with their device or chain) while the program still held them, kept
// until their last Release. A program may never give that one (the layer never releases its
// back buffer): what it holds stays reachable, not leaked.
struct Graveyard {
    std::vector<Surface*> dead;
};

std::vector<Surface*>& DeadSurfaces() { return platform_common::KeptState<Graveyard>().dead; }

bool Inside(const RECT& r, int width, int height)
{
    return r.left >= 0 && r.top >= 0 && r.left < r.right && r.top < r.bottom && r.right <= width &&
           r.bottom <= height;
}

// Inside, or empty (left == right or top == bottom) but not inverted.
bool InsideOrEmpty(const RECT& r, int width, int height)
{
    return r.left >= 0 && r.top >= 0 && r.left <= r.right && r.top <= r.bottom &&
           r.right <= width && r.bottom <= height;
}

RECT Whole(int width, int height) { return RECT{0, 0, width, height}; }

PixelArea Area(uint8_t* pixels, int pitch, int bytes, const RECT& r)
{
    auto* top = pixels + static_cast<ptrdiff_t>(r.top) * pitch + r.left * bytes;
    return PixelArea{top, pitch, r.right - r.left, r.bottom - r.top, bytes};
}

}  // namespace

Surface::Surface(Device* device, SurfaceKind kind, int bits)
    : device_(device), kind_(kind), bits_(bits)
{}

Surface::~Surface()
{
    ReleasePrivateData();
    auto& dead = DeadSurfaces();
    dead.erase(std::remove(dead.begin(), dead.end(), this), dead.end());
}

HRESULT Surface::Create(Device* device, SurfaceKind kind, bool flipping, const Mode& mode,
                        bool videoMemory, Surface** surface)
{
    auto* made = new (std::nothrow) Surface(device, kind, mode.bits);
    if (!made) return DDERR_OUTOFMEMORY;
    made->flipping_ = flipping;
    made->modeSerial_ = device->ModeSerial();
    HRESULT result = made->Allocate(mode.width, mode.height, videoMemory);
    if (result == DD_OK && flipping) {
        auto* back = new (std::nothrow) Surface(device, SurfaceKind::BackBuffer, mode.bits);
        result = back ? back->Allocate(mode.width, mode.height, videoMemory) : DDERR_OUTOFMEMORY;
        if (result == DD_OK) {
            back->flipping_ = true;
            back->modeSerial_ = made->modeSerial_;
            made->backBuffer_ = back;
        } else if (back) {
            back->Free();
            delete back;
        }
    }
    if (result != DD_OK) {
        made->Free();
        delete made;
        return result;
    }
    made->refs_ = 1;
    device->Adopt(made);
    made->FollowPalette();
    if (made->backBuffer_) {
        device->Adopt(made->backBuffer_);
        made->backBuffer_->FollowPalette();
    }
    *surface = made;
    return DD_OK;
}

HRESULT Surface::Allocate(int width, int height, bool videoMemory)
{
    // Rows start on 8-byte boundaries.
    uint64_t rowBytes =
        ((uint64_t(width) * (bits_ / 8) + 7) & ~uint64_t(7)) + uint64_t(RowPadding());
    uint64_t bytes = rowBytes * uint64_t(height);
    if (bytes > kMaxSurfaceBytes) return DDERR_OUTOFMEMORY;
    if (videoMemory && !TakeVideoMemory(bytes, &budget_)) return DDERR_OUTOFVIDEOMEMORY;
    videoMemory_ = videoMemory;
    bytes_ = bytes;
    buffer_ = new (std::nothrow) uint8_t[bytes]();
    width_ = width;
    height_ = height;
    pitch_ = static_cast<int>(rowBytes);
    if (buffer_) sdl_ = platform_sdl::surface::WrapPixels(buffer_, width, height, bits_, pitch_);
    if (sdl_ && bits_ == 8) blackPalette_ = platform_sdl::surface::NewPalette();
    if (!sdl_ || (bits_ == 8 && !blackPalette_)) {
        Free();
        return DDERR_OUTOFMEMORY;
    }
    return DD_OK;
}

void Surface::Free()
{
    if (dc_) platform_gdi32::DeleteSurfaceDC(dc_);
    dc_ = nullptr;
    if (palette_) {
        Palette* palette = palette_;
        palette_ = nullptr;
        palette->Release();
    }
    if (sdl_) platform_sdl::surface::FreeSurface(sdl_);
    sdl_ = nullptr;
    platform_sdl::surface::FreePalette(blackPalette_);
    blackPalette_ = nullptr;
    delete[] buffer_;
    buffer_ = nullptr;
    if (videoMemory_ && bytes_) ReturnVideoMemory(bytes_, budget_);
    bytes_ = 0;
    locked_ = false;
}

void Surface::Retire(Surface* surface)
{
    if (Surface* back = surface->backBuffer_) {
        surface->backBuffer_ = nullptr;
        Retire(back);
    }
    surface->Free();
    if (surface->device_) surface->device_->Forget(surface);
    surface->device_ = nullptr;
    if (surface->refs_ == 0)
        delete surface;
    else
        DeadSurfaces().push_back(surface);
}

HRESULT Surface::QueryInterface(REFIID riid, void** object)
{
    if (!object) return E_POINTER;
    if (riid == IID_IDirectDrawSurface7 || riid == IID_IUnknown) {
        AddRef();
        *object = static_cast<IDirectDrawSurface7*>(this);
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG Surface::AddRef() { return ++refs_; }

// The back buffer belongs to its chain: at 0 it stays until the primary dies.
ULONG Surface::Release()
{
    if (refs_ == 0) return 0;
    ULONG left = --refs_;
    if (left > 0) return left;
    if (!Alive())
        delete this;
    else if (kind_ != SurfaceKind::BackBuffer)
        Retire(this);
    return 0;
}

void Surface::MarkLost()
{
    if (Alive()) lost_ = true;
}

// The attached palette holds no reference any more (released past the one SetPalette took).
void Surface::DetachPalette(Palette* palette)
{
    if (palette_ != palette) return;
    palette_ = nullptr;
    FollowPalette();
    if (kind_ == SurfaceKind::Primary) {
        device_->PrimaryPaletteChanged();
        shown_ = device_->Present();
    }
}

void Surface::FollowPalette()
{
    if (!sdl_ || bits_ != 8) return;
    SDL_Palette* colours = palette_ ? palette_->Colours() : nullptr;
    if (!colours && device_ && kind_ != SurfaceKind::Primary) colours = device_->PrimaryColours();
    platform_sdl::surface::UsePalette(sdl_, colours ? colours : blackPalette_);
}

HRESULT Surface::CheckUsable() const
{
    HRESULT result = CheckFillable();
    if (result == DD_OK && (locked_ || dc_)) return DDERR_SURFACEBUSY;
    return result;
}

HRESULT Surface::CheckFillable() const
{
    if (!Alive()) return DDERR_INVALIDOBJECT;
    if (lost_) return DDERR_SURFACELOST;
    return DD_OK;
}

void Surface::PresentIfPrimary(const std::vector<platform_common::Box>* changed)
{
    if (kind_ == SurfaceKind::Primary && device_) shown_ = device_->Present(changed);
}

// A surface without a key keys the value 0 (its key is all zeros). A destination key applies
// to same-size copies only (BltFast). Within one surface, a plain same-size copy moves the
// pixels as if the source were read first; keyed and stretched copies whose rectangles overlap
// run in place, row by row from the top and pixel by pixel from the left, each source pixel read
// just before the destination pixel it makes, as Wine's DirectDraw does (a keyed copy one pixel
// to the right repeats the first column).
HRESULT Surface::Copy(const RECT& destRect, Surface* source, const RECT& sourceRect, bool keyed,
                      bool destKeyed)
{
    ++contents_;
    PixelArea to = Area(buffer_, pitch_, bits_ / 8, destRect);
    PixelArea from = Area(source->buffer_, source->pitch_, source->bits_ / 8, sourceRect);
    bool stretched = to.width != from.width || to.height != from.height;
    uint32_t key = source->hasKey_ ? source->key_.dwColorSpaceLowValue : 0;
    if (!stretched && !keyed && !destKeyed && shown_ && source != this && to.width > 0 &&
        to.height > 0) {
        // Into the primary while it is what the window shows: only the tiles that differ are
        // copied, and they are what the present sends.
        comparer_.CompareInto(from.top, static_cast<int>(from.pitch), to.top,
                              static_cast<int>(to.pitch), to.width, to.height, to.bytesPerPixel,
                              &changed_);
        for (platform_common::Box& b : changed_) {
            b.x += destRect.left;
            b.y += destRect.top;
        }
        PresentIfPrimary(&changed_);
        return DD_OK;
    }
    if (!stretched && !keyed && !destKeyed) {
        CopyPixels(to, from);
    } else {
        bool inPlace = source == this && Overlap(to, from);
        if (destKeyed)
            CopyDestinationKeyed(to, from, hasDestKey_ ? destKey_.dwColorSpaceLowValue : 0, keyed,
                                 key);
        else if (stretched)
            (inPlace ? StretchPixelsPlain : StretchPixels)(to, from, keyed, key);
        else
            (inPlace ? CopyKeyedPlain : CopyKeyed)(to, from, key);
    }
    PresentIfPrimary();
    return DD_OK;
}

HRESULT Surface::Blt(LPRECT destRect, LPDIRECTDRAWSURFACE7 source, LPRECT sourceRect, DWORD flags,
                     LPDDBLTFX fx)
{
    HRESULT result;
    if (Armed("IDirectDrawSurface7::Blt", &result)) return result;
    if (!Alive()) return DDERR_INVALIDOBJECT;
    // A fill does not look at DDBLTFX.dwSize, and goes on while the surface is locked or
    // has a device context out.
    if (flags & DDBLT_COLORFILL) {
        if (!fx) return DDERR_INVALIDPARAMS;
        if ((result = CheckFillable()) != DD_OK) return result;
        RECT r = destRect ? *destRect : Whole(width_, height_);
        if (!Inside(r, width_, height_)) return DDERR_INVALIDRECT;
        ++contents_;
        FillPixels(Area(buffer_, pitch_, bits_ / 8, r), fx->dwFillColor);
        PresentIfPrimary();
        return DD_OK;
    }
    if (!source) return DDERR_INVALIDPARAMS;
    auto* from = static_cast<Surface*>(source);
    if ((flags & DDBLT_KEYSRC) && from->Alive() && !from->hasKey_) return DDERR_INVALIDPARAMS;
    if ((result = CheckUsable()) != DD_OK || (result = from->CheckUsable()) != DD_OK) return result;
    if (from->bits_ != bits_) return DDERR_INVALIDPIXELFORMAT;
    RECT to = destRect ? *destRect : Whole(width_, height_);
    RECT in = sourceRect ? *sourceRect : Whole(from->width_, from->height_);
    if (!Inside(to, width_, height_) || !Inside(in, from->width_, from->height_))
        return DDERR_INVALIDRECT;
    return Copy(to, from, in, (flags & DDBLT_KEYSRC) != 0);
}

// With DDBLTFAST_SRCCOLORKEY and no key on the source, the value 0 is the key.
HRESULT Surface::BltFast(DWORD x, DWORD y, LPDIRECTDRAWSURFACE7 source, LPRECT sourceRect,
                         DWORD flags)
{
    HRESULT result;
    if (Armed("IDirectDrawSurface7::BltFast", &result)) return result;
    if (!Alive()) return DDERR_INVALIDOBJECT;
    if (!source) return DDERR_INVALIDPARAMS;
    auto* from = static_cast<Surface*>(source);
    if ((result = CheckUsable()) != DD_OK || (result = from->CheckUsable()) != DD_OK) return result;
    if (from->bits_ != bits_) return DDERR_INVALIDPIXELFORMAT;
    RECT in = sourceRect ? *sourceRect : Whole(from->width_, from->height_);
    if (!Inside(in, from->width_, from->height_)) return DDERR_INVALIDRECT;
    int64_t right = int64_t(x) + (in.right - in.left);
    int64_t bottom = int64_t(y) + (in.bottom - in.top);
    if (right > width_ || bottom > height_) return DDERR_INVALIDRECT;
    RECT to{static_cast<LONG>(x), static_cast<LONG>(y), static_cast<LONG>(right),
            static_cast<LONG>(bottom)};
    return Copy(to, from, in, (flags & DDBLTFAST_SRCCOLORKEY) != 0,
                (flags & DDBLTFAST_DESTCOLORKEY) != 0);
}

HRESULT Surface::GetAttachedSurface(LPDDSCAPS2 caps, LPDIRECTDRAWSURFACE7* surface)
{
    if (!caps || !surface) return DDERR_INVALIDPARAMS;
    *surface = nullptr;
    HRESULT result;
    if (Armed("IDirectDrawSurface7::GetAttachedSurface", &result)) return result;
    if (!Alive()) return DDERR_INVALIDOBJECT;
    DDSCAPS2 backCaps = {};
    if (backBuffer_) backBuffer_->GetCaps(&backCaps);
    if (!backBuffer_ || caps->dwCaps == 0 || (backCaps.dwCaps & caps->dwCaps) != caps->dwCaps)
        return DDERR_NOTFOUND;
    backBuffer_->AddRef();
    *surface = backBuffer_;
    return DD_OK;
}

HRESULT Surface::GetCaps(LPDDSCAPS2 caps)
{
    if (!caps) return DDERR_INVALIDPARAMS;
    if (!Alive()) return DDERR_INVALIDOBJECT;
    DWORD kind = DDSCAPS_OFFSCREENPLAIN;
    if (kind_ == SurfaceKind::Primary)
        kind = DDSCAPS_PRIMARYSURFACE | DDSCAPS_VISIBLE |
               (flipping_ ? DDSCAPS_FRONTBUFFER | DDSCAPS_FLIP | DDSCAPS_COMPLEX : 0);
    else if (kind_ == SurfaceKind::BackBuffer)
        kind = DDSCAPS_BACKBUFFER | DDSCAPS_FLIP | DDSCAPS_COMPLEX;
    *caps = DDSCAPS2{};
    caps->dwCaps =
        kind | (videoMemory_ ? DDSCAPS_VIDEOMEMORY | DDSCAPS_LOCALVIDMEM : DDSCAPS_SYSTEMMEMORY);
    return DD_OK;
}

HRESULT Surface::GetColorKey(DWORD flags, LPDDCOLORKEY key)
{
    if (!key) return DDERR_INVALIDPARAMS;
    if (!Alive()) return DDERR_INVALIDOBJECT;
    if (flags == DDCKEY_DESTBLT) {
        if (!hasDestKey_) return DDERR_NOCOLORKEY;
        *key = destKey_;
        return DD_OK;
    }
    if (!(flags & DDCKEY_SRCBLT) || !hasKey_) return DDERR_NOCOLORKEY;
    *key = key_;
    return DD_OK;
}

// Source and destination keys are kept (the destination key serves BltFast). A key is one value,
// kept as given, bits outside the colour bits included: a range of values is refused.
HRESULT Surface::SetColorKey(DWORD flags, LPDDCOLORKEY key)
{
    HRESULT result;
    if (Armed("IDirectDrawSurface7::SetColorKey", &result)) return result;
    if (!Alive()) return DDERR_INVALIDOBJECT;
    DWORD kind = flags & ~DWORD(DDCKEY_COLORSPACE);
    if (kind != DDCKEY_SRCBLT && kind != DDCKEY_DESTBLT)
        return kind & (DDCKEY_SRCBLT | DDCKEY_DESTBLT) || !kind ? DDERR_INVALIDPARAMS
                                                                : DDERR_UNSUPPORTED;
    if (key && (flags & DDCKEY_COLORSPACE) &&
        key->dwColorSpaceLowValue != key->dwColorSpaceHighValue)
        return DDERR_NOCOLORKEYHW;
    bool& has = kind == DDCKEY_SRCBLT ? hasKey_ : hasDestKey_;
    DDCOLORKEY& kept = kind == DDCKEY_SRCBLT ? key_ : destKey_;
    has = key != nullptr;
    if (key) kept = DDCOLORKEY{key->dwColorSpaceLowValue, key->dwColorSpaceLowValue};
    return DD_OK;
}

HRESULT Surface::GetPalette(LPDIRECTDRAWPALETTE* palette)
{
    if (!palette) return DDERR_INVALIDPARAMS;
    *palette = nullptr;
    if (!Alive()) return DDERR_INVALIDOBJECT;
    if (!palette_) return DDERR_NOPALETTEATTACHED;
    palette_->AddRef();
    *palette = palette_;
    return DD_OK;
}

HRESULT Surface::SetPalette(LPDIRECTDRAWPALETTE palette)
{
    HRESULT result;
    if (Armed("IDirectDrawSurface7::SetPalette", &result)) return result;
    if (!Alive()) return DDERR_INVALIDOBJECT;
    if (bits_ != 8) return DDERR_INVALIDPIXELFORMAT;
    auto* attached = static_cast<Palette*>(palette);
    if (attached && !attached->Alive()) return DDERR_INVALIDOBJECT;
    if (attached) attached->AddRef();
    Palette* previous = palette_;
    palette_ = attached;
    FollowPalette();
    if (previous) previous->Release();
    if (kind_ == SurfaceKind::Primary) {
        device_->PrimaryPaletteChanged();
        shown_ = device_->Present();
    }
    return DD_OK;
}

HRESULT Surface::GetSurfaceDesc(LPDDSURFACEDESC2 desc)
{
    if (!desc || desc->dwSize != sizeof(DDSURFACEDESC2)) return DDERR_INVALIDPARAMS;
    if (!Alive()) return DDERR_INVALIDOBJECT;
    *desc = DDSURFACEDESC2{};
    desc->dwSize = sizeof(DDSURFACEDESC2);
    desc->dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PITCH | DDSD_PIXELFORMAT;
    desc->dwWidth = static_cast<DWORD>(width_);
    desc->dwHeight = static_cast<DWORD>(height_);
    desc->lPitch = pitch_;
    desc->ddpfPixelFormat = DescribeDepth(bits_);
    GetCaps(&desc->ddsCaps);
    if (kind_ == SurfaceKind::Primary && flipping_) {
        desc->dwFlags |= DDSD_BACKBUFFERCOUNT;
        desc->dwBackBufferCount = 1;
    }
    if (hasKey_) {
        desc->dwFlags |= DDSD_CKSRCBLT;
        desc->ddckCKSrcBlt = key_;
    }
    return DD_OK;
}

HRESULT Surface::IsLost()
{
    if (!Alive()) return DDERR_INVALIDOBJECT;
    return lost_ ? DDERR_SURFACELOST : DD_OK;
}

// A lock rectangle, like a blit's, must lie inside the surface, but it may be empty. The
// description may be either size; the shorter one ends with the first word of the caps.
HRESULT Surface::Lock(LPRECT rect, LPDDSURFACEDESC2 desc, DWORD flags, HANDLE)
{
    HRESULT result;
    if (Armed("IDirectDrawSurface7::Lock", &result)) return result;
    if (!desc || (desc->dwSize != sizeof(DDSURFACEDESC2) && desc->dwSize != sizeof(DDSURFACEDESC)))
        return DDERR_INVALIDPARAMS;
    if ((result = CheckUsable()) != DD_OK) return result;
    RECT r = rect ? *rect : Whole(width_, height_);
    if (!InsideOrEmpty(r, width_, height_)) return DDERR_INVALIDPARAMS;
    DDSURFACEDESC2 full = {};
    full.dwSize = sizeof full;
    GetSurfaceDesc(&full);
    full.lpSurface = Area(buffer_, pitch_, bits_ / 8, r).top;
    if (desc->dwSize == sizeof(DDSURFACEDESC2))
        *desc = full;
    else
        *reinterpret_cast<DDSURFACEDESC*>(desc) = ShortDescription(full);
    locked_ = true;
    if (!(flags & DDLOCK_READONLY)) ++contents_;
    return DD_OK;
}

HRESULT Surface::Unlock(LPRECT)
{
    if (!Alive()) return DDERR_INVALIDOBJECT;
    if (!locked_) return DDERR_NOTLOCKED;
    locked_ = false;
    PresentIfPrimary();
    return DD_OK;
}

// Restoring a primary brings back its back buffer too. A surface made in another display mode
// cannot come back.
HRESULT Surface::Restore()
{
    HRESULT result;
    if (Armed("IDirectDrawSurface7::Restore", &result)) return result;
    if (!Alive()) return DDERR_INVALIDOBJECT;
    bool chainLost = lost_ || (backBuffer_ && backBuffer_->lost_);
    if (!chainLost) return DD_OK;
    if (device_->WindowMinimized()) return DDERR_WRONGMODE;
    if (videoMemory_ && modeSerial_ != device_->ModeSerial()) return DDERR_WRONGMODE;
    lost_ = false;
    ++contents_;
    if (backBuffer_) {
        backBuffer_->lost_ = false;
        ++backBuffer_->contents_;
    }
    return DD_OK;
}

// A refused context leaves the caller's handle as it was.
HRESULT Surface::GetDC(HDC* dc)
{
    if (!dc) return DDERR_INVALIDPARAMS;
    HRESULT result;
    if (Armed("IDirectDrawSurface7::GetDC", &result)) return result;
    if ((result = CheckFillable()) != DD_OK) return result;
    if (dc_) return DDERR_DCALREADYCREATED;
    dc_ = platform_gdi32::CreateSurfaceDC(sdl_);
    if (!dc_) {
        *dc = nullptr;
        return DDERR_OUTOFMEMORY;
    }
    ++contents_;
    *dc = dc_;
    return DD_OK;
}

// Ending the context of the primary presents what was drawn.
HRESULT Surface::ReleaseDC(HDC dc)
{
    if (!Alive()) return DDERR_INVALIDOBJECT;
    if (!dc_) return DDERR_NODC;
    if (dc != dc_) return DDERR_INVALIDPARAMS;
    platform_gdi32::DeleteSurfaceDC(dc_);
    dc_ = nullptr;
    PresentIfPrimary();
    return DD_OK;
}

}  // namespace platform_ddraw
