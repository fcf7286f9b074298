// gdi32's BMP reader behind LoadImageA, given bytes the conformance suite cannot give (Wine
// reads past the end of such files): every broken header is refused before a pixel is read,
// and calls handed null pointers fail instead of reading through them.
#include "gdi32_fixture.h"

#include <cstring>
#include <string>
#include <vector>

using namespace gdi32_testing;

namespace {

// A BMP file's bytes: the file header, a 40-byte info header, `colors` table entries, then
// `pixelBytes` bytes of rows.
std::vector<uint8_t> BmpFile(int width, int height, int bits, int colors, size_t pixelBytes)
{
    std::vector<uint8_t> file(14 + 40 + 4 * static_cast<size_t>(colors) + pixelBytes, 0);
    const DWORD offBits = 14 + 40 + 4 * static_cast<DWORD>(colors);
    const DWORD size = static_cast<DWORD>(file.size());
    file[0] = 'B', file[1] = 'M';
    std::memcpy(&file[2], &size, 4);
    std::memcpy(&file[10], &offBits, 4);
    BITMAPINFOHEADER header = {};
    header.biSize = 40;
    header.biWidth = width;
    header.biHeight = height;
    header.biPlanes = 1;
    header.biBitCount = static_cast<WORD>(bits);
    header.biClrUsed = static_cast<DWORD>(colors);
    std::memcpy(&file[14], &header, sizeof(header));
    return file;
}

template <typename T>
std::vector<uint8_t> With(std::vector<uint8_t> file, size_t offset, T value)
{
    std::memcpy(&file[offset], &value, sizeof(value));
    return file;
}

TEST_F(Gdi32Test, BmpReaderRefusesBrokenFilesBeforeReadingPixels)
{
    const std::vector<uint8_t> good = BmpFile(4, 4, 24, 0, 48);
    std::vector<uint8_t> headerOnly = good;
    headerOnly.resize(20);
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"rows cut short", BmpFile(4, 4, 24, 0, 47)},
        {"no signature", With<uint8_t>(good, 0, 'X')},
        {"offset past the end", With<DWORD>(good, 10, 0x7FFFFFF0)},
        {"offset inside the header", With<DWORD>(good, 10, 20)},
        {"more colours than 8 bits hold", With<DWORD>(BmpFile(4, 4, 8, 2, 16), 14 + 32, 300)},
        {"colour table past the pixels' offset",
         With<DWORD>(BmpFile(4, 4, 8, 2, 16), 14 + 32, 200)},
        {"huge width", With<LONG>(good, 14 + 4, 0x40000000)},
        {"width times height past 2^28",
         With<LONG>(With<LONG>(good, 14 + 4, 0x10000), 14 + 8, 0x10000)},
        {"negative width", With<LONG>(good, 14 + 4, -4)},
        {"lowest height", With<LONG>(good, 14 + 8, INT32_MIN)},
        {"header size past the end", With<DWORD>(good, 14, 0x10000)},
        {"header size 20", With<DWORD>(good, 14, 20)},
        {"7 bits", BmpFile(4, 4, 7, 0, 64)},
        {"two planes", With<WORD>(good, 14 + 12, 2)},
        {"RLE8 stream longer than the file",
         With<DWORD>(With<DWORD>(BmpFile(4, 4, 8, 0, 4), 14 + 16, BI_RLE8), 14 + 20, 999)},
        {"RLE4", With<DWORD>(BmpFile(4, 4, 4, 0, 8), 14 + 16, BI_RLE4)},
        {"header only", headerOnly},
        {"empty", {}},
    };
    for (const auto& c : cases) {
        // A copy of exactly the file's size, so that a read past it is seen by the sanitizers.
        std::vector<uint8_t> exact(c.bytes);
        SetLastError(0);
        EXPECT_EQ(platform_gdi32::LoadBitmapFile(exact.empty() ? nullptr : exact.data(),
                                                 exact.size(), true),
                  nullptr)
            << c.what;
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_DATA)) << c.what;
    }
    HBITMAP bitmap = platform_gdi32::LoadBitmapFile(good.data(), good.size(), true);
    EXPECT_NE(bitmap, nullptr) << "the unbroken file";
    EXPECT_TRUE(DeleteObject(bitmap));
}

TEST_F(Gdi32Test, RleFilesDecodeWithinTheirStatedSize)
{
    // 4 x 2 at 8 bits, RLE8: a run of 4 of index 1, end of line, end of bitmap.
    std::vector<uint8_t> file = BmpFile(4, 2, 8, 2, 6);
    const uint8_t stream[6] = {4, 1, 0, 0, 0, 1};
    const uint8_t white[4] = {255, 255, 255, 0};
    std::memcpy(&file[14 + 40 + 4], white, 4);
    std::memcpy(&file[14 + 40 + 8], stream, 6);
    file = With<DWORD>(With<DWORD>(file, 14 + 16, BI_RLE8), 14 + 20, 6);
    for (bool dibSection : {true, false}) {
        HBITMAP bitmap = platform_gdi32::LoadBitmapFile(file.data(), file.size(), dibSection);
        ASSERT_NE(bitmap, nullptr) << dibSection;
        HDC dc = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(dc, bitmap);
        EXPECT_EQ(GetPixel(dc, 0, 1), RGB(255, 255, 255)) << dibSection;  // the bottom row
        EXPECT_EQ(GetPixel(dc, 3, 1), RGB(255, 255, 255)) << dibSection;
        EXPECT_EQ(GetPixel(dc, 0, 0), RGB(0, 0, 0)) << dibSection;
        SelectObject(dc, old);
        DeleteDC(dc);
        EXPECT_TRUE(DeleteObject(bitmap));
    }
}

TEST_F(Gdi32Test, NullPointersAreRefused)
{
    HDC dc = CreateCompatibleDC(nullptr);
    const POINT points[] = {{0, 0}, {5, 0}, {5, 5}};
    EXPECT_FALSE(Polygon(dc, nullptr, 3));
    EXPECT_FALSE(PolyPolygon(dc, points, nullptr, 1));
    EXPECT_EQ(FillRect(dc, nullptr, GetStockObject(BLACK_BRUSH)), 0);
    EXPECT_EQ(CreateDIBSection(dc, nullptr, DIB_RGB_COLORS, nullptr, nullptr, 0), nullptr);
    EXPECT_EQ(SetDIBits(dc, nullptr, 0, 1, nullptr, nullptr, DIB_RGB_COLORS), 0);
    EXPECT_EQ(GetDIBits(dc, nullptr, 0, 1, nullptr, nullptr, DIB_RGB_COLORS), 0);
    EXPECT_EQ(CreatePalette(nullptr), nullptr);
    EXPECT_EQ(LoadImageA(nullptr, nullptr, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE), nullptr);
    EXPECT_TRUE(DeleteDC(dc));
}

}  // namespace
