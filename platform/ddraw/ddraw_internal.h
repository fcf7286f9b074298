// Private declarations of the DirectDraw library: the DirectDraw object, surfaces and palettes,
// and the video-memory budget they share.
#ifndef PLATFORM_DDRAW_DDRAW_INTERNAL_H
#define PLATFORM_DDRAW_DDRAW_INTERNAL_H

#include <ddraw.h>

#include "ddraw/ddraw_interfaces.h"

#include "common/hooks.h"
#include "present/damage.h"
#include "sdl/surface_glue.h"

#include <cstddef>
#include <cstdint>
#include <vector>

struct SDL_Surface;
struct SDL_Palette;

namespace platform_ddraw {

class Device;
class Palette;
class Clipper;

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

// The pixel formats surfaces hold: the display's (8-bit indices, 5-6-5, X8R8G8B8) and those an
// off-screen surface may ask for.
enum class PixelFormat {
    P8,
    R3G3B2,
    L8,
    X4R4G4B4,
    A4R4G4B4,
    X1R5G5B5,
    A1R5G5B5,
    R5G6B5,
    R8G8B8,
    X8R8G8B8,
    A8R8G8B8,
};
// The format of a display depth of 8, 16 or 32 bits, and its description.
PixelFormat FormatOfDepth(int bits);
DDPIXELFORMAT DescribeDepth(int bits);
// The format a description names; false when it is none the surfaces hold.
bool FormatOf(const DDPIXELFORMAT& description, PixelFormat* format);
DDPIXELFORMAT Describe(PixelFormat format);
int BitsOf(PixelFormat format);
// The bits colour keys compare (red, green and blue, luminance or the index) and, with alpha,
// the bits a fill stores.
uint32_t ColourBitsOf(PixelFormat format);
uint32_t ValueBitsOf(PixelFormat format);
platform_sdl::surface::PixelLayout LayoutOf(PixelFormat format);
// True when the caller's memory with `pitch` bytes a row can hold rows of `width` pixels.
bool PitchFits(int width, int bits, int64_t pitch);
// True when a copy from one format converts into the other (other pairs are refused).
bool Converts(PixelFormat from, PixelFormat to);

// A surface description in the shorter form of DirectDraw's first interfaces, and back.
DDSURFACEDESC ShortDescription(const DDSURFACEDESC2& desc);
DDSURFACEDESC2 LongDescription(const DDSURFACEDESC& desc);

// The video-memory budget shared by every DirectDraw object. Bytes come back only to the budget
// they were taken from: SetVideoMemoryFree and Reset start a new one.
bool TakeVideoMemory(size_t bytes, unsigned* generation);
size_t VideoMemoryTotal();
size_t VideoMemoryLeft();
void ReturnVideoMemory(size_t bytes, unsigned generation);
int RowPadding();

enum class SurfaceKind { Primary, BackBuffer, Offscreen };

// Where a new surface's pixels live: a buffer of its own, in video memory or not, or memory of
// the caller's with its pitch.
struct Placement {
    bool videoMemory = false;
    uint8_t* memory = nullptr;
    int pitch = 0;
};

// Pixel memory a surface shares with its duplicates: freed, and its video memory returned, with
// the last of them.
struct SharedPixels {
    uint8_t* buffer;
    bool owned;
    size_t videoBytes;
    unsigned budget;
    int users;
};

// A surface. Its pixels live in a buffer of its own (or the caller's: DDSD_LPSURFACE),
// which the glue wraps; while it is locked or a device context is out it refuses copies to and
// from it and further locks, but takes colour fills; a locked surface gives a device context,
// one at a time. A surface whose device or flipping chain died is dead: its memory is gone, it
// lives on only until its interfaces' counts reach 0, and every call but AddRef, Release and
// QueryInterface gives DDERR_INVALIDOBJECT. The methods take version 7's types; the interfaces
// of every version call them.
class Surface final {
public:
    // Makes a surface of `mode`'s size and depth; a primary with `backBuffers` is a flipping
    // chain. The surface is handed out through the interface of `version`.
    static HRESULT Create(Device* device, SurfaceKind kind, int backBuffers, const Mode& mode,
                          PixelFormat format, const Placement& placement, int version,
                          Surface** surface);
    // A surface over the same memory as `original` (an off-screen surface), with its format,
    // size and keys, handed out through the interface of `version`.
    static HRESULT Duplicate(Surface* original, int version, Surface** surface);

