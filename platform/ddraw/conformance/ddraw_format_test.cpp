// Off-screen surfaces in pixel formats of their own: descriptions and pitches, the formats
// refused, fills, copies and colour keys within a format and between formats, and device
// contexts on each.
#include "ddraw_conformance.h"

#include <algorithm>

namespace ddraw_conformance {
namespace {

struct Format {
    const char* name;
    DWORD flags;
    DWORD bits;
    DWORD red, green, blue, alpha;  // a luminance format's mask is the red one
    bool gdi;                       // GetDC gives a context
};

const Format kFormats[] = {
    {"P8", DDPF_PALETTEINDEXED8 | DDPF_RGB, 8, 0, 0, 0, 0, true},
    {"R3G3B2", DDPF_RGB, 8, 0xE0, 0x1C, 0x03, 0, false},
    {"L8", DDPF_LUMINANCE, 8, 0xFF, 0, 0, 0, false},
    {"X4R4G4B4", DDPF_RGB, 16, 0x0F00, 0x00F0, 0x000F, 0, true},
    {"A4R4G4B4", DDPF_RGB | DDPF_ALPHAPIXELS, 16, 0x0F00, 0x00F0, 0x000F, 0xF000, true},
    {"X1R5G5B5", DDPF_RGB, 16, 0x7C00, 0x03E0, 0x001F, 0, true},
    {"A1R5G5B5", DDPF_RGB | DDPF_ALPHAPIXELS, 16, 0x7C00, 0x03E0, 0x001F, 0x8000, true},
    {"R5G6B5", DDPF_RGB, 16, 0xF800, 0x07E0, 0x001F, 0, true},
    {"R8G8B8", DDPF_RGB, 24, 0xFF0000, 0x00FF00, 0x0000FF, 0, true},
    {"X8R8G8B8", DDPF_RGB, 32, 0xFF0000, 0x00FF00, 0x0000FF, 0, true},
    {"A8R8G8B8", DDPF_RGB | DDPF_ALPHAPIXELS, 32, 0xFF0000, 0x00FF00, 0x0000FF, 0xFF000000, true},
};

DDPIXELFORMAT Describe(const Format& f, DWORD size = sizeof(DDPIXELFORMAT))
{
    DDPIXELFORMAT pf = {};
    pf.dwSize = size;
    pf.dwFlags = f.flags;
    pf.dwRGBBitCount = f.bits;
    pf.dwRBitMask = f.red;
    pf.dwGBitMask = f.green;
    pf.dwBBitMask = f.blue;
    pf.dwRGBAlphaBitMask = f.alpha;
    return pf;
}

// The bits a key compares, and those a fill stores.
uint32_t ColourBits(const Format& f)
{
    return f.bits == 8 && !f.green ? 0xFF : f.red | f.green | f.blue;
}
uint32_t ValueBits(const Format& f) { return ColourBits(f) | f.alpha; }

DDSURFACEDESC2 FormatDesc(const DDPIXELFORMAT& pf, DWORD width, DWORD height, DWORD caps = kSystem)
{
    DDSURFACEDESC2 desc = OffscreenDesc(width, height, caps);
    desc.dwFlags |= DDSD_PIXELFORMAT;
    desc.ddpfPixelFormat = pf;
    return desc;
}

// Rows start on 8-byte boundaries.
LONG PitchOf(DWORD width, DWORD bits) { return LONG((width * bits / 8 + 7) & ~7u); }

std::string Hex(uint32_t v)
{
    char text[16];
    std::snprintf(text, sizeof text, "%#x", v);
    return text;
}

void ExpectFormat(const Format& f, const DDPIXELFORMAT& pf, const char* what)
{
    EXPECT_EQ(pf.dwFlags, f.flags) << what;
    EXPECT_EQ(pf.dwRGBBitCount, f.bits) << what;
    EXPECT_EQ(pf.dwRBitMask, f.red) << what;
    EXPECT_EQ(pf.dwGBitMask, f.green) << what;
    EXPECT_EQ(pf.dwBBitMask, f.blue) << what;
    EXPECT_EQ(pf.dwRGBAlphaBitMask, f.alpha) << what;
}

// Values with bits in every lane, alpha included.
constexpr uint32_t kValues[4] = {0xFFFFFFFFu, 0x12345678u, 0x89ABCDEFu, 0x00C0FFEEu};

void PutRow(IDirectDrawSurface7* surface, const Format& f, int y, int count,
            Caller caller = Caller::Here())
{
    CallerTrace trace(caller);
    DDSURFACEDESC2 desc = Desc();
    ASSERT_HR(DD_OK, surface->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr));
    const int bytes = int(f.bits / 8);
    for (int x = 0; x < count; ++x) {
        uint32_t v = kValues[x % 4] & ValueBits(f);
        std::memcpy(static_cast<uint8_t*>(desc.lpSurface) + y * desc.lPitch + x * bytes, &v,
                    size_t(bytes));
    }
    surface->Unlock(nullptr);
}

uint32_t Read(const std::vector<uint32_t>& pixels, DWORD width, int x, int y)
{
    return pixels[size_t(y) * width + size_t(x)];
}

TEST_F(DirectDrawConformance, FormatsGiveTheirDescriptionPitchAndSystemMemory)
{
    for (int mode : {16, 32}) {
        IDirectDraw7* dd = Open(mode);
        ASSERT_NE(dd, nullptr);
        for (const Format& f : kFormats) {
            SCOPED_TRACE(std::string(f.name) + " in a " + std::to_string(mode) + "-bit mode");
            IDirectDrawSurface7* surface = Make(dd, FormatDesc(Describe(f), 13, 5));
            ASSERT_NE(surface, nullptr);
            DDPIXELFORMAT pf = {};
            pf.dwSize = sizeof pf;
            ASSERT_HR(DD_OK, surface->GetPixelFormat(&pf));
            ExpectFormat(f, pf, "GetPixelFormat");
            EXPECT_EQ(pf.dwSize, sizeof pf);
            DDSURFACEDESC2 desc = Desc();
            ASSERT_HR(DD_OK, surface->GetSurfaceDesc(&desc));
            ExpectFormat(f, desc.ddpfPixelFormat, "GetSurfaceDesc");
            EXPECT_EQ(desc.lPitch, PitchOf(13, f.bits));
            EXPECT_EQ(desc.dwFlags & (DDSD_PITCH | DDSD_PIXELFORMAT),
                      DWORD(DDSD_PITCH | DDSD_PIXELFORMAT));
            EXPECT_EQ(desc.ddsCaps.dwCaps, kSystem);
            DDSURFACEDESC2 locked = Desc();
            ASSERT_HR(DD_OK, surface->Lock(nullptr, &locked, DDLOCK_WAIT, nullptr));
            ExpectFormat(f, locked.ddpfPixelFormat, "Lock");
            EXPECT_EQ(locked.lPitch, desc.lPitch);
            EXPECT_NE(locked.lpSurface, nullptr);
            ASSERT_HR(DD_OK, surface->Unlock(nullptr));
            ExpectLastRelease(surface, "surface");

            // Without a memory asked for, a format that is not the display's is in system memory.
            const bool display = (mode == 16 && std::string(f.name) == "R5G6B5") ||
                                 (mode == 32 && std::string(f.name) == "X8R8G8B8");
            if (!display) {
                surface = Make(dd, FormatDesc(Describe(f), 4, 4, kAnyMemory));
                ASSERT_NE(surface, nullptr);
                DDSCAPS2 caps = {};
                ASSERT_HR(DD_OK, surface->GetCaps(&caps));
                EXPECT_EQ(caps.dwCaps, kSystem) << "without memory caps";
                ExpectLastRelease(surface, "surface in any memory");
            }
        }
        ExpectLastRelease(dd, "DirectDraw object");
    }
}

TEST_F(DirectDrawConformance, PitchesOfNarrowSurfaces)
{
    IDirectDraw7* dd = Open(16);
    ASSERT_NE(dd, nullptr);
    for (const Format& f : kFormats)
        for (DWORD width : {1u, 2u, 3u, 5u, 7u}) {
            SCOPED_TRACE(std::string(f.name) + " " + std::to_string(width) + " wide");
            IDirectDrawSurface7* surface = Make(dd, FormatDesc(Describe(f), width, 2));
            ASSERT_NE(surface, nullptr);
            DDSURFACEDESC2 desc = Desc();
            ASSERT_HR(DD_OK, surface->GetSurfaceDesc(&desc));
            EXPECT_EQ(desc.lPitch, PitchOf(width, f.bits));
            ExpectLastRelease(surface, "surface");
        }
    ExpectLastRelease(dd, "DirectDraw object");
}

// A description whose dwSize is 0 names its format all the same.
TEST_F(DirectDrawConformance, PixelFormatWithoutItsSize)
{
    IDirectDraw7* dd = Open(16);
    ASSERT_NE(dd, nullptr);
    for (const Format& f : {kFormats[5], kFormats[8], kFormats[10]}) {
        SCOPED_TRACE(f.name);
        IDirectDrawSurface7* surface = Make(dd, FormatDesc(Describe(f, 0), 13, 4));
        ASSERT_NE(surface, nullptr);
        DDSURFACEDESC2 desc = Desc();
        ASSERT_HR(DD_OK, surface->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr));
        EXPECT_EQ(desc.lPitch, PitchOf(13, f.bits));
        EXPECT_EQ(desc.ddpfPixelFormat.dwRGBBitCount, f.bits);
        EXPECT_EQ(desc.ddpfPixelFormat.dwRBitMask, f.red);
        EXPECT_EQ(desc.ddpfPixelFormat.dwRGBAlphaBitMask, f.alpha);
        ASSERT_HR(DD_OK, surface->Unlock(nullptr));
        ExpectLastRelease(surface, "surface");
    }
    ExpectLastRelease(dd, "DirectDraw object");
}

