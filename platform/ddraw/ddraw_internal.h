// Private declarations of the DirectDraw library: the DirectDraw object, surfaces and palettes,
// and the video-memory budget they share.
#ifndef PLATFORM_DDRAW_DDRAW_INTERNAL_H
#define PLATFORM_DDRAW_DDRAW_INTERNAL_H

#include <ddraw.h>

#include "common/hooks.h"
#include "present/damage.h"

#include <cstddef>
#include <cstdint>
#include <vector>

struct SDL_Surface;
struct SDL_Palette;

namespace platform_ddraw {

class Device;
class Palette;

using platform_common::hooks::Armed;  // true when a test armed the call to fail

// Largest side of a display mode.
constexpr DWORD kMaxModeSide = 65535;
// Largest size of a surface; beyond it (or a side beyond a signed 32-bit value) creation fails
// with DDERR_OUTOFMEMORY. A side alone is not bounded, as Wine's are not.
constexpr uint64_t kMaxSurfaceBytes = uint64_t(512) << 20;

// A display mode: size and depth (8, 16 or 32 bits per pixel).
struct Mode {
    int width;
    int height;
    int bits;
};

// The DirectDraw description of a depth of 8, 16 or 32 bits.
DDPIXELFORMAT DescribeDepth(int bits);
// The depth a DirectDraw pixel format describes, or 0 when it is none the surfaces hold.
int DepthOfFormat(const DDPIXELFORMAT& format);

// A surface description in the shorter form of DirectDraw's first interfaces, and back.
DDSURFACEDESC ShortDescription(const DDSURFACEDESC2& desc);
DDSURFACEDESC2 LongDescription(const DDSURFACEDESC& desc);

// The video-memory budget shared by every DirectDraw object. Bytes come back only to the budget
// they were taken from: SetVideoMemoryFree and Reset start a new one.
bool TakeVideoMemory(size_t bytes, unsigned* generation);
void ReturnVideoMemory(size_t bytes, unsigned generation);
int RowPadding();

enum class SurfaceKind { Primary, BackBuffer, Offscreen };

// A surface. Its pixels live in a buffer of its own, which the glue wraps; while it is locked or
// a device context is out it refuses copies to and from it and further locks, but takes colour
// fills; a locked surface gives a device context, one at a time. A surface whose
// device or flipping chain died is dead: its memory is gone, it lives on only until its own
// count reaches 0, and every call but AddRef, Release and QueryInterface gives
// DDERR_INVALIDOBJECT.
class Surface final : public IDirectDrawSurface7 {
public:
    // Makes a surface of `mode`'s size and depth; `flipping` makes a primary with a back buffer.
    static HRESULT Create(Device* device, SurfaceKind kind, bool flipping, const Mode& mode,
                          bool videoMemory, Surface** surface);

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    HRESULT STDMETHODCALLTYPE Blt(LPRECT destRect, LPDIRECTDRAWSURFACE7 source, LPRECT sourceRect,
                                  DWORD flags, LPDDBLTFX fx) override;
    HRESULT STDMETHODCALLTYPE BltFast(DWORD x, DWORD y, LPDIRECTDRAWSURFACE7 source,
                                      LPRECT sourceRect, DWORD flags) override;
    HRESULT STDMETHODCALLTYPE GetAttachedSurface(LPDDSCAPS2 caps,
                                                 LPDIRECTDRAWSURFACE7* surface) override;
    HRESULT STDMETHODCALLTYPE GetCaps(LPDDSCAPS2 caps) override;
    HRESULT STDMETHODCALLTYPE GetColorKey(DWORD flags, LPDDCOLORKEY key) override;
    HRESULT STDMETHODCALLTYPE GetDC(HDC* dc) override;
    HRESULT STDMETHODCALLTYPE GetPalette(LPDIRECTDRAWPALETTE* palette) override;
    HRESULT STDMETHODCALLTYPE GetSurfaceDesc(LPDDSURFACEDESC2 desc) override;
    HRESULT STDMETHODCALLTYPE IsLost() override;
    HRESULT STDMETHODCALLTYPE Lock(LPRECT rect, LPDDSURFACEDESC2 desc, DWORD flags,
                                   HANDLE event) override;
    HRESULT STDMETHODCALLTYPE ReleaseDC(HDC dc) override;
    HRESULT STDMETHODCALLTYPE Restore() override;
    HRESULT STDMETHODCALLTYPE SetColorKey(DWORD flags, LPDDCOLORKEY key) override;
    HRESULT STDMETHODCALLTYPE SetPalette(LPDIRECTDRAWPALETTE palette) override;
    HRESULT STDMETHODCALLTYPE Unlock(LPRECT rect) override;
    HRESULT STDMETHODCALLTYPE SetPrivateData(REFGUID tag, LPVOID data, DWORD size,
                                             DWORD flags) override;
    HRESULT STDMETHODCALLTYPE GetPrivateData(REFGUID tag, LPVOID buffer, LPDWORD size) override;
    HRESULT STDMETHODCALLTYPE FreePrivateData(REFGUID tag) override;