    // The interface of a version (1, 2, 3, 4 or 7), and the one a surface was made with.
    template <class Iface>
    SurfaceInterface<Iface>* Interface();
    IUnknown* Identity();
    HRESULT QueryInterface(REFIID riid, void** object);
    ULONG Counted(ULONG left);  // after an interface's Release: the object's own end
    ULONG TotalCount() const;

    HRESULT AddAttachedSurface(Surface* attached);
    HRESULT DeleteAttachedSurface(DWORD flags, Surface* attached);
    HRESULT Blt(LPRECT destRect, Surface* source, LPRECT sourceRect, DWORD flags, LPDDBLTFX fx);
    HRESULT BltFast(DWORD x, DWORD y, Surface* source, LPRECT sourceRect, DWORD flags);
    // The surfaces attached to this one, in the order Windows enumerates them.
    HRESULT Attached(std::vector<Surface*>* attached) const;
    HRESULT Flip(Surface* target, DWORD flags);
    HRESULT GetAttachedSurface(const DDSCAPS2& caps, Surface** surface);
    HRESULT GetBltStatus(DWORD flags);
    HRESULT GetFlipStatus(DWORD flags);
    HRESULT GetCaps(LPDDSCAPS2 caps);
    HRESULT GetClipper(LPDIRECTDRAWCLIPPER* clipper);
    HRESULT SetClipper(LPDIRECTDRAWCLIPPER clipper);
    HRESULT GetColorKey(DWORD flags, LPDDCOLORKEY key);
    HRESULT GetDC(HDC* dc);
    HRESULT GetPalette(LPDIRECTDRAWPALETTE* palette);
    HRESULT GetPixelFormat(LPDDPIXELFORMAT format);
    HRESULT GetSurfaceDesc(LPDDSURFACEDESC2 desc);
    HRESULT IsLost();
    HRESULT Lock(LPRECT rect, LPDDSURFACEDESC2 desc, DWORD flags, HANDLE event);
    HRESULT ReleaseDC(HDC dc);
    HRESULT Restore();
    HRESULT SetColorKey(DWORD flags, LPDDCOLORKEY key);
    HRESULT SetPalette(LPDIRECTDRAWPALETTE palette);
    HRESULT Unlock(LPRECT rect);
    HRESULT GetDDInterface(LPVOID* directDraw);
    HRESULT SetSurfaceDesc(const DDSURFACEDESC2& desc, DWORD flags);
    HRESULT SetPrivateData(REFGUID tag, LPVOID data, DWORD size, DWORD flags);
    HRESULT GetPrivateData(REFGUID tag, LPVOID buffer, LPDWORD size);
    HRESULT FreePrivateData(REFGUID tag);
    HRESULT GetUniquenessValue(LPDWORD value);
    HRESULT ChangeUniquenessValue();
    HRESULT CheckAlive() const { return Alive() ? DD_OK : DDERR_INVALIDOBJECT; }

