// The probe's GDI areas: text (faces, heights, qualities, weights, colours and background modes)
// and images (StretchDIBits of 8-, 16-, 24- and 32-bit DIBs with 40-byte, V4 and V5 headers,
// straight and stretched) on surfaces of the mode's depth, one line per case.
#include "gdi_probe.h"

#include <algorithm>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Takes printf arguments and ends each case with one newline, so callers must leave the newline
// out of `format`.
void Line(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::vprintf(format, args);
    va_end(args);
    std::putchar('\n');
}

// The value always comes out as eight lowercase digits padded with zeros: Hex(0x11) gives
// "00000011". This keeps error codes the same width in the output.
std::string Hex(uint32_t v)
{
    char text[16];
    std::snprintf(text, sizeof text, "%08x", static_cast<unsigned>(v));
    return text;
}

// A palette with near neighbours: a 6x6x6 cube, then a grey ramp in steps of 6.
std::vector<PALETTEENTRY> ProbePalette()
{
    std::vector<PALETTEENTRY> entries(256);
    // The index is 36 * red + 6 * green + blue with each level 0 to 5, scaled by 51 to reach 255.
    // Entry 100 is levels 2, 4, 4, which gives (102, 204, 204).
    for (int i = 0; i < 216; ++i)
        entries[i] = {BYTE(i / 36 * 51), BYTE(i / 6 % 6 * 51), BYTE(i % 6 * 51), 0};
    // The ramp runs from 0 at entry 216 to 234 at entry 255. Black is therefore in the palette
    // twice, at 0 and at 216.
    for (int i = 216; i < 256; ++i)
        entries[i] = {BYTE((i - 216) * 6), BYTE((i - 216) * 6), BYTE((i - 216) * 6), 0};
    return entries;
}

// A system-memory surface of the mode's depth filled with `fill`; at 8 bits it carries the
// probe's palette.
IDirectDrawSurface7* Make(IDirectDraw7* dd, int bits, int width, int height, uint32_t fill)
{
    DDSURFACEDESC2 desc = {};
    desc.dwSize = sizeof desc;
    // No pixel format is requested, so the surface takes the display mode's. `bits` must therefore
    // be the depth of the current mode; it does not select one.
    desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
    desc.dwWidth = DWORD(width);
    desc.dwHeight = DWORD(height);
    desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
    IDirectDrawSurface7* surface = nullptr;
    // A null result means no surface; Text and Image both print that and go on with the next case.
    if (dd->CreateSurface(&desc, &surface, nullptr) != DD_OK) return nullptr;
    if (bits == 8) {
        std::vector<PALETTEENTRY> entries = ProbePalette();
        IDirectDrawPalette* palette = nullptr;
        // DDPCAPS_ALLOW256 lets entries 0 and 255 be defined too; without it the system keeps
        // those two for itself.
        if (dd->CreatePalette(DDPCAPS_8BIT | DDPCAPS_ALLOW256, entries.data(), &palette, nullptr) ==
            DD_OK) {
            surface->SetPalette(palette);
            // The surface holds its own reference after SetPalette, so dropping this one leaves
            // the palette alive for as long as the surface needs it.
            palette->Release();
        }
    }
    // New surface memory has no defined contents, so the fill gives the pixels a known start.
    // dwFillColor is a raw pixel value: a palette index at 8 bits, not an RGB colour.
    DDBLTFX fx = {};
    fx.dwSize = sizeof fx;
    fx.dwFillColor = fill;
    surface->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx);
    return surface;
}

