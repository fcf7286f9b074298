// Fonts of gdi32: CreateFontA's logical fonts resolved to a face file (gdi32_face_source.h), and
// that face at one size with its glyphs rendered by FreeType once and kept, both monochrome
// and in GDI's 17 grey levels.
#ifndef PLATFORM_GDI32_GDI32_FONT_H
#define PLATFORM_GDI32_GDI32_FONT_H

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <vector>

typedef struct FT_FaceRec_* FT_Face;

namespace platform_gdi32 {

// Grey glyphs hold coverage levels 0 (none) to kFullLevel (ink); monochrome ones 0 or kFullLevel.
constexpr int kFullLevel = 16;

// One glyph: `width` x `rows` levels at `offset` in its font's bitmap pool. The bitmap's
// top-left pixel is `left` pixels right of the pen and `top` pixels above the baseline;
// `advance` is the whole-pixel distance to the next pen position when drawn so.
struct Glyph {
    int advance = 0;
    int left = 0;
    int top = 0;
    int width = 0;
    int rows = 0;
    size_t offset = 0;
    bool ready = false;
};

// A face file at one GDI height. A face that could not be opened draws nothing and has no
// width, but keeps its cell height.
class Font {
public:
    // `western`: the text's bytes are Windows-1252 (an ANSI_CHARSET font), not Windows-1251.
    // `width`: the average character width in pixels the face is scaled to; 0 for its own.
    Font(const char* file, int index, bool embolden, int height, int width, bool western);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    int CellHeight() const { return cellHeight_; }
    // Rows from the top of the cell to the baseline.
    int Ascent() const { return ascent_; }
    // Whether the face's own table of sizes (gasp) lets this size be drawn in grey levels.
    bool GreyAllowed() const { return greyAllowed_; }
    // The width of a byte in the text's extent: its grey glyph's advance (Wine
    // measures so even where it draws monochrome glyphs, whose advances may differ).
    int Advance(unsigned char byte) { return GlyphOf(byte, true).advance; }
    // The glyph of a byte of the font's code page, rendered on first use.
    const Glyph& GlyphOf(unsigned char byte, bool grey);
    const uint8_t* Bits(const Glyph& glyph) const { return pool_.data() + glyph.offset; }

private:
    void Render(unsigned char byte, bool grey, Glyph* glyph);

    FT_Face face_ = nullptr;
    bool embolden_;
    bool western_;
    bool greyAllowed_ = false;
    int cellHeight_ = 0;
    int ascent_ = 0;
    Glyph glyphs_[2][256];
    std::vector<uint8_t> pool_;
};

// The font an object draws with: a live font from CreateFontA or a stock font; null for any
// other handle.
Font* FontOf(HGDIOBJ object);
// Whether text in this font is drawn in grey levels where the surface allows it: every
// quality but NONANTIALIASED_QUALITY.
bool SmoothQuality(HGDIOBJ object);
// Counts the device contexts a created font is selected into; DeleteObject refuses a font
// while the count is above zero. Stock fonts are not counted.
void AddFontSelection(HGDIOBJ font, int delta);
// DeleteObject of a created font: FALSE while it is selected into a context.
BOOL DeleteFontObject(HGDIOBJ object);

}  // namespace platform_gdi32

#endif
