// DirectDraw palettes: 256 entries kept in a glue palette that every surface it is attached to
// shares, so new colours reach those surfaces (and the screen, for the primary) at once.
#include "ddraw/ddraw_internal.h"

#include "sdl/surface_glue.h"

#include <new>

namespace platform_ddraw {

Palette::Palette(Device* device, DWORD flags) : device_(device), flags_(flags) {}

Palette::~Palette()
{
    if (device_) device_->Forget(this);
    platform_sdl::surface::FreePalette(sdl_);
}

// Without DDPCAPS_ALLOW256 entries 0 and 255 stay the system's black and white.
HRESULT Palette::Create(Device* device, DWORD flags, const PALETTEENTRY* entries, Palette** palette)
{
    if (!(flags & DDPCAPS_8BIT) || (flags & (DDPCAPS_4BIT | DDPCAPS_8BITENTRIES)))
        return DDERR_INVALIDPARAMS;
    auto* made = new (std::nothrow) Palette(device, flags);
    if (!made) return DDERR_OUTOFMEMORY;
    made->sdl_ = platform_sdl::surface::NewPalette();
    if (!made->sdl_) {
        delete made;
        return DDERR_OUTOFMEMORY;
    }
    made->entries_[255] = PALETTEENTRY{255, 255, 255, 0};
    made->Store(0, 256, entries);
    device->Adopt(made);
    *palette = made;
    return DD_OK;
}

void Palette::Store(DWORD start, DWORD count, const PALETTEENTRY* entries)
{
    bool all = flags_ & DDPCAPS_ALLOW256;
    for (DWORD i = 0; i < count; ++i) {
        DWORD index = start + i;
        if (all || (index != 0 && index != 255)) entries_[index] = entries[i];
    }
    platform_sdl::surface::SetPaletteColours(sdl_, static_cast<int>(start), static_cast<int>(count),
                                             &entries_[start]);
}

HRESULT Palette::QueryInterface(REFIID riid, void** object)
{
    if (!object) return E_POINTER;
    if (riid == IID_IDirectDrawPalette || riid == IID_IUnknown) {
        AddRef();
        *object = static_cast<IDirectDrawPalette*>(this);
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG Palette::AddRef() { return ++refs_; }

ULONG Palette::Release()
{
    if (refs_ == 0) return 0;
    ULONG left = --refs_;
    if (left == 0) delete this;
    return left;
}

HRESULT Palette::GetCaps(LPDWORD caps)
{
    if (!Alive()) return DDERR_INVALIDOBJECT;
    if (!caps) return DDERR_INVALIDPARAMS;
    *caps = flags_;
    return DD_OK;
}

HRESULT Palette::Initialize(LPDIRECTDRAW, DWORD, LPPALETTEENTRY)
{
    return Alive() ? DDERR_ALREADYINITIALIZED : DDERR_INVALIDOBJECT;
}

HRESULT Palette::GetEntries(DWORD, DWORD base, DWORD count, LPPALETTEENTRY entries)
{
    if (!Alive()) return DDERR_INVALIDOBJECT;
    if (!entries || base > 256 || count > 256 - base) return DDERR_INVALIDPARAMS;
    for (DWORD i = 0; i < count; ++i) entries[i] = entries_[base + i];
    return DD_OK;
}

HRESULT Palette::SetEntries(DWORD, DWORD start, DWORD count, LPPALETTEENTRY entries)
{
    if (!Alive()) return DDERR_INVALIDOBJECT;
    if (!entries || start > 256 || count > 256 - start) return DDERR_INVALIDPARAMS;
    Store(start, count, entries);
    Surface* primary = device_->Primary();
    if (primary && primary->AttachedPalette() == this) device_->Present();
    return DD_OK;
}

}  // namespace platform_ddraw