// A surface's pixels: every one ("full"), or a digest of them: the pixels that are not `fill`,
// their bounding box and a checksum.
std::string Pixels(IDirectDrawSurface7* surface, bool full, uint32_t fill)
{
    DDSURFACEDESC2 desc = {};
    desc.dwSize = sizeof desc;
    // The caller must have released any DC first, because a surface cannot be locked while its DC
    // is held. A failed lock comes back as text and so ends up in the case's line.
    HRESULT hr = surface->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr);
    if (hr != DD_OK) return "lock " + Hex(uint32_t(hr));
    const int bytes = int(desc.ddpfPixelFormat.dwRGBBitCount / 8);
    // Shifting a 32-bit value by 32 is undefined, so four bytes get their mask directly. Two bytes
    // give 0xFFFF.
    const uint32_t mask = bytes == 4 ? 0xFFFFFFFFu : (1u << (8 * bytes)) - 1;
    std::string text;
    uint32_t sum = 2166136261u;
    // The box starts inside out, so the first changed pixel sets all four edges. If nothing
    // changed on a 320x64 surface, the digest reads "0 px in (320,64)-(-1,-1)".
    int changed = 0, left = int(desc.dwWidth), top = int(desc.dwHeight), right = -1, bottom = -1;
    for (DWORD y = 0; y < desc.dwHeight; ++y) {
        if (full && y) text += " |";
        for (DWORD x = 0; x < desc.dwWidth; ++x) {
            // Fewer than four bytes may be copied, so the rest must already be zero. Rows are
            // stepped by lPitch, since they can be longer than width * bytes.
            uint32_t v = 0;
            std::memcpy(&v, static_cast<uint8_t*>(desc.lpSurface) + y * desc.lPitch + x * bytes,
                        size_t(bytes));
            v &= mask;
            if (full) {
                char cell[12];
                // Two digits per byte keep the cells of one surface equally wide. The longest cell
                // is a space, eight digits and the terminator, which fits in 12.
                std::snprintf(cell, sizeof cell, " %0*x", bytes * 2, static_cast<unsigned>(v));
                text += cell;
            } else if (v != (fill & mask)) {
                // A drawn pixel that happens to equal the fill is not counted, as only the final
                // value is compared.
                ++changed;
                left = std::min(left, int(x)), right = std::max(right, int(x));
                top = std::min(top, int(y)), bottom = std::max(bottom, int(y));
                // The position goes into the sum along with the value, so the same pixels shifted
                // by one column give another checksum even if their count is unchanged.
                sum = (sum ^ (v + 31 * (x + 977 * y))) * 16777619u;
            }
        }
    }
    surface->Unlock(nullptr);
    if (full) return text;
    char digest[96];
    std::snprintf(digest, sizeof digest, "%d px in (%d,%d)-(%d,%d) sum %08x", changed, left, top,
                  right, bottom, static_cast<unsigned>(sum));
    return digest;
}

// ---- text -----------------------------------------------------------------------------------

struct TextStyle {
    const char* face;
    // Passed unchanged to CreateFontA: a positive height is that of the character cell, a negative
    // one that of the characters without internal leading.
    int height;
    int weight;
    DWORD quality;
    int mode;
    COLORREF text;
    COLORREF background;
    uint32_t fill;  // the surface's pixels before the text, in the mode's format
};

// The game's own status line and Cyrillic, descenders and wide letters.
const char kText[] = "Fps - 060 \xE7\xE2\xE5\xE7\xE4: 1001 Wjgy@";

