// Helpers of the DirectDraw conformance tests, which run on both builds through the public
// interface only: surface descriptions, pixels read and written through
// locks, and a fixture with a shown window made by CreateWindowExA.
#ifndef PLATFORM_DDRAW_CONFORMANCE_H
#define PLATFORM_DDRAW_CONFORMANCE_H

#include <windows.h>
#include <ddraw.h>

#include "support/caller.h"
#include "support/conformance.h"
#include "support/hresult.h"
#include "support/last_release.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace ddraw_conformance {

const GUID kIidUnknown = {
    0x00000000, 0x0000, 0x0000, {0xc0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
const GUID kOtherIid = {0x12345678, 0x1234, 0x1234, {1, 2, 3, 4, 5, 6, 7, 8}};

inline ULONG RefCount(IUnknown* object)
{
    object->AddRef();
    return object->Release();
}

inline uint32_t Mask(int bits) { return bits == 8 ? 0xFFu : bits == 16 ? 0xFFFFu : 0xFFFFFFFFu; }
// The colour bits of a pixel: at 32 bits the fourth byte is not colour.
inline uint32_t ColourMask(int bits) { return bits == 32 ? 0x00FFFFFFu : Mask(bits); }

// A pattern that differs in every byte lane from pixel to pixel and from row to row.
inline uint32_t Pattern(int x, int y, uint32_t seed)
{
    uint32_t v = (uint32_t(x) * 0x9E3779B1u) ^ (uint32_t(y) * 0x85EBCA77u) ^ seed;
    return v ^ (v >> 13);
}

inline DDSURFACEDESC2 Desc()
{
    DDSURFACEDESC2 desc = {};
    desc.dwSize = sizeof desc;
    return desc;
}

inline DDPIXELFORMAT FormatOfDepth(int bits)
{
    DDPIXELFORMAT pf = {};
    pf.dwSize = sizeof pf;
    pf.dwRGBBitCount = DWORD(bits);
    pf.dwFlags = bits == 8 ? DDPF_PALETTEINDEXED8 | DDPF_RGB : DDPF_RGB;
    if (bits == 16) {
        pf.dwRBitMask = 0xF800;
        pf.dwGBitMask = 0x07E0;
        pf.dwBBitMask = 0x001F;
    } else if (bits == 32) {
        pf.dwRBitMask = 0xFF0000;
        pf.dwGBitMask = 0x00FF00;
        pf.dwBBitMask = 0x0000FF;
    }
    return pf;
}

inline DDSURFACEDESC2 OffscreenDesc(DWORD width, DWORD height, DWORD caps, int bits = 0)
{
    DDSURFACEDESC2 desc = Desc();
    desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
    desc.dwWidth = width;
    desc.dwHeight = height;
    desc.ddsCaps.dwCaps = caps;
    if (bits) {
        desc.dwFlags |= DDSD_PIXELFORMAT;
        desc.ddpfPixelFormat = FormatOfDepth(bits);
    }
    return desc;
}

inline DDSURFACEDESC2 PrimaryDesc()
{
    DDSURFACEDESC2 desc = Desc();
    desc.dwFlags = DDSD_CAPS | DDSD_BACKBUFFERCOUNT;
    desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX;
    desc.dwBackBufferCount = 1;
    return desc;
}

constexpr DWORD kSystem = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
constexpr DWORD kVideo = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_VIDEOMEMORY;
constexpr DWORD kAnyMemory = DDSCAPS_OFFSCREENPLAIN;
// A mode every Windows display (and Wine's virtual desktop) offers at 8, 16 and 32 bits.
constexpr int kModeWidth = 640;
constexpr int kModeHeight = 480;

// Every pixel of a surface, row by row, read through a lock.
inline std::vector<uint32_t> ReadPixels(IDirectDrawSurface7* surface,
                                        Caller caller = Caller::Here())
{
    CallerTrace trace(caller);
    DDSURFACEDESC2 desc = Desc();
    std::vector<uint32_t> pixels;
    if (surface->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr) != DD_OK) {
        ADD_FAILURE() << "Lock for reading failed";
        return pixels;
    }
    int bytes = int(desc.ddpfPixelFormat.dwRGBBitCount / 8);
    for (DWORD y = 0; y < desc.dwHeight; ++y)
        for (DWORD x = 0; x < desc.dwWidth; ++x) {
            uint32_t v = 0;
            std::memcpy(&v, static_cast<uint8_t*>(desc.lpSurface) + y * desc.lPitch + x * bytes,
                        size_t(bytes));
            pixels.push_back(v);
        }
    surface->Unlock(nullptr);
    return pixels;
}

inline void WritePixels(IDirectDrawSurface7* surface,
                        const std::function<uint32_t(int, int)>& value,
                        Caller caller = Caller::Here())
{
    CallerTrace trace(caller);
    DDSURFACEDESC2 desc = Desc();
    ASSERT_HR(DD_OK, surface->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr));
    int bytes = int(desc.ddpfPixelFormat.dwRGBBitCount / 8);
    for (DWORD y = 0; y < desc.dwHeight; ++y)
        for (DWORD x = 0; x < desc.dwWidth; ++x) {
            uint32_t v = value(int(x), int(y));
            std::memcpy(static_cast<uint8_t*>(desc.lpSurface) + y * desc.lPitch + x * bytes, &v,
                        size_t(bytes));
        }
    surface->Unlock(nullptr);
}