    // For the device.
    bool Alive() const { return sdl_ != nullptr; }
    bool Lost() const { return lost_; }
    bool InVideoMemory() const { return videoMemory_; }
    SurfaceKind Kind() const { return kind_; }
    SDL_Surface* Pixels() const { return sdl_; }
    Palette* AttachedPalette() const { return palette_; }
    void MarkLost();
    // The palette is being destroyed: a surface it is attached to is left without one.
    void DetachPalette(Palette* palette);
    // Points the SDL palette of an 8-bit surface at its own palette, else at the primary's,
    // else at a black one.
    void FollowPalette();
    // Frees the memory (and the back buffer of a primary) and leaves the device; then deletes
    // the object, or keeps it dead until the program's last Release.
    static void Retire(Surface* surface);

private:
    Surface(Device* device, SurfaceKind kind, int bits);
    ~Surface();
    HRESULT Allocate(int width, int height, bool videoMemory);
    void Free();
    HRESULT CheckUsable() const;
    HRESULT CheckFillable() const;
    void PresentIfPrimary(const std::vector<platform_common::Box>* changed = nullptr);
    HRESULT Copy(const RECT& destRect, Surface* source, const RECT& sourceRect, bool keyed,
                 bool destKeyed = false);
    // Releases the interfaces the private data holds; on destruction.
    void ReleasePrivateData();

    // Data kept under a tag: bytes, or an interface the surface holds a reference to. Volatile
    // data lasts while the contents are as they were when it was set.
    struct PrivateData {
        GUID tag;
        std::vector<uint8_t> bytes;
        IUnknown* object;
        bool isVolatile;
        unsigned contents;
    };

    ULONG refs_ = 0;
    Device* device_;
    SurfaceKind kind_;
    int bits_;
    bool flipping_ = false;
    bool videoMemory_ = false;
    unsigned budget_ = 0;
    size_t bytes_ = 0;
    uint8_t* buffer_ = nullptr;
    int width_ = 0, height_ = 0, pitch_ = 0;
    SDL_Surface* sdl_ = nullptr;  // the glue's handle on buffer_
    SDL_Palette* blackPalette_ = nullptr;
    Palette* palette_ = nullptr;
    Surface* backBuffer_ = nullptr;
    bool lost_ = false;
    bool locked_ = false;
    // The primary: its pixels are what the window shows, as the last present succeeded and
    // every change to them presents (copies and fills at once, a lock at Unlock, a context at
    // ReleaseDC; copies are refused meanwhile); so a plain copy into it can find what it
    // changes as it copies.
    bool shown_ = false;
    platform_present::damage::Comparer comparer_;
    std::vector<platform_common::Box> changed_;
    HDC dc_ = nullptr;
    bool hasKey_ = false;
    DDCOLORKEY key_ = {};
    bool hasDestKey_ = false;
    DDCOLORKEY destKey_ = {};
    unsigned modeSerial_ = 0;
    std::vector<PrivateData> privateData_;
    unsigned contents_ = 0;  // counts changes of the pixels, for volatile private data
};

// A 256-entry palette. Its colours live in a glue palette that the surfaces it is attached to
// share, so a change reaches them at once. After its device died, its calls give
// DDERR_INVALIDOBJECT.
class Palette final : public IDirectDrawPalette {
public:
    static HRESULT Create(Device* device, DWORD flags, const PALETTEENTRY* entries,
                          Palette** palette);

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    HRESULT STDMETHODCALLTYPE GetEntries(DWORD flags, DWORD base, DWORD count,
                                         LPPALETTEENTRY entries) override;
    HRESULT STDMETHODCALLTYPE SetEntries(DWORD flags, DWORD start, DWORD count,
                                         LPPALETTEENTRY entries) override;