// Each case gets a fresh surface and font, so no result depends on the cases before it.
void Text(IDirectDraw7* dd, int bits, const char* name, const TextStyle& s)
{
    IDirectDrawSurface7* surface = Make(dd, bits, 320, 64, s.fill);
    if (!surface) {
        Line("text/%d/%s: no surface", bits, name);
        return;
    }
    HDC dc = nullptr;
    HRESULT hr = surface->GetDC(&dc);
    std::string result;
    if (hr == DD_OK) {
        HFONT font =
            CreateFontA(s.height, 0, 0, 0, s.weight, FALSE, FALSE, FALSE, ANSI_CHARSET,
                        OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, s.quality, VARIABLE_PITCH, s.face);
        // The previous font is kept because a font must not be deleted while it is selected into a
        // DC; it is selected back before DeleteObject.
        HGDIOBJ old = SelectObject(dc, font);
        SetTextColor(dc, s.text);
        SetBkColor(dc, s.background);
        SetBkMode(dc, s.mode);
        SIZE size = {};
        // The count leaves out the terminating zero. The extent is measured apart from the drawing
        // and is not cut at the surface's edge, unlike the pixels in the digest.
        GetTextExtentPoint32A(dc, kText, int(sizeof kText - 1), &size);
        BOOL drawn = TextOutA(dc, 3, 5, kText, int(sizeof kText - 1));
        SelectObject(dc, old);
        // This has to come before Pixels, which locks the surface.
        surface->ReleaseDC(dc);
        DeleteObject(font);
        char head[64];
        std::snprintf(head, sizeof head, "extent %ldx%ld, drawn %d, ", long(size.cx), long(size.cy),
                      int(drawn));
        result = head + Pixels(surface, false, s.fill);
    } else {
        result = "GetDC " + Hex(uint32_t(hr));
    }
    Line("text/%d/%s: %s", bits, name, result.c_str());
    surface->Release();
}

// The background in the mode's format: near black (as the star field's), or a mid grey.
uint32_t Dark(int bits) { return bits == 8 ? 0xE7 : bits == 16 ? 0x0861 : 0x000F0F0F; }
// At 8 bits this is an index into ProbePalette: 0xF0 is entry 240, which is (144, 144, 144).
uint32_t Grey(int bits) { return bits == 8 ? 0xF0 : bits == 16 ? 0x8410 : 0x00808080; }

// Four sweeps print 90 lines: 36 for faces and heights, 36 for qualities, 12 for weights and 6 for
// background modes. Each varies its own settings and holds the others fixed, apart from the
// colours in the first.
void ProbeText(IDirectDraw7* dd, int bits)
{
    const char* faces[] = {"Arial Cyr",       "", "Times New Roman", "Courier New", "DejaVu Sans",
                           "Liberation Serif"};
    const int heights[] = {9, 13, 20, 33, 40, -20};
    const COLORREF colours[][2] = {{RGB(255, 255, 40), RGB(0, 0, 128)},
                                   {RGB(255, 255, 255), RGB(0, 0, 0)},
                                   {RGB(20, 60, 200), RGB(250, 240, 30)}};
    char name[128];
    int n = 0;
    for (const char* face : faces)
        for (int height : heights) {
            // `n` runs on across the faces, but six heights are two rounds of three pairs, so a
            // height has the same colours for every face: 9 and 33 use the first pair, 13 and 40
            // the second, 20 and -20 the third. Adding a height breaks that pattern.
            const COLORREF* c = colours[n++ % 3];
            std::snprintf(name, sizeof name, "'%s' %d bold", face, height);
            Text(dd, bits, name,
                 {face, height, FW_BOLD, DEFAULT_QUALITY, TRANSPARENT, c[0], c[1], Dark(bits)});
        }
    const DWORD qualities[] = {DEFAULT_QUALITY, NONANTIALIASED_QUALITY, ANTIALIASED_QUALITY,
                               CLEARTYPE_QUALITY};
    for (const char* face : {"Arial Cyr", "DejaVu Sans", "Liberation Serif"})
        for (int height : {11, 20, 40})
            for (DWORD quality : qualities) {
                std::snprintf(name, sizeof name, "'%s' %d quality %lu", face, height,
                              static_cast<unsigned long>(quality));
                Text(dd, bits, name,
                     {face, height, FW_BOLD, quality, TRANSPARENT, RGB(255, 255, 40), 0,
                      Grey(bits)});
            }
    for (const char* face : faces)
        for (int weight : {FW_NORMAL, FW_BOLD}) {
            std::snprintf(name, sizeof name, "'%s' 16 weight %d", face, weight);
            Text(dd, bits, name,
                 {face, 16, weight, DEFAULT_QUALITY, TRANSPARENT, RGB(200, 30, 90), 0, Grey(bits)});
        }
    for (int mode : {TRANSPARENT, OPAQUE})
        for (const auto& c : colours) {
            // A COLORREF holds blue in its high byte and red in its low one, so RGB(255, 255, 40)
            // is printed as 28ffff.
            std::snprintf(name, sizeof name, "mode %d text %06lx on %06lx", mode,
                          static_cast<unsigned long>(c[0]), static_cast<unsigned long>(c[1]));
            // The background colour shows only in the OPAQUE cases, where GDI paints the text's
            // cells with it; the TRANSPARENT ones leave the grey between the strokes.
            Text(dd, bits, name,
                 {"Arial Cyr", 20, FW_BOLD, DEFAULT_QUALITY, mode, c[0], c[1], Grey(bits)});
        }
}