// A pattern of colour bits only (at 32 bits the fourth byte is 0, as copies keep it).
inline void PaintPattern(IDirectDrawSurface7* surface, int bits, uint32_t seed,
                         Caller caller = Caller::Here())
{
    WritePixels(
        surface, [=](int x, int y) { return Pattern(x, y, seed) & ColourMask(bits); }, caller);
}

inline DDBLTFX FillFx(DWORD colour)
{
    DDBLTFX fx = {};
    fx.dwSize = sizeof fx;
    fx.dwFillColor = colour;
    return fx;
}

inline void Pump()
{
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

class DirectDrawConformance : public ::testing::Test {
protected:
    void SetUp() override
    {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = DefWindowProcA;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "ddraw_conformance";
        RegisterClassA(&wc);
        window_ = CreateWindowExA(0, "ddraw_conformance", "ddraw_conformance", WS_POPUP, 0, 0, 640,
                                  480, nullptr, nullptr, wc.hInstance, nullptr);
        ASSERT_NE(window_, nullptr);
        ShowWindow(window_, SW_SHOWNORMAL);
        Pump();
    }

    void TearDown() override
    {
        DestroyWindow(window_);
        Pump();
        UnregisterClassA("ddraw_conformance", GetModuleHandleA(nullptr));
    }

    static IDirectDraw7* Create(Caller caller = Caller::Here())
    {
        CallerTrace trace(caller);
        IDirectDraw7* dd = nullptr;
        EXPECT_HR(DD_OK, DirectDrawCreateEx(nullptr, reinterpret_cast<void**>(&dd),
                                            IID_IDirectDraw7, nullptr));
        return dd;
    }

    // A DirectDraw object, exclusive on the test window, in a mode of the given depth.
    IDirectDraw7* Open(int bits, Caller caller = Caller::Here())
    {
        IDirectDraw7* dd = Create(caller);
        if (!dd) return nullptr;
        CallerTrace trace(caller);
        EXPECT_HR(DD_OK, dd->SetCooperativeLevel(window_, DDSCL_FULLSCREEN | DDSCL_EXCLUSIVE));
        EXPECT_HR(DD_OK, dd->SetDisplayMode(kModeWidth, kModeHeight, DWORD(bits), 0, 0));
        return dd;
    }

    static IDirectDrawSurface7* Make(IDirectDraw7* dd, DDSURFACEDESC2 desc,
                                     Caller caller = Caller::Here())
    {
        CallerTrace trace(caller);
        IDirectDrawSurface7* surface = nullptr;
        EXPECT_HR(DD_OK, dd->CreateSurface(&desc, &surface, nullptr));
        return surface;
    }

    HWND window_ = nullptr;
};

}  // namespace ddraw_conformance

#endif