TEST_F(DirectDrawConformance, FormatsRefused)
{
    IDirectDraw7* dd = Open(16);
    ASSERT_NE(dd, nullptr);
    const Format refused[] = {
        {"A8L8", DDPF_LUMINANCE | DDPF_ALPHAPIXELS, 16, 0xFF, 0, 0, 0xFF00, false},
        {"X8B8G8R8", DDPF_RGB, 32, 0x0000FF, 0x00FF00, 0xFF0000, 0, false},
        {"A8B8G8R8", DDPF_RGB | DDPF_ALPHAPIXELS, 32, 0x0000FF, 0x00FF00, 0xFF0000, 0xFF000000,
         false},
        {"B5G6R5", DDPF_RGB, 16, 0x001F, 0x07E0, 0xF800, 0, false},
        {"16-bit RGB without masks", DDPF_RGB, 16, 0, 0, 0, 0, false},
    };
    for (const Format& f : refused) {
        SCOPED_TRACE(f.name);
        DDSURFACEDESC2 desc = FormatDesc(Describe(f), 8, 8);
        IDirectDrawSurface7* surface = nullptr;
        EXPECT_HR(DDERR_INVALIDPIXELFORMAT, dd->CreateSurface(&desc, &surface, nullptr));
        EXPECT_EQ(surface, nullptr);
    }
    // Formats Wine takes that surfaces here do not hold.
    const Format others[] = {
        {"A8R3G3B2", DDPF_RGB | DDPF_ALPHAPIXELS, 16, 0xE0, 0x1C, 0x03, 0xFF00, false},
        {"A8", DDPF_ALPHA, 8, 0, 0, 0, 0, false},
        {"P4", DDPF_PALETTEINDEXED4 | DDPF_RGB, 4, 0, 0, 0, 0, false},
        {"B8G8R8", DDPF_RGB, 24, 0x0000FF, 0x00FF00, 0xFF0000, 0, false},
    };
    for (const Format& f : others) {
        SCOPED_TRACE(f.name);
        DDSURFACEDESC2 desc = FormatDesc(Describe(f), 8, 8);
        IDirectDrawSurface7* surface = nullptr;
        HRESULT hr = dd->CreateSurface(&desc, &surface, nullptr);
        KNOWN_DIFFERENCE_LINUX("surfaces here hold indices, luminance and RGB formats of 8 to 32 "
                               "bits with red above blue, not alpha-only, 4-bit or 8-8-8 BGR ones")
        {
            EXPECT_HR(DD_OK, hr);
        }
        if (surface) surface->Release();
    }
    ExpectLastRelease(dd, "DirectDraw object");
}