// ---- images ---------------------------------------------------------------------------------

constexpr int kImageWidth = 5, kImageHeight = 7;

// Pixel (x, y) of the test image, top row first: every pixel another colour.
void ImageColour(int x, int y, uint8_t* r, uint8_t* g, uint8_t* b)
{
    *r = uint8_t(20 + 45 * x);
    *g = uint8_t(15 + 33 * y);
    *b = uint8_t((x * 7 + y * 13) * 9);
}

// A DIB of the test image: header (40, 108 or 124 bytes, with masks for bit fields and a
// colour table at 8 bits) and the rows, bottom-up.
struct Dib {
    // Header, masks and colour table lie in one block because GDI finds the later parts by their
    // offset from the header.
    std::vector<uint8_t> info;
    std::vector<uint8_t> bits;
    // The pointer leads into `info`, so it is good only while the Dib lives and the vector is not
    // resized.
    const BITMAPINFO* Info() const { return reinterpret_cast<const BITMAPINFO*>(info.data()); }
};

// Writes over existing bytes and does not grow the vector: `at` + 4 must be within its size.
void Put32(std::vector<uint8_t>* bytes, size_t at, uint32_t v)
{
    std::memcpy(bytes->data() + at, &v, 4);
}

// `masks` is null for BI_RGB. Otherwise it must hold four values, as the fourth is read for the
// longer headers.
Dib MakeDib(int bitCount, DWORD compression, DWORD headerSize, const DWORD* masks)
{
    Dib dib;
    dib.info.assign(headerSize, 0);
    BITMAPINFOHEADER header = {};
    header.biSize = headerSize;
    header.biWidth = kImageWidth;
    header.biHeight = kImageHeight;
    header.biPlanes = 1;
    header.biBitCount = WORD(bitCount);
    header.biCompression = compression;
    // The table has 35 entries, one per pixel, so the count must be given; zero would mean a full
    // 256.
    if (bitCount == 8) header.biClrUsed = kImageWidth * kImageHeight;
    std::memcpy(dib.info.data(), &header, sizeof header);
    if (masks) {
        // With a 40-byte header the three masks follow it, making 52 bytes. The longer headers
        // have their mask fields at the same offset 40, so the writes below serve both layouts.
        if (headerSize == sizeof header) dib.info.resize(headerSize + 12);
        for (int i = 0; i < 3; ++i) Put32(&dib.info, 40 + 4 * i, masks[i]);
        if (headerSize > 52) Put32(&dib.info, 52, masks[3]);
    }
    if (headerSize > 56) Put32(&dib.info, 56, 0x73524742);  // LCS_sRGB, as image tools write it
    if (bitCount == 8)
        for (int i = 0; i < kImageWidth * kImageHeight; ++i) {
            // A colour table entry is stored blue, green, red, reserved, hence red goes to q[2].
            uint8_t q[4] = {0, 0, 0, 0};
            ImageColour(i % kImageWidth, i / kImageWidth, &q[2], &q[1], &q[0]);
            dib.info.insert(dib.info.end(), q, q + 4);
        }
    // DIB rows are padded to a multiple of four bytes. Five pixels take 8 bytes at 8 bits, 12 at
    // 16, 16 at 24 and 20 at 32.
    const int stride = (kImageWidth * bitCount + 31) / 32 * 4;
    // Padding bytes keep the value 0xCC, so a reader that takes them for pixels shows up in the
    // dump.
    dib.bits.assign(size_t(stride) * kImageHeight, 0xCC);
    for (int y = 0; y < kImageHeight; ++y) {
        // A positive biHeight means bottom-up rows, so image row 0 is stored last.
        uint8_t* row = dib.bits.data() + (kImageHeight - 1 - y) * stride;
        for (int x = 0; x < kImageWidth; ++x) {
            uint8_t r, g, b;
            ImageColour(x, y, &r, &g, &b);
            switch (bitCount) {
            case 8: row[x] = uint8_t(y * kImageWidth + x); break;
            case 16: {
                // The green mask tells 5-6-5 from 5-5-5; null masks take the second form, which is
                // what BI_RGB means at 16 bits. Pixel (1, 1) is (65, 48, 180): 0x4196 as 5-6-5 and
                // 0x20D6 as 5-5-5.
                uint16_t v = masks && masks[1] == 0x07E0
                                 ? uint16_t((r >> 3) << 11 | (g >> 2) << 5 | b >> 3)
                                 : uint16_t((r >> 3) << 10 | (g >> 3) << 5 | b >> 3);
                std::memcpy(row + 2 * x, &v, 2);
                break;
            }
            case 24: row[3 * x] = b, row[3 * x + 1] = g, row[3 * x + 2] = r; break;
            default: {
                // The top byte is deliberately not zero, so it can be seen in the dump if it is
                // carried to a 32-bit surface.
                uint32_t v = 0xAB000000u | uint32_t(r) << 16 | uint32_t(g) << 8 | b;
                std::memcpy(row + 4 * x, &v, 4);
                break;
            }
            }
        }
    }
    return dib;
}

