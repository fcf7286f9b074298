// Shared by the gdi32 conformance tests: system-memory DirectDraw surfaces of 8, 16 and 32 bits
// (8-bit ones with a palette of the test's), their device contexts and their pixels, through
// the public DirectDraw and GDI interface only.
#ifndef PLATFORM_GDI32_CONFORMANCE_GDI32_SURFACES_H
#define PLATFORM_GDI32_CONFORMANCE_GDI32_SURFACES_H

#include <windows.h>
#include <ddraw.h>

#include "support/last_release.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace gdi32_conformance {

struct Rgb {
    uint8_t r, g, b;
};

inline uint32_t To565(uint8_t r, uint8_t g, uint8_t b)
{
    return (r >> 3) << 11 | (g >> 2) << 5 | (b >> 3);
}
inline uint32_t To888(uint8_t r, uint8_t g, uint8_t b)
{
    return static_cast<uint32_t>(r) << 16 | g << 8 | b;
}

inline std::string Hex(uint32_t value)
{
    char text[16];
    std::snprintf(text, sizeof(text), "0x%X", static_cast<unsigned>(value));
    return text;
}

// One DirectDraw object for the whole test program, in the normal cooperative level.
inline IDirectDraw7* Device()
{
    static IDirectDraw7* dd = [] {
        IDirectDraw7* made = nullptr;
        if (DirectDrawCreateEx(nullptr, reinterpret_cast<void**>(&made), IID_IDirectDraw7,
                               nullptr) != DD_OK)
            return static_cast<IDirectDraw7*>(nullptr);
        made->SetCooperativeLevel(nullptr, DDSCL_NORMAL);
        return made;
    }();
    return dd;
}

// An off-screen system-memory surface of `bits` (8: palette indices, 16: 5-6-5, 32: X8R8G8B8).
class Surface {
public:
    Surface(int bits, int width, int height, const std::vector<Rgb>& palette = {}) : bits_(bits)
    {
        DDSURFACEDESC2 desc = {};
        desc.dwSize = sizeof(desc);
        desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
        desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
        desc.dwWidth = static_cast<DWORD>(width);
        desc.dwHeight = static_cast<DWORD>(height);
        desc.ddpfPixelFormat.dwSize = sizeof(DDPIXELFORMAT);
        desc.ddpfPixelFormat.dwFlags = DDPF_RGB | (bits == 8 ? DDPF_PALETTEINDEXED8 : 0);
        desc.ddpfPixelFormat.dwRGBBitCount = static_cast<DWORD>(bits);
        if (bits == 16) {
            desc.ddpfPixelFormat.dwRBitMask = 0xF800;
            desc.ddpfPixelFormat.dwGBitMask = 0x07E0;
            desc.ddpfPixelFormat.dwBBitMask = 0x001F;
        } else if (bits == 32) {
            desc.ddpfPixelFormat.dwRBitMask = 0xFF0000;
            desc.ddpfPixelFormat.dwGBitMask = 0x00FF00;
            desc.ddpfPixelFormat.dwBBitMask = 0x0000FF;
        }
        if (!Device() || Device()->CreateSurface(&desc, &surface_, nullptr) != DD_OK) {
            surface_ = nullptr;
            return;
        }
        if (bits == 8) {
            PALETTEENTRY entries[256] = {};
            for (size_t i = 0; i < 256; ++i) {
                const Rgb c = i < palette.size() ? palette[i] : Rgb{0, 0, 0};
                entries[i] = {c.r, c.g, c.b, 0};
            }
            IDirectDrawPalette* made = nullptr;
            if (Device()->CreatePalette(DDPCAPS_8BIT | DDPCAPS_ALLOW256, entries, &made, nullptr) ==
                DD_OK) {
                surface_->SetPalette(made);
                made->Release();
            }
        }
    }
    ~Surface() { ExpectLastRelease(surface_, "a surface"); }
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    bool ok() const { return surface_ != nullptr; }
    IDirectDrawSurface7* get() const { return surface_; }
    int bits() const { return bits_; }

    // Every pixel's value, row by row (the colour bits only at 32 bits unless `whole`).
    std::vector<uint32_t> Pixels(bool whole = false) const
    {
        std::vector<uint32_t> values;
        DDSURFACEDESC2 desc = {};
        desc.dwSize = sizeof(desc);
        if (surface_->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr) != DD_OK) return values;
        const int bytes = bits_ / 8;
        for (DWORD y = 0; y < desc.dwHeight; ++y)
            for (DWORD x = 0; x < desc.dwWidth; ++x) {
                uint32_t v = 0;
                std::memcpy(
                    &v, static_cast<const uint8_t*>(desc.lpSurface) + y * desc.lPitch + x * bytes,
                    bytes);
                values.push_back(bits_ == 32 && !whole ? v & 0xFFFFFF : v);
            }
        surface_->Unlock(nullptr);
        width_ = static_cast<int>(desc.dwWidth);
        return values;
    }
    uint32_t Pixel(int x, int y) const
    {
        const std::vector<uint32_t> values = Pixels();
        return values.empty() ? 0xDEADBEEF : values[static_cast<size_t>(y) * width_ + x];
    }
    int width() const
    {
        DDSURFACEDESC2 desc = {};
        desc.dwSize = sizeof(desc);
        surface_->GetSurfaceDesc(&desc);
        return static_cast<int>(desc.dwWidth);
    }
    void Fill(uint32_t value)
    {
        DDBLTFX fx = {};
        fx.dwSize = sizeof(fx);
        fx.dwFillColor = value;
        surface_->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx);
    }

private:
    int bits_;
    IDirectDrawSurface7* surface_ = nullptr;
    mutable int width_ = 0;
};

// The surface's device context for one scope.
class ScopedDC {
public:
    explicit ScopedDC(const Surface& surface) : surface_(surface.get())
    {
        if (surface_ && surface_->GetDC(&dc_) != DD_OK) dc_ = nullptr;
    }
    ~ScopedDC()
    {
        if (dc_) surface_->ReleaseDC(dc_);
    }
    ScopedDC(const ScopedDC&) = delete;
    ScopedDC& operator=(const ScopedDC&) = delete;
    HDC get() const { return dc_; }

private:
    IDirectDrawSurface7* surface_;
    HDC dc_ = nullptr;
};

}  // namespace gdi32_conformance

#endif