// A fill stores the colour and alpha bits of dwFillColor; a luminance surface takes none.
TEST_F(DirectDrawConformance, FillsStoreTheFormatsBits)
{
    IDirectDraw7* dd = Open(16);
    ASSERT_NE(dd, nullptr);
    for (const Format& f : kFormats) {
        SCOPED_TRACE(f.name);
        IDirectDrawSurface7* surface = Make(dd, FormatDesc(Describe(f), 5, 3));
        ASSERT_NE(surface, nullptr);
        for (uint32_t value : kValues) {
            DDBLTFX fx = FillFx(value);
            RECT r = {1, 1, 4, 2};
            HRESULT hr = surface->Blt(&r, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx);
            if (std::string(f.name) == "L8") {
                EXPECT_HR(DDERR_INVALIDPARAMS, hr);
                continue;
            }
            ASSERT_HR(DD_OK, hr);
            const std::vector<uint32_t> pixels = ReadPixels(surface);
            EXPECT_EQ(Hex(Read(pixels, 5, 2, 1)), Hex(value & ValueBits(f))) << Hex(value);
            EXPECT_EQ(Read(pixels, 5, 0, 1), 0u) << "left of the rectangle";
            EXPECT_EQ(Read(pixels, 5, 2, 2), 0u) << "below the rectangle";
        }
        ExpectLastRelease(surface, "surface");
    }
    ExpectLastRelease(dd, "DirectDraw object");
}

