// Bitmap images: BMP files written by ImageMagick and PIL loaded into displays of every depth
// and checked pixel by pixel, their colour key, and the files the loader refuses.
#include "app/shell.h"
#include "display/display.h"
#include "support/bmp_fixture.h"
#include "support/game_fixture.h"

#ifndef _WIN32
#include "platform/testing.h"
#endif

#include <cstdint>
#include <functional>

namespace {

using namespace bmp_fixture;
using FileBytes = std::vector<unsigned char>;

void Put32(FileBytes& file, size_t offset, uint32_t value)
{
    for (int i = 0; i < 4; ++i) file[offset + i] = static_cast<unsigned char>(value >> (8 * i));
}
uint32_t Get32(const FileBytes& file, size_t offset)
{
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = v << 8 | file[offset + i];
    return v;
}
// An 8-bit file of w x h pixels, grey table, whose `data` pixel bytes are marked with
// `compression`: run-length data that ends the bitmap at once (the rest is left blank), or
// zero bytes when uncompressed.
FileBytes Synthetic(int32_t w, int32_t h, size_t data, uint32_t compression = BI_RLE8)
{
    FileBytes f(54 + 1024 + data, 0);
    f[0] = 'B', f[1] = 'M';
    Put32(f, 2, static_cast<uint32_t>(f.size()));
    Put32(f, 10, 1078);
    Put32(f, 14, 40);
    Put32(f, 18, static_cast<uint32_t>(w));
    Put32(f, 22, static_cast<uint32_t>(h));
    f[26] = 1, f[28] = 8;
    Put32(f, 30, compression);
    Put32(f, 34, compression == BI_RGB ? 0 : static_cast<uint32_t>(data));
    for (int i = 0; i < 256; ++i)
        f[54 + 4 * i] = f[55 + 4 * i] = f[56 + 4 * i] = static_cast<unsigned char>(i);
    if (compression == BI_RLE8 && data >= 2) f[1078 + 1] = 1;  // escape 0, 1: end of bitmap
    return f;
}

// Offsets in the file of the info header's fields.
const size_t OffBits = 10, WidthAt = 18, HeightAt = 22, CompressionAt = 30, SizeImageAt = 34,
             ClrUsedAt = 46;

class BitmapTest : public GameTest {
protected:
    void Open(int bits)
    {
        CopyDataFile("palette.bmp");
        ASSERT_TRUE(OpenDisplay(bits));
    }
    void TearDown() override
    {
        for (auto* s : loaded_) s->Release();
        GameTest::TearDown();
    }
    LPDIRECTDRAWSURFACE7 Load(const FileBytes& file)
    {
        PutFile("data/image.bmp", file);
        LPDIRECTDRAWSURFACE7 s = LoadBitmapSurface("data\\image.bmp");
        if (s) loaded_.push_back(s);
        return s;
    }
    static SIZE SizeOf(LPDIRECTDRAWSURFACE7 s)
    {
        DDSURFACEDESC2 desc = {};
        desc.dwSize = sizeof(desc);
        EXPECT_EQ(s->GetSurfaceDesc(&desc), DD_OK);
        return SIZE{static_cast<LONG>(desc.dwWidth), static_cast<LONG>(desc.dwHeight)};
    }
    std::vector<LPDIRECTDRAWSURFACE7> loaded_;
};

class BitmapDepthTest : public BitmapTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override
    {
        BitmapTest::SetUp();
        Open(GetParam());
    }
};

