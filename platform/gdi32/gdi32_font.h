// Fonts of gdi32: CreateFontA's logical fonts resolved through fontconfig to a face file, and
// that face at one size with its monochrome glyphs rendered by FreeType once and kept.
#ifndef PLATFORM_GDI32_GDI32_FONT_H
#define PLATFORM_GDI32_GDI32_FONT_H

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <vector>

typedef struct FT_FaceRec_* FT_Face;

namespace platform_gdi {

// One glyph: `width` x `rows` bytes (1 = ink, 0 = none) at `offset` in its font's bitmap pool.
// The bitmap's top-left pixel is `left` pixels right of the pen and `top` pixels above the
// baseline; `advance` is the whole-pixel distance to the next pen position.
struct Glyph {
    int left = 0;
    int top = 0;
    int width = 0;
    int rows = 0;
    int advance = 0;
    size_t offset = 0;
    bool ready = false;
};

// A face file at one GDI height. A face that could not be opened draws nothing and has no
// width, but keeps its cell height.
class Font {
public:
    Font(const char* file, int index, bool embolden, int height);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    int CellHeight() const { return cellHeight_; }
    // Rows from the top of the cell to the baseline.
    int Ascent() const { return ascent_; }
    // The glyph of a Windows-1251 byte, rendered on first use.
    const Glyph& GlyphOf(unsigned char byte);
    const uint8_t* Bits(const Glyph& glyph) const { return pool_.data() + glyph.offset; }

private:
    void Render(unsigned char byte, Glyph* glyph);

    FT_Face face_ = nullptr;
    bool embolden_;
    int cellHeight_ = 0;
    int ascent_ = 0;
    Glyph glyphs_[256];
    std::vector<uint8_t> pool_;
};

// The font an object draws with: a live font from CreateFontA or a stock font; null for any
// other handle.
Font* FontOf(HGDIOBJ object);
// Counts the device contexts a created font is selected into; DeleteObject refuses a font
// while the count is above zero. Stock fonts are not counted.
void AddFontSelection(HGDIOBJ font, int delta);

}  // namespace platform_gdi

#endif