// Within one format values are copied as they are; a source key compares the colour bits only
// (not alpha).
TEST_F(DirectDrawConformance, CopiesWithinEachFormat)
{
    IDirectDraw7* dd = Open(16);
    ASSERT_NE(dd, nullptr);
    for (const Format& f : kFormats) {
        SCOPED_TRACE(f.name);
        IDirectDrawSurface7* source = Make(dd, FormatDesc(Describe(f), 4, 2));
        IDirectDrawSurface7* target = Make(dd, FormatDesc(Describe(f), 8, 4));
        ASSERT_TRUE(source && target);
        PutRow(source, f, 0, 4);
        PutRow(source, f, 1, 4);
        auto value = [&](int x) { return kValues[x % 4] & ValueBits(f); };
        auto clear = [&] { WritePixels(target, [](int, int) { return 0u; }); };

        clear();
        RECT left = {0, 0, 4, 2};
        ASSERT_HR(DD_OK, target->Blt(&left, source, nullptr, DDBLT_WAIT, nullptr));
        std::vector<uint32_t> pixels = ReadPixels(target);
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(Hex(Read(pixels, 8, x, 1)), Hex(value(x))) << "Blt " << x;

        clear();
        ASSERT_HR(DD_OK, target->Blt(nullptr, source, nullptr, DDBLT_WAIT, nullptr));
        pixels = ReadPixels(target);
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(Hex(Read(pixels, 8, x, 3)), Hex(value(x / 2))) << "stretched " << x;

        clear();
        ASSERT_HR(DD_OK, target->BltFast(3, 1, source, nullptr, DDBLTFAST_WAIT));
        pixels = ReadPixels(target);
        EXPECT_EQ(Hex(Read(pixels, 8, 4, 2)), Hex(value(1))) << "BltFast";
        EXPECT_EQ(Read(pixels, 8, 2, 1), 0u) << "left of BltFast";

        // The key is the second value's colour bits: that pixel matches whatever its alpha.
        DDCOLORKEY key = {kValues[1] & ColourBits(f), kValues[1] & ColourBits(f)};
        ASSERT_HR(DD_OK, source->SetColorKey(DDCKEY_SRCBLT, &key));
        clear();
        ASSERT_HR(DD_OK, target->Blt(&left, source, nullptr, DDBLT_WAIT | DDBLT_KEYSRC, nullptr));
        pixels = ReadPixels(target);
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(Hex(Read(pixels, 8, x, 0)), Hex(x == 1 ? 0 : value(x))) << "keyed Blt " << x;
        clear();
        ASSERT_HR(DD_OK,
                  target->BltFast(0, 0, source, nullptr, DDBLTFAST_WAIT | DDBLTFAST_SRCCOLORKEY));
        pixels = ReadPixels(target);
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(Hex(Read(pixels, 8, x, 1)), Hex(x == 1 ? 0 : value(x)))
                << "keyed BltFast " << x;
        ExpectLastRelease(source, "source");
        ExpectLastRelease(target, "target");
    }
    ExpectLastRelease(dd, "DirectDraw object");
}