TEST_P(BitmapDepthTest, LoadsEveryFileDepthIntoTheDisplaysFormat)
{
    const struct {
        const char* file;
        std::function<void(FileBytes&)> change;
    } cases[] = {
        {"f8.bmp", nullptr},
        {"f8rle.bmp", nullptr},
        {"f16.bmp", nullptr},
        {"f24.bmp", nullptr},
        {"f32.bmp", nullptr},
        // Headers of 108 and 124 bytes (ImageMagick's default), a table of only the colours
        // used: the rows are where bfOffBits says, as it agrees with the header.
        {"fv5_24.bmp", nullptr},
        {"fv4_24.bmp", nullptr},
        {"fv4_8.bmp", nullptr},
        {"fv5_8.bmp", nullptr},
        // Where bfOffBits does not agree with the header, rows are found by the depth alone
        // behind a 40-byte header: the signature and bfOffBits are not looked at.
        {"f24.bmp", [](FileBytes& f) { f[0] = f[1] = 'x', Put32(f, OffBits, 0); }},
        {"f8.bmp", [](FileBytes& f) { Put32(f, OffBits, 54); }},
        {"f8.bmp", [](FileBytes& f) { Put32(f, ClrUsedAt, 3); }},  // a full table, 3 colours used
    };
    for (const auto& c : cases) {
        FileBytes file = bmp_fixture::Bytes(c.file);
        if (c.change) c.change(file);
        LPDIRECTDRAWSURFACE7 s = Load(file);
        ASSERT_NE(s, nullptr) << c.file;
        const SIZE size = SizeOf(s);
        EXPECT_EQ(size.cx, Width) << c.file;
        EXPECT_EQ(size.cy, Height) << c.file;
        std::vector<DWORD> expected = ExpectedPicture();
        // GDI copies a 32-bit file's pixels whole into a 32-bit display, the fourth byte
        // included; PIL writes 255 there.
        if (ScreenBits == 32 && std::string(c.file) == "f32.bmp")
            for (DWORD& v : expected) v |= 0xFF000000u;
        EXPECT_EQ(Pixels(s, Width, Height), expected) << c.file << (c.change ? " (changed)" : "");
        DDCOLORKEY key = {};
        ASSERT_EQ(s->GetColorKey(DDCKEY_SRCBLT, &key), DD_OK) << c.file;
        EXPECT_EQ(key.dwColorSpaceLowValue, ColorKey) << c.file;
        EXPECT_EQ(key.dwColorSpaceHighValue, ColorKey) << c.file;
    }
}

TEST_P(BitmapDepthTest, SpritesLeaveOutThePixelsOfTheKeyColour)
{
    LPDIRECTDRAWSURFACE7 s = Load(bmp_fixture::Bytes("fkey24.bmp"));
    ASSERT_NE(s, nullptr);
    const DWORD magenta = RGB(255, 0, 255);
    ASSERT_EQ(Expected(magenta), ColorKey) << "the file's background is the key at this depth";
    const DWORD fill = 1;
    FillRect(0, 0, 800, 600, fill);
    DrawSprite(100, 50, 0, 0, Width, Height, s);
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x) {
            const char c = Rows[y][x];
            EXPECT_EQ(ReadPixel(100 + x, 50 + y), c == '.' ? fill : Expected(ColourOf(c)))
                << "picture pixel " << x << ", " << y;
        }
    EXPECT_EQ(ReadPixel(99, 50), fill);
    EXPECT_EQ(ReadPixel(100 + Width, 50 + Height - 1), fill);
}

INSTANTIATE_TEST_SUITE_P(Depths, BitmapDepthTest, ::testing::Values(8, 16, 32),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::to_string(info.param) + "bits";
                         });