    // For the device.
    bool Alive() const { return sdl_ != nullptr; }
    bool Lost() const { return lost_; }
    bool InVideoMemory() const { return videoMemory_; }
    SurfaceKind Kind() const { return kind_; }
    SDL_Surface* Pixels() const { return sdl_; }
    HDC DeviceContext() const { return dc_; }
    Palette* AttachedPalette() const { return palette_; }
    Clipper* AttachedClipper() const { return clipper_; }
    int Bits() const { return bits_; }
    PixelFormat Format() const { return format_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    void MarkLost();
    // The palette is being destroyed: a surface it is attached to is left without one.
    void DetachPalette(Palette* palette);
    // The clipper is being destroyed: a surface it is attached to is left without one.
    void DetachClipper(Clipper* clipper);
    // Points the SDL palette of an 8-bit surface at its own palette, else at the primary's,
    // else at a black one.
    void FollowPalette();
    // Frees the memory (and the back buffers of a primary) and leaves the device; then deletes
    // the object, or keeps it dead until the program's last Release.
    static void Retire(Surface* surface);

private:
    Surface(Device* device, SurfaceKind kind, PixelFormat format);
    ~Surface();
    HRESULT Allocate(int width, int height, const Placement& placement);
    // Points the surface at `memory` (not its own), freeing the pixels it had.
    HRESULT TakeMemory(uint8_t* memory, int width, int height, int pitch, PixelFormat format);
    void Free();
    void FreePixels();
    HRESULT CheckUsable() const;
    HRESULT CheckFillable() const;
    void PresentIfPrimary(const std::vector<platform_common::Box>* changed = nullptr);
    HRESULT Copy(const RECT& destRect, Surface* source, const RECT& sourceRect, bool keyed,
                 bool destKeyed = false, const DDCOLORKEY* keyOverride = nullptr, DWORD mirror = 0);
    bool ClipPieces(const RECT& rect, std::vector<RECT>* pieces) const;
    // Releases the interfaces the private data holds; on destruction.
    void ReleasePrivateData();
    // The chain this surface belongs to: its front buffer first, then the back buffers in
    // flipping order. Empty for a surface in no chain.
    const std::vector<Surface*>& Chain() const;
    // Moves the pixels of chain members: member i takes those of member order[i].
    void RotatePixels(const std::vector<Surface*>& order);
    void HandOut(int version);
    void DropHandOut(int version);

    // Data kept under a tag: bytes, or an interface the surface holds a reference to. Volatile
    // data lasts while the contents are as they were when it was set.
    struct PrivateData {
        GUID tag;
        std::vector<uint8_t> bytes;
        IUnknown* object;
        bool isVolatile;
        unsigned contents;
    };

    SurfaceInterface<IDirectDrawSurface> v1_{this};
    SurfaceInterface<IDirectDrawSurface2> v2_{this};
    SurfaceInterface<IDirectDrawSurface3> v3_{this};
    SurfaceInterface<IDirectDrawSurface4> v4_{this};
    SurfaceInterface<IDirectDrawSurface7> v7_{this};
    int version_ = 7;  // the version of the interface it was made through
    Device* device_;
    SurfaceKind kind_;
    PixelFormat format_;
    int bits_;  // of format_
    bool videoMemory_ = false;
    unsigned budget_ = 0;
    size_t bytes_ = 0;
    uint8_t* buffer_ = nullptr;
    bool ownsBuffer_ = true;
    SharedPixels* shared_ = nullptr;  // where the buffer is shared with duplicates
    int width_ = 0, height_ = 0, pitch_ = 0;
    SDL_Surface* sdl_ = nullptr;  // the glue's handle on buffer_
    SDL_Palette* blackPalette_ = nullptr;
    Palette* palette_ = nullptr;
    Clipper* clipper_ = nullptr;
    // Of a primary chain's front buffer: the front first, then its back buffers. Each member
    // points at the front's list.
    std::vector<Surface*> chain_;
    Surface* front_ = nullptr;      // of a back buffer: the chain's front buffer
    uint8_t* gdiBuffer_ = nullptr;  // of a chain's front: the memory GDI draws the desktop in
    IUnknown* creator_ = nullptr;   // the DirectDraw interface (4 or 7) it holds, if any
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
    DWORD uniqueness_ = 1;

    friend class Device;
};

// A palette of 2, 4, 16 or 256 entries. Its colours live in a glue palette that the surfaces it
// is attached to share, so a change reaches them at once. After its device died, its calls give
// DDERR_INVALIDOBJECT.
class Palette final : public IDirectDrawPalette {
public:
    static HRESULT Create(Device* device, DWORD flags, const PALETTEENTRY* entries,
                          Palette** palette);

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    HRESULT STDMETHODCALLTYPE GetCaps(LPDWORD caps) override;
    HRESULT STDMETHODCALLTYPE GetEntries(DWORD flags, DWORD base, DWORD count,
                                         LPPALETTEENTRY entries) override;
    HRESULT STDMETHODCALLTYPE Initialize(LPDIRECTDRAW directDraw, DWORD flags,
                                         LPPALETTEENTRY entries) override;
    HRESULT STDMETHODCALLTYPE SetEntries(DWORD flags, DWORD start, DWORD count,
                                         LPPALETTEENTRY entries) override;

    SDL_Palette* Colours() const { return sdl_; }
    bool Alive() const { return device_ != nullptr; }
    void Orphan() { device_ = nullptr; }
    DWORD Entries() const;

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

// A clipper: a window whose client area clips blits to the surfaces it is attached to, or a
// list of rectangles. Made by a DirectDraw object or alone (DirectDrawCreateClipper); an
// uninitialised one (from the COM factory) answers DDERR_NOTINITIALIZED until Initialize.
class Clipper final : public IDirectDrawClipper {
public:
    explicit Clipper(bool initialised) : initialised_(initialised) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    HRESULT STDMETHODCALLTYPE GetClipList(LPRECT rect, LPRGNDATA list, LPDWORD size) override;
    HRESULT STDMETHODCALLTYPE GetHWnd(HWND* window) override;
    HRESULT STDMETHODCALLTYPE Initialize(LPDIRECTDRAW directDraw, DWORD flags) override;
    HRESULT STDMETHODCALLTYPE IsClipListChanged(BOOL* changed) override;
    HRESULT STDMETHODCALLTYPE SetClipList(LPRGNDATA list, DWORD flags) override;
    HRESULT STDMETHODCALLTYPE SetHWnd(DWORD flags, HWND window) override;