// A channel of `bits` widened to 8 bits, to the nearest value.
uint32_t Widen(uint32_t channel, int bits)
{
    return (channel * 255 + ((1u << bits) - 1) / 2) / ((1u << bits) - 1);
}

uint32_t Converted(const Format& from, uint32_t v)
{
    if (from.bits == 16)
        return 0xFF000000u | Widen(v >> 11, 5) << 16 | Widen((v >> 5) & 0x3F, 6) << 8 |
               Widen(v & 0x1F, 5);
    return 0xFF000000u | (v & 0x00FFFFFFu);
}

// What Wine converts: 5-6-5 into X8R8G8B8 and between the two 32-bit formats, the fourth byte
// made opaque. Windows documents no conversion between RGB formats; the other pairs are refused
// and draw nothing.
TEST_F(DirectDrawConformance, CopiesBetweenFormats)
{
    IDirectDraw7* dd = Open(16);
    ASSERT_NE(dd, nullptr);
    auto converts = [](const std::string& from, const std::string& to) {
        return (from == "R5G6B5" && to == "X8R8G8B8") || (from == "X8R8G8B8" && to == "A8R8G8B8") ||
               (from == "A8R8G8B8" && to == "X8R8G8B8");
    };
    std::vector<std::string> refusedButDrawn;
    std::vector<HRESULT> refusals;
    for (const Format& from : kFormats)
        for (const Format& to : kFormats) {
            if (&from == &to) continue;
            SCOPED_TRACE(std::string(from.name) + " into " + to.name);
            IDirectDrawSurface7* source = Make(dd, FormatDesc(Describe(from), 4, 2));
            IDirectDrawSurface7* target = Make(dd, FormatDesc(Describe(to), 8, 4));
            ASSERT_TRUE(source && target);
            PutRow(source, from, 0, 4);
            PutRow(source, from, 1, 4);
            const uint32_t mark = 0x55555555u & ValueBits(to);
            WritePixels(target, [&](int, int) { return mark; });
            RECT left = {0, 0, 4, 2};
            HRESULT blt = target->Blt(&left, source, nullptr, DDBLT_WAIT, nullptr);
            HRESULT stretched = target->Blt(nullptr, source, nullptr, DDBLT_WAIT, nullptr);
            HRESULT fast = target->BltFast(4, 2, source, nullptr, DDBLTFAST_WAIT);
            const std::vector<uint32_t> pixels = ReadPixels(target);
            if (converts(from.name, to.name)) {
                EXPECT_HR(DD_OK, blt);
                EXPECT_HR(DD_OK, stretched);
                EXPECT_HR(DD_OK, fast);
                for (int x = 0; x < 8; ++x) {
                    const uint32_t v = kValues[(x / 2) % 4] & ValueBits(from);
                    EXPECT_EQ(Hex(Read(pixels, 8, x, 1)), Hex(Converted(from, v))) << x;
                }
                EXPECT_EQ(Hex(Read(pixels, 8, 5, 3)),
                          Hex(Converted(from, kValues[1] & ValueBits(from))))
                    << "BltFast";
            } else {
                refusals.push_back(blt);
                refusals.push_back(stretched);
                refusals.push_back(fast);
                EXPECT_EQ(Hex(Read(pixels, 8, 1, 1)), Hex(mark)) << "a refused copy draws nothing";
            }
            ExpectLastRelease(source, "source");
            ExpectLastRelease(target, "target");
        }
    KNOWN_DIFFERENCE_WINE("Converting Color and Format (Windows Embedded CE 6.0)",
                          "Wine answers DD_OK to copies between RGB formats it does not convert, "
                          "and draws nothing")
    {
        for (HRESULT hr : refusals) EXPECT_HR(DDERR_INVALIDPIXELFORMAT, hr);
    }
    ExpectLastRelease(dd, "DirectDraw object");
}