// The surface is only 12x9, small enough to print every pixel, so a difference can be traced to
// its place and colour.
void Image(IDirectDraw7* dd, int bits, const char* name, const Dib& dib, int xd, int yd, int wd,
           int hd, int xs, int ys, int ws, int hs)
{
    const uint32_t fill = bits == 8 ? 0x11 : 0x00424242;
    IDirectDrawSurface7* surface = Make(dd, bits, 12, 9, fill);
    if (!surface) {
        Line("image/%d/%s: no surface", bits, name);
        return;
    }
    HDC dc = nullptr;
    HRESULT hr = surface->GetDC(&dc);
    if (hr != DD_OK) {
        Line("image/%d/%s: GetDC %s", bits, name, Hex(uint32_t(hr)).c_str());
        surface->Release();
        return;
    }
    // The return value is printed as it is, including zero. No stretch mode is set, so shrinking
    // follows the DC's default.
    int lines = StretchDIBits(dc, xd, yd, wd, hd, xs, ys, ws, hs, dib.bits.data(), dib.Info(),
                              DIB_RGB_COLORS, SRCCOPY);
    surface->ReleaseDC(dc);
    Line("image/%d/%s: %d%s", bits, name, lines, Pixels(surface, true, fill).c_str());
    surface->Release();
}