// Every image loaded goes into the image table with the file's name, in the first free slot,
// and the table holds no reference to it: the caller's Release is the last, and it clears the
// slot. A full table leaves the image out. The display's end lets go of the slots without
// releasing what belongs to the callers.
TEST_F(BitmapTest, LoadedImagesAreKeptInTheImageTableWithoutAReference)
{
    Open(16);
    PutFile("data/f.bmp", bmp_fixture::Bytes("f24.bmp"));
    LPDIRECTDRAWSURFACE7 first = LoadBitmapSurface("data\\f.bmp");
    LPDIRECTDRAWSURFACE7 second = LoadBitmapSurface("data/f.bmp");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    ASSERT_EQ(ImageSurfaceCount, 2);
    EXPECT_EQ(ImageSurfaces[0], first);
    EXPECT_STREQ(ImageFileNames[0], "data\\f.bmp");
    EXPECT_EQ(ImageSurfaces[1], second);
    EXPECT_STREQ(ImageFileNames[1], "data/f.bmp");
    first->AddRef();
    EXPECT_EQ(first->Release(), 1u) << "the caller's reference alone";

    EXPECT_EQ(first->Release(), 0u) << "the caller's Release is the last";
    EXPECT_EQ(ImageSurfaces[0], nullptr) << "the released image leaves its slot";
    EXPECT_STREQ(ImageFileNames[0], "");
    LPDIRECTDRAWSURFACE7 third = LoadBitmapSurface("data\\f.bmp");
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(ImageSurfaces[0], third) << "the free slot is taken again";
    EXPECT_EQ(ImageSurfaceCount, 2);
    EXPECT_EQ(LoadBitmapSurface("data\\missing.bmp"), nullptr);
    EXPECT_EQ(ImageSurfaceCount, 2) << "a file that is not loaded takes no slot";

    std::vector<LPDIRECTDRAWSURFACE7> more;
    for (int i = 2; i <= MaxImageSurfaces; ++i) {
        LPDIRECTDRAWSURFACE7 s = LoadBitmapSurface("data\\f.bmp");
        ASSERT_NE(s, nullptr) << "image " << i;
        more.push_back(s);
    }
    EXPECT_EQ(ImageSurfaceCount, MaxImageSurfaces);
    EXPECT_EQ(ImageSurfaces[MaxImageSurfaces - 1], more[more.size() - 2]);
    for (int i = 0; i < MaxImageSurfaces; ++i)
        EXPECT_NE(ImageSurfaces[i], more.back())
            << "the image beyond a full table is left out of it";
    EXPECT_EQ(more.back()->Release(), 0u);
    more.pop_back();

    ReleaseDirectDraw();
    EXPECT_EQ(ImageSurfaces[0], nullptr);
    EXPECT_STREQ(ImageFileNames[0], "") << "a cleared slot keeps no name";
    // The images are still their callers': each still has its one reference.
    EXPECT_EQ(second->Release(), 0u);
    EXPECT_EQ(third->Release(), 0u);

    // An image of the closed display that goes later leaves alone the slot it once had.
    ASSERT_TRUE(InitDirectDraw(hMainWnd, 16));
    LPDIRECTDRAWSURFACE7 next = LoadBitmapSurface("data\\f.bmp");
    ASSERT_NE(next, nullptr);
    ASSERT_EQ(ImageSurfaces[0], next);
    for (LPDIRECTDRAWSURFACE7 s : more) EXPECT_EQ(s->Release(), 0u);
    EXPECT_EQ(ImageSurfaces[0], next);
    EXPECT_STREQ(ImageFileNames[0], "data\\f.bmp");
    EXPECT_EQ(next->Release(), 0u);
    EXPECT_EQ(ImageSurfaces[0], nullptr);
}

// Images loaded and released over and over do not pile up: each takes the slot the one before
// it left. A surface game code stores in the table is the table's: it stays until the display
// closes, and an image that once had its slot leaves it alone when it goes.
TEST_F(BitmapTest, ReleasedImagesGiveUpTheirSlots)
{
    Open(16);
    PutFile("data/f.bmp", bmp_fixture::Bytes("f24.bmp"));
    for (int i = 0; i < 3 * MaxImageSurfaces; ++i) {
        LPDIRECTDRAWSURFACE7 s = LoadBitmapSurface("data\\f.bmp");
        ASSERT_NE(s, nullptr) << "image " << i;
        EXPECT_EQ(s->Release(), 0u) << "image " << i;
    }
    EXPECT_EQ(ImageSurfaceCount, 1) << "each image takes the slot of the one released before it";
    EXPECT_EQ(ImageSurfaces[0], nullptr);

    SurfaceMemory = 1;
    LPDIRECTDRAWSURFACE7 own =
        CreateOffscreenSurface(4, 4);  // stored by game code, its only reference
    ASSERT_NE(own, nullptr);
    ImageSurfaces[1] = own;
    ImageFileNames[1][0] = '\0';
    ImageSurfaceCount = 2;
    LPDIRECTDRAWSURFACE7 kept = LoadBitmapSurface("data\\f.bmp");
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(ImageSurfaces[0], kept);
    LPDIRECTDRAWSURFACE7 next = LoadBitmapSurface("data\\f.bmp");
    EXPECT_EQ(ImageSurfaces[1], own) << "a surface game code stored keeps its slot";
    EXPECT_EQ(ImageSurfaces[2], next);

    // Game code takes an image out of the table and puts a surface of its own there.
    LPDIRECTDRAWSURFACE7 replacement = CreateOffscreenSurface(4, 4);
    ASSERT_NE(replacement, nullptr);
    ImageSurfaces[0] = replacement;
    EXPECT_EQ(kept->Release(), 0u);
    EXPECT_EQ(ImageSurfaces[0], replacement) << "the image's end leaves game code's surface alone";
    EXPECT_EQ(next->Release(), 0u);
    EXPECT_EQ(ImageSurfaces[2], nullptr);

    own->AddRef();
    replacement->AddRef();
    ReleaseDirectDraw();
    EXPECT_EQ(own->Release(), 0u) << "the display released the table's surfaces";
    EXPECT_EQ(replacement->Release(), 0u);
}