// A converting copy keys the source's own values, stretched or not.
TEST_F(DirectDrawConformance, ConvertingCopiesKeyTheSourcesValues)
{
    IDirectDraw7* dd = Open(16);
    ASSERT_NE(dd, nullptr);
    const Format& from = kFormats[7];  // R5G6B5
    const Format& to = kFormats[9];    // X8R8G8B8
    IDirectDrawSurface7* source = Make(dd, FormatDesc(Describe(from), 4, 2));
    IDirectDrawSurface7* target = Make(dd, FormatDesc(Describe(to), 8, 4));
    ASSERT_TRUE(source && target);
    PutRow(source, from, 0, 4);
    PutRow(source, from, 1, 4);
    DDCOLORKEY key = {0x5678, 0x5678};
    ASSERT_HR(DD_OK, source->SetColorKey(DDCKEY_SRCBLT, &key));
    WritePixels(target, [](int, int) { return 0u; });
    RECT left = {0, 0, 4, 2};
    ASSERT_HR(DD_OK, target->Blt(&left, source, nullptr, DDBLT_WAIT | DDBLT_KEYSRC, nullptr));
    ASSERT_HR(DD_OK,
              target->BltFast(4, 2, source, nullptr, DDBLTFAST_WAIT | DDBLTFAST_SRCCOLORKEY));
    const std::vector<uint32_t> pixels = ReadPixels(target);
    EXPECT_EQ(Hex(Read(pixels, 8, 0, 0)), Hex(Converted(from, 0xFFFF))) << "not keyed";
    EXPECT_EQ(Hex(Read(pixels, 8, 2, 0)), Hex(Converted(from, 0xCDEF))) << "not keyed";
    KNOWN_DIFFERENCE_WINE("DDCOLORKEY structure (ddraw.h)",
                          "Wine's converting copies do not key the source's values")
    {
        EXPECT_EQ(Read(pixels, 8, 1, 0), 0u) << "keyed Blt";
        EXPECT_EQ(Read(pixels, 8, 5, 2), 0u) << "keyed BltFast";
    }
    ExpectLastRelease(source, "source");
    ExpectLastRelease(target, "target");
    ExpectLastRelease(dd, "DirectDraw object");
}

// The top bits of each 8-bit channel in a format's masks, as GDI converts a colour.
uint32_t Pack(const Format& f, uint32_t red, uint32_t green, uint32_t blue)
{
    auto place = [](uint32_t mask, uint32_t channel) {
        int shift = 0, width = 0;
        while (!((mask >> shift) & 1)) ++shift;
        while ((mask >> (shift + width)) & 1) ++width;
        return (channel >> (8 - width)) << shift;
    };
    return place(f.red, red) | place(f.green, green) | place(f.blue, blue);
}

