// The pixel formats DirectDraw's surfaces hold: their descriptions, the bits colour keys compare
// and fills store, the glue's layout of each (L8 is wrapped as indices: GDI and the present never
// see it), and which pairs a copy converts between.
#include "ddraw/ddraw_internal.h"

namespace platform_ddraw {

namespace {

using platform_sdl::surface::PixelLayout;

struct FormatEntry {
    PixelFormat format;
    DWORD flags;  // DDPF_ flags of its description
    DWORD bits;
    DWORD red, green, blue, alpha;  // masks; a luminance format's mask is the red one
    PixelLayout layout;
};

constexpr FormatEntry kFormats[] = {
    {PixelFormat::P8, DDPF_PALETTEINDEXED8 | DDPF_RGB, 8, 0, 0, 0, 0, PixelLayout::Index8},
    {PixelFormat::R3G3B2, DDPF_RGB, 8, 0xE0, 0x1C, 0x03, 0, PixelLayout::Rgb332},
    {PixelFormat::L8, DDPF_LUMINANCE, 8, 0xFF, 0, 0, 0, PixelLayout::Index8},
    {PixelFormat::X4R4G4B4, DDPF_RGB, 16, 0x0F00, 0x00F0, 0x000F, 0, PixelLayout::Xrgb4444},
    {PixelFormat::A4R4G4B4, DDPF_RGB | DDPF_ALPHAPIXELS, 16, 0x0F00, 0x00F0, 0x000F, 0xF000,
     PixelLayout::Xrgb4444},
    {PixelFormat::X1R5G5B5, DDPF_RGB, 16, 0x7C00, 0x03E0, 0x001F, 0, PixelLayout::Xrgb1555},
    {PixelFormat::A1R5G5B5, DDPF_RGB | DDPF_ALPHAPIXELS, 16, 0x7C00, 0x03E0, 0x001F, 0x8000,
     PixelLayout::Xrgb1555},
    {PixelFormat::R5G6B5, DDPF_RGB, 16, 0xF800, 0x07E0, 0x001F, 0, PixelLayout::Rgb565},
    {PixelFormat::R8G8B8, DDPF_RGB, 24, 0xFF0000, 0x00FF00, 0x0000FF, 0, PixelLayout::Rgb24},
    {PixelFormat::X8R8G8B8, DDPF_RGB, 32, 0xFF0000, 0x00FF00, 0x0000FF, 0, PixelLayout::Xrgb8888},
    {PixelFormat::A8R8G8B8, DDPF_RGB | DDPF_ALPHAPIXELS, 32, 0xFF0000, 0x00FF00, 0x0000FF,
     0xFF000000, PixelLayout::Xrgb8888},
};

// The table is in the order of the enumeration: a format's entry is at its value (copies and
// fills look their format up on the frame's path).
constexpr bool InOrder()
{
    for (size_t i = 0; i < sizeof kFormats / sizeof kFormats[0]; ++i)
        if (size_t(kFormats[i].format) != i) return false;
    return true;
}
static_assert(InOrder(), "kFormats follows PixelFormat");

const FormatEntry& Entry(PixelFormat format) { return kFormats[size_t(format)]; }

}  // namespace

PixelFormat FormatOfDepth(int bits)
{
    return bits == 8 ? PixelFormat::P8 : bits == 16 ? PixelFormat::R5G6B5 : PixelFormat::X8R8G8B8;
}

// The size is not looked at: a description whose dwSize is 0 (or wrong) is taken as Wine takes
// it. An alpha mask counts only with DDPF_ALPHAPIXELS, and DDPF_RGB beside DDPF_LUMINANCE is
// ignored.
bool FormatOf(const DDPIXELFORMAT& description, PixelFormat* format)
{
    const DWORD flags = description.dwFlags;
    for (const FormatEntry& entry : kFormats) {
        bool match;
        if (entry.format == PixelFormat::P8)
            match = (flags & DDPF_PALETTEINDEXED8) && description.dwRGBBitCount == 8;
        else if (entry.format == PixelFormat::L8)
            match = (flags & ~DWORD(DDPF_RGB)) == DDPF_LUMINANCE &&
                    description.dwRGBBitCount == entry.bits && description.dwRBitMask == entry.red;
        else
            match = (flags & ~DWORD(DDPF_ALPHAPIXELS)) == DDPF_RGB &&
                    description.dwRGBBitCount == entry.bits &&
                    description.dwRBitMask == entry.red && description.dwGBitMask == entry.green &&
                    description.dwBBitMask == entry.blue &&
                    ((flags & DDPF_ALPHAPIXELS) ? description.dwRGBAlphaBitMask : 0) == entry.alpha;
        if (match) {
            *format = entry.format;
            return true;
        }
    }
    return false;
}

DDPIXELFORMAT Describe(PixelFormat format)
{
    const FormatEntry& entry = Entry(format);
    DDPIXELFORMAT description = {};
    description.dwSize = sizeof description;
    description.dwFlags = entry.flags;
    description.dwRGBBitCount = entry.bits;
    description.dwRBitMask = entry.red;
    description.dwGBitMask = entry.green;
    description.dwBBitMask = entry.blue;
    description.dwRGBAlphaBitMask = entry.alpha;
    return description;
}

DDPIXELFORMAT DescribeDepth(int bits) { return Describe(FormatOfDepth(bits)); }

int BitsOf(PixelFormat format) { return int(Entry(format).bits); }

uint32_t ColourBitsOf(PixelFormat format)
{
    const FormatEntry& entry = Entry(format);
    return entry.format == PixelFormat::P8 ? 0xFFu : entry.red | entry.green | entry.blue;
}

uint32_t ValueBitsOf(PixelFormat format) { return ColourBitsOf(format) | Entry(format).alpha; }

platform_sdl::surface::PixelLayout LayoutOf(PixelFormat format) { return Entry(format).layout; }

// As Wine's DirectDraw has it: 5-6-5 into X8R8G8B8, and between X8R8G8B8 and A8R8G8B8. Windows
// documents no conversion between RGB formats.
bool Converts(PixelFormat from, PixelFormat to)
{
    return (from == PixelFormat::R5G6B5 && to == PixelFormat::X8R8G8B8) ||
           (from == PixelFormat::X8R8G8B8 && to == PixelFormat::A8R8G8B8) ||
           (from == PixelFormat::A8R8G8B8 && to == PixelFormat::X8R8G8B8);
}

}  // namespace platform_ddraw