// An uncompressed 8-bit file of w x h black pixels but for a white one at the top right.
FileBytes MarkedTopRight(int32_t w, int32_t h)
{
    const size_t stride = (static_cast<size_t>(w) + 3) / 4 * 4;
    FileBytes f = Synthetic(w, h, stride * static_cast<size_t>(h), BI_RGB);
    f[1078 + stride * static_cast<size_t>(h - 1) + static_cast<size_t>(w - 1)] =
        255;  // the top row is last
    return f;
}

// The edges of the bounds, from the side of the images that load: a side is not bounded by
// itself, and a compressed file may claim a blank image of up to 2048 x 2048.
TEST_F(BitmapTest, ImagesWithinTheBoundsLoad)
{
    Open(16);
    const struct {
        const char* what;
        FileBytes file;
        LONG w, h;
        bool marked;  // the top-right pixel is white, the rest black
    } cases[] = {
        {"RLE8 of 2 data bytes claiming 256 x 256", Synthetic(256, 256, 2), 256, 256, false},
        {"RLE8 of 4096 data bytes claiming 1024 x 1024", Synthetic(1024, 1024, 4096), 1024, 1024,
         false},
        {"a blank RLE8 of 1024 x 1024", Synthetic(1024, 1024, 2), 1024, 1024, false},
        {"a blank RLE8 of 2048 x 2048", Synthetic(2048, 2048, 2), 2048, 2048, false},
        {"32767 x 1", MarkedTopRight(32767, 1), 32767, 1, true},
        {"1 x 32767", MarkedTopRight(1, 32767), 1, 32767, true},
        {"32768 x 1", MarkedTopRight(32768, 1), 32768, 1, true},
        {"40000 x 2", MarkedTopRight(40000, 2), 40000, 2, true},
        {"1 x 40000", MarkedTopRight(1, 40000), 1, 40000, true},
    };
    for (const auto& c : cases) {
        LPDIRECTDRAWSURFACE7 s = Load(c.file);
        ASSERT_NE(s, nullptr) << c.what;
        const SIZE size = SizeOf(s);
        EXPECT_EQ(size.cx, c.w) << c.what;
        EXPECT_EQ(size.cy, c.h) << c.what;
        if (!c.marked) continue;
        const std::vector<DWORD> pixels = Pixels(s, c.w, c.h);
        ASSERT_EQ(pixels.size(), static_cast<size_t>(c.w) * c.h) << c.what;
        EXPECT_EQ(pixels[static_cast<size_t>(c.w) - 1], 0xFFFFu)
            << c.what << ": the top-right pixel";
        EXPECT_EQ(pixels[static_cast<size_t>(c.w) * (c.h - 1)], 0u)
            << c.what << ": the bottom-left pixel";
        loaded_.pop_back();
        s->Release();  // one large image at a time
    }
}

