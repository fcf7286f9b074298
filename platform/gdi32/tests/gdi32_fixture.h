// Shared by the gdi32 tests: the glue's surfaces over buffers with guard bytes around them and
// padding after every row, so that a write outside the pixels is seen; device contexts over
// them; the fixture, which starts each test from a reset platform.
#ifndef TESTS_PLATFORM_GDI32_FIXTURE_H
#define TESTS_PLATFORM_GDI32_FIXTURE_H

#include "gdi32/gdi32_dc.h"
#include "sdl/surface_glue.h"
#include "testing.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace gdi32_testing {

constexpr uint8_t kGuardByte = 0xA5;
constexpr size_t kGuardSize = 256;
constexpr int kRowPadding = 8;

// A surface of `bits` per pixel (8, 16 or 32, as DirectDraw makes them) over caller memory: guard bytes before and after it and after each row.
class GuardedSurface {
public:
    GuardedSurface(int width, int height, int bits) : width_(width), height_(height)
    {
        bytes_ = bits / 8;
        pitch_ = width * bytes_ + kRowPadding;
        memory_.assign(kGuardSize * 2 + static_cast<size_t>(pitch_) * height, kGuardByte);
        surface_ = platform_sdl::surface::WrapPixels(memory_.data() + kGuardSize, width, height,
                                                     bits, pitch_);
    }
    ~GuardedSurface()
    {
        platform_sdl::surface::FreeSurface(surface_);
        platform_sdl::surface::FreePalette(palette_);
    }
    GuardedSurface(const GuardedSurface&) = delete;
    GuardedSurface& operator=(const GuardedSurface&) = delete;

    SDL_Surface* get() const { return surface_; }
    int width() const { return width_; }
    int height() const { return height_; }

    uint32_t Pixel(int x, int y) const
    {
        uint32_t value = 0;
        std::memcpy(&value, Row(y) + x * bytes_, bytes_);
        return value;
    }
    void Fill(uint32_t value)
    {
        for (int y = 0; y < height(); ++y)
            for (int x = 0; x < width(); ++x) std::memcpy(Row(y) + x * bytes_, &value, bytes_);
    }
    void SetPalette(const std::vector<PALETTEENTRY>& colors)
    {
        if (!palette_) palette_ = platform_sdl::surface::NewPalette();
        platform_sdl::surface::SetPaletteColours(palette_, 0, static_cast<int>(colors.size()),
                                                 colors.data());
        platform_sdl::surface::UsePalette(surface_, palette_);
    }
    // The first byte outside the pixels that changed, as a description; empty when none did.
    std::string DamagedGuard() const
    {
        const size_t pixelBytes = static_cast<size_t>(pitch_) * height();
        for (size_t i = 0; i < memory_.size(); ++i) {
            const bool before = i < kGuardSize, after = i >= kGuardSize + pixelBytes;
            const bool padding = !before && !after &&
                                 (i - kGuardSize) % pitch_ >= static_cast<size_t>(width() * bytes_);
            if ((before || after || padding) && memory_[i] != kGuardByte)
                return "byte " +
                       std::to_string(static_cast<long>(i) - static_cast<long>(kGuardSize)) +
                       " from the first pixel";
        }
        return "";
    }

private:
    uint8_t* Row(int y) { return memory_.data() + kGuardSize + static_cast<size_t>(y) * pitch_; }
    const uint8_t* Row(int y) const
    {
        return memory_.data() + kGuardSize + static_cast<size_t>(y) * pitch_;
    }

    std::vector<uint8_t> memory_;
    SDL_Surface* surface_ = nullptr;
    SDL_Palette* palette_ = nullptr;
    int width_ = 0, height_ = 0;
    int bytes_ = 0;
    int pitch_ = 0;
};

class ScopedDC {
public:
    explicit ScopedDC(SDL_Surface* surface) : dc_(platform_gdi32::CreateSurfaceDC(surface)) {}
    ~ScopedDC() { platform_gdi32::DeleteSurfaceDC(dc_); }
    ScopedDC(const ScopedDC&) = delete;
    ScopedDC& operator=(const ScopedDC&) = delete;
    HDC get() const { return dc_; }

private:
    HDC dc_;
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
    std::snprintf(text, sizeof(text), "0x%X", value);
    return text;
}

class Gdi32Test : public ::testing::Test {
protected:
    void SetUp() override { platform_testing::Reset(); }
};

}  // namespace gdi32_testing

#endif