// GDI draws (pixels, brushes) on the indexed and the RGB formats of 15 bits and more, leaving
// alpha bits 0; the 8-bit RGB and the luminance formats give no context.
TEST_F(DirectDrawConformance, DeviceContextsOnFormats)
{
    IDirectDraw7* dd = Open(16);
    ASSERT_NE(dd, nullptr);
    for (const Format& f : kFormats) {
        SCOPED_TRACE(f.name);
        IDirectDrawSurface7* surface = Make(dd, FormatDesc(Describe(f), 8, 4));
        ASSERT_NE(surface, nullptr);
        HDC dc = reinterpret_cast<HDC>(1);
        HRESULT hr = surface->GetDC(&dc);
        if (!f.gdi) {
            EXPECT_HR(DDERR_CANTCREATEDC, hr);
            ExpectLastRelease(surface, "surface");
            continue;
        }
        ASSERT_HR(DD_OK, hr);
        SetPixel(dc, 1, 2, RGB(255, 0, 0));
        SetPixel(dc, 2, 2, RGB(0, 255, 0));
        SetPixel(dc, 3, 2, RGB(0, 0, 255));
        SetPixel(dc, 4, 2, RGB(255, 255, 255));
        HBRUSH brush = CreateSolidBrush(RGB(255, 128, 64));
        RECT box = {5, 0, 8, 2};
        EXPECT_NE(FillRect(dc, &box, brush), 0);
        DeleteObject(brush);
        if (f.flags & DDPF_PALETTEINDEXED8) {
            ASSERT_HR(DD_OK, surface->ReleaseDC(dc));
            ExpectLastRelease(surface, "surface");
            continue;
        }
        EXPECT_EQ(GetPixel(dc, 1, 2), RGB(255, 0, 0));
        ASSERT_HR(DD_OK, surface->ReleaseDC(dc));
        const std::vector<uint32_t> pixels = ReadPixels(surface);
        EXPECT_EQ(Hex(Read(pixels, 8, 1, 2)), Hex(f.red));
        EXPECT_EQ(Hex(Read(pixels, 8, 2, 2)), Hex(f.green));
        EXPECT_EQ(Hex(Read(pixels, 8, 3, 2)), Hex(f.blue));
        EXPECT_EQ(Hex(Read(pixels, 8, 4, 2)), Hex(f.red | f.green | f.blue));
        EXPECT_EQ(Read(pixels, 8, 0, 2), 0u);
        EXPECT_EQ(Hex(Read(pixels, 8, 6, 1)), Hex(Pack(f, 255, 128, 64))) << "FillRect";
        EXPECT_EQ(Read(pixels, 8, 4, 1), 0u) << "left of FillRect";
        ExpectLastRelease(surface, "surface");
    }
    ExpectLastRelease(dd, "DirectDraw object");
}

// Monochrome text on each RGB format GDI draws on lights the same pixels as on the display's
// 5-6-5, in the text colour's top bits.
TEST_F(DirectDrawConformance, TextOnEveryRgbFormat)
{
    IDirectDraw7* dd = Open(16);
    ASSERT_NE(dd, nullptr);
    const COLORREF ink = RGB(200, 120, 40);
    auto draw = [&](const Format& f) {
        std::vector<uint32_t> pixels;
        IDirectDrawSurface7* surface = Make(dd, FormatDesc(Describe(f), 40, 24));
        if (!surface) return pixels;
        HDC dc = nullptr;
        EXPECT_HR(DD_OK, surface->GetDC(&dc));
        if (dc) {
            HFONT font = CreateFontA(20, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, ANSI_CHARSET,
                                     OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                                     NONANTIALIASED_QUALITY, VARIABLE_PITCH, "Arial");
            HGDIOBJ old = SelectObject(dc, font);
            SetBkMode(dc, TRANSPARENT);
            SetTextColor(dc, ink);
            EXPECT_NE(TextOutA(dc, 2, 1, "Fg", 2), 0);
            SelectObject(dc, old);
            DeleteObject(font);
            EXPECT_HR(DD_OK, surface->ReleaseDC(dc));
        }
        pixels = ReadPixels(surface);
        ExpectLastRelease(surface, "surface");
        return pixels;
    };
    const Format& reference = kFormats[7];  // R5G6B5
    const std::vector<uint32_t> shown = draw(reference);
    const uint32_t referenceInk = Pack(reference, 200, 120, 40);
    ASSERT_GT(std::count(shown.begin(), shown.end(), referenceInk), 20) << "the text is drawn";
    for (const Format& f : kFormats) {
        if (!f.gdi || (f.flags & DDPF_PALETTEINDEXED8) || &f == &reference) continue;
        SCOPED_TRACE(f.name);
        const std::vector<uint32_t> pixels = draw(f);
        ASSERT_EQ(pixels.size(), shown.size());
        for (size_t i = 0; i < pixels.size(); ++i)
            ASSERT_EQ(Hex(pixels[i]), Hex(shown[i] == referenceInk ? Pack(f, 200, 120, 40) : 0))
                << "pixel " << i % 40 << ", " << i / 40;
    }
    ExpectLastRelease(dd, "DirectDraw object");
}

}  // namespace
}  // namespace ddraw_conformance