TEST_F(BitmapTest, RefusedFilesLeaveNoSurfaceBehind)
{
    Open(16);
    const struct {
        const char* what;
        const char* file;
        std::function<void(FileBytes&)> change;
    } cases[] = {
        {"1 bit", "f1.bmp", nullptr},
        {"4 bits", "f4.bmp", nullptr},
        {"negative height (top-down rows)", "f24.bmp",
         [](FileBytes& f) { Put32(f, HeightAt, static_cast<uint32_t>(-Height)); }},
        {"zero width", "f24.bmp", [](FileBytes& f) { Put32(f, WidthAt, 0); }},
        {"negative width", "f24.bmp",
         [](FileBytes& f) { Put32(f, WidthAt, static_cast<uint32_t>(-Width)); }},
        {"zero height", "f32.bmp", [](FileBytes& f) { Put32(f, HeightAt, 0); }},
        {"24 bits, one byte short", "f24.bmp", [](FileBytes& f) { f.pop_back(); }},
        {"8 bits, one byte short of table and rows", "f8.bmp", [](FileBytes& f) { f.pop_back(); }},
        {"124-byte header, one byte short", "fv5_24.bmp", [](FileBytes& f) { f.pop_back(); }},
        {"124-byte header and 3 colours, one byte short", "fv5_8.bmp",
         [](FileBytes& f) { f.pop_back(); }},
        {"RLE8 shorter than its biSizeImage", "f8rle.bmp",
         [](FileBytes& f) { Put32(f, SizeImageAt, Get32(f, SizeImageAt) + 1); }},
        {"16-bit bit fields without their masks", "f16.bmp",
         [](FileBytes& f) { Put32(f, CompressionAt, BI_BITFIELDS), Put32(f, SizeImageAt, 0); }},
        // Row bytes times height wrap to 0 and to 4 in 32-bit arithmetic.
        {"65536 x 65536 at 32 bits", "f32.bmp",
         [](FileBytes& f) { Put32(f, WidthAt, 0x10000), Put32(f, HeightAt, 0x10000); }},
        {"0x40000001 x 1 at 32 bits", "f32.bmp",
         [](FileBytes& f) { Put32(f, WidthAt, 0x40000001), Put32(f, HeightAt, 1); }},
        {"0x7FFFFFFF x 0x7FFFFFFF at 32 bits", "f32.bmp",
         [](FileBytes& f) { Put32(f, WidthAt, 0x7FFFFFFF), Put32(f, HeightAt, 0x7FFFFFFF); }},
        {"53 bytes", "f24.bmp", [](FileBytes& f) { f.resize(53); }},
        // Bounds on what a file may make: a compressed file claims at most 256 pixels per byte
        // of its data (or 2^22 pixels), no image has more than 2^28 pixels.
        {"RLE8 of 1,100 bytes claiming 16000 x 16000", nullptr,
         [](FileBytes& f) { f = Synthetic(16000, 16000, 22); }},
        {"compression 4 of 1,100 bytes claiming 16000 x 16000", nullptr,
         [](FileBytes& f) { f = Synthetic(16000, 16000, 22, 4); }},
        {"RLE8 of 2 data bytes claiming 2049 x 2048", nullptr,
         [](FileBytes& f) { f = Synthetic(2049, 2048, 2); }},
        {"RLE8 of 20000 data bytes claiming 4096 x 1251", nullptr,
         [](FileBytes& f) { f = Synthetic(4096, 1251, 20000); }},
        {"the RLE8 fixture claiming 4096 x 4096", "f8rle.bmp",
         [](FileBytes& f) { Put32(f, WidthAt, 4096), Put32(f, HeightAt, 4096); }},
        {"RLE8 of 1.1 MB claiming 16384 x 16385", nullptr,
         [](FileBytes& f) { f = Synthetic(16384, 16385, 1100000); }},
        {"empty", "f24.bmp", [](FileBytes& f) { f.clear(); }},
    };
#ifndef _WIN32
    const size_t videoMemory = platform_testing::VideoMemoryFree();
#endif
    for (const auto& c : cases) {
        FileBytes file = c.file ? bmp_fixture::Bytes(c.file) : FileBytes{};
        ASSERT_TRUE(!c.file || !file.empty());
        if (c.change) c.change(file);
#ifdef _WIN32
        EXPECT_EQ(Load(file), nullptr) << c.what;
#else
        // Refused before any surface is asked for: a failure armed for the next CreateSurface
        // is still there afterwards.
        platform_testing::FailCall("IDirectDraw7::CreateSurface", DDERR_GENERIC);
        EXPECT_EQ(Load(file), nullptr) << c.what;
        EXPECT_EQ(platform_testing::VideoMemoryFree(), videoMemory) << c.what;
        SurfaceMemory = 1;
        LPDIRECTDRAWSURFACE7 probe = CreateOffscreenSurface(1, 1);
        SurfaceMemory = 3;
        EXPECT_EQ(probe, nullptr) << c.what << ": a surface was asked for";
        if (probe) probe->Release();
#endif
    }
    EXPECT_EQ(LoadBitmapSurface("data\\missing.bmp"), nullptr);
    EXPECT_NE(Load(bmp_fixture::Bytes("f24.bmp")), nullptr) << "the unchanged file loads";
}

// File names are found without regard to case, as on Windows: a game written against
// "DATA\STAR.BMP" finds data/star.bmp.
TEST_F(BitmapTest, NamesAreFoundWithoutRegardToCase)
{
    Open(16);
    CopyDataFile("star.bmp");
    for (const char* name : {"data\\star.bmp", "DATA\\STAR.BMP", "Data\\Star.Bmp"}) {
        LPDIRECTDRAWSURFACE7 s = LoadBitmapSurface(name);
        ASSERT_NE(s, nullptr) << name;
        loaded_.push_back(s);
        SIZE size = SizeOf(s);
        SIZE first = SizeOf(loaded_.front());
        EXPECT_EQ(size.cx, first.cx) << name;
        EXPECT_EQ(size.cy, first.cy) << name;
        EXPECT_GT(size.cx, 0) << name;
    }
    EXPECT_EQ(LoadBitmapSurface("DATA\\STARS.BMP"), nullptr);
}

}  // namespace
