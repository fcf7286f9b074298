// Shared by the gdi32 conformance tests of bitmaps: DIB sections of any depth selected into
// their own memory context, their pixels read straight from the section's memory.
#ifndef PLATFORM_GDI32_CONFORMANCE_GDI32_BITMAPS_H
#define PLATFORM_GDI32_CONFORMANCE_GDI32_BITMAPS_H

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace gdi32_conformance {

// A BITMAPINFO with room for bit fields and a full colour table.
struct DibInfo {
    BITMAPINFOHEADER header;
    RGBQUAD colors[256];
    BITMAPINFO* get() { return reinterpret_cast<BITMAPINFO*>(this); }
};

inline DibInfo MakeInfo(int width, int height, int bits, DWORD compression = BI_RGB)
{
    DibInfo info;
    std::memset(&info, 0, sizeof(info));
    info.header.biSize = sizeof(BITMAPINFOHEADER);
    info.header.biWidth = width;
    info.header.biHeight = height;
    info.header.biPlanes = 1;
    info.header.biBitCount = static_cast<WORD>(bits);
    info.header.biCompression = compression;
    return info;
}

// A DIB section (top-down unless `bottomUp`) selected into a memory context of its own;
// 1-, 4- and 8-bit ones carry `colors` as their table.
class DibSection {
public:
    DibSection(int bits, int width, int height, const std::vector<RGBQUAD>& colors = {},
               bool bottomUp = false)
        : bits_(bits), width_(width), height_(height), bottomUp_(bottomUp)
    {
        DibInfo info = MakeInfo(width, bottomUp ? height : -height, bits);
        info.header.biClrUsed = static_cast<DWORD>(colors.size());
        for (size_t i = 0; i < colors.size() && i < 256; ++i) info.colors[i] = colors[i];
        dc_ = CreateCompatibleDC(nullptr);
        bitmap_ = CreateDIBSection(dc_, info.get(), DIB_RGB_COLORS, &memory_, nullptr, 0);
        if (bitmap_) old_ = SelectObject(dc_, bitmap_);
    }
    ~DibSection()
    {
        if (old_) SelectObject(dc_, old_);
        if (dc_) {
            EXPECT_TRUE(DeleteDC(dc_));
        }
        if (bitmap_) {
            EXPECT_TRUE(DeleteObject(bitmap_));
        }
    }
    DibSection(const DibSection&) = delete;
    DibSection& operator=(const DibSection&) = delete;

    bool ok() const { return dc_ && bitmap_ && memory_ && old_; }
    HDC dc() const { return dc_; }
    HBITMAP bitmap() const { return bitmap_; }
    int stride() const { return (width_ * bits_ + 31) / 32 * 4; }
    uint8_t* Row(int y) const
    {
        return static_cast<uint8_t*>(memory_) + (bottomUp_ ? height_ - 1 - y : y) * stride();
    }
    uint32_t Pixel(int x, int y) const
    {
        const uint8_t* row = Row(y);
        if (bits_ == 1) return (row[x >> 3] >> (7 - (x & 7))) & 1;
        if (bits_ == 4) return (row[x >> 1] >> (x & 1 ? 0 : 4)) & 0xF;
        uint32_t value = 0;
        std::memcpy(&value, row + x * (bits_ / 8), static_cast<size_t>(bits_ / 8));
        return value;
    }
    void SetPixelValue(int x, int y, uint32_t value)
    {
        uint8_t* row = Row(y);
        if (bits_ == 1) {
            const uint8_t bit = static_cast<uint8_t>(0x80 >> (x & 7));
            row[x >> 3] = static_cast<uint8_t>(value ? row[x >> 3] | bit : row[x >> 3] & ~bit);
            return;
        }
        if (bits_ == 4) {
            const int shift = x & 1 ? 0 : 4;
            row[x >> 1] = static_cast<uint8_t>((row[x >> 1] & ~(0xF << shift)) | (value << shift));
            return;
        }
        std::memcpy(row + x * (bits_ / 8), &value, static_cast<size_t>(bits_ / 8));
    }
    void Fill(uint32_t value)
    {
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x) SetPixelValue(x, y, value);
    }
    // The pixels as text, a row a line: each value's character from `legend` (value i is
    // legend[i]), '?' for any other value.
    std::string Picture(const std::vector<uint32_t>& values, const char* legend) const
    {
        std::string text;
        for (int y = 0; y < height_; ++y) {
            for (int x = 0; x < width_; ++x) {
                const uint32_t v = Pixel(x, y);
                char c = '?';
                for (size_t i = 0; i < values.size(); ++i)
                    if (values[i] == v) c = legend[i];
                text += c;
            }
            text += '\n';
        }
        return text;
    }
    int bits() const { return bits_; }
    int width() const { return width_; }
    int height() const { return height_; }

private:
    int bits_, width_, height_;
    bool bottomUp_;
    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    void* memory_ = nullptr;
    HGDIOBJ old_ = nullptr;
};

inline RGBQUAD Quad(uint8_t r, uint8_t g, uint8_t b) { return RGBQUAD{b, g, r, 0}; }

}  // namespace gdi32_conformance

#endif
