// Memory contexts and bitmaps: what GetObject says of DIB sections, compatible and monochrome
// bitmaps, brushes, pens and palettes; refused headers; selection rules (one context at a time,
// not while selected, deleted objects); SetDIBits, GetDIBits and CreateDIBitmap; the colour
// table; LoadImage from BMP files good and broken.
#include "gdi32_bitmaps.h"

#include "support/conformance.h"

#include <cstdio>
#include <string>
#include <vector>

using namespace gdi32_conformance;

namespace {

// A null argument asks for a context compatible with the screen, yet the bitmap it starts with is
// monochrome whatever the screen's depth. Bitmaps made to match the context follow that bitmap, so
// a colour one has to be selected first to get colour.
TEST(Gdi32Bitmap, MemoryContextStartsWithAMonochromePixel)
{
    HDC dc = CreateCompatibleDC(nullptr);
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(GetObjectType(reinterpret_cast<HGDIOBJ>(dc)), static_cast<DWORD>(OBJ_MEMDC));
    HGDIOBJ bitmap = GetCurrentObject(dc, OBJ_BITMAP);
    ASSERT_NE(bitmap, nullptr);
    BITMAP info = {};
    ASSERT_EQ(GetObjectA(bitmap, sizeof(info), &info), static_cast<int>(sizeof(BITMAP)));
    EXPECT_EQ(info.bmWidth, 1);
    EXPECT_EQ(info.bmHeight, 1);
    EXPECT_EQ(info.bmBitsPixel, 1);
    EXPECT_EQ(info.bmPlanes, 1);
    EXPECT_EQ(info.bmBits, nullptr);
    // A bitmap compatible with it is monochrome too.
    HBITMAP compatible = CreateCompatibleBitmap(dc, 10, 3);
    ASSERT_NE(compatible, nullptr);
    ASSERT_EQ(GetObjectA(compatible, sizeof(info), &info), static_cast<int>(sizeof(BITMAP)));
    EXPECT_EQ(info.bmBitsPixel, 1);
    // Ten pixels at 1 bit need 10 bits. Rows of a device bitmap are padded to 16 bits, which gives
    // 2 bytes, where a DIB section would pad to 32 bits and give 4.
    EXPECT_EQ(info.bmWidthBytes, 2);
    EXPECT_TRUE(DeleteObject(compatible));
    EXPECT_TRUE(DeleteDC(dc));
}

TEST(Gdi32Bitmap, DibSectionsDescribeThemselves)
{
    // The width is 5 in each case and rows are padded to 4 bytes: at 24 bits 5 pixels take 15
    // bytes, so 16; at 16 bits they take 10, so 12; at 1 bit a single byte grows to 4.
    const struct {
        int bits;
        int height;  // negative: top-down
        LONG widthBytes;
    } cases[] = {{1, 3, 4}, {4, -3, 4}, {8, 3, 8}, {16, -3, 12}, {24, 3, 16}, {32, -3, 20}};
    for (const auto& c : cases) {
        DibInfo info = MakeInfo(5, c.height, c.bits);
        void* bits = nullptr;
        HBITMAP bitmap = CreateDIBSection(nullptr, info.get(), DIB_RGB_COLORS, &bits, nullptr, 0);
        ASSERT_NE(bitmap, nullptr) << c.bits;
        ASSERT_NE(bits, nullptr) << c.bits;
        EXPECT_EQ(GetObjectType(bitmap), static_cast<DWORD>(OBJ_BITMAP));
        // Without a buffer GetObject returns the size to provide, and for a DIB section that is
        // still the size of a plain BITMAP. Only passing room for a DIBSECTION, as the next call
        // does, brings out the longer description.
        EXPECT_EQ(GetObjectA(bitmap, 0, nullptr), static_cast<int>(sizeof(BITMAP))) << c.bits;
        DIBSECTION section = {};
        ASSERT_EQ(GetObjectA(bitmap, sizeof(section), &section),
                  static_cast<int>(sizeof(DIBSECTION)))
            << c.bits;
        EXPECT_EQ(section.dsBm.bmWidth, 5) << c.bits;
        // The height comes back as 3 for the top-down cases too: the sign tells the row order in
        // the header, while bmHeight is a plain count.
        EXPECT_EQ(section.dsBm.bmHeight, 3) << c.bits;
        EXPECT_EQ(section.dsBm.bmWidthBytes, c.widthBytes) << c.bits;
        EXPECT_EQ(section.dsBm.bmBitsPixel, c.bits) << c.bits;
        EXPECT_EQ(section.dsBm.bmBits, bits) << c.bits;
        EXPECT_EQ(section.dsBmih.biWidth, 5) << c.bits;
        EXPECT_EQ(section.dsBmih.biBitCount, c.bits) << c.bits;
        // The image size is the padded row times three rows, for example 16 * 3 = 48 bytes at 24
        // bits.
        EXPECT_EQ(section.dsBmih.biSizeImage, static_cast<DWORD>(c.widthBytes * 3)) << c.bits;
        BITMAP plain = {};
        EXPECT_EQ(GetObjectA(bitmap, sizeof(plain), &plain), static_cast<int>(sizeof(BITMAP)));
        EXPECT_EQ(plain.bmBits, bits);
        // Four bytes cannot hold a BITMAP, so nothing is described and the result is 0 rather than
        // a partial copy.
        EXPECT_EQ(GetObjectA(bitmap, 4, &plain), 0) << c.bits;
        EXPECT_TRUE(DeleteObject(bitmap));
    }
}

TEST(Gdi32Bitmap, RefusesBadDibHeaders)
{
    struct Case {
        const char* what;
        void (*edit)(DibInfo*);
        UINT usage;
    };
    // Each edit spoils one thing in a header that is otherwise a valid 4 x 4 image at 8 bits, so a
    // refusal can be put down to that one thing. BI_RLE8 is paired with 8 bits for this reason:
    // the depth suits it and only the compression is at fault.
    const Case cases[] = {
        {"zero width", [](DibInfo* i) { i->header.biWidth = 0; }, DIB_RGB_COLORS},
        {"negative width", [](DibInfo* i) { i->header.biWidth = -4; }, DIB_RGB_COLORS},
        {"zero height", [](DibInfo* i) { i->header.biHeight = 0; }, DIB_RGB_COLORS},
        {"3 bits", [](DibInfo* i) { i->header.biBitCount = 3; }, DIB_RGB_COLORS},
        {"compressed", [](DibInfo* i) { i->header.biCompression = BI_RLE8; }, DIB_RGB_COLORS},
        {"bit fields at 24 bits",
         [](DibInfo* i) {
             i->header.biBitCount = 24;
             i->header.biCompression = BI_BITFIELDS;
         },
         DIB_RGB_COLORS},
        {"small header", [](DibInfo* i) { i->header.biSize = 20; }, DIB_RGB_COLORS},
        {"usage 7", [](DibInfo*) {}, 7},
    };
    for (const auto& c : cases) {
        DibInfo info = MakeInfo(4, 4, 8);
        c.edit(&info);
        // Starting from a pointer that is not null lets the check below show that a refused call
        // clears the caller's pointer, rather than leaving it as it was.
        void* bits = reinterpret_cast<void*>(1);
        EXPECT_EQ(CreateDIBSection(nullptr, info.get(), c.usage, &bits, nullptr, 0), nullptr)
            << c.what;
        EXPECT_EQ(bits, nullptr) << c.what;
    }
    void* bits = reinterpret_cast<void*>(1);
    EXPECT_EQ(CreateDIBSection(nullptr, nullptr, DIB_RGB_COLORS, &bits, nullptr, 0), nullptr);
}

TEST(Gdi32Bitmap, ABitmapIsSelectedIntoOneContextAtATime)
{
    DibInfo info = MakeInfo(2, 2, 32);
    HBITMAP bitmap = CreateDIBSection(nullptr, info.get(), DIB_RGB_COLORS, nullptr, nullptr, 0);
    ASSERT_NE(bitmap, nullptr);
    HDC first = CreateCompatibleDC(nullptr), second = CreateCompatibleDC(nullptr);
    // SelectObject returns what the context held before, here its initial one-pixel bitmap. It is
    // kept because selecting it into a context is the way to push the section out again.
    HGDIOBJ stock = SelectObject(first, bitmap);
    ASSERT_NE(stock, nullptr);
    EXPECT_EQ(SelectObject(second, bitmap), nullptr);
    // Not deleted while selected; free again once its context is gone.
    KNOWN_DIFFERENCE_WINE("DeleteObject function (wingdi.h)",
                          "Wine reports success for a selected bitmap and deletes it once it is "
                          "deselected; Windows refuses it")
    {
        EXPECT_FALSE(DeleteObject(bitmap));
        EXPECT_EQ(GetObjectType(bitmap), static_cast<DWORD>(OBJ_BITMAP));
        EXPECT_TRUE(DeleteDC(first));
        // With the first context gone the section can go into the second one. Selecting the
        // one-pixel bitmap next takes it out again, which the deletion further down depends on.
        EXPECT_NE(SelectObject(second, bitmap), nullptr);
        EXPECT_EQ(SelectObject(second, stock), bitmap);
    }
    // Whether the first section still exists at this point depends on the system the Windows build
    // runs on, so the result of this deletion is not checked. A new section then gives the steps
    // below a live handle that is selected nowhere.
    if (conformance::kWindowsBuild) {
        DeleteObject(bitmap);  // after Wine's deferred deletion, a second one
        bitmap = CreateDIBSection(nullptr, info.get(), DIB_RGB_COLORS, nullptr, nullptr, 0);
        ASSERT_NE(bitmap, nullptr);
    }
    EXPECT_TRUE(DeleteObject(bitmap));
    // A deleted bitmap is no object any more.
    EXPECT_EQ(GetObjectType(bitmap), 0u);
    // The handle value is still in the variable after the deletion, and each call given it has to
    // fail by its own convention: type 0, null, 0 bytes, FALSE.
    EXPECT_EQ(SelectObject(second, bitmap), nullptr);
    BITMAP described;
    EXPECT_EQ(GetObjectA(bitmap, sizeof(described), &described), 0);
    EXPECT_FALSE(DeleteObject(bitmap));
    EXPECT_TRUE(DeleteDC(second));
    EXPECT_FALSE(DeleteDC(second));
}

TEST(Gdi32Bitmap, BrushesPensAndPalettesDescribeThemselves)
{
    HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
    LOGBRUSH logBrush = {};
    ASSERT_EQ(GetObjectA(brush, sizeof(logBrush), &logBrush), static_cast<int>(sizeof(LOGBRUSH)));
    EXPECT_EQ(logBrush.lbStyle, static_cast<UINT>(BS_SOLID));
    EXPECT_EQ(logBrush.lbColor, RGB(1, 2, 3));
    EXPECT_EQ(GetObjectType(brush), static_cast<DWORD>(OBJ_BRUSH));
    EXPECT_TRUE(DeleteObject(brush));

    HPEN pen = CreatePen(PS_SOLID, 3, RGB(4, 5, 6));
    LOGPEN logPen = {};
    ASSERT_EQ(GetObjectA(pen, sizeof(logPen), &logPen), static_cast<int>(sizeof(LOGPEN)));
    EXPECT_EQ(logPen.lopnStyle, static_cast<UINT>(PS_SOLID));
    EXPECT_EQ(logPen.lopnWidth.x, 3);
    EXPECT_EQ(logPen.lopnColor, RGB(4, 5, 6));
    EXPECT_EQ(GetObjectType(pen), static_cast<DWORD>(OBJ_PEN));
    EXPECT_TRUE(DeleteObject(pen));

    // LOGPALETTE declares room for a single entry, so the struct puts two more directly behind it.
    // The entry count of 3 in the header covers both parts, and the two must be changed together.
    struct {
        LOGPALETTE header;
        PALETTEENTRY more[2];
    } logPalette = {{0x300, 3, {{10, 20, 30, 0}}}, {{40, 50, 60, 0}, {70, 80, 90, 0}}};
    HPALETTE palette = CreatePalette(&logPalette.header);
    ASSERT_NE(palette, nullptr);
    WORD count = 0;
    // For a palette GetObject yields just the number of entries as a WORD, not a structure.
    EXPECT_EQ(GetObjectA(palette, sizeof(count), &count), static_cast<int>(sizeof(WORD)));
    EXPECT_EQ(count, 3);
    PALETTEENTRY entries[3] = {};
    // Five entries are asked for from index 1, but only indices 1 and 2 exist, so two are copied.
    // They land at the start of the array: entries[1] is the palette's entry 2, with red 70.
    EXPECT_EQ(GetPaletteEntries(palette, 1, 5, entries), 2u);
    EXPECT_EQ(entries[1].peRed, 70);
    HDC dc = CreateCompatibleDC(nullptr);
    HPALETTE previous = SelectPalette(dc, palette, FALSE);
    EXPECT_EQ(previous, GetStockObject(DEFAULT_PALETTE));
    // The result is the number of entries mapped, which depends on the device and may be 0, so
    // only the error value counts as a failure.
    EXPECT_NE(RealizePalette(dc), GDI_ERROR);
    EXPECT_EQ(SelectPalette(dc, previous, FALSE), palette);
    EXPECT_TRUE(DeleteDC(dc));
    EXPECT_TRUE(DeleteObject(palette));
    // A palette without entries is still a valid object that must be deleted; only a null
    // description is refused.
    LOGPALETTE empty = {0x300, 0, {{0, 0, 0, 0}}};
    HPALETTE none = CreatePalette(&empty);
    EXPECT_NE(none, nullptr);
    EXPECT_EQ(GetPaletteEntries(none, 0, 0, nullptr), 0u);
    EXPECT_TRUE(DeleteObject(none));
    EXPECT_EQ(CreatePalette(nullptr), nullptr);
}

TEST(Gdi32Bitmap, SetDIBitsAndGetDIBitsCarryScanLines)
{
    HDC screen = CreateCompatibleDC(nullptr);
    DibInfo info = MakeInfo(3, 2, 24);  // bottom-up: the first row in memory is the bottom one
    // Three pixels of 3 bytes make 9, padded to 12 for each row, so the last 3 bytes of a row are
    // padding and are left out of the comparisons.
    uint8_t rows[2][12] = {};
    const uint8_t bottom[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    const uint8_t top[9] = {11, 12, 13, 14, 15, 16, 17, 18, 19};
    std::memcpy(rows[0], bottom, 9);
    std::memcpy(rows[1], top, 9);
    DibInfo target = MakeInfo(3, -2, 32);
    void* pixels = nullptr;
    // This section is never selected into a context here, because SetDIBits and GetDIBits require
    // a bitmap that is not selected.
    HBITMAP bitmap = CreateDIBSection(nullptr, target.get(), DIB_RGB_COLORS, &pixels, nullptr, 0);
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(SetDIBits(screen, bitmap, 0, 2, rows, info.get(), DIB_RGB_COLORS), 2);
    const auto* out = static_cast<const uint32_t*>(pixels);
    // Bytes are stored blue, green, red: 11, 12, 13 are 0x0B, 0x0C, 0x0D and read as the number
    // 0x0D0C0B. Index 3 starts the second row, as a 32-bit row of 3 pixels has no padding.
    EXPECT_EQ(out[0], 0x0D0C0Bu);  // top-left of a top-down section
    EXPECT_EQ(out[3], 0x030201u);
    // One line only: the second scan line of the image is its top row.
    const uint8_t line[12] = {21, 22, 23, 24, 25, 26, 27, 28, 29};
    EXPECT_EQ(SetDIBits(screen, bitmap, 1, 1, line, info.get(), DIB_RGB_COLORS), 1);
    EXPECT_EQ(out[0], 0x171615u);
    EXPECT_EQ(out[3], 0x030201u);

    // Asked with a bit count of 0, GetDIBits describes the bitmap.
    DibInfo asked = MakeInfo(0, 0, 0);
    EXPECT_NE(GetDIBits(screen, bitmap, 0, 2, nullptr, asked.get(), DIB_RGB_COLORS), 0);
    EXPECT_EQ(asked.header.biWidth, 3);
    EXPECT_EQ(asked.header.biBitCount, 32);
    // Rows out as a bottom-up 24-bit image.
    DibInfo wanted = MakeInfo(3, 2, 24);
    uint8_t back[2][12] = {};
    EXPECT_EQ(GetDIBits(screen, bitmap, 0, 2, back, wanted.get(), DIB_RGB_COLORS), 2);
    // The bottom row still holds the first image, while the top row holds 21 to 29 from the single
    // line written after it.
    EXPECT_EQ(std::memcmp(back[0], bottom, 9), 0);
    EXPECT_EQ(back[1][0], 21);
    EXPECT_EQ(back[1][8], 29);
    EXPECT_EQ(GetDIBits(screen, nullptr, 0, 2, back, wanted.get(), DIB_RGB_COLORS), 0);
    EXPECT_EQ(SetDIBits(screen, bitmap, 0, 2, rows, nullptr, DIB_RGB_COLORS), 0);
    EXPECT_TRUE(DeleteObject(bitmap));

    // CreateDIBitmap with CBM_INIT: a bitmap like the context's, holding the image.
    HDC dc = CreateCompatibleDC(nullptr);
    // A new memory context is monochrome and CreateDIBitmap would follow it. Selecting a 32-bit
    // section first makes the new bitmap a colour one, so that the colours below survive.
    DibInfo colour = MakeInfo(1, 1, 32);
    HBITMAP section = CreateDIBSection(nullptr, colour.get(), DIB_RGB_COLORS, nullptr, nullptr, 0);
    HGDIOBJ old = SelectObject(dc, section);
    HBITMAP made = CreateDIBitmap(dc, &info.header, CBM_INIT, rows, info.get(), DIB_RGB_COLORS);
    ASSERT_NE(made, nullptr);
    BITMAP described = {};
    ASSERT_EQ(GetObjectA(made, sizeof(described), &described), static_cast<int>(sizeof(BITMAP)));
    EXPECT_EQ(described.bmWidth, 3);
    EXPECT_EQ(described.bmHeight, 2);
    SelectObject(dc, made);
    // The source is the rows array, which the single-line write did not touch. Bottom left is 1,
    // 2, 3 in blue, green, red order, hence RGB(3, 2, 1).
    EXPECT_EQ(GetPixel(dc, 0, 1), RGB(3, 2, 1));
    EXPECT_EQ(GetPixel(dc, 2, 0), RGB(19, 18, 17));
    SelectObject(dc, old);
    EXPECT_TRUE(DeleteObject(made));
    EXPECT_TRUE(DeleteObject(section));
    EXPECT_TRUE(DeleteDC(dc));
    EXPECT_TRUE(DeleteDC(screen));
}

TEST(Gdi32Bitmap, ColourTablesOfEightBitSections)
{
    DibSection dib(8, 2, 1, {Quad(10, 20, 30), Quad(40, 50, 60)});
    ASSERT_TRUE(dib.ok());
    dib.SetPixelValue(0, 0, 1);
    EXPECT_EQ(GetPixel(dib.dc(), 0, 0), RGB(40, 50, 60));
    RGBQUAD table[4] = {};
    // The table holds 256 entries whatever biClrUsed says; those not given are black.
    EXPECT_EQ(GetDIBColorTable(dib.dc(), 0, 4, table), 4u);
    EXPECT_EQ(table[3].rgbRed, 0);
    EXPECT_EQ(table[1].rgbRed, 40);
    const RGBQUAD changed = Quad(200, 100, 0);
    // The pixel keeps its index 1 and only the table entry changes, so the same pixel now reads as
    // the new colour.
    EXPECT_EQ(SetDIBColorTable(dib.dc(), 1, 1, &changed), 1u);
    EXPECT_EQ(GetPixel(dib.dc(), 0, 0), RGB(200, 100, 0));
    // SetPixel takes the nearest entry of the table.
    EXPECT_EQ(SetPixel(dib.dc(), 1, 0, RGB(190, 90, 10)), RGB(200, 100, 0));
    EXPECT_EQ(dib.Pixel(1, 0), 1u);
}

// A BMP file's bytes: the file header, a 40-byte info header, `colors` table entries, then
// `pixelBytes` bytes of rows.
std::vector<uint8_t> BmpFile(int width, int height, int bits, int colors, size_t pixelBytes)
{
    // All bytes start at 0, so table entries and pixels the caller does not patch are black and
    // index 0. Nothing ties pixelBytes to the dimensions: the caller counts padded rows, such as 2
    // rows of 4 bytes for 2 x 2 at 8 bits.
    std::vector<uint8_t> file(14 + 40 + 4 * static_cast<size_t>(colors) + pixelBytes, 0);
    const DWORD offBits = 14 + 40 + 4 * static_cast<DWORD>(colors);
    const DWORD size = static_cast<DWORD>(file.size());
    file[0] = 'B', file[1] = 'M';
    // The fields at offsets 2 and 10 are not aligned to 4 bytes, so they are copied in rather than
    // written through a DWORD pointer.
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

std::string WriteTemp(const char* name, const std::vector<uint8_t>& bytes)
{
    const std::string path = name;  // in the test's working folder
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD written = 0;
    WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    // The file was opened without sharing, so it has to be closed before LoadImage can open it by
    // its path.
    CloseHandle(file);
    return path;
}

TEST(Gdi32Bitmap, LoadImageReadsBmpFilesIntoBitmaps)
{
    // 2 x 2 at 8 bits: entry 1 is (10, 20, 30); rows bottom first, 4 bytes each.
    std::vector<uint8_t> file = BmpFile(2, 2, 8, 2, 8);
    const uint8_t entry[4] = {30, 20, 10, 0};
    std::memcpy(&file[14 + 40 + 4], entry, 4);
    // Rows begin at 14 + 40 + 8 = 62. Skipping the 4 bytes of the bottom row and one pixel gives
    // offset 67.
    file[14 + 40 + 8 + 4 + 1] = 1;  // top row, right pixel
    const std::string path = WriteTemp("gdi32_load.bmp", file);
    for (UINT flags : {LR_LOADFROMFILE | LR_CREATEDIBSECTION, LR_LOADFROMFILE}) {
        HBITMAP bitmap =
            static_cast<HBITMAP>(LoadImageA(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, flags));
        ASSERT_NE(bitmap, nullptr) << flags;
        DIBSECTION section = {};
        // The size returned tells the two kinds of bitmap apart. The BITMAP is the first member of
        // DIBSECTION, so the width and height can be read from the same variable in both cases.
        const int size = GetObjectA(bitmap, sizeof(section), &section);
        const bool dib = (flags & LR_CREATEDIBSECTION) != 0;
        EXPECT_EQ(size, static_cast<int>(dib ? sizeof(DIBSECTION) : sizeof(BITMAP))) << flags;
        EXPECT_EQ(section.dsBm.bmWidth, 2);
        EXPECT_EQ(section.dsBm.bmHeight, 2);
        // Without LR_CREATEDIBSECTION the bitmap takes a depth that suits the display, so only the
        // section is sure to keep the file's 8 bits.
        if (dib) {
            EXPECT_EQ(section.dsBm.bmBitsPixel, 8);
        }
        HDC dc = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(dc, bitmap);
        EXPECT_EQ(GetPixel(dc, 1, 0), RGB(10, 20, 30)) << flags;
        EXPECT_EQ(GetPixel(dc, 0, 0), RGB(0, 0, 0)) << flags;
        SelectObject(dc, old);
        EXPECT_TRUE(DeleteDC(dc));
        EXPECT_TRUE(DeleteObject(bitmap));
    }
    DeleteFileA(path.c_str());
}

}  // namespace