    SDL_Palette* Colours() const { return sdl_; }
    bool Alive() const { return device_ != nullptr; }
    void Orphan() { device_ = nullptr; }

private:
    Palette(Device* device, DWORD flags);
    ~Palette();
    void Store(DWORD start, DWORD count, const PALETTEENTRY* entries);

    ULONG refs_ = 1;
    Device* device_;
    DWORD flags_;
    SDL_Palette* sdl_ = nullptr;
    PALETTEENTRY entries_[256] = {};
};

// The DirectDraw object: cooperative level, display mode, and the surfaces and palettes it made.
class Device final : public IDirectDraw7 {
public:
    Device();

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    HRESULT STDMETHODCALLTYPE CreatePalette(DWORD flags, LPPALETTEENTRY entries,
                                            LPDIRECTDRAWPALETTE* palette, IUnknown* outer) override;
    HRESULT STDMETHODCALLTYPE CreateSurface(LPDDSURFACEDESC2 desc, LPDIRECTDRAWSURFACE7* surface,
                                            IUnknown* outer) override;
    HRESULT STDMETHODCALLTYPE RestoreDisplayMode() override;
    HRESULT STDMETHODCALLTYPE SetCooperativeLevel(HWND hwnd, DWORD flags) override;
    HRESULT STDMETHODCALLTYPE SetDisplayMode(DWORD width, DWORD height, DWORD bpp,
                                             DWORD refreshRate, DWORD flags) override;

    unsigned ModeSerial() const { return modeSerial_; }
    HWND Window() const { return hwnd_; }
    bool Exclusive() const { return (level_ & DDSCL_EXCLUSIVE) != 0; }
    // True while the exclusive window is minimised: lost surfaces cannot come back yet.
    bool WindowMinimized() const;
    Surface* Primary() const { return primary_; }
    SDL_Palette* PrimaryColours() const;
    // Shows the primary surface at once, unless it is lost or there is no window; `changed`,
    // where given, are the areas that differ from what was last shown. True when shown.
    bool Present(const std::vector<platform_common::Box>* changed = nullptr);

    void Adopt(Surface* surface);
    void Forget(Surface* surface);
    void Adopt(Palette* palette);
    // A palette's last reference went, those of the surfaces it is attached to included: it
    // leaves them.
    void Forget(Palette* palette);
    // The primary's palette changed: surfaces without a palette of their own follow it.
    void PrimaryPaletteChanged();
    // The exclusive window was minimised: the primary chain and video memory are lost.
    void LoseVideoSurfaces();

private:
    ~Device();
    HRESULT CreateOffscreen(const DDSURFACEDESC2& desc, Surface** surface);
    HRESULT CreatePrimary(const DDSURFACEDESC2& desc, Surface** surface);
    void ChangeMode(const Mode& mode);

    ULONG refs_ = 1;
    bool dying_ = false;
    HWND hwnd_ = nullptr;
    DWORD level_ = 0;
    bool modeSet_ = false;
    Mode mode_;
    unsigned modeSerial_ = 0;
    Surface* primary_ = nullptr;
    std::vector<Surface*> surfaces_;
    std::vector<Palette*> palettes_;
};

}  // namespace platform_ddraw

#endif
