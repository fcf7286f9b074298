// DirectDraw surfaces: pixels in a format of ddraw_format.cpp, in a buffer of their own, the
// caller's or one shared with duplicates (wrapped by the glue for the present and GDI), locks,
// device contexts (drawn by gdi32), colour keys, palettes, lost state, the primary's flipping
// chain, and blits with DirectDraw's refusals (a rectangle that reaches past its surface is
// refused whole).
#include "ddraw/ddraw_blit.h"
#include "ddraw/ddraw_internal.h"
#include "gdi32/gdi32_dc.h"
#include "sdl/surface_glue.h"

#include "common/state.h"

#include <algorithm>
#include <cstring>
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

}  // namespace

// Rows of the caller's memory: at least a row's bytes, a multiple of 4 (a bottom-up surface,
// with a negative pitch, is not offered).
bool PitchFits(int width, int bits, int64_t pitch)
{
    return pitch >= int64_t(width) * (bits / 8) && pitch % 4 == 0;
}

namespace {

bool EqualRects(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

PixelArea Area(uint8_t* pixels, int pitch, int bytes, const RECT& r, uint32_t colour = 0)
{
    auto* top = pixels + static_cast<ptrdiff_t>(r.top) * pitch + r.left * bytes;
    return PixelArea{top, pitch, r.right - r.left, r.bottom - r.top, bytes, colour};
}

}  // namespace

Surface::Surface(Device* device, SurfaceKind kind, PixelFormat format)
    : device_(device), kind_(kind), format_(format), bits_(BitsOf(format))
{}

Surface::~Surface()
{
    ReleasePrivateData();
    auto& dead = DeadSurfaces();
    dead.erase(std::remove(dead.begin(), dead.end(), this), dead.end());
}

void Surface::DropHandOut(int version)
{
    switch (version) {
    case 1: v1_.Drop(); break;
    case 2: v2_.Drop(); break;
    case 3: v3_.Drop(); break;
    case 4: v4_.Drop(); break;
    default: v7_.Drop(); break;
    }
}

void Surface::HandOut(int version)
{
    switch (version) {
    case 1: v1_.AddRef(); break;
    case 2: v2_.AddRef(); break;
    case 3: v3_.AddRef(); break;
    case 4: v4_.AddRef(); break;
    default: v7_.AddRef(); break;
    }
}

// A chain is a ring: the front buffer, then each back buffer attached to the one before it, the
// last to the front. Only the first back buffer has DDSCAPS_BACKBUFFER. The front holds a
// reference on each back buffer, counted in the interface the chain was made through.
HRESULT Surface::Create(Device* device, SurfaceKind kind, int backBuffers, const Mode& mode,
                        PixelFormat format, const Placement& placement, int version,
                        Surface** surface)
{
    auto* made = new (std::nothrow) Surface(device, kind, format);
    if (!made) return DDERR_OUTOFMEMORY;
    made->modeSerial_ = device->ModeSerial();
    made->version_ = version;
    HRESULT result = made->Allocate(mode.width, mode.height, placement);
    std::vector<Surface*> chain;
    if (result == DD_OK && backBuffers > 0) {
        chain.push_back(made);
        for (int i = 0; i < backBuffers && result == DD_OK; ++i) {
            auto* back = new (std::nothrow) Surface(device, SurfaceKind::BackBuffer, format);
            if (!back) {
                result = DDERR_OUTOFMEMORY;
                break;
            }
            chain.push_back(back);
            back->modeSerial_ = made->modeSerial_;
            back->version_ = version;
            back->front_ = made;
            result = back->Allocate(mode.width, mode.height, Placement{placement.videoMemory});
        }
    }
    if (result != DD_OK) {
        for (Surface* member : chain) {
            if (member == made) continue;
            member->Free();
            delete member;
        }
        made->Free();
        delete made;
        return result;
    }
    made->chain_ = chain;
    made->gdiBuffer_ = chain.empty() ? nullptr : made->buffer_;
    for (Surface* member : chain.empty() ? std::vector<Surface*>{made} : chain) {
        member->HandOut(version);
        device->Adopt(member);
        member->FollowPalette();
    }
    *surface = made;
    return DD_OK;
}

HRESULT Surface::Allocate(int width, int height, const Placement& placement)
{
    width_ = width;
    height_ = height;
    if (placement.memory) {
        HRESULT result = TakeMemory(placement.memory, width, height, placement.pitch, format_);
        if (result == DD_OK && format_ == PixelFormat::P8)
            blackPalette_ = platform_sdl::surface::NewPalette();
        if (result != DD_OK || (format_ == PixelFormat::P8 && !blackPalette_)) {
            Free();
            return DDERR_OUTOFMEMORY;
        }
        return DD_OK;
    }
    const bool videoMemory = placement.videoMemory;
    // Rows start on 8-byte boundaries.
    uint64_t rowBytes =
        ((uint64_t(width) * (bits_ / 8) + 7) & ~uint64_t(7)) + uint64_t(RowPadding());
    uint64_t bytes = rowBytes * uint64_t(height);
    if (bytes > kMaxSurfaceBytes) return DDERR_OUTOFMEMORY;
    if (videoMemory && !TakeVideoMemory(bytes, &budget_)) return DDERR_OUTOFVIDEOMEMORY;
    videoMemory_ = videoMemory;
    bytes_ = bytes;
    buffer_ = new (std::nothrow) uint8_t[bytes]();
    ownsBuffer_ = true;
    pitch_ = static_cast<int>(rowBytes);
    if (buffer_)
        sdl_ = platform_sdl::surface::WrapLayout(buffer_, width, height, LayoutOf(format_), pitch_);
    const bool indexed = format_ == PixelFormat::P8;
    if (sdl_ && indexed) blackPalette_ = platform_sdl::surface::NewPalette();
    if (!sdl_ || (indexed && !blackPalette_)) {
        Free();
        return DDERR_OUTOFMEMORY;
    }
    return DD_OK;
}

// The memory's pitch was checked (PitchFits).
HRESULT Surface::TakeMemory(uint8_t* memory, int width, int height, int pitch, PixelFormat format)
{
    SDL_Surface* wrapped =
        platform_sdl::surface::WrapLayout(memory, width, height, LayoutOf(format), pitch);
    if (!wrapped) return DDERR_OUTOFMEMORY;
    FreePixels();
    buffer_ = memory;
    ownsBuffer_ = false;
    sdl_ = wrapped;
    format_ = format;
    bits_ = BitsOf(format);
    width_ = width;
    height_ = height;
    pitch_ = pitch;
    return DD_OK;
}

// The duplicate and the original share the original's memory from now on, whichever goes
// first.
HRESULT Surface::Duplicate(Surface* original, int version, Surface** surface)
{
    if (!original->shared_) {
        auto* shared = new (std::nothrow)
            SharedPixels{original->buffer_, original->ownsBuffer_,
                         original->videoMemory_ ? original->bytes_ : 0, original->budget_, 1};
        if (!shared) return DDERR_OUTOFMEMORY;
        original->shared_ = shared;
        original->ownsBuffer_ = false;
        original->bytes_ = 0;
    }
    auto* made =
        new (std::nothrow) Surface(original->device_, SurfaceKind::Offscreen, original->format_);
    if (!made) return DDERR_OUTOFMEMORY;
    made->modeSerial_ = original->modeSerial_;
    made->version_ = version;
    made->videoMemory_ = original->videoMemory_;
    if (made->TakeMemory(original->buffer_, original->width_, original->height_, original->pitch_,
                         original->format_) != DD_OK ||
        (made->format_ == PixelFormat::P8 &&
         !(made->blackPalette_ = platform_sdl::surface::NewPalette()))) {
        made->Free();
        delete made;
        return DDERR_OUTOFMEMORY;
    }
    made->shared_ = original->shared_;
    ++made->shared_->users;
    made->hasKey_ = original->hasKey_;
    made->key_ = original->key_;
    made->hasDestKey_ = original->hasDestKey_;
    made->destKey_ = original->destKey_;
    made->HandOut(version);
    original->device_->Adopt(made);
    made->FollowPalette();
    *surface = made;
    return DD_OK;
}

void Surface::FreePixels()
{
    if (sdl_) platform_sdl::surface::FreeSurface(sdl_);
    sdl_ = nullptr;
    if (ownsBuffer_) delete[] buffer_;
    buffer_ = nullptr;
    if (shared_ && --shared_->users == 0) {
        if (shared_->owned) delete[] shared_->buffer;
        if (shared_->videoBytes) ReturnVideoMemory(shared_->videoBytes, shared_->budget);
        delete shared_;
    }
    shared_ = nullptr;
    if (videoMemory_ && bytes_) ReturnVideoMemory(bytes_, budget_);
    bytes_ = 0;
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
    if (clipper_) {
        Clipper* clipper = clipper_;
        clipper_ = nullptr;
        clipper->Detach(this);
        clipper->Release();
    }
    FreePixels();
    platform_sdl::surface::FreePalette(blackPalette_);
    blackPalette_ = nullptr;
    locked_ = false;
}

void Surface::Retire(Surface* surface)
{
    std::vector<Surface*> chain;
    chain.swap(surface->chain_);
    for (Surface* member : chain) {
        if (member == surface) continue;
        member->front_ = nullptr;
        member->DropHandOut(member->version_);  // the front's reference goes with it
        Retire(member);
    }
    surface->Free();
    if (surface->device_) surface->device_->Forget(surface);
    surface->device_ = nullptr;
    if (surface->TotalCount() == 0)
        delete surface;
    else
        DeadSurfaces().push_back(surface);
}

template <>
SurfaceInterface<IDirectDrawSurface>* Surface::Interface()
{
    return &v1_;
}
template <>
SurfaceInterface<IDirectDrawSurface2>* Surface::Interface()
{
    return &v2_;
}
template <>
SurfaceInterface<IDirectDrawSurface3>* Surface::Interface()
{
    return &v3_;
}
template <>
SurfaceInterface<IDirectDrawSurface4>* Surface::Interface()
{
    return &v4_;
}
template <>
SurfaceInterface<IDirectDrawSurface7>* Surface::Interface()
{
    return &v7_;
}

ULONG Surface::TotalCount() const
{
    return v1_.Count() + v2_.Count() + v3_.Count() + v4_.Count() + v7_.Count();
}

// IUnknown is the first version's interface, whichever version asks.
HRESULT Surface::QueryInterface(REFIID riid, void** object)
{
    if (!object) return DDERR_INVALIDPARAMS;
    if (riid == IID_IUnknown || riid == IID_IDirectDrawSurface)
        *object = v1_.Handed();
    else if (riid == IID_IDirectDrawSurface2)
        *object = v2_.Handed();
    else if (riid == IID_IDirectDrawSurface3)
        *object = v3_.Handed();
    else if (riid == IID_IDirectDrawSurface4)
        *object = v4_.Handed();
    else if (riid == IID_IDirectDrawSurface7)
        *object = v7_.Handed();
    else {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    return S_OK;
}

// A back buffer at 0 stays until its chain dies (the front holds it); any other surface dies,
// and lets go of the DirectDraw interface it was made through.
ULONG Surface::Counted(ULONG left)
{
    if (TotalCount() > 0) return left;
    if (!Alive()) {
        IUnknown* creator = creator_;
        delete this;
        if (creator) creator->Release();
    } else if (kind_ != SurfaceKind::BackBuffer) {
        IUnknown* creator = creator_;
        creator_ = nullptr;
        Retire(this);
        if (creator) creator->Release();
    }
    return left;
}

const std::vector<Surface*>& Surface::Chain() const
{
    static const std::vector<Surface*> none;
    const Surface* front = front_ ? front_ : this;
    return front->chain_.empty() ? none : front->chain_;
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
    if (!sdl_ || format_ != PixelFormat::P8) return;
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
                      bool destKeyed, const DDCOLORKEY* keyOverride, DWORD mirror)
{
    ++contents_;
    PixelArea to = Area(buffer_, pitch_, bits_ / 8, destRect, ColourBitsOf(format_));
    PixelArea from = Area(source->buffer_, source->pitch_, source->bits_ / 8, sourceRect,
                          ColourBitsOf(source->format_));
    bool stretched = to.width != from.width || to.height != from.height;
    uint32_t key = keyOverride       ? keyOverride->dwColorSpaceLowValue
                   : source->hasKey_ ? source->key_.dwColorSpaceLowValue
                                     : 0;
    if (source->format_ != format_) {
        const uint32_t destKey = hasDestKey_ ? destKey_.dwColorSpaceLowValue : 0;
        CopyConverting(to, from, keyed, key, destKeyed ? &destKey : nullptr,
                       (mirror & DDBLTFX_MIRRORLEFTRIGHT) != 0,
                       (mirror & DDBLTFX_MIRRORUPDOWN) != 0);
        PresentIfPrimary();
        return DD_OK;
    }
    if (mirror) {
        // Read from a copy of the source where it is this surface.
        std::vector<uint8_t> copy;
        PixelArea read = from;
        if (source == this) {
            const size_t row = size_t(from.width) * from.bytesPerPixel;
            copy.resize(row * size_t(from.height));
            for (int y = 0; y < from.height; ++y)
                std::memcpy(copy.data() + row * size_t(y), from.top + y * from.pitch, row);
            read = PixelArea{copy.data(), ptrdiff_t(row),     from.width,
                             from.height, from.bytesPerPixel, from.colour};
        }
        MirrorPixels(to, read, (mirror & DDBLTFX_MIRRORLEFTRIGHT) != 0,
                     (mirror & DDBLTFX_MIRRORUPDOWN) != 0, keyed, key);
        PresentIfPrimary();
        return DD_OK;
    }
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

HRESULT Surface::Blt(LPRECT destRect, Surface* source, LPRECT sourceRect, DWORD flags, LPDDBLTFX fx)
{
    HRESULT result;
    if (Armed("IDirectDrawSurface7::Blt", &result)) return result;
    if (!Alive()) return DDERR_INVALIDOBJECT;
    // A fill does not look at DDBLTFX.dwSize, and goes on while the surface is locked or
    // has a device context out.
    if (flags & DDBLT_COLORFILL) {
        if (!fx) return DDERR_INVALIDPARAMS;
        if ((result = CheckFillable()) != DD_OK) return result;
        if (format_ == PixelFormat::L8) return DDERR_INVALIDPARAMS;  // as Wine's DirectDraw has it
        RECT r = destRect ? *destRect : Whole(width_, height_);
        std::vector<RECT> pieces;
        if (!ClipPieces(r, &pieces)) return DDERR_INVALIDRECT;
        ++contents_;
        for (const RECT& piece : pieces)
            FillPixels(Area(buffer_, pitch_, bits_ / 8, piece, ValueBitsOf(format_)),
                       fx->dwFillColor);
        PresentIfPrimary();
        return DD_OK;
    }
    if (!source) return DDERR_INVALIDPARAMS;
    Surface* from = source;
    if ((flags & DDBLT_KEYSRC) && from->Alive() && !from->hasKey_) return DDERR_INVALIDPARAMS;
    if ((flags & (DDBLT_KEYSRCOVERRIDE | DDBLT_DDFX)) && !fx) return DDERR_INVALIDPARAMS;
    if ((flags & DDBLT_DDFX) &&
        (fx->dwDDFX & (DDBLTFX_ROTATE90 | DDBLTFX_ROTATE180 | DDBLTFX_ROTATE270)))
        return DDERR_NOROTATIONHW;
    if ((result = CheckUsable()) != DD_OK || (result = from->CheckUsable()) != DD_OK) return result;
    if (from->format_ != format_ && !Converts(from->format_, format_))
        return DDERR_INVALIDPIXELFORMAT;
    RECT to = destRect ? *destRect : Whole(width_, height_);
    RECT in = sourceRect ? *sourceRect : Whole(from->width_, from->height_);
    std::vector<RECT> pieces;
    if (!Inside(in, from->width_, from->height_) || !ClipPieces(to, &pieces))
        return DDERR_INVALIDRECT;
    // DDBLT_KEYSRCOVERRIDE keys the value the effects give instead of the source's own key.
    const DDCOLORKEY* keyOverride = (flags & DDBLT_KEYSRCOVERRIDE) ? &fx->ddckSrcColorkey : nullptr;
    const bool keyed = (flags & DDBLT_KEYSRC) != 0 || keyOverride;
    // DDBLT_DDFX mirrors; rotations are not offered.
    const DWORD mirror =
        (flags & DDBLT_DDFX) ? fx->dwDDFX & (DDBLTFX_MIRRORLEFTRIGHT | DDBLTFX_MIRRORUPDOWN) : 0;
    if (pieces.size() == 1 && EqualRects(pieces[0], to))
        return Copy(to, from, in, keyed, false, keyOverride, mirror);
    if (mirror) return DDERR_UNSUPPORTED;  // a clipped mirror is not offered
    // Each piece takes the part of the source that falls on it; a stretched copy's part is
    // scaled to the nearest source pixel, so its pieces may step from a pixel further on than
    // the whole copy would.
    const int64_t toWidth = to.right - to.left, toHeight = to.bottom - to.top;
    const int64_t inWidth = in.right - in.left, inHeight = in.bottom - in.top;
    for (const RECT& piece : pieces) {
        RECT part{LONG(in.left + (piece.left - to.left) * inWidth / toWidth),
                  LONG(in.top + (piece.top - to.top) * inHeight / toHeight),
                  LONG(in.left + (piece.right - to.left) * inWidth / toWidth),
                  LONG(in.top + (piece.bottom - to.top) * inHeight / toHeight)};
        if (part.left >= part.right || part.top >= part.bottom) continue;
        HRESULT copied = Copy(piece, from, part, keyed, false, keyOverride);
        if (copied != DD_OK) return copied;
    }
    return DD_OK;
}

// The parts of a blit's destination that are drawn: the whole rectangle, which must lie inside
// the surface (as Wine's DirectDraw has it, a clipper does not lift that), or with a clipper its
// intersections with the clip rectangles. False when the rectangle is refused.
bool Surface::ClipPieces(const RECT& r, std::vector<RECT>* pieces) const
{
    pieces->clear();
    if (!Inside(r, width_, height_)) return false;
    std::vector<RECT> clip;
    if (!clipper_ || !clipper_->Rectangles(&clip)) {
        pieces->push_back(r);
        return true;
    }
    for (const RECT& c : clip) {
        RECT piece{std::max(r.left, c.left), std::max(r.top, c.top), std::min(r.right, c.right),
                   std::min(r.bottom, c.bottom)};
        if (piece.left < piece.right && piece.top < piece.bottom) pieces->push_back(piece);
    }
    return true;
}

// With DDBLTFAST_SRCCOLORKEY and no key on the source, the value 0 is the key.
HRESULT Surface::BltFast(DWORD x, DWORD y, Surface* source, LPRECT sourceRect, DWORD flags)
{
    HRESULT result;
    if (Armed("IDirectDrawSurface7::BltFast", &result)) return result;
    if (!Alive()) return DDERR_INVALIDOBJECT;
    if (!source) return DDERR_INVALIDPARAMS;
    Surface* from = source;
    if ((result = CheckUsable()) != DD_OK || (result = from->CheckUsable()) != DD_OK) return result;
    if (from->format_ != format_ && !Converts(from->format_, format_))
        return DDERR_INVALIDPIXELFORMAT;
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

// The surface attached to this one in its chain whose caps hold all of `caps`.
HRESULT Surface::GetAttachedSurface(const DDSCAPS2& caps, Surface** surface)
{
    HRESULT result;
    if (Armed("IDirectDrawSurface7::GetAttachedSurface", &result)) return result;
    if (!Alive()) return DDERR_INVALIDOBJECT;
    std::vector<Surface*> attached;
    Attached(&attached);
    for (Surface* candidate : attached) {
        DDSCAPS2 has = {};
        candidate->GetCaps(&has);
        if (caps.dwCaps != 0 && (has.dwCaps & caps.dwCaps) == caps.dwCaps) {
            *surface = candidate;
            return DD_OK;
        }
    }
    return DDERR_NOTFOUND;
}

HRESULT Surface::Attached(std::vector<Surface*>* attached) const
{
    if (!Alive()) return DDERR_INVALIDOBJECT;
    attached->clear();
    const std::vector<Surface*>& chain = Chain();
    auto at = std::find(chain.begin(), chain.end(), this);
    if (at != chain.end()) {
        ++at;
        attached->push_back(at == chain.end() ? chain.front() : *at);
    }
    return DD_OK;
}

// Nothing but the members of a chain (made with it) is attached here: there are no z-buffers
// or overlays to attach, and the members cannot be taken apart.
HRESULT Surface::AddAttachedSurface(Surface* attached)
{
    if (!Alive()) return DDERR_INVALIDOBJECT;
    if (!attached) return DDERR_INVALIDPARAMS;
    if (!attached->Alive()) return DDERR_INVALIDOBJECT;
    return DDERR_CANNOTATTACHSURFACE;
}

HRESULT Surface::DeleteAttachedSurface(DWORD, Surface* attached)
{
    if (!Alive()) return DDERR_INVALIDOBJECT;
    if (attached && !attached->Alive()) return DDERR_INVALIDOBJECT;
    return DDERR_CANNOTDETACHSURFACE;
}

// Moves the pixels round the chain: member i takes those of member order[i] (which holds every
// member once). Each member keeps its own palette, key, clipper and private data.
void Surface::RotatePixels(const std::vector<Surface*>& order)
{
    const std::vector<Surface*>& chain = Chain();
    struct Pixels {
        uint8_t* buffer;
        bool owns;
        SDL_Surface* sdl;
        size_t bytes;
        unsigned budget;
        bool video;
        int pitch;
    };
    std::vector<Pixels> taken;
    for (Surface* s : order)
        taken.push_back(Pixels{s->buffer_, s->ownsBuffer_, s->sdl_, s->bytes_, s->budget_,
                               s->videoMemory_, s->pitch_});
    for (size_t i = 0; i < chain.size(); ++i) {
        Surface* s = chain[i];
        const Pixels& p = taken[i];
        s->buffer_ = p.buffer;
        s->ownsBuffer_ = p.owns;
        s->sdl_ = p.sdl;
        s->bytes_ = p.bytes;
        s->budget_ = p.budget;
        s->videoMemory_ = p.video;
        s->pitch_ = p.pitch;
        ++s->contents_;
        ++s->uniqueness_;
        s->FollowPalette();
    }
}

// Flipping the front buffer shows the next back buffer (or the target, which swaps places with
// the front): the pixels move, the surfaces keep their roles.
HRESULT Surface::Flip(Surface* target, DWORD)
{
    HRESULT result;
    if (Armed("IDirectDrawSurface7::Flip", &result)) return result;
    if (!Alive()) return DDERR_INVALIDOBJECT;
    const std::vector<Surface*>& chain = Chain();
    if (chain.empty() || chain.front() != this) return DDERR_NOTFLIPPABLE;
    if (target && (!target->Alive() || target == this ||
                   std::find(chain.begin(), chain.end(), target) == chain.end()))
        return target->Alive() ? DDERR_NOTFLIPPABLE : DDERR_INVALIDOBJECT;
    for (Surface* member : chain)
        if ((result = member->CheckUsable()) != DD_OK) return result;
    std::vector<Surface*> order(chain.begin(), chain.end());
    if (target) {
        auto at = std::find(order.begin(), order.end(), target);
        std::iter_swap(order.begin(), at);
    } else {
        std::rotate(order.begin(), order.begin() + 1, order.end());
    }
    RotatePixels(order);
    PresentIfPrimary();
    return DD_OK;
}

HRESULT Surface::GetBltStatus(DWORD flags)
{
    if (!Alive()) return DDERR_INVALIDOBJECT;
    if (flags != DDGBS_CANBLT && flags != DDGBS_ISBLTDONE) return DDERR_INVALIDPARAMS;
    return lost_ ? DDERR_SURFACELOST : DD_OK;
}

HRESULT Surface::GetFlipStatus(DWORD flags)
{
    if (!Alive()) return DDERR_INVALIDOBJECT;
    if (flags != DDGFS_CANFLIP && flags != DDGFS_ISFLIPDONE) return DDERR_INVALIDPARAMS;
    if (Chain().empty()) return DDERR_NOTFLIPPABLE;
    return lost_ ? DDERR_SURFACELOST : DD_OK;
}

HRESULT Surface::GetPixelFormat(LPDDPIXELFORMAT format)
{
    if (!format) return DDERR_INVALIDPARAMS;
    if (!Alive()) return DDERR_INVALIDOBJECT;
    *format = Describe(format_);
    return DD_OK;
}

// The DirectDraw interface of the version the surface was made through, with a reference.
HRESULT Surface::GetDDInterface(LPVOID* directDraw)
{
    if (!directDraw) return DDERR_INVALIDPARAMS;
    if (!Alive() || !device_) return DDERR_INVALIDOBJECT;
    switch (version_) {
    case 1:
    case 2:
    case 3: *directDraw = device_->Interface<IDirectDraw>()->Handed(); break;
    case 4: *directDraw = device_->Interface<IDirectDraw4>()->Handed(); break;
    default: *directDraw = device_->Interface<IDirectDraw7>()->Handed(); break;
    }
    return DD_OK;
}

// Changes with every change of the pixels (and on request); never 0.
HRESULT Surface::GetUniquenessValue(LPDWORD value)
{
    if (!value) return DDERR_INVALIDPARAMS;
    if (!Alive()) return DDERR_INVALIDOBJECT;
    *value = uniqueness_ + contents_;
    return DD_OK;
}

HRESULT Surface::ChangeUniquenessValue()
{
    if (!Alive()) return DDERR_INVALIDOBJECT;
    ++uniqueness_;
    return DD_OK;
}

HRESULT Surface::GetCaps(LPDDSCAPS2 caps)
{
    if (!caps) return DDERR_INVALIDPARAMS;
    if (!Alive()) return DDERR_INVALIDOBJECT;
    const bool chained = !Chain().empty();
    DWORD kind = DDSCAPS_OFFSCREENPLAIN;
    if (kind_ == SurfaceKind::Primary)
        kind = DDSCAPS_PRIMARYSURFACE | DDSCAPS_VISIBLE |
               (chained ? DDSCAPS_FRONTBUFFER | DDSCAPS_FLIP | DDSCAPS_COMPLEX : 0);
    else if (kind_ == SurfaceKind::BackBuffer)
        kind = (Chain().size() > 1 && Chain()[1] == this ? DDSCAPS_BACKBUFFER : 0) | DDSCAPS_FLIP |
               DDSCAPS_COMPLEX;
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

void Surface::DetachClipper(Clipper* clipper)
{
    if (clipper_ == clipper) clipper_ = nullptr;
}

// The surface holds a reference on its clipper.
HRESULT Surface::SetClipper(LPDIRECTDRAWCLIPPER clipper)
{
    if (!Alive()) return DDERR_INVALIDOBJECT;
    auto* attached = static_cast<Clipper*>(clipper);
    if (attached == clipper_) return DD_OK;
    if (attached) {
        attached->AddRef();
        attached->Attach(this);
    }
    Clipper* previous = clipper_;
    clipper_ = attached;
    if (previous) {
        previous->Detach(this);
        previous->Release();
    }
    return DD_OK;
}

HRESULT Surface::GetClipper(LPDIRECTDRAWCLIPPER* clipper)
{
    if (!clipper) return DDERR_INVALIDPARAMS;
    if (!Alive()) return DDERR_INVALIDOBJECT;
    if (!clipper_) return DDERR_NOCLIPPERATTACHED;
    clipper_->AddRef();
    *clipper = clipper_;
    return DD_OK;
}

// Points an off-screen surface at memory of the caller's (DDSD_LPSURFACE, with the pitch,
// size and pixel format it has); the surface's own memory goes. Only these fields may be set.
HRESULT Surface::SetSurfaceDesc(const DDSURFACEDESC2& desc, DWORD flags)
{
    if (!Alive()) return DDERR_INVALIDOBJECT;
    if (flags) return DDERR_INVALIDPARAMS;
    const DWORD allowed =
        DDSD_LPSURFACE | DDSD_PITCH | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT | DDSD_CAPS;
    if (!(desc.dwFlags & DDSD_LPSURFACE) || (desc.dwFlags & ~allowed) || !desc.lpSurface)
        return DDERR_INVALIDPARAMS;
    if ((desc.dwFlags & DDSD_CAPS) && desc.ddsCaps.dwCaps) return DDERR_INVALIDCAPS;
    if (kind_ != SurfaceKind::Offscreen || videoMemory_) return DDERR_INVALIDSURFACETYPE;
    if (locked_ || dc_) return DDERR_SURFACEBUSY;
    PixelFormat format = format_;
    if ((desc.dwFlags & DDSD_PIXELFORMAT) && !FormatOf(desc.ddpfPixelFormat, &format))
        return DDERR_INVALIDPIXELFORMAT;
    const int bits = BitsOf(format);
    int width = (desc.dwFlags & DDSD_WIDTH) ? int(desc.dwWidth) : width_;
    int height = (desc.dwFlags & DDSD_HEIGHT) ? int(desc.dwHeight) : height_;
    if (width <= 0 || height <= 0) return DDERR_INVALIDPARAMS;
    int pitch = (desc.dwFlags & DDSD_PITCH) ? desc.lPitch : width * bits / 8;
    if ((desc.dwFlags & (DDSD_WIDTH | DDSD_HEIGHT)) && !(desc.dwFlags & DDSD_PITCH))
        return DDERR_INVALIDPARAMS;
    if (!PitchFits(width, bits, pitch)) return DDERR_INVALIDPARAMS;
    if (format == PixelFormat::P8 && !blackPalette_ &&
        !(blackPalette_ = platform_sdl::surface::NewPalette()))
        return DDERR_OUTOFMEMORY;
    HRESULT result =
        TakeMemory(static_cast<uint8_t*>(desc.lpSurface), width, height, pitch, format);
    if (result != DD_OK) return result;
    ++contents_;
    FollowPalette();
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
    if (format_ != PixelFormat::P8) return DDERR_INVALIDPIXELFORMAT;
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
    desc->ddpfPixelFormat = Describe(format_);
    GetCaps(&desc->ddsCaps);
    if (kind_ == SurfaceKind::Primary && !chain_.empty()) {
        desc->dwFlags |= DDSD_BACKBUFFERCOUNT;
        desc->dwBackBufferCount = DWORD(chain_.size() - 1);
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
    bool chainLost = lost_;
    for (Surface* member : chain_) chainLost = chainLost || member->lost_;
    if (!chainLost) return DD_OK;
    if (device_->WindowMinimized()) return DDERR_WRONGMODE;
    if (videoMemory_ && modeSerial_ != device_->ModeSerial()) return DDERR_WRONGMODE;
    lost_ = false;
    ++contents_;
    for (Surface* member : chain_) {
        member->lost_ = false;
        ++member->contents_;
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
    // GDI draws in indices and RGB formats of 15 bits and more, as Windows' does.
    if (format_ == PixelFormat::R3G3B2 || format_ == PixelFormat::L8) return DDERR_CANTCREATEDC;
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