    // The rectangles that clip, in the coordinates of a surface that is `screenWidth` by
    // `screenHeight` (a primary; a window's client area is placed as the window is), or false
    // when there is nothing to clip with.
    bool Rectangles(std::vector<RECT>* rectangles) const;
    // Surfaces it is attached to, so they can let go when it dies.
    void Attach(Surface* surface) { surfaces_.push_back(surface); }
    void Detach(Surface* surface);

private:
    ~Clipper();

    ULONG refs_ = 1;
    bool initialised_;
    HWND window_ = nullptr;
    std::vector<RECT> list_;
    bool hasList_ = false;
    std::vector<RECT> handed_;  // a window's region as GetClipList last gave it
    std::vector<Surface*> surfaces_;
};

// The DirectDraw object: cooperative level, display mode, and the surfaces and palettes it made.
// The methods take version 7's types; the interfaces of every version call them.
class Device final {
public:
    explicit Device(bool initialised = true);

    template <class Iface>
    DirectDrawInterface<Iface>* Interface();
    HRESULT QueryInterface(REFIID riid, void** object);
    ULONG Counted(ULONG left);  // after an interface's Release: the object's own end
    bool Initialised() const { return initialised_; }
    HRESULT Initialize(GUID* driver);

    HRESULT CreateClipper(DWORD flags, LPDIRECTDRAWCLIPPER* clipper, IUnknown* outer);
    HRESULT CreatePalette(DWORD flags, LPPALETTEENTRY entries, LPDIRECTDRAWPALETTE* palette,
                          IUnknown* outer);
    // `descSize` is the description's dwSize, checked against the version's size by the caller.
    HRESULT CreateSurface(const DDSURFACEDESC2& desc, int version, Surface** surface);
    HRESULT DuplicateSurface(Surface* original, int version, Surface** surface);
    HRESULT FlipToGDISurface();
    HRESULT GetCaps(LPDDCAPS driverCaps, LPDDCAPS emulationCaps);
    HRESULT GetDisplayMode(LPDDSURFACEDESC2 desc);
    // The modes EnumDisplayModes lists, as descriptions, filtered by `filter` where given.
    std::vector<DDSURFACEDESC2> DisplayModes(const DDSURFACEDESC2* filter) const;
    HRESULT GetGDISurface(Surface** surface);
    HRESULT GetScanLine(LPDWORD line);
    HRESULT GetVerticalBlankStatus(LPBOOL inVerticalBlank);
    HRESULT RestoreDisplayMode();
    HRESULT SetCooperativeLevel(HWND hwnd, DWORD flags);
    HRESULT SetDisplayMode(DWORD width, DWORD height, DWORD bpp, DWORD refreshRate, DWORD flags);
    HRESULT WaitForVerticalBlank(DWORD flags, HANDLE event);
    HRESULT GetAvailableVidMem(const DDSCAPS2* caps, LPDWORD total, LPDWORD free);
    HRESULT GetSurfaceFromDC(HDC dc, Surface** surface);
    HRESULT RestoreAllSurfaces();
    HRESULT TestCooperativeLevel();
    HRESULT GetDeviceIdentifier(LPDDDEVICEIDENTIFIER2 identifier, DWORD flags);
    // The surfaces alive, in the order they were made.
    const std::vector<Surface*>& Surfaces() const { return surfaces_; }

    unsigned ModeSerial() const { return modeSerial_; }
    HWND Window() const { return hwnd_; }
    bool Exclusive() const { return (level_ & DDSCL_EXCLUSIVE) != 0; }
    bool LevelSet() const { return level_ != 0; }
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
    HRESULT CreateOffscreen(const DDSURFACEDESC2& desc, int version, Surface** surface);
    HRESULT CreatePrimary(const DDSURFACEDESC2& desc, int version, Surface** surface);
    void HoldCreator(Surface* surface, int version);
    void ChangeMode(const Mode& mode);

    DirectDrawInterface<IDirectDraw> v1_{this};
    DirectDrawInterface<IDirectDraw2> v2_{this};
    DirectDrawInterface<IDirectDraw4> v4_{this};
    DirectDrawInterface<IDirectDraw7> v7_{this};
    bool initialised_;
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