void ProbeImages(IDirectDraw7* dd, int bits)
{
    const DWORD m555[4] = {0x7C00, 0x03E0, 0x001F, 0};
    const DWORD m565[4] = {0xF800, 0x07E0, 0x001F, 0};
    const DWORD m888[4] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFF000000};
    // `masks` goes with `compression`: set for BI_BITFIELDS, null for BI_RGB.
    const struct {
        const char* name;
        int bitCount;
        DWORD compression;
        const DWORD* masks;
    } formats[] = {{"8", 8, BI_RGB, nullptr},
                   {"16", 16, BI_RGB, nullptr},
                   {"16 fields 555", 16, BI_BITFIELDS, m555},
                   {"16 fields 565", 16, BI_BITFIELDS, m565},
                   {"24", 24, BI_RGB, nullptr},
                   {"32", 32, BI_RGB, nullptr},
                   {"32 fields", 32, BI_BITFIELDS, m888}};
    char name[128];
    // These 21 cases copy the image unscaled to (1, 1), which leaves a border of fill on all sides
    // where stray writes would show.
    for (const auto& f : formats)
        for (DWORD headerSize : {40u, 108u, 124u}) {
            const Dib dib = MakeDib(f.bitCount, f.compression, headerSize, f.masks);
            std::snprintf(name, sizeof name, "%s bits, %lu-byte header", f.name,
                          static_cast<unsigned long>(headerSize));
            Image(dd, bits, name, dib, 1, 1, kImageWidth, kImageHeight, 0, 0, kImageWidth,
                  kImageHeight);
        }
    const struct {
        const char* name;
        // Source coordinates of a bottom-up DIB count from its lower left, so ys = 0 starts at the
        // image's last row. A negative extent runs back from its start: xd 5 with wd -5 covers
        // columns 0 to 4, mirrored.
        int xd, yd, wd, hd, xs, ys, ws, hs;
    } rects[] = {
        {"twice", 0, 0, 10, 9, 0, 0, 5, 7},
        {"half", 0, 0, 3, 4, 0, 0, 5, 7},
        {"sub 2x3 to 6x6", 1, 1, 6, 6, 1, 2, 2, 3},
        {"sub 3x2 to 3x5", 0, 0, 3, 5, 2, 1, 3, 2},
        {"sub 4x5 to 2x2", 2, 2, 2, 2, 1, 1, 4, 5},
        {"sub 3x3 to 7x8", 0, 0, 7, 8, 1, 3, 3, 3},
        {"bottom rows", 0, 0, 5, 3, 0, 0, 5, 3},
        {"mirrored", 5, 0, -5, 7, 0, 0, 5, 7},
        {"flipped", 0, 7, 5, -7, 0, 0, 5, 7},
        {"source past the edge", 0, 0, 8, 8, 2, 3, 6, 6},
        {"clipped", -2, -3, 10, 14, 0, 0, 5, 7},
        {"one pixel", 4, 4, 3, 3, 2, 3, 1, 1},
        {"source mirrored", 0, 0, 5, 7, 5, 0, -5, 7},
        {"source flipped", 0, 0, 5, 7, 0, 7, 5, -7},
        {"both mirrored", 6, 0, -6, 7, 4, 0, -3, 7},
        {"half mirrored", 4, 0, -3, 4, 0, 0, 5, 7},
        {"wholly outside the image", 0, 0, 5, 7, 6, 0, 5, 7},
        {"wholly off the surface", 20, 0, 5, 7, 0, 0, 5, 7},
    };
    // The entries are picked by position, 8 and 24 bits without masks, so reordering `formats`
    // changes what is stretched. The 18 rectangles give 36 lines.
    for (const auto& f : {formats[0], formats[4]}) {
        const Dib dib = MakeDib(f.bitCount, f.compression, 40, f.masks);
        for (const auto& r : rects) {
            std::snprintf(name, sizeof name, "%s bits %s", f.name, r.name);
            Image(dd, bits, name, dib, r.xd, r.yd, r.wd, r.hd, r.xs, r.ys, r.ws, r.hs);
        }
    }
}

}  // namespace

// These two wrappers are the only functions visible outside the file.
void ProbeGdiText(IDirectDraw7* dd, int bits) { ProbeText(dd, bits); }
void ProbeGdiImages(IDirectDraw7* dd, int bits) { ProbeImages(dd, bits); }
